// The engine defends itself against any value it can read: a value outside
// its working range ends the run with code 6 (7 for the limits of the
// profile) and a run-notes line naming the item and the value; no value makes
// it index outside its tables, loop without bound or write a number that is
// not finite.
#include "engine/run.h"

#include "engine_test_files.h"
#include "finite_numbers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

using namespace dravik::engine;
using namespace dravik::engine::test;
namespace fs = std::filesystem;

namespace {

LocalDateTime fixedClock() { return LocalDateTime{2012, 3, 5, 9, 7, 3}; }

struct RunResult {
    int code = -1;
    std::string report;
    std::string notes;
    std::string plot;
};

RunResult runText(const fs::path& dir, const std::string& dataText)
{
    const fs::path data = dir / "case.dkd";
    writeFile(data, dataText);
    RunFiles files;
    files.versionText = "2012.7.13";
    files.dataPath = data.string();
    files.reportPath = (dir / "case.dko").string();
    files.plotPath = (dir / "case.dkp").string();
    files.notesPath = (dir / "case.dkr").string();
    files.tzDataPath = (dir / "TZDATA.DAT").string();
    RunResult r;
    r.code = runAnalysis(files, nullptr, fixedClock);
    r.report = readFile(files.reportPath);
    r.notes = readFile(files.notesPath);
    r.plot = readFile(files.plotPath);
    return r;
}

std::string example(const std::string& name) { return readFile(fs::path(DRAVIK_EXAMPLES_DIR) / name); }

// The example with line `lineNo` (1-based) replaced.
std::string withLine(const std::string& text, std::size_t lineNo, const std::string& line)
{
    std::vector<std::string> lines = splitLines(text);
    lines.at(lineNo - 1) = line + "\r";
    return joinLines(lines);
}

std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    const auto at = text.find(from);
    EXPECT_NE(std::string::npos, at) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

struct GuardCase {
    const char* why;
    std::string data;
    int code;
    std::vector<std::string> notesLines;  // lines of the run notes (text without leading blanks)
};

} // namespace

// Each fault found by trying the program as a new user would, and under a
// field sweep: the run ends with a clear line and a non-zero code.
TEST(InputGuards, EveryReproducerEndsWithItsItemAndValue)
{
    const fs::path dir = scratchFolder();
    const std::string ex = example("example.dkd");
    const std::string rock = example("strong_rock_tip.dkd");
    const std::vector<GuardCase> cases = {
        {"bell ratio below 1", withLine(ex, 4, "3 6 0.5 1 5 1 4000000"), 6,
         {"THE RATIO OF BASE TO SHAFT DIAMETER (0.500) IS OUTSIDE THE RANGE THE ANALYSIS CAN USE: 0, OR 1 TO 10."}},
        {"negative ignored bottom", withLine(ex, 4, "3 6 0 0 5 -30 4000000"), 6,
         {"THE LENGTH OF THE BOTTOM EXCLUSION ZONE (-30.000 FT) IS OUTSIDE THE RANGE THE ANALYSIS CAN USE: 0 TO 500 FT."}},
        {"bell angle above 90", withLine(ex, 4, "3 6 2 95 5 1 4000000"), 6,
         {"THE BELL ANGLE (95.000 DEG) IS OUTSIDE THE RANGE THE ANALYSIS CAN USE: 0 TO BELOW 90 DEG."}},
        {"ignored bottom of 3e38 ft", withLine(ex, 4, "3 6 0 0 5 3e38 4000000"), 6,
         {"DATA FILE LINE 4, ITEM 6: \"3e38\" CANNOT BE USED.",
          "EXPECTED: THE LENGTH OF THE BOTTOM EXCLUSION ZONE (A NUMBER NO LARGER THAN 1E15)."}},
        {"ignored bottom of -1e6 ft", withLine(ex, 4, "3 6 0 0 5 -1e6 4000000"), 6,
         {"THE LENGTH OF THE BOTTOM EXCLUSION ZONE (-0.100E+07 FT) IS OUTSIDE THE RANGE THE ANALYSIS CAN USE: 0 TO "
         "500 FT."}},
        {"maximum diameter of 1e5 ft", withLine(ex, 4, "3 1e5 0 0 5 1 4000000"), 6,
         {"THE MAXIMUM SHAFT DIAMETER (0.100E+06 FT) IS OUTSIDE THE RANGE THE ANALYSIS CAN USE: UP TO 100 FT."}},
        {"maximum diameter of 8.4e6 ft", withLine(ex, 4, "3 8.4e6 0 0 5 1 4000000"), 6,
         {"THE MAXIMUM SHAFT DIAMETER (0.840E+07 FT) IS OUTSIDE THE RANGE THE ANALYSIS CAN USE: UP TO 100 FT."}},
        {"maximum diameter of 1000 ft", withLine(ex, 4, "3 1000 0 0 5 1 4000000"), 6,
         {"THE MAXIMUM SHAFT DIAMETER (1000.000 FT) IS OUTSIDE THE RANGE THE ANALYSIS CAN USE: UP TO 100 FT."}},
        {"ignored top of 2e12 ft", withLine(ex, 4, "3 6 0 0 2e12 1 4000000"), 6,
         {"THE LENGTH OF THE UPPER EXCLUSION ZONE (0.200E+13 FT) IS OUTSIDE THE RANGE THE ANALYSIS CAN USE: 0 TO 500 "
         "FT."}},
        {"a bell too tall for the profile", withLine(ex, 4, "3 6 10 0.01 5 1 4000000"), 6,
         {"THE BELL ANGLE (0.010 DEG) IS OUTSIDE THE RANGE THE ANALYSIS CAN USE: A BELL OF 0.155E+06 FT IS TALLER "
         "THAN THE 500 FT ANALYSED."}},
        {"friction angle of 95", replaced(ex, "0.0 120 36", "0.0 120 95"), 6,
         {"THE FRICTION ANGLE AT THE BOTTOM OF LAYER 1 (95.000 DEG) IS OUTSIDE THE RANGE THE ANALYSIS CAN USE: 0 TO "
         "BELOW 90 DEG."}},
        {"strong-rock socket of 3e38 ft", replaced(rock, "576000 576000 3 0.01 3 0", "576000 576000 3 0.01 3e38 0"),
         6, {"EXPECTED: THE SOCKET DIAMETER AT THE TOP OF LAYER 3 (A NUMBER NO LARGER THAN 1E15)."}},
        {"strong-rock socket of 1e9 ft", replaced(rock, "576000 576000 3 0.01 3 0", "576000 576000 3 0.01 1e9 0"),
         6,
         {"THE SOCKET DIAMETER AT THE TOP OF LAYER 3 (0.100E+10 FT) IS OUTSIDE THE RANGE THE ANALYSIS CAN USE: 0 TO "
          "100 FT."}},
        {"a layer bottom above the one before", replaced(rock, "2 20 \r", "2 5 \r"), 6,
         {"THE BOTTOM DEPTH OF LAYER 2 (5.000 FT) IS OUTSIDE THE RANGE THE ANALYSIS CAN USE: BELOW LAYER 1 (10.000 "
         "FT)."}},
        {"an output increment of 1e-30", withLine(ex, 3, "2 1 1 1e-30 1 2"), 6,
         {"THE OUTPUT INCREMENT (0.100E-29) IS OUTSIDE THE RANGE THE ANALYSIS CAN USE: 0.01 OR MORE, OR 0 FOR EVERY "
         "ROW."}},
    };
    for (const GuardCase& c : cases) {
        const RunResult r = runText(dir, c.data);
        EXPECT_EQ(c.code, r.code) << c.why << "\n" << r.notes;
        std::vector<std::string> notes;
        for (std::string line : splitLines(r.notes)) {
            line.erase(0, line.find_first_not_of(' '));
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            notes.push_back(line);
        }
        for (const std::string& expected : c.notesLines)
            EXPECT_NE(notes.end(), std::find(notes.begin(), notes.end(), expected))
                << c.why << ": no line\n" << expected << "\nin the run notes:\n" << r.notes;
        EXPECT_NE(std::string::npos, r.notes.find("THE ANALYSIS WAS NOT RUN.")) << c.why;
        EXPECT_EQ("", r.plot) << c.why;
    }
}

// Every number of the examples replaced in turn by extreme values: the run
// ends (with any result code), and what it writes holds no number that is
// not finite and stays of a reasonable size.
TEST(InputGuards, AFieldSweepOfTheExamplesWritesOnlyFiniteNumbers)
{
    const fs::path dir = scratchFolder();
    const char* const values[] = {"3e38", "-3e38", "1e30", "1e-30", "0", "-1", "1e9"};
    for (const char* name : {"example.dkd", "sand_tip.dkd", "clay_tip.dkd", "strong_rock_tip.dkd",
                             "weak_rock_tip.dkd", "decomposed_rock_tip.dkd", "si_clay_sand.dkd", "gravel.dkd"}) {
        const std::vector<std::string> lines = splitLines(example(name));
        for (std::size_t l = 1; l < lines.size(); ++l) {
            std::istringstream words(lines[l]);
            std::vector<std::string> tokens;
            for (std::string w; words >> w;)
                tokens.push_back(w);
            for (std::size_t t = 0; t < tokens.size(); ++t) {
                for (const char* value : values) {
                    std::vector<std::string> edited = lines;
                    std::vector<std::string> changed = tokens;
                    changed[t] = value;
                    std::string line;
                    for (const std::string& w : changed)
                        line += w + " ";
                    edited[l] = line + "\r";
                    const RunResult r = runText(dir, joinLines(edited));
                    const std::string where = std::string(name) + " line " + std::to_string(l + 1) + " item " +
                                              std::to_string(t + 1) + " = " + value + ": code " +
                                              std::to_string(r.code);
                    EXPECT_FALSE(hasNonFiniteNumber(r.report)) << where << " (report)";
                    EXPECT_FALSE(hasNonFiniteNumber(r.plot)) << where << " (plot data)";
                    EXPECT_FALSE(hasNonFiniteNumber(r.notes)) << where << " (run notes)";
                    EXPECT_LT(r.report.size() + r.plot.size(), 8u << 20) << where;
                    EXPECT_TRUE(r.code == 0 || (r.code >= 2 && r.code <= 8)) << where;
                }
            }
        }
    }
}

// The check every engine test and the fuzz target apply to the outputs: a
// NaN or infinity the writers put in a field is found wherever it stands, the
// letters inside a word or a quoted token of the data file are not.
TEST(InputGuards, ANonFiniteFieldIsFoundAndQuotedDataIsNot)
{
    const struct {
        const char* text;
        bool nonFinite;
    } cases[] = {
        {"       NaN     1.000\n", true},
        {"   12.0      -Inf\n", true},
        {"Inf", true},
        {"   0.1E+01       inf\r\n", true},
        {"     INFORMATION ON THE RUN\n", false},
        {"     DATA FILE LINE 3, ITEM 2: \"inf\" CANNOT BE USED.\n", false},
        // A token whose bytes hold vertical tabs and NUL around the letters,
        // quoted as the reader found it.
        {"     DATA FILE LINE 3, ITEM 2: \"L\v\vInf\v\vk\x01\" CANNOT BE USED.\n", false},
        {"\fNaN\f", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hasNonFiniteNumber(c.text), c.nonFinite) << c.text;
}

// A clay layer at the bottom of the profile whose strength (its cu, or the
// blow count it is taken from) falls to zero at its bottom: a base point a
// little under the profile would carry the strength on below zero.
TEST(InputGuards, ClayStrengthFallingToZeroAtTheProfileBottomGivesFiniteRows)
{
    const fs::path dir = scratchFolder();
    for (const char* name : {"clay_strength_to_zero_at_profile_bottom.dkd", "clay_blow_count_to_zero_at_profile_bottom.dkd"}) {
        const RunResult r = runText(dir, readFile(fs::path(DRAVIK_SOURCE_DIR) / "tests/fuzz/corpus/engine" / name));
        EXPECT_NE(std::string::npos, r.report.find("QBD")) << name << "\n" << r.report;
        EXPECT_FALSE(hasNonFiniteNumber(r.report)) << name << "\n" << r.report;
        EXPECT_FALSE(hasNonFiniteNumber(r.plot)) << name;
    }
}
