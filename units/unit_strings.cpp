#include "units/unit_strings.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "units/number_format.h"

namespace dravik {
namespace {

// One token of a unit string with its names and its size in English units per
// SI unit (lbs per kN, inches per metre, ...).
struct UnitToken {
    std::string_view token;
    std::string_view english;
    std::string_view si;
    std::string_view generic;
    long double englishPerSi;
};

// The exact definitions: 1 in = 0.0254 m, 1 ft = 0.3048 m, 1 lbf =
// 4.4482216152605 N, 1 ton = 2000 lbf. (Rounded factors such as 3.280839895
// ft per m made a converted 3 ft read 0.9144000000036576 m, and a value
// switched to SI and back no longer what was typed.)
constexpr long double kMetrePerInch = 0.0254L;
constexpr long double kMetrePerFoot = 0.3048L;
constexpr long double kNewtonPerPound = 4.4482216152605L;
constexpr long double kLbsPerKn = 1000.0L / kNewtonPerPound;
constexpr long double kLbsPerKip = 1000.0L;
constexpr long double kLbsPerTon = 2000.0L;

// A converted value is held at the shortest decimal this close to the
// product (relative): far below what a data file or a report holds, far above
// the rounding of the product.
constexpr long double kConversionTolerance = 1e-13L;
constexpr int kMostConvertedDigits = 18;

// Force-like tokens F<digit>.
constexpr std::array<UnitToken, 6> kForceTokens{{
    {"F0", "lbs", "kN", "F", kLbsPerKn},
    {"F1", "kips", "kN", "F", kLbsPerKn / kLbsPerKip},
    {"F2", "tons", "kN", "F", kLbsPerKn / kLbsPerTon},
    {"F4", "lb-sec2/in", "Mg", "M", 5.7101483L},
    {"F5", "sec", "sec", "T", 1.0L},
    {"F6", "slug", "Mg", "F", 68.364249L},
}};

// Length-like tokens L<digit>.
constexpr std::array<UnitToken, 4> kLengthTokens{{
    {"L0", "in", "m", "L", 1.0L / kMetrePerInch},
    {"L1", "in", "mm", "L", 0.001L / kMetrePerInch},
    {"L2", "ft", "m", "L", 1.0L / kMetrePerFoot},
    {"L3", "rad", "rad", "L", 1.0L},
}};

const UnitToken* findToken(std::string_view token)
{
    for (const auto& t : kForceTokens)
        if (t.token == token)
            return &t;
    for (const auto& t : kLengthTokens)
        if (t.token == token)
            return &t;
    return nullptr;
}

// The bare letters F and L stand for F0 and L0.
const UnitToken& tokenOrBare(std::string_view token)
{
    if (token == "F")
        return kForceTokens[0];
    if (token == "L")
        return kLengthTokens[0];
    return *findToken(token);
}

std::string_view nameFor(const UnitToken& t, int units)
{
    switch (ClampUnitSystem(units)) {
    case kUnitsEnglish: return t.english;
    case kUnitsSI: return t.si;
    default: return t.generic;
    }
}

// Replaces every occurrence of `token`, searching from the start and going on
// after each inserted name (so a name that contains the token is left alone).
void replaceAll(std::string& s, std::string_view token, std::string_view name)
{
    std::size_t pos = 0;
    while ((pos = s.find(token, pos)) != std::string::npos) {
        s.replace(pos, token.size(), name);
        pos += name.size();
    }
}

bool contains(std::string_view s, std::string_view token) { return s.find(token) != std::string_view::npos; }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// An exponent written after a token: "^d", or the superscripts ² and ³. Sets
// `length` to the characters it takes; 1 with no characters when none is there.
int exponentAt(std::string_view s, std::size_t& length)
{
    constexpr std::string_view kSuperscriptTwo = "\xC2\xB2";
    constexpr std::string_view kSuperscriptThree = "\xC2\xB3";
    if (s.size() >= 2 && s[0] == '^' && isDigit(s[1])) {
        length = 2;
        return s[1] - '0';
    }
    if (s.substr(0, 2) == kSuperscriptTwo) {
        length = 2;
        return 2;
    }
    if (s.substr(0, 2) == kSuperscriptThree) {
        length = 2;
        return 3;
    }
    length = 0;
    return 1;
}

// Reads a token of the given letter (F or L) at the start of `s`: the letter,
// its size digit (0 when the next character is not a valid digit for it), and
// an optional exponent. Returns the factor to its power and removes what it
// read; returns 1 and leaves `s` when `s` does not start with the letter.
long double tokenFactor(std::string_view& s, char letter, std::string_view validDigits)
{
    if (s.empty() || s[0] != letter)
        return 1.0L;
    std::string token(1, letter);
    std::size_t used = 1;
    if (s.size() > 1 && validDigits.find(s[1]) != std::string_view::npos) {
        token += s[1];
        used = 2;
    } else {
        token += '0';
    }
    std::size_t exponentLength = 0;
    const int exponent = exponentAt(s.substr(used), exponentLength);
    s.remove_prefix(used + exponentLength);
    return std::pow(findToken(token)->englishPerSi, exponent);
}

// English units per SI unit of one side of a unit string: at most one force
// part followed by at most one length part; anything else counts 1.
long double termFactor(std::string_view term)
{
    const long double force = tokenFactor(term, 'F', "012456");
    const long double length = tokenFactor(term, 'L', "0123");
    return force * length;
}

} // namespace

int ClampUnitSystem(int units) { return std::clamp(units, kUnitsEnglish, kUnitsGeneric); }

long double ConversionFactor(int fromUnits, int toUnits, std::string_view unitString)
{
    int exponent = 0;
    if (fromUnits == kUnitsEnglish && toUnits == kUnitsSI)
        exponent = -1;
    else if (fromUnits == kUnitsSI && toUnits == kUnitsEnglish)
        exponent = 1;
    if (exponent == 0)
        return 1.0L;

    const auto slash = unitString.find('/');
    const std::string_view numerator = unitString.substr(0, slash);
    const std::string_view denominator =
        slash == std::string_view::npos ? std::string_view{} : unitString.substr(slash + 1);
    const long double englishPerSi = termFactor(numerator) / termFactor(denominator);
    return exponent > 0 ? englishPerSi : 1.0L / englishPerSi;
}

long double ConvertedValue(long double value, long double factor)
{
    const long double converted = value * factor;
    if (!std::isfinite(converted) || converted == 0)
        return converted;
    // The shortest decimal within kConversionTolerance of the product.
    char text[64];
    for (int digits = 1; digits <= kMostConvertedDigits; ++digits) {
        const auto [end, ec] = std::to_chars(text, text + sizeof text, converted, std::chars_format::scientific,
                                             digits - 1);
        if (ec != std::errc())
            break;
        // Read back as every typed number is read: std::from_chars of a long
        // double is not enough, since some standard libraries (MinGW's) read
        // it only to double precision, which would move the value by up to
        // one part in 1e16 and break the return to the value typed.
        long double candidate = 0;
        if (ParseRealWith(std::string_view(text, static_cast<std::size_t>(end - text)), '.', candidate)
            != ParseStatus::Ok)
            break;
        if (std::fabs(candidate - converted) <= kConversionTolerance * std::fabs(converted))
            return candidate;
    }
    return converted;
}

std::string TableUnitLabel(std::string_view unitString, int units)
{
    // Sized tokens before the bare letters, so "F2" is not read as "F" and "2".
    constexpr std::array<std::string_view, 12> kOrder{"F2", "F1", "F4", "F5", "F6", "F0", "F",
                                                      "L3", "L2", "L1", "L0", "L"};
    std::string label(unitString);
    for (std::string_view token : kOrder)
        replaceAll(label, token, nameFor(tokenOrBare(token), units));
    return label;
}

std::string PlotUnitLabel(std::string_view unitString, int units)
{
    std::string label(unitString);
    if (ClampUnitSystem(units) == kUnitsGeneric)
        return label;
    const std::string_view force = contains(unitString, "F2") ? "F2" : contains(unitString, "F1") ? "F1" : "F";
    replaceAll(label, force, nameFor(tokenOrBare(force), units));
    const std::string_view length = contains(label, "L2") ? "L2" : contains(label, "L1") ? "L1" : "L";
    replaceAll(label, length, nameFor(tokenOrBare(length), units));
    return label;
}

std::string EditUnitLabel(std::string_view unitString, int units)
{
    std::string label(unitString);
    if (ClampUnitSystem(units) == kUnitsGeneric)
        return label;
    std::string_view force = "F";
    for (std::string_view candidate : {"F6", "F5", "F4", "F2", "F1"}) {
        if (contains(label, candidate)) {
            force = candidate;
            break;
        }
    }
    replaceAll(label, force, nameFor(tokenOrBare(force), units));
    std::string_view length = "L";
    for (std::string_view candidate : {"L2", "L1", "L3"}) {
        if (contains(label, candidate)) {
            length = candidate;
            break;
        }
    }
    replaceAll(label, length, nameFor(tokenOrBare(length), units));
    return label;
}

} // namespace dravik
