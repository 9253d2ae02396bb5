// The engine's units: every conversion factor between the units it reads,
// computes in and writes, and every value of π its methods take, each named
// once with its units.
//
// The analysis runs in ft, tons (short tons of 2000 lb), psf, pcf and tsf for
// the moduli. SI input crosses into these units where the data input reads it,
// and values cross out of them where a writer prints them; the settlement
// routines, which work in in and lb as their methods are published, convert on
// their own entry and exit.
//
// The SI factors are the rounded values the data file, the report and the
// settlement curves have always used (1 m = 3.2808 ft, 1 kN = 0.1124 tons on
// input but 8.896 kN per ton on a rock curve): stored results rely on them, so
// they are kept as they are rather than replaced by exact ratios, and each use
// keeps its own.
#pragma once

namespace dravik::engine {

// ---- English units ----------------------------------------------------------

inline constexpr float kLbPerTon = 2000.0f;                     // short ton
inline constexpr float kPsfPerTsf = kLbPerTon;                  // lb/ft² per ton/ft²
inline constexpr float kInPerFt = 12.0f;
inline constexpr float kSqInPerSqFt = 144.0f;
inline constexpr float kPsfPerPsi = kSqInPerSqFt;               // lb/ft² per lb/in²
inline constexpr float kCuFtPerCuYd = 27.0f;
inline constexpr float kKsfPerTsf = 2.0f;
inline constexpr float kTsfPerPsi = kPsfPerPsi / kPsfPerTsf;     // moduli entered in lb/in²
inline constexpr float kPsiPerTsf = kPsfPerTsf / kPsfPerPsi;     // unit resistances into the t-z solver

// ---- SI, as the data input reads it and the report writes it ------------------

inline constexpr float kFtPerM = 3.2808f;
inline constexpr float kTonsPerKn = 0.1124f;
inline constexpr float kPcfPerKnPerCuM = 6.3659f;               // unit weight, kN/m³ to lb/ft³
inline constexpr float kPsfPerKpa = 20.885f;
inline constexpr float kTsfPerKpa = kPsfPerKpa / kPsfPerTsf;     // moduli entered in kN/m²
inline constexpr float kCuYdPerCuM = 1.3078f;
inline constexpr float kSqMPerSqIn = 0.00064516f;

// ---- SI, as the settlement routines write their curves ------------------------

inline constexpr float kKnPerTon = 8.896f;                      // rock load-settlement curves
inline constexpr float kMPerIn = 0.0254f;
inline constexpr float kInPerM = 39.37f;                        // t-z results in m
inline constexpr float kKnPerLb = 4.448f / 1000.0f;             // t-z loads in kN
inline constexpr float kKpaPerPsi = 6.895f;                     // t-z load transfer in kPa
inline constexpr float kKpaPerPsiOfShaftModulus = 6.894f;       // the t-z solver's reading of Ec given in kPa

// ---- SI inside the published methods --------------------------------------------

inline constexpr float kMPerFt = 0.3048f;                       // the gravel β rules take depth in m
inline constexpr float kMmPerIn = 25.4f;
inline constexpr float kMmPerM = 1000.0f;                       // slump given in m
inline constexpr float kKpaPerKsf = 47.88f;                     // weak-rock base pressure, written in kPa
inline constexpr float kPsfPerKpaOfWeakRockBase = 20.88f;       // and back to lb/ft², as that method rounds it

// ---- angles -----------------------------------------------------------------------

inline constexpr float kDegreesPerHalfTurn = 180.0f;           // degrees in π radians

// ---- π -------------------------------------------------------------------------------

inline constexpr float kPiCapacity = 3.142f;    // the capacity analysis: areas, perimeters, bells, angles
inline constexpr float kPiRock = 3.1416f;       // weak rock, decomposed rock and the t-z solver
inline constexpr float kQuarterPi = 0.7854f;    // π/4 of the rock, settlement and uplift areas

// ---- reference values -----------------------------------------------------------------

inline constexpr float kWaterUnitWeightPcf = 62.4f;
inline constexpr float kWaterTonsPerCuFt = 0.0312f;             // 62.4 lb/ft³ in tons
inline constexpr float kAtmosphericPressurePsf = 2116.8f;       // pa of the α rule
inline constexpr float kAtmosphericPressureRockPsf = 2115.7f;   // pa of the weak- and decomposed-rock methods

} // namespace dravik::engine
