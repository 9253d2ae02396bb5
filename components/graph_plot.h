// The data of one graph: curves of points with names and visibility flags, a
// column of soil-layer entries, axis captions with unit strings and the display
// choices of its window.
//
// The model is plain C++. The window that draws it is created through a factory
// that the owner installs (the desktop program gives every plot a factory of
// plot windows); a plot without a factory cannot be shown but holds and serves
// its data all the same, which is how the command line renders graphs.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace dravik {

class TGraphPlot;

// One point of a curve, in the units of its graph's axes.
struct TFloatPoint {
    long double X = 0.0L;
    long double Y = 0.0L;
};

// One curve of a graph, or one soil-layer entry of its layer column.
// A layer entry describes its layer by its first point: X is the pattern code
// of the layer column and Y the depth at the bottom of the layer; its name is
// the label printed in the layer's box.
class TLine {
public:
    TLine(TGraphPlot* owner, long double number) : Owner(owner), Number(number) {}

    std::vector<TFloatPoint> Points;
    TGraphPlot* Owner = nullptr;
    // Count of curves of the owning plot when this line was created, plus 1;
    // shown in the display name of an unnamed curve.
    long double Number = 0.0L;
    std::string Name;
    bool Active = true;  // drawn, and its legend entry carries " *"
    bool Listed = true;  // shown in the legend, the curve menu and the drawing
};

using TLineList = std::vector<std::unique_ptr<TLine>>;

// One entry of a graph's legend: a listed curve and its legend text.
struct TLegendEntry {
    int curveIndex = 0;
    std::string text;
};

// A new window lists at most this many curves while LimitListed is set.
inline constexpr int kMaxListedCurves = 20;

// The window that shows a plot. The plot owns its window in the sense that a
// destroyed plot destroys its window: it calls PlotDestroyed, after which the
// window must not touch the plot again. A window that the user closes tells
// its plot through TGraphPlot::WindowClosed.
class TPlotWindow {
public:
    virtual ~TPlotWindow() = default;
    // Shows the window, restoring it to normal size when it is minimised.
    virtual void ShowPlotWindow() = 0;
    // The plot is being destroyed, or its window closed by its owner:
    // release the window.
    virtual void PlotDestroyed() = 0;
    // The plot's data were replaced (a new run): read axes, ranges, legend
    // and curve list again.
    virtual void PlotDataChanged() {}
};

// Creates the window of a plot; returns a window that stays alive until it is
// closed by the user (WindowClosed) or released by the plot (PlotDestroyed).
using TPlotWindowFactory = std::function<TPlotWindow*(TGraphPlot&)>;

// Lets the owner change the legend text of curve `index` when a window is created.
using TGetCaptionEvent = std::function<void(int index, std::string& value)>;

class TGraphPlot {
public:
    TGraphPlot() = default;
    ~TGraphPlot();
    TGraphPlot(const TGraphPlot&) = delete;
    TGraphPlot& operator=(const TGraphPlot&) = delete;

    // Display settings (the values are the defaults of a new plot).
    std::string CurveName = "Curve #";  // prefix of the display name of unnamed curves
    std::string Caption;                 // window title and printer job title
    bool ShowLegend = true;
    bool ShowLayers = false;
    bool ShowWall = false;
    bool ShowThree = false;
    bool ShowFontWidth = true;  // the Font Size and Line Width menus are offered
    int WallLineCount = 0;      // trailing layer entries that describe a wall
    int Markers = 1;            // marker interval: 0 none, N > 0 at point 0 and multiples of N
    int SizeFont = 10;          // axis text scale in tenths of the window font
    int LegendFont = 11;        // legend font size at scale 10
    int WidthLine = 1;          // curve line width multiplier
    std::string XCaption, XUnits;
    bool XOnTop = true;  // X axis at the top, Y increasing downward (depth, settlement)
    std::string YCaption, YUnits;
    std::string XCaption2, XUnits2, YCaption2, YUnits2;
    std::string XCaption3, XUnits3, YCaption3, YUnits3;
    TGetCaptionEvent onGetCaption;

    std::vector<std::string> NameList;  // display names of unnamed curves by index
    std::string Title;
    bool TitleAtTop = false;
    long double LayerTop = 0.0L;  // Y at which the layer column begins
    bool LimitListed = true;      // a new window lists at most the first 20 curves

    // Unit system of the axis labels: 1 English, 2 SI, 3 generic letters.
    int Units() const { return units_; }
    void SetUnits(int unitSystem);

    // Curves of the graph (the first panel).
    int CurveCount() const { return static_cast<int>(curves_.size()); }
    void SetCurveCount(int count);
    int PointCount() const;
    void SetPointCount(int count);
    TLine& GetCurve(int index);
    const TLine& GetCurve(int index) const;
    TFloatPoint& GetPoint(int curve, int point);
    const TFloatPoint& GetPoint(int curve, int point) const;

    // Soil-layer entries of the layer column, top to bottom.
    int LayerCount() const { return static_cast<int>(layers_.size()); }
    // New entries take the point count of the first curve, or `pointCount`.
    void SetLayerCount(int count);
    void SetLayerCount(int count, int pointCount);
    int LayerPointCount() const;
    void SetLayerPointCount(int count);
    TLine& GetLayer(int index);
    const TLine& GetLayer(int index) const;
    TFloatPoint& GetLayerPoint(int layer, int point);
    const TFloatPoint& GetLayerPoint(int layer, int point) const;

    // The whole lists, for the painting routine and the window.
    const TLineList& Curves() const { return curves_; }
    const TLineList& Layers() const { return layers_; }
    const TLineList& Curves2() const { return curves2_; }
    const TLineList& Curves3() const { return curves3_; }
    TLineList& Curves2() { return curves2_; }
    TLineList& Curves3() { return curves3_; }

    // Display name of curve `index`: its Name; else NameList[index]; else
    // CurveName followed by its Number.
    std::string DisplayName(int index) const;

    // What a new window does first: every curve listed; with LimitListed and
    // more than 20 curves, the curves from the 21st on unlisted.
    void ResetListing();
    // The legend of the listed curves, in curve order: each display name,
    // passed through onGetCaption when it is assigned.
    std::vector<TLegendEntry> LegendEntries() const;

    // Window of the plot.
    void SetWindowFactory(TPlotWindowFactory factory) { windowFactory_ = std::move(factory); }
    // Creates the window on first use and shows it; false when no window can
    // be made (no factory installed, or the factory gave none).
    bool Show();
    TPlotWindow* Window() const { return window_; }
    // Called by the window when the user closes it: the next Show builds a new one.
    void WindowClosed() { window_ = nullptr; }
    // Tells an open window that the data were replaced.
    void DataChanged();
    // Closes an open window (its data belong to another project or failed run).
    void CloseWindow();

private:
    // Appends or frees lines so that `list` has `count` entries; a new line
    // gets `pointCount` points at (0, 0) and the Number `numberOf(index)`.
    void resizeLines(TLineList& list, int count, int pointCount,
                     const std::function<long double(int)>& numberOf);
    int firstCurvePointCount() const;

    int units_ = 1;
    TLineList curves_;
    TLineList layers_;
    TLineList curves2_;
    TLineList curves3_;
    TPlotWindowFactory windowFactory_;
    TPlotWindow* window_ = nullptr;
};

// The number of points of the first line of a list (0 for an empty list), and
// the same count set on every line of it (count < 0 counts as 0).
int LinePointCount(const TLineList& lines);
void SetLinePointCount(TLineList& lines, int count);

}  // namespace dravik
