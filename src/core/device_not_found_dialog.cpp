#include "core/device_not_found_dialog.h"

#include "link/identity.h"
#include "status/colours.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

namespace harlix {

namespace {

constexpr int Label2PixelSize = 15;
constexpr int MinimumPixelSize = 9;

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

} // namespace

QString WrongVersionText(const QByteArray &version)
{
    if (version.isEmpty())
        return {};
    return QStringLiteral("Found WRONG version ") + QString::fromLatin1(version)
        + QStringLiteral(". Need version ") + QString::fromLatin1(RequiredFirmware);
}

DeviceNotFoundDialog::DeviceNotFoundDialog(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                          | Qt::MSWindowsFixedSizeDialogHint),
      label2_(new QLabel(this)), label3_(new QLabel(this))
{
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(QStringLiteral("Error"));
    setFixedSize(431, 140);

    auto *label1 = new QLabel(QStringLiteral("DEVICE NOT FOUND"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setFont(TahomaBold(16));
    label1->move(134, 16);
    label1->adjustSize();

    label2_->setObjectName(QStringLiteral("Label2"));
    label2_->setGeometry(8, 48, 415, 18);
    label2_->setAlignment(Qt::AlignCenter);
    label2_->setTextFormat(Qt::PlainText);   // the version comes from the controller
    label2_->setFont(TahomaBold(Label2PixelSize));
    QPalette red = label2_->palette();
    red.setColor(QPalette::WindowText, QColor(colour::Red));
    label2_->setPalette(red);

    label3_->setObjectName(QStringLiteral("Label3"));
    label3_->setTextFormat(Qt::PlainText);
    label3_->setWordWrap(true);
    label3_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label3_->setFont(TahomaBold(11));
    label3_->hide();

    button1_ = AddButton(*this, "Button1", QStringLiteral("Cancel"), {50, 88});
    button2_ = AddButton(*this, "Button2", QStringLiteral("Rescan"), {306, 88});
    connect(button1_, &QPushButton::clicked, this, &QDialog::reject);
    connect(button2_, &QPushButton::clicked, this, &QDialog::accept);
    // Enter looks again; ending the program takes a deliberate Cancel.
    button2_->setDefault(true);
    button2_->setFocus();
}

void DeviceNotFoundDialog::SetVersionText(const QString &text)
{
    // Where Tahoma is missing a wider face stands in; the line keeps its
    // fixed box, so the font gives way rather than the text being cut off.
    QFont font = TahomaBold(Label2PixelSize);
    while (font.pixelSize() > MinimumPixelSize
           && QFontMetrics(font).horizontalAdvance(text) > label2_->width())
        font.setPixelSize(font.pixelSize() - 1);
    label2_->setFont(font);
    label2_->setText(text);
}

void DeviceNotFoundDialog::SetProblemText(const QString &text)
{
    label3_->setText(text);
    label3_->setVisible(!text.isEmpty());
    if (text.isEmpty())
        return;
    constexpr int Top = 72, Gap = 8;
    const int height = label3_->heightForWidth(415);
    label3_->setGeometry(8, Top, 415, height);
    const int shift = Top + height + Gap - 88;
    for (QPushButton *button : {button1_, button2_})
        button->move(button->x(), 88 + shift);
    setFixedSize(431, 140 + shift);
}

} // namespace harlix
