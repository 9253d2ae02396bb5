/*
 * Gives the default side-resistance coefficients and Nc as functions of depth. The sand,
 * gravelly-sand and gravel β rules each clamp to their own range, clay α follows cu/pa, and the Nc
 * cap depends on the soil type.
 */
#include "engine/default_coefficients.h"

#include "engine/problem_model.h"

#include <algorithm>
#include <cmath>

namespace dravik::engine {

namespace {

// β = 1.5 − 0.135 √z (z in ft), O'Neill and Reese 1999.
constexpr float kSandBetaIntercept = 1.5f;
constexpr float kSandBetaSlopePerRootFt = 0.135f;
// Blow count below which β is reduced in proportion to N / 15.
constexpr float kSandBetaFullBlowCount = 15.0f;

constexpr float kGravellySandBetaIntercept = 2.0f;
constexpr float kGravellySandBetaSlope = 0.15f;
constexpr float kGravellySandBetaExponent = 0.75f;

constexpr float kGravelBetaFactor = 3.4f;
constexpr float kGravelBetaDecayPerMetre = 0.085f;

constexpr float kClayAlphaMax = 0.55f;
constexpr float kClayAlphaSlope = 0.1f;
constexpr float kClayAlphaRatioStart = 1.5f;   // cu/pa where α starts to fall

constexpr float kNcAtSurface = 6.0f;
constexpr float kNcDepthFactor = 0.2f;

} // namespace

float limitDefaultedCoefficient(float k)
{
    return std::clamp(k, kDefaultCoefficientMin, kDefaultCoefficientMax);
}

float sandBetaAtDepth(float depthFt, float blowCount)
{
    // Negative depths count as the surface. For example, z = 16 ft gives 1.5 − 0.135·4 = 0.96.
    float beta = kSandBetaIntercept - kSandBetaSlopePerRootFt * std::sqrt(std::max(depthFt, 0.0f));
    // No scaling applies for N ≤ 0 or N ≥ 15; for example, N = 10 turns 0.96 into 0.64.
    if (blowCount > 0.0f && blowCount < kSandBetaFullBlowCount)
        beta = beta * blowCount / kSandBetaFullBlowCount;
    return limitDefaultedCoefficient(beta);
}

float gravellySandBetaAtDepth(float depthFt)
{
    // Depth is converted to metres, with negative depths floored at 0.
    const float depthM = kMPerFt * std::max(depthFt, 0.0f);
    const float beta = kGravellySandBetaIntercept
        - kGravellySandBetaSlope * std::pow(depthM, kGravellySandBetaExponent);
    return std::clamp(beta, kDefaultCoefficientMin, kGravellySandBetaMax);
}

float gravelBetaAtDepth(float depthFt)
{
    const float depthM = kMPerFt * std::max(depthFt, 0.0f);
    // At the surface, 3.4 exceeds the cap and is clamped to 3.0.
    const float beta = kGravelBetaFactor * std::exp(-kGravelBetaDecayPerMetre * depthM);
    return std::clamp(beta, kDefaultCoefficientMin, kGravelBetaMax);
}

float clayStrengthRatio(float cuPsf)
{
    return cuPsf / kAtmosphericPressurePsf;
}

bool clayAlphaBeyondRule(float cuPsf)
{
    return clayStrengthRatio(cuPsf) > kClayAlphaRuleEndRatio;
}

float clayAlphaFromCu(float cuPsf)
{
    const float ratio = clayStrengthRatio(cuPsf);
    if (ratio <= kClayAlphaRatioStart || ratio >= kClayAlphaRuleEndRatio)
        return kClayAlphaMax;
    // For example, ψ = 2.0 gives 0.55 − 0.05 = 0.50.
    return kClayAlphaMax - kClayAlphaSlope * (ratio - kClayAlphaRatioStart);
}

float defaultNc(float depthFt, float firstDiameterFt, int soilType)
{
    // Only kShale takes the cap of 7; every other soil type is capped at 9.
    const float cap = soilType == kShale ? kShaleNcMax : kClayNcMax;
    if (depthFt <= 0.0f)
        return std::min(kNcAtSurface, cap);
    if (firstDiameterFt <= 0.0f)
        return cap;
    // For example, z = 10 ft and D = 2 ft give 6·(1 + 1) = 12, which is limited to the cap.
    return std::min(kNcAtSurface * (1.0f + kNcDepthFactor * depthFt / firstDiameterFt), cap);
}

} // namespace dravik::engine
