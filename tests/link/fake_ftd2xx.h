#pragma once
// What the stand-in D2XX library (fake_ftd2xx) was last told, shared by the
// library and the test that reads it through FakeSettings().

namespace harlix::test {

struct FakeFtSettings {
    unsigned long baud = 0;
    unsigned char wordLength = 0, stopBits = 0xFF, parity = 0xFF;
    unsigned short flow = 0xFFFF;
    unsigned char xon = 0, xoff = 0;
    unsigned long readTimeout = 0, writeTimeout = 0;
    unsigned char latencyTimer = 16;   // the bridges' default
};

// The library's extra entry point, resolved by name at run time.
using FakeSettingsFn = const FakeFtSettings *(*)();

} // namespace harlix::test
