#pragma once
// harlix's own options, one row each. The parser and its help text are made
// from this table, the virtual controller's scenario options are told apart
// from it, and the manual page, the completion and the README are checked
// against it, so a new option is one row (and its checks in
// command_line.cpp).

#include <QStringList>

#include <span>

namespace harlix {

enum class Option {
    Help,
    Version,
    Simulate,
    Port,
    ExportJournal,
    ReadJournal,
    ShowStatus,
    Report,
    PasswordStdin,
    Trace,
    JournalFile,
    Spreadsheet,
    FactoryButtons,
    Language,
};

struct OptionRow {
    Option option;
    const char *name;            // without the dashes
    const char *value = nullptr; // the value's name in the help; none: a switch
    const char *help = nullptr;
    // It names a file or device: an empty name is refused, not taken for none.
    bool namesAFile = false;
};

// In the order the help lists them.
std::span<const OptionRow> OwnOptions();
const OptionRow &RowOf(Option option);
// "simulate", "port", ... (help and version left out: they end the parse).
QStringList OwnOptionNames();

} // namespace harlix
