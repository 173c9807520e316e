#pragma once
// Time as the link drivers see it. Read time-outs wait on a Clock, so tests
// and the virtual controller can run a 200 ms silence on a ManualClock in no
// real time at all.

#include <cstdint>

namespace harlix {

class Clock {
public:
    virtual ~Clock() = default;
    virtual std::int64_t NowMs() const = 0;
    // Lets `ms` pass (a real clock sleeps, a manual one just moves on).
    virtual void Wait(std::int64_t ms) = 0;
};

class SystemClock final : public Clock {
public:
    std::int64_t NowMs() const override;
    void Wait(std::int64_t ms) override;
};

class ManualClock final : public Clock {
public:
    std::int64_t NowMs() const override { return now_; }
    void Wait(std::int64_t ms) override { now_ += ms; }
    void Advance(std::int64_t ms) { now_ += ms; }

private:
    std::int64_t now_ = 0;
};

} // namespace harlix
