#pragma once
// The local journal kv_data.kvf: the journal last read from the controller,
// kept in an SQLite file so the next run finds it. Only event times and codes
// are stored; event texts come from the dictionary whenever they are shown.

#include "journal/journal_record.h"

#include <QObject>
#include <QString>

#include <functional>

namespace harlix {

struct StoreOpenResult {
    enum class Status {
        Opened,               // the file held a journal store
        CreatedNew,           // there was no file; a new empty store was made
        MovedAsideAndCreated, // the file was not our journal; kept under movedAsideTo
        Failed,               // no store could be opened or made (see message); the file stays
                              // where it was unless movedAsideTo is set
    };
    Status status = Status::Failed;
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
    StoreOpenResult Open(const QString &path = DefaultFileName());
    // Opens an existing store for reading only; never creates or changes a file.
    StoreResult OpenReadOnly(const QString &path);
    void Close();
    bool IsOpen() const;
    QString FilePath() const { return path_; }

    // Replaces the whole journal with `entries`: all of them or, on any
    // failure, none (the previous journal stays as it was).
    StoreResult Refill(const QList<JournalEntry> &entries);

    int Count() const;
    QList<JournalEntry> Entries(JournalOrder order = JournalOrder::AsShown) const;

    // For tests: called inside the refill transaction after each row written.
    void SetRefillRowHook(std::function<void(int rowsWritten)> hook) { refillRowHook_ = std::move(hook); }

signals:
    // The contents changed as a whole: opened, refilled or closed.
    void Reset();

private:
    StoreOpenResult OpenOrCreate(const QString &path);
    bool Connect(const QString &path, bool readOnly, QString *error);
    void Disconnect();
    StoreOpenResult MoveAsideAndCreate(const QString &path, const QString &reason);
    StoreResult CreateSchema();
    StoreResult CreateEmpty(const QString &path);

    QString connection_;
    QString path_;
    bool sortedByTime_ = false;
    std::function<void(int)> refillRowHook_;
};

// The first free name beside `path` for a damaged store:
// path.damaged, path.damaged.1, path.damaged.2, ...
QString MovedAsideName(const QString &path);

} // namespace harlix
