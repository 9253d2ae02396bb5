// The `dravik run` command and the engine library, run as real programs.
#include "shell/dynamic_library.h"
#include "shell/engine_run.h"

#include <gtest/gtest.h>

#include <cstdint>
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

using dravik::test::maskedRunFile;
using dravik::test::ProgramResult;
using dravik::test::readFile;
using dravik::test::runProgram;
using dravik::test::splitLines;

const fs::path kBinDir = DRAVIK_BIN_DIR;
const fs::path kProgram = dravik::test::programFile(kBinDir, "dravik");
// The engine library is looked for in the build's program folder. Its file name comes from the
// shell's own constant, so the test names the same file the program loads.
const fs::path kEngine = kBinDir / dravik::kEngineLibraryFileName;

fs::path scratchFolder(const std::string& suffix = "")
{
    return dravik::test::scratchFolder("cli", suffix);
}

// A folder or file as the program names it when it found it from its own
// file: absolute and in normal form (on Windows with the drive and "\").
std::string asTheProgramNamesIt(const fs::path& path)
{
    // lexically_normal removes "." and ".." without reading the disk, so a folder that does not
    // exist, such as bin/manual beside a bare copy, still gets the same text the program prints.
    return fs::absolute(path).lexically_normal().string();
}

fs::path copyExample(const std::string& name, const fs::path& dir)
{
    dravik::test::copyFileOver(fs::path(DRAVIK_EXAMPLES_DIR) / name, dir / name);
    return dir / name;
}

using dravik::test::WorkingDirectory;

using Entry = std::int32_t (*)(std::int32_t);

void writeNamesFile(const fs::path& dir, const fs::path& data, const std::string& line2 = "0")
{
    std::ofstream names(dir / "names.dat", std::ios::binary);
    names << "2012.7.13\r\n" << line2 << "\r\n" << data.string() << "\r\n"
          << fs::path(data).replace_extension(".dko").string() << "\r\n"
          << fs::path(data).replace_extension(".dkp").string() << "\r\n"
          << fs::path(data).replace_extension(".dkr").string() << "\r\n";
}

} // namespace

TEST(RunCommand, ExampleReportStartsWithHeadingFileSectionDateAndEcho)
{
    const fs::path dir = scratchFolder();
    copyExample("example.dkd", dir);
    // Only a normal end is required here, not a particular exit code; the test is about the head
    // of the report.
    const ProgramResult run = runProgram(kProgram, "run example.dkd", dir);
    ASSERT_NE(run.exitCode, -1);

    const auto expected = splitLines(readFile(fs::path(DRAVIK_SOURCE_DIR) / "tests/cli/golden/example_report_head.txt"));
    const std::string report = readFile(dir / "example.dko");
    // Masking replaces the folder line and the date/time line with fixed tokens, so the golden
    // head matches from any scratch folder at any time.
    const auto actual = splitLines(maskedRunFile(report));
    ASSERT_GE(splitLines(report).size(), 9u) << report;
    // The folder as the system writes it, with its own separator at the end.
    EXPECT_EQ(splitLines(report)[8], "     Path to file locations      : " + (fs::canonical(dir) / "").string());
    // The report may be longer than the golden file; only its first lines are compared.
    ASSERT_GE(actual.size(), expected.size()) << readFile(dir / "example.dko");
    for (std::size_t k = 0; k < expected.size(); ++k)
        EXPECT_EQ(actual[k], expected[k]) << "report line " << k + 1;
}

TEST(RunCommand, ReportsTheOutcomeRemovesNamesFileAndPrintsThePaths)
{
    // Run from another directory with a relative path: the files of the run
    // are made beside the data file.
    const fs::path dir = scratchFolder();
    fs::create_directories(dir / "pier");
    copyExample("si_clay_sand.dkd", dir / "pier");
    const ProgramResult run = runProgram(kProgram, "run pier/si_clay_sand.dkd", dir);
    ASSERT_EQ(run.exitCode, 0) << run.err;

    // The program prints absolute paths with links resolved, so the expected text is built from
    // the canonical folder.
    const fs::path base = fs::canonical(dir / "pier") / "si_clay_sand";
    // The two graphs beside the report are drawn by a build with Qt only.
    const std::vector<std::string> graphs = DRAVIK_CLI_GRAPHS
        ? std::vector<std::string>{"_combined.png", "_settlement.png"} : std::vector<std::string>{};
    // Without Qt graphs this stays empty and the expected output ends with the plot-data line.
    std::string graphLines;
    for (const std::string& graph : graphs)
        graphLines += "Graph:     " + base.string() + graph + "\n";
    EXPECT_EQ(run.out, std::string("Computations are completed.\n")
                  + "Please, check output file for results or error messages.\n"
                  + "Report:    " + base.string() + ".dko\n"
                  + "Run notes: " + base.string() + ".dkr\n"
                  + "Plot data: " + base.string() + ".dkp\n"
                  + graphLines);
    // The engine is driven through a names file in the data file's folder; a finished run must not
    // leave it there.
    EXPECT_FALSE(fs::exists(dir / "pier" / "names.dat"));
    for (const char* extension : {".dko", ".dkr", ".dkp"})
        EXPECT_TRUE(fs::exists(base.string() + extension)) << extension;
    for (const std::string& graph : graphs)
        EXPECT_TRUE(fs::exists(base.string() + graph)) << graph;
    EXPECT_EQ(run.err, "");  // the engine's console is dropped unless asked for
}

TEST(RunCommand, ConsoleFlagShowsTheEngineConsoleOnStandardError)
{
    const fs::path dir = scratchFolder();
    copyExample("example.dkd", dir);
    for (const char* how : {"flag", "environment"}) {
        const bool flag = std::string(how) == "flag";
        // The environment case passes DRAVIK_CONSOLE=1 through runProgram, which puts the setting
        // in front of the program on the command line.
        const ProgramResult run = runProgram(kProgram, flag ? "run example.dkd --console" : "run example.dkd",
                                             dir, flag ? "" : "DRAVIK_CONSOLE=1");
        // rfind with a start of 0 only matches at position 0, so this checks that standard error
        // begins with the engine's banner and project title.
        EXPECT_EQ(run.err.rfind(" VERTICALLY LOADED DRILLED SHAFT ANALYSIS PROGRAM DRAVIK\n\n\n"
                                "     Example project", 0), 0u) << how << ": " << run.err;
    }
}

TEST(RunCommand, MissingEngineLibraryIsReportedWithoutARun)
{
    const fs::path dir = scratchFolder();
    fs::create_directories(dir / "bin");
    // Only the program is copied, not the engine library, so the copy cannot load its engine. It
    // must fail before writing the names file or any output.
    fs::copy_file(kProgram, dir / "bin" / kProgram.filename());
    copyExample("example.dkd", dir);
    const ProgramResult run = runProgram(dir / "bin" / kProgram.filename(), "run example.dkd", dir);
    EXPECT_EQ(run.exitCode, 69);
    EXPECT_EQ(run.err.substr(0, run.err.find('\n')), "Attempt to initialize DLL failed") << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(fs::exists(dir / "names.dat"));
    EXPECT_FALSE(fs::exists(dir / "example.dko"));
}

TEST(RunCommand, HelpAndWrongArguments)
{
    const fs::path dir = scratchFolder();
    // inOut and inErr are substrings looked for in the outputs. An empty string is found at
    // position 0 of any text, so "" puts no condition on that stream.
    const struct {
        const char* arguments;
        int exitCode;
        const char* inOut;
        const char* inErr;
    } cases[] = {
        {"--help", 0, "  run FILE.dkd... [--jobs N]", ""},
        {"help run", 0, "Usage: dravik run FILE.dkd [--console]", ""},
        {"run --help", 0, "Usage: dravik run FILE.dkd [--console]", ""},
        {"", 64, "", "Usage: dravik COMMAND"},
        {"frobnicate", 64, "", "dravik: unknown command \"frobnicate\""},
        {"run", 64, "", "Usage: dravik run FILE.dkd"},
        {"run a.dkd b.dkd --jobs 0", 64, "", "dravik run: --jobs takes a whole number from 1 to 64"},
        {"run a.dkd b.dkd --jobs 65", 64, "", "dravik run: --jobs takes a whole number from 1 to 64"},
        {"run a.dkd b.dkd --jobs", 64, "", "dravik run: --jobs takes a whole number from 1 to 64"},
        {"run --fast a.dkd", 64, "", "dravik run: unknown option --fast"},
        {"run absent.dkd", 66, "", "dravik run: cannot find the data file absent.dkd"},
    };
    for (const auto& c : cases) {
        const ProgramResult run = runProgram(kProgram, c.arguments, dir);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments;
        EXPECT_NE(run.out.find(c.inOut), std::string::npos) << c.arguments << ": " << run.out;
        EXPECT_NE(run.err.find(c.inErr), std::string::npos) << c.arguments << ": " << run.err;
    }
    // None of the rejected command lines may get as far as writing a names file.
    EXPECT_FALSE(fs::exists(dir / "names.dat"));
}

TEST(RunCommand, HelpSaysWhereTheUsersManualIs)
{
    const fs::path dir = scratchFolder();
    const ProgramResult installed = runProgram(kProgram, "--help", dir);
    ASSERT_EQ(installed.exitCode, 0);
    const fs::path manual = kBinDir / "manual" / "index.html";
    // Without the manual beside the build's program, the next check would fail for the wrong
    // reason.
    ASSERT_TRUE(fs::exists(manual)) << "the build writes the manual beside the programs";
    EXPECT_NE(installed.out.find("The user's manual (every input, the methods, the output files, the command\n"
                                 "line and its exit codes): " + asTheProgramNamesIt(manual) + "\n"),
              std::string::npos)
        << installed.out;

    // A copy of the program without the manual beside it says where it looked.
    fs::create_directories(dir / "bin");
    const fs::path copy = dir / "bin" / kProgram.filename();
    // overwrite_existing lets the copy succeed even if an earlier run left the file in place.
    fs::copy_file(kProgram, copy, fs::copy_options::overwrite_existing);
    const ProgramResult bare = runProgram(copy, "--help", dir);
    ASSERT_EQ(bare.exitCode, 0);
    // The bare copy lists two places in this order: bin/manual beside itself, then
    // share/dravik/manual under the folder above bin.
    EXPECT_NE(bare.out.find("The user's manual is not installed with this copy; it is looked for in:\n  " +
                            asTheProgramNamesIt(dir / "bin" / "manual") + "\n  " +
                            asTheProgramNamesIt(dir / "share" / "dravik" / "manual") + "\n"),
              std::string::npos)
        << bare.out;
}

// ---------------------------------------------------------------------------
// The engine's exported entry
// ---------------------------------------------------------------------------

TEST(EngineEntry, BothNamesAreExportedAndOnlyCode13Runs)
{
    TDynamicLibrary library;
    library.SetPath(kEngine.string());
    library.Open();
    ASSERT_TRUE(library.IsOpen()) << library.LastError();
    // Both spellings of the entry are looked up. The engine exports the name with and without a
    // leading underscore, and both must resolve to a function.
    const auto plain = reinterpret_cast<Entry>(library.GetProc("IDRAVIK"));
    const auto underscored = reinterpret_cast<Entry>(library.GetProc("_IDRAVIK"));
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(underscored, nullptr);

    const fs::path dir = scratchFolder();
    const fs::path data = copyExample("example.dkd", dir);
    // A valid names file is written first, so a refused call shows that the call code alone
    // decides, not a missing file.
    writeNamesFile(dir, data);
    WorkingDirectory cwd(dir);
    for (Entry entry : {plain, underscored}) {
        // The neighbours of 13 and its negative each return 1 and leave no output file. Each pass
        // checks all three output extensions.
        for (std::int32_t code : {0, 12, 14, -13}) {
            EXPECT_EQ(entry(code), 1) << "call code " << code;
            for (const char* extension : {".dko", ".dkp", ".dkr"})
                EXPECT_FALSE(fs::exists(fs::path(data).replace_extension(extension)))
                    << "call code " << code << " made a " << extension << " file";
        }
    }
    // Only code 13 starts a run. It returns something other than 1 and writes the report beside
    // the data file.
    EXPECT_NE(underscored(13), 1);
    EXPECT_TRUE(fs::exists(fs::path(data).replace_extension(".dko")));
}

TEST(EngineEntry, UnreadableNamesFileReturnsFiveAndWritesNothing)
{
    TDynamicLibrary library;
    library.SetPath(kEngine.string());
    library.Open();
    const auto entry = reinterpret_cast<Entry>(library.GetProc("_IDRAVIK"));
    ASSERT_NE(entry, nullptr);

    const fs::path dir = scratchFolder();
    const fs::path data = copyExample("example.dkd", dir);
    WorkingDirectory cwd(dir);
    // With dir as the working directory and no names.dat there, the entry returns 5.
    EXPECT_EQ(entry(13), 5) << "no names.dat";
    writeNamesFile(dir, data, "two");
    EXPECT_EQ(entry(13), 5) << "line 2 not an integer";
    EXPECT_FALSE(fs::exists(fs::path(data).replace_extension(".dko")));
    EXPECT_FALSE(fs::exists(fs::path(data).replace_extension(".dkr")));
}

TEST(EngineEntry, TwoRunsInOneProcessMatchTwoProcesses)
{
    const fs::path dirA = scratchFolder("-a");
    const fs::path dirB = scratchFolder("-b");
    const fs::path a = copyExample("example.dkd", dirA);
    const fs::path b = copyExample("layered_water_table.dkd", dirB);

    // Joins the masked report, the plot data and the run notes with form feeds, so one string
    // comparison covers all three files.
    auto outputs = [](const fs::path& data) {
        return maskedRunFile(readFile(fs::path(data).replace_extension(".dko"))) + "\f"
            + readFile(fs::path(data).replace_extension(".dkp")) + "\f"
            + readFile(fs::path(data).replace_extension(".dkr"));
    };
    // The reference outputs come from separate processes before the library is loaded. The
    // in-process runs then rewrite the same files.
    const int processA = runProgram(kProgram, "run example.dkd", dirA).exitCode;
    const int processB = runProgram(kProgram, "run layered_water_table.dkd", dirB).exitCode;
    const std::string filesA = outputs(a);
    const std::string filesB = outputs(b);

    TDynamicLibrary library;
    library.SetPath(kEngine.string());
    library.Open();
    const auto entry = reinterpret_cast<Entry>(library.GetProc("_IDRAVIK"));
    ASSERT_NE(entry, nullptr);
    {
        WorkingDirectory cwd(dirA);
        writeNamesFile(dirA, a);
        // The entry's return value must equal the exit code of the program that ran the same
        // project.
        EXPECT_EQ(entry(13), processA);
    }
    {
        WorkingDirectory cwd(dirB);
        writeNamesFile(dirB, b);
        // The second run in the same loaded library uses a different example. Anything left over
        // from the first run would change its files.
        EXPECT_EQ(entry(13), processB);
    }
    // Both file sets must match the separate-process runs exactly, apart from the masked folder
    // and date/time lines.
    EXPECT_EQ(outputs(a), filesA);
    EXPECT_EQ(outputs(b), filesB);
}
