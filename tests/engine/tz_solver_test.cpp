#include "engine/tz_solver.h"

#include "engine/fixed_format.h"
#include "engine/output_streams.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using namespace dravik::engine;

namespace {

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The design shaft of the run tests: 3 ft wide, tip in the first layer at
// 20 ft (the walk's index 20), Qb = 100 tons, in `rows` segments.
TzDesignShaft threeFootShaftTo20Ft(int rows)
{
    TzDesignShaft shaft;
    shaft.tipLayerEntry = layerEntryOf(1);
    shaft.rowCount = rows;
    shaft.lastLengthIndex = 20;
    shaft.stemDiameterFt = 3.0f;
    shaft.baseDiameterFt = 3.0f;
    shaft.tipDepthFt = 20.0f;
    shaft.baseResistanceTons = 100.0f;
    return shaft;
}

// A 20-ft shaft, 36 in wide, in one sand layer walked from the 1-ft to the
// 20-ft step with a uniform unit side resistance of 0.72 tsf, that is
// tmax = 0.72 × 2000/144 = 10 psi at every station. Four segments of 60 in,
// middles at 210, 150, 90 and 30 in. Ec = 3,000,000 psi; Qb = 100 tons.
//
// With the upper-bound sand curve (ratio 1.0 from 0.006 D = 0.216 in to
// 0.1 D = 3.6 in) every segment whose middle moves between those limits
// transfers exactly tmax, so a segment carries
//   Q = s π D t = 60 × 3.1416 × 36 × 10 = 67858.56 lb
// whatever its movement, and the solution is in closed form.
TzSolverInput uniformSandShaft()
{
    TzSolverInput in;
    in.curveNumber = kUpperBoundCurve;
    in.segmentCount = 4;
    in.stemDiameterFt = 3.0f;
    in.baseDiameterFt = 3.0f;
    in.shaftLengthFt = 20.0f;
    in.shaftModulusAsRead = 3.0e6f;
    in.baseResistanceTons = 100.0f;
    in.tipSoilType = 1;
    in.layers = {{1, 1.0f, 20.0f, 0.72f, 0.72f}};
    for (int k = 1; k <= 20; ++k)
        in.sideSteps.push_back({static_cast<float>(k), 0.72f});
    return in;
}

constexpr double kSegmentIn = 60.0;
constexpr double kSegmentTransferLb = 60.0 * 3.1416 * 36.0 * 10.0;  // 67858.56
constexpr double kStemAreaIn2 = 0.7854 * 36.0 * 36.0;                // 1017.8784
constexpr double kStemAeLb = kStemAreaIn2 * 3.0e6;                    // 3.0536352e9

// Row 12 assumes a tip movement of 0.5 in. Sand tip, upper bound, Dt = 36 in:
// q-w points (0.36 in, 0.48 Qb) and (0.54 in, 0.67 Qb), so
//   Pt = (0.48 + 0.14/0.18 × 0.19) × 200000 lb = 125555.6 lb.
constexpr double kRow12TipLoadLb = (0.48 + 0.14 / 0.18 * 0.19) * 200000.0;

void expectRelativelyNear(double expected, double actual, double relative, const char* what)
{
    EXPECT_NEAR(actual, expected, std::fabs(expected) * relative) << what;
}

}  // namespace

TEST(TzSolver, AssumedTipMovementsGrowWhereTheDiameterTermsAreSmall)
{
    struct Case {
        float diameterIn;
        float row13, row14, row15;
    };
    const Case cases[] = {
        // 0.01 × 36 = 0.36 < 0.5 → 1.25 × 0.5 = 0.625; 0.9 and 1.8 stand.
        {36.0f, 0.625f, 0.9f, 1.8f},
        // All three below the value before them: 0.625, 0.78125, 0.9765625.
        {12.0f, 0.625f, 0.78125f, 0.9765625f},
        // 0.72, 1.8, 3.6 stand as they are.
        {72.0f, 0.72f, 1.8f, 3.6f},
    };
    for (const Case& c : cases) {
        const auto w = assumedTipMovementsIn(c.diameterIn);
        EXPECT_FLOAT_EQ(w[0], 0.00001f);
        EXPECT_FLOAT_EQ(w[3], 0.005f);
        EXPECT_FLOAT_EQ(w[11], 0.5f);
        EXPECT_NEAR(w[12], c.row13, 1e-6) << c.diameterIn;
        EXPECT_NEAR(w[13], c.row14, 1e-6) << c.diameterIn;
        EXPECT_NEAR(w[14], c.row15, 1e-6) << c.diameterIn;
    }
}

TEST(TzSolver, StationsSitAtTheLayerBoundsAndThinLayersGetATenthOfAnInch)
{
    TzSolverInput in = uniformSandShaft();
    // Second layer walked at a single step (21 ft): XTOP = XBOT = 252 in, so
    // XBOT = 252.1; its top is then the first layer's bottom, 240 in.
    in.layers = {{1, 1.0f, 20.0f, 0.72f, 0.72f}, {2, 21.0f, 21.0f, 0.72f, 0.72f}};
    const TzSolution s = solveTzSettlement(in);
    ASSERT_EQ(s.errorFlag, 0);
    ASSERT_EQ(s.stations.size(), 10u);
    const float expected[] = {
        // First layer, 12 … 240 in: d1 = 12, d3 = 126, d2 = 69, d5 = 239.99, d4 = 182.995.
        12.0f, 69.0f, 126.0f, 182.995f, 239.99f,
        // Second layer, 240 … 252.1: d1 = 240 + 12.01 (deeper than d2 … d4),
        // d3 = 246.05, d2 = 243.025, d5 = 252.09, d4 = 249.07.
        252.01f, 243.025f, 246.05f, 249.07f, 252.09f};
    for (std::size_t j = 0; j < 10; ++j)
        EXPECT_NEAR(s.stations[j].depthIn, expected[j], 1e-3) << "station " << j + 1;
    EXPECT_EQ(s.stations[0].soilType, 1);
    EXPECT_EQ(s.stations[9].soilType, 2);
}

TEST(TzSolver, UniformTransferGivesClosedFormTopLoadAndMovement)
{
    const TzSolution s = solveTzSettlement(uniformSandShaft());
    ASSERT_EQ(s.errorFlag, 0);
    ASSERT_TRUE(s.solved);
    EXPECT_TRUE(s.unconverged.empty());
    const TzRow& row = s.rows[11];
    EXPECT_FLOAT_EQ(row.tipMovementIn, 0.5f);
    expectRelativelyNear(kRow12TipLoadLb, row.tipLoadLb, 1e-5, "tip load");
    // Top load = Pt + 4 Q = 125555.6 + 271434.2 = 396989.8 lb.
    expectRelativelyNear(kRow12TipLoadLb + 4 * kSegmentTransferLb, row.topLoadLb, 1e-5, "top load");
    // Each segment shortens by s (Pb + Q/2)/AE, with Pb = Pt, Pt + Q, Pt + 2Q,
    // Pt + 3Q: in all s/AE × (4 Pt + 8 Q) = 0.0205347 in, top at 0.5205347 in.
    const double shortening = kSegmentIn / kStemAeLb * (4 * kRow12TipLoadLb + 8 * kSegmentTransferLb);
    expectRelativelyNear(0.5 + shortening, row.topMovementIn, 1e-5, "top movement");
    EXPECT_NEAR(shortening, 0.0205347, 1e-6);

    // The table holds the same row in tons and inches.
    const LoadSettlementPoint& p = s.table[11];
    expectRelativelyNear((kRow12TipLoadLb + 4 * kSegmentTransferLb) / 2000.0, p.topLoad, 1e-5, "table top load");
    expectRelativelyNear(0.5 + shortening, p.topMovement, 1e-5, "table top movement");
    expectRelativelyNear(kRow12TipLoadLb / 2000.0, p.tipLoad, 1e-5, "table tip load");
    EXPECT_FLOAT_EQ(p.tipMovement, 0.5f);
}

TEST(TzSolver, SegmentsAboveTheIgnoredTopTransferNothingButStillShorten)
{
    TzSolverInput in = uniformSandShaft();
    in.topExclusionFt = 10.0f;  // 120 in: the middles at 90 and 30 in carry no transfer
    const TzSolution s = solveTzSettlement(in);
    ASSERT_TRUE(s.solved);
    const TzRow& row = s.rows[11];
    // Top load = Pt + 2 Q.
    expectRelativelyNear(kRow12TipLoadLb + 2 * kSegmentTransferLb, row.topLoadLb, 1e-5, "top load");
    // Pb of the four segments: Pt, Pt + Q, Pt + 2Q, Pt + 2Q; the upper two add
    // no Q/2: s/AE × (4 Pt + 6 Q) = 0.0178679 in.
    const double shortening = kSegmentIn / kStemAeLb * (4 * kRow12TipLoadLb + 6 * kSegmentTransferLb);
    expectRelativelyNear(0.5 + shortening, row.topMovementIn, 1e-5, "top movement");
}

TEST(TzSolver, SegmentWhoseMiddleLiesAtTheIgnoredTopDepthTransfersLoad)
{
    // The uniform sand of 10 psi, lengthened: a segment transfers
    // Q = s π D t = s × 3.1416 × 36 × 10 lb unless its middle lies above the
    // ignored top. Middles at L − s (i + 1/2), i = 0, 1, …: a middle exactly at
    // the ignored-top depth is not above it and carries its Q.
    struct Case {
        float lengthFt;
        int segments;
        float exclusionFt;
        int carrying;
        const char* why;
    };
    const Case cases[] = {
        {32.0f, 28, 4.0f, 25, "s = 384/28 in: the middle of i = 24 lies at 384 − 24.5 s = 48 in, exactly 4 ft"},
        {32.0f, 28, 4.1f, 24, "49.2 in: that middle now lies above it"},
        {32.0f, 28, 3.9f, 25, "46.8 in: the next middle, 34.3 in, lies above it"},
        {34.0f, 28, 21.25f, 11, "s = 408/28 in: the middle of i = 10 lies at 408 − 10.5 s = 255 in, exactly 21.25 ft"},
    };
    for (const Case& c : cases) {
        TzSolverInput in = uniformSandShaft();
        in.shaftLengthFt = c.lengthFt;
        in.segmentCount = c.segments;
        in.topExclusionFt = c.exclusionFt;
        in.layers = {{1, 1.0f, c.lengthFt, 0.72f, 0.72f}};
        in.sideSteps.clear();
        for (int k = 1; k <= static_cast<int>(c.lengthFt); ++k)
            in.sideSteps.push_back({static_cast<float>(k), 0.72f});
        const TzSolution s = solveTzSettlement(in);
        ASSERT_TRUE(s.solved) << c.why;
        const double q = c.lengthFt * 12.0 / c.segments * 3.1416 * 36.0 * 10.0;
        expectRelativelyNear(kRow12TipLoadLb + c.carrying * q, s.rows[11].topLoadLb, 1e-5, c.why);
    }
}

TEST(TzSolver, BelledShaftUsesTheBaseDiameterForTheTipAndAStifferBellZone)
{
    TzSolverInput in = uniformSandShaft();
    in.baseDiameterFt = 6.0f;  // Db = 72 in, Ab = 4 As
    in.bellZoneFt = 5.0f;      // AE grows from As·Ec at 180 in to Ab·Ec at 240 in
    const TzSolution s = solveTzSettlement(in);
    ASSERT_TRUE(s.solved);
    // Dt = 72 in: q-w points (0.36 in, 0.25 Qb), (0.72 in, 0.48 Qb):
    // Pt = (0.25 + 0.14/0.36 × 0.23) × 200000 = 67888.9 lb.
    const double pt = (0.25 + 0.14 / 0.36 * 0.23) * 200000.0;
    const TzRow& row = s.rows[11];
    expectRelativelyNear(pt, row.tipLoadLb, 1e-5, "tip load");
    expectRelativelyNear(pt + 4 * kSegmentTransferLb, row.topLoadLb, 1e-5, "top load");
    // The bottom segment's middle (210 in) lies half-way into the bell zone:
    // AE = As·Ec × (1 + 0.5 × 3) = 2.5 As·Ec. The other three use As·Ec:
    // s/AE × [(Pt + Q/2)/2.5 + (Pt + 1.5Q) + (Pt + 2.5Q) + (Pt + 3.5Q)].
    const double q = kSegmentTransferLb;
    const double shortening = kSegmentIn / kStemAeLb * ((pt + 0.5 * q) / 2.5 + 3 * pt + 7.5 * q);
    expectRelativelyNear(0.5 + shortening, row.topMovementIn, 1e-5, "top movement");
}

TEST(TzSolver, SegmentIterationBalancesTransferAndShorteningOnTheSteepBranch)
{
    // One 240-in segment (middle at 120 in), D = 36 in, Ec = 150,000 psi:
    // AE = 1017.8784 × 150000 = 1.5268176e8 lb. Sand trend curve, tmax = 10
    // psi: below 0.036 in, t = k wm with k = 0.335 × 10/0.036 = 93.0556 psi/in.
    // Qb = 1000 tons; row 4 assumes wt = 0.005 in, on the first q-w branch:
    // Pt = 0.175 × 2e6 × 0.005/0.18 = 9722.22 lb.
    //
    // Middle movement: wm' = wb + (Pb + Q/4) s/(2 AE) with Q = s π D k wm
    //   = 0.005 + 0.0076412 + 0.496296 wm = 0.0126412 + 0.496296 wm.
    // From wm = 0.005: 0.015123, 0.020146, 0.022640, 0.023877, 0.024491,
    // 0.024796, 0.024947, then 0.025022 (change 0.000075 ≤ 0.0001): the
    // values computed at wm = 0.024947 are kept:
    //   Q = 240 × 3.1416 × 36 × 93.0556 × 0.024947 = 63013.3 lb,
    //   Ptop = 72735.5 lb, wtop = 0.005 + 240 (Pt + Q/2)/AE = 0.069808 in.
    TzSolverInput in = uniformSandShaft();
    in.curveNumber = kTrendCurve;
    in.segmentCount = 1;
    in.shaftModulusAsRead = 150000.0f;
    in.baseResistanceTons = 1000.0f;
    const TzSolution s = solveTzSettlement(in);
    ASSERT_TRUE(s.solved);
    const TzRow& row = s.rows[3];
    EXPECT_FLOAT_EQ(row.tipMovementIn, 0.005f);
    expectRelativelyNear(9722.22, row.tipLoadLb, 1e-5, "tip load");
    expectRelativelyNear(72735.5, row.topLoadLb, 2e-5, "top load");
    expectRelativelyNear(0.069808, row.topMovementIn, 2e-5, "top movement");
}

TEST(TzSolver, TipMovementsBeyondTheTipCurveTakeTheLastTipLoad)
{
    // A 6-in shaft: the q-w curve ends at 0.1 × 6 = 0.6 in, but rows 13 to 15
    // assume 0.625, 0.78125 and 0.9765625 in. They take the last tip load,
    // 1.46 × Qb on the sand trend curve.
    TzSolverInput in = uniformSandShaft();
    in.curveNumber = kTrendCurve;
    in.stemDiameterFt = 0.5f;
    in.baseDiameterFt = 0.5f;
    const TzSolution s = solveTzSettlement(in);
    ASSERT_TRUE(s.solved);
    for (std::size_t r = 12; r < 15; ++r) {
        EXPECT_NEAR(s.rows[r].tipLoadLb, 1.46f * 200000.0f, 1.0f) << "row " << r + 1;
        EXPECT_GT(s.rows[r].tipMovementIn, 0.6f);
    }
    // Row 12 (0.5 in) lies on the curve: between (0.42 in, 1.195) and (0.6 in, 1.46).
    EXPECT_NEAR(s.rows[11].tipLoadLb, (1.195f + 0.08f / 0.18f * 0.265f) * 200000.0f, 2.0f);
}

TEST(TzSolver, ShaftLongerThanTheClayStrengthCurveFailsWithFlag4)
{
    struct Case {
        int tipType;
        int expectedFlag;
    };
    // Profile walked down to 20 ft (240 in); the shaft is 21 ft (252 in) long.
    const Case cases[] = {{2, 4}, {3, 4}, {8, 4}, {9, 4}, {1, 0}};
    for (const Case& c : cases) {
        TzSolverInput in = uniformSandShaft();
        in.shaftLengthFt = 21.0f;
        in.tipSoilType = c.tipType;
        const TzSolution s = solveTzSettlement(in);
        EXPECT_EQ(s.errorFlag, c.expectedFlag) << "tip type " << c.tipType;
        EXPECT_EQ(s.solved, c.expectedFlag == 0);
        EXPECT_TRUE(s.curvesFormed);
    }
}

TEST(TzSolver, FailuresWriteTheirWarningsAndLeaveTheTablesAlone)
{
    const std::filesystem::path dir = std::filesystem::path(DRAVIK_TEST_TMP_DIR) / "tz_solver_failures";
    std::filesystem::create_directories(dir);

    ProblemModel model;
    model.unitSystem = "EN";
    model.layerCount = 3;
    model.ecAsRead = 3.0e6f;
    model.tzDataPath = (dir / "TZDATA.DAT").string();
    // Layers walked 1 … 20 ft, then two one-step layers at 21 and 22 ft.
    // Their bottoms get 0.1 in: XBOT = 252.1 and 264.1; the third layer's top
    // is 252.1, so its first station lies at 252.1 + 12.01 = 264.11 in, 0.11 in
    // below the deepest step (264 in): beyond the strength curve, flag 2.
    const float first[] = {1.0f, 21.0f, 22.0f};
    const float last[] = {20.0f, 21.0f, 22.0f};
    for (int k = 1; k <= 3; ++k) {
        model.fileLayer(k).soilType = 2;
        model.tzLayerRecords[layerEntryOf(k)].firstStepDepthFt = first[k - 1];
        model.tzLayerRecords[layerEntryOf(k)].lastStepDepthFt = last[k - 1];
        model.tzLayerRecords[layerEntryOf(k)].firstStepUnitSideTsf = 0.72f;
        model.tzLayerRecords[layerEntryOf(k)].lastStepUnitSideTsf = 0.72f;
    }
    for (int k = 1; k <= 20; ++k) {
        model.lengthFt[k] = static_cast<float>(k);
        model.unitSideResistanceTsf[k] = 0.72f;
    }
    model.loadSettlement[0][0].topLoad = 7.0f;  // must survive a failure

    TzDesignShaft shaft = threeFootShaftTo20Ft(4);

    std::ostringstream report, notes;
    OutputStreams out{FixedFormatWriter{}, FixedFormatWriter{&report}, FixedFormatWriter{},
                      FixedFormatWriter{&notes}};
    EXPECT_EQ(runTzSettlement(model, out, shaft, kTrendCurve), 2);
    EXPECT_EQ(report.str(), "\n" + std::string(29, ' ') + "**** WARNING ****\n"
                                "     THE VALUE OF X = 0.264E+03 IS BEYOND THE EXTENT OF THE INPUT STRENGTH CURVE 1\n");
    EXPECT_EQ(notes.str(), "");
    EXPECT_EQ(model.loadSettlement[0][0].topLoad, 7.0f);
    writePendingTzData(model, out);
    {
        // Only the note had been written when the stations failed.
        std::ifstream f(model.tzDataPath);
        std::stringstream text;
        text << f.rdbuf();
        EXPECT_EQ(text.str(), "     NOTE: TZ CURVE DATA ARE AVAILABLE FOR SAND AND CLAY LAYERS ONLY.\n\n\n");
    }

    // A shaft 21 ft long with a clay tip in a profile walked to 20 ft: flag 4,
    // warning to the report and then to the run notes.
    model.layerCount = 1;
    shaft.tipDepthFt = 21.0f;
    report.str("");
    notes.str("");
    EXPECT_EQ(runTzSettlement(model, out, shaft, kLowerBoundCurve), 4);
    const std::string warning4 = "\n" + std::string(29, ' ') + "**** WARNING ****\n"
                                 "     THE VALUE OF X = 0.25E+03 IS BEYOND THE EXTENT OF THE INPUT STRENGTH CURVE\n";
    EXPECT_EQ(report.str(), warning4);
    EXPECT_EQ(notes.str(), warning4);
    EXPECT_EQ(model.loadSettlement[2][14].topLoad, 0.0f);
    writePendingTzData(model, out);
    {
        // The curves had been written; the tip curve and the end line had not.
        std::ifstream f(model.tzDataPath);
        std::stringstream text;
        text << f.rdbuf();
        const auto lines = linesOf(text.str());
        ASSERT_EQ(lines.size(), 3u + 2u + 3u + 5u * 11u);
        EXPECT_EQ(lines.back().substr(0, 40), std::string(40, ' '));
    }
}

TEST(TzSolver, ReportSectionTzDataAndRunNotesHaveTheirLayout)
{
    const std::filesystem::path dir = std::filesystem::path(DRAVIK_TEST_TMP_DIR) / "tz_solver_layout";
    std::filesystem::create_directories(dir);

    ProblemModel model;
    model.unitSystem = "EN";
    model.layerCount = 1;
    model.ecAsRead = 3.0e6f;
    model.tzDataPath = (dir / "TZDATA.DAT").string();
    model.fileLayer(1).soilType = 1;
    TzLayerRecord& rec = model.tzLayerRecords[layerEntryOf(1)];
    rec.firstStepDepthFt = 1.0f;
    rec.lastStepDepthFt = 20.0f;
    rec.firstStepUnitSideTsf = 0.72f;
    rec.lastStepUnitSideTsf = 0.72f;
    for (int k = 1; k <= 20; ++k) {
        model.lengthFt[k] = static_cast<float>(k);
        model.unitSideResistanceTsf[k] = 0.72f;
    }

    TzDesignShaft shaft = threeFootShaftTo20Ft(4);

    std::ostringstream report, notes;
    OutputStreams out{FixedFormatWriter{}, FixedFormatWriter{&report}, FixedFormatWriter{},
                      FixedFormatWriter{&notes}};
    // TZDATA.DAT is written once, from the last call, when the run ends: a
    // first call with another tip diameter leaves nothing of its own.
    TzDesignShaft earlier = shaft;
    earlier.stemDiameterFt = 2.0f;
    earlier.baseDiameterFt = 2.0f;
    ASSERT_EQ(runTzSettlement(model, out, earlier, kTrendCurve), 0);
    std::filesystem::remove(model.tzDataPath);
    ASSERT_EQ(runTzSettlement(model, out, shaft, kUpperBoundCurve), 0);
    EXPECT_FALSE(std::filesystem::exists(model.tzDataPath));
    writePendingTzData(model, out);
    EXPECT_EQ(model.curveCount, kUpperBoundCurve);
    report.str("");
    notes.str("");
    ASSERT_EQ(runTzSettlement(model, out, shaft, kUpperBoundCurve), 0);

    const auto rep = linesOf(report.str());
    ASSERT_EQ(rep.size(), 3u + 1u + 1u + 2u + 15u);
    EXPECT_EQ(rep[3], "        RESULT FROM UPPER-BOUND LINE");
    EXPECT_EQ(rep[4], "");
    EXPECT_EQ(rep[5], "        TOP  LOAD     TOP MOVEMENT       TIP LOAD      TIP  MOVEMENT");
    EXPECT_EQ(rep[6], "           ton             IN.              ton            IN.");
    // Row 12 (see the closed form above): 198.49 tons at 0.52053 in, tip
    // 62.778 tons at 0.5 in.
    EXPECT_EQ(rep[7 + 11], "       0.1985E+03      0.5205E+00      0.6278E+02      0.5000E+00");

    // The stored table is the upper-bound one.
    EXPECT_NEAR(model.loadSettlement[1][11].topLoad, 198.4949f, 1e-3f);

    // Run notes: rows, segments, 0, segments.
    EXPECT_EQ(notes.str(), "          15           4           0           4\n");

    std::ifstream f(model.tzDataPath);
    std::stringstream text;
    text << f.rdbuf();
    const auto tz = linesOf(text.str());
    // note + 2 blank, 2 blank + heading + units + blank, 5 curves × 11,
    // 3 blank + 2 heading lines + blank, 10 tip points, "1".
    ASSERT_EQ(tz.size(), 3u + 5u + 55u + 6u + 10u + 1u);
    EXPECT_EQ(tz[0], "     NOTE: TZ CURVE DATA ARE AVAILABLE FOR SAND AND CLAY LAYERS ONLY.");
    EXPECT_EQ(tz[5], "        T-Z CURVE   NO. OF   DEPTH TO CURVE   LOAD TRANSFER   PILE MOVEMENT");
    EXPECT_EQ(tz[6], "           NO.      POINTS        IN.              PSI             IN.");
    EXPECT_EQ(tz[7], "");
    // Curve 1 at the first station, 12 in; its sixth point: 1.0 × 10 psi at 0.006 × 36 = 0.216 in.
    EXPECT_EQ(tz[8], "            1         10      0.1200E+02");
    EXPECT_EQ(tz[8 + 6], std::string(40, ' ') + "       0.1000E+02      0.2160E+00");
    EXPECT_EQ(tz[63 + 3], "        TIP   LOAD        TIP MOVEMENT");
    EXPECT_EQ(tz[63 + 4], "            ton               IN.");
    // Tip point 10: 1.61 × 100 tons at 0.1 × 36 = 3.6 in.
    EXPECT_EQ(tz[69 + 9], "        0.1610E+03         0.3600E+01");
    EXPECT_EQ(tz.back(), "1");
}

TEST(TzSolver, SiRunsConvertModulusInputAndEveryOutput)
{
    TzSolverInput in = uniformSandShaft();
    in.si = true;
    in.shaftModulusAsRead = 3.0e6f * 6.894f;  // kPa, read back as 3,000,000 psi
    const TzSolution s = solveTzSettlement(in);
    ASSERT_TRUE(s.solved);
    const double topLoadLb = kRow12TipLoadLb + 4 * kSegmentTransferLb;
    const double topMoveIn = 0.5 + kSegmentIn / kStemAeLb * (4 * kRow12TipLoadLb + 8 * kSegmentTransferLb);
    // Report and table: movements ÷ 39.37 (m), loads × 4.448/1000 (kN).
    expectRelativelyNear(topLoadLb * 4.448 / 1000.0, s.table[11].topLoad, 1e-5, "kN");
    expectRelativelyNear(topMoveIn / 39.37, s.table[11].topMovement, 1e-5, "m");

    std::ostringstream tzText;
    FixedFormatWriter tz(&tzText);
    writeTzDataFile(tz, s, true);
    const auto tzLines = linesOf(tzText.str());
    EXPECT_EQ(tzLines[6], "           NO.      POINTS         M.              KPA              M.");
    // Station 1 at 12 in = 0.3048 m; point 6: 10 psi × 6.895 = 68.95 kPa at 0.216 × 0.0254 m.
    EXPECT_EQ(tzLines[8], "            1         10      0.3048E+00");
    EXPECT_EQ(tzLines[14], std::string(40, ' ') + "       0.6895E+02      0.5486E-02");
    EXPECT_EQ(tzLines[63 + 4], "            KN.                M.");

    std::ostringstream rep;
    FixedFormatWriter report(&rep);
    writeTzReportSection(report, s, kTrendCurve, true);
    const auto repLines = linesOf(rep.str());
    EXPECT_EQ(repLines[3], "        RESULT FROM TREND (AVERAGED) LINE");
    EXPECT_EQ(repLines[6], "           KN.              M.              KN.             M.");
}

TEST(TzSolver, SegmentsStoppedByTheRoundLimitKeepTheirLastValueAndAreNoted)
{
    // With a single round allowed, every segment whose middle movement still
    // changes by more than 0.0001 in stops unconverged. On the flat part of the
    // upper-bound sand curve the first round already carries the exact
    // transfer, so row 12 keeps the closed-form load; its bottom segment's
    // middle would move on by (Pt + Q/4) s/(2 AE) = 0.0014 in.
    TzSolverInput in = uniformSandShaft();
    in.maxSegmentRounds = 1;
    const TzSolution s = solveTzSettlement(in);
    ASSERT_TRUE(s.solved);
    expectRelativelyNear(kRow12TipLoadLb + 4 * kSegmentTransferLb, s.rows[11].topLoadLb, 1e-5, "top load");
    std::vector<float> row12Depths;
    for (const UnconvergedSegment& seg : s.unconverged)
        if (seg.tipMovementIn == 0.5f)
            row12Depths.push_back(seg.middleDepthIn);
    ASSERT_EQ(row12Depths.size(), 4u);
    EXPECT_FLOAT_EQ(row12Depths[0], 210.0f);
    EXPECT_FLOAT_EQ(row12Depths[3], 30.0f);
    for (const TzRow& row : s.rows) {
        EXPECT_TRUE(std::isfinite(row.topLoadLb) && std::isfinite(row.topMovementIn));
        EXPECT_GE(row.topMovementIn, row.tipMovementIn);
    }

    std::ostringstream text;
    FixedFormatWriter notes(&text);
    writeTzRunNotes(notes, s, false);
    const auto lines = linesOf(text.str());
    ASSERT_EQ(lines.size(), 1u + s.unconverged.size());
    const UnconvergedSegment& first = s.unconverged.front();
    EXPECT_EQ(lines[1], "     T-Z SOLVER: SEGMENT AT DEPTH" + exponentField(first.middleDepthIn, 11, 4) +
                            " IN. NOT CONVERGED IN   1 ROUNDS AT TIP MOVEMENT" +
                            exponentField(first.tipMovementIn, 11, 4) + " IN. - LAST VALUE KEPT");

    // With the normal limit of 200 rounds the same shaft converges everywhere.
    EXPECT_TRUE(solveTzSettlement(uniformSandShaft()).unconverged.empty());
}

TEST(TzSolver, NoShaftModulusMeansARigidShaftNotADivisionByZero)
{
    TzSolverInput in = uniformSandShaft();
    in.shaftModulusAsRead = 0.0f;
    const TzSolution s = solveTzSettlement(in);
    ASSERT_TRUE(s.solved);
    EXPECT_TRUE(s.rigidShaft);
    // No shortening: the top moves with the tip; the load is Pt + 4 Q.
    EXPECT_FLOAT_EQ(s.rows[11].topMovementIn, 0.5f);
    expectRelativelyNear(kRow12TipLoadLb + 4 * kSegmentTransferLb, s.rows[11].topLoadLb, 1e-5, "top load");
    std::ostringstream text;
    FixedFormatWriter notes(&text);
    writeTzRunNotes(notes, s, false);
    EXPECT_EQ(linesOf(text.str()).front(),
              "     T-Z SOLVER: NO ELASTIC MODULUS OF THE SHAFT; THE SHAFT IS TAKEN AS RIGID");
}

TEST(TzSolver, StepsOfTheWalkEnterTheProfileAtTheirDepthNotTheirShaftLength)
{
    // A belled shaft: bell height plus ignored bottom 2.5 ft, so the step at
    // depth z is stored at the length index z + 2.5 rounded, z + 3 (halves
    // round up). Indexes 1 to 3 lie within the ignored top and hold no step.
    // The step keeps its own depth z = k − 3, not k − 2.5 = z + 0.5.
    ProblemModel model;
    model.layerCount = 1;
    model.fileLayer(1).soilType = 1;
    for (int k = 4; k <= 30; ++k) {
        model.lengthFt[k] = static_cast<float>(k);
        model.stepDepthFt[k] = static_cast<float>(k - 3);
        model.unitSideResistanceTsf[k] = 0.01f * static_cast<float>(k);
    }
    TzDesignShaft shaft;
    shaft.tipLayerEntry = layerEntryOf(1);
    shaft.lastLengthIndex = 20;
    shaft.bellZoneFt = 2.5f;
    const TzSolverInput in = tzSolverInput(model, shaft, kTrendCurve);
    // Indexes 4 … 20: 17 steps, the first at z = 1 ft, the last at 17 ft.
    ASSERT_EQ(in.sideSteps.size(), 17u);
    EXPECT_FLOAT_EQ(in.sideSteps.front().depthFt, 1.0f);
    EXPECT_FLOAT_EQ(in.sideSteps.front().unitSideTsf, 0.04f);
    EXPECT_FLOAT_EQ(in.sideSteps.back().depthFt, 17.0f);
    EXPECT_FLOAT_EQ(in.sideSteps.back().unitSideTsf, 0.2f);
    EXPECT_FLOAT_EQ(in.bellZoneFt, 2.5f);
    EXPECT_EQ(in.tipSoilType, 1);
    ASSERT_EQ(in.layers.size(), 1u);
}

TEST(TzSolver, TheThreeCurvesOfAShaftRunTogetherAsThreeSingleCalls)
{
    // Sand over clay walked 1 … 20 ft (the curves form), and the same with
    // two one-step layers below, whose stations lie beyond the strength
    // curve (flag 2 at the first curve).
    struct Case {
        const char* name;
        std::vector<std::pair<float, float>> layerSteps;  // first and last step of each layer, ft
        int flag;
    };
    const Case cases[] = {
        {"curves formed", {{1.0f, 12.0f}, {13.0f, 20.0f}}, 0},
        {"stations beyond the strength curve", {{1.0f, 20.0f}, {21.0f, 21.0f}, {22.0f, 22.0f}}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProblemModel model;
        model.unitSystem = "EN";
        model.layerCount = static_cast<int>(c.layerSteps.size());
        model.ecAsRead = 3.0e6f;
        for (int k = 1; k <= model.layerCount; ++k) {
            model.fileLayer(k).soilType = k == 1 ? 1 : 2;
            TzLayerRecord& rec = model.tzLayerRecords[layerEntryOf(k)];
            rec.firstStepDepthFt = c.layerSteps[static_cast<std::size_t>(k - 1)].first;
            rec.lastStepDepthFt = c.layerSteps[static_cast<std::size_t>(k - 1)].second;
            rec.firstStepUnitSideTsf = 0.3f + 0.1f * static_cast<float>(k);
            rec.lastStepUnitSideTsf = 0.6f + 0.1f * static_cast<float>(k);
        }
        for (int k = 1; k <= 20; ++k) {
            model.lengthFt[k] = static_cast<float>(k);
            model.stepDepthFt[k] = static_cast<float>(k);
            model.unitSideResistanceTsf[k] = 0.3f + 0.02f * static_cast<float>(k);
        }
        const TzDesignShaft shaft = threeFootShaftTo20Ft(7);

        ProblemModel apart = model;
        std::ostringstream reportApart, notesApart;
        OutputStreams outApart{FixedFormatWriter{}, FixedFormatWriter{&reportApart}, FixedFormatWriter{},
                               FixedFormatWriter{&notesApart}};
        int flagApart = 0;
        for (int curve = kTrendCurve; curve <= kLowerBoundCurve && flagApart == 0; ++curve)
            flagApart = runTzSettlement(apart, outApart, shaft, curve);

        std::ostringstream report, notes;
        OutputStreams out{FixedFormatWriter{}, FixedFormatWriter{&report}, FixedFormatWriter{},
                          FixedFormatWriter{&notes}};
        EXPECT_EQ(runTzSettlementCurves(model, out, shaft), c.flag);
        EXPECT_EQ(flagApart, c.flag);
        EXPECT_EQ(report.str(), reportApart.str());
        EXPECT_EQ(notes.str(), notesApart.str());
        EXPECT_EQ(model.curveCount, apart.curveCount);
        for (std::size_t curve = 0; curve < model.loadSettlement.size(); ++curve) {
            for (std::size_t row = 0; row < model.loadSettlement[curve].size(); ++row) {
                EXPECT_EQ(model.loadSettlement[curve][row].topLoad, apart.loadSettlement[curve][row].topLoad);
                EXPECT_EQ(model.loadSettlement[curve][row].topMovement, apart.loadSettlement[curve][row].topMovement);
            }
        }
        ASSERT_TRUE(model.pendingTzData && apart.pendingTzData);
        EXPECT_EQ(model.pendingTzData->stations.size(), apart.pendingTzData->stations.size());
        if (c.flag == 0) {
            EXPECT_NE(report.str().find("RESULT FROM LOWER-BOUND LINE"), std::string::npos);
            EXPECT_GT(model.loadSettlement[2][14].topLoad, 0.0f);
        }
    }
}
