// The file list of a run, `names.dat`: six lines written by the caller into
// the working directory before it calls the engine.
//
//   1  version text of the calling program
//   2  an integer (read and not otherwise used)
//   3  data file path        4  report file path
//   5  plot-data file path   6  run-notes file path
//
// Paths are used whole, at any length (trailing blanks and the line end are
// removed).
#pragma once

#include "engine/run.h"

#include <istream>
#include <optional>
#include <string>

namespace dravik::engine {

// Reads the file list. On failure returns nothing and sets `error` to a
// description of the line that could not be read.
std::optional<RunFiles> readNamesFile(std::istream& in, std::string& error);

// TZDATA.DAT in the directory of the data file.
std::string tzDataPathFor(const std::string& dataPath);

} // namespace dravik::engine
