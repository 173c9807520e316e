#include "app/console_output.h"

#include <QtGlobal>

#include <cerrno>
#include <cstdio>
#include <cstring>

#if defined(Q_OS_WIN)
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#endif

namespace harlix {

void UseParentConsole()
{
#if defined(Q_OS_WIN)
    const auto leadsNowhere = [](DWORD which) {
        const HANDLE handle = ::GetStdHandle(which);
        return handle == nullptr || handle == INVALID_HANDLE_VALUE;
    };
    const bool out = leadsNowhere(STD_OUTPUT_HANDLE), err = leadsNowhere(STD_ERROR_HANDLE);
    // Attaching must precede the reopening: CONOUT$ means the console this process is attached to.
    if ((!out && !err) || !::AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    if (out)
        std::freopen("CONOUT$", "w", stdout);
    if (err)
        std::freopen("CONOUT$", "w", stderr);
#endif
}

void BinaryStandardOutput()
{
#if defined(Q_OS_WIN)
    std::fflush(stdout);
    _setmode(_fileno(stdout), _O_BINARY);
#endif
}

void Say(const QString &message) { std::fprintf(stderr, "harlix: %s\n", qUtf8Printable(message)); }

std::optional<QString> WriteStandardOutput(const QByteArray &bytes)
{
    const auto size = std::size_t(bytes.size());
    if (size > 0 && std::fwrite(bytes.constData(), 1, size, stdout) != size)
        return QString::fromLocal8Bit(std::strerror(errno));
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        return QString::fromLocal8Bit(std::strerror(errno));
    return std::nullopt;
}

} // namespace harlix
