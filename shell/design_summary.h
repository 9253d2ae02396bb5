// The design summary of one diameter as lines of text: what the results
// window shows beside the capacity table and what a printed calculation
// package states. Every number is formatted here, once, from the result model.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "shell/run_results.h"

namespace dravik {

struct SummaryLine {
    std::string label;  // "Design length", "Settlement, averaged curve", ...
    std::string value;  // "23.0 ft", "0.0775 in", or why there is no value
};

// The name of a diameter for lists: "3.000 ft" (stem), with ", base 4.500 ft"
// for a belled shaft.
std::string DiameterLabel(const RunResults& results, std::size_t index, char decimalSeparator);

// The summary of diameter `index`, in this order: stem and base diameter; the
// design load and design length (design load given) or the proposed length
// (shaft length given), with the deepest shaft analysed when it is not
// reached; QS, QB (WT), QU and the allowable or factored resistance at that
// length; the settlement at the design load (or at the resistance, when a
// shaft length is given) on the averaged curve, and on the upper- and
// lower-bound curves of a t-z analysis; the most efficient shaft of the run.
std::vector<SummaryLine> DesignSummaryLines(const RunResults& results, std::size_t index, char decimalSeparator);

}  // namespace dravik
