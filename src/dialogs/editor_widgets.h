#pragma once
// Building blocks of the editor windows, each control given the objectName
// of the window's design: fixed dialogs without system buttons, bevelled
// panels, labelled edits, radio groups, the Autoclose labels, and colours
// that stay put on display-only panels.

#include <QColor>
#include <QGroupBox>
#include <QLineEdit>
#include <QRect>
#include <QString>
#include <QStringList>

class QButtonGroup;
class QCheckBox;
class QDialog;
class QFrame;
class QLabel;
class QPushButton;

namespace harlix {

// A modal dialog with a caption but no system buttons, its client area of
// `size` fixed, in the window font.
void SetUpEditorWindow(QDialog &dialog, const char *name, const QString &caption, QSize size);
// Centres `window` on the screen it is on.
void CentreOnScreen(QWidget &window);

// A panel with a raised bevel.
QFrame *AddPanel(QWidget *parent, const char *name, const QRect &geometry);
// A label; an empty size fits it to its caption.
QLabel *AddLabel(QWidget *parent, const char *name, const QString &caption, const QRect &geometry);
QPushButton *AddButton(QWidget *parent, const char *name, const QString &caption, const QRect &geometry);
QCheckBox *AddCheckBox(QWidget *parent, const char *name, const QString &caption, const QRect &geometry);
QLineEdit *AddEdit(QWidget *parent, const char *name, const QRect &geometry);
// An edit whose own label stands to its left, ending `gap` pixels before it.
QLineEdit *AddLabeledEdit(QWidget *parent, const char *name, const QString &label, const QRect &geometry,
                          int gap = 4);
// The label AddLabeledEdit gave `edit`.
QLabel *EditLabelOf(const QLineEdit *edit);
// An editor's Autoclose in its bottom bar: the caption "Autoclose" (Label7)
// at `captionAt` and the seconds (Label8) at `secondsPlace`, which is
// returned.
QLabel *AddAutocloseLabels(QWidget *bar, QPoint captionAt, const QRect &secondsPlace);
// Edits that admit at most `maxDigits` decimal digits.
void AcceptDigitsOnly(QLineEdit *edit, int maxDigits);

// A framed group of radio buttons, one per item, at most one checked.
class RadioGroup : public QGroupBox {
public:
    RadioGroup(QWidget *parent, const char *name, const QString &caption, const QStringList &items,
               const QRect &geometry);
    // The checked item, or -1 when none is.
    int CheckedItem() const;
    // Any index outside the items checks none.
    void CheckItem(int index);
    QButtonGroup *Buttons() const { return buttons_; }

private:
    QButtonGroup *buttons_;
};

// Text colour of a label, check box or edit, also while it is disabled.
void SetTextColour(QWidget *widget, QColor colour);
QColor TextColour(const QWidget *widget);
// Background of a panel or label, also while it is disabled.
void SetFaceColour(QWidget *widget, QColor colour);
// Display controls on a panel that takes no input keep their normal look
// (they are disabled only so that they cannot be changed).
void KeepLookWhenDisabled(QWidget *widget);

} // namespace harlix
