// The desktop program loads the engine into a process whose C library runs in
// the user's locale (the GUI toolkit sets it at start-up). Report, plot-data
// and TZDATA.DAT fields must keep "." whatever that locale writes.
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
    namespace fs = std::filesystem;
    const fs::path localeDir = fs::path(DRAVIK_TEST_TMP_DIR) / "engine_fixed_format_locales";
    const fs::path german = localeDir / "de_DE.utf8";
    if (!fs::exists(german / "LC_NUMERIC")) {
        if (!fs::exists("/usr/share/i18n/locales/de_DE"))
            GTEST_SKIP() << "no locale sources to build a comma locale from";
        fs::create_directories(localeDir);
        const std::string command = "localedef -c -i de_DE -f UTF-8 '" + german.string() + "' >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0 && !fs::exists(german / "LC_NUMERIC"))
            GTEST_SKIP() << "localedef could not build a comma locale";
    }
    setenv("LOCPATH", localeDir.c_str(), 1);
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "comma locale not loadable";
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    const std::string cLibrary = probe;
    const std::string fixed = fixedField(2.848, 9, 3);
    const std::string exponent = exponentField(120.0, 10, 3);
    const std::string small = exponentField(0.0001234, 16, 4);
    std::setlocale(LC_ALL, "C");
    unsetenv("LOCPATH");

    ASSERT_EQ("1,5", cLibrary) << "the comma locale is active";
    EXPECT_EQ("    2.848", fixed);
    EXPECT_EQ(" 0.120E+03", exponent);
    EXPECT_EQ("      0.1234E-03", small);
}
