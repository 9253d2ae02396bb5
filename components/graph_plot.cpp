/*
 * Implements the graph model: lists of owned TLine curves and layer entries, checked indexed
 * access to them and their points, display names and legend text, and the link to an optional
 * window. Curves and layers share resizeLines and the point-count helpers. The point count of a
 * list is read from its first line. The window is made by the installed factory in Show, forgotten
 * on WindowClosed, and released through PlotDestroyed by CloseWindow, which the destructor also
 * calls.
 */
#include "components/graph_plot.h"

#include <algorithm>
#include <stdexcept>

#include "units/number_format.h"

namespace dravik {

namespace {

// Units of the axis labels: 1 English, 2 SI, 3 generic letters.
constexpr int kFirstUnitSystem = 1;
constexpr int kLastUnitSystem = 3;

template <typename List>
auto& lineAt(List& lines, int index)
{
    // Negative and too-large indices both throw std::out_of_range naming the index; nothing is
    // clamped.
    if (index < 0 || index >= static_cast<int>(lines.size()))
        throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
    return *lines[static_cast<std::size_t>(index)];
}

template <typename Line>
auto& pointAt(Line& line, int index)
{
    if (index < 0 || index >= static_cast<int>(line.Points.size()))
        throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
    return line.Points[static_cast<std::size_t>(index)];
}

}  // namespace

int LinePointCount(const TLineList& lines)
{
    // Only the first line is read; SetLinePointCount gives every line one count, but lines added
    // by SetLayerCount(count, pointCount) may hold another.
    return lines.empty() ? 0 : static_cast<int>(lines.front()->Points.size());
}

void SetLinePointCount(TLineList& lines, int count)
{
    // A negative count empties every line instead of failing.
    const auto size = static_cast<std::size_t>(std::max(0, count));
    for (auto& line : lines)
        line->Points.resize(size);  // surplus freed from the end, new points at (0, 0)
}

TGraphPlot::~TGraphPlot() { CloseWindow(); }

void TGraphPlot::CloseWindow()
{
    if (window_ != nullptr) {
        // window_ is cleared before PlotDestroyed, so any call back into the plot during the
        // release sees no window and cannot release it a second time.
        TPlotWindow* window = window_;
        window_ = nullptr;
        window->PlotDestroyed();
    }
}

void TGraphPlot::DataChanged()
{
    if (window_ != nullptr)
        window_->PlotDataChanged();
}

void TGraphPlot::SetUnits(int unitSystem)
{
    // Out-of-range systems go to the nearest end: 0 becomes 1 and 7 becomes 3.
    units_ = std::clamp(unitSystem, kFirstUnitSystem, kLastUnitSystem);
}

int TGraphPlot::firstCurvePointCount() const
{
    return LinePointCount(curves_);
}

void TGraphPlot::resizeLines(TLineList& list, int count, int pointCount,
                             const std::function<long double(int)>& numberOf)
{
    const auto wanted = static_cast<std::size_t>(std::max(0, count));
    // Shrinking frees lines from the end, so the remaining lines keep their indices and data.
    if (list.size() > wanted)
        list.resize(wanted);
    while (list.size() < wanted) {
        // The new line's future position is what numberOf receives.
        const int index = static_cast<int>(list.size());
        auto line = std::make_unique<TLine>(this, numberOf(index));
        line->Points.resize(static_cast<std::size_t>(pointCount));
        list.push_back(std::move(line));
    }
}

void TGraphPlot::SetCurveCount(int count)
{
    // The first new curve takes the point count of the first curve as it is
    // now; when there was no curve at all, new curves start empty.
    resizeLines(curves_, count, firstCurvePointCount(),
                [](int index) { return static_cast<long double>(index + 1); });
}

int TGraphPlot::PointCount() const
{
    return firstCurvePointCount();
}

void TGraphPlot::SetPointCount(int count)
{
    SetLinePointCount(curves_, count);
}

TLine& TGraphPlot::GetCurve(int index) { return lineAt(curves_, index); }
const TLine& TGraphPlot::GetCurve(int index) const { return lineAt(curves_, index); }

TFloatPoint& TGraphPlot::GetPoint(int curve, int point)
{
    return pointAt(GetCurve(curve), point);
}

const TFloatPoint& TGraphPlot::GetPoint(int curve, int point) const
{
    return pointAt(GetCurve(curve), point);
}

void TGraphPlot::SetLayerCount(int count)
{
    SetLayerCount(count, firstCurvePointCount());
}

void TGraphPlot::SetLayerCount(int count, int pointCount)
{
    // A layer entry is numbered after the curves, as a curve appended now would be.
    const auto curveNumber = static_cast<long double>(curves_.size() + 1);
    // With 3 curves, every new layer entry gets Number 4, whatever its index.
    resizeLines(layers_, count, pointCount, [curveNumber](int) { return curveNumber; });
}

int TGraphPlot::LayerPointCount() const
{
    return LinePointCount(layers_);
}

void TGraphPlot::SetLayerPointCount(int count)
{
    SetLinePointCount(layers_, count);
}

TLine& TGraphPlot::GetLayer(int index) { return lineAt(layers_, index); }
const TLine& TGraphPlot::GetLayer(int index) const { return lineAt(layers_, index); }

TFloatPoint& TGraphPlot::GetLayerPoint(int layer, int point)
{
    return pointAt(GetLayer(layer), point);
}

const TFloatPoint& TGraphPlot::GetLayerPoint(int layer, int point) const
{
    return pointAt(GetLayer(layer), point);
}

std::string TGraphPlot::DisplayName(int index) const
{
    const TLine& curve = GetCurve(index);
    if (!curve.Name.empty())
        return curve.Name;
    // NameList may be shorter than the curve list; later curves fall back to CurveName followed by
    // Number as FormatGeneral15 formats it.
    if (index < static_cast<int>(NameList.size()))
        return NameList[static_cast<std::size_t>(index)];
    return CurveName + FormatGeneral15(curve.Number);
}

void TGraphPlot::ResetListing()
{
    // With LimitListed and 25 curves, indices 0–19 are listed and 20–24 unlisted; with 20 or fewer
    // curves, every curve is listed.
    const bool limit = LimitListed && CurveCount() > kMaxListedCurves;
    for (int i = 0; i < CurveCount(); ++i)
        curves_[static_cast<std::size_t>(i)]->Listed = !limit || i < kMaxListedCurves;
}

std::vector<TLegendEntry> TGraphPlot::LegendEntries() const
{
    std::vector<TLegendEntry> entries;
    for (int i = 0; i < CurveCount(); ++i) {
        if (!curves_[static_cast<std::size_t>(i)]->Listed)
            continue;
        std::string text = DisplayName(i);
        // The handler may rewrite the text in place before it enters the entry.
        if (onGetCaption)
            onGetCaption(i, text);
        entries.push_back({i, std::move(text)});
    }
    return entries;
}

bool TGraphPlot::Show()
{
    // An open window is reused, so the factory runs only when none exists; a factory that returns
    // null makes Show return false.
    if (window_ == nullptr && windowFactory_)
        window_ = windowFactory_(*this);
    if (window_ == nullptr)
        return false;
    window_->ShowPlotWindow();
    return true;
}

}  // namespace dravik
