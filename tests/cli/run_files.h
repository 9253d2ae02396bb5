// Shared by the command-line tests: running a program with captured output,
// and the masking of the two report lines that differ between two runs of one
// data file (the folder on "Path to file locations" and the date and time).
#pragma once

#if !defined(_WIN32)
#include <sys/wait.h>
#endif

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>

#include "tests/test_files.h"

namespace dravik::test {

// The report's folder line and its date/time line carry the only values that
// differ between two runs of one data file.
inline std::string maskedRunFile(const std::string& text)
{
    static const std::regex folderLine("^(     Path to file locations      : ).*$");
    static const std::regex dateLine("^( +Date:  ).*(     Time:  )[0-2][0-9]:[0-5][0-9]:[0-5][0-9]$");
    std::string out;
    for (const auto& line : splitLines(text)) {
        std::string kept = std::regex_replace(line, folderLine, "$1@FOLDER@");
        kept = std::regex_replace(kept, dateLine, "$1@DATE@$2@TIME@");
        out += kept + "\n";
    }
    return out;
}

// The text of the example project `stem`.dkd.
inline std::string exampleText(const std::string& stem)
{
    return readFile(std::filesystem::path(DRAVIK_EXAMPLES_DIR) / (stem + ".dkd"));
}

// Waits for a condition that another process brings about; fails the test
// instead of hanging when it never comes.
template <class Condition>
bool eventually(Condition condition)
{
    for (int k = 0; k < 1200; ++k) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// A path as one word of the command line: in single quotes for the POSIX
// shell, in double quotes for the Windows command interpreter (where a path
// can hold no double quote).
inline std::string shellQuoted(const std::filesystem::path& p)
{
#if defined(_WIN32)
    return "\"" + p.string() + "\"";
#else
    std::string quoted = "'";
    for (char c : p.string())
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
#endif
}

// A program of the build by its name, as a file: with ".exe" on Windows.
inline std::filesystem::path programFile(const std::filesystem::path& dir, const std::string& name)
{
#if defined(_WIN32)
    return dir / (name + ".exe");
#else
    return dir / name;
#endif
}

#if defined(_WIN32)
constexpr int kCommandProcessorAttempts = 5;
#endif

struct ProgramResult {
    int exitCode = -1;  // -1: ended by a signal (POSIX)
    std::string out;
    std::string err;
};

// Runs the program with `arguments` (already quoted for the shell) in
// `workDir`, capturing both outputs in files beside it named after `tag`.
// `environment` is one NAME=VALUE setting for the program, or empty.
inline ProgramResult runProgram(const std::filesystem::path& program, const std::string& arguments,
                                const std::filesystem::path& workDir, const std::string& environment = "",
                                const std::string& tag = "")
{
    const std::filesystem::path outFile = workDir / (".stdout" + tag + ".txt");
    const std::filesystem::path errFile = workDir / (".stderr" + tag + ".txt");
    ProgramResult result;
#if defined(_WIN32)
    std::string command = "cd /d " + shellQuoted(workDir) + " && ";
    if (!environment.empty())
        command += "set \"" + environment + "\" && ";
    command += shellQuoted(program) + " " + arguments + " >" + shellQuoted(outFile) + " 2>" + shellQuoted(errFile);
    // -1 says the command processor itself could not be started, so nothing
    // ran; under Wine that happens now and then on a busy machine, and the
    // command is tried again.
    for (int attempt = 0; attempt < kCommandProcessorAttempts; ++attempt) {
        result.exitCode = std::system(command.c_str());
        if (result.exitCode != -1)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
#else
    const std::string command = "cd " + shellQuoted(workDir) + " && " + environment + " " + shellQuoted(program)
                              + " " + arguments + " >" + shellQuoted(outFile) + " 2>" + shellQuoted(errFile);
    const int status = std::system(command.c_str());
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
    result.out = readFile(outFile);
    result.err = readFile(errFile);
#if defined(_WIN32)
    // Console output of a Windows program ends its lines with CR LF.
    for (std::string* text : {&result.out, &result.err})
        for (auto cr = text->find("\r\n"); cr != std::string::npos; cr = text->find("\r\n", cr))
            text->erase(cr, 1);
#endif
    std::filesystem::remove(outFile);
    std::filesystem::remove(errFile);
    return result;
}

} // namespace dravik::test
