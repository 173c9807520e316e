#pragma once
// The longest the program went without its event loop, on a manual clock.
// It is the engine's idle hook, so every wait of a request counts as the
// event loop running; call Begin() where the event loop ran before the code
// under test (a timer tick starts) and Mark() where it runs again after it.
//
//   StretchMeter meter(clock, codec.Engine());
//   meter.Begin();  cycle.Tick();  meter.Mark();
//   meter.Longest();

#include "link/clock.h"
#include "link/request_engine.h"

#include <algorithm>
#include <cstdint>

namespace harlix::test {

class StretchMeter {
public:
    StretchMeter(Clock &clock, RequestEngine &engine) : clock_(clock)
    {
        engine.SetIdleHook([this] {
            Mark();
            return true;
        });
    }

    void Begin() { last_ = clock_.NowMs(); }
    void Mark()
    {
        longest_ = std::max(longest_, clock_.NowMs() - last_);
        last_ = clock_.NowMs();
    }
    // The longest stretch since the last Reset().
    std::int64_t Longest() const { return longest_; }
    void Reset() { longest_ = 0; }

private:
    Clock &clock_;
    std::int64_t last_ = 0;
    std::int64_t longest_ = 0;
};

} // namespace harlix::test
