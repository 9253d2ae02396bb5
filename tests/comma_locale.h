// Switches the C library of a test process to a locale whose decimal symbol is
// a comma, as a desktop program does when it adopts the user's settings.
// Windows carries the German locale; few Linux machines carry one ready-made,
// so there it is compiled with localedef into a folder of the test's own.
#pragma once

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace dravik::test_support {

// Back to the classic locale of a C++ program.
inline void restoreClassicLocale()
{
    std::setlocale(LC_ALL, "C");
#if !defined(_WIN32)
    ::unsetenv("LOCPATH");
#endif
}

// Activates the comma locale; returns an empty text when it is in force, or
// the reason why it could not be (the caller skips its test with it).
inline std::string activateCommaLocale(const std::filesystem::path& folder)
{
#if defined(_WIN32)
    (void)folder;
    if (std::setlocale(LC_ALL, "German_Germany.1252") == nullptr)
        return "the German locale is not available";
#else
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
#endif
    if (std::string(std::localeconv()->decimal_point) != ",") {
        restoreClassicLocale();
        return "the locale's decimal symbol is not a comma";
    }
    return {};
}

} // namespace dravik::test_support
