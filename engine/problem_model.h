// The problem model of one analysis run.
//
// One `ProblemModel` value is created for each run, with every value zero,
// filled by the data input, walked by the capacity analysis, handed by
// reference to the rock and settlement routines and written by the report.
// Nothing of it survives a run, so two runs (even in two threads) never meet.
//
// Indexing. Layer arrays and per-length tables are 1-based, so the formulas of
// the analysis read the way an engineer writes them:
//   - `layers[i]`, i = 1 … 30: entry 1 is the ground surface (all zero), the
//     k-th layer of the data file is entry k + 1, so at most 29 layers.
//     `layerEntryOf(k)` gives that entry number.
//   - per-length tables `[k]`, k = 1 … 500: shaft length in whole feet, so the
//     profile must stay within 500 ft (the data input rejects deeper ones).
// Indexing outside these ranges is a programming error; `OneBasedArray::at`
// checks it where an index comes from data.
//
// Internal units after loading: ft, tons (2000 lb), psf, pcf, tsf for the
// moduli, degrees for angles. Reals are kept in single precision.
#pragma once

#include "engine/tz_layer_record.h"

#include <array>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>

namespace dravik::engine {

inline constexpr int kLayerEntries = 30;       // entry 1 = ground surface
inline constexpr int kMaxLayers = kLayerEntries - 1;
inline constexpr int kLengthEntries = 500;     // per-foot results, 1 … 500 ft
inline constexpr float kMaxProfileDepthFt = static_cast<float>(kLengthEntries);

// A fixed array indexed from 1 to N.
template <typename T, int N>
class OneBasedArray {
public:
    static constexpr int size() { return N; }

    T& operator[](int i) { return values_[static_cast<std::size_t>(i - 1)]; }
    const T& operator[](int i) const { return values_[static_cast<std::size_t>(i - 1)]; }

    // Checked access for indexes that come from data.
    T& at(int i)
    {
        if (i < 1 || i > N)
            throw std::out_of_range("index outside 1 .. " + std::to_string(N));
        return (*this)[i];
    }
    const T& at(int i) const { return const_cast<OneBasedArray*>(this)->at(i); }

    auto begin() { return values_.begin(); }
    auto end() { return values_.end(); }
    auto begin() const { return values_.begin(); }
    auto end() const { return values_.end(); }

private:
    std::array<T, N> values_{};
};

template <typename T>
using LengthTable = OneBasedArray<T, kLengthEntries>;

// A property given at the top and at the bottom of a layer.
struct BoundaryPair {
    float top = 0.0f;
    float bottom = 0.0f;
};

// Soil-type codes of the data file, the report and the plot-data file.
enum SoilType : int {
    kSand = 1,
    kClay = 2,
    kShale = 3,
    kStrongRockSideOrBase = 4,
    kDecomposedRock = 5,
    kWeakRock = 6,
    kStrongRockSideAndBase = 7,
    kGravellySand = 8,
    kGravel = 9,
};

// Rock and intermediate geomaterial: strong rock (4 and 7), decomposed rock
// (5) and weak rock (6). Their strength comes from rock values, and their side
// resistance acts on the socket.
constexpr bool isRockType(int soilType)
{
    return soilType >= kStrongRockSideOrBase && soilType <= kStrongRockSideAndBase;
}
// Strong rock, with either side friction or end bearing (4) or both (7).
constexpr bool isStrongRock(int soilType)
{
    return soilType == kStrongRockSideOrBase || soilType == kStrongRockSideAndBase;
}
// Gravelly sand and gravel: β from their own depth rules.
constexpr bool isGravel(int soilType) { return soilType == kGravellySand || soilType == kGravel; }
// Sand and the gravels: granular soils, β or K methods and the sand tip rules.
constexpr bool isGranular(int soilType) { return soilType == kSand || isGravel(soilType); }

// Sand: which coefficient the layer gives.
inline constexpr int kSandKGiven = 1;
inline constexpr int kSandBetaGiven = 2;

// Unit systems of the data file.
inline constexpr int kEnglishUnits = 1;
inline constexpr int kSiUnits = 2;
// Computation modes.
inline constexpr int kDesignLoadGiven = 1;     // the analysis finds the length that carries the design load
inline constexpr int kShaftLengthGiven = 2;    // the analysis evaluates the proposed shaft length
// Types of loading.
inline constexpr int kCompression = 1;
inline constexpr int kUplift = 2;
// Design methods; any other value than LRFD is taken as ASD.
inline constexpr int kLrfd = 1;
inline constexpr int kAsd = 2;
// End-bearing option for sands: reduce the base of shallow and wide bases.
inline constexpr int kReduceSandEndBearing = 1;

// One layer of the profile. Fields its soil type does not use stay zero.
// Values are in the internal units once the data input has finished; the
// comments give the unit after loading.
struct Layer {
    float soilTypeCode = 0.0f;     // as read (a real)
    int soilType = 0;              // rounded copy, 1 … 9
    float topDepthFt = 0.0f;       // bottom of the layer above (0 for the first)
    float bottomDepthFt = 0.0f;

    BoundaryPair nc;                         // bearing capacity factor (clay, shale)
    BoundaryPair unitWeightPcf;              // total unit weight
    BoundaryPair frictionAngleDeg;           // zero for clay and shale
    BoundaryPair cuPsf;                      // undrained shear strength (cohesion)
    BoundaryPair sptN;                       // blows per foot
    BoundaryPair maxSideFrictionPsf;         // 1e10 = no limit
    BoundaryPair maxEndBearingPsf;           // 1e10 = no limit; negative fixes q
    BoundaryPair coefficient;                // K, β or α by soil type
    BoundaryPair rockQuPsf;                  // unconfined compressive strength of rock
    BoundaryPair concreteQuPsf;              // compressive strength of the concrete
    BoundaryPair discontinuitySpacingFt;
    BoundaryPair discontinuityThicknessFt;
    BoundaryPair socketDiameterFt;
    BoundaryPair elasticModulusTsf;          // rock core or IGM modulus (as read until the echo is written)
    BoundaryPair rqdPercent;
    BoundaryPair interfaceCondition;         // weak rock, integer 1 … 4
    BoundaryPair concreteSlump;              // in (EN) or m (SI): kept in the input unit
    BoundaryPair interfaceFrictionAngleDeg;  // weak rock
    BoundaryPair poissonRatio;               // decomposed rock / IGM

    int kBetaSwitch = 0;                     // sand: 1 K given, 2 β given; 2 for gravels
    float lrfdSideFactor = 0.0f;
    float lrfdTipFactor = 0.0f;
    bool coefficientDefaulted = false;       // K/β/α filled in by the engine
};

using LayerArray = OneBasedArray<Layer, kLayerEntries>;

// Entry of the layer arrays that holds layer k (1-based) of the data file.
constexpr int layerEntryOf(int fileLayer) { return fileLayer + 1; }

// One point of a load-settlement curve, in the output units of the run: loads
// in tons and movements in in (English), kN and m (SI). The routines that fill
// a table convert to these units as they finish it; the report and the
// plot-data file print them as they stand.
struct LoadSettlementPoint {
    float topLoad = 0.0f;
    float topMovement = 0.0f;
    float tipLoad = 0.0f;
    float tipMovement = 0.0f;
};
using LoadSettlementTable = std::array<LoadSettlementPoint, 15>;

struct ProblemModel {
    // ---- project values -------------------------------------------------
    std::string title;               // first 72 characters of line 1
    std::string unitSystem = "EN";   // "EN" or "SI"
    int computationMode = 0;         // kDesignLoadGiven or kShaftLengthGiven
    int loadingType = 0;             // kCompression or kUplift
    float upliftReductionFactor = 0.0f;
    float outputIncrement = 0.0f;    // in the length unit of the run (not converted)
    int sandEndBearingOption = 0;    // kReduceSandEndBearing: reduce sand/gravel bases, shallow and wide
    int designMethod = 0;            // kLrfd, otherwise ASD
    float dStartFt = 0.0f;           // first stem diameter of the search
    float diaLimFt = 0.0f;           // last stem diameter of the search
    float ratio = 0.0f;              // base / stem diameter; 0 = straight shaft
    float bellAngleDeg = 0.0f;       // bell angle from the vertical
    float topLenFt = 0.0f;           // ignored top length
    float bsFt = 0.0f;               // ignored bottom length
    float ecAsRead = 0.0f;           // shaft modulus in the input unit (psi or kPa), for printing
    float ecTsf = 0.0f;              // shaft modulus, working value
    int layerCount = 0;              // N, at most 29
    float waterTableDepthFt = 0.0f;
    float designLoadTons = 0.0f;     // a design load given (0 when a shaft length is given)
    float proposedDepthFt = 0.0f;    // a shaft length given (0 when a design load is given)
    float fsSide = 0.0f;             // ASD factor of safety on side resistance
    float fsBase = 0.0f;             // ASD factor of safety on base resistance

    LayerArray layers;

    // ---- per-length tables of the current diameter, k = length in ft ----
    LengthTable<float> sideResistanceTons;       // QS
    LengthTable<float> baseResistanceTons;       // QB
    LengthTable<float> unitSideResistanceTsf;    // f
    LengthTable<float> lrfdSideResistanceTons;
    LengthTable<bool> soilAboveRock;             // no strong rock walked yet at this step
    LengthTable<float> lengthFt;
    LengthTable<float> volumeCuYd;
    LengthTable<float> stepDepthFt;              // z of the walk step stored at k (k − h_bell − BS, before rounding)

    // ---- load-settlement results ----------------------------------------
    // Tables 1, 2 and 3 (averaged, upper bound, lower bound): the t-z solver
    // fills the table of its curve number; the rock routines fill table 1,
    // so a rock tip after a soil tip shows its own curve as the averaged one
    // while tables 2 and 3 keep the last solver run's.
    std::array<LoadSettlementTable, 3> loadSettlement{};
    int curveCount = 0;              // last t-z curve number of the run (0 or 3)
    int weakRockModulusSamples = 0;          // running mean of the weak-rock core modulus Ei:
    float weakRockModulusSumTsf = 0.0f;      // sample count and sum since the last reset
    OneBasedArray<TzLayerRecord, kLayerEntries> tzLayerRecords;  // walk values per layer entry for the settlement routines

    // ---- run files the analysis itself writes ------------------------------
    std::string tzDataPath;          // TZDATA.DAT beside the data file
    std::shared_ptr<const TzSolution> pendingTzData;  // curves of the last t-z call, written to tzDataPath as the run ends

    // The table the rock routines fill.
    LoadSettlementTable& rockLoadSettlement() { return loadSettlement[0]; }
    const LoadSettlementTable& rockLoadSettlement() const { return loadSettlement[0]; }

    bool isSI() const { return unitSystem == "SI"; }
    bool isLrfd() const { return designMethod == kLrfd; }
    bool designLoadGiven() const { return computationMode == kDesignLoadGiven; }
    bool shaftLengthGiven() const { return computationMode == kShaftLengthGiven; }
    bool isUplift() const { return loadingType == kUplift; }
    Layer& fileLayer(int k) { return layers.at(layerEntryOf(k)); }
    const Layer& fileLayer(int k) const { return layers.at(layerEntryOf(k)); }
};

} // namespace dravik::engine
