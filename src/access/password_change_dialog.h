#pragma once
// PasswordChangeDialog, "Set new password": the current password and the new one twice.
// "Set New password" is offered only for a well-formed change; the new
// password takes only English letters and digits.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace harlix {

class PasswordChangeDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int ClientWidth = 504;
    static constexpr int ClientHeight = 313;
    static constexpr int NewPasswordMinimum = 6;
    static constexpr int NewPasswordMaximum = 10;

    explicit PasswordChangeDialog(QWidget *parent = nullptr);

    QString OldPassword() const;
    QString NewPassword() const;

    // Any change in the three edits: "Set New password" is enabled exactly
    // when the old password is there and both new entries agree on at
    // least six characters (letter case counts).
    void Edit1Change();

    // The characters Edit2 and Edit3 keep, typed or pasted: Backspace and
    // ASCII letters and digits.
    static bool Edit3KeyPress(QChar key);

    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label4 = nullptr;
    QLabel *Label5 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QLineEdit *Edit2 = nullptr;
    QLineEdit *Edit3 = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;
};

} // namespace harlix
