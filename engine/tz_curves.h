// Load-transfer (t-z) curves along the shaft and the tip load (q-w) curve of
// drilled shafts in sand and clay, scaled from the unit resistances found by
// the capacity analysis.
//
// The normalized curves are the trend, upper-bound and lower-bound curves of
// O'Neill and Reese (1999) for drilled shafts: side load transfer as a fraction
// of its maximum against movement over the stem diameter, and tip load as a
// fraction of the ultimate base resistance against tip movement over the base
// diameter.
//
// Units: depths and movements in inches, unit load transfer in psi, tip loads
// in lb (as the settlement solver works).
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <span>
#include <vector>

namespace dravik::engine {

// Curve numbers of the settlement solver.
inline constexpr int kTrendCurve = 1;       // averaged
inline constexpr int kUpperBoundCurve = 2;
inline constexpr int kLowerBoundCurve = 3;

inline constexpr int kCurvePointCount = 10;

// One point of a curve: movement (in) and load transfer (psi) or tip load (lb).
struct CurvePoint {
    float movementIn = 0.0f;
    float value = 0.0f;
};
using TransferCurve = std::array<CurvePoint, kCurvePointCount>;

// A point of a depth profile of maximum unit load transfer.
struct ProfilePoint {
    float depthIn = 0.0f;
    float transferPsi = 0.0f;
};

// One layer of the t-z layer list: soil type and the walk's first and last step.
struct TzLayer {
    int soilType = 0;
    float firstStepDepthFt = 0.0f;
    float lastStepDepthFt = 0.0f;
    float firstStepUnitSideTsf = 0.0f;
    float lastStepUnitSideTsf = 0.0f;
};

// One one-foot step of the capacity walk: its depth and unit side resistance.
struct SideStep {
    float depthFt = 0.0f;
    float unitSideTsf = 0.0f;
};

// Two points per layer, in layer order: (first-step depth, unit side
// resistance there) and (last-step depth, unit side resistance there).
std::vector<ProfilePoint> layerListProfile(std::span<const TzLayer> layers);

// The per-step depth profile: the ground surface (0, 0), then every step.
std::vector<ProfilePoint> sideResistanceDepthProfile(std::span<const SideStep> steps);

// Depth of the deepest point of a profile (0 for an empty profile).
float deepestProfileDepthIn(std::span<const ProfilePoint> profile);

// Maximum load transfer from the layer-list profile. A depth 0.1 in or more
// below the deepest point lies beyond the strength curve: `beyondProfile` is
// set and tmax is 0.
struct LayerListTransfer {
    float tmaxPsi = 0.0f;
    bool beyondProfile = false;
};
inline constexpr float kProfileReachIn = 0.1f;
LayerListTransfer maxTransferFromLayerList(std::span<const ProfilePoint> profile, float depthIn);

// Maximum load transfer from the per-step depth profile, which starts at the
// ground surface (0, 0); below its last point the last value holds.
float maxTransferFromDepthProfile(std::span<const ProfilePoint> profile, float depthIn);

// The same reading for many depths of one profile. The point a depth reads is
// the first one after the surface point that lies deeper; with the running
// maximum of the depths that is a binary search instead of a scan from the
// surface, and it gives the same point when the depths are out of order.
class DepthProfileReader {
public:
    explicit DepthProfileReader(std::span<const ProfilePoint> profile);
    float maxTransferAt(float depthIn) const;
    // maxTransferFromLayerList for a layer-list profile, found the same way.
    LayerListTransfer layerListTransferAt(float depthIn) const;

private:
    // Index of the first point after the first that lies deeper, or the point count.
    std::size_t firstDeeperPoint(float depthIn) const;

    std::span<const ProfilePoint> profile_;
    std::vector<float> deepestFromSecond_;  // running maximum of depths 1, 2, …
    float deepestIn_ = 0.0f;                // deepestProfileDepthIn
};

// t-z curve of a station: sand (type 1) or clay (every other type), scaled by
// the stem diameter and the station's maximum load transfer.
TransferCurve tzCurve(int soilType, int curveNumber, float stemDiameterIn, float tmaxPsi);

// q-w curve of the tip. Sand tips (type 1) use the sand-tip curve; clay and
// shale tips (2, 3) the clay-tip curve; gravelly sand and gravel (8, 9) pass
// the clay-tip range check and then take the sand-tip curve. The clay-tip
// check fails when the shaft is longer than the deepest point of the layer
// list: no curve is formed.
struct TipCurveInput {
    int tipSoilType = 0;
    int curveNumber = kTrendCurve;
    float tipDiameterIn = 0.0f;        // larger of the stem and base diameters
    float baseResistanceLb = 0.0f;     // ultimate base resistance at the tip
    float shaftLengthIn = 0.0f;
    float deepestProfileDepthIn = 0.0f;
};
struct TipCurve {
    bool beyondProfile = false;
    TransferCurve curve{};
};
TipCurve qwCurve(const TipCurveInput& in);

// Reads a curve at a movement: linear between the points around it; a point
// at exactly that movement, or the last point, gives its own value. Inline:
// the settlement solver reads a curve in every round of every segment.
inline float readCurveAt(const TransferCurve& curve, float movementIn)
{
    for (std::size_t k = 0; k < curve.size(); ++k) {
        if (curve[k].movementIn > movementIn) {
            if (k == 0)
                return curve[0].value;
            const CurvePoint& a = curve[k - 1];
            const CurvePoint& b = curve[k];
            return a.value + (movementIn - a.movementIn) * (b.value - a.value) /
                                 (b.movementIn - a.movementIn);
        }
    }
    return curve.back().value;
}

// True when every movement is a number and none is smaller than the one
// before: the point a reading interpolates towards, the first deeper than
// the movement read, then has every point before it not deeper.
bool hasOrderedMovements(const TransferCurve& curve);

// readCurveAt for a curve with ordered movements, trying first the point
// `next` that a reading nearby found (the first point deeper than that
// movement); `next` is left at this reading's point. A guess is kept only
// when the point before it is not deeper and the point itself is deeper,
// which for ordered movements is the point readCurveAt finds: the value is
// the same, bit for bit. The solver reads one curve at movements that
// change little from round to round, so the guess mostly holds.
inline float readOrderedCurveFrom(const TransferCurve& curve, float movementIn, std::size_t& next)
{
    constexpr std::size_t kNone = kCurvePointCount;  // no point deeper
    std::size_t k = next;
    const bool guessHolds = (k == 0 || curve[k - 1].movementIn <= movementIn) &&
                            (k == kNone || curve[k].movementIn > movementIn);
    if (!guessHolds) {
        k = 0;
        while (k < kNone && !(curve[k].movementIn > movementIn))
            ++k;
        next = k;
    }
    if (k == kNone)
        return curve.back().value;
    if (k == 0)
        return curve[0].value;
    const CurvePoint& a = curve[k - 1];
    const CurvePoint& b = curve[k];
    return a.value + (movementIn - a.movementIn) * (b.value - a.value) / (b.movementIn - a.movementIn);
}

// The movement from which readCurveAt gives one and the same value, bit for
// bit: the first point of the run of equal values that ends the curve (a
// plateau, at least the last point). Between two equal values the
// interpolation adds an exact zero, so every reading from there on is that
// value. Infinity when the movements are not ordered, or the last value is
// not finite or is a negative zero (which the added zero would turn
// positive).
float flatFromMovementIn(const TransferCurve& curve);
// The same for a curve known to have ordered movements, without checking
// them. Inline: the settlement solver asks it of every segment's curve.
inline float flatFromMovementOfOrderedCurveIn(const TransferCurve& curve)
{
    const float last = curve.back().value;
    if (!std::isfinite(last) || (last == 0.0f && std::signbit(last)))
        return std::numeric_limits<float>::infinity();
    std::size_t first = curve.size() - 1;
    while (first > 0 && curve[first - 1].value == last)
        --first;
    return curve[first].movementIn;
}

}  // namespace dravik::engine
