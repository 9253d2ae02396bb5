// The files of one analysis run and the file list the engine reads.
//
// Run Analysis saves the data file, writes the file list `names.dat` into
// the data file's directory, binds the engine library that sits beside the
// program, calls its entry once with the call code 13 and deletes the list
// again. The report, plot-data and run-notes files are named after the data
// file (its extension replaced on the full path).
#pragma once

#include <cstdint>
#include <string>

namespace dravik {

// The engine library's file name beside the program, its entry and call code.
#if defined(_WIN32)
inline constexpr const char* kEngineLibraryFileName = "Dravik2012_DLL.DLL";
#else
inline constexpr const char* kEngineLibraryFileName = "Dravik2012_DLL.so";
#endif
inline constexpr const char* kEngineEntryName = "_IDRAVIK";
inline constexpr std::int32_t kEngineCallCode = 13;
using TEngineEntry = std::int32_t (*)(std::int32_t);

inline constexpr const char* kNamesFileName = "names.dat";
inline constexpr const char* kProgramVersionText = "2012.7.13";
// Line 2 of the file list: read by the engine and not otherwise used.
inline constexpr int kNamesFileUnusedInteger = 0;

struct TRunFiles {
    std::string Data;    // the project's data file (.dkd)
    std::string Report;  // .dko
    std::string Plot;    // .dkp
    std::string Notes;   // .dkr
};

// The run's files for a data file path: the extension of the file name (not
// of a directory) replaced, or appended when the name has none.
TRunFiles RunFilesFor(const std::string& dataPath);

// Writes the six lines of the file list to `namesPath` (replacing it): the
// version text, the unused integer, the data, report, plot-data and run-notes
// paths. False when the file could not be written completely.
bool WriteNamesFile(const std::string& namesPath, const TRunFiles& files);

// The engine library's path in `programDirectory`.
std::string EngineLibraryPath(const std::string& programDirectory);

} // namespace dravik
