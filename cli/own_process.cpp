#include "cli/own_process.h"

#include "cli/commands.h"
#include "shell/child_process.h"

#include <cstdlib>
#include <filesystem>

#if defined(_WIN32)
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#endif

namespace dravik::cli {

namespace fs = std::filesystem;

std::string ProgramDirectory(const std::string& programPath)
{
    return fs::path(OwnExecutablePath(programPath)).parent_path().string();
}

bool SetProcessEnvironment(const std::string& name, const std::string& value)
{
#if defined(_WIN32)
    // Both the system's copy (read by a library with a C runtime of its own
    // when it is loaded) and this C runtime's copy (read by getenv).
    return ::SetEnvironmentVariableA(name.c_str(), value.c_str()) != 0
        && ::_putenv_s(name.c_str(), value.c_str()) == 0;
#else
    return ::setenv(name.c_str(), value.c_str(), 1) == 0;
#endif
}

} // namespace dravik::cli
