/*
 * Keeps the journal in one SQLite table, reached through a named Qt connection that Open makes and
 * Close removes. The object holds only the connection's name; each method fetches the database by
 * it and lets its queries go before returning, since Qt wants no user of a connection left when it
 * is removed. Create makes a new file with the schema, Check judges whether an opened one matches
 * that schema, and Refill replaces all rows in one transaction. Entries and Count give empty
 * results while closed, but Check, CreateSchema and Refill need an open connection.
 */
#include "journal/journal_sql_store.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <atomic>

namespace harlix {
namespace {

// Fixed-width text, so the file sorts by time as text and stays readable.
constexpr auto kTimeFormat = "yyyy-MM-ddTHH:mm:ss";

// Check compares this text with the one SQLite keeps in sqlite_master, so even a changed space
// here makes existing journals count as foreign.
const char *const kCreateTable =
    "CREATE TABLE journal ("
    " id INTEGER PRIMARY KEY,"
    " datetime TEXT NOT NULL CHECK (length(datetime) = 19),"
    " code1 INTEGER NOT NULL CHECK (code1 BETWEEN 0 AND 255),"
    " code2 INTEGER NOT NULL CHECK (code2 BETWEEN 0 AND 255))";
// CreateSchema stores this as user_version. SQLite gives a new database 0 there, so a file that
// never set it fails the first test in Check.
constexpr int kFormatVersion = 1;

// SQLite's primary result codes that tell which way a failed query points.
constexpr int kSqliteBusy = 5, kSqliteLocked = 6, kSqliteCorrupt = 11, kSqliteNotADatabase = 26;

// Only a busy or a corrupt code gets a verdict of its own; anything else, a missing or non-numeric
// code included, is Unreadable, so an unknown error never marks a file as foreign. Example: the
// extended code 517 masked with 0xFF gives 5, which is busy.
JournalFileCheck CheckOf(const QSqlError &error)
{
    using Verdict = JournalFileCheck::Verdict;
    bool numeric = false;
    const int code = error.nativeErrorCode().toInt(&numeric) & 0xFF;   // extended codes keep the primary one low
    Verdict verdict = Verdict::Unreadable;
    if (numeric && (code == kSqliteBusy || code == kSqliteLocked))
        verdict = Verdict::Busy;
    else if (numeric && (code == kSqliteCorrupt || code == kSqliteNotADatabase))
        verdict = Verdict::NotOurs;
    return {verdict, error.text()};
}

JournalFileCheck NotOurs(const QString &reason) { return {JournalFileCheck::Verdict::NotOurs, reason}; }

// Qt keeps connection names for the whole process, and adding a name already in use replaces that
// connection. The counter gives each opening its own name, and being atomic it does so across
// threads.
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
    // Checked before any digits are read. In 2014-02-12T10:10:10 the fields start at 0, 5, 8, 11,
    // 14 and 17; the separators between them are not looked at, and a field that is not a number
    // reads as 0.
    if (text.size() != 19)
        return {};
    return QDateTime(QDate(number(0, 4), number(5, 2), number(8, 2)), QTime(number(11, 2), number(14, 2), number(17, 2)),
                     Qt::UTC);
}

} // namespace

JournalSqlStore::~JournalSqlStore() { Close(); }

// Closes what was open before, even if the new opening then fails. The error text is set only on
// failure.
bool JournalSqlStore::Open(const QString &path, bool readOnly, QString *error, int busyWaitMs)
{
    Close();
    connection_ = NextConnectionName();
    bool opened = false;
    {
        // The inner block ends this handle before Close below removes the connection; Qt warns
        // when a connection is removed while a handle to it remains.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
        db.setDatabaseName(path);
        const QString busyWait = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyWaitMs);
        db.setConnectOptions(readOnly ? QStringLiteral("QSQLITE_OPEN_READONLY;") + busyWait : busyWait);
        // SQLite reads the file's content only when first queried, so success here does not yet
        // show that it is a database; Check finds that out.
        opened = db.open();
        if (!opened)
            *error = db.lastError().text();
    }
    if (!opened)
        Close();
    return opened;
}

void JournalSqlStore::Close()
{
    if (connection_.isEmpty())
        return;
    // The temporary handle is gone at the end of this statement, before the removal. The false
    // keeps Qt from opening the database just to close it.
    QSqlDatabase::database(connection_, false).close();
    QSqlDatabase::removeDatabase(connection_);
    connection_.clear();
}

bool JournalSqlStore::CreateSchema(QString *error)
{
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    if (!db.transaction()) {
        *error = db.lastError().text();
        return false;
    }
    QSqlQuery query(db);
    // The version is set in the same transaction as the table, so a failure of either leaves
    // neither behind.
    if (!query.exec(QLatin1String(kCreateTable))
        || !query.exec(QStringLiteral("PRAGMA user_version = %1").arg(kFormatVersion))) {
        *error = query.lastError().text();
        db.rollback();
        return false;
    }
    if (!db.commit()) {
        *error = db.lastError().text();
        return false;
    }
    return true;
}

// There must be no file at the path yet: on an existing journal CREATE TABLE would fail, and the
// removal below would delete it.
bool JournalSqlStore::Create(const QString &path, QString *error)
{
    if (!Open(path, false, error))
        return false;
    if (CreateSchema(error))
        return true;
    // Closed first, because Windows does not remove a file that is still open.
    Close();
    QFile::remove(path); // only ever a file made just now
    return false;
}

// Our journal is exactly what CreateSchema makes: this format version and
// one table of this very definition, with no view, trigger or index beside
// it that would change what a refill does. Anything else belongs to someone
// else, however alike its column names.
JournalFileCheck JournalSqlStore::Check() const
{
    QSqlQuery query(QSqlDatabase::database(connection_, false));
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next())
        return CheckOf(query.lastError());
    if (const int version = query.value(0).toInt(); version != kFormatVersion)
        return NotOurs(QStringLiteral("format version %1, not %2").arg(version).arg(kFormatVersion));

    // An underscore is a wildcard in LIKE, so it is escaped to skip only names that begin with
    // sqlite_, which SQLite reserves for itself.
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
    // The loop ends the same way after the last row and on a read error; only the error tells them
    // apart.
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
    // A NULL in a row can make the whole condition NULL, which coalesce turns into 0, so that row
    // is counted as broken too.
    if (const int broken = query.value(0).toInt(); broken > 0)
        return NotOurs(QStringLiteral("%1 rows break the journal table's rules").arg(broken));
    return {};
}

// Deletes and inserts share one transaction, so the outcome is the full new list or the old rows.
// NotStarted means nothing was touched, RolledBack that the changes were undone. An empty list is
// valid and empties the journal.
JournalSqlStore::Refilled JournalSqlStore::Refill(const QList<JournalEntry> &entries,
                                                  const std::function<void(int)> &rowHook, QString *error)
{
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    if (!db.transaction()) {
        *error = db.lastError().text();
        return Refilled::NotStarted;
    }
    QString failure;
    {
        // The block destroys the query before the commit or rollback, so none of its statements is
        // still open then.
        QSqlQuery query(db);
        if (!query.exec(QStringLiteral("DELETE FROM journal"))
            || !query.prepare(QStringLiteral("INSERT INTO journal (datetime, code1, code2) VALUES (?, ?, ?)"))) {
            failure = query.lastError().text();
        }
        int written = 0;
        for (auto entry = entries.cbegin(); failure.isEmpty() && entry != entries.cend(); ++entry) {
            // An invalid time becomes a null text, which the table's constraints refuse, so one
            // such entry fails the whole refill.
            query.bindValue(0, TimeText(entry->time));
            query.bindValue(1, entry->code1);
            query.bindValue(2, entry->code2);
            if (!query.exec()) {
                failure = QStringLiteral("record %1: %2").arg(written + 1).arg(query.lastError().text());
                break;
            }
            if (rowHook)
                rowHook(++written);
        }
    }
    // A commit that fails is handled like a failed insert and rolled back below.
    if (failure.isEmpty() && !db.commit())
        failure = db.lastError().text();
    if (failure.isEmpty())
        return Refilled::Yes;
    db.rollback();
    *error = failure;
    return Refilled::RolledBack;
}

// A closed store, a failed query and an empty journal all give 0.
int JournalSqlStore::Count() const
{
    if (!IsOpen())
        return 0;
    QSqlQuery query(QSqlDatabase::database(connection_, false));
    if (!query.exec(QStringLiteral("SELECT COUNT(*) FROM journal")) || !query.next())
        return 0;
    return query.value(0).toInt();
}

QList<JournalEntry> JournalSqlStore::Entries(bool byTime) const
{
    QList<JournalEntry> entries;
    if (!IsOpen())
        return entries;
    QSqlQuery query(QSqlDatabase::database(connection_, false));
    query.setForwardOnly(true);
    // The fixed-width text sorts in time order, and id settles equal times in the order the rows
    // were inserted.
    if (!query.exec(byTime ? QStringLiteral("SELECT datetime, code1, code2 FROM journal ORDER BY datetime, id")
                           : QStringLiteral("SELECT datetime, code1, code2 FROM journal ORDER BY id")))
        return entries;
    while (query.next())
        entries.append({TimeFromText(query.value(0).toString()), query.value(1).toInt(), query.value(2).toInt()});
    return entries;
}

} // namespace harlix
