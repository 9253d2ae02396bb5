// Options and margins kept by the page-setup dialog.
#include "components/page_setup_options.h"

#include <gtest/gtest.h>

namespace dravik {
namespace {

using O = TPageOption;

// A default-constructed object reports default minimum margins in thousandths of an inch, and its
// paper width and length are both zero.
TEST(PageSetupOptions, DefaultsAreDefaultMinimumsInThousandthsOfAnInch)
{
    const TPageSetupOptions s;
    EXPECT_EQ((TPageOptions{O::poDefaultMinMargins, O::poThousandthsOfInches}), s.Options());
    EXPECT_TRUE(s.InThousandthsOfInches());
    EXPECT_EQ(0, s.PaperWidth());
    EXPECT_EQ(0, s.PaperLength());
}

// When SetOptions gets both members of an exclusive pair (default minimums or minimum margins,
// inches or millimetres), it keeps the member that was not in the previous options.
TEST(PageSetupOptions, NewlyAddedMemberOfAnExclusivePairWins)
{
    // Each case lists the options set first, then the options set next, then what Options() must
    // return; what labels a failure.
    struct Case {
        const char* what;
        TPageOptions before;
        TPageOptions set;
        TPageOptions expected;
    };
    // In the last case neither pair member appears in the new set, and the old ones are not
    // carried over, so SetOptions replaces the whole set rather than merging into it.
    const Case cases[] = {
        {"minimum margins replace the default minimums",
         {O::poDefaultMinMargins, O::poThousandthsOfInches},
         {O::poDefaultMinMargins, O::poMinMargins, O::poThousandthsOfInches},
         {O::poMinMargins, O::poThousandthsOfInches}},
        {"default minimums replace the minimum margins",
         {O::poMinMargins, O::poThousandthsOfInches},
         {O::poDefaultMinMargins, O::poMinMargins, O::poThousandthsOfInches},
         {O::poDefaultMinMargins, O::poThousandthsOfInches}},
        {"millimetres replace inches",
         {O::poDefaultMinMargins, O::poThousandthsOfInches},
         {O::poDefaultMinMargins, O::poThousandthsOfInches, O::poHundredthsOfMillimeters},
         {O::poDefaultMinMargins, O::poHundredthsOfMillimeters}},
        {"inches replace millimetres",
         {O::poHundredthsOfMillimeters},
         {O::poThousandthsOfInches, O::poHundredthsOfMillimeters, O::poDisablePaper},
         {O::poThousandthsOfInches, O::poDisablePaper}},
        {"other options pass unchanged",
         {O::poDefaultMinMargins, O::poThousandthsOfInches},
         {O::poMargins, O::poDisableOrientation, O::poDisablePrinter},
         {O::poMargins, O::poDisableOrientation, O::poDisablePrinter}},
    };
    for (const Case& c : cases) {
        TPageSetupOptions s;
        // Setting before first makes it the previous state that decides which pair member counts
        // as new.
        s.SetOptions(c.before);
        s.SetOptions(c.set);
        EXPECT_EQ(c.expected, s.Options()) << c.what;
    }
    // Millimetres alone leave the inches flag unset, so InThousandthsOfInches reads false.
    TPageSetupOptions mm;
    mm.SetOptions({O::poHundredthsOfMillimeters});
    EXPECT_FALSE(mm.InThousandthsOfInches());
}

// Member-function pointers let one loop run the same checks on the left, top, right and bottom
// margins.
TEST(PageSetupOptions, MarginsNeverFallBelowTheirMinimums)
{
    using Setter = void (TPageSetupOptions::*)(std::int32_t);
    using Getter = std::int32_t (TPageSetupOptions::*)() const;
    struct Side {
        const char* name;
        Setter setMargin;
        Setter setMinimum;
        Getter margin;
        Getter minimum;
    };
    const Side sides[] = {
        {"left", &TPageSetupOptions::SetMarginLeft, &TPageSetupOptions::SetMinMarginLeft,
         &TPageSetupOptions::MarginLeft, &TPageSetupOptions::MinMarginLeft},
        {"top", &TPageSetupOptions::SetMarginTop, &TPageSetupOptions::SetMinMarginTop,
         &TPageSetupOptions::MarginTop, &TPageSetupOptions::MinMarginTop},
        {"right", &TPageSetupOptions::SetMarginRight, &TPageSetupOptions::SetMinMarginRight,
         &TPageSetupOptions::MarginRight, &TPageSetupOptions::MinMarginRight},
        {"bottom", &TPageSetupOptions::SetMarginBottom, &TPageSetupOptions::SetMinMarginBottom,
         &TPageSetupOptions::MarginBottom, &TPageSetupOptions::MinMarginBottom},
    };
    for (const Side& side : sides) {
        // A fresh object for each side means every side starts from the defaults.
        TPageSetupOptions s;
        (s.*side.setMargin)(1000);
        EXPECT_EQ(1000, (s.*side.margin)()) << side.name;
        (s.*side.setMinimum)(250);
        EXPECT_EQ(250, (s.*side.minimum)()) << side.name;
        // Below the minimum: the minimum is stored.
        (s.*side.setMargin)(100);
        EXPECT_EQ(250, (s.*side.margin)()) << side.name;
        (s.*side.setMargin)(251);
        // 251 is one above the minimum of 250, so it is stored as given.
        EXPECT_EQ(251, (s.*side.margin)()) << side.name;
        // A minimum above the margin is the margin.
        (s.*side.setMinimum)(2000);
        // A requested minimum of 2000 is above the margin of 251, so the stored minimum is 251.
        EXPECT_EQ(251, (s.*side.minimum)()) << side.name;
    }
}

}  // namespace
}  // namespace dravik
