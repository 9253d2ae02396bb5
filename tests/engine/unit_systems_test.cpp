// The same problem in English and in SI units gives the same capacity rows
// and load-settlement curves, within the precision the plot-data file prints
// them (three decimals of an exponent form).
//
// Every example project is run as it is and as its twin in the other unit
// system: each dimensional value of the data file converted with the factors
// the engine itself reads it with (1 m = 3.2808 ft, 1 kN = 0.1124 tons,
// 1 kPa = 20.885 psf, 1 kN/m³ = 6.3659 pcf, moduli so that kPa·20.885 =
// psi·144, slump 1 in = 0.0254 m), so that both runs analyse the same values.
// Lengths that are rounded or cut to whole feet (depths, diameters, ignored
// lengths, the water table) are written a few millionths longer and a proposed
// shaft length a few millionths shorter, so that the binary rounding of a
// conversion cannot move a value across a whole foot and change the problem.
// The plot-data values of the twin are turned back with the factors of the
// writers: lengths 3.2808 ft per m, capacity 0.1124 tons per kN, curve loads
// 8.896 kN per ton, curve movements 39.37 in per m.
#include "engine/capacity.h"
#include "engine/data_input.h"
#include "engine/output_streams.h"
#include "engine/problem_model.h"

#include "tests/test_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace dravik::engine {
namespace {

namespace fs = std::filesystem;

// What a value of the data file is, for the conversion.
enum class Kind {
    Same,         // no unit, or an integer
    Length,       // ft / m
    WholeLength,  // a length that is rounded or cut to whole feet: written a hair longer
    ShortLength,  // the proposed shaft length: written a hair shorter
    Force,        // tons / kN
    Stress,       // psf / kPa
    UnitWeight,   // pcf / kN/m³
    Modulus,      // psi / kPa
    Slump,        // in / m
};

constexpr double kNudge = 2e-6;

// Factor from English to SI units.
double englishToSi(Kind kind)
{
    switch (kind) {
    case Kind::Length:
    case Kind::WholeLength:
    case Kind::ShortLength: return 1.0 / 3.2808;
    case Kind::Force: return 1.0 / 0.1124;
    case Kind::Stress: return 1.0 / 20.885;
    case Kind::UnitWeight: return 1.0 / 6.3659;
    case Kind::Modulus: return 144.0 / 20.885;
    case Kind::Slump: return 0.0254;
    case Kind::Same: return 1.0;
    }
    return 1.0;
}

std::string converted(const std::string& token, Kind kind, bool toSi)
{
    if (kind == Kind::Same)
        return token;
    double value = std::stod(token);
    value = toSi ? value * englishToSi(kind) : value / englishToSi(kind);
    if (kind == Kind::WholeLength)
        value *= 1.0 + kNudge;
    else if (kind == Kind::ShortLength)
        value *= 1.0 - kNudge;
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

std::vector<std::string> tokensOf(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> tokens;
    for (std::string t; in >> t;)
        tokens.push_back(t);
    return tokens;
}

std::string convertedLine(const std::string& line, const std::vector<Kind>& kinds, bool toSi)
{
    const std::vector<std::string> tokens = tokensOf(line);
    std::string out;
    for (std::size_t k = 0; k < tokens.size(); ++k)
        out += converted(tokens[k], k < kinds.size() ? kinds[k] : Kind::Same, toSi) + " ";
    return out;
}

// The kinds of the two record lines of a layer, by soil type.
std::vector<Kind> recordKinds(int soilType)
{
    using K = Kind;
    switch (soilType) {
    case kSand:
    case kClay:
    case kShale:  // Nc, γ, φ, cu, N, max side, max end, LRFD ×2
        return {K::Same, K::UnitWeight, K::Same, K::Stress, K::Same, K::Stress, K::Stress};
    case kStrongRockSideOrBase:
    case kStrongRockSideAndBase:  // qu, qu concrete, spacing, thickness, socket, max side, Ei, RQD, max end
        return {K::Stress, K::Stress,  K::WholeLength, K::WholeLength, K::WholeLength,
                K::Stress, K::Modulus, K::Same,        K::Stress};
    case kWeakRock:  // qu, interface, slump, φrc, socket, max side, Ei, RQD, max end
        return {K::Stress, K::Same, K::Slump, K::Same, K::WholeLength, K::Stress, K::Modulus, K::Same, K::Stress};
    case kDecomposedRock:  // γ, N, ν, E, socket, max side, max end
        return {K::UnitWeight, K::Same, K::Same, K::Modulus, K::WholeLength, K::Stress, K::Stress};
    default:  // gravels: γ, N, β, max side, max end
        return {K::UnitWeight, K::Same, K::Same, K::Stress, K::Stress};
    }
}

// The data file in the other unit system.
std::string twinOf(const std::string& dataFile)
{
    const std::vector<std::string> lines = dravik::test::splitLines(dataFile);
    std::vector<std::string> out;
    std::size_t k = 0;
    const auto next = [&] { return k < lines.size() ? lines[k++] : std::string(); };
    out.push_back(next());  // title
    const bool toSi = std::stoi(tokensOf(next())[0]) != kSiUnits;
    out.push_back(toSi ? "2 " : "1 ");
    const std::string project = next();
    const bool shaftLengthGiven = std::stoi(tokensOf(project)[0]) == kShaftLengthGiven;
    using K = Kind;
    out.push_back(convertedLine(project, {K::Same, K::Same, K::Same, K::Length}, toSi));
    out.push_back(convertedLine(next(), {K::WholeLength, K::WholeLength, K::Same, K::Same, K::WholeLength,
                                         K::WholeLength, K::Modulus},
                                toSi));
    const std::string profile = next();
    const int layerCount = std::stoi(tokensOf(profile)[0]);
    out.push_back(convertedLine(profile, {K::Same, K::WholeLength, shaftLengthGiven ? K::ShortLength : K::Force},
                                toSi));
    for (int layer = 0; layer < layerCount; ++layer) {
        const std::string head = next();
        const int type = static_cast<int>(std::lround(std::stod(tokensOf(head)[0])));
        out.push_back(convertedLine(head, {K::Same, K::WholeLength}, toSi));
        out.push_back(convertedLine(next(), recordKinds(type), toSi));
        out.push_back(convertedLine(next(), recordKinds(type), toSi));
        const int extraLines = type == kSand ? 2 : (type == kClay || type == kShale ? 1 : 0);
        for (int e = 0; e < extraLines; ++e)
            out.push_back(next());
    }
    return dravik::test::joinLines(out);
}

// Runs a data file through the engine; returns the plot-data text.
std::string plotDataOf(const std::string& dataFile, std::string& notes)
{
    std::ostringstream console, report, plot, notesText;
    OutputStreams out{FixedFormatWriter(&console), FixedFormatWriter(&report), FixedFormatWriter(&plot),
                      FixedFormatWriter(&notesText)};
    auto model = std::make_unique<ProblemModel>();
    std::istringstream data(dataFile);
    if (loadInput(*model, data, out) == kRunCompleted)
        analyseCapacity(*model, out);
    notes = notesText.str();
    return plot.str();
}

// Half a unit of the last decimal a plot-data token prints: 0.123E+02 is
// ±0.0005E+02.
double halfLastDigit(const std::string& token)
{
    const auto e = token.find('E');
    return e == std::string::npos ? 0.05 : 0.5e-3 * std::pow(10.0, std::stoi(token.substr(e + 1)));
}

// The plot-data tokens of one block in order, each with the factor that turns
// an SI value into English units.
struct PlotValue {
    std::string token;
    double siToEnglish;
};

std::vector<PlotValue> plotValues(const std::string& plot)
{
    const std::vector<std::string> tokens = tokensOf(plot);
    std::vector<PlotValue> values;
    std::size_t k = 0;
    while (k + 3 <= tokens.size()) {
        const int points = std::stoi(tokens[k + 1]);
        const int curveCount = std::stoi(tokens[k + 2]);
        for (int h = 0; h < 3; ++h)
            values.push_back({tokens[k++], 1.0});
        // Two leading points, then the rows: length and six capacities.
        for (int p = 0; p < points && k + 7 <= tokens.size(); ++p)
            for (int c = 0; c < 7; ++c)
                values.push_back({tokens[k++], c == 0 ? 3.2808 : 0.1124});
        // Curves: top load, top movement, tip load, tip movement.
        const int lines = 15 * (curveCount > 1 ? 3 : 1);
        for (int l = 0; l < lines && k + 4 <= tokens.size(); ++l)
            for (int c = 0; c < 4; ++c)
                values.push_back({tokens[k++], c % 2 == 0 ? 1.0 / 8.896 : 39.37});
    }
    for (; k < tokens.size(); ++k)
        values.push_back({tokens[k], 1.0});
    return values;
}

std::vector<std::string> exampleNames()
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(DRAVIK_EXAMPLES_DIR))
        if (entry.path().extension() == ".dkd")
            names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

class UnitSystems : public ::testing::TestWithParam<std::string> {};

TEST_P(UnitSystems, TheSameProblemInEnglishAndSiGivesTheSameRowsAndCurves)
{
    const std::string data = dravik::test::readFile(fs::path(DRAVIK_EXAMPLES_DIR) / (GetParam() + ".dkd"));
    ASSERT_FALSE(data.empty());
    const std::string twin = twinOf(data);
    const bool exampleIsSi = std::stoi(tokensOf(dravik::test::splitLines(data)[1])[0]) == kSiUnits;
    std::string notes, twinNotes;
    const std::string plot = plotDataOf(data, notes);
    const std::string twinPlot = plotDataOf(twin, twinNotes);
    const std::vector<PlotValue> english = plotValues(exampleIsSi ? twinPlot : plot);
    const std::vector<PlotValue> si = plotValues(exampleIsSi ? plot : twinPlot);
    ASSERT_FALSE(english.empty()) << notes;
    ASSERT_EQ(english.size(), si.size()) << "the twin:\n" << twin;

    int differing = 0;
    for (std::size_t k = 0; k < english.size() && differing < 10; ++k) {
        const double en = std::stod(english[k].token);
        const double fromSi = std::stod(si[k].token) * si[k].siToEnglish;
        // Both printed values are rounded; the two runs' own arithmetic
        // (a shaft modulus read as kPa/6.894, kN per ton as 8.896 against
        // 1/0.1124) differs by less than 2e-4.
        const double tolerance = halfLastDigit(english[k].token) +
                                 halfLastDigit(si[k].token) * si[k].siToEnglish + 2e-4 * std::fabs(en);
        if (std::fabs(en - fromSi) > tolerance) {
            ++differing;
            ADD_FAILURE() << "plot-data value " << k + 1 << ": English " << english[k].token << ", SI "
                          << si[k].token << " = " << fromSi << " in English units";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Examples, UnitSystems, ::testing::ValuesIn(exampleNames()),
                         [](const ::testing::TestParamInfo<std::string>& example) { return example.param; });

}  // namespace
}  // namespace dravik::engine
