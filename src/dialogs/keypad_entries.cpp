#include "dialogs/keypad_entries.h"

#include "core/startup_messages.h"

#include <QCoreApplication>

namespace harlix {

std::optional<QString> DoorTimeoutProblem(const QString &field, const QString &text)
{
    // What does not fit is refused rather than cut to its low 8 bits.
    bool number = false;
    // Empty text fails to convert and gets the "not filled in" message; "300" converts but exceeds
    // 255 and gets the "too large" one.
    const int seconds = text.toInt(&number);
    QString problem;
    if (!number)
        problem = QStringLiteral("Поле \"%1\" не заполнено.").arg(field);
    else if (seconds > MaxDoorTimeout)
        problem = QStringLiteral("Значение %1 в поле \"%2\" слишком велико.").arg(text, field);
    if (problem.isEmpty())
        return std::nullopt;
    return startup_message::TwoLines(problem,
                                     QStringLiteral("Введите число секунд от 0 до %1.").arg(MaxDoorTimeout));
}

NewCodeData EncodeNewCode(int which, const QString &digits)
{
    // Starts as all zeros, so a short code is padded: code 1 with "123" gives 1, '1', '2', '3' and
    // seven zero bytes.
    NewCodeData data{};
    data[0] = static_cast<std::uint8_t>(which);
    for (int i = 0; i < digits.size() && i + 1 < int(data.size()); ++i)
        data[i + 1] = static_cast<std::uint8_t>(digits[i].unicode());
    return data;
}

QString NewCodeQuestion(int which, const QString &digits)
{
    return QCoreApplication::translate("harlix::KeypadEditor", "Set code %1 to <%2> ?")
        .arg(QString::number(which), digits);
}

OptionsData EncodeOptions(int typeIndex, int guardSeconds, int activateSeconds)
{
    // The casts keep the low 8 bits only: 256 seconds would go out as 0.
    return {static_cast<std::uint8_t>(typeIndex + 1), static_cast<std::uint8_t>(guardSeconds),
            static_cast<std::uint8_t>(activateSeconds)};
}

QString OptionsQuestion(int typeIndex, const QString &guardText, const QString &activateText)
{
    // One whole sentence for each type, so a translation can put the type's
    // word in the form its sentence needs.
    const char *question =
        typeIndex == 1
            ? QT_TRANSLATE_NOOP("harlix::KeypadEditor", "Set keyboard type to <Indoor>, \"go to guard\" timer to <%1>, "
                                                        "\"do activation\" timer to <%2> second?")
            : QT_TRANSLATE_NOOP("harlix::KeypadEditor", "Set keyboard type to <Outdoor>, \"go to guard\" timer to <%1>, "
                                                        "\"do activation\" timer to <%2> second?");
    return QCoreApplication::translate("harlix::KeypadEditor", question).arg(guardText, activateText);
}

} // namespace harlix
