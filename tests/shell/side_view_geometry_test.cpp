// Geometry of the shaft elevation: shapes of the shaft and bell, the view
// rectangle and its fit to a window, pixel mapping, labels, the depth caption
// and the printed page. Expected numbers are worked by hand in the comments.
#include "shell/side_view_geometry.h"

#include "shell/program_data.h"
#include "shell/soil_tables.h"
#include "units/number_format.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace dravik {
namespace {

constexpr long double kTol = 1e-6L;

// D = 3 ft, sand to 20 ft, clay to 50 ft.
ElevationInput twoLayerInput(long double shaftLength, long double ratio, long double angleDeg)
{
    ElevationInput in;
    in.stemDiameter = 3.0L;
    in.bellRatio = ratio;
    in.bellAngleDeg = angleDeg;
    in.shaftLength = shaftLength;
    in.soilTypeCodes = {kSoilSand, kSoilClay};
    in.bottomDepths = {20.0L, 50.0L};
    return in;
}

void expectPoint(long double x, long double y, const ElevationPoint& p, const char* what)
{
    EXPECT_NEAR(static_cast<double>(x), static_cast<double>(p.x), 1e-6) << what;
    EXPECT_NEAR(static_cast<double>(y), static_cast<double>(p.y), 1e-5) << what;
}

TEST(ElevationShapes, StraightShaftIsOneQuadrilateralFromTheStickUpToItsLength)
{
    // Stick-up 2 × 3 = 6; the shaft bottom at 40 + 6 = 46; half width 1.5.
    const ElevationGeometry g = BuildElevation(twoLayerInput(40.0L, 0.0L, 0.0L));
    EXPECT_NEAR(6.0, static_cast<double>(g.stickUp), 1e-12);
    ASSERT_EQ(1u, g.shapes.size());
    expectPoint(-1.5L, 0.0L, g.shapes[0].topLeft, "top left");
    expectPoint(1.5L, 0.0L, g.shapes[0].topRight, "top right");
    expectPoint(-1.5L, 46.0L, g.shapes[0].bottomLeft, "bottom left");
    expectPoint(1.5L, 46.0L, g.shapes[0].bottomRight, "bottom right");
    // Layers take their tops from the layer above.
    ASSERT_EQ(2u, g.layers.size());
    EXPECT_EQ(0.0L, g.layers[0].topDepth);
    EXPECT_EQ(20.0L, g.layers[1].topDepth);
    EXPECT_EQ(50.0L, g.layers[1].bottomDepth);
}

TEST(ElevationShapes, BellIsASecondQuadrilateralOnlyWithABellAngle)
{
    // Bb = 2.5 × 3 = 7.5; overhang h = 3 (2.5 − 1) / 2 = 2.25; angle 30° with
    // π taken as 3.1416: cot = 1.732046, so the bell meets the stem
    // 2.25 × 1.732046 = 3.897104 above the base: y = 46 − 3.897104 = 42.102896.
    const ElevationGeometry belled = BuildElevation(twoLayerInput(40.0L, 2.5L, 30.0L));
    ASSERT_EQ(2u, belled.shapes.size());
    const ElevationShape& bell = belled.shapes[1];
    expectPoint(-1.5L, 42.102896L, bell.topLeft, "bell top left");
    expectPoint(1.5L, 42.102896L, bell.topRight, "bell top right");
    expectPoint(-3.75L, 46.0L, bell.bottomLeft, "bell bottom left");
    expectPoint(3.75L, 46.0L, bell.bottomRight, "bell bottom right");

    // A bell ratio without an angle is a straight shaft.
    EXPECT_EQ(1u, BuildElevation(twoLayerInput(40.0L, 2.0L, 0.0L)).shapes.size());
}

TEST(ElevationShapes, ShaftWithoutLengthIsDrawnToTheBottomOfTheProfile)
{
    for (long double unset : {0.0L, 0.00005L}) {
        const ElevationGeometry g = BuildElevation(twoLayerInput(unset, 0.0L, 0.0L));
        EXPECT_EQ(50.0L, g.drawnLength) << static_cast<double>(unset);
        expectPoint(1.5L, 56.0L, g.shapes[0].bottomRight, "bottom right");
    }
    // 0.0001 is a length of its own.
    EXPECT_EQ(0.0001L, BuildElevation(twoLayerInput(0.0001L, 0.0L, 0.0L)).drawnLength);
}

TEST(ElevationShapes, LayerListsOfDifferentLengthsAreRefused)
{
    ElevationInput in = twoLayerInput(40.0L, 0.0L, 0.0L);
    in.bottomDepths.pop_back();
    EXPECT_THROW(BuildElevation(in), std::invalid_argument);
}

TEST(ElevationInputOfProject, ReadsTheShaftAndTheSoilTableWithoutChangingThem)
{
    TSoilTables tables;
    TProgramData project(tables);
    project.MinDiameter = 4.0L;
    project.BellRatio = 2.0L;
    project.BellAngle = 45.0L;
    project.ShaftLength = 0.0L;
    TGridTable& d = tables.D();
    d.SetRowCount(2);
    d.GetData(layer_col::kSoilType, 0).SetAsInteger(kSoilClay);
    d.GetData(layer_col::kBottomDepth, 0).SetAsFloat(12.0L);
    d.GetData(layer_col::kSoilType, 1).SetAsInteger(kSoilWeakRock);
    d.GetData(layer_col::kBottomDepth, 1).SetAsFloat(30.0L);

    const ElevationInput in = ElevationInputOf(project);
    EXPECT_EQ(4.0L, in.stemDiameter);
    EXPECT_EQ(2.0L, in.bellRatio);
    EXPECT_EQ(45.0L, in.bellAngleDeg);
    EXPECT_EQ((std::vector<int>{kSoilClay, kSoilWeakRock}), in.soilTypeCodes);
    EXPECT_EQ((std::vector<long double>{12.0L, 30.0L}), in.bottomDepths);
    // Drawn to 30 ft; the project keeps its length of 0.
    EXPECT_EQ(30.0L, BuildElevation(in).drawnLength);
    EXPECT_EQ(0.0L, project.ShaftLength);
}

TEST(ElevationView, BoundsReachTheShaftAndTheLineAtTheBottomOfTheProfile)
{
    // Belled shaft to 46: x −3.75 … 3.75; the last layer line lies at
    // 50 + 6 = 56, below the shaft.
    const auto belled = ElevationBounds(BuildElevation(twoLayerInput(40.0L, 2.5L, 30.0L)));
    ASSERT_TRUE(belled);
    EXPECT_EQ(-3.75L, belled->xmin);
    EXPECT_EQ(3.75L, belled->xmax);
    EXPECT_EQ(0.0L, belled->ymin);
    EXPECT_EQ(56.0L, belled->ymax);

    // A shaft deeper than the profile: its bottom, 60 + 6 = 66, is the limit.
    const auto deep = ElevationBounds(BuildElevation(twoLayerInput(60.0L, 0.0L, 0.0L)));
    ASSERT_TRUE(deep);
    EXPECT_EQ(66.0L, deep->ymax);

    EXPECT_FALSE(ElevationBounds(ElevationGeometry{}));
}

TEST(ElevationView, FitKeepsTheProportionsOfTheShaft)
{
    // Bounds 7.5 wide and 56 high.
    const ElevationView bounds{-3.75L, 3.75L, 0.0L, 56.0L};
    struct Case {
        const char* what;
        int w, h;
        long double xmin, xmax, ymin, ymax;
    };
    const Case cases[] = {
        // Square client: r = 1 / (7.5 / 56) = 7.4667 ≥ 1, x × r: −28 … 28.
        {"square", 400, 400, -28.0L, 28.0L, 0.0L, 56.0L},
        // Wide, flat client 1000 × 100: r = 10 × 56 / 7.5 = 74.667: −280 … 280.
        {"wide and flat", 1000, 100, -280.0L, 280.0L, 0.0L, 56.0L},
        // Tall client 100 × 800: r = 0.125 × 56 / 7.5 = 0.9333 < 1, y / r: 0 … 60.
        {"tall", 100, 800, -3.75L, 3.75L, 0.0L, 60.0L},
    };
    for (const Case& c : cases) {
        const auto v = FitElevationView(bounds, c.w, c.h);
        ASSERT_TRUE(v) << c.what;
        EXPECT_NEAR(static_cast<double>(c.xmin), static_cast<double>(v->xmin), 1e-9) << c.what;
        EXPECT_NEAR(static_cast<double>(c.xmax), static_cast<double>(v->xmax), 1e-9) << c.what;
        EXPECT_NEAR(static_cast<double>(c.ymin), static_cast<double>(v->ymin), 1e-9) << c.what;
        EXPECT_NEAR(static_cast<double>(c.ymax), static_cast<double>(v->ymax), 1e-9) << c.what;
        // Same length per pixel across and down.
        EXPECT_NEAR(static_cast<double>((v->xmax - v->xmin) / c.w), static_cast<double>((v->ymax - v->ymin) / c.h),
                    1e-9)
            << c.what;
    }
}

TEST(ElevationView, DegenerateViewsAreRecognised)
{
    // A shaft of no diameter and no layers: every corner on the axis.
    ElevationInput none;
    const auto point = ElevationBounds(BuildElevation(none));
    ASSERT_TRUE(point);
    EXPECT_FALSE(FitElevationView(*point, 400, 400));

    const ElevationView bounds{-1.0L, 1.0L, 0.0L, 10.0L};
    EXPECT_FALSE(FitElevationView(bounds, 0, 400));
    EXPECT_FALSE(FitElevationView(bounds, 400, 0));
    EXPECT_FALSE(FitElevationView({-1.0L, 1.0L, 5.0L, 5.0L}, 400, 400));
    EXPECT_TRUE(FitElevationView(bounds, 1, 1));
}

TEST(ElevationView, MappingAndItsReverse)
{
    // View −28 … 28 by 0 … 56 on 560 × 560 pixels: 10 pixels per unit.
    const ElevationMapping m({-28.0L, 28.0L, 0.0L, 56.0L}, 560, 560);
    EXPECT_EQ(280, m.pixelX(0.0L));
    EXPECT_EQ(265, m.pixelX(-1.5L));
    EXPECT_EQ(60, m.pixelY(6.0L));
    EXPECT_EQ(560, m.pixelY(56.0L));
    EXPECT_NEAR(6.0, static_cast<double>(m.drawingY(60)), 1e-12);
    EXPECT_NEAR(12.3, static_cast<double>(m.drawingY(123)), 1e-12);
}

TEST(ElevationLabels, ScreenAndPrintTextsPerSoilType)
{
    struct Case {
        int code;
        const char* screen;
        LabelPlacement placement;
        const char* print;
    };
    const Case cases[] = {
        {1, "depth= 20 - 35.5; Sand", LabelPlacement::OneLineBelowTop, "depth= 20 - 35.5; Sand"},
        {2, "depth= 20 - 35.5; Clay", LabelPlacement::OneLineBelowTop, "depth= 20 - 35.5; Clay"},
        {3, "Shale", LabelPlacement::OnTopLine, "depth= 20 - 35.5; Shale"},
        {4, "Strong Rock", LabelPlacement::OnTopLine, "depth= 20 - 35.5; Strong Rock"},
        {5, "Decomposed Rock", LabelPlacement::OnTopLine, "depth= 20 - 35.5; Decomposed Rock"},
        {6, "Weak Rock", LabelPlacement::OnTopLine, "depth= 20 - 35.5; Soft Rock"},
        {7, "Strong Rock", LabelPlacement::OnTopLine, "depth= 20 - 35.5; Strong Rock"},
        {8, "depth= 20 - 35.5; Gravelly Sand", LabelPlacement::OneLineBelowTop, "depth= 20 - 35.5; Gravelly Sand"},
        {9, "depth= 20 - 35.5; Gravel", LabelPlacement::OneLineBelowTop, "depth= 20 - 35.5; Gravel"},
    };
    for (const Case& c : cases) {
        const ElevationLayer layer{c.code, 20.0L, 35.5L};
        EXPECT_EQ(c.screen, ScreenLayerLabel(layer)) << c.code;
        EXPECT_EQ(c.placement, ScreenLabelPlacement(c.code)) << c.code;
        EXPECT_EQ(c.print, PrintLayerLabel(layer)) << c.code;
    }
    EXPECT_EQ("", ScreenLayerLabel({0, 0.0L, 10.0L}));
    // Depths in the shortest form, up to 15 significant digits.
    EXPECT_EQ("depth= 0 - 12.3456789012346; Sand", ScreenLayerLabel({1, 0.0L, 12.34567890123456789L}));
}

TEST(ElevationCaption, DepthWithOneDecimalAndTheUsersSeparator)
{
    EXPECT_EQ("  Depth: 6.0", DepthCaption(6.0L));
    EXPECT_EQ("  Depth: 12.3", DepthCaption(12.34L));
    EXPECT_EQ("  Depth: 0.0", DepthCaption(0.0L));
    EXPECT_EQ("  Depth: 100.0", DepthCaption(99.96L));
    DecimalSeparatorGuard comma(',');
    EXPECT_EQ("  Depth: 6,0", DepthCaption(6.0L));
}

TEST(ElevationPage, ProfileFillsEightyPercentOfThePageHeight)
{
    // Page 1100 × 850: frame 110 … 990 by 85 … 765. Deepest line 50 + 6 = 56
    // on 680 pixels: 12.142857 pixels per ft. Ground (y = 6) at
    // 85 + 72.857 → 158; profile bottom (56) on the frame bottom, 765.
    const ElevationGeometry g = BuildElevation(twoLayerInput(40.0L, 0.0L, 0.0L));
    const ElevationPageLayout page(g, 1100, 850);
    EXPECT_EQ(110, page.frameLeft());
    EXPECT_EQ(85, page.frameTop());
    EXPECT_EQ(990, page.frameRight());
    EXPECT_EQ(765, page.frameBottom());
    EXPECT_EQ(128, page.labelLeft());  // 15 % of 850 = 127.5, to even
    EXPECT_EQ(85, page.pixelY(0.0L));
    EXPECT_EQ(158, page.pixelY(6.0L));
    EXPECT_EQ(765, page.pixelY(56.0L));
    // Same scale across, axis at 70 % of the width: 770 ± 1.5 × 12.142857.
    EXPECT_EQ(770, page.pixelX(0.0L));
    EXPECT_EQ(752, page.pixelX(-1.5L));
    EXPECT_EQ(788, page.pixelX(1.5L));

    // A shaft deeper than the profile keeps its bottom on the page: 60 + 6.
    const ElevationPageLayout deep(BuildElevation(twoLayerInput(60.0L, 0.0L, 0.0L)), 1100, 850);
    EXPECT_EQ(765, deep.pixelY(66.0L));
}

}  // namespace
}  // namespace dravik
