#include "dialogs/editor_widgets.h"

#include "core/dialog_controls.h"
#include "status/colours.h"
#include "status/screen_fit.h"

#include "dialogs/dialog_frame.h"
#include "status/window_layout.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScreen>

namespace harlix {

namespace {

constexpr int RadioTop = 18;
constexpr int RadioPitch = 22;

void Place(QWidget *widget, const QRect &geometry)
{
    // A size with either side at 0 or less counts as empty: only the position is used, and the
    // widget is fitted to its contents in the font it has at this moment.
    if (geometry.size().isEmpty()) {
        widget->move(geometry.topLeft());
        widget->adjustSize();
    } else {
        widget->setGeometry(geometry);
    }
}

template <typename W>
W *Named(W *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QString LabelName(const QString &editName)
{
    // AddLabeledEdit() and EditLabelOf() both build the name here and must agree: an edit "Edit1"
    // has the label "Edit1Label".
    return editName + QStringLiteral("Label");
}

} // namespace

void SetUpEditorWindow(QDialog &dialog, const char *name, const QString &caption, QSize size)
{
    dialog.setObjectName(QString::fromLatin1(name));
    dialog.setWindowFlags(BorderWithoutSystemButtons);
    dialog.setWindowTitle(caption);
    dialog.setFixedSize(size);
    dialog.setFont(WindowFont(DefaultFontPixels));
    EnterPressesFocusedButton(dialog);
}

void CentreOnScreen(QWidget &window)
{
    const QScreen *screen = window.screen();
    if (!screen)
        return;
    const QRect frame = window.frameGeometry();
    // Shifts the window by the distance from its present frame corner to the wanted one, so
    // caption and border count in the centring.
    window.move(window.pos() + CentredTopLeft(frame, screen->availableGeometry()) - frame.topLeft());
}

QFrame *AddPanel(QWidget *parent, const char *name, const QRect &geometry)
{
    auto *panel = Named(new QFrame(parent), name);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(1);
    panel->setAutoFillBackground(true);   // panels laid over others hide them
    panel->setGeometry(geometry);
    return panel;
}

QLabel *AddLabel(QWidget *parent, const char *name, const QString &caption, const QRect &geometry)
{
    auto *label = Named(new QLabel(caption, parent), name);
    label->setTextFormat(Qt::PlainText);
    Place(label, geometry);
    return label;
}

QLabel *AddAutocloseLabels(QWidget *bar, QPoint captionAt, const QRect &secondsPlace)
{
    // The bar may be disabled while an edit view is open; the caption keeps its look.
    KeepLookWhenDisabled(AddLabel(bar, "Label7", QCoreApplication::translate("harlix::EditorDialog", "Autoclose"),
                                  QRect(captionAt, QSize(0, 0))));
    QLabel *seconds = AddLabel(bar, "Label8", QStringLiteral("0"), secondsPlace);
    seconds->setFont(WindowFont(13, true));
    SetTextColour(seconds, QColor::fromRgb(colour::Maroon));
    return seconds;
}

QPushButton *AddButton(QWidget *parent, const char *name, const QString &caption, const QRect &geometry)
{
    auto *button = Named(new QPushButton(caption, parent), name);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in an edit would
    // then click one of them.
    button->setAutoDefault(false);
    Place(button, geometry);
    return button;
}

QCheckBox *AddCheckBox(QWidget *parent, const char *name, const QString &caption, const QRect &geometry)
{
    auto *check = Named(new QCheckBox(caption, parent), name);
    Place(check, geometry);
    return check;
}

QLineEdit *AddEdit(QWidget *parent, const char *name, const QRect &geometry)
{
    auto *edit = Named(new QLineEdit(parent), name);
    edit->setGeometry(geometry);
    return edit;
}

QLineEdit *AddLabeledEdit(QWidget *parent, const char *name, const QString &label, const QRect &geometry, int gap)
{
    QLineEdit *edit = AddEdit(parent, name, geometry);
    auto *caption = new QLabel(label, parent);
    caption->setObjectName(LabelName(edit->objectName()));
    caption->setTextFormat(Qt::PlainText);
    caption->adjustSize();
    // The caption ends at the gap and is centred on the edit's height: with the edit at left 100,
    // gap 4 and a caption 40 wide, it starts at 56; 13 high beside an edit of 21, it sits 4 below
    // the edit's top.
    caption->move(geometry.left() - gap - caption->width(), geometry.top() + (geometry.height() - caption->height()) / 2);
    caption->setBuddy(edit);
    return edit;
}

QLabel *EditLabelOf(const QLineEdit *edit)
{
    // Looks only among the direct children of the edit's parent; the result is null for an edit
    // that was added without a label.
    return edit->parentWidget()->findChild<QLabel *>(LabelName(edit->objectName()), Qt::FindDirectChildrenOnly);
}

void AcceptDigitsOnly(QLineEdit *edit, int maxDigits)
{
    edit->setMaxLength(maxDigits);
    // The pattern also matches an empty text, so whoever reads the field must expect one. Text set
    // from code with setText() is not held back by the validator.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
}

RadioGroup::RadioGroup(QWidget *parent, const char *name, const QString &caption, const QStringList &items,
                       const QRect &geometry)
    : QGroupBox(caption, parent), buttons_(new QButtonGroup(this))
{
    setObjectName(QString::fromLatin1(name));
    setGeometry(geometry);
    for (int i = 0; i < items.size(); ++i) {
        auto *radio = new QRadioButton(items[i], this);
        radio->setObjectName(objectName() + QStringLiteral("Item%1").arg(i));
        // Item 0 stands at 18, item 2 at 18 + 2 * 22 = 62 from the top of the group.
        radio->move(10, RadioTop + i * RadioPitch);
        radio->adjustSize();
        // The item's index is its button id, which lets CheckedItem() and CheckItem() work without
        // a table; checkedId() is -1 when nothing is checked.
        buttons_->addButton(radio, i);
    }
}

int RadioGroup::CheckedItem() const
{
    return buttons_->checkedId();
}

void RadioGroup::CheckItem(int index)
{
    if (QAbstractButton *radio = buttons_->button(index)) {
        radio->setChecked(true);
        return;
    }
    // An exclusive group never unchecks its last checked button by itself.
    buttons_->setExclusive(false);
    for (QAbstractButton *radio : buttons_->buttons())
        radio->setChecked(false);
    // Must be switched on again, or several items could be checked at once from then on.
    buttons_->setExclusive(true);
}

void SetTextColour(QWidget *widget, QColor colour)
{
    QPalette palette = widget->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        // Labels and check boxes draw with WindowText, edits with Text; setting both lets one
        // function serve them all.
        palette.setColor(group, QPalette::WindowText, colour);
        palette.setColor(group, QPalette::Text, colour);
    }
    widget->setPalette(palette);
}

QColor TextColour(const QWidget *widget)
{
    // Text is read even for a label: SetTextColour() gives both roles the same colour.
    return widget->palette().color(QPalette::Active, QPalette::Text);
}

void SetFaceColour(QWidget *widget, QColor colour)
{
    QPalette palette = widget->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Window, colour);
    widget->setPalette(palette);
    // A child widget does not paint its Window colour by itself, so without this the new colour
    // could stay unseen.
    widget->setAutoFillBackground(true);
}

void KeepLookWhenDisabled(QWidget *widget)
{
    QPalette palette = widget->palette();
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const auto r = static_cast<QPalette::ColorRole>(role);
        // Copies the active colours as they are now; a later change to the active group alone does
        // not reach the disabled one.
        palette.setColor(QPalette::Disabled, r, palette.color(QPalette::Active, r));
    }
    widget->setPalette(palette);
}

} // namespace harlix
