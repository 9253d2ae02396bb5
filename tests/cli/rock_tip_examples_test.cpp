// The weak-rock and decomposed-rock example projects through the real
// `dravik run`: the load-settlement table of the rock tip in the report and in
// the plot-data file, values worked by hand from the report's own capacity
// rows, and the range warnings of weak rock in the run notes and the report.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/cli/run_files.h"

namespace fs = std::filesystem;

namespace {

std::string readText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct ProjectRun {
    int exitCode = -1;
    fs::path data;
    std::string report, notes, plot;
};

// Runs `dravik run` on a copy of `dataText` in a folder of its own.
ProjectRun runProject(const std::string& folder, const std::string& fileName, const std::string& dataText)
{
    ProjectRun run;
    const fs::path dir = fs::path(DRAVIK_TEST_TMP_DIR) / "rock_tip_examples" / folder;
    fs::remove_all(dir);
    fs::create_directories(dir);
    run.data = dir / fileName;
    {
        std::ofstream out(run.data, std::ios::binary);
        out << dataText;
    }
    run.exitCode = dravik::test::runProgram(fs::path(DRAVIK_BIN_DIR) / "dravik",
                                            "run " + dravik::test::shellQuoted(run.data), dir).exitCode;
    run.report = readText(fs::path(run.data).replace_extension(".dko"));
    run.notes = readText(fs::path(run.data).replace_extension(".dkr"));
    run.plot = readText(fs::path(run.data).replace_extension(".dkp"));
    return run;
}

ProjectRun runExample(const std::string& fileName)
{
    return runProject(fs::path(fileName).stem().string(), fileName,
                      readText(fs::path(DRAVIK_EXAMPLES_DIR) / fileName));
}

struct LoadPoint {
    double load = 0.0, movement = 0.0, tipLoad = 0.0, tipMovement = 0.0;
};

struct PlotBlock {
    int blockCount = 0, pointCount = 0, curveCount = 0;
    std::vector<std::vector<double>> rows;   // capacity rows (item 4): 7 values each
    std::vector<LoadPoint> curve;            // item 5': 15 points
};

// The blocks of a plot-data file whose curves come from a rock routine (F < 2).
std::vector<PlotBlock> rockPlotBlocks(const std::string& text)
{
    std::istringstream in(text);
    std::vector<PlotBlock> blocks;
    PlotBlock b;
    while (in >> b.blockCount >> b.pointCount >> b.curveCount) {
        std::vector<double> values(static_cast<std::size_t>(7 * b.pointCount));
        for (double& v : values)
            in >> v;
        b.rows.clear();
        for (int r = 2; r < b.pointCount; ++r)
            b.rows.emplace_back(values.begin() + 7 * r, values.begin() + 7 * r + 7);
        EXPECT_LT(b.curveCount, 2);
        b.curve.assign(15, {});
        for (LoadPoint& p : b.curve)
            in >> p.load >> p.movement >> p.tipLoad >> p.tipMovement;
        if (!in)
            break;
        blocks.push_back(b);
    }
    return blocks;
}

// The 15-point tables of top load and top movement in the report, in order.
std::vector<std::vector<LoadPoint>> reportCurves(const std::string& report)
{
    std::vector<std::vector<LoadPoint>> curves;
    std::istringstream in(report);
    std::string line;
    while (std::getline(in, line)) {
        if (line.find("TOP  LOAD     TOP MOVEMENT") == std::string::npos)
            continue;
        std::getline(in, line);   // the units line
        std::vector<LoadPoint> curve(15);
        for (LoadPoint& p : curve) {
            std::getline(in, line);
            EXPECT_EQ(13u + 17u + 17u, line.size()) << line;
            EXPECT_EQ(std::string(13, ' '), line.substr(0, 13)) << line;
            p.load = std::stod(line.substr(13, 17));
            p.movement = std::stod(line.substr(30, 17));
        }
        curves.push_back(curve);
    }
    return curves;
}

// A capacity row of the first diameter in the report: the eight numbers of
// the row whose length reads `lengthText`.
std::vector<double> reportRow(const std::string& report, const std::string& lengthText)
{
    std::istringstream in(report);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string first;
        if (!(words >> first) || first != lengthText || line.size() < 60)
            continue;
        std::vector<double> values{std::stod(first)};
        for (double v; words >> v;)
            values.push_back(v);
        return values;
    }
    return {};
}

void expectNoNonFiniteNumbers(const ProjectRun& run)
{
    const std::regex nonFinite(R"((^|[^A-Za-z])[-+]?(nan|inf)([^A-Za-z]|$))", std::regex::icase);
    EXPECT_FALSE(std::regex_search(run.report, nonFinite)) << "report";
    EXPECT_FALSE(std::regex_search(run.notes, nonFinite)) << "run notes";
    EXPECT_FALSE(std::regex_search(run.plot, nonFinite)) << "plot data";
}

// The report prints 4 significant digits, the plot-data file 3.
void expectSameCurve(const std::vector<LoadPoint>& report, const std::vector<LoadPoint>& plot, int block)
{
    ASSERT_EQ(15u, report.size());
    ASSERT_EQ(15u, plot.size());
    for (std::size_t k = 0; k < 15; ++k) {
        EXPECT_NEAR(report[k].load, plot[k].load, 5e-3 * std::fabs(report[k].load)) << "block " << block << " row " << k + 1;
        EXPECT_NEAR(report[k].movement, plot[k].movement, 5e-3 * std::fabs(report[k].movement))
            << "block " << block << " row " << k + 1;
        EXPECT_EQ(0.0, plot[k].tipLoad) << "block " << block << " row " << k + 1;
        EXPECT_EQ(0.0, plot[k].tipMovement) << "block " << block << " row " << k + 1;
    }
}

void expectRisingCurve(const std::vector<LoadPoint>& curve, int block)
{
    for (std::size_t k = 0; k < curve.size(); ++k) {
        EXPECT_GT(curve[k].load, 0.0) << "block " << block << " row " << k + 1;
        if (k > 0) {
            EXPECT_GE(curve[k].movement, curve[k - 1].movement) << "block " << block << " row " << k + 1;
            EXPECT_GE(curve[k].load, curve[k - 1].load) << "block " << block << " row " << k + 1;
        }
    }
}

} // namespace

TEST(RockTipExamples, WeakRockTip)
{
    const ProjectRun run = runExample("weak_rock_tip.dkd");
    ASSERT_EQ(0, run.exitCode);
    expectNoNonFiniteNumbers(run);
    // Every point lies within the model's range (D ≥ 3 ft, Ls/D ≤ 15,
    // Ec/Em = 288000/(0.15·21600) = 88.9): no warnings at all.
    EXPECT_EQ("", run.notes);
    EXPECT_EQ(std::string::npos, run.report.find("ERROR MESSAGE"));

    // Three diameters (3, 3.5, 4 ft), each with one rock curve.
    const std::vector<PlotBlock> blocks = rockPlotBlocks(run.plot);
    const std::vector<std::vector<LoadPoint>> curves = reportCurves(run.report);
    ASSERT_EQ(3u, blocks.size());
    ASSERT_EQ(3u, curves.size());
    for (int b = 0; b < 3; ++b) {
        EXPECT_EQ(3, blocks[static_cast<std::size_t>(b)].blockCount);
        EXPECT_EQ(0, blocks[static_cast<std::size_t>(b)].curveCount);
        expectSameCurve(curves[static_cast<std::size_t>(b)], blocks[static_cast<std::size_t>(b)].curve, b + 1);
        expectRisingCurve(curves[static_cast<std::size_t>(b)], b + 1);
    }
    const std::string heading = "\n\n" + std::string(15, ' ') + "       LOAD SETTLEMENT RELATIONSHIP      \n" +
                                std::string(15, ' ') + std::string(42, '-') + "   \n";
    EXPECT_NE(std::string::npos, run.report.find(heading));

    // Side resistance in the rock for D = 3 ft, smooth wall, L = 35 ft, top of
    // rock 15 ft (every step uses the proposed depth, so fs is constant):
    //   zc = 35 − 0.5·20 = 25 ft; slump 8 in:
    //     curve 13.12: 1 − 0.04·0.86/1.97 = 0.982538; curve 26.25: 1 − 0.25·0.86/1.97 = 0.890863
    //     M = 0.890863 + 1.25·0.091675/13.13 = 0.899591; σn = 150·M·25 = 3373.47 psf
    //   α(σn/pa = 1.594491, qu = 20830) = 0.235 − 0.405509·0.09 = 0.198504
    //   fa = 0.198504·20830 = 4134.84 psf (φrc = 30°)
    //   Em/Ei (RQD 50, closed) = 0.15; reduction(0.15) = 0.7 − 0.15·0.15/0.2 = 0.5875
    //   fmax = 2429.22 psf = 1.21461 tsf; per foot 3.142·3·1.21461 = 11.4491 tons
    // From 20 to 35 ft: 15·11.4491 = 171.74 tons.
    const std::vector<double> at20 = reportRow(run.report, "20.0");
    const std::vector<double> at35 = reportRow(run.report, "35.0");
    ASSERT_EQ(8u, at20.size());
    ASSERT_EQ(8u, at35.size());
    EXPECT_NEAR(171.74, at35[2] - at20[2], 0.02);
    // The tip at 5 % of D: qb at its limit 2.5·20830 = 52075 psf;
    //   Qb = 0.7854·9·52075/2000 = 184.05 tons (the QB column of the rows).
    EXPECT_NEAR(184.05, at35[3], 0.01);

    // Row 15 of the curve (wt = 0.15 ft): the side load reaches the shaft's
    // ultimate side resistance QS(35), the base 184.05 tons:
    //   load = QS(35) + 184.05
    //   δ = load·2000·15·12/(288000·2000/144)/(9·0.7854·144) in
    //   movement = 0.15·12 + δ
    const double load15 = at35[2] + 184.0486;
    const double movement15 = 1.8 + load15 * 2000.0 * 15.0 * 12.0 / 4.0e6 / 1017.8784;
    EXPECT_NEAR(load15, curves[0][14].load, 0.05);
    EXPECT_NEAR(movement15, curves[0][14].movement, 0.0005);
}

TEST(RockTipExamples, DecomposedRockTipInSiUnits)
{
    const ProjectRun run = runExample("decomposed_rock_tip.dkd");
    ASSERT_EQ(0, run.exitCode);
    expectNoNonFiniteNumbers(run);
    EXPECT_EQ("", run.notes);

    const std::vector<PlotBlock> blocks = rockPlotBlocks(run.plot);
    const std::vector<std::vector<LoadPoint>> curves = reportCurves(run.report);
    ASSERT_EQ(3u, blocks.size());
    ASSERT_EQ(3u, curves.size());
    EXPECT_NE(std::string::npos, run.report.find("   kN              M             "));
    for (std::size_t b = 0; b < 3; ++b) {
        const std::vector<LoadPoint>& c = curves[b];
        expectSameCurve(c, blocks[b].curve, static_cast<int>(b) + 1);
        expectRisingCurve(c, static_cast<int>(b) + 1);
        // Rows 1–10 rise linearly to full side resistance: row k = k·row 1.
        for (std::size_t k = 1; k < 10; ++k) {
            EXPECT_NEAR(static_cast<double>(k + 1) * c[0].load, c[k].load, 2e-3 * c[k].load) << "row " << k + 1;
            EXPECT_NEAR(static_cast<double>(k + 1) * c[0].movement, c[k].movement, 2e-3 * c[k].movement)
                << "row " << k + 1;
        }
        // Row 15 repeats the ultimate load of row 14 at 1.2 times its movement.
        EXPECT_DOUBLE_EQ(c[13].load, c[14].load);
        EXPECT_NEAR(1.2 * c[13].movement, c[14].movement, 1e-3 * c[14].movement);
        // Rows 11–14 rise in equal steps of load and of movement.
        EXPECT_NEAR(c[11].load - c[10].load, c[13].load - c[12].load, 2e-3 * c[13].load);
        EXPECT_NEAR(c[11].movement - c[10].movement, c[13].movement - c[12].movement, 2e-3 * c[13].movement);
    }
    // The design row carries the design load: its QDN (column 7 of the last
    // capacity row, kN) is at least 2500 kN, and the ultimate load of the
    // curve (row 14) is at least the side resistance of that row (column 2).
    const std::vector<double>& design = blocks[0].rows.back();
    EXPECT_GE(design[6], 2500.0);
    EXPECT_GT(curves[0][13].load, design[1]);
}

TEST(RockTipExamples, WeakRockRangeWarningsReachRunNotesAndReport)
{
    // The weak-rock example with a single 1.5 ft shaft and a 1.5 ft socket: at
    // every rock step the diameter is below 0.5 m (1.64 ft).
    std::string data = readText(fs::path(DRAVIK_EXAMPLES_DIR) / "weak_rock_tip.dkd");
    const std::string shaftLine = "3 4 0 0 0 0 4000000\r\n";
    ASSERT_NE(std::string::npos, data.find(shaftLine));
    data.replace(data.find(shaftLine), shaftLine.size(), "1.5 0 0 0 0 0 4000000\r\n");
    const std::string rockLine = "20830 2 8 30 3 0 300000 50 0 1 1 \r\n";
    for (std::size_t at; (at = data.find(rockLine)) != std::string::npos;)
        data.replace(at, rockLine.size(), "20830 2 8 30 1.5 0 300000 50 0 1 1 \r\n");

    const ProjectRun run = runProject("weak_rock_small_socket", "small_socket.dkd", data);
    ASSERT_EQ(0, run.exitCode);
    expectNoNonFiniteNumbers(run);
    const std::string warning = std::string(21, ' ') + "ERROR MESSAGE" + std::string(16, ' ') + "\n   " +
                                std::string(60, '-') + "\n" +
                                "                         Diameter (FT) =      1.50\n"
                                "     SOCKET DIAMETER SHOULD BE GREATER THAN 0.5 m or 1.64 ft\n"
                                "     AND LESS THAN 1.53 m or 5 ft.\n\n\n";
    EXPECT_EQ(0u, run.notes.find(warning)) << run.notes.substr(0, 400);
    EXPECT_NE(std::string::npos, run.report.find(warning));
}
