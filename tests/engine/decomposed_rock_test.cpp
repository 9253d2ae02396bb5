#include "engine/decomposed_rock.h"

#include "engine/output_streams.h"
#include "engine/weak_rock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using namespace dravik::engine;

namespace {

void expectClose(double expected, double actual, const char* what, double rel = 2e-4)
{
    EXPECT_NEAR(expected, actual, std::fabs(expected) * rel + 1e-9) << what;
}

bool hasGuard(const std::vector<DecomposedRockGuard>& guards, DecomposedRockGuard g)
{
    for (DecomposedRockGuard x : guards)
        if (x == g)
            return true;
    return false;
}

// Sand 0–10 ft (γ 110/120 pcf) over decomposed rock 10–30 ft (γ 125/135 pcf).
const IgmLayerWeight kProfile[] = {
    {0.0f, 10.0f, {110.0f, 120.0f}},
    {10.0f, 30.0f, {125.0f, 135.0f}},
};

IgmStressInput stressIn(float waterTableFt, float diameterFt, float walkDepthFt)
{
    IgmStressInput in;
    in.layers = kProfile;
    in.layerIndex = 1;
    in.waterTableDepthFt = waterTableFt;
    in.socketDiameterFt = diameterFt;
    in.shaftLengthFt = 25.0f;
    in.walkPointDepthFt = walkDepthFt;
    in.walkPointEffectiveStressPsf = 2100.0f;
    return in;
}

} // namespace

TEST(DecomposedRockStress, EffectiveStressAtTheMiddleOfTheLayer)
{
    // Total stress at mid-depth (20 ft): 10·(110 + 120)/2 + 20·(125 + 135)/4
    //   = 1150 + 1300 = 2450 psf.
    // With 2D + L = 6 + 25 = 31 ft not beyond the walk point at 60 ft, the
    // layer value stands; at a walk point of 30 ft the walk's 2100 psf is taken.
    struct Case {
        const char* what;
        float waterTableFt;
        float walkDepthFt;
        float expectedPsf;
        bool fromWalk;
    };
    const Case cases[] = {
        {"water at 15 ft: 2450 − 5·62.4", 15.0f, 60.0f, 2138.0f, false},
        {"water at the mid-depth: nothing subtracted", 20.0f, 60.0f, 2450.0f, false},
        {"water below the mid-depth", 25.0f, 60.0f, 2450.0f, false},
        {"walk point within 2D below the shaft", 15.0f, 30.0f, 2100.0f, true},
        {"walk point exactly at L + 2D", 15.0f, 31.0f, 2138.0f, false},
    };
    for (const Case& c : cases) {
        const IgmStress s = igmEffectiveStress(stressIn(c.waterTableFt, 3.0f, c.walkDepthFt));
        EXPECT_FLOAT_EQ(20.0f, s.midDepthFt) << c.what;
        EXPECT_FLOAT_EQ(2450.0f, s.totalStressAtMidPsf) << c.what;
        EXPECT_NEAR(c.expectedPsf, s.effectiveStressPsf, 1e-3) << c.what;
        EXPECT_EQ(c.fromWalk, s.fromWalkPoint) << c.what;
    }

    // A layer at the surface counts half of itself: 10·230/4 = 575 psf at 5 ft.
    IgmStressInput first = stressIn(100.0f, 3.0f, 60.0f);
    first.layerIndex = 0;
    const IgmStress top = igmEffectiveStress(first);
    EXPECT_FLOAT_EQ(5.0f, top.midDepthFt);
    EXPECT_FLOAT_EQ(575.0f, top.effectiveStressPsf);
}

TEST(DecomposedRockStrength, FromTheBlowCount)
{
    // N = 40, σ'v = 2138 psf:
    //   σ'p = 0.2·40·2115.7 = 16925.6 psf; OCR = 16925.6/2138 = 7.916558
    //   φ' = atan{[40/(12.2 + 20.3·2138/2115.7)]^0.34} = atan(1.222718^0.34)
    //      = atan(1.070757) = 0.8195547 rad (46.96°); sin φ' = 0.7308420
    //   K0 = (1 − 0.7308420)·7.916558^0.7308420 = 1.220943
    //   fs = 2138·1.220943·tan(0.6146660) = 1842.631 psf
    //   qmax = 2.1459·2138·7.916558^0.8 = 24012.99 psf
    const IgmStrength g = igmStrengthFromBlowCount(40.0f, 2138.0f);
    expectClose(16925.6, g.preconsolidationPsf, "sigma p");
    expectClose(7.916558, g.ocr, "OCR");
    expectClose(0.8195547, g.frictionAngleRad, "phi");
    expectClose(1.220943, g.k0, "K0");
    expectClose(1842.631, g.unitSidePsf, "fs");
    expectClose(24012.99, g.unitBasePsf, "qmax");
    EXPECT_TRUE(g.guards.empty());

    // No effective stress (a submerged layer without unit weight): no
    // frictional strength, no NaN.
    const IgmStrength none = igmStrengthFromBlowCount(40.0f, -50.0f);
    EXPECT_EQ(0.0f, none.unitSidePsf);
    EXPECT_EQ(0.0f, none.unitBasePsf);
    EXPECT_TRUE(hasGuard(none.guards, DecomposedRockGuard::NoEffectiveStress));

    const IgmStrength negativeN = igmStrengthFromBlowCount(-5.0f, 2138.0f);
    EXPECT_EQ(0.0f, negativeN.unitSidePsf);
    EXPECT_EQ(0.0f, negativeN.unitBasePsf);
    EXPECT_TRUE(hasGuard(negativeN.guards, DecomposedRockGuard::NegativeBlowCount));
}

TEST(DecomposedRockPoint, BaseResistanceAndTheZeroDiameterFallback)
{
    // Socket 2.5 ft × D/DSTART 1.2 = 3 ft; water at 15 ft; walk point at 60 ft
    // so σ'v = 2138 psf (strength above).
    //   Qb = 3.1416·24012.99·9/4/2000 = 84.86912 tons
    DecomposedRockPointInput in;
    in.stress = stressIn(15.0f, 0.0f, 60.0f);
    in.storedSocketDiameterFt = 2.5f;
    in.diameterRatio = 1.2f;
    in.firstStemDiameterFt = 2.5f;
    in.blowCount = 40.0f;
    const DecomposedRockPointResult r = decomposedRockPoint(in);
    expectClose(3.0, r.socketDiameterFt, "D");
    expectClose(1842.631, r.unitSidePsf, "fs");
    expectClose(84.86912, r.baseResistanceTons, "Qb");

    // No socket diameter: the base takes DSTART (2.5 ft):
    //   Qb = 3.1416·24012.99·6.25/4/2000 = 58.93689 tons.
    // The stress test keeps D = 0: 2·0 + 25 = 25 is not beyond a walk point at
    // 28 ft, so the layer's 2138 psf stands (with D = 3 the walk's would).
    in.storedSocketDiameterFt = 0.0f;
    in.stress.walkPointDepthFt = 28.0f;
    const DecomposedRockPointResult zero = decomposedRockPoint(in);
    EXPECT_FALSE(zero.stress.fromWalkPoint);
    expectClose(2.5, zero.baseDiameterFt, "DSTART");
    expectClose(58.93689, zero.baseResistanceTons, "Qb");
    EXPECT_TRUE(hasGuard(zero.guards, DecomposedRockGuard::ZeroSocketDiameter));
}

namespace {

// Tip at L = 25 ft in the decomposed rock (z = 15 of 20 ft), socket 3 ft,
// N = 40 at top and bottom, no Young's modulus, Ec = 288000 tsf, ultimate
// side resistance 150 tons, the walk's last point at 30 ft with σv' = 2100.
DecomposedRockSettlementInput sampleSettlement(bool si)
{
    DecomposedRockSettlementInput in;
    in.stress = stressIn(15.0f, 0.0f, 30.0f);
    in.socketDiameterFt = {3.0f, 3.0f};
    in.blowCount = {40.0f, 40.0f};
    in.modulusTsf = {0.0f, 0.0f};
    in.tipDepthInLayerFt = 15.0f;
    in.tipLayerThicknessFt = 20.0f;
    in.socketTopDepthFt = 0.0f;
    in.tipLayerBottomDepthFt = 30.0f;
    in.diameterRatio = 1.0f;
    in.firstStemDiameterFt = 3.0f;
    in.shaftModulusTsf = 288000.0f;
    in.ultimateSideTons = 150.0f;
    in.si = si;
    return in;
}

} // namespace

TEST(DecomposedRockSettlement, NoModulusAndEqualBlowCounts)
{
    // σ'v = 2100 (2D + L = 31 > 30): OCR = 16925.6/2100 = 8.059810,
    //   qmax = 2.1459·2100·8.059810^0.8 = 23927.02 psf
    // Ls = 25 − 0 = 25, r = 25/3 = 8.333333
    // E = 46545.4·40^0.82 = 958442.3 psf; ρ = 40/40 = 1
    // λ = 2.6·288000·2000/958442.3 = 1562.535
    // ζ = ln(2·8.333333·(0.25 + 2.5·(2.5·0.6 − 0.25))) = ln 56.25 = 4.029806
    // μL = 16.66667·√(2/(4.029806·1562.535)) = 0.2970344; t = tanh = 0.2885963
    // P = 5.6·[1 + 8·0.2885963·8.333333/(2.5·3.1416·0.6·1562.535·0.2970344)]
    //     / [16/0.6 + 4·3.1416·0.2885963·8.333333/(4.029806·0.2970344)] = 0.1088179
    // Q1 = 300000/(1 − 0.1088179/(2.1·cosh 0.2970344)) = 315661.0 lb
    // w1 = 0.1088179·315661.0/(958442.3·3) = 0.01194632 ft
    // Qu = 3.1416·23927.02·9/4 + 300000 = 469130.5 lb
    // Δw = (469130.5 − 315661.0)·1.4·0.6/3/(0.4·958442.3) = 0.1120868 ft
    const DecomposedRockSettlement s = decomposedRockSettlement(sampleSettlement(false));
    ASSERT_TRUE(s.curveFormed);
    expectClose(25.0, s.socketLengthFt, "Ls");
    expectClose(958442.3, s.modulusPsf, "E");
    EXPECT_FLOAT_EQ(1.0f, s.rho);
    expectClose(1562.535, s.lambda, "lambda");
    expectClose(4.029806, s.zeta, "zeta");
    expectClose(0.2970344, s.muL, "muL");
    expectClose(0.1088179, s.headCompliance, "P");
    expectClose(315661.0, s.fullSideLoadLb, "Q1");
    expectClose(0.01194632, s.fullSideMovementFt, "w1");
    expectClose(469130.5, s.ultimateLoadLb, "Qu");
    expectClose(0.1120868, s.extraMovementFt, "dw");

    struct Row {
        int row;
        double loadTons;
        double movementIn;
    };
    // Rows 1–10: Q1·k/10/2000 and 12·w1·k/10; rows 11–14: Q1 + (Qu − Q1)(k − 10)/4
    // and w1 + Δw(k − 10)/4; row 15: row 14's load at 1.2·(w1 + Δw).
    const Row rows[] = {
        {1, 15.78305, 0.01433558},  {10, 157.8305, 0.1433558}, {11, 177.0142, 0.4796161},
        {14, 234.5653, 1.488397},   {15, 234.5653, 1.786076},
    };
    for (const Row& r : rows) {
        expectClose(r.loadTons, s.rows[static_cast<std::size_t>(r.row - 1)].topLoad, "load");
        expectClose(r.movementIn, s.rows[static_cast<std::size_t>(r.row - 1)].topMovement, "movement");
    }

    // SI: row 15 in kN and m: 234.5653·8.896 = 2086.693 kN; 0.1488397/3.2808 m.
    const DecomposedRockSettlement si = decomposedRockSettlement(sampleSettlement(true));
    expectClose(2086.693, si.rows[14].topLoad, "SI load");
    expectClose(0.04536689, si.rows[14].topMovement, "SI movement");
    expectClose(140.4060, si.rows[0].topLoad, "SI row 1 load");
}

TEST(DecomposedRockSettlement, ModulusGivenAndItsVariation)
{
    // E top 300, bottom 500 tsf: E = 500·2000 = 1 000 000 psf, ρ = 400/500 = 0.8.
    DecomposedRockSettlementInput in = sampleSettlement(false);
    in.modulusTsf = {300.0f, 500.0f};
    const DecomposedRockSettlement s = decomposedRockSettlement(in);
    EXPECT_FLOAT_EQ(1000000.0f, s.modulusPsf);
    EXPECT_FLOAT_EQ(0.8f, s.rho);
    EXPECT_TRUE(s.curveFormed);

    // Only a top-line modulus: E from N, ρ from the blow counts, and a note.
    in.modulusTsf = {300.0f, 0.0f};
    const DecomposedRockSettlement top = decomposedRockSettlement(in);
    expectClose(958442.3, top.modulusPsf, "E from N");
    EXPECT_TRUE(hasGuard(top.guards, DecomposedRockGuard::TopModulusIgnored));
}

TEST(DecomposedRockSettlement, DegenerateInputGivesFiniteRows)
{
    struct Case {
        const char* what;
        void (*change)(DecomposedRockSettlementInput&);
        DecomposedRockGuard guard;
        bool curve;
    };
    const Case cases[] = {
        {"no bottom blow count: rho = 1",
         [](DecomposedRockSettlementInput& in) { in.blowCount = {40.0f, 0.0f}; },
         DecomposedRockGuard::ZeroBottomBlowCount, true},
        {"no blow count at all: E = 0",
         [](DecomposedRockSettlementInput& in) { in.blowCount = {0.0f, 0.0f}; },
         DecomposedRockGuard::NoElasticSolution, false},
        {"no shaft modulus",
         [](DecomposedRockSettlementInput& in) { in.shaftModulusTsf = 0.0f; },
         DecomposedRockGuard::NoElasticSolution, false},
        // ρ = 5/60: 2.5·0.0833·0.6 − 0.25 < 0, so rm/r0 = 2r·(−0.0625) has no logarithm.
        {"blow count rising twelvefold: zeta undefined",
         [](DecomposedRockSettlementInput& in) { in.blowCount = {5.0f, 60.0f}; },
         DecomposedRockGuard::NoElasticSolution, false},
        {"no socket diameter: DSTART",
         [](DecomposedRockSettlementInput& in) { in.socketDiameterFt = {0.0f, 0.0f}; },
         DecomposedRockGuard::ZeroSocketDiameter, true},
    };
    for (const Case& c : cases) {
        DecomposedRockSettlementInput in = sampleSettlement(false);
        c.change(in);
        const DecomposedRockSettlement s = decomposedRockSettlement(in);
        EXPECT_TRUE(hasGuard(s.guards, c.guard)) << c.what;
        EXPECT_EQ(c.curve, s.curveFormed) << c.what;
        for (std::size_t k = 0; k < s.rows.size(); ++k) {
            EXPECT_TRUE(std::isfinite(s.rows[k].topLoad) && std::isfinite(s.rows[k].topMovement)) << c.what;
            EXPECT_GE(s.rows[k].topLoad, 0.0f) << c.what;
            if (k > 0) {
                EXPECT_GE(s.rows[k].topMovement, s.rows[k - 1].topMovement) << c.what << " row " << k + 1;
            }
        }
    }
}

TEST(DecomposedRockSettlement, UltimateLoadBelowFullSideLoadKeepsTheCurveRising)
{
    // With no base resistance (σ'v ≤ 0 gives qmax = 0), Qu = Qs < Q1: the
    // elastic branch is limited to Qu and the curve does not turn back.
    DecomposedRockSettlementInput in = sampleSettlement(false);
    in.stress.walkPointEffectiveStressPsf = 0.0f;
    const DecomposedRockSettlement s = decomposedRockSettlement(in);
    EXPECT_TRUE(hasGuard(s.guards, DecomposedRockGuard::UltimateBelowFullSide));
    EXPECT_FLOAT_EQ(300000.0f, s.fullSideLoadLb);
    expectClose(150.0, s.rows[9].topLoad, "row 10 at Qu");
    for (std::size_t k = 1; k < s.rows.size(); ++k) {
        EXPECT_GE(s.rows[k].topMovement, s.rows[k - 1].topMovement) << "row " << k + 1;
        EXPECT_LE(s.rows[k].topLoad, 150.0f + 1e-3f) << "row " << k + 1;
    }
}

TEST(DecomposedRockOnModel, SocketLengthRunsFromTheTopOfTheLayerAboveTheTipLayer)
{
    // Tip at L = 30 ft in decomposed rock. The socket length is measured from
    // the top of the layer above the tip layer, as the method is published:
    // below sand 0–10 and clay 10–20 that is the clay's top, Ls = 30 − 10 =
    // 20 ft (not 10 ft from the top of the decomposed rock).
    struct Case {
        std::vector<std::pair<int, float>> layers;  // soil type, bottom depth
        float socketFt;
        const char* why;
    };
    const Case cases[] = {
        {{{1, 10.0f}, {2, 20.0f}, {5, 40.0f}}, 20.0f, "from the top of the clay, 10 ft"},
        {{{1, 10.0f}, {5, 40.0f}}, 30.0f, "from the top of the sand, the surface"},
        {{{5, 40.0f}}, 30.0f, "tip in the first layer: from the surface"},
    };
    for (const Case& c : cases) {
        ProblemModel m;
        m.layerCount = static_cast<int>(c.layers.size());
        m.waterTableDepthFt = 100.0f;
        m.dStartFt = 3.0f;
        m.ecTsf = 288000.0f;
        float top = 0.0f;
        for (int k = 1; k <= m.layerCount; ++k) {
            Layer& layer = m.fileLayer(k);
            layer.soilType = c.layers[static_cast<std::size_t>(k - 1)].first;
            layer.topDepthFt = top;
            layer.bottomDepthFt = top = c.layers[static_cast<std::size_t>(k - 1)].second;
            layer.unitWeightPcf = {120.0f, 120.0f};
            layer.sptN = {40.0f, 40.0f};
            layer.socketDiameterFt = {3.0f, 3.0f};
        }
        RockTipShaft shaft;
        shaft.tipLayerEntry = layerEntryOf(m.layerCount);
        shaft.shaftLengthFt = 30.0f;
        shaft.stemDiameterFt = 3.0f;
        shaft.diameterRatio = 1.0f;
        shaft.ultimateSideTons = 150.0f;
        shaft.lastPointDepthFt = 35.0f;
        shaft.lastPointEffectiveStressPsf = 4000.0f;
        std::ostringstream notes, report, console, plot;
        OutputStreams out{FixedFormatWriter(&console), FixedFormatWriter(&report), FixedFormatWriter(&plot),
                          FixedFormatWriter(&notes)};
        EXPECT_FLOAT_EQ(c.socketFt, decomposedRockSettlementOnModel(m, shaft, out).socketLengthFt) << c.why;
    }
}

TEST(DecomposedRockOnModel, FillsTheRockTableAndIgnoresPoissonsRatio)
{
    auto model = [](float poisson) {
        ProblemModel m;
        m.layerCount = 2;
        m.waterTableDepthFt = 15.0f;
        m.dStartFt = 3.0f;
        m.ecTsf = 288000.0f;
        Layer& sand = m.fileLayer(1);
        sand.soilType = 1;
        sand.bottomDepthFt = 10.0f;
        sand.unitWeightPcf = {110.0f, 120.0f};
        Layer& igm = m.fileLayer(2);
        igm.soilType = 5;
        igm.topDepthFt = 10.0f;
        igm.bottomDepthFt = 30.0f;
        igm.unitWeightPcf = {125.0f, 135.0f};
        igm.sptN = {40.0f, 40.0f};
        igm.socketDiameterFt = {3.0f, 3.0f};
        igm.poissonRatio = {poisson, poisson};
        for (LoadSettlementPoint& p : m.rockLoadSettlement())
            p.tipLoad = 4.0f;
        return m;
    };
    RockTipShaft shaft;
    shaft.tipLayerEntry = 3;
    shaft.shaftLengthFt = 25.0f;
    shaft.stemDiameterFt = 3.0f;
    shaft.diameterRatio = 1.0f;
    shaft.ultimateSideTons = 150.0f;
    shaft.lastPointDepthFt = 30.0f;
    shaft.lastPointEffectiveStressPsf = 2100.0f;

    std::ostringstream notes, report, console, plot;
    OutputStreams out{FixedFormatWriter(&console), FixedFormatWriter(&report), FixedFormatWriter(&plot),
                      FixedFormatWriter(&notes)};
    ProblemModel a = model(0.2f);
    ProblemModel b = model(0.45f);
    decomposedRockSettlementOnModel(a, shaft, out);
    decomposedRockSettlementOnModel(b, shaft, out);
    // The same shaft as the hand calculation above.
    expectClose(234.5653, a.rockLoadSettlement()[14].topLoad, "row 15 load");
    expectClose(1.786076, a.rockLoadSettlement()[14].topMovement, "row 15 movement");
    for (std::size_t k = 0; k < 15; ++k) {
        EXPECT_EQ(a.rockLoadSettlement()[k].topLoad, b.rockLoadSettlement()[k].topLoad);
        EXPECT_EQ(a.rockLoadSettlement()[k].topMovement, b.rockLoadSettlement()[k].topMovement);
        EXPECT_EQ(4.0f, a.rockLoadSettlement()[k].tipLoad);
        EXPECT_EQ(0.0f, a.rockLoadSettlement()[k].tipMovement);
    }
    const std::string heading = "\n\n" + std::string(15, ' ') + "       LOAD SETTLEMENT RELATIONSHIP      \n" +
                                std::string(15, ' ') + std::string(42, '-') + "   \n";
    EXPECT_EQ(heading + heading, report.str());
    EXPECT_EQ("", notes.str());
}
