#pragma once
// harlix.exe is a window program: Windows gives it no console, and a shell
// does not wait for it. Its console twin harlix-cli.exe is the one for
// scripts (the shell waits and sees its exit code). When harlix.exe itself
// is asked for text from a console (`harlix --help` typed at a prompt), it
// writes into the console it was started from, so the text is not lost.

#include <QByteArray>
#include <QString>

#include <optional>

namespace harlix {

// Every message of the program: one line on standard error, "harlix: "
// first, so that a script's log says whose it is.
void Say(const QString &message);

// `bytes` on standard output, flushed; the system's reason when they could
// not all be written (a full disk, a closed pipe).
std::optional<QString> WriteStandardOutput(const QByteArray &bytes);

// Windows: standard output and error go to the parent's console when they
// lead nowhere (no redirection, no console of our own). Elsewhere, and
// when they already lead somewhere, nothing changes.
void UseParentConsole();

// Standard output carries exactly the bytes written to it: the CSV's CR LF
// and the JSON's LF as a file has them. The C run time of Windows would
// otherwise put a CR before every LF, and a CSV reader would see an empty
// row after each row. Elsewhere nothing changes.
void BinaryStandardOutput();

} // namespace harlix
