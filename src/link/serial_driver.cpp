#include "link/serial_driver.h"

#include "link/device_lock.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QSerialPort>
#include <QSerialPortInfo>
#include <algorithm>

#if defined(Q_OS_UNIX)
#include <unistd.h>
#endif
#if defined(Q_OS_LINUX)
#include <linux/serial.h>
#include <sys/ioctl.h>
#endif

namespace harlix {

namespace {

constexpr char Context[] = "harlix::SerialDriver";

BilingualText InUseBy(const QString &path)
{
    return BilingualText(Context, QT_TRANSLATE_NOOP("harlix::SerialDriver", "%1 is in use by another program")).arg(path);
}

// Why `path` (the device `device`) would not open, in words that say what
// to do about it.
BilingualText DescribeOpenFailure(const QString &path, const QString &device, const QSerialPort &port)
{
    if (port.error() == QSerialPort::DeviceNotFoundError || !QFileInfo::exists(path))
        return BilingualText(Context, QT_TRANSLATE_NOOP("harlix::SerialDriver", "No such device: %1")).arg(path);
#if defined(Q_OS_UNIX)
    if (::access(QFile::encodeName(device).constData(), R_OK | W_OK) != 0)
        return BilingualText(Context, QT_TRANSLATE_NOOP("harlix::SerialDriver",
                                                        "Permission denied on %1: add your user to the dialout group "
                                                        "(then log in again), or install the udev rule"))
            .arg(path);
#endif
    // A lock file whose program is gone and that is not ours to remove
    // (another user's): no program uses the device, the file stands in the way.
    if (const std::optional<StaleLockFile> stale = FindStaleLockFile(device))
        return BilingualText(Context, QT_TRANSLATE_NOOP("harlix::SerialDriver",
                                                        "%1 is blocked by the lock file %2 of process %3, which no "
                                                        "longer runs: remove that file"))
            .arg(path, stale->path)
            .arg(stale->pid);
    // The device is there and ours to open: someone else has it (the
    // serial driver reports a lock or an exclusive open as a refusal).
    if (port.error() == QSerialPort::PermissionError || port.error() == QSerialPort::OpenError)
        return InUseBy(path);
    return BilingualText(Context, QT_TRANSLATE_NOOP("harlix::SerialDriver", "%1 cannot be opened: %2"))
        .arg(path, port.errorString());
}

// A lock file left by a program that no longer runs is removed, where this
// user may; true when one was.
bool RemoveStaleLockFile(const QString &device)
{
    const std::optional<StaleLockFile> stale = FindStaleLockFile(device);
    return stale && QFile::remove(stale->path);
}

// FTDI bridges hold received bytes up to 16 ms before passing them on; the
// kernel's low-latency flag makes ftdi_sio pass them after 1 ms. Devices
// without the setting (a pseudo-terminal) keep what they have.
void AskForLowLatency([[maybe_unused]] QSerialPort &port)
{
#if defined(Q_OS_LINUX)
    serial_struct settings{};
    if (::ioctl(port.handle(), TIOCGSERIAL, &settings) != 0)
        return;
    settings.flags |= ASYNC_LOW_LATENCY;
    ::ioctl(port.handle(), TIOCSSERIAL, &settings);
#endif
}

bool PortFailed(const QSerialPort &port)
{
    const auto error = port.error();
    return error != QSerialPort::NoError && error != QSerialPort::TimeoutError;
}

// Each call reports its own failure: the port forgets it, or one passing
// error would fail every transfer after it until the port is reopened.
FtStatus Failed(QSerialPort &port, FtStatus status)
{
    port.clearError();
    return status;
}

} // namespace

SerialDriver::SerialDriver() = default;

SerialDriver::SerialDriver(const QString &fixedPath) : fixedPath_(fixedPath) {}

SerialDriver::~SerialDriver() = default;

void SerialDriver::Enumerate()
{
    if (!fixedPath_.isEmpty())
        bridges_.SetFixed(fixedPath_, QFileInfo(fixedPath_).fileName());
    else
        bridges_.SetPorts(SystemSerialPorts([](const QSerialPortInfo &info) { return info.systemLocation(); }),
                          BridgeList::Order::ByName);
}

FtStatus SerialDriver::CountDevices(std::uint32_t &count)
{
    Enumerate();
    count = bridges_.Count();
    return FT_OK;
}

FtStatus SerialDriver::ListByIndex(std::uint32_t index, std::uint32_t what, char *buffer, int size)
{
    return bridges_.ListByIndex(index, what, buffer, size);
}

QString SerialDriver::BridgeName(std::uint32_t index) const
{
    const BridgeList::Bridge *bridge = bridges_.At(index);
    return bridge ? bridge->name : UsbDriver::BridgeName(index);
}

QSerialPort *SerialDriver::PortFor(FtHandle handle) const
{
    if (!port_ || handle == 0 || handle != openHandle_ || !port_->isOpen())
        return nullptr;
    return port_.get();
}

FtStatus SerialDriver::Open(int index, FtHandle &handle)
{
    if (bridges_.IsEmpty())
        Enumerate();
    const BridgeList::Bridge *bridge = index >= 0 ? bridges_.At(static_cast<std::uint32_t>(index)) : nullptr;
    if (!bridge)
        return FT_DEVICE_NOT_FOUND;
    if (port_ && port_->isOpen())
        return FT_DEVICE_NOT_OPENED;   // one bridge at a time, as the program uses them
    const QString path = bridge->name;
    // The device itself, whatever name led to it: its lock file and the
    // lock on its descriptor are the same for every name.
    const QString device = CanonicalDevicePath(path);
    port_ = std::make_unique<QSerialPort>(device);
    bool opened = port_->open(QIODevice::ReadWrite);
    if (!opened && RemoveStaleLockFile(device)) {
        port_ = std::make_unique<QSerialPort>(device);
        opened = port_->open(QIODevice::ReadWrite);
    }
    if (!opened) {
        openProblem_ = DescribeOpenFailure(path, device, *port_);
        busy_ = openProblem_.English() == InUseBy(path).English();
        port_.reset();
        return FT_DEVICE_NOT_OPENED;
    }
    if (!LockOpenDevice(*port_)) {
        openProblem_ = InUseBy(path);
        busy_ = true;
        port_->close();
        port_.reset();
        return FT_DEVICE_NOT_OPENED;
    }
    openProblem_ = {};
    busy_ = false;
    AskForLowLatency(*port_);
    openHandle_ = nextHandle_++;
    handle = openHandle_;
    return FT_OK;
}

QString SerialDriver::Name() const
{
    if (!fixedPath_.isEmpty())
        return QStringLiteral("serial device %1").arg(fixedPath_);
    return QStringLiteral("serial ports of FTDI bridges");
}

FtStatus SerialDriver::Close(FtHandle handle)
{
    QSerialPort *port = PortFor(handle);
    if (!port)
        return FT_INVALID_HANDLE;
    port->close();
    port_.reset();
    openHandle_ = 0;
    return FT_OK;
}

FtStatus SerialDriver::Read(FtHandle handle, std::uint8_t *buffer, std::uint32_t length, std::uint32_t &received)
{
    received = 0;
    QSerialPort *port = PortFor(handle);
    if (!port)
        return FT_INVALID_HANDLE;
    QDeadlineTimer deadline(readTimeoutMs_);
    while (received < length) {
        if (port->bytesAvailable() == 0) {
            if (deadline.hasExpired())
                break;
            port->waitForReadyRead(static_cast<int>(std::max<qint64>(1, deadline.remainingTime())));
            if (PortFailed(*port))
                return Failed(*port, FT_IO_ERROR);
            continue;
        }
        const qint64 n = port->read(reinterpret_cast<char *>(buffer) + received, length - received);
        if (n < 0)
            return Failed(*port, FT_IO_ERROR);
        received += static_cast<std::uint32_t>(n);
    }
    return FT_OK;
}

FtStatus SerialDriver::Write(FtHandle handle, const std::uint8_t *buffer, std::uint32_t length, std::uint32_t &written)
{
    written = 0;
    QSerialPort *port = PortFor(handle);
    if (!port)
        return FT_INVALID_HANDLE;
    // What a failed write leaves behind is dropped: sent later, a frame
    // already reported as failed could reach the controller after all, and
    // then once more when the caller sends it again.
    const auto discardUnwritten = [port] {
        port->clear(QSerialPort::Output);
        port->clearError();
    };
    if (port->write(reinterpret_cast<const char *>(buffer), length) != static_cast<qint64>(length)) {
        discardUnwritten();
        return Failed(*port, FT_IO_ERROR);
    }
    QDeadlineTimer deadline(writeTimeoutMs_);
    while (port->bytesToWrite() > 0 && !deadline.hasExpired()) {
        port->waitForBytesWritten(static_cast<int>(std::max<qint64>(1, deadline.remainingTime())));
        if (PortFailed(*port)) {
            discardUnwritten();
            return Failed(*port, FT_IO_ERROR);
        }
    }
    written = length - static_cast<std::uint32_t>(port->bytesToWrite());
    if (written < length)
        discardUnwritten();
    return FT_OK;
}

FtStatus SerialDriver::SetBaudRate(FtHandle handle, std::uint32_t baud)
{
    QSerialPort *port = PortFor(handle);
    if (!port)
        return FT_INVALID_HANDLE;
    return port->setBaudRate(static_cast<qint32>(baud)) ? FT_OK : Failed(*port, FT_INVALID_BAUD_RATE);
}

FtStatus SerialDriver::SetDataCharacteristics(FtHandle handle, std::uint8_t wordLength, std::uint8_t stopBits, std::uint8_t parity)
{
    QSerialPort *port = PortFor(handle);
    if (!port)
        return FT_INVALID_HANDLE;
    if (wordLength != 7 && wordLength != 8)
        return FT_INVALID_PARAMETER;
    static constexpr QSerialPort::Parity Parities[] = {QSerialPort::NoParity, QSerialPort::OddParity,
                                                        QSerialPort::EvenParity, QSerialPort::MarkParity,
                                                        QSerialPort::SpaceParity};
    if (parity > 4 || (stopBits != 0 && stopBits != 2))
        return FT_INVALID_PARAMETER;
    const bool ok = port->setDataBits(wordLength == 8 ? QSerialPort::Data8 : QSerialPort::Data7)
                    && port->setStopBits(stopBits == 0 ? QSerialPort::OneStop : QSerialPort::TwoStop)
                    && port->setParity(Parities[parity]);
    return ok ? FT_OK : Failed(*port, FT_IO_ERROR);
}

FtStatus SerialDriver::SetFlowControl(FtHandle handle, std::uint16_t flow, std::uint8_t, std::uint8_t)
{
    QSerialPort *port = PortFor(handle);
    if (!port)
        return FT_INVALID_HANDLE;
    // D2XX: 0x0000 none, 0x0100 RTS/CTS, 0x0200 DTR/DSR, 0x0400 XON/XOFF.
    QSerialPort::FlowControl mode = QSerialPort::NoFlowControl;
    if (flow == 0x0100)
        mode = QSerialPort::HardwareControl;
    else if (flow == 0x0400)
        mode = QSerialPort::SoftwareControl;
    else if (flow != 0)
        return FT_INVALID_PARAMETER;
    return port->setFlowControl(mode) ? FT_OK : Failed(*port, FT_IO_ERROR);
}

FtStatus SerialDriver::SetTimeouts(FtHandle handle, std::uint32_t readMs, std::uint32_t writeMs)
{
    if (!PortFor(handle))
        return FT_INVALID_HANDLE;
    readTimeoutMs_ = readMs;
    writeTimeoutMs_ = writeMs;
    return FT_OK;
}

} // namespace harlix
