#pragma once
// An INI file as the Windows profile reader sees it: names match without
// regard to letter case, blanks around values are dropped, a missing section
// or key reads as the empty text, and the first occurrence of a key wins.

#include <QByteArray>
#include <QHash>
#include <QString>

namespace harlix {

class IniFile {
public:
    // Larger files are refused rather than read: a real dictionary is a few
    // kilobytes, and a stray huge file must not stall the program.
    static constexpr qint64 kMaxFileBytes = 4 * 1024 * 1024;

    // False when the file cannot be read or is too large, with the reason
    // in *reason (a phrase for a message that names the file).
    bool Load(const QString &path, QString *reason = nullptr);
    // Bytes in UTF-8 (with or without BOM), UTF-16LE with BOM, or Windows-1251.
    static IniFile FromBytes(const QByteArray &bytes);
    static IniFile FromText(const QString &text);

    QString Value(const QString &section, const QString &key) const;

private:
    using Section = QHash<QString, QString>;
    QHash<QString, Section> sections_;
};

} // namespace harlix
