// `dravik run` of many data files: each file's run gives what a run of that
// file alone gives, one line per file says how it ended, options reach every
// run, and an interrupt of the command ends its runs without leftovers.
#include "shell/folder_lock.h"

#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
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
using dravik::test::splitLines;
using dravik::test::writeFile;

const fs::path kProgram = dravik::test::programFile(DRAVIK_BIN_DIR, "dravik");
// The two graphs beside each report are drawn by a build with Qt only.
constexpr bool kGraphsDrawn = DRAVIK_CLI_GRAPHS;

// The lines of a run of many files, by the data file each begins with.
std::map<std::string, std::string> linesByFile(const std::string& out)
{
    std::map<std::string, std::string> lines;
    for (const std::string& line : splitLines(out))
        lines[line.substr(0, line.find(": exit "))] = line;
    return lines;
}

// The line a run of many files prints for a file whose run completed, written
// from what the run of that file alone printed.
std::string completedLine(const std::string& given, const fs::path& data, int exitCode, const std::string& aloneOut,
                          bool graphs)
{
    const std::string base = fs::path(data).replace_extension().string();
    std::string line = given + ": exit " + std::to_string(exitCode) + ", " + splitLines(aloneOut).front()
                     + " | Report: " + base + ".dko | Run notes: " + base + ".dkr | Plot data: " + base + ".dkp";
    if (graphs && kGraphsDrawn)
        line += " | Graph: " + base + "_combined.png | Graph: " + base + "_settlement.png";
    return line;
}

#if !defined(_WIN32)
// The processes now running `dravik run FILE` for one of `files`.
int runsOf(const std::vector<fs::path>& files)
{
    int count = 0;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::vector<std::string> args = [&] {
            std::vector<std::string> split;
            const std::string text = readFile(entry.path() / "cmdline");
            for (std::size_t start = 0; start < text.size();) {
                const std::size_t end = text.find('\0', start);
                split.push_back(text.substr(start, end - start));
                start = end == std::string::npos ? text.size() : end + 1;
            }
            return split;
        }();
        if (args.size() == 3 && args[1] == "run"
            && std::find(files.begin(), files.end(), fs::path(args[2])) != files.end())
            ++count;
    }
    return count;
}

// The processes blocked on the advisory locks of `lockFiles` (their "->"
// lines in /proc/locks name the lock file's inode).
int waitersOn(const std::vector<fs::path>& lockFiles)
{
    std::vector<std::string> inodes;
    for (const fs::path& file : lockFiles) {
        struct stat info {};
        if (::stat(file.c_str(), &info) == 0)
            inodes.push_back(":" + std::to_string(info.st_ino) + " ");
    }
    int count = 0;
    for (const std::string& line : splitLines(readFile("/proc/locks")))
        if (line.find("->") != std::string::npos)
            for (const std::string& inode : inodes)
                count += line.find(inode) != std::string::npos ? 1 : 0;
    return count;
}
#endif

} // namespace

// Five examples in two folders and a file that does not exist, two at a time:
// every run's report, run notes and plot data are those of the file run alone;
// the exit status is the worst; no run waited for another run of the command.
TEST(RunMany, EachFileGetsTheRunItWouldGetAloneAndOneLine)
{
    const fs::path dir = dravik::test::scratchFolder("cli");
    const fs::path alone = dravik::test::scratchFolder("cli", "-alone");
    const std::vector<std::pair<std::string, std::string>> runs = {
        {"north", "example"}, {"north", "clay"}, {"north", "sand"}, {"south", "shale"}, {"south", "si_clay_sand"}};
    std::string arguments = "run";
    std::map<std::string, ProgramResult> aloneRuns;
    for (const auto& [folder, stem] : runs) {
        fs::create_directories(dir / folder);
        fs::create_directories(alone / stem);
        writeFile(dir / folder / (stem + ".dkd"), exampleText(stem));
        writeFile(alone / stem / (stem + ".dkd"), exampleText(stem));
        aloneRuns[stem] = runProgram(kProgram, "run " + stem + ".dkd", alone / stem);
        arguments += " " + folder + "/" + stem + ".dkd";
    }
    // A file with a value the analysis cannot use: its run refuses it.
    std::vector<std::string> badLines = splitLines(exampleText("example"));
    badLines[3] = "3 -6 0 0 5 1 4000000\r";
    writeFile(dir / "south" / "bad.dkd", dravik::test::joinLines(badLines));
    arguments += " south/bad.dkd missing.dkd --jobs 2";

    const ProgramResult many = runProgram(kProgram, arguments, dir);

    int worst = 66;  // missing.dkd
    std::map<std::string, std::string> expected;
    for (const auto& [folder, stem] : runs) {
        const ProgramResult& single = aloneRuns[stem];
        worst = std::max(worst, single.exitCode);
        const std::string given = folder + "/" + stem + ".dkd";
        expected[given] =
            completedLine(given, fs::canonical(dir / given), single.exitCode, single.out, true);
    }
    expected["missing.dkd"] = "missing.dkd: exit 66, cannot find the data file missing.dkd";
    expected["south/bad.dkd"] =
        "south/bad.dkd: exit 65, south/bad.dkd has values the analysis cannot use; it was not run";
    EXPECT_EQ(many.exitCode, worst);
    const std::map<std::string, std::string> lines = linesByFile(many.out);
    EXPECT_EQ(lines, expected) << many.out;
    EXPECT_EQ(splitLines(many.out).size(), expected.size()) << many.out;
    // Runs of one folder never overlap, so none waited; the message of the
    // missing file is in its line and not said again.
    EXPECT_EQ(many.err.find("waiting"), std::string::npos) << many.err;
    EXPECT_EQ(many.err.find("cannot find"), std::string::npos) << many.err;
    // What the refused run listed follows under its name.
    EXPECT_NE(many.err.find("south/bad.dkd: Error: Maximum Shaft Diameter, B = -6 ft"), std::string::npos)
        << many.err;

    for (const auto& [folder, stem] : runs) {
        SCOPED_TRACE(stem);
        for (const char* extension : {".dko", ".dkp", ".dkr"}) {
            const std::string name = stem + extension;
            const std::string single = readFile(alone / stem / name);
            EXPECT_FALSE(single.empty());
            EXPECT_TRUE(maskedRunFile(readFile(dir / folder / name)) == maskedRunFile(single)) << name << " differs";
        }
        for (const char* graph : {"_combined.png", "_settlement.png"})
            EXPECT_EQ(fs::exists(dir / folder / (stem + graph)), kGraphsDrawn) << graph;
    }
    for (const char* folder : {"north", "south"}) {
        EXPECT_FALSE(fs::exists(dir / folder / "names.dat"));
        EXPECT_EQ(fs::exists(dir / folder / dravik::kRunLockFileName), dravik::kRunLockFileStays);
    }
}

// The options of a run reach every file's run: --no-graphs draws none, and
// --no-wait gives up on a folder that another program holds while the other
// folder's file runs.
TEST(RunMany, OptionsReachEveryRun)
{
    const struct {
        const char* options;
        bool holdFolder;
        int heldExit;
        bool graphs;
    } cases[] = {
        {"--no-graphs", false, 0, false},
        {"--no-wait --jobs 1", true, 75, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        const fs::path dir = dravik::test::scratchFolder("cli", c.holdFolder ? "-held" : "-free");
        fs::create_directories(dir / "a");
        fs::create_directories(dir / "b");
        writeFile(dir / "a" / "example.dkd", exampleText("example"));
        writeFile(dir / "b" / "clay.dkd", exampleText("clay"));
        const ProgramResult clayAlone = [&] {
            const fs::path alone = dravik::test::scratchFolder("cli", "-alone");
            writeFile(alone / "clay.dkd", exampleText("clay"));
            return runProgram(kProgram, "run --no-graphs clay.dkd", alone);
        }();
        TFolderLock otherProgram;
        if (c.holdFolder) {
            ASSERT_EQ(otherProgram.TryAcquire((dir / "a").string()), TFolderLock::TAttempt::Acquired);
        }

        const ProgramResult many = runProgram(kProgram, std::string("run a/example.dkd b/clay.dkd ") + c.options, dir);

        const std::map<std::string, std::string> lines = linesByFile(many.out);
        ASSERT_EQ(lines.size(), 2u) << many.out;
        EXPECT_EQ(lines.at("b/clay.dkd"), completedLine("b/clay.dkd", fs::canonical(dir / "b" / "clay.dkd"),
                                                        clayAlone.exitCode, clayAlone.out, c.graphs));
        if (c.holdFolder) {
            EXPECT_EQ(lines.at("a/example.dkd"), "a/example.dkd: exit 75, another run is in progress in "
                                                     + fs::canonical(dir / "a").string());
            EXPECT_FALSE(fs::exists(dir / "a" / "example.dko"));
        }
        EXPECT_EQ(many.exitCode, std::max(c.heldExit, clayAlone.exitCode));
        EXPECT_EQ(fs::exists(dir / "b" / "clay_combined.png"), c.graphs && kGraphsDrawn);
    }
}

// SIGTERM to the command while its runs wait for their folders: the runs end
// with it, and none runs later when the folders come free.
TEST(RunMany, AnInterruptEndsEveryRun)
{
#if defined(_WIN32)
    GTEST_SKIP() << "the command is interrupted through fork and SIGTERM, and its runs found in /proc, which Windows "
                    "does not have";
#else
    const fs::path dir = dravik::test::scratchFolder("cli");
    std::vector<fs::path> files;
    std::vector<fs::path> lockFiles;
    std::vector<TFolderLock> otherPrograms(2);
    for (int k = 0; k < 2; ++k) {
        const fs::path folder = dir / ("f" + std::to_string(k));
        fs::create_directories(folder);
        files.push_back(folder / "example.dkd");
        writeFile(files.back(), exampleText("example"));
        ASSERT_EQ(otherPrograms[k].TryAcquire(folder.string()), TFolderLock::TAttempt::Acquired);
        lockFiles.push_back(otherPrograms[k].LockPath());
    }
    const pid_t command = ::fork();
    ASSERT_GE(command, 0);
    if (command == 0) {
        ::execl(kProgram.c_str(), "dravik", "run", files[0].c_str(), files[1].c_str(), "--jobs", "2",
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    const bool bothWaiting = eventually([&] { return waitersOn(lockFiles) == 2; });
    ::kill(command, SIGTERM);
    int status = 0;
    ::waitpid(command, &status, 0);
    ASSERT_TRUE(bothWaiting) << "the runs never started";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    EXPECT_TRUE(eventually([&] { return runsOf(files) == 0; })) << "a run outlived the command";
    for (TFolderLock& lock : otherPrograms)
        lock.Release();
    for (const fs::path& file : files) {
        EXPECT_FALSE(fs::exists(fs::path(file).replace_extension(".dko")));
        EXPECT_FALSE(fs::exists(file.parent_path() / "names.dat"));
    }
#endif
}
