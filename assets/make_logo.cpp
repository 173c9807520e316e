// Draws the harlix logo (logo.png, 697 x 694, with an alpha channel): a shield
// holding a cabinet with a high-voltage bolt, and the "harlix" lettering.
// The PNG is committed; rebuild it only when the drawing changes:
//   g++ -std=c++20 -fPIC make_logo.cpp $(pkg-config --cflags --libs Qt6Gui) -o /tmp/make_logo
//   QT_QPA_PLATFORM=offscreen /tmp/make_logo logo.png
// Pure black stays out of the drawing: the splash window treats it as
// transparent.

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace {

// Paints the logo from back to front on one transparent canvas and writes it as a PNG, with the
// exit code telling whether the save worked. The three drawing functions share a painter, so pen,
// brush and font carry over from one to the next, and each sets what it needs before it draws.
// Later shapes cover earlier ones, so the order of the calls in main matters. Most positions are
// fixed pixels on this canvas, so another size would need them moved too.
constexpr int Width = 697;
constexpr int Height = 694;

const QColor Ink(0x0c, 0x1e, 0x26);
const QColor DeepTeal(0x06, 0x4e, 0x5a);
const QColor Teal(0x10, 0x8f, 0x9a);
const QColor Gold(0xe8, 0xb0, 0x30);
const QColor PaleGold(0xff, 0xe0, 0x8a);
const QColor Steel(0xc8, 0xd6, 0xdc);
const QColor Slot(0x1d, 0x33, 0x3c);

// Runs clockwise from the top middle in four curves. The last two mirror the first two about the
// centre line, so a changed fraction has to be changed on both sides. All offsets are fractions of
// r, which lets the rim and the face use one outline.
QPainterPath Shield(const QRectF &r)
{
    QPainterPath path;
    const qreal mid = r.center().x();
    path.moveTo(mid, r.top());
    path.cubicTo(mid + r.width() * 0.22, r.top() + r.height() * 0.07,
                 r.right() - r.width() * 0.06, r.top() + r.height() * 0.06,
                 r.right(), r.top() + r.height() * 0.08);
    path.cubicTo(r.right(), r.top() + r.height() * 0.55,
                 r.right() - r.width() * 0.16, r.top() + r.height() * 0.82,
                 mid, r.bottom());
    path.cubicTo(r.left() + r.width() * 0.16, r.top() + r.height() * 0.82,
                 r.left(), r.top() + r.height() * 0.55,
                 r.left(), r.top() + r.height() * 0.08);
    path.cubicTo(r.left() + r.width() * 0.06, r.top() + r.height() * 0.06,
                 mid - r.width() * 0.22, r.top() + r.height() * 0.07,
                 mid, r.top());
    path.closeSubpath();
    return path;
}

void DrawShield(QPainter &p)
{
    const QRectF outer(48, 14, Width - 96, 500);
    p.setPen(Qt::NoPen);
    p.setBrush(Gold);
    p.drawPath(Shield(outer));

    // The gold left uncovered around this smaller shield is the rim: 20 pixels at the sides and
    // top of the rectangle, 26 at the bottom.
    const QRectF inner = outer.adjusted(20, 20, -20, -26);
    QLinearGradient fill(inner.topLeft(), inner.bottomRight());
    fill.setColorAt(0.0, Teal);
    fill.setColorAt(1.0, DeepTeal);
    p.setBrush(fill);
    p.drawPath(Shield(inner));

    // Beyond the 260 pixel radius the gradient keeps its last stop, which is fully clear, so the
    // teal there stays as painted.
    QRadialGradient shine(inner.center().x() - 90, inner.top() + 110, 260);
    shine.setColorAt(0.0, QColor(255, 255, 255, 70));
    shine.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.setBrush(shine);
    p.drawPath(Shield(inner));
}

void DrawCabinet(QPainter &p)
{
    const QRectF body(228, 110, 241, 300);
    p.setPen(QPen(Ink, 8));
    p.setBrush(Steel);
    p.drawRoundedRect(body, 18, 18);

    const QColor lamps[] = {QColor(0x00, 0xff, 0x00), QColor(0xff, 0xff, 0x00), QColor(0xff, 0x00, 0x00)};
    for (int i = 0; i < 3; ++i) {
        // Tops fall at 140, 202 and 264, each slot 40 high with a gap of 22. The last ends at 304,
        // so the bolt, which starts at 298, overlaps it and must be painted later.
        const QRectF slot(body.left() + 26, body.top() + 30 + i * 62, body.width() - 52, 40);
        p.setPen(Qt::NoPen);
        p.setBrush(Slot);
        p.drawRoundedRect(slot, 6, 6);
        p.setBrush(lamps[i]);
        p.drawEllipse(QPointF(slot.right() - 22, slot.center().y()), 9, 9);
    }

    // The high-voltage bolt across the lower door.
    QPainterPath bolt;
    bolt.moveTo(362, 298);
    bolt.lineTo(322, 352);
    bolt.lineTo(348, 352);
    bolt.lineTo(330, 396);
    bolt.lineTo(384, 332);
    bolt.lineTo(356, 332);
    bolt.lineTo(376, 298);
    bolt.closeSubpath();
    p.setPen(QPen(Ink, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Gold);
    p.drawPath(bolt);
}

void DrawLettering(QPainter &p)
{
    const QRectF band(40, 540, Width - 80, 140);
    QLinearGradient fill(band.topLeft(), band.bottomLeft());
    fill.setColorAt(0.0, DeepTeal);
    fill.setColorAt(1.0, Ink);
    p.setPen(QPen(Gold, 10));
    p.setBrush(fill);
    p.drawRoundedRect(band, 40, 40);

    QFont font("DejaVu Sans");
    font.setBold(true);
    // A size in pixels, unlike one in points, does not depend on the screen's resolution.
    font.setPixelSize(112);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 6);
    p.setFont(font);
    p.setPen(PaleGold);
    p.drawText(band.translated(0, -4), Qt::AlignCenter, "harlix");
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("logo.png");

    QImage image(Width, Height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory, so it must be cleared before painting.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    DrawShield(p);
    DrawCabinet(p);
    DrawLettering(p);
    // Painting has to end before the image is converted and saved.
    p.end();

    return image.convertToFormat(QImage::Format_ARGB32).save(out, "PNG") ? 0 : 1;
}
