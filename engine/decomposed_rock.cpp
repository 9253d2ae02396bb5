/*
 * Computes the unit side resistance, the base resistance and a 15-row load-settlement curve for
 * shafts in decomposed rock, all from SPT blow counts. Data moves in one direction.
 * igmEffectiveStress gives σ'v, either at the middle of the layer or at the walk point.
 * igmStrengthFromBlowCount turns N and σ'v into φ', OCR, K0, fs and qmax. decomposedRockPoint
 * applies the two at one step of the capacity walk, and decomposedRockSettlement applies them at
 * the tip before the elastic solution. The two *OnModel wrappers build these inputs from the
 * ProblemModel, write the collected guards to the run notes and, for the settlement, copy the rows
 * into the model.
 */
#include "engine/decomposed_rock.h"

#include "engine/output_streams.h"
#include "engine/units.h"
#include "engine/weak_rock.h"

#include <algorithm>
#include <cmath>

namespace dravik::engine {

namespace {

// Poisson's ratio of the geomaterial in the settlement solution (the value
// entered with the layer is not used).
constexpr float kIgmPoisson = 0.4f;
// Below this a socket diameter counts as not given.
constexpr float kMinSocketDiameterFt = 0.001f;
// Below this a socket length counts as zero.
constexpr float kMinSocketLengthFt = 0.0001f;
// A bottom-line Young's modulus above this (tsf) is taken as given.
constexpr float kMinGivenModulusTsf = 0.001f;
// Modulus from the blow count: E = 46545.4·N^0.82 psf.
constexpr float kModulusPerBlowCountPsf = 46545.4f;
constexpr float kModulusBlowCountExponent = 0.82f;

// Keeps each guard at most once and in first-seen order, so a message raised by both the strength
// step and the routine prints only once.
void addGuard(std::vector<DecomposedRockGuard>& guards, DecomposedRockGuard guard)
{
    if (std::find(guards.begin(), guards.end(), guard) == guards.end())
        guards.push_back(guard);
}

// Merges the guards of a sub-step in their order and skips any that are already held.
void appendGuards(std::vector<DecomposedRockGuard>& to, const std::vector<DecomposedRockGuard>& from)
{
    for (DecomposedRockGuard g : from)
        addGuard(to, g);
}

float interpolated(BoundaryPair value, float dzFt, float thicknessFt)
{
    return layerValueAt(value, dzFt, thicknessFt);
}

// Rejects NaN and infinities, which the elastic formulas can give from a division by zero or an
// overflow.
bool isUsable(float value)
{
    return std::isfinite(value);
}

} // namespace

// Gives the run-notes line for each guard; the final return yields an empty view for a value
// outside the enum.
std::string_view decomposedRockGuardNote(DecomposedRockGuard guard)
{
    switch (guard) {
    case DecomposedRockGuard::NegativeBlowCount:
        return "     DECOMPOSED ROCK: NEGATIVE BLOW COUNT REPLACED BY 0";
    case DecomposedRockGuard::NoEffectiveStress:
        return "     DECOMPOSED ROCK: NO EFFECTIVE VERTICAL STRESS, SIDE AND BASE RESISTANCE TAKEN AS ZERO";
    case DecomposedRockGuard::ZeroSocketDiameter:
        return "     DECOMPOSED ROCK: SOCKET DIAMETER OF ZERO REPLACED BY THE FIRST STEM DIAMETER";
    case DecomposedRockGuard::ZeroBottomBlowCount:
        return "     DECOMPOSED ROCK: BOTTOM BLOW COUNT OF ZERO, MODULUS VARIATION RATIO TAKEN AS 1.0";
    case DecomposedRockGuard::TopModulusIgnored:
        return "     DECOMPOSED ROCK: NO BOTTOM YOUNG'S MODULUS, MODULUS FROM THE BLOW COUNT USED";
    case DecomposedRockGuard::UltimateBelowFullSide:
        return "     DECOMPOSED ROCK: ULTIMATE LOAD BELOW THE LOAD AT FULL SIDE RESISTANCE, CURVE LIMITED TO IT";
    case DecomposedRockGuard::NoElasticSolution:
        return "     DECOMPOSED ROCK: NO ELASTIC SOLUTION (MODULUS, Ec OR ZETA NOT ABOVE ZERO), NO LOAD-SETTLEMENT CURVE";
    }
    return {};
}

// ---- effective vertical stress -------------------------------------------------

IgmStress igmEffectiveStress(const IgmStressInput& in)
{
    IgmStress s;
    const auto i = static_cast<std::size_t>(in.layerIndex);
    // Adds the full weight of each layer above the point's layer, using the mean of its top and
    // bottom unit weights. For example, a layer from 0 to 10 ft at 120/130 pcf adds 10·125 = 1250
    // psf. The size check stops the sum at the end of the profile.
    for (std::size_t j = 0; j < i && j < in.layers.size(); ++j) {
        const IgmLayerWeight& above = in.layers[j];
        s.totalStressAtMidPsf += (above.bottomDepthFt - above.topDepthFt) *
                                 (above.unitWeightPcf.top + above.unitWeightPcf.bottom) / 2.0f;
    }
    // The point's own layer adds half its thickness times the mean unit weight, (top + bottom)/4.
    // For example, a 10 ft layer at 120/140 pcf adds 650 psf. For an index past the profile, the
    // mid-depth stays 0.
    if (i < in.layers.size()) {
        const IgmLayerWeight& layer = in.layers[i];
        const float thickness = layer.bottomDepthFt - layer.topDepthFt;
        s.totalStressAtMidPsf += thickness * (layer.unitWeightPcf.top + layer.unitWeightPcf.bottom) / 4.0f;
        s.midDepthFt = layer.bottomDepthFt - thickness / 2.0f;
    }
    // Pore pressure counts only when the water table is at or above mid-depth; otherwise it stays
    // zero.
    if (in.waterTableDepthFt <= s.midDepthFt)
        s.porePressurePsf = (s.midDepthFt - in.waterTableDepthFt) * kWaterUnitWeightPcf;
    s.effectiveStressPsf = s.totalStressAtMidPsf - s.porePressurePsf;

    // Within two diameters below the shaft the walk's own stress at its point
    // is the better estimate.
    if (2.0f * in.socketDiameterFt + in.shaftLengthFt > in.walkPointDepthFt) {
        // Example: L = 30 ft and D = 3 ft give 36 ft, so a walk point at 34 ft takes the walk's
        // σ'v. The D used is the computed one, before a zero diameter is replaced.
        s.fromWalkPoint = true;
        s.effectiveStressPsf = in.walkPointEffectiveStressPsf;
    }
    return s;
}

// ---- strength from the blow count ------------------------------------------------

IgmStrength igmStrengthFromBlowCount(float blowCount, float effectiveStressPsf)
{
    IgmStrength g;
    g.blowCount = blowCount;
    // Negative N is clamped before any formula uses it, and the clamped value is what the result
    // reports.
    if (g.blowCount < 0.0f) {
        addGuard(g.guards, DecomposedRockGuard::NegativeBlowCount);
        g.blowCount = 0.0f;
    }
    const float pa = kAtmosphericPressureRockPsf;
    g.preconsolidationPsf = 0.2f * g.blowCount * pa;
    // φ' is computed even without effective stress, because σ'v is floored at 0; for σ'v = 0 this
    // gives φ' = atan((N/12.2)^0.34).
    g.frictionAngleRad = std::atan(std::pow(
        g.blowCount / (12.2f + 20.3f * std::max(effectiveStressPsf, 0.0f) / pa), 0.34f));
    if (effectiveStressPsf <= 0.0f) {
        // No effective stress, no frictional strength: fs and qmax both tend to
        // zero as σ'v does.
        addGuard(g.guards, DecomposedRockGuard::NoEffectiveStress);
        // The early return leaves OCR, K0, fs and qmax at zero and so avoids the division by σ'v
        // below.
        return g;
    }
    const float sinPhi = std::sin(g.frictionAngleRad);
    // For N = 0, φ' = 0 and OCR = 0, so K0 = 1·0^0 = 1, fs = σ'v·tan 0 = 0 and qmax = 0.
    g.ocr = g.preconsolidationPsf / effectiveStressPsf;
    g.k0 = (1.0f - sinPhi) * std::pow(g.ocr, sinPhi);
    g.unitSidePsf = effectiveStressPsf * g.k0 * std::tan(0.75f * g.frictionAngleRad);
    g.unitBasePsf = 2.1459f * effectiveStressPsf * std::pow(g.ocr, 0.8f);
    return g;
}

// ---- point routine ---------------------------------------------------------------

DecomposedRockPointResult decomposedRockPoint(const DecomposedRockPointInput& in)
{
    DecomposedRockPointResult r;
    // The diameter at the point is scaled by the step's D/DSTART.
    r.socketDiameterFt = in.storedSocketDiameterFt * in.diameterRatio;

    IgmStressInput stressIn = in.stress;
    // The stress test against L + 2D sees the computed diameter, which may be zero.
    stressIn.socketDiameterFt = r.socketDiameterFt;
    r.stress = igmEffectiveStress(stressIn);
    r.strength = igmStrengthFromBlowCount(in.blowCount, r.stress.effectiveStressPsf);
    // The strength guards go first, so their notes precede the diameter note.
    appendGuards(r.guards, r.strength.guards);
    r.unitSidePsf = r.strength.unitSidePsf;

    // A zero diameter is replaced only for the base area; socketDiameterFt keeps the computed
    // value.
    r.baseDiameterFt = r.socketDiameterFt;
    if (r.baseDiameterFt < kMinSocketDiameterFt) {
        addGuard(r.guards, DecomposedRockGuard::ZeroSocketDiameter);
        r.baseDiameterFt = in.firstStemDiameterFt;
    }
    // Qb = π·qmax·D²/4 in lb, divided by kLbPerTon. For example, qmax = 20000 psf and D = 4 ft
    // give 251327 lb before the division.
    r.baseResistanceTons = kPiRock * r.strength.unitBasePsf * r.baseDiameterFt * r.baseDiameterFt / 4.0f /
                           kLbPerTon;
    return r;
}

// ---- load-settlement routine ---------------------------------------------------------

DecomposedRockSettlement decomposedRockSettlement(const DecomposedRockSettlementInput& in)
{
    constexpr float nu = kIgmPoisson;
    DecomposedRockSettlement s;

    // Tip strength, as the point routine has it.
    const float z = in.tipDepthInLayerFt;
    const float h = in.tipLayerThicknessFt;
    // The diameter and N are taken at the tip, z below the top of the tip layer, using the same
    // boundary-pair rule as the point routine.
    const float computedDiameterFt = interpolated(in.socketDiameterFt, z, h) * in.diameterRatio;
    IgmStressInput stressIn = in.stress;
    stressIn.socketDiameterFt = computedDiameterFt;
    s.stress = igmEffectiveStress(stressIn);
    s.strength = igmStrengthFromBlowCount(interpolated(in.blowCount, z, h), s.stress.effectiveStressPsf);
    appendGuards(s.guards, s.strength.guards);
    s.socketDiameterFt = computedDiameterFt;
    // Unlike the point result, the settlement keeps the replaced diameter, and every formula below
    // uses it.
    if (s.socketDiameterFt < kMinSocketDiameterFt) {
        addGuard(s.guards, DecomposedRockGuard::ZeroSocketDiameter);
        s.socketDiameterFt = in.firstStemDiameterFt;
    }
    const float d = s.socketDiameterFt;

    // Embedded length and slenderness.
    s.socketLengthFt = in.stress.shaftLengthFt - in.socketTopDepthFt;
    // When the tip does not reach below the socket top, the bottom depth of the tip layer serves
    // as the socket length.
    if (s.socketLengthFt < kMinSocketLengthFt)
        s.socketLengthFt = in.tipLayerBottomDepthFt;
    // A zero diameter gives r = 0, which later blocks the elastic solution.
    s.socketRatio = d > 0.0f ? s.socketLengthFt / d : 0.0f;
    const float r = s.socketRatio;

    // Soil modulus and its variation with depth.
    if (in.modulusTsf.bottom > kMinGivenModulusTsf) {
        // A given bottom-line modulus sets E in psf. ρ is the mean over the bottom value, so top
        // 100 tsf and bottom 200 tsf give ρ = 0.75.
        s.modulusPsf = in.modulusTsf.bottom * kLbPerTon;
        s.rho = (in.modulusTsf.top + in.modulusTsf.bottom) / 2.0f / in.modulusTsf.bottom;
    } else {
        // A top-line modulus without a bottom-line one is not used, only noted.
        if (in.modulusTsf.top > kMinGivenModulusTsf)
            addGuard(s.guards, DecomposedRockGuard::TopModulusIgnored);
        // E comes from the clamped N at the tip. For example, N = 10 gives 46545.4·10^0.82 ≈
        // 307,500 psf.
        s.modulusPsf = kModulusPerBlowCountPsf * std::pow(s.strength.blowCount, kModulusBlowCountExponent);
        if (in.blowCount.bottom > 0.0f) {
            // ρ uses the raw boundary blow counts, so Ntop 10 and Nbottom 20 give 0.5.
            s.rho = in.blowCount.top / in.blowCount.bottom;
        } else {
            addGuard(s.guards, DecomposedRockGuard::ZeroBottomBlowCount);
            s.rho = 1.0f;
        }
    }

    // Elastic compressible pile (Randolph and Wroth 1978): stiffness ratio λ,
    // ζ = ln(rm/r0), pile compressibility μL, head compliance P.
    s.sideLoadLb = kLbPerTon * in.ultimateSideTons;
    // Qu is the base resistance in lb plus the side load given by the capacity walk.
    s.ultimateLoadLb = kPiRock * s.strength.unitBasePsf * d * d / 4.0f + s.sideLoadLb;
    // E, Ec, r and D must all be positive before λ, ζ and μL can be formed.
    bool solved = s.modulusPsf > 0.0f && in.shaftModulusTsf > 0.0f && r > 0.0f && d > 0.0f;
    if (solved) {
        s.lambda = 2.6f * (in.shaftModulusTsf * kLbPerTon) / s.modulusPsf;
        // ζ = ln(influence) must be positive for the square root and the divisions that follow.
        // For example, r = 5, ρ = 1 and ν = 0.4 give 2·5·(0.25 + 2.5·1.25) = 33.75, so ζ ≈ 3.52.
        const float influence = 2.0f * r * (0.25f + 2.5f * (2.5f * s.rho * (1.0f - nu) - 0.25f));
        solved = influence > 1.0f;
        if (solved)
            s.zeta = std::log(influence);
    }
    if (solved) {
        s.muL = 2.0f * r * std::sqrt(2.0f / (s.zeta * s.lambda));
        s.tanhMuL = std::tanh(s.muL);
        const float t = s.tanhMuL;
        s.headCompliance = 4.0f * (1.0f + nu) *
                           (1.0f + 8.0f * t * r / (2.5f * kPiRock * (1.0f - nu) * s.lambda * s.muL)) /
                           (16.0f / (1.0f - nu) + 4.0f * kPiRock * s.rho * t * r / (s.zeta * s.muL));
        // Because Q1 = Qs/(1 − tipShare), tipShare is the base part of Q1, and it must stay below
        // 1 to keep Q1 finite and positive. For example, tipShare = 0.2 and Qs = 100000 lb give Q1
        // = 125000 lb.
        const float tipShare = s.headCompliance / (2.5f * (1.0f + nu) * (1.0f - nu) * std::cosh(s.muL));
        solved = tipShare < 1.0f && isUsable(s.headCompliance);
        if (solved)
            s.fullSideLoadLb = s.sideLoadLb / (1.0f - tipShare);
    }
    if (!solved) {
        // Without a solution the rows stay zero and curveFormed stays false; the values computed
        // so far are kept in the result.
        addGuard(s.guards, DecomposedRockGuard::NoElasticSolution);
        return s;
    }
    if (s.ultimateLoadLb < s.fullSideLoadLb) {
        // The shaft cannot carry more than its ultimate load: the elastic
        // branch ends there and the curve stays flat.
        addGuard(s.guards, DecomposedRockGuard::UltimateBelowFullSide);
        s.fullSideLoadLb = s.ultimateLoadLb;
    }
    // w1 = P·Q1/(E·D), the head movement at full side resistance.
    s.fullSideMovementFt = s.headCompliance * s.fullSideLoadLb / (s.modulusPsf * d);
    // Δw is the extra movement from Q1 to Qu, using 0.4·E at the base. It is zero when Q1 was
    // limited to Qu.
    s.extraMovementFt = (s.ultimateLoadLb - s.fullSideLoadLb) * (1.0f + nu) * (1.0f - nu) / d /
                        (0.4f * s.modulusPsf);

    const float q1 = s.fullSideLoadLb;
    const float w1 = s.fullSideMovementFt;
    std::array<float, 15> loadTons{};
    std::array<float, 15> movementFt{};
    // Rows 1–10 split the elastic branch into tenths; for example, row 3 holds 0.3·w1 and 0.3·Q1,
    // in tons.
    for (int k = 1; k <= 10; ++k) {
        movementFt[static_cast<std::size_t>(k - 1)] = w1 * static_cast<float>(k) / 10.0f;
        loadTons[static_cast<std::size_t>(k - 1)] = q1 * static_cast<float>(k) / 10.0f / kLbPerTon;
    }
    // Rows 11–14 step linearly from Q1 to Qu in quarters, so row 14 reaches Qu at w1 + Δw.
    for (int k = 11; k <= 14; ++k) {
        const float share = static_cast<float>(k - 10) / 4.0f;
        movementFt[static_cast<std::size_t>(k - 1)] = w1 + s.extraMovementFt * share;
        loadTons[static_cast<std::size_t>(k - 1)] = (q1 + (s.ultimateLoadLb - q1) * share) / kLbPerTon;
    }
    // Row 15 adds 20% more movement at the same load, which gives the curve its flat end.
    movementFt[14] = 1.2f * (w1 + s.extraMovementFt);
    loadTons[14] = loadTons[13];

    // A single non-finite value discards the whole curve, and the rows are reset to zero.
    for (std::size_t k = 0; k < s.rows.size(); ++k) {
        if (!isUsable(movementFt[k]) || !isUsable(loadTons[k])) {
            addGuard(s.guards, DecomposedRockGuard::NoElasticSolution);
            s.rows = {};
            return s;
        }
        // In SI, movement goes to m through kFtPerM and load to kN; otherwise movement is in
        // inches and load stays in tons.
        s.rows[k].topMovement = in.si ? movementFt[k] / kFtPerM : movementFt[k] * kInPerFt;
        s.rows[k].topLoad = in.si ? loadTons[k] * kKnPerTon : loadTons[k];
    }
    s.curveFormed = true;
    return s;
}

// Writes one notes line per guard, in the vector's order.
void writeDecomposedRockGuardNotes(const std::vector<DecomposedRockGuard>& guards, OutputStreams& out)
{
    for (DecomposedRockGuard g : guards)
        out.notes.line(decomposedRockGuardNote(g));
}

// ---- the routines on the problem model --------------------------------------------

namespace {

// Builds file layers 1..layerCount, top first, at indices from 0; the callers' layerIndex = entry
// − 2 relies on this order.
std::vector<IgmLayerWeight> igmLayerWeights(const ProblemModel& model)
{
    std::vector<IgmLayerWeight> layers;
    for (int k = 1; k <= model.layerCount; ++k) {
        const Layer& layer = model.fileLayer(k);
        layers.push_back({layer.topDepthFt, layer.bottomDepthFt, layer.unitWeightPcf});
    }
    return layers;
}

} // namespace

DecomposedRockPointResult decomposedRockPointOnModel(const ProblemModel& model, const DecomposedRockStep& step,
                                                     OutputStreams& out)
{
    const std::vector<IgmLayerWeight> layers = igmLayerWeights(model);
    const Layer& layer = model.layers.at(step.layerEntry);
    const float h = layer.bottomDepthFt - layer.topDepthFt;

    DecomposedRockPointInput in;
    in.stress.layers = layers;
    in.stress.layerIndex = step.layerEntry - 2;    // entry 2 holds the first layer of the file
    in.stress.waterTableDepthFt = model.waterTableDepthFt;
    in.stress.shaftLengthFt = step.shaftLengthFt;
    in.stress.walkPointDepthFt = step.depthFt;
    in.stress.walkPointEffectiveStressPsf = step.effectiveStressPsf;
    // The diameter and N are taken dz below the top of the step's layer, which has thickness h.
    in.storedSocketDiameterFt = interpolated(layer.socketDiameterFt, step.dzFt, h);
    in.diameterRatio = step.diameterRatio;
    in.firstStemDiameterFt = model.dStartFt;
    in.blowCount = interpolated(layer.sptN, step.dzFt, h);

    DecomposedRockPointResult r = decomposedRockPoint(in);
    // The notes are written on every call, so each step of the walk reports its own guards.
    writeDecomposedRockGuardNotes(r.guards, out);
    return r;
}

DecomposedRockSettlement decomposedRockSettlementOnModel(ProblemModel& model, const RockTipShaft& shaft,
                                                         OutputStreams& out)
{
    const std::vector<IgmLayerWeight> layers = igmLayerWeights(model);
    const Layer& tip = model.layers.at(shaft.tipLayerEntry);
    const int tipIndex = shaft.tipLayerEntry - 2;

    DecomposedRockSettlementInput in;
    in.stress.layers = layers;
    in.stress.layerIndex = tipIndex;
    in.stress.waterTableDepthFt = model.waterTableDepthFt;
    in.stress.shaftLengthFt = shaft.shaftLengthFt;
    in.stress.walkPointDepthFt = shaft.lastPointDepthFt;
    in.stress.walkPointEffectiveStressPsf = shaft.lastPointEffectiveStressPsf;
    in.socketDiameterFt = tip.socketDiameterFt;
    in.blowCount = tip.sptN;
    in.modulusTsf = tip.elasticModulusTsf;
    in.tipDepthInLayerFt = shaft.shaftLengthFt - tip.topDepthFt;
    in.tipLayerThicknessFt = tip.bottomDepthFt - tip.topDepthFt;
    // The socket top is the top of the layer above the tip layer, or 0 for the first layer. For
    // example, tipIndex 2 reads layers[1].topDepthFt.
    in.socketTopDepthFt = tipIndex > 0 ? layers[static_cast<std::size_t>(tipIndex - 1)].topDepthFt : 0.0f;
    in.tipLayerBottomDepthFt = tip.bottomDepthFt;
    in.diameterRatio = shaft.diameterRatio;
    in.firstStemDiameterFt = model.dStartFt;
    in.shaftModulusTsf = model.ecTsf;
    in.ultimateSideTons = shaft.ultimateSideTons;
    in.si = model.isSI();

    DecomposedRockSettlement s = decomposedRockSettlement(in);
    // All 15 rows are copied, including the zeros when no curve formed; each tip movement is set
    // to zero.
    for (std::size_t k = 0; k < s.rows.size(); ++k) {
        LoadSettlementPoint& p = model.rockLoadSettlement()[k];
        p.topLoad = s.rows[k].topLoad;
        p.topMovement = s.rows[k].topMovement;
        p.tipMovement = 0.0f;
    }
    // The heading goes to the report, and the guard notes go to the run notes after it.
    writeLoadSettlementHeading(out.report);
    writeDecomposedRockGuardNotes(s.guards, out);
    return s;
}

} // namespace dravik::engine
