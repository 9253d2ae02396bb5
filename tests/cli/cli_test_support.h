// Running the `dravik` command as a real program from the command-line tests.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/test_files.h"

namespace dravik::test {

struct ProgramResult {
    int exitCode = -1;  // -1 when the program did not exit normally
    std::string out;
    std::string err;
};

// Runs `program` with `arguments` (shell words) in `workDir`, capturing both outputs.
inline ProgramResult runProgram(const std::filesystem::path& program, const std::string& arguments,
                                const std::filesystem::path& workDir)
{
    const auto quoted = [](const std::filesystem::path& p) { return "'" + p.string() + "'"; };
    const std::filesystem::path outFile = workDir / "stdout.txt";
    const std::filesystem::path errFile = workDir / "stderr.txt";
    const std::string command = "cd " + quoted(workDir) + " && " + quoted(program) + " " + arguments + " >" +
                                quoted(outFile) + " 2>" + quoted(errFile);
    const int status = std::system(command.c_str());
    ProgramResult result;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = readFile(outFile);
    result.err = readFile(errFile);
    std::filesystem::remove(outFile);
    std::filesystem::remove(errFile);
    return result;
}

} // namespace dravik::test
