#pragma once
// Which driver reaches the FTDI bridges when the command line names none:
// the vendor's D2XX library when it can open a bridge, else the operating
// system's serial ports. On Linux the kernel's ftdi_sio usually holds the
// bridge: the library then sees nothing, or counts a bridge it cannot open,
// while the serial driver works.

#include "link/usb_driver.h"

#include <QString>
#include <memory>

namespace harlix {

// `d2xx` is null when the library could not be loaded.
std::unique_ptr<UsbDriver> ChooseBridgeDriver(std::unique_ptr<UsbDriver> d2xx, std::unique_ptr<UsbDriver> serial);

// What `harlix --help` tells of this computer's bridges: the library, what
// each driver sees, and the driver harlix would use.
QString BridgeDiagnostics();

} // namespace harlix
