// Results as text to take away: the CSV files, the tab-separated copy and the
// design summary, from the real runs kept as golden files
// (tests/cli/golden/runs/) and small hand-written reports.
#include "shell/results_export.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "shell/design_summary.h"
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

// A reader of RFC 4180 text: fields separated by commas, records by CRLF,
// quoted fields with doubled quotes. Fails the test on anything else.
std::vector<std::vector<std::string>> readCsv(const std::string& text)
{
    std::vector<std::vector<std::string>> records;
    std::vector<std::string> record;
    std::string field;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            record.push_back(field);
            field.clear();
        } else if (c == '\r') {
            EXPECT_TRUE(i + 1 < text.size() && text[i + 1] == '\n') << "CR without LF at " << i;
            record.push_back(field);
            field.clear();
            records.push_back(record);
            record.clear();
            ++i;
        } else {
            EXPECT_NE('\n', c) << "LF without CR at " << i;
            field += c;
        }
    }
    EXPECT_FALSE(quoted);
    EXPECT_TRUE(field.empty() && record.empty()) << "the last record is not ended";
    return records;
}

double number(const std::string& field)
{
    std::size_t used = 0;
    const double v = std::stod(field, &used);
    EXPECT_EQ(field.size(), used) << field;
    return v;
}

// ---- CSV -----------------------------------------------------------------------------

TEST(ResultsExport, CapacityCsvRoundTripsWithTheReportsNumbers)
{
    struct Case {
        const char* stem;
        const char* header;
    };
    const Case cases[] = {
        {"example",
         "Diameter (ft)|Length (ft)|Volume (cu yd)|QS (tons)|QB (tons)|QU (tons)|QBD (tons)|QDN (tons)|QU/Volume (tons/cu yd)"},
        {"si_clay_sand", "Diameter (m)|Length (m)|Volume (m3)|QS (kN)|QB (kN)|QU (kN)|QBD (kN)|QDN (kN)|QU/Volume (kN/m3)"},
        {"uplift_lrfd",
         "Diameter (ft)|Length (ft)|Volume (cu yd)|QS (tons)|WT (tons)|QU (tons)|LRFD QS (tons)|LRFD QB (tons)|LRFD QU (tons)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stem);
        const RunResults r = goldenRun(c.stem);
        const auto records = readCsv(CapacityCsv(r));
        ASSERT_FALSE(records.empty());
        std::string header;
        for (const std::string& f : records[0])
            header += (header.empty() ? "" : "|") + f;
        EXPECT_EQ(c.header, header);

        std::size_t expectedRows = 0;
        for (const DiameterResults& d : r.diameters)
            expectedRows += d.rows.size();
        ASSERT_EQ(expectedRows + 1, records.size());
        std::size_t k = 1;
        for (const DiameterResults& d : r.diameters)
            for (const CapacityRow& row : d.rows) {
                const auto& rec = records[k++];
                ASSERT_EQ(9u, rec.size());
                EXPECT_DOUBLE_EQ(d.shaft.stemDiameter, number(rec[0]));
                for (std::size_t col = 0; col < 8; ++col) {
                    EXPECT_DOUBLE_EQ(row.values[col], number(rec[col + 1]));
                    // The report's decimals, as printed.
                    EXPECT_EQ(FixedText(row.values[col], r.decimals[col]), rec[col + 1]);
                }
            }
    }
}

// The CSV's numbers and the plot-data file's numbers of the same shaft and
// length agree within the rounding of both (the report's decimals against
// three significant digits), for every example with a row in both.
TEST(ResultsExport, CapacityCsvAgreesWithThePlotData)
{
    for (const auto& entry : fs::directory_iterator(kGoldenRuns)) {
        const std::string stem = entry.path().filename().string();
        SCOPED_TRACE(stem);
        const RunResults r = goldenRun(stem);
        const auto records = readCsv(CapacityCsv(r));
        const auto blocks = ParsePlotData(readFile(entry.path() / (stem + ".dkp")));
        std::map<std::string, std::size_t> blockOfDiameter;
        for (std::size_t i = 0; i < r.diameters.size() && i < blocks.size(); ++i)
            blockOfDiameter[FixedText(r.diameters[i].shaft.stemDiameter, 3)] = i;
        const auto agree = [](const std::string& csv, double plotted) {
            const double printed = number(csv);
            const std::size_t point = csv.find('.');
            const int decimals = point == std::string::npos ? 0 : static_cast<int>(csv.size() - point - 1);
            const double plotHalfUnit =
                plotted == 0.0 ? 0.0 : std::pow(10.0, std::floor(std::log10(std::fabs(plotted))) - 2) / 2;
            return std::fabs(printed - plotted) <= std::pow(10.0, -decimals) / 2 + plotHalfUnit + 1e-9;
        };
        // Columns of the plot data: length, QS, QB, QU, and the design resistance
        // (QDN, or LRFD QU) last; CSV fields 1, 3, 4, 5 and 7 (ASD) or 8 (LRFD).
        const std::size_t resistanceField = r.style.lrfd ? 8 : 7;
        int compared = 0;
        for (std::size_t k = 1; k < records.size(); ++k) {
            const auto& rec = records[k];
            const auto block = blockOfDiameter.find(rec[0]);
            ASSERT_NE(blockOfDiameter.end(), block) << rec[0];
            for (const auto& p : blocks[block->second].rows) {
                if (std::fabs(number(rec[1]) - p[0]) > 1e-9)
                    continue;
                ++compared;
                EXPECT_TRUE(agree(rec[3], p[1])) << rec[3] << " / " << p[1];
                EXPECT_TRUE(agree(rec[4], p[2])) << rec[4] << " / " << p[2];
                EXPECT_TRUE(agree(rec[5], p[3])) << rec[5] << " / " << p[3];
                EXPECT_TRUE(agree(rec[resistanceField], p[6])) << rec[resistanceField] << " / " << p[6];
            }
        }
        // Every example in English units prints its whole-foot rows in both files.
        if (!r.style.si) {
            EXPECT_GT(compared, 0);
        }
    }
}

TEST(ResultsExport, CurvesCsvHoldsThePlotDataPointsOfEachShaft)
{
    // example: seven diameters, each with the three curves of a t-z analysis.
    const RunResults r = goldenRun("example");
    const auto records = readCsv(CurvesCsv(r));
    ASSERT_EQ(1u + 7 * 3 * 15, records.size());
    const std::vector<std::string> header{"Diameter (ft)",     "Curve",          "Top load (tons)",
                                          "Top movement (in)", "Tip load (tons)", "Tip movement (in)"};
    EXPECT_EQ(header, records[0]);
    // The fifth point of the averaged curve of the 3 ft shaft, from example.dkp:
    // "0.192E+02  0.103E-01  0.681E+00  0.750E-02".
    const std::vector<std::string> fifth{"3.000", "averaged", "19.2", "0.0103", "0.681", "0.0075"};
    EXPECT_EQ(fifth, records[5]);
    // The upper bound follows the 15 averaged points.
    EXPECT_EQ("upper bound", records[16][1]);
    EXPECT_EQ("lower bound", records[31][1]);
    EXPECT_EQ("3.500", records[46][0]);
}

TEST(ResultsExport, CsvFieldsAndFileNames)
{
    const std::pair<const char*, const char*> fields[] = {
        {"QS (tons)", "QS (tons)"},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"two\nlines", "\"two\nlines\""},
        {"", ""},
    };
    for (const auto& [in, out] : fields)
        EXPECT_EQ(out, CsvField(in)) << in;

    const std::pair<const char*, const char*> paths[] = {
        {"results.csv", "results_curves.csv"},
        {"/tmp/job/shaft.CSV", "/tmp/job/shaft_curves.CSV"},
        {"out", "out_curves.csv"},
    };
    for (const auto& [in, out] : paths)
        EXPECT_EQ(out, CurvesCsvPathFor(in)) << in;
}

TEST(ResultsExport, WriteTextFileReportsAFolderThatDoesNotExist)
{
    const fs::path dir = test::scratchFolder("results_export");
    EXPECT_EQ("", WriteTextFile((dir / "a.csv").string(), "x\r\n"));
    EXPECT_EQ("x\r\n", readFile(dir / "a.csv"));
    const std::string missing = (dir / "no-such-folder" / "a.csv").string();
    EXPECT_EQ("Cannot create file \"" + missing + "\": No such file or directory", WriteTextFile(missing, "x"));
}

// ---- copy ------------------------------------------------------------------------------

TEST(ResultsExport, CopiedRowsAreTabSeparatedWithAHeaderRow)
{
    const RunResults r = goldenRun("example");
    // Rows 1 and 0 of the 3 ft table (the order of a sorted view), three columns;
    // from example.dko: "8.0  2.09  7.84  21.87  29.71 ..." and "7.0  1.83  3.64  19.63  23.26 ...".
    const std::string text = CapacityTableText(r, 0, {1, 0},
                                               {CapacityColumn::Length, CapacityColumn::Ultimate, CapacityColumn::Column8},
                                               ',');
    EXPECT_EQ("Length (ft)\tQU (tons)\tQU/Volume (tons/cu yd)\r\n"
              "8,0\t29,71\t14,18\r\n"
              "7,0\t23,26\t12,69\r\n",
              text);
    EXPECT_EQ("", CapacityTableText(r, 99, {0}, {CapacityColumn::Length}, '.'));
}

// ---- design summary --------------------------------------------------------------------

std::map<std::string, std::string> summaryOf(const RunResults& r, std::size_t index)
{
    std::map<std::string, std::string> lines;
    for (const SummaryLine& line : DesignSummaryLines(r, index, '.'))
        lines[line.label] = line.value;
    return lines;
}

TEST(ResultsExport, DesignSummaryOfAProposedLength)
{
    // example, 3 ft stem, 40 ft proposed: the row at 40.0 ft of example.dko and
    // the settlements worked in run_results_test (0.0774832, 0.0592317, 0.1160155 in).
    const auto lines = summaryOf(goldenRun("example"), 0);
    EXPECT_EQ("3 ft", lines.at("Stem diameter"));
    EXPECT_EQ("40.0 ft", lines.at("Proposed length"));
    EXPECT_EQ("248.27 tons", lines.at("Ultimate side resistance QS"));
    EXPECT_EQ("93.40 tons", lines.at("Ultimate base resistance QB"));
    EXPECT_EQ("341.66 tons", lines.at("Ultimate capacity QU"));
    EXPECT_EQ("130.44 tons", lines.at("Allowable load QDN"));
    EXPECT_EQ("the allowable load QDN, 130.44 tons", lines.at("Settlement read at"));
    EXPECT_EQ("0.0775 in", lines.at("Settlement, averaged curve"));
    EXPECT_EQ("0.0592 in", lines.at("Settlement, upper bound"));
    EXPECT_EQ("0.116 in", lines.at("Settlement, lower bound"));
    EXPECT_EQ("stem 3 ft, base 3 ft, length 40 ft, volume 10.47 cu yd, QU 341.66 tons, QU/volume 32.62 tons/cu yd",
              lines.at("Most efficient shaft of the run"));
    EXPECT_EQ(0u, lines.count("Deepest shaft analysed"));
    EXPECT_EQ(0u, lines.count("Shaft analysed"));
}

TEST(ResultsExport, DesignSummaryOfADesignLoadInRock)
{
    // decomposed_rock_tip, SI, ASD, design load 2500.0 kN: the first diameter's
    // last row of decomposed_rock_tip.dko (16.5 m, QDN 2508.0 kN) and its rock
    // curve in decomposed_rock_tip.dkp, (2190 kN, 0.00368 m) (2630 kN, 0.00441 m):
    // 0.00368 + 310/440 × 0.00073 = 0.0041943 m.
    const auto lines = summaryOf(goldenRun("decomposed_rock_tip"), 0);
    EXPECT_EQ("2500.0 kN", lines.at("Design load"));
    EXPECT_EQ("16.5 m", lines.at("Design length"));
    EXPECT_EQ("2508.0 kN", lines.at("Allowable load QDN"));
    EXPECT_EQ("the design load, 2500 kN", lines.at("Settlement read at"));
    EXPECT_EQ("0.00419 m", lines.at("Settlement, rock socket curve"));
}

TEST(ResultsExport, DesignSummaryOfAnUpliftDesignLoadByLrfd)
{
    // uplift_lrfd, 2.5 ft stem, design load 120.0 tons: the row at 41.0 ft of
    // uplift_lrfd.dko (QS 218.87, WT 10.35, QU 229.22, LRFD QU 123.76) and the
    // curves of uplift_lrfd.dkp around 120 tons:
    //   averaged (80.6, 0.0403) (128, 0.0756): 0.0403 + 39.4/47.4 × 0.0353 = 0.069642 in
    //   upper    (114, 0.0463)  (168, 0.0837): 0.0463 + 6/54 × 0.0374     = 0.050456 in
    const auto lines = summaryOf(goldenRun("uplift_lrfd"), 0);
    EXPECT_EQ("120.0 tons", lines.at("Design load"));
    EXPECT_EQ("41 ft", lines.at("Design length"));
    EXPECT_EQ("218.87 tons", lines.at("Ultimate side resistance QS"));
    EXPECT_EQ("10.35 tons", lines.at("Weight of the shaft WT"));
    EXPECT_EQ("229.22 tons", lines.at("Ultimate capacity QU"));
    EXPECT_EQ("123.76 tons", lines.at("Factored resistance LRFD QU"));
    EXPECT_EQ("the design load, 120 tons", lines.at("Settlement read at"));
    EXPECT_EQ("0.0696 in", lines.at("Settlement, averaged curve"));
    EXPECT_EQ("0.0505 in", lines.at("Settlement, upper bound"));
    EXPECT_EQ(0u, lines.count("Ultimate base resistance QB"));
}

TEST(ResultsExport, DesignSummarySaysWhereAValueIsMissingOrLessPrecise)
{
    // One diameter, proposed depth 12.0 ft, rows printed at 5 and 10 ft only;
    // the plot data ends at 12 ft with QDN 16.7 tons, and its rock curve's
    // loads reach only 15 tons.
    const std::string report =
        "     PROPOSED DEPTH =      12.0 FT\n"
        "     DRILLED SHAFT INFORMATION\n"
        "      DIAMETER OF STEM          =    3.000  FT.\n"
        "      DIAMETER OF BASE          =    4.500  FT.\n"
        "     LENGTH  VOLUME     QS      QB      QU       QBD      QDN      QU/VOLUME\n"
        "     (FEET)  (CU.YDS) (TONS)   (TONS)  (TONS)   (TONS)   (TONS)  (TONS/CU.YDS)\n"
        "      5.0     1.31     2.00    20.00    22.00     8.67     6.80     16.79\n"
        "     10.0     2.62    10.00    30.00    40.00    20.00    14.00     15.27\n";
    std::string plot = " 1 5 0\n 0 0 0 0 0 0 0\n 5 0 0 0 0 0 0\n 5 2 20 22 0.8 6.67 6.8\n"
                       " 10 10 30 40 4 10 14\n 12 14.2 33.1 47.3 5.68 11.0 16.7\n";
    for (int k = 1; k <= 15; ++k)
        plot.append(" ").append(std::to_string(k)).append(" ").append(std::to_string(0.01 * k)).append(" 0 0\n");
    const auto lines = summaryOf(RunResultsFromText(report, plot, ""), 0);
    EXPECT_EQ("3 ft", lines.at("Stem diameter"));
    EXPECT_EQ("4.5 ft", lines.at("Base diameter"));
    // The plot data's value, written with the report's decimals of the column.
    EXPECT_EQ("16.70 tons", lines.at("Allowable load QDN"));
    EXPECT_EQ("the plot-data file, three significant digits (the report prints no row at this length)",
              lines.at("Source of these values"));
    EXPECT_EQ("beyond the computed curve (its largest load is 15 tons)", lines.at("Settlement, rock socket curve"));
    EXPECT_EQ("not stated in the report", lines.at("Most efficient shaft of the run"));
}

}  // namespace
}  // namespace dravik
