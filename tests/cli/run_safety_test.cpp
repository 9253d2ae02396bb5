// `dravik run` with awkward file names, shared folders, parallel runs, full
// disks and interrupts: nothing of the user's is lost, and what could not be
// done ends in a message and a non-zero exit.
#include "shell/folder_lock.h"

#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <array>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "tests/cli/run_files.h"

namespace fs = std::filesystem;

namespace {

using dravik::TFolderLock;
using dravik::test::eventually;
using dravik::test::exampleText;
using dravik::test::maskedRunFile;
using dravik::test::ProgramResult;
using dravik::test::readFile;
using dravik::test::runProgram;
using dravik::test::shellQuoted;
using dravik::test::writeFile;

const fs::path kProgram = dravik::test::programFile(DRAVIK_BIN_DIR, "dravik");

// A data file named in the folder of a run, the files around it, and what
// the run must do and leave.
struct FileNameCase {
    const char* what;
    std::string dataName;                       // the argument of dravik run
    std::map<std::string, std::string> before;  // files in the folder before the run
    std::map<std::string, std::string> links;   // links in the folder: name -> target
    std::vector<std::string> folders;           // folders in the way of the run's files
    int exitCode;
    std::string messageStart;                   // of standard error
    std::vector<std::string> absentAfter;
};

// Runs every case in a folder of its own: nothing that was there before may
// change, and the files the case names must not exist afterwards.
void expectNothingLost(const std::vector<FileNameCase>& cases)
{
    for (const FileNameCase& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path dir = dravik::test::scratchFolder("cli", "-" + std::to_string(&c - cases.data()));
        for (const auto& [name, bytes] : c.before)
            writeFile(dir / name, bytes);
        for (const auto& [name, target] : c.links)
            fs::create_symlink(dir / target, dir / name);
        for (const std::string& name : c.folders)
            fs::create_directories(dir / name);

        const ProgramResult run = runProgram(kProgram, "run " + shellQuoted(c.dataName), dir);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        EXPECT_EQ(run.err.substr(0, c.messageStart.size()), c.messageStart) << run.err;
        for (const auto& [name, bytes] : c.before)
            EXPECT_EQ(readFile(dir / name), bytes) << name << " changed";
        for (const std::string& name : c.absentAfter)
            EXPECT_FALSE(fs::exists(fs::symlink_status(dir / name))) << name << " exists";
        for (const auto& [name, target] : c.links)
            EXPECT_FALSE(fs::is_symlink(dir / name)) << name << " still a link";
    }
}

TEST(RunFileNames, NamesTheRunWouldOverwriteAndOutputsItCannotWriteLoseNothing)
{
    const std::string example = exampleText("example");
    expectNothingLost({
        {"data file named names.dat", "names.dat", {{"names.dat", example}}, {}, {}, 64,
         "dravik run: The data file cannot be named names.dat: the run writes its file list under that name.",
         {"names.dko", "names.dkp", "names.dkr", "TZDATA.DAT"}},
        {"data file named TZDATA.DAT", "TZDATA.DAT", {{"TZDATA.DAT", example}}, {}, {}, 64,
         "dravik run: The data file cannot be named TZDATA.DAT: the run writes its t-z curves under that name.",
         {"TZDATA.dko", "names.dat"}},
        {"data file named like its report", "p.dko", {{"p.dko", example}}, {}, {}, 64,
         "dravik run: The data file cannot be named p.dko: the run writes its report under that name.",
         {"p.dkp", "p.dkr", "names.dat"}},
        {"data file named like its plot data", "p.dkp", {{"p.dkp", example}}, {}, {}, 64,
         "dravik run: The data file cannot be named p.dkp", {"p.dko", "p.dkr", "names.dat"}},
        {"data file named like its run notes", "p.DKR", {{"p.DKR", example}}, {}, {}, 64,
         "dravik run: The data file cannot be named p.DKR", {"p.dko", "p.dkp", "names.dat"}},
        // An output the run cannot write: the engine gives up before it
        // empties any of the others.
        {"a folder in place of the plot data", "job.dkd", {{"job.dkd", example}, {"job.dko", "old report\n"}}, {},
         {"job.dkp"}, 9, "Dravik2012_DLL: cannot create ", {"job.dkr", "names.dat", "TZDATA.DAT"}},
        {"a folder in place of the run notes", "job.dkd",
         {{"job.dkd", example}, {"job.dko", "old report\n"}, {"job.dkp", "old plot\n"}}, {}, {"job.dkr"}, 9,
         "Dravik2012_DLL: cannot create ", {"names.dat", "TZDATA.DAT"}},
        // The t-z curves cannot be written: the run says so and fails.
        {"a folder in place of TZDATA.DAT", "job.dkd", {{"job.dkd", example}}, {}, {"TZDATA.DAT"}, 9,
         "Dravik2012_DLL: writing ", {"names.dat"}},
    });
}

TEST(RunFileNames, NamesTheFileListCannotCarryAreRefused)
{
#if defined(_WIN32)
    GTEST_SKIP() << "Windows file names hold no line break and lose a trailing blank";
#endif
    const std::string example = exampleText("example");
    const std::string lineBreakRefusal = "dravik run: The path of the data file holds a line break";
    const std::string blankRefusal = "dravik run: The name of the data file ends in a blank";
    expectNothingLost({
        // The lines of names.dat would shift: "7.dkd" would become the report.
        {"line break in the name", "pier\n7.dkd", {{"pier\n7.dkd", example}, {"7.dkd", "sibling\n"}}, {}, {}, 64,
         lineBreakRefusal, {"pier\n7.dko", "names.dat", "7.dko"}},
        // The engine would trim the blank and analyse the sibling.
        {"blank at the end of the name", "pier.dkd ", {{"pier.dkd ", example}, {"pier.dkd", "sibling\n"}}, {}, {}, 64,
         blankRefusal, {"pier.dko", "names.dat"}},
    });
}

TEST(RunFileNames, LinksPlantedUnderTheRunsFileNamesAreReplacedAndTheirTargetsKept)
{
    if (!dravik::test::symlinksAvailable())
        GTEST_SKIP() << dravik::test::kNoSymlinksReason;
    const std::string example = exampleText("example");
    expectNothingLost({
        {"links planted as names.dat and TZDATA.DAT", "job.dkd", {{"job.dkd", example}, {"victim", "precious\n"}},
         {{"names.dat", "victim"}, {"TZDATA.DAT", "victim"}}, {}, 0, "", {"names.dat", ".dravik-run.lock"}},
        {"link planted as the report", "job.dkd", {{"job.dkd", example}, {"victim", "precious\n"}},
         {{"job.dko", "victim"}}, {}, 0, "", {"names.dat"}},
    });
}

TEST(RunFolder, ASecondRunWaitsOrWithNoWaitGivesUp)
{
    const fs::path dir = dravik::test::scratchFolder("cli");
    writeFile(dir / "job.dkd", exampleText("example"));
    TFolderLock otherRun;
    ASSERT_EQ(otherRun.TryAcquire(dir.string()), TFolderLock::TAttempt::Acquired);

    const ProgramResult refused = runProgram(kProgram, "run --no-wait job.dkd", dir);
    EXPECT_EQ(refused.exitCode, 75);
    EXPECT_EQ(refused.err, "dravik run: another run is in progress in " + fs::canonical(dir).string() + "\n");
    EXPECT_EQ(refused.out, "");
    EXPECT_FALSE(fs::exists(dir / "names.dat"));
    EXPECT_FALSE(fs::exists(dir / "job.dko"));

    ProgramResult waited;
    std::thread waiting([&] { waited = runProgram(kProgram, "run job.dkd", dir, "", "-waiting"); });
    const bool saidSo = eventually([&] { return readFile(dir / ".stderr-waiting.txt").find("waiting") != std::string::npos; });
    EXPECT_FALSE(fs::exists(dir / "names.dat")) << "the waiting run wrote its file list";
    otherRun.Release();
    waiting.join();
    EXPECT_TRUE(saidSo);
    EXPECT_EQ(waited.exitCode, 0) << waited.err;
    EXPECT_EQ(waited.err, "dravik run: waiting for another run in " + fs::canonical(dir).string() + " to finish\n");
    EXPECT_TRUE(fs::exists(dir / "job.dko"));
    EXPECT_FALSE(fs::exists(dir / "names.dat"));
    EXPECT_EQ(fs::exists(dir / dravik::kRunLockFileName), dravik::kRunLockFileStays);
}

// Eight different data files run at once in one folder give the reports,
// plot data and run notes of eight runs made one after another.
TEST(RunFolder, EightParallelRunsInOneFolderMatchSerialRuns)
{
    const std::array<std::string, 8> stems = {"example", "clay",         "sand",        "shale",
                                              "gravel",  "si_clay_sand", "strong_rock", "layered_water_table"};
    const fs::path serial = dravik::test::scratchFolder("cli", "-serial");
    const fs::path shared = dravik::test::scratchFolder("cli", "-shared");
    std::map<std::string, int> serialExit;
    for (const std::string& stem : stems) {
        fs::create_directories(serial / stem);
        writeFile(serial / stem / (stem + ".dkd"), exampleText(stem));
        writeFile(shared / (stem + ".dkd"), exampleText(stem));
        serialExit[stem] = runProgram(kProgram, "run " + stem + ".dkd", serial / stem).exitCode;
    }

    // Eight programs started at once, one from each thread.
    std::vector<ProgramResult> together(stems.size());
    {
        std::vector<std::thread> runs;
        for (std::size_t k = 0; k < stems.size(); ++k)
            runs.emplace_back([&, k] {
                together[k] = runProgram(kProgram, "run " + stems[k] + ".dkd", shared, "", "-" + stems[k]);
            });
        for (std::thread& run : runs)
            run.join();
    }

    for (std::size_t k = 0; k < stems.size(); ++k) {
        const std::string& stem = stems[k];
        SCOPED_TRACE(stem);
        EXPECT_EQ(together[k].exitCode, serialExit[stem]) << together[k].err;
        EXPECT_FALSE(readFile(serial / stem / (stem + ".dko")).empty());
        for (const char* extension : {".dko", ".dkp", ".dkr"}) {
            const std::string name = stem + extension;
            const std::string alone = readFile(serial / stem / name);
            EXPECT_TRUE(maskedRunFile(readFile(shared / name)) == maskedRunFile(alone)) << name << " differs";
        }
    }
    EXPECT_FALSE(fs::exists(shared / "names.dat"));
    EXPECT_EQ(fs::exists(shared / dravik::kRunLockFileName), dravik::kRunLockFileStays);
}

// An interrupt in the middle of a run removes names.dat and the lock file.
TEST(RunFolder, AnInterruptedRunLeavesNoFileListOrLock)
{
#if defined(_WIN32)
    GTEST_SKIP() << "the run is interrupted through fork, a pipe and SIGTERM, which Windows does not have";
#else
    const fs::path dir = dravik::test::scratchFolder("cli");
    writeFile(dir / "job.dkd", exampleText("layered_water_table"));
    // The engine's console goes to a small pipe that nobody reads, so the run
    // stops in the middle of writing until it is interrupted.
    int console[2];
    ASSERT_EQ(::pipe(console), 0);
    ::fcntl(console[1], F_SETPIPE_SZ, 4096);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::dup2(console[1], STDERR_FILENO);
        ::close(console[0]);
        if (::chdir(dir.c_str()) == 0)
            ::execl(kProgram.c_str(), "dravik", "run", "--console", "job.dkd", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(console[1]);
    const bool running = eventually([&] { return fs::exists(dir / "names.dat"); });
    ::kill(child, SIGTERM);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(console[0]);
    ASSERT_TRUE(running) << "the run never wrote names.dat";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    EXPECT_FALSE(fs::exists(dir / "names.dat"));
    EXPECT_FALSE(fs::exists(dir / ".dravik-run.lock"));
    EXPECT_EQ(readFile(dir / "job.dkd"), exampleText("layered_water_table"));
#endif
}

// A small file system of its own, filled up by the test; skipped where the
// machine does not allow mounting one.
class FullDisk : public ::testing::Test {
protected:
    void SetUp() override
    {
#if defined(_WIN32)
        GTEST_SKIP() << "Windows has no small file system a test can mount and fill";
#else
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::path(DRAVIK_TEST_TMP_DIR) / "cli" / (std::string(info->name()) + "-tmpfs");
        ::umount(dir_.c_str());  // left mounted by a test run that was killed
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        if (::mount("dravik-test", dir_.c_str(), "tmpfs", 0, "size=256k") != 0)
            GTEST_SKIP() << "cannot mount a small tmpfs here (" << std::strerror(errno)
                         << "): the full-disk cases are not tried";
        mounted_ = true;
#endif
    }
    void TearDown() override
    {
#if !defined(_WIN32)
        if (mounted_)
            ::umount(dir_.c_str());
#endif
    }
    // Fills the file system up to `leftBytes` of free space.
    void fillUpTo(std::size_t leftBytes)
    {
        const auto space = fs::space(dir_);
        if (space.available > leftBytes)
            writeFile(dir_ / ("filler-" + std::to_string(++fillers_)), std::string(space.available - leftBytes, 'x'));
    }

    fs::path dir_;
    bool mounted_ = false;
    int fillers_ = 0;
};

TEST_F(FullDisk, RunAndPlotSayTheyCouldNotWriteAndKeepThePreviousImage)
{
    if (!DRAVIK_CLI_GRAPHS)
        GTEST_SKIP() << "the graph commands are built only with Qt";
    writeFile(dir_ / "job.dkd", exampleText("example"));
    // The outputs of the program go to files outside the full file system.
    const fs::path outside = dir_.parent_path();
    const std::string job = shellQuoted(dir_ / "job.dkd");
    ASSERT_EQ(runProgram(kProgram, "run " + job, outside, "", "-first").exitCode, 0);
    const std::string previousImage = readFile(dir_ / "job_combined.png");
    ASSERT_FALSE(previousImage.empty());

    fillUpTo(0);
    const ProgramResult plot = runProgram(
        kProgram, "plot " + job + " --graph total --out " + shellQuoted(dir_ / "job_combined.png") + " --ppi 300",
        outside, "", "-plot");
    EXPECT_EQ(plot.exitCode, 73);
    EXPECT_NE(plot.err.find("No space left on device"), std::string::npos) << plot.err;
    EXPECT_EQ(readFile(dir_ / "job_combined.png"), previousImage);

    fs::remove(dir_ / "job.dko");
    fs::remove(dir_ / "job.dkp");
    fs::remove(dir_ / "job.dkr");
    fs::remove(dir_ / "TZDATA.DAT");
    fillUpTo(8 * 1024);
    const ProgramResult run = runProgram(kProgram, "run " + job, outside, "", "-run");
    EXPECT_NE(run.exitCode, 0) << run.out;
    EXPECT_NE(run.err.find("No space left on device"), std::string::npos) << run.err;
    EXPECT_EQ(readFile(dir_ / "job_combined.png"), previousImage);
    EXPECT_FALSE(fs::exists(dir_ / "names.dat"));
    for (const auto& entry : fs::directory_iterator(dir_))
        EXPECT_EQ(entry.path().filename().string().find(".saving-"), std::string::npos) << entry.path();
}

TEST(RunOutput, AFullStandardOutputIsAFailure)
{
#if defined(_WIN32)
    GTEST_SKIP() << "Windows has no device that is always full to write standard output to";
#else
    const fs::path dir = dravik::test::scratchFolder("cli");
    writeFile(dir / "job.dkd", exampleText("example"));
    const std::string command = "cd " + shellQuoted(dir) + " && " + shellQuoted(kProgram)
                              + " run job.dkd >/dev/full 2>stderr.txt";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 74);
    EXPECT_EQ(readFile(dir / "stderr.txt"), "dravik: cannot write to standard output\n");
    EXPECT_TRUE(fs::exists(dir / "job.dko"));
#endif
}

} // namespace
