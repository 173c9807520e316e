/*
 * Puts the report's questions to the controller in a fixed order and decodes the replies into the
 * report's data. The asker passed in decides how a question travels and how often it is tried; the
 * code here decides what an answer, or the lack of one, means for the report. Without a required
 * answer the read ends, while the clock and the battery timer may stay empty. The journal comes
 * last, through a download of its own over the codec. Whatever the ending, the result carries the
 * data read up to then.
 */
#include "report/report_reader.h"

#include "journal/journal_download.h"
#include "link/command_index.h"
#include "link/wake_codec.h"

#include <QCoreApplication>

#include <algorithm>

namespace harlix {

namespace {

// Why the report cannot be made is said in the window's language, when a
// window makes it; the run without a window installs no translation.
QString Translated(const char *text) { return QCoreApplication::translate("harlix::ServiceReport", text); }

// What the report leaves behind when it cannot be made.
constexpr char NothingWritten[] = QT_TRANSLATE_NOOP("harlix::ServiceReport", "no report was written.");

} // namespace

ReportRead ReadServiceReport(ReportQuestions &questions, WakeCodec &codec, DownloadProgress *progress,
                             const std::function<QDateTime()> &now)
{
    ReportRead read;
    ServiceReportData &data = read.data;
    data.madeAt = now();
    const auto ask = [&questions](const CommandInfo &command, bool required) { return questions.Ask(command, required); };
    // Sets the ending and returns a copy of `read`. A plain `return read` below leaves `end` at
    // its default, Complete.
    const auto ended = [&read](ReportRead::End end, const QString &problem = {}) {
        read.end = end;
        read.problem = problem;
        return read;
    };
    using Asked = ReportQuestions::Asked;

    const ReportQuestions::Question who = ask(Command<cmd::Identify, Sender::Report>(), true);
    // For a required question both other results end the read. The asker holds the reason, so no
    // problem text is set here.
    if (who.asked != Asked::Answered)
        return ended(ReportRead::End::Questions);
    const std::optional<Identity> identity = DecodeIdentity(who.reply.data.data(), who.reply.count);
    if (!identity)
        return ended(ReportRead::End::CutShort,
                     Translated(QT_TRANSLATE_NOOP("harlix::ServiceReport", "The controller's identity reply was cut short; %1"))
                         .arg(Translated(NothingWritten)));
    data.identity = *identity;

    const ReportQuestions::Question status = ask(Command<cmd::Status, Sender::Report>(), true);
    if (status.asked != Asked::Answered)
        return ended(ReportRead::End::Questions);
    data.status = DecodeStatusRecord(status.reply.data.data(), status.reply.count);
    // The decoder returns a record, not an optional, so a short reply is noticed only by asking
    // the record itself.
    if (!data.status.Complete())
        return ended(ReportRead::End::CutShort,
                     Translated(QT_TRANSLATE_NOOP("harlix::ServiceReport", "The controller's status reply was cut short; %1"))
                         .arg(Translated(NothingWritten)));

    const ReportQuestions::Question clock = ask(Command<cmd::Clock, Sender::Report>(), false);
    // Only RunEnds stops the read; an unanswered clock leaves `clock` empty and the report goes on
    // without it.
    switch (clock.asked) {
    case Asked::Answered:
        data.clock = DecodeClockRecord(clock.reply.data.data(), clock.reply.count);
        // Taken right after the reply, since the clock is compared with this time; `madeAt` is
        // older by the questions asked before.
        data.clockReadAt = now();
        break;
    case Asked::Unanswered:
        break;
    case Asked::RunEnds:
        return ended(ReportRead::End::Questions);
    }

    const ReportQuestions::Question info = ask(Command<cmd::SysInfo, Sender::Report>(), true);
    if (info.asked != Asked::Answered)
        return ended(ReportRead::End::Questions);
    data.systemInfo = DecodeSystemInfoRecord(info.reply.data.data(), info.reply.count);

    const ReportQuestions::Question timer = ask(Command<cmd::BatteryTimerRead, Sender::Report>(), false);
    switch (timer.asked) {
    case Asked::Answered:
        data.batteryTimer = DecodeBatteryTimerReply(timer.reply.data.data(), timer.reply.count);
        break;
    case Asked::Unanswered:
        break;
    case Asked::RunEnds:
        return ended(ReportRead::End::Questions);
    }

    const ReportQuestions::Question counted = ask(Command<cmd::JournalCount, Sender::Report>(), true);
    if (counted.asked != Asked::Answered)
        return ended(ReportRead::End::Questions);
    JournalDownload download(codec, progress);
    const int count = JournalDownload::CountOf(counted.reply).value_or(0);
    if (count == 0)
        return read;
    // Tested before the download starts, so a count beyond the limit is refused without requesting
    // a record.
    if (!JournalDownload::CountIsReadable(count))
        return ended(ReportRead::End::Journal,
                     Translated(QT_TRANSLATE_NOOP("harlix::ServiceReport",
                                                  "The controller reports %1 journal records; at most %2 can be read; %3"))
                         .arg(count)
                         .arg(JournalDownload::MaxRecords)
                         .arg(Translated(NothingWritten)));
    std::optional<QList<JournalEntry>> entries = download.Run(count);
    // Looked at before `entries`, because an ending program gets no message, while a journal that
    // failed otherwise does.
    if (download.Ending() == JournalDownload::End::Stopped)
        return ended(ReportRead::End::Stopped);
    if (!entries)
        return ended(ReportRead::End::Journal, ReadStoppedText(download, Translated(NothingWritten)));
    // Newest last, as the journal file keeps them after a refill.
    std::stable_sort(entries->begin(), entries->end(),
                     [](const JournalEntry &a, const JournalEntry &b) { return a.time < b.time; });
    // The sort above is stable, so records with the same time stay in the order they arrived.
    data.journal = std::move(*entries);
    return read;
}

} // namespace harlix
