// Load-settlement curve of a drilled shaft whose tip lies in soil, by the
// load-transfer (t-z) method (Coyle and Reese 1966; O'Neill and Reese 1999).
//
// The shaft is cut into segments. For each assumed tip movement the tip load
// is read from the q-w curve; then, segment by segment from the tip upward,
// the movement at the segment's middle is iterated until the side load
// transfer read from the t-z curves and the elastic shortening of the segment
// agree. The load and movement reached at the top give one point of the
// curve. Three curves are computed per shaft: trend (averaged), upper bound
// and lower bound.
//
// Units inside the solver: in, lb, psi. Inputs come in the engine's units
// (ft, tons, tsf) and are converted on entry.
#pragma once

#include "engine/problem_model.h"
#include "engine/result_codes.h"
#include "engine/tz_curves.h"

#include <array>
#include <string>
#include <vector>

namespace dravik::engine {

class FixedFormatWriter;
struct OutputStreams;

inline constexpr int kTipMovementCount = 15;
inline constexpr int kMaxSegmentRounds = 200;
inline constexpr float kSegmentMovementToleranceIn = 0.0001f;

// The solver's error flags, kRunTzStationBeyondStrengthCurve (2) and
// kRunTzShaftBeyondStrengthCurve (4), become the run's result code.

struct TzSolverInput {
    int curveNumber = kTrendCurve;
    bool si = false;                   // output in kN and m
    int segmentCount = 0;              // result rows of this diameter
    float stemDiameterFt = 0.0f;
    float baseDiameterFt = 0.0f;
    float shaftLengthFt = 0.0f;        // depth of the tip
    float bellZoneFt = 0.0f;           // bell height plus the ignored bottom length
    float topExclusionFt = 0.0f;       // ignored top length: no load transfer above it
    float shaftModulusAsRead = 0.0f;   // psi (English) or kPa (SI)
    float baseResistanceTons = 0.0f;   // ultimate base resistance at the tip
    int tipSoilType = 0;
    int maxSegmentRounds = kMaxSegmentRounds;  // rounds of one segment's iteration
    std::vector<TzLayer> layers;       // the whole profile, top to bottom
    std::vector<SideStep> sideSteps;   // unit side resistance of every step down to the tip
};

// A curve station: depth, soil type, maximum load transfer and its t-z curve.
struct TzStation {
    float depthIn = 0.0f;
    int soilType = 0;
    float tmaxPsi = 0.0f;
    TransferCurve curve{};
};

// The top and tip of the shaft for one assumed tip movement (in, lb).
struct TzRow {
    float tipMovementIn = 0.0f;
    float tipLoadLb = 0.0f;
    float topLoadLb = 0.0f;
    float topMovementIn = 0.0f;
};

// A segment whose middle movement did not settle within the round limit.
struct UnconvergedSegment {
    float tipMovementIn = 0.0f;
    float middleDepthIn = 0.0f;
};

struct TzSolution {
    int errorFlag = 0;                  // 0, or 2 / 4 on failure
    bool si = false;                    // output units of the run
    int maxSegmentRounds = kMaxSegmentRounds;
    float warningDepthIn = 0.0f;        // the depth a failure names
    int segmentCount = 0;               // segments used
    bool rigidShaft = false;            // no shaft modulus: no elastic shortening
    bool segmentsDefaulted = false;     // no result rows: one segment used
    std::vector<TzStation> stations;    // all of them when the curves were formed
    bool curvesFormed = false;
    TransferCurve tipCurve{};
    bool tipCurveFormed = false;
    std::array<float, kTipMovementCount> tipMovementsIn{};
    std::array<TzRow, kTipMovementCount> rows{};
    bool solved = false;
    std::vector<UnconvergedSegment> unconverged;
    LoadSettlementTable table{};        // rows in output units (tons and in, or kN and m)
};

// The 15 assumed tip movements for a stem diameter (in): fixed values up to
// 0.5 in, then 1, 2.5 and 5 % of the diameter, each raised to 1.25 times the
// value before it when smaller.
std::array<float, kTipMovementCount> assumedTipMovementsIn(float stemDiameterIn);

// The curve stations of a shaft with their maximum load transfer (no t-z
// curves yet), and how many of them lie within the reach of the layer list
// (all of them, or the curves cannot be formed). The three curves of a shaft
// share them.
struct TzStationStrengths {
    std::vector<TzStation> stations;
    std::size_t reached = 0;
};
TzStationStrengths tzStationStrengths(const TzSolverInput& in);

// Computes one curve; writes nothing. The second form takes the station
// strengths of the same input, found before.
TzSolution solveTzSettlement(const TzSolverInput& in);
TzSolution solveTzSettlement(const TzSolverInput& in, const TzStationStrengths& strengths);

// Output of one call, in the order the solver writes it.
void writeTzDataFile(FixedFormatWriter& tzData, const TzSolution& solution, bool si);
void writeTzReportSection(FixedFormatWriter& report, const TzSolution& solution, int curveNumber,
                          bool si);
void writeTzFailureWarning(OutputStreams& out, const TzSolution& solution);
void writeTzRunNotes(FixedFormatWriter& notes, const TzSolution& solution, bool si);

// The design shaft of the current diameter, as the capacity analysis hands it
// to the settlement solver.
struct TzDesignShaft {
    int tipLayerEntry = 0;        // layer-array entry of the layer that contains the tip
    int rowCount = 0;             // result rows written for this diameter
    int lastLengthIndex = 0;      // per-length index of the design row
    float stemDiameterFt = 0.0f;
    float baseDiameterFt = 0.0f;
    float bellZoneFt = 0.0f;      // bell height plus the ignored bottom length
    float tipDepthFt = 0.0f;
    float baseResistanceTons = 0.0f;
};

TzSolverInput tzSolverInput(const ProblemModel& model, const TzDesignShaft& shaft,
                            int curveNumber);

// One call of the solver within a run: computes the curve of `curveNumber`,
// writes the report section and the run notes, stores the table in
// model.loadSettlement and keeps the call's curves as the content of
// TZDATA.DAT (model.pendingTzData). Returns the error flag (0 on success);
// on failure the caller ends the run.
int runTzSettlement(ProblemModel& model, OutputStreams& out, const TzDesignShaft& shaft,
                    int curveNumber);

// The three curves (trend, upper bound, lower bound) in turn, as three calls
// of runTzSettlement would, the station strengths found once. Returns 0, or
// the first curve's error flag (the curves after it are not run).
int runTzSettlementCurves(ProblemModel& model, OutputStreams& out, const TzDesignShaft& shaft);

// Writes TZDATA.DAT (model.tzDataPath) from the last call of the solver, as
// the run ends (also when a solver failure ends it). Every call replaces the
// file's whole content, so only the last call's curves would remain of
// writing it at each call; writing them once spares formatting thousands of
// curve points per trial diameter. Does nothing when the solver was not
// called. A file that cannot be written is named in the run notes, and the
// call returns false with the system's reason in `why`.
bool writePendingTzData(ProblemModel& model, OutputStreams& out, std::string* why = nullptr);

}  // namespace dravik::engine
