// What the capacity walk keeps of one layer for the settlement routines.
#pragma once

namespace dravik::engine {

// The curves and results of one call of the t-z settlement solver
// (engine/tz_solver.h); the problem model keeps the last one for TZDATA.DAT.
struct TzSolution;

// Values at the layer's first and last one-foot step of the capacity walk. A
// layer the walk did not reach (entirely within the ignored top) keeps zeros;
// a layer too thin for a step of its own holds the last step above it, as a
// layer of no thickness there.
struct TzLayerRecord {
    float firstStepDepthFt = 0.0f;
    float lastStepDepthFt = 0.0f;
    float firstStepUnitSideTsf = 0.0f;
    float lastStepUnitSideTsf = 0.0f;
    float firstStepUnitBaseTsf = 0.0f;
    float lastStepUnitBaseTsf = 0.0f;
    float lastStepLengthFt = 0.0f;            // shaft length of the last step
    float lastStepSideResistanceTons = 0.0f;  // cumulative QS from the ground surface
};

}  // namespace dravik::engine
