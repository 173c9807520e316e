#pragma once
// The controller's receiving side of the WAKE link: bytes arrive in any
// pieces, whole requests with a good CRC come out. Anything else is dropped,
// as a controller drops a frame it cannot read.

#include <cstdint>
#include <optional>
#include <vector>

namespace harlix::sim {

struct Frame {
    std::uint8_t command = 0;
    std::vector<std::uint8_t> data;
};

// The stuffed wire bytes of a frame, CRC appended.
std::vector<std::uint8_t> Encode(const Frame &frame);

class FrameParser {
public:
    // Takes one byte; returns a request once its CRC byte has arrived and
    // checked out.
    std::optional<Frame> Push(std::uint8_t byte);
    // Forgets a half-received frame (the line was reopened).
    void Reset();

    // Frames refused so far: bad CRC, bad escape, an address byte.
    int RefusedFrames() const { return refused_; }

private:
    enum class Stage { Hunt, Command, Count, Data, Crc };

    std::optional<Frame> Take(std::uint8_t byte);
    void Refuse();

    Stage stage_ = Stage::Hunt;
    bool escaped_ = false;
    std::uint8_t crc_ = 0;
    std::uint8_t count_ = 0;
    Frame frame_;
    int refused_ = 0;
};

} // namespace harlix::sim
