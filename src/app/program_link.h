#pragma once
// The program's one link as the command line asks for it: the driver (the
// virtual controller, one serial device, or the FTDI bridges through
// whichever driver can open them), the bridge, the codec, and the wire
// trace when one is wanted, with its header and closing line.

#include "app/command_line.h"
#include "core/program_lifecycle.h"
#include "link/clock.h"
#include "link/interruptible_driver.h"
#include "link/usb_port.h"
#include "link/wake_codec.h"
#include "link/wire_trace.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace harlix {

// With `interrupted`, every wait on the bridge ends soon after it says yes.
struct ProgramLink {
    explicit ProgramLink(const CommandLine &line, std::function<bool()> interrupted = {});
    ~ProgramLink();
    ProgramLink(const ProgramLink &) = delete;
    ProgramLink &operator=(const ProgramLink &) = delete;

    // False, with the reason on standard error, when the trace file cannot
    // be written (or must not be: one of the program's own files).
    bool AttachTrace(const CommandLine &line, const ProgramFiles &files, const QStringList &arguments,
                     const QByteArray &version);
    // Writes the trace's closing line; false when the trace could not be
    // written whole.
    bool CloseTrace(int exitCode, const QString &outcome);

    SystemClock clock;
    const std::unique_ptr<UsbDriver> driver;
    const std::unique_ptr<InterruptibleDriver> interruptible;
    UsbPort port;
    WakeCodec codec;
    std::unique_ptr<WireTrace> trace;
};

// The command line as the trace's header shows it: every password option's
// value masked.
QByteArray MaskedCommandLine(const QStringList &arguments);

// Said on standard error when the trace stops on a write that failed.
void SayTraceFailure(const QString &failure);

} // namespace harlix
