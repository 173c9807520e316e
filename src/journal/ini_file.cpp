/*
 * Parses INI text into a table of sections and keys, and puts a failed read into words in two
 * languages. Load takes the bytes from disk and checks them, then they are decoded and parsed line
 * by line. Parsing and lookup fold names through the same helper, so they agree on which names are
 * equal. The object is replaced only after a complete read, so a failed Load leaves its earlier
 * contents in place.
 */
#include "journal/ini_file.h"

#include "journal/text_decoding.h"

#include <QFile>
#include <QFileInfo>
#include <QStringView>

namespace harlix {
namespace {

// Section "[ Pin ]" is stored as "pin", and a lookup of "PIN" folds to the same text.
QString NameKey(QStringView name) { return name.trimmed().toString().toCaseFolded(); }

// The Windows profile reader drops one pair of quotes around a whole value.
QStringView Unquoted(QStringView value)
{
    // The size test keeps a lone quote from counting as both the opening and the closing one.
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

// Why a file could not be opened.
FileFailure OpenFailure(const QString &path, const QFile &file)
{
    // Existence is asked first because a missing file also counts as unreadable and would be
    // reported as a permission problem.
    const QFileInfo info(path);
    if (!info.exists())
        return {FileFailure::Kind::Missing, {}};
    if (info.isDir())
        return {FileFailure::Kind::Folder, {}};
    if (!info.isReadable())
        return {FileFailure::Kind::NoPermission, {}};
    return {FileFailure::Kind::OpenFailed, file.errorString()};
}

// The fixed false lets Load report and return in one statement; a null `failure` just drops the
// reason.
bool Fail(FileFailure *failure, FileFailure what)
{
    if (failure)
        *failure = std::move(what);
    return false;
}

} // namespace

QString FileFailure::Russian() const
{
    switch (kind) {
    case Kind::None:
        return {};
    case Kind::Missing:
        return QStringLiteral("файла нет");
    case Kind::Folder:
        return QStringLiteral("на его месте папка");
    case Kind::NoPermission:
        return QStringLiteral("нет прав на чтение");
    case Kind::OpenFailed:
        return QStringLiteral("не открывается (%1)").arg(systemText);
    case Kind::ReadFailed:
        return QStringLiteral("ошибка чтения (%1)").arg(systemText);
    case Kind::TooLarge:
        return QStringLiteral("он больше %1 байт").arg(limit);
    }
    return {};
}

QString FileFailure::English() const
{
    switch (kind) {
    case Kind::None:
        return {};
    case Kind::Missing:
        return QStringLiteral("there is no such file");
    case Kind::Folder:
        return QStringLiteral("a folder stands in its place");
    case Kind::NoPermission:
        return QStringLiteral("no permission to read it");
    case Kind::OpenFailed:
        return QStringLiteral("it does not open (%1)").arg(systemText);
    case Kind::ReadFailed:
        return QStringLiteral("a read error (%1)").arg(systemText);
    case Kind::TooLarge:
        return QStringLiteral("it is larger than %1 bytes").arg(limit);
    }
    return {};
}

bool IniFile::Load(const QString &path, FileFailure *failure)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Fail(failure, OpenFailure(path, file));
    // Asks for one byte past the limit: 4194304 bytes pass, while a 4194305th proves the file too
    // large without reading the rest.
    const QByteArray bytes = file.read(kMaxFileBytes + 1);
    if (bytes.size() > kMaxFileBytes)
        return Fail(failure, {FileFailure::Kind::TooLarge, {}, kMaxFileBytes});
    // A failed read can return a short or empty array, which would otherwise parse as a valid file
    // with entries missing.
    if (file.error() != QFileDevice::NoError)
        return Fail(failure, {FileFailure::Kind::ReadFailed, file.errorString()});
    *this = FromBytes(bytes);
    return true;
}

IniFile IniFile::FromBytes(const QByteArray &bytes)
{
    return FromText(DecodeWindowsText(bytes));
}

IniFile IniFile::FromText(const QString &text)
{
    IniFile ini;
    // Points into ini.sections_. Adding a section may move the stored ones, but that same step
    // reassigns the pointer.
    Section *current = nullptr;
    for (QStringView line : QStringView(text).tokenize(u'\n')) {
        line = line.trimmed(); // also drops the CR of CRLF line ends
        if (line.isEmpty() || line.front() == u';')
            continue;
        if (line.front() == u'[') {
            const qsizetype close = line.indexOf(u']');
            // A header without "]" clears the pointer, so the keys below it are dropped instead of
            // joining the section before. A repeated header finds the existing section and adds to
            // it.
            current = close > 0 ? &ini.sections_[NameKey(line.mid(1, close - 1))] : nullptr;
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        // Skips keys outside a section, lines without "=" (-1) and lines that start with it (0).
        if (!current || equals <= 0)
            continue;
        const QString key = NameKey(line.left(equals));
        // Trimming comes before unquoting, so blanks inside the quotes survive. The split is at
        // the first "=", so "a=b=c" stores "b=c" under "a".
        if (!key.isEmpty() && !current->contains(key))
            current->insert(key, Unquoted(line.mid(equals + 1).trimmed()).toString());
    }
    return ini;
}

QString IniFile::Value(const QString &section, const QString &key) const
{
    const auto s = sections_.constFind(NameKey(section));
    if (s == sections_.constEnd())
        return {};
    return s->value(NameKey(key));
}

} // namespace harlix
