#include "core/user_prompts.h"

#include <QCoreApplication>
#include <QDialog>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTimer>

namespace harlix {

QString ErrorCaption()
{
    return QCoreApplication::translate("harlix::UserPrompts", "Error");
}

QString WarningCaption()
{
    return QCoreApplication::translate("harlix::UserPrompts", "Warning");
}

QString DisplayText(const QString &text)
{
    // The two-character breaks are tried before the lone CR, so CR LF becomes one LF and not two;
    // a lone LF needs no replacing.
    static const QRegularExpression lineBreak(QStringLiteral("\n\r|\r\n|\r"));
    QString shown = text;
    return shown.replace(lineBreak, QStringLiteral("\n"));
}

std::unique_ptr<QMessageBox> WidgetPrompts::MakeErrorBox(const QString &text, const QString &caption) const
{
    auto box = std::make_unique<QMessageBox>(QMessageBox::Critical, caption, DisplayText(text),
                                             QMessageBox::Ok, parent_.data());
    box->setTextFormat(Qt::PlainText);
    return box;
}

std::unique_ptr<QMessageBox> WidgetPrompts::MakeConfirmBox(const QString &text, const QString &caption,
                                                           DefaultAnswer defaultAnswer) const
{
    auto box = std::make_unique<QMessageBox>(QMessageBox::Warning, caption, DisplayText(text),
                                             QMessageBox::Ok | QMessageBox::Cancel, parent_.data());
    box->setTextFormat(Qt::PlainText);
    box->setDefaultButton(defaultAnswer == DefaultAnswer::Ok ? QMessageBox::Ok : QMessageBox::Cancel);
    // Escape answers Cancel even when the default button is OK.
    box->setEscapeButton(QMessageBox::Cancel);
    return box;
}

void WidgetPrompts::ShowError(const QString &text, const QString &caption)
{
    MakeErrorBox(text, caption)->exec();
}

bool WidgetPrompts::Confirm(const QString &text, const QString &caption, DefaultAnswer defaultAnswer)
{
    const auto box = MakeConfirmBox(text, caption, defaultAnswer);
    box->exec();
    return box->clickedButton() == box->button(QMessageBox::Ok);
}

TimedAnswer WidgetPrompts::AskTimed(const QString &text, int timeoutMs, const QString &caption)
{
    const auto box = MakeConfirmBox(text, caption);
    box->setWindowFlag(Qt::WindowStaysOnTopHint);

    bool timedOut = false;
    QTimer expiry;
    expiry.setSingleShot(true);
    // The timer fires inside the event loop that exec runs. It is local, so it is gone once the
    // function returns.
    QObject::connect(&expiry, &QTimer::timeout, box.get(), [&] {
        timedOut = true;
        box->done(QMessageBox::Cancel);
    });
    expiry.start(timeoutMs);
    box->exec();

    // The flag is tested first: expiry closes the box with the same Cancel code as the button, and
    // only the flag tells them apart.
    if (timedOut)
        return TimedAnswer::TimedOut;
    return box->clickedButton() == box->button(QMessageBox::Ok) ? TimedAnswer::Ok : TimedAnswer::Cancel;
}

int WidgetPrompts::RunModal(QDialog &dialog)
{
    return dialog.exec();
}

} // namespace harlix
