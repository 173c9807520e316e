#pragma once
// Whether a window's texts fit their controls in the language it was built
// in: every label, button, check box and group title shown in `window`,
// measured in its own font against the room its control gives the text.
// Build the window after installing the language (its texts are taken as
// it is built), then:
//
//   const Translations russian(Language::Russian);   // core/language.h
//   SomeDialog dialog(...);
//   const QStringList clipped = ClippedTexts(dialog);
//   QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1Char('\n'))));

#include "core/language.h"

#include <QStringList>

class QWidget;

namespace harlix::test {

// A fit test's data column: its rows "in English" and "in Russian", the
// column `russian` that LanguageOf turns into the language to install.
void AddLanguageColumn();
inline Language LanguageOf(bool russian) { return russian ? Language::Russian : Language::English; }

// "objectName: 93 pixels of text "…" in 88", one line per text that does
// not fit; empty when every text fits. Controls hidden in `window` are not
// looked at: drive the window into each state it shows texts in.
QStringList ClippedTexts(const QWidget &window);

// "Label1 lies on Label2", one line per two controls of one parent whose
// drawn texts (a label's text where its alignment puts it; a button or check
// box whole) lie on each other; empty when none do.
QStringList OverlappingTexts(const QWidget &window);

// False where no text can be measured: the Windows build's offscreen
// platform has no fonts and takes every glyph for a box. The Wine checks run
// the tests that measure on the screen instead.
bool TextIsMeasured();

} // namespace harlix::test
