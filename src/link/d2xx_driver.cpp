#include "link/d2xx_driver.h"

#include <QStringList>

namespace harlix {

// Our own declarations of the library's entry points, written from its public
// programming interface. ULONG arguments are passed as unsigned long: that is
// 32 bits on Windows and wide enough on Linux, whichever width the library's
// own ULONG has there; DWORD pointers point at 32-bit values on both.
#if defined(_WIN32)
#define HARLIX_FT_API __stdcall
#else
#define HARLIX_FT_API
#endif

namespace {
using FT_HANDLE = void *;
using FT_STATUS = unsigned long;
using ListDevicesFn = FT_STATUS(HARLIX_FT_API *)(void *arg1, void *arg2, std::uint32_t flags);
using OpenFn = FT_STATUS(HARLIX_FT_API *)(int deviceNumber, FT_HANDLE *handle);
using CloseFn = FT_STATUS(HARLIX_FT_API *)(FT_HANDLE handle);
using ReadFn = FT_STATUS(HARLIX_FT_API *)(FT_HANDLE handle, void *buffer, std::uint32_t toRead, std::uint32_t *returned);
using WriteFn = FT_STATUS(HARLIX_FT_API *)(FT_HANDLE handle, void *buffer, std::uint32_t toWrite, std::uint32_t *written);
using SetBaudRateFn = FT_STATUS(HARLIX_FT_API *)(FT_HANDLE handle, unsigned long baud);
using SetDataCharacteristicsFn = FT_STATUS(HARLIX_FT_API *)(FT_HANDLE handle, unsigned char wordLength, unsigned char stopBits, unsigned char parity);
using SetFlowControlFn = FT_STATUS(HARLIX_FT_API *)(FT_HANDLE handle, unsigned short flow, unsigned char xon, unsigned char xoff);
using SetTimeoutsFn = FT_STATUS(HARLIX_FT_API *)(FT_HANDLE handle, unsigned long readMs, unsigned long writeMs);
using SetLatencyTimerFn = FT_STATUS(HARLIX_FT_API *)(FT_HANDLE handle, unsigned char milliseconds);

#if defined(_WIN32)
constexpr bool OnWindows = true;
#else
constexpr bool OnWindows = false;
#endif

// The bridge passes received bytes on after this many milliseconds instead
// of its default 16, which would add to every exchange.
constexpr unsigned char LatencyTimerMs = 2;

// Just the type changes here, not the value; the library's own handle type stays inside this
// source file.
FT_HANDLE ToNative(FtHandle handle) { return reinterpret_cast<FT_HANDLE>(handle); }
FtStatus FromNative(FT_STATUS status) { return static_cast<FtStatus>(status); }

// Candidates in the order they are tried. QLibrary completes a bare name with the platform's usual
// prefix and suffix, so "ftd2xx" is enough where no exact file name is given.
QStringList LibraryNames()
{
#if defined(_WIN32)
    return {QStringLiteral("ftd2xx")};
#elif defined(__APPLE__)
    return {QStringLiteral("libftd2xx.dylib"), QStringLiteral("libftd2xx")};
#else
    return {QStringLiteral("libftd2xx.so"), QStringLiteral("ftd2xx")};
#endif
}
} // namespace

// Defined here so that the header needs none of the native function types. The first nine pointers
// are required and can be called unchecked once api_ is set; the last must be tested before use.
struct D2xxDriver::Api {
    ListDevicesFn listDevices = nullptr;
    OpenFn open = nullptr;
    CloseFn close = nullptr;
    ReadFn read = nullptr;
    WriteFn write = nullptr;
    SetBaudRateFn setBaudRate = nullptr;
    SetDataCharacteristicsFn setDataCharacteristics = nullptr;
    SetFlowControlFn setFlowControl = nullptr;
    SetTimeoutsFn setTimeouts = nullptr;
    SetLatencyTimerFn setLatencyTimer = nullptr;   // optional
};

// Stops at the first name that binds. When none does, the object still exists with a null api_,
// and loadError_ describes the last name tried.
D2xxDriver::D2xxDriver()
{
    for (const QString &name : LibraryNames()) {
        library_.setFileName(name);
        if (Bind(library_))
            return;
    }
}

D2xxDriver::D2xxDriver(const QString &libraryPath)
{
    library_.setFileName(libraryPath);
    // The result can be dropped because IsLoaded() tells the same from api_.
    Bind(library_);
}

// Defaulted here, where Api is complete: unique_ptr cannot delete the incomplete type the header
// declares.
D2xxDriver::~D2xxDriver() = default;

bool D2xxDriver::Bind(QLibrary &library)
{
    if (!library.load()) {
        // A library found but incomplete under one name stays the reason
        // when the next name is not there at all.
        if (!incomplete_)
            loadError_ = library.errorString();
        return false;
    }
    auto api = std::make_unique<Api>();
    bool ok = true;
    QStringList lacking;
    auto resolve = [&](auto &fn, const char *symbol) {
        fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(library.resolve(symbol));
        if (!fn) {
            ok = false;
            lacking << QLatin1String(symbol);
        }
    };
    resolve(api->listDevices, "FT_ListDevices");
    resolve(api->open, "FT_Open");
    resolve(api->close, "FT_Close");
    resolve(api->read, "FT_Read");
    resolve(api->write, "FT_Write");
    resolve(api->setBaudRate, "FT_SetBaudRate");
    resolve(api->setDataCharacteristics, "FT_SetDataCharacteristics");
    resolve(api->setFlowControl, "FT_SetFlowControl");
    resolve(api->setTimeouts, "FT_SetTimeouts");
    api->setLatencyTimer = reinterpret_cast<SetLatencyTimerFn>(library.resolve("FT_SetLatencyTimer"));
    if (!ok) {
        incomplete_ = true;
        loadError_ = QStringLiteral("%1 lacks %2").arg(library.fileName(), lacking.join(QStringLiteral(", ")));
        library.unload();
        return false;
    }
    incomplete_ = false;
    api_ = std::move(api);
    return true;
}

FtStatus D2xxDriver::CountDevices(std::uint32_t &count)
{
    if (!api_)
        return FT_OTHER_ERROR;
    // FT_LIST_NUMBER_ONLY writes a DWORD into the first argument.
    return FromNative(api_->listDevices(&count, nullptr, FT_LIST_NUMBER_ONLY));
}

// The size is not passed on, as the entry point takes no length: the buffer must have room for
// whatever `what` asks for.
FtStatus D2xxDriver::ListByIndex(std::uint32_t index, std::uint32_t what, char *buffer, int /*size*/)
{
    if (!api_)
        return FT_OTHER_ERROR;
    // With FT_LIST_BY_INDEX the library takes the index itself in the first
    // argument, cast to a pointer-sized value.
    return FromNative(api_->listDevices(reinterpret_cast<void *>(static_cast<std::uintptr_t>(index)), buffer, what));
}

FtStatus D2xxDriver::Open(int index, FtHandle &handle)
{
    if (!api_)
        return FT_OTHER_ERROR;
    FT_HANDLE native = nullptr;
    const FtStatus status = FromNative(api_->open(index, &native));
    if (status != FT_OK) {
        // What a failed open left there is no handle of ours to close.
        handle = 0;
        openProblem_ = DescribeOpenFailure(index, status, OnWindows);
        // On Windows the library lists only bridges its driver has, so a
        // listed bridge it will not open is held by another program.
        lastOpenBusy_ = OnWindows && status == FT_DEVICE_NOT_OPENED;
        return status;
    }
    handle = reinterpret_cast<FtHandle>(native);
    openProblem_ = {};
    lastOpenBusy_ = false;
    if (api_->setLatencyTimer)
        api_->setLatencyTimer(native, LatencyTimerMs);   // a bridge that refuses keeps its default
    return status;
}

BilingualText D2xxDriver::DescribeOpenFailure(int index, FtStatus status, bool windows)
{
    constexpr char Context[] = "harlix::D2xxDriver";
    const char *text = nullptr;
    if (!windows) {
        text = QT_TRANSLATE_NOOP("harlix::D2xxDriver",
                                 "FTDI bridge %1 cannot be opened through the D2XX library (status %2): the kernel's "
                                 "ftdi_sio driver may hold it, or USB access is not allowed (install the udev rule)");
    } else if (status == FT_DEVICE_NOT_FOUND) {
        text = QT_TRANSLATE_NOOP("harlix::D2xxDriver",
                                 "FTDI bridge %1 cannot be opened through the D2XX library (status %2, not found): it "
                                 "was unplugged, or its driver is not installed; plug it in again, or "
                                 "install the vendor's driver for the bridge, and try again");
    } else if (status == FT_DEVICE_NOT_OPENED) {
        text = QT_TRANSLATE_NOOP("harlix::D2xxDriver",
                                 "FTDI bridge %1 cannot be opened through the D2XX library (status %2, not opened): "
                                 "another program holds it, such as a terminal program or another harlix; close that "
                                 "program and try again");
    } else {
        text = QT_TRANSLATE_NOOP("harlix::D2xxDriver",
                                 "FTDI bridge %1 cannot be opened through the D2XX library (status %2): unplug the "
                                 "bridge, plug it in again and try again; if that does not help, install the "
                                 "vendor's driver for the bridge again");
    }
    return BilingualText(Context, text).arg(index + 1).arg(status);
}

BilingualText D2xxDriver::LoadProblem() const
{
    constexpr char Context[] = "harlix::D2xxDriver";
    // What the library loader said stays as it said it.
    if (incomplete_)
        return BilingualText(Context, QT_TRANSLATE_NOOP("harlix::D2xxDriver", "is incomplete or of another version (%1)"))
            .arg(loadError_);
    return BilingualText(Context, QT_TRANSLATE_NOOP("harlix::D2xxDriver", "is not installed (%1)")).arg(loadError_);
}

QString D2xxDriver::Name() const
{
    return QStringLiteral("D2XX library %1").arg(library_.fileName());
}

FtStatus D2xxDriver::Close(FtHandle handle)
{
    return api_ ? FromNative(api_->close(ToNative(handle))) : FT_OTHER_ERROR;
}

// With no library bound `received` keeps the caller's value, so look at the status before the
// count.
FtStatus D2xxDriver::Read(FtHandle handle, std::uint8_t *buffer, std::uint32_t length, std::uint32_t &received)
{
    return api_ ? FromNative(api_->read(ToNative(handle), buffer, length, &received)) : FT_OTHER_ERROR;
}

FtStatus D2xxDriver::Write(FtHandle handle, const std::uint8_t *buffer, std::uint32_t length, std::uint32_t &written)
{
    // The entry point's buffer parameter is not const, hence the cast.
    return api_ ? FromNative(api_->write(ToNative(handle), const_cast<std::uint8_t *>(buffer), length, &written))
                : FT_OTHER_ERROR;
}

FtStatus D2xxDriver::SetBaudRate(FtHandle handle, std::uint32_t baud)
{
    return api_ ? FromNative(api_->setBaudRate(ToNative(handle), baud)) : FT_OTHER_ERROR;
}

FtStatus D2xxDriver::SetDataCharacteristics(FtHandle handle, std::uint8_t wordLength, std::uint8_t stopBits, std::uint8_t parity)
{
    return api_ ? FromNative(api_->setDataCharacteristics(ToNative(handle), wordLength, stopBits, parity)) : FT_OTHER_ERROR;
}

FtStatus D2xxDriver::SetFlowControl(FtHandle handle, std::uint16_t flow, std::uint8_t xon, std::uint8_t xoff)
{
    return api_ ? FromNative(api_->setFlowControl(ToNative(handle), flow, xon, xoff)) : FT_OTHER_ERROR;
}

FtStatus D2xxDriver::SetTimeouts(FtHandle handle, std::uint32_t readMs, std::uint32_t writeMs)
{
    return api_ ? FromNative(api_->setTimeouts(ToNative(handle), readMs, writeMs)) : FT_OTHER_ERROR;
}

} // namespace harlix
