// `dravik convert`, run as the real program.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/cli/run_files.h"
#include "tests/test_files.h"

namespace fs = std::filesystem;

namespace {

using dravik::test::readFile;
using dravik::test::writeFile;

// Each line gets its own "\r\n", the last one included, so the text always ends in CRLF. The tests
// compare whole files byte for byte, so convert must keep these line endings and the final one.
std::string crlf(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

using Result = dravik::test::ProgramResult;

// Each test gets a folder of its own, named after the test. It is wiped before use, so files left
// by an earlier run can't make fs::exists(out) or a read of the output pass by accident.
fs::path testDirectory()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const fs::path dir = fs::path(DRAVIK_TEST_TMP_DIR) / "cli" / (std::string("convert.") + info->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// The arguments follow the "convert" word as one command line for the shell. runProgram runs it
// from dir and removes its own stdout/stderr capture files there, so only the test's files remain.
Result convert(const fs::path& dir, const std::vector<std::string>& args)
{
    std::string arguments = "convert";
    for (const std::string& arg : args)
        arguments += " " + dravik::test::shellQuoted(arg);
    return dravik::test::runProgram(fs::path(DRAVIK_BIN_DIR) / "dravik", arguments, dir);
}

const std::vector<std::string> kExample = {"Example project",
                                           "1 ",
                                           "2 1 1 1 1 2",
                                           "3 6 0 0 5 1 4000000",
                                           "1 10 40 2.5 3",
                                           "1 60 ",
                                           "0.0 120 32 0.0 0 0 0 1 1 ",
                                           "0.0 120 36 0.0 0 0 0 1 1 ",
                                           "2 ",
                                           "0 0 "};

// With no options, convert must reproduce its input exactly and print nothing to standard error.
TEST(ConvertCommand, CopiesACurrentFileUnchanged)
{
    const fs::path dir = testDirectory();
    writeFile(dir / "in.dkd", crlf(kExample));
    const Result r = convert(dir, {(dir / "in.dkd").string(), (dir / "out.dkd").string()});
    EXPECT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ("", r.err);
    EXPECT_EQ(crlf(kExample), readFile(dir / "out.dkd"));
}

// English to SI with the exact factors (1 ft = 0.3048 m, 1 in = 0.0254 m,
// 1 lbf = 4.4482216152605 N): lbs/in^2 x 6.8947573 (4000000 -> 27579029.17,
// 8 digits: 27579029), lbs/ft^3 x 0.15708746 (120 -> 18.8504957). Angles,
// ratios and factors keep their numbers.
TEST(ConvertCommand, SwitchesToSIUnits)
{
    const fs::path dir = testDirectory();
    writeFile(dir / "job.dkd", crlf(kExample));
    // Converting a file onto itself replaces it only once it is complete.
    const Result r = convert(dir, {"--units", "si", (dir / "job.dkd").string(), (dir / "job.dkd").string()});
    EXPECT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ(crlf({"Example project", "2 ", "2 1 1 1 1 2", "0.9144 1.8288 0 0 1.524 0.3048 27579029",
                    "1 3.048 12.192 2.5 3", "1 18.288 ", "0.0 18.850496 32 0.0 0 0 0 1 1 ",
                    "0.0 18.850496 36 0.0 0 0 0 1 1 ", "2 ", "0 0 "}),
              readFile(dir / "job.dkd"));
}

// A file of the earlier release: 4 values on line 3 and record lines without
// the LRFD pair. It comes out with the end-bearing option 1, ASD and factors 1.
TEST(ConvertCommand, BringsAnOlderFileToTheCurrentLayout)
{
    const fs::path dir = testDirectory();
    writeFile(dir / "old.dkd", crlf({"Old file", "1 ", "2 1 1 1", "3 6 0 0 5 1 4000000", "1 10 40 2.5 3", "1 60 ",
                                     "0.0 120 32 0.0 0 0 0 ", "0.0 120 36 0.0 0 0 0 ", "2 ", "0 0 "}));
    // --older-layout comes after both file names, so options are accepted in any position.
    const Result r = convert(dir, {(dir / "old.dkd").string(), (dir / "new.dkd").string(), "--older-layout"});
    EXPECT_EQ(0, r.exitCode) << r.err;
    // The upgraded file must equal kExample in every line except the title, so each missing value
    // is filled with the number kExample holds there.
    auto expected = kExample;
    expected[0] = "Old file";
    EXPECT_EQ(crlf(expected), readFile(dir / "new.dkd"));
}

TEST(ConvertCommand, FailuresNameTheirCauseAndWriteNothing)
{
    const fs::path dir = testDirectory();
    auto damaged = kExample;
    damaged[2] = "2.5 1 1 1 1 2";
    writeFile(dir / "damaged.dkd", crlf(damaged));
    writeFile(dir / "good.dkd", crlf(kExample));
    auto noLayers = kExample;
    noLayers[4] = "0 10 40 2.5 3";
    writeFile(dir / "no-layers.dkd", crlf(noLayers));
    const std::string noLayersPath = (dir / "no-layers.dkd").string();
    const std::string damagedPath = (dir / "damaged.dkd").string();
    const std::string absentPath = (dir / "absent.dkd").string();
    const std::string out = (dir / "out.dkd").string();
    // The "missing" folder is never created, so opening the output fails with exit code 73.
    const std::string outInMissingDir = (dir / "missing" / "out.dkd").string();
    const std::string usage = "Usage: dravik convert IN.dkd OUT.dkd [--units en|si] [--older-layout]";

    struct Case {
        const char* what;
        std::vector<std::string> args;
        int exitCode;
        // Only this prefix of the error output is compared, so the usage text or anything printed
        // after it is not checked.
        std::string errorStart;  // the first lines of the error output
    };
    // The exit codes match the sysexits.h meanings: 64 usage, 65 bad data, 66 unreadable input, 73
    // output not creatable. The usage cases use the damaged file yet expect 64, so the arguments
    // must be checked before the input is read.
    const std::vector<Case> cases = {
        {"a damaged file", {damagedPath, out}, 65,
         "dravik convert: " + damagedPath + ":\nError on Line 3 Item 1\nAn integer was expected but not found.\n"},
        {"a file without layers", {noLayersPath, out}, 65,
         "dravik convert: " + noLayersPath
             + ":\nError on Line 5 Item 1\nA number of soil layers of at least 1 was expected but not found.\n"},
        {"a missing file", {absentPath, out}, 66,
         "dravik convert: " + absentPath + ":\nCannot open file \"" + absentPath + "\": No such file or directory\n"},
        {"an output folder that does not exist", {(dir / "good.dkd").string(), outInMissingDir}, 73,
         "dravik convert: Cannot create file \"" + outInMissingDir + "\": No such file or directory\n"},
        {"one file only", {damagedPath}, 64,
         "dravik convert: expected an input and an output file\n\n" + usage},
        {"an unknown unit system", {damagedPath, out, "--units", "metric"}, 64,
         "dravik convert: unknown unit system \"metric\" (use en or si)\n\n" + usage},
        {"--units without a value", {damagedPath, out, "--units"}, 64,
         "dravik convert: --units needs a value: en or si\n\n" + usage},
        {"an unknown option", {damagedPath, out, "--fast"}, 64,
         "dravik convert: unknown option \"--fast\"\n\n" + usage},
    };
    // All cases share one output path, so the check that out does not exist also confirms that no
    // earlier case left a file behind.
    for (const auto& c : cases) {
        const Result r = convert(dir, c.args);
        EXPECT_EQ(c.exitCode, r.exitCode) << c.what;
        EXPECT_EQ(c.errorStart, r.err.substr(0, c.errorStart.size())) << c.what;
        EXPECT_FALSE(fs::exists(out)) << c.what;
    }
}

}  // namespace
