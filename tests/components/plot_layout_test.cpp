// Arithmetic of drawing a graph: ranges, ticks, pixel mapping, layouts,
// markers, legend box, layer boxes and zoom. Every expected number is worked
// by hand in the comment of its case.
#include "components/plot_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace dravik::plot {
namespace {

// Relative tolerance for values that pass through log10 and pow.
long double tolerance(long double expected)
{
    return 1e-12L * std::max(1.0L, std::fabs(expected));
}

TEST(PlotLayoutRange, RoundsOutwardToWholeSteps)
{
    struct Case {
        const char* why;
        long double lo, hi;
        long double min, max;
    };
    const std::vector<Case> cases{
        // lo = hi: ±0.01; span 0.02, log10 = -1.699, decade 0.01, fraction
        // 0.301 < log10(3): step 0.001; -0.01/0.001 = -10 exactly, no extra step.
        {"all zero", 0.0L, 0.0L, -0.01L, 0.01L},
        // log10(25) = 1.398: decade 10, fraction 0.398 < 0.477: step 1.
        {"0 ... 25", 0.0L, 25.0L, 0.0L, 25.0L},
        // log10(50) = 1.699: fraction 0.699 >= 0.477: step 10.
        {"0 ... 50", 0.0L, 50.0L, 0.0L, 50.0L},
        // log10(1234) = 3.091: step 100, ceil(12.34) = 13.
        {"up to 1234", 0.0L, 1234.0L, 0.0L, 1300.0L},
        // log10(3.7) = 0.568: step 1, floor(-3.7) = -4.
        {"negative only", -3.7L, 0.0L, -4.0L, 0.0L},
        // span 59, log10 = 1.771: step 10; floor(-1.2) = -2, ceil(4.7) = 5.
        {"both signs", -12.0L, 47.0L, -20.0L, 50.0L},
        // log10(0.0123) = -1.910: decade 0.01, fraction 0.090: step 0.001, ceil(12.3) = 13.
        {"small loads", 0.0L, 0.0123L, 0.0L, 0.013L},
        // log10(3) is not below log10(3): step 1, 0 ... 3.
        {"leading part exactly 3", 0.0L, 3.0L, 0.0L, 3.0L},
    };
    for (const Case& c : cases) {
        const AxisRange r = roundedAxisRange(c.lo, c.hi);
        EXPECT_NEAR(static_cast<double>(c.min), static_cast<double>(r.min),
                    static_cast<double>(tolerance(c.min))) << c.why;
        EXPECT_NEAR(static_cast<double>(c.max), static_cast<double>(r.max),
                    static_cast<double>(tolerance(c.max))) << c.why;
    }
}

TEST(PlotLayoutRange, CurveSetRangeAlwaysContainsZeroAndTakesEveryCurve)
{
    TGraphPlot plot;
    plot.SetCurveCount(2);
    plot.SetPointCount(2);
    plot.GetPoint(0, 0) = {5.0L, 12.0L};
    plot.GetPoint(0, 1) = {10.0L, 20.0L};
    plot.GetPoint(1, 0) = {1234.0L, 25.0L};
    plot.GetPoint(1, 1) = {600.0L, 3.0L};
    plot.GetCurve(1).Listed = false;  // unlisted curves count all the same
    const PlotRange r = curveSetRange(plot.Curves());
    // X: 0 ... 1234 -> 0 ... 1300; Y: 0 ... 25 -> step 1, 0 ... 25.
    EXPECT_NEAR(0.0, static_cast<double>(r.x.min), 1e-12);
    EXPECT_NEAR(1300.0, static_cast<double>(r.x.max), 1e-9);
    EXPECT_NEAR(0.0, static_cast<double>(r.y.min), 1e-12);
    EXPECT_NEAR(25.0, static_cast<double>(r.y.max), 1e-9);

    // An infinite value (a design value divided by a zero factor of safety)
    // leaves the range to the finite ones.
    plot.GetPoint(1, 1).X = std::numeric_limits<long double>::infinity();
    EXPECT_NEAR(1300.0, static_cast<double>(curveSetRange(plot.Curves()).x.max), 1e-9);

    TGraphPlot flat;  // every Y zero
    flat.SetCurveCount(1);
    flat.SetPointCount(3);
    flat.GetPoint(0, 2).X = 50.0L;
    const PlotRange f = curveSetRange(flat.Curves());
    EXPECT_NEAR(-0.01, static_cast<double>(f.y.min), 1e-15);
    EXPECT_NEAR(0.01, static_cast<double>(f.y.max), 1e-15);
    EXPECT_NEAR(50.0, static_cast<double>(f.x.max), 1e-12);
}

TEST(PlotLayoutTicks, StepsOfOneTwoOrFiveAndTheirIndexes)
{
    struct Case {
        const char* why;
        int extentPx, fh;
        long double min, max;
        long double major, minor;
        int low, high;
    };
    const std::vector<Case> cases{
        // n = 800 div 84 = 9; s = 144.4, g = 100, h = 1: major 100, minor 20; 1300/20 = 65.
        {"800 px, 0 ... 1300", 800, 14, 0.0L, 1300.0L, 100.0L, 20.0L, 0, 65},
        // n = 300 div 84 = 3; s = 0.00667, g = 0.001, h = 6: major 0.005, minor 0.001.
        {"all-zero axis", 300, 14, -0.01L, 0.01L, 0.005L, 0.001L, -10, 10},
        // n = 500 div 84 = 5; s = 5, h = 5: major 5, minor 1.
        {"0 ... 25", 500, 14, 0.0L, 25.0L, 5.0L, 1.0L, 0, 25},
        // n = 4; s = 12.5, g = 10, h = 1: major 10, minor 2; 50 / 2 = 25.
        {"0 ... 50", 400, 14, 0.0L, 50.0L, 10.0L, 2.0L, 0, 25},
        // n = 1; s = 9, h = 9: major 10, minor 2; floor(9 / 2) = 4.
        {"lead of 9", 84, 14, 0.0L, 9.0L, 10.0L, 2.0L, 0, 4},
        // n = 600 div 84 = 7; s = 10, h = 1: major 10, minor 2; -20/2 = -10, 50/2 = 25.
        {"both signs", 600, 14, -20.0L, 50.0L, 10.0L, 2.0L, -10, 25},
        // n = 9; s = 0.1444, g = 0.1: major 0.1, minor 0.02; 1.3/0.02 = 65 in
        // decimal; the edge tick must not be lost to binary rounding.
        {"edge tick of a decimal range", 800, 14, 0.0L, 1.3L, 0.1L, 0.02L, 0, 65},
        // negative height counts by its size: n = 9 as the first case.
        {"negative extent", -800, 14, 0.0L, 1300.0L, 100.0L, 20.0L, 0, 65},
    };
    for (const Case& c : cases) {
        const int n = tickIntervalCount(c.extentPx, c.fh);
        const AxisTicks t = axisTicks({c.min, c.max}, n);
        EXPECT_NEAR(static_cast<double>(c.major), static_cast<double>(t.majorStep),
                    static_cast<double>(tolerance(c.major))) << c.why;
        EXPECT_NEAR(static_cast<double>(c.minor), static_cast<double>(t.minorStep),
                    static_cast<double>(tolerance(c.minor))) << c.why;
        EXPECT_EQ(c.low, t.lowIndex) << c.why;
        EXPECT_EQ(c.high, t.highIndex) << c.why;
    }
}

TEST(PlotLayoutTicks, NoGridWhenThePlotIsShorterThanSixTextLines)
{
    EXPECT_EQ(0, tickIntervalCount(83, 14));  // 83 div 84 = 0
    EXPECT_EQ(1, tickIntervalCount(84, 14));
    const AxisTicks t = axisTicks({0.0L, 100.0L}, 0);
    EXPECT_EQ(0.0L, t.minorStep);
    EXPECT_EQ(0, t.lowIndex);
    EXPECT_EQ(0, t.highIndex);
    EXPECT_TRUE(t.isMajor(-10));
    EXPECT_FALSE(t.isMajor(7));
}

TEST(PlotLayoutMapping, MapsDataToPixelsBothWaysWithXOnTopOrBelow)
{
    // Plot 800 x 600 px; X 0 ... 1300, Y 0 ... 60.
    const PlotRange range{{0.0L, 1300.0L}, {0.0L, 60.0L}};
    const PixelRect plot{100, 50, 900, 650};
    const PlotMapping top(range, plot, true);
    const PlotMapping below(range, plot, false);
    EXPECT_EQ(100, top.pixelX(0.0L));
    EXPECT_EQ(500, top.pixelX(650.0L));   // 0.5 × 800 + 100
    EXPECT_EQ(900, top.pixelX(1300.0L));
    EXPECT_EQ(200, top.pixelY(15.0L));    // 50 + 0.25 × 600
    EXPECT_EQ(500, below.pixelY(15.0L));  // 650 - 150
    EXPECT_EQ(650, top.pixelY(60.0L));
    EXPECT_EQ(50, below.pixelY(60.0L));
    EXPECT_NEAR(650.0, static_cast<double>(top.dataX(500)), 1e-12);
    EXPECT_NEAR(15.0, static_cast<double>(top.dataY(200)), 1e-12);
    EXPECT_NEAR(15.0, static_cast<double>(below.dataY(500)), 1e-12);
}

TEST(PlotLayoutMapping, HalfPixelsRoundToEven)
{
    // Plot 5 px wide over 0 ... 10: x = 1, 3, 5 fall on 0.5, 1.5, 2.5 px.
    const PlotMapping m({{0.0L, 10.0L}, {0.0L, 10.0L}}, {0, 0, 5, 5}, true);
    EXPECT_EQ(0, m.pixelX(1.0L));
    EXPECT_EQ(2, m.pixelX(3.0L));
    EXPECT_EQ(2, m.pixelX(5.0L));
    EXPECT_EQ(4, m.pixelX(7.0L));  // 3.5 -> 4
    EXPECT_EQ(0, nearestInt(-0.5L));
    EXPECT_EQ(-2, nearestInt(-1.5L));
}

TEST(PlotLayoutFrames, WindowBitmapAndPrintLayouts)
{
    struct Case {
        const char* why;
        bool print, bitmap;
        LayoutInput in;
        PixelRect plot;
        bool hasStrip;
        PixelRect strip;
    };
    // Window 800 x 600 at 96 PPI, fh 14: band = 28 + 12 + 1 = 41; right =
    // 800 - 24 - 7 = 769; bottom = 600 - 24 - 7 = 569.
    LayoutInput window{{0, 0, 800, 600}, 96, 96, 14, true, false, false, false};
    LayoutInput below = window;
    below.xOnTop = false;  // top = 7 + 24 = 31, bottom = 600 - 41 = 559
    LayoutInput titleTop = window;
    titleTop.hasTitle = true;
    titleTop.titleAtTop = true;  // top 41 + 1 + 14 = 56
    LayoutInput titleBottom = window;
    titleBottom.hasTitle = true;  // bottom 569 - 14 = 555
    LayoutInput layers = window;
    layers.showLayers = true;  // right 769 - 96 = 673; strip 673 + 19 = 692 ... 769
    // Saved image 432 x 288 at the screen's 96 PPI: right 432 - 31 = 401,
    // bottom 288 - 31 = 257; layers move the right edge by the window's 96 to
    // 305, strip from 305 + 19 = 324; a title changes nothing.
    LayoutInput image{{0, 0, 432, 288}, 96, 96, 14, true, true, true, true};
    // A layer label 90 px wide needs 90 + 2 × 4 + 19 = 117 (at most a third of
    // the plot's 360): right 401 - 117 = 284, strip from 303 (98 px wide).
    LayoutInput imageWideLabel = image;
    imageWideLabel.layerLabelWidthPx = 90;
    // A label of 300 px would need 327: capped at 360 div 3 = 120, right 281.
    LayoutInput imageHugeLabel = image;
    imageHugeLabel.layerLabelWidthPx = 300;
    // Letter page at 600 PPI, fh 88: band = 176 + 75 + 11 = 262; client from
    // printClient below: 550, 550, 4550, 6050; a top title adds 600 div 4.
    LayoutInput page{{550, 550, 4550, 6050}, 600, 600, 88, true, true, true, false};
    LayoutInput pageBelow = page;
    pageBelow.xOnTop = false;
    pageBelow.hasTitle = true;
    pageBelow.titleAtTop = false;  // bottom 6050 - 262 - 300 = 5488
    const std::vector<Case> cases{
        {"window", false, false, window, {41, 41, 769, 569}, false, {}},
        {"window, X below", false, false, below, {41, 31, 769, 559}, false, {}},
        {"window, title on top", false, false, titleTop, {41, 56, 769, 569}, false, {}},
        {"window, title below", false, false, titleBottom, {41, 41, 769, 555}, false, {}},
        {"window, layers", false, false, layers, {41, 41, 673, 569}, true, {692, 41, 769, 569}},
        {"image", false, true, image, {41, 41, 305, 257}, true, {324, 41, 401, 257}},
        {"image, wide layer label", false, true, imageWideLabel, {41, 41, 284, 257}, true, {303, 41, 401, 257}},
        {"image, label wider than a third", false, true, imageHugeLabel, {41, 41, 281, 257}, true, {300, 41, 401, 257}},
        {"page", true, false, page, {812, 962, 4550, 6050}, false, {}},
        {"page, X below", true, false, pageBelow, {812, 550, 4550, 5488}, false, {}},
    };
    for (const Case& c : cases) {
        const PlotFrame f = c.print ? printLayout(c.in) : c.bitmap ? bitmapLayout(c.in) : windowLayout(c.in);
        EXPECT_EQ(c.plot.left, f.plot.left) << c.why;
        EXPECT_EQ(c.plot.top, f.plot.top) << c.why;
        EXPECT_EQ(c.plot.right, f.plot.right) << c.why;
        EXPECT_EQ(c.plot.bottom, f.plot.bottom) << c.why;
        ASSERT_EQ(c.hasStrip, f.strip.has_value()) << c.why;
        if (c.hasStrip) {
            EXPECT_EQ(c.strip.left, f.strip->left) << c.why;
            EXPECT_EQ(c.strip.top, f.strip->top) << c.why;
            EXPECT_EQ(c.strip.right, f.strip->right) << c.why;
            EXPECT_EQ(c.strip.bottom, f.strip->bottom) << c.why;
        }
    }
}

TEST(PlotLayoutFrames, PrintMarginsNeverInsideTheUnprintableBorder)
{
    // Letter at 600 PPI (5100 x 6600), border 50 px. Margins of 1 in = 600 px:
    // client = 600 - 50, 600 - 50, 5100 + 50 - 600, 6600 + 50 - 600.
    PrintPage page{5100, 6600, 50, 50, 600, 600, 1000, 1000, 1000, 1000};
    PixelRect c = printClient(page);
    EXPECT_EQ(550, c.left);
    EXPECT_EQ(550, c.top);
    EXPECT_EQ(4550, c.right);
    EXPECT_EQ(6050, c.bottom);
    // Margins of 0.05 in = 30 px are inside the 50 px border: the border wins.
    page.marginLeft = page.marginTop = page.marginRight = page.marginBottom = 50;
    c = printClient(page);
    EXPECT_EQ(0, c.left);
    EXPECT_EQ(0, c.top);
    EXPECT_EQ(5100, c.right);
    EXPECT_EQ(6600, c.bottom);
}

TEST(PlotLayoutFrames, FontScalePenWidthAndMinimumSize)
{
    EXPECT_EQ(14, scaledFontHeight(14, 10));
    EXPECT_EQ(21, scaledFontHeight(-14, 15));  // |-14 × 15 div 10|
    EXPECT_EQ(56, scaledFontHeight(14, 40));
    // (nearest(PPI / 300) + 1) × width: 72 -> 0.24 -> 1; 600 -> 3;
    // 450 -> 1.5 -> 2 (even) -> 3; 750 -> 2.5 -> 2 -> 3, times 2 = 6.
    EXPECT_EQ(1, curvePenWidth(72, 1));
    EXPECT_EQ(3, curvePenWidth(600, 1));
    EXPECT_EQ(3, curvePenWidth(450, 1));
    EXPECT_EQ(6, curvePenWidth(750, 2));
    EXPECT_TRUE(tooSmallToDraw({0, 0, 95, 400}, 96, 96));
    EXPECT_TRUE(tooSmallToDraw({0, 0, 400, 95}, 96, 96));
    EXPECT_FALSE(tooSmallToDraw({0, 0, 96, 96}, 96, 96));
}

TEST(PlotLayoutCurves, PaletteOfSeventeenColours)
{
    struct Case {
        int k;
        Rgb colour;
    };
    const std::vector<Case> cases{{0, {0, 0, 0}},       {1, {0, 0, 255}},     {2, {255, 0, 0}},
                                  {3, {0, 128, 0}},     {12, {128, 128, 128}}, {13, {192, 192, 192}},
                                  {16, {0, 255, 255}},  {17, {0, 0, 0}},       {19, {255, 0, 0}}};
    for (const Case& c : cases)
        EXPECT_EQ(c.colour, paletteColour(c.k)) << "k = " << c.k;
}

TEST(PlotLayoutCurves, MarkersAtPointZeroAndEveryMultipleOfTheInterval)
{
    struct Case {
        int points, interval;
        std::vector<int> expected;
    };
    const std::vector<Case> cases{
        {10, 3, {0, 3, 6, 9}},
        {10, 0, {}},
        {10, 1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {10, 10, {0}},
        {1, 5, {0}},
        {0, 3, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, markerPointIndexes(c.points, c.interval))
            << c.points << " points, every " << c.interval;
}

TEST(PlotLayoutCurves, MarkerShapesRepeatEveryTenCurves)
{
    EXPECT_EQ(1, markerShape(0));
    EXPECT_EQ(2, markerShape(1));
    EXPECT_EQ(10, markerShape(9));
    EXPECT_EQ(1, markerShape(10)) << "the 11th curve has the shape of the first";
    EXPECT_EQ(markerOutline(0, {40, 40}, 96, 96), markerOutline(10, {40, 40}, 96, 96));

    // At 64 PPI the radius is 2 px. Triangle (curve 0): angles 180, 300, 420,
    // 540 degrees: (0, +2), (-1.73, -1), (+1.73, -1) -> y up is minus.
    const std::vector<PixelPoint> triangle{{10, 12}, {8, 9}, {12, 9}, {10, 12}};
    EXPECT_EQ(triangle, markerOutline(0, {10, 10}, 64, 64));
    // Square (curve 1): 45, 135, 225, 315, 405 degrees: ±1.41 -> ±1.
    const std::vector<PixelPoint> square{{11, 9}, {11, 11}, {9, 11}, {9, 9}, {11, 9}};
    EXPECT_EQ(square, markerOutline(1, {10, 10}, 64, 64));
    // Four corners (curve 3): 0, 90, 180, 270, 360 degrees, first on top.
    const std::vector<PixelPoint> diamond{{10, 8}, {12, 10}, {10, 12}, {8, 10}, {10, 8}};
    EXPECT_EQ(diamond, markerOutline(3, {10, 10}, 64, 64));
    // Ten corners (curve 9): closed outline of 11 vertices.
    const auto decagon = markerOutline(9, {10, 10}, 64, 64);
    ASSERT_EQ(11u, decagon.size());
    EXPECT_EQ(decagon.front(), decagon.back());

    // Every marker of a curve is the outline about (0, 0) moved to its point
    // (the painter rounds the corners once per curve).
    for (int shape = 0; shape < 10; ++shape) {
        for (const int ppi : {64, 96, 300, 1200}) {
            const std::vector<PixelPoint> atOrigin = markerOutline(shape, {0, 0}, ppi, ppi + 7);
            for (const PixelPoint centre : {PixelPoint{10, 10}, PixelPoint{-3, 250}, PixelPoint{4321, 17}}) {
                std::vector<PixelPoint> moved = atOrigin;
                for (PixelPoint& p : moved)
                    p = {p.x + centre.x, p.y + centre.y};
                EXPECT_EQ(moved, markerOutline(shape, centre, ppi, ppi + 7))
                    << "shape " << shape << " at " << ppi << " PPI";
            }
        }
    }
}

TEST(PlotLayoutLegend, ListSizeAndDefaultPlace)
{
    // Three entries of 16 px, widest text 76 px at 96 PPI: 76 + 24 wide, 48 + 3 high.
    const LegendListSize size = legendListSize(3, 16, 76, 96);
    EXPECT_EQ(100, size.width);
    EXPECT_EQ(51, size.height);
    // Bottom-right on the plot's bottom-right (769, 569).
    const PixelPoint at = defaultLegendPosition({41, 41, 769, 569}, {0, 0, 800, 600}, size);
    EXPECT_EQ(669, at.x);
    EXPECT_EQ(518, at.y);
    // A legend larger than the window stays at its top-left corner.
    const PixelPoint big = defaultLegendPosition({41, 41, 769, 569}, {0, 0, 800, 600}, {900, 700});
    EXPECT_EQ(0, big.x);
    EXPECT_EQ(0, big.y);
}

TEST(PlotLayoutLegend, BoxKeepsTheOnScreenPlaceScaledOntoThePlot)
{
    // Plot 41 ... 769 x 41 ... 569 (728 x 528) on an 800 x 600 window with
    // the legend at (600, 500): x0 = 41 + 600 × 728 / 800 = 587, y0 = 41 +
    // 528 × 500 / 600 = 481. Three rows of 3 + 16 px: bottom 481 + 57 + 3.
    LegendBoxInput in;
    in.plot = {41, 41, 769, 569};
    in.screenLegend = {600, 500};
    in.windowWidth = 800;
    in.windowHeight = 600;
    in.entries = 3;
    in.widestTextPx = 80;
    in.textHeightPx = 16;
    const LegendBoxLayout box = legendBoxLayout(in);
    EXPECT_EQ(587, box.box.left);
    EXPECT_EQ(481, box.box.top);
    EXPECT_EQ(587 + 80 + 18, box.box.right);  // + 3 × 96 div 16
    EXPECT_EQ(541, box.box.bottom);
    EXPECT_EQ(484, box.firstRowY);
    EXPECT_EQ(19, box.rowAdvance);
    EXPECT_EQ(593, box.markerX);
    EXPECT_EQ(599, box.textX);
}

TEST(PlotLayoutLegend, BoxOfAnImageStaysWholeInView)
{
    // A 432 x 288 image, plot 41 ... 401 x 41 ... 257 (360 x 216); the legend
    // at (700, 550) of an 800 x 600 window: x0 = 41 + 700 × 360 / 800 = 356,
    // y0 = 41 + 216 × 550 / 600 = 239. Rows of 3 + 16 px; width 80 + 18 = 98.
    LegendBoxInput in;
    in.plot = {41, 41, 401, 257};
    in.screenLegend = {700, 550};
    in.windowWidth = 800;
    in.windowHeight = 600;
    in.widestTextPx = 80;
    in.textHeightPx = 16;
    in.canvas = PixelRect{0, 0, 432, 288};
    struct Case {
        const char* why;
        int entries;
        PixelRect box;
    };
    const Case cases[] = {
        // 3 rows: 3 × 19 + 3 = 60 high, it fits the plot: moved in by
        // 401 - 454 = -53 and 257 - 299 = -42.
        {"fits the plot", 3, {303, 197, 401, 257}},
        // 12 rows: 231 high, more than the plot's 216: kept inside the image,
        // bottom 239 + 231 = 470 moved up to 288, right 454 moved to 432.
        {"taller than the plot", 12, {334, 57, 432, 288}},
    };
    for (const Case& c : cases) {
        in.entries = c.entries;
        const LegendBoxLayout box = legendBoxLayout(in);
        EXPECT_EQ(c.box.left, box.box.left) << c.why;
        EXPECT_EQ(c.box.top, box.box.top) << c.why;
        EXPECT_EQ(c.box.right, box.box.right) << c.why;
        EXPECT_EQ(c.box.bottom, box.box.bottom) << c.why;
        // The rows follow the box.
        EXPECT_EQ(c.box.top + 3, box.firstRowY) << c.why;
        EXPECT_EQ(c.box.left + 6, box.markerX) << c.why;
        EXPECT_EQ(c.box.left + 12, box.textX) << c.why;
    }
    // The text height at which rows fit an image 288 px high: 7 entries,
    // 285 div 7 - 3 = 37; 20 entries, 285 div 20 - 3 = 11.
    EXPECT_EQ(37, legendTextHeightToFit(7, 96, 288));
    EXPECT_EQ(11, legendTextHeightToFit(20, 96, 288));
}

TEST(PlotLayoutLayers, BoxesRunFromLayerTopDownToEachBottomDepth)
{
    // Y 0 ... 40 ft on plot rows 40 ... 440: 10 px per ft.
    const PlotMapping mapping({{0.0L, 100.0L}, {0.0L, 40.0L}}, {100, 40, 600, 440}, true);
    const PixelRect strip{700, 40, 780, 440};
    struct Entry {
        int pattern;
        long double bottomFt;
        const char* name;
    };
    const auto plotWith = [](const std::vector<Entry>& entries, TGraphPlot& plot) {
        plot.SetCurveCount(1);
        plot.SetLayerCount(static_cast<int>(entries.size()));
        plot.SetLayerPointCount(1);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            plot.GetLayer(static_cast<int>(i)).Name = entries[i].name;
            plot.GetLayerPoint(static_cast<int>(i), 0) = {static_cast<long double>(entries[i].pattern),
                                                          entries[i].bottomFt};
        }
    };

    TGraphPlot plot;
    plotWith({{7, 10.0L, " SAND "}, {1, 25.0L, " CLAY "}, {9, 40.0L, " ROCK "}}, plot);
    auto boxes = layerBoxes(plot, mapping, strip);
    ASSERT_EQ(3u, boxes.size());
    EXPECT_EQ(700, boxes[0].rect.left);
    EXPECT_EQ(779, boxes[0].rect.right);  // strip right - 1
    EXPECT_EQ(40, boxes[0].rect.top);
    EXPECT_EQ(140, boxes[0].rect.bottom);
    EXPECT_EQ(140, boxes[1].rect.top);
    EXPECT_EQ(290, boxes[1].rect.bottom);
    EXPECT_EQ(440, boxes[2].rect.bottom);
    EXPECT_EQ(7, boxes[0].patternCode);
    EXPECT_EQ(" CLAY ", boxes[1].name);

    // Deeper than the plot: inner boxes stop one pixel below its bottom, the
    // last one on it.
    TGraphPlot deep;
    plotWith({{7, 50.0L, "a"}, {1, 60.0L, "b"}}, deep);
    boxes = layerBoxes(deep, mapping, strip);
    ASSERT_EQ(2u, boxes.size());
    EXPECT_EQ(441, boxes[0].rect.bottom);
    EXPECT_EQ(441, boxes[1].rect.top);
    EXPECT_EQ(440, boxes[1].rect.bottom);

    // A layer column starting below the ground surface.
    plot.LayerTop = 5.0L;
    EXPECT_EQ(90, layerBoxes(plot, mapping, strip)[0].rect.top);
}

TEST(PlotLayoutLayers, WallEntriesAndEmptyEntriesAreNotDrawn)
{
    const PlotMapping mapping({{0.0L, 100.0L}, {0.0L, 40.0L}}, {100, 40, 600, 440}, true);
    const PixelRect strip{700, 40, 780, 440};
    TGraphPlot plot;
    plot.SetCurveCount(1);
    plot.SetLayerCount(4);
    plot.SetLayerPointCount(1);
    for (int i = 0; i < 4; ++i)
        plot.GetLayerPoint(i, 0) = {7.0L, 10.0L * (i + 1)};
    EXPECT_EQ(4u, layerBoxes(plot, mapping, strip).size());
    plot.WallLineCount = 1;
    EXPECT_EQ(2u, layerBoxes(plot, mapping, strip).size()) << "the last two entries are the wall";
    plot.ShowWall = true;
    EXPECT_EQ(3u, layerBoxes(plot, mapping, strip).size()) << "wall mode keeps all but the last";
    plot.SetLayerPointCount(0);
    EXPECT_TRUE(layerBoxes(plot, mapping, strip).empty()) << "first entry without a point";
}

TEST(PlotLayoutZoom, DraggedRectangleBecomesTheRangeNeverBelowOneTwentieth)
{
    // Full range X 0 ... 1000, Y 0 ... 100 on a 1000 x 1000 px plot: 1 px is
    // 1 in X and 0.1 in Y.
    const PlotRange full{{0.0L, 1000.0L}, {0.0L, 100.0L}};
    const PlotMapping current(full, {0, 0, 1000, 1000}, true);
    struct Case {
        const char* why;
        PixelPoint anchor, release;
        AxisRange x, y;
    };
    const std::vector<Case> cases{
        // X 500 ... 510 is 1/100 of the full width: widened to 50 about 505.
        // Y 50 ... 60 is 1/10: kept.
        {"narrow in X", {500, 500}, {510, 600}, {480.0L, 530.0L}, {50.0L, 60.0L}},
        // Dragged right to left and bottom to top: the smaller value first.
        {"reversed", {510, 600}, {500, 500}, {480.0L, 530.0L}, {50.0L, 60.0L}},
        // X 0 ... 10 widened about 5 to -20 ... 30, shifted inside: 0 ... 50.
        {"at the left end", {0, 0}, {10, 100}, {0.0L, 50.0L}, {0.0L, 10.0L}},
        // X 995 ... 1000 -> 972.5 ... 1022.5 -> 950 ... 1000.
        {"at the right end", {995, 0}, {1000, 100}, {950.0L, 1000.0L}, {0.0L, 10.0L}},
    };
    for (const Case& c : cases) {
        const auto r = zoomToRectangle(current, full, c.anchor, c.release);
        ASSERT_TRUE(r.has_value()) << c.why;
        EXPECT_NEAR(static_cast<double>(c.x.min), static_cast<double>(r->x.min), 1e-9) << c.why;
        EXPECT_NEAR(static_cast<double>(c.x.max), static_cast<double>(r->x.max), 1e-9) << c.why;
        EXPECT_NEAR(static_cast<double>(c.y.min), static_cast<double>(r->y.min), 1e-9) << c.why;
        EXPECT_NEAR(static_cast<double>(c.y.max), static_cast<double>(r->y.max), 1e-9) << c.why;
    }
    EXPECT_FALSE(zoomToRectangle(current, full, {300, 300}, {300, 300})) << "released where pressed";
    EXPECT_FALSE(zoomToRectangle(current, full, {300, 300}, {300, 500})) << "same x";
}

TEST(PlotLayoutZoom, RightClickZoomsOutByTwoInsideTheFullRange)
{
    const PlotRange full{{0.0L, 1000.0L}, {0.0L, 100.0L}};
    // Zoomed to X 480 ... 530 and Y 50 ... 60 on a 1000 px square plot.
    const PlotMapping zoomed({{480.0L, 530.0L}, {50.0L, 60.0L}}, {0, 0, 1000, 1000}, true);
    // Click in the middle: X 505, h = min(50, 500) = 50 -> 455 ... 555;
    // Y 55, h = min(10, 50) = 10 -> 45 ... 65.
    PlotRange r = zoomOutAbout(zoomed, full, {500, 500});
    EXPECT_NEAR(455.0, static_cast<double>(r.x.min), 1e-9);
    EXPECT_NEAR(555.0, static_cast<double>(r.x.max), 1e-9);
    EXPECT_NEAR(45.0, static_cast<double>(r.y.min), 1e-9);
    EXPECT_NEAR(65.0, static_cast<double>(r.y.max), 1e-9);
    // Zoomed to X 0 ... 50, click at X 0.5: h = 50, the centre is clamped to
    // 0 + 50, giving 0 ... 100.
    const PlotMapping atLeftEnd({{0.0L, 50.0L}, {50.0L, 60.0L}}, {0, 0, 1000, 1000}, true);
    r = zoomOutAbout(atLeftEnd, full, {10, 500});
    EXPECT_NEAR(0.0, static_cast<double>(r.x.min), 1e-9);
    EXPECT_NEAR(100.0, static_cast<double>(r.x.max), 1e-9);
    // Fully zoomed out stays the full range.
    const PlotMapping whole(full, {0, 0, 1000, 1000}, true);
    r = zoomOutAbout(whole, full, {900, 100});
    EXPECT_NEAR(0.0, static_cast<double>(r.x.min), 1e-9);
    EXPECT_NEAR(1000.0, static_cast<double>(r.x.max), 1e-9);
}

TEST(PlotLayoutTexts, TickLabelsCaptionsAndCoordinateReadout)
{
    EXPECT_EQ("1300", tickLabelText(1300.0L));
    EXPECT_EQ("0.02", tickLabelText(0.02L));
    EXPECT_EQ("-20", tickLabelText(-20.0L));
    EXPECT_EQ("0", tickLabelText(0.0L));
    EXPECT_EQ("1.5E05", tickLabelText(150000.0L));  // 6 integer digits > 4: exponent form
    EXPECT_EQ("Depth  (ft)", axisCaptionText("Depth ", "L2", 1));
    EXPECT_EQ("Depth  (m)", axisCaptionText("Depth ", "L2", 2));
    EXPECT_EQ("Axial Load (kN)", axisCaptionText("Axial Load", "F2", 2));
    EXPECT_EQ("Settlement (in)", axisCaptionText("Settlement", "L", 1));
    EXPECT_EQ("Depth (L2)", axisCaptionText("Depth", "L2", 3));
    EXPECT_EQ("Depth", axisCaptionText("Depth", "", 1));
    EXPECT_EQ("X: 12.346 Y: 0.5", coordinateText(12.345678L, 0.5L));
    EXPECT_EQ("X: 1.2346E-05 Y: -1.5E06", coordinateText(0.0000123456L, -1500000.0L));
}

}  // namespace
}  // namespace dravik::plot
