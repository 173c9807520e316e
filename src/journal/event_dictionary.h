#pragma once
// The event dictionary kvlogo.lst: the readable texts of journal events and
// the names of inputs, guard modes and rule rows. The program carries no
// event texts of its own; every text comes from this file.

#include "journal/ini_file.h"

#include <QByteArray>
#include <QString>

namespace harlix {

class EventDictionary {
public:
    static constexpr int kMaxEventTextLength = 100;
    static QString ErrorText(); // "Ошибка"

    // Reads the dictionary from `path`. When it cannot be read (no file, a
    // folder in its place, no permission, a read error, over the size
    // limit), returns false, puts into *error the message for the engineer,
    // naming the file and the reason, and holds no entries: every lookup
    // then gives its default.
    bool Load(const QString &path, QString *error = nullptr);
    // That message: "Файл расшифровки кодов событий <path> не читается: <reason>".
    static QString LoadFailureMessage(const QString &path, const QString &reason);
    // Why the last Load failed, for a message in another language.
    const FileFailure &LastLoadFailure() const { return lastFailure_; }
    static EventDictionary FromText(const QByteArray &bytes); // for tests and tools

    QString Value(const QString &section, const QString &key) const; // "" when missing
    QString EventText(int code1, int code2) const;
    QString PinName(int input) const;               // [PIN] F%03d, else "IN" + n
    QString ModeRuleName(int mode) const;           // [REJ] F%03d, else "Mode " + n
    QString DestroySourceName(int row) const;       // [SDST] F%03d, else "DESTR" + row
    QString ModeSwitchConditionName(int row) const; // [CHREJ] F%03d, else "CHREJ" + row
    QString OutputTriggerName(int row) const;       // [POUT] F%03d, else "DESTR" + row

private:
    QString NameOr(const char *section, int number, const char *fallback) const;
    QString PlaceholderEntry(const QString &section, int code2) const;

    IniFile ini_;
    FileFailure lastFailure_;
};

// Dictionary keys: "F" + three decimal digits, "H" + two upper-case hex digits.
QString DecimalKey(int value);
QString HexKey(int value);

} // namespace harlix
