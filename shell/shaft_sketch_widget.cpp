/*
 * Paints a fixed explanatory picture of a straight and a belled drilled shaft, with shaded
 * exclusion zones and labelled dimension lines. All coordinates are in a fixed sketch grid.
 * paintEvent scales that grid uniformly to fit the widget, centres it, and then draws the ground,
 * the straight shaft and the belled shaft through small helpers. No project value is read, so the
 * picture is the same for any input.
 */
#include "shell/shaft_sketch_widget.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace dravik {

namespace {

// Drawing units: the sketch is laid out on a 300 x 260 grid and scaled to the widget.
constexpr double kSketchWidth = 300.0;
// Height of the sketch grid. Together with the 300-unit width it sets the aspect ratio used for
// fitting, and it matches sizeHint.
constexpr double kSketchHeight = 285.0;
// The ground line. y grows downward as on screen, so larger y is deeper.
constexpr double kGroundY = 40.0;
constexpr double kShaftBottomY = 220.0;
constexpr double kShaftHalfWidth = 18.0;
constexpr double kBellHalfWidth = 42.0;
constexpr double kBellTopY = 175.0;
constexpr double kBellBaseY = 205.0;  // the bell's sloping side ends here, then a short vertical base
// Bottom of the upper exclusion zone on both shafts, so Lue spans 35 units below the ground.
constexpr double kUpperZoneBottomY = 75.0;
constexpr double kStraightX = 80.0;
constexpr double kBelledX = 210.0;
constexpr double kArrowSize = 4.0;

void arrowHead(QPainter& p, QPointF tip, QPointF from)
{
    const double dx = tip.x() - from.x();
    const double dy = tip.y() - from.y();
    // Length of the line the head sits on. A zero length has no direction, so no head is drawn.
    const double length = std::hypot(dx, dy);
    if (length <= 0.0)
        return;
    const double ux = dx / length;
    const double uy = dy / length;
    // Each stroke goes back kArrowSize along the line and sideways by half that. For a line
    // pointing right (ux 1, uy 0) with its tip at (100, 50), the strokes end at (96, 48) and (96,
    // 52).
    const QPointF left(tip.x() - kArrowSize * ux + kArrowSize * 0.5 * uy, tip.y() - kArrowSize * uy - kArrowSize * 0.5 * ux);
    const QPointF right(tip.x() - kArrowSize * ux - kArrowSize * 0.5 * uy, tip.y() - kArrowSize * uy + kArrowSize * 0.5 * ux);
    p.drawLine(tip, left);
    p.drawLine(tip, right);
}

// A dimension line with arrows at both ends and its label beside it.
void dimension(QPainter& p, QPointF a, QPointF b, const QString& label, QPointF labelAt)
{
    p.drawLine(a, b);
    // Each end gets a head pointing away from the other end, so the line reads as a span from a to
    // b.
    arrowHead(p, a, b);
    arrowHead(p, b, a);
    p.drawText(labelAt, label);
}

void ground(QPainter& p)
{
    p.drawLine(QPointF(10.0, kGroundY), QPointF(kSketchWidth - 10.0, kGroundY));
    // Hatch ticks every 12 units starting at x 14. Each tick runs 6 units left and 6 units down
    // from the ground line.
    for (double x = 14.0; x < kSketchWidth - 10.0; x += 12.0)
        p.drawLine(QPointF(x, kGroundY), QPointF(x - 6.0, kGroundY + 6.0));
}

// Shades the zones of a shaft side without skin friction.
void exclusionZone(QPainter& p, double left, double right, double top, double bottom)
{
    // save and restore keep the empty pen and the hatch brush from affecting the drawing that
    // follows.
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(QBrush(QColor(160, 160, 160), Qt::BDiagPattern));
    p.drawRect(QRectF(left, top, right - left, bottom - top));
    p.restore();
}

} // namespace

TShaftSketch::TShaftSketch(QWidget* parent) : QWidget(parent)
{
    // Smaller than the 300 x 285 hint. paintEvent shrinks the drawing to fit whatever size the
    // widget gets.
    setMinimumSize(200, 173);
    setToolTip(tr("Straight and belled shafts with the dimensions of this dialog"));
}

QSize TShaftSketch::sizeHint() const { return {300, 285}; }

void TShaftSketch::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Qt::white);
    // The tighter dimension sets one uniform scale, which keeps the aspect ratio. For a 600 x 285
    // widget, min(2, 1) gives 1, and the translate shifts the 300-unit width right by (600 - 300)
    // / 2 = 150 pixels to centre it.
    const double scale = std::min(width() / kSketchWidth, height() / kSketchHeight);
    p.translate((width() - kSketchWidth * scale) / 2.0, (height() - kSketchHeight * scale) / 2.0);
    p.scale(scale, scale);
    QFont font = p.font();
    // The font is set after the scale, so its 8 points grow and shrink with the drawing.
    font.setPointSizeF(8.0);
    p.setFont(font);
    p.setPen(QPen(Qt::black, 1.0));

    ground(p);

    // Straight shaft.
    const double sl = kStraightX - kShaftHalfWidth;
    const double sr = kStraightX + kShaftHalfWidth;
    // The lower zone is the bottom 35 units of the straight shaft, from 185 to 220.
    const double lowerZoneTopY = kShaftBottomY - 35.0;
    p.setBrush(QColor(225, 225, 225));
    // The shaft body is filled before the zones are hatched, so the hatching lies on top of the
    // grey fill.
    p.drawRect(QRectF(sl, kGroundY, sr - sl, kShaftBottomY - kGroundY));
    exclusionZone(p, sl, sr, kGroundY, kUpperZoneBottomY);
    exclusionZone(p, sl, sr, lowerZoneTopY, kShaftBottomY);
    p.setBrush(Qt::NoBrush);
    dimension(p, QPointF(sl, kGroundY - 14.0), QPointF(sr, kGroundY - 14.0), QStringLiteral("B"),
              QPointF(kStraightX - 3.0, kGroundY - 18.0));
    // Zone dimensions sit 12 units left of the shaft. Each label starts 44 units further left and
    // is vertically centred on its span, with a 3-unit drop for the text baseline.
    dimension(p, QPointF(sl - 12.0, kGroundY), QPointF(sl - 12.0, kUpperZoneBottomY), QStringLiteral("Lue"),
              QPointF(sl - 44.0, (kGroundY + kUpperZoneBottomY) / 2.0 + 3.0));
    dimension(p, QPointF(sl - 12.0, lowerZoneTopY), QPointF(sl - 12.0, kShaftBottomY), QStringLiteral("Lle"),
              QPointF(sl - 44.0, (lowerZoneTopY + kShaftBottomY) / 2.0 + 3.0));
    p.drawText(QPointF(kStraightX - 20.0, kSketchHeight - 6.0), tr("Straight"));

    // Belled shaft: the stem, the sloping bell and its short vertical base.
    const double bl = kBelledX - kShaftHalfWidth;
    const double br = kBelledX + kShaftHalfWidth;
    const double bbl = kBelledX - kBellHalfWidth;
    const double bbr = kBelledX + kBellHalfWidth;
    // The outline runs down the left stem to the bell top, out along the slope to the bell base,
    // down the short vertical base, across the bottom, and back up the right side.
    QPainterPath outline;
    outline.moveTo(bl, kGroundY);
    outline.lineTo(bl, kBellTopY);
    outline.lineTo(bbl, kBellBaseY);
    outline.lineTo(bbl, kShaftBottomY);
    outline.lineTo(bbr, kShaftBottomY);
    outline.lineTo(bbr, kBellBaseY);
    outline.lineTo(br, kBellTopY);
    outline.lineTo(br, kGroundY);
    outline.closeSubpath();
    p.setBrush(QColor(225, 225, 225));
    p.drawPath(outline);
    // On the belled shaft, Lle is the 35 units directly above the bell top (140 to 175), not the
    // base of the shaft.
    const double bellLowerZoneTopY = kBellTopY - 35.0;
    exclusionZone(p, bl, br, kGroundY, kUpperZoneBottomY);
    exclusionZone(p, bl, br, bellLowerZoneTopY, kBellTopY);
    p.setBrush(Qt::NoBrush);
    dimension(p, QPointF(bl, kGroundY - 14.0), QPointF(br, kGroundY - 14.0), QStringLiteral("B"),
              QPointF(kBelledX - 3.0, kGroundY - 18.0));
    // Bb spans the full bell base, 12 units below the bottom of the shaft.
    dimension(p, QPointF(bbl, kShaftBottomY + 12.0), QPointF(bbr, kShaftBottomY + 12.0), QStringLiteral("Bb"),
              QPointF(kBelledX - 6.0, kShaftBottomY + 24.0));
    dimension(p, QPointF(bbr + 12.0, bellLowerZoneTopY), QPointF(bbr + 12.0, kBellTopY), QStringLiteral("Lle"),
              QPointF(bbr + 16.0, (bellLowerZoneTopY + kBellTopY) / 2.0 + 3.0));
    dimension(p, QPointF(br + 12.0, kGroundY), QPointF(br + 12.0, kUpperZoneBottomY), QStringLiteral("Lue"),
              QPointF(br + 16.0, (kGroundY + kUpperZoneBottomY) / 2.0 + 3.0));
    // The bell angle, measured from the vertical at the top of the bell.
    p.setPen(QPen(Qt::black, 0.8, Qt::DashLine));
    // A dashed vertical line from the bell's top-left corner is the reference the angle is
    // measured from.
    p.drawLine(QPointF(bl, kBellTopY), QPointF(bl, kBellBaseY));
    p.setPen(QPen(Qt::black, 1.0));
    // drawArc takes angles in sixteenths of a degree. A start of 270 points straight down, and the
    // negative span sweeps clockwise toward the outward-sloping side of the bell.
    p.drawArc(QRectF(bl - 16.0, kBellTopY - 16.0, 32.0, 32.0), 270 * 16, -37 * 16);
    p.drawText(QPointF(bl - 42.0, kBellTopY + 22.0), QStringLiteral("Ang"));
    // Both captions sit 6 units above the bottom of the sketch grid, under their own shaft.
    p.drawText(QPointF(kBelledX - 16.0, kSketchHeight - 6.0), tr("Belled"));
}

} // namespace dravik
