// The input echo: the loading head, the factor-of-safety block and the soil
// information of every layer, each written first to the console and then to
// the report, in the units of the input.
#pragma once

#include "engine/output_streams.h"
#include "engine/problem_model.h"

namespace dravik::engine {

// Design load or proposed depth, uplift factor (report only), number of
// layers and water-table depth. Values as read (before SI conversion).
void writeLoadingEcho(const ProblemModel& model, OutputStreams& out);

// The ASD factors of safety.
void writeFactorOfSafetyBlock(const ProblemModel& model, FixedFormatWriter& w);

// The soil information of every layer. SI runs show the converted values
// turned back to SI. Clay and shale friction angles are set to zero here (a
// friction angle in their records is not used).
void writeSoilEcho(ProblemModel& model, OutputStreams& out);

} // namespace dravik::engine
