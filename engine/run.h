// One analysis run: open the files, write the report heading, the file
// section and the date-and-time section, then run the analysis body (input
// loading and echo, then the capacity analysis).
//
// This is the C++ interface under the exported entry; the engine's own tests
// call it directly, with a fixed clock.
#pragma once

#include "engine/result_codes.h"

#include <functional>
#include <iosfwd>
#include <string>

namespace dravik::engine {


// The files of one run, each path used whole.
struct RunFiles {
    std::string versionText;   // version of the calling program (cut or padded to 12)
    std::string dataPath;      // data file (.dkd), read
    std::string reportPath;    // report file (.dko), replaced
    std::string plotPath;      // plot-data file (.dkp), replaced
    std::string notesPath;     // run-notes file (.dkr), replaced
    std::string tzDataPath;    // TZDATA.DAT of the settlement solver, replaced
};

// The run's local calendar date and clock time.
struct LocalDateTime {
    int year = 0;
    int month = 0;   // 1 … 12
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

using Clock = std::function<LocalDateTime()>;

// Local time of the machine (engine/local_clock.cpp, the engine's one
// platform-specific function).
LocalDateTime systemLocalTime();

// Runs one analysis. `console` receives the diagnostic console output, or
// nothing when null. `clock` supplies the date and time stamped in the report.
// Returns the run's result code (above).
int runAnalysis(const RunFiles& files, std::ostream* console, const Clock& clock = systemLocalTime);

// The version text as printed: first 12 characters, blank-padded to 12.
std::string versionField(const std::string& versionText);

// Parts of a path as the file section prints them: drive ("C:" on Windows,
// always empty elsewhere), directory with its trailing separator, file name,
// and extension with its dot cut to at most five characters. Trailing blanks
// are removed. On Windows both "\\" and "/" separate folders; elsewhere only
// "/" does (a backslash is an ordinary character of a file name there).
struct PathParts {
    std::string drive;
    std::string directory;
    std::string name;
    std::string extension;
};
PathParts splitPath(const std::string& path);

} // namespace dravik::engine
