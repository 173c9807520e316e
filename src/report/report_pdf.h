#pragma once
// A service report's pages as a PDF: A4, the logo and the controller on top
// of every page, the page number and its total at the foot, tables whose
// header row comes again on every page they run onto. The text is the
// text of the content, set in a face that carries Cyrillic and embedded, so
// a reader (or pdftotext) gets it back as text.

#include <QByteArray>
#include <QStringList>

#include <functional>
#include <optional>

namespace harlix {

struct ReportContent;

struct ReportPdf {
    QByteArray bytes;
    int pages = 0;
    // Table cells with a word wider than their column, which the page cuts
    // off: "State: 97 of 84" (the cell's text, then the word's width and
    // the column's, in the page's dots). Empty when every word fits, as a
    // translation must keep it.
    QStringList overfull;
};

// `between` runs every few rows of the layout and between pages (the window
// lets its event loop run there); when it says false the work stops and
// nothing comes back.
std::optional<ReportPdf> RenderReportPdf(const ReportContent &content, const std::function<bool()> &between = {});

} // namespace harlix
