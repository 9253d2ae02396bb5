// Reading the three text files of a run into plain structures: the report's
// capacity tables and labelled values, the plot-data file's blocks and the
// run notes' warnings. The result model (run_results.h) puts them together.
//
// The readers go by labels and by whitespace-separated numbers, never by
// column positions: the engine's writer widens a field rather than letting a
// number run into its neighbour, so a number is always one token.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/run_results.h"

namespace dravik {

// One diameter of the report, from its "DRILLED SHAFT INFORMATION" heading to
// the next one (or the most efficient shaft, or the end).
struct ReportSection {
    ShaftSection shaft;
    // The capacity rows printed right after the table heading. When the
    // lengths start again from a shorter one (a second printing of the table
    // at the output increment, after a design load that was not reached),
    // the rows of the first printing are kept.
    std::vector<CapacityRow> rows;
    bool tzCurves = false;          // the t-z analysis printed its curves here
    bool needAnotherLayer = false;  // the run stopped here: design load not reached
};

struct ParsedReport {
    std::optional<RunStyle> style;           // from the first table heading
    std::optional<RunMode> mode;             // from the design-value line
    double designValue = 0;                  // design load or proposed depth
    std::vector<ReportSection> sections;
    std::optional<MostEfficientShaft> mostEfficient;
    std::array<int, kCapacityColumnCount> decimals{};  // of the first row printed
    std::string analysisDate;                // "Date:" of the heading
    std::string analysisTime;                // "Time:" of the heading
    std::vector<EchoedLayer> layers;         // the soil echo's coefficients
};

ParsedReport ParseReport(std::string_view text);

// One block of the plot-data file: the capacity rows (length, QS, QB, QU and
// three design values) without the two leading zero points, and the groups of
// load-settlement points (three for the t-z analysis, one for a rock tip).
struct PlotDataBlock {
    int curveFlag = 0;
    std::vector<std::array<double, 7>> rows;
    std::vector<std::vector<LoadSettlementPoint>> groups;
};

// The blocks of a plot-data file, in order. Reading stops at the first block
// that is incomplete or malformed; the blocks before it are kept.
std::vector<PlotDataBlock> ParsePlotData(std::string_view text);

// The warnings of the run notes: each paragraph of text lines (lines holding
// a letter) joined by blanks, with the asterisks of banner lines taken off. A
// banner that says only WARNING is left out; one that says only ERROR puts
// "ERROR: " before its paragraph. A line that begins with the name of a
// routine in capitals and a colon ("STRONG ROCK: ...") or with the name of a
// quantity and an equals sign ("CU/PA = ...") is a note of its own.
// Lines of numbers only are diagnostics of the settlement solver, not warnings.
std::vector<std::string> ParseRunNotes(std::string_view text);

}  // namespace dravik
