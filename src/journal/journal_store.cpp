/*
 * Decides what becomes of a journal file: opened, shown without being written, created anew, or
 * moved aside for an empty one. Open goes through OpenOrCreate to OpenExisting, where the guard is
 * asked for its hold first, then the SQL store connects and checks the file, and the verdict picks
 * the outcome. The connection has to close before the guard lets go, so Disconnect precedes LetGo
 * wherever both are called. Reset is emitted once the new state is in place, and Count and Entries
 * prefer the unsaved copy when there is one.
 */
#include "journal/journal_store.h"

#include "journal/journal_file_messages.h"

#include <QFileInfo>

#include <algorithm>

namespace harlix {
namespace {

StoreResult Failure(const QString &message) { return {false, message}; }

} // namespace

QString JournalStore::DefaultFileName() { return QStringLiteral("kv_data.kvf"); }

JournalStore::JournalStore(QObject *parent) : QObject(parent) {}

JournalStore::~JournalStore()
{
    Disconnect();
    guard_.LetGo();
}

bool JournalStore::IsOpen() const { return sql_.IsOpen(); }

bool JournalStore::Connect(const QString &path, bool readOnly, QString *error)
{
    Disconnect();
    if (!sql_.Open(path, readOnly, error))
        return false;
    path_ = path;
    sortedByTime_ = false;
    return true;
}

bool JournalStore::CreateEmpty(const QString &path, QString *error)
{
    Disconnect();
    if (!sql_.Create(path, error))
        return false;
    path_ = path;
    sortedByTime_ = false;
    return true;
}

// Drops the connection and the state tied to it, but neither releases the guard nor emits Reset,
// because the opening steps call it midway, before the outcome is known.
void JournalStore::Disconnect()
{
    if (!IsOpen())
        return;
    sql_.Close();
    path_.clear();
    readOnly_ = false;
    unsaved_.reset();
}

void JournalStore::Close()
{
    if (!IsOpen())
        return;
    Disconnect();
    guard_.LetGo();
    sortedByTime_ = false;
    emit Reset();
}

StoreOpenResult JournalStore::Open(const QString &path)
{
    // One reset for the whole reopening, so a grid reloads once.
    const bool wasOpen = IsOpen();
    Disconnect();
    guard_.LetGo();
    const StoreOpenResult result = OpenOrCreate(path);
    // A failed opening still emits when a journal was open before, since its rows are gone from
    // view; from a closed store a failure changes nothing to show.
    if (result.ok() || wasOpen)
        emit Reset();
    return result;
}

StoreOpenResult JournalStore::OpenOrCreate(const QString &path)
{
    using Status = StoreOpenResult::Status;

    const QFileInfo info(path);
    // exists() follows links and is false for one whose target is gone. The second test sends such
    // a link to OpenExisting instead of creating a file through it.
    if (!info.exists() && !info.isSymLink()) {
        QString error;
        if (!CreateEmpty(path, &error))
            return {Status::Failed, {}, journal_file_message::CannotBeCreated(path, error), {}};
        // The hold comes after the file is made, which leaves a gap for another program. Losing
        // that race falls through to OpenExisting, which judges the file afresh.
        if (guard_.Hold(path))
            return {Status::CreatedNew, {}, journal_file_message::Created(path), {}};
        Disconnect();   // another program made it at the same moment and holds it
    }
    return OpenExisting(path);
}

StoreOpenResult JournalStore::OpenExisting(const QString &path)
{
    using Status = StoreOpenResult::Status;
    using ReadOnly = StoreOpenResult::ReadOnly;
    using Verdict = JournalFileCheck::Verdict;

    const ReadOnly readOnly = guard_.HoldForWriting(path);
    // Shared by the failure exits below, so none leaves the file connected or held. The message is
    // built before the call and does not depend on the connection.
    const auto failed = [this](const QString &message) {
        Disconnect();
        guard_.LetGo();
        return StoreOpenResult{Status::Failed, {}, message, {}};
    };

    QString problem;
    if (!Connect(path, readOnly != ReadOnly::No, &problem))
        return failed(journal_file_message::DoesNotOpen(path, problem));
    const JournalFileCheck check = sql_.Check();
    switch (check.verdict) {
    case Verdict::Ours:
        if (readOnly == ReadOnly::No)
            return {Status::Opened, {}, {}, {}};
        // From here Refill keeps entries in memory instead of writing them; Disconnect clears the
        // flag again.
        readOnly_ = true;
        return {Status::OpenedReadOnly, readOnly, journal_file_message::ReadOnly(path, readOnly), {}};
    case Verdict::Busy:
        return failed(journal_file_message::HeldByAnotherProgram(path, check.reason));
    case Verdict::Unreadable:
        return failed(journal_file_message::CannotBeRead(path, check.reason));
    case Verdict::NotOurs:
        Disconnect();
        break;
    }
    // Another harlix may be writing what it takes for its journal: not ours
    // to move.
    if (readOnly == ReadOnly::InUse)
        return failed(journal_file_message::InUseAndNotOurs(path, check.reason));
    // The hold belongs to the file about to be renamed; MoveAsideAndCreate asks for a new one on
    // the file it makes at the same path.
    guard_.LetGo();
    return MoveAsideAndCreate(path, check.reason);
}

StoreOpenResult JournalStore::MoveAsideAndCreate(const QString &path, const QString &reason)
{
    using Status = StoreOpenResult::Status;
    const MoveAsideResult moved = MoveAside(path);
    if (!moved.ok)
        return {Status::Failed, {}, journal_file_message::NotOursAndNotRenamed(path, reason, moved.movedTo, moved.error), {}};

    QString error;
    // The old file has already been renamed here, so even this failure returns movedTo, telling
    // the caller where it now is.
    if (!CreateEmpty(path, &error))
        return {Status::Failed, {}, journal_file_message::KeptButNoneCreated(path, moved.movedTo, error), moved.movedTo};
    guard_.Hold(path);
    return {Status::MovedAsideAndCreated, {}, journal_file_message::MovedAside(path, reason, moved.movedTo), moved.movedTo};
}

StoreResult JournalStore::OpenReadOnly(const QString &path)
{
    Close();
    if (!QFileInfo(path).isFile())
        return Failure(journal_file_message::Missing(path));
    QString problem;
    if (!Connect(path, true, &problem))
        return Failure(journal_file_message::DoesNotOpen(path, problem));
    const JournalFileCheck check = sql_.Check();
    if (check.verdict != JournalFileCheck::Verdict::Ours) {
        Disconnect();
        return Failure(check.verdict == JournalFileCheck::Verdict::NotOurs
                           ? journal_file_message::DamagedOrNotOurs(path, check.reason)
                           : journal_file_message::CannotBeRead(path, check.reason));
    }
    emit Reset();
    return {true, {}};
}

StoreResult JournalStore::Refill(const QList<JournalEntry> &entries)
{
    if (!IsOpen())
        return Failure(journal_file_message::NotOpen());
    // Succeeds without touching the file: the entries live in unsaved_ until Disconnect, and Count
    // and Entries answer from them.
    if (readOnly_) {
        unsaved_ = entries;
        sortedByTime_ = true;
        emit Reset();
        return {true, {}};
    }
    QString error;
    // Both failures return before sortedByTime_ and Reset, so the order and the view stay as they
    // were along with the rows.
    switch (sql_.Refill(entries, refillRowHook_, &error)) {
    case JournalSqlStore::Refilled::NotStarted:
        return Failure(journal_file_message::NotWritten(error));
    case JournalSqlStore::Refilled::RolledBack:
        return Failure(journal_file_message::NotWrittenPreviousKept(error));
    case JournalSqlStore::Refilled::Yes:
        break;
    }
    sortedByTime_ = true;
    emit Reset();
    return {true, {}};
}

int JournalStore::Count() const
{
    if (!IsOpen())
        return 0;
    if (unsaved_)
        return int(unsaved_->size());
    return sql_.Count();
}

QList<JournalEntry> JournalStore::Entries(JournalOrder order) const
{
    if (!IsOpen())
        return {};
    if (unsaved_) {
        // Sorts a copy, so unsaved_ keeps its insertion order. The stable sort keeps ties in that
        // order: times 5, 3, 5 come out as 3, first 5, second 5. `order` makes no difference here,
        // because unsaved_ is only set together with sortedByTime_.
        QList<JournalEntry> entries = *unsaved_;
        std::stable_sort(entries.begin(), entries.end(),
                         [](const JournalEntry &a, const JournalEntry &b) { return a.time < b.time; });
        return entries;
    }
    return sql_.Entries(order == JournalOrder::ByTime || sortedByTime_);
}

} // namespace harlix
