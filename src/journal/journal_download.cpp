/*
 * Reads the journal by sending one stream request and then taking frame after frame until each
 * block asked for has come, or until the losses, a foreign index or a stop end the read. Each
 * frame is sorted by the block index in its first two bytes and copied to that place in a fixed
 * buffer. Entries are made from the buffer only once it is complete, so a caller gets the whole
 * journal or nothing. Run resets the counters at its start and leaves them standing at its end,
 * and the two message functions put them into words, so they must be called before the next Run.
 */
#include "journal/journal_download.h"

#include "link/command_index.h"
#include "link/request_engine.h"
#include "link/wake_codec.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstring>

namespace harlix {

namespace {
const QString StartedCaption = QStringLiteral("--------");
const QString OutOfOrderCaption = QStringLiteral("XXXXXXXX");
const QString LostCaption = QStringLiteral("LOST");

const CommandInfo &StreamCommand()
{
    return Command<cmd::JournalStream, Sender::JournalDownload>();
}
} // namespace

JournalDownload::JournalDownload(WakeCodec &codec, DownloadProgress *progress)
    : codec_(codec), progress_(progress)
{
}

std::int64_t JournalDownload::LongestRunMs(int count)
{
    // For 500 records BlocksFor gives 20, so the bound is the discard deadline plus 43 block
    // deadlines. The factor follows the frame limit of the loop in Run; change the two together.
    return wake::ReceiveDeadlineMs(timeout::JournalDiscard)
           + (2 * BlocksFor(count) + MaxLostBlocks) * wake::ReceiveDeadlineMs(timeout::JournalBlock);
}

std::optional<int> JournalDownload::CountOf(const Reply &reply)
{
    if (reply.count < 2)
        return std::nullopt;
    // High byte first: 1 and 244 give 500. The range is not checked here; that is left to
    // CountIsReadable.
    return reply.data[0] * 256 + reply.data[1];
}

int JournalDownload::RecordsReceived() const
{
    int records = 0;
    for (int block = 0; block < blocksAsked_; ++block)
        if (received_[block])
            records += std::min(RecordsPerBlock, recordsAsked_ - block * RecordsPerBlock);
    return records;
}

JournalDownload::Block JournalDownload::Store(const Reply &block)
{
    // Anything but a whole block would put stale bytes into the journal.
    if (block.count < BlockDataSize)
        return Block::Spoilt;
    const int index = block.data[0] * 256 + block.data[1];
    // With 60 records, 50 passes, 30 starts inside a block and 75 lies past the end. This check
    // also keeps the index into received_ and the copy below within their arrays.
    if (index % RecordsPerBlock != 0 || index >= recordsAsked_) {
        wrongIndex_ = index;
        return Block::WrongIndex;
    }
    const int number = index / RecordsPerBlock;
    if (received_[number])
        return Block::Copy;
    // In an unbroken stream a block's number equals the count of blocks stored before it. A gap
    // shows here too: if block 1 is lost, block 2 arrives while the count is still 1.
    if (number != blocksReceived_)
        captions_.order = OutOfOrderCaption;
    received_[number] = true;
    ++blocksReceived_;
    // All 25 records are copied even when the last block is only partly used; the highest index
    // possible is 475, so the buffer still holds them. The 2 skips the index bytes.
    std::memcpy(buffer_.data() + index * JournalRecord::kSize, block.data.data() + 2,
                RecordsPerBlock * JournalRecord::kSize);
    if (progress_)
        progress_->ShowProgress(RecordsReceived(), recordsAsked_);
    return Block::Stored;
}

std::optional<QList<JournalEntry>> JournalDownload::Run(int count)
{
    end_ = End::BrokeOff;
    recordsAsked_ = count;
    // An unreadable count asks for no blocks, which keeps RecordsReceived from running past
    // received_.
    blocksAsked_ = CountIsReadable(count) ? BlocksFor(count) : 0;
    blocksReceived_ = 0;
    wrongIndex_ = -1;
    received_.fill(false);
    if (!CountIsReadable(count))
        return std::nullopt;
    captions_ = {StartedCaption, StartedCaption};
    if (progress_)
        progress_->ShowProgress(0, count);

    RequestEngine &engine = codec_.Engine();
    Answer frame = engine.Ask(StreamCommand());
    const Request stream = frame.request;
    int lost = 0;
    // Every block once, and a copy of each at most: a line that repeats
    // itself cannot hold the read.
    for (int frames = 0; frames < 2 * blocksAsked_ + MaxLostBlocks; ++frames) {
        if (frame.outcome == Outcome::Stopped) {
            end_ = End::Stopped;
            return std::nullopt;
        }
        // A timeout, an error or a reply with another code all count as one lost block.
        if (frame.outcome == Outcome::Answered && frame.reply.code == cmd::JournalStream) {
            switch (Store(frame.reply)) {
            case Block::Stored:
                if (blocksReceived_ == blocksAsked_) {
                    end_ = End::Complete;
                    // buffer_ is not cleared between runs; with all blocks stored, each record
                    // asked for has been overwritten in this one.
                    return JournalEntriesFromBytes(buffer_, count);
                }
                break;
            case Block::Copy:
                break;
            case Block::WrongIndex:
                end_ = End::WrongBlock;
                return std::nullopt;
            case Block::Spoilt:
                BlockLost();
                ++lost;
                break;
            }
        } else {
            BlockLost();
            // The stream has passed its last block: nothing more will come.
            if (++lost >= MaxLostBlocks || received_[blocksAsked_ - 1])
                return std::nullopt;
        }
        // Needed for spoilt blocks, whose break leaves only the switch.
        if (lost >= MaxLostBlocks)
            return std::nullopt;
        frame = engine.Next(stream);
    }
    // Reached when copies used up the frames; end_ still says BrokeOff from the start.
    return std::nullopt;
}

void JournalDownload::BlockLost()
{
    captions_.lost = LostCaption;
}

QString ReadStoppedMessage(const JournalDownload &download)
{
    // Any other ending, a stop included, is told by the counts below.
    if (download.Ending() == JournalDownload::End::WrongBlock)
        return QStringLiteral("Чтение журнала прервано: контроллер передал блок с записи %1, "
                              "которого нет в журнале из %2 записей.\n\r"
                              "Записи, сохранённые ранее, не изменены.")
            .arg(download.WrongIndex())
            .arg(download.RecordsAsked());
    return QStringLiteral("Чтение журнала прервано: получено записей: %1 из %2 "
                          "(не пришло блоков: %3 из %4).\n\r"
                          "Записи, сохранённые ранее, не изменены.")
        .arg(download.RecordsReceived())
        .arg(download.RecordsAsked())
        .arg(download.BlocksMissing())
        .arg(download.BlocksAsked());
}

QString ReadStoppedText(const JournalDownload &download, const QString &kept)
{
    // The service report's window says it in its language; the runs without
    // a window install no translation.
    const auto translated = [](const char *text) { return QCoreApplication::translate("harlix::JournalDownload", text); };
    switch (download.Ending()) {
    case JournalDownload::End::WrongBlock:
        return translated(QT_TRANSLATE_NOOP("harlix::JournalDownload",
                                            "The journal read was stopped: the controller sent a block starting at "
                                            "record %1, which fits no block of its %2 records; %3"))
            .arg(download.WrongIndex())
            .arg(download.RecordsAsked())
            .arg(kept);
    case JournalDownload::End::Stopped:
        return translated(QT_TRANSLATE_NOOP("harlix::JournalDownload", "The journal read was interrupted; %1")).arg(kept);
    default:
        // `kept` is put in last, so a percent sign followed by a digit inside it is not taken for
        // a place marker.
        return translated(QT_TRANSLATE_NOOP("harlix::JournalDownload",
                                            "The journal read broke off: %1 of %2 records arrived (%3 of %4 blocks); %5"))
            .arg(download.RecordsReceived())
            .arg(download.RecordsAsked())
            .arg(download.BlocksReceived())
            .arg(download.BlocksAsked())
            .arg(kept);
    }
}

} // namespace harlix
