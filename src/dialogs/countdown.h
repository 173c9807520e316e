#pragma once
// The dialogs' Autoclose: whole seconds on the link's clock. A dialog ends in
// the time its label counts down, however long its ticks wait on the link.

#include <cstdint>
#include <optional>

namespace harlix {

class Clock;

class Countdown {
public:
    Countdown(const Clock &clock, int seconds);

    // The whole time again, from now.
    void Restart();
    // Whole seconds left, rounded up: the start value right after a restart,
    // 0 once the time has run out.
    int Seconds() const;
    bool RunOut() const { return LeftMs() == 0; }
    // Stands still until Resume(), which goes on from where it stood.
    void Hold();
    void Resume();

private:
    std::int64_t LeftMs() const;

    const Clock &clock_;
    int seconds_;
    std::int64_t deadlineMs_ = 0;
    std::optional<std::int64_t> heldLeftMs_;
};

} // namespace harlix
