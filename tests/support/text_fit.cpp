#include "support/text_fit.h"

#include <QAbstractButton>
#include <QHash>
#include <QCheckBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QStyle>
#include <QTextDocument>
#include <QTest>

#include <algorithm>
#include <optional>

namespace harlix::test {

namespace {

// The widest line as Qt lays it out (and sizes a control to its text by):
// the advance, not the ink, which a tail may carry a pixel past it.
int TextWidth(const QFontMetrics &metrics, const QString &text)
{
    int widest = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

// A button's text as drawn: "&&" is an ampersand, a lone "&" marks the
// shortcut and takes no room.
QString DrawnText(const QAbstractButton &button)
{
    QString text = button.text();
    text.replace(QLatin1String("&&"), QChar(0x1));
    text.remove(QLatin1Char('&'));
    text.replace(QChar(0x1), QLatin1Char('&'));
    return text;
}

struct Measure {
    QString text;
    int needed = 0;
    int room = 0;
};

std::optional<Measure> Measured(QWidget &widget)
{
    if (auto *label = qobject_cast<QLabel *>(&widget)) {
        const QString text = label->text();
        if (text.isEmpty() || Qt::mightBeRichText(text))
            return std::nullopt;
        if (label->wordWrap()) {
            // Wrapped text fits when all its lines fit the label's height.
            return Measure{text, label->heightForWidth(label->width()), label->height()};
        }
        return Measure{text, TextWidth(label->fontMetrics(), text), label->contentsRect().width()};
    }
    if (auto *button = qobject_cast<QAbstractButton *>(&widget)) {
        // The room each kind of button leaves its text, beside its box or
        // inside its frame; a push button's icon takes its share of it.
        QStyle::SubElement contents = QStyle::SE_PushButtonContents;
        if (qobject_cast<QCheckBox *>(button))
            contents = QStyle::SE_CheckBoxContents;
        else if (qobject_cast<QRadioButton *>(button))
            contents = QStyle::SE_RadioButtonContents;
        else if (!qobject_cast<QPushButton *>(button))
            return std::nullopt;
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = DrawnText(*button);
        if (option.text.isEmpty())
            return std::nullopt;
        const QRect room = button->style()->subElementRect(contents, &option, button);
        const bool iconed = contents == QStyle::SE_PushButtonContents && !button->icon().isNull();
        const int iconRoom = iconed ? button->iconSize().width() + 4 : 0;
        return Measure{option.text, TextWidth(button->fontMetrics(), option.text) + iconRoom, room.width()};
    }
    if (auto *group = qobject_cast<QGroupBox *>(&widget)) {
        if (group->title().isEmpty())
            return std::nullopt;
        QStyleOptionGroupBox option;
        option.initFrom(group);
        option.text = group->title();
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        option.lineWidth = 1;
        option.textAlignment = group->alignment();
        // The style places the title where it begins; what it may take is
        // the rest of the frame's width.
        const QRect label = group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
        return Measure{option.text, label.left() + TextWidth(group->fontMetrics(), option.text), group->width()};
    }
    return std::nullopt;
}

// Where a control's text is drawn, in its parent; empty for none.
QRect DrawnRect(QWidget &widget)
{
    if (auto *label = qobject_cast<QLabel *>(&widget)) {
        const QString text = label->text();
        if (text.isEmpty() || Qt::mightBeRichText(text) || label->wordWrap())
            return label->text().isEmpty() ? QRect() : label->geometry();
        const QFontMetrics metrics = label->fontMetrics();
        const QSize size(TextWidth(metrics, text), metrics.height() * int(text.count(QLatin1Char('\n')) + 1));
        const QRect inside = QStyle::alignedRect(label->layoutDirection(), label->alignment(), size, label->contentsRect());
        return inside.translated(label->pos()) & label->geometry();
    }
    if (auto *box = qobject_cast<QCheckBox *>(&widget)) {
        if (!box->text().isEmpty())
            return box->geometry();
        // A box without a caption draws its square alone.
        QStyleOptionButton option;
        option.initFrom(box);
        return box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box).translated(box->pos());
    }
    if (auto *button = qobject_cast<QAbstractButton *>(&widget))
        return button->text().isEmpty() ? QRect() : button->geometry();
    return {};
}

} // namespace

bool TextIsMeasured()
{
#if defined(Q_OS_WIN)
    return QGuiApplication::platformName() != QLatin1String("offscreen");
#else
    return true;
#endif
}

QStringList OverlappingTexts(const QWidget &window)
{
    QStringList overlapping;
    QHash<QWidget *, QList<QPair<QWidget *, QRect>>> byParent;
    for (QWidget *widget : window.findChildren<QWidget *>()) {
        if (!widget->isVisibleTo(&window))
            continue;
        const QRect drawn = DrawnRect(*widget);
        if (!drawn.isEmpty())
            byParent[widget->parentWidget()] << qMakePair(widget, drawn);
    }
    for (const auto &siblings : std::as_const(byParent))
        for (int i = 0; i < siblings.size(); ++i)
            for (int j = i + 1; j < siblings.size(); ++j)
                if (siblings[i].second.intersects(siblings[j].second))
                    overlapping << siblings[i].first->objectName() + QStringLiteral(" lies on ")
                                       + siblings[j].first->objectName();
    return overlapping;
}

void AddLanguageColumn()
{
    QTest::addColumn<bool>("russian");
    QTest::newRow("in English") << false;
    QTest::newRow("in Russian") << true;
}

QStringList ClippedTexts(const QWidget &window)
{
    QStringList clipped;
    for (QWidget *widget : window.findChildren<QWidget *>()) {
        if (!widget->isVisibleTo(&window))
            continue;
        const std::optional<Measure> m = Measured(*widget);
        if (m && m->needed > m->room)
            clipped << QStringLiteral("%1: %2 pixels of text \"%3\" in %4")
                           .arg(widget->objectName(), QString::number(m->needed), m->text, QString::number(m->room));
    }
    return clipped;
}

} // namespace harlix::test
