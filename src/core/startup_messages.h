#pragma once
// The fatal start-up messages. Each is two lines joined by LF CR, the line
// break the program's Russian messages use (shown through DisplayText).

#include "journal/journal_store.h"

#include <QString>

namespace harlix::startup_message {

using JournalStoreReadOnly = StoreOpenResult::ReadOnly;

inline const QString LineBreak = QStringLiteral("\n\r");

inline QString TwoLines(const QString &first, const QString &second)
{
    return first + LineBreak + second;
}

inline QString ProgramWillEnd()
{
    return QStringLiteral("Программа будет завершена!");
}

// kvlogo.lst is missing next to the program.
inline QString DictionaryMissing()
{
    return TwoLines(QStringLiteral("Файл расшифровки кодов событий не найден"), ProgramWillEnd());
}

// kvlogo.lst is there but cannot be read; `failure` names the file and
// the reason. The program goes on without its texts.
inline QString DictionaryUnreadable(const QString &failure)
{
    return TwoLines(failure, QStringLiteral("События и входы будут показаны без расшифровки."));
}

// kv_data.kvf can be neither opened nor created.
inline QString JournalFileUnusable()
{
    return TwoLines(QStringLiteral("Невозможно создать файл базы данных, проверьте права доступа "
                                   "в текущей папке, свободное место на диске..."),
                    ProgramWillEnd());
}

// kv_data.kvf holds our journal but will not be written; `path` names it,
// `folder` its folder. The program goes on with the journal it holds.
inline QString JournalReadOnly(JournalStoreReadOnly why, const QString &path, const QString &folder)
{
    QString first;
    switch (why) {
    case JournalStoreReadOnly::InUse:
        first = QStringLiteral("Файл журнала %1 уже открыт другой копией harlix.").arg(path);
        break;
    case JournalStoreReadOnly::FileNotWritable:
        first = QStringLiteral("Файл журнала %1 закрыт для записи.").arg(path);
        break;
    case JournalStoreReadOnly::FolderNotWritable:
        first = QStringLiteral("Папка %1 закрыта для записи, файл журнала %2 не может быть изменён.").arg(folder, path);
        break;
    case JournalStoreReadOnly::No:
        return {};
    }
    return TwoLines(first, QStringLiteral("Журнал из файла показан, но прочитанный журнал в файл записан не будет."));
}

// No USB bridge is attached; `why`, when the driver knows more (the vendor's
// library is missing), goes between the two lines.
inline QString NoUsbDevice(const QString &why = {})
{
    const QString first = QStringLiteral("Не обнаружено подключенных устройств");
    return why.isEmpty() ? TwoLines(first, ProgramWillEnd()) : TwoLines(TwoLines(first, why), ProgramWillEnd());
}

// The same, in English for standard error, with the way on for whoever
// started harlix from a terminal.
inline QString NoUsbDeviceReason()
{
#if defined(Q_OS_WIN)
    const QString device = QStringLiteral("COM3");
#else
    const QString device = QStringLiteral("/dev/ttyUSB0");
#endif
    return QStringLiteral("no FTDI bridge found, so no controller can be reached.\n"
                          "Start 'harlix --simulate' for the virtual controller, 'harlix --port %1' "
                          "for one serial device, or see the end of 'harlix --help' for the bridges this "
                          "computer shows.")
        .arg(device);
}

} // namespace harlix::startup_message
