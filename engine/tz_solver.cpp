#include "engine/tz_solver.h"

#include "engine/fixed_format.h"
#include "engine/output_file.h"
#include "engine/output_streams.h"
#include "engine/units.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <string_view>

namespace dravik::engine {

namespace {

constexpr float kThinLayerIn = 0.1f;          // thickness given to a one-step layer
constexpr float kLastStationOffsetIn = 0.01f; // last station just above the layer bottom
constexpr float kFirstStationOffsetIn = 12.01f;  // first station one step below the layer above
constexpr float kDepthToleranceOfLength = 1e-6f; // depths this close (× L) are the same depth

// Assumed tip movements up to 0.5 in; three more follow from the diameter.
constexpr std::array<float, 12> kFixedTipMovementsIn{0.00001f, 0.00005f, 0.0001f, 0.005f,
                                                     0.0075f,  0.01f,    0.025f,  0.05f,
                                                     0.075f,   0.1f,     0.25f,   0.5f};
constexpr std::array<float, 3> kTipMovementDiameterFractions{0.01f, 0.025f, 0.05f};
constexpr float kTipMovementGrowth = 1.25f;

// Axial stiffness AE (lb) along the shaft: the stem down to the top of the
// bell zone, then a straight change to the base area at the tip.
struct AxialStiffness {
    std::array<float, 3> depthIn{};
    std::array<float, 3> aeLb{};

    float at(float z) const
    {
        for (std::size_t k = 1; k < depthIn.size(); ++k) {
            if (depthIn[k] > z) {
                if (!(depthIn[k] > depthIn[k - 1]))
                    return aeLb[k];
                return aeLb[k - 1] + (z - depthIn[k - 1]) * (aeLb[k] - aeLb[k - 1]) /
                                         (depthIn[k] - depthIn[k - 1]);
            }
        }
        return aeLb.back();
    }
};

// The load-transfer curve a segment's middle reads, the same for every tip
// movement and every round of the call: the curves of the station pair
// around the middle, interpolated in depth. When both curves share their
// movement points (same soil group) they are blended once into `blended`;
// otherwise each is read and the readings are interpolated.
struct SegmentCurve {
    // A segment list of default curves is made before each is set in place:
    // a constructor of its own leaves `blended` to setSegmentCurveAt, which
    // writes it on every path, instead of zeroing the whole curve first.
    SegmentCurve() {}  // not "= default", which would zero the whole curve

    TransferCurve blended;
    const TransferCurve* upper = nullptr;  // mixed pair only
    const TransferCurve* lower = nullptr;
    float lowerWeight = 1.0f;
    bool mixed = false;
    bool excluded = false;   // above the ignored top: no load transfer
    bool ordered = false;    // `blended` has ordered movements
    float aeLb = 0.0f;
    // From this middle movement on the transfer no longer changes (see
    // flatFromMovementIn): two readings there are one and the same.
    float flatFromIn = std::numeric_limits<float>::infinity();

    // The transfer at a middle movement between two curves of different movements.
    float mixedTransferAt(float wm) const
    {
        const float up = readCurveAt(*upper, wm);
        return up + lowerWeight * (readCurveAt(*lower, wm) - up);
    }
};

std::vector<TzStation> curveStations(std::span<const TzLayer> layers)
{
    const std::size_t n = layers.size();
    std::vector<float> top(n), bottom(n);
    for (std::size_t i = 0; i < n; ++i) {
        top[i] = layers[i].firstStepDepthFt * kInPerFt;
        bottom[i] = layers[i].lastStepDepthFt * kInPerFt;
        if (bottom[i] - top[i] < 1e-12f)
            bottom[i] = top[i] + kThinLayerIn;
    }
    for (std::size_t i = 1; i < n; ++i)
        top[i] = bottom[i - 1];

    std::vector<TzStation> stations;
    stations.reserve(5 * n);
    for (std::size_t i = 0; i < n; ++i) {
        const float d1 = i == 0 ? top[i] : top[i] + kFirstStationOffsetIn;
        const float d3 = 0.5f * (top[i] + bottom[i]);
        const float d2 = 0.5f * (top[i] + d3);
        const float d5 = bottom[i] - kLastStationOffsetIn;
        const float d4 = 0.5f * (d3 + d5);
        for (float depth : {d1, d2, d3, d4, d5})
            stations.push_back({depth, layers[i].soilType, 0.0f, {}});
    }
    return stations;
}

bool sameMovements(const TransferCurve& a, const TransferCurve& b)
{
    for (std::size_t k = 0; k < a.size(); ++k)
        if (a[k].movementIn != b[k].movementIn)
            return false;
    return true;
}

// Stations are in layer order, not always in depth order (a layer's first
// station lies 12.01 in below the layer above and can pass its others). The
// station a depth reads is the first one, in order, that lies deeper; with
// the running maximum of the station depths that is a binary search.
class StationFinder {
public:
    explicit StationFinder(const std::vector<TzStation>& stations) : deepestSoFar_(stations.size())
    {
        float deepest = -std::numeric_limits<float>::infinity();
        for (std::size_t j = 0; j < stations.size(); ++j)
            deepestSoFar_[j] = deepest = std::max(deepest, stations[j].depthIn);
    }

    // Index of the first station deeper than z, or the station count.
    std::size_t firstDeeperThan(float z) const
    {
        return static_cast<std::size_t>(
            std::upper_bound(deepestSoFar_.begin(), deepestSoFar_.end(), z) - deepestSoFar_.begin());
    }

    // The same, for the segments climbing the shaft: `above` is the answer
    // for a depth below z. When that station is still deeper than z the
    // answer lies at or above it, a few steps up; otherwise the search.
    std::size_t firstDeeperThan(float z, std::size_t above) const
    {
        if (above > deepestSoFar_.size() || (above < deepestSoFar_.size() && !(deepestSoFar_[above] > z)))
            return firstDeeperThan(z);
        while (above > 0 && deepestSoFar_[above - 1] > z)
            --above;
        return above;
    }

private:
    std::vector<float> deepestSoFar_;
};

// What the readings of a station's curve may take for granted, found once
// per station rather than once per segment.
struct StationCurveFacts {
    bool ordered = false;  // hasOrderedMovements
    float flatFromIn = std::numeric_limits<float>::infinity();
    bool movementsAsAbove = false;  // the same movements as the station before
};

std::vector<StationCurveFacts> stationCurveFacts(const std::vector<TzStation>& stations)
{
    std::vector<StationCurveFacts> facts(stations.size());
    for (std::size_t j = 0; j < stations.size(); ++j) {
        facts[j].movementsAsAbove = j > 0 && sameMovements(stations[j - 1].curve, stations[j].curve);
        // The same movements are ordered or not alike (the stations of one
        // soil group share them), so the check is made once per run of them.
        facts[j].ordered = facts[j].movementsAsAbove ? facts[j - 1].ordered : hasOrderedMovements(stations[j].curve);
        if (facts[j].ordered)
            facts[j].flatFromIn = flatFromMovementOfOrderedCurveIn(stations[j].curve);
    }
    return facts;
}

// A blended curve keeps the movements of the station it was made from.
void takeMovementFacts(SegmentCurve& c, const StationCurveFacts& station)
{
    c.ordered = station.ordered;
    if (c.ordered)
        c.flatFromIn = flatFromMovementOfOrderedCurveIn(c.blended);
}

// The curve of the segment whose middle lies at zm, between station
// `first` (the first deeper than zm, or the station count) and the one above,
// set in `c`, which holds a default SegmentCurve (set in place: the segments
// of a shaft are many, and a curve is more than a hundred bytes).
void setSegmentCurveAt(SegmentCurve& c, const std::vector<TzStation>& stations,
                       const std::vector<StationCurveFacts>& facts, std::size_t first, float zm)
{
    if (stations.empty()) {
        c.blended = {};
        c.excluded = true;
        return;
    }
    if (first == stations.size()) {  // below every station: the last one alone
        c.blended = stations.back().curve;
        takeMovementFacts(c, facts.back());
        return;
    }
    const TzStation& lower = stations[first];
    if (first == 0) {  // between the ground surface (zero curve) and the first station
        c.lowerWeight = lower.depthIn > 0.0f ? zm / lower.depthIn : 1.0f;
        c.blended = lower.curve;
        for (CurvePoint& p : c.blended)
            p.value *= c.lowerWeight;
        takeMovementFacts(c, facts[first]);
        return;
    }
    const TzStation& upper = stations[first - 1];
    c.lowerWeight = lower.depthIn > upper.depthIn
                        ? (zm - upper.depthIn) / (lower.depthIn - upper.depthIn)
                        : 1.0f;
    if (!facts[first].movementsAsAbove) {
        c.blended = {};  // not read: each curve is read on its own
        c.mixed = true;
        c.upper = &upper.curve;
        c.lower = &lower.curve;
        // Each curve read on its own plateau gives one value, and so does their blend.
        c.flatFromIn = std::max(facts[first - 1].flatFromIn, facts[first].flatFromIn);
        return;
    }
    for (std::size_t k = 0; k < c.blended.size(); ++k) {
        const float up = upper.curve[k].value;
        c.blended[k] = {upper.curve[k].movementIn, up + c.lowerWeight * (lower.curve[k].value - up)};
    }
    takeMovementFacts(c, facts[first - 1]);
}

// Tip load at a tip movement: the first q-w point not below it and the one
// before. Beyond the last point the last tip load holds.
float tipLoadAt(const TransferCurve& qw, float tipMovementIn)
{
    for (std::size_t k = 0; k < qw.size(); ++k) {
        if (qw[k].movementIn >= tipMovementIn) {
            if (k == 0 || !(qw[k].movementIn > qw[k - 1].movementIn))
                return qw[k].value;
            const CurvePoint& a = qw[k - 1];
            const CurvePoint& b = qw[k];
            return a.value + (tipMovementIn - a.movementIn) * (b.value - a.value) /
                                 (b.movementIn - a.movementIn);
        }
    }
    return qw.back().value;
}

float shaftModulusPsi(const TzSolverInput& in)
{
    return in.si ? in.shaftModulusAsRead / kKpaPerPsiOfShaftModulus : in.shaftModulusAsRead;
}

// Output-unit conversions of one call.
struct OutputUnits {
    bool si;
    float lengthIn(float in) const { return si ? in * kMPerIn : in; }
    float forceLb(float lb) const { return si ? lb * kKnPerLb : lb / kLbPerTon; }
    float stressPsi(float psi) const { return si ? psi * kKpaPerPsi : psi; }
    std::string_view lengthLabel() const { return si ? " M." : "IN."; }
    std::string_view forceLabel() const { return si ? "KN." : "ton"; }
    std::string_view stressLabel() const { return si ? "KPA" : "PSI"; }
};

// The report converts movements to metres by 39.37 in per metre.
float reportMovement(float in, bool si) { return si ? in / kInPerM : in; }
float reportLoad(float lb, bool si) { return si ? lb * kKnPerLb : lb / kLbPerTon; }

}  // namespace

std::array<float, kTipMovementCount> assumedTipMovementsIn(float stemDiameterIn)
{
    std::array<float, kTipMovementCount> w{};
    std::copy(kFixedTipMovementsIn.begin(), kFixedTipMovementsIn.end(), w.begin());
    for (std::size_t k = 0; k < kTipMovementDiameterFractions.size(); ++k) {
        const std::size_t row = kFixedTipMovementsIn.size() + k;
        w[row] = kTipMovementDiameterFractions[k] * stemDiameterIn;
        if (w[row] < w[row - 1])
            w[row] = kTipMovementGrowth * w[row - 1];
    }
    return w;
}

namespace {

// The shaft in the solver's units (in, lb, psi).
struct SolverShaft {
    float stemIn = 0.0f;
    float baseIn = 0.0f;
    float lengthIn = 0.0f;
    float exclusionIn = 0.0f;      // no load transfer above this depth
    float baseResistanceLb = 0.0f;
    float ecPsi = 0.0f;            // 0 for a rigid shaft
};

SolverShaft solverShaft(const TzSolverInput& in, TzSolution& s)
{
    SolverShaft shaft;
    shaft.stemIn = in.stemDiameterFt * kInPerFt;
    shaft.baseIn = in.baseDiameterFt * kInPerFt;
    shaft.lengthIn = in.shaftLengthFt * kInPerFt;
    shaft.exclusionIn = in.topExclusionFt * kInPerFt;
    shaft.baseResistanceLb = in.baseResistanceTons * kLbPerTon;
    // Elastic shortening needs the shaft modulus; without one the shaft is
    // taken as rigid rather than dividing by zero.
    shaft.ecPsi = shaftModulusPsi(in);
    if (!(shaft.ecPsi > 0.0f)) {
        s.rigidShaft = true;
        shaft.ecPsi = 0.0f;
    }
    return shaft;
}

// AE of the stem down to the top of the bell zone, then a straight change to
// the base area at the tip.
AxialStiffness axialStiffness(const TzSolverInput& in, const SolverShaft& shaft)
{
    AxialStiffness stiffness;
    stiffness.depthIn = {0.0f, shaft.lengthIn - in.bellZoneFt * kInPerFt, shaft.lengthIn};
    const float stemAreaIn2 = kQuarterPi * shaft.stemIn * shaft.stemIn;
    const float baseAreaIn2 = kQuarterPi * shaft.baseIn * shaft.baseIn;
    stiffness.aeLb = {stemAreaIn2 * shaft.ecPsi, stemAreaIn2 * shaft.ecPsi, baseAreaIn2 * shaft.ecPsi};
    return stiffness;
}

}  // namespace

// The curve stations with their maximum load transfer: the deepest from the
// layer list, the others from the per-step profile, every one checked
// against the reach of the layer list. The same for the three curves of a
// shaft (only the t-z curves differ).
TzStationStrengths tzStationStrengths(const TzSolverInput& in)
{
    TzStationStrengths strengths;
    const std::vector<ProfilePoint> layerProfile = layerListProfile(in.layers);
    const std::vector<ProfilePoint> depthProfile = sideResistanceDepthProfile(in.sideSteps);
    const DepthProfileReader depthReader(depthProfile);
    const DepthProfileReader layerReader(layerProfile);
    strengths.stations = curveStations(in.layers);
    strengths.reached = strengths.stations.size();
    for (std::size_t j = 0; j < strengths.stations.size(); ++j) {
        TzStation& st = strengths.stations[j];
        const LayerListTransfer fromLayers = layerReader.layerListTransferAt(st.depthIn);
        if (fromLayers.beyondProfile) {
            strengths.reached = j;
            break;
        }
        st.tmaxPsi = j + 1 == strengths.stations.size() ? fromLayers.tmaxPsi : depthReader.maxTransferAt(st.depthIn);
    }
    return strengths;
}

namespace {

// The stations with their t-z curves. False, with the error flag set, when
// a station lies beyond the reach of the layer list.
bool formStationCurves(const TzSolverInput& in, const SolverShaft& shaft, const TzStationStrengths& strengths,
                       TzSolution& s)
{
    std::vector<TzStation> stations = strengths.stations;
    for (std::size_t j = 0; j < stations.size(); ++j) {
        TzStation& st = stations[j];
        if (j == strengths.reached) {
            s.errorFlag = kRunTzStationBeyondStrengthCurve;
            s.warningDepthIn = st.depthIn;
            stations.resize(j);
            s.stations = std::move(stations);
            return false;
        }
        st.curve = tzCurve(st.soilType, in.curveNumber, shaft.stemIn, st.tmaxPsi);
    }
    s.stations = std::move(stations);
    s.curvesFormed = true;
    return true;
}

// The tip's q-w curve. False, with the error flag set, when a clay tip lies
// beyond the layer list.
bool formTipCurve(const TzSolverInput& in, const SolverShaft& shaft, const std::vector<ProfilePoint>& layerProfile,
                  TzSolution& s)
{
    TipCurveInput tip;
    tip.tipSoilType = in.tipSoilType;
    tip.curveNumber = in.curveNumber;
    tip.tipDiameterIn = std::max(shaft.stemIn, shaft.baseIn);
    tip.baseResistanceLb = shaft.baseResistanceLb;
    tip.shaftLengthIn = shaft.lengthIn;
    tip.deepestProfileDepthIn = deepestProfileDepthIn(layerProfile);
    const TipCurve qw = qwCurve(tip);
    if (qw.beyondProfile) {
        s.errorFlag = kRunTzShaftBeyondStrengthCurve;
        s.warningDepthIn = shaft.lengthIn;
        return false;
    }
    s.tipCurve = qw.curve;
    s.tipCurveFormed = true;
    return true;
}

// The segments from the tip upward: the load-transfer curve and the AE that
// the middle of each reads, the same for every tip movement.
struct ShaftSegments {
    float lengthIn = 0.0f;
    std::vector<SegmentCurve> curves;
    std::vector<float> middlesIn;
};

ShaftSegments shaftSegments(const TzSolverInput& in, const SolverShaft& shaft, const AxialStiffness& stiffness,
                            TzSolution& s)
{
    s.segmentCount = in.segmentCount;
    if (s.segmentCount < 1) {
        s.segmentCount = 1;
        s.segmentsDefaulted = true;
    }
    ShaftSegments segments;
    segments.lengthIn = shaft.lengthIn / static_cast<float>(s.segmentCount);
    segments.curves.resize(static_cast<std::size_t>(s.segmentCount));
    segments.middlesIn.resize(segments.curves.size());
    const StationFinder finder(s.stations);
    const std::vector<StationCurveFacts> facts = stationCurveFacts(s.stations);
    std::size_t station = s.stations.size();  // below every station, where the climb starts
    // A middle within a millionth of the shaft length of the ignored-top depth
    // lies at it, not above it: the binary rounding of L − s (i + 1/2) must
    // not drop a segment whose middle is exactly there.
    const float exclusionToleranceIn = kDepthToleranceOfLength * shaft.lengthIn;
    for (std::size_t i = 0; i < segments.curves.size(); ++i) {
        const float zm = shaft.lengthIn - segments.lengthIn * (static_cast<float>(i) + 0.5f);
        SegmentCurve& c = segments.curves[i];
        station = finder.firstDeeperThan(zm, station);
        setSegmentCurveAt(c, s.stations, facts, station, zm);
        c.excluded = c.excluded || zm < shaft.exclusionIn - exclusionToleranceIn;
        if (c.excluded)  // no transfer at any movement
            c.flatFromIn = -std::numeric_limits<float>::infinity();
        c.aeLb = stiffness.at(zm);
        segments.middlesIn[i] = zm;
    }
    return segments;
}

// The rows' state between segments: load, movement at the bottom of the
// current segment, and the middle movement to start its iteration from.
struct ClimbingRows {
    static constexpr std::size_t kRows = kTipMovementCount;
    std::array<float, kRows> pb{};  // load at the bottom of the segment
    std::array<float, kRows> wb{};  // movement at the bottom of the segment
    std::array<float, kRows> wm{};  // movement at the middle, last estimate
    std::array<std::size_t, kRows> curvePoint{};  // where each row's last reading was
    std::array<std::vector<float>, kRows> unconvergedMiddles;
};

// One segment for every row: the movement at the middle is iterated until
// the load transfer and the elastic shortening agree. `transferAt(wm, next)`
// reads the segment's curve; the segment's kind of curve is settled once,
// outside the rows.
template <typename TransferReader>
void climbSegment(const TransferReader& transferAt, float transferScale, float compliance, float flatFromIn,
                  float middleIn, int maxRounds, ClimbingRows& rows)
{
    for (std::size_t r = 0; r < ClimbingRows::kRows; ++r) {
        const float pb = rows.pb[r];
        const float wb = rows.wb[r];
        float wmRow = rows.wm[r];
        float q = 0.0f;
        bool converged = false;
        for (int round = 0; round < maxRounds; ++round) {
            q = transferScale * transferAt(wmRow, rows.curvePoint[r]);
            const float pTop = pb + q;
            const float wmNew = wb + (0.5f * (pTop + pb) + pb) * 0.5f * 0.5f * compliance;
            if (std::fabs(wmNew - wmRow) <= kSegmentMovementToleranceIn) {
                converged = true;
                break;
            }
            // Both movements on the curve's plateau: the next round would
            // read the same transfer, repeat this round's numbers exactly
            // and find no change. It is taken as done, when there is one.
            if (wmRow >= flatFromIn && wmNew >= flatFromIn && round + 1 < maxRounds) {
                converged = true;
                break;
            }
            wmRow = wmNew;
        }
        if (!converged)
            rows.unconvergedMiddles[r].push_back(middleIn);
        // The top of the segment from the last round's transfer.
        const float wTop = wb + (pb + 0.5f * q) * compliance;
        rows.pb[r] = pb + q;
        rows.wb[r] = wTop;
        rows.wm[r] = wTop;
    }
}

// Each tip movement is solved on its own, from the tip up: segment by
// segment. The rows do not depend on one another, so they climb the shaft
// side by side, segment by segment: every row does exactly its own
// arithmetic, while the processor overlaps the long chain of one row's
// iteration with the next row's.
void climbTheShaft(const SolverShaft& shaft, const ShaftSegments& segments, TzSolution& s)
{
    const float segmentIn = segments.lengthIn;
    const float transferScale = segmentIn * kPiRock * shaft.stemIn;  // lb per psi of transfer
    s.tipMovementsIn = assumedTipMovementsIn(shaft.stemIn);
    ClimbingRows rows;
    std::array<float, ClimbingRows::kRows> tipLoad{};
    for (std::size_t r = 0; r < ClimbingRows::kRows; ++r) {
        const float wt = s.tipMovementsIn[r];
        tipLoad[r] = tipLoadAt(s.tipCurve, wt);
        rows.pb[r] = tipLoad[r];
        rows.wb[r] = wt;
        rows.wm[r] = wt;
    }
    for (std::size_t i = 0; i < segments.curves.size(); ++i) {
        const SegmentCurve& b = segments.curves[i];
        const float compliance = s.rigidShaft || !(b.aeLb > 0.0f) ? 0.0f : segmentIn / b.aeLb;
        const auto climb = [&](const auto& transferAt) {
            climbSegment(transferAt, transferScale, compliance, b.flatFromIn, segments.middlesIn[i],
                         s.maxSegmentRounds, rows);
        };
        if (b.excluded)
            climb([](float, std::size_t&) { return 0.0f; });
        else if (b.mixed)
            climb([&b](float wm, std::size_t&) { return b.mixedTransferAt(wm); });
        else if (b.ordered)
            climb([&b](float wm, std::size_t& next) { return readOrderedCurveFrom(b.blended, wm, next); });
        else
            climb([&b](float wm, std::size_t&) { return readCurveAt(b.blended, wm); });
    }
    for (std::size_t r = 0; r < ClimbingRows::kRows; ++r) {
        const float wt = s.tipMovementsIn[r];
        s.rows[r] = {wt, tipLoad[r], rows.pb[r], rows.wb[r]};
        for (float middle : rows.unconvergedMiddles[r])
            s.unconverged.push_back({wt, middle});
    }
    s.solved = true;
}

}  // namespace

TzSolution solveTzSettlement(const TzSolverInput& in)
{
    return solveTzSettlement(in, tzStationStrengths(in));
}

TzSolution solveTzSettlement(const TzSolverInput& in, const TzStationStrengths& strengths)
{
    TzSolution s;
    s.maxSegmentRounds = std::max(1, in.maxSegmentRounds);
    const SolverShaft shaft = solverShaft(in, s);
    const AxialStiffness stiffness = axialStiffness(in, shaft);
    const std::vector<ProfilePoint> layerProfile = layerListProfile(in.layers);
    if (!formStationCurves(in, shaft, strengths, s) || !formTipCurve(in, shaft, layerProfile, s))
        return s;
    climbTheShaft(shaft, shaftSegments(in, shaft, stiffness, s), s);

    for (std::size_t r = 0; r < s.rows.size(); ++r) {
        const TzRow& row = s.rows[r];
        s.table[r] = {reportLoad(row.topLoadLb, in.si), reportMovement(row.topMovementIn, in.si),
                      reportLoad(row.tipLoadLb, in.si), reportMovement(row.tipMovementIn, in.si)};
    }
    return s;
}

void writeTzDataFile(FixedFormatWriter& tz, const TzSolution& s, bool si)
{
    const OutputUnits u{si};
    tz.blanks(5).text("NOTE: TZ CURVE DATA ARE AVAILABLE FOR SAND ").text("AND CLAY LAYERS ONLY.").endl();
    tz.blankLines(2);
    if (!s.curvesFormed)
        return;
    tz.blankLines(2);
    tz.blanks(8).text("T-Z CURVE   NO. OF   DEPTH TO CURVE   LOAD ").text("TRANSFER   PILE MOVEMENT").endl();
    tz.blanks(11).text("NO.").blanks(6).text("POINTS").blanks(8).text(u.lengthLabel()).blanks(14)
        .text(u.stressLabel()).blanks(13).text(u.lengthLabel()).endl();
    tz.endl();
    for (std::size_t j = 0; j < s.stations.size(); ++j) {
        const TzStation& st = s.stations[j];
        tz.blanks(8).i(static_cast<long long>(j + 1), 5).i(kCurvePointCount, 11)
            .e(u.lengthIn(st.depthIn), 16, 4).endl();
        for (const CurvePoint& p : st.curve)
            tz.blanks(40).e(u.stressPsi(p.value), 17, 4).e(u.lengthIn(p.movementIn), 16, 4).endl();
    }
    if (!s.tipCurveFormed)
        return;
    tz.blankLines(3);
    tz.blanks(8).text("TIP   LOAD").blanks(8).text("TIP MOVEMENT").endl();
    tz.blanks(12).text(u.forceLabel()).blanks(15).text(u.lengthLabel()).endl();
    tz.endl();
    for (const CurvePoint& p : s.tipCurve)
        tz.e(u.forceLb(p.value), 18, 4).e(u.lengthIn(p.movementIn), 19, 4).endl();
    if (s.solved)
        tz.line("1");
}

void writeTzReportSection(FixedFormatWriter& report, const TzSolution& s, int curveNumber, bool si)
{
    if (!s.solved)
        return;
    const OutputUnits u{si};
    report.blankLines(3);
    std::string_view title = "RESULT FROM TREND (AVERAGED) LINE";
    if (curveNumber == kUpperBoundCurve)
        title = "RESULT FROM UPPER-BOUND LINE";
    else if (curveNumber == kLowerBoundCurve)
        title = "RESULT FROM LOWER-BOUND LINE";
    report.blanks(8).text(title).endl();
    report.endl();
    report.blanks(8).text("TOP  LOAD     TOP MOVEMENT       TIP LOAD  ").blanks(4).text("TIP  MOVEMENT").endl();
    report.blanks(11).text(u.forceLabel()).blanks(13).text(u.lengthLabel()).blanks(14)
        .text(u.forceLabel()).blanks(12).text(u.lengthLabel()).endl();
    for (const LoadSettlementPoint& p : s.table)
        report.e(p.topLoad, 17, 4).e(p.topMovement, 16, 4).e(p.tipLoad, 16, 4)
            .e(p.tipMovement, 16, 4).endl();
}

void writeTzFailureWarning(OutputStreams& out, const TzSolution& s)
{
    if (s.errorFlag == kRunTzStationBeyondStrengthCurve) {
        out.report.endl();
        out.report.blanks(29).text("**** WARNING ****").endl();
        out.report.blanks(5).text("THE VALUE OF X =").e(s.warningDepthIn, 9, 3)
            .text(" IS BEYOND THE EXTENT OF THE INPUT STRENGTH CURVE 1").endl();
    } else if (s.errorFlag == kRunTzShaftBeyondStrengthCurve) {
        for (FixedFormatWriter* w : {&out.report, &out.notes}) {
            w->endl();
            w->blanks(29).text("**** WARNING ****").endl();
            w->blanks(5).text("THE VALUE OF X =").e(s.warningDepthIn, 9, 2)
                .text(" IS BEYOND THE EXTENT OF THE INPUT STRENGTH CURVE").endl();
        }
    }
}

void writeTzRunNotes(FixedFormatWriter& notes, const TzSolution& s, bool si)
{
    if (!s.tipCurveFormed)
        return;
    const OutputUnits u{si};
    if (s.rigidShaft)
        notes.line("     T-Z SOLVER: NO ELASTIC MODULUS OF THE SHAFT; THE SHAFT IS TAKEN AS RIGID");
    if (s.segmentsDefaulted)
        notes.line("     T-Z SOLVER: NO RESULT ROWS FOR THIS DIAMETER; THE SHAFT IS TAKEN AS ONE SEGMENT");
    // Rows, segments, first and last segment of the solution.
    notes.i(kTipMovementCount, 12).i(s.segmentCount, 12).i(0, 12).i(s.segmentCount, 12).endl();
    for (const UnconvergedSegment& seg : s.unconverged)
        notes.text("     T-Z SOLVER: SEGMENT AT DEPTH").e(u.lengthIn(seg.middleDepthIn), 11, 4)
            .text(" ").text(u.lengthLabel()).text(" NOT CONVERGED IN").i(s.maxSegmentRounds, 4)
            .text(" ROUNDS AT TIP MOVEMENT")
            .e(u.lengthIn(seg.tipMovementIn), 11, 4).text(" ").text(u.lengthLabel())
            .text(" - LAST VALUE KEPT").endl();
}

TzSolverInput tzSolverInput(const ProblemModel& model, const TzDesignShaft& shaft, int curveNumber)
{
    TzSolverInput in;
    in.curveNumber = curveNumber;
    in.si = model.isSI();
    in.segmentCount = shaft.rowCount;
    in.stemDiameterFt = shaft.stemDiameterFt;
    in.baseDiameterFt = shaft.baseDiameterFt;
    in.shaftLengthFt = shaft.tipDepthFt;
    in.bellZoneFt = shaft.bellZoneFt;
    in.topExclusionFt = model.topLenFt;
    in.shaftModulusAsRead = model.ecAsRead;
    in.baseResistanceTons = shaft.baseResistanceTons;
    if (shaft.tipLayerEntry >= 1 && shaft.tipLayerEntry <= kLayerEntries)
        in.tipSoilType = model.layers[shaft.tipLayerEntry].soilType;
    // Every layer as the walk recorded it: a layer too thin for a walk step
    // stands at the last step above it with no thickness, so the layers
    // below keep their own depths; layers within the ignored top, above the
    // first step, keep zeros.
    for (int k = 1; k <= model.layerCount && layerEntryOf(k) <= kLayerEntries; ++k) {
        const int e = layerEntryOf(k);
        const TzLayerRecord& r = model.tzLayerRecords[e];
        in.layers.push_back({model.layers[e].soilType, r.firstStepDepthFt, r.lastStepDepthFt, r.firstStepUnitSideTsf,
                             r.lastStepUnitSideTsf});
    }
    // The per-length tables hold each step at the shaft length whose base
    // would stand there (depth + bell height + ignored bottom, rounded to the
    // foot); the curves need the depth of the step itself, the same depth the
    // layer list carries. Taking the rounded length less the bell zone would
    // move every step by the bell height's fraction of a foot. Lengths the
    // walk never reached (the ignored top) hold no step.
    const int lastIndex = std::clamp(shaft.lastLengthIndex, 0, kLengthEntries);
    in.sideSteps.reserve(static_cast<std::size_t>(lastIndex));
    for (int k = 1; k <= lastIndex; ++k) {
        if (!(model.lengthFt[k] > 0.0f))
            continue;
        in.sideSteps.push_back({model.stepDepthFt[k], model.unitSideResistanceTsf[k]});
    }
    return in;
}

namespace {

// One curve of the shaft whose input and station strengths are given.
int runTzCurve(ProblemModel& model, OutputStreams& out, const TzSolverInput& in,
               const TzStationStrengths& strengths)
{
    const int curveNumber = in.curveNumber;
    model.curveCount = curveNumber;
    const bool si = model.isSI();
    TzSolution s = solveTzSettlement(in, strengths);
    s.si = si;
    const int flag = s.errorFlag;
    if (flag != 0) {
        writeTzFailureWarning(out, s);
    } else {
        writeTzRunNotes(out.notes, s, si);
        writeTzReportSection(out.report, s, curveNumber, si);
        const int slot = std::clamp(curveNumber, kTrendCurve, kLowerBoundCurve) - 1;
        model.loadSettlement[static_cast<std::size_t>(slot)] = s.table;
    }
    model.pendingTzData = std::make_shared<const TzSolution>(std::move(s));
    return flag;
}

}  // namespace

int runTzSettlement(ProblemModel& model, OutputStreams& out, const TzDesignShaft& shaft,
                    int curveNumber)
{
    const TzSolverInput in = tzSolverInput(model, shaft, curveNumber);
    return runTzCurve(model, out, in, tzStationStrengths(in));
}

int runTzSettlementCurves(ProblemModel& model, OutputStreams& out, const TzDesignShaft& shaft)
{
    TzSolverInput in = tzSolverInput(model, shaft, kTrendCurve);
    const TzStationStrengths strengths = tzStationStrengths(in);
    for (int curve = kTrendCurve; curve <= kLowerBoundCurve; ++curve) {
        in.curveNumber = curve;
        if (const int flag = runTzCurve(model, out, in, strengths); flag > 0)
            return flag;
    }
    return 0;
}

bool writePendingTzData(ProblemModel& model, OutputStreams& out, std::string* why)
{
    if (!model.pendingTzData || model.tzDataPath.empty())
        return true;
    // Replaced like the run's other outputs: never through a link at its name.
    OutputFile file;
    bool written = file.Open(model.tzDataPath) && file.Truncate();
    if (written) {
        FixedFormatWriter tz(&file.Stream());
        writeTzDataFile(tz, *model.pendingTzData, model.pendingTzData->si);
    }
    if (file.IsOpen())
        written = file.Close() && written;
    if (!written) {
        out.notes.text("     T-Z SOLVER: THE FILE ").text(model.tzDataPath).text(" COULD NOT BE WRITTEN").endl();
        if (why != nullptr)
            *why = file.Error();
    }
    model.pendingTzData.reset();
    return written;
}

}  // namespace dravik::engine
