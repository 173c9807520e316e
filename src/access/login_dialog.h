#pragma once
// LoginDialog, "Access control": the controller's USB link is locked and wants its
// password. In the controller's start mode it also offers the factory reset.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace harlix {

class UserPrompts;

class LoginDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int ClientWidth = 450;
    static constexpr int ClientHeight = 185;
    // The result when the engineer chose "Reset password" and confirmed it.
    static constexpr int ResetResult = 2;

    // `deviceText`: the main window's device caption; `modeNumber`: bits
    // 1..3 of the controller's mode byte (1 is start mode).
    LoginDialog(UserPrompts &prompts, const QString &deviceText, int modeNumber, QWidget *parent = nullptr);

    QString Password() const;

    // "Reset password": asks first; only OK ends the dialog with ResetResult.
    void OnResetPasswordClicked();

    // Top to bottom; each keeps its design name as objectName (set where
    // it is built).
    QLabel *deviceLine = nullptr;        // "Device <type> found!"
    QLabel *modeLine = nullptr;          // "Mode: <mode>"
    QLabel *warningLine = nullptr;       // "Unauthorized access"
    QLabel *passwordCaption = nullptr;
    QLineEdit *passwordEdit = nullptr;
    QPushButton *okButton = nullptr;
    QPushButton *cancelButton = nullptr;
    QPushButton *resetButton = nullptr;  // "Reset password", start mode only

private:
    UserPrompts &prompts_;
};

} // namespace harlix
