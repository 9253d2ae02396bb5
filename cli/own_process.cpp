#include "cli/own_process.h"

#include "cli/commands.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#if defined(_WIN32)
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <vector>
#endif

namespace dravik::cli {

namespace fs = std::filesystem;

namespace {

#if defined(_WIN32)

// The program file's full path; empty when the system cannot give it.
fs::path programFile()
{
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length = ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0)
            return {};
        if (length < buffer.size())
            return fs::path(std::wstring(buffer.data(), length));
        buffer.resize(buffer.size() * 2);  // cut short: ask again with room to spare
    }
}

#else

fs::path programFile()
{
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : self;
}

#endif

} // namespace

std::string ProgramDirectory(const std::string& programPath)
{
    const fs::path self = programFile();
    if (!self.empty())
        return self.parent_path().string();
    std::error_code ec;
    return fs::absolute(programPath, ec).parent_path().string();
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
