/*
 * Evaluates a drilled shaft socketed in weak rock, both at single points and as a load-settlement
 * curve. Chart tables are read by linear interpolation, and evaluateWeakRockSocket turns one set
 * of socket inputs into wall pressure, limit side resistance, mobilised fraction and base
 * pressure. weakRockPoint and weakRockSettlement find the socket geometry from the layer list,
 * then feed that evaluation once per point or once per curve row. A running mean of the core
 * moduli is loaded from the ProblemModel, advanced by every evaluation and written back, so the
 * order of calls changes the results until resetWeakRockModulusMean clears it. Problems are
 * recorded as de-duplicated guards and range warnings, which are printed afterwards.
 */
#include "engine/weak_rock.h"

#include "engine/output_streams.h"
#include "engine/units.h"

#include <algorithm>
#include <cmath>

namespace dravik::engine {

namespace {

// Unit weight of fresh concrete, in lb/ft³, used for its fluid head on the socket wall.
constexpr float kFreshConcreteUnitWeightPcf = 150.0f;

// Depth of the concrete column beyond which the fluid pressure no longer grows.
constexpr float kMaxConcreteDepthFt = 40.0f;
// tan of the 30° interface friction angle to which the α chart refers.
constexpr float kReferenceFrictionAngleRad = 0.5236f;
// Top movement of the point routine, over the socket diameter.
constexpr float kPointMovementOverDiameter = 0.05f;
// Fallback for a socket length that comes out negative or zero.
constexpr float kFallbackSocketLengthFt = 1.0f;
// Base pressure limit over qu.
constexpr float kMaxBasePressureOverQu = 2.5f;

// Range of the model (O'Neill and Reese 1999): 2 < L/D < 20,
// 10 < Ec/Em < 500, 0.5 m (1.64 ft) ≤ D ≤ 1.53 m (5 ft).
constexpr float kMinSocketLengthOverDiameter = 2.0f;
constexpr float kMaxSocketLengthOverDiameter = 20.0f;
constexpr float kMinStiffnessRatio = 10.0f;
constexpr float kMaxStiffnessRatio = 500.0f;
constexpr float kMinSocketDiameterFt = 1.64f;

// ---- charts ---------------------------------------------------------------------

// One curve: y against rising x, linear between points, flat beyond the ends.
float readCurve(std::span<const float> xs, std::span<const float> ys, float x)
{
    // Needs non-empty xs and ys of equal length. Example with the closed-joint curve at x = 60: k
    // = 2 gives 0.7 − (0.7 − 0.15)·(70 − 60)/(70 − 50) = 0.425.
    if (x <= xs.front())
        return ys.front();
    for (std::size_t k = 1; k < xs.size(); ++k) {
        if (x <= xs[k])
            return ys[k] - (ys[k] - ys[k - 1]) * (xs[k] - x) / (xs[k] - xs[k - 1]);
    }
    return ys.back();
}

// A family of curves sampled at the same x, curve j for parameter value pj
// (rising). Linear between the two curves around p, the end curve beyond.
template <std::size_t NC, std::size_t NX>
float readCurveFamily(const std::array<float, NC>& params, const std::array<float, NX>& xs,
                      const std::array<std::array<float, NX>, NC>& curves, float p, float x)
{
    // j ends as the last curve whose parameter is at or below p, or 0 when p lies below every
    // parameter.
    std::size_t j = 0;
    for (std::size_t i = 0; i < NC; ++i) {
        if (params[i] <= p)
            j = i;
    }
    const float yj = readCurve(xs, curves[j], x);
    // Below the first parameter and at or above the last, only one curve is read and no blending
    // takes place.
    if (j + 1 < NC && p > params[0]) {
        const float yNext = readCurve(xs, curves[j + 1], x);
        // Example, fluid pressure at depth 20 ft and slump 6.89 in: j = 1, yj = 0.96, yNext =
        // 0.75, giving 0.75 − (26.25 − 20)·(0.75 − 0.96)/(26.25 − 13.12) ≈ 0.85.
        return yNext - (params[j + 1] - p) * (yNext - yj) / (params[j + 1] - params[j]);
    }
    return yj;
}

// RQD (%) against Em/Ei. One ratio curve is for closed joints and one for open joints.
constexpr std::array<float, 4> kRqdPoints{20.0f, 50.0f, 70.0f, 100.0f};
constexpr std::array<float, 4> kModulusRatioClosed{0.05f, 0.15f, 0.7f, 1.0f};
constexpr std::array<float, 4> kModulusRatioOpen{0.05f, 0.1f, 0.3f, 0.6f};

// Em/Ei against the factor that reduces the limit side resistance.
constexpr std::array<float, 6> kJointModulusRatios{0.02f, 0.05f, 0.1f, 0.3f, 0.5f, 1.0f};
constexpr std::array<float, 6> kJointReductions{0.3f, 0.45f, 0.55f, 0.7f, 0.8f, 1.0f};

constexpr std::array<float, 4> kConcreteDepthsFt{0.0f, 13.12f, 26.25f, 39.37f};
constexpr std::array<float, 3> kSlumpsIn{5.0f, 6.89f, 8.86f};
// One row per concrete depth in kConcreteDepthsFt, one column per slump in kSlumpsIn.
constexpr std::array<std::array<float, 3>, 4> kFluidPressureFactors{{
    {1.0f, 1.0f, 1.0f},
    {0.52f, 0.96f, 1.0f},
    {0.47f, 0.75f, 1.0f},
    {0.35f, 0.65f, 0.9f},
}};

// α chart: one row per σn/pa in kNormalStressOverPa, one column per qu in kAlphaQuPsf.
constexpr std::array<float, 7> kNormalStressOverPa{1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f};
constexpr std::array<float, 6> kAlphaQuPsf{10415.0f, 20830.0f, 41660.0f, 62490.0f, 83320.0f, 104150.0f};
constexpr std::array<std::array<float, 6>, 7> kAlphaFactors{{
    {0.2f, 0.145f, 0.107f, 0.085f, 0.07f, 0.066f},
    {0.34f, 0.235f, 0.16f, 0.14f, 0.118f, 0.1f},
    {0.45f, 0.3f, 0.208f, 0.16f, 0.14f, 0.122f},
    {0.5f, 0.36f, 0.245f, 0.185f, 0.155f, 0.14f},
    {0.5f, 0.4f, 0.26f, 0.21f, 0.16f, 0.15f},
    {0.5f, 0.44f, 0.275f, 0.22f, 0.168f, 0.153f},
    {0.5f, 0.47f, 0.29f, 0.225f, 0.172f, 0.156f},
}};

// Softening chart for n: one row per Em/σn, one column per qu/pa in kQuOverPa.
constexpr std::array<float, 8> kModulusOverNormalStress{400.0f, 500.0f, 600.0f, 1000.0f,
                                                        1500.0f, 2000.0f, 3000.0f, 4000.0f};
constexpr std::array<float, 6> kQuOverPa{5.0f, 14.0f, 24.0f, 28.0f, 36.0f, 48.0f};
constexpr std::array<std::array<float, 6>, 8> kSofteningFactors{{
    {0.5f, 0.5f, 0.472f, 0.458f, 0.43f, 0.4f},
    {0.5f, 0.48f, 0.42f, 0.4f, 0.36f, 0.3f},
    {0.5f, 0.45f, 0.375f, 0.345f, 0.29f, 0.21f},
    {0.46f, 0.38f, 0.29f, 0.26f, 0.18f, 0.08f},
    {0.42f, 0.35f, 0.255f, 0.22f, 0.15f, 0.05f},
    {0.405f, 0.375f, 0.145f, 0.11f, 0.04f, 0.018f},
    {0.4f, 0.24f, 0.075f, 0.0f, 0.0f, 0.0f},
    {0.4f, 0.22f, 0.0f, 0.0f, 0.0f, 0.0f},
}};

// Adds a guard once and keeps first-seen order, so each note prints only once however often its
// case arises.
void addGuard(std::vector<WeakRockGuard>& guards, WeakRockGuard guard)
{
    if (std::find(guards.begin(), guards.end(), guard) == guards.end())
        guards.push_back(guard);
}

void appendGuards(std::vector<WeakRockGuard>& to, const std::vector<WeakRockGuard>& from)
{
    for (WeakRockGuard g : from)
        addGuard(to, g);
}

// Uses the rock value of π, so angles here match the rest of the weak-rock method.
float degreesToRadians(float degrees)
{
    return degrees * kPiRock / kDegreesPerHalfTurn;
}

// Socket diameter of a point: the stored socket diameter scaled with the stem
// (D/DSTART); a socket without a diameter takes the stem's.
float socketDiameterAt(float storedFt, float diameterRatio, float stemDiameterFt,
                       std::vector<WeakRockGuard>& guards)
{
    // A zero or negative product falls back to the stem diameter, so later areas and L/D never
    // divide by a zero diameter from this path.
    const float d = storedFt * diameterRatio;
    if (d > 0.0f)
        return d;
    addGuard(guards, WeakRockGuard::ZeroSocketDiameter);
    return stemDiameterFt;
}

// Mobilised side fraction Kf: the elastic ratio K up to n, then a hyperbola
// from n towards 1 (O'Neill et al. 1996).
float mobilisedSideFraction(float k, float n)
{
    // Continuous at k = n. Beyond it the fraction rises towards 1. Example with k = 2, n = 0.5:
    // 0.5 + 1.5·0.5/(2 − 1 + 1) = 0.875.
    if (k <= n)
        return k;
    return n + (k - n) * (1.0f - n) / (k - 2.0f * n + 1.0f);
}

// Elastic base pressure of the socket (psf), before the 2.5·qu limit:
// qb = 0.0134·Em·(r/(r+1))·[200·(√r − Ω)·(1+r)/(π·Ls·Γ)]^0.67·wt^0.67,
// with Em in kPa and Ls and wt in mm, the result in kPa turned into psf.
float elasticBasePressurePsf(const WeakRockSocketInput& in, WeakRockSocket& s)
{
    // No guard is added here, because the side branch of evaluateWeakRockSocket already records
    // NonPositiveGamma.
    if (s.gamma <= 0.0f)
        return 0.0f;
    const float rootR = std::sqrt(s.socketRatio);
    const float baseTerm = rootR - s.omega;
    if (baseTerm <= 0.0f) {
        addGuard(s.guards, WeakRockGuard::BaseTermNegative);
        return 0.0f;
    }
    const float r = s.socketRatio;
    // Em goes from tsf to ksf to kPa: 1000 tsf → 2000 ksf → 95,760 kPa.
    const float emKpa = s.rockMassModulusTsf * kKsfPerTsf * kKpaPerKsf;
    // Socket length and top movement go from ft to mm, that is ft × 304.8.
    const float lsMm = in.socketLengthFt * kInPerFt * kMmPerIn;
    const float wtMm = in.topMovementFt * kInPerFt * kMmPerIn;
    const float bracket = 200.0f * baseTerm * (1.0f + r) / (kPiRock * lsMm * s.gamma);
    // A negative top movement is clamped to zero, so pow never gets a negative base from wt.
    return 0.0134f * emKpa * (r / (r + 1.0f)) * std::pow(bracket, 0.67f) *
           std::pow(std::max(wtMm, 0.0f), 0.67f) * kPsfPerKpaOfWeakRockBase;
}

} // namespace

// ---- charts ---------------------------------------------------------------------

float modulusRatioClosedJoints(float rqdPercent)
{
    // The public chart readers below bind each table to readCurve or readCurveFamily. Inputs
    // outside a table take its end value.
    return readCurve(kRqdPoints, kModulusRatioClosed, rqdPercent);
}

float modulusRatioOpenJoints(float rqdPercent)
{
    return readCurve(kRqdPoints, kModulusRatioOpen, rqdPercent);
}

float jointingSideReduction(float modulusRatio)
{
    return readCurve(kJointModulusRatios, kJointReductions, modulusRatio);
}

// The family is indexed by concrete depth and read along slump, so depth picks and blends the
// curves.
float fluidPressureFactorM(float concreteDepthFt, float slumpIn)
{
    return readCurveFamily(kConcreteDepthsFt, kSlumpsIn, kFluidPressureFactors, concreteDepthFt, slumpIn);
}

float smoothSocketAlpha(float normalStressOverPa, float quPsf)
{
    return readCurveFamily(kNormalStressOverPa, kAlphaQuPsf, kAlphaFactors, normalStressOverPa, quPsf);
}

float smoothSocketSofteningN(float modulusOverNormalStress, float quOverPa)
{
    return readCurveFamily(kModulusOverNormalStress, kQuOverPa, kSofteningFactors,
                           modulusOverNormalStress, quOverPa);
}

// Only the two smooth-wall conditions count. Every other code, including unknown ones, is treated
// as rough.
bool isSmoothSocketWall(int interfaceCondition)
{
    return interfaceCondition == kSmoothWallClosedJoints || interfaceCondition == kSmoothWallOpenJoints;
}

bool hasOpenJoints(int interfaceCondition)
{
    return interfaceCondition == kRoughWallOpenJoints || interfaceCondition == kSmoothWallOpenJoints;
}

// Accumulates and returns the mean including this sample. Samples of 1000 and 3000 tsf return 1000
// and then 2000.
float RunningModulusMean::add(float coreModulusTsf)
{
    sampleSumTsf += coreModulusTsf;
    ++sampleCount;
    return sampleSumTsf / static_cast<float>(sampleCount);
}

std::string_view weakRockGuardNote(WeakRockGuard guard)
{
    switch (guard) {
    case WeakRockGuard::ZeroSocketDiameter:
        return "     WEAK ROCK: SOCKET DIAMETER OF ZERO REPLACED BY THE STEM DIAMETER";
    case WeakRockGuard::ZeroSocketLength:
        return "     WEAK ROCK: SOCKET LENGTH OF ZERO REPLACED BY 1.0 FT";
    case WeakRockGuard::NormalStressOverQu:
        return "     WEAK ROCK: SIGMA-N/qu ABOVE 1.0 (ROUGH SOCKET) REPLACED BY 1.0";
    case WeakRockGuard::ZeroNormalStress:
        return "     WEAK ROCK: NO CONCRETE PRESSURE ON A SMOOTH SOCKET, SIDE RESISTANCE TAKEN AS ZERO";
    case WeakRockGuard::NoStiffnessRatio:
        return "     WEAK ROCK: Ec OR Em IS ZERO, MOBILIZED SIDE AND BASE RESISTANCE TAKEN AS ZERO";
    case WeakRockGuard::NegativeOmega:
        return "     WEAK ROCK: OMEGA NOT ABOVE ZERO (SHORT SOCKET), MOBILIZED SIDE RESISTANCE TAKEN AS ZERO";
    case WeakRockGuard::NonPositiveGamma:
        return "     WEAK ROCK: GAMMA NOT ABOVE ZERO, SIDE RESISTANCE TAKEN AS FULLY MOBILIZED";
    case WeakRockGuard::BaseTermNegative:
        return "     WEAK ROCK: SQRT(L/D) - OMEGA NOT ABOVE ZERO, BASE PRESSURE TAKEN AS ZERO";
    case WeakRockGuard::NoShaftModulus:
        return "     WEAK ROCK: Ec IS ZERO, ELASTIC SHORTENING OF THE SHAFT TAKEN AS ZERO";
    }
    // A value outside the enumerators gives an empty note, which prints as a blank line.
    return {};
}

// ---- socket evaluation ---------------------------------------------------------

WeakRockSocket evaluateWeakRockSocket(const WeakRockSocketInput& in)
{
    WeakRockSocket s;
    const bool smooth = isSmoothSocketWall(in.interfaceCondition);

    // Concrete pressure on the wall: fluid head of fresh concrete to the
    // middle of the socket, reduced by M for low slumps and great depths.
    s.concreteDepthFt = std::min(in.shaftLengthFt - 0.5f * (in.shaftLengthFt - in.rockTopDepthFt),
                                 kMaxConcreteDepthFt);
    // The depth is the middle of the span between the top of rock and the shaft tip, (L + zr)/2.
    // For L = 30 ft and zr = 10 ft it is 20 ft, and it is capped at 40 ft.
    s.fluidPressureFactor = fluidPressureFactorM(s.concreteDepthFt, in.slumpIn);
    // Example: 150 pcf × M 0.85 × 20 ft ≈ 2550 psf.
    s.normalStressPsf = kFreshConcreteUnitWeightPcf * s.fluidPressureFactor * s.concreteDepthFt;

    // Limit side resistance: 0.5·qu on a rough wall; α·qu·tan φrc/tan 30° on a
    // smooth one.
    s.alpha = smoothSocketAlpha(s.normalStressPsf / kAtmosphericPressureRockPsf, in.quPsf);
    // α is read for every wall but only enters the smooth-wall limit. The ratio of tangents scales
    // the chart value from 30° to the entered interface angle.
    if (smooth) {
        s.faPsf = s.alpha * in.quPsf * std::tan(degreesToRadians(in.interfaceFrictionDeg)) /
                  std::tan(kReferenceFrictionAngleRad);
    } else {
        s.faPsf = 0.5f * in.quPsf;
    }

    // Jointing: Em/Ei from the RQD, fmax reduced accordingly.
    s.modulusRatio = hasOpenJoints(in.interfaceCondition) ? modulusRatioOpenJoints(in.rqdPercent)
                                                          : modulusRatioClosedJoints(in.rqdPercent);
    // Open joints read the lower Em/Ei curve. The same ratio sets both the side reduction and the
    // rock mass modulus below.
    s.jointReduction = jointingSideReduction(s.modulusRatio);
    s.fmaxPsf = s.faPsf * s.jointReduction;
    // Em follows the running mean of core moduli, not this point's sample alone.
    s.rockMassModulusTsf = s.modulusRatio * in.meanCoreModulusTsf;

    // The zeroing of fmax is held back to the end, so K and Kf are still computed from the
    // unreduced fmax before side resistance is set to zero.
    bool noSideFromNormalStress = false;
    if (smooth) {
        if (s.normalStressPsf > 0.0f) {
            // Em is taken from tsf to psf so that Em/σn is dimensionless, and qu is scaled by
            // atmospheric pressure.
            s.n = smoothSocketSofteningN(s.rockMassModulusTsf * kLbPerTon / s.normalStressPsf,
                                         in.quPsf / kAtmosphericPressureRockPsf);
        } else {
            // Without wall pressure a smooth wall carries no friction.
            addGuard(s.guards, WeakRockGuard::ZeroNormalStress);
            noSideFromNormalStress = true;
        }
    } else if (in.quPsf > 0.0f) {
        // On a rough wall with qu ≤ 0, n is not set here.
        s.n = s.normalStressPsf / in.quPsf;
        if (s.n > 1.0f) {
            // The mobilisation hyperbola runs from n up to 1; beyond 1 it has a pole.
            addGuard(s.guards, WeakRockGuard::NormalStressOverQu);
            s.n = 1.0f;
        }
    }

    // Side and base load-transfer factors Ω and Γ of the elastic socket.
    const bool geometry = in.socketDiameterFt > 0.0f && in.socketLengthFt > 0.0f;
    // Without both a positive diameter and a positive length, L/D is zero and the early return
    // below skips Ω and Γ.
    s.socketRatio = geometry ? in.socketLengthFt / in.socketDiameterFt : 0.0f;
    const bool stiffness = s.rockMassModulusTsf > 0.0f && in.shaftModulusTsf > 0.0f;
    // Ec/Em is stored whenever Em is positive, even with Ec zero, because weakRockPoint checks its
    // range from this value.
    if (s.rockMassModulusTsf > 0.0f)
        s.stiffnessRatio = in.shaftModulusTsf / s.rockMassModulusTsf;
    // The early return leaves Ω and Γ unset and zeroes K, Kf and the base pressure. A missing
    // geometry alone adds no guard.
    if (!stiffness || !geometry) {
        if (!stiffness)
            addGuard(s.guards, WeakRockGuard::NoStiffnessRatio);
        s.k = 0.0f;
        s.kf = 0.0f;
        s.basePressurePsf = 0.0f;
        if (noSideFromNormalStress)
            s.fmaxPsf = 0.0f;
        return s;
    }
    const float rootR = std::sqrt(s.socketRatio);
    const float logStiffness = std::log10(s.stiffnessRatio);
    // Example with L/D = 4 and Ec/Em = 100: Ω = 2.28 − 0.1 − 0.44 = 1.74 and Γ = 0.74 − 0.3 + 0.13
    // = 0.57.
    s.omega = 1.14f * rootR - 0.05f * (rootR - 1.0f) * logStiffness - 0.44f;
    s.gamma = 0.37f * rootR - 0.15f * (rootR - 1.0f) * logStiffness + 0.13f;

    // Side: elastic ratio K = Em·Ω·wt/(Ls·π·Γ·fmax), then Kf.
    if (s.fmaxPsf <= 0.0f) {
        s.k = 0.0f;
        s.kf = 0.0f;
    } else if (s.gamma <= 0.0f) {
        // Γ is tested before Ω, so a socket with both non-positive records only this guard and is
        // treated as fully mobilised.
        addGuard(s.guards, WeakRockGuard::NonPositiveGamma);
        s.k = 0.0f;
        s.kf = 1.0f;
    } else if (s.omega <= 0.0f) {
        addGuard(s.guards, WeakRockGuard::NegativeOmega);
        s.k = 0.0f;
        s.kf = 0.0f;
    } else {
        // The units cancel: psf·ft over ft·psf. A larger top movement raises K linearly, and Kf
        // then grows more slowly above n.
        s.k = (s.rockMassModulusTsf * kLbPerTon * s.omega) /
              (in.socketLengthFt * kPiRock * s.gamma * s.fmaxPsf) * in.topMovementFt;
        s.kf = mobilisedSideFraction(s.k, s.n);
    }
    // The wall has no pressure, so the side resistance is zeroed after K and Kf were found.
    if (noSideFromNormalStress)
        s.fmaxPsf = 0.0f;

    // The elastic pressure is capped at 2.5·qu, then floored at zero, so a negative qu cannot turn
    // the limit negative.
    s.basePressurePsf = std::min(elasticBasePressurePsf(in, s), kMaxBasePressureOverQu * in.quPsf);
    s.basePressurePsf = std::max(s.basePressurePsf, 0.0f);
    return s;
}

// ---- socket geometry -------------------------------------------------------------------

bool isSocketRock(int soilType)
{
    // Only these two soil types start or extend a socket. Every other type is passed over when
    // searching for the top of rock.
    return soilType == kWeakRock || soilType == kStrongRockSideAndBase;
}

float rockTopDepthFt(std::span<const RockSocketLayer> layers)
{
    // Takes the first socket-rock layer in list order, and 0 when the list holds none.
    for (const RockSocketLayer& layer : layers) {
        if (isSocketRock(layer.soilType))
            return layer.topDepthFt;
    }
    return 0.0f;
}

// ---- point routine ---------------------------------------------------------------------

WeakRockPointResult weakRockPoint(const WeakRockPointInput& in, RunningModulusMean& mean)
{
    WeakRockPointResult r;

    // Top of rock and socket length: the socket runs from the top of the first
    // rock layer down to the point; it is never shorter than the socket
    // diameter stored for the layer that holds the point.
    const bool layerKnown = in.layerIndex >= 0 && static_cast<std::size_t>(in.layerIndex) < in.layers.size();
    // An index outside the list puts the layer top at 0, so the point depth becomes the depth
    // within the layer.
    const float layerTopFt = layerKnown ? in.layers[static_cast<std::size_t>(in.layerIndex)].topDepthFt : 0.0f;
    const float pointDepthFt = layerTopFt + in.depthInLayerFt;
    r.rockTopDepthFt = rockTopDepthFt(in.layers);
    // Negative when the point lies above the top of rock.
    r.socketLengthFt = pointDepthFt - r.rockTopDepthFt;
    // The length is raised to the stored bottom socket diameter of the first rock layer reaching
    // to or below the point.
    for (const RockSocketLayer& layer : in.layers) {
        if (isSocketRock(layer.soilType) && pointDepthFt <= layer.bottomDepthFt) {
            r.socketLengthFt = std::max(r.socketLengthFt, layer.bottomSocketDiameterFt);
            break;
        }
    }
    // A negative length becomes 1 ft without a guard. Only an exact zero is noted.
    if (r.socketLengthFt < 0.0f) {
        r.socketLengthFt = kFallbackSocketLengthFt;
    } else if (r.socketLengthFt == 0.0f) {
        addGuard(r.guards, WeakRockGuard::ZeroSocketLength);
        r.socketLengthFt = kFallbackSocketLengthFt;
    }
    // Measured to the shaft tip rather than to the point, it serves only the lower L/D check.
    r.shaftSocketLengthFt = in.shaftLengthFt - r.rockTopDepthFt;

    r.socketDiameterFt = socketDiameterAt(in.values.socketDiameterFt, in.diameterRatio,
                                          in.stemDiameterFt, r.guards);
    const float d = r.socketDiameterFt;

    WeakRockSocketInput socketIn;
    socketIn.socketDiameterFt = d;
    socketIn.socketLengthFt = r.socketLengthFt;
    socketIn.rockTopDepthFt = r.rockTopDepthFt;
    socketIn.shaftLengthFt = in.shaftLengthFt;
    socketIn.slumpIn = in.values.slumpIn;
    socketIn.rqdPercent = in.values.rqdPercent;
    socketIn.quPsf = in.values.quPsf;
    socketIn.interfaceFrictionDeg = in.values.interfaceFrictionDeg;
    socketIn.interfaceCondition = in.values.interfaceCondition;
    // Each point adds its own core modulus to the shared mean before the socket is evaluated.
    socketIn.meanCoreModulusTsf = mean.add(in.values.coreModulusTsf);
    socketIn.shaftModulusTsf = in.shaftModulusTsf;
    // Top movement is 5 % of the diameter, for example 0.15 ft for d = 3 ft.
    socketIn.topMovementFt = kPointMovementOverDiameter * d;
    r.socket = evaluateWeakRockSocket(socketIn);
    appendGuards(r.guards, r.socket.guards);

    // Range of the model.
    if (d > 0.0f) {
        // The lower L/D bound is checked on the shaft's full socket and the upper bound on the
        // point's socket. Both add a LengthOverDiameter warning with the offending ratio.
        if (r.shaftSocketLengthFt / d <= kMinSocketLengthOverDiameter)
            r.warnings.push_back({WeakRockWarningKind::LengthOverDiameter, r.shaftSocketLengthFt / d});
        if (r.socketLengthFt / d > kMaxSocketLengthOverDiameter)
            r.warnings.push_back({WeakRockWarningKind::LengthOverDiameter, r.socketLengthFt / d});
    }
    // Ec/Em is checked only when Em is positive, because only then was the ratio computed.
    if (r.socket.rockMassModulusTsf > 0.0f &&
        (r.socket.stiffnessRatio < kMinStiffnessRatio || r.socket.stiffnessRatio > kMaxStiffnessRatio))
        r.warnings.push_back({WeakRockWarningKind::ModulusRatio, r.socket.stiffnessRatio});
    if (d < kMinSocketDiameterFt)
        r.warnings.push_back({WeakRockWarningKind::Diameter, d});

    // Example: d = 3 ft and qb = 20,000 psf give 0.7854·9·20,000/2000 ≈ 70.7 tons.
    r.baseResistanceTons = kQuarterPi * d * d * r.socket.basePressurePsf / kLbPerTon;
    // A smooth wall reports the full reduced limit fmax. A rough wall reports fmax scaled by the
    // mobilised fraction Kf.
    r.unitSidePsf = isSmoothSocketWall(in.values.interfaceCondition) ? r.socket.fmaxPsf
                                                                     : r.socket.fmaxPsf * r.socket.kf;
    return r;
}

void writeWeakRockWarnings(const std::vector<WeakRockWarning>& warnings, OutputStreams& out)
{
    // Each warning becomes its own block: a title, a dashed rule, the value, the admissible range,
    // then two blank lines.
    for (const WeakRockWarning& w : warnings) {
        out.toNotesThenReport([&](FixedFormatWriter& to) {
            to.blanks(21).text("ERROR MESSAGE").blanks(16).endl();
            to.blanks(3).text(std::string(60, '-')).endl();
            switch (w.kind) {
            case WeakRockWarningKind::Diameter:
                to.text("                         Diameter (FT) = ").f(w.value, 9, 2).endl();
                to.line("     SOCKET DIAMETER SHOULD BE GREATER THAN 0.5 m or 1.64 ft");
                to.line("     AND LESS THAN 1.53 m or 5 ft.");
                break;
            case WeakRockWarningKind::ModulusRatio:
                to.text("                         Ec/Em = ").f(w.value, 9, 2).endl();
                to.line("     Ec/Em SHOULD BE GREATER THAN 10.0 AND LESS THAN 500.0");
                break;
            case WeakRockWarningKind::LengthOverDiameter:
                to.text("                SOCKET LENGTH/SOCKET DIAMETER = ").f(w.value, 9, 2).endl();
                to.line("     L/D SHOULD BE GREATER THAN 2.0 AND LESS THAN 20.0");
                break;
            }
            to.blankLines(2);
        });
    }
}

void writeWeakRockGuardNotes(const std::vector<WeakRockGuard>& guards, OutputStreams& out)
{
    // Guards are unique because addGuard de-duplicates them, so each note appears once.
    for (WeakRockGuard g : guards)
        out.notes.line(weakRockGuardNote(g));
}

// ---- load-settlement routine --------------------------------------------------------

float weakRockRelativeMovement(int row)
{
    // Rows 13 to 15 are fixed movement/diameter ratios. Every other row is geometric, for example
    // row 1 → 0.00009 and row 12 → 0.00009·1.5¹¹ ≈ 0.0078.
    switch (row) {
    case 13: return 0.0125f;
    case 14: return 0.025f;
    case 15: return 0.05f;
    default: return 0.00009f * std::pow(1.5f, static_cast<float>(row - 1));
    }
}

WeakRockSettlement weakRockSettlement(const WeakRockSettlementInput& in, RunningModulusMean& mean)
{
    WeakRockSettlement out;
    out.rockTopDepthFt = rockTopDepthFt(in.layers);
    // The curve's socket runs from the top of rock to the shaft tip, unlike the point routine. A
    // zero or negative length is noted and becomes 1 ft.
    out.socketLengthFt = in.shaftLengthFt - out.rockTopDepthFt;
    if (out.socketLengthFt <= 0.0f) {
        addGuard(out.guards, WeakRockGuard::ZeroSocketLength);
        out.socketLengthFt = kFallbackSocketLengthFt;
    }
    out.socketDiameterFt = socketDiameterAt(in.tipValues.socketDiameterFt, in.diameterRatio,
                                            in.stemDiameterFt, out.guards);
    const float d = out.socketDiameterFt;
    const float zr = out.rockTopDepthFt;

    // Elastic shortening of the shaft between the head and the top of rock.
    const float areaSqIn = d * d * kQuarterPi * kSqInPerSqFt;
    // Ec goes from tsf to psi: tsf × 2000 / 144.
    const float ecPsi = in.shaftModulusTsf * kLbPerTon / kSqInPerSqFt;
    if (ecPsi <= 0.0f)
        addGuard(out.guards, WeakRockGuard::NoShaftModulus);

    // Each row takes a larger movement, reads its socket movement from d and re-evaluates the
    // whole socket.
    for (int k = 1; k <= kLoadSettlementRows; ++k) {
        WeakRockSettlementRow& row = out.rows[static_cast<std::size_t>(k - 1)];
        row.relativeMovement = weakRockRelativeMovement(k);
        row.socketMovementFt = row.relativeMovement * d;

        WeakRockSocketInput socketIn;
        socketIn.socketDiameterFt = d;
        socketIn.socketLengthFt = out.socketLengthFt;
        socketIn.rockTopDepthFt = zr;
        socketIn.shaftLengthFt = in.shaftLengthFt;
        socketIn.slumpIn = in.tipValues.slumpIn;
        socketIn.rqdPercent = in.tipValues.rqdPercent;
        socketIn.quPsf = in.tipValues.quPsf;
        socketIn.interfaceFrictionDeg = in.tipValues.interfaceFrictionDeg;
        socketIn.interfaceCondition = in.tipValues.interfaceCondition;
        // Every row adds the tip's core modulus to the shared mean once more, so later rows use a
        // mean weighted further towards the tip value.
        socketIn.meanCoreModulusTsf = mean.add(in.tipValues.coreModulusTsf);
        socketIn.shaftModulusTsf = in.shaftModulusTsf;
        socketIn.topMovementFt = row.socketMovementFt;
        row.socket = evaluateWeakRockSocket(socketIn);
        appendGuards(out.guards, row.socket.guards);

        const float fs = row.socket.fmaxPsf * row.socket.kf;
        // Side load is the rock socket's share plus the side resistance above rock, in lb, capped
        // at the ultimate side resistance.
        row.sideLoadLb = std::min(fs * kPiRock * d * out.socketLengthFt + kLbPerTon * in.sideAboveRockTons,
                                  kLbPerTon * in.ultimateSideTons);
        row.baseLoadLb = kQuarterPi * d * d * row.socket.basePressurePsf;
        const float topLoadTons = (row.sideLoadLb + row.baseLoadLb) / kLbPerTon;

        // Shortening is P·L/(E·A) over the shaft down to the top of rock. It is skipped when Ec or
        // the area is not positive.
        if (ecPsi > 0.0f && areaSqIn > 0.0f)
            row.shorteningIn = topLoadTons * kLbPerTon * zr * kInPerFt / ecPsi / areaSqIn;
        // SI gives movement in m, converting socket movement from ft and shortening from in, and
        // load in kN. English gives in and tons.
        if (in.si) {
            row.topMovement = row.socketMovementFt / kFtPerM + row.shorteningIn * kMPerIn;
            row.topLoad = topLoadTons * kKnPerTon;
        } else {
            row.topMovement = row.socketMovementFt * kInPerFt + row.shorteningIn;
            row.topLoad = topLoadTons;
        }
    }
    return out;
}

void writeLoadSettlementHeading(FixedFormatWriter& report)
{
    // Two blank lines, the title, then a dashed underline, all in the report stream.
    report.blankLines(2);
    report.blanks(15).text("       LOAD SETTLEMENT RELATIONSHIP      ").endl();
    report.blanks(15).text(std::string(42, '-')).blanks(3).endl();
}

// ---- the routines on the problem model --------------------------------------------

float layerValueAt(BoundaryPair value, float dzFt, float thicknessFt)
{
    // A zero or negative thickness returns the top value and avoids dividing by zero.
    if (thicknessFt <= 0.0f)
        return value.top;
    // Linear in depth within the layer and not clamped, so a dz outside the layer extrapolates.
    // Top 10, bottom 20, dz 2.5 in a 10 ft layer gives 12.5.
    return value.top + (value.bottom - value.top) * dzFt / thicknessFt;
}

std::vector<RockSocketLayer> rockSocketLayers(const ProblemModel& model)
{
    std::vector<RockSocketLayer> layers;
    // Layers are taken from the file in order 1..layerCount, each keeping only the bottom value of
    // its socket diameter.
    for (int k = 1; k <= model.layerCount; ++k) {
        const Layer& layer = model.fileLayer(k);
        layers.push_back({layer.soilType, layer.topDepthFt, layer.bottomDepthFt, layer.socketDiameterFt.bottom});
    }
    return layers;
}

namespace {


WeakRockPointValues weakRockValuesAt(const ProblemModel& model, const Layer& layer, float dzFt)
{
    const float h = layer.bottomDepthFt - layer.topDepthFt;
    WeakRockPointValues v;
    v.socketDiameterFt = layerValueAt(layer.socketDiameterFt, dzFt, h);
    v.slumpIn = layerValueAt(layer.concreteSlump, dzFt, h);
    // SI slump is given in m and converted to in: 0.175 m → 175 mm → 6.89 in.
    if (model.isSI())
        v.slumpIn = v.slumpIn * kMmPerM / kMmPerIn;
    v.rqdPercent = layerValueAt(layer.rqdPercent, dzFt, h);
    v.quPsf = layerValueAt(layer.rockQuPsf, dzFt, h);
    v.interfaceFrictionDeg = layerValueAt(layer.interfaceFrictionAngleDeg, dzFt, h);
    v.coreModulusTsf = layerValueAt(layer.elasticModulusTsf, dzFt, h);
    // The interface condition is an integer code stored as a float, read at the top of the layer
    // and rounded.
    v.interfaceCondition = static_cast<int>(std::lround(layer.interfaceCondition.top));
    return v;
}

RunningModulusMean modulusMeanOf(const ProblemModel& model)
{
    // The running mean lives in the model between calls. Each routine loads it here, advances it
    // and stores it back.
    return {model.weakRockModulusSamples, model.weakRockModulusSumTsf};
}

void storeModulusMean(ProblemModel& model, const RunningModulusMean& mean)
{
    model.weakRockModulusSamples = mean.sampleCount;
    model.weakRockModulusSumTsf = mean.sampleSumTsf;
}

} // namespace

void resetWeakRockModulusMean(ProblemModel& model)
{
    // Clears the sample count and sum, so the next evaluation starts a fresh mean.
    storeModulusMean(model, RunningModulusMean{});
}

WeakRockPointResult weakRockPointOnModel(ProblemModel& model, const WeakRockStep& step, OutputStreams& out)
{
    const std::vector<RockSocketLayer> layers = rockSocketLayers(model);
    WeakRockPointInput in;
    in.layers = layers;
    in.layerIndex = step.layerEntry - 2;    // entry 2 holds the first layer of the file
    in.depthInLayerFt = step.dzFt;
    // Values come from the model's layer entry itself, while the geometry uses the shifted index
    // into the file-layer list.
    in.values = weakRockValuesAt(model, model.layers.at(step.layerEntry), step.dzFt);
    in.shaftLengthFt = step.shaftLengthFt;
    in.diameterRatio = step.diameterRatio;
    in.stemDiameterFt = step.stemDiameterFt;
    in.shaftModulusTsf = model.ecTsf;

    // Load, evaluate, store back: skipping the store would drop this point's sample from later
    // means.
    RunningModulusMean mean = modulusMeanOf(model);
    WeakRockPointResult r = weakRockPoint(in, mean);
    storeModulusMean(model, mean);
    // Range warnings are written before the guard notes.
    writeWeakRockWarnings(r.warnings, out);
    writeWeakRockGuardNotes(r.guards, out);
    return r;
}

WeakRockSettlement weakRockSettlementOnModel(ProblemModel& model, const RockTipShaft& shaft, OutputStreams& out)
{
    const std::vector<RockSocketLayer> layers = rockSocketLayers(model);
    const Layer& tip = model.layers.at(shaft.tipLayerEntry);
    WeakRockSettlementInput in;
    in.layers = layers;
    // The tip values are read at the shaft tip's depth within the tip layer.
    in.tipValues = weakRockValuesAt(model, tip, shaft.shaftLengthFt - tip.topDepthFt);
    in.shaftLengthFt = shaft.shaftLengthFt;
    in.diameterRatio = shaft.diameterRatio;
    in.stemDiameterFt = shaft.stemDiameterFt;
    in.shaftModulusTsf = model.ecTsf;
    in.sideAboveRockTons = shaft.sideAboveRockTons;
    in.ultimateSideTons = shaft.ultimateSideTons;
    in.si = model.isSI();

    RunningModulusMean mean = modulusMeanOf(model);
    WeakRockSettlement s = weakRockSettlement(in, mean);
    storeModulusMean(model, mean);

    // Each curve row is copied into the model's rock load-settlement array with zero tip movement.
    // That array must hold at least as many rows as the curve.
    for (std::size_t k = 0; k < s.rows.size(); ++k) {
        LoadSettlementPoint& p = model.rockLoadSettlement()[k];
        p.topLoad = s.rows[k].topLoad;
        p.topMovement = s.rows[k].topMovement;
        p.tipMovement = 0.0f;
    }
    writeLoadSettlementHeading(out.report);
    writeWeakRockGuardNotes(s.guards, out);
    return s;
}

} // namespace dravik::engine
