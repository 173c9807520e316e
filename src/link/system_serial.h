#pragma once
// The operating system's serial driver for FTDI bridges: Qt's serial ports on
// Linux (ftdi_sio, /dev/ttyUSB*), plain Win32 COM-port calls on Windows (the
// VCP driver, COMn).

#include "link/bilingual_text.h"
#include "link/usb_driver.h"

#include <QString>

#include <memory>

namespace harlix {

// Every FTDI bridge the system has as a serial port, or, with `fixedPort`,
// that one device (`/dev/ttyUSB0`, `COM5`) as the only bridge.
// `libraryMissing`: why the D2XX library cannot be used (D2xxDriver::LoadProblem), for the driver's
// open problem on Windows, where the vendor's driver brings the library.
std::unique_ptr<UsbDriver> MakeSystemSerialDriver(const QString &fixedPort = {}, const BilingualText &libraryMissing = {});

} // namespace harlix
