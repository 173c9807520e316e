#pragma once
// The controller's verdicts on a password request, as the engineer reads
// them. Each is two lines joined by LF CR, the line break of the program's
// Russian messages (shown through DisplayText). Those already in Russian
// read the same in both languages; the others speak the window's language.

#include <QCoreApplication>
#include <QString>

#include <cstdint>

namespace harlix::password_message {

// 0x12: the factory password is set again.
inline QString FactoryPasswordSet()
{
    return QStringLiteral("Установлен заводской пароль.\n\rПодробнее см. паспорт на изделие.");
}

// 0x14: the new password holds; the session ends.
inline QString PasswordChanged()
{
    return QStringLiteral("Новый пароль USB доступа успешно установлен.\n\r"
                          "Текущий пароль недействителен, сессия будет закрыта.");
}

// 0x15: the controller refused the change.
inline QString PasswordNotChanged()
{
    return QStringLiteral("Смена пароля USB доступа не произведена.\n\r"
                          "Возможно, введен неверно текущий пароль.");
}

// "Reset password" in the login dialog asks first.
inline QString ResetToDefaultQuestion()
{
    return QCoreApplication::translate("harlix::password_message", "Reset password to default?");
}

// The reset's reply was lost: whether it ran cannot be read from the
// controller, and it is not sent twice on a guess.
inline QString ResetNotConfirmed()
{
    return QCoreApplication::translate("harlix::password_message",
                                       "The controller did not confirm the password reset, and it was not sent "
                                       "again. Log in with the factory password; press \"Reset password\" again "
                                       "only if it is refused.");
}

// The controller did not answer who it is before the reset.
inline QString ResetNotSent()
{
    return QCoreApplication::translate("harlix::password_message",
                                       "The controller did not answer; the password reset was not sent.");
}

} // namespace harlix::password_message
