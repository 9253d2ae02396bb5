#include "engine/weak_rock.h"

#include "engine/output_streams.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

using namespace dravik::engine;

namespace {

// Relative tolerance for values worked by hand to 6 or 7 digits and computed
// by the engine in single precision.
void expectClose(double expected, double actual, const char* what, double rel = 2e-4)
{
    EXPECT_NEAR(expected, actual, std::fabs(expected) * rel + 1e-9) << what;
}

bool hasGuard(const std::vector<WeakRockGuard>& guards, WeakRockGuard g)
{
    for (WeakRockGuard x : guards)
        if (x == g)
            return true;
    return false;
}

// ---- the socket used by several tests ---------------------------------------
//
// D = 3 ft, Ls = 15 ft, top of rock zr = 20 ft, L = 35 ft, slump 10 in,
// RQD 70 %, qu = 41660 psf, φrc = 30°, Ē = 20000 tsf, Ec = 288000 tsf
// (4 000 000 psi × 144 / 2000).
//
// Common steps, worked by hand:
//   zc = 35 − 0.5·(35 − 20) = 27.5 ft
//   M: slump 10 lies beyond 8.86, so each curve gives its last column;
//      curves 26.25 ft (1.0) and 39.37 ft (0.9):
//      M = 0.9 − (39.37 − 27.5)(0.9 − 1.0)/(39.37 − 26.25) = 0.9904726
//   σn = 150 · 0.9904726 · 27.5 = 4085.699 psf;  σn/pa = 1.931134
//   Em/Ei (closed, RQD 70) = 0.7; reduction(0.7) = 1.0 − 0.2·0.3/0.5 = 0.88
//   Em = 0.7 · 20000 = 14000 tsf; Ec/Em = 20.57143, log10 = 1.313264
//   r = 5, √r = 2.236068
//   Ω = 1.14·2.236068 − 0.05·1.236068·1.313264 − 0.44 = 2.027953
//   Γ = 0.37·2.236068 − 0.15·1.236068·1.313264 + 0.13 = 0.7138525
WeakRockSocketInput sampleSocket(int interfaceCondition, float topMovementFt)
{
    WeakRockSocketInput in;
    in.socketDiameterFt = 3.0f;
    in.socketLengthFt = 15.0f;
    in.rockTopDepthFt = 20.0f;
    in.shaftLengthFt = 35.0f;
    in.slumpIn = 10.0f;
    in.rqdPercent = 70.0f;
    in.quPsf = 41660.0f;
    in.interfaceFrictionDeg = 30.0f;
    in.interfaceCondition = interfaceCondition;
    in.meanCoreModulusTsf = 20000.0f;
    in.shaftModulusTsf = 288000.0f;
    in.topMovementFt = topMovementFt;
    return in;
}

// Sand 0–20 ft over weak rock 20–60 ft (socket diameter 3 ft stored).
const RockSocketLayer kSandOverWeakRock[] = {
    {1, 0.0f, 20.0f, 0.0f},
    {6, 20.0f, 60.0f, 3.0f},
};

WeakRockPointValues sampleValues(int interfaceCondition)
{
    WeakRockPointValues v;
    v.socketDiameterFt = 3.0f;
    v.slumpIn = 10.0f;
    v.rqdPercent = 70.0f;
    v.quPsf = 41660.0f;
    v.interfaceFrictionDeg = 30.0f;
    v.coreModulusTsf = 20000.0f;
    v.interfaceCondition = interfaceCondition;
    return v;
}

} // namespace

// ---- charts --------------------------------------------------------------------

TEST(WeakRockCharts, OneArgumentChartsInterpolateAndHoldTheirEnds)
{
    struct Case {
        const char* chart;
        float (*lookup)(float);
        float x;
        float expected;
    };
    const Case cases[] = {
        // Em/Ei, closed joints: 20 → 0.05, 50 → 0.15, 70 → 0.7, 100 → 1.0
        {"closed below", modulusRatioClosedJoints, 10.0f, 0.05f},
        {"closed first point", modulusRatioClosedJoints, 20.0f, 0.05f},
        {"closed 35: 0.15 − 0.10·15/30", modulusRatioClosedJoints, 35.0f, 0.10f},
        {"closed 60: 0.7 − 0.55·10/20", modulusRatioClosedJoints, 60.0f, 0.425f},
        {"closed inner point", modulusRatioClosedJoints, 70.0f, 0.7f},
        {"closed beyond", modulusRatioClosedJoints, 120.0f, 1.0f},
        // Em/Ei, open joints: 20 → 0.05, 50 → 0.1, 70 → 0.3, 100 → 0.6
        {"open below", modulusRatioOpenJoints, 0.0f, 0.05f},
        {"open 85: 0.6 − 0.3·15/30", modulusRatioOpenJoints, 85.0f, 0.45f},
        {"open last point", modulusRatioOpenJoints, 100.0f, 0.6f},
        {"open beyond", modulusRatioOpenJoints, 150.0f, 0.6f},
        // reduction for jointing: 0.02 → 0.3 … 1.0 → 1.0
        {"reduction below", jointingSideReduction, 0.01f, 0.3f},
        {"reduction point 0.05", jointingSideReduction, 0.05f, 0.45f},
        {"reduction 0.2: 0.7 − 0.15·0.1/0.2", jointingSideReduction, 0.2f, 0.625f},
        {"reduction 0.75: 1.0 − 0.2·0.25/0.5", jointingSideReduction, 0.75f, 0.9f},
        {"reduction beyond", jointingSideReduction, 2.0f, 1.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.expected, c.lookup(c.x), 1e-6) << c.chart;
}

TEST(WeakRockCharts, CurveFamiliesInterpolateBetweenCurvesAndHoldTheEndCurves)
{
    struct Case {
        const char* what;
        float (*lookup)(float, float);
        float parameter;
        float argument;
        float expected;
    };
    const Case cases[] = {
        // M(zc, slump)
        {"M slump 4 reads the first column", fluidPressureFactorM, 13.12f, 4.0f, 0.52f},
        {"M slump 5 exactly", fluidPressureFactorM, 13.12f, 5.0f, 0.52f},
        {"M at zc 0", fluidPressureFactorM, 0.0f, 6.0f, 1.0f},
        {"M zc 40 uses the 39.37 ft curve", fluidPressureFactorM, 40.0f, 5.0f, 0.35f},
        {"M zc 40, slump 8.86", fluidPressureFactorM, 40.0f, 8.86f, 0.9f},
        {"M zc 39.37 exactly", fluidPressureFactorM, 39.37f, 6.89f, 0.65f},
        // zc 20, slump 6: curve 13.12: 0.96 − 0.44·0.89/1.89 = 0.752804;
        // curve 26.25: 0.75 − 0.28·0.89/1.89 = 0.618148;
        // M = 0.618148 − 6.25·(0.618148 − 0.752804)/13.13 = 0.682245
        {"M between curves and columns", fluidPressureFactorM, 20.0f, 6.0f, 0.682245f},
        // α(σn/pa, qu)
        {"alpha below the first curve", smoothSocketAlpha, 0.5f, 20830.0f, 0.145f},
        {"alpha above the last curve", smoothSocketAlpha, 9.0f, 41660.0f, 0.29f},
        {"alpha qu below the chart", smoothSocketAlpha, 1.0f, 5000.0f, 0.2f},
        {"alpha qu beyond the chart", smoothSocketAlpha, 7.0f, 200000.0f, 0.156f},
        // σn/pa 2.5, qu 31245 (half way): curve 2 gives 0.1975, curve 3 0.254;
        // α = 0.254 − 0.5·(0.254 − 0.1975) = 0.22575
        {"alpha between curves", smoothSocketAlpha, 2.5f, 31245.0f, 0.22575f},
        // n(Em/σn, qu/pa)
        {"n beyond the 4000 curve", smoothSocketSofteningN, 5000.0f, 14.0f, 0.22f},
        {"n below the 400 curve, qu/pa beyond", smoothSocketSofteningN, 300.0f, 60.0f, 0.4f},
        // Em/σn 750, qu/pa 20: curve 600: 0.375 + 0.075·0.4 = 0.405;
        // curve 1000: 0.29 + 0.09·0.4 = 0.326; n = 0.326 + 250·0.079/400 = 0.375375
        {"n between curves", smoothSocketSofteningN, 750.0f, 20.0f, 0.375375f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.expected, c.lookup(c.parameter, c.argument), 2e-6) << c.what;
}

// ---- socket evaluation ------------------------------------------------------------

TEST(WeakRockSocket, RoughSocketFollowsEveryStep)
{
    // wt = 0.003 ft.
    //   fa = 0.5·41660 = 20830; fmax = 20830·0.88 = 18330.4 psf
    //   n = σn/qu = 4085.699/41660 = 0.09807248
    //   K = 14000·2000·2.027953/(15·3.1416·0.7138525·18330.4)·0.003 = 0.2762579
    //   K > n: Kf = 0.09807 + 0.17819·0.90193/1.08011 = 0.2468628
    //   qb = 0.0134·(14000·2·47.88)·(5/6)·[200·0.208115·6/(3.1416·4572·0.7138525)]^0.67
    //        ·(0.9144)^0.67·20.88 = 24432.16 psf (below 2.5·qu)
    const WeakRockSocket s = evaluateWeakRockSocket(sampleSocket(1, 0.003f));
    expectClose(27.5, s.concreteDepthFt, "zc");
    expectClose(0.9904726, s.fluidPressureFactor, "M");
    expectClose(4085.699, s.normalStressPsf, "sigma n");
    expectClose(20830.0, s.faPsf, "fa");
    expectClose(0.7, s.modulusRatio, "Em/Ei");
    expectClose(0.88, s.jointReduction, "reduction");
    expectClose(18330.4, s.fmaxPsf, "fmax");
    expectClose(14000.0, s.rockMassModulusTsf, "Em");
    expectClose(0.09807248, s.n, "n");
    expectClose(20.57143, s.stiffnessRatio, "Ec/Em");
    expectClose(2.027953, s.omega, "omega");
    expectClose(0.7138525, s.gamma, "gamma");
    expectClose(0.2762579, s.k, "K");
    expectClose(0.2468628, s.kf, "Kf");
    expectClose(24432.16, s.basePressurePsf, "qb", 5e-4);
    EXPECT_TRUE(s.guards.empty());

    // A rough wall takes no account of the interface friction angle.
    WeakRockSocketInput otherAngle = sampleSocket(1, 0.003f);
    otherAngle.interfaceFrictionDeg = 12.0f;
    EXPECT_FLOAT_EQ(s.fmaxPsf, evaluateWeakRockSocket(otherAngle).fmaxPsf);
}

TEST(WeakRockSocket, SmoothSocketTakesAlphaAndTheSofteningChart)
{
    // α(1.931134, 41660): curve 1 0.107, curve 2 0.16:
    //   α = 0.16 − (2 − 1.931134)·0.053 = 0.1563501
    // φrc = 30° makes tan φrc / tan 0.5236 = 1: fa = 0.1563501·41660 = 6513.544
    // fmax = 6513.544·0.88 = 5731.919 psf
    // n: Em/σn = 14000·2000/4085.699 = 6853 lies beyond the 4000 curve;
    //   qu/pa = 19.69088: n = 0.22·(24 − 19.69088)/10 = 0.0948006
    // K = 14000·2000·2.027953/(15·3.1416·0.7138525·5731.919)·0.003 = 0.8834593
    // Kf = 0.0948 + 0.78866·0.9052/(0.8834593 − 0.1896012 + 1) = 0.5162606
    const WeakRockSocket s = evaluateWeakRockSocket(sampleSocket(2, 0.003f));
    expectClose(0.1563501, s.alpha, "alpha");
    expectClose(6513.544, s.faPsf, "fa");
    expectClose(5731.919, s.fmaxPsf, "fmax");
    expectClose(0.0948006, s.n, "n", 1e-3);
    expectClose(0.8834593, s.k, "K");
    expectClose(0.5162606, s.kf, "Kf", 5e-4);
    expectClose(24432.16, s.basePressurePsf, "qb", 5e-4);

    // Open joints read the open-joint chart: RQD 70 gives 0.3; reduction(0.3) = 0.7.
    const WeakRockSocket open = evaluateWeakRockSocket(sampleSocket(4, 0.003f));
    expectClose(0.3, open.modulusRatio, "Em/Ei open");
    expectClose(6513.544 * 0.7, open.fmaxPsf, "fmax open");
    expectClose(6000.0, open.rockMassModulusTsf, "Em open");
}

TEST(WeakRockSocket, BasePressureIsLimitedToTwoAndAHalfQu)
{
    // At wt = 0.15 ft the elastic base pressure is 24432.16·(0.15/0.003)^0.67
    // = 335 948 psf, above 2.5·41660 = 104150 psf.
    const WeakRockSocket s = evaluateWeakRockSocket(sampleSocket(1, 0.15f));
    expectClose(104150.0, s.basePressurePsf, "qb");
    // K = 0.2762579·50 = 13.81289 > n: Kf = 0.9443465
    expectClose(0.9443465, s.kf, "Kf");
}

TEST(WeakRockSocket, ShortStiffSocketsAndBrokenTermsStayFinite)
{
    // Γ ≤ 0: Ls/D = 16, √r = 4, Em = 1.0·50 = 50 tsf (RQD 100), Ec/Em = 5760,
    // log10 = 3.760422: Γ = 1.48 − 0.45·3.760422 + 0.13 = −0.08219 → no base
    // pressure, side fully mobilised.
    WeakRockSocketInput gammaNegative = sampleSocket(1, 0.003f);
    gammaNegative.socketLengthFt = 48.0f;
    gammaNegative.rqdPercent = 100.0f;
    gammaNegative.meanCoreModulusTsf = 50.0f;
    const WeakRockSocket g = evaluateWeakRockSocket(gammaNegative);
    EXPECT_LT(g.gamma, 0.0f);
    EXPECT_NEAR(-0.08219, g.gamma, 1e-4);
    EXPECT_EQ(0.0f, g.basePressurePsf);
    EXPECT_EQ(1.0f, g.kf);
    EXPECT_TRUE(hasGuard(g.guards, WeakRockGuard::NonPositiveGamma));

    // √r − Ω ≤ 0: Ls/D = 20 and Ec/Em = 10 (both inside the model's range):
    // Ω = 1.14·4.472136 − 0.05·3.472136·1 − 0.44 = 4.484628 > √r = 4.472136.
    // The base bracket would be negative and its power undefined: qb = 0.
    WeakRockSocketInput baseNegative = sampleSocket(1, 0.003f);
    baseNegative.socketLengthFt = 60.0f;
    baseNegative.rqdPercent = 100.0f;
    baseNegative.meanCoreModulusTsf = 28800.0f;
    const WeakRockSocket b = evaluateWeakRockSocket(baseNegative);
    EXPECT_NEAR(4.484628, b.omega, 1e-4);
    EXPECT_EQ(0.0f, b.basePressurePsf);
    EXPECT_GT(b.kf, 0.0f);
    EXPECT_TRUE(hasGuard(b.guards, WeakRockGuard::BaseTermNegative));

    // No rock-core modulus: Em = 0, no stiffness, nothing mobilised.
    WeakRockSocketInput noModulus = sampleSocket(1, 0.003f);
    noModulus.meanCoreModulusTsf = 0.0f;
    const WeakRockSocket e = evaluateWeakRockSocket(noModulus);
    EXPECT_EQ(0.0f, e.kf);
    EXPECT_EQ(0.0f, e.basePressurePsf);
    EXPECT_TRUE(hasGuard(e.guards, WeakRockGuard::NoStiffnessRatio));

    // qu = 0 on a rough wall: σn/qu has no value; no rock, no resistance.
    WeakRockSocketInput noQu = sampleSocket(1, 0.003f);
    noQu.quPsf = 0.0f;
    const WeakRockSocket q = evaluateWeakRockSocket(noQu);
    EXPECT_EQ(0.0f, q.fmaxPsf);
    EXPECT_EQ(0.0f, q.basePressurePsf);
    EXPECT_TRUE(std::isfinite(q.n) && std::isfinite(q.kf));

    // σn = 0 (zc = 0): a smooth wall without concrete pressure has no friction.
    WeakRockSocketInput noPressure = sampleSocket(2, 0.003f);
    noPressure.shaftLengthFt = 0.0f;
    noPressure.rockTopDepthFt = 0.0f;
    const WeakRockSocket p = evaluateWeakRockSocket(noPressure);
    EXPECT_EQ(0.0f, p.normalStressPsf);
    EXPECT_EQ(0.0f, p.fmaxPsf);
    EXPECT_TRUE(hasGuard(p.guards, WeakRockGuard::ZeroNormalStress));

    // σn above qu on a rough wall: n limited to 1, so Kf never passes 1.
    WeakRockSocketInput softRock = sampleSocket(1, 0.15f);
    softRock.quPsf = 3000.0f;
    const WeakRockSocket soft = evaluateWeakRockSocket(softRock);
    EXPECT_EQ(1.0f, soft.n);
    EXPECT_LE(soft.kf, 1.0f);
    EXPECT_TRUE(hasGuard(soft.guards, WeakRockGuard::NormalStressOverQu));
}

// ---- point routine -------------------------------------------------------------------

TEST(WeakRockPoint, ResultsForRoughAndSmoothWalls)
{
    // Point 15 ft into the rock (depth 35 ft): zr = 20, Ls = 15, L = 35, D = 3,
    // wt = 0.05·3 = 0.15 ft: qb is limited to 104150 psf.
    //   Qb = 0.7854·9·104150/2000 = 368.0973 tons
    //   rough: fs = fmax·Kf = 18330.4·0.9443465 = 17310.25 psf
    //   smooth: fs = fmax = 5731.919 psf
    for (int condition : {1, 2}) {
        WeakRockPointInput in;
        in.layers = kSandOverWeakRock;
        in.layerIndex = 1;
        in.depthInLayerFt = 15.0f;
        in.values = sampleValues(condition);
        in.shaftLengthFt = 35.0f;
        in.diameterRatio = 1.0f;
        in.stemDiameterFt = 3.0f;
        in.shaftModulusTsf = 288000.0f;
        RunningModulusMean mean;
        const WeakRockPointResult r = weakRockPoint(in, mean);
        expectClose(20.0, r.rockTopDepthFt, "zr");
        expectClose(15.0, r.socketLengthFt, "Ls");
        expectClose(15.0, r.shaftSocketLengthFt, "Lm");
        expectClose(368.0973, r.baseResistanceTons, "Qb");
        expectClose(condition == 1 ? 17310.25 : 5731.919, r.unitSidePsf, "fs");
        EXPECT_TRUE(r.warnings.empty());
        EXPECT_EQ(1, mean.sampleCount);
        EXPECT_EQ(20000.0f, mean.sampleSumTsf);
    }
}

TEST(WeakRockPoint, SocketRunsFromTheTopOfTheFirstRockLayer)
{
    // Sand 0–20, weak rock 20–30, weak rock 30–60: a point 5 ft into the second
    // rock layer (depth 35) is 15 ft below the top of rock.
    const RockSocketLayer layers[] = {
        {1, 0.0f, 20.0f, 0.0f},
        {6, 20.0f, 30.0f, 3.0f},
        {6, 30.0f, 60.0f, 3.0f},
    };
    WeakRockPointInput in;
    in.layers = layers;
    in.layerIndex = 2;
    in.depthInLayerFt = 5.0f;
    in.values = sampleValues(1);
    in.shaftLengthFt = 35.0f;
    in.stemDiameterFt = 3.0f;
    in.shaftModulusTsf = 288000.0f;
    RunningModulusMean mean;
    const WeakRockPointResult r = weakRockPoint(in, mean);
    EXPECT_FLOAT_EQ(20.0f, r.rockTopDepthFt);
    EXPECT_FLOAT_EQ(15.0f, r.socketLengthFt);

    // 1 ft into the rock the socket is raised to the stored socket diameter.
    in.layerIndex = 1;
    in.depthInLayerFt = 1.0f;
    EXPECT_FLOAT_EQ(3.0f, weakRockPoint(in, mean).socketLengthFt);
}

TEST(WeakRockPoint, OnlyRockFormsTheSocketNotGravelAbove)
{
    // The socket runs from the top of the first rock layer (weak rock 6 or
    // strong rock 7); gravelly sand (8) and gravel (9) above it are soil. A
    // point 10 ft into weak rock below 10 ft of gravel: zr = 10, Ls = 10 (not
    // the 20 ft of a socket that took the gravel for rock); the load-settlement
    // routine with the tip at L = 30 ft: zr = 10, Ls = 20.
    struct Case {
        const char* profile;
        std::vector<RockSocketLayer> layers;   // the point's layer is the last one
        float rockTopFt;
        float pointSocketFt;                   // point at depth 20 ft
        float tipSocketFt;                     // tip at L = 30 ft
    };
    const Case cases[] = {
        {"gravel over weak rock", {{9, 0, 10, 0}, {6, 10, 60, 3}}, 10, 10, 20},
        {"gravelly sand over weak rock", {{8, 0, 10, 0}, {6, 10, 60, 3}}, 10, 10, 20},
        {"gravel over sand over weak rock", {{9, 0, 5, 0}, {1, 5, 10, 0}, {6, 10, 60, 3}}, 10, 10, 20},
        {"gravel over strong rock over weak rock", {{9, 0, 10, 0}, {7, 10, 15, 3}, {6, 15, 60, 3}}, 10, 10, 20},
        {"weak rock alone", {{6, 0, 60, 3}}, 0, 20, 30},
    };
    for (const Case& c : cases) {
        const std::size_t last = c.layers.size() - 1;
        EXPECT_FLOAT_EQ(c.rockTopFt, rockTopDepthFt(c.layers)) << c.profile;

        WeakRockPointInput in;
        in.layers = c.layers;
        in.layerIndex = static_cast<int>(last);
        in.depthInLayerFt = 20.0f - c.layers[last].topDepthFt;
        in.values = sampleValues(1);
        in.shaftLengthFt = 30.0f;
        in.stemDiameterFt = 3.0f;
        in.shaftModulusTsf = 288000.0f;
        RunningModulusMean mean;
        const WeakRockPointResult point = weakRockPoint(in, mean);
        EXPECT_FLOAT_EQ(c.rockTopFt, point.rockTopDepthFt) << c.profile;
        EXPECT_FLOAT_EQ(c.pointSocketFt, point.socketLengthFt) << c.profile;
        EXPECT_FLOAT_EQ(30.0f - c.rockTopFt, point.shaftSocketLengthFt) << c.profile;

        WeakRockSettlementInput tip;
        tip.layers = c.layers;
        tip.tipValues = sampleValues(1);
        tip.shaftLengthFt = 30.0f;
        tip.stemDiameterFt = 3.0f;
        tip.shaftModulusTsf = 288000.0f;
        tip.ultimateSideTons = 400.0f;
        const WeakRockSettlement settlement = weakRockSettlement(tip, mean);
        EXPECT_FLOAT_EQ(c.rockTopFt, settlement.rockTopDepthFt) << c.profile;
        EXPECT_FLOAT_EQ(c.tipSocketFt, settlement.socketLengthFt) << c.profile;
        // The shaft above the rock shortens: δ = load·2000·zr·12/(Ec·2000/144)/A.
        const WeakRockSettlementRow& row = settlement.rows[0];
        const double shorteningIn = row.topLoad * 2000.0 * c.rockTopFt * 12.0 / 4.0e6 / (9.0 * 0.7854 * 144.0);
        expectClose(shorteningIn, row.shorteningIn, c.profile, 1e-5);
    }
}

TEST(WeakRockPoint, RangeWarningsAndTheirBoundaries)
{
    // Sand 0–10 over weak rock 10–60; RQD 100 (closed) so that Em = Ē = Ei;
    // Ec = 288000 tsf.
    struct Case {
        const char* what;
        float diameterFt;
        float shaftLengthFt;   // L; Lm = L − 10
        float depthInLayerFt;  // Ls (the socket starts at the layer top)
        float coreModulusTsf;  // Ec/Em = 288000/Ei
        std::vector<WeakRockWarning> expected;
    };
    using K = WeakRockWarningKind;
    const Case cases[] = {
        {"inside every range, Ec/Em exactly 10", 2.0f, 30.0f, 20.0f, 28800.0f, {}},
        {"Lm/D exactly 2", 2.0f, 14.0f, 20.0f, 28800.0f, {{K::LengthOverDiameter, 2.0f}}},
        {"Lm/D just above 2", 2.0f, 14.5f, 20.0f, 28800.0f, {}},
        {"Ls/D exactly 20", 2.0f, 30.0f, 40.0f, 28800.0f, {}},
        {"Ls/D above 20", 2.0f, 30.0f, 41.0f, 28800.0f, {{K::LengthOverDiameter, 20.5f}}},
        {"Ec/Em exactly 500", 2.0f, 30.0f, 20.0f, 576.0f, {}},
        // 288000/575 = 500.8696
        {"Ec/Em above 500", 2.0f, 30.0f, 20.0f, 575.0f, {{K::ModulusRatio, 500.8696f}}},
        {"Ec/Em below 10", 2.0f, 30.0f, 20.0f, 32000.0f, {{K::ModulusRatio, 9.0f}}},
        {"D exactly 1.64", 1.64f, 30.0f, 20.0f, 28800.0f, {}},
        {"D below 1.64", 1.6f, 30.0f, 20.0f, 28800.0f, {{K::Diameter, 1.6f}}},
        // All four, in order: Lm/D = 2/1.5 = 1.3333, Ls/D = 31/1.5 = 20.6667,
        // Ec/Em = 9, D = 1.5.
        {"all four in order", 1.5f, 12.0f, 31.0f, 32000.0f,
         {{K::LengthOverDiameter, 1.333333f}, {K::LengthOverDiameter, 20.66667f}, {K::ModulusRatio, 9.0f},
          {K::Diameter, 1.5f}}},
    };
    for (const Case& c : cases) {
        const RockSocketLayer layers[] = {{1, 0.0f, 10.0f, 0.0f}, {6, 10.0f, 60.0f, c.diameterFt}};
        WeakRockPointInput in;
        in.layers = layers;
        in.layerIndex = 1;
        in.depthInLayerFt = c.depthInLayerFt;
        in.values = sampleValues(1);
        in.values.socketDiameterFt = c.diameterFt;
        in.values.rqdPercent = 100.0f;
        in.values.coreModulusTsf = c.coreModulusTsf;
        in.shaftLengthFt = c.shaftLengthFt;
        in.stemDiameterFt = c.diameterFt;
        in.shaftModulusTsf = 288000.0f;
        RunningModulusMean mean;
        const WeakRockPointResult r = weakRockPoint(in, mean);
        ASSERT_EQ(c.expected.size(), r.warnings.size()) << c.what;
        for (std::size_t k = 0; k < c.expected.size(); ++k) {
            EXPECT_EQ(c.expected[k].kind, r.warnings[k].kind) << c.what << " #" << k;
            EXPECT_NEAR(c.expected[k].value, r.warnings[k].value, 1e-4) << c.what << " #" << k;
        }
    }
}

TEST(WeakRockPoint, WarningsGoToRunNotesAndThenToTheReport)
{
    std::ostringstream notes, report, console, plot;
    OutputStreams out{FixedFormatWriter(&console), FixedFormatWriter(&report), FixedFormatWriter(&plot),
                      FixedFormatWriter(&notes)};
    writeWeakRockWarnings({{WeakRockWarningKind::Diameter, 1.5f},
                           {WeakRockWarningKind::ModulusRatio, 500.8696f},
                           {WeakRockWarningKind::LengthOverDiameter, 2.0f}},
                          out);
    const std::string head = std::string(21, ' ') + "ERROR MESSAGE" + std::string(16, ' ') + "\n" +
                             "   " + std::string(60, '-') + "\n";
    const std::string expected =
        head + "                         Diameter (FT) =      1.50\n"
               "     SOCKET DIAMETER SHOULD BE GREATER THAN 0.5 m or 1.64 ft\n"
               "     AND LESS THAN 1.53 m or 5 ft.\n\n\n" +
        head + "                         Ec/Em =    500.87\n"
               "     Ec/Em SHOULD BE GREATER THAN 10.0 AND LESS THAN 500.0\n\n\n" +
        head + "                SOCKET LENGTH/SOCKET DIAMETER =      2.00\n"
               "     L/D SHOULD BE GREATER THAN 2.0 AND LESS THAN 20.0\n\n\n";
    EXPECT_EQ(expected, notes.str());
    EXPECT_EQ(expected, report.str());
    EXPECT_EQ("", console.str());
}

TEST(WeakRockPoint, RunningMeanOfTheCoreModulusCarriesAcrossPoints)
{
    // Two points with Ei 10000 and 30000 tsf: the second uses Ē = 20000,
    // Em = 0.7·20000 = 14000 (RQD 70, closed joints).
    WeakRockPointInput in;
    in.layers = kSandOverWeakRock;
    in.layerIndex = 1;
    in.depthInLayerFt = 15.0f;
    in.values = sampleValues(1);
    in.shaftLengthFt = 35.0f;
    in.stemDiameterFt = 3.0f;
    in.shaftModulusTsf = 288000.0f;
    RunningModulusMean mean;
    in.values.coreModulusTsf = 10000.0f;
    EXPECT_FLOAT_EQ(7000.0f, weakRockPoint(in, mean).socket.rockMassModulusTsf);
    in.values.coreModulusTsf = 30000.0f;
    EXPECT_FLOAT_EQ(14000.0f, weakRockPoint(in, mean).socket.rockMassModulusTsf);
    EXPECT_EQ(2, mean.sampleCount);
}

TEST(WeakRockPoint, ZeroSocketDiameterTakesTheStemDiameter)
{
    WeakRockPointInput in;
    in.layers = kSandOverWeakRock;
    in.layerIndex = 1;
    in.depthInLayerFt = 15.0f;
    in.values = sampleValues(1);
    in.values.socketDiameterFt = 0.0f;
    in.shaftLengthFt = 35.0f;
    in.stemDiameterFt = 3.0f;
    in.shaftModulusTsf = 288000.0f;
    RunningModulusMean mean;
    const WeakRockPointResult r = weakRockPoint(in, mean);
    EXPECT_FLOAT_EQ(3.0f, r.socketDiameterFt);
    expectClose(368.0973, r.baseResistanceTons, "Qb as for a 3 ft socket");
    EXPECT_TRUE(hasGuard(r.guards, WeakRockGuard::ZeroSocketDiameter));
}

// ---- load-settlement routine -------------------------------------------------------------

TEST(WeakRockSettlement, RelativeMovementsOfTheFifteenRows)
{
    EXPECT_NEAR(0.00009, weakRockRelativeMovement(1), 1e-10);
    EXPECT_NEAR(0.000135, weakRockRelativeMovement(2), 1e-10);
    // 0.00009·1.5^11 = 0.00009·86.49756 = 0.007784780
    EXPECT_NEAR(0.007784780, weakRockRelativeMovement(12), 1e-8);
    EXPECT_FLOAT_EQ(0.0125f, weakRockRelativeMovement(13));
    EXPECT_FLOAT_EQ(0.025f, weakRockRelativeMovement(14));
    EXPECT_FLOAT_EQ(0.05f, weakRockRelativeMovement(15));
}

namespace {

WeakRockSettlementInput sampleSettlement(bool si)
{
    WeakRockSettlementInput in;
    in.layers = kSandOverWeakRock;
    in.tipValues = sampleValues(1);
    in.shaftLengthFt = 35.0f;
    in.diameterRatio = 1.0f;
    in.stemDiameterFt = 3.0f;
    in.shaftModulusTsf = 288000.0f;
    in.sideAboveRockTons = 50.0f;
    in.ultimateSideTons = 400.0f;
    in.si = si;
    return in;
}

} // namespace

TEST(WeakRockSettlement, RowsInEnglishAndSiUnits)
{
    // The tip of the sample socket: zr = 20, Ls = 15, D = 3; side above the
    // rock 50 tons, ultimate side 400 tons (800 000 lb).
    // Shortening: A = 9·0.7854·144 = 1017.878 in², Ec = 4 000 000 psi,
    //   δ = load·2000·20·12/4e6/1017.878.
    //
    // Row 1: wt = 0.00009·3 = 0.00027 ft.
    //   K = 0.2762579·0.09 = 0.02486321 ≤ n: Kf = K; fs = 18330.4·0.02486321 = 455.7525
    //   Qs = 455.7525·3.1416·3·15 + 100000 = 164430.6 lb
    //   qb = 24432.16·0.09^0.67 = 4867.481; Qb = 7.0686·4867.481 = 34406.28 lb
    //   load = 99.41846 tons; δ = 0.01172067 in; movement = 0.00324 + δ = 0.01496067 in
    // Row 13: wt = 0.0375 ft; Qs limited to 800000, qb limited to 104150:
    //   load = (800000 + 736194.7)/2000 = 768.0973 tons; δ = 0.09055274;
    //   movement = 0.45 + 0.09055274 = 0.5405527 in
    // Row 15: wt = 0.15 ft: same load, movement = 1.8 + 0.09055274 = 1.890553 in
    RunningModulusMean enMean;
    const WeakRockSettlement en = weakRockSettlement(sampleSettlement(false), enMean);
    expectClose(15.0, en.socketLengthFt, "Ls");
    expectClose(164430.6, en.rows[0].sideLoadLb, "row 1 Qs");
    expectClose(34406.28, en.rows[0].baseLoadLb, "row 1 Qb", 5e-4);
    expectClose(99.41846, en.rows[0].topLoad, "row 1 load", 3e-4);
    expectClose(0.01172067, en.rows[0].shorteningIn, "row 1 shortening", 3e-4);
    expectClose(0.01496067, en.rows[0].topMovement, "row 1 movement", 3e-4);
    expectClose(768.0973, en.rows[12].topLoad, "row 13 load");
    expectClose(0.5405527, en.rows[12].topMovement, "row 13 movement");
    expectClose(768.0973, en.rows[14].topLoad, "row 15 load");
    expectClose(1.890553, en.rows[14].topMovement, "row 15 movement");
    EXPECT_EQ(15, enMean.sampleCount);
    for (std::size_t k = 1; k < en.rows.size(); ++k) {
        EXPECT_GE(en.rows[k].topMovement, en.rows[k - 1].topMovement) << "row " << k + 1;
        EXPECT_GE(en.rows[k].topLoad, en.rows[k - 1].topLoad) << "row " << k + 1;
    }

    // SI: movement = wt/3.2808 + δ·0.0254 (m), load × 8.896 (kN).
    //   row 1: 0.00027/3.2808 + 0.01172067·0.0254 = 0.000380002 m; 99.41846·8.896 = 884.4266 kN
    //   row 15: 0.15/3.2808 + 0.09055274·0.0254 = 0.04802060 m; 768.0973·8.896 = 6832.994 kN
    RunningModulusMean siMean;
    const WeakRockSettlement si = weakRockSettlement(sampleSettlement(true), siMean);
    expectClose(0.000380002, si.rows[0].topMovement, "SI row 1 movement", 3e-4);
    expectClose(884.4266, si.rows[0].topLoad, "SI row 1 load", 3e-4);
    expectClose(0.04802060, si.rows[14].topMovement, "SI row 15 movement");
    expectClose(6832.994, si.rows[14].topLoad, "SI row 15 load");
}

TEST(WeakRockSettlement, SamplesStayInTheRunningMean)
{
    // Two samples (4000 tsf in all) before the routine, tip Ei = 20000:
    // row 1 uses Ē = 24000/3 = 8000, row 15 uses (4000 + 15·20000)/17 = 17882.35.
    RunningModulusMean mean{2, 4000.0f};
    const WeakRockSettlement s = weakRockSettlement(sampleSettlement(false), mean);
    expectClose(0.7 * 8000.0, s.rows[0].socket.rockMassModulusTsf, "Em row 1");
    expectClose(0.7 * 17882.35, s.rows[14].socket.rockMassModulusTsf, "Em row 15");
    EXPECT_EQ(17, mean.sampleCount);
    expectClose(304000.0, mean.sampleSumTsf, "sum");
}

TEST(WeakRockSettlement, TipAtTheTopOfRockTakesAOneFootSocket)
{
    WeakRockSettlementInput in = sampleSettlement(false);
    in.shaftLengthFt = 20.0f;   // L = zr
    RunningModulusMean mean;
    const WeakRockSettlement s = weakRockSettlement(in, mean);
    EXPECT_FLOAT_EQ(1.0f, s.socketLengthFt);
    EXPECT_TRUE(hasGuard(s.guards, WeakRockGuard::ZeroSocketLength));
    for (const WeakRockSettlementRow& row : s.rows) {
        EXPECT_TRUE(std::isfinite(row.topLoad) && std::isfinite(row.topMovement));
        EXPECT_GE(row.topLoad, 0.0f);
    }
}

// ---- on the problem model -------------------------------------------------------------------

namespace {

ProblemModel sandOverWeakRockModel()
{
    ProblemModel m;
    m.unitSystem = "EN";
    m.layerCount = 2;
    m.ecTsf = 288000.0f;
    m.dStartFt = 3.0f;
    Layer& sand = m.fileLayer(1);
    sand.soilType = 1;
    sand.bottomDepthFt = 20.0f;
    Layer& rock = m.fileLayer(2);
    rock.soilType = 6;
    rock.topDepthFt = 20.0f;
    rock.bottomDepthFt = 60.0f;
    rock.socketDiameterFt = {3.0f, 3.0f};
    rock.concreteSlump = {10.0f, 10.0f};
    rock.rqdPercent = {70.0f, 70.0f};
    rock.rockQuPsf = {41660.0f, 41660.0f};
    rock.interfaceFrictionAngleDeg = {30.0f, 30.0f};
    rock.elasticModulusTsf = {20000.0f, 20000.0f};
    rock.interfaceCondition = {1.0f, 1.0f};
    return m;
}

} // namespace

TEST(WeakRockOnModel, FillsTheRockTableAndWritesTheHeading)
{
    ProblemModel m = sandOverWeakRockModel();
    for (LoadSettlementPoint& p : m.rockLoadSettlement()) {
        p.tipLoad = 7.0f;
        p.tipMovement = 9.0f;
    }
    std::ostringstream notes, report, console, plot;
    OutputStreams out{FixedFormatWriter(&console), FixedFormatWriter(&report), FixedFormatWriter(&plot),
                      FixedFormatWriter(&notes)};
    RockTipShaft shaft;
    shaft.tipLayerEntry = 3;
    shaft.shaftLengthFt = 35.0f;
    shaft.stemDiameterFt = 3.0f;
    shaft.diameterRatio = 1.0f;
    shaft.ultimateSideTons = 400.0f;
    shaft.sideAboveRockTons = 50.0f;
    weakRockSettlementOnModel(m, shaft, out);

    // Same shaft as the settlement rows above.
    expectClose(99.41846, m.rockLoadSettlement()[0].topLoad, "row 1 load", 3e-4);
    expectClose(1.890553, m.rockLoadSettlement()[14].topMovement, "row 15 movement");
    for (const LoadSettlementPoint& p : m.rockLoadSettlement()) {
        EXPECT_EQ(7.0f, p.tipLoad);
        EXPECT_EQ(0.0f, p.tipMovement);
    }
    EXPECT_EQ(15, m.weakRockModulusSamples);
    EXPECT_EQ("\n\n" + std::string(15, ' ') + "       LOAD SETTLEMENT RELATIONSHIP      \n" + std::string(15, ' ') +
                  std::string(42, '-') + "   \n",
              report.str());
    EXPECT_EQ("", notes.str());

    resetWeakRockModulusMean(m);
    EXPECT_EQ(0, m.weakRockModulusSamples);
    EXPECT_EQ(0.0f, m.weakRockModulusSumTsf);
}

TEST(WeakRockOnModel, PointOnModelConvertsSiSlumpAndWritesWarnings)
{
    // A slump stored in m (SI run): 0.254 m = 10 in. D = 1.5 ft (stored 1.25,
    // ratio 1.2) is below 1.64 ft: the diameter warning goes to both files.
    ProblemModel m = sandOverWeakRockModel();
    m.unitSystem = "SI";
    m.fileLayer(2).concreteSlump = {0.254f, 0.254f};
    m.fileLayer(2).socketDiameterFt = {1.25f, 1.25f};
    std::ostringstream notes, report, console, plot;
    OutputStreams out{FixedFormatWriter(&console), FixedFormatWriter(&report), FixedFormatWriter(&plot),
                      FixedFormatWriter(&notes)};
    WeakRockStep step;
    step.layerEntry = 3;
    step.dzFt = 15.0f;
    step.shaftLengthFt = 35.0f;
    step.stemDiameterFt = 3.6f;
    step.diameterRatio = 1.2f;
    const WeakRockPointResult r = weakRockPointOnModel(m, step, out);
    expectClose(1.5, r.socketDiameterFt, "D");
    expectClose(0.9904726, r.socket.fluidPressureFactor, "M as for a 10 in slump");
    EXPECT_NE(std::string::npos, notes.str().find("                         Diameter (FT) =      1.50\n"));
    EXPECT_EQ(notes.str(), report.str());
    EXPECT_EQ(1, m.weakRockModulusSamples);
}
