#include "app/driver_choice.h"

#include "link/d2xx_driver.h"
#include "link/system_serial.h"

#include <QStringList>

namespace harlix {

namespace {

std::uint32_t BridgesSeen(UsbDriver &driver)
{
    std::uint32_t count = 0;
    return driver.CountDevices(count) == FT_OK ? count : 0;
}

// Opens and closes at once: whether this driver can use any bridge it sees.
bool OpensABridge(UsbDriver &driver)
{
    const std::uint32_t count = BridgesSeen(driver);
    for (std::uint32_t index = 0; index < count; ++index) {
        FtHandle handle = 0;
        if (driver.Open(static_cast<int>(index), handle) == FT_OK) {
            driver.Close(handle);
            return true;
        }
    }
    return false;
}

// The library's file as the engineer finds it on the system.
QString LibraryFileName()
{
#if defined(Q_OS_WIN)
    return QStringLiteral("ftd2xx.dll");
#else
    return QStringLiteral("libftd2xx.so");
#endif
}

} // namespace

std::unique_ptr<UsbDriver> ChooseBridgeDriver(std::unique_ptr<UsbDriver> d2xx, std::unique_ptr<UsbDriver> serial)
{
    if (!d2xx)
        return serial;
    if (OpensABridge(*d2xx))
        return d2xx;
    if (BridgesSeen(*serial) > 0)
        return serial;
    // Neither opens a bridge: the library at least names the one it counts
    // and says why it cannot open it.
    return BridgesSeen(*d2xx) > 0 ? std::move(d2xx) : std::move(serial);
}

QString BridgeDiagnostics()
{
    QStringList lines{QStringLiteral("Bridges on this computer:")};
    auto library = std::make_unique<D2xxDriver>();
    if (library->IsLoaded())
        lines << QStringLiteral("  %1: %2 bridge(s)").arg(library->Name()).arg(BridgesSeen(*library));
    else
        lines << QStringLiteral("  D2XX library: %1 %2").arg(LibraryFileName(), library->LoadProblem().English());
    auto serial = MakeSystemSerialDriver();
    lines << QStringLiteral("  %1: %2 port(s)").arg(serial->Name()).arg(BridgesSeen(*serial));
    const auto chosen = ChooseBridgeDriver(library->IsLoaded() ? std::move(library) : nullptr, std::move(serial));
    lines << QStringLiteral("  harlix would use: %1").arg(chosen->Name());
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

} // namespace harlix
