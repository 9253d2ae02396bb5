#include "engine/capacity.h"

#include "engine/decomposed_rock.h"
#include "engine/output_streams.h"
#include "engine/problem_model.h"
#include "engine/report.h"
#include "engine/soil_resistance.h"
#include "engine/strong_rock_trend.h"
#include "engine/tz_solver.h"
#include "engine/units.h"
#include "engine/weak_rock.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>

namespace dravik::engine {

namespace {

// ---- constants -------------------------------------------------------------------

constexpr float kDiameterStepFt = 0.5f;            // the diameter loop's step (0.1524 m in SI runs too)
constexpr float kDiameterLoopSlackFt = 0.02f;      // the loop runs while D < DIALIM + 0.02 ft
constexpr float kSmallShaftToeLimitFt = 3.52f;     // toe height 0.25 ft up to this stem, 0.5 ft above
constexpr float kSmallToeHeightFt = 0.25f;
constexpr float kLargeToeHeightFt = 0.5f;
constexpr float kSteelFraction = 0.01f;            // one percent of the stem area
constexpr float kConcreteUnitWeightPcf = 150.0f;
constexpr float kMinCarriedSideTons = 1e-10f;      // QS carried to the next step at least this
constexpr float kNoAveragingBelowFt = 1.0f;        // stems under 1 ft use the base at the tip alone
constexpr float kRockNoteStrengthPsf = 144000.0f;  // 1000 psi
constexpr float kWholeNumberTolerance = 1e-6f;     // relative: binary rounding below a whole number

bool hasPointRoutine(int type) { return type == kDecomposedRock || type == kWeakRock; }

// Nearest whole foot, halves up (layer bottoms, lengths, BS).
float roundToFoot(float ft) { return std::floor(ft + 0.5f); }
// Whole feet of a length within the tables; a length the input ranges keep
// out (beyond a million feet, or not a number) saturates instead of
// overflowing the conversion.
int wholeFeet(float ft)
{
    constexpr float kSaturationFt = 1e6f;
    if (!(std::fabs(ft) < kSaturationFt))
        return ft > 0.0f ? static_cast<int>(kSaturationFt) : -static_cast<int>(kSaturationFt);
    return static_cast<int>(ft);
}

float degreesToRadians(float deg) { return deg * kPiCapacity / kDegreesPerHalfTurn; }

// ---- the walk's own values ----------------------------------------------------

// What the rock point routines (types 5 and 6) need of one step of the walk.
struct RockPointStep {
    int layerEntry = 0;               // entry of the step's layer in model.layers
    float depthFt = 0.0f;             // z
    float dzFt = 0.0f;                // below the top of the layer
    float effectiveStressPsf = 0.0f;  // σv' at z
    float shaftLengthFt = 0.0f;       // L of the rock routines (mode 1: middle of the layer + TOPLEN)
    float stemDiameterFt = 0.0f;      // D
    float diameterRatio = 1.0f;       // D / DSTART
};

// What a rock point routine returns: the shear term that replaces S (psf) and
// the base resistance of a tip at the step (tons).
struct RockPointResult {
    float unitSidePsf = 0.0f;
    float baseTons = 0.0f;
};

// The design shaft of the current diameter as the settlement routines see it.
struct DesignShaft {
    int tipLayerEntry = 0;            // entry of the layer that contains the tip
    int rowCount = 0;                 // rows of this diameter
    int lastLengthIndex = 0;          // per-length index of the design row
    float stemDiameterFt = 0.0f;
    float baseDiameterFt = 0.0f;      // a strong-rock tip replaces it by the socket diameter
    float bellHeightFt = 0.0f;
    float ignoredBottomFt = 0.0f;     // BS, rounded
    float bellZoneFt = 0.0f;          // h_bell + BS
    float lengthFt = 0.0f;            // L of the design row (tip depth)
    float sideTons = 0.0f;            // QS of the design row
    float baseTons = 0.0f;            // QB of the design row (WT in uplift)
    float diameterRatio = 1.0f;
    float sideAboveWeakRockTons = 0.0f;
    float lastPointDepthFt = 0.0f;            // last point the walk evaluated
    float lastPointEffectiveStressPsf = 0.0f; // σv' there
};

// ---- calls into the rock and settlement routines ---------------------------------

// Weak rock (type 6): unit side resistance and base resistance at a step.
RockPointResult pointResistanceWeakRock(ProblemModel& model, const RockPointStep& step, OutputStreams& out)
{
    const WeakRockStep rock{step.layerEntry, step.dzFt, step.shaftLengthFt, step.stemDiameterFt,
                            step.diameterRatio};
    const WeakRockPointResult r = weakRockPointOnModel(model, rock, out);
    return {r.unitSidePsf, r.baseResistanceTons};
}

// Decomposed rock / IGM (type 5): unit side resistance and base resistance at a step.
RockPointResult pointResistanceDecomposedRock(ProblemModel& model, const RockPointStep& step, OutputStreams& out)
{
    const DecomposedRockStep rock{step.layerEntry, step.dzFt, step.depthFt, step.effectiveStressPsf,
                                  step.shaftLengthFt, step.diameterRatio};
    const DecomposedRockPointResult r = decomposedRockPointOnModel(model, rock, out);
    return {r.unitSidePsf, r.baseResistanceTons};
}

// Tip in soil: the t-z settlement solver, three times (curve numbers 1, 2, 3).
// Returns 0, or the solver's error flag (2 or 4), which ends the run.
int settlementInSoil(ProblemModel& model, const DesignShaft& shaft, OutputStreams& out)
{
    TzDesignShaft tz;
    tz.tipLayerEntry = shaft.tipLayerEntry;
    tz.rowCount = shaft.rowCount;
    tz.lastLengthIndex = shaft.lastLengthIndex;
    tz.stemDiameterFt = shaft.stemDiameterFt;
    tz.baseDiameterFt = shaft.baseDiameterFt;
    tz.bellZoneFt = shaft.bellZoneFt;
    tz.tipDepthFt = shaft.lengthFt;
    tz.baseResistanceTons = shaft.baseTons;
    return runTzSettlementCurves(model, out, tz);
}

// Tip in strong rock (types 4 and 7): the trend-curve routine. It replaces
// the shaft's base diameter by the socket diameter.
void settlementInStrongRock(ProblemModel& model, DesignShaft& shaft, OutputStreams& out)
{
    const TrendDesignShaft trend{shaft.tipLayerEntry, shaft.lengthFt, shaft.stemDiameterFt,
                                 shaft.diameterRatio, shaft.sideTons, shaft.baseTons};
    shaft.baseDiameterFt = runStrongRockTrend(model, out, trend);
}

// The design shaft as the rock load-settlement routines see it. Its length is
// the proposed depth in computation mode 2 and the design length found by the
// search in computation mode 1 (the proposed depth of the walk is only a
// mid-layer estimate there).
RockTipShaft rockTipShaft(const ProblemModel& model, const DesignShaft& shaft)
{
    RockTipShaft tip;
    tip.tipLayerEntry = shaft.tipLayerEntry;
    tip.shaftLengthFt = model.shaftLengthGiven() ? model.proposedDepthFt : shaft.lengthFt;
    tip.stemDiameterFt = shaft.stemDiameterFt;
    tip.diameterRatio = shaft.diameterRatio;
    tip.ultimateSideTons = shaft.sideTons;
    tip.sideAboveRockTons = shaft.sideAboveWeakRockTons;
    tip.lastPointDepthFt = shaft.lastPointDepthFt;
    tip.lastPointEffectiveStressPsf = shaft.lastPointEffectiveStressPsf;
    return tip;
}

// Load-settlement curves of the design shaft, by the type of the tip layer:
// every soil type and every rock type has its routine. Returns 0, or the
// settlement solver's error flag (2 or 4), which ends the run.
int settlementOfDesignShaft(ProblemModel& model, DesignShaft& shaft, OutputStreams& out)
{
    const int tipType = model.layers[shaft.tipLayerEntry].soilType;
    if (!isRockType(tipType)) {
        const int flag = settlementInSoil(model, shaft, out);
        if (flag != kRunCompleted)
            return flag;
    } else if (isStrongRock(tipType)) {
        settlementInStrongRock(model, shaft, out);
    } else if (tipType == kDecomposedRock) {
        decomposedRockSettlementOnModel(model, rockTipShaft(model, shaft), out);
    }
    // The weak-rock curve starts its modulus mean afresh.
    resetWeakRockModulusMean(model);
    if (tipType == kWeakRock)
        weakRockSettlementOnModel(model, rockTipShaft(model, shaft), out);
    return kRunCompleted;
}

// ---- input that cannot be analysed ------------------------------------------------

bool shaftInputUsable(const ProblemModel& model, OutputStreams& out)
{
    std::string problem;
    if (!(model.dStartFt > 0.0f))
        problem = "THE SHAFT DIAMETER MUST BE GREATER THAN ZERO.";
    else if (!model.isLrfd() && !(model.fsSide > 0.0f && model.fsBase > 0.0f))
        problem = "THE FACTORS OF SAFETY MUST BE GREATER THAN ZERO.";
    if (problem.empty())
        return true;
    const auto write = [&](FixedFormatWriter& w) {
        w.blankLines(2).line("     *********************ERROR**********************");
        w.text("     ").line(problem);
        w.line("     THE ANALYSIS WAS NOT RUN.").blankLines(2);
    };
    write(out.console);
    write(out.notes);
    write(out.report);
    return false;
}

void writeBellAngleMissing(OutputStreams& out)
{
    out.notes.blankLines(2).line("     *********************WARNING**********************");
    out.notes.line("     A BELL IS GIVEN WITHOUT A BELL ANGLE; THE SHAFT IS ANALYSED");
    out.notes.line("     AS A STRAIGHT SHAFT.").blankLines(2);
}

void writeIncreaseSoilDepth(OutputStreams& out)
{
    out.notes.endl()
        .line("       INCREASE THE SOIL DEPTH TO GIVE ENOUGH LENGTH FOR")
        .line("       COMPUTING THE BASE RESISTANCE- AT LEAST TWO DIAMETER");
}

void writeNeedAnotherSoilLayer(OutputStreams& out)
{
    for (FixedFormatWriter* w : {&out.console, &out.notes, &out.report})
        w->endl().line("   *********** NEED ANOTHER SOIL LAYER ************");
}

void writeProfileTooLongForShaft(OutputStreams& out)
{
    out.notes.blankLines(2).line("     *********************WARNING**********************");
    out.notes.line("     SHAFT LENGTHS BEYOND 500 FT (152.4 M) ARE NOT ANALYSED;");
    out.notes.line("     THE WALK DOWN THE PROFILE STOPS THERE.").blankLines(2);
}

// ---- the analysis of one diameter --------------------------------------------------

// The layer (entry) that contains a length: the first, from the top, whose
// bottom lies below it; the deepest layer when none does.
int layerEntryContaining(const ProblemModel& model, float lengthFt)
{
    for (int k = 1; k <= model.layerCount; ++k)
        if (model.fileLayer(k).bottomDepthFt > lengthFt)
            return layerEntryOf(k);
    return layerEntryOf(model.layerCount);
}

// layerEntryContaining for the rows of a diameter, which grow longer from the
// top down. Every layer above the one found for a length has no bottom below
// that length, nor below any longer one, so the search for a longer length
// starts at that layer; a shorter one (or NaN) searches from the top again.
class RowLayerFinder {
public:
    explicit RowLayerFinder(const ProblemModel& model) : model_(model) {}

    int entryContaining(float lengthFt)
    {
        if (!(lengthFt >= lastLengthFt_))
            firstCandidate_ = 1;
        lastLengthFt_ = lengthFt;
        for (int k = firstCandidate_; k <= model_.layerCount; ++k) {
            if (model_.fileLayer(k).bottomDepthFt > lengthFt) {
                firstCandidate_ = k;
                return layerEntryOf(k);
            }
        }
        firstCandidate_ = model_.layerCount + 1;  // no layer reaches below this length, nor a longer one
        return layerEntryOf(model_.layerCount);
    }

private:
    const ProblemModel& model_;
    int firstCandidate_ = 1;
    float lastLengthFt_ = -std::numeric_limits<float>::infinity();
};

// Effective vertical stress at the bottom of the ignored top length (psf):
// the weight of the soil above TOPLEN, less the pore pressure there. Within
// the first layer this is (γ at TOPLEN + γ_top)/2 · TOPLEN − u; deeper, every
// layer above TOPLEN adds its own weight.
float effectiveStressAtIgnoredTop(const ProblemModel& model)
{
    const float topLen = model.topLenFt;
    if (topLen <= 0.0f)
        return 0.0f;
    float total = 0.0f;
    float top = 0.0f;
    for (int k = 1; k <= model.layerCount && top < topLen; ++k) {
        const Layer& layer = model.fileLayer(k);
        const float bottom = std::min(layer.bottomDepthFt, topLen);
        const float thickness = layer.bottomDepthFt - top;
        if (bottom > top) {
            const float gammaTop = layer.unitWeightPcf.top;
            const float gammaBottom = interpolateInLayer(layer.unitWeightPcf, bottom - top, thickness);
            total += (gammaBottom + gammaTop) / 2.0f * (bottom - top);
        }
        top = layer.bottomDepthFt;
    }
    const float water = model.waterTableDepthFt;
    if (water < topLen)
        total -= (topLen - std::max(water, 0.0f)) * kWaterUnitWeightPcf;
    return total;
}

void clearLengthTables(ProblemModel& m)
{
    m.sideResistanceTons = {};
    m.baseResistanceTons = {};
    m.unitSideResistanceTsf = {};
    m.lrfdSideResistanceTons = {};
    m.soilAboveRock = {};
    m.lengthFt = {};
    m.volumeCuYd = {};
    m.stepDepthFt = {};
    m.tzLayerRecords = {};
}

struct WalkResult {
    int lastIndex = 0;                // last k stored
    int twoDiameterDepthFt = 0;       // L2D after the walk
    float sideAboveWeakRockTons = 0.0f;
    float lastPointDepthFt = 0.0f;
    float lastPointEffectiveStressPsf = 0.0f;
};

// A layer the walk took no step in, below a layer it did (one too thin for a
// step, its rounded bottom leaving it none, or one below where the walk
// stopped), stands at the last step above it: no thickness, that step's
// values, so its cumulative side resistance is the one reached there and it
// adds none of its own. Layers within the ignored top, above the first step,
// keep zeros.
void placeLayersWithoutAStep(ProblemModel& m)
{
    const TzLayerRecord* above = nullptr;
    for (int k = 1; k <= m.layerCount; ++k) {
        TzLayerRecord& r = m.tzLayerRecords[layerEntryOf(k)];
        if (r.lastStepDepthFt > 0.0f) {  // steps lie 1 ft deep or deeper
            above = &r;
        } else if (above) {
            r.firstStepDepthFt = r.lastStepDepthFt = above->lastStepDepthFt;
            r.firstStepUnitSideTsf = r.lastStepUnitSideTsf = above->lastStepUnitSideTsf;
            r.firstStepUnitBaseTsf = r.lastStepUnitBaseTsf = above->lastStepUnitBaseTsf;
            r.lastStepLengthFt = above->lastStepLengthFt;
            r.lastStepSideResistanceTons = above->lastStepSideResistanceTons;
        }
    }
}

// The bottom of every layer below the ignored top is rounded to the nearest
// whole foot (halves up) and the layer below starts there; the rounded depths
// stay for the rest of the run. Rounding again changes nothing.
void roundLayerBottomsToTheFoot(ProblemModel& m)
{
    for (int k = 1; k <= m.layerCount; ++k) {
        Layer& layer = m.fileLayer(k);
        if (!(layer.bottomDepthFt > m.topLenFt))
            continue;
        layer.bottomDepthFt = roundToFoot(layer.bottomDepthFt);
        layer.topDepthFt = k == 1 ? 0.0f : m.fileLayer(k - 1).bottomDepthFt;
    }
}

// The running values of the walk down the profile of one diameter.
struct WalkState {
    float walkDepthFt = 0.0f;            // depth reached: the top of the next layer, or TOPLEN
    float effectiveStressPsf = 0.0f;     // σv' at the last step
    bool ignoredTopAdded = false;        // the overburden of the ignored top is in σv'
    bool weakRockSideSet = false;        // the side resistance above the weak rock is taken
    bool soilAboveRock = true;           // no strong rock walked yet
    float sidePreviousTons = 0.0f;       // QS carried to the next step
    float lrfdPreviousTons = 0.0f;       // LRFD side resistance carried to the next step
};

// Where a step lies and the shaft whose resistance is sought.
StepPoint stepPointOf(const ProblemModel& m, const ShaftGeometry& shaft, float depthFt, float dzFt, float thicknessFt,
                      float effectiveStressPsf)
{
    StepPoint point;
    point.depthFt = depthFt;
    point.dzFt = dzFt;
    point.thicknessFt = thicknessFt;
    point.effectiveStressPsf = effectiveStressPsf;
    point.waterTableDepthFt = m.waterTableDepthFt;
    point.stemPerimeterFt = shaft.perimeterFt;
    point.baseDiameterFt = shaft.baseDiameterFt;
    point.baseAreaFt2 = shaft.baseAreaFt2;
    point.diameterRatio = shaft.diameterRatio;
    return point;
}

// The unit resistances of one step: properties and shear term, the rock point
// routine of decomposed and weak rock, side and base resistance, with the
// messages of the step.
struct StepResistance {
    SoilAtStep soil;
    SideAtStep side;
    BaseAtStep base;
};

StepResistance resistanceAtStep(ProblemModel& m, const ShaftGeometry& shaft, int entry, const StepPoint& point,
                                const StepLoading& loading, OutputStreams& out)
{
    const Layer& layer = m.layers[entry];
    StepResistance r;
    r.soil = soilAtStep(layer, point, loading);
    writeSoilMessages(r.soil, out);

    float pointBaseTons = 0.0f;
    if (hasPointRoutine(layer.soilType)) {
        // The rock routines take the shaft to the proposed length; with a
        // design load they take it to the middle of the layer.
        const float rockShaftLengthFt =
            m.designLoadGiven() ? (layer.topDepthFt + layer.bottomDepthFt) / 2.0f + m.topLenFt : m.proposedDepthFt;
        const RockPointStep rockStep{entry, point.depthFt, point.dzFt, point.effectiveStressPsf, rockShaftLengthFt,
                                     shaft.stemDiameterFt, shaft.diameterRatio};
        const RockPointResult rock = layer.soilType == kWeakRock ? pointResistanceWeakRock(m, rockStep, out)
                                                                 : pointResistanceDecomposedRock(m, rockStep, out);
        r.soil.shearTermPsf = rock.unitSidePsf;
        pointBaseTons = rock.baseTons;
    }

    r.side = sideAtStep(r.soil, point, loading);
    r.base = baseAtStep(layer, r.soil, point, loading, pointBaseTons);
    writeBaseMessages(r.base, out);
    return r;
}

// The per-length tables at index k (the shaft length of the step).
void storeStep(ProblemModel& m, const ShaftGeometry& shaft, int index, float depthFt, const StepResistance& r,
               float sideTons, float lrfdTons, bool soilAboveRock)
{
    m.sideResistanceTons[index] = sideTons;
    m.baseResistanceTons[index] = r.base.qbTons;
    m.unitSideResistanceTsf[index] = r.side.unitSideTsf;
    m.lrfdSideResistanceTons[index] = lrfdTons;
    m.soilAboveRock[index] = soilAboveRock;
    m.lengthFt[index] = static_cast<float>(index);
    m.volumeCuYd[index] = shaftVolumeCuYd(shaft, static_cast<float>(index));
    m.stepDepthFt[index] = depthFt;
}

// The layer's record for the settlement routines: values at its first and at
// its last step.
void recordLayerStep(TzLayerRecord& record, bool firstStep, int index, float depthFt, const StepResistance& r,
                     float sideTons)
{
    const float unitBaseTsf = r.base.baseAreaFt2 > 0.0f ? r.base.qbTons / r.base.baseAreaFt2 : 0.0f;
    if (firstStep) {
        record.firstStepDepthFt = depthFt;
        record.firstStepUnitSideTsf = r.side.unitSideTsf;
        record.firstStepUnitBaseTsf = unitBaseTsf;
    }
    record.lastStepDepthFt = depthFt;
    record.lastStepUnitSideTsf = r.side.unitSideTsf;
    record.lastStepUnitBaseTsf = unitBaseTsf;
    record.lastStepLengthFt = static_cast<float>(index);
    record.lastStepSideResistanceTons = sideTons;
}

// The steps of one layer. False when a step's shaft length lies beyond the
// per-length tables, which ends the walk.
bool walkLayer(ProblemModel& m, const ShaftGeometry& shaft, int entry, const StepLoading& loading, WalkState& state,
               WalkResult& walk, CapacityRunState& run, OutputStreams& out)
{
    const Layer& layer = m.layers[entry];
    const float top = layer.topDepthFt;
    const float thickness = layer.bottomDepthFt - top;
    const int steps = wholeFeet(layer.bottomDepthFt) - wholeFeet(state.walkDepthFt);
    TzLayerRecord& record = m.tzLayerRecords[entry];

    for (int s = 1; s <= steps; ++s) {
        const float z = state.walkDepthFt + static_cast<float>(s);
        const float dz = z - top;
        const float length = z + shaft.ignoredBottomFt + shaft.bellHeightFt;
        // Compared as a float first: a length beyond the tables (or not a
        // number) must not reach the conversion to an index.
        const float roundedLength = roundToFoot(length);
        if (roundedLength < 1.0f)
            continue;
        if (!(roundedLength <= static_cast<float>(kLengthEntries))) {
            if (!run.depthLimitNoted)
                writeProfileTooLongForShaft(out);
            run.depthLimitNoted = true;
            return false;
        }
        const int index = static_cast<int>(roundedLength);

        // One foot of soil: submerged below the water table.
        const float gamma = interpolateInLayer(layer.unitWeightPcf, dz, thickness);
        state.effectiveStressPsf += m.waterTableDepthFt < z ? gamma - kWaterUnitWeightPcf : gamma;

        const StepPoint point = stepPointOf(m, shaft, z, dz, thickness, state.effectiveStressPsf);
        const StepResistance r = resistanceAtStep(m, shaft, entry, point, loading, out);

        const float sideTons = state.sidePreviousTons + r.side.sideForceTons;
        const float lrfdTons = state.lrfdPreviousTons + r.side.sideForceTons * layer.lrfdSideFactor;
        if (isStrongRock(layer.soilType))
            state.soilAboveRock = false;
        if (isRockType(layer.soilType))
            run.lastRockQuPsf = r.soil.rock.quPsf;
        if (layer.soilType == kWeakRock && !state.weakRockSideSet) {
            walk.sideAboveWeakRockTons = sideTons;
            state.weakRockSideSet = true;
        }

        storeStep(m, shaft, index, z, r, sideTons, lrfdTons, state.soilAboveRock);
        recordLayerStep(record, s == 1, index, z, r, sideTons);
        // In rock, two diameters of the socket.
        if (isRockType(layer.soilType))
            walk.twoDiameterDepthFt = twoDiameterDepthFt(std::sqrt(r.base.baseAreaFt2 / kQuarterPi));

        state.sidePreviousTons = std::max(sideTons, kMinCarriedSideTons);
        state.lrfdPreviousTons = lrfdTons;
        walk.lastIndex = index;
        walk.lastPointDepthFt = z;
        walk.lastPointEffectiveStressPsf = state.effectiveStressPsf;
    }
    return true;
}

// The one-foot walk down the profile for one diameter, over the layers as
// rounded: fills the per-length tables and the per-layer records. The walk
// starts at TOPLEN with the overburden of the ignored top; a layer that lies
// within the ignored top adds nothing.
WalkResult walkProfile(ProblemModel& m, const ShaftGeometry& shaft, CapacityRunState& run, OutputStreams& out)
{
    WalkResult walk;
    walk.twoDiameterDepthFt = shaft.twoDiameterDepthFt;
    const StepLoading loading{m.isUplift(), m.upliftReductionFactor, m.ratio, m.sandEndBearingOption};
    WalkState state;
    state.walkDepthFt = m.topLenFt;

    for (int k = 1; k <= m.layerCount; ++k) {
        const Layer& layer = m.fileLayer(k);
        if (!(layer.bottomDepthFt > m.topLenFt))
            continue;
        if (!state.ignoredTopAdded) {
            state.effectiveStressPsf += effectiveStressAtIgnoredTop(m);
            state.ignoredTopAdded = true;
        }
        if (!walkLayer(m, shaft, layerEntryOf(k), loading, state, walk, run, out))
            break;
        state.walkDepthFt = std::max(layer.bottomDepthFt, m.topLenFt);
    }
    placeLayersWithoutAStep(m);
    return walk;
}

// Weights of the base averaging over two base diameters below the tip:
// rising from 0 at the tip to 0.6 at one base diameter and falling to 0.4 at
// two, one per foot. They are the same for every row of a diameter.
struct BaseAveragingWeights {
    std::vector<float> perFoot;
    float total = 0.0f;
};

BaseAveragingWeights baseAveragingWeights(int twoDiameterDepthFt)
{
    BaseAveragingWeights weights;
    for (int k = 0; k < twoDiameterDepthFt; ++k) {
        const float x = static_cast<float>(k) / static_cast<float>(twoDiameterDepthFt);
        const float w = x <= 0.5f ? 0.6f * x / 0.5f : 0.6f * (2.0f - x) / 1.5f;
        weights.perFoot.push_back(w);
        weights.total += w;
    }
    return weights;
}

// Base resistance of a base at row j, averaged over two base diameters below
// it with the weights above. Below a layer of soil over rock, rock values are
// replaced by the last soil value, so a tip in soil is not credited with the
// rock below it.
float averagedBaseTons(const ProblemModel& m, const ShaftGeometry& shaft, int j, const BaseAveragingWeights& weights)
{
    const int offset = wholeFeet(shaft.bellHeightFt + shaft.ignoredBottomFt);
    if (shaft.stemDiameterFt < kNoAveragingBelowFt)
        return m.baseResistanceTons.at(j + offset);
    const int j0 = j + offset + 1;
    float weighted = 0.0f;
    float lastSoilValue = m.baseResistanceTons.at(j0);
    const bool soilAtTop = m.soilAboveRock.at(j0);
    // Fewer than two feet below the tip: nothing to average over.
    if (!(weights.total > 0.0f))
        return m.baseResistanceTons.at(j + offset);
    for (std::size_t k = 0; k < weights.perFoot.size(); ++k) {
        const int i = j0 + static_cast<int>(k);
        float value = m.baseResistanceTons.at(i);
        if (m.soilAboveRock.at(i))
            lastSoilValue = value;
        else if (soilAtTop)
            value = lastSoilValue;
        weighted += weights.perFoot[k] * value;
    }
    return weighted / weights.total;
}

// The averaged base resistance of the rows of a diameter, found a few rows
// ahead. Each row's weighted sum keeps its own order of additions, so it is
// the same number as averagedBaseTons gives; the sums of neighbouring rows
// are only formed side by side, so that one row's additions need not wait
// for the one before (a long chain of dependent additions otherwise). Rows
// are asked for from the top down. Where a row's feet could lie outside the
// tables, or there is nothing to average, the row is left to averagedBaseTons.
class AveragedBaseRows {
public:
    AveragedBaseRows(const ProblemModel& m, const ShaftGeometry& shaft, const BaseAveragingWeights& weights,
                     int lastRow)
        : m_(m), shaft_(shaft), weights_(weights), lastRow_(lastRow),
          offset_(wholeFeet(shaft.bellHeightFt + shaft.ignoredBottomFt))
    {
    }

    float at(int j)
    {
        if (j >= first_ && j < first_ + kSideBySide)
            return ahead_[static_cast<std::size_t>(j - first_)];
        if (!canAverageSideBySideFrom(j))
            return averagedBaseTons(m_, shaft_, j, weights_);
        averageSideBySideFrom(j);
        return ahead_[0];
    }

private:
    static constexpr int kSideBySide = 4;

    bool canAverageSideBySideFrom(int j) const
    {
        const int j0 = j + offset_ + 1;
        const int deepestFoot = j0 + kSideBySide - 1 + static_cast<int>(weights_.perFoot.size()) - 1;
        return !(shaft_.stemDiameterFt < kNoAveragingBelowFt) && weights_.total > 0.0f &&
               j + kSideBySide - 1 <= lastRow_ && j0 >= 1 && deepestFoot <= kLengthEntries;
    }

    // averagedBaseTons for rows j … j + 3, which canAverageSideBySideFrom
    // allows: four sums of their own, each in the order of one row alone.
    void averageSideBySideFrom(int j)
    {
        const int j0 = j + offset_ + 1;
        RowSum row0(m_, j0), row1(m_, j0 + 1), row2(m_, j0 + 2), row3(m_, j0 + 3);
        for (std::size_t k = 0; k < weights_.perFoot.size(); ++k) {
            const float w = weights_.perFoot[k];
            const int i = j0 + static_cast<int>(k);
            row0.add(m_, w, i);
            row1.add(m_, w, i + 1);
            row2.add(m_, w, i + 2);
            row3.add(m_, w, i + 3);
        }
        ahead_ = {row0.weighted / weights_.total, row1.weighted / weights_.total, row2.weighted / weights_.total,
                  row3.weighted / weights_.total};
        first_ = j;
    }

    // One row's weighted sum, foot by foot, as averagedBaseTons forms it.
    struct RowSum {
        RowSum(const ProblemModel& m, int j0) : lastSoilValue(m.baseResistanceTons[j0]), soilAtTop(m.soilAboveRock[j0]) {}
        void add(const ProblemModel& m, float w, int i)
        {
            float value = m.baseResistanceTons[i];
            if (m.soilAboveRock[i])
                lastSoilValue = value;
            else if (soilAtTop)
                value = lastSoilValue;
            weighted += w * value;
        }
        float weighted = 0.0f;
        float lastSoilValue;
        bool soilAtTop;
    };

    const ProblemModel& m_;
    const ShaftGeometry& shaft_;
    const BaseAveragingWeights& weights_;
    int lastRow_;
    int offset_;
    int first_ = std::numeric_limits<int>::min() / 2;  // no rows ahead yet
    std::array<float, kSideBySide> ahead_{};
};

CapacityRow capacityRow(const ProblemModel& m, const ShaftGeometry& shaft, int j, float averagedBase,
                        RowLayerFinder& layers)
{
    CapacityRow row;
    row.lengthIndex = j;
    float base = averagedBase;
    row.sideTons = m.sideResistanceTons[j];
    row.lengthFt = m.lengthFt[j] > 0.0f ? m.lengthFt[j] : static_cast<float>(j);
    row.volumeCuYd = m.volumeCuYd[j] > 0.0f ? m.volumeCuYd[j] : shaftVolumeCuYd(shaft, row.lengthFt);

    const Layer& tipLayer = m.layers[layers.entryContaining(row.lengthFt)];
    float lrfdBase = tipLayer.lrfdTipFactor * base;
    float fsBase = m.fsBase;
    if (m.isUplift()) {
        // Uplift: the shaft's own weight, buoyant below the water table,
        // takes the place of the base resistance.
        const float buoyancy = row.lengthFt > m.waterTableDepthFt
                                   ? (row.lengthFt - m.waterTableDepthFt) * kWaterTonsPerCuFt *
                                         shaft.stemDiameterFt * shaft.stemDiameterFt * kQuarterPi
                                   : 0.0f;
        const float weight = row.volumeCuYd * kCuFtPerCuYd * kConcreteUnitWeightPcf / kLbPerTon - buoyancy;
        base = weight;
        lrfdBase = weight;
        fsBase = 1.0f;
    }
    row.baseTons = base;
    row.ultimateTons = base + row.sideTons;
    row.lrfdSideTons = m.lrfdSideResistanceTons[j];
    row.lrfdBaseTons = lrfdBase;
    if (!m.isLrfd()) {
        row.sideOverFsTons = row.sideTons / m.fsSide;
        row.baseOverFsTons = base / fsBase;
        row.allowableBaseTons = row.sideTons + row.baseOverFsTons;
        row.allowableTons = row.sideOverFsTons + row.baseOverFsTons;
    }
    row.efficiency = row.volumeCuYd > 0.0f ? row.ultimateTons / row.volumeCuYd : 0.0f;
    return row;
}

float allowableCapacityTons(const ProblemModel& m, const CapacityRow& row)
{
    return m.isLrfd() ? row.lrfdSideTons + row.lrfdBaseTons : row.allowableTons;
}

// Analyses one stem diameter: rows, report rows, settlement, efficiency and
// the plot-data block. Returns the run's status after it.
int analyseDiameter(ProblemModel& m, float stemDiameterFt, int blockCount, CapacityRunState& run,
                    OutputStreams& out)
{
    const DiameterCapacity c = capacityOfDiameter(m, stemDiameterFt, run, out);
    const std::vector<CapacityRow>& rows = c.rows;

    if (m.shaftLengthGiven() || !c.designReached)
        writeRowsAtOutputIncrement(out.report, m, c.shaft, rows);
    if (m.designLoadGiven() && !c.designReached) {
        writeNeedAnotherSoilLayer(out);
        return kRunNeedAnotherSoilLayer;
    }

    if (!rows.empty()) {
        run.anyRows = true;
        const CapacityRow& last = rows.back();
        DesignShaft design;
        design.tipLayerEntry = c.tipLayerEntry != 0 ? c.tipLayerEntry : layerEntryContaining(m, last.lengthFt);
        design.rowCount = static_cast<int>(rows.size());
        design.lastLengthIndex = last.lengthIndex;
        design.stemDiameterFt = c.shaft.stemDiameterFt;
        design.baseDiameterFt = c.shaft.baseDiameterFt;
        design.bellHeightFt = c.shaft.bellHeightFt;
        design.ignoredBottomFt = c.shaft.ignoredBottomFt;
        design.bellZoneFt = c.shaft.bellHeightFt + c.shaft.ignoredBottomFt;
        design.lengthFt = last.lengthFt;
        design.sideTons = last.sideTons;
        design.baseTons = last.baseTons;
        design.diameterRatio = c.shaft.diameterRatio;
        design.sideAboveWeakRockTons = c.sideAboveWeakRockTons;
        design.lastPointDepthFt = c.lastPointDepthFt;
        design.lastPointEffectiveStressPsf = c.lastPointEffectiveStressPsf;

        const int settled = settlementOfDesignShaft(m, design, out);
        if (settled != 0)
            return settled;

        if (last.efficiency > run.best.efficiency) {
            run.best.found = true;
            run.best.efficiency = last.efficiency;
            run.best.lengthFt = last.lengthFt;
            run.best.stemDiameterFt = c.shaft.stemDiameterFt;
            run.best.baseDiameterFt = design.baseDiameterFt;
            run.best.volumeCuYd = last.volumeCuYd;
            run.best.ultimateTons = last.ultimateTons;
        }
    }

    writePlotBlock(out.plot, m, blockCount, rows);
    if (m.shaftLengthGiven() && (rows.empty() || rows.back().lengthFt < m.proposedDepthFt))
        writeProposedDepthNotReachedNote(out.console);
    if (m.curveCount < 2 && !rows.empty())
        writeRockLoadSettlementTable(out.report, m);
    return kRunCompleted;
}

}  // namespace

// ---- geometry -------------------------------------------------------------------------

ShaftGeometry shaftGeometry(const ProblemModel& model, float stemDiameterFt)
{
    ShaftGeometry g;
    const float d = stemDiameterFt;
    g.stemDiameterFt = d;
    g.diameterRatio = model.dStartFt > 0.0f ? d / model.dStartFt : 1.0f;
    // A bell needs a bell angle; without one the shaft is taken as straight.
    g.belled = model.ratio > 0.0f && model.bellAngleDeg > 0.0f;
    g.baseDiameterFt = g.belled ? model.ratio * d : d;
    const float db = g.baseDiameterFt;
    g.stemAreaFt2 = kPiCapacity * d * d / 4.0f;
    g.baseAreaFt2 = kPiCapacity * db * db / 4.0f;
    if (g.belled) {
        g.toeHeightFt = d <= kSmallShaftToeLimitFt ? kSmallToeHeightFt : kLargeToeHeightFt;
        g.bellHeightFt = (db - d) / (2.0f * std::tan(degreesToRadians(model.bellAngleDeg))) + g.toeHeightFt;
        // Frustum of the bell on a cylindrical toe.
        const float frustum = kPiCapacity * (g.bellHeightFt - g.toeHeightFt) / 3.0f *
                              (d * d / 4.0f + db * db / 4.0f + d * db / 4.0f);
        g.bellVolumeCuYd = (frustum + g.toeHeightFt * g.baseAreaFt2) / kCuFtPerCuYd;
    }
    g.perimeterFt = kPiCapacity * d;
    g.steelAreaIn2 = kPiCapacity * d * d * kSteelFraction / 4.0f * kSqInPerSqFt;
    g.ignoredBottomFt = roundToFoot(model.bsFt);
    g.twoDiameterDepthFt = twoDiameterDepthFt(db);
    return g;
}

int twoDiameterDepthFt(float baseDiameterFt)
{
    // Two diameters beyond the tables leave no row; the depth saturates there
    // instead of overflowing the conversion.
    float twoDiameters = 2.0f * baseDiameterFt * (1.0f + kWholeNumberTolerance);
    if (!(twoDiameters < static_cast<float>(2 * kLengthEntries)))
        twoDiameters = static_cast<float>(2 * kLengthEntries);
    return static_cast<int>(twoDiameters);
}

float shaftVolumeCuYd(const ShaftGeometry& shaft, float lengthFt)
{
    return (lengthFt - shaft.bellHeightFt) * shaft.stemAreaFt2 / kCuFtPerCuYd + shaft.bellVolumeCuYd;
}

std::vector<float> stemDiametersFt(float dStartFt, float diaLimFt)
{
    std::vector<float> diameters;
    if (!(dStartFt > 0.0f))
        return diameters;
    for (float d = dStartFt; d < diaLimFt + kDiameterLoopSlackFt; d += kDiameterStepFt)
        diameters.push_back(d);
    return diameters;
}

// ---- one diameter -----------------------------------------------------------------------

DiameterCapacity capacityOfDiameter(ProblemModel& m, float stemDiameterFt, CapacityRunState& run,
                                    OutputStreams& out)
{
    DiameterCapacity c;
    c.shaft = shaftGeometry(m, stemDiameterFt);
    const ShaftGeometry& shaft = c.shaft;
    if (m.ratio > 0.0f && !(m.bellAngleDeg > 0.0f) && !run.bellAngleNoted) {
        writeBellAngleMissing(out);
        run.bellAngleNoted = true;
    }
    const ReportStyle style = reportStyleOf(m);
    out.toConsoleThenReport([&](FixedFormatWriter& w) {
        writeShaftSection(w, m, shaft);
        writeResultsLegend(w, style);
        writeTableHeading(w, style);
    });

    roundLayerBottomsToTheFoot(m);
    clearLengthTables(m);
    const WalkResult walk = walkProfile(m, shaft, run, out);
    c.twoDiameterDepthFt = walk.twoDiameterDepthFt;
    c.sideAboveWeakRockTons = walk.sideAboveWeakRockTons;
    c.lastPointDepthFt = walk.lastPointDepthFt;
    c.lastPointEffectiveStressPsf = walk.lastPointEffectiveStressPsf;

    // Rows: from just below the ignored top, bell and bottom lengths down to
    // where two base diameters of soil remain below the base.
    const int offset = wholeFeet(shaft.bellHeightFt + shaft.ignoredBottomFt);
    const int firstRow = static_cast<int>(roundToFoot(shaft.ignoredBottomFt + m.topLenFt + shaft.bellHeightFt)) + 1;
    const int lastRow = walk.lastIndex - walk.twoDiameterDepthFt - offset - 1;
    if (lastRow < firstRow)
        writeIncreaseSoilDepth(out);

    const BaseAveragingWeights weights = baseAveragingWeights(walk.twoDiameterDepthFt);
    AveragedBaseRows averagedBase(m, shaft, weights, lastRow);
    RowLayerFinder rowLayers(m);
    for (int j = std::max(firstRow, 1); j <= lastRow; ++j) {
        const CapacityRow row = capacityRow(m, shaft, j, averagedBase.at(j), rowLayers);
        if (out.console.active() || m.designLoadGiven()) {  // rows shown as they are found
            const PrintedRow printed = printedRow(row, style);
            writeRow(out.console, printed, style);
            if (m.designLoadGiven())
                writeRow(out.report, printed, style);
        }
        c.rows.push_back(row);
        if (m.designLoadGiven() && m.designLoadTons < allowableCapacityTons(m, row)) {
            c.designReached = true;
            c.tipLayerEntry = layerEntryContaining(m, row.lengthFt);
            break;
        }
        if (m.shaftLengthGiven() && m.proposedDepthFt <= row.lengthFt) {
            c.designReached = true;
            c.tipLayerEntry = layerEntryContaining(m, row.lengthFt);
            resetWeakRockModulusMean(m);
            break;
        }
    }
    return c;
}

// ---- the run ---------------------------------------------------------------------------

int analyseCapacity(ProblemModel& model, OutputStreams& out)
{
    if (!shaftInputUsable(model, out))
        return kRunDataFileUnreadable;

    const std::vector<float> diameters = stemDiametersFt(model.dStartFt, model.diaLimFt);
    const int blockCount = static_cast<int>(diameters.size());
    CapacityRunState run;
    for (float d : diameters) {
        const int status = analyseDiameter(model, d, blockCount, run, out);
        if (status != kRunCompleted)
            return status;
    }

    if (run.anyRows && run.best.found)
        out.toConsoleThenReport([&](FixedFormatWriter& w) { writeMostEfficientShaft(w, run.best, model.isSI()); });
    if (model.layerCount > 0 && model.fileLayer(model.layerCount).soilType == kShale &&
        run.lastRockQuPsf < kRockNoteStrengthPsf)
        writeRockNote(out.report);
    return kRunCompleted;
}

}  // namespace dravik::engine
