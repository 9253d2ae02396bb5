/*
 * Checks readNamesFile, which reads six lines from a stream: the version text, an integer, then
 * the data, report, plot-data and run-notes paths. It returns the run files, or no value with a
 * message naming the first line it cannot use. tzDataPath is not one of the six lines: it is
 * derived as TZDATA.DAT in the data file's folder, and tzDataPathFor gives the same result on its
 * own.
 */
#include "engine/names_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

using namespace dravik::engine;

TEST(NamesFile, SixLinesGiveTheRunFiles)
{
    // Written by the desktop program on Windows (CR LF) or by the command (LF).
    for (const char* end : {"\n", "\r\n"}) {
        const std::string e = end;
        std::istringstream in("2012.7.13" + e + "7" + e + "/p/B2.dkd" + e + "/p/B2.dko" + e
                              + "/p/B2.dkp" + e + "/p/B2.dkr" + e);
        std::string error;
        const auto files = readNamesFile(in, error);
        ASSERT_TRUE(files.has_value()) << error;
        EXPECT_EQ(files->versionText, "2012.7.13");
        EXPECT_EQ(files->dataPath, "/p/B2.dkd");
        EXPECT_EQ(files->reportPath, "/p/B2.dko");
        EXPECT_EQ(files->plotPath, "/p/B2.dkp");
        EXPECT_EQ(files->notesPath, "/p/B2.dkr");
        // No line gives this path; it follows from the data path's folder.
        EXPECT_EQ(files->tzDataPath, "/p/TZDATA.DAT");
    }
}

TEST(NamesFile, PathsOfAnyLengthAreKeptWhole)
{
    const std::string longPath = "/" + std::string(300, 'a') + "/" + std::string(200, 'b') + ".dkd";
    // The data path is 506 characters and has two trailing blanks.
    std::istringstream in("2012.7.13\n0\n" + longPath + "  \n/r.dko\n/r.dkp\n/r.dkr\n");
    std::string error;
    const auto files = readNamesFile(in, error);
    ASSERT_TRUE(files.has_value()) << error;
    EXPECT_EQ(files->dataPath, longPath);  // trailing blanks dropped, nothing else
}

TEST(NamesFile, UnreadableLinesAreNamed)
{
    // Each message names the first line that fails, by number and, for the lines of text and
    // paths, by role.
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"", "line 1 (version text) is missing"},
        {"2012.7.13\n", "line 2 is not an integer"},
        {"2012.7.13\nseven\n/a.dkd\n/a.dko\n/a.dkp\n/a.dkr\n", "line 2 is not an integer"},
        {"2012.7.13\n2.5\n/a.dkd\n/a.dko\n/a.dkp\n/a.dkr\n", "line 2 is not an integer"},
        {"2012.7.13\n1\n", "line 3 (data file path) is missing"},
        {"2012.7.13\n1\n/a.dkd\n/a.dko\n/a.dkp\n", "line 6 (run-notes file path) is missing"},
        {"2012.7.13\n1\n/a.dkd\n   \n/a.dkp\n/a.dkr\n", "line 4 (report file path) is missing"},
    };
    // The error text must match exactly, not just be non-empty.
    for (const auto& c : cases) {
        std::istringstream in(c.text);
        std::string error;
        EXPECT_FALSE(readNamesFile(in, error).has_value()) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST(NamesFile, SettlementFileSitsBesideTheDataFile)
{
    // A bare file name has no folder, so the result is the bare name too.
    EXPECT_EQ(tzDataPathFor("/home/eng/pier/B2.dkd"), "/home/eng/pier/TZDATA.DAT");
    EXPECT_EQ(tzDataPathFor("B2.dkd"), "TZDATA.DAT");
    // A Windows path keeps its drive and folder; elsewhere the same text is
    // one file name in the working directory.
    const bool windows = std::filesystem::path::preferred_separator == '\\';
    EXPECT_EQ(tzDataPathFor("C:\\eng\\pier\\B2.dkd"), windows ? "C:\\eng\\pier\\TZDATA.DAT" : "TZDATA.DAT");
    EXPECT_EQ(tzDataPathFor("d:B2.dkd"), windows ? "d:TZDATA.DAT" : "TZDATA.DAT");
}
