// Switches the C library of a test process to a locale whose decimal symbol is
// a comma, as a desktop program does when it adopts the user's settings. Few
// machines carry such a locale ready-made, so it is compiled with localedef
// into a folder of the test's own.
#pragma once

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace dravik::test_support {

// Activates the comma locale; returns an empty text when it is in force, or
// the reason why it could not be (the caller skips its test with it).
inline std::string activateCommaLocale(const std::filesystem::path& folder)
{
    namespace fs = std::filesystem;
    const fs::path german = folder / "de_DE.utf8";
    if (!fs::exists(german / "LC_NUMERIC")) {
        if (!fs::exists("/usr/share/i18n/locales/de_DE"))
            return "no locale sources to build a comma locale from";
        fs::create_directories(folder);
        const std::string command = "localedef -c -i de_DE -f UTF-8 '" + german.string() + "' >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0 && !fs::exists(german / "LC_NUMERIC"))
            return "localedef could not build a comma locale";
    }
    ::setenv("LOCPATH", folder.c_str(), 1);
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr)
        return "comma locale not loadable";
    return {};
}

// Back to the classic locale of a C++ program.
inline void restoreClassicLocale()
{
    std::setlocale(LC_ALL, "C");
    ::unsetenv("LOCPATH");
}

} // namespace dravik::test_support
