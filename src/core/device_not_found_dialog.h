#pragma once
// DeviceNotFoundDialog, "DEVICE NOT FOUND": offered while no controller answers. Rescan
// accepts (try again), Cancel or the close box rejects (end the program).

#include <QByteArray>
#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

namespace harlix {

// "Found WRONG version <version>. Need version 008.50"; empty when no
// controller was refused for its firmware. In English, as the runs without
// a window report it.
QString WrongVersionText(const QByteArray &version);
// The same sentence as the window shows it, in the window's language.
QString ShownWrongVersionText(const QByteArray &version);

class DeviceNotFoundDialog : public QDialog {
    Q_OBJECT
public:
    explicit DeviceNotFoundDialog(QWidget *parent = nullptr);

    // The red line under the title.
    void SetVersionText(const QString &text);
    // Why a bridge could not be opened and what to do about it, on a line of
    // its own above the buttons; the window grows to hold it.
    void SetProblemText(const QString &text);

private:
    QLabel *versionLine_;
    QLabel *problemLine_;
    QPushButton *cancelButton_ = nullptr;   // "Cancel"
    QPushButton *rescanButton_ = nullptr;   // "Rescan"
};

} // namespace harlix
