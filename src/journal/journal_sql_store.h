#pragma once
// The journal as an SQLite database: its schema, the check that a file is
// ours, the refill in one transaction, and reading it back. It opens the
// file it is given and judges it; what is done with a file that is not ours,
// or that cannot be read just now, is decided by JournalStore; the reasons
// given here are details for its messages, never a message of their own.

#include "journal/journal_record.h"

#include <QList>
#include <QString>

#include <functional>

namespace harlix {

// What a look into an opened file found. Only a file that is not our
// journal may be moved aside; one that cannot be read now (locked, an I/O
// error, no permission) may well be our journal.
struct JournalFileCheck {
    enum class Verdict { Ours, NotOurs, Busy, Unreadable };
    Verdict verdict = Verdict::Ours;
    QString reason; // what was found, with NotOurs, Busy and Unreadable
};

class JournalSqlStore {
public:
    // How long a query waits for another program's lock to go: long enough
    // to ride out a commit instead of calling the file damaged.
    static constexpr int kBusyWaitMs = 2000;

    JournalSqlStore() = default;
    ~JournalSqlStore();
    JournalSqlStore(const JournalSqlStore &) = delete;
    JournalSqlStore &operator=(const JournalSqlStore &) = delete;

    // Connects to `path`, closing what was open. Reads nothing of the file
    // yet, so a failure (no SQLite driver, no permission, a folder in its
    // place) says nothing against what the file holds.
    bool Open(const QString &path, bool readOnly, QString *error, int busyWaitMs = kBusyWaitMs);
    // Makes a new empty journal at `path`, where there is no file, and keeps
    // it open; on failure no file is left behind.
    bool Create(const QString &path, QString *error);
    void Close();
    bool IsOpen() const { return !connection_.isEmpty(); }

    // Whether the open file is our journal: exactly what Create makes, its
    // every row readable and within the table's rules.
    JournalFileCheck Check() const;

    enum class Refilled { Yes, NotStarted, RolledBack };
    // Replaces every row by `entries` in one transaction; `rowHook` is called
    // inside it after each row written. On failure the rows stay as they were.
    Refilled Refill(const QList<JournalEntry> &entries, const std::function<void(int rowsWritten)> &rowHook,
                    QString *error);

    int Count() const;
    // In the order written, or by event time with ties in that order.
    QList<JournalEntry> Entries(bool byTime) const;

private:
    bool CreateSchema(QString *error);

    QString connection_;
};

} // namespace harlix
