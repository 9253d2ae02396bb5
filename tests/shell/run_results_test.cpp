// The result model read back from a run's files.
//
// The whole-run golden files of the examples (tests/cli/golden/runs/) are real
// runs of the engine: their reports, plot data and run notes are the fixtures
// of the cases that follow real output. Small hand-written texts cover what
// no example shows (a design row between two printed rows, notes, curves that
// belong to an earlier shaft). Every expected number is copied from the
// fixture text it comes from or worked by hand in the comment.
#include "shell/run_results.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "shell/run_files_reader.h"
#include "tests/test_files.h"

namespace dravik {
namespace {

namespace fs = std::filesystem;
using test::readFile;

const fs::path kGoldenRuns = fs::path(DRAVIK_SOURCE_DIR) / "tests/cli/golden/runs";

RunResults goldenRun(const std::string& stem)
{
    const fs::path dir = kGoldenRuns / stem;
    return RunResultsFromText(readFile(dir / (stem + ".dko")), readFile(dir / (stem + ".dkp")),
                              readFile(dir / (stem + ".dkr")));
}

std::vector<std::string> goldenStems()
{
    std::vector<std::string> stems;
    for (const auto& entry : fs::directory_iterator(kGoldenRuns))
        stems.push_back(entry.path().filename().string());
    std::sort(stems.begin(), stems.end());
    return stems;
}

// ---- reading a run ------------------------------------------------------------------

struct RunCase {
    const char* stem;
    RunStyle style;
    RunMode mode;
    double designValue;
    std::size_t diameters;
    double firstStem;                     // DIAMETER OF STEM of the first section
    std::array<double, 8> firstRow;       // the first printed row of the first diameter
    std::array<int, 8> decimals;
    double designLength, designUltimate, designResistance;  // first diameter
    bool reached;
};

// Numbers copied from the golden reports (first section).
const RunCase kRunCases[] = {
    // EN, ASD, compression, proposed depth 40.0 ft; 3 to 6 ft by 0.5 ft. The row at
    // 40.0 ft: QU 341.66, QDN 130.44.
    {"example", {false, false, false}, RunMode::ShaftLength, 40.0, 7, 3.0,
     {7.0, 1.83, 3.64, 19.63, 23.26, 10.18, 8.00, 12.69}, {1, 2, 2, 2, 2, 2, 2, 2}, 40.0, 341.66, 130.44, true},
    // SI, ASD, compression, design load 1800.0 kN; the last row of the first table
    // is the design row (its QDN is the first above 1800 kN).
    {"si_clay_sand", {true, false, false}, RunMode::DesignLoad, 1800.0, 4, 0.9,
     {2.7, 1.7, 34.1, 408.1, 442.2, 170.1, 149.7, 253.34}, {1, 1, 1, 1, 1, 1, 1, 2}, 0, 0, 0, true},
    // EN, LRFD, uplift (WT in the base column), design load 120.0 tons: the last
    // row, 41.0 ft, is the first whose LRFD QU (123.76) carries it; QU 229.22.
    {"uplift_lrfd", {false, true, true}, RunMode::DesignLoad, 120.0, 3, 2.5,
     {6.0, 1.09, 3.89, 2.21, 6.10, 1.75, 2.21, 3.96}, {1, 2, 2, 2, 2, 2, 2, 2}, 41.0, 229.22, 123.76, true},
};

TEST(RunResults, ReadsStyleModeRowsAndDesignShaftOfRealRuns)
{
    for (const RunCase& c : kRunCases) {
        SCOPED_TRACE(c.stem);
        const RunResults r = goldenRun(c.stem);
        EXPECT_EQ(c.style.si, r.style.si);
        EXPECT_EQ(c.style.lrfd, r.style.lrfd);
        EXPECT_EQ(c.style.uplift, r.style.uplift);
        EXPECT_EQ(c.mode, r.mode);
        EXPECT_DOUBLE_EQ(c.designValue, r.designValue);
        ASSERT_EQ(c.diameters, r.diameters.size());
        EXPECT_DOUBLE_EQ(c.firstStem, r.diameters[0].shaft.stemDiameter);
        ASSERT_FALSE(r.diameters[0].rows.empty());
        for (int k = 0; k < 8; ++k) {
            EXPECT_DOUBLE_EQ(c.firstRow[static_cast<std::size_t>(k)], r.diameters[0].rows[0].values[static_cast<std::size_t>(k)])
                << "column " << k;
            EXPECT_EQ(c.decimals[static_cast<std::size_t>(k)], r.decimals[static_cast<std::size_t>(k)]) << "column " << k;
        }
        const DesignShaft& design = r.diameters[0].design;
        EXPECT_EQ(c.reached, design.reached);
        EXPECT_TRUE(design.hasRow);
        EXPECT_FALSE(design.fromPlotData);
        if (c.designLength > 0) {
            EXPECT_DOUBLE_EQ(c.designLength, design.length);
            EXPECT_DOUBLE_EQ(c.designUltimate, design.ultimate);
            EXPECT_DOUBLE_EQ(c.designResistance, design.resistance);
        } else {
            // Design load given: the design row is the last printed row, and it is
            // the first whose allowable load carries the design load.
            const auto& rows = r.diameters[0].rows;
            EXPECT_DOUBLE_EQ(rows.back().length(), design.length);
            EXPECT_GE(design.resistance, c.designValue);
            EXPECT_LT(rows[rows.size() - 2].value(DesignResistanceColumn(r.style)), c.designValue);
        }
    }
}

TEST(RunResults, MostEfficientShaftAsTheReportStatesIt)
{
    // example.dko: 3.00 / 3.00 FT., 40 FT., 10.47 CU.YDS., 341.66 TONS, 32.62 TONS/CU.YD.
    const RunResults r = goldenRun("example");
    ASSERT_TRUE(r.mostEfficient.has_value());
    EXPECT_DOUBLE_EQ(3.0, r.mostEfficient->stemDiameter);
    EXPECT_DOUBLE_EQ(3.0, r.mostEfficient->baseDiameter);
    EXPECT_DOUBLE_EQ(40.0, r.mostEfficient->length);
    EXPECT_DOUBLE_EQ(10.47, r.mostEfficient->volume);
    EXPECT_DOUBLE_EQ(341.66, r.mostEfficient->ultimate);
    EXPECT_DOUBLE_EQ(32.62, r.mostEfficient->efficiency);
}

// Every printed row of every example agrees with the plot-data file's row of
// the same length, within the rounding of both (two decimals against three
// significant digits), and the design row is the plot-data file's last row.
TEST(RunResults, PrintedRowsAgreeWithThePlotDataOfEveryExample)
{
    for (const std::string& stem : goldenStems()) {
        SCOPED_TRACE(stem);
        const fs::path dir = kGoldenRuns / stem;
        const RunResults r = goldenRun(stem);
        const std::vector<PlotDataBlock> blocks = ParsePlotData(readFile(dir / (stem + ".dkp")));
        ASSERT_FALSE(r.diameters.empty());
        ASSERT_GE(blocks.size(), r.diameters.size());
        const auto agree = [](double printed, int decimals, double plotted) {
            const double plotHalfUnit =
                plotted == 0.0 ? 0.0 : std::pow(10.0, std::floor(std::log10(std::fabs(plotted))) - 2) / 2;
            return std::fabs(printed - plotted) <= std::pow(10.0, -decimals) / 2 + plotHalfUnit + 1e-9;
        };
        int compared = 0;
        for (std::size_t i = 0; i < r.diameters.size(); ++i) {
            const DiameterResults& d = r.diameters[i];
            for (const CapacityRow& row : d.rows)
                for (const auto& p : blocks[i].rows) {
                    if (!agree(row.length(), r.decimals[0], p[0]) || std::fabs(row.length() - p[0]) > 0.06)
                        continue;
                    ++compared;
                    EXPECT_TRUE(agree(row.value(CapacityColumn::Side), r.decimals[2], p[1])) << row.length();
                    EXPECT_TRUE(agree(row.value(CapacityColumn::Base), r.decimals[3], p[2])) << row.length();
                    EXPECT_TRUE(agree(row.value(CapacityColumn::Ultimate), r.decimals[4], p[3])) << row.length();
                    const CapacityColumn resistance = DesignResistanceColumn(r.style);
                    EXPECT_TRUE(agree(row.value(resistance), r.decimals[static_cast<std::size_t>(resistance)], p[6]))
                        << row.length();
                }
            if (!blocks[i].rows.empty() && d.design.hasRow) {
                EXPECT_TRUE(agree(d.design.length, 1, blocks[i].rows.back()[0]));
            }
        }
        EXPECT_GT(compared, 0);
    }
}

// ---- design row between printed rows, and repeated curves -----------------------------

// A report of one diameter, shaft length given (proposed depth 12.0 ft),
// printed at an output increment of 5 ft: rows at 5 and 10 ft only. The
// plot-data block ends at 12 ft, the design row.
const char* kIncrementReport =
    "     PROPOSED DEPTH =      12.0 FT\n"
    "     DRILLED SHAFT INFORMATION\n"
    "      DIAMETER OF STEM          =    3.000  FT.\n"
    "      DIAMETER OF BASE          =    4.500  FT.\n"
    "      END OF STEM TO BASE       =    1.549  FT.\n"
    "     LENGTH  VOLUME     QS      QB      QU       QBD      QDN      QU/VOLUME\n"
    "     (FEET)  (CU.YDS) (TONS)   (TONS)  (TONS)   (TONS)   (TONS)  (TONS/CU.YDS)\n"
    "      5.0     1.31     2.00    20.00    22.00     8.67     6.80     16.79\n"
    "     10.0     2.62    10.00    30.00    40.00    20.00    14.00     15.27\n"
    "\n";

std::string plotBlock(int flag, const std::vector<std::array<double, 7>>& rows, int groups, double loadStep)
{
    std::string text = " 1 " + std::to_string(rows.size() + 2) + " " + std::to_string(flag) + "\n";
    text += " 0 0 0 0 0 0 0\n 5 0 0 0 0 0 0\n";
    for (const auto& row : rows) {
        for (double v : row)
            text.append(" ").append(FixedText(v, 3));
        text += "\n";
    }
    for (int g = 0; g < groups; ++g)
        for (int k = 1; k <= 15; ++k)
            text.append(" ").append(FixedText(loadStep * k, 3)).append(" ").append(FixedText(0.01 * k, 3)).append(" 0 0\n");
    return text;
}

TEST(RunResults, DesignRowBetweenPrintedRowsComesFromThePlotData)
{
    const std::string plot = plotBlock(0, {{5, 2, 20, 22, 0.8, 6.67, 6.8}, {10, 10, 30, 40, 4, 10, 14},
                                           {12, 14.2, 33.1, 47.3, 5.68, 11.0, 16.7}},
                                       1, 10.0);
    const RunResults r = RunResultsFromText(kIncrementReport, plot, "");
    ASSERT_EQ(1u, r.diameters.size());
    const DiameterResults& d = r.diameters[0];
    EXPECT_DOUBLE_EQ(3.0, d.shaft.stemDiameter);
    EXPECT_DOUBLE_EQ(4.5, d.shaft.baseDiameter);
    EXPECT_DOUBLE_EQ(1.549, d.shaft.bellHeight);
    EXPECT_EQ(2u, d.rows.size());
    EXPECT_TRUE(d.design.reached);
    EXPECT_TRUE(d.design.fromPlotData);
    EXPECT_DOUBLE_EQ(12.0, d.design.length);
    EXPECT_DOUBLE_EQ(47.3, d.design.ultimate);
    EXPECT_DOUBLE_EQ(16.7, d.design.resistance);
    // The rock curve of a tip in rock: the one group of the block.
    ASSERT_EQ(1u, d.curves.size());
    EXPECT_EQ(CurveKind::Rock, d.curves[0].kind);
    // Settlement at QDN 16.7 tons on loads 10, 20, ... with movements 0.01, 0.02, ...:
    // 0.01 + (16.7 - 10) / 10 × 0.01 = 0.0167.
    const SettlementSummary s = r.settlement(0);
    EXPECT_EQ("the allowable load QDN", s.load.description);
    ASSERT_EQ(SettlementReading::Status::Read, s.averaged.status);
    EXPECT_NEAR(0.0167, s.averaged.settlement, 1e-12);
    EXPECT_EQ(SettlementReading::Status::NoCurve, s.upper.status);
}

TEST(RunResults, ProposedDepthBeyondTheProfileIsNotReached)
{
    // The profile ends the rows at 10 ft, short of the proposed 12 ft.
    const std::string plot = plotBlock(0, {{5, 2, 20, 22, 0.8, 6.67, 6.8}, {10, 10, 30, 40, 4, 10, 14}}, 1, 10.0);
    const RunResults r = RunResultsFromText(kIncrementReport, plot, "");
    ASSERT_EQ(1u, r.diameters.size());
    EXPECT_FALSE(r.diameters[0].design.reached);
    EXPECT_FALSE(r.diameters[0].design.fromPlotData);  // the 10 ft row is printed
    EXPECT_DOUBLE_EQ(10.0, r.diameters[0].design.length);
    EXPECT_DOUBLE_EQ(14.0, r.diameters[0].design.resistance);
}

TEST(RunResults, CurvesOfAnEarlierShaftAreNotTakenForThisShafts)
{
    // Three t-z groups, but this section printed no t-z curves: the block
    // repeats the tables of an earlier diameter's analysis.
    const std::string plot = plotBlock(3, {{12, 14.2, 33.1, 47.3, 5.68, 11.0, 16.7}}, 3, 10.0);
    RunResults r = RunResultsFromText(kIncrementReport, plot, "");
    ASSERT_EQ(1u, r.diameters.size());
    EXPECT_TRUE(r.diameters[0].curves.empty());
    EXPECT_FALSE(r.diameters[0].curvesNote.empty());
    EXPECT_EQ(SettlementReading::Status::NoCurve, r.settlement(0).averaged.status);

    // With the t-z heading in the section the same block is this shaft's own.
    r = RunResultsFromText(std::string(kIncrementReport) + "        RESULT FROM TREND (AVERAGED) LINE\n", plot, "");
    ASSERT_EQ(3u, r.diameters[0].curves.size());
    EXPECT_EQ(CurveKind::UpperBound, r.diameters[0].curves[1].kind);
    EXPECT_TRUE(r.diameters[0].curvesNote.empty());
}

TEST(RunResults, DesignLoadNotReachedKeepsTheFirstPrintingOfTheTable)
{
    // Design load given and never carried: the rows are printed as found, then
    // once more at the output increment, and the run stops.
    const std::string report =
        "     TOTAL LOAD =     500.0 TONS\n"
        "     DRILLED SHAFT INFORMATION\n"
        "      DIAMETER OF STEM          =    2.000  FT.\n"
        "     LENGTH  VOLUME     QS      QB      QU       QBD      QDN      QU/VOLUME\n"
        "     (FEET)  (CU.YDS) (TONS)   (TONS)  (TONS)   (TONS)   (TONS)  (TONS/CU.YDS)\n"
        "      6.0     0.70     3.00    10.00    13.00     6.33     4.53     18.57\n"
        "      7.0     0.81     4.00    11.00    15.00     7.67     5.27     18.52\n"
        "      5.0     0.58     1.50    10.00    11.50     4.83     3.93     19.83\n"
        "      6.0     0.70     3.00    10.00    13.00     6.33     4.53     18.57\n"
        "      7.0     0.81     4.00    11.00    15.00     7.67     5.27     18.52\n"
        "\n   *********** NEED ANOTHER SOIL LAYER ************\n";
    const RunResults r = RunResultsFromText(report, "", "\n   *********** NEED ANOTHER SOIL LAYER ************\n");
    ASSERT_EQ(1u, r.diameters.size());
    ASSERT_EQ(2u, r.diameters[0].rows.size());
    EXPECT_DOUBLE_EQ(7.0, r.diameters[0].rows.back().length());
    EXPECT_FALSE(r.diameters[0].design.reached);
    EXPECT_TRUE(r.diameters[0].curves.empty());
    EXPECT_EQ(std::vector<std::string>{"NEED ANOTHER SOIL LAYER"}, r.warnings);
    EXPECT_FALSE(r.mostEfficient.has_value());
}

TEST(RunResults, ReportWithoutATableHasNoDiameters)
{
    const RunResults r = RunResultsFromText("     TOTAL LOAD =     500.0 TONS\n", "", "");
    EXPECT_TRUE(r.diameters.empty());
    EXPECT_EQ(RunMode::DesignLoad, r.mode);
}

// ---- settlement at a load ------------------------------------------------------------

struct SettlementCase {
    const char* why;
    std::vector<std::pair<double, double>> curve;  // (top load, top movement)
    double load;
    SettlementReading::Status status;
    double settlement;
};

const SettlementCase kSettlementCases[] = {
    {"on the first segment, from the origin: 5/10 × 0.1", {{10, 0.1}, {20, 0.3}, {30, 0.7}}, 5, SettlementReading::Status::Read, 0.05},
    {"exactly at a point", {{10, 0.1}, {20, 0.3}, {30, 0.7}}, 20, SettlementReading::Status::Read, 0.3},
    {"between points: 0.3 + 5/10 × 0.4", {{10, 0.1}, {20, 0.3}, {30, 0.7}}, 25, SettlementReading::Status::Read, 0.5},
    {"at the largest load", {{10, 0.1}, {20, 0.3}, {30, 0.7}}, 30, SettlementReading::Status::Read, 0.7},
    {"beyond the largest load: not extrapolated", {{10, 0.1}, {20, 0.3}, {30, 0.7}}, 30.5, SettlementReading::Status::BeyondCurve, 0},
    {"no load, no settlement", {{10, 0.1}}, 0, SettlementReading::Status::Read, 0},
    {"the first crossing of a curve that turns back: 0.1 + 15/20 × 0.4", {{10, 0.1}, {30, 0.5}, {20, 0.6}, {40, 1.0}}, 25, SettlementReading::Status::Read, 0.4},
    {"a plateau: the load is first reached at its start", {{10, 0.1}, {10, 0.3}, {20, 0.5}}, 10, SettlementReading::Status::Read, 0.1},
    {"an empty curve", {}, 10, SettlementReading::Status::NoCurve, 0},
};

TEST(RunResults, SettlementAtALoadReadFromACurve)
{
    for (const SettlementCase& c : kSettlementCases) {
        SCOPED_TRACE(c.why);
        LoadSettlementCurve curve;
        for (const auto& [load, movement] : c.curve)
            curve.points.push_back({load, movement, 0, 0});
        const SettlementReading r = SettlementAtLoad(curve, c.load);
        EXPECT_EQ(c.status, r.status);
        if (c.status == SettlementReading::Status::Read) {
            EXPECT_NEAR(c.settlement, r.settlement, 1e-12);
        }
    }
}

TEST(RunResults, SettlementOfARealRunAtTheAllowableLoad)
{
    // example, 3 ft stem, 40 ft: QDN 130.44 tons. From example.dkp's first block:
    //   averaged (117, 0.0670)  (157, 0.0982): 0.0670 + 13.44/40 × 0.0312   = 0.0774832 in
    //   upper    (88.6, 0.0377) (157, 0.0729): 0.0377 + 41.84/68.4 × 0.0352 = 0.0592317 in
    //   lower    (108, 0.0909)  (134, 0.120):  0.0909 + 22.44/26 × 0.0291   = 0.1160155 in
    const SettlementSummary s = goldenRun("example").settlement(0);
    EXPECT_DOUBLE_EQ(130.44, s.load.load);
    ASSERT_EQ(SettlementReading::Status::Read, s.averaged.status);
    EXPECT_NEAR(0.0774832, s.averaged.settlement, 1e-7);
    EXPECT_NEAR(0.0592317, s.upper.settlement, 1e-7);
    EXPECT_NEAR(0.1160155, s.lower.settlement, 1e-7);
}

// ---- run notes --------------------------------------------------------------------

TEST(RunResults, RunNotesBecomeOneWarningPerParagraph)
{
    const std::string notes =
        "          15          34           0          34\n"
        "\n\n     *********************WARNING**********************\n"
        "     A BELL IS GIVEN WITHOUT A BELL ANGLE; THE SHAFT IS ANALYSED\n"
        "     AS A STRAIGHT SHAFT.\n\n\n"
        "       INCREASE THE SOIL DEPTH TO GIVE ENOUGH LENGTH FOR\n"
        "       COMPUTING THE BASE RESISTANCE- AT LEAST TWO DIAMETER\n"
        "     *********************ERROR**********************\n"
        "     THE LAYER DEPTHS MUST INCREASE\n"
        "     T-Z SOLVER: SEGMENT AT DEPTH 0.1200E+03\n"
        // One note per diameter, on consecutive lines: three warnings.
        "     STRONG ROCK: NO SOCKET DIAMETER; THE STEM DIAMETER     3.000 IS USED\n"
        "     STRONG ROCK: NO SOCKET DIAMETER; THE STEM DIAMETER     3.500 IS USED\n"
        "     WEAK ROCK: Ec OR Em IS ZERO, MOBILIZED SIDE AND BASE RESISTANCE TAKEN AS ZERO\n"
        // One note per layer boundary: two warnings.
        "     CU/PA =   3.31 AT THE BOTTOM OF LAYER 1 IS OUTSIDE THE RANGE OF THE ALPHA RULE\n"
        "     CU/PA =   4.25 AT THE BOTTOM OF LAYER 2 IS OUTSIDE THE RANGE OF THE ALPHA RULE\n";
    const std::vector<std::string> expected{
        "A BELL IS GIVEN WITHOUT A BELL ANGLE; THE SHAFT IS ANALYSED AS A STRAIGHT SHAFT.",
        "INCREASE THE SOIL DEPTH TO GIVE ENOUGH LENGTH FOR COMPUTING THE BASE RESISTANCE- AT LEAST TWO DIAMETER",
        "ERROR: THE LAYER DEPTHS MUST INCREASE",
        "T-Z SOLVER: SEGMENT AT DEPTH 0.1200E+03",
        "STRONG ROCK: NO SOCKET DIAMETER; THE STEM DIAMETER     3.000 IS USED",
        "STRONG ROCK: NO SOCKET DIAMETER; THE STEM DIAMETER     3.500 IS USED",
        "WEAK ROCK: Ec OR Em IS ZERO, MOBILIZED SIDE AND BASE RESISTANCE TAKEN AS ZERO",
        "CU/PA =   3.31 AT THE BOTTOM OF LAYER 1 IS OUTSIDE THE RANGE OF THE ALPHA RULE",
        "CU/PA =   4.25 AT THE BOTTOM OF LAYER 2 IS OUTSIDE THE RANGE OF THE ALPHA RULE",
    };
    EXPECT_EQ(expected, ParseRunNotes(notes));
    EXPECT_TRUE(ParseRunNotes("          15          34           0          34\r\n").empty());
}

// ---- reading the files --------------------------------------------------------------

TEST(RunResults, MissingReportMeansNoRunYet)
{
    const fs::path dir = test::scratchFolder("run_results");
    const TRunFiles files = RunFilesFor((dir / "job.dkd").string());
    RunResultsLoad load = ReadRunResults(files);
    EXPECT_FALSE(load.results.has_value());
    EXPECT_EQ(kNoRunYetMessage, load.error);

    // The report alone is enough; without plot data there are no curves.
    test::writeFile(files.Report, kIncrementReport);
    load = ReadRunResults(files);
    ASSERT_TRUE(load.results.has_value());
    ASSERT_EQ(1u, load.results->diameters.size());
    EXPECT_TRUE(load.results->diameters[0].curves.empty());
}

TEST(RunResults, NumbersPrintAsTheReportPrintsThem)
{
    EXPECT_EQ("341.66", FixedText(341.66, 2));
    EXPECT_EQ("7.0", FixedText(7.0, 1));
    EXPECT_EQ("0.00", FixedText(-0.001, 2));
    EXPECT_EQ("1234,5", FixedTextWith(1234.5, 1, ','));
    EXPECT_EQ("NaN", FixedText(std::nan(""), 2));
}

}  // namespace
}  // namespace dravik
