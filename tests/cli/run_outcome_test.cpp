// What `dravik run` says about the outcome of a run, and what it leaves
// beside the report of a run that did not complete.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/cli/run_files.h"
#include "tests/test_files.h"

namespace {

namespace fs = std::filesystem;
using dravik::test::ProgramResult;
using dravik::test::readFile;
using dravik::test::runProgram;
using dravik::test::splitLines;
using dravik::test::writeFile;

const fs::path kProgram = dravik::test::programFile(DRAVIK_BIN_DIR, "dravik");
// The two graphs beside each report are drawn by a build with Qt only.
constexpr bool kGraphsDrawn = DRAVIK_CLI_GRAPHS;

TEST(RunOutcome, AFailedRunSaysWhyOnStandardErrorAndLeavesNoGraphOfAnEarlierRun)
{
    const fs::path dir = dravik::test::scratchFolder("cli");
    const std::string example = readFile(fs::path(DRAVIK_EXAMPLES_DIR) / "example.dkd");
    writeFile(dir / "job.dkd", example);

    const ProgramResult completed = runProgram(kProgram, "run job.dkd", dir);
    ASSERT_EQ(0, completed.exitCode) << completed.err;
    EXPECT_EQ("Computations are completed.", splitLines(completed.out).at(0));
    EXPECT_EQ(fs::exists(dir / "job_combined.png"), kGraphsDrawn);
    EXPECT_EQ(fs::exists(dir / "job_settlement.png"), kGraphsDrawn);

    // A design load the 60 ft of sand cannot carry: the search ends without
    // a length (result 3), and says so.
    std::string heavy = example;
    heavy.replace(heavy.find("2 1 1 1 1 2"), 11, "1 1 1 1 1 2");
    heavy.replace(heavy.find("1 10 40 2.5 3"), 13, "1 10 100000 2.5 3");
    writeFile(dir / "job.dkd", heavy);
    const ProgramResult stopped = runProgram(kProgram, "run job.dkd", dir);
    EXPECT_EQ(3, stopped.exitCode);
    EXPECT_EQ((std::vector<std::string>{
                  "dravik run: The analysis stopped: the design load is not reached in the soil profile.",
                  "- NEED ANOTHER SOIL LAYER",
                  "The run notes (job.dkr) and the report say more."}),
              splitLines(stopped.err));
    EXPECT_EQ(std::string::npos, stopped.out.find("Computations are completed")) << stopped.out;
    EXPECT_FALSE(fs::exists(dir / "job_combined.png"));
    EXPECT_FALSE(fs::exists(dir / "job_settlement.png"));
    EXPECT_FALSE(fs::exists(dir / "TZDATA.DAT"));
    EXPECT_TRUE(fs::exists(dir / "job.dko"));

    // A run of many files names the reason in the file's line.
    writeFile(dir / "ok.dkd", example);
    const ProgramResult many = runProgram(kProgram, "run ok.dkd job.dkd --jobs 1 --no-graphs", dir);
    EXPECT_EQ(3, many.exitCode);
    const std::vector<std::string> lines = splitLines(many.out);
    ASSERT_EQ(2u, lines.size()) << many.out;
    EXPECT_EQ(0u, lines[0].find("ok.dkd: exit 0, Computations are completed. | Report: ")) << lines[0];
    EXPECT_EQ(0u, lines[1].find("job.dkd: exit 3, The analysis stopped: the design load is not reached in the soil "
                                "profile. | Report: "))
        << lines[1];
}

TEST(RunOutcome, AGraphThatCannotBeWrittenIsNamedAndTheOtherIsStillWritten)
{
    if (!kGraphsDrawn)
        GTEST_SKIP() << "the graphs are drawn only by a build with Qt";
    // A folder stands where one of the graphs goes: that graph is reported on
    // standard error, the other is written and listed, and the run ends with
    // the code for an output that could not be created.
    constexpr int kExitCannotCreate = 73;
    for (const auto& [blocked, written] : {std::pair{"job_combined.png", "job_settlement.png"},
                                           std::pair{"job_settlement.png", "job_combined.png"}}) {
        const fs::path dir = dravik::test::scratchFolder("cli", std::string("-") + blocked);
        writeFile(dir / "job.dkd", readFile(fs::path(DRAVIK_EXAMPLES_DIR) / "example.dkd"));
        fs::create_directories(dir / blocked / "inside");
        const ProgramResult run = runProgram(kProgram, "run job.dkd", dir);
        EXPECT_EQ(kExitCannotCreate, run.exitCode) << blocked;
        const std::string blockedPath = fs::weakly_canonical(dir / blocked).string();
        const std::string writtenPath = fs::weakly_canonical(dir / written).string();
        EXPECT_EQ((std::vector<std::string>{"dravik run: Cannot write the image file " + blockedPath +
                                            ": Is a directory."}),
                  splitLines(run.err));
        const std::vector<std::string> lines = splitLines(run.out);
        ASSERT_FALSE(lines.empty()) << blocked;
        EXPECT_EQ("Graph:     " + writtenPath, lines.back()) << run.out;
        EXPECT_EQ(std::string::npos, run.out.find(blockedPath)) << run.out;
        EXPECT_EQ(0u, readFile(dir / written).find("\x89PNG")) << written;
        EXPECT_TRUE(fs::is_directory(dir / blocked / "inside")) << blocked;
    }
}

} // namespace
