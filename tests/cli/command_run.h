// Runs the real `dravik` program as a user would from a shell, in a folder of
// the test's own, without a display: what it printed and its exit status.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/test_files.h"

namespace dravik::test {

struct CommandResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Without a display and without a platform chosen from outside: a command
// that paints must pick the offscreen platform itself.
inline constexpr const char* kHeadless = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM";

// `dravik ARGUMENTS` run in `dir` (the arguments as a shell reads them);
// `environment` goes before the program ("LC_ALL=C").
inline CommandResult runDravik(const std::string& arguments, const std::filesystem::path& dir,
                               const std::string& environment = "")
{
    const std::filesystem::path program = std::filesystem::path(DRAVIK_BIN_DIR) / "dravik";
    const std::filesystem::path out = dir / "stdout.txt";
    const std::filesystem::path err = dir / "stderr.txt";
    const std::string command = "cd '" + dir.string() + "' && " + kHeadless + " " + environment + " '" +
                                program.string() + "' " + arguments + " >'" + out.string() + "' 2>'" + err.string() +
                                "'";
    const int status = std::system(command.c_str());
    CommandResult r;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = readFile(out);
    r.err = readFile(err);
    std::filesystem::remove(out);
    std::filesystem::remove(err);
    return r;
}

}  // namespace dravik::test
