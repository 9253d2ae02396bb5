// Painting of a graph on any QPainter: the plot window, a saved image, a
// printed page or a PDF file alike. Everything the routine draws is read from
// the plot and from the paint state below; every number of the layout comes
// from plot_layout.h.
#pragma once

#include <string>
#include <vector>

#include <QFont>
#include <QImage>

#include "components/graph_plot.h"
#include "components/plot_layout.h"

class QPainter;
class QPaintDevice;

namespace dravik {

// Where the painting goes: the window, a printed page (legend box, print
// versions of the soil patterns) or a saved image (legend box).
enum class PlotOutputMode { Screen, Print, Bitmap };

struct PlotPaintState {
    plot::PixelRect client;     // drawing area of the canvas
    int ppiX = 96;              // resolution the sizes of lines, marks and markers follow
    int ppiY = 96;
    int canvasFontHeightPx = 14;  // the canvas font at scale 10 (the window font: 14 px)
    plot::PlotFrame frame;      // plot rectangle and layer strip of this canvas
    plot::PlotRange range;      // the current (possibly zoomed) range
    PlotOutputMode mode = PlotOutputMode::Screen;

    // The legend box of printed pages and saved images: the legend's entries
    // and the on-screen legend's top-left corner in a window of the given size.
    std::vector<TLegendEntry> legend;
    plot::PixelPoint screenLegend;
    int windowWidth = 1;
    int windowHeight = 1;
};

// The font of every text of a graph: Times New Roman (a metric-compatible
// serif where it is not installed) at a height in pixels of the device.
QFont PlotFont(int pixelHeight, bool bold);

// Width in pixels of the widest label of the plot's layer column, drawn in
// the plot font of the given height.
int LayerLabelWidthPx(const TGraphPlot& plot, int fontHeightPx);

// Paints the whole graph: white background, captions with unit labels, title,
// ticks and dotted grid, curves with markers, the legend box (print and
// bitmap modes), the layer column (ShowLayers) and the frame.
void PaintGraphPlot(QPainter& painter, const TGraphPlot& plot, const PlotPaintState& state);

// The soil patterns of the layer column (pattern codes 1, 7, 8, 9, 10, 11 and
// 12: clay, sand, shale, rock, weak rock, gravelly sand, gravel) as one tile of
// a brush. `scale` 1 gives the screen version (24 px, crisp single-pixel
// lines); larger scales draw the same picture finer for print. Other codes
// give a null image.
QImage SoilPatternTile(int patternCode, double scale, bool forPrint);

}  // namespace dravik
