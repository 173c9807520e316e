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
};

// The codes as --help and the README list them.
inline constexpr char ExitCodeHelp[] =
    "Exit codes of --read-journal and --show-status:\n"
    "  0  done: the whole journal was read and written, or the status printed\n"
    "  1  the journal could not be read, stored in kv_data.kvf or written to the file\n"
    "  2  usage error\n"
    "  3  no controller answered (the reason follows on standard error)\n"
    "  4  the controller's USB link is locked and no password was given (--password-stdin)\n"
    "  5  the controller refused the password\n";

} // namespace harlix
