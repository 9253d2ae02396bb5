// The working range of every value the analysis reads: the engine defends
// itself against values that would make it index outside its tables, loop
// without bound, convert a real beyond the range of an integer, or compute a
// number that is not finite. A caller that bypasses the shell's own checks
// (the library's contract) gets a run that ends with a line in the run notes
// naming the item and its value, and the result kRunDataFileUnreadable (6).
// (More than 29 layers or a profile deeper than 500 ft, the limits of the
// tables, are the loading step's own checks: kRunProfileTooLarge, 7.)
#pragma once

#include "engine/output_streams.h"
#include "engine/problem_model.h"

namespace dravik::engine {

// Checks the values read into `model` (after the SI conversion of the
// loading step: lengths in ft; rock values, moduli and the slump as read).
// Returns 0 or 6; on a failure the ERROR block with the item, its value
// and the range is written to the console, the run notes and the report.
int checkWorkingRanges(const ProblemModel& model, OutputStreams& out);

// The height of the bell of the largest stem diameter (ft): (Db − D) / (2 tan
// BELANG) + the toe; 0 for a straight shaft.
float largestBellHeightFt(const ProblemModel& model);

} // namespace dravik::engine
