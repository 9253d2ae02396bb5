// The printed elevation of a shaft in its soil profile, painted on any
// QPainter: a printer page, a PDF page or a part of one. The elevation view's
// Print and the calculation package draw with it.
#pragma once

#include <QPolygon>

#include "shell/side_view_geometry.h"

class QFont;
class QPainter;

namespace dravik {

// A shape of the elevation as a polygon of pixels (top-left, top-right,
// bottom-right, bottom-left) through a mapping with pixelX and pixelY: the
// view's ElevationMapping or a page's ElevationPageLayout.
template <class Mapping>
QPolygon ElevationShapePolygon(const ElevationShape& s, const Mapping& m)
{
    QPolygon polygon;
    for (const ElevationPoint& p : {s.topLeft, s.topRight, s.bottomRight, s.bottomLeft})
        polygon << QPoint(m.pixelX(p.x), m.pixelY(p.y));
    return polygon;
}

// Paints the elevation on a canvas of widthPx × heightPx pixels at `ppi`
// pixels per inch, laid out by ElevationPageLayout: the white frame, the
// ground line with its hatch, every layer's bottom line and label, and the
// shaft with its bell, in black. `labelFont` is the font of the labels,
// already sized for the canvas.
void PaintElevationPage(QPainter& painter, const ElevationGeometry& geometry, int widthPx, int heightPx, int ppi,
                        const QFont& labelFont);

}  // namespace dravik
