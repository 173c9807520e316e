#pragma once
// The driver seam under UsbPort: the handful of D2XX operations the program
// uses, with D2XX's status codes and semantics, so that the vendor library, a
// plain serial port and the virtual controller are interchangeable.

#include "link/clock.h"

#include <QString>

#include <cstdint>

namespace harlix {

using FtStatus = std::uint32_t;
using FtHandle = std::uintptr_t;   // opaque, like D2XX's FT_HANDLE

// D2XX status codes (the public programming interface's numbering).
enum FtStatusCode : FtStatus {
    FT_OK = 0,
    FT_INVALID_HANDLE = 1,
    FT_DEVICE_NOT_FOUND = 2,
    FT_DEVICE_NOT_OPENED = 3,
    FT_IO_ERROR = 4,
    FT_INSUFFICIENT_RESOURCES = 5,
    FT_INVALID_PARAMETER = 6,
    FT_INVALID_BAUD_RATE = 7,
    FT_DEVICE_NOT_OPENED_FOR_ERASE = 8,
    FT_DEVICE_NOT_OPENED_FOR_WRITE = 9,
    FT_FAILED_TO_WRITE_DEVICE = 10,
    FT_EEPROM_READ_FAILED = 11,
    FT_EEPROM_WRITE_FAILED = 12,
    FT_EEPROM_ERASE_FAILED = 13,
    FT_EEPROM_NOT_PRESENT = 14,
    FT_EEPROM_NOT_PROGRAMMED = 15,
    FT_INVALID_ARGS = 16,
    FT_OTHER_ERROR = 17,
};

// Listing flags of FT_ListDevices.
constexpr std::uint32_t FT_LIST_NUMBER_ONLY = 0x80000000u;
constexpr std::uint32_t FT_LIST_BY_INDEX = 0x40000000u;
constexpr std::uint32_t FT_OPEN_BY_SERIAL_NUMBER = 0x00000001u;
constexpr std::uint32_t FT_OPEN_BY_DESCRIPTION = 0x00000002u;

constexpr int SerialNumberBufferSize = 16;
constexpr int DescriptionBufferSize = 64;

class UsbDriver {
public:
    virtual ~UsbDriver() = default;

    // Number of bridges this driver can open (FT_ListDevices, number only).
    virtual FtStatus CountDevices(std::uint32_t &count) = 0;
    // Fills `buffer` (`size` bytes) with the bridge's serial number or
    // description as D2XX does: 8-bit text, NUL-terminated when it fits.
    virtual FtStatus ListByIndex(std::uint32_t index, std::uint32_t what, char *buffer, int size) = 0;
    virtual FtStatus Open(int index, FtHandle &handle) = 0;
    virtual FtStatus Close(FtHandle handle) = 0;
    // Blocks until `length` bytes arrived or the read time-out passed; a
    // time-out is FT_OK with fewer bytes received, as in D2XX.
    virtual FtStatus Read(FtHandle handle, std::uint8_t *buffer, std::uint32_t length, std::uint32_t &received) = 0;
    virtual FtStatus Write(FtHandle handle, const std::uint8_t *buffer, std::uint32_t length, std::uint32_t &written) = 0;
    virtual FtStatus SetBaudRate(FtHandle handle, std::uint32_t baud) = 0;
    virtual FtStatus SetDataCharacteristics(FtHandle handle, std::uint8_t wordLength, std::uint8_t stopBits, std::uint8_t parity) = 0;
    virtual FtStatus SetFlowControl(FtHandle handle, std::uint16_t flow, std::uint8_t xon, std::uint8_t xoff) = 0;
    virtual FtStatus SetTimeouts(FtHandle handle, std::uint32_t readMs, std::uint32_t writeMs) = 0;

    // Why the last Open failed, with what to do about it, as one line an
    // engineer can act on; empty when there is nothing to add to the status.
    // In English, for standard error, the trace and the runs without a window.
    virtual QString OpenProblem() const { return {}; }
    // The same in the windows' language, for the window that shows it.
    virtual QString ShownOpenProblem() const { return OpenProblem(); }
    // The last Open failed because another program holds the bridge: a
    // later try may succeed.
    virtual bool LastOpenBusy() const { return false; }
    // The bridge at `index` as an engineer would recognise it in a message.
    virtual QString BridgeName(std::uint32_t index) const { return QStringLiteral("bridge %1").arg(index + 1); }
    // How this driver reaches the bridges, as the diagnostics name it.
    virtual QString Name() const { return QStringLiteral("bridge driver"); }

    // The clock this driver's waits run on, so that deadlines above it are
    // kept in the same time: real bridges wait in real time, test and
    // virtual drivers on their own clock.
    virtual Clock &LinkClock()
    {
        static SystemClock clock;
        return clock;
    }
};

} // namespace harlix
