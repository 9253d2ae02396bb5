// Input loading: the engine's free-format reads of the data file, SI
// conversion, defaults, input checks and the input echo to console and report.
#pragma once

#include "engine/free_format_reader.h"
#include "engine/output_streams.h"
#include "engine/problem_model.h"

#include <istream>
#include <string>

namespace dravik::engine {

// Reads the data file into `model`, converts SI input, fills defaults and
// writes the echo, the warnings and the factor-of-safety block. Returns
// 0, kRunDataFileUnreadable (6) or kRunProfileTooLarge (7); on a failure the
// run-notes file holds the reason.
int loadInput(ProblemModel& model, std::istream& data, OutputStreams& out);

// Writes the run-notes (and report) message for a data file that cannot be
// opened.
void reportDataFileMissing(const std::string& path, OutputStreams& out);

// A limit below this is "no limit".
inline constexpr float kNoLimitThreshold = 1e-10f;
inline constexpr float kNoLimit = 1e10f;

} // namespace dravik::engine
