// Import of the engine's plot-data file into the twelve result graphs.
//
// One hand-written fixture in the engine's own layout (fixtures/
// two_diameters_asd.dkp) and small generated files for the cases that need
// many points. In generated files every value tells where it came from:
//   depth row j of block i:  depth j, QS 100 i + j, QB 200 + 100 i + j,
//                            QU = QS + QB, design values QS/2, QB/4, their sum
//   settlement row k of group g (0 averaged, 1 upper, 2 lower) of block i:
//                            load 1000 g + 100 i + k, movement g + 0.01 k
#include "shell/result_import.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "shell/program_data.h"
#include "shell/soil_tables.h"
#include "units/number_format.h"

namespace dravik {
namespace {

namespace fs = std::filesystem;

// Hand-written fixtures live in the source tree and are only read; generated plot-data files go
// under the test tmp directory instead.
const std::string kFixtures = std::string(DRAVIK_SOURCE_DIR) + "/tests/shell/fixtures/";

// Gives each test name its own directory, created on first use and reused on later calls, so tests
// that write files never overwrite one another's plot.dkp.
std::string tempDir(const std::string& test)
{
    const fs::path dir = fs::path(DRAVIK_TEST_TMP_DIR) / ("result_import_" + test);
    fs::create_directories(dir);
    return dir.string();
}

// Writes the text into plot.dkp in the test's directory and returns its path. Binary mode keeps
// each "\n" as written, and the temporary stream is closed at the end of the statement, so the
// file is complete before the path is handed to Import. A second call with the same test name
// replaces the earlier file.
std::string writeFile(const std::string& test, const std::string& text)
{
    const std::string path = tempDir(test) + "/plot.dkp";
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// One diameter's block of a generated file: its header values M and flag, which decide how many
// depth rows and settlement curve groups follow.
struct BlockSpec {
    int points;      // M of this block (rows + 2)
    int flag = 0;    // 3: averaged, upper and lower curves follow
};

// The four functions below give every generated value a known source, for example sideOf(1, 2) =
// 102 and tipOf(1, 2) = 302, so a test can check a point by working it out from its block and row.
long double sideOf(int i, int j) { return 100.0L * i + j; }
long double tipOf(int i, int j) { return 200.0L + 100.0L * i + j; }
// Settlement load of row k in group g of block i: loadOf(2, 1, 15) = 2000 + 100 + 15 = 2115.
long double loadOf(int g, int i, int k) { return 1000.0L * g + 100.0L * i + k; }
// Movement does not depend on the block: movementOf(2, 15) = 2.15 for every block.
long double movementOf(int g, int k) { return g + 0.01L * k; }

// Builds a plot-data file block by block: a header " N M flag", then M depth rows with depth j,
// QS, QB and QU followed by either three design values or a single 999 in the older layout, then
// 15 settlement rows for each curve group.
std::string plotDataText(const std::vector<BlockSpec>& blocks, bool olderLayout = false)
{
    std::ostringstream out;
    // Every block header repeats the total block count N, not the block's own index.
    const int n = static_cast<int>(blocks.size());
    for (int i = 0; i < n; ++i) {
        out << ' ' << n << ' ' << blocks[i].points << ' ' << blocks[i].flag << '\n';
        // The depth of row j is j itself, so a point's Y value shows which row it came from.
        for (int j = 0; j < blocks[i].points; ++j) {
            const long double s = sideOf(i, j);
            const long double t = tipOf(i, j);
            out << ' ' << j << ' ' << FormatGeneral15(s) << ' ' << FormatGeneral15(t) << ' '
                << FormatGeneral15(s + t);
            // The older layout has five values per row, so the reader has to work the design
            // values out from the project instead of reading them.
            if (olderLayout)
                out << " 999\n";
            else
                out << ' ' << FormatGeneral15(s / 2) << ' ' << FormatGeneral15(t / 4) << ' '
                    << FormatGeneral15(s / 2 + t / 4) << '\n';
        }
        // A flag of 3 writes three groups (averaged, upper, lower) of 15 rows each; with the
        // origin the import adds, each settlement curve then has 16 points.
        const int groups = blocks[i].flag > 2 ? 3 : 1;  // a flag of 1 or 2 has no bound curves
        for (int g = 0; g < groups; ++g)
            for (int k = 1; k <= 15; ++k)
                out << ' ' << FormatGeneral15(loadOf(g, i, k)) << ' ' << FormatGeneral15(movementOf(g, k))
                    << " 7 7\n";
    }
    // No trailing data follows the last block, so a reader that asks for more rows than were
    // written runs off the end of the file.
    return out.str();
}

// Project used by most tests: English units with unit system 1, ASD with design method 2 (its
// captions end in "/F.S."), and compression with loading type 1. The first diameter is 3 ft, and
// each later block adds 0.5 ft, giving "Dia=3.5 ft" and "Dia=4 ft".
ImportProject englishAsd()
{
    ImportProject p;
    p.unitSystem = 1;
    p.designMethod = 2;
    p.loadingType = 1;
    p.minDiameter = 3.0L;
    // Each layer is {soil type code, bottom depth}. Codes 1, 2 and 4 become the SAND, CLAY and
    // ROCK layer entries of the depth graphs, each holding one point: the pattern code as X (7, 1,
    // 9) and the bottom depth as Y.
    p.layers = {{1, 10.0L}, {2, 16.0L}, {4, 30.0L}};
    return p;
}

// Compares in double within 1e-9, which absorbs the decimal rounding of values such as 23.3 or
// 0.075 once they have passed through text and long double.
void expectPoint(const TGraphPlot& plot, int curve, int point, long double x, long double y, const char* what)
{
    // Points are addressed by curve first, then point index within the curve.
    const TFloatPoint& p = plot.GetPoint(curve, point);
    EXPECT_NEAR(static_cast<double>(x), static_cast<double>(p.X), 1e-9)
        << what << " curve " << curve << " point " << point << " X";
    EXPECT_NEAR(static_cast<double>(y), static_cast<double>(p.Y), 1e-9)
        << what << " curve " << curve << " point " << point << " Y";
}

// A graph set that has never imported anything already carries the captions, units codes and
// drawing settings the main window shows.
TEST(ResultImport, GraphsOfTheMainWindowBeforeAnyImport)
{
    const TResultGraphs graphs;
    const TGraphPlot& skin = graphs.Graph(ResultGraph::Skin);
    EXPECT_EQ("Ultimate Skin Friction vs Depth", skin.Caption);
    EXPECT_EQ("Ultimate Skin Friction ", skin.XCaption);
    EXPECT_EQ("F2", skin.XUnits);
    EXPECT_EQ("Depth ", skin.YCaption);
    EXPECT_EQ("L2", skin.YUnits);
    const TGraphPlot& settle = graphs.Graph(ResultGraph::CombinedSettle);
    EXPECT_EQ("Combined Plots of Load vs Settlement", settle.Caption);
    EXPECT_EQ("Settlement", settle.YCaption);
    EXPECT_EQ("L", settle.YUnits);
    EXPECT_EQ("Axial Capacity w/F. S.", graphs.Graph(ResultGraph::CombineD).XCaption);
    EXPECT_EQ("pltCombinedSettle", ResultGraphComponentName(ResultGraph::CombinedSettle));
    EXPECT_EQ("FSpltTip", ResultGraphComponentName(ResultGraph::FsTip));
    // Eight of the twelve graphs are depth graphs: the three ultimate ones, the three design ones,
    // Combine and CombineD. Axial, Upper, Lower and CombinedSettle plot settlement instead.
    int depthGraphs = 0;
    for (ResultGraph g : AllResultGraphs()) {
        const TGraphPlot& plot = graphs.Graph(g);
        EXPECT_EQ("Curve #", plot.CurveName);
        EXPECT_TRUE(plot.XOnTop);
        EXPECT_EQ(1, plot.Markers);
        depthGraphs += IsDepthGraph(g) ? 1 : 0;
    }
    EXPECT_EQ(8, depthGraphs);
}

// The three combined graphs show only one diameter, so their captions and title name it; the
// per-diameter graphs list every diameter as a curve and keep their plain captions.
TEST(ResultImport, CombinedGraphsSayWhichDiameterTheyShow)
{
    TResultGraphs graphs;
    ImportProject project = englishAsd();  // first diameter 3 ft
    ASSERT_TRUE(graphs.Import(kFixtures + "two_diameters_asd.dkp", project, false)) << graphs.ErrorDetail();
    const TGraphPlot& combine = graphs.Graph(ResultGraph::Combine);
    EXPECT_EQ("Combined Plots vs Depth (ultimate) - Dia=3 ft", combine.Caption);
    EXPECT_EQ("Combined Plots vs Depth (ASD/LRFD) - Dia=3 ft", graphs.Graph(ResultGraph::CombineD).Caption);
    EXPECT_EQ("Combined Plots of Load vs Settlement - Dia=3 ft", graphs.Graph(ResultGraph::CombinedSettle).Caption);
    EXPECT_EQ("Stem diameter 3 ft", combine.Title);
    // The graphs of every diameter keep their names.
    EXPECT_EQ("Ultimate Skin Friction vs Depth", graphs.Graph(ResultGraph::Skin).Caption);
    // Only the combined graphs get a title from the import; Skin's stays empty.
    EXPECT_EQ("", graphs.Graph(ResultGraph::Skin).Title);

    // A new first diameter renews the title the import gave; a title the user
    // typed stays.
    graphs.Graph(ResultGraph::CombineD).Title = "Pier 4, design values";
    project.minDiameter = 3.5L;
    ASSERT_TRUE(graphs.Import(kFixtures + "two_diameters_asd.dkp", project, false));
    EXPECT_EQ("Stem diameter 3.5 ft", combine.Title);
    EXPECT_EQ("Combined Plots vs Depth (ultimate) - Dia=3.5 ft", combine.Caption);
    EXPECT_EQ("Pier 4, design values", graphs.Graph(ResultGraph::CombineD).Title);
}

// Passing true asks Import to report errors through onShowMessage; on a good file nothing is
// reported and ErrorMessage stays empty.
TEST(ResultImport, EngineLayoutFileFillsEveryGraph)
{
    TResultGraphs graphs;
    ASSERT_TRUE(graphs.Import(kFixtures + "two_diameters_asd.dkp", englishAsd(), true)) << graphs.ErrorDetail();
    // The fixture's first block has flag 0, so no bound curves are read, yet Upper and Lower still
    // carry one curve per diameter.
    EXPECT_EQ(0, graphs.SettlementBounds());
    EXPECT_EQ("", graphs.ErrorMessage());

    // Counts: two diameters, four depth points, 16 settlement points.
    for (ResultGraph g : AllResultGraphs()) {
        const TGraphPlot& plot = graphs.Graph(g);
        // Combined graphs hold three curves of a single diameter; every other graph holds one
        // curve per diameter, two here.
        const bool combined = g == ResultGraph::Combine || g == ResultGraph::CombineD ||
                              g == ResultGraph::CombinedSettle;
        EXPECT_EQ(combined ? 3 : 2, plot.CurveCount()) << ResultGraphComponentName(g);
        // Depth graphs take their length from the first block, 4; settlement graphs have 15 rows
        // plus the origin, 16.
        EXPECT_EQ(IsDepthGraph(g) ? 4 : 16, plot.PointCount()) << ResultGraphComponentName(g);
        // The units code of every graph follows the project's unit system 1.
        EXPECT_EQ(1, plot.Units());
    }

    // Row 3 of the first diameter: depth 15, QS 20, QB 30, QU 50, 8, 10, 18.
    const auto& G = graphs;
    expectPoint(G.Graph(ResultGraph::Skin), 0, 2, 20, 15, "pltSkin");
    expectPoint(G.Graph(ResultGraph::Tip), 0, 2, 30, 15, "pltTip");
    expectPoint(G.Graph(ResultGraph::Total), 0, 2, 50, 15, "pltTotal");
    expectPoint(G.Graph(ResultGraph::FsSkin), 0, 2, 8, 15, "FSpltSkin");
    expectPoint(G.Graph(ResultGraph::FsTip), 0, 2, 10, 15, "FSpltTip");
    expectPoint(G.Graph(ResultGraph::FsTotal), 0, 2, 18, 15, "FSpltTotal");
    // Point 1 is the first length with zeros.
    expectPoint(G.Graph(ResultGraph::Total), 0, 1, 0, 15, "pltTotal");
    // Deepest point of the first diameter: tip 0 is drawn as 0.00001; the
    // design tip value stays 0.
    expectPoint(G.Graph(ResultGraph::Tip), 0, 3, 0.00001L, 20, "pltTip");
    expectPoint(G.Graph(ResultGraph::FsTip), 0, 3, 0, 20, "FSpltTip");
    // The second diameter has 3 points: point 3 repeats point 2 (25, 15).
    expectPoint(G.Graph(ResultGraph::Skin), 1, 3, 25, 15, "pltSkin");
    expectPoint(G.Graph(ResultGraph::FsTotal), 1, 3, 23.3L, 15, "FSpltTotal");
    expectPoint(G.Graph(ResultGraph::Tip), 1, 3, 40, 15, "pltTip");

    // Settlement: point k is (10 k, 0.005 k) for the first diameter and
    // (12 k, 0.004 k) for the second; point 0 is the origin.
    expectPoint(G.Graph(ResultGraph::Axial), 0, 0, 0, 0, "pltAxial");
    expectPoint(G.Graph(ResultGraph::Axial), 0, 15, 150, 0.075L, "pltAxial");
    expectPoint(G.Graph(ResultGraph::Axial), 1, 4, 48, 0.016L, "pltAxial");

    // Combined graphs: the curves of the first diameter.
    expectPoint(G.Graph(ResultGraph::Combine), 0, 2, 20, 15, "pltCombine");
    // Combine curve 1 is the first diameter's tip, so it shows the same 0.00001 replacement as
    // pltTip.
    expectPoint(G.Graph(ResultGraph::Combine), 1, 3, 0.00001L, 20, "pltCombine");
    expectPoint(G.Graph(ResultGraph::Combine), 2, 3, 40, 20, "pltCombine");
    expectPoint(G.Graph(ResultGraph::CombineD), 2, 2, 18, 15, "pltCombineD");
    expectPoint(G.Graph(ResultGraph::CombinedSettle), 0, 15, 150, 0.075L, "pltCombinedSettle");
    // CombinedSettle curve 1 is the upper bound, all zeros because flag 0 reads no bounds.
    expectPoint(G.Graph(ResultGraph::CombinedSettle), 1, 15, 0, 0, "pltCombinedSettle");

    // Names.
    EXPECT_EQ("Dia=3 ft", G.Graph(ResultGraph::Skin).GetCurve(0).Name);
    EXPECT_EQ("Dia=3.5 ft", G.Graph(ResultGraph::Lower).GetCurve(1).Name);
    // Combined curve names start with two spaces, unlike the "Dia=" names of the other graphs.
    EXPECT_EQ("  Skin Friction", G.Graph(ResultGraph::Combine).GetCurve(0).Name);
    EXPECT_EQ("  Tip Resistance", G.Graph(ResultGraph::CombineD).GetCurve(1).Name);
    EXPECT_EQ("  Total Capacity", G.Graph(ResultGraph::CombineD).GetCurve(2).Name);
    EXPECT_EQ("  Trend (Averaged)", G.Graph(ResultGraph::CombinedSettle).GetCurve(0).Name);
    EXPECT_EQ("  Upper Bound", G.Graph(ResultGraph::CombinedSettle).GetCurve(1).Name);
    EXPECT_EQ("  Lower Bound", G.Graph(ResultGraph::CombinedSettle).GetCurve(2).Name);
    EXPECT_TRUE(G.Graph(ResultGraph::Skin).ShowFontWidth);
}

// FillCombinedGraphs(i) redraws only the three combined graphs from diameter i of the last import
// and returns false for an index outside the imported diameters.
TEST(ResultImport, CombinedGraphsOfAnotherDiameter)
{
    TResultGraphs graphs;
    ASSERT_TRUE(graphs.Import(kFixtures + "two_diameters_asd.dkp", englishAsd(), false)) << graphs.ErrorDetail();
    // The import leaves the combined graphs on diameter 0, so switching to 1 must change their
    // points.
    ASSERT_TRUE(graphs.FillCombinedGraphs(1));
    const auto& G = graphs;
    // The second diameter: point 3 repeats its point 2 (QS 25, QB 40 at 15 ft;
    // total design value 23.3); settlement point 4 is (48, 0.016).
    expectPoint(G.Graph(ResultGraph::Combine), 0, 3, 25, 15, "pltCombine");
    expectPoint(G.Graph(ResultGraph::Combine), 1, 3, 40, 15, "pltCombine");
    expectPoint(G.Graph(ResultGraph::CombineD), 2, 3, 23.3L, 15, "pltCombineD");
    expectPoint(G.Graph(ResultGraph::CombinedSettle), 0, 4, 48, 0.016L, "pltCombinedSettle");
    // The curve names stay those of the combined graphs.
    EXPECT_EQ("  Skin Friction", G.Graph(ResultGraph::Combine).GetCurve(0).Name);

    // Back to the first diameter, as the import left it.
    ASSERT_TRUE(graphs.FillCombinedGraphs(0));
    expectPoint(G.Graph(ResultGraph::Combine), 0, 2, 20, 15, "pltCombine");
    expectPoint(G.Graph(ResultGraph::CombinedSettle), 0, 15, 150, 0.075L, "pltCombinedSettle");

    // A diameter the file does not hold changes nothing.
    for (int diameter : {-1, 2}) {
        EXPECT_FALSE(graphs.FillCombinedGraphs(diameter)) << diameter;
        expectPoint(G.Graph(ResultGraph::Combine), 0, 2, 20, 15, "pltCombine");
    }
    // With nothing imported there is no diameter 0 either.
    TResultGraphs empty;
    EXPECT_FALSE(empty.FillCombinedGraphs(0));
}

// After an import, the project's soil layers are copied into every depth graph and into none of
// the settlement graphs.
TEST(ResultImport, DepthGraphsGetTheSoilLayersWithNamesAndPatterns)
{
    TResultGraphs graphs;
    ASSERT_TRUE(graphs.Import(kFixtures + "two_diameters_asd.dkp", englishAsd(), false));
    for (ResultGraph g : AllResultGraphs()) {
        const TGraphPlot& plot = graphs.Graph(g);
        if (!IsDepthGraph(g)) {
            EXPECT_EQ(0, plot.LayerCount()) << ResultGraphComponentName(g);
            continue;
        }
        ASSERT_EQ(3, plot.LayerCount()) << ResultGraphComponentName(g);
        EXPECT_EQ(1, plot.LayerPointCount());
        EXPECT_EQ(" SAND ", plot.GetLayer(0).Name);
        // The layer point's X carries the fill pattern code (7 for sand) and its Y the layer's
        // bottom depth.
        EXPECT_EQ(7.0L, plot.GetLayerPoint(0, 0).X);
        EXPECT_EQ(10.0L, plot.GetLayerPoint(0, 0).Y);
        EXPECT_EQ(" CLAY ", plot.GetLayer(1).Name);
        EXPECT_EQ(1.0L, plot.GetLayerPoint(1, 0).X);
        EXPECT_EQ(" ROCK ", plot.GetLayer(2).Name);
        EXPECT_EQ(9.0L, plot.GetLayerPoint(2, 0).X);
        EXPECT_EQ(30.0L, plot.GetLayerPoint(2, 0).Y);
    }

    struct Case {
        int code;
        const char* name;
        int pattern;
    };
    // Codes 4 and 7 share ROCK, and 5 and 6 share WEAK ROCK; codes 0 and 10, outside 1 to 9, give
    // an empty name with pattern 0.
    const std::vector<Case> labels{{1, " SAND ", 7},      {2, " CLAY ", 1},  {3, " SHALE ", 8},
                                   {4, " ROCK ", 9},      {5, " WEAK ROCK ", 10}, {6, " WEAK ROCK ", 10},
                                   {7, " ROCK ", 9},      {8, " GW ", 11},   {9, " GRAVEL ", 12},
                                   {0, "", 0},            {10, "", 0}};
    for (const Case& c : labels) {
        const LayerLabel label = LayerLabelOfSoilType(c.code);
        EXPECT_EQ(c.name, label.name) << "soil type " << c.code;
        EXPECT_EQ(c.pattern, label.patternCode) << "soil type " << c.code;
    }
}

TEST(ResultImport, DesignMethodAndLoadingSetTheCaptions)
{
    struct Case {
        int designMethod, loadingType;
        const char *skin, *tip, *total, *combined, *combinedTip;
    };
    const std::vector<Case> cases{
        {1, 1, "LRFD Side Resistance ", "LRFD Tip Resistance ", "LRFD Total Resistance ", "LRFD Resistance ",
         "  Tip Resistance"},
        {2, 1, "Side Resistance/F.S. ", "Tip Resistance/F.S. ", "Total Resistance/F.S. ", "Resistance/F.S. ",
         "  Tip Resistance"},
        {1, 2, "LRFD Side Resistance ", "Self-Weight", "LRFD Total Resistance ", "LRFD Resistance ",
         "  Self-Weight"},
        {2, 2, "Side Resistance/F.S. ", "Self-Weight", "Total Resistance/F.S. ", "Resistance/F.S. ",
         "  Self-Weight"},
    };
    // The file is the same for every case, so only the project's design method and loading type
    // can change the captions.
    const std::string path = writeFile("captions", plotDataText({{4}}));
    for (const Case& c : cases) {
        ImportProject project = englishAsd();
        project.designMethod = c.designMethod;
        project.loadingType = c.loadingType;
        // A fresh graph set for each case keeps captions from an earlier case from surviving into
        // the next check.
        TResultGraphs graphs;
        ASSERT_TRUE(graphs.Import(path, project, false)) << graphs.ErrorDetail();
        const std::string which = "method " + std::to_string(c.designMethod) + ", loading " +
                                  std::to_string(c.loadingType);
        EXPECT_EQ(c.skin, graphs.Graph(ResultGraph::FsSkin).XCaption) << which;
        EXPECT_EQ(c.tip, graphs.Graph(ResultGraph::FsTip).XCaption) << which;
        EXPECT_EQ(c.total, graphs.Graph(ResultGraph::FsTotal).XCaption) << which;
        EXPECT_EQ(c.combined, graphs.Graph(ResultGraph::CombineD).XCaption) << which;
        // The loading type also renames the tip curve of both combined graphs, not only the axis
        // captions.
        EXPECT_EQ(c.combinedTip, graphs.Graph(ResultGraph::Combine).GetCurve(1).Name) << which;
        EXPECT_EQ(c.combinedTip, graphs.Graph(ResultGraph::CombineD).GetCurve(1).Name) << which;
    }
}

TEST(ResultImport, UpliftTipDesignCurveIsTheSelfWeight)
{
    // Current layout: QB/4 in the file is replaced by QB itself. Older layout:
    // QS/FS side for the side, QB unfactored, their sum for the total.
    for (const bool older : {false, true}) {
        ImportProject project = englishAsd();
        project.loadingType = 2;
        // currentLayout tells the reader which row format to expect and must match the olderLayout
        // argument passed to plotDataText.
        project.currentLayout = !older;
        TResultGraphs graphs;
        ASSERT_TRUE(graphs.Import(writeFile(older ? "uplift_older" : "uplift", plotDataText({{4}}, older)), project,
                                  false))
            << graphs.ErrorDetail();
        // Row 3 of block 0: QS 3, QB 203.
        expectPoint(graphs.Graph(ResultGraph::FsTip), 0, 3, 203, 3, older ? "older FSpltTip" : "FSpltTip");
        expectPoint(graphs.Graph(ResultGraph::Tip), 0, 3, 203, 3, "pltTip");
        expectPoint(graphs.Graph(ResultGraph::CombineD), 1, 3, 203, 3, "pltCombineD");
        if (older) {
            // The side factor englishAsd leaves unset acts as 2.5 here: 3 / 2.5 = 1.2 for the side
            // and 1.2 + 203 = 204.2 for the total.
            expectPoint(graphs.Graph(ResultGraph::FsSkin), 0, 3, 3 / 2.5L, 3, "older FSpltSkin");
            expectPoint(graphs.Graph(ResultGraph::FsTotal), 0, 3, 3 / 2.5L + 203, 3, "older FSpltTotal");
        }
    }
}

// In the older layout the design values are QS / safetyFactorSide and QB / safetyFactorBase, and
// their sum.
TEST(ResultImport, OlderLayoutComputesTheDesignValuesFromTheFactorsOfSafety)
{
    ImportProject project = englishAsd();
    project.currentLayout = false;
    project.safetyFactorSide = 2.0L;
    project.safetyFactorBase = 4.0L;
    TResultGraphs graphs;
    // Blocks of 5 and 3 rows: the second block is shorter, so the check at row 2 lies inside the
    // rows it actually has.
    ASSERT_TRUE(graphs.Import(writeFile("older", plotDataText({{5}, {3}}, true)), project, false))
        << graphs.ErrorDetail();
    // Block 1, row 2: QS 102, QB 302: 102/2 = 51, 302/4 = 75.5, sum 126.5.
    expectPoint(graphs.Graph(ResultGraph::FsSkin), 1, 2, 51, 2, "FSpltSkin");
    expectPoint(graphs.Graph(ResultGraph::FsTip), 1, 2, 75.5L, 2, "FSpltTip");
    expectPoint(graphs.Graph(ResultGraph::FsTotal), 1, 2, 126.5L, 2, "FSpltTotal");
    // The ultimate total is the file's own QU, 102 + 302 = 404, and is not recomputed.
    expectPoint(graphs.Graph(ResultGraph::Total), 1, 2, 404, 2, "pltTotal");
    // The settlement curves follow the five-value rows in step.
    expectPoint(graphs.Graph(ResultGraph::Axial), 1, 15, 115, 0.15L, "pltAxial");
}

TEST(ResultImport, ShorterLaterDiameterRepeatsItsLastPoint)
{
    // N = 3, M = 40; the second diameter has 35 points.
    TResultGraphs graphs;
    // The graphs take their length of 40 from the first block; the second block's 35 rows are
    // padded up to it.
    ASSERT_TRUE(graphs.Import(writeFile("shorter", plotDataText({{40}, {35}, {40}})), englishAsd(), false))
        << graphs.ErrorDetail();
    for (ResultGraph g : {ResultGraph::Skin, ResultGraph::Tip, ResultGraph::Total, ResultGraph::FsSkin,
                          ResultGraph::FsTip, ResultGraph::FsTotal}) {
        const TGraphPlot& plot = graphs.Graph(g);
        ASSERT_EQ(40, plot.PointCount());
        for (int j = 35; j < 40; ++j) {
            // Points 35 to 39 of curve 1 all copy point 34: X 134 and depth 34.
            EXPECT_EQ(plot.GetPoint(1, 34).X, plot.GetPoint(1, j).X) << ResultGraphComponentName(g) << " point " << j;
            EXPECT_EQ(34.0L, plot.GetPoint(1, j).Y) << ResultGraphComponentName(g) << " point " << j;
        }
    }
    expectPoint(graphs.Graph(ResultGraph::Skin), 1, 34, 134, 34, "pltSkin");
    // The third diameter is read in step after the shorter one.
    expectPoint(graphs.Graph(ResultGraph::Skin), 2, 39, 239, 39, "pltSkin");
    expectPoint(graphs.Graph(ResultGraph::Axial), 2, 15, 215, 0.15L, "pltAxial");
    // The third diameter is 3 + 2 × 0.5 = 4 ft.
    EXPECT_EQ("Dia=4 ft", graphs.Graph(ResultGraph::Axial).GetCurve(2).Name);
}

TEST(ResultImport, SettlementBoundsDecideWhetherBoundCurvesAreRead)
{
    struct Case {
        int flag;
        bool boundsRead;
    };
    // Only flag 3 reads the upper and lower bound groups; flags 0, 1 and 2 leave them empty.
    const std::vector<Case> cases{{0, false}, {1, false}, {2, false}, {3, true}};
    // A file with bounds is read first into the same graphs, so that curves
    // left over from it would show if the next import kept them.
    const std::string withBounds = writeFile("bounds_first", plotDataText({{4, 3}, {4, 3}}));
    for (const Case& c : cases) {
        TResultGraphs graphs;
        ASSERT_TRUE(graphs.Import(withBounds, englishAsd(), false)) << graphs.ErrorDetail();
        std::vector<BlockSpec> blocks{{4, c.flag}, {4, c.flag}};
        const std::string path = writeFile("bounds_" + std::to_string(c.flag), plotDataText(blocks));
        ASSERT_TRUE(graphs.Import(path, englishAsd(), false)) << "flag " << c.flag << ": " << graphs.ErrorDetail();
        // SettlementBounds reports the flag of the file's first block.
        EXPECT_EQ(c.flag, graphs.SettlementBounds());
        const TGraphPlot& upper = graphs.Graph(ResultGraph::Upper);
        const TGraphPlot& lower = graphs.Graph(ResultGraph::Lower);
        // Even without bounds, Upper and Lower keep one 16-point curve per diameter, filled with
        // zeros.
        ASSERT_EQ(2, upper.CurveCount());
        ASSERT_EQ(16, upper.PointCount());
        if (c.boundsRead) {
            // Upper: group 1, lower: group 2 of block 1, row 15.
            expectPoint(upper, 1, 15, 1115, 1.15L, "pltUpper");
            expectPoint(lower, 1, 15, 2115, 2.15L, "pltLower");
            // CombinedSettle curve 2 is diameter 0's lower bound: 2000 + 0 + 15 = 2015.
            expectPoint(graphs.Graph(ResultGraph::CombinedSettle), 2, 15, 2015, 2.15L, "pltCombinedSettle");
        } else {
            for (int j = 0; j < 16; ++j) {
                // All zeros here proves the bound curves from the first import were cleared.
                expectPoint(upper, 1, j, 0, 0, "empty pltUpper");
                expectPoint(lower, 0, j, 0, 0, "empty pltLower");
                expectPoint(graphs.Graph(ResultGraph::CombinedSettle), 1, j, 0, 0, "empty bound");
            }
        }
        // The averaged curve is read whatever the flag is.
        expectPoint(graphs.Graph(ResultGraph::Axial), 1, 15, 115, 0.15L, "pltAxial");
    }
}

TEST(ResultImport, BlocksFollowTheirOwnCurveCountAndLength)
{
    // A run whose first shaft ends in rock (one curve group) and whose second
    // ends in soil (three groups): each block is read by its own flag.
    TResultGraphs graphs;
    // Flags 0, 3, 3 with 4, 4 and 3 rows: each block's own flag decides whether 15 or 45
    // settlement rows follow its depth rows.
    ASSERT_TRUE(graphs.Import(writeFile("mixed", plotDataText({{4, 0}, {4, 3}, {3, 3}})), englishAsd(), false))
        << graphs.ErrorDetail();
    EXPECT_EQ(0, graphs.SettlementBounds()) << "the project keeps the first block's flag";
    expectPoint(graphs.Graph(ResultGraph::Axial), 1, 15, 115, 0.15L, "pltAxial");
    expectPoint(graphs.Graph(ResultGraph::Upper), 1, 15, 1115, 1.15L, "pltUpper");
    // Block 2, lower group, row 1: 2000 + 200 + 1 = 2201 with movement 2.01.
    expectPoint(graphs.Graph(ResultGraph::Lower), 2, 1, 2201, 2.01L, "pltLower");
    // The flag-0 block has no upper curve to read, so its upper points stay zero.
    expectPoint(graphs.Graph(ResultGraph::Upper), 0, 15, 0, 0, "pltUpper of the rock block");

    // A later block longer than the first: its extra rows are passed over
    // and the curves after them still land where they belong.
    TResultGraphs longer;
    // The middle block has 6 rows against the first block's 4: rows 4 and 5 are read past without
    // being stored.
    ASSERT_TRUE(longer.Import(writeFile("longer", plotDataText({{4}, {6}, {4}})), englishAsd(), false))
        << longer.ErrorDetail();
    EXPECT_EQ(4, longer.Graph(ResultGraph::Skin).PointCount());
    expectPoint(longer.Graph(ResultGraph::Skin), 1, 3, 103, 3, "pltSkin");
    expectPoint(longer.Graph(ResultGraph::Axial), 1, 15, 115, 0.15L, "pltAxial");
    expectPoint(longer.Graph(ResultGraph::Skin), 2, 3, 203, 3, "pltSkin");
}

// What a graph shows: captions, curves with names and points, layer entries.
std::string drawnContent(const TGraphPlot& plot)
{
    std::ostringstream out;
    out << plot.XCaption << '|' << plot.YCaption << '|' << plot.XUnits << '|' << plot.YUnits << '\n';
    for (int i = 0; i < plot.CurveCount(); ++i) {
        out << "curve " << plot.GetCurve(i).Name << ':';
        for (const TFloatPoint& p : plot.GetCurve(i).Points)
            out << ' ' << FormatGeneral18(p.X) << ',' << FormatGeneral18(p.Y);
        out << '\n';
    }
    for (int i = 0; i < plot.LayerCount(); ++i)
        out << "layer " << plot.GetLayer(i).Name << ' ' << FormatGeneral18(plot.GetLayerPoint(i, 0).X) << ','
            << FormatGeneral18(plot.GetLayerPoint(i, 0).Y) << '\n';
    return out.str();
}

TEST(ResultImport, FirstDiameterScopeFillsTheCombinedGraphsAsAWholeImportDoes)
{
    // The cases cover a first block longer than the later ones, a first block without bounds
    // followed by blocks with them, and a file holding a single block.
    const struct {
        const char* name;
        std::vector<BlockSpec> blocks;
    } cases[] = {
        {"three soil-tip blocks, the first the longest", {{6, 3}, {4, 3}, {5, 3}}},
        {"a rock-tip first block, soil tips after it", {{4, 0}, {4, 3}}},
        {"one block", {{5, 3}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case rewrites the same file and reads it straight away, so no earlier case's file
        // can be read by mistake.
        const std::string path = writeFile("scope", plotDataText(c.blocks));
        TResultGraphs whole;
        TResultGraphs first;
        ASSERT_TRUE(whole.Import(path, englishAsd(), false)) << whole.ErrorDetail();
        // TScope::FirstDiameter reads only the first block: the per-diameter graphs end up with
        // one curve, while the combined graphs, which show diameter 0 anyway, must match a whole
        // import.
        ASSERT_TRUE(first.Import(path, englishAsd(), false, TResultGraphs::TScope::FirstDiameter))
            << first.ErrorDetail();
        for (ResultGraph g : {ResultGraph::Combine, ResultGraph::CombineD, ResultGraph::CombinedSettle})
            EXPECT_EQ(drawnContent(whole.Graph(g)), drawnContent(first.Graph(g))) << ResultGraphComponentName(g);
        EXPECT_EQ(1, first.Graph(ResultGraph::Skin).CurveCount());
        // Both read the first block's flag, so the two bound settings agree.
        EXPECT_EQ(whole.SettlementBounds(), first.SettlementBounds());
    }
    // Only the first block is read: damage after it is not seen.
    std::string damaged = plotDataText({{4, 3}, {4, 3}});
    damaged.replace(damaged.rfind("7 7"), 3, "x 7");
    TResultGraphs whole;
    TResultGraphs first;
    EXPECT_FALSE(whole.Import(writeFile("scope_damaged", damaged), englishAsd(), false));
    // A whole import reaches the damage and fails, while the first-diameter import stops before it
    // and succeeds.
    EXPECT_TRUE(first.Import(writeFile("scope_damaged", damaged), englishAsd(), false,
                             TResultGraphs::TScope::FirstDiameter))
        << first.ErrorDetail();
}

TEST(ResultImport, DiameterNamesInSIUseTheUsersDecimalSeparator)
{
    ImportProject project = englishAsd();
    // Unit system 2 switches to metres: diameters step by 0.152 m, so 0.6, 0.752 and 0.904.
    project.unitSystem = 2;
    project.minDiameter = 0.6L;
    const std::string path = writeFile("si_names", plotDataText({{4}, {4}, {4}}));
    TResultGraphs graphs;
    ASSERT_TRUE(graphs.Import(path, project, false)) << graphs.ErrorDetail();
    // 0.6 + i × 0.152 m.
    EXPECT_EQ("Dia=0.6 m", graphs.Graph(ResultGraph::Skin).GetCurve(0).Name);
    EXPECT_EQ("Dia=0.752 m", graphs.Graph(ResultGraph::FsTip).GetCurve(1).Name);
    EXPECT_EQ("Dia=0.904 m", graphs.Graph(ResultGraph::Upper).GetCurve(2).Name);
    // Every graph takes the units code 2 from the project.
    for (ResultGraph g : AllResultGraphs())
        EXPECT_EQ(2, graphs.Graph(g).Units()) << ResultGraphComponentName(g);

    // With a comma as the user's separator the names show it, while the file
    // (always with ".") reads the same.
    const DecimalSeparatorGuard userLocale(',');
    TResultGraphs comma;
    ASSERT_TRUE(comma.Import(path, project, false)) << comma.ErrorDetail();
    EXPECT_EQ("Dia=0,904 m", comma.Graph(ResultGraph::Skin).GetCurve(2).Name);
    // Block 2, row 1: load 201 and movement 0.01, which shows the numbers parsed correctly while
    // the user's separator was a comma.
    expectPoint(comma.Graph(ResultGraph::Axial), 2, 1, 201, 0.01L, "pltAxial");
    // Import may change the separator while it reads, but it must put the user's comma back
    // afterwards.
    EXPECT_EQ(',', DecimalSeparator()) << "the import restores the user's separator";
}

TEST(ResultImport, BadFileReturnsFalseWithItsMessage)
{
    const std::string good = plotDataText({{4}, {4}});
    std::string badNumber = good;
    badNumber.replace(badNumber.find(" 201 "), 5, " x01 ");  // line 3 (row 2 of block 0), item 3
    struct Case {
        const char* name;
        std::string text;
        std::string detail;  // empty: not compared
    };
    // The detail joins place and cause with "\r". Counts are checked against 1 to 1000 diameters
    // and 1 to 100000 depth points, and a count written as a real number fails as a missing
    // integer.
    const std::vector<Case> cases{
        {"bad_number", badNumber, "Error on Line 3 Item 3\rA floating point number was expected but not found."},
        {"ends_early", good.substr(0, good.size() / 2), "This file either invalid or incomplete."},
        {"empty", "", ""},
        {"no_diameters", " 0 4 0\n", "The plot-data file gives 0 diameters; expected 1 to 1000."},
        {"too_many_diameters", " 2000000000 4 0\n", "The plot-data file gives 2000000000 diameters; expected 1 to 1000."},
        {"no_points", " 1 0 0\n", "The plot-data file gives 0 depth points; expected 1 to 100000."},
        {"real_count", " 1.5 4 0\n", "Error on Line 1 Item 1\rAn integer was expected but not found."},
    };
    for (const Case& c : cases) {
        TResultGraphs graphs;
        std::vector<std::string> shown;
        // With reporting on, exactly one message is shown, and it is the general one, not the
        // detail.
        graphs.onShowMessage = [&shown](const std::string& m) { shown.push_back(m); };
        EXPECT_FALSE(graphs.Import(writeFile(std::string("bad_") + c.name, c.text), englishAsd(), true)) << c.name;
        // ErrorMessage is the same general text for every failure; ErrorDetail carries the
        // specific cause.
        EXPECT_EQ("An error occured in running the main program.", graphs.ErrorMessage()) << c.name;
        if (!c.detail.empty()) {
            EXPECT_EQ(c.detail, graphs.ErrorDetail()) << c.name;
        }
        ASSERT_EQ(1u, shown.size()) << c.name;
        EXPECT_EQ("An error occured in running the main program.", shown[0]) << c.name;
    }

    // A missing file; without reporting nothing is shown.
    TResultGraphs graphs;
    bool shown = false;
    graphs.onShowMessage = [&shown](const std::string&) { shown = true; };
    EXPECT_FALSE(graphs.Import(tempDir("missing") + "/none.dkp", englishAsd(), false));
    EXPECT_EQ("An error occured in running the main program.", graphs.ErrorMessage());
    EXPECT_FALSE(graphs.ErrorDetail().empty());
    EXPECT_FALSE(shown);
}

TEST(ResultImport, FailedImportKeepsWhatWasReadBeforeTheError)
{
    std::string text = plotDataText({{4}, {4}});
    // Only block 1's row is damaged, so all of block 0 has been read before the error is found.
    text.replace(text.find(" 301 "), 5, " x01 ");  // row 2 of block 1, its tip value
    TResultGraphs graphs;
    ASSERT_FALSE(graphs.Import(writeFile("partial", text), englishAsd(), false));
    // The second diameter's curve and its name already exist when its row fails.
    EXPECT_EQ(2, graphs.Graph(ResultGraph::Skin).CurveCount());
    // Block 0, row 3: QS 3 at depth 3; its settlement row 15 gives 15 and 0.15.
    expectPoint(graphs.Graph(ResultGraph::Skin), 0, 3, 3, 3, "pltSkin, first block");
    expectPoint(graphs.Graph(ResultGraph::Axial), 0, 15, 15, 0.15L, "pltAxial, first block");
    EXPECT_EQ("Dia=3.5 ft", graphs.Graph(ResultGraph::Skin).GetCurve(1).Name);
    // The layers are added only after the whole file has been read, so a failed read leaves the
    // depth graphs without them.
    EXPECT_EQ(0, graphs.Graph(ResultGraph::Skin).LayerCount()) << "layers come after the whole read";
}

TEST(ResultImport, ProjectValuesAndLayersComeFromTheDataFile)
{
    // examples/si_clay_sand.dkd: SI, ASD, compression, diameters from 0.9 m;
    // clay to 7.5 m over sand to 24 m.
    TSoilTables tables;
    const TProjectLoad load = TProgramData::CreateFromFile(tables, std::string(DRAVIK_EXAMPLES_DIR) + "/si_clay_sand.dkd", true);
    ASSERT_EQ("", load.ErrorMessage);
    // ImportProjectOf copies from the loaded project the values Import needs: units, method,
    // loading, first diameter, layout and layers.
    const ImportProject p = ImportProjectOf(*load.Project);
    EXPECT_EQ(2, p.unitSystem);
    EXPECT_EQ(2, p.designMethod);
    EXPECT_EQ(1, p.loadingType);
    EXPECT_NEAR(0.9, static_cast<double>(p.minDiameter), 1e-12);
    EXPECT_TRUE(p.currentLayout);
    // The layers keep the order of the data file, top first: clay with code 2 to 7.5 m, then sand
    // with code 1 to 24 m.
    ASSERT_EQ(2u, p.layers.size());
    EXPECT_EQ(2, p.layers[0].soilTypeCode);
    EXPECT_NEAR(7.5, static_cast<double>(p.layers[0].bottomDepth), 1e-12);
    EXPECT_EQ(1, p.layers[1].soilTypeCode);
    EXPECT_NEAR(24.0, static_cast<double>(p.layers[1].bottomDepth), 1e-12);
}

}  // namespace
}  // namespace dravik
