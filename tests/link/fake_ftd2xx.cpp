// A stand-in for the vendor's D2XX library with the same entry points, so the
// run-time binding of D2xxDriver is tested for real: two devices whose lines
// echo what is written, and a record of the line settings last applied.

#include "fake_ftd2xx.h"

#include <cstdint>
#include <cstring>
#include <deque>

#if defined(_WIN32)
#define FAKE_API extern "C" __declspec(dllexport) unsigned long __stdcall
#define FAKE_EXPORT extern "C" __declspec(dllexport)
#else
#define FAKE_API extern "C" __attribute__((visibility("default"))) unsigned long
#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace {
constexpr unsigned long Ok = 0, InvalidHandle = 1, DeviceNotFound = 2;
constexpr std::uint32_t ListNumberOnly = 0x80000000u, ListByIndex = 0x40000000u, BySerial = 1;

harlix::test::FakeFtSettings settings;
std::deque<unsigned char> line;
void *openHandle = nullptr;

bool Valid(void *handle) { return handle && handle == openHandle; }
} // namespace

FAKE_API FT_ListDevices(void *arg1, void *arg2, std::uint32_t flags)
{
    if (flags & ListNumberOnly) {
        *static_cast<std::uint32_t *>(arg1) = 2;
        return Ok;
    }
    if (!(flags & ListByIndex))
        return DeviceNotFound;
    const auto index = reinterpret_cast<std::uintptr_t>(arg1);
    if (index > 1)
        return DeviceNotFound;
    const char *text = (flags & BySerial) ? (index ? "FAKE0002" : "FAKE0001") : "Fake bridge";
    std::strcpy(static_cast<char *>(arg2), text);
    return Ok;
}

FAKE_API FT_Open(int deviceNumber, void **handle)
{
    if (deviceNumber < 0 || deviceNumber > 1)
        return DeviceNotFound;
    openHandle = reinterpret_cast<void *>(static_cast<std::uintptr_t>(0x1000 + deviceNumber));
    *handle = openHandle;
    line.clear();
    return Ok;
}

FAKE_API FT_Close(void *handle)
{
    if (!Valid(handle))
        return InvalidHandle;
    openHandle = nullptr;
    return Ok;
}

FAKE_API FT_Read(void *handle, void *buffer, std::uint32_t toRead, std::uint32_t *returned)
{
    if (!Valid(handle))
        return InvalidHandle;
    std::uint32_t n = 0;
    while (n < toRead && !line.empty()) {
        static_cast<unsigned char *>(buffer)[n++] = line.front();
        line.pop_front();
    }
    *returned = n;   // fewer than asked: the read timed out
    return Ok;
}

FAKE_API FT_Write(void *handle, void *buffer, std::uint32_t toWrite, std::uint32_t *written)
{
    if (!Valid(handle))
        return InvalidHandle;
    const auto *bytes = static_cast<const unsigned char *>(buffer);
    line.insert(line.end(), bytes, bytes + toWrite);
    *written = toWrite;
    return Ok;
}

FAKE_API FT_SetBaudRate(void *handle, unsigned long baud)
{
    settings.baud = baud;
    return Valid(handle) ? Ok : InvalidHandle;
}

FAKE_API FT_SetDataCharacteristics(void *handle, unsigned char wordLength, unsigned char stopBits, unsigned char parity)
{
    settings.wordLength = wordLength;
    settings.stopBits = stopBits;
    settings.parity = parity;
    return Valid(handle) ? Ok : InvalidHandle;
}

FAKE_API FT_SetFlowControl(void *handle, unsigned short flow, unsigned char xon, unsigned char xoff)
{
    settings.flow = flow;
    settings.xon = xon;
    settings.xoff = xoff;
    return Valid(handle) ? Ok : InvalidHandle;
}

FAKE_API FT_SetTimeouts(void *handle, unsigned long readTimeout, unsigned long writeTimeout)
{
    settings.readTimeout = readTimeout;
    settings.writeTimeout = writeTimeout;
    return Valid(handle) ? Ok : InvalidHandle;
}

// For the test: what the library was last told. Its type is the test's
FAKE_API FT_SetLatencyTimer(void *handle, unsigned char milliseconds)
{
    if (!Valid(handle))
        return InvalidHandle;
    settings.latencyTimer = milliseconds;
    return Ok;
}

// FakeSettingsFn exactly, since the test calls it through that pointer.
FAKE_EXPORT const harlix::test::FakeFtSettings *FakeSettings() { return &settings; }
