#include "components/plot_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "units/number_format.h"
#include "units/unit_strings.h"

namespace dravik::plot {

namespace {

// Pixel coordinates are kept far inside the int range, so that a point far
// outside a zoomed range still maps without overflow (the drawing clips it).
constexpr long double kPixelLimit = 1.0e9L;

// Quotients within this relative distance of a whole number count as that
// number: 0.01 / 0.001 computed in binary is 10 give or take one rounding, and
// an axis must not grow by a step because of it.
constexpr long double kWholeTolerance = 1.0e-9L;

// Ranges whose leading part is below 3 (log10(3) = 0.477) step by a tenth of
// their power of ten, so 0 … 25 steps by 1 instead of by 10.
const long double kLog10Three = std::log10(3.0L);

// Span given to an axis whose values are all equal (all zero).
constexpr long double kEmptyHalfSpan = 0.01L;

// At most this many ticks per axis are produced; beyond it the grid would be
// a solid fill and something is wrong with the range.
constexpr long double kMaxTickIndex = 100000.0L;

long double snappedToWhole(long double t)
{
    const long double whole = std::nearbyint(t);
    if (std::fabs(t - whole) <= kWholeTolerance * std::max(1.0L, std::fabs(t)))
        return whole;
    return t;
}

// Rounds away from zero to a whole number: ceil for positive, floor otherwise.
long double awayFromZero(long double t)
{
    t = snappedToWhole(t);
    return t > 0.0L ? std::ceil(t) : std::floor(t);
}

}  // namespace

int nearestInt(long double value)
{
    if (std::isnan(value))
        return 0;
    value = std::clamp(value, -kPixelLimit, kPixelLimit);
    // Default rounding, halves to even. rint rounds as nearbyint does; it
    // only may raise the inexact flag, which nothing reads, and spares the
    // save and restore of the floating-point environment at every pixel.
    return static_cast<int>(std::rint(value));
}

// ---- Axis ranges ----------------------------------------------------------

AxisRange roundedAxisRange(long double lo, long double hi)
{
    if (lo == hi) {
        lo = -kEmptyHalfSpan;
        hi = kEmptyHalfSpan;
    }
    const long double e = std::log10(hi - lo);
    const long double decade = std::floor(e);
    long double step = std::pow(10.0L, decade);
    if (e - decade < kLog10Three)
        step /= 10.0L;
    return {step * awayFromZero(lo / step), step * awayFromZero(hi / step)};
}

AxisRange curveSetAxisRange(const TLineList& curves, Axis axis)
{
    long double lo = 0.0L;
    long double hi = 0.0L;
    for (const auto& curve : curves) {
        for (const TFloatPoint& p : curve->Points) {
            const long double v = axis == Axis::X ? p.X : p.Y;
            if (!std::isfinite(v))
                continue;  // a value divided by a zero factor has no place on an axis
            if (v < lo)
                lo = v;
            else if (v > hi)
                hi = v;
        }
    }
    return roundedAxisRange(lo, hi);
}

PlotRange curveSetRange(const TLineList& curves)
{
    PlotRange range;
    range.y = curveSetAxisRange(curves, Axis::Y);
    range.x = curveSetAxisRange(curves, Axis::X);
    return range;
}

// ---- Ticks -----------------------------------------------------------------

int tickIntervalCount(int extentPx, int fontHeightPx)
{
    const int cell = 6 * fontHeightPx;
    if (cell <= 0)
        return 0;
    return std::abs(extentPx) / cell;
}

AxisTicks axisTicks(AxisRange range, int intervals)
{
    AxisTicks ticks;
    if (intervals <= 0 || !(range.width() > 0.0L) || !std::isfinite(range.width()))
        return ticks;
    // Major step: 1, 2, 5 or 10 times the power of ten below the wanted step.
    const long double wanted = range.width() / intervals;
    const long double decade = std::pow(10.0L, std::floor(std::log10(wanted)));
    const long double lead = std::trunc(snappedToWhole(wanted / decade));
    long double major = decade;
    if (lead >= 9.0L)
        major = 10.0L * decade;
    else if (lead >= 5.0L)
        major = 5.0L * decade;
    else if (lead >= 2.0L)
        major = 2.0L * decade;
    const long double minor = major / 5.0L;

    const long double low = std::min(0.0L, std::ceil(snappedToWhole(range.min / minor)));
    const long double high = std::max(0.0L, std::floor(snappedToWhole(range.max / minor)));
    if (!std::isfinite(low) || !std::isfinite(high) || -low > kMaxTickIndex || high > kMaxTickIndex)
        return ticks;
    ticks.majorStep = major;
    ticks.minorStep = minor;
    ticks.lowIndex = static_cast<int>(low);
    ticks.highIndex = static_cast<int>(high);
    return ticks;
}

std::string tickLabelText(long double value)
{
    constexpr int kTickDigits = 4;
    constexpr int kTickExponentDigits = 2;
    return FormatGeneral(value, kTickDigits, kTickExponentDigits);
}

std::string axisCaptionText(const std::string& caption, const std::string& unitString, int units)
{
    if (unitString.empty())
        return caption;
    return caption + " (" + PlotUnitLabel(unitString, units) + ")";
}

std::string coordinateText(long double x, long double y)
{
    constexpr int kReadoutDigits = 5;
    constexpr int kReadoutExponentDigits = 2;
    return "X: " + FormatGeneral(x, kReadoutDigits, kReadoutExponentDigits) +
           " Y: " + FormatGeneral(y, kReadoutDigits, kReadoutExponentDigits);
}

// ---- Mapping ---------------------------------------------------------------

namespace {

long double fractionOf(long double v, const AxisRange& r)
{
    const long double w = r.width();
    return w != 0.0L ? (v - r.min) / w : 0.0L;
}

}  // namespace

int PlotMapping::pixelX(long double x) const
{
    return nearestInt(fractionOf(x, range_.x) * plot_.width() + plot_.left);
}

int PlotMapping::pixelY(long double y) const
{
    const int d = nearestInt(fractionOf(y, range_.y) * plot_.height());
    return xOnTop_ ? plot_.top + d : plot_.bottom - d;
}

long double PlotMapping::dataX(int px) const
{
    const int w = plot_.width();
    const long double f = w != 0 ? static_cast<long double>(px - plot_.left) / w : 0.0L;
    return range_.x.min + f * range_.x.width();
}

long double PlotMapping::dataY(int py) const
{
    const int h = plot_.height();
    const int d = xOnTop_ ? py - plot_.top : plot_.bottom - py;
    const long double f = h != 0 ? static_cast<long double>(d) / h : 0.0L;
    return range_.y.min + f * range_.y.width();
}

// ---- Layout ----------------------------------------------------------------

int scaledFontHeight(int fontHeightPx, int sizeFont)
{
    return std::abs(fontHeightPx * sizeFont / 10);
}

namespace {

// Space left of the plot for the Y caption and the rotated tick labels, and
// above it (X on top) for the X caption and the tick labels.
int captionBand(int fh, int ppi)
{
    return 2 * fh + ppi / 8 + fh / 8;
}

// The window's margins (client starting at `client.left`, `client.top`).
PixelRect windowPlotRect(const LayoutInput& in)
{
    const int fh = in.fontHeightPx;
    const int w = in.client.width();
    const int h = in.client.height();
    PixelRect plot;
    plot.left = captionBand(fh, in.ppiX);
    plot.right = w - in.ppiX / 4 - fh / 2;
    if (in.xOnTop) {
        plot.top = captionBand(fh, in.ppiY);
        plot.bottom = h - in.ppiY / 4 - fh / 2;
    } else {
        plot.top = fh / 2 + in.ppiY / 4;
        plot.bottom = h - captionBand(fh, in.ppiY);
    }
    plot.left += in.client.left;
    plot.right += in.client.left;
    plot.top += in.client.top;
    plot.bottom += in.client.top;
    return plot;
}

}  // namespace

PlotFrame withLayerStrip(PixelRect plot, int shiftPx, int ppiX)
{
    const int oldRight = plot.right;
    plot.right -= shiftPx;
    PixelRect strip{plot.right + ppiX / 5, plot.top, oldRight, plot.bottom};
    return {plot, strip};
}

PlotFrame windowLayout(const LayoutInput& in)
{
    PixelRect plot = windowPlotRect(in);
    const int fh = in.fontHeightPx;
    if (in.hasTitle) {
        if (in.titleAtTop)
            plot.top += fh / 8 + fh;
        else
            plot.bottom -= fh;
    }
    if (in.showLayers)
        return withLayerStrip(plot, in.ppiX, in.ppiX);
    return {plot, std::nullopt};
}

PlotFrame bitmapLayout(const LayoutInput& in)
{
    const PixelRect plot = windowPlotRect(in);
    if (!in.showLayers)
        return {plot, std::nullopt};
    // The strip is the band less the gap of PPIx div 5; a label keeps a few
    // pixels to each side.
    constexpr int kLabelPaddingPx = 4;
    const int forLabel = in.layerLabelWidthPx > 0 ? in.layerLabelWidthPx + 2 * kLabelPaddingPx + in.ppiX / 5 : 0;
    const int shift = std::max(in.ppiX, std::min(forLabel, plot.width() / 3));
    return withLayerStrip(plot, shift, in.ppiX);
}

PixelRect printClient(const PrintPage& page)
{
    const auto margin = [](int thousandths, int ppi, int border) {
        return std::max(nearestInt(static_cast<long double>(thousandths) * ppi / 1000.0L), border);
    };
    const int left = margin(page.marginLeft, page.ppiX, page.offsetX);
    const int top = margin(page.marginTop, page.ppiY, page.offsetY);
    const int right = margin(page.marginRight, page.ppiX, page.offsetX);
    const int bottom = margin(page.marginBottom, page.ppiY, page.offsetY);
    return {left - page.offsetX, top - page.offsetY, page.widthPx + page.offsetX - right,
            page.heightPx + page.offsetY - bottom};
}

PlotFrame printLayout(const LayoutInput& in)
{
    const int fh = in.fontHeightPx;
    // The band is measured with the horizontal resolution on both axes.
    const int band = captionBand(fh, in.ppiX);
    PixelRect plot;
    plot.left = band + in.client.left;
    plot.right = in.client.right;
    if (in.xOnTop) {
        plot.top = band + in.client.top;
        plot.bottom = in.client.bottom;
    } else {
        plot.top = in.client.top;
        plot.bottom = in.client.bottom - band;
    }
    if (in.hasTitle) {
        if (in.titleAtTop)
            plot.top += in.ppiY / 4;
        else
            plot.bottom -= in.ppiY / 2;
    }
    if (in.showLayers)
        return withLayerStrip(plot, in.ppiX, in.ppiX);
    return {plot, std::nullopt};
}

bool tooSmallToDraw(const PixelRect& client, int ppiX, int ppiY)
{
    return client.width() < ppiX || client.height() < ppiY;
}

int curvePenWidth(int ppiX, int widthLine)
{
    return (nearestInt(static_cast<long double>(ppiX) / 300.0L) + 1) * widthLine;
}

// ---- Curves and markers ----------------------------------------------------

Rgb paletteColour(int k)
{
    static constexpr std::array<Rgb, kPaletteSize> kPalette{{
        {0, 0, 0},        // black
        {0, 0, 255},      // blue
        {255, 0, 0},      // red
        {0, 128, 0},      // green
        {128, 0, 128},    // purple
        {128, 0, 0},      // maroon
        {0, 0, 128},      // navy
        {255, 0, 255},    // fuchsia
        {128, 128, 0},    // olive
        {0, 128, 128},    // teal
        {128, 128, 128},  // gray
        {0, 255, 0},      // lime
        {128, 128, 128},  // gray
        {192, 192, 192},  // silver
        {192, 192, 192},  // silver
        {255, 255, 0},    // yellow
        {0, 255, 255},    // aqua
    }};
    const int index = ((k % kPaletteSize) + kPaletteSize) % kPaletteSize;
    return kPalette[static_cast<std::size_t>(index)];
}

std::vector<int> markerPointIndexes(int pointCount, int interval)
{
    std::vector<int> indexes;
    if (interval <= 0)
        return indexes;
    for (int j = 0; j < pointCount; j += interval)
        indexes.push_back(j);
    return indexes;
}

int markerShape(int curveIndex)
{
    return ((curveIndex % 10) + 10) % 10 + 1;
}

std::vector<PixelPoint> markerOutline(int curveIndex, PixelPoint centre, int ppiX, int ppiY)
{
    constexpr long double kDegree = 3.14159265358979323846264338327950288L / 180.0L;
    const int shape = markerShape(curveIndex);
    int vertices = 0;
    long double firstDeg = 0.0L;
    long double stepDeg = 0.0L;
    if (shape == 1) {  // triangle pointing down
        vertices = 4;
        firstDeg = 180.0L;
        stepDeg = 120.0L;
    } else if (shape == 2) {  // square with sides along the axes
        vertices = 5;
        firstDeg = 45.0L;
        stepDeg = 90.0L;
    } else {  // regular polygon of `shape` corners, the first on top
        vertices = shape + 1;
        stepDeg = 360.0L / shape;
    }
    const long double rx = static_cast<long double>(ppiX) / 32.0L;
    const long double ry = static_cast<long double>(ppiY) / 32.0L;
    std::vector<PixelPoint> outline;
    outline.reserve(static_cast<std::size_t>(vertices));
    for (int j = 0; j < vertices; ++j) {
        const long double theta = (firstDeg + j * stepDeg) * kDegree;
        outline.push_back({centre.x + nearestInt(std::sin(theta) * rx),
                           centre.y - nearestInt(std::cos(theta) * ry)});
    }
    return outline;
}

// ---- Legend ----------------------------------------------------------------

LegendListSize legendListSize(int entries, int itemHeightPx, int widestEntryPx, int ppi)
{
    return {widestEntryPx + ppi / 4, entries * itemHeightPx + 3};
}

PixelPoint defaultLegendPosition(const PixelRect& plot, const PixelRect& client, LegendListSize size)
{
    int left = plot.right - size.width;
    int top = plot.bottom - size.height;
    if (left + size.width > client.right)
        left = client.right - size.width;
    if (top + size.height > client.bottom)
        top = client.bottom - size.height;
    left = std::max(left, client.left);
    top = std::max(top, client.top);
    return {left, top};
}

LegendBoxLayout legendBoxLayout(const LegendBoxInput& in)
{
    const int windowW = std::max(1, in.windowWidth);
    const int windowH = std::max(1, in.windowHeight);
    const int x0 = in.plot.left + static_cast<int>(static_cast<long long>(in.screenLegend.x) *
                                                   in.plot.width() / windowW);
    const int y0 = in.plot.top + static_cast<int>(static_cast<long long>(in.plot.height()) *
                                                  in.screenLegend.y / windowH);
    LegendBoxLayout out;
    out.rowAdvance = in.ppiY / 32 + in.textHeightPx;
    out.box = {x0, y0, x0 + in.widestTextPx + 3 * in.ppiX / 16,
               y0 + in.entries * out.rowAdvance + in.ppiY / 32};
    if (in.canvas) {
        const PixelRect& box = out.box;
        const bool fitsPlot = box.width() <= in.plot.width() && box.height() <= in.plot.height();
        const PixelRect& area = fitsPlot ? in.plot : *in.canvas;
        int dx = 0;
        int dy = 0;
        if (box.right > area.right)
            dx = area.right - box.right;
        if (box.bottom > area.bottom)
            dy = area.bottom - box.bottom;
        if (box.left + dx < area.left)
            dx = area.left - box.left;
        if (box.top + dy < area.top)
            dy = area.top - box.top;
        out.box = {box.left + dx, box.top + dy, box.right + dx, box.bottom + dy};
    }
    out.firstRowY = out.box.top + in.ppiY / 32;
    out.markerX = out.box.left + in.ppiX / 16;
    out.textX = out.box.left + in.ppiX / 8;
    return out;
}

int legendTextHeightToFit(int entries, int ppiY, int availablePx)
{
    if (entries <= 0)
        return availablePx;
    return (availablePx - ppiY / 32) / entries - ppiY / 32;
}

// ---- Layer column ----------------------------------------------------------

std::vector<LayerBox> layerBoxes(const TGraphPlot& plot, const PlotMapping& mapping,
                                 const PixelRect& strip)
{
    std::vector<LayerBox> boxes;
    const TLineList& layers = plot.Layers();
    if (layers.empty() || layers.front()->Points.empty())
        return boxes;
    int drawn = static_cast<int>(layers.size());
    if (plot.WallLineCount > 0)
        drawn -= plot.ShowWall ? 1 : 2;
    const int plotBottom = mapping.plot().bottom;
    int runningTop = mapping.pixelY(plot.LayerTop);
    for (int i = 0; i < drawn; ++i) {
        const TLine& layer = *layers[static_cast<std::size_t>(i)];
        if (layer.Points.empty())
            continue;
        const TFloatPoint& p = layer.Points.front();
        const bool last = i == drawn - 1;
        // Boxes overlap the next one by a pixel so that no gap shows; the
        // last one ends on the frame.
        const int bottom = std::min(mapping.pixelY(p.Y), last ? plotBottom : plotBottom + 1);
        boxes.push_back({{strip.left, runningTop, strip.right - 1, bottom},
                         nearestInt(p.X), layer.Name});
        runningTop = bottom;
    }
    return boxes;
}

// ---- Zoom ------------------------------------------------------------------

namespace {

// Never zoom in beyond 1/20 of the full range.
constexpr long double kMaxZoom = 20.0L;

AxisRange zoomedAxis(long double a, long double b, const AxisRange& full)
{
    AxisRange r{std::min(a, b), std::max(a, b)};
    if (full.width() > kMaxZoom * r.width()) {
        const long double centre = (a + b) / 2.0L;
        const long double half = full.width() / kMaxZoom / 2.0L;
        r = {centre - half, centre + half};
        if (r.min < full.min)
            r = {full.min, full.min + 2.0L * half};
        else if (r.max > full.max)
            r = {full.max - 2.0L * half, full.max};
    }
    return r;
}

PixelPoint clampedTo(const PixelRect& rect, PixelPoint p)
{
    return {std::clamp(p.x, rect.left, rect.right), std::clamp(p.y, rect.top, rect.bottom)};
}

AxisRange zoomedOutAxis(long double v, const AxisRange& current, const AxisRange& full)
{
    const long double h = std::min(current.width(), full.width() / 2.0L);
    v = std::clamp(v, full.min + h, full.max - h);
    return {v - h, v + h};
}

}  // namespace

std::optional<PlotRange> zoomToRectangle(const PlotMapping& current, const PlotRange& full,
                                         PixelPoint anchor, PixelPoint release)
{
    anchor = clampedTo(current.plot(), anchor);
    release = clampedTo(current.plot(), release);
    if (anchor.x == release.x || anchor.y == release.y)
        return std::nullopt;
    PlotRange r;
    r.x = zoomedAxis(current.dataX(anchor.x), current.dataX(release.x), full.x);
    r.y = zoomedAxis(current.dataY(anchor.y), current.dataY(release.y), full.y);
    return r;
}

PlotRange zoomOutAbout(const PlotMapping& current, const PlotRange& full, PixelPoint click)
{
    return {zoomedOutAxis(current.dataX(click.x), current.range().x, full.x),
            zoomedOutAxis(current.dataY(click.y), current.range().y, full.y)};
}

}  // namespace dravik::plot
