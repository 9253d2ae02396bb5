/*
 * Scales the normalized ratio tables into t-z and q-w curves, and builds and reads the depth
 * profiles of maximum unit load transfer those curves are scaled by. A profile comes either from
 * the layer list (two points per layer) or from the per-step walk (surface point, then one point
 * per step). Both are read at a depth by finding the first point after the first that lies deeper,
 * in stored order, and interpolating towards it. DepthProfileReader finds that point by binary
 * search for many depths, while the free functions scan.
 */
#include "engine/tz_curves.h"

#include "engine/units.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace dravik::engine {

namespace {


using Ratios = std::array<float, kCurvePointCount>;

// Movement of t-z point k as a fraction of the stem diameter. Clay reaches its
// residual value at 2 % of the diameter; sand keeps its last value out to 10 %.
constexpr Ratios kClayMovementRatios{0.0f, 0.001f, 0.002f, 0.003f, 0.005f,
                                     0.006f, 0.008f, 0.012f, 0.016f, 0.02f};
// The tables are shared by every curve number; only the value ratios differ. For a 36 in stem the
// last sand point lies at 3.6 in, the last clay point at 0.72 in.
constexpr Ratios kSandMovementRatios{0.0f, 0.001f, 0.002f, 0.003f, 0.005f,
                                     0.006f, 0.008f, 0.012f, 0.016f, 0.1f};

// Mobilized fraction of the maximum side load transfer (O'Neill and Reese
// 1999), by curve number 1 (trend), 2 (upper bound) and 3 (lower bound).
constexpr std::array<Ratios, 3> kClayTransferRatios{{
    {0.0f, 0.51f, 0.72f, 0.9f, 0.925f, 0.945f, 0.955f, 0.925f, 0.9f, 0.835f},
    {0.0f, 0.74f, 0.92f, 0.97f, 1.01f, 1.02f, 1.02f, 1.0f, 0.96f, 0.92f},
    {0.0f, 0.29f, 0.52f, 0.7f, 0.84f, 0.87f, 0.89f, 0.85f, 0.8f, 0.75f},
}};
constexpr std::array<Ratios, 3> kSandTransferRatios{{
    {0.0f, 0.335f, 0.58f, 0.72f, 0.86f, 0.91f, 0.95f, 0.965f, 0.96f, 0.95f},
    {0.0f, 0.45f, 0.76f, 0.9f, 0.98f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f},
    {0.0f, 0.22f, 0.4f, 0.54f, 0.74f, 0.82f, 0.9f, 0.93f, 0.92f, 0.9f},
}};

// Tip movement as a fraction of the tip diameter, for both soils.
constexpr Ratios kTipMovementRatios{0.0f, 0.005f, 0.01f, 0.015f, 0.025f,
                                    0.03f, 0.04f, 0.05f, 0.07f, 0.1f};

// Mobilized fraction of the ultimate base resistance.
constexpr std::array<Ratios, 3> kSandTipLoadRatios{{
    {0.0f, 0.175f, 0.345f, 0.485f, 0.64f, 0.73f, 0.88f, 1.015f, 1.195f, 1.46f},
    {0.0f, 0.25f, 0.48f, 0.67f, 0.76f, 0.84f, 0.96f, 1.08f, 1.28f, 1.61f},
    {0.0f, 0.1f, 0.21f, 0.3f, 0.52f, 0.62f, 0.8f, 0.95f, 1.11f, 1.32f},
}};
constexpr std::array<Ratios, 3> kClayTipLoadRatios{{
    {0.0f, 0.395f, 0.56f, 0.7f, 0.865f, 0.9f, 0.95f, 0.97f, 0.98f, 0.991f},
    {0.0f, 0.59f, 0.75f, 0.86f, 0.96f, 0.98f, 0.995f, 0.995f, 0.994f, 0.992f},
    {0.0f, 0.2f, 0.37f, 0.54f, 0.77f, 0.82f, 0.9f, 0.94f, 0.97f, 0.99f},
}};

// Types 8 and 9 appear in both tip tests of qwCurve: they take the clay-tip range check and the
// sand-tip ratios.
constexpr int kSandType = 1;
constexpr int kClayType = 2;
constexpr int kShaleType = 3;
constexpr int kGravellySandType = 8;
constexpr int kGravelType = 9;

// Out-of-range curve numbers are clamped, not rejected: 0 reads the trend row (index 0) and 5
// reads the lower-bound row (index 2).
std::size_t curveIndex(int curveNumber)
{
    return static_cast<std::size_t>(std::clamp(curveNumber, kTrendCurve, kLowerBoundCurve) - 1);
}

// Scales both coordinates point by point. For example, clay trend point 2 with a 36 in stem and 10
// psi maximum becomes (0.072 in, 7.2 psi).
TransferCurve scaledCurve(const Ratios& movement, const Ratios& value, float movementScale,
                          float valueScale)
{
    TransferCurve curve{};
    for (std::size_t k = 0; k < curve.size(); ++k)
        curve[k] = {movement[k] * movementScale, value[k] * valueScale};
    return curve;
}

// Straight line through two profile points, read at z. Two points at the same
// depth, or in the wrong order, give the mean of their values.
float lineThrough(const ProfilePoint& upper, const ProfilePoint& lower, float depthIn)
{
    // The negated comparison also sends a NaN depth to the mean instead of a division.
    if (!(lower.depthIn > upper.depthIn))
        return 0.5f * (upper.transferPsi + lower.transferPsi);
    // Also extrapolates past either point, which the layer-list reach relies on. For upper (120,
    // 5), lower (240, 8) and z = 180 it gives 5 + 60 × 3 / 120 = 6.5 psi.
    return upper.transferPsi + (depthIn - upper.depthIn) * (lower.transferPsi - upper.transferPsi) /
                                   (lower.depthIn - upper.depthIn);
}

}  // namespace

std::vector<ProfilePoint> layerListProfile(std::span<const TzLayer> layers)
{
    std::vector<ProfilePoint> profile;
    profile.reserve(2 * layers.size());
    for (const TzLayer& layer : layers) {
        profile.push_back({layer.firstStepDepthFt * kInPerFt,
                           layer.firstStepUnitSideTsf * kPsiPerTsf});
        profile.push_back({layer.lastStepDepthFt * kInPerFt,
                           layer.lastStepUnitSideTsf * kPsiPerTsf});
    }
    return profile;
}

std::vector<ProfilePoint> sideResistanceDepthProfile(std::span<const SideStep> steps)
{
    std::vector<ProfilePoint> profile;
    profile.reserve(steps.size() + 1);
    // The surface point lets depths above the first step interpolate up from zero transfer.
    profile.push_back({0.0f, 0.0f});
    for (const SideStep& step : steps)
        profile.push_back({step.depthFt * kInPerFt, step.unitSideTsf * kPsiPerTsf});
    return profile;
}

float deepestProfileDepthIn(std::span<const ProfilePoint> profile)
{
    // Starting at zero means an empty profile, or one with only negative depths, reports 0.
    float deepest = 0.0f;
    for (const ProfilePoint& p : profile)
        deepest = std::max(deepest, p.depthIn);
    return deepest;
}

LayerListTransfer maxTransferFromLayerList(std::span<const ProfilePoint> profile, float depthIn)
{
    // Fewer than two points cannot form a line, so every depth counts as beyond the profile.
    if (profile.size() < 2)
        return {0.0f, true};
    for (std::size_t k = 1; k < profile.size(); ++k)
        if (profile[k].depthIn > depthIn)
            return {lineThrough(profile[k - 1], profile[k], depthIn), false};
    // At or below the deepest point: within reach, extend the last two points.
    if (depthIn - deepestProfileDepthIn(profile) >= kProfileReachIn)
        return {0.0f, true};
    const std::size_t last = profile.size() - 1;
    return {lineThrough(profile[last - 1], profile[last], depthIn), false};
}

float maxTransferFromDepthProfile(std::span<const ProfilePoint> profile, float depthIn)
{
    // A single point skips the loop and returns its own value at every depth.
    if (profile.empty())
        return 0.0f;
    for (std::size_t k = 1; k < profile.size(); ++k)
        if (profile[k].depthIn > depthIn)
            return lineThrough(profile[k - 1], profile[k], depthIn);
    // Unlike the layer-list reading, this holds the last value flat instead of extrapolating.
    return profile.back().transferPsi;
}

DepthProfileReader::DepthProfileReader(std::span<const ProfilePoint> profile)
    : profile_(profile), deepestIn_(deepestProfileDepthIn(profile))
{
    if (profile.size() < 2)
        return;
    // One entry per point after the first. As a running maximum it never decreases, which
    // upper_bound requires.
    deepestFromSecond_.resize(profile.size() - 1);
    float deepest = -std::numeric_limits<float>::infinity();
    for (std::size_t k = 1; k < profile.size(); ++k)
        deepestFromSecond_[k - 1] = deepest = std::max(deepest, profile[k].depthIn);
}

std::size_t DepthProfileReader::firstDeeperPoint(float depthIn) const
{
    // The running maximum first exceeds the depth exactly at the first deeper point, so
    // upper_bound finds the same point as the scan. The +1 restores the skipped first point.
    const auto first = std::upper_bound(deepestFromSecond_.begin(), deepestFromSecond_.end(), depthIn);
    return static_cast<std::size_t>(first - deepestFromSecond_.begin()) + 1;
}

float DepthProfileReader::maxTransferAt(float depthIn) const
{
    if (profile_.empty())
        return 0.0f;
    const std::size_t k = firstDeeperPoint(depthIn);
    // No point is deeper, matching the fallback in maxTransferFromDepthProfile.
    if (k >= profile_.size())
        return profile_.back().transferPsi;
    return lineThrough(profile_[k - 1], profile_[k], depthIn);
}

LayerListTransfer DepthProfileReader::layerListTransferAt(float depthIn) const
{
    if (profile_.size() < 2)
        return {0.0f, true};
    if (const std::size_t k = firstDeeperPoint(depthIn); k < profile_.size())
        return {lineThrough(profile_[k - 1], profile_[k], depthIn), false};
    // At or below the deepest point: within reach, extend the last two points.
    if (depthIn - deepestIn_ >= kProfileReachIn)
        return {0.0f, true};
    const std::size_t last = profile_.size() - 1;
    return {lineThrough(profile_[last - 1], profile_[last], depthIn), false};
}

bool hasOrderedMovements(const TransferCurve& curve)
{
    for (std::size_t k = 0; k < curve.size(); ++k) {
        // A NaN or infinite movement counts as unordered.
        if (!std::isfinite(curve[k].movementIn))
            return false;
        if (k > 0 && curve[k].movementIn < curve[k - 1].movementIn)
            return false;
    }
    return true;
}

float flatFromMovementIn(const TransferCurve& curve)
{
    // Infinity tells the solver the curve never becomes flat, so it never takes the plateau
    // shortcut.
    return hasOrderedMovements(curve) ? flatFromMovementOfOrderedCurveIn(curve)
                                      : std::numeric_limits<float>::infinity();
}

TransferCurve tzCurve(int soilType, int curveNumber, float stemDiameterIn, float tmaxPsi)
{
    const std::size_t c = curveIndex(curveNumber);
    // Only type 1 uses the sand curves; every other type, including 8 and 9, takes the clay
    // curves.
    if (soilType == kSandType)
        return scaledCurve(kSandMovementRatios, kSandTransferRatios[c], stemDiameterIn, tmaxPsi);
    return scaledCurve(kClayMovementRatios, kClayTransferRatios[c], stemDiameterIn, tmaxPsi);
}

TipCurve qwCurve(const TipCurveInput& in)
{
    const std::size_t c = curveIndex(in.curveNumber);
    const bool clayTipStep = in.tipSoilType == kClayType || in.tipSoilType == kShaleType ||
                             in.tipSoilType == kGravellySandType || in.tipSoilType == kGravelType;
    // For a 600 in shaft over a layer list reaching 590 in, a clay, shale, gravelly-sand or gravel
    // tip forms no curve. A type 1 sand tip skips this check.
    if (clayTipStep && in.shaftLengthIn > in.deepestProfileDepthIn)
        return {true, {}};
    const bool sandTip = in.tipSoilType == kSandType || in.tipSoilType == kGravellySandType ||
                         in.tipSoilType == kGravelType;
    // Any type that is neither sand nor 8/9 falls to the clay-tip ratios, not only types 2 and 3.
    const Ratios& load = sandTip ? kSandTipLoadRatios[c] : kClayTipLoadRatios[c];
    return {false, scaledCurve(kTipMovementRatios, load, in.tipDiameterIn, in.baseResistanceLb)};
}

}  // namespace dravik::engine
