#include "link/system_serial.h"

#if defined(Q_OS_WIN)
#include "link/win32_serial_driver.h"
#else
#include "link/serial_driver.h"
#endif

namespace harlix {

std::unique_ptr<UsbDriver> MakeSystemSerialDriver(const QString &fixedPort, [[maybe_unused]] const BilingualText &libraryMissing)
{
#if defined(Q_OS_WIN)
    auto driver = fixedPort.isEmpty() ? std::make_unique<Win32SerialDriver>() : std::make_unique<Win32SerialDriver>(fixedPort);
    driver->SetLibraryMissing(libraryMissing);
    return driver;
#else
    return fixedPort.isEmpty() ? std::make_unique<SerialDriver>() : std::make_unique<SerialDriver>(fixedPort);
#endif
}

} // namespace harlix
