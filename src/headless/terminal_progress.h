#pragma once
// The journal read's progress on a terminal: records read of the count, a
// bar and a percentage, redrawn in place on one line of standard error.
// Where standard error is not a terminal it writes nothing at all, so logs
// and pipes get no control characters.

#include "journal/journal_download.h"

#include <cstdio>

namespace harlix {

class TerminalProgress final : public DownloadProgress {
public:
    // `onTerminal`: whether `out` is a terminal (see StandardErrorIsTerminal).
    TerminalProgress(std::FILE *out, bool onTerminal) : out_(out), onTerminal_(onTerminal) {}
    ~TerminalProgress() override { Finish(); }

    void ShowProgress(int recordsRead, int count) override;
    // Ends the progress line, so that what follows starts on its own.
    void Finish();

private:
    std::FILE *out_;
    bool onTerminal_;
    bool drawn_ = false;
};

bool StandardErrorIsTerminal();

} // namespace harlix
