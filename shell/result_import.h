// The twelve result graphs of a project and the import of the engine's
// plot-data file into them: capacity versus depth for every shaft diameter
// (ultimate and ASD/LRFD), the combined graphs of the first diameter, and the
// load-settlement curves, each depth graph with the soil layers beside it.
//
// The graphs are plain models (TGraphPlot); the main window owns one
// TResultGraphs and shows its graphs in plot windows, the command line renders
// them to image files.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "components/graph_plot.h"

namespace dravik {

class TGridTable;
class TProgramData;

enum class ResultGraph {
    Skin,            // pltSkin: ultimate skin friction vs depth, one curve per diameter
    Tip,             // pltTip: ultimate tip resistance vs depth
    Total,           // pltTotal: ultimate total capacity vs depth
    FsSkin,          // FSpltSkin: ASD/LRFD skin friction vs depth
    FsTip,           // FSpltTip: ASD/LRFD tip resistance (the self-weight in uplift)
    FsTotal,         // FSpltTotal: ASD/LRFD total capacity vs depth
    Combine,         // pltCombine: the three ultimate curves of the first diameter
    CombineD,        // pltCombineD: the three ASD/LRFD curves of the first diameter
    Axial,           // pltAxial: averaged load-settlement curve per diameter
    Upper,           // pltUpper: upper-bound load-settlement curve per diameter
    Lower,           // pltLower: lower-bound load-settlement curve per diameter
    CombinedSettle,  // pltCombinedSettle: the three settlement curves of the first diameter
};
inline constexpr int kResultGraphCount = 12;

// Every result graph, in the order of the Graphics menu.
const std::array<ResultGraph, kResultGraphCount>& AllResultGraphs();
// Name of the graph's component in the main window ("pltSkin", "FSpltTip", ...).
std::string_view ResultGraphComponentName(ResultGraph graph);
// True for the eight graphs whose Y axis is depth (they get the layer column).
bool IsDepthGraph(ResultGraph graph);

// One soil layer of the project as the import needs it.
struct ImportLayer {
    int soilTypeCode = 1;          // 1 … 9
    long double bottomDepth = 0;   // depth at the bottom of the layer, project units
};

// The values of the project that decide how the plot-data file lands in the graphs.
struct ImportProject {
    int unitSystem = 1;            // 1 English (ft, tons), 2 SI (m, kN)
    int designMethod = 2;          // 1 LRFD, 2 ASD
    int loadingType = 1;           // 1 compression, 2 uplift
    long double minDiameter = 0;   // first diameter of the run, project units
    long double safetyFactorSide = 2.5L;
    long double safetyFactorBase = 3.0L;
    bool currentLayout = true;     // false: depth rows of five values (older layout)
    std::vector<ImportLayer> layers;
};

// The layers of the soil table (column 0 the soil-type code, column 1 the
// depth at the bottom of the layer), one per row.
std::vector<ImportLayer> ImportLayersOf(const TGridTable& soilTable);

// What the import needs of a project and its soil table.
ImportProject ImportProjectOf(const TProgramData& project);

// Name and pattern code of a layer box in the depth graphs for a soil-type code
// (" SAND " with pattern 7 for sand, ...); an unknown code gives an empty name
// and pattern 0 (no fill).
struct LayerLabel {
    std::string name;
    int patternCode = 0;
};
LayerLabel LayerLabelOfSoilType(int soilTypeCode);

// The message shown when an import that reports its errors fails.
inline constexpr std::string_view kImportFailedMessage = "An error occured in running the main program.";

class TResultGraphs {
public:
    // The twelve graphs with the captions, unit strings and settings of the
    // main window's form.
    TResultGraphs();

    TGraphPlot& Graph(ResultGraph graph);
    const TGraphPlot& Graph(ResultGraph graph) const;

    // How much of a plot-data file an import reads.
    enum class TScope {
        EveryDiameter,  // all twelve graphs
        // Only the first diameter's block: the three combined graphs are
        // whole (they draw the first diameter); the graphs per diameter hold
        // its curve alone. For images of the combined graphs, which need no
        // more of the largest run's hundreds of thousands of values.
        FirstDiameter,
    };

    // Reads the plot-data file at `path` into the twelve graphs. Returns true
    // when the whole file (or the part of `scope`) was read. On failure the
    // graphs keep what was read before the error, ErrorMessage() holds the
    // message for the user and ErrorDetail() the reader's own text (the line
    // and item of a bad value); with `reportErrors` the message also goes to
    // onShowMessage. Open graph windows read the graphs again in either case.
    bool Import(const std::string& path, const ImportProject& project, bool reportErrors,
                TScope scope = TScope::EveryDiameter);

    // Fills the three combined graphs (ultimate, ASD/LRFD, load-settlement)
    // with the curves of diameter `diameter` (0 is the first; the import fills
    // them with it). False, with nothing changed, for a diameter the graphs
    // do not hold.
    bool FillCombinedGraphs(int diameter);

    // The title the import (or FillCombinedGraphs) drew on a combined graph
    // to name its diameter; empty for the other graphs. A title the user
    // typed is not this one.
    const std::string& AutomaticTitle(ResultGraph g) const { return combinedTitles_[static_cast<std::size_t>(g)]; }

    // Closes every open graph window (results of another project or of a
    // run that did not complete).
    void CloseWindows();

    // The settlement-bounds flag of the last import (the project keeps it):
    // 3 when the file holds upper and lower bound curves; 0 disables the
    // graphs of the bounds. -1 before any flag was read.
    int SettlementBounds() const { return settlementBounds_; }

    const std::string& ErrorMessage() const { return errorMessage_; }
    const std::string& ErrorDetail() const { return errorDetail_; }

    // Shows a message to the user (information box with an OK button).
    std::function<void(const std::string&)> onShowMessage;

private:
    void readFile(const std::string& path, const ImportProject& project, TScope scope);
    void setDesignCaptions(const ImportProject& project);
    void nameDiameterCurves(const ImportProject& project, char userDecimalSeparator);
    void nameCombinedDiameter(const std::string& diameter);
    void fillCombinedGraphs();
    void addLayers(const ImportProject& project);
    void setUnits(int unitSystem);

    std::array<TGraphPlot, kResultGraphCount> graphs_;
    // The titles the import gave the combined graphs (a user's own title stays).
    std::array<std::string, kResultGraphCount> combinedTitles_;
    int settlementBounds_ = -1;
    std::string errorMessage_;
    std::string errorDetail_;
};

}  // namespace dravik
