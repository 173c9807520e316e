/*
 * Makes a service report from the main window. Run only asks for the path; WriteTo checks it and
 * the link, reads the controller between two ticks of the poll cycle, renders the PDF and writes
 * the file last. WindowQuestions carries the reader's questions over the window's codec and keeps
 * the reason when it ends the read, which WriteTo then takes over into the result. A failure is
 * shown as a message, except when the program is stopping.
 */
#include "report/report_window.h"

#include "core/backdrop.h"
#include "core/poll_cycle.h"
#include "core/user_prompts.h"
#include "journal/journal_download.h"
#include "journal/journal_export.h"
#include "journal/journal_place.h"
#include "journal/journal_reader.h"
#include "link/commands.h"
#include "link/link_state.h"
#include "link/wake_codec.h"
#include "report/report_content.h"
#include "report/report_pdf.h"
#include "report/report_reader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QProgressDialog>

namespace harlix {

namespace {

// The window's words for the report; the run without a window says its own.
QString Translated(const char *text) { return QCoreApplication::translate("harlix::ServiceReportAction", text); }

// The report's questions on the window's line, between two ticks: replies
// that are not the report's go to the poll cycle, and nothing logs in on the
// engineer's behalf.
class WindowQuestions final : public ReportQuestions {
public:
    WindowQuestions(WakeCodec &codec, const LateReplies &cycleLate) : codec_(codec), cycleLate_(cycleLate) {}

    // A required question is sent up to PollCycle::FullCredit times, an optional one once. An
    // answer that Settle cannot settle counts as a failure; anything it does settle, good or bad,
    // leaves the loop at once.
    Question Ask(const CommandInfo &command, bool required) override
    {
        RequestEngine &engine = codec_.Engine();
        const int tries = required ? PollCycle::FullCredit : 1;
        for (int failures = 0; failures < tries;) {
            const Answer answer = engine.Ask(command);
            if (const std::optional<Question> settled = Settle(answer, command))
                return *settled;
            // Only the last failure is followed by a wait. After an earlier one the question is
            // sent again, and the new answer may bring the late reply to the old request with it.
            if (++failures < tries)
                continue;
            // Its reply gets the time a poll tick would give it.
            bool stopped = false;
            // The wait is put in the form of an answer, so that Settle sorts its late replies like
            // any others. Silent settles nothing by itself.
            Answer waited;
            waited.late = engine.AwaitLate(answer.request, command.timeoutMs + PollCycle::RunningInterval, &stopped);
            waited.outcome = stopped ? Outcome::Stopped : Outcome::Silent;
            if (const std::optional<Question> settled = Settle(waited, command))
                return *settled;
        }
        if (!required)
            return Question{Asked::Unanswered, {}};
        return End(ReportRead::End::Questions,
                   Translated(QT_TRANSLATE_NOOP("harlix::ServiceReportAction",
                                                "The controller stopped answering (%1 requests in a row without a "
                                                "reply); no report was written."))
                       .arg(tries));
    }

    ReportRead::End Ending() const { return ending_; }
    const QString &Reason() const { return reason_; }

private:
    // What an answer, or a late reply it carries, settles of `command`.
    std::optional<Question> Settle(const Answer &answer, const CommandInfo &command)
    {
        // The loop goes on after a match, because later entries may belong to the poll cycle and
        // still have to be handed over.
        std::optional<Question> lateReply;
        for (const Answer &late : answer.late) {
            // The command is compared by the address of its row, so a repeated question accepts
            // the reply to its earlier try. A late reply to another question of the report fits
            // neither branch and is dropped.
            if (late.request.command && late.request.command->sender != Sender::Report)
                cycleLate_(late);
            else if (!lateReply && late.request.command == &command && late.outcome == Outcome::Answered)
                lateReply = Question{Asked::Answered, late.reply};
        }
        // Comes before the outcome: a late reply in hand answers the question even when the latest
        // try failed.
        if (lateReply)
            return lateReply;
        switch (answer.outcome) {
        case Outcome::Answered:
            return Question{Asked::Answered, answer.reply};
        case Outcome::Locked:
            return End(ReportRead::End::Questions,
                       Translated(QT_TRANSLATE_NOOP("harlix::ServiceReportAction",
                                                    "The controller locked its USB link while the report was read; "
                                                    "no report was written. Log in again, then make the report.")));
        case Outcome::Stopped:
            // Carries no text, as WriteTo says nothing when the program is stopping.
            return End(ReportRead::End::Stopped, {});
        default:
            return std::nullopt;
        }
    }

    // The reader sees only RunEnds; the ending and its reason stay here until WriteTo fetches
    // them.
    Question End(ReportRead::End ending, const QString &reason)
    {
        ending_ = ending;
        reason_ = reason;
        return {Asked::RunEnds, {}};
    }

    WakeCodec &codec_;
    // Handed to the callback of RunBetweenTicks; the object is made inside that callback and must
    // not be kept beyond it.
    const LateReplies &cycleLate_;
    ReportRead::End ending_ = ReportRead::End::Complete;
    QString reason_;
};

// How far the report has come, over the main window; it takes no input, so
// it cannot start a second sender.
class ReportProgress final : public DownloadProgress {
public:
    explicit ReportProgress(QWidget &window) : dialog_(&window)
    {
        dialog_.setObjectName(QStringLiteral("ReportProgress"));
        dialog_.setWindowTitle(Translated(QT_TRANSLATE_NOOP("harlix::ServiceReportAction", "Service report")));
        dialog_.setCancelButton(nullptr);
        // Shows the dialog at once instead of after Qt's default delay.
        dialog_.setMinimumDuration(0);
        // With this and the next setting left on, the dialog would reset and hide itself when the
        // last journal record arrives, while the report is still to be written.
        dialog_.setAutoClose(false);
        dialog_.setAutoReset(false);
        // A range from 0 to 0 shows a busy bar; ShowProgress replaces it once the journal's count
        // is known.
        dialog_.setRange(0, 0);
        Say(Translated(QT_TRANSLATE_NOOP("harlix::ServiceReportAction", "Reading the controller…")));
        dialog_.show();
    }
    void Say(const QString &text) { dialog_.setLabelText(text); }

    void ShowProgress(int recordsRead, int count) override
    {
        dialog_.setRange(0, count);
        dialog_.setValue(recordsRead);
        Say(Translated(QT_TRANSLATE_NOOP("harlix::ServiceReportAction", "Reading the journal: %1 of %2 records"))
                .arg(recordsRead)
                .arg(count));
    }

private:
    QProgressDialog dialog_;
};

} // namespace

void ServiceReportAction::Run()
{
    const QString offered = QDir(SaveFolder(QCoreApplication::applicationDirPath()))
                                .filePath(DefaultReportName(link.Controller.serial, QDate::currentDate()));
    QString pdfPath;
    {
        // The block ends the dimming before WriteTo runs, which dims for itself when it has an
        // error to show.
        BackdropScope dimmed(backdrop);
        pdfPath = QFileDialog::getSaveFileName(
            &window, Translated(QT_TRANSLATE_NOOP("harlix::ServiceReportAction", "Service report")), offered,
            Translated(QT_TRANSLATE_NOOP("harlix::ServiceReportAction", "PDF files (*.pdf);;All files (*)")));
    }
    if (pdfPath.isEmpty())
        return;
    // "report" becomes "report.pdf", while "report.txt" stays as typed.
    if (QFileInfo(pdfPath).suffix().isEmpty())
        pdfPath += QStringLiteral(".pdf");
    WriteTo(pdfPath);
}

// True only when the file has been written. False follows a message, or comes silently when the
// program is stopping.
bool ServiceReportAction::WriteTo(const QString &pdfPath)
{
    const auto failed = [this](const QString &message) {
        BackdropScope dimmed(backdrop);
        prompts.ShowError(message, Translated(QT_TRANSLATE_NOOP("harlix::ServiceReportAction", "Service report")));
        return false;
    };
    std::optional<QString> problem = ExportTargetProblem(pdfPath, journalPath, dictionaryPath);
    if (!problem)
        problem = OutputPathProblem(pdfPath);
    if (problem)
        return failed(*problem);
    const QString noController = Translated(
        QT_TRANSLATE_NOOP("harlix::ServiceReportAction", "No controller answers now; the service report is read from one."));
    // Spares the progress dialog when the link is known to be down. A link lost after this shows
    // up in the read itself.
    if (!link.Connected)
        return failed(noController);

    // Both outlive the block below, which closes the progress dialog before a message is shown.
    ReportRead read;
    std::optional<ReportPdf> pdf;
    {
        ReportProgress progress(window);
        const bool ran = cycle.RunBetweenTicks([&](const LateReplies &late) {
            WindowQuestions questions(codec, late);
            read = ReadServiceReport(questions, codec, &progress);
            // Questions says only that the asker gave up. Whether by a lock, silence or a stop is
            // known to `questions`, which is gone after the callback.
            if (read.end == ReportRead::End::Questions) {
                read.end = questions.Ending();
                read.problem = questions.Reason();
            }
        });
        // `read` starts out as Complete, so without this a read that did not take place would be
        // rendered as an empty report.
        if (!ran) {
            read.end = ReportRead::End::CutShort;
            read.problem = noController;
        }
        if (read.end == ReportRead::End::Complete) {
            ServiceReportData &data = read.data;
            data.programVersion = programVersion;
            UsbPort &port = codec.Port();
            data.port = port.Driver().BridgeName(std::uint32_t(port.OpenIndex));
            // The journal just read is the one the window shows, as after "Get log".
            if (!data.journal.isEmpty())
                journal.Refill(data.journal);
            progress.Say(Translated(QT_TRANSLATE_NOOP("harlix::ServiceReportAction", "Writing the report…")));
            // When `idle` says false, `pdf` stays empty, which the test below treats like a
            // stopped read.
            pdf = RenderReportPdf(DescribeServiceReport(data, dictionary), idle);
        }
    }
    // The program is ending: nothing more to say.
    if (read.end == ReportRead::End::Stopped || (read.end == ReportRead::End::Complete && !pdf))
        return false;
    if (read.end != ReportRead::End::Complete)
        return failed(read.problem);
    // The bytes are complete by now, so a failed read or a stopped rendering has written nothing
    // to the chosen path.
    if (const std::optional<QString> failure = WriteOutputFile(pdfPath, pdf->bytes))
        return failed(*failure);
    return true;
}

} // namespace harlix
