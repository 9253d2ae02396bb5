// Load-settlement curve of a drilled shaft socketed into strong rock, by an
// elastic rock socket topped by normalized trend curves for the soil above.
//
// The socket's load grows linearly with its movement according to the
// settlement influence factor of an elastic socket (Pells and Turner 1979;
// Rowe and Armitage 1987, as charted by O'Neill and Reese 1999) until the
// socket's ultimate resistance is reached; the rock-mass modulus comes from
// the intact modulus reduced by RQD (Carter and Kulhawy 1988). Each soil
// layer above the rock mobilizes its side resistance by the lower-bound
// (pass 1) or upper-bound (pass 2) trend curve of side resistance against
// relative movement (Reese and O'Neill 1988).
//
// Units: ft, tons, tsf for the moduli. Results in output units (tons and in,
// or kN and m).
#pragma once

#include "engine/problem_model.h"

#include <string>
#include <vector>

namespace dravik::engine {

class FixedFormatWriter;
struct OutputStreams;

inline constexpr int kTrendRowCount = 15;
inline constexpr int kMaxUpwardRounds = 200;

// Modulus ratio Em/Ei of the rock mass at an RQD (%), 0 … 100.
float rockMassModulusRatio(float rqdPercent);

// Settlement influence factor I of a rock socket at slenderness Ls/Ds and
// modulus ratio Ec/Em.
float socketInfluenceFactor(float slenderness, float modulusRatio);

// Mobilized fraction of a layer's ultimate side resistance at the relative
// movement w/D, from the sand curves (sand, gravelly sand and gravel) or the
// clay curves (clay, shale and any rock layer above the socket);
// `upperBound` selects set 2.
float sideTrendFactor(int soilType, bool upperBound, float relativeMovement);

// Relative movement w/D of row k (1 … 15).
float trendRowRelativeMovement(int row);

// One layer from the ground surface down to the tip layer.
struct TrendLayer {
    int soilType = 0;
    float bottomDepthFt = 0.0f;
    float rqdTopPercent = 0.0f;
    float rqdBottomPercent = 0.0f;
    float modulusTopTsf = 0.0f;
    float modulusBottomTsf = 0.0f;
    float sideResistanceTons = 0.0f;  // cumulative from the ground surface to the layer bottom
};

struct StrongRockTrendInput {
    std::vector<TrendLayer> layers;    // first layer … tip layer (the last one)
    float tipDepthFt = 0.0f;
    float sideResistanceAtTipTons = 0.0f;  // cumulative side resistance at the tip
    float baseResistanceTons = 0.0f;       // ultimate base resistance at the tip
    float stemDiameterFt = 0.0f;
    float diameterRatio = 1.0f;            // stem diameter / first stem diameter
    float socketDiameterFt = 0.0f;         // as given on the tip layer's top line
    float shaftModulusTsf = 0.0f;
    bool si = false;
    int maxUpwardRounds = kMaxUpwardRounds;  // rounds of one layer's iteration
};

struct StrongRockTrendResult {
    int rockLayerCount = 0;          // n: rock layers (types 4 … 7) down to the tip
    float rockTopFt = 0.0f;          // zr
    float socketLengthFt = 0.0f;     // Ls
    float meanRqdPercent = 0.0f;
    float meanModulusTsf = 0.0f;     // Ē, intact
    float socketResistanceTons = 0.0f;   // Qu
    float sideAboveRockTons = 0.0f;      // Qa
    float socketDiameterFt = 0.0f;       // Ds
    float slenderness = 0.0f;            // r = Ls/Ds
    float rockMassModulusTsf = 0.0f;     // Em
    float modulusRatio = 0.0f;           // Ec/Em
    float influenceFactor = 0.0f;        // I
    float ultimateRelativeMovement = 0.0f;  // (w/D)u
    LoadSettlementTable table{};     // output units
    std::vector<std::string> notes;  // run-notes lines for guards and unconverged rows
};

// Computes the curve; writes nothing.
StrongRockTrendResult strongRockTrend(const StrongRockTrendInput& in);

// The design shaft of the current diameter whose tip lies in strong rock.
struct TrendDesignShaft {
    int tipLayerEntry = 0;           // layer-array entry of the tip layer
    float tipDepthFt = 0.0f;
    float stemDiameterFt = 0.0f;
    float diameterRatio = 1.0f;      // stem diameter / first stem diameter
    float sideResistanceAtTipTons = 0.0f;
    float baseResistanceTons = 0.0f;
};

StrongRockTrendInput strongRockTrendInput(const ProblemModel& model, const TrendDesignShaft& shaft);

// One call within a run: fills table 1 of model.loadSettlement, writes the heading
// and any notes. Returns the socket diameter Ds, which becomes the problem's
// base diameter.
float runStrongRockTrend(ProblemModel& model, OutputStreams& out, const TrendDesignShaft& shaft);

}  // namespace dravik::engine
