// Axial capacity of drilled shafts versus length for a range of stem
// diameters: the diameter loop, the one-foot walk down the profile with the
// effective stress, the per-length tables, the result rows with the base
// resistance averaged over two base diameters below the tip, ASD or LRFD
// columns, uplift with the shaft weight, the design-load search (computation
// mode 1) and the evaluation of a proposed length (computation mode 2).
//
// Internal units: ft, tons, psf; the report converts at print time.
#pragma once

#include "engine/result_codes.h"

#include <vector>

namespace dravik::engine {

struct ProblemModel;
struct OutputStreams;

// Geometry of the current stem diameter (π = 3.142).
struct ShaftGeometry {
    float stemDiameterFt = 0.0f;    // D
    float baseDiameterFt = 0.0f;    // Db: D for a straight shaft, RATIO·D for a bell
    float stemAreaFt2 = 0.0f;       // π D²/4
    float baseAreaFt2 = 0.0f;       // Ab = π Db²/4
    bool belled = false;
    float toeHeightFt = 0.0f;       // h0: 0.25 ft up to D = 3.52 ft, else 0.5 ft (bells only)
    float bellHeightFt = 0.0f;      // h_bell = (Db − D)/(2 tan BELANG) + h0 ("END OF STEM TO BASE")
    float bellVolumeCuYd = 0.0f;    // underream volume
    float perimeterFt = 0.0f;       // P = π D
    float steelAreaIn2 = 0.0f;      // 1 % of the stem area
    float diameterRatio = 1.0f;     // D / DSTART
    float ignoredBottomFt = 0.0f;   // BS rounded to the nearest foot
    int twoDiameterDepthFt = 0;     // L2D = whole part of 2 Db
};

ShaftGeometry shaftGeometry(const ProblemModel& model, float stemDiameterFt);

// Two-diameter depth L2D: the whole part of 2 Db (ft). Binary rounding can
// leave a product that is whole on paper a hair below it (2 × 2.1 × 15 comes
// out as 62.999996), so the whole part is taken with a relative tolerance of
// 1e-6; a value truly below a whole number keeps its whole part (an SI stem of
// 0.9144 m gives 2 Db = 5.99993 ft, L2D = 5).
int twoDiameterDepthFt(float baseDiameterFt);

// Concrete volume of a shaft of length L: (L − h_bell)·A_stem/27 + V_bell (cu yd).
float shaftVolumeCuYd(const ShaftGeometry& shaft, float lengthFt);

// Stem diameters the loop analyses: DSTART, DSTART + 0.5 ft, … while
// D < DIALIM + 0.02 ft.
std::vector<float> stemDiametersFt(float dStartFt, float diaLimFt);

// One row of the capacity table, in internal units (ft, cu yd, tons).
struct CapacityRow {
    int lengthIndex = 0;            // j, index of the per-length tables
    float lengthFt = 0.0f;
    float volumeCuYd = 0.0f;
    float sideTons = 0.0f;          // QS
    float baseTons = 0.0f;          // QB averaged below the base, or WT in uplift
    float ultimateTons = 0.0f;      // QU
    float allowableBaseTons = 0.0f; // QBD = QS + QB/FS base
    float allowableTons = 0.0f;     // QDN = QS/FS side + QB/FS base
    float sideOverFsTons = 0.0f;    // QS/FS side
    float baseOverFsTons = 0.0f;    // QB/FS base (WT in uplift)
    float lrfdSideTons = 0.0f;
    float lrfdBaseTons = 0.0f;      // tip factor × QB (WT in uplift)
    float efficiency = 0.0f;        // QU / volume (tons per cu yd)
};

// The most efficient shaft of all diameters (largest QU per volume).
struct MostEfficientShaft {
    bool found = false;
    float stemDiameterFt = 0.0f;
    float baseDiameterFt = 0.0f;
    float lengthFt = 0.0f;
    float volumeCuYd = 0.0f;
    float ultimateTons = 0.0f;
    float efficiency = 0.0f;
};

// State of a run that lives across the diameters.
struct CapacityRunState {
    MostEfficientShaft best;
    bool anyRows = false;           // some diameter produced rows
    float lastRockQuPsf = 0.0f;     // last rock qu computed in the run (0 when none)
    bool bellAngleNoted = false;
    bool depthLimitNoted = false;
};

// The walk and the rows of one stem diameter.
struct DiameterCapacity {
    ShaftGeometry shaft;
    std::vector<CapacityRow> rows;
    bool designReached = false;     // mode 1: design load carried; mode 2: proposed depth reached
    int tipLayerEntry = 0;          // layer entry that contains the design length (0 when not reached)
    int twoDiameterDepthFt = 0;     // L2D after the walk
    float sideAboveWeakRockTons = 0.0f;       // QS at this diameter's first weak-rock step
    float lastPointDepthFt = 0.0f;            // last point the walk evaluated
    float lastPointEffectiveStressPsf = 0.0f; // σv' there
};

// Walks the profile for one stem diameter and forms its rows up to the design
// row; writes the rows to the console (and, in computation mode 1, to the
// report) and the messages of the walk.
DiameterCapacity capacityOfDiameter(ProblemModel& model, float stemDiameterFt, CapacityRunState& run,
                                    OutputStreams& out);

// Runs the capacity analysis of one problem. Returns kRunCompleted,
// kRunNeedAnotherSoilLayer after "NEED ANOTHER SOIL LAYER",
// kRunDataFileUnreadable for shaft values that cannot be analysed, or the
// settlement solver's error flag (kRunTzStationBeyondStrengthCurve or
// kRunTzShaftBeyondStrengthCurve).
int analyseCapacity(ProblemModel& model, OutputStreams& out);

}  // namespace dravik::engine
