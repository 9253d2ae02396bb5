// What the result model reads about a run's inputs from its report: the date
// and time of the analysis, the steel area of each shaft section and the
// coefficients the analysis took for each layer (given, or its default when
// the data file holds 0). The calculation package prints them beside the
// inputs. Expected numbers are copied from the golden reports named.
#include "shell/run_results.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "tests/test_files.h"

namespace dravik {
namespace {

namespace fs = std::filesystem;
using test::readFile;

const fs::path kGoldenRuns = fs::path(DRAVIK_SOURCE_DIR) / "tests/cli/golden/runs";

RunResults goldenRun(const std::string& stem)
{
    const fs::path dir = kGoldenRuns / stem;
    return RunResultsFromText(readFile(dir / (stem + ".dko")), readFile(dir / (stem + ".dkp")), "");
}

TEST(RunResultsInputs, DateAndTimeOfTheAnalysisFromTheHeading)
{
    const std::string heading = "     -------------------------------------------------------------------------\n"
                                "                          Time and Date of Analysis\n"
                                "     -------------------------------------------------------------------------\n"
                                "\n"
                                "               Date:  December 12, 2026     Time:  17:57:15\n"
                                "\n"
                                "     PROPOSED DEPTH =      40.0 FT\n";
    const RunResults r = RunResultsFromText(heading, "", "");
    EXPECT_EQ("December 12, 2026", r.analysisDate);
    EXPECT_EQ("17:57:15", r.analysisTime);

    // A report without the heading (a damaged or foreign file) has no date.
    const RunResults bare = RunResultsFromText("     PROPOSED DEPTH =      40.0 FT\n", "", "");
    EXPECT_EQ("", bare.analysisDate);
    EXPECT_EQ("", bare.analysisTime);
}

TEST(RunResultsInputs, SteelAreaOfEachShaftSection)
{
    struct Case {
        const char* stem;
        std::size_t diameter;
        double steelArea;  // AREA OF ONE PERCENT STEEL of that section
    };
    const Case cases[] = {
        {"example", 0, 10.180},     // 3 ft stem: 1 % of π 18² = 10.18 sq in
        {"si_clay_sand", 0, 0.006}, // 0.9 m stem: 1 % of 0.636 m², printed with 3 decimals
    };
    for (const Case& c : cases) {
        const RunResults r = goldenRun(c.stem);
        ASSERT_GT(r.diameters.size(), c.diameter) << c.stem;
        EXPECT_DOUBLE_EQ(c.steelArea, r.diameters[c.diameter].shaft.steelArea) << c.stem;
    }
}

// The coefficients of the soil echo, layer by layer.
TEST(RunResultsInputs, CoefficientsTheAnalysisTookForEachLayer)
{
    const std::optional<double> none;
    struct Case {
        const char* stem;
        std::size_t layer;
        LayerCoefficients top;
        LayerCoefficients bottom;
        const char* why;
    };
    const Case cases[] = {
        {"example", 0, {none, 1.20, none, none}, {none, 0.454, none, none},
         "sand with Ko and beta 0: the default beta, 1.2 at the top and 0.454 at 60 ft"},
        {"sand", 0, {1.0, none, none, none}, {1.0, none, none, none}, "sand by the K method: K = 1 given"},
        {"clay_tip", 0, {none, none, 0.55, 6.0}, {none, none, 0.55, 9.0},
         "clay with alpha and Nc 0: default alpha 0.55, Nc 6 at the ground and 9 at 6 m"},
        {"clay_tip", 1, {none, none, 0.55, 9.0}, {none, none, 0.50, 9.0}, "clay with alpha 0.55 and 0.5 given"},
        {"layered_water_table", 3, {none, none, 0.50, 7.0}, {none, none, 0.48, 9.0}, "the fourth layer, clay"},
        {"gravel", 0, {none, 1.40, none, none}, {none, 1.40, none, none}, "gravel: beta"},
    };
    for (const Case& c : cases) {
        const RunResults r = goldenRun(c.stem);
        ASSERT_GT(r.layers.size(), c.layer) << c.why;
        const EchoedLayer& layer = r.layers[c.layer];
        for (const auto& [read, expected] : {std::pair{layer.top, c.top}, std::pair{layer.bottom, c.bottom}}) {
            EXPECT_EQ(expected.k, read.k) << c.why;
            EXPECT_EQ(expected.beta, read.beta) << c.why;
            EXPECT_EQ(expected.alpha, read.alpha) << c.why;
            EXPECT_EQ(expected.nc, read.nc) << c.why;
        }
    }
}

TEST(RunResultsInputs, OneEchoedLayerPerLayerOfTheDataFile)
{
    // Layer counts of the data files: example 1, clay_tip 2, layered_water_table 5.
    EXPECT_EQ(1u, goldenRun("example").layers.size());
    EXPECT_EQ(2u, goldenRun("clay_tip").layers.size());
    EXPECT_EQ(5u, goldenRun("layered_water_table").layers.size());
}

}  // namespace
}  // namespace dravik
