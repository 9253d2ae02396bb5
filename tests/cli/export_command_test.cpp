// The `dravik export` command run as a real program after a real run: the CSV
// files it writes, and its answers to a project that has not been run, to
// wrong arguments and to an output that would overwrite the run's own files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "shell/results_export.h"
#include "shell/run_results.h"
#include "tests/cli/run_files.h"
#include "tests/test_files.h"

namespace {

using dravik::test::readFile;
namespace fs = std::filesystem;

// The program path is worked out once and shared by every test.
const fs::path kProgram = dravik::test::programFile(DRAVIK_BIN_DIR, "dravik");

using Result = dravik::test::ProgramResult;

Result run(const std::string& arguments, const fs::path& dir)
{
    return dravik::test::runProgram(kProgram, arguments, dir);
}

// A copy of an example in its own folder, run with `dravik run`.
fs::path ranExample(const fs::path& dir, const std::string& example)
{
    fs::copy_file(fs::path(DRAVIK_EXAMPLES_DIR) / example, dir / example);
    // EXPECT rather than ASSERT: a failed run is reported but the test continues, and the later
    // checks on its files then fail with their own messages.
    EXPECT_EQ(0, run("run " + dravik::test::shellQuoted(example), dir).exitCode);
    return dir / example;
}

TEST(ExportCommand, WritesTheCapacityAndCurvesOfTheLastRun)
{
    const fs::path dir = dravik::test::scratchFolder("cli");
    const fs::path data = ranExample(dir, "si_clay_sand.dkd");
    const Result r = run("export si_clay_sand.dkd --out results.csv --curves curves.csv", dir);
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ("", r.err);

    // The files hold what the result model reads from the run's files.
    const dravik::RunResultsLoad load = dravik::ReadRunResults(dravik::RunFilesFor(data.string()));
    ASSERT_TRUE(load.results.has_value());
    EXPECT_EQ(dravik::CapacityCsv(*load.results), readFile(dir / "results.csv"));
    EXPECT_EQ(dravik::CurvesCsv(*load.results), readFile(dir / "curves.csv"));
    // From si_clay_sand.dko: the first row of the 0.9 m stem,
    // "2.7  1.7  34.1  408.1  442.2  170.1  149.7  253.34".
    const auto lines = dravik::test::splitLines(readFile(dir / "results.csv"));
    ASSERT_GT(lines.size(), 2u);
    // Each expected row keeps the \r of its CRLF ending.
    EXPECT_EQ("Diameter (m),Length (m),Volume (m3),QS (kN),QB (kN),QU (kN),QBD (kN),QDN (kN),QU/Volume (kN/m3)\r",
              lines[0]);
    // The row starts with the diameter at three decimals (0.900), followed by the report row's
    // eight numbers as the report printed them.
    EXPECT_EQ("0.900,2.7,1.7,34.1,408.1,442.2,170.1,149.7,253.34\r", lines[1]);

    // Standard output instead of a file.
    const Result toStdout = run("export si_clay_sand.dkd --out -", dir);
    EXPECT_EQ(0, toStdout.exitCode);
    // With "--out -", standard output must carry exactly the bytes the file got.
    EXPECT_EQ(readFile(dir / "results.csv"), toStdout.out);
}

TEST(ExportCommand, NoRunYetAndMissingFilesExitWith66)
{
    const fs::path dir = dravik::test::scratchFolder("cli");
    // The example is copied but never run, so job.dko does not exist and export must refuse with
    // 66 and name the command to run first.
    fs::copy_file(fs::path(DRAVIK_EXAMPLES_DIR) / "example.dkd", dir / "job.dkd");

    Result r = run("export job.dkd --out results.csv", dir);
    EXPECT_EQ(66, r.exitCode);
    EXPECT_EQ("dravik export: job.dkd has not been run yet (no report job.dko): run it first with `dravik run job.dkd`\n",
              r.err);
    EXPECT_FALSE(fs::exists(dir / "results.csv"));

    r = run("export missing.dkd --out results.csv", dir);
    EXPECT_EQ(66, r.exitCode);
    EXPECT_EQ("dravik export: the data file missing.dkd does not exist\n", r.err);
}

TEST(ExportCommand, WrongArgumentsAndOutputsOverTheRunsFilesAreRefused)
{
    const fs::path dir = dravik::test::scratchFolder("cli");
    ranExample(dir, "sand.dkd");
    const std::string report = readFile(dir / "sand.dko");
    struct Case {
        const char* arguments;
        const char* firstLine;
    };
    const Case cases[] = {
        {"export sand.dkd", "dravik export: expected --out FILE.csv"},
        {"export --out results.csv", "dravik export: expected a data file"},
        {"export sand.dkd --out", "dravik export: --out needs a file name"},
        {"export sand.dkd --out a.csv --curves -", "dravik export: --curves needs a file name"},
        {"export sand.dkd other.dkd --out a.csv", "dravik export: more than one data file"},
        {"export sand.dkd --out a.csv --zip", "dravik export: unknown option \"--zip\""},
        {"export sand.dkd --out sand.dko", "dravik export: the output sand.dko is a file of the run itself"},
        {"export sand.dkd --out a.csv --curves ./sand.dkd", "dravik export: the output ./sand.dkd is a file of the run itself"},
        {"export sand.dkd --out a.csv --curves a.csv", "dravik export: --out and --curves name the same file"},
    };
    for (const Case& c : cases) {
        const Result r = run(c.arguments, dir);
        EXPECT_EQ(64, r.exitCode) << c.arguments;
        // Only the first line is compared, since usage text may follow it.
        EXPECT_EQ(c.firstLine, r.err.substr(0, r.err.find('\n'))) << c.arguments;
    }
    // No refused case may touch the report or create a.csv, even when its other arguments were
    // valid.
    EXPECT_EQ(report, readFile(dir / "sand.dko"));
    EXPECT_FALSE(fs::exists(dir / "a.csv"));
}

TEST(ExportCommand, AnUnwritableFileExitsWith73)
{
    const fs::path dir = dravik::test::scratchFolder("cli");
    ranExample(dir, "sand.dkd");
    // "no-folder" does not exist, so creating the CSV fails with 73.
    const Result r = run("export sand.dkd --out no-folder/results.csv", dir);
    EXPECT_EQ(73, r.exitCode);
    EXPECT_EQ("dravik export: Cannot create file \"no-folder/results.csv\": No such file or directory\n", r.err);
}

TEST(ExportCommand, ARunWithoutACapacityTableExitsWith65)
{
    // A report that stopped before its first diameter: the run notes say why.
    const fs::path dir = dravik::test::scratchFolder("cli");
    fs::copy_file(fs::path(DRAVIK_EXAMPLES_DIR) / "sand.dkd", dir / "job.dkd");
    // A hand-written report with only a total-load line and no capacity table must give 65, and
    // the message points the user to the run notes in job.dkr.
    dravik::test::writeFile(dir / "job.dko", "     TOTAL LOAD =     500.0 TONS\n");
    const Result r = run("export job.dkd --out results.csv", dir);
    EXPECT_EQ(65, r.exitCode);
    EXPECT_EQ("dravik export: the report job.dko holds no capacity table: the run stopped before it; see job.dkr\n",
              r.err);
}

}  // namespace
