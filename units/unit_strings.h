// Unit strings: the dimension of a displayed quantity written with tokens,
// expanded into labels and conversion factors for the current unit system.
//
//   token  dimension   English    SI    generic  English units per SI unit
//   F, F0  force       lbs        kN    F        224.80894310 (1 lbf = 4.4482216152605 N)
//   F1     force       kips       kN    F        0.22480894310
//   F2     force       tons       kN    F        0.11240447155
//   F4     mass        lb-sec2/in Mg    M        5.7101483
//   F5     time        sec        sec   T        1
//   F6     mass        slug       Mg    F        68.364249
//   L, L0  length      in         m     L        1 / 0.0254
//   L1     length      in         mm    L        1 / 25.4
//   L2     length      ft         m     L        1 / 0.3048
//   L3     angle       rad        rad   L        1
//
// Everything else in a unit string ("/", "^2", "²", ...) is copied into labels
// unchanged. Examples: 'F/L2^2' (stress, lbs/ft^2 or kN/m^2), 'F/L2^3' (unit
// weight), 'F/L^2' (modulus, lbs/in^2 or kN/m^2), 'L2' (ft or m), 'F2' (tons
// or kN), 'deg' (shown unchanged, factor 1).
#pragma once

#include <string>
#include <string_view>

namespace dravik {

// Unit system codes shared by every component.
inline constexpr int kUnitsEnglish = 1;
inline constexpr int kUnitsSI = 2;
inline constexpr int kUnitsGeneric = 3;  // letters only; labels of tables and plots

// A unit system code clamped into 1 .. 3.
int ClampUnitSystem(int units);

// The factor by which a stored value is multiplied when its component switches
// from unit system `fromUnits` to `toUnits`: (numerator / denominator factor)
// to the power -1 from English to SI, +1 from SI to English, and 1 for every
// other pair. 'F/L2^2' gives 0.047880 English to SI and 20.885 back.
long double ConversionFactor(int fromUnits, int toUnits, std::string_view unitString);

// A stored value converted by `factor` (a ConversionFactor): the product
// held at the shortest decimal within one part in 1e13 of it, so that a value
// converted reads as it was typed in the other system (3 ft is 0.9144 m, not
// 0.91440000000000000002) and converting back returns the value typed
// (4000000 psi to kPa and back is 4000000 again). The change is far below
// anything a data file or a report holds.
long double ConvertedValue(long double value, long double factor);

// The label of a table column: every token replaced by its name for the
// system (generic: 'F/L2^3' reads F/L^3).
std::string TableUnitLabel(std::string_view unitString, int units);

// The label of a graph axis: one force token kind and one length token kind
// expanded; generic returns the string unchanged.
std::string PlotUnitLabel(std::string_view unitString, int units);

// The unit part of a numeric edit field's label: one force token kind (F6,
// F5, F4, F2, F1, else F) and one length token kind (L2, L1, L3, else L)
// expanded; generic returns the string unchanged. 'F/L²' reads lbs/in² or kN/m².
std::string EditUnitLabel(std::string_view unitString, int units);

} // namespace dravik
