// Axial capacity of drilled shafts versus depth for a range of diameters.
#pragma once

namespace dravik::engine {

struct ProblemModel;
struct OutputStreams;

// Runs the capacity analysis of one problem: the diameter loop, the walk
// down the profile, the per-length rows and (for computation mode 1) the
// design-load search. Returns the run's result code: 0 normal, 3 when the
// profile is too shallow for the shaft ("NEED ANOTHER SOIL LAYER"), 8 when a
// layer type or tip condition is met whose routine is not available.
int analyseCapacity(ProblemModel& model, OutputStreams& out);

}  // namespace dravik::engine
