// The results of one analysis run, read back from the files the engine wrote:
// the capacity table of every stem diameter, the design (or proposed) shaft of
// each diameter with its load-settlement curves and the settlement at its
// load, the most efficient shaft of the run and the run's warnings.
//
// This is the one model behind everything that shows or takes away results:
// the results window, the CSV export (`dravik export` and File › Export
// Results) and the calculation package. It is plain C++ and computes no
// capacity itself; the engine's numbers come from its files:
//
//   report (.dko)     the capacity rows exactly as printed (lengths, volumes,
//                     forces with the report's decimals), the shaft section of
//                     each diameter, the design value of the run (design load
//                     or proposed depth), the unit system, design method and
//                     loading read from the table headings, and the most
//                     efficient shaft;
//   plot data (.dkp)  the load-settlement curves of each diameter's design
//                     shaft (three significant digits), and the design row
//                     when the report prints no row at that length;
//   run notes (.dkr)  the warnings.
//
// Every length, force and volume is in the units of the run (ft, tons, cubic
// yards, in for settlements; or m, kN, m³, m): `RunStyle::si` says which, and
// `ColumnUnit` names them.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "shell/engine_run.h"

namespace dravik {

// What the report's headings say about the run.
struct RunStyle {
    bool si = false;      // m, kN, m³ (else ft, tons, cubic yards)
    bool lrfd = false;    // factored columns (else allowable, ASD)
    bool uplift = false;  // the base column is the shaft's weight WT
};

enum class RunMode {
    DesignLoad = 1,   // the length that carries a design load is searched
    ShaftLength = 2,  // a proposed shaft length is evaluated
};

// ---- capacity table ------------------------------------------------------------

// The eight columns of a capacity row, in the report's order.
enum class CapacityColumn {
    Length,    // ft or m
    Volume,    // cubic yards or m³
    Side,      // QS, ultimate side resistance
    Base,      // QB, ultimate base resistance; WT, the shaft's weight, in uplift
    Ultimate,  // QU
    Column6,   // ASD: QBD; LRFD: LRFD QS
    Column7,   // ASD: QDN (the allowable load); LRFD: LRFD QB (WT in uplift)
    Column8,   // ASD: QU/volume; LRFD: LRFD QU (the factored resistance)
};
inline constexpr int kCapacityColumnCount = 8;

// One row of a capacity table, in the units of the run.
struct CapacityRow {
    std::array<double, kCapacityColumnCount> values{};

    double value(CapacityColumn c) const { return values[static_cast<std::size_t>(c)]; }
    double length() const { return value(CapacityColumn::Length); }
};

// Short name ("QS", "QBD", "LRFD QU", ...) and unit label ("ft", "tons",
// "kN/m³" ...) of a column for a run of this style.
std::string ColumnName(CapacityColumn column, const RunStyle& style);
std::string ColumnUnit(CapacityColumn column, const RunStyle& style);
// The same as plain ASCII for files ("m3" for "m³").
std::string ColumnUnitAscii(CapacityColumn column, const RunStyle& style);
// The column that holds the allowable (ASD, QDN) or factored (LRFD, LRFD QU)
// resistance of a row.
CapacityColumn DesignResistanceColumn(const RunStyle& style);

// ---- load-settlement ---------------------------------------------------------------

struct LoadSettlementPoint {
    double topLoad = 0;       // tons or kN
    double topMovement = 0;   // in or m
    double tipLoad = 0;       // tons or kN
    double tipMovement = 0;   // in or m
};

enum class CurveKind {
    Averaged,    // t-z analysis, averaged (trend) curve
    UpperBound,  // t-z analysis, upper bound
    LowerBound,  // t-z analysis, lower bound
    Rock,        // the rock-socket or trend-curve method of a tip in rock
};
// "averaged", "upper bound", "lower bound", "rock socket".
std::string CurveKindName(CurveKind kind);

// One load-settlement curve of a design shaft: the points of the run's table
// (the origin is not among them).
struct LoadSettlementCurve {
    CurveKind kind = CurveKind::Averaged;
    std::vector<LoadSettlementPoint> points;
};

// The settlement of the shaft top under a load, read from a curve.
struct SettlementReading {
    enum class Status {
        Read,         // `settlement` holds the value
        BeyondCurve,  // the load exceeds every load of the curve: no settlement is read
        NoCurve,      // the curve is missing or empty
    };
    Status status = Status::NoCurve;
    double settlement = 0;  // in or m
};

// Reads the settlement of the shaft top under `load` from a curve: the top
// movement interpolated linearly in the top load between the two points around
// it, the curve starting at the origin. Where the curve crosses the load more
// than once the first crossing counts (the smaller settlement). A load above
// the largest load of the curve is not extrapolated.
SettlementReading SettlementAtLoad(const LoadSettlementCurve& curve, double load);

// ---- one diameter ---------------------------------------------------------------

// The shaft section of the report for one diameter.
struct ShaftSection {
    double stemDiameter = 0;   // ft or m
    double baseDiameter = 0;   // ft or m
    double bellHeight = 0;     // ft or m ("END OF STEM TO BASE")
    double steelArea = 0;      // sq in or m² ("AREA OF ONE PERCENT STEEL")
};

// The design shaft of a diameter: the shaft whose load-settlement curves the
// run computed, at the design length (design load given) or at the proposed
// length (shaft length given).
struct DesignShaft {
    // Design load given: the design load is carried at `length`. Shaft length
    // given: the profile reaches the proposed length. When false, `length` is
    // the deepest shaft the run analysed for this diameter (or 0 without rows).
    bool reached = false;
    double length = 0;      // ft or m
    double side = 0;        // QS
    double base = 0;        // QB (WT in uplift)
    double ultimate = 0;    // QU
    double resistance = 0;  // allowable (ASD, QDN) or factored (LRFD QU)
    // The report prints no row at this length (the output increment passes
    // it): the values are those of the plot-data file, three significant digits.
    bool fromPlotData = false;
    bool hasRow = false;    // false: the diameter has no capacity row at all
};

struct DiameterResults {
    ShaftSection shaft;
    std::vector<CapacityRow> rows;      // as printed in the report, in order
    DesignShaft design;
    // The curves of the design shaft: averaged, upper and lower bound of the
    // t-z analysis, or the one rock curve. Empty when the run's files hold no
    // curve of this shaft.
    std::vector<LoadSettlementCurve> curves;
    // Why `curves` is empty although the plot-data file has a block for this
    // diameter (empty otherwise).
    std::string curvesNote;

    const LoadSettlementCurve* curve(CurveKind kind) const;
};

// ---- the run -----------------------------------------------------------------------

// The most efficient shaft of the run, as the report states it.
struct MostEfficientShaft {
    double stemDiameter = 0;  // ft or m
    double baseDiameter = 0;  // ft or m
    double length = 0;        // ft or m
    double volume = 0;        // cubic yards or m³
    double ultimate = 0;      // tons or kN
    double efficiency = 0;    // QU / volume
};

// The coefficients the analysis took at one boundary (top or bottom) of a
// layer, as the report's soil echo states them (three significant digits):
// given in the data file, or the program's default when the file holds 0.
// A coefficient the soil type does not use is absent.
struct LayerCoefficients {
    std::optional<double> k;      // lateral earth-pressure coefficient K (sand, K method)
    std::optional<double> beta;   // side-resistance coefficient beta (sand, gravelly sand, gravel)
    std::optional<double> alpha;  // adhesion factor alpha (clay, shale)
    std::optional<double> nc;     // bearing capacity factor Nc (clay, shale)
};

// One layer of the report's soil echo, in the order of the data file.
struct EchoedLayer {
    LayerCoefficients top;
    LayerCoefficients bottom;
};

// The load at which the settlement of a design shaft is read.
struct SettlementLoad {
    double load = 0;  // tons or kN
    // "the design load", or, when a shaft length is given, the name of the
    // column it comes from ("the allowable load QDN", "the factored resistance LRFD QU").
    std::string description;
};

struct SettlementSummary {
    SettlementLoad load;
    SettlementReading averaged;  // the averaged curve, or the rock curve
    SettlementReading upper;     // NoCurve without a t-z analysis
    SettlementReading lower;
};

struct RunResults {
    RunStyle style;
    RunMode mode = RunMode::DesignLoad;
    // The design load (tons or kN) or the proposed depth (ft or m), as the
    // report prints it (one decimal).
    double designValue = 0;
    std::vector<DiameterResults> diameters;
    std::optional<MostEfficientShaft> mostEfficient;
    // Each warning of the run notes as one paragraph of text.
    std::vector<std::string> warnings;
    // Date and time of the analysis as the report's heading prints them
    // ("December 12, 2026", "17:57:15"); empty when the report has none.
    std::string analysisDate;
    std::string analysisTime;
    // The coefficients the analysis took for each layer (the soil echo).
    std::vector<EchoedLayer> layers;
    // Decimals of each capacity column as the report prints them (length 1;
    // volume and forces 2 in English units, 1 in SI; the last column 2).
    std::array<int, kCapacityColumnCount> decimals{};

    // The load of the settlement reading of diameter `index`, and the readings.
    SettlementLoad settlementLoad(std::size_t index) const;
    SettlementSummary settlement(std::size_t index) const;
};

// The outcome of reading a run's files: the results, or the message for the
// user when there are none to read.
struct RunResultsLoad {
    std::optional<RunResults> results;
    std::string error;
};

// The message when the report of a run does not exist.
inline constexpr const char* kNoRunYetMessage = "There are no results yet: run the analysis first.";

// Reads the results of the run whose files are `files` (report, plot data,
// run notes). The report must exist; a missing plot-data or run-notes file
// leaves the results without curves or without warnings.
RunResultsLoad ReadRunResults(const TRunFiles& files);

// The same from the files' texts (for tests and tools that hold them).
RunResults RunResultsFromText(const std::string& report, const std::string& plotData, const std::string& notes);

// A number with a fixed count of decimals and "." as separator, as the report
// prints it ("341.66"); -0 prints as 0.
std::string FixedText(double value, int decimals);
// The same with the user's decimal separator.
std::string FixedTextWith(double value, int decimals, char decimalSeparator);

}  // namespace dravik
