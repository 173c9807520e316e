/*
 * Holds the table of command-line options and gives it out in three ways: whole, one row by
 * option, or as a list of names. The row for an option is found by using its enum value as an
 * index, so the table must stand in the enum's order. A check run by the compiler compares each
 * row with its position and stops the build on a mismatch. The table is constant and nothing here
 * changes it.
 */
#include "app/options.h"

#include <QtGlobal>

#include <array>

namespace harlix {

namespace {

using O = Option;

// The array takes its size from the list, so a new row needs no count changed. Its place matters:
// the row goes where its enumerator stands in Option, which also sets its place in the help. A row
// that ends at its help text leaves namesAFile false; language does so although it takes a value,
// since en or ru is no file.
constexpr std::array Rows = {
    OptionRow{O::Help, "help", nullptr, "Show this help."},
    OptionRow{O::Version, "version", nullptr, "Show the program's version."},
    OptionRow{O::Simulate, "simulate", nullptr, "Run on the built-in virtual controller (scenario options below)."},
    OptionRow{O::Port, "port", "path",
              "Use this serial device as the only bridge (e.g. /dev/ttyUSB0, COM3, or the path harlix-sim prints).",
              true},
    OptionRow{O::ExportJournal, "export-journal", "file",
              "Write the journal of kv_data.kvf in the current folder to a CSV file (- for standard output) and "
              "exit; no window opens.",
              true},
    OptionRow{O::ReadJournal, "read-journal", "file",
              "Read the controller's whole journal as \"Get log\" does, refill kv_data.kvf in the current folder "
              "and write the journal to a CSV file (as --export-journal; - for standard output); no window opens.",
              true},
    OptionRow{O::ShowStatus, "show-status", nullptr,
              "Print the controller's identity, live state and clock as one JSON document on standard output; no "
              "window opens."},
    OptionRow{O::Report, "report", "file",
              "Read the controller (identity, clock, state, system information, the whole journal as "
              "--read-journal reads it, refilling kv_data.kvf) and write the service report, a PDF of A4 pages (- "
              "for standard output); no window opens.",
              true},
    OptionRow{O::PasswordStdin, "password-stdin", nullptr,
              "With --read-journal, --show-status or --report: when the controller's USB link is locked, read its "
              "password from one line of standard input (not echoed on a terminal) and log in."},
    OptionRow{O::Trace, "trace", "file",
              "Append every frame, time-out and discard on the link to this file, one line each with the run's id "
              "and milliseconds since start, between a header (version, command line, device, pid, start time) and "
              "a closing line (exit code); passwords are written as **. Never the journal file, the dictionary or "
              "the CSV.",
              true},
    OptionRow{O::JournalFile, "journal-file", "path",
              "The local journal file to refill, export or show, instead of kv_data.kvf in the current folder (for "
              "cron jobs and several sites).",
              true},
    OptionRow{O::Spreadsheet, "spreadsheet", nullptr,
              "With --read-journal or --export-journal: write the CSV for a spreadsheet: a UTF-8 byte order mark, "
              "';' between the fields, and texts that a spreadsheet would run as a formula (=, +, -, @ first) kept "
              "as text."},
    OptionRow{O::FactoryButtons, "factory-buttons", nullptr,
              "Also offer the factory's commands, each behind a confirmation: \"Button11\" (0x20, reads the clock), "
              "\"SetProdact\" (0x71), \"SetService\" (0x72), \"ActClear\" (0x73), \"0..127\" (0x21), \"128..255\" "
              "(0x22). They are known by their captions alone and meant for the factory."},
    OptionRow{O::Language, "language", "en|ru",
              "The language of the windows: en (English) or ru (Russian). Without it HARLIX_LANGUAGE decides, and "
              "without that the system's language: Russian on a Russian system, else English. The runs without a "
              "window, their messages, JSON, CSV and trace are always English."},
};

// Every option has its row, at its own place.
constexpr bool RowsInOrder()
{
    // With Simulate (2) and Port (3) swapped, index 2 would hold option 3, and the function
    // returns false there.
    for (std::size_t i = 0; i < Rows.size(); ++i)
        if (static_cast<std::size_t>(Rows[i].option) != i)
            return false;
    return true;
}
// Evaluated while compiling, so a row out of place never reaches a running program.
static_assert(RowsInOrder());

} // namespace

// The span copies no rows; it looks into the constant table, which lives as long as the program,
// so callers may keep it.
std::span<const OptionRow> OwnOptions()
{
    return Rows;
}

const OptionRow &RowOf(Option option)
{
    // No search: Port has the value 3 and gets the fourth row. This is right only while the order
    // check above holds.
    return Rows[static_cast<std::size_t>(option)];
}

QStringList OwnOptionNames()
{
    QStringList names;
    // Help and Version are left out by their option, not by their position. The 14 rows give 12
    // names, from "simulate" to "language", in table order.
    for (const OptionRow &row : Rows)
        if (row.option != O::Help && row.option != O::Version)
            names << QLatin1String(row.name);
    return names;
}

} // namespace harlix
