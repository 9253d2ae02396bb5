// Side and base resistance of drilled shafts socketed in weak rock (soil type
// 6), and the load-settlement curve of a shaft whose tip stands in it.
//
// The model is the weak-rock socket model of O'Neill, Townsend, Hassan, Buller
// and Chan (1996) as given by O'Neill and Reese (1999): the fresh concrete
// presses on the socket wall with a fluid pressure σn that depends on the
// slump and the depth; the wall is rough or smooth; the rock mass modulus Em
// follows from the rock-core modulus Ei and the RQD (open or closed joints);
// side load is mobilised along a hyperbola between the elastic line and the
// limit fmax, and base load follows an elastic solution for a socket in a
// half-space.
//
// Units inside the formulas: lengths ft, stresses psf, moduli tsf (tons per
// ft²), forces lb; results in tons. Slump in inches (SI slump, stored in m, is
// converted by the caller).
#pragma once

#include "engine/problem_model.h"

#include <array>
#include <span>
#include <string_view>
#include <vector>

namespace dravik::engine {

struct OutputStreams;
class FixedFormatWriter;

// ---- chart lookups (all linear, never extrapolated) -----------------------

// Rock-mass modulus over rock-core modulus, Em/Ei, against RQD (%), for a rock
// mass with closed joints and with open joints.
float modulusRatioClosedJoints(float rqdPercent);
float modulusRatioOpenJoints(float rqdPercent);
// Reduction of the side resistance for jointing, against Em/Ei.
float jointingSideReduction(float modulusRatio);
// Fluid-pressure factor M of fresh concrete against the depth zc (ft) below
// the top of the concrete column and the slump (in).
float fluidPressureFactorM(float concreteDepthFt, float slumpIn);
// Side-resistance factor α of a smooth socket against σn/pa and qu (psf).
float smoothSocketAlpha(float normalStressOverPa, float quPsf);
// Softening factor n of a smooth socket against Em/σn (both psf) and qu/pa.
float smoothSocketSofteningN(float modulusOverNormalStress, float quOverPa);

// ---- interface condition ---------------------------------------------------

inline constexpr int kRoughWallClosedJoints = 1;   // "Rough Surface w/closed joints"
inline constexpr int kSmoothWallClosedJoints = 2;  // "Smooth Surface w/closed joints"
inline constexpr int kRoughWallOpenJoints = 3;     // "Rough Surface w/open joints"
inline constexpr int kSmoothWallOpenJoints = 4;    // "Smooth Surface w/open joints"

bool isSmoothSocketWall(int interfaceCondition);
bool hasOpenJoints(int interfaceCondition);

// ---- running mean of the rock-core modulus --------------------------------

// Every socket evaluation adds the rock-core modulus of its point and uses the
// mean of all samples since the last reset as Ē. The capacity walk resets it
// (see `resetWeakRockModulusMean`); samples added after the last reset carry
// over to the next trial diameter.
struct RunningModulusMean {
    int sampleCount = 0;
    float sampleSumTsf = 0.0f;

    // Adds one sample and returns the mean after adding it.
    float add(float coreModulusTsf);
};

// ---- guard notes -------------------------------------------------------------

// Where the formulas of the model have no value (a zero divisor or a power of
// a negative number), a sound value is taken instead and one line saying what
// was replaced goes to the run notes.
enum class WeakRockGuard {
    ZeroSocketDiameter,      // socket diameter 0: the stem diameter is used
    ZeroSocketLength,        // socket length 0: 1 ft is used
    NormalStressOverQu,      // σn/qu above 1 (rough wall): n limited to 1
    ZeroNormalStress,        // σn = 0 (smooth wall): no side resistance
    NoStiffnessRatio,        // Ec or Em is 0: no mobilised side or base resistance
    NegativeOmega,           // Ω ≤ 0: no mobilised side resistance (K = 0)
    NonPositiveGamma,        // Γ ≤ 0: side resistance fully mobilised (Kf = 1)
    BaseTermNegative,        // √(Ls/D) − Ω ≤ 0: no base pressure
    NoShaftModulus,          // Ec = 0: no elastic shortening of the shaft
};

// The run-notes line of a guard.
std::string_view weakRockGuardNote(WeakRockGuard guard);

// ---- socket evaluation ---------------------------------------------------------

// One point of a socket and the top movement at which it is evaluated.
struct WeakRockSocketInput {
    float socketDiameterFt = 0.0f;      // D: socket diameter at the point × D/DSTART
    float socketLengthFt = 0.0f;        // Ls
    float rockTopDepthFt = 0.0f;        // zr
    float shaftLengthFt = 0.0f;         // L, the proposed depth
    float slumpIn = 0.0f;
    float rqdPercent = 0.0f;
    float quPsf = 0.0f;
    float interfaceFrictionDeg = 0.0f;  // φrc
    int interfaceCondition = kRoughWallClosedJoints;
    float meanCoreModulusTsf = 0.0f;    // Ē, the running mean after this point's sample
    float shaftModulusTsf = 0.0f;       // Ec
    float topMovementFt = 0.0f;         // wt
};

// Every step of one evaluation.
struct WeakRockSocket {
    float concreteDepthFt = 0.0f;       // zc, at most 40 ft
    float fluidPressureFactor = 0.0f;   // M
    float normalStressPsf = 0.0f;       // σn = 150·M·zc
    float alpha = 0.0f;                 // α (read for every wall)
    float faPsf = 0.0f;                 // limit side resistance before jointing
    float modulusRatio = 0.0f;          // Em/Ei
    float jointReduction = 0.0f;
    float fmaxPsf = 0.0f;
    float rockMassModulusTsf = 0.0f;    // Em
    float n = 0.0f;                     // softening (smooth) or σn/qu (rough)
    float socketRatio = 0.0f;           // Ls/D
    float stiffnessRatio = 0.0f;        // Ec/Em (0 when Em is 0)
    float omega = 0.0f;                 // Ω
    float gamma = 0.0f;                 // Γ
    float k = 0.0f;                     // K, the elastic side load ratio
    float kf = 0.0f;                    // Kf, mobilised fraction of fmax
    float basePressurePsf = 0.0f;       // qb, at most 2.5·qu
    std::vector<WeakRockGuard> guards;
};

WeakRockSocket evaluateWeakRockSocket(const WeakRockSocketInput& in);

// ---- the layers that decide the socket geometry ---------------------------------

// What the socket search needs of one layer of the profile, top layer first.
struct RockSocketLayer {
    int soilType = 0;
    float topDepthFt = 0.0f;
    float bottomDepthFt = 0.0f;
    float bottomSocketDiameterFt = 0.0f;    // bottom-line value as stored
};

// Rock that forms the socket of a weak-rock shaft: the rock codes above
// decomposed rock, weak rock (6) and strong rock with side and base (7).
// Gravelly sand (8) and gravel (9) are soils: a gravel above the rock belongs
// to the shaft above the socket, with its own side resistance and the
// elastic shortening of the shaft through it.
bool isSocketRock(int soilType);

// Depth of the top of rock: the top of the first socket-rock layer; 0 when
// there is none.
float rockTopDepthFt(std::span<const RockSocketLayer> layers);

// ---- point routine -----------------------------------------------------------------

// Layer values interpolated at one point.
struct WeakRockPointValues {
    float socketDiameterFt = 0.0f;      // as stored (before D/DSTART)
    float slumpIn = 0.0f;
    float rqdPercent = 0.0f;
    float quPsf = 0.0f;
    float interfaceFrictionDeg = 0.0f;
    float coreModulusTsf = 0.0f;        // Ei
    int interfaceCondition = kRoughWallClosedJoints;       // the layer's top-line value
};

struct WeakRockPointInput {
    std::span<const RockSocketLayer> layers;
    int layerIndex = 0;                 // 0-based index of the point's layer in `layers`
    float depthInLayerFt = 0.0f;        // z, below the top of the point's layer
    WeakRockPointValues values;
    float shaftLengthFt = 0.0f;         // L
    float diameterRatio = 1.0f;         // D/DSTART
    float stemDiameterFt = 0.0f;        // replaces a zero socket diameter
    float shaftModulusTsf = 0.0f;       // Ec
};

enum class WeakRockWarningKind { LengthOverDiameter, ModulusRatio, Diameter };

struct WeakRockWarning {
    WeakRockWarningKind kind;
    float value;
};

struct WeakRockPointResult {
    float rockTopDepthFt = 0.0f;        // zr
    float socketLengthFt = 0.0f;        // Ls
    float shaftSocketLengthFt = 0.0f;   // Lm = L − zr
    float socketDiameterFt = 0.0f;      // D used
    WeakRockSocket socket;              // at wt = 0.05·D
    float unitSidePsf = 0.0f;           // fs
    float baseResistanceTons = 0.0f;    // Qb
    std::vector<WeakRockWarning> warnings;
    std::vector<WeakRockGuard> guards;  // of the routine and of its socket evaluation
};

// Adds the point's Ei to `mean`.
WeakRockPointResult weakRockPoint(const WeakRockPointInput& in, RunningModulusMean& mean);

// The range warnings, each to the run notes and then to the report, and the
// guard notes to the run notes.
void writeWeakRockWarnings(const std::vector<WeakRockWarning>& warnings, OutputStreams& out);
void writeWeakRockGuardNotes(const std::vector<WeakRockGuard>& guards, OutputStreams& out);

// ---- load-settlement routine --------------------------------------------------------

inline constexpr int kLoadSettlementRows = 15;

// Top movement over socket diameter of row k (1 … 15): 0.00009·1.5^(k−1) for
// rows 1 to 12, then 0.0125, 0.025 and 0.05.
float weakRockRelativeMovement(int row);

struct WeakRockSettlementInput {
    std::span<const RockSocketLayer> layers;
    WeakRockPointValues tipValues;      // interpolated at the tip
    float shaftLengthFt = 0.0f;         // L
    float diameterRatio = 1.0f;
    float stemDiameterFt = 0.0f;
    float shaftModulusTsf = 0.0f;       // Ec
    float sideAboveRockTons = 0.0f;     // side resistance above the weak rock
    float ultimateSideTons = 0.0f;      // side resistance of the whole shaft
    bool si = false;
};

struct WeakRockSettlementRow {
    float relativeMovement = 0.0f;      // wt/D
    float socketMovementFt = 0.0f;      // wt
    WeakRockSocket socket;
    float sideLoadLb = 0.0f;            // Qs
    float baseLoadLb = 0.0f;            // Qb
    float shorteningIn = 0.0f;          // δ of the shaft above the rock
    float topLoad = 0.0f;               // tons (EN) or kN (SI)
    float topMovement = 0.0f;           // in (EN) or m (SI)
};

struct WeakRockSettlement {
    float rockTopDepthFt = 0.0f;
    float socketLengthFt = 0.0f;
    float socketDiameterFt = 0.0f;
    std::array<WeakRockSettlementRow, kLoadSettlementRows> rows{};
    std::vector<WeakRockGuard> guards;
};

// Adds 15 samples of the tip's Ei to `mean`.
WeakRockSettlement weakRockSettlement(const WeakRockSettlementInput& in, RunningModulusMean& mean);

// The heading of the curve in the report ("LOAD SETTLEMENT RELATIONSHIP").
void writeLoadSettlementHeading(FixedFormatWriter& report);

// ---- the routines on the problem model --------------------------------------------

// Resets the running modulus mean of the run.
void resetWeakRockModulusMean(ProblemModel& model);

// One step of the capacity walk in a weak-rock layer.
struct WeakRockStep {
    int layerEntry = 0;                 // entry of the step's layer in `model.layers`
    float dzFt = 0.0f;                  // below the top of that layer
    float shaftLengthFt = 0.0f;         // the proposed depth of the step
    float stemDiameterFt = 0.0f;        // D
    float diameterRatio = 1.0f;         // D/DSTART
};

// Runs the point routine on the model, writes its warnings and notes, and
// returns fs (psf) and Qb (tons) with every step.
WeakRockPointResult weakRockPointOnModel(ProblemModel& model, const WeakRockStep& step,
                                         OutputStreams& out);

// The design shaft handed to a rock load-settlement routine.
struct RockTipShaft {
    int tipLayerEntry = 0;              // entry of the tip layer in `model.layers`
    float shaftLengthFt = 0.0f;         // L
    float stemDiameterFt = 0.0f;        // D
    float diameterRatio = 1.0f;         // D/DSTART
    float ultimateSideTons = 0.0f;      // QS at the shaft tip
    float sideAboveRockTons = 0.0f;     // QS at the first weak-rock step of the run
    float lastPointDepthFt = 0.0f;      // depth of the last point the walk evaluated
    float lastPointEffectiveStressPsf = 0.0f;   // σv' there
};

// Fills table 1 of `model.loadSettlement` (top loads and movements in output units,
// movements of the tips zero, tip loads untouched) and writes the heading.
WeakRockSettlement weakRockSettlementOnModel(ProblemModel& model, const RockTipShaft& shaft,
                                             OutputStreams& out);

// Layer geometry of the model's profile for the socket search.
std::vector<RockSocketLayer> rockSocketLayers(const ProblemModel& model);

// A layer value at dz below the top of its layer; a layer of no thickness
// gives its top value.
float layerValueAt(BoundaryPair value, float dzFt, float thicknessFt);

} // namespace dravik::engine
