#include "journal/journal_store.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <atomic>

#if defined(Q_OS_UNIX)
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif
#if defined(Q_OS_WIN)
#include <windows.h>
#endif

namespace harlix {
namespace {

// Fixed-width text, so the file sorts by time as text and stays readable.
constexpr auto kTimeFormat = "yyyy-MM-ddTHH:mm:ss";

const char *const kCreateTable =
    "CREATE TABLE journal ("
    " id INTEGER PRIMARY KEY,"
    " datetime TEXT NOT NULL CHECK (length(datetime) = 19),"
    " code1 INTEGER NOT NULL CHECK (code1 BETWEEN 0 AND 255),"
    " code2 INTEGER NOT NULL CHECK (code2 BETWEEN 0 AND 255))";
constexpr int kFormatVersion = 1;

// Files SQLite keeps beside a database while it writes; they belong to it.
constexpr const char *kCompanionSuffixes[] = {"-journal", "-wal", "-shm"};

// What a look into an opened file found. Only a file that is not our
// journal is moved aside; one that cannot be read now (locked, an I/O error,
// no permission) is left as it is, since it may well be our journal.
struct FileCheck {
    enum class Verdict { Ours, NotOurs, Busy, Unreadable };
    Verdict verdict = Verdict::Ours;
    QString reason;
};

// SQLite's primary result codes that tell which way a failed query points.
constexpr int kSqliteBusy = 5, kSqliteLocked = 6, kSqliteCorrupt = 11, kSqliteNotADatabase = 26;

FileCheck CheckOf(const QSqlError &error)
{
    using Verdict = FileCheck::Verdict;
    bool numeric = false;
    const int code = error.nativeErrorCode().toInt(&numeric) & 0xFF;   // extended codes keep the primary one low
    Verdict verdict = Verdict::Unreadable;
    if (numeric && (code == kSqliteBusy || code == kSqliteLocked))
        verdict = Verdict::Busy;
    else if (numeric && (code == kSqliteCorrupt || code == kSqliteNotADatabase))
        verdict = Verdict::NotOurs;
    return {verdict, error.text()};
}

FileCheck NotOurs(const QString &reason) { return {FileCheck::Verdict::NotOurs, reason}; }

// Our journal is exactly what CreateSchema makes: this format version and
// one table of this very definition, with no view, trigger or index beside
// it that would change what a refill does. Anything else belongs to someone
// else, however alike its column names.
FileCheck CheckFile(const QString &connection)
{
    QSqlQuery query(QSqlDatabase::database(connection, false));
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next())
        return CheckOf(query.lastError());
    if (const int version = query.value(0).toInt(); version != kFormatVersion)
        return NotOurs(QStringLiteral("format version %1, not %2").arg(version).arg(kFormatVersion));

    if (!query.exec(QStringLiteral("SELECT type, name, sql FROM sqlite_master WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\'")))
        return CheckOf(query.lastError());
    bool journal = false;
    while (query.next()) {
        const QString type = query.value(0).toString(), name = query.value(1).toString();
        if (type == QLatin1String("table") && name == QLatin1String("journal")
            && query.value(2).toString() == QLatin1String(kCreateTable))
            journal = true;
        else
            return NotOurs(QStringLiteral("%1 %2 is none of ours").arg(type, name));
    }
    if (query.lastError().isValid())
        return CheckOf(query.lastError());
    if (!journal)
        return NotOurs(QStringLiteral("no journal table"));

    if (!query.exec(QStringLiteral("PRAGMA quick_check")) || !query.next())
        return CheckOf(query.lastError());
    if (query.value(0).toString() != QLatin1String("ok"))
        return NotOurs(QStringLiteral("integrity check: %1").arg(query.value(0).toString()));

    // Every row must be readable, not just the first page, and keep the
    // table's own rules: a read-only connection's quick_check does not look
    // at CHECK constraints, and both openings must judge a file alike.
    if (!query.exec(QStringLiteral("SELECT count(*) FROM journal WHERE coalesce(length(datetime) = 19"
                                   " AND code1 BETWEEN 0 AND 255 AND code2 BETWEEN 0 AND 255, 0) = 0"))
        || !query.next())
        return CheckOf(query.lastError());
    if (const int broken = query.value(0).toInt(); broken > 0)
        return NotOurs(QStringLiteral("%1 rows break the journal table's rules").arg(broken));
    return {};
}

QString NextConnectionName()
{
    static std::atomic<int> serial{0};
    return QStringLiteral("harlix_journal_%1").arg(++serial);
}

QString TimeText(const QDateTime &time) { return time.isValid() ? time.toString(QLatin1String(kTimeFormat)) : QString(); }

// Read by hand: the format is fixed, and a format-string parse costs more
// than the rest of loading a journal together.
QDateTime TimeFromText(QStringView text)
{
    const auto number = [text](qsizetype at, qsizetype digits) { return text.mid(at, digits).toInt(); };
    if (text.size() != 19)
        return {};
    return QDateTime(QDate(number(0, 4), number(5, 2), number(8, 2)), QTime(number(11, 2), number(14, 2), number(17, 2)),
                     Qt::UTC);
}

StoreResult Failure(const QString &message) { return {false, message}; }

// The folder SQLite writes its rollback journal into: that of the file
// itself, wherever a symlink to it lies.
QString FolderOf(const QString &path)
{
    const QFileInfo info(path);
    const QString real = info.canonicalPath();
    return real.isEmpty() ? info.absolutePath() : real;
}

QString ReadOnlyMessage(const QString &path, StoreOpenResult::ReadOnly why)
{
    using ReadOnly = StoreOpenResult::ReadOnly;
    switch (why) {
    case ReadOnly::InUse:
        return QStringLiteral("The journal file %1 is in use by another harlix: it is shown, not written").arg(path);
    case ReadOnly::FileNotWritable:
        return QStringLiteral("The journal file %1 is not writable: it is shown, not written").arg(path);
    case ReadOnly::FolderNotWritable:
        return QStringLiteral("The folder %1 of the journal file %2 is not writable: the journal is shown, not written")
            .arg(FolderOf(path), path);
    case ReadOnly::No:
        break;
    }
    return {};
}

} // namespace

QString JournalStore::DefaultFileName() { return QStringLiteral("kv_data.kvf"); }

QString MovedAsideName(const QString &path)
{
    const QString base = path + QLatin1String(".damaged");
    QString candidate = base;
    for (int n = 1; QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink(); ++n)
        candidate = base + QLatin1Char('.') + QString::number(n);
    return candidate;
}

JournalStore::JournalStore(QObject *parent) : QObject(parent) {}

JournalStore::~JournalStore()
{
    Disconnect();
    LetFileGo();
}

bool JournalStore::IsOpen() const { return !connection_.isEmpty(); }

bool JournalStore::Connect(const QString &path, bool readOnly, QString *error)
{
    Disconnect();
    connection_ = NextConnectionName();
    bool opened = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
        db.setDatabaseName(path);
        // A short wait rides out another program's commit instead of
        // calling the file damaged.
        db.setConnectOptions(readOnly ? QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=2000")
                                      : QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000"));
        opened = db.open();
        if (!opened)
            *error = db.lastError().text();
    }
    if (!opened) {
        Disconnect();
        return false;
    }
    path_ = path;
    sortedByTime_ = false;
    return true;
}

void JournalStore::Disconnect()
{
    if (connection_.isEmpty())
        return;
    QSqlDatabase::database(connection_, false).close();
    QSqlDatabase::removeDatabase(connection_);
    connection_.clear();
    path_.clear();
    readOnly_ = false;
    unsaved_.reset();
}

// The hold is a lock on a descriptor of our own; it is let go only after the
// database is closed, since closing any descriptor of a file drops the
// process's POSIX locks on it, SQLite's included.
bool JournalStore::HoldFile([[maybe_unused]] const QString &path)
{
    LetFileGo();
#if defined(Q_OS_UNIX)
    const int handle = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (handle < 0)
        return true;   // nothing to hold; opening the journal itself says why
    int locked = 0;
    do
        locked = ::flock(handle, LOCK_EX | LOCK_NB);
    while (locked != 0 && errno == EINTR);
    if (locked != 0 && errno == EWOULDBLOCK) {
        ::close(handle);
        return false;
    }
    holdHandle_ = handle;
#elif defined(Q_OS_WIN)
    // Windows locks are mandatory: a locked byte cannot be read or written
    // through any other handle, SQLite's own included. The lock therefore
    // sits far beyond anything SQLite reads, writes or locks (its lock bytes
    // start at 1 GiB), and the handle shares the file with everyone.
    const HANDLE handle = ::CreateFileW(reinterpret_cast<const wchar_t *>(path.utf16()), GENERIC_READ,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return true;   // nothing to hold; opening the journal itself says why
    OVERLAPPED where{};
    where.Offset = 0;
    where.OffsetHigh = 0x40000000u;   // byte 2^62 of the file
    if (!::LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &where)) {
        const DWORD error = ::GetLastError();
        ::CloseHandle(handle);
        // Only another holder counts; a file system without locks holds nothing.
        if (error == ERROR_LOCK_VIOLATION || error == ERROR_SHARING_VIOLATION || error == ERROR_IO_PENDING)
            return false;
        return true;
    }
    holdHandle_ = reinterpret_cast<std::intptr_t>(handle);
#endif
    return true;
}

void JournalStore::LetFileGo()
{
#if defined(Q_OS_UNIX)
    if (holdHandle_ >= 0)
        ::close(static_cast<int>(holdHandle_));
#elif defined(Q_OS_WIN)
    if (holdHandle_ != -1)
        ::CloseHandle(reinterpret_cast<HANDLE>(holdHandle_));   // the lock goes with it
#endif
    holdHandle_ = -1;
}

void JournalStore::Close()
{
    if (!IsOpen())
        return;
    Disconnect();
    LetFileGo();
    sortedByTime_ = false;
    emit Reset();
}

StoreResult JournalStore::CreateSchema()
{
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    if (!db.transaction())
        return Failure(db.lastError().text());
    QSqlQuery query(db);
    if (!query.exec(QLatin1String(kCreateTable))
        || !query.exec(QStringLiteral("PRAGMA user_version = %1").arg(kFormatVersion))) {
        const QString error = query.lastError().text();
        db.rollback();
        return Failure(error);
    }
    if (!db.commit())
        return Failure(db.lastError().text());
    return {true, {}};
}

StoreResult JournalStore::CreateEmpty(const QString &path)
{
    QString error;
    if (!Connect(path, false, &error))
        return Failure(error);
    const StoreResult created = CreateSchema();
    if (!created.ok) {
        Disconnect();
        QFile::remove(path); // only ever a file made just now
    }
    return created;
}

StoreOpenResult JournalStore::Open(const QString &path)
{
    // One reset for the whole reopening, so a grid reloads once.
    const bool wasOpen = IsOpen();
    Disconnect();
    LetFileGo();
    const StoreOpenResult result = OpenOrCreate(path);
    if (result.ok() || wasOpen)
        emit Reset();
    return result;
}

StoreOpenResult JournalStore::OpenOrCreate(const QString &path)
{
    using Status = StoreOpenResult::Status;

    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink()) {
        const StoreResult created = CreateEmpty(path);
        if (!created.ok)
            return {Status::Failed, {}, QStringLiteral("The journal file %1 cannot be created: %2").arg(path, created.message), {}};
        if (HoldFile(path))
            return {Status::CreatedNew, {}, QStringLiteral("A new journal file %1 was made").arg(path), {}};
        Disconnect();   // another program made it at the same moment and holds it
    }
    return OpenExisting(path);
}

StoreOpenResult JournalStore::OpenExisting(const QString &path)
{
    using Status = StoreOpenResult::Status;
    using ReadOnly = StoreOpenResult::ReadOnly;
    using Verdict = FileCheck::Verdict;

    ReadOnly readOnly = ReadOnly::No;
    if (!HoldFile(path))
        readOnly = ReadOnly::InUse;
    else if (!QFileInfo(path).isWritable())
        readOnly = ReadOnly::FileNotWritable;
    else if (!QFileInfo(FolderOf(path)).isWritable())
        readOnly = ReadOnly::FolderNotWritable;
    const auto failed = [this](const QString &message) {
        Disconnect();
        LetFileGo();
        return StoreOpenResult{Status::Failed, {}, message, {}};
    };

    // Opening reads nothing of the file yet: a failure here (no SQLite
    // driver, no permission, a folder in its place) says nothing against it.
    QString problem;
    if (!Connect(path, readOnly != ReadOnly::No, &problem))
        return failed(QStringLiteral("The journal file %1 does not open: %2").arg(path, problem));
    const FileCheck check = CheckFile(connection_);
    switch (check.verdict) {
    case Verdict::Ours:
        if (readOnly == ReadOnly::No)
            return {Status::Opened, {}, {}, {}};
        readOnly_ = true;
        return {Status::OpenedReadOnly, readOnly, ReadOnlyMessage(path, readOnly), {}};
    case Verdict::Busy:
        return failed(QStringLiteral("The journal file %1 is held by another program: %2").arg(path, check.reason));
    case Verdict::Unreadable:
        return failed(QStringLiteral("The journal file %1 cannot be read: %2").arg(path, check.reason));
    case Verdict::NotOurs:
        Disconnect();
        break;
    }
    if (readOnly == ReadOnly::InUse)
        return failed(QStringLiteral("The journal file %1 is in use by another harlix and is not a journal of this "
                                     "program (%2)")
                          .arg(path, check.reason));
    LetFileGo();
    return MoveAsideAndCreate(path, check.reason);
}

StoreOpenResult JournalStore::MoveAsideAndCreate(const QString &path, const QString &reason)
{
    using Status = StoreOpenResult::Status;
    const QString aside = MovedAsideName(path);
    QFile file(path);
    if (!file.rename(aside)) {
        return {Status::Failed, {},
                QStringLiteral("%1 is not a journal of this program (%2) and cannot be renamed to %3: %4")
                    .arg(path, reason, aside, file.errorString()),
                {}};
    }
    for (const char *suffix : kCompanionSuffixes)
        QFile::rename(path + QLatin1String(suffix), aside + QLatin1String(suffix));

    const StoreResult created = CreateEmpty(path);
    if (!created.ok) {
        return {Status::Failed, {},
                QStringLiteral("The journal file %1 was kept as %2, but a new one cannot be created: %3")
                    .arg(path, aside, created.message),
                aside};
    }
    HoldFile(path);
    return {Status::MovedAsideAndCreated, {},
            QStringLiteral("%1 is not a journal of this program (%2); it was kept as %3 and a new empty journal was made")
                .arg(path, reason, aside),
            aside};
}

StoreResult JournalStore::OpenReadOnly(const QString &path)
{
    Close();
    if (!QFileInfo(path).isFile())
        return Failure(QStringLiteral("There is no journal file %1").arg(path));
    QString problem;
    if (!Connect(path, true, &problem))
        return Failure(QStringLiteral("The journal file %1 does not open: %2").arg(path, problem));
    const FileCheck check = CheckFile(connection_);
    if (check.verdict != FileCheck::Verdict::Ours) {
        Disconnect();
        return Failure(check.verdict == FileCheck::Verdict::NotOurs
                           ? QStringLiteral("%1 is damaged or not a journal of this program: %2").arg(path, check.reason)
                           : QStringLiteral("The journal file %1 cannot be read: %2").arg(path, check.reason));
    }
    emit Reset();
    return {true, {}};
}

StoreResult JournalStore::Refill(const QList<JournalEntry> &entries)
{
    if (!IsOpen())
        return Failure(QStringLiteral("Журнал не открыт"));
    if (readOnly_) {
        unsaved_ = entries;
        sortedByTime_ = true;
        emit Reset();
        return {true, {}};
    }
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    if (!db.transaction())
        return Failure(QStringLiteral("Журнал не записан: %1").arg(db.lastError().text()));

    QString error;
    {
        QSqlQuery query(db);
        if (!query.exec(QStringLiteral("DELETE FROM journal"))
            || !query.prepare(QStringLiteral("INSERT INTO journal (datetime, code1, code2) VALUES (?, ?, ?)"))) {
            error = query.lastError().text();
        }
        int written = 0;
        for (auto entry = entries.cbegin(); error.isEmpty() && entry != entries.cend(); ++entry) {
            query.bindValue(0, TimeText(entry->time));
            query.bindValue(1, entry->code1);
            query.bindValue(2, entry->code2);
            if (!query.exec()) {
                error = QStringLiteral("record %1: %2").arg(written + 1).arg(query.lastError().text());
                break;
            }
            if (refillRowHook_)
                refillRowHook_(++written);
        }
    }
    if (error.isEmpty() && !db.commit())
        error = db.lastError().text();
    if (!error.isEmpty()) {
        db.rollback();
        return Failure(QStringLiteral("Журнал не записан, прежние записи сохранены: %1").arg(error));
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
    QSqlQuery query(QSqlDatabase::database(connection_, false));
    if (!query.exec(QStringLiteral("SELECT COUNT(*) FROM journal")) || !query.next())
        return 0;
    return query.value(0).toInt();
}

QList<JournalEntry> JournalStore::Entries(JournalOrder order) const
{
    QList<JournalEntry> entries;
    if (!IsOpen())
        return entries;
    const bool byTime = order == JournalOrder::ByTime || sortedByTime_;
    if (unsaved_) {
        entries = *unsaved_;
        std::stable_sort(entries.begin(), entries.end(),
                         [](const JournalEntry &a, const JournalEntry &b) { return a.time < b.time; });
        return entries;
    }
    QSqlQuery query(QSqlDatabase::database(connection_, false));
    query.setForwardOnly(true);
    if (!query.exec(byTime ? QStringLiteral("SELECT datetime, code1, code2 FROM journal ORDER BY datetime, id")
                           : QStringLiteral("SELECT datetime, code1, code2 FROM journal ORDER BY id")))
        return entries;
    while (query.next())
        entries.append({TimeFromText(query.value(0).toString()), query.value(1).toInt(), query.value(2).toInt()});
    return entries;
}

} // namespace harlix
