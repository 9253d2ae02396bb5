#include "engine/fixed_format.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace dravik::engine;

namespace {

struct FieldCase {
    char kind; // 'F', 'E' or 'I'
    double value;
    int width;
    int decimals;
    const char* expected;
};

std::string render(const FieldCase& c)
{
    switch (c.kind) {
    case 'F': return fixedField(c.value, c.width, c.decimals);
    case 'E': return exponentField(c.value, c.width, c.decimals);
    default: return integerField(static_cast<long long>(c.value), c.width);
    }
}

} // namespace

TEST(FixedFormat, FieldsMatchTheirLayout)
{
    const FieldCase cases[] = {
        {'F', 40.0, 10, 1, "      40.0"},
        {'F', 2.848, 9, 3, "    2.848"},
        {'F', -0.0004, 8, 2, "    0.00"},      // a negative value that rounds to zero
        {'F', -12.5, 8, 1, "   -12.5"},
        {'F', 0.125, 6, 2, "  0.12"},          // halves of the binary value round to even
        {'E', 120.0, 10, 3, " 0.120E+03"},     // the echo's example
        {'E', 1e10, 10, 3, " 0.100E+11"},      // a zero limit stored as no limit
        {'E', 0.0, 10, 3, " 0.000E+00"},
        {'E', 0.00123456, 17, 4, "       0.1235E-02"},
        {'E', 999.6, 10, 3, " 0.100E+04"},     // rounding carries into the exponent
        {'I', 29, 5, 0, "   29"},
        {'I', -3, 2, 0, " -3"},                // fills its field: one blank in front
    };
    for (const auto& c : cases)
        EXPECT_EQ(render(c), c.expected) << c.kind << " value " << c.value << " width " << c.width;
}

TEST(FixedFormat, ANumberTooWideForItsFieldIsWrittenInFullAfterABlank)
{
    // 123456.78 needs 9 characters: in a 9-character field it would touch the
    // number before it, in an 8-character field it would lose digits.
    EXPECT_EQ(fixedField(123456.78, 9, 2), " 123456.78");
    EXPECT_EQ(fixedField(123456.78, 8, 2), " 123456.78");
    EXPECT_EQ(integerField(123456, 3), " 123456");
    EXPECT_EQ(exponentField(-1.5, 10, 3), " -0.150E+01");

    std::ostringstream out;
    FixedFormatWriter w(&out);
    w.f(1234.5, 8, 2).f(123456.78, 9, 2).endl();
    EXPECT_EQ(out.str(), " 1234.50 123456.78\n");
}

TEST(FixedFormat, AWriterWithoutStreamDropsEverything)
{
    FixedFormatWriter console;
    console.text("BANNER").f(1.0, 5, 1).endl().blankLines(3);
    EXPECT_FALSE(console.active());
    EXPECT_FALSE(console.failed());
}
