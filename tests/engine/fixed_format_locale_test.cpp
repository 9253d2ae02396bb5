// The desktop program loads the engine into a process whose C library runs in
// the user's locale (the GUI toolkit sets it at start-up). Report, plot-data
// and TZDATA.DAT fields must keep "." whatever that locale writes.
#include "tests/comma_locale.h"
#include "engine/fixed_format.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

using namespace dravik::engine;

TEST(FixedFormatLocale, FieldsKeepThePointInACommaLocale)
{
    const std::string unavailable = dravik::test_support::activateCommaLocale(
        std::filesystem::path(DRAVIK_TEST_TMP_DIR) / "engine_fixed_format_locales");
    if (!unavailable.empty())
        GTEST_SKIP() << unavailable;
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    const std::string cLibrary = probe;
    const std::string fixed = fixedField(2.848, 9, 3);
    const std::string exponent = exponentField(120.0, 10, 3);
    const std::string small = exponentField(0.0001234, 16, 4);
    dravik::test_support::restoreClassicLocale();

    ASSERT_EQ("1,5", cLibrary) << "the comma locale is active";
    EXPECT_EQ("    2.848", fixed);
    EXPECT_EQ(" 0.120E+03", exponent);
    EXPECT_EQ("      0.1234E-03", small);
}
