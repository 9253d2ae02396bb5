// Result codes of a run: the entry's return value, which the desktop program
// and `dravik run` pass on. Each is named once; the analysis stages return them.
#pragma once

namespace dravik::engine {

inline constexpr int kRunCompleted = 0;
inline constexpr int kRunWrongCallCode = 1;                // entry called with a code other than 13
inline constexpr int kRunTzStationBeyondStrengthCurve = 2; // t-z solver: a curve station below the strength curve
inline constexpr int kRunNeedAnotherSoilLayer = 3;         // design load not reached in the profile
inline constexpr int kRunTzShaftBeyondStrengthCurve = 4;   // t-z solver: a clay tip below the strength curve
inline constexpr int kRunNamesFileUnreadable = 5;          // names.dat missing or a line unreadable
inline constexpr int kRunDataFileUnreadable = 6;           // data file missing, short, not a number, or a
                                                           // shaft value the analysis cannot use
inline constexpr int kRunProfileTooLarge = 7;              // more than 29 layers or deeper than 500 ft
inline constexpr int kRunOutputFileFailed = 9;             // an output file could not be created or written
inline constexpr int kRunInternalError = 10;               // the analysis stopped on an unexpected error

} // namespace dravik::engine
