// The calculation package of an analysis: one document with the inputs of the
// project, the method applied to each layer, the warnings of the run, the
// capacity tables and design shafts of every diameter, the graphs and the
// shaft against its soil profile, under a title block on every page.
//
// This is the content, plain C++: blocks of text, tables of text cells and
// the pictures to draw, in reading order. Every number is formatted here
// from the project (the inputs, in the project's units) and from the result
// model of the run (everything the engine computed, as its report prints
// it); nothing is computed here. The painter (calc_package_painter.h) lays
// the blocks out on pages and draws the pictures with the painting routines
// of the graph windows and of the elevation view; the command line and the
// desktop program both use it.
#pragma once

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "shell/result_import.h"
#include "shell/run_results.h"
#include "shell/side_view_geometry.h"

namespace dravik {

class TProgramData;

struct CalcPackageOptions {
    bool allDiameters = false;  // the combined graphs of every diameter (else of the first)
    bool allGraphs = false;     // the twelve result graphs as well
};

// What the title block of every page states.
struct PackageTitle {
    std::string projectTitle;
    std::string dataFileName;   // the name without its folder
    std::string analysisDate;   // as the report's heading prints it
    std::string analysisTime;
    std::string program;        // program name and version
    std::string unitSystem;     // "English units (ft, tons, lb/sq in)"
    std::string designMethod;   // "ASD, factors of safety: side 2.5, base 3" or "LRFD, ..."
};

enum class PackageTextStyle {
    Section,     // "1  Inputs"
    Subsection,  // "Shaft", "Diameter 3 ft"
    Body,        // a paragraph
    Bullet,      // a paragraph of a list (a warning)
};

struct PackageText {
    PackageTextStyle style = PackageTextStyle::Body;
    std::string text;
};

enum class CellAlign { Left, Right };

struct PackageColumn {
    std::string header;  // "QS", "Unit weight"
    std::string unit;    // "tons", "pcf"; empty without unit
    CellAlign align = CellAlign::Left;
    double width = 1;    // share of the table's width, relative to the other columns
};

// A table of text cells. A cell may hold several lines ("\n" between them);
// a long line wraps within its column. Rows that start a group (the top row
// of a layer) get a rule above them.
struct PackageTable {
    std::vector<PackageColumn> columns;
    std::vector<std::vector<std::string>> rows;
    std::vector<bool> groupStarts;  // empty, or one per row
};

// One graph of the run: a result graph; a combined graph shows the curves of
// `diameter`.
struct PackageGraph {
    ResultGraph graph = ResultGraph::Combine;
    int diameter = 0;
    std::string caption;  // empty: the graph's own caption
};

struct PackageElevation {
    std::string caption;
};

// The next block starts a new page.
struct PackagePageBreak {};

using PackageBlock = std::variant<PackageText, PackageTable, PackageGraph, PackageElevation, PackagePageBreak>;

struct CalcPackage {
    PackageTitle title;
    std::vector<PackageBlock> blocks;
};

// Everything a package is made from: the run's results read back from its
// files, the twelve result graphs imported from its plot-data file and the
// elevation of the project's shaft.
struct CalcPackageSource {
    RunResults results;
    std::unique_ptr<TResultGraphs> graphs;
    ElevationGeometry elevation;
};

// Why a package was not made.
enum class PackageFailure {
    None,
    NoRun,           // the project has no report: it was not analysed yet
    NotThisProject,  // the run's files are not those of the project as it stands
    Unreadable,      // the run's files or the project cannot be read or drawn
    CannotWrite,     // the PDF file cannot be written
};

struct PackageOutcome {
    PackageFailure failure = PackageFailure::None;
    std::string message;  // for the user; empty on success
    int pages = 0;        // pages written
};

// Reads the run of `project` (the files beside its data file) into `source`;
// the outcome says why no package can be made: no run yet, a plot-data file
// that cannot be read, or a run that is not of the project as it stands (see
// RunMismatch).
PackageOutcome LoadCalcPackageSource(const TProgramData& project, CalcPackageSource& source);

// Why the run's results are not those of the project as it stands, or empty
// when they agree: the data file changed after the run (it is newer than the
// report), or the report states another unit system, design method, loading,
// computation mode, design value, first diameter or layer count.
std::string RunMismatch(const TProgramData& project, const RunResults& results);

// The content of the package.
CalcPackage BuildCalcPackage(const TProgramData& project, const RunResults& results,
                             const CalcPackageOptions& options);

// A number as the package prints it: rounded to `significantDigits`
// (clamped to 1 … 15), in fixed notation whatever its size (never with an
// exponent), without trailing zeros, "." as decimal separator, at most 10
// decimals ("0.0000137", "4000000", "0.454", "-2.5"); "0" for -0.
std::string PlainNumber(long double value, int significantDigits);

}  // namespace dravik
