#pragma once
// The journal as the poll tick meets it: a count reply starts the download
// and the local store takes the whole journal; a stray stream frame brings
// the grid back; the replies to clearing the journal and to an activation
// queue a fresh read for the next tick.

#include "journal/journal_download.h"
#include "link/poll_state.h"

namespace harlix {

struct Reply;
class JournalStore;
class ReplyRoutes;
class WakeCodec;

// What the journal read shows on the main window.
class JournalView : public DownloadProgress {
public:
    virtual void SetJournalGridVisible(bool visible) = 0;
    // Around a refill: the grid is not redrawn while the store changes;
    // after a refill it shows the newest record.
    virtual void BeginRefill() = 0;
    virtual void EndRefill(bool refilled) = 0;
    // A read that was given up, or a journal that could not be kept.
    virtual void ShowJournalError(const QString &message) = 0;
    // What the read saw, on the window's hidden diagnostic buttons.
    virtual void ShowDownloadCaptions(const DownloadCaptions &captions) = 0;
};

class JournalReader {
public:
    JournalReader(WakeCodec &codec, PollState &poll, JournalStore &store, JournalView &view);

    // 0x24, 0x25, 0x44 and 0x70.
    void Register(ReplyRoutes &routes);

    // The journal was read: the local store takes it as a whole.
    void Refill(const QList<JournalEntry> &entries);

private:
    void CountArrived(const Reply &reply);
    void ReadNext();

    WakeCodec &codec_;
    PollState &poll_;
    JournalStore &store_;
    JournalView &view_;
};

} // namespace harlix
