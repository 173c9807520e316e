#pragma once
// The dialogs' texts in both languages. Build a dialog once in English and
// once in the language under test (after installing its Translations),
// drive both into the same state, then:
//
//   const QStringList faults = FaultsAgainstEnglish(english, shown, russian);
//   QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
//
// The dialogs' layout is fixed: a translation must fit the room the English
// has, and a label sized to its caption (a labelled edit's, a bar's) must
// still lie inside its panel, which would cut it off.

#include "support/text_fit.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QMap>
#include <QRegularExpression>
#include <QStringList>
#include <QTabWidget>
#include <QtTest>

namespace harlix::test {

// The text a control draws, empty for none.
inline QString DrawnCaption(const QWidget &widget)
{
    if (auto *label = qobject_cast<const QLabel *>(&widget))
        return label->text();
    if (auto *button = qobject_cast<const QAbstractButton *>(&widget))
        return button->text();
    if (auto *group = qobject_cast<const QGroupBox *>(&widget))
        return group->title();
    return {};
}

// "objectName reaches beyond its parent" for every shown text whose
// control does not lie wholly inside its parent.
inline QStringList TextsBeyondTheirParent(const QWidget &window)
{
    QStringList beyond;
    for (QWidget *widget : window.findChildren<QWidget *>()) {
        if (!widget->isVisibleTo(&window) || DrawnCaption(*widget).isEmpty() || !widget->parentWidget())
            continue;
        if (!widget->parentWidget()->rect().contains(widget->geometry()))
            beyond << widget->objectName() + QStringLiteral(" reaches beyond its parent");
    }
    return beyond;
}

// Texts cut by their controls, lying on each other where `allowedOverlaps`
// (the English window's, as the design has them) do not, or reaching
// beyond their parent.
inline QStringList TextFaults(const QWidget &window, const QStringList &allowedOverlaps = {})
{
    QStringList faults = ClippedTexts(window) + TextsBeyondTheirParent(window);
    for (const QString &overlap : OverlappingTexts(window))
        if (!allowedOverlaps.contains(overlap))
            faults << overlap;
    return faults;
}

// Every text shown in `window` by the objectName of its control (tabs as
// "PageControl1[n]", the window's title under the window's objectName).
inline QMap<QString, QString> ShownTexts(const QWidget &window)
{
    QMap<QString, QString> texts;
    texts.insert(window.objectName(), window.windowTitle());
    for (QWidget *widget : window.findChildren<QWidget *>()) {
        if (!widget->isVisibleTo(&window))
            continue;
        if (auto *pages = qobject_cast<QTabWidget *>(widget))
            for (int i = 0; i < pages->count(); ++i)
                texts.insert(QStringLiteral("%1[%2]").arg(pages->objectName()).arg(i), pages->tabText(i));
        const QString text = DrawnCaption(*widget);
        if (!text.isEmpty())
            texts.insert(widget->objectName(), text);
    }
    return texts;
}

// Controls whose English text has a word in it and reads the same in
// Russian: a text left out of the translation. `notOurs` matches the
// objectNames of the controls whose texts come from the controller, the
// event dictionary or the locale.
inline QStringList UntranslatedTexts(const QMap<QString, QString> &english, const QMap<QString, QString> &russian,
                                     const QRegularExpression &notOurs = QRegularExpression(QStringLiteral("^$")))
{
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{3,}"));
    QStringList untranslated;
    for (auto it = english.cbegin(); it != english.cend(); ++it) {
        if (notOurs.match(it.key()).hasMatch() || !it.value().contains(word))
            continue;
        if (russian.value(it.key()) == it.value())
            untranslated << it.key() + QStringLiteral(" still reads \"") + it.value() + QLatin1Char('"');
    }
    return untranslated;
}

// TextFaults of `shown` where the English `english` (built and driven as
// `shown` was) keeps its texts apart and, when `shown` is in Russian, the
// texts it left in English.
inline QStringList FaultsAgainstEnglish(const QWidget &english, const QWidget &shown, bool russian,
                                        const QRegularExpression &notOurs = QRegularExpression(QStringLiteral("^$")))
{
    QStringList faults = TextFaults(shown, OverlappingTexts(english));
    if (russian)
        faults += UntranslatedTexts(ShownTexts(english), ShownTexts(shown), notOurs);
    return faults;
}

} // namespace harlix::test
