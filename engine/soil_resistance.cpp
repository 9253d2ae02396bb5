/*
 * Works out, for one step of a shaft in one layer, the soil or rock properties, the unit and total
 * side resistance, and the base resistance, plus the flags that become warnings. soilAtStep
 * interpolates the layer's top and bottom values to the step and fills in what was not given: φ
 * from the blow-count chart, clay or shale strength from N, and the socket rule for rock.
 * sideAtStep and baseAtStep then take the resulting SoilAtStep with the same StepPoint and
 * StepLoading. baseAtStep picks the clay, strong-rock or sand routine by soil type, takes the
 * decomposed and weak rock value from its caller, applies the layer's maximum end bearing, and
 * gives zero under uplift. Flags set on SoilAtStep and BaseAtStep reach the report or notes only
 * through writeSoilMessages and writeBaseMessages.
 */
#include "engine/soil_resistance.h"

#include "engine/default_coefficients.h"
#include "engine/output_streams.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace dravik::engine {

namespace {

// ---- constants ---------------------------------------------------------------

constexpr float kDegToRad = kPiCapacity / kDegreesPerHalfTurn;

constexpr float kMissingValue = 1e-5f;                // below this a property counts as not given
constexpr float kMinSoilUnitWeightPcf = 50.0f;        // smaller: the user forgot the unit weight

constexpr float kGravelBlowCountMin = 25.0f;          // gravel β rule holds above this N

constexpr float kRockHighStrengthPsf = 40320.0f;      // 280 psi: √qu rule above, 0.15 qu below
constexpr float kRockSideFactorHigh = 2.5f;
constexpr float kRockSideFactorLow = 0.15f;
constexpr float kStrongRockEndBearingOnlyPsf = 144000.0f;  // 1000 psi: type 4 end bearing only

constexpr float kClayBaseCapTsf = 40.0f;              // q of a clay base at most 40 tsf
constexpr float kWideClayBaseFt = 6.25f;              // 75 in: Fr reduction above
constexpr float kSandSideCapTsf = 2.1f;               // β-method f at most 2.1 tsf (sand, gravelly sand)
constexpr float kSptTipFactorTsf = 0.6f;              // q = 0.6 N tsf
constexpr float kSptTipCapTsf = 30.0f;
constexpr float kSptTipCapBlowCount = 50.0f;
constexpr float kNoBaseTons = 1e-5f;                  // "practically none" for φ ≤ 30°
constexpr float kWideSandBaseFt = 4.17f;              // 50 in
constexpr float kClayShaleStrengthPerBlowTsf = 0.1f;  // cu ≈ N/10 tsf in clay
constexpr float kShaleBlowsPerTsf = 53.0f;            // shale: S = N·2000/53 psf

// Interpolated value that falls below both boundary values (possible only
// where the step reaches past the layer) takes the top value.
float interpolateNotBelowBoundaries(BoundaryPair value, float dzFt, float thicknessFt)
{
    const float v = interpolateInLayer(value, dzFt, thicknessFt);
    // A value falls below both ends only when dz lies outside the layer. Example: top 20, bottom
    // 10, dz 12 ft in a 10 ft layer gives 8, so the top value 20 is returned.
    if (v < value.top && v < value.bottom)
        return value.top;
    return v;
}

// One curve of the SPT chart: φ at listed blow counts, linear between them.
struct ChartCurve {
    const float* blows;
    const float* phi;
    int count;

    // The blow counts must be ascending. Below the first listed N the first φ is returned, and
    // past the last N the last φ. Example on the 20 psi curve: N = 12 lies between 10 (32°) and 15
    // (34°), giving 32 + 2·2/5 = 32.8°.
    float at(float n) const
    {
        if (n <= blows[0])
            return phi[0];
        for (int i = 1; i < count; ++i)
            if (n <= blows[i])
                return phi[i - 1] + (phi[i] - phi[i - 1]) * (n - blows[i - 1]) / (blows[i] - blows[i - 1]);
        return phi[count - 1];
    }
};

// Each blow-count table pairs entry by entry with the φ table after it. The counts 7, 11 and 17
// passed to the curves below must match these lengths.
constexpr float kC0Blows[] = {0, 2, 4, 6, 10, 15, 20};
constexpr float kC0Phi[] = {0, 32, 34, 36, 38, 42, 45};
constexpr float kC20Blows[] = {6, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55};
constexpr float kC20Phi[] = {30, 32, 34, 36, 37, 39, 40, 41, 42, 44, 45};
constexpr float kC40Blows[] = {10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60, 65, 70, 75, 80, 85, 90};
constexpr float kC40Phi[] = {31, 32, 34, 35, 36, 36, 37, 38, 39, 39, 40, 41, 42, 42, 43, 44, 44};

constexpr ChartCurve kCurve0psi{kC0Blows, kC0Phi, 7};
constexpr ChartCurve kCurve20psi{kC20Blows, kC20Phi, 11};
constexpr ChartCurve kCurve40psi{kC40Blows, kC40Phi, 17};

constexpr float kChartMaxPhiDeg = 45.0f;

} // namespace

// ---- small formulas --------------------------------------------------------

float interpolateInLayer(BoundaryPair value, float dzFt, float thicknessFt)
{
    // A zero or negative thickness returns the top value instead of dividing by zero. dz is not
    // clamped, so points outside the layer extrapolate linearly.
    if (thicknessFt <= 0.0f)
        return value.top;
    return value.top + (value.bottom - value.top) * dzFt / thicknessFt;
}

// Converts the stress to psi and works in three bands: up to 20 psi it blends the 0 and 20 psi
// curves, below 40 psi the 20 and 40 psi curves, and at or above 40 psi it reads the 40 psi curve.
// The angle never exceeds 45°. Example: N = 12 at 10 psi gives 39.6 − (39.6 − 32.8)·10/20 = 36.2°.
float sptFrictionAngleDeg(float n, float effectiveStressPsf)
{
    const float p = effectiveStressPsf / kPsfPerPsi;
    if (p <= 20.0f) {
        // The 20 psi curve starts at N = 6, so below that the 0 psi value is blended toward 30° as
        // p rises to 20 psi.
        if (n < 6.0f) {
            const float c0 = kCurve0psi.at(n);
            return c0 - (p / 20.0f) * (c0 - 30.0f);
        }
        if (n <= 20.0f) {
            const float c0 = kCurve0psi.at(n);
            return c0 - (c0 - kCurve20psi.at(n)) * p / 20.0f;
        }
        if (n <= 55.0f) {
            const float c20 = kCurve20psi.at(n);
            // Runs from the 20 psi curve at p = 20 up to 45° at p = 0. Example: N = 30 at 10 psi
            // gives 39 + 6·0.5 = 42°.
            return c20 + (kChartMaxPhiDeg - c20) * (20.0f - p) / 20.0f;
        }
        return kChartMaxPhiDeg;
    }
    if (p < 40.0f) {
        // Between 20 and 40 psi, φ is 5N up to N = 6, reaching 30°. It then rises by half a degree
        // per blow to 32° at N = 10, which is the 20 psi curve's value there.
        if (n <= 6.0f)
            return 5.0f * n;
        if (n < 10.0f)
            return 30.0f + (n - 6.0f) / 2.0f;
        if (n <= 55.0f) {
            const float c20 = kCurve20psi.at(n);
            return c20 - (p - 20.0f) * (c20 - kCurve40psi.at(n)) / 20.0f;
        }
        if (n <= 90.0f) {
            const float c40 = kCurve40psi.at(n);
            return c40 + (kChartMaxPhiDeg - c40) * (40.0f - p) / 20.0f;
        }
        return kChartMaxPhiDeg;
    }
    if (n <= 10.0f)
        return 3.0f * n;
    if (n <= 90.0f)
        return kCurve40psi.at(n);
    return kChartMaxPhiDeg;
}

// ---- properties and shear term -------------------------------------------------

namespace {

RockAtStep rockAtStep(const Layer& layer, const StepPoint& point, const StepLoading& loading)
{
    RockAtStep rock;
    rock.rockQuPsf = interpolateNotBelowBoundaries(layer.rockQuPsf, point.dzFt, point.thicknessFt);
    rock.concreteQuPsf = interpolateNotBelowBoundaries(layer.concreteQuPsf, point.dzFt, point.thicknessFt);
    // The lesser of the rock and concrete strengths governs both the side rule and the strong-rock
    // base.
    rock.quPsf = std::min(rock.rockQuPsf, rock.concreteQuPsf);
    rock.socketDiameterFt =
        interpolateInLayer(layer.socketDiameterFt, point.dzFt, point.thicknessFt) * point.diameterRatio;
    rock.socketPerimeterFt = kPiCapacity * rock.socketDiameterFt;
    // Side resistance of rock sockets: 2.5·√qu (qu in psi) for strong rock,
    // 0.15·qu for weaker rock (Horvath and Kenney 1979; O'Neill and Reese 1999).
    if (rock.quPsf > kRockHighStrengthPsf) {
        // Example: qu = 57600 psf is 400 psi, above 280 psi. √400 = 20 psi, stored as 2880 psf,
        // and sideAtStep multiplies it by 2.5.
        rock.cohesionTermPsf = kPsfPerPsi * std::sqrt(rock.quPsf / kPsfPerPsi);
        rock.sideFactor = kRockSideFactorHigh;
    } else {
        rock.cohesionTermPsf = rock.quPsf;
        rock.sideFactor = kRockSideFactorLow;
    }
    // The side-or-base strong rock type above 1000 psi carries no side shear unless the load is
    // uplift. At or below 1000 psi its base is zeroed in strongRockBaseResistance, so the type
    // uses one or the other.
    if (layer.soilType == kStrongRockSideOrBase && rock.quPsf > kStrongRockEndBearingOnlyPsf && !loading.uplift) {
        rock.cohesionTermPsf = 0.0f;
        rock.endBearingOnly = true;
    }
    return rock;
}

// k at the step for a layer whose K, β or α was filled in by the engine.
float defaultedCoefficientAtStep(const Layer& layer, float interpolated, float depthFt, float blowCount)
{
    float k = interpolated;
    if (layer.soilType == kSand && layer.kBetaSwitch > kSandKGiven)
        k = sandBetaAtDepth(depthFt, blowCount);
    // The limit is applied before the gravelly-sand and gravel rules, so the β of those two types
    // bypasses it.
    k = limitDefaultedCoefficient(k);
    if (layer.soilType == kGravellySand)
        k = gravellySandBetaAtDepth(depthFt);
    else if (layer.soilType == kGravel)
        k = gravelBetaAtDepth(depthFt);
    return k;
}

} // namespace

SoilAtStep soilAtStep(const Layer& layer, const StepPoint& point, const StepLoading& loading)
{
    const float dz = point.dzFt;
    const float h = point.thicknessFt;
    SoilAtStep s;
    s.soilType = layer.soilType;
    s.blowCount = interpolateInLayer(layer.sptN, dz, h);
    s.coefficient = interpolateInLayer(layer.coefficient, dz, h);
    s.frictionAngleDeg = interpolateInLayer(layer.frictionAngleDeg, dz, h);
    s.cohesionTermPsf = interpolateInLayer(layer.cuPsf, dz, h);
    // Sand carries no bearing factor Nc.
    s.ncFactor = layer.soilType == kSand ? 0.0f : interpolateInLayer(layer.nc, dz, h);
    s.unitWeightPcf = interpolateInLayer(layer.unitWeightPcf, dz, h);
    s.maxSideFrictionTsf = interpolateInLayer(layer.maxSideFrictionPsf, dz, h) / kPsfPerTsf;
    s.maxEndBearingTsf = interpolateInLayer(layer.maxEndBearingPsf, dz, h) / kPsfPerTsf;
    s.betaMethod = (layer.soilType == kSand && layer.kBetaSwitch > kSandKGiven) ||
                   isGravel(layer.soilType);

    if (layer.coefficientDefaulted) {
        s.coefficient = defaultedCoefficientAtStep(layer, s.coefficient, point.depthFt, s.blowCount);
        // Only defaulted gravel coefficients are checked, and the warning is raised at N = 25 or
        // less.
        if (isGravel(layer.soilType) && s.blowCount <= kGravelBlowCountMin)
            s.lowGravelBlowCount = true;
    }

    // For rock the shear term computed below and the coefficient used by sideAtStep come from the
    // socket rule, not from the layer's own values.
    if (isRockType(layer.soilType)) {
        s.rock = rockAtStep(layer, point, loading);
        s.cohesionTermPsf = s.rock.cohesionTermPsf;
        s.coefficient = s.rock.sideFactor;
    }

    // The lambda reads s by reference, so recomputing it after φ is replaced for sand uses the new
    // angle.
    const auto shear = [&] {
        return std::tan(s.frictionAngleDeg * kDegToRad) * point.effectiveStressPsf + s.cohesionTermPsf;
    };
    s.shearTermPsf = shear();

    // The missing-data flag needs both N and φ near zero. φ is filled from the chart whenever it
    // is not given, even from N = 0.
    if (layer.soilType == kSand) {
        if (s.blowCount < 0.001f && s.frictionAngleDeg < 0.001f)
            s.missingSptAndFrictionAngle = true;
        if (s.frictionAngleDeg < kMissingValue) {
            s.frictionAngleDeg = sptFrictionAngleDeg(s.blowCount, point.effectiveStressPsf);
            s.shearTermPsf = shear();
        }
    }

    // Only the shear term is replaced; cohesionTermPsf stays at its near-zero input. Example: clay
    // with N = 20 gives 2 tsf; shale with N = 53 gives one tsf.
    if ((layer.soilType == kClay || layer.soilType == kShale) && s.cohesionTermPsf < kMissingValue) {
        if (layer.soilType == kClay) {
            s.shearTermPsf = kClayShaleStrengthPerBlowTsf * s.blowCount * kPsfPerTsf;
            s.clayStrengthFromSpt = true;
        } else {
            s.shearTermPsf = s.blowCount * kPsfPerTsf / kShaleBlowsPerTsf;
        }
    }

    // Unit weights under 50 pcf are flagged only for these soil types.
    const bool weighsLikeSoil = layer.soilType == kSand || layer.soilType == kClay ||
                                layer.soilType == kShale || layer.soilType == kDecomposedRock;
    if (weighsLikeSoil && s.unitWeightPcf < kMinSoilUnitWeightPcf)
        s.missingUnitWeight = true;
    return s;
}

// ---- side resistance ----------------------------------------------------------

SideAtStep sideAtStep(const SoilAtStep& soil, const StepPoint& point, const StepLoading& loading)
{
    SideAtStep side;
    const bool rock = isRockType(soil.soilType);
    // A rock layer with a socket diameter uses the socket perimeter; every other case uses the
    // stem's perimeter.
    side.perimeterFt = rock && soil.rock.socketPerimeterFt >= 0.001f ? soil.rock.socketPerimeterFt
                                                                     : point.stemPerimeterFt;
    // A zero or negative coefficient returns zero side resistance, with only the perimeter set.
    if (soil.coefficient <= 0.0f)
        return side;

    float shear = soil.shearTermPsf;
    // The reduced and bell-scaled shear feeds only the non-β branches. The β branch applies its
    // own uplift reduction to f.
    if (loading.uplift) {
        shear *= loading.upliftReductionFactor;
        if (loading.bellRatio > 1.0f)
            shear *= loading.bellRatio;
    }

    float f = 0.0f;
    if (soil.betaMethod) {
        // β method: f = β·σv' at the middle of the one-foot step.
        const bool submerged = point.waterTableDepthFt < point.depthFt;
        const float effectiveUnitWeight = submerged ? soil.unitWeightPcf - kWaterUnitWeightPcf : soil.unitWeightPcf;
        // Subtracts half the step's effective unit weight from the point's stress to reach
        // mid-step. The water unit weight comes off only below the water table.
        side.midEffectiveStressPsf = point.effectiveStressPsf - 0.5f * effectiveUnitWeight;
        f = side.midEffectiveStressPsf / kPsfPerTsf * soil.coefficient;
        if (loading.uplift)
            f *= loading.upliftReductionFactor;
        // The 2.1 tsf cap applies to sand and gravelly sand, not to gravel.
        if (soil.soilType == kSand || soil.soilType == kGravellySand)
            f = std::min(f, kSandSideCapTsf);
    } else if (soil.soilType == kDecomposedRock || soil.soilType == kWeakRock) {
        // Decomposed and weak rock use the shear term alone, without the coefficient.
        f = shear / kPsfPerTsf;
    } else {
        f = shear * soil.coefficient / kPsfPerTsf;
    }
    // A maximum side friction of 0.0001 tsf or less counts as not given.
    if (soil.maxSideFrictionTsf > 0.0001f)
        f = std::min(f, soil.maxSideFrictionTsf);

    side.unitSideTsf = f;
    // The force is taken over a one-foot step, so it is in tons per foot of shaft.
    side.sideForceTons = side.perimeterFt * f * 1.0f;
    return side;
}

// ---- base resistance ----------------------------------------------------------

ClayBase clayBaseResistance(const Layer& layer, const SoilAtStep& soil, const StepPoint& point)
{
    ClayBase b;
    // A non-positive Nc gives a zero base resistance.
    b.ncFactor = soil.ncFactor > 1e-9f ? soil.ncFactor : 0.0f;
    const bool cuGiven = layer.cuPsf.top > kMissingValue || layer.cuPsf.bottom > kMissingValue;
    // A point a little below the bottom of its layer (under the last layer of
    // the profile) carries a strength (or the blow count it is taken from)
    // falling with depth on past its bottom value; it stops at zero: a negative
    // cu is no strength at all and would give a negative base resistance, or
    // no number under the root.
    b.cuTsf = std::max(cuGiven ? interpolateInLayer(layer.cuPsf, point.dzFt, point.thicknessFt) / kPsfPerTsf
                               : soil.blowCount * kClayShaleStrengthPerBlowTsf,
                       0.0f);
    const float db = point.baseDiameterFt;
    // Example: Db = 8 ft, cu = 2 tsf, depth 40 ft. ψ2 = 0.45·√4 = 0.9 and ψ1 = min(0.0176, 0.015)
    // = 0.015. Fr = 2.5/(2.25 + 96·0.015) ≈ 0.68. Narrower bases keep the default fr.
    if (db > kWideClayBaseFt) {
        // ψ2 = 0.45·√cu with cu in ksf (2 cu in tsf); ψ1 = 0.0071 + 0.0021 L/Db;
        // Fr = 2.5/(ψ1·Db(in) + 2.5 ψ2) ≤ 1 (O'Neill and Reese 1999).
        b.psi2 = std::clamp(0.45f * std::sqrt(2.0f * b.cuTsf), 0.5f, 1.5f);
        b.psi1 = std::min(0.0071f + 0.0021f * point.depthFt / db, 0.015f);
        b.fr = std::min(2.5f / (2.5f * b.psi2 + kInPerFt * db * b.psi1), 1.0f);
    }
    b.qTsf = b.cuTsf * b.ncFactor;
    // The 40 tsf cap applies to clay only; shale is not capped.
    if (layer.soilType == kClay)
        b.qTsf = std::min(b.qTsf, kClayBaseCapTsf);
    b.qbTons = point.baseAreaFt2 * b.qTsf * b.fr;
    return b;
}

StrongRockBase strongRockBaseResistance(const Layer& layer, const SoilAtStep& soil, const StepPoint& point)
{
    StrongRockBase b;
    b.spacingFt = interpolateNotBelowBoundaries(layer.discontinuitySpacingFt, point.dzFt, point.thicknessFt);
    b.thicknessFt = interpolateInLayer(layer.discontinuityThicknessFt, point.dzFt, point.thicknessFt);
    b.quPsf = soil.rock.quPsf;
    b.socketDiameterFt =
        interpolateNotBelowBoundaries(layer.socketDiameterFt, point.dzFt, point.thicknessFt) * point.diameterRatio;
    // A socket without a diameter bears on the shaft's own base.
    if (b.socketDiameterFt < 0.001f)
        b.socketDiameterFt = point.baseDiameterFt;

    // Closed joints (t = 0) leave the root at one whatever the spacing; open
    // joints with no spacing given leave no bearing.
    float openingRatio = 0.0f;
    // With an opening but zero spacing the ratio is infinite, the root is infinite and ksp becomes
    // zero. Example: t = 0.01, s = 1, Ds = 2 gives ksp = 3.5/(10·2) = 0.175.
    if (b.thicknessFt > 0.0f)
        openingRatio = b.spacingFt > 0.0f ? b.thicknessFt / b.spacingFt : std::numeric_limits<float>::infinity();
    b.ksp = (3.0f + b.spacingFt / b.socketDiameterFt) / (10.0f * std::sqrt(1.0f + 300.0f * openingRatio));

    b.baseAreaFt2 = kQuarterPi * b.socketDiameterFt * b.socketDiameterFt;
    b.qbTons = 3.0f * (b.quPsf / kPsfPerTsf) * b.ksp * b.baseAreaFt2;
    // This type bears at its base only above 1000 psi, the mirror of its side rule in rockAtStep.
    if (layer.soilType == kStrongRockSideOrBase && b.quPsf <= kStrongRockEndBearingOnlyPsf)
        b.qbTons = 0.0f;
    return b;
}

SandBase sandBaseResistance(const Layer& layer, const SoilAtStep& soil, const StepPoint& point,
                            const StepLoading& loading)
{
    SandBase b;
    b.fromBlowCount = layer.frictionAngleDeg.bottom <= kMissingValue;
    // Blow counts are used whenever the layer's bottom φ is not given, regardless of the top φ.
    if (b.fromBlowCount) {
        // q = 0.6 N tsf, at most 30 tsf (O'Neill and Reese 1999).
        const float n = soil.blowCount;
        b.qTsf = std::min(kSptTipFactorTsf * n, kSptTipCapTsf);
        if (n >= kSptTipCapBlowCount)
            b.qTsf = kSptTipCapTsf;
        // The cap applies from N = 50, but the warning is flagged only above 50.
        b.sptOver50 = n > kSptTipCapBlowCount;
        b.qbTons = point.baseAreaFt2 * b.qTsf;
    } else {
        // q from φ: none up to 30°, 2.667 tsf/° to 36°, then 4.8 tsf/° to 41°,
        // 40 tsf beyond.
        const float phi = soil.frictionAngleDeg;
        // Example: φ = 38° gives 16 + 4.8·2 = 25.6 tsf. The bands meet at 16 tsf at 36° and 40 tsf
        // at 41°.
        if (phi <= 30.0f)
            b.qTsf = 0.0f;
        else if (phi <= 36.0f)
            b.qTsf = 2.667f * (phi - 30.0f);
        else if (phi <= 41.0f)
            b.qTsf = 16.0f + 4.8f * (phi - 36.0f);
        else
            b.qTsf = 40.0f;
        // A tiny non-zero value stands for "practically none" at 30° or less.
        b.qbTons = phi <= 30.0f ? kNoBaseTons : point.baseAreaFt2 * b.qTsf;
    }
    // Example: a 6 ft base at 40 ft depth gives 50/72 ≈ 0.69 for width and 40/60 ≈ 0.67 for
    // shallowness. Outside these conditions the factors keep their defaults.
    if (loading.sandEndBearingOption == kReduceSandEndBearing) {
        const float db = point.baseDiameterFt;
        if (db > kWideSandBaseFt)
            b.wideBaseFactor = 50.0f / (kInPerFt * db);
        if (point.depthFt < 10.0f * db)
            b.shallowBaseFactor = point.depthFt / (10.0f * db);
        b.qbTons *= b.wideBaseFactor * b.shallowBaseFactor;
    }
    return b;
}

float limitByMaxEndBearing(float qbTons, float maxEndBearingTsf, float baseAreaFt2)
{
    // A negative maximum gives a fixed value, its magnitude times the area, whatever was computed.
    if (maxEndBearingTsf < -1e-6f)
        return std::fabs(maxEndBearingTsf) * baseAreaFt2;
    // A positive maximum replaces the computed unit resistance when it is smaller.
    if (baseAreaFt2 > 0.0f && maxEndBearingTsf < qbTons / baseAreaFt2)
        return maxEndBearingTsf * baseAreaFt2;
    return qbTons;
}

BaseAtStep baseAtStep(const Layer& layer, const SoilAtStep& soil, const StepPoint& point,
                      const StepLoading& loading, float pointRoutineQbTons)
{
    BaseAtStep base;
    base.baseAreaFt2 = point.baseAreaFt2;
    base.blowCount = soil.blowCount;
    switch (layer.soilType) {
    case kClay:
    case kShale:
        base.qbTons = clayBaseResistance(layer, soil, point).qbTons;
        break;
    case kStrongRockSideOrBase:
    case kStrongRockSideAndBase: {
        const StrongRockBase rock = strongRockBaseResistance(layer, soil, point);
        base.qbTons = rock.qbTons;
        // Strong rock bears over the socket area, so the maximum end bearing is applied to that
        // area.
        base.baseAreaFt2 = rock.baseAreaFt2;
        break;
    }
    case kDecomposedRock:
    case kWeakRock:
        base.qbTons = pointRoutineQbTons;
        break;
    default:
        if (isGranular(layer.soilType)) {
            const SandBase sand = sandBaseResistance(layer, soil, point, loading);
            base.qbTons = sand.qbTons;
            base.sptOver50 = sand.sptOver50;
        }
        break;
    }
    base.qbTons = limitByMaxEndBearing(base.qbTons, soil.maxEndBearingTsf, base.baseAreaFt2);
    // Under uplift the base carries nothing, after all the routines and limits have run.
    if (loading.uplift)
        base.qbTons = 0.0f;
    return base;
}

// ---- messages --------------------------------------------------------------------

namespace {

void writeMissingSptAndFrictionAngle(FixedFormatWriter& w)
{
    w.blankLines(2)
        .line("*********************ERROR**********************")
        .line("PLEASE INPUT EITHER THE N-VALUE FROM STANDARD PENETRATION TESTS")
        .line("OR THE INTERNAL FRICTION ANGLE FOR SAND LAYERS")
        .blankLines(2);
}

void writeMissingUnitWeight(FixedFormatWriter& w)
{
    w.blankLines(2)
        .line("*********************ERROR**********************")
        .line("PLEASE INPUT THE TOTAL UNIT WEIGHT FOR THE SOIL.  THE PROGRAM")
        .line("WILL CONSIDER THE SUBMERGED UNIT WEIGHT INTERNALLY IF THE SOIL")
        .line("IS BELOW THE WATER TABLE WHICH SHOULD BE ENTERED BY THE USER")
        .blankLines(2);
}

void writeLowGravelBlowCount(FixedFormatWriter& w)
{
    w.blankLines(2)
        .line("*****************WARNING*********************")
        .line("       Blow counts should be greater than 25 for this criterion.")
        .line("       Select other soil criteria and do not use this output data.")
        .blankLines(1);
}

void writeClayStrengthFromSpt(FixedFormatWriter& w)
{
    w.blankLines(2)
        .line("*********************WARNING**********************")
        .line("THE PREDICTED LOAD TRANSFER IN CLAY BASED ON THE N-VALUE")
        .line("FROM STANDARD PENETRATION TESTS IS NOT RECOMMENDED FOR")
        .line("THE FINAL DESIGN.  PLEASE INPUT THE UNDRAIDED SHEAR")
        .line("STRENGTH FOR CLAY LAYERS IN THE FINAL DESIGN.")
        .blankLines(2);
}

void writeSptOver50(FixedFormatWriter& w, float blowCount)
{
    w.line("                 WARNING MESSAGE                ")
        .line("  ------------------------------------------------------------")
        .text("                BLOWS PER FOOT IS = ")
        .f(blowCount, 8, 2)
        .endl()
        .line("  UNIT TIP RESISTANCE IS LIMITED TO 30 TSF IF SPT-N IS OVER 50.")
        .line("  LOADING TEST IS RECOMMENDED FOR USING HIGHER VALUE.")
        .blankLines(2);
}

} // namespace

// Missing unit weight and missing N and φ go to the notes, N-derived clay strength goes to the
// report, and the low gravel blow count goes to both.
void writeSoilMessages(const SoilAtStep& soil, OutputStreams& out)
{
    if (soil.missingUnitWeight)
        writeMissingUnitWeight(out.notes);
    if (soil.lowGravelBlowCount) {
        writeLowGravelBlowCount(out.report);
        writeLowGravelBlowCount(out.notes);
    }
    if (soil.missingSptAndFrictionAngle)
        writeMissingSptAndFrictionAngle(out.notes);
    if (soil.clayStrengthFromSpt)
        writeClayStrengthFromSpt(out.report);
}

// The blow-count warning goes only to the report, with the step's N printed to two decimals.
void writeBaseMessages(const BaseAtStep& base, OutputStreams& out)
{
    if (base.sptOver50)
        writeSptOver50(out.report, base.blowCount);
}

} // namespace dravik::engine
