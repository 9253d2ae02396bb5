/*
 * Paints a graph onto any QPainter, a screen, a printer or an image, from a PlotPaintState.
 * PaintGraphPlot fills the client area white and stops there if the area is too small. Otherwise
 * it draws the captions and title, then ticks with dotted grid lines and labels, then curves with
 * their markers clipped to the plot frame. For print and image output it adds the legend box, then
 * the layer column when shown, and last the frame outline. The plot:: helpers supply the
 * positions: mapping, layouts, tick choice and legend placement; this file turns them into Qt
 * pens, fonts and brushes. Layer fills are either Qt hatch styles or soil tiles drawn by
 * SoilPatternTile, scaled with resolution.
 */
#include "components/plot_painter.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <QBrush>
#include <QColor>
#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <QPoint>
#include <QPolygon>
#include <QRect>
#include <QString>
#include <QTransform>

namespace dravik {

namespace {

using plot::PixelPoint;
using plot::PixelRect;

// The family every text of a graph is drawn in.
constexpr const char* kPlotFontFamily = "Times New Roman";
constexpr int kNormalWeight = 400;  // texts of ticks, legend box and layer labels
// Screen resolution the hatch brushes and soil tiles are drawn for.
constexpr double kScreenPpi = 96.0;
// Side of a soil pattern tile at screen resolution, pixels.
constexpr int kPatternTilePx = 24;

QString qs(const std::string& text)
{
    // The explicit length means the text is converted in full, embedded zero bytes included.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QColor colourOf(plot::Rgb rgb)
{
    return QColor(rgb.r, rgb.g, rgb.b);
}

// The outline drawn by a one-pixel pen runs on the rectangle's edges, right
// and bottom included.
QRect outlineOf(const PixelRect& r)
{
    return QRect(r.left, r.top, r.width(), r.height());
}

// The area inside and on the edges, for clipping.
QRect areaOf(const PixelRect& r)
{
    // The extra pixel each way keeps the right and bottom edge lines, which outlineOf draws,
    // inside the clip.
    return QRect(r.left, r.top, r.width() + 1, r.height() + 1);
}

// Draws text with its top-left corner at (x, y).
void drawTextAt(QPainter& painter, int x, int y, const QString& text)
{
    // drawText places text by its baseline, so adding the font's ascent moves the given point to
    // the text's top.
    painter.drawText(QPoint(x, y + painter.fontMetrics().ascent()), text);
}

// Draws text rotated 90 degrees (reading upward) with the top-left corner of
// its unrotated cell at (x, y): it covers x … x + height and y - width … y.
void drawRotatedTextAt(QPainter& painter, int x, int y, const QString& text)
{
    painter.save();
    painter.translate(x, y);
    // A rotation of −90 degrees is counterclockwise on screen, so the text reads from bottom to
    // top; restore undoes both the translate and the rotation.
    painter.rotate(-90.0);
    drawTextAt(painter, 0, 0, text);
    painter.restore();
}

// ---- Captions and title ---------------------------------------------------------

void paintCaptions(QPainter& painter, const TGraphPlot& plot, const PlotPaintState& state, int fh)
{
    const PixelRect& client = state.client;
    painter.setFont(PlotFont(fh, true));
    const QFontMetrics fm = painter.fontMetrics();
    const bool hasTitle = !plot.Title.empty();
    // A caption on the same side as the title moves past it by a little more than one line: fh 16
    // gives 16 + 2 = 18 px.
    const int titleShift = fh + fh / 8;

    const QString xCaption = qs(plot::axisCaptionText(plot.XCaption, plot.XUnits, plot.Units()));
    const int xCaptionLeft = client.left + (client.width() - fm.horizontalAdvance(xCaption)) / 2;
    if (plot.XOnTop) {
        const int top = client.top + (hasTitle && plot.TitleAtTop ? titleShift : 0);
        drawTextAt(painter, xCaptionLeft, top, xCaption);
    } else {
        const int bottom = client.bottom - (hasTitle && !plot.TitleAtTop ? titleShift : 0);
        // At the bottom, the caption's top is one text height above the lower edge, or above the
        // title if the title is there.
        drawTextAt(painter, xCaptionLeft, bottom - fm.height(), xCaption);
    }

    const QString yCaption = qs(plot::axisCaptionText(plot.YCaption, plot.YUnits, plot.Units()));
    const int yCaptionWidth = fm.horizontalAdvance(yCaption);
    // The rotated caption's lower end sits half its width below the client's middle, which centres
    // it vertically along the left edge.
    drawRotatedTextAt(painter, client.left, client.top + (client.height() + yCaptionWidth) / 2, yCaption);

    if (hasTitle) {
        const QString title = qs(plot.Title);
        const int left = client.left + (client.width() - fm.horizontalAdvance(title)) / 2;
        const int top = plot.TitleAtTop ? client.top : client.bottom - fm.height();
        drawTextAt(painter, left, top, title);
    }
}

// ---- Ticks and grid -------------------------------------------------------------

QPen gridPen()
{
    QPen pen(Qt::black, 1, Qt::CustomDashLine);
    // Qt measures dash patterns in pen widths, so a 1-pixel pen draws one dot on and two off.
    pen.setDashPattern({1.0, 2.0});
    return pen;
}

void paintTicks(QPainter& painter, const TGraphPlot& plot, const PlotPaintState& state,
                const plot::PlotMapping& mapping, int fh)
{
    const PixelRect& r = state.frame.plot;
    const int nx = plot::tickIntervalCount(r.width(), fh);
    const int ny = plot::tickIntervalCount(r.height(), fh);
    // When either axis is too short for any tick interval, no ticks, grid or labels are drawn at
    // all.
    if (nx == 0 || ny == 0)
        return;
    painter.setFont(PlotFont(fh, false));
    const QFontMetrics fm = painter.fontMetrics();
    const int textHeight = fm.height();
    const QPen solid(Qt::black, 1);

    const plot::AxisTicks xTicks = plot::axisTicks(state.range.x, nx);
    // Tick marks are 1/16 inch long at any resolution: 37 px at 600 dpi, 6 px at 96 ppi.
    const int xMark = state.ppiY / 16;
    for (int i = xTicks.lowIndex; i <= xTicks.highIndex; ++i) {
        const int px = mapping.pixelX(xTicks.value(i));
        // Tick values that map outside the frame are skipped, so no mark or label spills past it.
        if (px < r.left || px > r.right)
            continue;
        if (xTicks.isMajor(i)) {
            painter.setPen(gridPen());
            painter.drawLine(px, r.top, px, r.bottom);
            painter.setPen(solid);
            const QString label = qs(plot::tickLabelText(xTicks.value(i)));
            const int left = px - fm.horizontalAdvance(label) / 2;
            // Labels sit 1/32 inch above the top edge or 1/16 inch below the bottom edge, on the
            // side where the x axis is drawn.
            const int top = plot.XOnTop ? r.top - textHeight - state.ppiY / 32 : r.bottom + state.ppiY / 16;
            drawTextAt(painter, left, top, label);
        }
        // Every tick, major or not, gets a short solid mark pointing into the frame from the axis
        // edge.
        painter.setPen(solid);
        if (plot.XOnTop)
            painter.drawLine(px, r.top, px, r.top + xMark);
        else
            painter.drawLine(px, r.bottom, px, r.bottom - xMark);
    }

    const plot::AxisTicks yTicks = plot::axisTicks(state.range.y, ny);
    const int yMark = state.ppiX / 16;
    for (int i = yTicks.lowIndex; i <= yTicks.highIndex; ++i) {
        const int py = mapping.pixelY(yTicks.value(i));
        if (py < r.top || py > r.bottom)
            continue;
        if (yTicks.isMajor(i)) {
            painter.setPen(gridPen());
            painter.drawLine(r.left, py, r.right, py);
            painter.setPen(solid);
            const QString label = qs(plot::tickLabelText(yTicks.value(i)));
            // The rotated label's cell is textHeight wide, so this x ends it 1/32 inch left of the
            // frame; adding half the text width centres it on the tick.
            drawRotatedTextAt(painter, r.left - textHeight - state.ppiX / 32,
                              py + fm.horizontalAdvance(label) / 2, label);
        }
        painter.setPen(solid);
        // Y tick marks are always on the left edge, whichever side the x axis is on.
        painter.drawLine(r.left, py, r.left + yMark, py);
    }
}

// ---- Curves -------------------------------------------------------------------------

// A marker's outline about the point (0, 0): the same corners, rounded once,
// for every marker of a curve; each marker only moves them to its point.
std::vector<PixelPoint> markerShapeAtOrigin(int shapeIndex, const PlotPaintState& state)
{
    return plot::markerOutline(shapeIndex, {0, 0}, state.ppiX, state.ppiY);
}

void paintMarker(QPainter& painter, const std::vector<PixelPoint>& shapeAtOrigin, PixelPoint centre)
{
    QPolygon polygon;
    for (const PixelPoint& p : shapeAtOrigin)
        polygon << QPoint(centre.x + p.x, centre.y + p.y);
    painter.drawPolyline(polygon);
}

void paintCurves(QPainter& painter, const TGraphPlot& plot, const PlotPaintState& state,
                 const plot::PlotMapping& mapping, int penWidth)
{
    // With fewer than two points in the graph, no curves or markers are drawn.
    if (plot.PointCount() < 2)
        return;
    painter.save();
    painter.setClipRect(areaOf(state.frame.plot));
    // Inactive but listed curves still take a colour index, so hiding one curve does not change
    // the colours of the others.
    int k = 0;  // colour index: advances for every listed curve
    for (int ci = 0; ci < plot.CurveCount(); ++ci) {
        const TLine& curve = plot.GetCurve(ci);
        if (!curve.Listed)
            continue;
        const int colourIndex = k++;
        if (!curve.Active)
            continue;
        const QColor colour = colourOf(plot::paletteColour(colourIndex));
        // Round caps and joins keep thick curves without notches at corners.
        painter.setPen(QPen(colour, penWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(colour);
        QPolygon line;
        for (const TFloatPoint& p : curve.Points) {
            const PixelPoint px = mapping.pixel(p);
            line << QPoint(px.x, px.y);
        }
        painter.drawPolyline(line);
        painter.setBrush(Qt::NoBrush);
        // The marker shape follows the curve's position among all curves, not its colour index.
        const std::vector<PixelPoint> marker = markerShapeAtOrigin(ci, state);
        for (int j : plot::markerPointIndexes(static_cast<int>(curve.Points.size()), plot.Markers))
            paintMarker(painter, marker, mapping.pixel(curve.Points[static_cast<std::size_t>(j)]));
    }
    painter.restore();
}

// ---- Legend box ---------------------------------------------------------------------

void paintLegendBox(QPainter& painter, const TGraphPlot& plot, const PlotPaintState& state, int fh,
                    int penWidth)
{
    painter.save();
    int entries = 0;
    // Only entries that point to an existing, active curve are counted, and only these are drawn
    // below.
    for (const TLegendEntry& e : state.legend)
        if (e.curveIndex >= 0 && e.curveIndex < plot.CurveCount() && plot.GetCurve(e.curveIndex).Active)
            ++entries;
    // A box of many entries on a small image takes smaller text rather than
    // losing entries over the edge.
    painter.setFont(PlotFont(fh, false));
    const int fit = plot::legendTextHeightToFit(entries, state.ppiY, state.client.height());
    constexpr int kSmallestLegendTextPx = 4;
    // The legend font shrinks one pixel at a time until a line fits or the size reaches 4 px: with
    // fh 20 and a fit of 14, it tries 19, 18 and so on.
    for (int size = fh; painter.fontMetrics().height() > fit && size > kSmallestLegendTextPx;)
        painter.setFont(PlotFont(--size, false));
    const QFontMetrics fm = painter.fontMetrics();
    int widest = 0;
    for (const TLegendEntry& e : state.legend)
        if (e.curveIndex >= 0 && e.curveIndex < plot.CurveCount() && plot.GetCurve(e.curveIndex).Active)
            widest = std::max(widest, fm.horizontalAdvance(qs(e.text)));
    plot::LegendBoxInput in;
    in.plot = state.frame.plot;
    in.screenLegend = state.screenLegend;
    in.windowWidth = state.windowWidth;
    in.windowHeight = state.windowHeight;
    in.entries = entries;
    in.widestTextPx = widest;
    in.textHeightPx = fm.height();
    in.ppiX = state.ppiX;
    in.ppiY = state.ppiY;
    in.canvas = state.client;
    // legendBoxLayout turns the window position of the on-screen legend, the window size and the
    // text sizes into the box, marker column, text column and row spacing.
    const plot::LegendBoxLayout box = plot::legendBoxLayout(in);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::white);
    painter.drawRect(outlineOf(box.box));
    painter.setBrush(Qt::NoBrush);

    // Rows advance only for drawn entries, so skipped entries leave no gaps.
    int y = box.firstRowY;
    for (std::size_t k = 0; k < state.legend.size(); ++k) {
        const TLegendEntry& e = state.legend[k];
        if (e.curveIndex < 0 || e.curveIndex >= plot.CurveCount() || !plot.GetCurve(e.curveIndex).Active)
            continue;
        // The marker and the text take the colour of the entry's curve.
        const QColor colour = colourOf(plot::paletteColour(static_cast<int>(k)));
        painter.setPen(QPen(colour, penWidth));
        // The marker is centred vertically on its row of text.
        paintMarker(painter, markerShapeAtOrigin(static_cast<int>(k), state), {box.markerX, y + fm.height() / 2});
        painter.setPen(colour);
        drawTextAt(painter, box.textX, y, qs(e.text));
        y += box.rowAdvance;
    }
    painter.restore();
}

// ---- Layer column -------------------------------------------------------------------

QBrush layerBrush(int patternCode, const PlotPaintState& state, const QPoint& origin)
{
    const bool forPrint = state.mode == PlotOutputMode::Print;
    // Scale is ppi over 96, never below 1: 600 dpi gives 6.25.
    const double scale = std::max(1.0, state.ppiX / kScreenPpi);
    // Image tiles use a whole-number scale so tile pixels line up (300 ppi gives 3.125, rounded to
    // 3); print tiles keep the exact scale.
    const double tileScale = forPrint ? scale : std::max(1.0, std::round(scale));
    Qt::BrushStyle hatch = Qt::NoBrush;
    switch (patternCode) {
    case 2: hatch = Qt::FDiagPattern; break;      // forward diagonal
    case 3: hatch = Qt::CrossPattern; break;      // cross
    case 4: hatch = Qt::DiagCrossPattern; break;  // diagonal cross
    case 5: hatch = Qt::HorPattern; break;        // horizontal
    case 6: hatch = Qt::VerPattern; break;        // vertical
    default: break;
    }
    QBrush brush;
    if (hatch != Qt::NoBrush) {
        brush = QBrush(Qt::black, hatch);
    } else {
        const QImage tile = SoilPatternTile(patternCode, tileScale, forPrint);
        // Codes that are neither hatches nor soil tiles get no fill; their box is drawn as an
        // outline only.
        if (tile.isNull())
            return QBrush(Qt::NoBrush);
        brush = QBrush(tile);
    }
    // Patterns start at the strip's corner and keep their size on paper.
    QTransform transform = QTransform::fromTranslate(origin.x(), origin.y());
    // Only hatches are scaled by the brush; soil tiles are already drawn at their scale.
    if (hatch != Qt::NoBrush && scale > 1.0)
        transform.scale(scale, scale);
    brush.setTransform(transform);
    return brush;
}

void paintLayerColumn(QPainter& painter, const TGraphPlot& plot, const PlotPaintState& state,
                      const plot::PlotMapping& mapping)
{
    // A frame without a layer strip means there is no room or no request for the column, and
    // nothing is drawn.
    if (!state.frame.strip)
        return;
    const PixelRect& strip = *state.frame.strip;
    const std::vector<plot::LayerBox> boxes = plot::layerBoxes(plot, mapping, strip);
    if (boxes.empty())
        return;
    painter.save();
    // Boxes are clipped to the strip, so layers that reach past the plotted depth are cut at its
    // edges.
    painter.setClipRect(areaOf(strip));
    const QPoint origin(strip.left, strip.top);
    for (const plot::LayerBox& box : boxes) {
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(layerBrush(box.patternCode, state, origin));
        painter.drawRect(outlineOf(box.rect));
    }
    // Labels after all boxes, so that a thin layer's label is not covered by
    // the box below it.
    painter.setFont(PlotFont(state.canvasFontHeightPx, false));
    // The opaque white background keeps labels readable over hatches and tiles.
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setBackground(Qt::white);
    painter.setPen(Qt::black);
    for (const plot::LayerBox& box : boxes) {
        if (box.name.empty())
            continue;
        // TextDontClip lets a name run past a thin box; the strip clip still bounds it.
        painter.drawText(areaOf(box.rect), Qt::AlignCenter | Qt::TextDontClip, qs(box.name));
    }
    painter.restore();
}

// ---- Soil patterns --------------------------------------------------------------------

// Fixed scatter of grains in a 24 px tile: (x, y) pairs.
constexpr std::array<std::array<double, 2>, 16> kGrains{{
    {2, 3},  {9, 1},  {15, 4},  {21, 2},  {5, 9},   {12, 8},  {19, 10}, {1, 15},
    {8, 14}, {16, 16}, {22, 14}, {4, 21}, {11, 20}, {18, 22}, {14, 12}, {23, 19},
}};

void drawGrains(QPainter& p, double s, bool forPrint, int every)
{
    // Grains are filled with no outline, and the brush is reset afterwards so later outlines stay
    // unfilled.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    // every = 1 draws all 16 grains; every = 2 draws indices 0, 2, …, 14, which is 8 grains.
    for (std::size_t i = 0; i < kGrains.size(); i += static_cast<std::size_t>(every)) {
        const double x = kGrains[i][0] * s;
        const double y = kGrains[i][1] * s;
        // Print tiles get antialiased round grains of radius 0.9 units; screen and image tiles get
        // solid 2-unit squares.
        if (forPrint)
            p.drawEllipse(QPointF(x, y), 0.9 * s, 0.9 * s);
        else
            p.fillRect(QRectF(x, y, 2.0 * s, 2.0 * s), Qt::black);
    }
    p.setBrush(Qt::NoBrush);
}

void drawPebbles(QPainter& p, double s, const QPen& pen, bool small)
{
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // The small set draws two pebbles for gravelly sand; the large set draws five for gravel.
    if (small) {
        p.drawEllipse(QRectF(13 * s, 4 * s, 6 * s, 5 * s));
        p.drawEllipse(QRectF(3 * s, 15 * s, 5 * s, 4 * s));
    } else {
        p.drawEllipse(QRectF(1 * s, 1 * s, 9 * s, 7 * s));
        p.drawEllipse(QRectF(13 * s, 3 * s, 8 * s, 8 * s));
        p.drawEllipse(QRectF(5 * s, 12 * s, 7 * s, 6 * s));
        p.drawEllipse(QRectF(15 * s, 15 * s, 7 * s, 6 * s));
        p.drawEllipse(QRectF(1 * s, 19 * s, 4 * s, 4 * s));
    }
}

}  // namespace

QFont PlotFont(int pixelHeight, bool bold)
{
    QFont font(QString::fromLatin1(kPlotFontFamily));
    // The serif hint picks a substitute when the named family is missing.
    font.setStyleHint(QFont::Serif);
    // Pixel sizes below 1 are raised to 1, so a zero or negative height still gives a usable font.
    font.setPixelSize(std::max(1, pixelHeight));
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    return font;
}

QImage SoilPatternTile(int patternCode, double scale, bool forPrint)
{
    switch (patternCode) {
    // Only these codes have tiles; any other code returns a null image, which layerBrush turns
    // into no fill.
    case 1: case 7: case 8: case 9: case 10: case 11: case 12: break;
    default: return {};
    }
    const double s = std::max(1.0, scale);
    // The tile side follows the scale: s 3.125 gives lround(24 × 3.125) = 75 px. Drawing
    // coordinates stay in 24-unit space and are multiplied by s.
    const int side = static_cast<int>(std::lround(kPatternTilePx * s));
    QImage tile(side, side, QImage::Format_RGB32);
    tile.fill(Qt::white);
    QPainter p(&tile);
    // Antialiasing is on only for print tiles; screen and image tiles keep hard pixel edges.
    p.setRenderHint(QPainter::Antialiasing, forPrint);
    // Lines one screen pixel wide, kept on paper at their screen size.
    QPen pen(Qt::black, forPrint ? s : std::round(s), Qt::SolidLine, Qt::FlatCap);
    p.setPen(pen);
    const auto line = [&p, s](double x1, double y1, double x2, double y2) {
        p.drawLine(QPointF(x1 * s, y1 * s), QPointF(x2 * s, y2 * s));
    };
    switch (patternCode) {
    case 1:  // clay: rows of horizontal dashes, every other row shifted
        for (int row = 0; row < 3; ++row) {
            const double y = 4.0 + 8.0 * row;
            const double shift = row % 2 == 0 ? 0.0 : 6.0;
            // Each row draws 8-unit dashes every 12 units, and d = −1 covers a dash that enters
            // from the left. In shifted rows, the pieces 19–24 and 0–3 meet across the tile seam
            // to form one 8-unit dash.
            for (int d = -1; d < 2; ++d) {
                const double x = shift + 12.0 * d;
                line(std::max(0.0, x + 1.0), y, std::min(24.0, x + 9.0), y);
            }
        }
        break;
    case 7:  // sand: scattered grains
        drawGrains(p, s, forPrint, 1);
        break;
    case 8:  // shale: thin laminae, broken at staggered places
        for (int row = 0; row < 4; ++row) {
            const double y = 3.0 + 6.0 * row;
            // Each lamina has a 4-unit break centred at 6 or 18, alternating by row.
            const double gap = row % 2 == 0 ? 6.0 : 18.0;
            line(0.0, y, gap - 2.0, y);
            line(gap + 2.0, y, 24.0, y);
        }
        break;
    case 9:  // rock: massive blocks in staggered courses
        // The half-unit offsets put one-unit lines inside whole pixel rows and columns at scale 1.
        line(0.0, 0.5, 24.0, 0.5);
        line(0.0, 12.5, 24.0, 12.5);
        // The vertical joints at 6.5 in the upper course and 18.5 in the lower course stagger the
        // blocks like brickwork.
        line(6.5, 0.0, 6.5, 12.0);
        line(18.5, 12.0, 18.5, 24.0);
        break;
    case 10:  // weak rock: the blocks of rock, fractured
        line(0.0, 0.5, 24.0, 0.5);
        line(0.0, 12.5, 24.0, 12.5);
        line(6.5, 0.0, 6.5, 12.0);
        line(18.5, 12.0, 18.5, 24.0);
        line(11.0, 9.0, 16.0, 3.0);
        line(3.0, 22.0, 8.0, 16.0);
        line(21.0, 9.0, 23.0, 6.5);
        break;
    case 11:  // gravelly sand: grains with a few pebbles
        drawGrains(p, s, forPrint, 2);
        drawPebbles(p, s, pen, true);
        break;
    case 12:  // gravel: pebbles
        drawPebbles(p, s, pen, false);
        break;
    default:
        break;
    }
    // Painting is ended before the image is returned, so the tile holds every stroke.
    p.end();
    return tile;
}

int LayerLabelWidthPx(const TGraphPlot& plot, int fontHeightPx)
{
    const QFontMetrics fm(PlotFont(fontHeightPx, false));
    int widest = 0;
    for (const auto& layer : plot.Layers())
        widest = std::max(widest, fm.horizontalAdvance(qs(layer->Name)));
    // The result is 0 when the graph has no layers.
    return widest;
}

void PaintGraphPlot(QPainter& painter, const TGraphPlot& plot, const PlotPaintState& state)
{
    painter.save();
    // Shapes are drawn without antialiasing and text with it; the whole state is restored at the
    // end.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.fillRect(QRect(state.client.left, state.client.top, state.client.width(), state.client.height()),
                     Qt::white);
    // The pen width follows the device resolution and the graph's line width, and is shared by
    // curves and legend markers.
    const int penWidth = plot::curvePenWidth(state.ppiX, plot.WidthLine);
    painter.setPen(QPen(Qt::black, penWidth));
    // When the area is too small to draw in, it is left white and empty.
    if (plot::tooSmallToDraw(state.client, state.ppiX, state.ppiY)) {
        painter.restore();
        return;
    }
    const int fh = plot::scaledFontHeight(state.canvasFontHeightPx, plot.SizeFont);
    const plot::PlotMapping mapping(state.range, state.frame.plot, plot.XOnTop);

    paintCaptions(painter, plot, state, fh);
    paintTicks(painter, plot, state, mapping, fh);
    paintCurves(painter, plot, state, mapping, penWidth);
    // The legend box is painted only for print and image output, not on screen.
    if (state.mode != PlotOutputMode::Screen)
        paintLegendBox(painter, plot, state, fh, penWidth);
    if (plot.ShowLayers)
        paintLayerColumn(painter, plot, state, mapping);

    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    // The frame is drawn last, over curve ends and layer boxes, with a one-pixel pen.
    painter.drawRect(outlineOf(state.frame.plot));
    painter.restore();
}

}  // namespace dravik
