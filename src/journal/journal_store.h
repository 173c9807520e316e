#pragma once
// The local journal kv_data.kvf: the journal last read from the controller,
// kept in an SQLite file so the next run finds it. Only event times and codes
// are stored; event texts come from the dictionary whenever they are shown.
// This is where the rules of opening meet: the guard holds the file, the SQL
// store judges and keeps what it holds, and the store decides what a file
// that is not ours, or not writable, comes to.

#include "journal/journal_file_guard.h"
#include "journal/journal_record.h"
#include "journal/journal_sql_store.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace harlix {

struct StoreOpenResult {
    enum class Status {
        Opened,               // the file held a journal store
        CreatedNew,           // there was no file; a new empty store was made
        MovedAsideAndCreated, // the file was not our journal; kept under movedAsideTo
        OpenedReadOnly,       // the file holds our journal and is shown, but is not written
                              // (see readOnly and message)
        Failed,               // no store could be opened or made (see message); the file stays
                              // where it was unless movedAsideTo is set
    };
    // Why a journal is shown but not written.
    using ReadOnly = JournalReadOnly;
    Status status = Status::Failed;
    ReadOnly readOnly = ReadOnly::No;
    QString message;      // what went wrong or what was done, for a person
    QString movedAsideTo; // with MovedAsideAndCreated
    bool ok() const { return status != Status::Failed; }
};

struct StoreResult {
    bool ok = false;
    QString message;
};

enum class JournalOrder {
    AsShown, // insertion order until the first refill of this store, then by time
    ByTime,  // by event time, ties in insertion order
};

class JournalStore : public QObject {
    Q_OBJECT
public:
    static QString DefaultFileName(); // "kv_data.kvf", in the current folder

    explicit JournalStore(QObject *parent = nullptr);
    ~JournalStore() override;

    // Opens the store at `path`, making a new empty one when there is none or
    // when the file is not our journal (which is moved aside, never lost). A
    // file that cannot be opened or read just now fails and stays untouched.
    // The store holds the file for itself while it is open: a journal that
    // another store holds, or that cannot be written, opens read-only.
    StoreOpenResult Open(const QString &path = DefaultFileName());
    // Opens an existing store for reading only; never creates or changes a file.
    StoreResult OpenReadOnly(const QString &path);
    void Close();
    bool IsOpen() const;
    QString FilePath() const { return path_; }

    // Replaces the whole journal with `entries`: all of them or, on any
    // failure, none (the previous journal stays as it was). A store opened
    // read-only keeps them for as long as it is open, without writing them.
    StoreResult Refill(const QList<JournalEntry> &entries);
    // False when the journal shown is not written to the file.
    bool Writable() const { return IsOpen() && !readOnly_; }

    int Count() const;
    QList<JournalEntry> Entries(JournalOrder order = JournalOrder::AsShown) const;

    // For tests: called inside the refill transaction after each row written.
    void SetRefillRowHook(std::function<void(int rowsWritten)> hook) { refillRowHook_ = std::move(hook); }

signals:
    // The contents changed as a whole: opened, refilled or closed.
    void Reset();

private:
    StoreOpenResult OpenOrCreate(const QString &path);
    StoreOpenResult OpenExisting(const QString &path);
    StoreOpenResult MoveAsideAndCreate(const QString &path, const QString &reason);
    bool Connect(const QString &path, bool readOnly, QString *error);
    bool CreateEmpty(const QString &path, QString *error);
    void Disconnect();

    // Declared first, so let go last: the guard's descriptor must outlive
    // SQLite's, whose locks closing any descriptor of the file would drop.
    JournalFileGuard guard_;
    JournalSqlStore sql_;
    QString path_;
    bool sortedByTime_ = false;
    bool readOnly_ = false;
    // A journal read while the file cannot be written, shown until closing.
    std::optional<QList<JournalEntry>> unsaved_;
    std::function<void(int)> refillRowHook_;
};

} // namespace harlix
