// The methods the analysis applies to each soil and rock type, in words, with
// their published sources: one text, read by the user's manual (its methods
// chapter and the page of each soil type) and by the printed calculation
// package, so that what the program says it does is written once.
//
// Each text describes what the engine computes (engine/soil_resistance,
// default_coefficients, weak_rock, decomposed_rock, strong_rock_trend,
// tz_curves, tz_solver); a change of a method there is a change here.
//
// Texts are plain UTF-8 (Greek letters, ≤, √, ·) without markup; units are
// those of the English system with their SI equivalent where the program
// converts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace dravik {

// A published work the analysis follows.
struct TMethodSource {
    std::string Key;       // "O'Neill and Reese 1999", as cited in the texts
    std::string Anchor;    // "oneill-reese-1999", for links
    std::string Citation;  // the full reference
};

struct TSoilMethod {
    std::vector<std::int32_t> SoilTypes;  // the soil-type codes it covers (strong rock: 4 and 7)
    std::string Name;                     // "Sand"
    std::string Anchor;                   // "sand", the section of the methods chapter
    std::string Summary;                  // one sentence
    std::vector<std::string> Side;        // unit side resistance, one statement per line
    std::vector<std::string> Base;        // unit base resistance
    std::vector<std::string> Defaults;    // what the program supplies for values left at 0
    std::vector<std::string> Settlement;  // the load-settlement curve of a tip in it
    std::vector<std::string> Sources;     // keys of TMethodSource
};

// One entry per method, in soil-type order (strong rock once, for 4 and 7).
const std::vector<TSoilMethod>& SoilMethods();
// The method of a soil-type code 1 to 9; throws std::out_of_range otherwise.
const TSoilMethod& SoilMethodOf(std::int32_t soilType);

// The parts of the analysis common to every soil type (the walk down the
// profile, the design search, ASD and LRFD, the load-settlement curves of a
// tip in soil), each a titled list of statements.
struct TMethodTopic {
    std::string Title;
    std::string Anchor;
    std::vector<std::string> Statements;
    std::vector<std::string> Sources;
};
const std::vector<TMethodTopic>& AnalysisTopics();

// Every source cited by a method or topic, in alphabetical order.
const std::vector<TMethodSource>& MethodSources();
// The source of a key; null when none has it.
const TMethodSource* MethodSourceOf(const std::string& key);

}  // namespace dravik
