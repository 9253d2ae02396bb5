// Runs every example project through the real `dravik run` and checks the
// files of the run: no number is ever written as "nan" or "inf", and every
// load-settlement curve is physically sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/cli/run_files.h"
#include "tests/test_files.h"

namespace fs = std::filesystem;

namespace {

using dravik::test::readFile;

std::vector<fs::path> exampleProjects()
{
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(DRAVIK_EXAMPLES_DIR))
        if (entry.path().extension() == ".dkd")
            found.push_back(entry.path());
    std::sort(found.begin(), found.end());
    return found;
}

struct ExampleRun {
    int exitCode = -1;
    fs::path dir;
    fs::path data;
    fs::path report() const { return fs::path(data).replace_extension(".dko"); }
    fs::path notes() const { return fs::path(data).replace_extension(".dkr"); }
    fs::path plot() const { return fs::path(data).replace_extension(".dkp"); }
    fs::path tzData() const { return dir / "TZDATA.DAT"; }
};

// Copies the example into its own folder (the run writes TZDATA.DAT beside
// the data file) and runs it.
ExampleRun runExample(const fs::path& example, const std::string& suite)
{
    ExampleRun run;
    run.dir = fs::path(DRAVIK_TEST_TMP_DIR) / suite / example.stem();
    fs::remove_all(run.dir);
    fs::create_directories(run.dir);
    run.data = run.dir / example.filename();
    fs::copy_file(example, run.data);
    run.exitCode = dravik::test::runProgram(fs::path(DRAVIK_BIN_DIR) / "dravik",
                                            "run " + dravik::test::shellQuoted(run.data), run.dir).exitCode;
    return run;
}

std::vector<std::string> tokensOf(const std::string& text)
{
    std::vector<std::string> tokens;
    std::istringstream in(text);
    for (std::string t; in >> t;)
        tokens.push_back(t);
    return tokens;
}

struct CurvePoint {
    double topLoad, topMovement, tipLoad, tipMovement;
};
using Curve = std::vector<CurvePoint>;

// The load-settlement curves of a plot-data file: per block, after the
// three counts and M capacity points of seven values, three groups of 15
// points when the curve count is above 1, else one.
std::vector<Curve> plotFileCurves(const std::string& text, bool& complete)
{
    std::vector<Curve> curves;
    const std::vector<std::string> tokens = tokensOf(text);
    std::size_t at = 0;
    const auto next = [&](double& v) {
        if (at >= tokens.size())
            return false;
        v = std::strtod(tokens[at++].c_str(), nullptr);
        return true;
    };
    complete = false;
    double blocks = 0;
    for (int block = 0; at < tokens.size(); ++block) {
        double count = 0, m = 0, f = 0, skip = 0;
        if (!next(count) || !next(m) || !next(f))
            return curves;
        blocks = count;
        for (int k = 0; k < 7 * static_cast<int>(m); ++k)
            if (!next(skip))
                return curves;
        const int groups = f > 1 ? 3 : 1;
        for (int g = 0; g < groups; ++g) {
            Curve curve;
            for (int p = 0; p < 15; ++p) {
                CurvePoint c{};
                if (!next(c.topLoad) || !next(c.topMovement) || !next(c.tipLoad) || !next(c.tipMovement))
                    return curves;
                curve.push_back(c);
            }
            curves.push_back(curve);
        }
        if (block + 1 == static_cast<int>(blocks))
            complete = at == tokens.size();
    }
    return curves;
}

// The t-z result tables of the report: after each "RESULT FROM" title, a
// blank line, two heading lines and 15 rows.
std::vector<Curve> reportTzCurves(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    std::vector<Curve> curves;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].find("RESULT FROM") == std::string::npos)
            continue;
        Curve curve;
        for (std::size_t r = i + 4; r < i + 19 && r < lines.size(); ++r) {
            std::istringstream row(lines[r]);
            std::string a, b, c, d;
            row >> a >> b >> c >> d;
            curve.push_back({std::strtod(a.c_str(), nullptr), std::strtod(b.c_str(), nullptr),
                             std::strtod(c.c_str(), nullptr), std::strtod(d.c_str(), nullptr)});
        }
        curves.push_back(curve);
    }
    return curves;
}

void expectSound(const Curve& curve, bool soilTip, const std::string& where)
{
    ASSERT_EQ(curve.size(), 15u) << where;
    for (std::size_t k = 0; k < curve.size(); ++k) {
        const CurvePoint& p = curve[k];
        const std::string at = where + ", point " + std::to_string(k + 1);
        EXPECT_TRUE(std::isfinite(p.topLoad) && std::isfinite(p.topMovement) &&
                    std::isfinite(p.tipLoad) && std::isfinite(p.tipMovement))
            << at;
        EXPECT_GE(p.topLoad, 0.0) << at;
        EXPECT_GE(p.tipLoad, 0.0) << at;
        if (k > 0) {
            EXPECT_GE(p.topMovement, curve[k - 1].topMovement) << at << ": the top moved back";
        }
        // The shaft only shortens: its top moves at least as far as its tip.
        if (soilTip) {
            EXPECT_GE(p.topMovement, p.tipMovement) << at;
        }
    }
}

}  // namespace

TEST(ExampleRuns, NoOutputFileHoldsNanOrInf)
{
    // "nan", "inf" and "infinity" as whole words, in any case, with or
    // without a sign; words such as "INFORMATION" do not count.
    const std::regex notANumber(R"((^|[^A-Za-z0-9_])[+-]?(nan|inf|infinity)([^A-Za-z0-9_]|$))",
                                std::regex::icase);
    const auto examples = exampleProjects();
    ASSERT_FALSE(examples.empty());
    for (const fs::path& example : examples) {
        const ExampleRun run = runExample(example, "examples_nan_scan");
        ASSERT_TRUE(fs::exists(run.report())) << example.filename() << ": no report, exit " << run.exitCode;
        for (const fs::path& file : {run.report(), run.notes(), run.plot(), run.tzData()}) {
            if (!fs::exists(file))
                continue;
            const std::string text = readFile(file);
            std::istringstream lines(text);
            int lineNumber = 0;
            for (std::string line; std::getline(lines, line);) {
                ++lineNumber;
                EXPECT_FALSE(std::regex_search(line, notANumber))
                    << example.filename() << " → " << file.filename() << " line " << lineNumber << ": " << line;
            }
        }
    }
}

TEST(ExampleRuns, SettlementCurvesArePhysicallySound)
{
    const auto examples = exampleProjects();
    ASSERT_FALSE(examples.empty());
    for (const fs::path& example : examples) {
        const ExampleRun run = runExample(example, "examples_sound_curves");
        const std::string name = example.filename().string();
        ASSERT_TRUE(fs::exists(run.plot())) << name << ": no plot-data file, exit " << run.exitCode;

        bool complete = false;
        const std::vector<Curve> plotted = plotFileCurves(readFile(run.plot()), complete);
        if (run.exitCode == 0) {
            EXPECT_TRUE(complete) << name << ": the plot-data file does not parse as whole blocks";
            EXPECT_FALSE(plotted.empty()) << name << ": no load-settlement curve";
        }
        for (std::size_t c = 0; c < plotted.size(); ++c)
            expectSound(plotted[c], false, name + " plot curve " + std::to_string(c + 1));

        // Every t-z table (tips in soil) in the report, where top and tip
        // columns are the shaft's head and toe.
        const std::vector<Curve> tz = reportTzCurves(readFile(run.report()));
        for (std::size_t c = 0; c < tz.size(); ++c)
            expectSound(tz[c], true, name + " report t-z table " + std::to_string(c + 1));
    }
}

TEST(ExampleRuns, SoilTipExamplesProduceAllThreeCurvesAndTheirTzData)
{
    // The examples of shafts in sand and in clay end with the three t-z
    // curves in the report and a complete TZDATA.DAT (its last line "1").
    for (const char* name : {"sand_tip.dkd", "clay_tip.dkd"}) {
        const ExampleRun run = runExample(fs::path(DRAVIK_EXAMPLES_DIR) / name, "examples_soil_tips");
        ASSERT_EQ(run.exitCode, 0) << name;
        const std::string report = readFile(run.report());
        for (const char* title : {"RESULT FROM TREND (AVERAGED) LINE", "RESULT FROM UPPER-BOUND LINE",
                                  "RESULT FROM LOWER-BOUND LINE"})
            EXPECT_NE(report.find(title), std::string::npos) << name << ": " << title;
        const std::string tz = readFile(run.tzData());
        EXPECT_EQ(tz.rfind("     NOTE: TZ CURVE DATA ARE AVAILABLE FOR SAND AND CLAY LAYERS ONLY.", 0), 0u) << name;
        ASSERT_GE(tz.size(), 2u);
        EXPECT_EQ(tz.substr(tz.size() - 2), "1\n") << name;
    }
    // A strong-rock tip: one curve per block and the heading in the report.
    const ExampleRun rock = runExample(fs::path(DRAVIK_EXAMPLES_DIR) / "strong_rock_tip.dkd", "examples_soil_tips");
    ASSERT_EQ(rock.exitCode, 0);
    EXPECT_NE(readFile(rock.report()).find("       LOAD SETTLEMENT RELATIONSHIP      "), std::string::npos);
    EXPECT_FALSE(fs::exists(rock.tzData()));
}
