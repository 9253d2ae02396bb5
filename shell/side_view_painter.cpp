/*
 * Paints the printed shaft elevation on a QPainter, with pen and hatch sizes given for a 600 PPI
 * page and scaled to the actual resolution. ElevationPageLayout gives the frame and the mapping to
 * page pixels; the layer lines and labels go first and the black shaft shapes last.
 */
#include "shell/side_view_painter.h"

#include <QFont>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <string>

namespace dravik {

namespace {

// The printed page is drawn as on a 600 PPI printer and scaled to the
// printer's resolution: a pen 12 pixels wide, ten hatch strokes 50 pixels
// apart and 70 pixels long below the ground line.
constexpr double kPrintReferencePpi = 600.0;
constexpr double kPrintPenPx = 12.0;
constexpr int kPrintHatchCount = 10;
constexpr double kPrintHatchSpacingPx = 50.0;
constexpr double kPrintHatchLengthPx = 70.0;

QString qs(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Rounds to the nearest pixel, so at 300 PPI (scale 0.5) the 70-pixel hatch length becomes 35.
int scaled(double length, double scale)
{
    return static_cast<int>(std::lround(length * scale));
}

}  // namespace

void PaintElevationPage(QPainter& painter, const ElevationGeometry& geometry, int widthPx, int heightPx, int ppi,
                        const QFont& labelFont)
{
    const double scale = ppi / kPrintReferencePpi;
    const ElevationPageLayout page(geometry, widthPx, heightPx);

    // Saved and restored so the caller's pen, brush and font come back unchanged.
    painter.save();
    painter.fillRect(QRect(QPoint(page.frameLeft(), page.frameTop()), QPoint(page.frameRight(), page.frameBottom())),
                     Qt::white);
    // At 20 PPI the pen would round to 0 pixels, so it is held at 1.
    painter.setPen(QPen(Qt::black, std::max(1, scaled(kPrintPenPx, scale))));
    painter.setFont(labelFont);
    const int lineHeight = painter.fontMetrics().height();
    const int ascent = painter.fontMetrics().ascent();

    // Layer depths are below ground; adding the stick-up turns them into drawing y.
    const long double offset = geometry.stickUp;
    for (std::size_t i = 0; i < geometry.layers.size(); ++i) {
        const ElevationLayer& layer = geometry.layers[i];
        const int top = page.pixelY(layer.topDepth + offset);
        // Only the first layer's top is the ground surface, so only it gets the full-width line
        // and the hatch strokes slanting down to the left.
        if (i == 0) {
            painter.drawLine(page.frameLeft(), top, page.frameRight(), top);
            const int spacing = scaled(kPrintHatchSpacingPx, scale);
            const int length = scaled(kPrintHatchLengthPx, scale);
            for (int j = 1; j <= kPrintHatchCount; ++j) {
                const int x = page.frameLeft() + spacing * j;
                painter.drawLine(x, top, x - length / 2, top + length);
            }
        }
        const int bottom = page.pixelY(layer.bottomDepth + offset);
        painter.drawLine(page.frameLeft(), bottom, page.frameRight(), bottom);
        // The y of drawText is the baseline, so this puts the label's top one text line below the
        // layer's top line.
        painter.drawText(page.labelLeft(), top + lineHeight + ascent, qs(PrintLayerLabel(layer)));
    }
    // Drawn after the lines so the filled shaft covers the lines that cross it.
    painter.setBrush(Qt::black);
    for (const ElevationShape& shape : geometry.shapes)
        painter.drawPolygon(ElevationShapePolygon(shape, page));
    painter.restore();
}

}  // namespace dravik
