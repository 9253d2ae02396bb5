// Default side-resistance coefficients (K, β, α) and bearing capacity factor
// Nc, used when the data file leaves them out. The data input applies them at
// the layer boundaries; the capacity analysis re-applies the depth rules at
// every step of a defaulted layer.
//
// Depths in ft, stresses in psf. Each function returns the limited value.
#pragma once

#include "engine/units.h"

namespace dravik::engine {


// Limits of a defaulted coefficient (sand β, and the floor of every layer).
inline constexpr float kDefaultCoefficientMin = 0.25f;
inline constexpr float kDefaultCoefficientMax = 1.2f;
inline constexpr float kGravellySandBetaMax = 1.8f;
inline constexpr float kGravelBetaMax = 3.0f;
inline constexpr float kClayNcMax = 9.0f;
inline constexpr float kShaleNcMax = 7.0f;

// A defaulted coefficient of any layer is kept within 0.25 … 1.2.
float limitDefaultedCoefficient(float k);

// Sand, β method (O'Neill and Reese 1999):
//   β = 1.5 − 0.135 √z, scaled by N/15 when 0 < N < 15; limited to 0.25 … 1.2.
// z depth below the ground surface (ft), N blows per foot.
float sandBetaAtDepth(float depthFt, float blowCount);

// Gravelly sand (Rollins et al. 2005): β = 2.0 − 0.15 z^0.75 (z in m), limited to 0.25 … 1.8.
float gravellySandBetaAtDepth(float depthFt);

// Gravel (Rollins et al. 2005): β = 3.4 exp(−0.085 z) (z in m), limited to 0.25 … 3.0.
float gravelBetaAtDepth(float depthFt);

// Clay and shale, α method (O'Neill and Reese 1999), with ψ = cu / pa:
//   α = 0.55 for ψ ≤ 1.5; α = 0.55 − 0.1 (ψ − 1.5) for 1.5 < ψ < 2.5; α = 0.55 for ψ ≥ 2.5.
// The rule is published for ψ up to 2.5; beyond it the material may behave as
// a cohesive intermediate geomaterial, and the published value 0.55 is taken
// (stored projects and their results rely on it). `clayAlphaBeyondRule` tells
// where ψ lies beyond 2.5, so the run can say so.
float clayAlphaFromCu(float cuPsf);

// ψ = cu / pa at which the α rule ends.
inline constexpr float kClayAlphaRuleEndRatio = 2.5f;

// cu / pa (cu in psf).
float clayStrengthRatio(float cuPsf);

// True when ψ = cu/pa > 2.5, where α is taken beyond the range of the rule.
bool clayAlphaBeyondRule(float cuPsf);

// Bearing capacity factor of clay (cap 9) and shale (cap 7):
//   Nc = 6 (1 + 0.2 z / D), D the first stem diameter (ft).
// At the ground surface Nc = 6; without a positive diameter the cap applies below it.
float defaultNc(float depthFt, float firstDiameterFt, int soilType);

} // namespace dravik::engine
