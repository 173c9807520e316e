// The journal file reader on any file: the input is written as kv_data.kvf
// and opened read-only (as the export does) and for use (as the program
// does). Whatever the bytes, the two openings agree on whether the file is
// our journal; a read-only opening leaves the file as it was; a file that is
// not our journal is kept aside byte for byte; and every entry read has codes
// of one byte and a time that is either valid or none.

#include "fuzz_line.h"
#include "journal/journal_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <memory>

using namespace harlix;
using namespace harlix::fuzz;

namespace {

// Removed with its files when the run ends (not after a finding).
std::unique_ptr<QTemporaryDir> folder;

// A folder in memory where the system has one: every opening that makes or
// moves a journal has SQLite wait for the disk otherwise.
std::unique_ptr<QTemporaryDir> MakeFolder()
{
    const QFileInfo shm(QStringLiteral("/dev/shm"));
    if (shm.isDir() && shm.isWritable()) {
        auto inMemory = std::make_unique<QTemporaryDir>(shm.filePath() + QStringLiteral("/harlix-fuzz-XXXXXX"));
        if (inMemory->isValid())
            return inMemory;
    }
    return std::make_unique<QTemporaryDir>();
}

QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What the last input left (its file, a file moved aside, SQLite's files
// beside them) goes; the folder itself stays.
void EmptyFolder()
{
    QDirIterator left(folder->path(), QDir::Files | QDir::Hidden | QDir::System);
    while (left.hasNext())
        QFile::remove(left.next());
}

void ExpectEntriesOfOneByte(const JournalStore &store)
{
    const QList<JournalEntry> entries = store.Entries();
    Expect(entries.size() == store.Count());
    for (const JournalEntry &entry : entries) {
        Expect(entry.code1 >= 0 && entry.code1 <= 255 && entry.code2 >= 0 && entry.code2 <= 255);
        Expect(!entry.time.isValid() || entry.time.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).size() == 19);
    }
}

} // namespace

// Freed memory stays poisoned for the next 32 MB freed (not 256): that is
// many inputs' worth, and SQLite's page buffers no longer walk the process
// through fresh pages at every input.
extern "C" const char *__asan_default_options()
{
    return "quarantine_size_mb=32";
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    new QCoreApplication(*argc, *argv);   // the SQL driver is found through it
    folder = MakeFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    EmptyFolder();
    const QString path = folder->filePath(QStringLiteral("kv_data.kvf"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(input) != input.size())
            return 0;
    }

    bool readable = false;
    {
        JournalStore reader;
        readable = reader.OpenReadOnly(path).ok;
        if (readable)
            ExpectEntriesOfOneByte(reader);
    }
    Expect(ReadFile(path) == input);

    JournalStore store;
    const StoreOpenResult opened = store.Open(path);
    using Status = StoreOpenResult::Status;
    Expect(opened.status != Status::CreatedNew && opened.status != Status::OpenedReadOnly);
    Expect(readable == (opened.status == Status::Opened));
    if (opened.status == Status::MovedAsideAndCreated) {
        Expect(ReadFile(opened.movedAsideTo) == input);
        Expect(store.Count() == 0);
    }
    if (opened.status == Status::Failed && opened.movedAsideTo.isEmpty())
        Expect(ReadFile(path) == input);
    if (opened.ok())
        ExpectEntriesOfOneByte(store);
    return 0;
}
