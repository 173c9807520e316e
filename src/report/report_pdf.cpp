/*
 * Lays the whole report out as placed items, page by page, and only then paints it, because the
 * foot of a page names the total number of pages. RenderReportPdf sets up the PDF writer and feeds
 * the blocks in order to a Layout, which moves one cursor down the body and opens a page when
 * something does not fit; then it draws the frame and the items of one page after another.
 * Measuring and painting use the same fonts and the same device, so the measured heights hold on
 * paper. The caller's callback can end the work inside a long table or between pages, and then no
 * result comes back.
 */
#include "report/report_pdf.h"

#include "report/report_content.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

namespace harlix {

namespace {

constexpr int Resolution = 300;   // dots per inch of the page's coordinates

// Millimetres to dots: the logo's side, Mm(11), is 11 * 300 / 25.4, about 129.9 dots.
double Mm(double mm) { return mm * Resolution / 25.4; }

// The logo's colours: teal for rules and table headers, a pale teal for
// every other row.
const QColor Teal(0x0e, 0x5f, 0x6a);
const QColor Stripe(0xee, 0xf4, 0xf5);
const QColor Rule(0xb8, 0xc8, 0xcb);
const QColor Text(0x1c, 0x1c, 0x1c);
const QColor Muted(0x55, 0x60, 0x63);

// Indexes the arrays of fonts and metrics, so its order must match the list in Faces(); FaceCount
// is their size and must stay last.
enum Face { Body, BodyBold, Title, Heading, Subheading, Small, FaceCount };

QFont MakeFace(double points, bool bold)
{
    QFont font;
    // One face with Cyrillic on every platform: Arial on Windows, its
    // metric twin Liberation Sans (the package's dependency) on Linux.
    font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

std::array<QFont, FaceCount> Faces()
{
    return {MakeFace(8.5, false), MakeFace(8.5, true), MakeFace(18, true),
            MakeFace(13, true),   MakeFace(10.5, true), MakeFace(7.5, false)};
}

// What goes on a page, placed: a text, a filled box or a line.
struct Item {
    enum class Kind { Text, Fill, Line };
    Kind kind = Kind::Text;
    // In dots from the top left of the printable area. A line is drawn along the top edge only, so
    // its rectangle has height 0.
    QRectF rect;
    QString text;
    Face face = Body;
    int flags = 0;
    QColor colour = Text;
};
using Page = std::vector<Item>;

// Places blocks from top to bottom. `y_` is the cursor on the last page; a placing method adds its
// items there and then moves the cursor past them. Room or NewPage must therefore run before an
// item's position is taken from `y_`, or the item lands on the new page with the old page's
// position.
class Layout {
public:
    // `between` is kept by reference, so the caller's function has to outlive the layout.
    Layout(QPaintDevice &device, QRectF body, const std::function<bool()> &between)
        : faces_(Faces()), body_(body), between_(between)
    {
        for (int face = 0; face < FaceCount; ++face)
            metrics_[face] = std::make_unique<QFontMetricsF>(faces_[face], &device);
        y_ = body_.top();
        // Add writes to the last page, so there has to be one from the start; content without
        // blocks still gives one page with its frame.
        pages_.emplace_back();
    }

    const QFont &FontOf(Face face) const { return faces_[face]; }
    std::vector<Page> &Pages() { return pages_; }
    const QStringList &Overfull() const { return overfull_; }

    // The report's first heading is its title; `next` is the block after
    // `block`, when there is one.
    bool Place(const ReportBlock &block, bool first, const ReportBlock *next)
    {
        // A heading right above a subheading stands with it and its first lines.
        const bool headsAHeading = next && next->kind == ReportBlock::Kind::Subheading;
        // A reserve for the page break only; it does not move the cursor. A heading asks for 18 mm
        // below itself, or for the height of the subheading under it and 22 mm more.
        const double keptWith = headsAHeading ? TextHeight(Subheading, body_.width(), next->text) + Mm(22) : Mm(18);
        switch (block.kind) {
        case ReportBlock::Kind::Heading:
            PlaceHeading(block.text, first ? Title : Heading, keptWith);
            return true;
        case ReportBlock::Kind::Subheading:
            PlaceHeading(block.text, Subheading, Mm(18));
            return true;
        case ReportBlock::Kind::Paragraph:
            PlaceParagraph(block.text);
            return true;
        case ReportBlock::Kind::Table:
            return PlaceTable(block.table);
        }
        return true;
    }

private:
    double LineHeight(Face face) const { return metrics_[face]->lineSpacing(); }

    // Height of `text` wrapped at words to `width`. Text without a line break that fits on one
    // line takes the quick way; the rest is measured in a rectangle 1e7 dots tall, so that the
    // rectangle does not limit the result.
    double TextHeight(Face face, double width, const QString &text) const
    {
        const QFontMetricsF &m = *metrics_[face];
        if (!text.contains(QLatin1Char('\n')) && m.horizontalAdvance(text) <= width)
            return m.height();
        return m.boundingRect(QRectF(0, 0, width, 1e7), Qt::TextWordWrap, text).height();
    }

    void NewPage()
    {
        pages_.emplace_back();
        y_ = body_.top();
    }
    bool AtTop() const { return y_ <= body_.top(); }
    // Starts a new page unless `height` fits below the cursor.
    void Room(double height)
    {
        // On an empty page nothing is gained by another one: without the AtTop test a block taller
        // than the body would leave a blank page before it.
        if (!AtTop() && y_ + height > body_.bottom())
            NewPage();
    }
    void Add(Item item) { pages_.back().push_back(std::move(item)); }

    // A heading stands with `keptWith` of what it heads below it.
    void PlaceHeading(const QString &text, Face face, double keptWith)
    {
        const double before = AtTop() ? 0 : Mm(face == Subheading ? 3 : 5);
        const double height = TextHeight(face, body_.width(), text);
        Room(before + height + keptWith);
        // Asked a second time because Room may have opened a page; the gap counted above then
        // falls away.
        y_ += AtTop() ? 0 : before;
        Add({Item::Kind::Text, QRectF(body_.left(), y_, body_.width(), height), text, face, Qt::TextWordWrap,
             face == Subheading ? Text : Teal});
        y_ += height + Mm(0.8);
        if (face != Subheading) {
            Add({Item::Kind::Line, QRectF(body_.left(), y_, body_.width(), 0), {}, Body, 0, Teal});
            y_ += Mm(1.5);
        }
        y_ += Mm(1);
    }

    void PlaceParagraph(const QString &text)
    {
        // A paragraph is not split: when it does not fit in what is left, it moves whole to the
        // next page.
        const double height = TextHeight(Body, body_.width(), text);
        Room(height);
        Add({Item::Kind::Text, QRectF(body_.left(), y_, body_.width(), height), text, Body, Qt::TextWordWrap, Text});
        y_ += height + Mm(2);
    }

    struct Row {
        QStringList cells;
        bool header = false;
    };

    double RowHeight(const Row &row, const std::vector<double> &widths, const std::vector<Face> &faces) const
    {
        // The tallest cell decides. `value` gives an empty text for a cell the row does not have,
        // so a short row is measured and placed without reading past its end.
        double height = 0;
        for (std::size_t c = 0; c < widths.size(); ++c)
            height = std::max(height, TextHeight(faces[c], widths[c] - 2 * PadX, row.cells.value(int(c))));
        return height + 2 * PadY;
    }

    // `height` has to be RowHeight's for the same widths and faces, as both wrap the text to the
    // column less PadX on either side. Items are painted in the order they are added, so the fill
    // goes in first; added later it would cover the text.
    void PlaceRow(const Row &row, double height, const std::vector<double> &widths, const std::vector<Face> &faces,
                  const ReportTable &table, bool striped)
    {
        if (row.header)
            Add({Item::Kind::Fill, QRectF(body_.left(), y_, body_.width(), height), {}, Body, 0, Teal});
        else if (striped)
            Add({Item::Kind::Fill, QRectF(body_.left(), y_, body_.width(), height), {}, Body, 0, Stripe});
        double x = body_.left();
        for (std::size_t c = 0; c < widths.size(); ++c) {
            NoteOverfull(row.cells.value(int(c)), faces[c], widths[c] - 2 * PadX);
            const bool right = table.columns[int(c)].alignRight;
            Add({Item::Kind::Text, QRectF(x + PadX, y_ + PadY, widths[c] - 2 * PadX, height - 2 * PadY),
                 row.cells.value(int(c)), faces[c],
                 int(Qt::TextWordWrap) | int(right ? Qt::AlignRight : Qt::AlignLeft) | int(Qt::AlignTop),
                 row.header ? Qt::white : Text});
            x += widths[c];
        }
        y_ += height;
        Add({Item::Kind::Line, QRectF(body_.left(), y_, body_.width(), 0), {}, Body, 0, Rule});
    }

    // A word is never broken: one wider than its cell is cut off there.
    void NoteOverfull(const QString &text, Face face, double room)
    {
        static const QRegularExpression blanks(QStringLiteral("\\s+"));
        for (const QString &word : text.split(blanks, Qt::SkipEmptyParts)) {
            const double width = metrics_[face]->horizontalAdvance(word);
            if (width <= room)
                continue;
            // The width is rounded up and the room down, so the first number is the larger even
            // for a close miss: 84.4 dots in 84.2 reads "85 of 84".
            const QString said = QStringLiteral("%1: %2 of %3").arg(text).arg(std::ceil(width)).arg(std::floor(room));
            if (!overfull_.contains(said))   // a header row comes again on every page
                overfull_ << said;
            // The first word that is too wide reports the cell; further ones add nothing.
            return;
        }
    }

    bool PlaceTable(const ReportTable &table)
    {
        // Shares are relative to their sum: 1, 3 and 4 give an eighth, three eighths and half of
        // the body's width.
        const double shares = std::accumulate(table.columns.begin(), table.columns.end(), 0.0,
                                              [](double sum, const ReportColumn &c) { return sum + c.share; });
        std::vector<double> widths;
        for (const ReportColumn &column : table.columns)
            widths.push_back(body_.width() * column.share / shares);
        std::vector<Face> cellFaces(widths.size(), Body);
        // A table of names and values shows its names in bold.
        if (!table.header && !cellFaces.empty())
            cellFaces[0] = BodyBold;
        const std::vector<Face> headerFaces(widths.size(), BodyBold);

        Row header{{}, true};
        for (const ReportColumn &column : table.columns)
            header.cells << column.title;
        // Zero without a header, so the sum passed to Room below holds for both kinds of table.
        const double headerHeight = table.header ? RowHeight(header, widths, headerFaces) : 0;
        const auto placeHeader = [&] {
            if (table.header)
                PlaceRow(header, headerHeight, widths, headerFaces, table, false);
        };

        // Room for the header and a row of one line, so that a table does not begin with its
        // header at the very foot of a page.
        Room(headerHeight + LineHeight(Body) + 2 * PadY);
        placeHeader();
        for (qsizetype i = 0; i < table.rows.size(); ++i) {
            const Row row{table.rows[i], false};
            const double height = RowHeight(row, widths, cellFaces);
            // A row moves whole to the next page. Room is not used here, because a page opened
            // inside the table needs the header before the row.
            if (y_ + height > body_.bottom()) {
                NewPage();
                placeHeader();
            }
            // Stripes follow the row's place in the table, not on the page: the second, fourth and
            // so on are filled, also after a page break.
            PlaceRow(row, height, widths, cellFaces, table, i % 2 == 1);
            // Asked after row 100, 200 and so on; without a callback the table runs through.
            if (i % 100 == 99 && between_ && !between_())
                return false;
        }
        y_ += Mm(3);
        return true;
    }

    // 1.3 mm, about 15.4 dots; written out because Mm is not constexpr.
    static constexpr double PadX = 1.3 * Resolution / 25.4;
    static constexpr double PadY = 0.7 * Resolution / 25.4;

    std::array<QFont, FaceCount> faces_;
    // Pointers, because QFontMetricsF has no default constructor and is made only once its font
    // and device are known.
    std::array<std::unique_ptr<QFontMetricsF>, FaceCount> metrics_;
    QRectF body_;
    const std::function<bool()> &between_;
    // May pass the bottom of the body after a closing gap; the next call of Room then opens a
    // page.
    double y_ = 0;
    std::vector<Page> pages_;
    QStringList overfull_;
};

// The logo at the size it is printed, so the file carries no more of it.
QImage PrintedLogo(double side)
{
    const QImage logo(QStringLiteral(":/harlix/logo.png"));
    // PaintFrame leaves the logo out when the image is null.
    if (logo.isNull())
        return logo;
    const int pixels = int(side);
    return logo.scaled(pixels, pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// The logo and its rule take the top 12.5 mm and the foot the last 5 mm. The body in
// RenderReportPdf begins at 17 mm and ends 8 mm above the lower edge, so a change to the sizes
// here has to be matched there.
void PaintFrame(QPainter &painter, const Layout &layout, const ReportContent &content, const QRectF &paper,
                const QImage &logo, int page, int pages)
{
    const double logoSide = Mm(11);
    if (!logo.isNull())
        painter.drawImage(QRectF(paper.left(), paper.top(), logoSide, logoSide), logo);
    painter.setPen(Muted);
    painter.setFont(layout.FontOf(Small));
    const QRectF beside(paper.left() + logoSide + Mm(3), paper.top(), paper.width() - logoSide - Mm(3), logoSide);
    painter.drawText(beside, Qt::AlignLeft | Qt::AlignVCenter, content.pageHeader);
    painter.setPen(QPen(Teal, Mm(0.3)));
    painter.drawLine(QPointF(paper.left(), paper.top() + logoSide + Mm(1.5)),
                     QPointF(paper.right(), paper.top() + logoSide + Mm(1.5)));

    const double footTop = paper.bottom() - Mm(5);
    painter.setPen(QPen(Rule, Mm(0.2)));
    painter.drawLine(QPointF(paper.left(), footTop), QPointF(paper.right(), footTop));
    painter.setPen(Muted);
    const QRectF foot(paper.left(), footTop + Mm(1), paper.width(), Mm(4));
    painter.drawText(foot, Qt::AlignLeft | Qt::AlignVCenter, content.pageFooter);
    // In the report's language, as its content is.
    painter.drawText(foot, Qt::AlignRight | Qt::AlignVCenter,
                     QCoreApplication::translate("harlix::ServiceReport", "Page %1 of %2").arg(page).arg(pages));
}

void PaintItems(QPainter &painter, const Layout &layout, const Page &items)
{
    for (const Item &item : items) {
        switch (item.kind) {
        case Item::Kind::Fill:
            painter.fillRect(item.rect, item.colour);
            break;
        case Item::Kind::Line:
            // The colour tells the rule under a heading from one in a table: teal is drawn 0.35 mm
            // wide, the other 0.15 mm.
            painter.setPen(QPen(item.colour, Mm(item.colour == Teal ? 0.35 : 0.15)));
            painter.drawLine(item.rect.topLeft(), item.rect.topRight());
            break;
        case Item::Kind::Text:
            painter.setPen(item.colour);
            painter.setFont(layout.FontOf(item.face));
            painter.drawText(item.rect, item.flags, item.text);
            break;
        }
    }
}

} // namespace

std::optional<ReportPdf> RenderReportPdf(const ReportContent &content, const std::function<bool()> &between)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    // Has to come before the layout is made, which measures its text with the writer as the
    // device.
    writer.setResolution(Resolution);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 12, 15, 10),
                                     QPageLayout::Millimeter));
    writer.setTitle(content.title);
    writer.setCreator(content.pageFooter);

    // The painter's origin lies inside the margins, so only the size is taken: A4 less the margins
    // is 180 by 275 mm, which leaves the body 250 mm of height.
    const QRectF paper(QPointF(0, 0), writer.pageLayout().paintRectPixels(Resolution).size());
    // Below the logo's band, above the page number's.
    const QRectF body(paper.left(), paper.top() + Mm(17), paper.width(), paper.height() - Mm(17) - Mm(8));
    Layout layout(writer, body, between);
    for (qsizetype i = 0; i < content.blocks.size(); ++i)
        if (!layout.Place(content.blocks[i], i == 0, i + 1 < content.blocks.size() ? &content.blocks[i + 1] : nullptr))
            return std::nullopt;

    const QImage logo = PrintedLogo(Mm(11));
    const std::vector<Page> &pages = layout.Pages();
    // Declared after the writer and the buffer, so it is destroyed before them on the early return
    // below as well.
    QPainter painter(&writer);
    for (std::size_t page = 0; page < pages.size(); ++page) {
        if (page > 0) {
            if (between && !between())
                return std::nullopt;
            // The first page exists as soon as painting begins; calling this for it too would put
            // a blank page in front.
            writer.newPage();
        }
        PaintFrame(painter, layout, content, paper, logo, int(page) + 1, int(pages.size()));
        PaintItems(painter, layout, pages[page]);
    }
    // Finishes the PDF in the buffer; bytes taken before this would lack the end of the file.
    painter.end();
    return ReportPdf{buffer.data(), int(pages.size()), layout.Overfull()};
}

} // namespace harlix
