/*
 * Turns each reply frame into the wire bytes to send, clean or spoiled. Transmit looks only at the
 * front of the fault queue, so a later fault starts counting its skips once the earlier ones are
 * used up; a Forever fault blocks those behind it until Clear. Spoil then applies the chosen kind
 * to the encoded bytes.
 */
#include "sim/faults.h"

#include "link/wake_codec.h"

namespace harlix::sim {

namespace {

// The frame with its CRC byte off by one bit, stuffed like any other byte.
std::vector<std::uint8_t> WithBadCrc(const Frame &reply)
{
    std::vector<std::uint8_t> wire = Encode(reply);
    // The CRC is the last wire byte, or the last two when it was stuffed.
    const bool stuffed = wire[wire.size() - 2] == wake::FESC;
    const std::uint8_t crc = stuffed ? (wire.back() == wake::TFEND ? wake::FEND : wake::FESC) : wire.back();
    wire.resize(wire.size() - (stuffed ? 2 : 1));
    // Flipping a bit can make or unmake a special byte, so the stuffing is decided afresh for the
    // bad value.
    const std::uint8_t bad = crc ^ 0x01;
    if (bad == wake::FEND || bad == wake::FESC) {
        wire.push_back(wake::FESC);
        wire.push_back(bad == wake::FEND ? wake::TFEND : wake::TFESC);
    } else {
        wire.push_back(bad);
    }
    return wire;
}

} // namespace

Transmission FaultInjector::Transmit(const Frame &reply)
{
    if (pending_.empty())
        return {Encode(reply)};
    Fault &fault = pending_.front();
    if (fault.skip > 0) {
        --fault.skip;
        return {Encode(reply)};
    }
    // Copied because pop_front below destroys the element that the reference names. With skip 2
    // and times 1, two frames pass, the third is spoiled and the fault leaves the queue.
    const Fault applied = fault;
    if (fault.times != Fault::Forever && --fault.times <= 0)
        pending_.pop_front();
    return Spoil(applied, reply);
}

Transmission FaultInjector::Spoil(const Fault &fault, const Frame &reply)
{
    switch (fault.kind) {
    case FaultKind::Silence:
        return {};
    case FaultKind::BadCrc:
        return {WithBadCrc(reply)};
    case FaultKind::Noise: {
        std::vector<std::uint8_t> wire;
        std::uniform_int_distribution<int> byte(0, 0xFE);
        for (int i = 0; i < fault.noiseBytes; ++i) {
            const auto b = static_cast<std::uint8_t>(byte(noise_));
            // A FEND here would look like a frame start, so it becomes 0xFF, which the draw itself
            // never gives.
            wire.push_back(b == wake::FEND ? 0xFF : b);
        }
        const auto frame = Encode(reply);
        wire.insert(wire.end(), frame.begin(), frame.end());
        return {wire};
    }
    case FaultKind::CutOff: {
        auto wire = Encode(reply);
        wire.resize(std::max<std::size_t>(2, wire.size() / 2));
        return {wire};
    }
    case FaultKind::BadEscape: {
        auto wire = Encode(reply);
        const std::uint8_t broken[] = {wake::FESC, 0x05};
        wire.insert(wire.begin() + 3, std::begin(broken), std::end(broken));
        return {wire};
    }
    case FaultKind::WrongCommand:
        return {Encode(Frame{fault.command, reply.data})};
    case FaultKind::Late:
        return {Encode(reply), fault.delayMs};
    case FaultKind::Stray: {
        auto wire = Encode(reply);
        // Inserting a vector's own range into itself is undefined, hence the separate copy.
        const auto copy = wire;
        wire.insert(wire.end(), copy.begin(), copy.end());
        return {wire};
    }
    }
    return {Encode(reply)};
}

} // namespace harlix::sim
