// The arithmetic of drawing a graph, free of any drawing library: axis ranges
// that end on whole steps, tick steps and indexes, the mapping between data and
// pixels, the placement of the plot rectangle on a window, a printed page or a
// saved image, markers, the legend box and the boxes of the layer column.
// The painting routine, the mouse handling of the window, printing and image
// export all take their numbers from here.
//
// Pixel rectangles include their left and top edges; right and bottom are the
// coordinates of the far edges (a frame is drawn on them). Divisions written
// "div" in comments are integer divisions truncating toward zero.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "components/graph_plot.h"

namespace dravik::plot {

// Rounds to the nearest integer, halves to even.
int nearestInt(long double value);

struct AxisRange {
    long double min = 0.0L;
    long double max = 0.0L;
    long double width() const { return max - min; }
};

struct PlotRange {
    AxisRange x;
    AxisRange y;
};

// ---- Axis ranges ---------------------------------------------------------

// Widens [lo, hi] to whole multiples of a step of the form 10^n, one tenth of
// that when the leading part of the span is below 3 (so 0 … 25 steps by 1 and
// 0 … 50 by 10). An empty span becomes −0.01 … 0.01.
AxisRange roundedAxisRange(long double lo, long double hi);

// Range of one axis over every point of every curve of a set (listed or not);
// the range always contains 0. Infinite values are left out.
enum class Axis { X, Y };
AxisRange curveSetAxisRange(const TLineList& curves, Axis axis);
PlotRange curveSetRange(const TLineList& curves);

// ---- Ticks -----------------------------------------------------------------

struct AxisTicks {
    long double majorStep = 0.0L;
    long double minorStep = 0.0L;  // major / 5; tick i sits at i × minor
    int lowIndex = 0;              // smallest i <= 0 with i × minor >= min
    int highIndex = 0;             // largest i >= 0 with i × minor <= max
    bool isMajor(int index) const { return index % 5 == 0; }
    long double value(int index) const { return minorStep * index; }
};

// Number of major intervals wanted along an axis: |extent| div (6 × fh).
int tickIntervalCount(int extentPx, int fontHeightPx);

// Ticks of a range divided into about `intervals` major steps of 1, 2 or 5
// times a power of ten. `intervals` must be positive.
AxisTicks axisTicks(AxisRange range, int intervals);

// Text of a tick label: general format, 4 significant digits, an exponent of
// at least 2 digits ("1300", "0.02", "1.5E05").
std::string tickLabelText(long double value);

// Caption of an axis: the caption, then " (" unit label ")" when the unit
// string is not empty ("Depth  (ft)" for "Depth " with 'L2' in English).
std::string axisCaptionText(const std::string& caption, const std::string& unitString, int units);

// The data under the mouse, shown beside the graph window's menu:
// "X: " + x + " Y: " + y, the numbers in the general format with 5
// significant digits and an exponent of at least 2 digits.
std::string coordinateText(long double x, long double y);

// ---- Pixels ----------------------------------------------------------------

struct PixelRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

struct PixelPoint {
    int x = 0;
    int y = 0;
    bool operator==(const PixelPoint&) const = default;
};

// Data-to-pixel mapping of the current range on the plot rectangle. With the
// X axis on top, Y grows downward (depth and settlement graphs).
class PlotMapping {
public:
    PlotMapping(PlotRange range, PixelRect plot, bool xOnTop)
        : range_(range), plot_(plot), xOnTop_(xOnTop) {}

    int pixelX(long double x) const;
    int pixelY(long double y) const;
    PixelPoint pixel(const TFloatPoint& p) const { return {pixelX(p.X), pixelY(p.Y)}; }
    // The reverse mapping, used by the mouse.
    long double dataX(int px) const;
    long double dataY(int py) const;

    const PlotRange& range() const { return range_; }
    const PixelRect& plot() const { return plot_; }
    bool xOnTop() const { return xOnTop_; }

private:
    PlotRange range_;
    PixelRect plot_;
    bool xOnTop_;
};

// ---- Layout ----------------------------------------------------------------

// What the placement of the plot rectangle depends on.
struct LayoutInput {
    PixelRect client;         // drawing area of the canvas
    int ppiX = 96;            // pixels per inch of the device the layout is made for
    int ppiY = 96;
    int fontHeightPx = 14;    // fh: the text height at the plot's font scale
    bool xOnTop = true;
    bool hasTitle = false;
    bool titleAtTop = false;
    bool showLayers = false;
    // Saved images: the width of the widest layer label, so that the layer
    // column can hold it (0 when unknown).
    int layerLabelWidthPx = 0;
};

struct PlotFrame {
    PixelRect plot;               // where the curves are drawn
    std::optional<PixelRect> strip;  // the layer column, with ShowLayers
};

// Text height at a font scale in tenths: |font height × sizeFont div 10|.
int scaledFontHeight(int fontHeightPx, int sizeFont);

// Layout of the plot window (its client starting at 0, 0).
PlotFrame windowLayout(const LayoutInput& in);
// Layout of a saved image: the window's margins at the screen's resolution,
// the title leaving the rectangle as it is, and the window's layer column
// (PPIx) widened where needed to hold the widest layer label with a few
// pixels to spare, but never to more than a third of the plot's width.
PlotFrame bitmapLayout(const LayoutInput& in);

// Page of a printer, in the printer's pixels, and the margins of the page
// setup in thousandths of an inch.
struct PrintPage {
    int widthPx = 0;
    int heightPx = 0;
    int offsetX = 0;  // unprintable border of the printer
    int offsetY = 0;
    int ppiX = 600;
    int ppiY = 600;
    int marginLeft = 1000;
    int marginTop = 1000;
    int marginRight = 1000;
    int marginBottom = 1000;
};
// Moves the plot's right edge left by `shiftPx` and gives the freed band, less
// a gap of PPI div 5, to the layer column (the window shifts by PPIx).
PlotFrame withLayerStrip(PixelRect plot, int shiftPx, int ppiX);

// Client rectangle of a printed page: margins never smaller than the printer's
// unprintable border.
PixelRect printClient(const PrintPage& page);
// Layout of a printed page (`in.client` from printClient, `in.ppi*` the printer's).
PlotFrame printLayout(const LayoutInput& in);

// A canvas smaller than one inch either way shows only its white background.
bool tooSmallToDraw(const PixelRect& client, int ppiX, int ppiY);

// Width of the curve pen: (nearest(PPIx / 300) + 1) × the line width multiplier.
int curvePenWidth(int ppiX, int widthLine);

// ---- Curves and markers ----------------------------------------------------

struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    bool operator==(const Rgb&) const = default;
};
inline constexpr int kPaletteSize = 17;
// The colour of curve (and legend entry) k: palette[k mod 17].
Rgb paletteColour(int k);

// Indexes of the points that get a marker: 0 and every multiple of the
// interval (none for an interval of 0 or less).
std::vector<int> markerPointIndexes(int pointCount, int interval);

// Marker shape of curve index ci: (ci mod 10) + 1. 1 is a triangle pointing
// down, 2 a square, 3 … 10 regular polygons of that many corners, first corner on top.
int markerShape(int curveIndex);
// Closed outline of the marker (first vertex repeated last) at (cx, cy),
// radius PPI/32 in each direction.
std::vector<PixelPoint> markerOutline(int curveIndex, PixelPoint centre, int ppiX, int ppiY);

// ---- Legend ----------------------------------------------------------------

// Size of the on-screen legend list: entries × item height + 3 high; the
// widest entry text (with " *") plus PPI div 4 wide.
struct LegendListSize {
    int width = 0;
    int height = 0;
};
LegendListSize legendListSize(int entries, int itemHeightPx, int widestEntryPx, int ppi);

// Places the legend with its bottom-right corner on the plot's bottom-right
// corner, then moves it inside the client (right and bottom first, then left
// and top >= 0). Returns its top-left corner.
PixelPoint defaultLegendPosition(const PixelRect& plot, const PixelRect& client, LegendListSize size);

// The legend box drawn on printed pages and saved images, keeping the
// on-screen legend's relative place on the plot rectangle.
struct LegendBoxInput {
    PixelRect plot;             // plot rectangle on the output canvas
    PixelPoint screenLegend;    // top-left of the legend list in its window
    int windowWidth = 1;        // client size of that window
    int windowHeight = 1;
    int entries = 0;            // legend entries whose curve is Active
    int widestTextPx = 0;       // widest of their texts on the output canvas
    int textHeightPx = 0;
    int ppiX = 96;
    int ppiY = 96;
    // The whole output canvas. When it is given the box is kept whole in view:
    // inside the plot rectangle when it fits there, else inside the canvas.
    std::optional<PixelRect> canvas;
};
struct LegendBoxLayout {
    PixelRect box;
    int firstRowY = 0;   // top of the first text row
    int rowAdvance = 0;  // PPIy div 32 + text height
    int markerX = 0;     // centre of the marker of each row
    int textX = 0;       // left of the text of each row
};
LegendBoxLayout legendBoxLayout(const LegendBoxInput& in);

// The largest text height at which a legend box of `entries` rows fits into
// `availablePx` (rows of PPIy div 32 + text height, and PPIy div 32 more).
int legendTextHeightToFit(int entries, int ppiY, int availablePx);

// ---- Layer column ----------------------------------------------------------

struct LayerBox {
    PixelRect rect;
    int patternCode = 0;  // 1 … 12; other values are left unfilled
    std::string name;
};
// Boxes of the layer column of a plot: from the pixel of LayerTop down to the
// pixel of each entry's bottom depth, wall entries left out. Empty when the
// plot has no layer entry or its first entry has no point.
std::vector<LayerBox> layerBoxes(const TGraphPlot& plot, const PlotMapping& mapping,
                                 const PixelRect& strip);

// ---- Zoom ------------------------------------------------------------------

// Range chosen by dragging a rectangle from `anchor` to `release` (pixels on
// the plot): nothing when they share an x or a y. A selection narrower than
// 1/20 of the full range is widened to 1/20 about its centre and kept inside
// the full range.
std::optional<PlotRange> zoomToRectangle(const PlotMapping& current, const PlotRange& full,
                                         PixelPoint anchor, PixelPoint release);
// Zoom out by 2 about a clicked pixel, never beyond the full range.
PlotRange zoomOutAbout(const PlotMapping& current, const PlotRange& full, PixelPoint click);

}  // namespace dravik::plot
