/*
 * Checks the program's number text in both directions. FormatGeneral writes a long double in fixed
 * or scientific notation with a chosen count of significant digits. ParseRealWith and TryParseReal
 * read such text back and report Ok, Invalid or OutOfRange. Parsing is held to the exact value the
 * C library's strtold gives, compared bit for bit over hand-picked edges and a reproducible random
 * sweep. The decimal separator is a program-wide setting shared by all these calls; each test that
 * changes it holds a DecimalSeparatorGuard, so the earlier setting returns when the test ends,
 * even by an exception.
 */
#include "tests/comma_locale.h"
#include "units/number_format.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace dravik {
namespace {

// One formatting case; why is printed with a failure and left empty where the value speaks for
// itself.
struct FormatCase {
    long double value;
    int precision;
    const char* expected;
    const char* why;
};

TEST(FormatGeneral, FixedOrScientificAfterRounding)
{
    // The notation is chosen after rounding to the precision: fixed while the rounded magnitude is
    // at least 0.0001 and has no more integer digits than the precision, otherwise scientific. For
    // example 99999999.5 at 8 digits rounds to 100000000, nine integer digits, so it is written
    // 1E8, while 0.0000999999999 rounds up to 0.0001 and stays fixed. The precision is clamped
    // into 1..18.
    const FormatCase cases[] = {
        {0.0001L, 8, "0.0001", "smallest magnitude in fixed notation"},
        {0.00005L, 8, "5E-5", "below 0.0001: scientific"},
        {0.00001L, 8, "1E-5", ""},
        {-0.00000025L, 8, "-2.5E-7", ""},
        {0.0000999999999L, 8, "0.0001", "rounds up to 0.0001, then fixed"},
        {0.000099999999L, 8, "9.9999999E-5", "eight nines stay below 0.0001"},
        {12345678, 8, "12345678", "eight integer digits: fixed"},
        {123456789, 8, "1.2345679E8", "nine integer digits: scientific, rounded"},
        {99999999.4L, 8, "99999999", ""},
        {99999999.5L, 8, "1E8", "rounds up to nine integer digits"},
        {1e20L, 8, "1E20", "no plus sign, no leading zeros"},
        {2, 8, "2", "no decimal point without digits after it"},
        {0.5L, 8, "0.5", ""},
        {-1.5L, 8, "-1.5", ""},
        {0, 8, "0", ""},
        {-0.0L, 8, "0", "negative zero"},
        {1.0L / 3, 8, "0.33333333", ""},
        {2.0L / 3, 8, "0.66666667", "rounded, not cut"},
        {100.10000L, 8, "100.1", "trailing zeros dropped"},
        {1.25L, 2, "1.3", "an exact half goes away from zero"},
        {-1.25L, 2, "-1.3", "an exact half goes away from zero"},
        {0.125L, 2, "0.13", "an exact half goes away from zero"},
        {123456785, 8, "1.2345679E8", "an exact half goes away from zero"},
        {0.1L, 15, "0.1", ""},
        {3.1L, 15, "3.1", "a value shown with 15 digits hides the binary error"},
        {1.0L / 3, 15, "0.333333333333333", ""},
        {1.0L / 3, 18, "0.333333333333333333", ""},
        {2.0L / 3, 18, "0.666666666666666667", ""},
        {123456789012345678.0L, 18, "123456789012345678", "eighteen integer digits"},
        {1e18L, 18, "1E18", ""},
        {LDBL_MAX, 18, "1.18973149535723177E4932", "largest extended value"},
        {-LDBL_MAX, 18, "-1.18973149535723177E4932", ""},
        {std::numeric_limits<long double>::denorm_min(), 8, "3.6451995E-4951", "smallest extended value"},
        {1.5L, 0, "2", "precision below 1 counts as 1"},
        {1.0L / 3, 30, "0.333333333333333333", "precision above 18 counts as 18"},
    };
    for (const auto& c : cases) {
        // Adds the case to every failure message, since a loop over a table otherwise reports only
        // the line of the EXPECT.
        SCOPED_TRACE(std::string(c.expected) + ": " + c.why);
        EXPECT_EQ(c.expected, FormatGeneral(c.value, c.precision));
    }
}

TEST(FormatGeneral, NamedPrecisionsAndExponentWidth)
{
    EXPECT_EQ("0.33333333", FormatGeneral8(1.0L / 3));
    EXPECT_EQ("0.333333333333333", FormatGeneral15(1.0L / 3));
    EXPECT_EQ("0.333333333333333333", FormatGeneral18(1.0L / 3));
    // The third argument is the least count of exponent digits: 150000 at four digits has exponent
    // 5, padded to 05, while exponent 123 keeps all three digits, and 1500 stays fixed because its
    // four integer digits fit the precision.
    EXPECT_EQ("1.5E05", FormatGeneral(150000, 4, 2));
    EXPECT_EQ("2E-05", FormatGeneral(0.00002L, 4, 2));
    EXPECT_EQ("1.235E123", FormatGeneral(1.2346e123L, 4, 2));
    EXPECT_EQ("1500", FormatGeneral(1500, 4, 2));
}

TEST(FormatGeneral, NonFiniteValuesCannotBeReadBackAsNumbers)
{
    const long double inf = std::numeric_limits<long double>::infinity();
    EXPECT_EQ("INF", FormatGeneral8(inf));
    EXPECT_EQ("-INF", FormatGeneral8(-inf));
    EXPECT_EQ("NAN", FormatGeneral8(std::numeric_limits<long double>::quiet_NaN()));
    // The spellings written for infinities and NaN are refused by the parser, so such a value
    // written to text never reads back as a number.
    for (const char* text : {"INF", "-INF", "NAN"})
        EXPECT_FALSE(TryParseReal(text).has_value()) << text;
}

// value is compared only when status is Ok.
struct ParseCase {
    const char* text;
    char separator;
    ParseStatus status;
    long double value;
};

TEST(ParseReal, AcceptsTheRuntimeFormOnly)
{
    // An exponent too small underflows to zero and still counts as Ok, while one too large is
    // OutOfRange. The separator must be the one passed: "1,5" is Invalid with '.'. Grouping,
    // hexadecimal, inf and nan forms are all refused.
    const ParseCase cases[] = {
        {"1.5", '.', ParseStatus::Ok, 1.5L},
        {"  2 ", '.', ParseStatus::Ok, 2},
        {"-3E2", '.', ParseStatus::Ok, -300},
        {"+7", '.', ParseStatus::Ok, 7},
        {"1e-5", '.', ParseStatus::Ok, 1e-5L},
        {"2.5E+3", '.', ParseStatus::Ok, 2500},
        {".5", '.', ParseStatus::Ok, 0.5L},
        {"5.", '.', ParseStatus::Ok, 5},
        {"1E-5000", '.', ParseStatus::Ok, 0},
        {"1,5", ',', ParseStatus::Ok, 1.5L},
        {"1,5", '.', ParseStatus::Invalid, 0},
        {"1.5", ',', ParseStatus::Invalid, 0},
        {"", '.', ParseStatus::Invalid, 0},
        {" ", '.', ParseStatus::Invalid, 0},
        {".", '.', ParseStatus::Invalid, 0},
        {"-", '.', ParseStatus::Invalid, 0},
        {"E5", '.', ParseStatus::Invalid, 0},
        {"1E", '.', ParseStatus::Invalid, 0},
        {"1E+", '.', ParseStatus::Invalid, 0},
        {"1x", '.', ParseStatus::Invalid, 0},
        {"1 000", '.', ParseStatus::Invalid, 0},
        {"1,000.5", '.', ParseStatus::Invalid, 0},
        {"inf", '.', ParseStatus::Invalid, 0},
        {"nan", '.', ParseStatus::Invalid, 0},
        {"0x10", '.', ParseStatus::Invalid, 0},
        {"--1", '.', ParseStatus::Invalid, 0},
        {"1E5000", '.', ParseStatus::OutOfRange, 0},
        {"-1E5000", '.', ParseStatus::OutOfRange, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\" with separator " + c.separator);
        // The sentinel shows that a failed parse leaves the output untouched.
        long double value = -99;
        EXPECT_EQ(c.status, ParseRealWith(c.text, c.separator, value));
        EXPECT_EQ(c.status == ParseStatus::Ok ? c.value : -99.0L, value);
    }
}

TEST(ParseReal, ReadsBackEveryFormattedValue)
{
    // A value written with 18 digits and read back differs by less than one
    // unit in the 18th digit.
    for (long double v : {1.0L / 3, -2.0L / 7, 1e-300L, 6.02214076e23L, 1e4900L, 0.1L}) {
        const auto back = TryParseReal(FormatGeneral18(v));
        ASSERT_TRUE(back.has_value());
        // The bound is relative to the value: for 1/3 it is about 3.3E-18, and it scales the same
        // way down to 1e-300 and up to 1e4900.
        EXPECT_LE(std::fabs(*back - v), std::fabs(v) * 1e-17L) << FormatGeneral18(v);
    }
}

// The bits of an extended real's value (not the padding after them).
bool sameBits(long double a, long double b)
{
    // With a 64-bit mantissa the value fills 10 bytes and the rest of the object is padding of
    // unspecified content, so only those bytes are compared; memcmp also tells 0 from -0, which ==
    // does not.
    constexpr std::size_t valueBytes = std::numeric_limits<long double>::digits == 64 ? 10 : sizeof(long double);
    return std::memcmp(&a, &b, valueBytes) == 0;
}

// Every number reads to the very value the C library's strtold gives for it
// (the conversion takes a shorter exact path for the common short numbers):
// compared bit for bit, sign of zero included, over hand-picked edges and a
// fixed-seed sweep of mantissa lengths, decimal places and exponents.
TEST(ParseReal, GivesTheCLibraryValueBitForBit)
{
    // Hand-picked edges: signed zeros, long integers, values near the ends of the extended range,
    // thirty-digit mantissas, blank-padded and signed forms, and a point at either end of the
    // digits.
    std::vector<std::string> texts = {
        "0",   "-0",  "0.0E+00", "-0.000", "1", "0.1", "0.3", "2.675", "9007199254740993", "18446744073709551615",
        "18446744073709551616", "9999999999999999999", "99999999999999999999", "1E27", "1E28", "1E-27", "1E-28",
        "123456789012345678901234567890", "0.000000000000000000000000000001", "4.9E-4951", "1.18973149535723176502E+4932",
        "0.1234E+03", "-0.5678E-02", "0.7039E-06", "  12.5  ", "+3.", ".25e1", "1000000000000000000000000000",
        "0.00000000000000000000000000012345", "5e-1", "1.00000000000000000000000000000000001",
    };
    unsigned long long state = 20120713;
    // A linear congruential step from a fixed seed, so every run sweeps the same texts; the high
    // bits are taken because the low bits of such a generator repeat with short periods.
    const auto next = [&state](unsigned long long range) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return (state >> 33) % range;
    };
    for (int k = 0; k < 100000; ++k) {
        std::string digits;
        // Mantissas of 1 to 22 digits; the point goes anywhere from before the first digit to
        // after the last, so "123" can become ".123" or "123.". About a quarter of the texts are
        // negative and half carry an exponent from -40 to 40.
        const auto length = 1 + next(22);
        for (unsigned long long d = 0; d < length; ++d)
            digits += static_cast<char>('0' + next(10));
        const auto point = next(length + 1);
        std::string text = (next(4) == 0 ? "-" : "") + digits.substr(0, point) + "." + digits.substr(point);
        if (next(2) == 0)
            text += "E" + std::to_string(static_cast<int>(next(81)) - 40);
        texts.push_back(text);
    }
    for (const std::string& text : texts) {
        // strtold follows the C locale's decimal point; the locale test restores the classic
        // locale before its assertions, so this comparison is not disturbed.
        const long double expected = std::strtold(text.c_str(), nullptr);  // the tests run in the C locale
        long double value = 0;
        ASSERT_EQ(ParseStatus::Ok, ParseRealWith(text, '.', value)) << text;
        EXPECT_TRUE(sameBits(value, expected)) << text << ": " << FormatGeneral18(value) << " against "
                                                         << FormatGeneral18(expected);
        // The same text with a comma as separator must give the same bits, so the separator
        // changes nothing but the character accepted.
        std::string comma = text;
        for (char& c : comma)
            c = c == '.' ? ',' : c;
        long double withComma = 0;
        ASSERT_EQ(ParseStatus::Ok, ParseRealWith(comma, ',', withComma)) << comma;
        EXPECT_TRUE(sameBits(withComma, expected)) << comma;
    }
}

TEST(DecimalSeparator, FormatsAndParsesFollowTheProgramSetting)
{
    // Sets the program's separator to ',' until the end of the test; the C locale is not touched.
    const DecimalSeparatorGuard comma(',');
    EXPECT_EQ(',', DecimalSeparator());
    EXPECT_EQ("1,5", FormatGeneral8(1.5L));
    EXPECT_EQ("-2,5E-7", FormatGeneral8(-0.00000025L));
    EXPECT_EQ(1.5L, TryParseReal("1,5").value());
    EXPECT_FALSE(TryParseReal("1.5").has_value());
    // FormatGeneralWith takes the separator as an argument and ignores the program setting; 0 asks
    // for no least exponent width.
    EXPECT_EQ("1.5", FormatGeneralWith(1.5L, 8, 0, '.'));
}

TEST(DecimalSeparator, GuardRestoresOnScopeExitAndOnException)
{
    const DecimalSeparatorGuard user(',');
    {
        // A guard without an argument sets '.', and the user's ',' comes back at the end of its
        // scope.
        const DecimalSeparatorGuard file;
        EXPECT_EQ('.', DecimalSeparator());
        EXPECT_EQ("0.5", FormatGeneral8(0.5L));
    }
    EXPECT_EQ(',', DecimalSeparator());

    try {
        // The guard's destructor runs while the exception unwinds, so a failed write does not
        // leave '.' in place.
        const DecimalSeparatorGuard file;
        throw std::runtime_error("write failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(',', DecimalSeparator());

    {
        // Nested guards restore in reverse order, each to the value current when it was made.
        const DecimalSeparatorGuard outer('.');
        {
            const DecimalSeparatorGuard inner(';');
            EXPECT_EQ(';', DecimalSeparator());
        }
        EXPECT_EQ('.', DecimalSeparator());
    }
    EXPECT_EQ(',', DecimalSeparator());
}

TEST(DecimalSeparator, RefusesCharactersThatBelongToNumbersOrExpressions)
{
    // Holds '.' so each refused set can be checked against it, and undoes the ',' accepted at the
    // end of the test.
    const DecimalSeparatorGuard keep('.');
    for (char c : {'5', '-', '+', 'E', 'e', ' ', '\t', '*', '/', '^', '%', '=', '|', '&', '!', '$', '(', ')'}) {
        SCOPED_TRACE(std::string("separator '") + c + "'");
        try {
            // Each of these would make number text ambiguous with digits, signs, exponents, blanks
            // or the characters of expressions.
            SetDecimalSeparator(c);
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string("unusable decimal separator '") + c + "'", e.what());
        }
        EXPECT_EQ('.', DecimalSeparator());
    }
    EXPECT_NO_THROW(SetDecimalSeparator(','));
    EXPECT_EQ(',', DecimalSeparator());
}

// The desktop program switches the C library to the user's locale, where
// printf and strtold may use a comma. Formats and parses must not follow it.
TEST(DecimalSeparator, IndependentOfTheCLibraryLocale)
{
    // Returns a reason text when no comma locale can be set up, and the test is skipped with that
    // reason.
    const std::string unavailable = test_support::activateCommaLocale(
        std::filesystem::path(DRAVIK_TEST_TMP_DIR) / "number_format_locales");
    if (!unavailable.empty())
        GTEST_SKIP() << unavailable;
    char probe[16];
    // The probe proves the C library itself now writes a comma.
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    const std::string cLibrary = probe;
    const std::string formatted = FormatGeneral8(1.5L);
    const auto parsed = TryParseReal("2.25");
    // The classic locale is restored before any assertion, because a failing ASSERT returns at
    // once and would leave the comma locale in force for later tests that compare with strtold.
    test_support::restoreClassicLocale();

    ASSERT_EQ("1,5", cLibrary) << "the comma locale is active";
    EXPECT_EQ("1.5", formatted);
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(2.25L, *parsed);
}

} // namespace
} // namespace dravik
