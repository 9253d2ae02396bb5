/*
 * Checks the default side and base coefficients against hand-worked values: sand, gravel and
 * gravelly-sand beta by depth, clay alpha from undrained strength, and the bearing factor Nc. Each
 * test runs a table of cases whose note carries the arithmetic, printed when that case fails.
 */
#include "engine/default_coefficients.h"

#include "engine/problem_model.h"

#include <gtest/gtest.h>

using namespace dravik::engine;

// Depth enters through its square root (16 ft gives 4, 64 ft gives 8), and only 0 < N < 15 scales
// beta by N/15; results are held between 0.25 and 1.2.
TEST(DefaultCoefficients, SandBetaFollowsDepthAndBlowCount)
{
    const struct {
        float depthFt, blowCount, beta;
        const char* why;
    } cases[] = {
        {16, 10, 0.64f, "(1.5 - 0.135*4) * 10/15 = 0.96 * 0.6667"},
        {16, 0, 0.96f, "N = 0: no reduction"},
        {16, 15, 0.96f, "N = 15: no reduction (only 0 < N < 15)"},
        {16, 14, 0.896f, "0.96 * 14/15"},
        {64, 30, 0.42f, "1.5 - 0.135*8"},
        {0, 0, 1.2f, "1.5 at the surface, capped at 1.2"},
        {4, 0, 1.2f, "1.5 - 0.27 = 1.23, capped at 1.2"},
        {100, 0, 0.25f, "1.5 - 1.35 = 0.15, raised to 0.25"},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(sandBetaAtDepth(c.depthFt, c.blowCount), c.beta, 5e-4f) << c.why;
}

// Depth is given in feet and turned into metres first, so 100 ft becomes 30.48 m and 0.085·30.48 =
// 2.591.
TEST(DefaultCoefficients, GravelAndGravellySandBetaWithTheirLimits)
{
    // Gravel: 3.4 exp(-0.085 z), z in m.
    EXPECT_NEAR(gravelBetaAtDepth(100), 0.255f, 5e-4f);  // 3.4 exp(-2.591) = 0.2549
    EXPECT_NEAR(gravelBetaAtDepth(150), 0.25f, 1e-6f);   // 3.4 exp(-3.886) = 0.070, floor 0.25
    EXPECT_NEAR(gravelBetaAtDepth(20), 2.025f, 1e-3f);   // 3.4 exp(-0.51816) = 2.0250
    EXPECT_NEAR(gravelBetaAtDepth(0), 3.0f, 1e-6f);      // 3.4 capped at 3.0
    // Gravelly sand: 2.0 - 0.15 z^0.75, z in m.
    EXPECT_NEAR(gravellySandBetaAtDepth(0), 1.8f, 1e-6f);        // 2.0 capped at 1.8
    EXPECT_NEAR(gravellySandBetaAtDepth(32.8084f), 1.1565f, 1e-3f);  // 10 m: 2 - 0.15*5.6234
    EXPECT_NEAR(gravellySandBetaAtDepth(100), 0.25f, 1e-6f);     // 2 - 0.15*12.97 = 0.055, floor
}

TEST(DefaultCoefficients, ClayAlphaFromUndrainedStrength)
{
    // cu is normalized by this pressure in psf; between 1.5 and 2.5 of it, alpha falls by 0.1 per
    // unit above 1.5.
    const float pa = 2116.8f;
    const struct {
        float cuPsf, alpha;
        const char* why;
    } cases[] = {
        {1000, 0.55f, "cu/pa = 0.47 <= 1.5"},
        {1.5f * pa, 0.55f, "cu/pa = 1.5 exactly"},
        {4000, 0.511f, "cu/pa = 1.8896: 0.55 - 0.1*0.3896"},
        {2.0f * pa, 0.50f, "cu/pa = 2.0: 0.55 - 0.05"},
        {2.4f * pa, 0.46f, "cu/pa = 2.4: 0.55 - 0.09"},
        {2.49f * pa, 0.451f, "cu/pa = 2.49, just below the end of the rule: 0.55 - 0.099"},
        {2.5f * pa, 0.55f, "cu/pa = 2.5: 0.55 from 2.5 on, as published; the end of the rule, no note"},
        {6000, 0.55f, "cu/pa = 2.83: 0.55"},
        {8000, 0.55f, "cu/pa = 3.78: 0.55"},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(clayAlphaFromCu(c.cuPsf), c.alpha, 5e-4f) << c.why;
        // The run notes speak of every value beyond the end of the rule.
        EXPECT_EQ(c.cuPsf > 2.5f * pa, clayAlphaBeyondRule(c.cuPsf)) << c.why;
    }
}

// Nc = 6(1 + 0.2·depth/diameter), capped at 9, or at 7 for shale; a diameter of zero gives the
// cap.
TEST(DefaultCoefficients, BearingFactorNcGrowsWithDepthToItsCap)
{
    const struct {
        float depthFt, firstDiameterFt;
        int soilType;
        float nc;
        const char* why;
    } cases[] = {
        {0, 3, kClay, 6.0f, "surface: 6"},
        {2.5f, 5, kClay, 6.6f, "6 (1 + 0.2*0.5)"},
        {5, 5, kClay, 7.2f, "6 (1 + 0.2*1)"},
        {5, 5, kShale, 7.0f, "7.2 capped at 7 for shale"},
        {30, 3, kClay, 9.0f, "6 (1 + 2) = 18 capped at 9"},
        {10, 0, kClay, 9.0f, "no positive diameter: the cap"},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(defaultNc(c.depthFt, c.firstDiameterFt, c.soilType), c.nc, 1e-5f) << c.why;
}
