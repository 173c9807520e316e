// Event texts from any dictionary: the first two input bytes are code1 and
// code2, the rest is the dictionary file. The text must be the one the rule
// gives when followed step by step (join NAME and the event's text, replace
// "##" or the first "@SECTION@", cut to 100 characters), whatever the
// shortcuts of the real computation.

#include "journal/event_dictionary.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

using namespace harlix;

namespace {

QString RuleByRule(const EventDictionary &dictionary, int code1, int code2)
{
    const QString name = dictionary.Value(QStringLiteral("EVNT"), QStringLiteral("NAME"));
    if (name.isEmpty())
        return EventDictionary::ErrorText();
    QString text = name + dictionary.Value(QStringLiteral("EVNT"), HexKey(code1));
    if (const qsizetype hashes = text.indexOf(QLatin1String("##")); hashes >= 0) {
        text.truncate(hashes);
        text += QString::number(code2);
    } else if (const qsizetype open = text.indexOf(u'@'); open >= 0) {
        if (const qsizetype close = text.indexOf(u'@', open + 1); close > open) {
            const QString section = text.mid(open + 1, close - open - 1);
            const QString type = dictionary.Value(section, QStringLiteral("Type"));
            QString entry = section;
            if (type == QLatin1String("F"))
                entry = dictionary.Value(section, QStringLiteral("Name")) + dictionary.Value(section, DecimalKey(code2));
            else if (type == QLatin1String("H"))
                entry = dictionary.Value(section, HexKey(code2));
            text.replace(open, close - open + 1, entry);
        }
    }
    return text.left(EventDictionary::kMaxEventTextLength);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 2)
        return 0;
    const EventDictionary dictionary =
        EventDictionary::FromText(QByteArray(reinterpret_cast<const char *>(data) + 2, static_cast<qsizetype>(size - 2)));
    const QString text = dictionary.EventText(data[0], data[1]);
    if (text != RuleByRule(dictionary, data[0], data[1]) || text.size() > EventDictionary::kMaxEventTextLength)
        __builtin_trap();
    (void)dictionary.PinName(data[1] % 128);
    (void)dictionary.ModeRuleName(data[1] % 6);
    return 0;
}
