// `dravik check` and the check that `dravik run` makes before the engine runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/cli/run_files.h"
#include "tests/test_files.h"

namespace {

namespace fs = std::filesystem;
using dravik::test::ProgramResult;
using dravik::test::readFile;
using dravik::test::runProgram;
using dravik::test::splitLines;
using dravik::test::writeFile;

// The program under test, taken from the build's binary folder.
const fs::path kProgram = dravik::test::programFile(DRAVIK_BIN_DIR, "dravik");

// The example project (one sand layer to 60 ft, 3 to 6 ft, a proposed length
// of 40 ft) with its line `lineNo` (1-based) replaced.
std::string exampleWithLine(std::size_t lineNo, const std::string& line)
{
    // lines.at throws when the example is shorter than lineNo, so the test fails rather than
    // writing out of range.
    std::vector<std::string> lines = splitLines(readFile(fs::path(DRAVIK_EXAMPLES_DIR) / "example.dkd"));
    lines.at(lineNo - 1) = line + "\r";
    return dravik::test::joinLines(lines);
}

std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    // If `from` is absent, find returns npos and replace throws out_of_range, so the test fails
    // loudly and never runs an unchanged file.
    return text.replace(text.find(from), from.size(), to);
}

// One run of the check: a reason printed on failure, the file's contents and the expected exit
// code.
struct CheckCase {
    const char* why;
    std::string file;
    int exitCode;
    std::vector<std::string> out;  // every line of standard output
};

TEST(CheckCommand, ListsEveryProblemAndFailsOnErrorsOnly)
{
    const fs::path dir = dravik::test::scratchFolder("cli");
    const std::string example = readFile(fs::path(DRAVIK_EXAMPLES_DIR) / "example.dkd");
    const std::vector<CheckCase> cases = {
        {"the example", example, 0, {"r.dkd: no problems found."}},
        {"a bell narrower than the stem",
         exampleWithLine(4, "3 6 0.5 1 5 1 4000000"),
         65,
         {"Error: Ratio of Base Diameter to Shaft Diameter, Bb/B = 0.5: must be at least 1; a bell is at least as "
          "wide as the stem (1 counts as straight); at most 10.",
          "r.dkd: 1 error, 0 warnings."}},
        {"an ignored bottom of 3e38 ft",
         exampleWithLine(4, "3 6 0 0 5 3e38 4000000"),
         65,
         {"Error: Length of Bottom Portion of Shaft without Skin Friction, Lle = 3E38 ft: must be a number no larger "
          "than 1E15 in size; no quantity of the analysis comes near it; the file may be damaged.",
          "r.dkd: 1 error, 0 warnings."}},
        {"phi 95 at the bottom of the sand, a maximum diameter of 1000 ft",
         replaced(exampleWithLine(4, "3 1000 0 0 5 1 4000000"), "0.0 120 36", "0.0 120 95"),
         65,
         {"Error: Maximum Shaft Diameter, B = 1000 ft: must be at most 30 ft; a shaft has a diameter; 30 ft or 30 m "
          "is the largest the program analyses.",
          "Error: layer 1 (bottom), Friction Angle = 95 deg: must be below 90 deg; the tangent of a friction angle "
          "has no meaning at 90 degrees or more.",
          "r.dkd: 2 errors, 0 warnings."}},
        {"a warning does not fail",
         exampleWithLine(4, "1.5 6 0 0 5 1 4000000"),
         0,
         {"Warning: Minimum Shaft Diameter, B = 1.5 ft: should be at least 2 ft; drilled shafts are practically 2 to "
          "12 ft (0.6 to 3.6 m) wide.",
          "r.dkd: 0 errors, 1 warning."}},
        {"a file that ends early", example.substr(0, example.find("1 60")), 65,
         {"r.dkd: the file cannot be read:", "This file either invalid or incomplete."}},
    };
    // Every case writes the same r.dkd, which is why each expected message names r.dkd.
    for (const CheckCase& c : cases) {
        writeFile(dir / "r.dkd", c.file);
        const ProgramResult r = runProgram(kProgram, "check r.dkd", dir);
        // Exit code 65 follows from any error, while warnings alone give 0. Both outputs are
        // printed on a mismatch.
        EXPECT_EQ(c.exitCode, r.exitCode) << c.why << "\n" << r.out << r.err;
        EXPECT_EQ(c.out, splitLines(r.out)) << c.why;
        // Problems, and even an unreadable file, are reported on standard output, never on
        // standard error.
        EXPECT_EQ("", r.err) << c.why;
    }
    // A missing file gives 66, and no file argument gives 64.
    EXPECT_EQ(66, runProgram(kProgram, "check absent.dkd", dir).exitCode);
    EXPECT_EQ(64, runProgram(kProgram, "check", dir).exitCode);
}

TEST(CheckCommand, RunRefusesAFileWithErrorsBeforeTheEngineRuns)
{
    const fs::path dir = dravik::test::scratchFolder("cli");
    // A maximum diameter of -6 is an error, so run must stop before the analysis.
    writeFile(dir / "bad.dkd", exampleWithLine(4, "3 -6 0 0 5 1 4000000"));
    const ProgramResult refused = runProgram(kProgram, "run bad.dkd", dir);
    EXPECT_EQ(65, refused.exitCode);
    // A refusal goes to standard error and leaves standard output empty.
    EXPECT_EQ((std::vector<std::string>{
                  "dravik run: bad.dkd has values the analysis cannot use; it was not run:",
                  "Error: Maximum Shaft Diameter, B = -6 ft: must be greater than 0 ft; a shaft has a diameter; 30 ft "
                  "or 30 m is the largest the program analyses."}),
              splitLines(refused.err));
    EXPECT_EQ("", refused.out);
    // No output file and no names.dat appears, which shows the engine never started.
    for (const char* left : {"bad.dko", "bad.dkr", "bad.dkp", "names.dat"})
        EXPECT_FALSE(fs::exists(dir / left)) << left;

    // Warnings are listed and the analysis runs.
    writeFile(dir / "wide.dkd", exampleWithLine(4, "3 13 0 0 5 1 4000000"));
    const ProgramResult warned = runProgram(kProgram, "run wide.dkd", dir);
    EXPECT_EQ(0, warned.exitCode) << warned.err;
    // 13 ft is above the 12 ft advised, so a warning appears on standard error while the exit code
    // stays 0.
    EXPECT_NE(std::string::npos, warned.err.find("Warning: Maximum Shaft Diameter, B = 13 ft: should be at most 12 ft"))
        << warned.err;
    // The .dko file shows that the analysis ran despite the warning.
    EXPECT_TRUE(fs::exists(dir / "wide.dko"));
}

} // namespace
