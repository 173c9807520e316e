#pragma once
// An INI file as the Windows profile reader sees it: names match without
// regard to letter case, blanks around values are dropped, a missing section
// or key reads as the empty text, and the first occurrence of a key wins.

#include <QByteArray>
#include <QHash>
#include <QString>

namespace harlix {

// Why a file could not be read, with the system's own words where it gave
// some; told in the windows' language or the command line's.
struct FileFailure {
    enum class Kind { None, Missing, Folder, NoPermission, OpenFailed, ReadFailed, TooLarge };
    Kind kind = Kind::None;
    QString systemText;
    qint64 limit = 0;   // TooLarge: the size allowed

    QString Russian() const;
    QString English() const;
};

class IniFile {
public:
    // Larger files are refused rather than read: a real dictionary is a few
    // kilobytes, and a stray huge file must not stall the program.
    static constexpr qint64 kMaxFileBytes = 4 * 1024 * 1024;

    // False when the file cannot be read or is too large, with the reason
    // in *failure.
    bool Load(const QString &path, FileFailure *failure = nullptr);
    // Bytes in UTF-8 (with or without BOM), UTF-16LE with BOM, or Windows-1251.
    static IniFile FromBytes(const QByteArray &bytes);
    static IniFile FromText(const QString &text);

    QString Value(const QString &section, const QString &key) const;

private:
    using Section = QHash<QString, QString>;
    QHash<QString, Section> sections_;
};

} // namespace harlix
