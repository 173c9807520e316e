#pragma once
// Reads what a service report needs from the controller, one read-only
// question at a time: who it is, its status, its clock, its system
// information, its battery timer and its whole journal (read as "Get log"
// reads it). How a question reaches the controller is the caller's: the run
// without a window asks through its session (which logs in on a locked
// link), the window between two ticks of its poll cycle.

#include "link/reply.h"
#include "report/report_data.h"

#include <QString>

#include <functional>

namespace harlix {

struct CommandInfo;
class DownloadProgress;
class WakeCodec;

// One question of the report, asked until it is answered or given up.
class ReportQuestions {
public:
    enum class Asked {
        Answered,     // with its reply
        Unanswered,   // an optional question the controller let pass
        RunEnds,      // the read cannot go on; the asker keeps the reason
    };
    struct Question {
        Asked asked = Asked::Unanswered;
        Reply reply;   // when answered
    };
    virtual ~ReportQuestions() = default;
    // `command` is a row of Sender::Report. A `required` question that
    // stays unanswered ends the run.
    virtual Question Ask(const CommandInfo &command, bool required) = 0;
};

struct ReportRead {
    enum class End {
        Complete,
        Questions,    // the asker ended it: its own reason
        CutShort,     // the identity or the status came cut short: `problem`
        Journal,      // the journal could not be read whole: `problem`
        Stopped,      // the program is ending
    };
    End end = End::Complete;
    QString problem;
    ServiceReportData data;   // as far as it was read
};

// `now` gives the computer's local time (the clock's difference is taken
// against it); `progress` (may be null) sees the journal's blocks arrive.
ReportRead ReadServiceReport(ReportQuestions &questions, WakeCodec &codec, DownloadProgress *progress,
                             const std::function<QDateTime()> &now = [] { return QDateTime::currentDateTime(); });

} // namespace harlix
