// Opens a journal store as the program does, in a process that sees no SQL
// driver at all (as on a machine without Qt's SQLite plugin):
//   store_without_sql_drivers STORE
// prints the open status number on the first line and the message after it.

#include "journal/journal_store.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication::setLibraryPaths({});
    QCoreApplication app(argc, argv);
    QCoreApplication::setLibraryPaths({});
    if (argc != 2)
        return 2;
    harlix::JournalStore store;
    const harlix::StoreOpenResult result = store.Open(QString::fromLocal8Bit(argv[1]));
    QTextStream(stdout) << static_cast<int>(result.status) << '\n' << result.message << '\n';
    return 0;
}
