#pragma once
// Reads the controller's whole journal: after a count reply, one 0x25
// request and the stream of 25-record blocks that answers it. Each block is
// stored at the record index it carries: a copy of a block that came is
// dropped, and a block whose index fits no block of the journal stops the
// read, so a journal is never kept with a block at another's place.

#include "journal/journal_record.h"

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace harlix {

class WakeCodec;
struct Reply;

// What a read saw, in the words of the main window's hidden diagnostic
// buttons: Button22 says "LOST" once a block was lost, Button23 "XXXXXXXX"
// once a block came out of order, each "--------" otherwise.
struct DownloadCaptions {
    QString lost;
    QString order;
};

// Told of every block that comes in.
class DownloadProgress {
public:
    virtual ~DownloadProgress() = default;
    // `recordsRead` of the `count` records are here.
    virtual void ShowProgress(int recordsRead, int count) { (void)recordsRead, (void)count; }
};

class JournalDownload {
public:
    static constexpr int MaxRecords = 500;
    static constexpr int RecordsPerBlock = 25;
    static constexpr int BlockDataSize = 2 + RecordsPerBlock * JournalRecord::kSize;
    // Blocks that may fail to come in one read before it is given up. Counted
    // over the whole read, not only in a row, so that a stream losing every
    // other block cannot draw the read out to three times its length.
    static constexpr int MaxLostBlocks = 3;

    static constexpr int BlocksFor(int count) { return (count + RecordsPerBlock - 1) / RecordsPerBlock; }
    // The longest Run(count) may keep the link: the swallowing receive, then
    // every block, a copy of each, and every lost one, each at its receive
    // deadline.
    static std::int64_t LongestRunMs(int count);

    // How a read ended.
    enum class End {
        Complete,
        BrokeOff,     // blocks did not come
        WrongBlock,   // a block's index fits no block of the journal
        Stopped,      // the program is ending
    };

    JournalDownload(WakeCodec &codec, DownloadProgress *progress = nullptr);

    // The same of a count reply kept aside; nothing for one too short.
    static std::optional<int> CountOf(const Reply &reply);
    static bool CountIsReadable(int count) { return count >= 1 && count <= MaxRecords; }

    // What the last Run saw (empty before a read started).
    const DownloadCaptions &Captions() const { return captions_; }

    // Streams `count` records. Returns them in journal order, or nothing
    // when the stream broke off: the caller's journal then stays as it was.
    std::optional<QList<JournalEntry>> Run(int count);

    // Of the last Run: how it ended, the blocks it asked for and those that
    // came (each counted once), the records they hold, and the index of a
    // block that fitted none.
    End Ending() const { return end_; }
    int BlocksAsked() const { return blocksAsked_; }
    int BlocksReceived() const { return blocksReceived_; }
    int BlocksMissing() const { return blocksAsked_ - blocksReceived_; }
    int RecordsAsked() const { return recordsAsked_; }
    int RecordsReceived() const;
    int WrongIndex() const { return wrongIndex_; }

private:
    enum class Block { Stored, Copy, Spoilt, WrongIndex };
    // A stream frame's block, stored at the index it carries.
    Block Store(const Reply &block);
    void BlockLost();

    WakeCodec &codec_;
    DownloadProgress *progress_;
    DownloadCaptions captions_;
    End end_ = End::Complete;
    int recordsAsked_ = 0;
    int blocksAsked_ = 0;
    int blocksReceived_ = 0;
    int wrongIndex_ = -1;
    std::array<bool, MaxRecords / RecordsPerBlock> received_{};
    // Block k fills records 25k..25k+24; 500 is a whole number of blocks.
    std::array<std::uint8_t, MaxRecords * JournalRecord::kSize> buffer_{};
};

// What the engineer reads when a read was given up: how much of the journal
// did not come (or which block did not fit), and that the journal kept on
// this computer is unchanged.
QString ReadStoppedMessage(const JournalDownload &download);
// The same in English for the runs without a window and the service report,
// ending in `kept`: what was left as it was.
QString ReadStoppedText(const JournalDownload &download, const QString &kept);

} // namespace harlix
