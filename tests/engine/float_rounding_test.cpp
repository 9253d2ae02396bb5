// The engine's printed numbers follow from each float operation being
// rounded on its own, in the order the code writes it. A build whose
// compiler fuses a multiplication and an addition into one operation (where
// the target processor has one) prints other digits from the same data
// file; these cases fail in such a build.
#include <gtest/gtest.h>

namespace {

// x·x + c with x² one tie or less above a number that float or double holds:
// rounded on its own the product loses the small term and the sum is zero;
// fused, the sum is that term.
template <typename Real>
Real squarePlus(Real x, Real c)
{
    // Volatile: the operations happen at run time, as the engine's do, not
    // in the compiler's constant folding.
    volatile Real xv = x;
    volatile Real cv = c;
    const Real xr = xv;
    const Real cr = cv;
    return xr * xr + cr;
}

TEST(FloatRounding, ProductIsRoundedBeforeItIsAdded)
{
    // (1 + 2^-12)^2 = 1 + 2^-11 + 2^-24: the last term is half a unit of
    // float at 1 and goes to the even neighbour, 1 + 2^-11.
    EXPECT_EQ(squarePlus(1.0f + 0x1p-12f, -(1.0f + 0x1p-11f)), 0.0f)
        << "this build fuses float multiplications and additions";
    // (1 + 2^-27)^2 = 1 + 2^-26 + 2^-54: a quarter of a unit of double at 1.
    EXPECT_EQ(squarePlus(1.0 + 0x1p-27, -(1.0 + 0x1p-26)), 0.0)
        << "this build fuses double multiplications and additions";
}

}  // namespace
