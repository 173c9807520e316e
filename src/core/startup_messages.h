#pragma once
// The fatal start-up messages. Each is two lines joined by LF CR, the line
// break the program's Russian messages use (shown through DisplayText).

#include <QString>

namespace harlix::startup_message {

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

// No USB bridge is attached.
inline QString NoUsbDevice()
{
    return TwoLines(QStringLiteral("Не обнаружено подключенных устройств"), ProgramWillEnd());
}

// The same, in English for standard error, with the way on for whoever
// started harlix from a terminal.
inline QString NoUsbDeviceReason()
{
    return QStringLiteral("no FTDI bridge found, so no controller can be reached.\n"
                          "Start 'harlix --simulate' for the virtual controller, 'harlix --port /dev/ttyUSB0' "
                          "for one serial device, or see the end of 'harlix --help' for the bridges this "
                          "computer shows.");
}

} // namespace harlix::startup_message
