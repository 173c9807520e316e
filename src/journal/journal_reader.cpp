/*
 * Connects replies from the link to a journal download and the local store. A count reply runs the
 * download inside its handler and passes a complete list to Refill; clearing or activation only
 * marks the count request as pending, so the read begins with a later count reply.
 */
#include "journal/journal_reader.h"

#include "journal/journal_store.h"
#include "link/command_codes.h"
#include "link/reply_routes.h"

namespace harlix {

JournalReader::JournalReader(WakeCodec &codec, PollState &poll, JournalStore &store, JournalView &view)
    : codec_(codec), poll_(poll), store_(store), view_(view)
{
}

void JournalReader::Register(ReplyRoutes &routes)
{
    routes.Add(cmd::JournalCount, {.handler = [this](const Reply &reply) { CountArrived(reply); },
                      .after = AfterReply::ClearSlot, .settlesPollInterval = true, .opensWindow = true});
    routes.Add(cmd::JournalStream,
               {[this](const Reply &) { view_.SetJournalGridVisible(true); }, AfterReply::KeepSlot, true});
    routes.Add(cmd::ClearJournal, {[this](const Reply &) { ReadNext(); }, AfterReply::KeepSlot});
    routes.Add(cmd::Activate, {[this](const Reply &) { ReadNext(); }, AfterReply::KeepSlot});
}

void JournalReader::CountArrived(const Reply &reply)
{
    JournalDownload download(codec_, &view_);
    // A reply that yields no count is treated as 0.
    const int count = JournalDownload::CountOf(reply).value_or(0);
    if (!JournalDownload::CountIsReadable(count))
        return;
    // The store is touched only when a list comes back, so a failed read leaves the kept journal
    // alone. A stopped read shows no error; its captions still appear.
    const std::optional<QList<JournalEntry>> entries = download.Run(count);
    view_.ShowDownloadCaptions(download.Captions());
    if (entries)
        Refill(*entries);
    else if (download.Ending() != JournalDownload::End::Stopped)
        view_.ShowJournalError(ReadStoppedMessage(download));
}

void JournalReader::ReadNext()
{
    poll_.SetPending(cmd::JournalCount);
}

void JournalReader::Refill(const QList<JournalEntry> &entries)
{
    view_.BeginRefill();
    const StoreResult result = store_.Refill(entries);
    // Called on failure too, so that each BeginRefill is matched before the error is shown.
    view_.EndRefill(result.ok);
    if (!result.ok)
        view_.ShowJournalError(result.message);
}

} // namespace harlix
