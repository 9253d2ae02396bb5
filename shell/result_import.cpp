#include "shell/result_import.h"

#include <cmath>
#include <exception>
#include <string>

#include "components/grid_table.h"
#include "shell/program_data.h"
#include "shell/soil_tables.h"
#include "shell/word_reader.h"
#include "units/number_format.h"
#include "units/unit_strings.h"

namespace dravik {

namespace {

// ---- The graphs of the main window ------------------------------------------

struct GraphForm {
    ResultGraph graph;
    std::string_view component;
    std::string_view caption;
    std::string_view xCaption;
    std::string_view yCaption;
    std::string_view yUnits;
};

// Forces in tons or kN on every X axis; depths in ft or m, settlements in in or m.
constexpr std::string_view kForceUnits = "F2";

constexpr std::array<GraphForm, kResultGraphCount> kGraphForms{{
    {ResultGraph::Skin, "pltSkin", "Ultimate Skin Friction vs Depth", "Ultimate Skin Friction ", "Depth ", "L2"},
    {ResultGraph::Tip, "pltTip", "Ultimate Tip Resistance vs Depth", "Ultimate Tip Resistance ", "Depth ", "L2"},
    {ResultGraph::Total, "pltTotal", "Ultimate Total Capacity vs Depth", "Ultimate Total Capacity ", "Depth ", "L2"},
    {ResultGraph::FsSkin, "FSpltSkin", "ASD/LRFD Skin Friction vs Depth ", "Skin Friction w/F.S.", "Depth", "L2"},
    {ResultGraph::FsTip, "FSpltTip", "ASD/LRFD Tip Resistance vs Depth ", "Tip Resistance w/F.S.", "Depth", "L2"},
    {ResultGraph::FsTotal, "FSpltTotal", "ASD/LRFD Total Capacity vs Depth", "Total Capacity w/F.S.", "Depth", "L2"},
    {ResultGraph::Combine, "pltCombine", "Combined Plots vs Depth (ultimate)", "Ultimate Axial Capacity", "Depth", "L2"},
    {ResultGraph::CombineD, "pltCombineD", "Combined Plots vs Depth (ASD/LRFD)", "Axial Capacity w/F. S.", "Depth", "L2"},
    {ResultGraph::Axial, "pltAxial", "Axial Load vs Settlement (averaged)", "Axial Load ", "Settlement ", "L"},
    {ResultGraph::Upper, "pltUpper", "Axial Load vs Settlement (upper bound)", "Axial Load (upper bound)", "Settlement", "L"},
    {ResultGraph::Lower, "pltLower", "Axial Load vs Settlement (lower bound)", "Axial Load (lower bound)", "Settlement", "L"},
    {ResultGraph::CombinedSettle, "pltCombinedSettle", "Combined Plots of Load vs Settlement", "Axial Load", "Settlement", "L"},
}};

const GraphForm& formOf(ResultGraph graph)
{
    return kGraphForms[static_cast<std::size_t>(graph)];
}

// The graphs with one curve per diameter, and the depth graphs among all.
constexpr std::array<ResultGraph, 9> kDiameterGraphs{
    ResultGraph::Skin,   ResultGraph::Tip,   ResultGraph::Total, ResultGraph::FsSkin, ResultGraph::FsTip,
    ResultGraph::FsTotal, ResultGraph::Axial, ResultGraph::Upper, ResultGraph::Lower};
constexpr std::array<ResultGraph, 8> kDepthGraphs{
    ResultGraph::Skin,   ResultGraph::Tip,     ResultGraph::Total,   ResultGraph::FsSkin,
    ResultGraph::FsTip,  ResultGraph::FsTotal, ResultGraph::Combine, ResultGraph::CombineD};
constexpr std::array<ResultGraph, 4> kSettlementGraphs{
    ResultGraph::Axial, ResultGraph::Upper, ResultGraph::Lower, ResultGraph::CombinedSettle};

// ---- The plot-data file -----------------------------------------------------

// A load-settlement curve: the origin and the 15 points of its table.
constexpr int kSettlementPoints = 16;
constexpr int kSettlementRows = kSettlementPoints - 1;
// Values per row: depth rows of the current layout (depth, QS, QB, QU and the
// three design values), of the older layout (depth, QS, QB, QU, one unused),
// and load-settlement rows (top load, top movement, tip load, tip movement).
constexpr int kCurrentRowValues = 7;
constexpr int kOlderRowValues = 5;
// The settlement solver ran: the block holds averaged, upper and lower curves.
constexpr int kBoundsCurvesWritten = 2;  // flags above this value
// A tip resistance below the threshold is drawn as the floor value, so that
// the deepest point of a tip curve never sits exactly on the axis.
constexpr long double kTipFloorThreshold = 0.0001L;
constexpr long double kTipFloor = 0.00001L;
// Plausibility limits of the counts in the file: the engine analyses at most a
// few dozen diameters and profiles of at most 500 ft (rows + 2 points). Larger
// counts mean a damaged file, and would only exhaust memory.
constexpr int kMaxDiameters = 1000;
constexpr int kMaxDepthPoints = 100000;
// Diameter steps of the run: 0.5 ft, or 0.152 m in SI.
constexpr long double kDiameterStepFt = 0.5L;
constexpr long double kDiameterStepM = 0.152L;


int checkedCount(int value, int lowest, int highest, std::string_view what)
{
    if (value < lowest || value > highest)
        throw EInOutError("The plot-data file gives " + std::to_string(value) + " " + std::string(what) +
                          "; expected " + std::to_string(lowest) + " to " + std::to_string(highest) + ".");
    return value;
}

struct DepthRow {
    long double depth = 0, side = 0, tip = 0, total = 0;
    long double sideDesign = 0, tipDesign = 0, totalDesign = 0;
};

DepthRow readDepthRow(TWordReader& reader, const ImportProject& project)
{
    const bool uplift = project.loadingType > kLoadingCompression;
    DepthRow row;
    row.depth = reader.ReadFloat();
    row.side = reader.ReadFloat();
    row.tip = reader.ReadFloat();
    row.total = reader.ReadFloat();
    if (project.currentLayout) {
        row.sideDesign = reader.ReadFloat();
        row.tipDesign = reader.ReadFloat();
        row.totalDesign = reader.ReadFloat();
        if (uplift)
            row.tipDesign = row.tip;  // the self-weight carries no factor
    } else {
        reader.ReadFloat();  // not used by the older layout
        row.sideDesign = row.side / project.safetyFactorSide;
        row.tipDesign = uplift ? row.tip : row.tip / project.safetyFactorBase;
        row.totalDesign = row.sideDesign + row.tipDesign;
    }
    return row;
}

void skipRows(TWordReader& reader, int rows, int valuesPerRow)
{
    for (int k = 0; k < rows * valuesPerRow; ++k)
        reader.ReadFloat();
}

// Points 1 … 15 of curve `curve`: load (X) and settlement (Y); the tip load
// and tip movement of each row are not drawn.
void readSettlementCurve(TWordReader& reader, TGraphPlot& plot, int curve)
{
    for (int j = 1; j <= kSettlementRows; ++j) {
        TFloatPoint& p = plot.GetPoint(curve, j);
        p.X = reader.ReadFloat();
        p.Y = reader.ReadFloat();
        reader.ReadFloat();
        reader.ReadFloat();
    }
    plot.GetPoint(0, 0) = {0.0L, 0.0L};
}

void copyCurve(const TGraphPlot& from, TGraphPlot& to, int toCurve, int fromCurve = 0)
{
    to.GetCurve(toCurve).Points = from.GetCurve(fromCurve).Points;
}

}  // namespace

// ---- Graph table ----------------------------------------------------------------

const std::array<ResultGraph, kResultGraphCount>& AllResultGraphs()
{
    static constexpr std::array<ResultGraph, kResultGraphCount> kAll{
        ResultGraph::Skin,    ResultGraph::Tip,      ResultGraph::Total, ResultGraph::FsSkin,
        ResultGraph::FsTip,   ResultGraph::FsTotal,  ResultGraph::Combine, ResultGraph::CombineD,
        ResultGraph::Axial,   ResultGraph::Upper,    ResultGraph::Lower, ResultGraph::CombinedSettle};
    return kAll;
}

std::string_view ResultGraphComponentName(ResultGraph graph)
{
    return formOf(graph).component;
}

bool IsDepthGraph(ResultGraph graph)
{
    for (ResultGraph g : kDepthGraphs)
        if (g == graph)
            return true;
    return false;
}

LayerLabel LayerLabelOfSoilType(int soilTypeCode)
{
    // Soil-type codes 1 … 9 with the label and the fill of their box.
    static const std::array<LayerLabel, 9> kLabels{{
        {" SAND ", 7},       // 1 sand
        {" CLAY ", 1},       // 2 clay
        {" SHALE ", 8},      // 3 shale
        {" ROCK ", 9},       // 4 strong rock, side friction or end bearing
        {" WEAK ROCK ", 10}, // 5 decomposed rock, intermediate geomaterial
        // 6 weak rock: labelled and filled as rock that is weak, never as
        // gravel ("GW" with the gravel fill would tell the engineer reading the
        // graph that the shaft stands in gravel).
        {" WEAK ROCK ", 10},
        {" ROCK ", 9},       // 7 strong rock, side friction and end bearing
        {" GW ", 11},        // 8 gravelly sand
        {" GRAVEL ", 12},    // 9 gravel
    }};
    if (soilTypeCode < 1 || soilTypeCode > static_cast<int>(kLabels.size()))
        return {};
    return kLabels[static_cast<std::size_t>(soilTypeCode - 1)];
}

std::vector<ImportLayer> ImportLayersOf(const TGridTable& soilTable)
{
    std::vector<ImportLayer> layers;
    for (std::int32_t row = 0; row < soilTable.RowCount(); ++row)
        layers.push_back({soilTable.GetData(layer_col::kSoilType, row).GetAsInteger(),
                          soilTable.GetData(layer_col::kBottomDepth, row).GetAsFloat()});
    return layers;
}

ImportProject ImportProjectOf(const TProgramData& project)
{
    ImportProject p;
    p.unitSystem = project.UnitSystem;
    p.designMethod = project.DesignMethod;
    p.loadingType = project.LoadingType;
    p.minDiameter = project.MinDiameter;
    p.safetyFactorSide = project.SafetyFactorSide;
    p.safetyFactorBase = project.SafetyFactorBase;
    p.currentLayout = project.CurrentLayout;
    p.layers = ImportLayersOf(project.Tables().D());
    return p;
}

TResultGraphs::TResultGraphs()
{
    for (const GraphForm& form : kGraphForms) {
        TGraphPlot& plot = Graph(form.graph);
        plot.Caption = form.caption;
        plot.XCaption = form.xCaption;
        plot.XUnits = kForceUnits;
        plot.YCaption = form.yCaption;
        plot.YUnits = form.yUnits;
    }
}

TGraphPlot& TResultGraphs::Graph(ResultGraph graph)
{
    return graphs_[static_cast<std::size_t>(graph)];
}

const TGraphPlot& TResultGraphs::Graph(ResultGraph graph) const
{
    return graphs_[static_cast<std::size_t>(graph)];
}

// ---- Import -------------------------------------------------------------------

bool TResultGraphs::Import(const std::string& path, const ImportProject& project, bool reportErrors, TScope scope)
{
    errorMessage_.clear();
    errorDetail_.clear();
    bool read = true;
    try {
        readFile(path, project, scope);
    } catch (const std::exception& e) {
        errorMessage_ = kImportFailedMessage;
        errorDetail_ = e.what();
        read = false;
    }
    // Open windows show what the graphs hold now, read whole or not.
    for (TGraphPlot& graph : graphs_)
        graph.DataChanged();
    if (!read && reportErrors && onShowMessage)
        onShowMessage(errorMessage_);
    return read;
}

void TResultGraphs::CloseWindows()
{
    for (TGraphPlot& graph : graphs_)
        graph.CloseWindow();
}

namespace {

// Stem diameter i of the run as the curve names give it: "3.5 ft", "0.904 m".
std::string diameterText(const ImportProject& project, int i, char userDecimalSeparator)
{
    const bool si = project.unitSystem == kUnitsSI;
    const long double step = si ? kDiameterStepM : kDiameterStepFt;
    const long double diameter = project.minDiameter + static_cast<long double>(i) * step;
    return FormatGeneralWith(diameter, kLabelSignificantDigits, 0, userDecimalSeparator) + (si ? " m" : " ft");
}

}  // namespace

void TResultGraphs::readFile(const std::string& path, const ImportProject& project, TScope scope)
{
    const char userSeparator = DecimalSeparator();
    TWordReader reader(path);
    const DecimalSeparatorGuard fileNumbers('.');

    Graph(ResultGraph::Skin).ShowFontWidth = true;
    Graph(ResultGraph::Combine).ShowFontWidth = true;

    const int diametersInFile = checkedCount(reader.ReadInteger(), 1, kMaxDiameters, "diameters");
    const int diameters = scope == TScope::FirstDiameter ? 1 : diametersInFile;
    for (ResultGraph g : kDiameterGraphs)
        Graph(g).SetCurveCount(diameters);
    Graph(ResultGraph::Combine).SetCurveCount(3);
    Graph(ResultGraph::CombineD).SetCurveCount(3);
    Graph(ResultGraph::CombinedSettle).SetCurveCount(3);
    setDesignCaptions(project);

    const int depthPoints = checkedCount(reader.ReadInteger(), 1, kMaxDepthPoints, "depth points");
    // Points are cleared before they are sized, so that nothing of an earlier
    // import survives in a curve that this file does not fill (the bound
    // curves of a file without them stay empty).
    for (ResultGraph g : kDepthGraphs) {
        Graph(g).SetPointCount(0);
        Graph(g).SetPointCount(depthPoints);
    }
    for (ResultGraph g : kSettlementGraphs) {
        Graph(g).SetPointCount(0);
        Graph(g).SetPointCount(kSettlementPoints);
    }
    int blockPoints = depthPoints;

    settlementBounds_ = reader.ReadInteger();
    int blockBounds = settlementBounds_;
    setUnits(project.unitSystem);
    nameDiameterCurves(project, userSeparator);
    nameCombinedDiameter(diameterText(project, 0, userSeparator));

    TGraphPlot& skin = Graph(ResultGraph::Skin);
    TGraphPlot& tip = Graph(ResultGraph::Tip);
    TGraphPlot& total = Graph(ResultGraph::Total);
    TGraphPlot& fsSkin = Graph(ResultGraph::FsSkin);
    TGraphPlot& fsTip = Graph(ResultGraph::FsTip);
    TGraphPlot& fsTotal = Graph(ResultGraph::FsTotal);
    for (int i = 0; i < diameters; ++i) {
        for (int j = 0; j < depthPoints; ++j) {
            if (j < blockPoints) {
                const DepthRow row = readDepthRow(reader, project);
                skin.GetPoint(i, j) = {row.side, row.depth};
                tip.GetPoint(i, j) = {row.tip, row.depth};
                total.GetPoint(i, j) = {row.total, row.depth};
                fsSkin.GetPoint(i, j) = {row.sideDesign, row.depth};
                fsTip.GetPoint(i, j) = {row.tipDesign, row.depth};
                fsTotal.GetPoint(i, j) = {row.totalDesign, row.depth};
            } else {
                // A shorter shaft: its curves stay at their last depth.
                for (TGraphPlot* g : {&skin, &fsSkin, &tip, &fsTip, &total, &fsTotal})
                    g->GetPoint(i, j) = g->GetPoint(i, j - 1);
            }
        }
        // Rows beyond the points of the first diameter are read past, so that
        // the curves of this block are still read in step.
        if (blockPoints > depthPoints)
            skipRows(reader, blockPoints - depthPoints, project.currentLayout ? kCurrentRowValues : kOlderRowValues);

        TFloatPoint& deepestTip = tip.GetPoint(i, depthPoints - 1);
        if (deepestTip.X < kTipFloorThreshold)
            deepestTip.X = kTipFloor;

        readSettlementCurve(reader, Graph(ResultGraph::Axial), i);
        if (blockBounds > kBoundsCurvesWritten) {
            readSettlementCurve(reader, Graph(ResultGraph::Upper), i);
            readSettlementCurve(reader, Graph(ResultGraph::Lower), i);
        }
        if (i < diameters - 1) {
            reader.ReadInteger();  // the count of diameters, again
            blockPoints = checkedCount(reader.ReadInteger(), 1, kMaxDepthPoints, "depth points");
            // Each block says whether it holds the bound curves: a run whose
            // first shafts end in rock and later ones in soil adds them midway.
            blockBounds = reader.ReadInteger();
        }
    }

    fillCombinedGraphs();
    addLayers(project);
    setUnits(project.unitSystem);
}

void TResultGraphs::setDesignCaptions(const ImportProject& project)
{
    const bool lrfd = project.designMethod == kDesignLrfd;
    const bool uplift = project.loadingType > kLoadingCompression;
    Graph(ResultGraph::FsSkin).XCaption = lrfd ? "LRFD Side Resistance " : "Side Resistance/F.S. ";
    Graph(ResultGraph::FsTip).XCaption = lrfd ? "LRFD Tip Resistance " : "Tip Resistance/F.S. ";
    Graph(ResultGraph::FsTotal).XCaption = lrfd ? "LRFD Total Resistance " : "Total Resistance/F.S. ";
    Graph(ResultGraph::CombineD).XCaption = lrfd ? "LRFD Resistance " : "Resistance/F.S. ";
    if (uplift)
        Graph(ResultGraph::FsTip).XCaption = "Self-Weight";

    const char* tipName = uplift ? "  Self-Weight" : "  Tip Resistance";
    for (ResultGraph g : {ResultGraph::Combine, ResultGraph::CombineD}) {
        TGraphPlot& plot = Graph(g);
        plot.GetCurve(0).Name = "  Skin Friction";
        plot.GetCurve(1).Name = tipName;
        plot.GetCurve(2).Name = "  Total Capacity";
    }
    TGraphPlot& settle = Graph(ResultGraph::CombinedSettle);
    settle.GetCurve(0).Name = "  Trend (Averaged)";
    settle.GetCurve(1).Name = "  Upper Bound";
    settle.GetCurve(2).Name = "  Lower Bound";
}


void TResultGraphs::nameDiameterCurves(const ImportProject& project, char userDecimalSeparator)
{
    const int curves = Graph(ResultGraph::Skin).CurveCount();
    for (int i = 0; i < curves; ++i) {
        const std::string name = "Dia=" + diameterText(project, i, userDecimalSeparator);
        for (ResultGraph g : kDiameterGraphs)
            Graph(g).GetCurve(i).Name = name;
    }
}

// The combined graphs show one diameter (the first after an import), and say
// so: in the caption of their windows and printed pages (" - Dia=3 ft"), and
// in a title drawn on the graph ("Stem diameter 3 ft") unless the user gave
// it another.
void TResultGraphs::nameCombinedDiameter(const std::string& diameter)
{
    for (ResultGraph g : {ResultGraph::Combine, ResultGraph::CombineD, ResultGraph::CombinedSettle}) {
        TGraphPlot& plot = Graph(g);
        plot.Caption = std::string(formOf(g).caption) + " - Dia=" + diameter;
        std::string& automatic = combinedTitles_[static_cast<std::size_t>(g)];
        if (plot.Title.empty() || plot.Title == automatic) {
            automatic = "Stem diameter " + diameter;
            plot.Title = automatic;
        }
    }
}

bool TResultGraphs::FillCombinedGraphs(int diameter)
{
    for (ResultGraph g : {ResultGraph::Skin, ResultGraph::Tip, ResultGraph::Total, ResultGraph::FsSkin,
                          ResultGraph::FsTip, ResultGraph::FsTotal, ResultGraph::Axial, ResultGraph::Upper,
                          ResultGraph::Lower})
        if (diameter < 0 || diameter >= Graph(g).CurveCount())
            return false;
    for (ResultGraph g : {ResultGraph::Combine, ResultGraph::CombineD, ResultGraph::CombinedSettle})
        if (Graph(g).CurveCount() < 3)
            return false;
    copyCurve(Graph(ResultGraph::Skin), Graph(ResultGraph::Combine), 0, diameter);
    copyCurve(Graph(ResultGraph::Tip), Graph(ResultGraph::Combine), 1, diameter);
    copyCurve(Graph(ResultGraph::Total), Graph(ResultGraph::Combine), 2, diameter);
    copyCurve(Graph(ResultGraph::FsSkin), Graph(ResultGraph::CombineD), 0, diameter);
    copyCurve(Graph(ResultGraph::FsTip), Graph(ResultGraph::CombineD), 1, diameter);
    copyCurve(Graph(ResultGraph::FsTotal), Graph(ResultGraph::CombineD), 2, diameter);
    copyCurve(Graph(ResultGraph::Axial), Graph(ResultGraph::CombinedSettle), 0, diameter);
    copyCurve(Graph(ResultGraph::Upper), Graph(ResultGraph::CombinedSettle), 1, diameter);
    copyCurve(Graph(ResultGraph::Lower), Graph(ResultGraph::CombinedSettle), 2, diameter);
    // The diameter curves are named "Dia=<diameter>" by the import.
    const std::string& name = Graph(ResultGraph::Skin).GetCurve(diameter).Name;
    const std::string prefix = "Dia=";
    nameCombinedDiameter(name.rfind(prefix, 0) == 0 ? name.substr(prefix.size()) : name);
    return true;
}

void TResultGraphs::fillCombinedGraphs()
{
    copyCurve(Graph(ResultGraph::Skin), Graph(ResultGraph::Combine), 0);
    copyCurve(Graph(ResultGraph::Tip), Graph(ResultGraph::Combine), 1);
    copyCurve(Graph(ResultGraph::Total), Graph(ResultGraph::Combine), 2);
    copyCurve(Graph(ResultGraph::FsSkin), Graph(ResultGraph::CombineD), 0);
    copyCurve(Graph(ResultGraph::FsTip), Graph(ResultGraph::CombineD), 1);
    copyCurve(Graph(ResultGraph::FsTotal), Graph(ResultGraph::CombineD), 2);
    copyCurve(Graph(ResultGraph::Axial), Graph(ResultGraph::CombinedSettle), 0);
    copyCurve(Graph(ResultGraph::Upper), Graph(ResultGraph::CombinedSettle), 1);
    copyCurve(Graph(ResultGraph::Lower), Graph(ResultGraph::CombinedSettle), 2);
}

void TResultGraphs::addLayers(const ImportProject& project)
{
    const int layerCount = static_cast<int>(project.layers.size());
    for (ResultGraph g : kDepthGraphs) {
        TGraphPlot& plot = Graph(g);
        if (plot.CurveCount() < 1 || plot.PointCount() < 1)
            continue;
        plot.SetLayerCount(layerCount, 1);
        plot.SetLayerPointCount(1);  // the entries of an earlier import too
        for (int i = 0; i < layerCount; ++i) {
            const ImportLayer& layer = project.layers[static_cast<std::size_t>(i)];
            const LayerLabel label = LayerLabelOfSoilType(layer.soilTypeCode);
            plot.GetLayer(i).Name = label.name;
            plot.GetLayerPoint(i, 0) = {static_cast<long double>(label.patternCode), layer.bottomDepth};
        }
    }
}

void TResultGraphs::setUnits(int unitSystem)
{
    for (TGraphPlot& plot : graphs_)
        plot.SetUnits(unitSystem);
}

}  // namespace dravik
