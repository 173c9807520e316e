#pragma once
// A dialog's ticks as its paced timer runs them, on a manual clock: each one
// the pause PauseAfterTick gives after the previous one ended. Use Next()
// for one tick, Until() to run the dialog out; Longest() is the longest
// tick, the longest the window went without its event loop.

#include "dialogs/paced_timer.h"
#include "link/clock.h"

#include <algorithm>
#include <cstdint>
#include <functional>

namespace harlix::test {

template <typename Dialog>
class PacedTicks {
public:
    PacedTicks(ManualClock &clock, Dialog &dialog) : clock_(clock), dialog_(dialog) {}

    void Next()
    {
        clock_.Advance(ticks_ == 0 ? Dialog::TickMs : PauseAfterTick(Dialog::TickMs, last_));
        if (beforeTick)
            beforeTick();
        const std::int64_t start = clock_.NowMs();
        dialog_.OnTick();
        last_ = clock_.NowMs() - start;
        longest_ = std::max(longest_, last_);
        ++ticks_;
    }
    void Next(int n)
    {
        for (int i = 0; i < n; ++i)
            Next();
    }
    // Ticks until `done` holds or `limit` ticks have run; the ticks run.
    int Until(const std::function<bool()> &done, int limit)
    {
        int n = 0;
        while (!done() && n < limit) {
            Next();
            ++n;
        }
        return n;
    }

    std::int64_t Longest() const { return longest_; }
    int Ticks() const { return ticks_; }

    // Runs as each tick starts, once its pause is over.
    std::function<void()> beforeTick;

private:
    ManualClock &clock_;
    Dialog &dialog_;
    std::int64_t last_ = 0;
    std::int64_t longest_ = 0;
    int ticks_ = 0;
};

} // namespace harlix::test
