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
    void OnPasswordsEdited();

    // The characters the new password's two edits keep, typed or pasted:
    // Backspace and ASCII letters and digits.
    static bool KeepsCharacter(QChar key);

    // Top to bottom; each keeps its design name as objectName (set where
    // it is built).
    QLabel *titleLine = nullptr;         // "Set NEW password"
    QLabel *oldPasswordCaption = nullptr;
    QLineEdit *oldPasswordEdit = nullptr;
    QLabel *ruleLine = nullptr;          // what a new password may hold
    QLabel *newPasswordCaption = nullptr;
    QLineEdit *newPasswordEdit = nullptr;
    QLabel *repeatCaption = nullptr;
    QLineEdit *repeatEdit = nullptr;
    QPushButton *cancelButton = nullptr;
    QPushButton *setButton = nullptr;    // "Set New password"
};

} // namespace harlix
