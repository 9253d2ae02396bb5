// Side and base resistance of drilled shafts in decomposed rock and
// cohesionless intermediate geomaterials (soil type 5), and the
// load-settlement curve of a shaft whose tip stands in it.
//
// Strength comes from the SPT blow count: the preconsolidation stress
// σ'p = 0.2·N·pa (Mayne 1995), the friction angle
// φ' = arctan{[N/(12.2 + 20.3·σ'v/pa)]^0.34} (Kulhawy and Mayne 1990) and the
// earth pressure at rest K0 = (1 − sin φ')·OCR^sin φ' (Mayne and Kulhawy 1982),
// as O'Neill and Reese (1999) use them for cohesionless IGM. The settlement
// curve follows the elastic solution for a compressible pile in an elastic
// layer (Randolph and Wroth 1978) up to full side resistance, then a linear
// branch to the ultimate load.
//
// Units: lengths ft, stresses psf, unit weights pcf, moduli tsf (the soil
// modulus E in psf inside the settlement formulas), forces lb inside the
// formulas and tons in the results.
#pragma once

#include "engine/problem_model.h"

#include <array>
#include <span>
#include <string_view>
#include <vector>

namespace dravik::engine {

struct OutputStreams;
struct RockTipShaft;

// Where the formulas have no value a sound one is taken and one line saying
// what was replaced goes to the run notes.
enum class DecomposedRockGuard {
    NegativeBlowCount,       // N below 0: taken as 0
    NoEffectiveStress,       // σ'v ≤ 0: no side or base resistance
    ZeroSocketDiameter,      // D below 0.001 ft: DSTART is used
    ZeroBottomBlowCount,     // ρ = Ntop/Nbottom with Nbottom = 0: ρ = 1
    TopModulusIgnored,       // a top-line modulus without a bottom-line one: E from N
    UltimateBelowFullSide,   // Qu below the load at full side resistance: that load limited to Qu
    NoElasticSolution,       // E, λ or ζ not positive: no curve (all rows zero)
};

std::string_view decomposedRockGuardNote(DecomposedRockGuard guard);

// ---- effective vertical stress ------------------------------------------------

// Unit weights of one layer of the profile, top layer first.
struct IgmLayerWeight {
    float topDepthFt = 0.0f;
    float bottomDepthFt = 0.0f;
    BoundaryPair unitWeightPcf;
};

struct IgmStressInput {
    std::span<const IgmLayerWeight> layers;
    int layerIndex = 0;                      // 0-based, the layer of the point (or tip)
    float waterTableDepthFt = 0.0f;
    float socketDiameterFt = 0.0f;           // D as computed, before a zero is replaced
    float shaftLengthFt = 0.0f;              // L
    float walkPointDepthFt = 0.0f;           // current point of the capacity walk
    float walkPointEffectiveStressPsf = 0.0f;   // σv' of the walk there
};

struct IgmStress {
    float midDepthFt = 0.0f;                 // middle of the layer
    float totalStressAtMidPsf = 0.0f;        // Σ full layers above + half of this one
    float porePressurePsf = 0.0f;            // (zmid − zw)·62.4 when zw ≤ zmid
    bool fromWalkPoint = false;              // 2D + L beyond the walk point: its σv' is taken
    float effectiveStressPsf = 0.0f;         // σ'v used
};

IgmStress igmEffectiveStress(const IgmStressInput& in);

// ---- strength from the blow count ------------------------------------------------

struct IgmStrength {
    float blowCount = 0.0f;                  // N used
    float preconsolidationPsf = 0.0f;        // σ'p = 0.2·N·pa
    float ocr = 0.0f;                        // σ'p/σ'v
    float frictionAngleRad = 0.0f;           // φ'
    float k0 = 0.0f;                         // (1 − sin φ')·OCR^sin φ'
    float unitSidePsf = 0.0f;                // fs = σ'v·K0·tan(0.75 φ')
    float unitBasePsf = 0.0f;                // qmax = 2.1459·σ'v·OCR^0.8
    std::vector<DecomposedRockGuard> guards;
};

IgmStrength igmStrengthFromBlowCount(float blowCount, float effectiveStressPsf);

// ---- point routine ---------------------------------------------------------------

struct DecomposedRockPointInput {
    IgmStressInput stress;                   // socketDiameterFt is filled in by the routine
    float storedSocketDiameterFt = 0.0f;     // interpolated at the point, before D/DSTART
    float diameterRatio = 1.0f;              // D/DSTART
    float firstStemDiameterFt = 0.0f;        // DSTART
    float blowCount = 0.0f;                  // N interpolated at the point
};

struct DecomposedRockPointResult {
    float socketDiameterFt = 0.0f;           // D as computed (before a zero is replaced)
    IgmStress stress;
    IgmStrength strength;
    float baseDiameterFt = 0.0f;             // D, or DSTART for a zero D
    float unitSidePsf = 0.0f;                // fs
    float baseResistanceTons = 0.0f;         // Qb
    std::vector<DecomposedRockGuard> guards;
};

DecomposedRockPointResult decomposedRockPoint(const DecomposedRockPointInput& in);

// ---- load-settlement routine ---------------------------------------------------------

struct DecomposedRockSettlementInput {
    IgmStressInput stress;                   // of the tip layer, the walk's last point
    BoundaryPair socketDiameterFt;           // of the tip layer, as stored
    BoundaryPair blowCount;                  // of the tip layer
    BoundaryPair modulusTsf;                 // Young's modulus of the tip layer (0 = not given)
    float tipDepthInLayerFt = 0.0f;          // z = L − top of the tip layer
    float tipLayerThicknessFt = 0.0f;
    float socketTopDepthFt = 0.0f;           // top of the layer above the tip layer (0 for the first)
    float tipLayerBottomDepthFt = 0.0f;
    float diameterRatio = 1.0f;
    float firstStemDiameterFt = 0.0f;        // DSTART
    float shaftModulusTsf = 0.0f;            // Ec
    float ultimateSideTons = 0.0f;           // QS at the shaft tip
    bool si = false;
};

struct DecomposedRockSettlementRow {
    float topLoad = 0.0f;                    // tons (EN) or kN (SI)
    float topMovement = 0.0f;                // in (EN) or m (SI)
};

struct DecomposedRockSettlement {
    float socketDiameterFt = 0.0f;           // D used (DSTART for a zero one)
    IgmStress stress;
    IgmStrength strength;
    float socketLengthFt = 0.0f;             // Ls
    float socketRatio = 0.0f;                // r = Ls/D
    float modulusPsf = 0.0f;                 // E
    float rho = 0.0f;                        // ρ, variation of the modulus with depth
    float lambda = 0.0f;                     // λ = 2.6·Ec/E
    float zeta = 0.0f;                       // ζ
    float muL = 0.0f;                        // μL
    float tanhMuL = 0.0f;                    // t
    float headCompliance = 0.0f;             // P
    float sideLoadLb = 0.0f;                 // Qs
    float fullSideLoadLb = 0.0f;             // Q1
    float fullSideMovementFt = 0.0f;         // w1
    float ultimateLoadLb = 0.0f;             // Qu
    float extraMovementFt = 0.0f;            // Δw
    bool curveFormed = false;
    std::array<DecomposedRockSettlementRow, 15> rows{};
    std::vector<DecomposedRockGuard> guards;
};

DecomposedRockSettlement decomposedRockSettlement(const DecomposedRockSettlementInput& in);

void writeDecomposedRockGuardNotes(const std::vector<DecomposedRockGuard>& guards, OutputStreams& out);

// ---- the routines on the problem model --------------------------------------------

// One step of the capacity walk in a decomposed-rock layer.
struct DecomposedRockStep {
    int layerEntry = 0;                      // entry of the step's layer in `model.layers`
    float dzFt = 0.0f;                       // below the top of that layer
    float depthFt = 0.0f;                    // depth of the step
    float effectiveStressPsf = 0.0f;         // σv' of the walk at the step
    float shaftLengthFt = 0.0f;              // the proposed depth of the step
    float diameterRatio = 1.0f;              // D/DSTART
};

DecomposedRockPointResult decomposedRockPointOnModel(const ProblemModel& model, const DecomposedRockStep& step,
                                                     OutputStreams& out);

// Fills table 1 of `model.loadSettlement` (top loads and movements in output units,
// tip movements zero, tip loads untouched) and writes the heading.
DecomposedRockSettlement decomposedRockSettlementOnModel(ProblemModel& model, const RockTipShaft& shaft,
                                                         OutputStreams& out);

} // namespace dravik::engine
