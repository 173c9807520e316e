// A stand-in for the vendor's ftd2xx.dll, written from the library's public
// programming interface, for the checks of the Windows build under Wine,
// where no USB bridge exists: each bridge it lists is a COM port (a
// pseudo-terminal that harlix-sim serves, linked in Wine's dosdevices), and
// every call goes on to that port as the library drives its bridge. A test
// fixture only: it is never packed with the program.
//
// It is steered by ftd2xx-standin.txt beside it, read again when it changed
// (at most every 100 ms), one `key=value` a line:
//   ports=COM7,COM8   the bridges, in the library's order (none: no bridge)
//   open=N            FT_Open refuses with status N (3: another program has it)
//   unplugged=1       the bridges are gone: none listed, reads and writes fail
//   unplug-after=N    the bridge goes after N bytes read through one handle,
//                     until the file changes
// A bridge is opened by one program at a time, as the vendor's driver keeps
// it: a second FT_Open, from this program or another, gets status 3.
//
// It writes ftd2xx-standin.log beside it: every open and close, with the
// handle, and what it noticed that the real library would not forgive (a
// handle closed twice, a close of NULL).
//
// Built a second time with HARLIX_STANDIN_WITHOUT_SET_TIMEOUTS, it lacks
// FT_SetTimeouts, as a library that is incomplete or of another version.

#include <windows.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#define STANDIN_API extern "C" __declspec(dllexport) ULONG WINAPI

namespace {

// The library's status codes.
constexpr ULONG Ok = 0, InvalidHandle = 1, DeviceNotFound = 2, DeviceNotOpened = 3, IoError = 4,
                InvalidParameter = 6;
constexpr DWORD ListNumberOnly = 0x80000000u, ListByIndex = 0x40000000u, BySerialNumber = 1, ByDescription = 2;

struct Control {
    std::vector<std::string> ports{"COM7"};
    ULONG openStatus = Ok;
    bool unplugged = false;
    long long unplugAfter = -1;
};

struct Bridge {
    std::string port;
    HANDLE file = INVALID_HANDLE_VALUE;
    HANDLE claim = nullptr;   // the named mutex that keeps other programs off
    long long bytesRead = 0;
    long long bytesWritten = 0;
};

CRITICAL_SECTION guard;
Control control;
FILETIME controlStamp{};
bool controlLoaded = false;
ULONGLONG controlReadAt = 0;
bool unpluggedHere = false;            // unplug-after struck in this program
std::map<void *, Bridge> open;         // the handles given out and not closed
std::map<void *, int> closed;          // handles closed, and how often closing was asked
std::uintptr_t nextHandle = 0x5100;

std::wstring Beside(const wchar_t *name)
{
    HMODULE self = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&Beside), &self);
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(self, path, MAX_PATH);
    std::wstring folder(path);
    folder.erase(folder.find_last_of(L"\\/") + 1);
    return folder + name;
}

void Record(const char *format, ...)
{
    char line[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    FILE *log = _wfopen(Beside(L"ftd2xx-standin.log").c_str(), L"ab");
    if (!log)
        return;
    std::fprintf(log, "%lu %llu ms %s\n", GetCurrentProcessId(), GetTickCount64(), line);
    std::fclose(log);
}

std::string Trim(std::string text)
{
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

// Reads the control file again when it changed; called with `guard` held.
void Refresh()
{
    const ULONGLONG now = GetTickCount64();
    if (controlReadAt != 0 && now - controlReadAt < 100)
        return;
    controlReadAt = now;
    const std::wstring path = Beside(L"ftd2xx-standin.txt");
    WIN32_FILE_ATTRIBUTE_DATA attributes{};
    FILETIME stamp{};
    if (GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &attributes))
        stamp = attributes.ftLastWriteTime;
    if (controlLoaded && CompareFileTime(&stamp, &controlStamp) == 0)
        return;
    controlLoaded = true;
    controlStamp = stamp;
    Control next;
    if (FILE *file = _wfopen(path.c_str(), L"rb")) {
        char raw[256];
        while (std::fgets(raw, sizeof raw, file)) {
            const std::string line = Trim(raw);
            const auto equals = line.find('=');
            if (equals == std::string::npos)
                continue;
            const std::string key = line.substr(0, equals), value = line.substr(equals + 1);
            if (key == "ports") {
                next.ports.clear();
                for (std::size_t from = 0; from < value.size();) {
                    const auto comma = value.find(',', from);
                    const std::string port = value.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
                    if (!port.empty())
                        next.ports.push_back(port);
                    if (comma == std::string::npos)
                        break;
                    from = comma + 1;
                }
            } else if (key == "open") {
                next.openStatus = std::strtoul(value.c_str(), nullptr, 10);
            } else if (key == "unplugged") {
                next.unplugged = value == "1";
            } else if (key == "unplug-after") {
                next.unplugAfter = std::strtoll(value.c_str(), nullptr, 10);
            }
        }
        std::fclose(file);
    }
    control = next;
    unpluggedHere = false;   // a changed file plugs back what unplug-after took
    Record("control read: %zu port(s)%s%s", control.ports.size(), control.unplugged ? ", unplugged" : "",
           control.openStatus ? ", open refused" : "");
}

bool Gone() { return control.unplugged || unpluggedHere; }

struct Lock {
    Lock()
    {
        EnterCriticalSection(&guard);
        Refresh();
    }
    ~Lock() { LeaveCriticalSection(&guard); }
};

Bridge *Find(void *handle)
{
    const auto found = open.find(handle);
    return found == open.end() ? nullptr : &found->second;
}

// What a call on `handle` gets while the bridge is gone or the handle is not one of ours.
ULONG Usable(void *handle, Bridge *&bridge)
{
    bridge = Find(handle);
    if (!bridge)
        return InvalidHandle;
    return Gone() ? IoError : Ok;
}

bool SetLine(HANDLE file, void (*change)(DCB &, const void *), const void *what)
{
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    if (!GetCommState(file, &dcb))
        return false;
    change(dcb, what);
    return SetCommState(file, &dcb) != 0;
}

} // namespace

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH)
        InitializeCriticalSection(&guard);
    return TRUE;
}

STANDIN_API FT_ListDevices(PVOID arg1, PVOID arg2, DWORD flags)
{
    Lock lock;
    const std::size_t count = Gone() ? 0 : control.ports.size();
    if (flags & ListNumberOnly) {
        *static_cast<DWORD *>(arg1) = static_cast<DWORD>(count);
        return Ok;
    }
    if (!(flags & ListByIndex) || !arg2)
        return InvalidParameter;
    const auto index = reinterpret_cast<std::uintptr_t>(arg1);
    if (index >= count)
        return DeviceNotFound;
    char text[64];
    if (flags & BySerialNumber)
        std::snprintf(text, sizeof text, "STANDIN%u", unsigned(index + 1));
    else if (flags & ByDescription)
        std::snprintf(text, sizeof text, "Stand-in bridge on %s", control.ports[index].c_str());
    else
        return InvalidParameter;
    std::strcpy(static_cast<char *>(arg2), text);
    return Ok;
}

STANDIN_API FT_Open(int deviceNumber, PVOID *handle)
{
    Lock lock;
    const std::size_t count = Gone() ? 0 : control.ports.size();
    if (deviceNumber < 0 || std::size_t(deviceNumber) >= count) {
        Record("FT_Open(%d) = %lu: no such bridge", deviceNumber, DeviceNotFound);
        return DeviceNotFound;
    }
    if (control.openStatus != Ok) {
        Record("FT_Open(%d) = %lu: refused as told", deviceNumber, control.openStatus);
        return control.openStatus;
    }
    const std::string &port = control.ports[deviceNumber];
    const std::string mutexName = "Local\\harlix-ftd2xx-standin-" + port;
    HANDLE claim = CreateMutexA(nullptr, FALSE, mutexName.c_str());
    if (!claim || GetLastError() == ERROR_ALREADY_EXISTS) {
        if (claim)
            CloseHandle(claim);
        Record("FT_Open(%d) = %lu: %s is open already", deviceNumber, DeviceNotOpened, port.c_str());
        return DeviceNotOpened;
    }
    const std::string path = "\\\\.\\" + port;
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        CloseHandle(claim);
        Record("FT_Open(%d) = %lu: %s does not open (Windows error %lu)", deviceNumber, DeviceNotOpened, port.c_str(), error);
        return DeviceNotOpened;
    }
    SetLine(file, [](DCB &dcb, const void *) {
        dcb.fBinary = TRUE;
        dcb.fAbortOnError = FALSE;
        dcb.fOutxCtsFlow = dcb.fOutxDsrFlow = dcb.fOutX = dcb.fInX = FALSE;
        dcb.fDtrControl = DTR_CONTROL_ENABLE;
        dcb.fRtsControl = RTS_CONTROL_ENABLE;
    }, nullptr);
    COMMTIMEOUTS timeouts{MAXDWORD, 0, 0, 0, 0};
    SetCommTimeouts(file, &timeouts);
    PurgeComm(file, PURGE_RXCLEAR | PURGE_TXCLEAR);
    void *made = reinterpret_cast<void *>(nextHandle);
    nextHandle += 0x10;
    Bridge bridge;
    bridge.port = port;
    bridge.file = file;
    bridge.claim = claim;
    open[made] = bridge;
    closed.erase(made);
    *handle = made;
    Record("FT_Open(%d) = 0, handle %p on %s", deviceNumber, made, port.c_str());
    return Ok;
}

STANDIN_API FT_Close(PVOID handle)
{
    Lock lock;
    Bridge *bridge = Find(handle);
    if (!bridge) {
        if (!handle)
            Record("FT_Close(NULL) = %lu: a close of NULL", InvalidHandle);
        else if (closed.count(handle))
            Record("FT_Close(%p) = %lu: a handle closed twice (%d times now)", handle, InvalidHandle, ++closed[handle]);
        else
            Record("FT_Close(%p) = %lu: never a handle of this library", handle, InvalidHandle);
        return InvalidHandle;
    }
    CloseHandle(bridge->file);
    CloseHandle(bridge->claim);
    Record("FT_Close(%p) = 0 (%lld bytes read, %lld written)", handle, bridge->bytesRead, bridge->bytesWritten);
    open.erase(handle);
    closed[handle] = 1;
    return Ok;
}

STANDIN_API FT_Read(PVOID handle, LPVOID buffer, DWORD toRead, LPDWORD returned)
{
    Lock lock;
    *returned = 0;
    Bridge *bridge = nullptr;
    if (const ULONG status = Usable(handle, bridge))
        return status;
    DWORD count = 0;
    if (!ReadFile(bridge->file, buffer, toRead, &count, nullptr)) {
        DWORD errors = 0;
        ClearCommError(bridge->file, &errors, nullptr);
        return IoError;
    }
    bridge->bytesRead += count;
    *returned = count;
    if (control.unplugAfter >= 0 && bridge->bytesRead >= control.unplugAfter && !unpluggedHere) {
        unpluggedHere = true;
        Record("unplugged after %lld bytes read through %p", bridge->bytesRead, handle);
    }
    return Ok;
}

STANDIN_API FT_Write(PVOID handle, LPVOID buffer, DWORD toWrite, LPDWORD written)
{
    Lock lock;
    *written = 0;
    Bridge *bridge = nullptr;
    if (const ULONG status = Usable(handle, bridge))
        return status;
    DWORD count = 0;
    if (!WriteFile(bridge->file, buffer, toWrite, &count, nullptr))
        return IoError;
    // Wine reports no bytes for a serial write that went out whole.
    *written = toWrite;
    bridge->bytesWritten += toWrite;
    return Ok;
}

STANDIN_API FT_SetBaudRate(PVOID handle, ULONG baud)
{
    Lock lock;
    Bridge *bridge = nullptr;
    if (const ULONG status = Usable(handle, bridge))
        return status;
    return SetLine(bridge->file, [](DCB &dcb, const void *what) { dcb.BaudRate = *static_cast<const ULONG *>(what); }, &baud)
               ? Ok
               : IoError;
}

STANDIN_API FT_SetDataCharacteristics(PVOID handle, UCHAR wordLength, UCHAR stopBits, UCHAR parity)
{
    Lock lock;
    Bridge *bridge = nullptr;
    if (const ULONG status = Usable(handle, bridge))
        return status;
    const UCHAR values[3] = {wordLength, stopBits, parity};
    return SetLine(bridge->file, [](DCB &dcb, const void *what) {
        const auto *v = static_cast<const UCHAR *>(what);
        dcb.ByteSize = v[0];
        dcb.StopBits = v[1];
        dcb.Parity = v[2];
        dcb.fParity = v[2] != NOPARITY;
    }, values) ? Ok : IoError;
}

STANDIN_API FT_SetFlowControl(PVOID handle, USHORT flow, UCHAR, UCHAR)
{
    Lock lock;
    Bridge *bridge = nullptr;
    if (const ULONG status = Usable(handle, bridge))
        return status;
    return flow == 0 ? Ok : InvalidParameter;   // the program asks for none
}

STANDIN_API FT_SetLatencyTimer(PVOID handle, UCHAR milliseconds)
{
    Lock lock;
    Bridge *bridge = nullptr;
    if (const ULONG status = Usable(handle, bridge))
        return status;
    Record("FT_SetLatencyTimer(%p, %u)", handle, unsigned(milliseconds));
    return Ok;
}

#if !defined(HARLIX_STANDIN_WITHOUT_SET_TIMEOUTS)
STANDIN_API FT_SetTimeouts(PVOID handle, ULONG readMs, ULONG writeMs)
{
    Lock lock;
    Bridge *bridge = nullptr;
    if (const ULONG status = Usable(handle, bridge))
        return status;
    // The library's read returns once every byte asked for came or the
    // time-out passed.
    COMMTIMEOUTS timeouts{};
    if (readMs == 0)
        timeouts.ReadIntervalTimeout = MAXDWORD;
    else
        timeouts.ReadTotalTimeoutConstant = readMs;
    timeouts.WriteTotalTimeoutConstant = writeMs;
    return SetCommTimeouts(bridge->file, &timeouts) ? Ok : IoError;
}
#endif
