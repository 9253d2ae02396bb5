/*
 * Finds the folders installed with the program (the manual, the example projects) and makes the
 * user's copy of an example. Each folder is looked for first next to the program and then under
 * ../share/dravik. The first candidate that holds what is needed wins.
 */
#include "shell/installed_files.h"

#include "shell/manual_index.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace dravik {

namespace {

namespace fs = std::filesystem;

constexpr const char* kExampleExtension = ".dkd";

// The first line of an example, without its trailing carriage returns and spaces, serves as its
// description. A file that cannot be read gives an empty line.
std::string firstLine(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
        line.pop_back();
    return line;
}

} // namespace

std::vector<std::string> InstalledFolderCandidates(const std::string& programDirectory, const std::string& name)
{
    const fs::path program(programDirectory);
    // Example: "/opt/x/bin" and "manual" give "/opt/x/bin/manual", then
    // "/opt/x/share/dravik/manual".
    return {(program / name).lexically_normal().string(),
            (program / ".." / "share" / "dravik" / name).lexically_normal().string()};
}

std::vector<std::string> ManualCandidateDirectories(const std::string& programDirectory)
{
    return InstalledFolderCandidates(programDirectory, "manual");
}

std::string ManualDirectory(const std::string& programDirectory)
{
    // A candidate counts only when it holds the manual's first page. With no match the result is
    // an empty path.
    for (const std::string& candidate : ManualCandidateDirectories(programDirectory)) {
        std::error_code error;
        if (fs::is_regular_file(fs::path(candidate) / kManualFirstPage, error))
            return candidate;
    }
    return {};
}

std::vector<TExampleProject> BundledExamples(const std::string& programDirectory)
{
    // The first candidate holding at least one regular .dkd file wins. An empty or unreadable
    // folder moves on to the next candidate.
    for (const std::string& candidate : InstalledFolderCandidates(programDirectory, "examples")) {
        std::vector<TExampleProject> examples;
        std::error_code error;
        // An iteration error ends that folder's listing but keeps the examples found so far.
        for (fs::directory_iterator it(candidate, error), end; !error && it != end; it.increment(error)) {
            const fs::path& path = it->path();
            if (path.extension() == kExampleExtension && it->is_regular_file(error))
                examples.push_back({path.string(), path.stem().string(), firstLine(path)});
        }
        if (!examples.empty()) {
            // Sorted by file stem in plain character order.
            std::sort(examples.begin(), examples.end(),
                      [](const TExampleProject& a, const TExampleProject& b) { return a.Name < b.Name; });
            return examples;
        }
    }
    return {};
}

std::string CopyOfExample(const TExampleProject& example, const std::string& copiesFolder)
{
    const fs::path copy = fs::path(copiesFolder) / fs::path(example.Path).filename();
    std::error_code error;
    // An existing copy is returned as it is, so the user's edits to it are never overwritten.
    if (fs::exists(copy, error))
        return copy.string();
    fs::create_directories(copiesFolder, error);
    if (error)
        throw std::runtime_error("The folder " + copiesFolder + " cannot be made: " + error.message());
    if (!fs::copy_file(example.Path, copy, error) || error)
        throw std::runtime_error("The example " + example.Path + " cannot be copied to " + copy.string() + ": "
                                 + error.message());
    // The copy is the user's: writable whatever the installed file was.
    fs::permissions(copy, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, error);
    return copy.string();
}

} // namespace dravik
