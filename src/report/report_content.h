#pragma once
// A service report as the engineer reads it: headings, short paragraphs and
// tables of texts, in the order they stand on the pages. Made from plain
// values only, so what the report says is checked without a PDF; the pages
// are RenderReportPdf's.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace harlix {

class EventDictionary;
struct ServiceReportData;

struct ReportColumn {
    QString title;
    double share = 1;           // of the table's width, against the other columns
    bool alignRight = false;    // numbers
};

struct ReportTable {
    QList<ReportColumn> columns;
    bool header = true;         // false: a table of names and values, the names bold
    QList<QStringList> rows;    // one text per column
};

struct ReportBlock {
    enum class Kind { Heading, Subheading, Paragraph, Table };
    Kind kind = Kind::Paragraph;
    QString text;               // all but tables
    ReportTable table;
};

struct ReportContent {
    QString title;              // of the first page and of the file
    QString pageHeader;         // beside the logo on every page
    QString pageFooter;         // left of the page number on every page
    QList<ReportBlock> blocks;
};

// Dates and times in one form whatever the computer's locale, as the report
// is read far from where it was made: 2026-12-14 09:30:00.
QString ReportTime(const QDateTime &time);

ReportContent DescribeServiceReport(const ServiceReportData &data, const EventDictionary &dictionary);

// The file name the window offers: the controller's serial number (its
// bytes) and the day, "service-report-56432001-2026-12-14.pdf".
QString DefaultReportName(const QByteArray &serial, const QDate &day);

} // namespace harlix
