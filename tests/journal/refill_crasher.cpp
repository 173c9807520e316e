// Stands in for a program that dies in the middle of a journal refill:
//   refill_crasher STORE ROWS CRASH_AFTER
// opens STORE, starts a refill of ROWS entries and ends the process at once,
// without any clean-up, after CRASH_AFTER rows have been written.

#include "journal/journal_store.h"
#include "journal_fixture.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 4)
        return 2;
    harlix::JournalStore store;
    if (!store.Open(QString::fromLocal8Bit(argv[1])).ok())
        return 3;
    const int rows = std::atoi(argv[2]);
    const int crashAfter = std::atoi(argv[3]);
    store.SetRefillRowHook([crashAfter](int written) {
        if (written == crashAfter)
            std::_Exit(42);
    });
    store.Refill(harlix::test::Entries(rows, 7));
    return 0; // the refill ran to its end: the caller sees no crash
}
