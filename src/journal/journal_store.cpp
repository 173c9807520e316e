#include "journal/journal_store.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <atomic>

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

// SQLite's codes for a file another program holds locked.
bool IsBusy(const QSqlError &error)
{
    return error.nativeErrorCode() == QLatin1String("5") || error.nativeErrorCode() == QLatin1String("6");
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

JournalStore::~JournalStore() { Disconnect(); }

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
}

void JournalStore::Close()
{
    if (!IsOpen())
        return;
    Disconnect();
    sortedByTime_ = false;
    emit Reset();
}

StoreResult JournalStore::CheckSchema(bool *busy) const
{
    QSqlQuery query(QSqlDatabase::database(connection_, false));
    const auto queryFailure = [&] {
        *busy = IsBusy(query.lastError());
        return Failure(query.lastError().text());
    };
    *busy = false;
    if (!query.exec(QStringLiteral("PRAGMA quick_check")) || !query.next())
        return queryFailure();
    if (query.value(0).toString() != QLatin1String("ok"))
        return Failure(QStringLiteral("integrity check: %1").arg(query.value(0).toString()));

    if (!query.exec(QStringLiteral("PRAGMA table_info(journal)")))
        return queryFailure();
    QStringList columns;
    while (query.next())
        columns << query.value(1).toString().toLower();
    for (const char *needed : {"datetime", "code1", "code2"}) {
        if (!columns.contains(QLatin1String(needed)))
            return Failure(QStringLiteral("no journal table with a %1 column").arg(QLatin1String(needed)));
    }

    // Every row must be readable, not just the first page.
    if (!query.exec(QStringLiteral("SELECT datetime, code1, code2 FROM journal")))
        return queryFailure();
    while (query.next()) {
    }
    if (query.lastError().isValid())
        return queryFailure();
    return {true, {}};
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
            return {Status::Failed, QStringLiteral("Невозможно создать файл журнала %1: %2").arg(path, created.message), {}};
        return {Status::CreatedNew, QStringLiteral("Создан новый файл журнала %1").arg(path), {}};
    }

    QString problem;
    if (Connect(path, false, &problem)) {
        bool busy = false;
        const StoreResult check = CheckSchema(&busy);
        if (check.ok)
            return {Status::Opened, {}, {}};
        problem = check.message;
        Disconnect();
        if (busy)
            return {Status::Failed, QStringLiteral("Файл журнала %1 занят другой программой: %2").arg(path, problem), {}};
    }

    const QString aside = MovedAsideName(path);
    QFile file(path);
    if (!file.rename(aside)) {
        return {Status::Failed,
                QStringLiteral("Файл журнала %1 не читается (%2) и не может быть переименован в %3: %4")
                    .arg(path, problem, aside, file.errorString()),
                {}};
    }
    for (const char *suffix : kCompanionSuffixes)
        QFile::rename(path + QLatin1String(suffix), aside + QLatin1String(suffix));

    const StoreResult created = CreateEmpty(path);
    if (!created.ok) {
        return {Status::Failed,
                QStringLiteral("Файл журнала %1 сохранён как %2, но новый создать невозможно: %3")
                    .arg(path, aside, created.message),
                aside};
    }
    return {Status::MovedAsideAndCreated,
            QStringLiteral("Файл журнала %1 не читается (%2); он сохранён как %3, создан новый пустой журнал")
                .arg(path, problem, aside),
            aside};
}

StoreResult JournalStore::OpenReadOnly(const QString &path)
{
    Close();
    if (!QFileInfo(path).isFile())
        return Failure(QStringLiteral("Файл журнала не найден: %1").arg(path));
    QString problem;
    if (!Connect(path, true, &problem))
        return Failure(QStringLiteral("Файл журнала %1 не открывается: %2").arg(path, problem));
    bool busy = false;
    const StoreResult check = CheckSchema(&busy);
    if (!check.ok) {
        Disconnect();
        return Failure(QStringLiteral("Файл %1 повреждён или не является журналом: %2").arg(path, check.message));
    }
    emit Reset();
    return {true, {}};
}

StoreResult JournalStore::Refill(const QList<JournalEntry> &entries)
{
    if (!IsOpen())
        return Failure(QStringLiteral("Журнал не открыт"));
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
