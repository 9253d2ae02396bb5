// Every soil-type example project, run through the real `dravik run` program
// with the engine library bound at run time; the report rows and the
// plot-data file are checked against numbers worked by hand.
//
// All examples analyse stems of 2 and 2.5 ft (two plot-data blocks); the hand
// calculations are for the 2 ft stem: P = 6.284 ft, Ab = 3.142 ft²,
// volume = L·3.142/27 cu yd, FS side 2, FS base 3 (π = 3.142). The base
// resistance of a row is averaged over the four feet below the tip.
#include <gtest/gtest.h>


#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/cli/run_files.h"
#include "tests/test_files.h"

namespace fs = std::filesystem;

namespace {

using dravik::test::readFile;
using dravik::test::splitLines;

bool hasLine(const std::vector<std::string>& lines, const std::string& line)
{
    for (const std::string& l : lines)
        if (l == line)
            return true;
    return false;
}

struct ExampleCase {
    const char* file;
    std::vector<const char*> reportLines;   // each must appear as a whole line
    const char* plotCounts;                 // first line of the plot-data file
    std::vector<const char*> plotLines;     // each must appear as a whole line
    std::vector<const char*> absentLines;   // must not appear in the report
};

// Copies the example into its own folder and runs it.
dravik::test::ProgramResult runExample(const std::string& file, fs::path& folder)
{
    folder = fs::path(DRAVIK_TEST_TMP_DIR) / "cli" / ("example." + file);
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::copy_file(fs::path(DRAVIK_EXAMPLES_DIR) / file, folder / file);
    return dravik::test::runProgram(fs::path(DRAVIK_BIN_DIR) / "dravik", "run " + dravik::test::shellQuoted(file),
                                    folder);
}

class ExampleProject : public ::testing::TestWithParam<ExampleCase> {};

TEST_P(ExampleProject, ReportAndPlotDataCarryTheHandWorkedNumbers)
{
    const ExampleCase& c = GetParam();
    fs::path folder;
    const dravik::test::ProgramResult run = runExample(c.file, folder);
    ASSERT_EQ(0, run.exitCode) << run.err;
    const fs::path stem = folder / fs::path(c.file).stem();
    const auto report = splitLines(readFile(fs::path(stem).replace_extension(".dko")));
    const auto plot = splitLines(readFile(fs::path(stem).replace_extension(".dkp")));
    for (const char* line : c.reportLines)
        EXPECT_TRUE(hasLine(report, line)) << "report of " << c.file << " lacks\n" << line;
    for (const char* line : c.absentLines)
        EXPECT_FALSE(hasLine(report, line)) << "report of " << c.file << " has\n" << line;
    ASSERT_FALSE(plot.empty());
    EXPECT_EQ(c.plotCounts, plot.front());
    for (const char* line : c.plotLines)
        EXPECT_TRUE(hasLine(plot, line)) << "plot data of " << c.file << " lacks\n" << line;
}

const ExampleCase kExamples[] = {
    // Sand, K = 1, φ = 36° (tan = 0.72667), γ = 120, proposed length 20 ft:
    // QS(L) = 6.284·0.72667·120/2000·L(L+1)/2 = 0.27398·L(L+1)/2 → 15.069 at 10 ft,
    // 32.878 at 15 ft; q = 2.667·6 = 16.002 tsf, QB = 50.278; at 10 ft QU = 65.347,
    // QBD = 15.069 + 16.759 = 31.828, QDN = 7.534 + 16.759 = 24.294, QU/vol = 56.15.
    // The 2.5 ft stem gives QU/vol 150.48/3.637 = 41.4 at 20 ft, so the 2 ft
    // shaft of 20 ft (QU = 57.536 + 50.278 = 107.81, 46.32 per cu yd) is the most efficient.
    {"sand.dkd",
     {"     10.0     1.16    15.07    50.28    65.35    31.83    24.29     56.15",
      "     15.0     1.75    32.88    50.28    83.16    49.64    33.20     47.64",
      "  DIAMETER OF STEM       = 2.00 FT.", "  ESTIMATED SHAFT LENGTH =   20 FT.",
      "  ULTIMATE LOAD CAPACITY =    107.81 TONS"},
     "           2          22           3",
     {"  0.100E+02  0.151E+02  0.503E+02  0.653E+02  0.753E+01", "  0.168E+02  0.243E+02"},
     {}},
    // Clay, cu = 1000 + 100 z psf, α = 0.55, Nc = 9, design load 30 tons:
    // QS(j) = 3.4562·(1000 j + 50 j(j+1))/2000; the average cu below a tip at j is
    // 1000 + 100 (j + 3.1429), QB = 28.278·cu/2000. QDN(12) = 28.96, QDN(13) = 31.42:
    // the search stops at 13 ft (QS 38.191, QB 36.963, QU 75.154).
    {"clay.dkd",
     {"     10.0     1.16    26.79    32.72    59.51    37.69    24.30     51.14",
      "     13.0     1.51    38.19    36.96    75.15    50.51    31.42     49.68"},
     "           2          15           3",
     {"  0.130E+02  0.382E+02  0.370E+02  0.752E+02  0.191E+02", "  0.123E+02  0.314E+02"},
     {"     14.0     1.63    42.34    38.38    80.72    55.13    33.96     49.54"}},
    // Shale, cu = 6 tsf, α = 0.5, Nc = 7: 18.852 tons per foot; q = 42 tsf, not
    // capped at 40 as in clay: QB = 131.964. The deepest layer is shale and no
    // rock strength was met: the rock note closes the report.
    {"shale.dkd",
     {"      5.0     0.58    94.26   131.96   226.22   138.25    91.12    388.80",
      "     10.0     1.16   188.52   131.96   320.48   232.51   138.25    275.40",
      "ROCK WITH COMPRESSIVE STRENGTH LESS THAN 1000 PSI (6894 kPA)", "IN END BEARING."},
     "           2          12           3",
     {},
     {}},
    // Clay (3.4562 tons per foot, QB 28.278) to 10 ft over strong rock of
    // 1200 psi, end bearing only: Ksp = (3 + 2/2)/10 = 0.4,
    // QB = 3·86.4·0.4·0.7854·4 = 325.72; the rock adds no side resistance.
    // The tip lies in rock: one load-settlement table follows each block.
    {"strong_rock_side_or_base.dkd",
     {"     15.0     1.75    34.56   325.72   360.28   143.14   125.85    206.40",
      "                      TOP  LOAD     TOP MOVEMENT     "},
     "           2          22           0",
     {},
     {}},
    // The same clay over strong rock of 800 psi with side and base:
    // f = 2.5·√800 psi = 5.0912 tsf, 31.993 tons per foot; QB = 3·57.6·0.4·3.1416 = 217.15.
    // At 15 ft QS = 34.562 + 5·31.993 = 194.53; at 20 ft 354.49.
    {"strong_rock.dkd",
     {"     15.0     1.75   194.53   217.15   411.67   266.91   169.65    235.84",
      "     20.0     2.33   354.49   217.15   571.64   426.87   249.63    245.61"},
     "           2          22           0",
     {"  0.200E+02  0.354E+03  0.217E+03  0.572E+03  0.177E+03", "  0.724E+02  0.250E+03"},
     {}},
    // Gravelly sand, β = 0.8, γ = 125, N = 30: Σ f to 10 ft = 0.05·55 − 0.025·10 = 2.5,
    // QS = 15.71; q = 0.6·30 = 18 tsf, QB = 56.556.
    {"gravelly_sand.dkd",
     {"     10.0     1.16    15.71    56.56    72.27    34.56    26.71     62.10"},
     "           2          12           3",
     {},
     {}},
    // Gravel, β = 1.4, γ = 130, N = 60: Σ f to 10 ft = 0.091·55 − 0.0455·10 = 4.55,
    // QS = 28.592; N over 50: q = 30 tsf, QB = 94.26, and the warning.
    {"gravel.dkd",
     {"     10.0     1.16    28.59    94.26   122.85    60.01    45.72    105.57",
      "                BLOWS PER FOOT IS =    60.00"},
     "           2          12           3",
     {},
     {}},
};

INSTANTIATE_TEST_SUITE_P(SoilTypes, ExampleProject, ::testing::ValuesIn(kExamples),
                         [](const ::testing::TestParamInfo<ExampleCase>& param) {
                             return fs::path(param.param.file).stem().string();
                         });

}  // namespace
