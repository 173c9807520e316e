#include "journal/event_dictionary.h"

#include <algorithm>

namespace harlix {

namespace {
const QString kEvents = QStringLiteral("EVNT");

// NAME and the event's own text, read as one text without joining them:
// NAME may be long, and a shown text keeps only its first 100 characters.
class JoinedText {
public:
    JoinedText(QStringView head, QStringView tail) : head_(head), tail_(tail) {}

    qsizetype Size() const { return head_.size() + tail_.size(); }

    // Where `needle` (one or two characters) first starts at or after
    // `from` and before `limit`; -1 when it does not.
    qsizetype Find(QStringView needle, qsizetype from, qsizetype limit) const
    {
        limit = std::min(limit, Size());
        const qsizetype reach = needle.size() - 1;   // characters a match runs on past its start
        if (from < head_.size()) {
            const qsizetype at = head_.first(std::min(head_.size(), limit + reach)).indexOf(needle, from);
            if (at >= 0)
                return at;
            const qsizetype join = head_.size() - 1;
            if (reach == 1 && join >= from && join < limit && !tail_.isEmpty() && head_.back() == needle.front()
                && tail_.front() == needle.back())
                return join;
        }
        const qsizetype tailFrom = std::max<qsizetype>(0, from - head_.size());
        const qsizetype tailEnd = std::min(tail_.size(), limit - head_.size() + reach);
        if (tailEnd <= tailFrom)
            return -1;
        const qsizetype at = tail_.first(tailEnd).indexOf(needle, tailFrom);
        return at >= 0 ? head_.size() + at : -1;
    }
    qsizetype Find(QStringView needle, qsizetype from = 0) const { return Find(needle, from, Size()); }

    // The characters from `from` on, at most `count` of them.
    QString Mid(qsizetype from, qsizetype count) const
    {
        if (count <= 0)
            return {};   // a negative count would mean "all the rest" to Qt
        QString out = head_.mid(std::min(from, head_.size()), count).toString();
        out += tail_.mid(std::max<qsizetype>(0, from - head_.size()), count - out.size());
        return out;
    }

private:
    QStringView head_, tail_;
};
} // namespace

QString DecimalKey(int value) { return QStringLiteral("F%1").arg(value, 3, 10, QLatin1Char('0')); }

QString HexKey(int value) { return QStringLiteral("H%1").arg(value, 2, 16, QLatin1Char('0')).toUpper(); }

QString EventDictionary::ErrorText() { return QStringLiteral("Ошибка"); }

bool EventDictionary::Load(const QString &path, QString *error)
{
    IniFile ini;
    lastFailure_ = {};
    const bool loaded = ini.Load(path, &lastFailure_);
    ini_ = std::move(ini);
    if (!loaded && error)
        *error = LoadFailureMessage(path, lastFailure_.Russian());
    return loaded;
}

QString EventDictionary::LoadFailureMessage(const QString &path, const QString &reason)
{
    return QStringLiteral("Файл расшифровки кодов событий %1 не читается: %2").arg(path, reason);
}

EventDictionary EventDictionary::FromText(const QByteArray &bytes)
{
    EventDictionary dictionary;
    dictionary.ini_ = IniFile::FromBytes(bytes);
    return dictionary;
}

QString EventDictionary::Value(const QString &section, const QString &key) const
{
    return ini_.Value(section, key);
}

// The text is NAME and the event's own text, "##" replaced by code2 (and
// all after it dropped), or else the first "@SECTION@" by its entry; then
// cut to 100 characters. Only what the cut keeps is built, so the cost does
// not grow with the length of a dictionary value.
QString EventDictionary::EventText(int code1, int code2) const
{
    const QString prefix = Value(kEvents, QStringLiteral("NAME"));
    if (prefix.isEmpty())
        return ErrorText();
    const QString own = Value(kEvents, HexKey(code1));
    const JoinedText text(prefix, own);
    constexpr qsizetype cut = kMaxEventTextLength;
    const QStringView hashes = u"##";

    if (const qsizetype at = text.Find(hashes, 0, cut); at >= 0)
        return (text.Mid(0, at) + QString::number(code2)).left(cut);
    // Any "##" or "@" from the cut on changes nothing the cut keeps, except
    // that a "##" anywhere rules out a placeholder that opens before it.
    const qsizetype open = text.Find(u"@", 0, cut);
    if (open < 0 || text.Find(hashes, cut) >= 0)
        return text.Mid(0, cut);
    const qsizetype close = text.Find(u"@", open + 1);
    if (close < 0)
        return text.Mid(0, cut);
    QString out = text.Mid(0, open) + PlaceholderEntry(text.Mid(open + 1, close - open - 1), code2);
    out += text.Mid(close + 1, cut - out.size());
    return out.left(cut);
}

QString EventDictionary::PlaceholderEntry(const QString &section, int code2) const
{
    const QString type = Value(section, QStringLiteral("Type"));
    if (type == QLatin1String("F"))
        return Value(section, QStringLiteral("Name")) + Value(section, DecimalKey(code2));
    if (type == QLatin1String("H"))
        return Value(section, HexKey(code2));
    return section;
}

QString EventDictionary::NameOr(const char *section, int number, const char *fallback) const
{
    const QString name = Value(QLatin1String(section), DecimalKey(number));
    return name.isEmpty() ? QLatin1String(fallback) + QString::number(number) : name;
}

QString EventDictionary::PinName(int input) const { return NameOr("PIN", input, "IN"); }
QString EventDictionary::ModeRuleName(int mode) const { return NameOr("REJ", mode, "Mode "); }
QString EventDictionary::DestroySourceName(int row) const { return NameOr("SDST", row, "DESTR"); }
QString EventDictionary::ModeSwitchConditionName(int row) const { return NameOr("CHREJ", row, "CHREJ"); }
QString EventDictionary::OutputTriggerName(int row) const { return NameOr("POUT", row, "DESTR"); }

} // namespace harlix
