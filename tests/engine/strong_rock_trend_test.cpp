#include "engine/strong_rock_trend.h"

#include "engine/fixed_format.h"
#include "engine/output_streams.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

using namespace dravik::engine;

namespace {

// A strong-rock layer (type 7) with RQD 100 and a rock modulus of 28800 tsf
// (400,000 psi); the shaft modulus is 288000 tsf (4,000,000 psi), so
// Ec/Em = 10 exactly.
TrendLayer rockLayer(float bottomFt, float qsTons)
{
    return {7, bottomFt, 100.0f, 100.0f, 28800.0f, 28800.0f, qsTons};
}

// D = Ds = 3 ft, tip 15 ft into the rock, Qs(T) socket side 300 tons above
// whatever lies over the rock, Qb = 500 tons.
StrongRockTrendInput socketInput()
{
    StrongRockTrendInput in;
    in.stemDiameterFt = 3.0f;
    in.diameterRatio = 1.0f;
    in.socketDiameterFt = 3.0f;
    in.shaftModulusTsf = 288000.0f;
    in.baseResistanceTons = 500.0f;
    return in;
}

// Tip in the first layer: rock from 0 to 20 ft, tip at 15 ft.
StrongRockTrendInput tipInFirstLayer()
{
    StrongRockTrendInput in = socketInput();
    in.layers = {rockLayer(20.0f, 0.0f)};
    in.tipDepthFt = 15.0f;
    in.sideResistanceAtTipTons = 300.0f;
    return in;
}

// Sand from 0 to 10 ft carrying 20 tons, rock below, tip at 25 ft.
StrongRockTrendInput sandOverRock()
{
    StrongRockTrendInput in = socketInput();
    in.layers = {{1, 10.0f, 0.0f, 0.0f, 0.0f, 0.0f, 20.0f}, rockLayer(30.0f, 0.0f)};
    in.tipDepthFt = 25.0f;
    in.sideResistanceAtTipTons = 320.0f;
    return in;
}

}  // namespace

TEST(StrongRockTrend, ModulusRatioFromRqd)
{
    struct Case {
        float rqd;
        float expected;
    };
    const Case cases[] = {
        {0.0f, 0.1f},
        {85.0f, 0.6f},     // half-way between 0.47 and 0.73
        {95.0f, 0.85f},
        {99.9f, 0.997f},   // 0.85 + 0.15 × 4.9/5
        {100.0f, 1.0f},    // the intact modulus itself
        {120.0f, 1.0f},    // outside the table: its nearest end
        {-5.0f, 0.1f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(rockMassModulusRatio(c.rqd), c.expected, 1e-5) << "RQD " << c.rqd;
}

TEST(StrongRockTrend, InfluenceFactorColumnsStartAtTheirOwnRatio)
{
    struct Case {
        float slenderness;
        float ratio;
        float expected;
        const char* why;
    };
    const Case cases[] = {
        {5.0f, 7.0f, 0.385f, "below 10 reads the column 10"},
        {5.0f, 10.0f, 0.385f, "exactly 10 starts the 10-50 range at its left end"},
        {5.0f, 30.0f, 0.3225f, "half-way between 0.385 and 0.26"},
        {5.0f, 50.0f, 0.26f, "exactly 50"},
        {5.0f, 100.0f, 0.235f, "exactly 100"},
        {20.0f, 2550.0f, 0.12f, "half-way between 0.155 and 0.085"},
        {5.0f, 5000.0f, 0.21f, "exactly 5000 reads the last column"},
        {5.0f, 9000.0f, 0.21f, "beyond 5000"},
        {3.0f, 50.0f, 0.315f, "r between rows 2 and 4: (0.35 + 0.28)/2"},
        {0.0f, 100.0f, 1.1f, "no socket"},
        {25.0f, 10.0f, 0.365f, "r beyond 20 reads the last row"},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(socketInfluenceFactor(c.slenderness, c.ratio), c.expected, 1e-5) << c.why;
}

TEST(StrongRockTrend, TrendCurvesInterpolateAndHoldTheirLastValue)
{
    struct Case {
        int soilType;
        bool upper;
        float wd;
        float expected;
    };
    const Case cases[] = {
        {1, false, 0.0015f, 0.31f},   // sand set 1: (0.22 + 0.4)/2
        {1, true, 0.0025f, 0.83f},    // sand set 2: (0.76 + 0.9)/2
        {1, false, 0.020f, 0.9f},     // at 0.020: the last value
        {2, true, 0.025f, 0.92f},     // beyond 0.020: the last value
        {2, false, 0.0075f, 0.89f},   // clay set 1: 0.89 at 0.007 and at 0.008
        {2, false, 0.0085f, 0.885f},  // clay set 1: (0.89 + 0.88)/2
        {3, true, 0.0005f, 0.37f},    // shale reads the clay curves: 0.74/2
        {8, false, 0.0015f, 0.31f},   // gravelly sand and gravel read the sand curves
        {9, true, 0.025f, 1.0f},
        {6, false, 0.025f, 0.75f},    // a rock layer above the socket: the clay curves
        {1, true, 0.0f, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(sideTrendFactor(c.soilType, c.upper, c.wd), c.expected, 1e-5)
            << "type " << c.soilType << " w/D " << c.wd;
    // Row steps: 0.00018 · 1.5^(k−1) up to row 12, then 0.025, 0.05, 0.1.
    EXPECT_NEAR(trendRowRelativeMovement(1), 0.00018f, 1e-9);
    EXPECT_NEAR(trendRowRelativeMovement(12), 0.0155696f, 1e-7);
    EXPECT_NEAR(trendRowRelativeMovement(13), 0.025f, 1e-9);
    EXPECT_NEAR(trendRowRelativeMovement(15), 0.1f, 1e-9);
}

TEST(StrongRockTrend, TipInTheFirstLayerRisesLinearlyToAPlateauAtTheSocketCapacity)
{
    const StrongRockTrendResult r = strongRockTrend(tipInFirstLayer());
    // Socket: n = 1, zr = 0, Ls = 15, r = 5, Em = 1.0 × 28800, Ec/Em = 10,
    // I = 0.385, Qu = 500 + 300 − 0 = 800 tons.
    EXPECT_EQ(r.rockLayerCount, 1);
    EXPECT_FLOAT_EQ(r.rockTopFt, 0.0f);
    EXPECT_FLOAT_EQ(r.socketLengthFt, 15.0f);
    EXPECT_NEAR(r.influenceFactor, 0.385f, 1e-6);
    EXPECT_NEAR(r.socketResistanceTons, 800.0f, 1e-3);
    // (w/D)u = I Qu/(Ds² Em) = 0.385 × 800/(9 × 28800) = 0.00118827.
    EXPECT_NEAR(r.ultimateRelativeMovement, 0.00118827f, 1e-8);

    // Row 1: Qr = 9 × 28800 × 0.00018/0.385 = 121.184 tons;
    // wr = 3 × 0.00018 + 15 × 121.184/(288000 × 0.7854 × 9) = 0.00143292 ft
    //    = 0.0171950 in.
    EXPECT_NEAR(r.table[0].topLoad, 121.1844f, 1e-3);
    EXPECT_NEAR(r.table[0].topMovement, 0.0171950f, 1e-6);

    // Row 6 asks 0.00137 > (w/D)u: it and every later row carry exactly Qu at
    // wr = 3 × 0.00118827 + 15 × 800/2035756.8 = 0.00945943 ft = 0.113513 in.
    for (std::size_t k = 5; k < 15; ++k) {
        EXPECT_NEAR(r.table[k].topLoad, 800.0f, 1e-2) << "row " << k + 1;
        EXPECT_NEAR(r.table[k].topMovement, 0.113513f, 1e-5) << "row " << k + 1;
    }
    EXPECT_LT(r.table[4].topLoad, 800.0f);

    // No upward pass: the tip columns repeat the top columns.
    for (const LoadSettlementPoint& p : r.table) {
        EXPECT_EQ(p.tipLoad, p.topLoad);
        EXPECT_EQ(p.tipMovement, p.topMovement);
    }
    EXPECT_TRUE(r.notes.empty());
}

TEST(StrongRockTrend, SoilAboveTheRockIsCarriedUpByTheTrendCurves)
{
    const StrongRockTrendResult r = strongRockTrend(sandOverRock());
    // zr = 10, Ls = 15, Qa = 20, Qu = 500 + 320 − 20 = 800 tons.
    EXPECT_FLOAT_EQ(r.rockTopFt, 10.0f);
    EXPECT_FLOAT_EQ(r.socketLengthFt, 15.0f);
    EXPECT_NEAR(r.sideAboveRockTons, 20.0f, 1e-5);
    EXPECT_NEAR(r.socketResistanceTons, 800.0f, 1e-3);

    // Row 1, worked by hand. Qr = 121.1844; wr = 0.00143292 ft;
    // ws = 10 × 121.1844/2035756.8 = 0.00059528 ft; ws + wr = 0.00202820 ft.
    //
    // Pass 1 (sand set 1), upward through the sand (Qj = 20, hj = 10):
    //   w0 = 0.00202820/3 = 0.00067607; fb = 0.22 × 0.67607 = 0.14873;
    //   Q = 121.1844 + 20 fb = 124.1591.
    //   Round 1: wt = w0 + 10 Q/(0.7854 × 27 × 288000) = 0.00087936;
    //            ft = 0.19346; Q = 121.1844 + 10 (ft + fb) = 124.6063; change
    //            0.447 > 0.1 × fb × 20 = 0.297, so again.
    //   Round 2: wt = 0.00088009; ft = 0.19362; Q = 124.6080; change 0.002: done.
    //   Pass-1 top movement = 3 w0 + 3 (wt − w0) = 0.00264029 ft.
    // Pass 2: m = 0.00264029 ≤ 0.017 → Qsoil = 20 m/0.017 = 3.10622;
    //   top load = 124.2906 at ws + wr = 0.00202820 ft = 0.0243384 in.
    EXPECT_NEAR(r.table[0].topLoad, 124.2906f, 2e-3);
    EXPECT_NEAR(r.table[0].topMovement, 0.0243384f, 1e-6);
    //   Upward with sand set 2: fb = 0.45 × 0.67607 = 0.30423; Q = 127.2690;
    //   round 1: wt = 0.00088445, ft = 0.39800, Q = 128.2067 (change 0.94 >
    //   0.61); round 2: wt = 0.00088599, ft = 0.39869, Q = 128.2137 (done).
    //   Tip movement = 0.00202820 + 3 (0.00088599 − 0.00067607) = 0.00265797
    //   ft = 0.0318957 in.
    EXPECT_NEAR(r.table[0].tipLoad, 128.2137f, 2e-3);
    EXPECT_NEAR(r.table[0].tipMovement, 0.0318957f, 1e-6);

    // Later rows reach full side resistance above the rock (m > 0.017 ft) and
    // the socket plateau: top load Qa + Qu = 820 tons.
    EXPECT_NEAR(r.table[14].topLoad, 820.0f, 1e-2);
    for (std::size_t k = 1; k < 15; ++k)
        EXPECT_GE(r.table[k].topMovement, r.table[k - 1].topMovement) << "row " << k + 1;
}

TEST(StrongRockTrend, SiRunsGiveKilonewtonsAndMetres)
{
    StrongRockTrendInput in = tipInFirstLayer();
    in.si = true;
    const StrongRockTrendResult r = strongRockTrend(in);
    // Plateau: 800 tons × 8.896 = 7116.8 kN at 0.00945943 ft / 3.2808 = 0.00288327 m.
    EXPECT_NEAR(r.table[14].topLoad, 7116.8f, 0.1f);
    EXPECT_NEAR(r.table[14].topMovement, 0.00288327f, 1e-7);
    EXPECT_NEAR(r.table[14].tipMovement, 0.00288327f, 1e-7);
}

TEST(StrongRockTrend, MissingSocketDiameterModulusOrShaftModulusStaysFiniteAndIsNoted)
{
    struct Case {
        float socketDiameterFt;
        float rockModulusTsf;
        float shaftModulusTsf;
        const char* note;
    };
    const Case cases[] = {
        {0.0f, 28800.0f, 288000.0f,
         "     STRONG ROCK: NO SOCKET DIAMETER; THE STEM DIAMETER     3.000 IS USED"},
        {3.0f, 0.0f, 288000.0f,
         "     STRONG ROCK: NO ROCK MODULUS; THE SOCKET CARRIES NO LOAD IN THE SETTLEMENT CURVE"},
        {3.0f, 28800.0f, 0.0f,
         "     STRONG ROCK: NO ELASTIC MODULUS OF THE SHAFT; THE SHAFT IS TAKEN AS RIGID"},
    };
    for (const Case& c : cases) {
        StrongRockTrendInput in = sandOverRock();
        in.socketDiameterFt = c.socketDiameterFt;
        in.layers[1].modulusTopTsf = c.rockModulusTsf;
        in.layers[1].modulusBottomTsf = c.rockModulusTsf;
        in.shaftModulusTsf = c.shaftModulusTsf;
        const StrongRockTrendResult r = strongRockTrend(in);
        ASSERT_EQ(r.notes.size(), 1u) << c.note;
        EXPECT_EQ(r.notes[0], c.note);
        for (const LoadSettlementPoint& p : r.table) {
            EXPECT_TRUE(std::isfinite(p.topLoad) && std::isfinite(p.topMovement) &&
                        std::isfinite(p.tipLoad) && std::isfinite(p.tipMovement))
                << c.note;
            EXPECT_GE(p.topLoad, 0.0f);
        }
    }
    // With no socket diameter the stem diameter is the socket: the same curve
    // as a socket diameter of 3 ft.
    StrongRockTrendInput in = sandOverRock();
    in.socketDiameterFt = 0.0f;
    EXPECT_NEAR(strongRockTrend(in).table[14].topLoad, 820.0f, 1e-2);
}

TEST(StrongRockTrend, UpwardPassStoppedByTheRoundLimitIsNoted)
{
    // One round is not enough for the sand layer of row 1 (it needs two).
    StrongRockTrendInput in = sandOverRock();
    in.maxUpwardRounds = 1;
    const StrongRockTrendResult r = strongRockTrend(in);
    ASSERT_FALSE(r.notes.empty());
    EXPECT_EQ(r.notes[0], "     STRONG ROCK: UPWARD PASS NOT CONVERGED IN   1 ROUNDS AT W/D = 0.1800E-03, LAYER BOTTOM    10.000 - LAST VALUE KEPT");
    // Row 1 of pass 2 keeps its one-round value 128.2067 tons.
    EXPECT_NEAR(r.table[0].tipLoad, 128.2067f, 2e-3);
}

TEST(StrongRockTrend, RunWritesTheHeadingInBothUnitSystemsAndSetsTheTable)
{
    for (const char* units : {"EN", "SI"}) {
        ProblemModel model;
        model.unitSystem = units;
        model.layerCount = 2;
        model.ecTsf = 288000.0f;
        Layer& sand = model.fileLayer(1);
        sand.soilType = 1;
        sand.bottomDepthFt = 10.0f;
        Layer& rock = model.fileLayer(2);
        rock.soilType = 4;
        rock.topDepthFt = 10.0f;
        rock.bottomDepthFt = 30.0f;
        rock.rqdPercent = {100.0f, 100.0f};
        rock.elasticModulusTsf = {28800.0f, 28800.0f};
        rock.socketDiameterFt = {1.5f, 1.5f};
        model.tzLayerRecords[layerEntryOf(1)].lastStepSideResistanceTons = 20.0f;

        TrendDesignShaft shaft;
        shaft.tipLayerEntry = layerEntryOf(2);
        shaft.tipDepthFt = 25.0f;
        shaft.stemDiameterFt = 3.0f;
        shaft.diameterRatio = 2.0f;  // socket 1.5 ft × 2 = 3 ft
        shaft.sideResistanceAtTipTons = 320.0f;
        shaft.baseResistanceTons = 500.0f;

        std::ostringstream report, notes;
        OutputStreams out{FixedFormatWriter{}, FixedFormatWriter{&report}, FixedFormatWriter{},
                          FixedFormatWriter{&notes}};
        EXPECT_FLOAT_EQ(runStrongRockTrend(model, out, shaft), 3.0f);
        EXPECT_EQ(report.str(), "\n\n" + std::string(15, ' ') + "       LOAD SETTLEMENT RELATIONSHIP      \n" +
                                    std::string(15, ' ') + std::string(42, '-') + "   \n")
            << units;
        EXPECT_EQ(notes.str(), "");
        const float plateau = std::string(units) == "SI" ? 820.0f * 8.896f : 820.0f;
        EXPECT_NEAR(model.rockLoadSettlement()[14].topLoad, plateau, 0.1f) << units;
    }
}

TEST(StrongRockTrend, GravelAboveTheRockIsSoilNotSocket)
{
    // The sand of the two-layer case replaced by gravel (code 9): it carries
    // no RQD or modulus and is not part of the socket, so the socket is the
    // same (zr = 10 ft, Ls = 15 ft, Qa = 20 tons, Qu = 800 tons) and the
    // gravel's side resistance is mobilized along the sand curves, giving
    // the same curve as the sand.
    StrongRockTrendInput in = sandOverRock();
    in.layers[0].soilType = 9;
    const StrongRockTrendResult r = strongRockTrend(in);
    EXPECT_EQ(r.rockLayerCount, 1);
    EXPECT_FLOAT_EQ(r.rockTopFt, 10.0f);
    EXPECT_FLOAT_EQ(r.socketLengthFt, 15.0f);
    EXPECT_NEAR(r.meanModulusTsf, 28800.0f, 1e-2);
    EXPECT_NEAR(r.socketResistanceTons, 800.0f, 1e-3);
    EXPECT_NEAR(r.table[0].topLoad, 124.2906f, 2e-3);
    EXPECT_NEAR(r.table[0].tipLoad, 128.2137f, 2e-3);
}

TEST(StrongRockTrend, DegenerateSocketsStayFiniteAndAreNoted)
{
    // A tip exactly at the top of the rock (a shaft length on the layer
    // boundary): no socket length to average over. The tip layer's top-line
    // RQD and modulus stand in; r = 0 reads I = 1.1; Qu = 500 + 20 − 20.
    StrongRockTrendInput atTop = sandOverRock();
    atTop.tipDepthFt = 10.0f;
    atTop.sideResistanceAtTipTons = 20.0f;
    const StrongRockTrendResult r = strongRockTrend(atTop);
    ASSERT_EQ(r.notes.size(), 1u);
    EXPECT_EQ(r.notes[0], "     STRONG ROCK: NO SOCKET LENGTH; THE TOP-LINE RQD AND MODULUS OF THE TIP LAYER ARE USED");
    EXPECT_FLOAT_EQ(r.socketLengthFt, 0.0f);
    EXPECT_NEAR(r.meanModulusTsf, 28800.0f, 1e-2);
    EXPECT_NEAR(r.influenceFactor, 1.1f, 1e-6);
    EXPECT_NEAR(r.socketResistanceTons, 500.0f, 1e-3);
    for (const LoadSettlementPoint& p : r.table)
        EXPECT_TRUE(std::isfinite(p.topLoad) && std::isfinite(p.topMovement) &&
                    std::isfinite(p.tipLoad) && std::isfinite(p.tipMovement));
    // Plateau: (w/D)u = 1.1 × 500/259200 = 0.0021219; ws + wr = 0.0024561 +
    // 0.0063657 = 0.0088218 ft. Pass 1 carries it up the sand: w0 = 0.0029406,
    // fb = 0.53168; two rounds end at wt = 0.0037785, so the pass-1 top
    // movement is 0.0088218 + 3 (0.0037785 − 0.0029406) = 0.0113355 ft, below
    // 0.017 ft: Qsoil = 20 × 0.0113355/0.017 = 13.336; top load 513.34 tons.
    EXPECT_NEAR(r.table[14].topLoad, 513.336f, 2e-2);

    // A mean RQD beyond 100 % reads the end of the Em/Ei table (1.0).
    StrongRockTrendInput highRqd = tipInFirstLayer();
    highRqd.layers[0].rqdTopPercent = 120.0f;
    highRqd.layers[0].rqdBottomPercent = 120.0f;
    const StrongRockTrendResult h = strongRockTrend(highRqd);
    ASSERT_EQ(h.notes.size(), 1u);
    EXPECT_EQ(h.notes[0], "     STRONG ROCK: MEAN RQD  120.00 IS OUTSIDE 0 TO 100; THE NEAREST END OF THE TABLE IS USED");
    EXPECT_NEAR(h.rockMassModulusTsf, 28800.0f, 1e-2);
}
