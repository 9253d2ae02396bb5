/*
 * Checks the unit-string helpers. ConversionFactor gives the multiplier that turns a stored value
 * from one unit system to another, and ConvertedValue applies it. The systems are 1 English, 2 SI
 * and 3 generic. The three label functions expand a unit string's tokens into the names shown in
 * tables, plots and edit fields. Expected factors are built from exact unit definitions, and
 * powers in a unit string multiply them, so psf to kPa is the foot factor squared over the pound
 * factor.
 */
#include "units/unit_strings.h"
#include "units/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

namespace dravik {
namespace {

// English units per SI unit, from the definitions of the inch, the foot and
// the pound-force.
constexpr long double kLbsPerKn = 1000 / 4.4482216152605L;
constexpr long double kInPerM = 1 / 0.0254L;
constexpr long double kFtPerM = 1 / 0.3048L;
// At 2000 pounds to the ton this is tons per kN, about 0.1124.
constexpr long double kTonsPerKn = kLbsPerKn / 2000;

// from and to are unit system numbers; why is printed with a failure.
struct FactorCase {
    int from;
    int to;
    const char* unitString;
    long double expected;
    const char* why;
};

TEST(ConversionFactor, ConvertsStoredValuesBetweenSystems)
{
    // Strings with no convertible token ("deg", empty, the radians of L3), conversion within one
    // system, and any conversion from or to generic all give 1. The digit after F or L picks the
    // unit, so F1 converts kN to kips at about 0.2248 and L1 millimetres to inches.
    const FactorCase cases[] = {
        // stress: ft^2/lbs per (m^2/kN) = 3.2808399^2 / 224.80892 = 0.0478803
        {1, 2, "F/L2^2", kFtPerM * kFtPerM / kLbsPerKn, "psf to kPa, about 0.047880"},
        {2, 1, "F/L2^2", kLbsPerKn / (kFtPerM * kFtPerM), "kPa to psf, about 20.885"},
        // unit weight: 3.2808399^3 / 224.80892 = 0.157087
        {1, 2, "F/L2^3", kFtPerM * kFtPerM * kFtPerM / kLbsPerKn, "pcf to kN/m3, about 0.15709"},
        {2, 1, "F/L2^3", kLbsPerKn / (kFtPerM * kFtPerM * kFtPerM), "kN/m3 to pcf, about 6.3659"},
        // modulus: 39.370079^2 / 224.80892 = 6.89476
        {1, 2, "F/L^2", kInPerM * kInPerM / kLbsPerKn, "psi to kPa, about 6.8948"},
        {2, 1, "F/L^2", kLbsPerKn / (kInPerM * kInPerM), "kPa to psi, about 0.14504"},
        {1, 2, "L2", 1 / kFtPerM, "ft to m, 0.3048"},
        {2, 1, "L2", kFtPerM, "m to ft, 3.2808"},
        {1, 2, "F2", 1 / kTonsPerKn, "tons to kN, 8.8964"},
        {2, 1, "F2", kTonsPerKn, "kN to tons, 0.11240"},
        {2, 1, "L1", kInPerM / 1000, "mm to in"},
        {2, 1, "L", kInPerM, "m to in"},
        {2, 1, "F0", kLbsPerKn, "F0 is F"},
        {2, 1, "F1", kLbsPerKn / 1000, "kN to kips"},
        {2, 1, "F/L\xC2\xB2", kLbsPerKn / (kInPerM * kInPerM), "the superscript two is a square"},
        {1, 2, "deg", 1, "no tokens"},
        {1, 2, "", 1, "empty"},
        {2, 1, "L3", 1, "radians"},
        {1, 1, "F/L2^2", 1, "same system"},
        {1, 3, "F/L2^2", 1, "generic has no factor"},
        {3, 2, "F/L2^2", 1, "generic has no factor"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.unitString) + " " + std::to_string(c.from) + "->" + std::to_string(c.to) +
                     ": " + c.why);
        // Compared in double with a relative tolerance of 1e-15, so the long double products need
        // only agree to about double precision.
        EXPECT_NEAR(static_cast<double>(c.expected),
                    static_cast<double>(ConversionFactor(c.from, c.to, c.unitString)),
                    static_cast<double>(std::fabs(c.expected)) * 1e-15);
    }
}

// A converted value reads as typed in the other system, and switching back
// returns the value typed, bit for bit.
TEST(ConvertedValue, ReadsAsTypedAndReturnsExactly)
{
    struct Case {
        long double typed;
        const char* unitString;
        long double inSi;  // the decimal an engineer would write
    };
    // Equality is exact: 3 ft times the foot factor must land on the long double nearest 0.9144,
    // and converting that back must give 3 bit for bit.
    const Case cases[] = {
        {3, "L2", 0.9144L},         {60, "L2", 18.288L},       {6, "L2", 1.8288L},
        {0.5L, "L2", 0.1524L},      {12, "L", 0.3048L},        {1, "F/L2^2", 0.04788025898034L},
        {10, "F2", 88.96443230521L}, {4000000, "F/L^2", 27579029.172673L},
        {-30, "L2", -9.144L},       {0, "L2", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<double>(c.typed)) + " " + c.unitString);
        const long double si = ConvertedValue(c.typed, ConversionFactor(kUnitsEnglish, kUnitsSI, c.unitString));
        EXPECT_EQ(c.inSi, si);
        EXPECT_EQ(c.typed, ConvertedValue(si, ConversionFactor(kUnitsSI, kUnitsEnglish, c.unitString)));
    }

    // Values as an engineer types them (up to eight digits), in every unit
    // string of the tables and dialogs, both ways round.
    const char* unitStrings[] = {"L2", "L", "L1", "F2", "F", "F1", "F/L2^2", "F/L2^3", "F/L^2"};
    for (const char* unitString : unitStrings) {
        for (int from : {kUnitsEnglish, kUnitsSI}) {
            const int to = from == kUnitsSI ? kUnitsEnglish : kUnitsSI;
            // Factors for both directions are fetched once per unit string and direction, as a
            // caller converting many values would.
            const long double there = ConversionFactor(from, to, unitString);
            const long double back = ConversionFactor(to, from, unitString);
            std::uint64_t seed = 12345;
            for (int i = 0; i < 1000; ++i) {
                // A fixed-seed linear congruential step: the bits from 20 up give a mantissa below
                // 10^8 and the top bits an exponent from -6 to 5, as in "12345678e-3".
                seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
                // A decimal read as the program reads a typed number: the
                // nearest long double.
                const std::string text = std::to_string((seed >> 20) % 100000000ULL) + "e" +
                                         std::to_string(static_cast<int>((seed >> 50) % 12) - 6);
                long double typed = 0;
                // The text is parsed rather than computed, so typed is exactly what the program
                // holds after reading a typed entry.
                ASSERT_EQ(ParseStatus::Ok, ParseRealWith(text, '.', typed)) << text;
                // Converting there and back must reproduce the parsed value bit for bit, for all
                // 18000 values of the nine strings in both directions.
                ASSERT_EQ(typed, ConvertedValue(ConvertedValue(typed, there), back))
                    << unitString << " from " << from << ": " << static_cast<double>(typed);
            }
        }
    }

    // What cannot be a number stays what it is.
    EXPECT_TRUE(std::isnan(ConvertedValue(NAN, 0.3048L)));
    // NaN and infinity pass through the conversion still NaN and infinite.
    EXPECT_TRUE(std::isinf(ConvertedValue(INFINITY, 0.3048L)));
}

// Which label function a case is sent through.
enum class Label { Table, Plot, Edit };

struct LabelCase {
    Label kind;
    const char* unitString;
    int units;
    const char* expected;
};

std::string label(Label kind, const std::string& s, int units)
{
    switch (kind) {
    case Label::Table: return TableUnitLabel(s, units);
    case Label::Plot: return PlotUnitLabel(s, units);
    case Label::Edit: return EditUnitLabel(s, units);
    }
    // Reached only by a value outside the three enumerators.
    return {};
}

TEST(UnitLabels, ExpandTokensForEachSystem)
{
    // In generic, table labels drop the digit suffixes ("F/L2^2" becomes "F/L^2"), while plot and
    // edit labels show the unit string itself. Edit labels keep the UTF-8 superscript two. Systems
    // outside 1..3 are clamped before expansion, as the cases for 0 and 9 show.
    const LabelCase cases[] = {
        {Label::Table, "F/L2^2", 1, "lbs/ft^2"},
        {Label::Table, "F/L2^2", 2, "kN/m^2"},
        {Label::Table, "F/L2^2", 3, "F/L^2"},
        {Label::Table, "F/L2^3", 3, "F/L^3"},
        {Label::Table, "F/L^2", 1, "lbs/in^2"},
        {Label::Table, "F2", 1, "tons"},
        {Label::Table, "F1", 2, "kN"},
        {Label::Table, "F4", 1, "lb-sec2/in"},
        {Label::Table, "F4", 3, "M"},
        {Label::Table, "F5", 3, "T"},
        {Label::Table, "F6", 1, "slug"},
        {Label::Table, "L1", 1, "in"},
        {Label::Table, "L1", 2, "mm"},
        {Label::Table, "L3", 1, "rad"},
        {Label::Table, "F0/L0", 1, "lbs/in"},
        {Label::Table, "deg", 2, "deg"},
        {Label::Table, "", 1, ""},
        {Label::Table, "F/L2^2", 0, "lbs/ft^2"},  // clamped to English
        {Label::Table, "F/L2^2", 9, "F/L^2"},     // clamped to generic
        {Label::Plot, "F/L2^2", 1, "lbs/ft^2"},
        {Label::Plot, "F/L2^2", 2, "kN/m^2"},
        {Label::Plot, "F/L2^2", 3, "F/L2^2"},
        {Label::Plot, "F2", 1, "tons"},
        {Label::Plot, "F1/L1", 1, "kips/in"},
        {Label::Plot, "L", 2, "m"},
        {Label::Plot, "L2", 1, "ft"},
        {Label::Edit, "F/L2^2", 2, "kN/m^2"},
        {Label::Edit, "F/L\xC2\xB2", 1, "lbs/in\xC2\xB2"},
        {Label::Edit, "F/L\xC2\xB2", 2, "kN/m\xC2\xB2"},
        {Label::Edit, "L2", 1, "ft"},
        {Label::Edit, "L2", 2, "m"},
        {Label::Edit, "F6", 2, "Mg"},
        {Label::Edit, "F5", 1, "sec"},
        {Label::Edit, "L3", 2, "rad"},
        {Label::Edit, "deg", 1, "deg"},
        {Label::Edit, "F/L2^2", 3, "F/L2^2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("'") + c.unitString + "' in system " + std::to_string(c.units) + " (" +
                     (c.kind == Label::Table ? "table" : c.kind == Label::Plot ? "plot" : "edit") + ")");
        EXPECT_EQ(c.expected, label(c.kind, c.unitString, c.units));
    }
}

TEST(UnitLabels, ClampUnitSystem)
{
    // Anything below 1 becomes English and anything above 3 becomes generic.
    EXPECT_EQ(1, ClampUnitSystem(-4));
    EXPECT_EQ(1, ClampUnitSystem(1));
    EXPECT_EQ(2, ClampUnitSystem(2));
    EXPECT_EQ(3, ClampUnitSystem(3));
    EXPECT_EQ(3, ClampUnitSystem(42));
}

} // namespace
} // namespace dravik
