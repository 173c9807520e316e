#pragma once
// The poll tick's status and clock replies: the status record shown on the
// main window, every twentieth one turned into a clock read, the clock reply
// decoded, and the displayed controller clock kept running between reads.

#include "link/link_state.h"
#include "link/poll_state.h"

#include <QTimer>

class QDateTime;

namespace harlix {

class ReplyRoutes;
struct Reply;
struct ClockRecord;
struct StatusRecord;

// What the status and clock replies show on the main window.
class StatusView {
public:
    virtual ~StatusView() = default;
    virtual void ShowStatus(const StatusRecord &record) = 0;
    virtual void ShowClock(const ClockRecord &record) = 0;
    virtual bool ClockVisible() const = 0;
    virtual void ShowDeviceClock(const QDateTime &clock) = 0;
    virtual void SetJournalGridVisible(bool visible) = 0;
    virtual bool AutoReloadChecked() const = 0;
};

class StatusReplies {
public:
    static constexpr int StatusRepliesPerClockRead = 20;
    static constexpr int ClockTickMs = 1000;

    StatusReplies(LinkState &link, PollState &poll, StatusView &view);

    // 0x31 and 0x20.
    void Register(ReplyRoutes &routes);

    // Once a second (the clock timer): the displayed controller clock runs on.
    void ClockTick();

    // The clock timer ("Timer3"), running for the whole life of the window.
    const QTimer &ClockTimer() const { return clockTimer_; }

private:
    void StatusReply(const Reply &reply);
    void ClockReply(const Reply &reply);

    QTimer clockTimer_;
    LinkState &link_;
    PollState &poll_;
    StatusView &view_;
};

} // namespace harlix
