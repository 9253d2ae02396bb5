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

// Conversion of SI input to the internal units.
inline constexpr float kMetreToFt = 3.2808f;
inline constexpr float kKnToTons = 0.1124f;
inline constexpr float kKnPerCubicMetreToPcf = 6.3659f;
inline constexpr float kKpaToPsf = 20.885f;
// Moduli to tsf.
inline constexpr float kPsiToTsf = 144.0f / 2000.0f;
inline constexpr float kKpaToTsf = 20.885f / 2000.0f;
// A limit below this is "no limit".
inline constexpr float kNoLimitThreshold = 1e-10f;
inline constexpr float kNoLimit = 1e10f;

} // namespace dravik::engine
