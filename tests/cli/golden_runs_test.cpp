// Whole-run golden files: every example project is run through the real
// `dravik run`, and each file the engine writes (report, run notes, plot data
// and, for a tip in soil, TZDATA.DAT) is compared line by line with the copy
// kept under tests/cli/golden/runs/<example>/. The two fields that change from
// run to run, the folder on the report's "Path to file locations" line and
// the report's date and time line, are masked before the comparison.
//
// With DRAVIK_UPDATE_GOLDEN=1 the test writes the masked files instead of
// comparing them (scripts/update-golden.sh). A change to the golden files is a
// deliberate change of the program's numbers or layout and is committed and
// reviewed on its own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/cli/golden_runs.h"
#include "tests/cli/run_files.h"
#include "tests/test_files.h"

namespace fs = std::filesystem;

namespace {

using dravik::test::maskedRunFile;
using dravik::test::readFile;

class GoldenRuns : public ::testing::TestWithParam<std::string> {};

TEST_P(GoldenRuns, EveryFileOfTheRunMatchesItsGoldenCopy)
{
    const std::string stem = GetParam();
    const fs::path dir = fs::path(DRAVIK_TEST_TMP_DIR) / "golden-runs" / stem;
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path data = dir / (stem + ".dkd");
    fs::copy_file(fs::path(DRAVIK_EXAMPLES_DIR) / (stem + ".dkd"), data);

    const int exitCode = dravik::test::runProgram(fs::path(DRAVIK_BIN_DIR) / "dravik",
                                                  "run " + dravik::test::shellQuoted(data.filename()), dir).exitCode;
    ASSERT_NE(exitCode, -1) << "the run did not end normally";

    const fs::path goldenDir = dravik::test::goldenRunsRoot() / stem;
    const bool update = std::getenv("DRAVIK_UPDATE_GOLDEN") && std::string(std::getenv("DRAVIK_UPDATE_GOLDEN")) == "1";
    if (update) {
        fs::remove_all(goldenDir);
        fs::create_directories(goldenDir);
        std::ofstream(goldenDir / "exit-code.txt", std::ios::binary) << exitCode << "\n";
        for (const std::string& name : dravik::test::goldenRunFileNames(stem))
            if (fs::exists(dir / name))
                std::ofstream(goldenDir / name, std::ios::binary) << maskedRunFile(readFile(dir / name));
        return;
    }
    ASSERT_TRUE(fs::is_directory(goldenDir)) << "no golden files for " << stem << ": run scripts/update-golden.sh";
    EXPECT_EQ(readFile(goldenDir / "exit-code.txt"), std::to_string(exitCode) + "\n")
        << "exit code of the run";
    dravik::test::expectRunMatchesGolden(dir, stem);
}

INSTANTIATE_TEST_SUITE_P(Examples, GoldenRuns, ::testing::ValuesIn(dravik::test::exampleStems()),
                         [](const ::testing::TestParamInfo<std::string>& example) { return example.param; });

} // namespace
