#include "engine/tz_curves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <utility>
#include <vector>

using namespace dravik::engine;

namespace {

constexpr float kSand = 1.0f;

// Two layers: sand from the 1-ft step to the 10-ft step, f = 0.1 → 0.5 tsf;
// clay from 11 ft to 20 ft, f = 0.36 → 0.72 tsf. In psi (× 2000/144):
// (12 in, 1.3889), (120 in, 6.9444), (132 in, 5.0), (240 in, 10.0).
std::vector<TzLayer> twoLayers()
{
    return {{1, 1.0f, 10.0f, 0.1f, 0.5f}, {2, 11.0f, 20.0f, 0.36f, 0.72f}};
}

}  // namespace

TEST(TzCurves, LayerListProfileInterpolatesAndRefusesDepthsBeyondReach)
{
    const std::vector<ProfilePoint> profile = layerListProfile(twoLayers());
    ASSERT_EQ(profile.size(), 4u);
    EXPECT_NEAR(profile[3].depthIn, 240.0f, 1e-4);
    EXPECT_NEAR(profile[3].transferPsi, 10.0f, 1e-4);

    struct Case {
        float depthIn;
        float expectedPsi;
        bool beyond;
        const char* why;
    };
    const Case cases[] = {
        // 5.5 ft in the sand: 0.1 + 4.5/9 × 0.4 = 0.3 tsf = 4.1667 psi.
        {66.0f, 4.16667f, false, "within the first layer"},
        // Between the layers: 6.9444 + 6/12 × (5.0 − 6.9444) = 5.9722 psi.
        {126.0f, 5.97222f, false, "between the last step of one layer and the first of the next"},
        // Above the first point: the first two points extended, 1.3889 − 6 × 5.5556/108.
        {6.0f, 1.08025f, false, "above the first step"},
        // At the deepest point and 0.05 in below it: the last two points extended.
        {240.0f, 10.0f, false, "at the deepest point"},
        {240.05f, 10.0f + 0.05f * 5.0f / 108.0f, false, "less than 0.1 in below the deepest point"},
        // 0.1 in or more below the deepest point lies beyond the strength curve.
        {240.1f, 0.0f, true, "0.1 in below the deepest point"},
        {300.0f, 0.0f, true, "far below"},
    };
    const DepthProfileReader reader(profile);
    for (const Case& c : cases) {
        const LayerListTransfer t = maxTransferFromLayerList(profile, c.depthIn);
        EXPECT_EQ(t.beyondProfile, c.beyond) << c.why;
        EXPECT_NEAR(t.tmaxPsi, c.expectedPsi, 1e-3) << c.why;
        // The reader the solver uses for its stations reads the same.
        const LayerListTransfer r = reader.layerListTransferAt(c.depthIn);
        EXPECT_EQ(r.beyondProfile, t.beyondProfile) << c.why;
        EXPECT_EQ(r.tmaxPsi, t.tmaxPsi) << c.why;
    }
}

TEST(TzCurves, LayerListProfileWithPointsOutOfOrderTakesTheMean)
{
    // The last two points run upward (a layer the walk left without steps):
    // no line can be drawn, so the mean of the two values is used.
    const std::vector<ProfilePoint> profile = {{12.0f, 2.0f}, {120.0f, 8.0f}, {100.0f, 4.0f}};
    const LayerListTransfer t = maxTransferFromLayerList(profile, 120.05f);
    EXPECT_FALSE(t.beyondProfile);
    EXPECT_NEAR(t.tmaxPsi, 6.0f, 1e-5);
    // The reader finds the same points where the depths step back: 110 in
    // reads the line from 12 to 120 in, not the one to 100 in.
    const DepthProfileReader reader(profile);
    for (float depthIn : {0.0f, 12.0f, 50.0f, 100.0f, 110.0f, 120.0f, 120.05f, 120.2f}) {
        const LayerListTransfer scanned = maxTransferFromLayerList(profile, depthIn);
        const LayerListTransfer read = reader.layerListTransferAt(depthIn);
        EXPECT_EQ(read.beyondProfile, scanned.beyondProfile) << depthIn;
        EXPECT_EQ(read.tmaxPsi, scanned.tmaxPsi) << depthIn;
    }
    EXPECT_TRUE(DepthProfileReader(std::vector<ProfilePoint>{{12.0f, 2.0f}}).layerListTransferAt(5.0f).beyondProfile);

    // A bottom layer of a single step gives two points at one depth: finite mean.
    const std::vector<TzLayer> oneStep = {{2, 1.0f, 10.0f, 0.1f, 0.5f}, {2, 11.0f, 11.0f, 0.36f, 0.72f}};
    const std::vector<ProfilePoint> p2 = layerListProfile(oneStep);
    const LayerListTransfer t2 = maxTransferFromLayerList(p2, 132.05f);
    EXPECT_FALSE(t2.beyondProfile);
    EXPECT_NEAR(t2.tmaxPsi, 0.5f * (5.0f + 10.0f), 1e-3);  // (0.36 + 0.72)/2 tsf in psi
}

TEST(TzCurves, DepthProfileStartsFromZeroAtTheSurfaceAndHoldsItsLastValue)
{
    // Steps at 1 ft (0.1 tsf = 1.3889 psi) and 2 ft (0.2 tsf = 2.7778 psi).
    const std::vector<SideStep> steps = {{1.0f, 0.1f}, {2.0f, 0.2f}};
    const std::vector<ProfilePoint> profile = sideResistanceDepthProfile(steps);
    ASSERT_EQ(profile.size(), 3u);
    // 6 in: half-way from (0, 0) to (12, 1.3889).
    EXPECT_NEAR(maxTransferFromDepthProfile(profile, 6.0f), 0.69444f, 1e-4);
    // 18 in: half-way between the steps.
    EXPECT_NEAR(maxTransferFromDepthProfile(profile, 18.0f), 2.08333f, 1e-4);
    // Deeper than the last step: its value.
    EXPECT_NEAR(maxTransferFromDepthProfile(profile, 30.0f), 2.77778f, 1e-4);
}

TEST(TzCurves, DepthProfileReaderReadsThePointsTheScanFromTheSurfaceReads)
{
    // The reader must pick, for every depth, the first point after the
    // surface that lies deeper, even where the depths step back: here the
    // point at 24 in is followed by one at 18 in, then one at 36 in.
    const std::vector<ProfilePoint> profile = {
        {0.0f, 0.0f}, {12.0f, 1.2f}, {24.0f, 2.4f}, {18.0f, 6.0f}, {36.0f, 3.6f}};
    const DepthProfileReader reader(profile);
    struct Case {
        float depthIn;
        float expectedPsi;
    };
    const Case cases[] = {
        {0.0f, 0.0f},    // the surface: first deeper point is 12 in, 0 + 0 × 1.2 / 12
        {6.0f, 0.6f},    // half-way from (0, 0) to (12, 1.2)
        {12.0f, 1.2f},   // at a point: the line to the next one starts there
        {20.0f, 2.0f},   // 24 in is the first deeper point: 1.2 + 8 × 1.2 / 12
        // 30 in: 24 in and 18 in lie above; (18, 6.0) to (36, 3.6): 6 - 12 × 2.4 / 18
        {30.0f, 4.4f},
        {48.0f, 3.6f},   // below the deepest point: its value holds
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depthIn);
        EXPECT_NEAR(reader.maxTransferAt(c.depthIn), c.expectedPsi, 1e-5);
        EXPECT_EQ(reader.maxTransferAt(c.depthIn), maxTransferFromDepthProfile(profile, c.depthIn));
    }
    EXPECT_EQ(DepthProfileReader({}).maxTransferAt(5.0f), 0.0f);
    const std::vector<ProfilePoint> surfaceOnly = {{0.0f, 0.7f}};
    EXPECT_EQ(DepthProfileReader(surfaceOnly).maxTransferAt(5.0f), 0.7f);
}

TEST(TzCurves, MovementPointsScaleWithTheStemDiameter)
{
    // D = 36 in: the ninth point at 0.016 × 36 = 0.576 in for both soils; the
    // tenth at 0.02 × 36 = 0.72 in for clay and 0.1 × 36 = 3.6 in for sand.
    for (int curve : {kTrendCurve, kUpperBoundCurve, kLowerBoundCurve}) {
        const TransferCurve sand = tzCurve(1, curve, 36.0f, 10.0f);
        const TransferCurve clay = tzCurve(2, curve, 36.0f, 10.0f);
        EXPECT_NEAR(sand[8].movementIn, 0.576f, 1e-5);
        EXPECT_NEAR(clay[8].movementIn, 0.576f, 1e-5);
        EXPECT_NEAR(sand[9].movementIn, 3.6f, 1e-5);
        EXPECT_NEAR(clay[9].movementIn, 0.72f, 1e-5);
        EXPECT_EQ(sand[0].movementIn, 0.0f);
        EXPECT_EQ(sand[0].value, 0.0f);
    }
}

TEST(TzCurves, LoadTransferRatiosFollowSoilAndCurveNumber)
{
    struct Case {
        int soilType;
        int curve;
        int point;  // 1-based
        float expectedPsi;  // tmax = 10 psi × ratio
    };
    const Case cases[] = {
        {1, kTrendCurve, 4, 7.2f},        // sand trend 0.72
        {1, kUpperBoundCurve, 6, 10.0f},  // sand upper 1.0
        {1, kLowerBoundCurve, 10, 9.0f},  // sand lower 0.9
        {2, kTrendCurve, 7, 9.55f},       // clay trend 0.955
        {2, kUpperBoundCurve, 5, 10.1f},  // clay upper 1.01
        {3, kLowerBoundCurve, 10, 7.5f},  // shale reads the clay curves: 0.75
        {9, kTrendCurve, 2, 5.1f},        // every type but sand reads the clay curves: 0.51
    };
    for (const Case& c : cases) {
        const TransferCurve curve = tzCurve(c.soilType, c.curve, 36.0f, 10.0f);
        EXPECT_NEAR(curve[static_cast<std::size_t>(c.point - 1)].value, c.expectedPsi, 1e-4)
            << "type " << c.soilType << " curve " << c.curve << " point " << c.point;
    }
}

TEST(TzCurves, ReadingACurveInterpolatesAndHoldsTheLastPoint)
{
    // Sand trend, D = 36 in, tmax = 10: points (0.036, 3.35), (0.072, 5.8),
    // (0.108, 7.2), …, (3.6, 9.5).
    const TransferCurve curve = tzCurve(static_cast<int>(kSand), kTrendCurve, 36.0f, 10.0f);
    EXPECT_NEAR(readCurveAt(curve, 0.054f), 0.5f * (3.35f + 5.8f), 1e-4);
    EXPECT_NEAR(readCurveAt(curve, 0.108f), 7.2f, 1e-4);
    EXPECT_NEAR(readCurveAt(curve, 0.0f), 0.0f, 1e-6);
    EXPECT_NEAR(readCurveAt(curve, 5.0f), 9.5f, 1e-6);
}

TEST(TzCurves, TipCurvesForGravelsAreSandCurvesAfterTheClayRangeCheck)
{
    // Tip diameter 48 in, Qb = 100000 lb; deepest layer-list point 590 in.
    TipCurveInput in;
    in.curveNumber = kUpperBoundCurve;
    in.tipDiameterIn = 48.0f;
    in.baseResistanceLb = 100000.0f;
    in.shaftLengthIn = 590.0f;
    in.deepestProfileDepthIn = 590.0f;

    struct Case {
        int soilType;
        float shaftLengthIn;
        bool beyond;
        float point2Lb;   // 0.005 × 48 = 0.24 in
        float point10Lb;  // 0.1 × 48 = 4.8 in
    };
    const Case cases[] = {
        // Sand tip, upper bound: 0.25 and 1.61 × Qb. No range check even when longer.
        {1, 600.0f, false, 25000.0f, 161000.0f},
        // Gravelly sand and gravel: the sand-tip curve.
        {8, 590.0f, false, 25000.0f, 161000.0f},
        {9, 590.0f, false, 25000.0f, 161000.0f},
        // Clay and shale: clay-tip upper bound 0.59 and 0.992 × Qb.
        {2, 590.0f, false, 59000.0f, 99200.0f},
        {3, 590.0f, false, 59000.0f, 99200.0f},
        // Longer than the deepest point: the clay-tip check refuses.
        {2, 590.5f, true, 0.0f, 0.0f},
        {8, 590.5f, true, 0.0f, 0.0f},
        {9, 600.0f, true, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        in.tipSoilType = c.soilType;
        in.shaftLengthIn = c.shaftLengthIn;
        const TipCurve tip = qwCurve(in);
        EXPECT_EQ(tip.beyondProfile, c.beyond) << "type " << c.soilType << " L " << c.shaftLengthIn;
        if (c.beyond)
            continue;
        EXPECT_NEAR(tip.curve[1].movementIn, 0.24f, 1e-5);
        EXPECT_NEAR(tip.curve[9].movementIn, 4.8f, 1e-5);
        EXPECT_NEAR(tip.curve[1].value, c.point2Lb, 0.5f) << "type " << c.soilType;
        EXPECT_NEAR(tip.curve[9].value, c.point10Lb, 0.5f) << "type " << c.soilType;
    }
}

namespace {

// Curves the readings below are tried on: the normalized curves of both soils
// and all three curve numbers, and hand-made ones with a plateau, equal
// movements, a whole-curve plateau and values that are not plain numbers.
struct NamedCurve {
    const char* name;
    TransferCurve curve;
};

TransferCurve curveOf(std::initializer_list<std::pair<float, float>> points)
{
    TransferCurve c{};
    std::size_t k = 0;
    for (const auto& [movement, value] : points)
        c[k++] = {movement, value};
    return c;
}

std::vector<NamedCurve> curvesToRead()
{
    std::vector<NamedCurve> curves;
    for (int curve = kTrendCurve; curve <= kLowerBoundCurve; ++curve) {
        curves.push_back({"sand", tzCurve(1, curve, 36.0f, 10.0f)});
        curves.push_back({"clay", tzCurve(2, curve, 29.5f, 7.3f)});
    }
    curves.push_back({"equal movements",
                      curveOf({{0, 0}, {1, 2}, {1, 3}, {2, 4}, {2, 4}, {3, 5}, {4, 6}, {5, 6}, {5, 6}, {6, 6}})});
    curves.push_back({"one value throughout",
                      curveOf({{0, 3}, {1, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 3}, {7, 3}, {8, 3}, {9, 3}})});
    return curves;
}

bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Movements around every point of a curve, and beyond both ends.
std::vector<float> movementsAround(const TransferCurve& curve)
{
    std::vector<float> w{-1.0f, 0.0f, 1e9f, std::numeric_limits<float>::quiet_NaN()};
    for (const CurvePoint& p : curve) {
        for (float f : {0.25f, 0.5f, 0.999f, 1.0f, 1.001f, 1.5f})
            w.push_back(p.movementIn * f);
        w.push_back(std::nextafter(p.movementIn, -1.0f));
        w.push_back(std::nextafter(p.movementIn, 1e30f));
    }
    return w;
}

}  // namespace

TEST(TzCurves, AReadingFromANearbyPointIsTheReadingFromTheStart)
{
    for (const NamedCurve& c : curvesToRead()) {
        ASSERT_TRUE(hasOrderedMovements(c.curve)) << c.name;
        for (float w : movementsAround(c.curve)) {
            const float expected = readCurveAt(c.curve, w);
            // The point readCurveAt interpolates towards, or none (10).
            std::size_t expectedPoint = 0;
            while (expectedPoint < c.curve.size() && !(c.curve[expectedPoint].movementIn > w))
                ++expectedPoint;
            for (std::size_t guess = 0; guess <= c.curve.size(); ++guess) {
                std::size_t next = guess;
                const float read = readOrderedCurveFrom(c.curve, w, next);
                EXPECT_TRUE(sameBits(read, expected) || (std::isnan(read) && std::isnan(expected)))
                    << c.name << " at " << w << " from point " << guess << ": " << read << " not " << expected;
                EXPECT_EQ(next, expectedPoint) << c.name << " at " << w << " from point " << guess;
            }
        }
    }
}

TEST(TzCurves, OrderedMovementsAreNumbersThatNeverDecrease)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        TransferCurve curve;
        bool ordered;
        const char* why;
    };
    const Case cases[] = {
        {tzCurve(1, kTrendCurve, 36.0f, 10.0f), true, "a sand curve"},
        {curveOf({{0, 0}, {1, 1}, {1, 2}, {2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 3}, {7, 3}, {8, 3}}), true,
         "two equal movements"},
        {curveOf({{0, 0}, {2, 1}, {1, 2}, {3, 3}, {4, 3}, {5, 3}, {6, 3}, {7, 3}, {8, 3}, {9, 3}}), false,
         "a movement smaller than the one before"},
        {curveOf({{0, 0}, {1, 1}, {nan, 2}, {3, 3}, {4, 3}, {5, 3}, {6, 3}, {7, 3}, {8, 3}, {9, 3}}), false,
         "a movement that is not a number"},
        {curveOf({{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 3}, {5, 3}, {6, 3}, {7, 3}, {8, 3}, {inf, 3}}), false,
         "an infinite movement"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hasOrderedMovements(c.curve), c.ordered) << c.why;
}

TEST(TzCurves, ReadingsFromThePlateauOnAreOneValue)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        TransferCurve curve;
        int plateauPoint;  // 1-based point the plateau starts at; 0: none
        const char* why;
    };
    const Case cases[] = {
        // Upper-bound sand: 1.0 × tmax from point 6 (0.006 D) on.
        {tzCurve(1, kUpperBoundCurve, 36.0f, 10.0f), 6, "upper-bound sand"},
        // Trend clay falls to its residual value at the last point.
        {tzCurve(2, kTrendCurve, 36.0f, 10.0f), 10, "trend clay"},
        {curveOf({{0, 3}, {1, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 3}, {7, 3}, {8, 3}, {9, 3}}), 1,
         "one value throughout"},
        {curveOf({{0, 0}, {1, 1}, {1, 2}, {2, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 2}, {7, 2}}), 3,
         "a plateau that starts at a repeated movement"},
        {curveOf({{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 3}, {5, 3}, {6, 3}, {7, 3}, {8, 3}, {9, nan}}), 0,
         "last value not a number"},
        {curveOf({{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 3}, {5, 3}, {6, 3}, {7, 3}, {8, inf}, {9, inf}}), 0,
         "last value infinite"},
        {curveOf({{0, 0}, {1, -1}, {2, -0.0f}, {3, -0.0f}, {4, -0.0f}, {5, -0.0f}, {6, -0.0f}, {7, -0.0f},
                  {8, -0.0f}, {9, -0.0f}}),
         0, "a negative zero, which an added zero turns positive"},
        {curveOf({{0, 0}, {2, 1}, {1, 2}, {3, 3}, {4, 3}, {5, 3}, {6, 3}, {7, 3}, {8, 3}, {9, 3}}), 0,
         "movements out of order"},
    };
    for (const Case& c : cases) {
        const float from = flatFromMovementIn(c.curve);
        if (c.plateauPoint == 0) {
            EXPECT_EQ(from, inf) << c.why;
            continue;
        }
        ASSERT_EQ(from, c.curve[static_cast<std::size_t>(c.plateauPoint - 1)].movementIn) << c.why;
        EXPECT_EQ(flatFromMovementOfOrderedCurveIn(c.curve), from) << c.why;
        const float plateau = c.curve.back().value;
        for (float w : movementsAround(c.curve)) {
            if (w >= from) {
                EXPECT_TRUE(sameBits(readCurveAt(c.curve, w), plateau)) << c.why << " at " << w;
            }
        }
        // Halfway from the point before, the reading is still on its way.
        float before = -1.0f;
        for (const CurvePoint& p : c.curve)
            if (p.movementIn < from)
                before = p.movementIn;
        if (before >= 0.0f) {
            EXPECT_NE(readCurveAt(c.curve, 0.5f * (before + from)), plateau) << c.why;
        }
    }
}
