/*
 * Paints group boxes by hand in three layers, etched frame, caption background and caption text,
 * and hands every other complex control to the Fusion base style.
 */
#include "status/indicator_style.h"

#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionGroupBox>

namespace harlix {

namespace {

constexpr int CaptionIndent = 8;
constexpr int CaptionPadding = 2;

// A sunken double line: shadow outside, light inside.
void DrawEtchedFrame(QPainter *painter, const QRect &frame, const QPalette &palette)
{
    // An outline from drawRect reaches one pixel past the given width, hence the uneven
    // adjustments: in a frame 100 wide the shadow spans columns 0 to 98 and the light 1 to 99.
    painter->setPen(palette.color(QPalette::Mid));
    painter->drawRect(frame.adjusted(0, 0, -2, -2));
    painter->setPen(palette.color(QPalette::Light));
    painter->drawRect(frame.adjusted(1, 1, -1, -1));
}

} // namespace

// Fusion draws the gauges' chunks in the palette's highlight colour.
IndicatorStyle::IndicatorStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

void IndicatorStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                                        const QWidget *widget) const
{
    const auto *group = qstyleoption_cast<const QStyleOptionGroupBox *>(option);
    if (control != CC_GroupBox || !group) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    painter->save();
    const QFontMetrics &metrics = group->fontMetrics;
    // The top line drops to the middle of the caption: with a font height of 14 it lies at 7.
    const QRect frame = group->rect.adjusted(0, metrics.height() / 2, 0, 0);
    DrawEtchedFrame(painter, frame, group->palette);
    if (!group->text.isEmpty()) {
        QRect caption(CaptionIndent, 0, metrics.horizontalAdvance(group->text) + 2 * CaptionPadding, metrics.height());
        // The window colour blanks out the line behind the caption, so the frame has to be drawn
        // before this.
        painter->fillRect(caption, group->palette.color(QPalette::Window));
        painter->setPen(group->palette.color(QPalette::WindowText));
        painter->drawText(caption, Qt::AlignCenter | Qt::TextShowMnemonic, group->text);
    }
    painter->restore();
}

} // namespace harlix
