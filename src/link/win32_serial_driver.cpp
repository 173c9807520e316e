#include "link/win32_serial_driver.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSerialPortInfo>

#include <windows.h>

namespace harlix {

namespace {

constexpr char Context[] = "harlix::Win32SerialDriver";

HANDLE Native(void *handle) { return static_cast<HANDLE>(handle); }

// The system's own words for an error code, without the line break it ends with.
QString SystemMessage(DWORD error)
{
    wchar_t *text = nullptr;
    const DWORD length = ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM
                                              | FORMAT_MESSAGE_IGNORE_INSERTS,
                                          nullptr, error, 0, reinterpret_cast<wchar_t *>(&text), 0, nullptr);
    QString message = length ? QString::fromWCharArray(text, int(length)).trimmed() : QString();
    if (text)
        ::LocalFree(text);
    if (message.endsWith(QLatin1Char('.')))
        message.chop(1);
    return message.isEmpty() ? QStringLiteral("Windows error %1").arg(error)
                             : QStringLiteral("%1 (Windows error %2)").arg(message).arg(error);
}

// Read time-outs as D2XX has them: a read returns once every byte asked for
// came or the time-out passed. A zero time-out returns at once with what is
// there; all-zero COMMTIMEOUTS would instead wait for ever.
COMMTIMEOUTS TimeoutsFor(std::uint32_t readMs, std::uint32_t writeMs)
{
    COMMTIMEOUTS timeouts{};
    if (readMs == 0) {
        timeouts.ReadIntervalTimeout = MAXDWORD;
    } else {
        timeouts.ReadIntervalTimeout = 0;
        timeouts.ReadTotalTimeoutConstant = readMs;
    }
    timeouts.ReadTotalTimeoutMultiplier = 0;
    timeouts.WriteTotalTimeoutMultiplier = 0;
    timeouts.WriteTotalTimeoutConstant = writeMs;
    return timeouts;
}

// A named mutex per port, held while it is open. Windows' COM port drivers
// open a port for one program only, but an emulated port (Wine's) may not;
// with the mutex a second harlix is refused there too. Global, so a harlix
// of another session counts; the session's own where that is not allowed.
HANDLE ClaimPort(const QString &name)
{
    for (const char *scope : {"Global\\", "Local\\"}) {
        const std::wstring mutexName = (QLatin1String(scope) + QStringLiteral("harlix-port-") + name).toStdWString();
        HANDLE mutex = ::CreateMutexW(nullptr, FALSE, mutexName.c_str());
        if (!mutex) {
            if (::GetLastError() == ERROR_ACCESS_DENIED)
                continue;
            return INVALID_HANDLE_VALUE;   // no mutex to be had: the driver's own check stands
        }
        if (::GetLastError() == ERROR_ALREADY_EXISTS) {
            ::CloseHandle(mutex);
            return nullptr;
        }
        return mutex;
    }
    return INVALID_HANDLE_VALUE;
}

} // namespace

Win32SerialDriver::Win32SerialDriver() = default;

Win32SerialDriver::Win32SerialDriver(const QString &fixedPort) : fixedPort_(fixedPort) {}

Win32SerialDriver::~Win32SerialDriver()
{
    if (port_)
        ::CloseHandle(Native(port_));
    if (portMutex_)
        ::CloseHandle(Native(portMutex_));
}

QString Win32SerialDriver::PortName(const QString &port)
{
    QString name = port.trimmed();
    static const QRegularExpression devicePrefix(QStringLiteral(R"(^[\\/]{2}\.[\\/])"));
    name.remove(devicePrefix);
    static const QRegularExpression comPort(QStringLiteral("^com(\\d+)$"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = comPort.match(name);
    return match.hasMatch() ? QStringLiteral("COM") + match.captured(1) : name;
}

BilingualText Win32SerialDriver::OpenError(const QString &port, unsigned long error)
{
    if (IsBusyError(error))
        return BilingualText(Context, QT_TRANSLATE_NOOP("harlix::Win32SerialDriver", "%1 is in use by another program"))
            .arg(port);
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_BAD_PATHNAME:
    case ERROR_INVALID_NAME:
        return BilingualText(Context, QT_TRANSLATE_NOOP("harlix::Win32SerialDriver", "No such device: %1")).arg(port);
    default:
        // The system's words come in the system's language, in both.
        return BilingualText(Context, QT_TRANSLATE_NOOP("harlix::Win32SerialDriver", "%1 cannot be opened: %2"))
            .arg(port, SystemMessage(error));
    }
}

// Windows opens a COM port for one program at a time and refuses the next
// with "access denied".
bool Win32SerialDriver::IsBusyError(unsigned long error)
{
    return error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION || error == ERROR_BUSY;
}

void Win32SerialDriver::Enumerate()
{
    if (!fixedPort_.isEmpty()) {
        const QString name = PortName(fixedPort_);
        bridges_.SetFixed(name, name);
    } else {
        bridges_.SetPorts(SystemSerialPorts([](const QSerialPortInfo &info) { return PortName(info.portName()); }),
                          BridgeList::Order::ByPortNumber);
    }
}

FtStatus Win32SerialDriver::CountDevices(std::uint32_t &count)
{
    Enumerate();
    count = bridges_.Count();
    if (count == 0 && !libraryMissing_.IsEmpty())
        openProblem_ = BilingualText(Context, QT_TRANSLATE_NOOP("harlix::Win32SerialDriver",
                                                                "The vendor's D2XX library ftd2xx.dll %1, and no COM "
                                                                "port of an FTDI bridge is there: install the vendor's "
                                                                "driver for the bridge, or name a port with --port COMn"))
                           .arg(libraryMissing_);
    return FT_OK;
}

FtStatus Win32SerialDriver::ListByIndex(std::uint32_t index, std::uint32_t what, char *buffer, int size)
{
    return bridges_.ListByIndex(index, what, buffer, size);
}

QString Win32SerialDriver::BridgeName(std::uint32_t index) const
{
    const BridgeList::Bridge *bridge = bridges_.At(index);
    return bridge ? bridge->name : UsbDriver::BridgeName(index);
}

QString Win32SerialDriver::Name() const
{
    if (!fixedPort_.isEmpty())
        return QStringLiteral("serial port %1").arg(PortName(fixedPort_));
    return QStringLiteral("COM ports of FTDI bridges");
}

void *Win32SerialDriver::HandleFor(FtHandle handle) const
{
    if (!port_ || handle == 0 || handle != openHandle_)
        return nullptr;
    return port_;
}

FtStatus Win32SerialDriver::Open(int index, FtHandle &handle)
{
    if (bridges_.IsEmpty())
        Enumerate();
    busy_ = false;
    const BridgeList::Bridge *bridge = index >= 0 ? bridges_.At(static_cast<std::uint32_t>(index)) : nullptr;
    if (!bridge)
        return FT_DEVICE_NOT_FOUND;
    if (port_)
        return FT_DEVICE_NOT_OPENED;   // one bridge at a time, as the program uses them
    const QString name = bridge->name;
    // The device namespace reaches COM10 and above too; no sharing: the
    // program that has the port has it alone.
    const std::wstring path = (QStringLiteral("\\\\.\\") + name).toStdWString();
    HANDLE mutex = ClaimPort(name);
    if (!mutex) {
        openProblem_ = OpenError(name, ERROR_ACCESS_DENIED);
        busy_ = true;
        return FT_DEVICE_NOT_OPENED;
    }
    HANDLE native = ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (native == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        if (mutex != INVALID_HANDLE_VALUE)
            ::CloseHandle(mutex);
        openProblem_ = OpenError(name, error);
        busy_ = IsBusyError(error);
        if (!libraryMissing_.IsEmpty() && !busy_)
            openProblem_ = BilingualText(Context, QT_TRANSLATE_NOOP("harlix::Win32SerialDriver",
                                                                    "%1 (the vendor's D2XX library ftd2xx.dll %2, so "
                                                                    "its COM port was tried)"))
                               .arg(openProblem_, libraryMissing_);
        return FT_DEVICE_NOT_OPENED;
    }
    // Raw bytes, no flow control yet, and a line error must not stop every
    // transfer after it (fAbortOnError) until someone clears it.
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    if (::GetCommState(native, &dcb)) {
        dcb.fBinary = TRUE;
        dcb.fAbortOnError = FALSE;
        dcb.fNull = FALSE;
        dcb.fErrorChar = FALSE;
        dcb.fOutxCtsFlow = FALSE;
        dcb.fOutxDsrFlow = FALSE;
        dcb.fDsrSensitivity = FALSE;
        dcb.fOutX = FALSE;
        dcb.fInX = FALSE;
        dcb.fDtrControl = DTR_CONTROL_ENABLE;
        dcb.fRtsControl = RTS_CONTROL_ENABLE;
        ::SetCommState(native, &dcb);
    }
    COMMTIMEOUTS timeouts = TimeoutsFor(0, writeTimeoutMs_);
    ::SetCommTimeouts(native, &timeouts);
    ::SetupComm(native, 4096, 4096);
    ::PurgeComm(native, PURGE_RXCLEAR | PURGE_TXCLEAR);
    openProblem_ = {};
    port_ = native;
    portMutex_ = mutex == INVALID_HANDLE_VALUE ? nullptr : mutex;
    openHandle_ = nextHandle_++;
    handle = openHandle_;
    return FT_OK;
}

FtStatus Win32SerialDriver::Close(FtHandle handle)
{
    void *port = HandleFor(handle);
    if (!port)
        return FT_INVALID_HANDLE;
    ::CloseHandle(Native(port));
    port_ = nullptr;
    if (portMutex_)
        ::CloseHandle(Native(portMutex_));
    portMutex_ = nullptr;
    openHandle_ = 0;
    return FT_OK;
}

FtStatus Win32SerialDriver::Read(FtHandle handle, std::uint8_t *buffer, std::uint32_t length, std::uint32_t &received)
{
    received = 0;
    void *port = HandleFor(handle);
    if (!port)
        return FT_INVALID_HANDLE;
    DWORD count = 0;
    if (!::ReadFile(Native(port), buffer, length, &count, nullptr)) {
        // Forget the failure once reported, or it would fail every read after it.
        DWORD errors = 0;
        ::ClearCommError(Native(port), &errors, nullptr);
        return FT_IO_ERROR;
    }
    received = count;
    return FT_OK;
}

FtStatus Win32SerialDriver::Write(FtHandle handle, const std::uint8_t *buffer, std::uint32_t length, std::uint32_t &written)
{
    written = 0;
    void *port = HandleFor(handle);
    if (!port)
        return FT_INVALID_HANDLE;
    QElapsedTimer elapsed;
    elapsed.start();
    DWORD count = 0;
    if (!::WriteFile(Native(port), buffer, length, &count, nullptr)) {
        DWORD errors = 0;
        ::ClearCommError(Native(port), &errors, nullptr);
        ::PurgeComm(Native(port), PURGE_TXABORT | PURGE_TXCLEAR);
        return FT_IO_ERROR;
    }
    // A synchronous write returns short only when its write time-out ran
    // out (with none set, it returns when all went out). Wine reports 0
    // bytes for a serial write that went out whole, so a short count that
    // came back before the time-out is a whole write.
    if (count < length && (writeTimeoutMs_ == 0 || elapsed.elapsed() < qint64(writeTimeoutMs_)))
        count = length;
    written = count;
    // What did not go out in time is dropped: sent later, a frame already
    // reported as failed could reach the controller after all, and then once
    // more when the caller sends it again.
    if (written < length)
        ::PurgeComm(Native(port), PURGE_TXABORT | PURGE_TXCLEAR);
    return FT_OK;
}

FtStatus Win32SerialDriver::SetBaudRate(FtHandle handle, std::uint32_t baud)
{
    void *port = HandleFor(handle);
    if (!port)
        return FT_INVALID_HANDLE;
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    if (!::GetCommState(Native(port), &dcb))
        return FT_IO_ERROR;
    dcb.BaudRate = baud;
    return ::SetCommState(Native(port), &dcb) ? FT_OK : FT_INVALID_BAUD_RATE;
}

FtStatus Win32SerialDriver::SetDataCharacteristics(FtHandle handle, std::uint8_t wordLength, std::uint8_t stopBits, std::uint8_t parity)
{
    void *port = HandleFor(handle);
    if (!port)
        return FT_INVALID_HANDLE;
    // D2XX numbers stop bits (0 one, 2 two) and parity (none, odd, even,
    // mark, space) as the DCB does.
    if ((wordLength != 7 && wordLength != 8) || parity > SPACEPARITY || (stopBits != ONESTOPBIT && stopBits != TWOSTOPBITS))
        return FT_INVALID_PARAMETER;
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    if (!::GetCommState(Native(port), &dcb))
        return FT_IO_ERROR;
    dcb.ByteSize = wordLength;
    dcb.StopBits = stopBits;
    dcb.Parity = parity;
    dcb.fParity = parity != NOPARITY;
    return ::SetCommState(Native(port), &dcb) ? FT_OK : FT_IO_ERROR;
}

FtStatus Win32SerialDriver::SetFlowControl(FtHandle handle, std::uint16_t flow, std::uint8_t xon, std::uint8_t xoff)
{
    void *port = HandleFor(handle);
    if (!port)
        return FT_INVALID_HANDLE;
    // D2XX: 0x0000 none, 0x0100 RTS/CTS, 0x0200 DTR/DSR, 0x0400 XON/XOFF.
    if (flow != 0 && flow != 0x0100 && flow != 0x0200 && flow != 0x0400)
        return FT_INVALID_PARAMETER;
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    if (!::GetCommState(Native(port), &dcb))
        return FT_IO_ERROR;
    dcb.fOutxCtsFlow = flow == 0x0100;
    dcb.fRtsControl = flow == 0x0100 ? RTS_CONTROL_HANDSHAKE : RTS_CONTROL_ENABLE;
    dcb.fOutxDsrFlow = flow == 0x0200;
    dcb.fDtrControl = flow == 0x0200 ? DTR_CONTROL_HANDSHAKE : DTR_CONTROL_ENABLE;
    dcb.fOutX = dcb.fInX = flow == 0x0400;
    if (flow == 0x0400) {
        dcb.XonChar = static_cast<char>(xon);
        dcb.XoffChar = static_cast<char>(xoff);
    }
    return ::SetCommState(Native(port), &dcb) ? FT_OK : FT_IO_ERROR;
}

FtStatus Win32SerialDriver::SetTimeouts(FtHandle handle, std::uint32_t readMs, std::uint32_t writeMs)
{
    void *port = HandleFor(handle);
    if (!port)
        return FT_INVALID_HANDLE;
    COMMTIMEOUTS timeouts = TimeoutsFor(readMs, writeMs);
    if (!::SetCommTimeouts(Native(port), &timeouts))
        return FT_IO_ERROR;
    writeTimeoutMs_ = writeMs;
    return FT_OK;
}

} // namespace harlix
