#include "link/usb_port.h"

#include <QCoreApplication>

#include <array>
#include <cstring>

namespace harlix {

namespace {

// Suffixes appended to the failed operation's name, indexed by status.
// 8 and 9 carry no dash and 17 a blank before the dots: that is how
// engineers have always seen them. The message box says them in the
// window's language; the trace keeps their English meaning.
constexpr std::array<const char *, 18> StatusSuffixes = {
    "",
    QT_TRANSLATE_NOOP("harlix::UsbPort", " - Invalid handle..."),
    QT_TRANSLATE_NOOP("harlix::UsbPort", " - Device not found..."),
    QT_TRANSLATE_NOOP("harlix::UsbPort", " - Device not opened..."),
    QT_TRANSLATE_NOOP("harlix::UsbPort", " - General IO error..."),
    QT_TRANSLATE_NOOP("harlix::UsbPort", " - Insufficient resources..."),
    QT_TRANSLATE_NOOP("harlix::UsbPort", " - Invalid parameter..."),
    QT_TRANSLATE_NOOP("harlix::UsbPort", " - Invalid baud rate..."),
    QT_TRANSLATE_NOOP("harlix::UsbPort", " Device not opened for erase..."),
    QT_TRANSLATE_NOOP("harlix::UsbPort", " Device not opened for write..."),
    QT_TRANSLATE_NOOP("harlix::UsbPort", " - Failed to write..."),
    QT_TRANSLATE_NOOP("harlix::UsbPort", " - EEPROM read failed..."),
    QT_TRANSLATE_NOOP("harlix::UsbPort", " - EEPROM write failed..."),
    QT_TRANSLATE_NOOP("harlix::UsbPort", " - EEPROM erase failed..."),
    QT_TRANSLATE_NOOP("harlix::UsbPort", " - EEPROM not present..."),
    QT_TRANSLATE_NOOP("harlix::UsbPort", " - EEPROM not programmed..."),
    QT_TRANSLATE_NOOP("harlix::UsbPort", " - Invalid arguments..."),
    QT_TRANSLATE_NOOP("harlix::UsbPort", " - Other error ..."),
};

} // namespace

UsbPort::UsbPort(UsbDriver &driver) : driver_(driver) {}

QString UsbPort::StatusMessage(const QString &operation, FtStatus status)
{
    if (status < StatusSuffixes.size())
        return operation + QCoreApplication::translate("harlix::UsbPort", StatusSuffixes[status]);
    // A library newer than this table may return codes it does not list; an
    // empty message box would tell the engineer nothing.
    return operation + QCoreApplication::translate("harlix::UsbPort", " - Unknown status %1...").arg(status);
}

QString UsbPort::StatusMeaning(FtStatus status)
{
    if (status >= StatusSuffixes.size())
        return QStringLiteral("unknown status");
    QString meaning = QLatin1String(StatusSuffixes[status]);
    meaning.remove(QLatin1String("..."));
    if (meaning.startsWith(QLatin1String(" - ")))
        meaning.remove(0, 3);
    return meaning.trimmed();
}

namespace {

QString FailureText(const char *operation, FtStatus status)
{
    return QStringLiteral("%1 status %2, %3").arg(QLatin1String(operation)).arg(status).arg(UsbPort::StatusMeaning(status));
}

} // namespace

void UsbPort::ReportStatus(const QString &operation, FtStatus status)
{
    if (!ReportErrors || status == FT_OK)
        return;
    if (reporter_)
        reporter_(StatusMessage(operation, status));
}

FtStatus UsbPort::GetDeviceCount()
{
    std::uint32_t count = 0;
    const FtStatus status = driver_.CountDevices(count);
    // After a failure DeviceCount still holds the number from the last count that succeeded.
    if (status == FT_OK)
        DeviceCount = count;
    ReportStatus(QStringLiteral("GetFTDeviceCount"), status);
    return status;
}

FtStatus UsbPort::ListText(std::uint32_t index, std::uint32_t what, int size, const char *operation)
{
    // Sized for the longer of the two texts. `size` bounds both the driver's writing and the
    // search below, so it must not exceed these 64 bytes.
    std::array<char, DescriptionBufferSize> buffer{};
    const FtStatus status = driver_.ListByIndex(index, FT_LIST_BY_INDEX | what, buffer.data(), size);
    if (status == FT_OK) {
        // A text that fills the buffer may lack its NUL: a 16-character serial number is then
        // taken whole, while a NUL at offset 8 gives 8 characters.
        const auto *end = static_cast<const char *>(std::memchr(buffer.data(), 0, size));
        DeviceString = QString::fromLatin1(buffer.data(), end ? end - buffer.data() : size);
    }
    ReportStatus(QLatin1String(operation), status);
    return status;
}

FtStatus UsbPort::GetDeviceSerialNo(std::uint32_t index)
{
    return ListText(index, FT_OPEN_BY_SERIAL_NUMBER, SerialNumberBufferSize, "GetFTDeviceSerialNo");
}

FtStatus UsbPort::GetDeviceDescription(std::uint32_t index)
{
    return ListText(index, FT_OPEN_BY_DESCRIPTION, DescriptionBufferSize, "GetFTDeviceDescription");
}

bool UsbPort::CheckOpen(const char *operation)
{
    if (open_)
        return true;
    if (operation)
        ReportStatus(QLatin1String(operation), FT_INVALID_HANDLE);
    return false;
}

FtStatus UsbPort::OpenDevice(int index)
{
    // One handle at a time: a handle still open would otherwise be
    // forgotten unclosed, and its bridge stay held until the program ends.
    if (open_)
        CloseDevice();
    const FtStatus status = driver_.Open(static_cast<std::uint8_t>(index), DeviceHandle);
    open_ = status == FT_OK;
    OpenIndex = open_ ? index : -1;
    ReportStatus(QStringLiteral("FT_Open"), status);
    return status;
}

FtStatus UsbPort::CloseDevice()
{
    // A handle is closed once: the library may free its object on the first
    // close, and Windows hands the same value to the next thing opened, so a
    // second close could close someone else's. With nothing open the answer
    // is the library's own for a handle it does not know.
    if (!CheckOpen("FT_Close"))
        return FT_INVALID_HANDLE;
    const FtStatus status = driver_.Close(DeviceHandle);
    open_ = false;   // whatever the driver says, the handle is not used again
    DeviceHandle = 0;
    OpenIndex = -1;
    ReportStatus(QStringLiteral("FT_Close"), status);
    return status;
}

bool UsbPort::ReadByte(std::uint8_t &byte)
{
    readFailed_ = true;
    if (!CheckOpen("FT_Read")) {
        readFailure_ = QStringLiteral("no bridge is open");
        return false;
    }
    std::uint8_t received = 0;
    std::uint32_t count = 0;
    const FtStatus status = driver_.Read(DeviceHandle, &received, 1, count);
    ReportStatus(QStringLiteral("FT_Read"), status);
    readFailed_ = status != FT_OK;
    if (readFailed_)
        readFailure_ = FailureText("FT_Read", status);
    if (status != FT_OK || count != 1)
        return false;
    byte = received;
    return true;
}

bool UsbPort::WriteBuffer(std::uint32_t count, const std::uint8_t *buffer)
{
    if (!CheckOpen("FT_Write"))
        return false;
    std::uint32_t written = 0;
    const FtStatus status = driver_.Write(DeviceHandle, buffer, count, written);
    ReportStatus(QStringLiteral("FT_Write"), status);
    // A write that ran out of time can come back as FT_OK with fewer bytes. It counts as failed
    // here, yet shows no message, since ReportStatus passes over FT_OK.
    return status == FT_OK && written == count;
}

FtStatus UsbPort::SetBaudRate()
{
    if (!CheckOpen("FT_SetBaudRate"))
        return FT_INVALID_HANDLE;
    const FtStatus status = driver_.SetBaudRate(DeviceHandle, Line.BaudRate);
    ReportStatus(QStringLiteral("FT_SetBaudRate"), status);
    return status;
}

FtStatus UsbPort::SetDataCharacteristics()
{
    if (!CheckOpen("FT_SetDataCharacteristics"))
        return FT_INVALID_HANDLE;
    const FtStatus status = driver_.SetDataCharacteristics(DeviceHandle, Line.WordLength, Line.StopBits, Line.Parity);
    ReportStatus(QStringLiteral("FT_SetDataCharacteristics"), status);
    return status;
}

FtStatus UsbPort::SetFlowControl()
{
    if (!CheckOpen("FT_SetFlowControl"))
        return FT_INVALID_HANDLE;
    const FtStatus status = driver_.SetFlowControl(DeviceHandle, Line.FlowControl, Line.XonChar, Line.XoffChar);
    ReportStatus(QStringLiteral("FT_SetFlowControl"), status);
    return status;
}

bool UsbPort::SetTimeouts(std::uint32_t readTimeoutMs)
{
    if (!CheckOpen(nullptr)) {   // never reported, like every time-out set-up
        readFailure_ = QStringLiteral("no bridge is open");
        return false;
    }
    const FtStatus status = driver_.SetTimeouts(DeviceHandle, readTimeoutMs, WriteTimeoutMs);
    if (status != FT_OK)
        readFailure_ = FailureText("FT_SetTimeouts", status);
    return status == FT_OK;
}

void UsbPort::ConfigureLine()
{
    Line.BaudRate = 115200;
    Line.WordLength = 8;
    Line.StopBits = 0;
    Line.Parity = 0;
    Line.FlowControl = 0;
    // The results are dropped: a setter that fails has reported itself, and the next ones are
    // still tried.
    SetBaudRate();
    SetDataCharacteristics();
    SetFlowControl();
}

} // namespace harlix
