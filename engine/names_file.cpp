#include "engine/names_file.h"

#include <charconv>

namespace dravik::engine {

namespace {

// A line without its line end and trailing blanks.
bool readTrimmedLine(std::istream& in, std::string& line)
{
    if (!std::getline(in, line))
        return false;
    // Strips blanks, tabs and carriage returns from the end. A line made only of these becomes
    // empty, which the path loop then treats as missing.
    const auto end = line.find_last_not_of(" \t\r");
    line.erase(end == std::string::npos ? 0 : end + 1);
    return true;
}

bool isInteger(const std::string& line)
{
    const auto start = line.find_first_not_of(" \t");
    if (start == std::string::npos)
        return false;
    // Only the first word counts; text after a blank is ignored, so "12 abc" passes.
    auto end = line.find_first_of(" \t", start);
    if (end == std::string::npos)
        end = line.size();
    const char* first = line.data() + start;
    // std::from_chars accepts a minus sign but not a plus, so a single plus is skipped here by
    // hand.
    if (*first == '+')
        ++first;
    long long value = 0;
    const auto result = std::from_chars(first, line.data() + end, value);
    // The whole first word must parse and must fit in a long long.
    return result.ec == std::errc() && result.ptr == line.data() + end;
}

} // namespace

std::string tzDataPathFor(const std::string& dataPath)
{
    const PathParts parts = splitPath(dataPath);
    return parts.drive + parts.directory + "TZDATA.DAT";
}

std::optional<RunFiles> readNamesFile(std::istream& in, std::string& error)
{
    RunFiles files;
    std::string line;
    if (!std::getline(in, line)) {
        error = "line 1 (version text) is missing";
        return std::nullopt;
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    files.versionText = line;

    if (!readTrimmedLine(in, line) || !isInteger(line)) {
        error = "line 2 is not an integer";
        return std::nullopt;
    }

    struct PathLine {
        std::string* path;
        const char* what;
    };
    const PathLine paths[] = {{&files.dataPath, "line 3 (data file path)"},
                              {&files.reportPath, "line 4 (report file path)"},
                              {&files.plotPath, "line 5 (plot-data file path)"},
                              {&files.notesPath, "line 6 (run-notes file path)"}};
    for (const PathLine& p : paths) {
        if (!readTrimmedLine(in, line) || line.empty()) {
            error = std::string(p.what) + " is missing";
            return std::nullopt;
        }
        *p.path = line;
    }
    files.tzDataPath = tzDataPathFor(files.dataPath);
    return files;
}

} // namespace dravik::engine
