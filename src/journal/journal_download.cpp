#include "journal/journal_download.h"

#include "link/exchange.h"
#include "link/wake_codec.h"

#include <algorithm>
#include <cstring>

namespace harlix {

namespace {
const QString StartedCaption = QStringLiteral("--------");
const QString OutOfOrderCaption = QStringLiteral("XXXXXXXX");
const QString LostCaption = QStringLiteral("LOST");

const CommandInfo &StreamCommand()
{
    return CommandOf(cmd::JournalStream, Sender::JournalDownload);
}
} // namespace

JournalDownload::JournalDownload(WakeCodec &codec, DownloadDiagnostics *diagnostics)
    : codec_(codec), diagnostics_(diagnostics)
{
}

std::int64_t JournalDownload::LongestRunMs(int count)
{
    return wake::ReceiveDeadlineMs(timeout::JournalDiscard)
           + (BlocksFor(count) + MaxLostBlocks - 1) * wake::ReceiveDeadlineMs(timeout::JournalBlock);
}

int JournalDownload::CountFromReply() const
{
    if (codec_.RxCount < 2)
        return 0;
    return codec_.RxData[0] * 256 + codec_.RxData[1];
}

bool JournalDownload::ReceiveBlock(int expected)
{
    if (!codec_.ReceiveFrame(StreamCommand().timeoutMs))
        return false;
    // Anything but a whole block would put stale bytes into the journal.
    if (codec_.RxCommand != cmd::JournalStream || codec_.RxCount < BlockDataSize)
        return false;
    const int index = codec_.RxData[0] * 256 + codec_.RxData[1];
    if (index != expected && diagnostics_)
        diagnostics_->SetOrderCaption(OutOfOrderCaption);
    std::memcpy(buffer_.data() + expected * JournalRecord::kSize, codec_.RxData.data() + 2,
                RecordsPerBlock * JournalRecord::kSize);
    return true;
}

std::optional<QList<JournalEntry>> JournalDownload::Run(int count)
{
    if (!CountIsReadable(count))
        return std::nullopt;
    if (diagnostics_) {
        diagnostics_->SetOrderCaption(StartedCaption);
        diagnostics_->SetLostCaption(StartedCaption);
    }
    SendRequest(codec_, StreamCommand());
    blocksAsked_ = BlocksFor(count);
    blocksReceived_ = 0;
    if (diagnostics_)
        diagnostics_->ShowProgress(0, count);

    int lost = 0;
    for (int expected = 0; expected < count;) {
        if (ReceiveBlock(expected)) {
            expected += RecordsPerBlock;
            ++blocksReceived_;
            if (diagnostics_)
                diagnostics_->ShowProgress(std::min(expected, count), count);
            continue;
        }
        if (diagnostics_)
            diagnostics_->SetLostCaption(LostCaption);
        if (++lost >= MaxLostBlocks)
            return std::nullopt;
    }
    return JournalEntriesFromBytes(buffer_, count);
}

QString ReadStoppedMessage(int blocksMissing, int blocksAsked)
{
    return QStringLiteral("Чтение журнала прервано: контроллер не передал блоков: %1 из %2.\n\r"
                          "Записи, сохранённые ранее, не изменены.")
        .arg(blocksMissing)
        .arg(blocksAsked);
}

} // namespace harlix
