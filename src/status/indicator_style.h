#pragma once
// The look of the main window's group boxes and gauges: group captions sit
// on the frame line, so the first row of a group (at 14 to 16 pixels) lies
// inside the frame; gauge bars take their colour from the palette's
// highlight on every platform.

#include <QProxyStyle>

namespace harlix {

class IndicatorStyle : public QProxyStyle {
public:
    IndicatorStyle();
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget = nullptr) const override;
};

} // namespace harlix
