#include "journal/event_dictionary.h"

namespace harlix {

namespace {
const QString kEvents = QStringLiteral("EVNT");
} // namespace

QString DecimalKey(int value) { return QStringLiteral("F%1").arg(value, 3, 10, QLatin1Char('0')); }

QString HexKey(int value) { return QStringLiteral("H%1").arg(value, 2, 16, QLatin1Char('0')).toUpper(); }

QString EventDictionary::ErrorText() { return QStringLiteral("Ошибка"); }

bool EventDictionary::Load(const QString &path, QString *error)
{
    IniFile ini;
    QString reason;
    const bool loaded = ini.Load(path, &reason);
    ini_ = std::move(ini);
    if (!loaded && error)
        *error = LoadFailureMessage(path, reason);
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

QString EventDictionary::EventText(int code1, int code2) const
{
    const QString prefix = Value(kEvents, QStringLiteral("NAME"));
    if (prefix.isEmpty())
        return ErrorText();
    QString text = prefix + Value(kEvents, HexKey(code1));

    const qsizetype hashes = text.indexOf(QLatin1String("##"));
    if (hashes >= 0) {
        text.truncate(hashes);
        text += QString::number(code2);
    } else if (const qsizetype open = text.indexOf(u'@'); open >= 0) {
        const qsizetype close = text.indexOf(u'@', open + 1);
        if (close > open) {
            const QString section = text.mid(open + 1, close - open - 1);
            text.remove(open, close - open + 1);
            text.insert(open, PlaceholderEntry(section, code2));
        }
    }
    return text.left(kMaxEventTextLength);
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
