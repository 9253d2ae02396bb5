/*
 * Tests for runAnalysis and its helpers versionField and splitPath. A run reads a .dkd data file
 * and writes a report, a plot file and a runtime-notes file at paths set in RunFiles, plus
 * TZDATA.DAT beside the data file. Each test copies an example into a scratch folder and runs with
 * a fixed clock, so the date line is reproducible. It then reads the written files back and
 * compares them line by line or by search. The tests cover the heading layout, path splitting,
 * replacement of old outputs, concurrent runs, long paths, failure return codes, the console echo,
 * independence from the caller's locale, and which runs leave TZDATA.DAT.
 */
#include "tests/comma_locale.h"
#include "engine/run.h"

#include "engine_test_files.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>
#include <thread>

using namespace dravik::engine;
using namespace dravik::engine::test;
namespace fs = std::filesystem;

namespace {

// 5 March 2012, 09:07:03: the date line of the heading reads
// "Date:  March 05, 2012     Time:  09:07:03".
LocalDateTime fixedClock()
{
    // Fields run year, month, day, hour, minute, second.
    return LocalDateTime{2012, 3, 5, 9, 7, 3};
}

// Every output path is the data path with its extension replaced. TZDATA.DAT always sits in the
// data file's folder, so runs in one folder share it. The default version text fills 9 of the 12
// heading characters.
RunFiles filesFor(const fs::path& dataPath, const std::string& version = "2012.7.13")
{
    RunFiles files;
    files.versionText = version;
    files.dataPath = dataPath.string();
    files.reportPath = fs::path(dataPath).replace_extension(".dko").string();
    files.plotPath = fs::path(dataPath).replace_extension(".dkp").string();
    files.notesPath = fs::path(dataPath).replace_extension(".dkr").string();
    files.tzDataPath = (dataPath.parent_path() / "TZDATA.DAT").string();
    return files;
}

fs::path copyExample(const std::string& name, const fs::path& dir, const std::string& as = "")
{
    // Renaming the copy lets a test choose the name and extension the report prints.
    const fs::path target = dir / (as.empty() ? name : as);
    dravik::test::copyFileOver(fs::path(DRAVIK_EXAMPLES_DIR) / name, target);
    return target;
}

// Rule lines are 5 blanks plus 73 characters, 78 in all.
const std::string kEquals = std::string(5, ' ') + std::string(73, '=');
const std::string kDashes = std::string(5, ' ') + std::string(73, '-');

} // namespace

TEST(RunControl, ReportStartsWithHeadingFileSectionAndDate)
{
    const fs::path dir = scratchFolder();
    const fs::path data = copyExample("example.dkd", dir, "proj.dkd");
    runAnalysis(filesFor(data), nullptr, fixedClock);

    // The last line is the project title from the data file, padded after the 5 blanks to 72
    // characters (15 + 57).
    const std::vector<std::string> expected = {
        kEquals,
        "",
        std::string(20, ' ') + "  DRAVIK for Windows, Version 2012.7.13   ",
        "",
        std::string(20, ' ') + "VERTICALLY LOADED DRILLED SHAFT ANALYSIS",
        "",
        kEquals,
        "",
        "     Path to file locations      : " + (dir / "").string(),  // with its separator
        "     Name of input data file     : proj.dkd",
        "     Name of output file         : proj.dko",
        "     Name of plot output file    : proj.dkp",
        "     Name of runtime file        : proj.dkr",
        "",
        "",
        kDashes,
        std::string(26, ' ') + "Time and Date of Analysis",
        kDashes,
        "",
        "               Date:  March 05, 2012     Time:  09:07:03",
        "",
        "     Example project" + std::string(72 - 15, ' '),
    };
    const auto lines = splitLines(readFile(fs::path(data).replace_extension(".dko")));
    // Only the opening lines are fixed here, so the report may go on past them.
    ASSERT_GE(lines.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k)
        EXPECT_EQ(lines[k], expected[k]) << "report line " << k + 1;
}

TEST(RunControl, DateLineUsesMonthNamesAndLeadingZeros)
{
    const fs::path dir = scratchFolder();
    const fs::path data = copyExample("example.dkd", dir);
    runAnalysis(filesFor(data), nullptr, [] { return LocalDateTime{2013, 12, 31, 23, 59, 0}; });
    const auto lines = splitLines(readFile(fs::path(data).replace_extension(".dko")));
    ASSERT_GE(lines.size(), 20u);
    // The 20th line holds the month in full, a two-digit day, and hours, minutes and seconds each
    // with two digits.
    EXPECT_EQ(lines[19], "               Date:  December 31, 2013     Time:  23:59:00");
}

TEST(RunControl, VersionTextIsCutOrPaddedToTwelveCharacters)
{
    // versionField cuts the text to 12 characters or pads it with blanks; an empty version becomes
    // 12 blanks.
    const struct {
        const char* given;
        const char* printed;
    } cases[] = {
        {"2012.7.13", "2012.7.13   "},
        {"2012.7.13-beta.4", "2012.7.13-be"},
        {"123456789012", "123456789012"},
        {"", "            "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(versionField(c.given), c.printed) << "version \"" << c.given << "\"";

    const fs::path dir = scratchFolder();
    const fs::path data = copyExample("example.dkd", dir);
    runAnalysis(filesFor(data, "2012.7.13-beta.4"), nullptr, fixedClock);
    const auto lines = splitLines(readFile(fs::path(data).replace_extension(".dko")));
    ASSERT_GE(lines.size(), 3u);
    // The cut version ends the heading line directly, with no padding left.
    EXPECT_EQ(lines[2], std::string(20, ' ') + "  DRAVIK for Windows, Version 2012.7.13-be");
}

TEST(RunControl, PathsSplitIntoDirectoryNameAndExtension)
{
    // For these paths the drive is always empty. The extension keeps its dot and is cut to 5
    // characters, a name without a dot has no extension, and trailing blanks are dropped even when
    // they come before the dot.
    const struct {
        const char* path;
        const char* directory;
        const char* name;
        const char* extension;
    } cases[] = {
        {"/home/eng/pier/B2.dkd", "/home/eng/pier/", "B2", ".dkd"},
        {"/home/eng/pier/B2.dkdata", "/home/eng/pier/", "B2", ".dkda"},  // cut to 5 with the dot
        {"/home/eng/pier.v2/B2", "/home/eng/pier.v2/", "B2", ""},        // a dot in a folder only
        {"/home/eng/B2.rev.3.dkd", "/home/eng/", "B2.rev.3", ".dkd"},    // the last dot starts it
        {"B2.dkd", "", "B2", ".dkd"},
        {"/home/eng/B2 .dkd  ", "/home/eng/", "B2", ".dkd"},             // trailing blanks removed
    };
    for (const auto& c : cases) {
        const PathParts parts = splitPath(c.path);
        EXPECT_EQ(parts.drive, "") << c.path;
        EXPECT_EQ(parts.directory, c.directory) << c.path;
        EXPECT_EQ(parts.name, c.name) << c.path;
        EXPECT_EQ(parts.extension, c.extension) << c.path;
    }
}

TEST(RunControl, WindowsPathsSplitAtEitherSeparatorAfterTheDrive)
{
    // On Windows "\\" and "/" both separate folders and a path may begin with
    // a drive letter; elsewhere the backslash and the colon are ordinary
    // characters of a file name.
    const bool windows = fs::path::preferred_separator == '\\';
    struct Split {
        const char* drive;
        const char* directory;
        const char* name;
        const char* extension;
    };
    const struct {
        const char* path;
        Split onWindows;
        Split elsewhere;
    } cases[] = {
        {"C:\\Users\\eng\\pier\\B2.dkd", {"C:", "\\Users\\eng\\pier\\", "B2", ".dkd"},
         {"", "", "C:\\Users\\eng\\pier\\B2", ".dkd"}},
        {"Z:/work/pier\\B2.dkd", {"Z:", "/work/pier\\", "B2", ".dkd"}, {"", "Z:/work/", "pier\\B2", ".dkd"}},
        {"d:B2.dkd", {"d:", "", "B2", ".dkd"}, {"", "", "d:B2", ".dkd"}},
        {"\\\\server\\share\\B2.dkd", {"", "\\\\server\\share\\", "B2", ".dkd"},
         {"", "", "\\\\server\\share\\B2", ".dkd"}},
        {"C:\\pier.v2\\B2", {"C:", "\\pier.v2\\", "B2", ""}, {"", "", "C:\\pier", ".v2\\B"}},
    };
    for (const auto& c : cases) {
        // Off Windows only "/" separates, so the last case has no directory at all. Its last dot,
        // inside "pier.v2", starts an extension cut to 5 characters (".v2\\B"), and "C:\\pier" is
        // left as the name.
        const Split& expected = windows ? c.onWindows : c.elsewhere;
        const PathParts parts = splitPath(c.path);
        EXPECT_EQ(parts.drive, expected.drive) << c.path;
        EXPECT_EQ(parts.directory, expected.directory) << c.path;
        EXPECT_EQ(parts.name, expected.name) << c.path;
        EXPECT_EQ(parts.extension, expected.extension) << c.path;
    }
}

TEST(RunControl, LongExtensionIsCutToFiveCharactersInTheFileSection)
{
    const fs::path dir = scratchFolder();
    const fs::path data = copyExample("example.dkd", dir, "pier.dkdata");
    RunFiles files = filesFor(data);
    // A report path not derived from the data path shows that the report's own name is cut the
    // same way: ".report" becomes ".repo".
    files.reportPath = (dir / "pier.report").string();
    runAnalysis(files, nullptr, fixedClock);
    const auto lines = splitLines(readFile(files.reportPath));
    ASSERT_GE(lines.size(), 11u);
    EXPECT_EQ(lines[9], "     Name of input data file     : pier.dkda");
    EXPECT_EQ(lines[10], "     Name of output file         : pier.repo");
}

TEST(RunControl, OutputFilesAreReplacedNotAppended)
{
    const fs::path dir = scratchFolder();
    const fs::path data = copyExample("example.dkd", dir);
    const RunFiles files = filesFor(data);
    runAnalysis(files, nullptr, fixedClock);
    const std::string report = readFile(files.reportPath);
    const std::string plot = readFile(files.plotPath);
    const std::string notes = readFile(files.notesPath);

    // Stale files, longer than anything a run writes, are replaced whole.
    const std::string stale = "STALE CONTENT FROM AN EARLIER RUN\n" + std::string(200000, 'x');
    // If a run appended, or overwrote without truncating, the stale text or its 200000-character
    // tail would remain and the comparisons below would fail.
    for (const auto& path : {files.reportPath, files.plotPath, files.notesPath})
        writeFile(path, stale);
    runAnalysis(files, nullptr, fixedClock);
    EXPECT_EQ(readFile(files.reportPath), report);
    EXPECT_EQ(readFile(files.plotPath), plot);
    EXPECT_EQ(readFile(files.notesPath), notes);
}

TEST(RunControl, TwoRunsInTwoThreadsGiveTheFilesOfSeparateRuns)
{
    const fs::path dirA = scratchFolder("-a");
    const fs::path dirB = scratchFolder("-b");
    const RunFiles a = filesFor(copyExample("example.dkd", dirA));
    const RunFiles b = filesFor(copyExample("si_clay_sand.dkd", dirB));

    // The form feeds keep the three files apart in one string, so text moved from one file to the
    // next still shows as a difference.
    auto outputs = [](const RunFiles& f) {
        return readFile(f.reportPath) + "\f" + readFile(f.plotPath) + "\f" + readFile(f.notesPath);
    };
    const int resultA = runAnalysis(a, nullptr, fixedClock);
    const int resultB = runAnalysis(b, nullptr, fixedClock);
    const std::string aloneA = outputs(a);
    const std::string aloneB = outputs(b);
    // The two examples must differ, or outputs swapped between runs would go unnoticed.
    ASSERT_NE(aloneA, aloneB);

    // Separate folders mean only state shared in the process could mix the runs; three rounds give
    // interleavings more than one chance to show.
    for (int round = 0; round < 3; ++round) {
        int threadResultA = -1;
        int threadResultB = -1;
        std::thread first([&] { threadResultA = runAnalysis(a, nullptr, fixedClock); });
        std::thread second([&] { threadResultB = runAnalysis(b, nullptr, fixedClock); });
        first.join();
        second.join();
        EXPECT_EQ(threadResultA, resultA);
        EXPECT_EQ(threadResultB, resultB);
        EXPECT_EQ(outputs(a), aloneA) << "round " << round;
        EXPECT_EQ(outputs(b), aloneB) << "round " << round;
    }
}

TEST(RunControl, PathsLongerThan255CharactersAreUsedWhole)
{
    // Cutting the paths at 255 characters would open or replace other files.
#if defined(_WIN32)
    GTEST_SKIP() << "Windows paths end at 260 characters unless the system's long-path setting is on";
#endif
    fs::path dir = scratchFolder();
    // Two 120-character folders plus a 104-character file name take the paths past 255 characters
    // on any scratch root.
    dir /= std::string(120, 'd');
    dir /= std::string(120, 'e');
    fs::create_directories(dir);
    const fs::path data = copyExample("example.dkd", dir, std::string(100, 'p') + ".dkd");
    const RunFiles files = filesFor(data);
    // This check makes sure the path really is long enough for the test to mean something.
    ASSERT_GT(files.reportPath.size(), 255u);

    runAnalysis(files, nullptr, fixedClock);
    const auto lines = splitLines(readFile(files.reportPath));
    ASSERT_GE(lines.size(), 10u);
    EXPECT_EQ(lines[8], "     Path to file locations      : " + (dir / "").string());
    EXPECT_EQ(lines[9], "     Name of input data file     : " + std::string(100, 'p') + ".dkd");
    EXPECT_TRUE(fs::exists(files.plotPath));
    EXPECT_TRUE(fs::exists(files.notesPath));
}

TEST(RunControl, MissingDataFileEndsTheRunWithANote)
{
    const fs::path dir = scratchFolder();
    const RunFiles files = filesFor(dir / "absent.dkd");
    // The notes file holds only the error block, quoting the full data path.
    EXPECT_EQ(runAnalysis(files, nullptr, fixedClock), kRunDataFileUnreadable);
    EXPECT_EQ(readFile(files.notesPath),
              "\n\n"
              "     *********************ERROR**********************\n"
              "     THE DATA FILE CANNOT BE OPENED:\n"
              "     " + files.dataPath + "\n"
              "     THE ANALYSIS WAS NOT RUN.\n\n\n");
    // The report keeps its heading, then the same note.
    const std::string report = readFile(files.reportPath);
    // rfind with position 0 succeeds only if the report begins with the rule line.
    EXPECT_EQ(report.rfind(kEquals, 0), 0u);
    EXPECT_NE(report.find("THE DATA FILE CANNOT BE OPENED:"), std::string::npos);
}

TEST(RunControl, OutputFileThatCannotBeCreatedIsAFailure)
{
    const fs::path dir = scratchFolder();
    RunFiles files = filesFor(copyExample("example.dkd", dir));
    // The notes file is placed in a folder that does not exist, so opening it must fail.
    files.notesPath = (dir / "no-such-folder" / "example.dkr").string();
    EXPECT_EQ(runAnalysis(files, nullptr, fixedClock), kRunOutputFileFailed);
}

TEST(RunControl, ConsoleGetsTheBannerAndEchoOnlyWhenGiven)
{
    const fs::path dir = scratchFolder();
    const RunFiles files = filesFor(copyExample("example.dkd", dir));
    std::ostringstream console;
    // The other tests pass nullptr and get no console output. Here the console gets the banner,
    // two blank lines and the project title.
    runAnalysis(files, &console, fixedClock);
    const auto lines = splitLines(console.str());
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], " VERTICALLY LOADED DRILLED SHAFT ANALYSIS PROGRAM DRAVIK");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3], "     Example project" + std::string(72 - 15, ' '));
    // The heading is the report's own.
    EXPECT_EQ(console.str().find("DRAVIK for Windows"), std::string::npos);
}

TEST(RunControl, NumbersUseAPointWhateverTheCallersLocale)
{
    // A desktop program switches the process to the user's locale; with a
    // German locale "%.1f" of 40 reads "40,0". The locale is compiled into the
    // scratch folder, as few machines carry it ready-made.
    const fs::path dir = scratchFolder();
    // An empty result means the comma locale is active; otherwise the text gives the reason to
    // skip.
    const std::string unavailable = dravik::test_support::activateCommaLocale(dir / "locales");
    if (!unavailable.empty())
        GTEST_SKIP() << unavailable;
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 40.0);
    // Before the run, this confirms that C formatting really follows the comma locale.
    EXPECT_STREQ(probe, "40,0") << "the locale is in force for the caller";

    const RunFiles files = filesFor(copyExample("example.dkd", dir));
    runAnalysis(files, nullptr, fixedClock);
    std::snprintf(probe, sizeof probe, "%.1f", 40.0);
    // After the run, the caller's locale must be unchanged.
    EXPECT_STREQ(probe, "40,0") << "the caller's locale is left as it was";
    // The classic locale is restored before the report is checked, so later tests start from it.
    dravik::test_support::restoreClassicLocale();

    const std::string report = readFile(files.reportPath);
    EXPECT_NE(report.find("     PROPOSED DEPTH =      40.0 FT\n"), std::string::npos);
    EXPECT_NE(report.find("CAPACITY = 2.50\n"), std::string::npos);
    // Any digit, comma, digit sequence in the report would be a decimal comma that got through.
    EXPECT_FALSE(std::regex_search(report, std::regex("[0-9],[0-9]"))) << report;
}

// TZDATA.DAT belongs to the last run in its folder: a run with a soil tip
// writes it, a run with a rock tip or one that ends early removes the one an
// earlier run left, so it is never read as theirs.
TEST(RunControl, TzDataOfAnEarlierRunDoesNotOutliveARunWithoutIt)
{
    const fs::path dir = scratchFolder();
    const fs::path tzData = dir / "TZDATA.DAT";
    // The steps run in order in one folder and share one TZDATA.DAT. Each step checks the return
    // code and whether the file exists afterwards, and a result of 0 is a completed run.
    const struct {
        const char* example;
        const char* as;
        int result;
        bool tzDataAfter;
    } steps[] = {
        {"sand_tip.dkd", "a.dkd", 0, true},         // soil tip: the t-z solver writes it
        {"strong_rock_tip.dkd", "b.dkd", 0, false},  // rock tip: none of its own
        {"sand_tip.dkd", "a.dkd", 0, true},
        {"example.dkd", "bad.dkd", 6, false},        // not run (its bell angle is 95 degrees below)
    };
    for (const auto& step : steps) {
        const fs::path data = copyExample(step.example, dir, step.as);
        if (std::string(step.as) == "bad.dkd") {
            std::string text = readFile(data);
            // The 19 characters replaced are exactly the found text, so only those fields change.
            // The bell angle becomes 95 degrees, the run stops with code 6, and it must still
            // remove the TZDATA.DAT left by the step before.
            text.replace(text.find("3 6 0 0 5 1 4000000"), 19, "3 6 2 95 5 1 4000000");
            writeFile(data, text);
        }
        EXPECT_EQ(step.result, runAnalysis(filesFor(data), nullptr, fixedClock)) << step.as;
        EXPECT_EQ(step.tzDataAfter, fs::exists(tzData)) << step.as;
    }
}
