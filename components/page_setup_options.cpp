/*
 * Keeps the page-setup values consistent. SetOptions drops the older member of each pair of
 * options that exclude each other. The margin setters and the minimum setters each clamp against
 * the other field, so a margin is never stored below its minimum.
 */
#include "components/page_setup_options.h"

#include <algorithm>

namespace dravik {

namespace {

// Of two options that exclude each other, the one newly added wins.
TPageOptions keepNewlyAdded(TPageOptions old, TPageOptions next, TPageOption a, TPageOption b)
{
    // With old {poDefaultMinMargins} and next {poDefaultMinMargins, poMinMargins}, only b is new,
    // so a is dropped. When both are new, a wins; when neither is new, next is kept as given.
    if (next.has(a) && !old.has(a))
        return next.without(b);
    if (next.has(b) && !old.has(b))
        return next.without(a);
    return next;
}

}  // namespace

void TPageSetupOptions::SetOptions(TPageOptions options)
{
    options = keepNewlyAdded(options_, options, TPageOption::poDefaultMinMargins, TPageOption::poMinMargins);
    options = keepNewlyAdded(options_, options, TPageOption::poThousandthsOfInches,
                             TPageOption::poHundredthsOfMillimeters);
    options_ = options;
}

// A margin below its minimum is raised to it: with minMarginLeft_ 250, SetMarginLeft(100) stores
// 250.
void TPageSetupOptions::SetMarginLeft(std::int32_t value) { marginLeft_ = std::max(value, minMarginLeft_); }
void TPageSetupOptions::SetMarginTop(std::int32_t value) { marginTop_ = std::max(value, minMarginTop_); }
void TPageSetupOptions::SetMarginRight(std::int32_t value) { marginRight_ = std::max(value, minMarginRight_); }
void TPageSetupOptions::SetMarginBottom(std::int32_t value) { marginBottom_ = std::max(value, minMarginBottom_); }

// A minimum cannot pass the current margin: with marginLeft_ 500, SetMinMarginLeft(800) stores
// 500, so set the margin first to raise both.
void TPageSetupOptions::SetMinMarginLeft(std::int32_t value) { minMarginLeft_ = std::min(value, marginLeft_); }
void TPageSetupOptions::SetMinMarginTop(std::int32_t value) { minMarginTop_ = std::min(value, marginTop_); }
void TPageSetupOptions::SetMinMarginRight(std::int32_t value) { minMarginRight_ = std::min(value, marginRight_); }
void TPageSetupOptions::SetMinMarginBottom(std::int32_t value)
{
    minMarginBottom_ = std::min(value, marginBottom_);
}

}  // namespace dravik
