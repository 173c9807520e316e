/*
 * Checks the engineer's entries, words the questions to confirm them and packs them into the bytes
 * of a command. The functions keep no state and do not call each other: packing repeats none of
 * the checks, so a time-out has to pass DoorTimeoutProblem before EncodeOptions gets it.
 */
#include "dialogs/keypad_entries.h"

#include "core/startup_messages.h"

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
    return QStringLiteral("Set code ") + QString::number(which) + QStringLiteral(" to <") + digits
           + QStringLiteral("> ?");
}

OptionsData EncodeOptions(int typeIndex, int guardSeconds, int activateSeconds)
{
    // The casts keep the low 8 bits only: 256 seconds would go out as 0.
    return {static_cast<std::uint8_t>(typeIndex + 1), static_cast<std::uint8_t>(guardSeconds),
            static_cast<std::uint8_t>(activateSeconds)};
}

QString OptionsQuestion(int typeIndex, const QString &guardText, const QString &activateText)
{
    return QStringLiteral("Set keyboard type to <")
           + (typeIndex == 1 ? QStringLiteral("Indoor") : QStringLiteral("Outdoor"))
           + QStringLiteral(">, \"go to guard\" timer to <") + guardText
           + QStringLiteral(">, \"do activation\" timer to <") + activateText + QStringLiteral("> second?");
}

} // namespace harlix
