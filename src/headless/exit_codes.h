#pragma once
// What harlix's command-line runs end with, for the scripts that start them.
// The numbers are part of the program's interface (--help, README).

namespace harlix {

enum class ExitCode {
    Ok = 0,
    JournalFailed = 1,     // the journal could not be read, stored or written
    Usage = 2,             // the command line is wrong
    NoController = 3,      // no controller answered, or it stopped answering
    Locked = 4,            // the USB link is locked and no password was given
    WrongPassword = 5,     // the controller refused the password
    BridgeBusy = 6,        // another program holds the bridge: try again later
    // Ended by a signal; the program exits with 128 + the signal's number
    // (SIGHUP 129, SIGINT 130, SIGTERM 143), as a shell reports it.
    Interrupted = 128,
};

// The codes as --help and the README list them.
inline constexpr char ExitCodeHelp[] =
    "Exit codes of --read-journal, --show-status, --report and --export-journal:\n"
    "  0  done: the whole journal was read and written, the status printed, or the report written\n"
    "  1  the journal could not be read or stored, or an output (the CSV, the report, standard\n"
    "     output, the trace) failed while it was written, as on a full disk; the reason follows\n"
    "  2  usage error, found before anything is done: a wrong option, or a file that cannot\n"
    "     be written (a folder, a folder without write access, the journal file or the\n"
    "     dictionary as the CSV or the trace); also a window run without a display\n"
    "  3  no controller answered (the reason follows on standard error)\n"
    "  4  the controller's USB link is locked and no password was given (--password-stdin)\n"
    "  5  the controller refused the password\n"
    "  6  the bridge is in use by another program (another harlix): try again later\n"
    "  129, 130, 143  ended by SIGHUP, SIGINT (Ctrl+C) or SIGTERM: the bridge was closed\n"
    "     and its lock removed; no file was changed\n";

} // namespace harlix
