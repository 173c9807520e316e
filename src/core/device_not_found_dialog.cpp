/*
 * Builds the window shown when no controller is found and composes its wrong-version sentence, in
 * English or in the window's language. The layout is fixed in pixels, so the two variable texts
 * are fitted in different ways: the version line shrinks its font to stay in its box, while the
 * problem line wraps and pushes the buttons and the window's lower edge down. The buttons end the
 * dialog through accept and reject, which is all the caller needs to read.
 */
#include "core/device_not_found_dialog.h"

#include "link/identity.h"
#include "status/colours.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

namespace harlix {

namespace {

constexpr int VersionTextPixels = 15;
constexpr int MinimumPixelSize = 9;

// Sized in pixels, not points, so the text keeps its proportion to the fixed pixel positions
// whatever the screen's font resolution.
QFont TahomaBold(int pixelSize)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setBold(true);
    font.setPixelSize(pixelSize);
    return font;
}

QPushButton *AddButton(QDialog &dialog, const char *name, const QString &caption, QPoint at)
{
    auto *button = new QPushButton(caption, &dialog);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(QRect(at, QSize(75, 25)));
    return button;
}

// The macro only marks the sentence for translation and leaves the English literal as it is.
// WrongVersionText uses that literal directly, and ShownWrongVersionText looks it up with tr at
// the time of the call.
constexpr const char *WrongVersion =
    QT_TRANSLATE_NOOP("harlix::DeviceNotFoundDialog", "Found WRONG version %1. Need version %2");

QString WrongVersionIn(const QString &sentence, const QByteArray &version)
{
    if (version.isEmpty())
        return {};
    // One pass over both: a version from the wire may itself hold a "%2".
    return sentence.arg(QString::fromLatin1(version), QString::fromLatin1(RequiredFirmware));
}

} // namespace

QString WrongVersionText(const QByteArray &version)
{
    return WrongVersionIn(QString::fromLatin1(WrongVersion), version);
}

QString ShownWrongVersionText(const QByteArray &version)
{
    return WrongVersionIn(DeviceNotFoundDialog::tr(WrongVersion), version);
}

DeviceNotFoundDialog::DeviceNotFoundDialog(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                          | Qt::MSWindowsFixedSizeDialogHint),
      versionLine_(new QLabel(this)), problemLine_(new QLabel(this))
{
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(tr("Error"));
    setFixedSize(431, 140);

    auto *title = new QLabel(tr("DEVICE NOT FOUND"), this);
    title->setObjectName(QStringLiteral("Label1"));
    title->setFont(TahomaBold(16));
    title->move(134, 16);
    title->adjustSize();

    versionLine_->setObjectName(QStringLiteral("Label2"));
    versionLine_->setGeometry(8, 48, 415, 18);
    versionLine_->setAlignment(Qt::AlignCenter);
    versionLine_->setTextFormat(Qt::PlainText);   // the version comes from the controller
    versionLine_->setFont(TahomaBold(VersionTextPixels));
    QPalette red = versionLine_->palette();
    red.setColor(QPalette::WindowText, QColor(colour::Red));
    versionLine_->setPalette(red);

    problemLine_->setObjectName(QStringLiteral("Label3"));
    problemLine_->setTextFormat(Qt::PlainText);
    problemLine_->setWordWrap(true);
    problemLine_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    problemLine_->setFont(TahomaBold(11));
    // Hidden until SetProblemText gets a text; the buttons' design position leaves no room for
    // this line.
    problemLine_->hide();

    cancelButton_ = AddButton(*this, "Button1", tr("Cancel"), {50, 88});
    rescanButton_ = AddButton(*this, "Button2", tr("Rescan"), {306, 88});
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
    connect(rescanButton_, &QPushButton::clicked, this, &QDialog::accept);
    // Enter looks again; ending the program takes a deliberate Cancel.
    rescanButton_->setDefault(true);
    rescanButton_->setFocus();
}

void DeviceNotFoundDialog::SetVersionText(const QString &text)
{
    // Where Tahoma is missing a wider face stands in; the line keeps its
    // fixed box, so the font gives way rather than the text being cut off.
    QFont font = TahomaBold(VersionTextPixels);
    // Goes down from 15 pixels one at a time and stops at 9, where the text is set even if it is
    // still too wide. Starting from 15 on each call lets a short text after a long one be large
    // again.
    while (font.pixelSize() > MinimumPixelSize
           && QFontMetrics(font).horizontalAdvance(text) > versionLine_->width())
        font.setPixelSize(font.pixelSize() - 1);
    versionLine_->setFont(font);
    versionLine_->setText(text);
}

void DeviceNotFoundDialog::SetProblemText(const QString &text)
{
    problemLine_->setText(text);
    problemLine_->setVisible(!text.isEmpty());
    if (text.isEmpty())
        return;
    constexpr int Top = 72, Gap = 8;
    // A wrapped label's height depends on its width, so it is asked for the same 415 pixels the
    // label is then given.
    const int height = problemLine_->heightForWidth(415);
    problemLine_->setGeometry(8, Top, 415, height);
    // How far the buttons must move from their design top of 88 to clear the text by the gap. A
    // text 28 pixels high gives 72 + 28 + 8 - 88 = 20: buttons at 108, window 160 high. Counting
    // from the design values, not the current ones, keeps repeated texts from adding up.
    const int shift = Top + height + Gap - 88;
    for (QPushButton *button : {cancelButton_, rescanButton_})
        button->move(button->x(), 88 + shift);
    setFixedSize(431, 140 + shift);
}

} // namespace harlix
