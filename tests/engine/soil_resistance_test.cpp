// Unit side and base resistance at one depth step. Every expected number is
// worked by hand in the comment beside it (π = 3.142 as in the capacity
// analysis; angles converted with the same π).
#include "engine/output_streams.h"
#include "engine/soil_resistance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

namespace dravik::engine {
namespace {

BoundaryPair both(float v) { return {v, v}; }

Layer layerOfType(int type)
{
    Layer l;
    l.soilType = type;
    l.soilTypeCode = static_cast<float>(type);
    l.topDepthFt = 0.0f;
    l.bottomDepthFt = 50.0f;
    l.maxSideFrictionPsf = both(1e10f);
    l.maxEndBearingPsf = both(1e10f);
    l.lrfdSideFactor = 1.0f;
    l.lrfdTipFactor = 1.0f;
    return l;
}

// A point at depth z in a 50 ft layer starting at the surface, for a
// straight shaft of diameter D.
StepPoint pointAt(float depthFt, float diameterFt, float effectiveStressPsf = 0.0f)
{
    StepPoint p;
    p.depthFt = depthFt;
    p.dzFt = depthFt;
    p.thicknessFt = 50.0f;
    p.effectiveStressPsf = effectiveStressPsf;
    p.waterTableDepthFt = 100.0f;
    p.stemPerimeterFt = kPiCapacity * diameterFt;
    p.baseDiameterFt = diameterFt;
    p.baseAreaFt2 = kPiCapacity * diameterFt * diameterFt / 4.0f;
    p.diameterRatio = 1.0f;
    return p;
}

const StepLoading kCompression{};

TEST(SoilResistance, InterpolatesLinearlyInTheLayer)
{
    // 100 + (200 − 100)·3/10 = 130
    EXPECT_FLOAT_EQ(130.0f, interpolateInLayer({100.0f, 200.0f}, 3.0f, 10.0f));
    EXPECT_FLOAT_EQ(100.0f, interpolateInLayer({100.0f, 200.0f}, 0.0f, 10.0f));
    EXPECT_FLOAT_EQ(200.0f, interpolateInLayer({100.0f, 200.0f}, 10.0f, 10.0f));
}

TEST(SoilResistance, SptChartFrictionAngle)
{
    struct Case {
        float n;
        float pPsi;
        float phiDeg;
        const char* how;
    };
    const Case cases[] = {
        {10, 0, 38.0f, "C0(10) = 38 at no overburden"},
        {10, 10, 35.0f, "38 − (38 − 32)·10/20"},
        {4, 10, 32.0f, "N < 6: 34 − (10/20)(34 − 30)"},
        {0, 10, 15.0f, "N < 6: 0 − (10/20)(0 − 30)"},
        {30, 10, 42.0f, "39 + (45 − 39)(20 − 10)/20"},
        {60, 10, 45.0f, "N > 55 at p ≤ 20"},
        {30, 20, 39.0f, "p = 20 still on the first rule: C20(30)"},
        {30, 30, 37.5f, "39 − (30 − 20)(39 − 36)/20"},
        {4, 30, 20.0f, "N ≤ 6: 5 N"},
        {8, 30, 31.0f, "30 + (8 − 6)/2"},
        {70, 30, 43.5f, "42 + (45 − 42)(40 − 30)/20"},
        {95, 30, 45.0f, "N > 90"},
        {8, 40, 24.0f, "p ≥ 40, N ≤ 10: 3 N"},
        {27.5f, 50, 35.5f, "C40 halfway between 35 and 36"},
        {100, 50, 45.0f, "N > 90"},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.phiDeg, sptFrictionAngleDeg(c.n, c.pPsi * 144.0f), 1e-4f)
            << "N = " << c.n << ", p = " << c.pPsi << " psi: " << c.how;
}

TEST(SoilResistance, DefaultedCoefficientFollowsDepth)
{
    Layer sand = layerOfType(kSand);
    sand.kBetaSwitch = kSandBetaGiven;
    sand.coefficientDefaulted = true;
    sand.coefficient = both(0.25f);
    sand.frictionAngleDeg = both(32.0f);
    sand.unitWeightPcf = both(120.0f);
    sand.sptN = both(10.0f);
    // z = 16 ft, N = 10: 0.64 (not the interpolated boundary value)
    EXPECT_NEAR(0.64f, soilAtStep(sand, pointAt(16.0f, 3.0f), kCompression).coefficient, 1e-5f);
    // z = 100 ft, N = 30: 1.5 − 1.35 = 0.15, raised to 0.25
    sand.sptN = both(30.0f);
    EXPECT_FLOAT_EQ(0.25f, soilAtStep(sand, pointAt(100.0f, 3.0f), kCompression).coefficient);

    // A given coefficient is interpolated: 0.4 + (0.6 − 0.4)·25/50 = 0.5
    sand.coefficientDefaulted = false;
    sand.coefficient = {0.4f, 0.6f};
    EXPECT_NEAR(0.5f, soilAtStep(sand, pointAt(25.0f, 3.0f), kCompression).coefficient, 1e-6f);

    // Gravelly sand defaulted near the surface: 1.8, N = 20 ≤ 25 raises the warning.
    Layer gravelly = layerOfType(kGravellySand);
    gravelly.kBetaSwitch = kSandBetaGiven;
    gravelly.coefficientDefaulted = true;
    gravelly.coefficient = both(1.8f);
    gravelly.unitWeightPcf = both(125.0f);
    gravelly.sptN = both(20.0f);
    SoilAtStep s = soilAtStep(gravelly, pointAt(0.0f, 3.0f), kCompression);
    EXPECT_FLOAT_EQ(1.8f, s.coefficient);
    EXPECT_TRUE(s.lowGravelBlowCount);
    gravelly.sptN = both(26.0f);
    EXPECT_FALSE(soilAtStep(gravelly, pointAt(0.0f, 3.0f), kCompression).lowGravelBlowCount);
    // Gravel defaulted at 100 ft: 3.4·exp(−0.085·30.48) = 3.4·exp(−2.5908) = 0.2549;
    // at 150 ft 3.4·exp(−3.886) = 0.070, raised to 0.25
    Layer gravel = gravelly;
    gravel.soilType = kGravel;
    EXPECT_NEAR(0.2549f, soilAtStep(gravel, pointAt(100.0f, 3.0f), kCompression).coefficient, 2e-4f);
    EXPECT_FLOAT_EQ(0.25f, soilAtStep(gravel, pointAt(150.0f, 3.0f), kCompression).coefficient);
    // Gravelly sand at 10 ft: 3.048^0.75 = 2.3068; 2 − 0.15·2.3068 = 1.6540
    EXPECT_NEAR(1.6540f, soilAtStep(gravelly, pointAt(10.0f, 3.0f), kCompression).coefficient, 2e-4f);
    // A β given by the user raises no warning whatever N.
    gravelly.coefficientDefaulted = false;
    gravelly.sptN = both(10.0f);
    EXPECT_FALSE(soilAtStep(gravelly, pointAt(0.0f, 3.0f), kCompression).lowGravelBlowCount);
}

TEST(SoilResistance, SandSideByKAndByBeta)
{
    Layer sand = layerOfType(kSand);
    sand.unitWeightPcf = both(120.0f);
    sand.frictionAngleDeg = both(32.0f);
    sand.kBetaSwitch = kSandKGiven;
    sand.coefficient = both(1.0f);
    // K method: f = K·tan 32°·σv'/2000 = 1·0.62487·1000/2000 = 0.31243 tsf
    StepPoint p = pointAt(10.0f, 3.0f, 1000.0f);
    SideAtStep side = sideAtStep(soilAtStep(sand, p, kCompression), p, kCompression);
    EXPECT_NEAR(0.31243f, side.unitSideTsf, 1e-4f);
    // over one foot of a 3 ft stem: 3.142·3·0.31243 = 2.9450 tons
    EXPECT_NEAR(2.9450f, side.sideForceTons, 1e-3f);

    // β method, β = 0.5, γ = 120, σv' = 1200 at z = 10 ft above the water:
    // σv'mid = 1200 − 60 = 1140; f = 1140/2000·0.5 = 0.285 tsf
    sand.kBetaSwitch = kSandBetaGiven;
    sand.coefficient = both(0.5f);
    p = pointAt(10.0f, 3.0f, 1200.0f);
    p.waterTableDepthFt = 20.0f;
    EXPECT_NEAR(0.285f, sideAtStep(soilAtStep(sand, p, kCompression), p, kCompression).unitSideTsf, 1e-5f);
    // below the water (table at 5 ft): γ' = 57.6, σv'mid = 1171.2, f = 0.2928
    p.waterTableDepthFt = 5.0f;
    EXPECT_NEAR(0.2928f, sideAtStep(soilAtStep(sand, p, kCompression), p, kCompression).unitSideTsf, 1e-5f);
    // uplift with reduction 0.75: 0.2928·0.75 = 0.2196
    StepLoading uplift;
    uplift.uplift = true;
    uplift.upliftReductionFactor = 0.75f;
    EXPECT_NEAR(0.2196f, sideAtStep(soilAtStep(sand, p, uplift), p, uplift).unitSideTsf, 1e-5f);

    // Cap of 2.1 tsf on β-method sand: β = 1.2, σv' = 8000, mid 7940: 4.764 → 2.1
    sand.coefficient = both(1.2f);
    p = pointAt(60.0f, 3.0f, 8000.0f);
    EXPECT_FLOAT_EQ(2.1f, sideAtStep(soilAtStep(sand, p, kCompression), p, kCompression).unitSideTsf);
    // gravel has no such cap: β = 1.2 (given), f = 7937.5/2000·1.2 = 4.7625
    Layer gravel = layerOfType(kGravel);
    gravel.kBetaSwitch = kSandBetaGiven;
    gravel.coefficient = both(1.2f);
    gravel.unitWeightPcf = both(125.0f);
    gravel.sptN = both(40.0f);
    EXPECT_NEAR(4.7625f, sideAtStep(soilAtStep(gravel, p, kCompression), p, kCompression).unitSideTsf, 1e-4f);
    // a maximum side friction of 1000 psf limits it to 0.5 tsf; 0 (stored as 1e10) does not
    gravel.maxSideFrictionPsf = both(1000.0f);
    EXPECT_FLOAT_EQ(0.5f, sideAtStep(soilAtStep(gravel, p, kCompression), p, kCompression).unitSideTsf);
}

TEST(SoilResistance, SandWithoutFrictionAngleUsesTheChart)
{
    Layer sand = layerOfType(kSand);
    sand.unitWeightPcf = both(120.0f);
    sand.kBetaSwitch = kSandKGiven;
    sand.coefficient = both(1.0f);
    sand.sptN = both(30.0f);
    // p = 4320/144 = 30 psi, N = 30: φ = 37.5°; S = tan 37.5°·4320 = 0.76733·4320 = 3314.9
    StepPoint p = pointAt(40.0f, 3.0f, 4320.0f);
    SoilAtStep s = soilAtStep(sand, p, kCompression);
    EXPECT_NEAR(37.5f, s.frictionAngleDeg, 1e-4f);
    EXPECT_NEAR(3314.9f, s.shearTermPsf, 1.0f);
    EXPECT_FALSE(s.missingSptAndFrictionAngle);

    sand.sptN = both(0.0f);
    EXPECT_TRUE(soilAtStep(sand, p, kCompression).missingSptAndFrictionAngle);
    sand.unitWeightPcf = both(0.0f);
    EXPECT_TRUE(soilAtStep(sand, p, kCompression).missingUnitWeight);
}

TEST(SoilResistance, ClayAndShaleSide)
{
    Layer clay = layerOfType(kClay);
    clay.unitWeightPcf = both(115.0f);
    clay.cuPsf = both(2000.0f);
    clay.coefficient = both(0.55f);
    clay.nc = both(9.0f);
    // f = α·cu = 0.55·2000/2000 = 0.55 tsf
    StepPoint p = pointAt(20.0f, 3.0f, 1000.0f);
    EXPECT_NEAR(0.55f, sideAtStep(soilAtStep(clay, p, kCompression), p, kCompression).unitSideTsf, 1e-6f);
    // uplift, reduction 0.75, bell ratio 2: S·0.75·2 → f = 0.825
    StepLoading uplift;
    uplift.uplift = true;
    uplift.upliftReductionFactor = 0.75f;
    uplift.bellRatio = 2.0f;
    EXPECT_NEAR(0.825f, sideAtStep(soilAtStep(clay, p, uplift), p, uplift).unitSideTsf, 1e-6f);

    // Clay without cu, N = 20: S = 0.1·20·2000 = 4000 psf, f = 0.55·4000/2000 = 1.1 tsf, warning
    clay.cuPsf = both(0.0f);
    clay.sptN = both(20.0f);
    SoilAtStep s = soilAtStep(clay, p, kCompression);
    EXPECT_NEAR(4000.0f, s.shearTermPsf, 1e-2f);
    EXPECT_TRUE(s.clayStrengthFromSpt);
    EXPECT_NEAR(1.1f, sideAtStep(s, p, kCompression).unitSideTsf, 1e-5f);
    // Shale without cu, N = 53: S = 53·2000/53 = 2000 psf, no warning
    Layer shale = clay;
    shale.soilType = kShale;
    shale.sptN = both(53.0f);
    s = soilAtStep(shale, p, kCompression);
    EXPECT_NEAR(2000.0f, s.shearTermPsf, 1e-2f);
    EXPECT_FALSE(s.clayStrengthFromSpt);
}

TEST(SoilResistance, StrongRockSideAndBaseByStrength)
{
    // Socket 3 ft, joints 2 ft apart and closed (t = 0): Ksp = (3 + 2/3)/10 = 0.36667,
    // socket area 0.7854·9 = 7.0686 ft², perimeter 3.142·3 = 9.426 ft.
    struct Case {
        int type;
        float quPsi;
        float fTsf;
        float qbTons;
        const char* how;
    };
    const Case cases[] = {
        {kStrongRockSideOrBase, 1200, 0.0f, 671.80f,
         "over 1000 psi: end bearing only, 3·86.4·0.36667·7.0686"},
        {kStrongRockSideOrBase, 800, 5.0912f, 0.0f, "2.5·√800 = 70.71 psi = 5.091 tsf, no base"},
        {kStrongRockSideOrBase, 200, 2.16f, 0.0f, "0.15·200 = 30 psi = 2.16 tsf, no base"},
        {kStrongRockSideAndBase, 800, 5.0912f, 447.87f, "side and base: 3·57.6·0.36667·7.0686"},
        {kStrongRockSideAndBase, 1200, 6.2354f, 671.80f, "2.5·√1200 = 86.60 psi = 6.235 tsf"},
    };
    for (const Case& c : cases) {
        Layer rock = layerOfType(c.type);
        rock.rockQuPsf = both(c.quPsi * 144.0f);
        rock.concreteQuPsf = both(4000.0f * 144.0f);
        rock.socketDiameterFt = both(3.0f);
        rock.discontinuitySpacingFt = both(2.0f);
        rock.coefficient = both(0.25f);
        const StepPoint p = pointAt(30.0f, 3.0f, 3000.0f);
        const SoilAtStep s = soilAtStep(rock, p, kCompression);
        const SideAtStep side = sideAtStep(s, p, kCompression);
        const BaseAtStep base = baseAtStep(rock, s, p, kCompression);
        EXPECT_NEAR(c.fTsf, side.unitSideTsf, 1e-3f) << c.how;
        EXPECT_NEAR(9.426f * c.fTsf, side.sideForceTons, 1e-2f) << c.how;
        EXPECT_NEAR(c.qbTons, base.qbTons, 0.05f) << c.how;
        EXPECT_NEAR(7.0686f, base.baseAreaFt2, 1e-4f) << c.how;
    }
}

TEST(SoilResistance, StrongRockStrengthIsTheWeakerOfRockAndConcrete)
{
    // Rock 2000 psi, concrete 900 psi: qu = 900 psi, type 7:
    // f = 2.5·√900 = 75 psi = 5.4 tsf; base 3·64.8·0.36667·7.0686 = 503.86
    Layer rock = layerOfType(kStrongRockSideAndBase);
    rock.rockQuPsf = both(2000.0f * 144.0f);
    rock.concreteQuPsf = both(900.0f * 144.0f);
    rock.socketDiameterFt = both(3.0f);
    rock.discontinuitySpacingFt = both(2.0f);
    const StepPoint p = pointAt(30.0f, 3.0f, 3000.0f);
    const SoilAtStep s = soilAtStep(rock, p, kCompression);
    EXPECT_NEAR(900.0f * 144.0f, s.rock.quPsf, 1e-2f);
    EXPECT_NEAR(5.4f, sideAtStep(s, p, kCompression).unitSideTsf, 1e-4f);
    EXPECT_NEAR(503.86f, baseAtStep(rock, s, p, kCompression).qbTons, 0.05f);

    // Open joints: t = 0.01 ft on s = 2 ft: √(1 + 1.5) = 1.5811, Ksp = 0.36667/1.5811 = 0.23190
    rock.discontinuityThicknessFt = both(0.01f);
    EXPECT_NEAR(0.23190f, strongRockBaseResistance(rock, s, p).ksp, 1e-4f);
    // No socket diameter given: the shaft's own base (3 ft) carries it, no division by zero.
    rock.discontinuityThicknessFt = both(0.0f);
    rock.socketDiameterFt = both(0.0f);
    const StrongRockBase b = strongRockBaseResistance(rock, s, p);
    EXPECT_FLOAT_EQ(3.0f, b.socketDiameterFt);
    EXPECT_TRUE(std::isfinite(b.qbTons));
    // Closed joints without a spacing: Ksp = 3/10
    rock.discontinuitySpacingFt = both(0.0f);
    EXPECT_NEAR(0.3f, strongRockBaseResistance(rock, s, p).ksp, 1e-6f);
}

TEST(SoilResistance, ClayBaseWithWideBaseReductionAndCap)
{
    Layer clay = layerOfType(kClay);
    clay.unitWeightPcf = both(115.0f);
    clay.cuPsf = both(2000.0f);
    clay.nc = both(9.0f);
    clay.coefficient = both(0.55f);
    // cu = 1 tsf, Nc = 9, Db = 8 ft, z = 40 ft: ψ2 = 0.45·√2 = 0.63640,
    // ψ1 = 0.0071 + 0.0021·5 = 0.0176 → 0.015, Fr = 2.5/(1.5910 + 1.44) = 0.82481;
    // Ab = 3.142·64/4 = 50.272, QB = 50.272·9·0.82481 = 373.19 tons
    StepPoint p = pointAt(40.0f, 8.0f, 3000.0f);
    ClayBase b = clayBaseResistance(clay, soilAtStep(clay, p, kCompression), p);
    EXPECT_NEAR(0.63640f, b.psi2, 1e-4f);
    EXPECT_FLOAT_EQ(0.015f, b.psi1);
    EXPECT_NEAR(0.82481f, b.fr, 1e-4f);
    EXPECT_NEAR(373.19f, b.qbTons, 0.05f);

    // cu = 6 tsf, Nc = 9 on a 4 ft base (Ab = 12.568): q = 54 → 40 tsf in clay
    // (QB = 502.72), not limited in shale (QB = 678.67)
    clay.cuPsf = both(12000.0f);
    p = pointAt(40.0f, 4.0f, 3000.0f);
    b = clayBaseResistance(clay, soilAtStep(clay, p, kCompression), p);
    EXPECT_FLOAT_EQ(40.0f, b.qTsf);
    EXPECT_NEAR(502.72f, b.qbTons, 0.01f);
    Layer shale = clay;
    shale.soilType = kShale;
    b = clayBaseResistance(shale, soilAtStep(shale, p, kCompression), p);
    EXPECT_FLOAT_EQ(54.0f, b.qTsf);
    EXPECT_NEAR(678.67f, b.qbTons, 0.01f);

    // No cu at either boundary: cu = N/10 = 2 tsf, q = 18, QB = 12.568·18 = 226.22
    clay.cuPsf = both(0.0f);
    clay.sptN = both(20.0f);
    b = clayBaseResistance(clay, soilAtStep(clay, p, kCompression), p);
    EXPECT_NEAR(2.0f, b.cuTsf, 1e-6f);
    EXPECT_NEAR(226.22f, b.qbTons, 0.01f);

    // cu falling from 2000 psf to 0 over a 25 ft layer, read 0.28 ft past its
    // bottom (a base point under the profile): the strength stops at
    // zero, on a narrow base and on a wide one (whose ψ2 takes its root).
    // The same with no cu, the strength from a blow count falling to 0.
    struct FallingStrength {
        BoundaryPair cuPsf;
        BoundaryPair blowCount;
        const char* what;
    };
    const FallingStrength falling[] = {
        {{2000.0f, 0.0f}, {20.0f, 20.0f}, "cu falling to 0"},
        {{0.0f, 0.0f}, {20.0f, 0.0f}, "no cu, N falling to 0"},
    };
    for (const FallingStrength& f : falling) {
        clay.cuPsf = f.cuPsf;
        clay.sptN = f.blowCount;
        for (const float baseDiameterFt : {4.0f, 8.0f}) {
            p = pointAt(25.28f, baseDiameterFt, 3000.0f);
            p.thicknessFt = 25.0f;
            b = clayBaseResistance(clay, soilAtStep(clay, p, kCompression), p);
            EXPECT_EQ(0.0f, b.cuTsf) << f.what << ", base " << baseDiameterFt;
            EXPECT_EQ(0.0f, b.qbTons) << f.what << ", base " << baseDiameterFt;
            EXPECT_TRUE(std::isfinite(b.fr)) << f.what << ", base " << baseDiameterFt;
        }
    }
}

TEST(SoilResistance, SandBaseFromBlowCountAndFromFrictionAngle)
{
    // 4 ft base: Ab = 12.568 ft²; z = 50 ft (no shallow reduction asked)
    struct Case {
        float n;
        float phi;          // 0: the layer gives none (N-based)
        float qTsf;
        bool warning;
        const char* how;
    };
    const Case cases[] = {
        {60, 0, 30.0f, true, "N over 50: 30 tsf and the warning"},
        {50, 0, 30.0f, false, "N = 50: 30 tsf without the warning"},
        {40, 0, 24.0f, false, "0.6·40"},
        {10, 38, 25.6f, false, "16 + 4.8·2"},
        {10, 33, 8.001f, false, "2.667·3"},
        {10, 36, 16.002f, false, "2.667·6 at the end of the first branch"},
        {10, 45, 40.0f, false, "over 41°"},
    };
    for (const Case& c : cases) {
        Layer sand = layerOfType(kSand);
        sand.unitWeightPcf = both(120.0f);
        sand.sptN = both(c.n);
        sand.frictionAngleDeg = both(c.phi);
        sand.kBetaSwitch = kSandBetaGiven;
        sand.coefficient = both(0.5f);
        const StepPoint p = pointAt(50.0f, 4.0f, 4000.0f);
        const SoilAtStep s = soilAtStep(sand, p, kCompression);
        const SandBase b = sandBaseResistance(sand, s, p, kCompression);
        EXPECT_NEAR(c.qTsf, b.qTsf, 1e-3f) << c.how;
        EXPECT_NEAR(12.568f * c.qTsf, b.qbTons, 0.02f) << c.how;
        EXPECT_EQ(c.warning, b.sptOver50) << c.how;
        EXPECT_EQ(c.warning, baseAtStep(sand, s, p, kCompression).sptOver50) << c.how;
    }

    // φ = 30°: practically no base resistance (1e-5 tons)
    Layer sand = layerOfType(kSand);
    sand.unitWeightPcf = both(120.0f);
    sand.frictionAngleDeg = both(30.0f);
    sand.kBetaSwitch = kSandBetaGiven;
    sand.coefficient = both(0.5f);
    StepPoint p = pointAt(50.0f, 4.0f, 4000.0f);
    EXPECT_FLOAT_EQ(1e-5f, sandBaseResistance(sand, soilAtStep(sand, p, kCompression), p, kCompression).qbTons);

    // End-bearing option on a 6 ft base at z = 30 ft, φ = 38°: Ab = 28.278,
    // QB = 28.278·25.6·(50/72)·(30/60) = 723.92·0.69444·0.5 = 251.36
    sand.frictionAngleDeg = both(38.0f);
    StepLoading option;
    option.sandEndBearingOption = 1;
    p = pointAt(30.0f, 6.0f, 3000.0f);
    const SandBase b = sandBaseResistance(sand, soilAtStep(sand, p, option), p, option);
    EXPECT_NEAR(0.69444f, b.wideBaseFactor, 1e-5f);
    EXPECT_NEAR(0.5f, b.shallowBaseFactor, 1e-6f);
    EXPECT_NEAR(251.36f, b.qbTons, 0.05f);
}

TEST(SoilResistance, MaximumEndBearingAndUplift)
{
    Layer sand = layerOfType(kSand);
    sand.unitWeightPcf = both(120.0f);
    sand.frictionAngleDeg = both(38.0f);
    sand.kBetaSwitch = kSandBetaGiven;
    sand.coefficient = both(0.5f);
    const StepPoint p = pointAt(50.0f, 4.0f, 4000.0f);
    // −50 psf = −0.025 tsf fixes q at 0.025: QB = 0.025·12.568 = 0.3142 tons
    sand.maxEndBearingPsf = both(-50.0f);
    EXPECT_NEAR(0.3142f, baseAtStep(sand, soilAtStep(sand, p, kCompression), p, kCompression).qbTons, 1e-4f);
    // 20000 psf = 10 tsf caps 25.6: QB = 125.68
    sand.maxEndBearingPsf = both(20000.0f);
    EXPECT_NEAR(125.68f, baseAtStep(sand, soilAtStep(sand, p, kCompression), p, kCompression).qbTons, 0.01f);
    // no limit (1e10): 25.6·12.568 = 321.74
    sand.maxEndBearingPsf = both(1e10f);
    EXPECT_NEAR(321.74f, baseAtStep(sand, soilAtStep(sand, p, kCompression), p, kCompression).qbTons, 0.02f);
    // uplift: no base resistance
    StepLoading uplift;
    uplift.uplift = true;
    uplift.upliftReductionFactor = 1.0f;
    EXPECT_FLOAT_EQ(0.0f, baseAtStep(sand, soilAtStep(sand, p, uplift), p, uplift).qbTons);
    // The point-routine value of types 5 and 6 passes through the same limits.
    Layer weak = layerOfType(kWeakRock);
    weak.maxEndBearingPsf = both(20000.0f);
    EXPECT_NEAR(125.68f, baseAtStep(weak, soilAtStep(weak, p, kCompression), p, kCompression, 500.0f).qbTons, 0.01f);
}

struct CapturedStreams {
    std::ostringstream console, report, plot, notes;
    OutputStreams out{FixedFormatWriter(&console), FixedFormatWriter(&report), FixedFormatWriter(&plot),
                      FixedFormatWriter(&notes)};
};

TEST(SoilResistance, MessagesGoToTheirFilesWordForWord)
{
    SoilAtStep soil;
    soil.missingUnitWeight = true;
    soil.lowGravelBlowCount = true;
    soil.missingSptAndFrictionAngle = true;
    soil.clayStrengthFromSpt = true;
    BaseAtStep base;
    base.sptOver50 = true;
    base.blowCount = 60.0f;

    CapturedStreams c;
    writeSoilMessages(soil, c.out);
    writeBaseMessages(base, c.out);

    const std::string gravel = "\n\n*****************WARNING*********************\n"
                               "       Blow counts should be greater than 25 for this criterion.\n"
                               "       Select other soil criteria and do not use this output data.\n\n";
    EXPECT_EQ("\n\n*********************ERROR**********************\n"
              "PLEASE INPUT THE TOTAL UNIT WEIGHT FOR THE SOIL.  THE PROGRAM\n"
              "WILL CONSIDER THE SUBMERGED UNIT WEIGHT INTERNALLY IF THE SOIL\n"
              "IS BELOW THE WATER TABLE WHICH SHOULD BE ENTERED BY THE USER\n\n\n" +
                  gravel +
                  "\n\n*********************ERROR**********************\n"
                  "PLEASE INPUT EITHER THE N-VALUE FROM STANDARD PENETRATION TESTS\n"
                  "OR THE INTERNAL FRICTION ANGLE FOR SAND LAYERS\n\n\n",
              c.notes.str());
    EXPECT_EQ(gravel +
                  "\n\n*********************WARNING**********************\n"
                  "THE PREDICTED LOAD TRANSFER IN CLAY BASED ON THE N-VALUE\n"
                  "FROM STANDARD PENETRATION TESTS IS NOT RECOMMENDED FOR\n"
                  "THE FINAL DESIGN.  PLEASE INPUT THE UNDRAIDED SHEAR\n"
                  "STRENGTH FOR CLAY LAYERS IN THE FINAL DESIGN.\n\n\n"
                  "                 WARNING MESSAGE                \n"
                  "  ------------------------------------------------------------\n"
                  "                BLOWS PER FOOT IS =    60.00\n"
                  "  UNIT TIP RESISTANCE IS LIMITED TO 30 TSF IF SPT-N IS OVER 50.\n"
                  "  LOADING TEST IS RECOMMENDED FOR USING HIGHER VALUE.\n\n\n",
              c.report.str());
    EXPECT_TRUE(c.console.str().empty());
    EXPECT_TRUE(c.plot.str().empty());
}

} // namespace
} // namespace dravik::engine
