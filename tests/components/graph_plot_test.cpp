// The graph plot model: curve and point counts, names, layer entries, the unit
// setter and the life of the plot's window.
#include "components/graph_plot.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace dravik {
namespace {

// A new plot has no curves, points or layers, uses unit system 1 and has the legend and the
// listing limit switched on; a change to the component's defaults must be matched here.
TEST(GraphPlot, NewPlotHasTheDefaultsOfTheComponent)
{
    const TGraphPlot plot;
    EXPECT_EQ("Curve #", plot.CurveName);
    EXPECT_EQ("", plot.Caption);
    EXPECT_TRUE(plot.ShowLegend);
    EXPECT_FALSE(plot.ShowLayers);
    EXPECT_FALSE(plot.ShowWall);
    EXPECT_FALSE(plot.ShowThree);
    EXPECT_TRUE(plot.ShowFontWidth);
    EXPECT_EQ(0, plot.WallLineCount);
    EXPECT_EQ(1, plot.Markers);
    EXPECT_EQ(10, plot.SizeFont);
    EXPECT_EQ(11, plot.LegendFont);
    EXPECT_EQ(1, plot.WidthLine);
    EXPECT_EQ(1, plot.Units());
    EXPECT_TRUE(plot.XOnTop);
    EXPECT_TRUE(plot.LimitListed);
    EXPECT_FALSE(plot.TitleAtTop);
    EXPECT_EQ(0.0L, plot.LayerTop);
    EXPECT_EQ(0, plot.CurveCount());
    EXPECT_EQ(0, plot.PointCount());
    EXPECT_EQ(0, plot.LayerCount());
}

// Values below 1 store 1, values above 3 store 3 and 1 to 3 pass unchanged, e.g. SetUnits(-5)
// gives 1 and SetUnits(7) gives 3.
TEST(GraphPlot, UnitSetterClampsIntoOneToThree)
{
    struct Case {
        int given;
        int stored;
    };
    const std::vector<Case> cases{{0, 1}, {-5, 1}, {1, 1}, {2, 2}, {3, 3}, {4, 3}, {7, 3}};
    for (const Case& c : cases) {
        // Each case gets a fresh plot, so a value left by the previous case cannot hide a missing
        // clamp.
        TGraphPlot plot;
        plot.SetUnits(c.given);
        EXPECT_EQ(c.stored, plot.Units()) << "SetUnits(" << c.given << ")";
    }
}

// Growing the curve list gives each new curve the first curve's point count and numbers the curves
// from 1, so the curve at index i has Number i + 1.
TEST(GraphPlot, NewCurvesTakeThePointCountOfTheFirstCurveAndTheirNumber)
{
    TGraphPlot plot;
    plot.SetCurveCount(1);
    EXPECT_EQ(0, plot.PointCount()) << "the first curve of an empty plot has no points";
    plot.SetPointCount(4);
    // Written before the list grows, so the check at the end shows that growing keeps existing
    // points.
    plot.GetPoint(0, 3) = {7.5L, 2.0L};
    plot.SetCurveCount(3);
    ASSERT_EQ(3, plot.CurveCount());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(4u, plot.GetCurve(i).Points.size()) << "curve " << i;
        EXPECT_EQ(static_cast<long double>(i + 1), plot.GetCurve(i).Number) << "curve " << i;
        EXPECT_TRUE(plot.GetCurve(i).Active);
        EXPECT_TRUE(plot.GetCurve(i).Listed);
        EXPECT_EQ(&plot, plot.GetCurve(i).Owner);
    }
    EXPECT_EQ(0.0L, plot.GetPoint(2, 3).X) << "new points start at (0, 0)";
    EXPECT_EQ(7.5L, plot.GetPoint(0, 3).X) << "existing points are kept";
}

// Negative counts act as zero instead of failing: points are cleared on every curve and the curve
// list is emptied.
TEST(GraphPlot, CountsBelowZeroCountAsZero)
{
    TGraphPlot plot;
    plot.SetCurveCount(3);
    plot.SetPointCount(5);
    plot.SetPointCount(-2);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(plot.GetCurve(i).Points.empty()) << "curve " << i;
    EXPECT_EQ(0, plot.PointCount());
    plot.SetCurveCount(-1);
    EXPECT_EQ(0, plot.CurveCount());
    plot.SetPointCount(6);  // without curves nothing happens
    EXPECT_EQ(0, plot.PointCount());
}

// Curve 1 is grown by hand to 7 points while curve 0 has 3; SetPointCount(2) then trims both to 2
// and keeps their leading points.
TEST(GraphPlot, SetPointCountGivesEveryCurveExactlyThatMany)
{
    TGraphPlot plot;
    plot.SetCurveCount(2);
    plot.SetPointCount(3);
    plot.GetCurve(1).Points.resize(7);  // curves may differ until the next SetPointCount
    plot.GetPoint(0, 1) = {1.0L, 2.0L};
    plot.SetPointCount(2);
    EXPECT_EQ(2u, plot.GetCurve(0).Points.size());
    EXPECT_EQ(2u, plot.GetCurve(1).Points.size());
    EXPECT_EQ(1.0L, plot.GetPoint(0, 1).X) << "surplus points go from the end";
}

// Curves are dropped from the end: cutting 5 curves to 2 keeps c0 and c1, and curve 1 still has
// point (10, 1) at index 1.
TEST(GraphPlot, ShrinkingTheCurveCountKeepsTheFirstCurvesWithNamesAndPoints)
{
    TGraphPlot plot;
    plot.SetCurveCount(5);
    plot.SetPointCount(2);
    for (int i = 0; i < 5; ++i) {
        plot.GetCurve(i).Name = "c" + std::to_string(i);
        // Point 1 of curve i gets (10 * i, i), so each curve's data can still be told apart after
        // the cut.
        plot.GetPoint(i, 1) = {10.0L * i, 1.0L * i};
    }
    plot.SetCurveCount(2);
    ASSERT_EQ(2, plot.CurveCount());
    EXPECT_EQ("c0", plot.GetCurve(0).Name);
    EXPECT_EQ("c1", plot.GetCurve(1).Name);
    EXPECT_EQ(10.0L, plot.GetPoint(1, 1).X);
    EXPECT_EQ(1.0L, plot.GetPoint(1, 1).Y);
}

// An empty own Name falls through to the NameList entry at the same index, and a curve with
// neither gets CurveName followed by its Number; curve 1 has both a name and a list entry, and the
// own name wins.
TEST(GraphPlot, DisplayNameTakesNameThenNameListThenPrefixAndNumber)
{
    TGraphPlot plot;
    plot.SetCurveCount(3);
    EXPECT_EQ("Curve #1", plot.DisplayName(0));
    EXPECT_EQ("Curve #2", plot.DisplayName(1));
    EXPECT_EQ("Curve #3", plot.DisplayName(2));

    plot.NameList = {"listed first", "listed second"};
    plot.GetCurve(1).Name = "own name";
    plot.CurveName = "Line ";
    EXPECT_EQ("listed first", plot.DisplayName(0));
    EXPECT_EQ("own name", plot.DisplayName(1));
    EXPECT_EQ("Line 3", plot.DisplayName(2)) << "beyond the name list: prefix and number";
}

// Layers form a list of their own: SetLayerCount sizes new entries to the first curve's point
// count, 3 here, and layer 1 of a plot with 4 curves gets Number 5.
TEST(GraphPlot, LayerEntriesTakeTheirPointCountFromTheFirstCurve)
{
    TGraphPlot plot;
    plot.SetCurveCount(4);
    plot.SetPointCount(3);
    plot.SetLayerCount(2);
    ASSERT_EQ(2, plot.LayerCount());
    EXPECT_EQ(3, plot.LayerPointCount());
    EXPECT_EQ(5.0L, plot.GetLayer(1).Number) << "count of curves plus 1";
    plot.SetLayerPointCount(1);
    plot.GetLayerPoint(1, 0) = {7.0L, 12.5L};
    plot.GetLayer(1).Name = " SAND ";
    EXPECT_EQ(1u, plot.GetLayer(0).Points.size());
    // Layers() reaches the same entries as GetLayer, held through pointers.
    EXPECT_EQ(12.5L, plot.Layers()[1]->Points[0].Y);
    EXPECT_EQ(3, plot.PointCount()) << "layers leave the curves alone";
    // With no layers left, LayerPointCount reports 0.
    plot.SetLayerCount(0);
    EXPECT_EQ(0, plot.LayerPointCount());
}

// ResetListing lists the curves again from scratch: with LimitListed only the first 20 are listed
// and without it all are, so 30 curves give 20 or 30. The legend has one entry for each listed
// curve.
TEST(GraphPlot, NewWindowListsAtMostTwentyCurvesWhileLimited)
{
    struct Case {
        int curves;
        bool limit;
        int listed;
    };
    const std::vector<Case> cases{{20, true, 20}, {21, true, 20}, {30, true, 20}, {30, false, 30}, {3, true, 3}};
    for (const Case& c : cases) {
        TGraphPlot plot;
        plot.SetCurveCount(c.curves);
        plot.GetCurve(0).Listed = false;  // a choice of an earlier window is undone
        plot.LimitListed = c.limit;
        plot.ResetListing();
        int listed = 0;
        for (int i = 0; i < c.curves; ++i)
            listed += plot.GetCurve(i).Listed ? 1 : 0;
        EXPECT_EQ(c.listed, listed) << c.curves << " curves, limit " << c.limit;
        EXPECT_TRUE(plot.GetCurve(0).Listed);
        EXPECT_EQ(c.listed, static_cast<int>(plot.LegendEntries().size()));
    }
}

// Legend entries skip unlisted curves but keep each curve's own index, so hiding curve 1 leaves
// indexes 0 and 2. The text is the display name, which onGetCaption may then change in place.
TEST(GraphPlot, LegendEntriesOfListedCurvesThroughTheCaptionEvent)
{
    TGraphPlot plot;
    plot.SetCurveCount(3);
    plot.GetCurve(0).Name = "Dia=3 ft";
    plot.GetCurve(1).Listed = false;
    auto entries = plot.LegendEntries();
    ASSERT_EQ(2u, entries.size());
    EXPECT_EQ(0, entries[0].curveIndex);
    EXPECT_EQ("Dia=3 ft", entries[0].text);
    EXPECT_EQ(2, entries[1].curveIndex);
    EXPECT_EQ("Curve #3", entries[1].text);

    // The handler gets the curve index and the text by reference and appends to it.
    plot.onGetCaption = [](int index, std::string& value) { value += " [" + std::to_string(index) + "]"; };
    entries = plot.LegendEntries();
    EXPECT_EQ("Dia=3 ft [0]", entries[0].text);
    EXPECT_EQ("Curve #3 [2]", entries[1].text);
}

// Every indexed accessor shown checks its range and throws std::out_of_range, also for negative
// indexes and for DisplayName.
TEST(GraphPlot, IndexesOutsideTheListsThrow)
{
    TGraphPlot plot;
    plot.SetCurveCount(2);
    plot.SetPointCount(2);
    EXPECT_THROW(plot.GetCurve(2), std::out_of_range);
    EXPECT_THROW(plot.GetCurve(-1), std::out_of_range);
    EXPECT_THROW(plot.GetPoint(0, 2), std::out_of_range);
    EXPECT_THROW(plot.GetLayer(0), std::out_of_range);
    EXPECT_THROW(plot.DisplayName(5), std::out_of_range);
}

// A window that records what its plot asked of it.
struct WindowLog {
    // Calls of the window factory.
    int created = 0;
    // Calls of ShowPlotWindow.
    int shown = 0;
    // Calls of PlotDestroyed.
    int released = 0;
};

// Counts show requests, and when told that its plot is gone it counts that and deletes itself, so
// a window still open when the plot dies frees its own memory.
class RecordingWindow : public TPlotWindow {
public:
    explicit RecordingWindow(WindowLog& log) : log_(log) {}
    void ShowPlotWindow() override { ++log_.shown; }
    void PlotDestroyed() override
    {
        ++log_.released;
        // The window ends its own life here, so nothing may use it after PlotDestroyed returns.
        delete this;
    }

private:
    WindowLog& log_;
};

// Show needs a window factory: the first call creates a window, later calls reuse it, and a new
// one is created only after WindowClosed has cleared the plot's pointer.
TEST(GraphPlot, ShowCreatesTheWindowOnceAndAgainAfterItWasClosed)
{
    WindowLog log;
    {
        // Scoped so that the plot's destructor runs before the final check on released.
        TGraphPlot plot;
        EXPECT_FALSE(plot.Show()) << "no factory: nothing to show";
        plot.SetWindowFactory([&log](TGraphPlot&) -> TPlotWindow* {
            ++log.created;
            return new RecordingWindow(log);
        });
        EXPECT_TRUE(plot.Show());
        EXPECT_TRUE(plot.Show());
        EXPECT_EQ(1, log.created);
        EXPECT_EQ(2, log.shown);

        // The user closes the window: it frees itself and tells the plot.
        TPlotWindow* closing = plot.Window();
        // The plot's pointer is cleared before the window is freed, so the plot never calls into a
        // deleted window; a window closed this way is not told about the plot's end, which is why
        // released is still 0 below.
        plot.WindowClosed();
        delete closing;
        EXPECT_EQ(nullptr, plot.Window());
        EXPECT_TRUE(plot.Show());
        EXPECT_EQ(2, log.created);
        EXPECT_EQ(0, log.released);
    }
    EXPECT_EQ(1, log.released) << "a destroyed plot releases its open window";
}

}  // namespace
}  // namespace dravik
