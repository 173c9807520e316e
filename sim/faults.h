#pragma once
// Ways a controller's reply goes wrong on the wire, switched on per test or
// per scenario. Faults wait in a queue and spoil the reply frames that follow,
// one frame at a time (each block of the journal stream is a frame).

#include "sim/frame_parser.h"

#include <cstdint>
#include <deque>
#include <random>
#include <vector>

namespace harlix::sim {

enum class FaultKind {
    Silence,       // the frame never comes
    BadCrc,        // the CRC byte is wrong
    Noise,         // bytes that are no frame start come first
    CutOff,        // the frame stops half-way
    BadEscape,     // an escape byte followed by neither TFEND nor TFESC
    WrongCommand,  // a well-formed frame with another command code
    Late,          // the frame comes, whole, delayMs after the request
    Stray,         // the frame comes twice: the copy is one nobody asked for
};

struct Fault {
    static constexpr int Forever = -1;

    FaultKind kind = FaultKind::Silence;
    int times = 1;                 // frames it spoils, or Forever
    int skip = 0;                  // good frames let through before it starts
    int noiseBytes = 7;            // Noise: how many bytes come first
    std::uint8_t command = 0x7E;   // WrongCommand: the code the frame carries
    std::int64_t delayMs = 0;      // Late: how long after the request it comes
};

// The wire bytes of one reply frame, and how long after the request they
// start to come.
struct Transmission {
    std::vector<std::uint8_t> wire;
    std::int64_t delayMs = 0;
};

class FaultInjector {
public:
    explicit FaultInjector(std::uint32_t seed = 1) : noise_(seed) {}

    void Add(const Fault &fault) { pending_.push_back(fault); }
    void Clear() { pending_.clear(); }
    bool Idle() const { return pending_.empty(); }

    // What goes out for one reply frame (no bytes when silenced).
    Transmission Transmit(const Frame &reply);

private:
    Transmission Spoil(const Fault &fault, const Frame &reply);

    std::deque<Fault> pending_;
    std::mt19937 noise_;
};

} // namespace harlix::sim
