/*
 * Holds the state of one numeric edit field: its text, limits, integer and hexadecimal modes, and
 * the parts of its label. Every text change the model makes goes through replaceText, which
 * notifies the widget; label changes call the label handler. ExitCheck evaluates the text, applies
 * the integer and limit rules and an optional entry check, and rewrites the text in canonical form
 * on success. The loading flag turns the setters into plain stores, and SetNumber then records the
 * loaded value so the entry check later skips it.
 */
#include "units/data_edit.h"

#include "units/evaluator.h"
#include "units/number_format.h"
#include "units/unit_strings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string_view>

namespace dravik {
namespace {

// The 32-bit and 64-bit integer ranges as long double bounds for clamping.
constexpr long double kInt32Min = -2147483648.0L;
constexpr long double kInt32Max = 2147483647.0L;
constexpr long double kInt64Min = -9223372036854775808.0L;
constexpr long double kInt64Max = 9223372036854775807.0L;
constexpr int kMinHexDigits = 4;

constexpr std::string_view kMustBeValidInteger = "Entry must be a valid integer.";
constexpr std::string_view kMustBeInteger = "Entry must be an integer.";
constexpr std::string_view kMustBeAtLeast = "Entry must be greater than or equal to ";
constexpr std::string_view kMustBeAtMost = "Entry must be less than or equal to ";

long double clampToInt32(long double value) { return std::clamp(value, kInt32Min, kInt32Max); }

// Nearest integer, halves to the even neighbour, as a 64-bit integer.
std::int64_t roundToInt64(long double value)
{
    // nearbyint rounds in the current rounding mode, ties to even by default, so 2.5 gives 2 and
    // 3.5 gives 4. A result at or above the top bound returns INT64_MAX directly instead of going
    // through the cast.
    const long double r = std::nearbyint(std::clamp(value, kInt64Min, kInt64Max));
    if (r >= kInt64Max)
        return INT64_MAX;
    return static_cast<std::int64_t>(r);
}

std::string hexText(std::int64_t value)
{
    char buffer[24];
    // Values that fit 32 bits are written as 32-bit two's complement with at least four digits:
    // 255 gives $00FF and -1 gives $FFFFFFFF. Larger magnitudes use all 64 bits, so 4294967296
    // gives $100000000.
    if (value >= INT32_MIN && value <= INT32_MAX) {
        const auto bits = static_cast<std::uint32_t>(static_cast<std::int32_t>(value));
        std::snprintf(buffer, sizeof buffer, "%0*X", kMinHexDigits, bits);
    } else {
        std::snprintf(buffer, sizeof buffer, "%0*llX", kMinHexDigits,
                      static_cast<unsigned long long>(value));
    }
    return std::string("$") + buffer;
}

} // namespace

TDataEditModel::TDataEditModel() = default;

void TDataEditModel::SetText(std::string text) { text_ = std::move(text); }

long double TDataEditModel::Number() const { return Evaluate(text_); }

void TDataEditModel::SetNumber(long double value)
{
    // std::clamp needs minVal_ <= maxVal_, which the limit setters keep outside loading. While
    // loading, the value is stored as given and recorded, so ExitCheck does not put it to the
    // entry check.
    if (!loading_)
        value = std::clamp(value, minVal_, maxVal_);
    else
        loadedNumber_ = value;
    replaceText(Format(value));
}

std::string TDataEditModel::Format(long double value) const
{
    if (hex_)
        return hexText(roundToInt64(value));
    return FormatGeneral18(value);
}

bool TDataEditModel::tryNumber(long double& value) const
{
    try {
        // Either evaluator error counts as no value here, and callers then leave the text alone.
        value = Number();
        return true;
    } catch (const EAssignError&) {
    } catch (const EArithmeticError&) {
    }
    return false;
}

void TDataEditModel::SetMaxVal(long double value)
{
    if (!loading_) {
        // Keeping the maximum at or above the minimum preserves the order std::clamp needs.
        value = std::max(value, minVal_);
        if (integerOnly_)
            value = clampToInt32(value);
        // Stored before SetNumber, which clamps into [minVal_, maxVal_]. With the old maximum
        // still in place, a raised limit would clamp the value to the old one instead.
        maxVal_ = value;
        long double current = 0;
        if (tryNumber(current) && current > value)
            SetNumber(value);
    }
    maxVal_ = value;
}

void TDataEditModel::SetMinVal(long double value)
{
    if (!loading_) {
        value = std::min(value, maxVal_);
        if (integerOnly_)
            value = clampToInt32(value);
        minVal_ = value;
        long double current = 0;
        if (tryNumber(current) && current < value)
            SetNumber(value);
    }
    minVal_ = value;
}

void TDataEditModel::SetIntegerOnly(bool integerOnly)
{
    integerOnly_ = integerOnly;
    if (integerOnly && !loading_) {
        // Writing each limit with its own value sends it through the 32-bit clamp: the default
        // maximum becomes 2147483647 and the default minimum -2147483648.
        SetMaxVal(maxVal_);
        SetMinVal(minVal_);
    }
}

void TDataEditModel::SetCaption(std::string caption)
{
    caption_ = std::move(caption);
    labelChanged();
}

void TDataEditModel::SetUnitsString(std::string unitsString)
{
    unitsString_ = std::move(unitsString);
    labelChanged();
}

void TDataEditModel::SetUnits(int units)
{
    units_ = ClampUnitSystem(units);
    labelChanged();
}

void TDataEditModel::SetEnabled(bool enabled)
{
    enabled_ = enabled;
    labelChanged();
}

std::string TDataEditModel::LabelText() const
{
    if (unitsString_.empty())
        return caption_;
    // For example, caption "Load", units string "F/L2^2" and system 2 give "Load (kN/m^2)".
    return caption_ + " (" + EditUnitLabel(unitsString_, units_) + ")";
}

TDataEditModel::ExitCheckResult TDataEditModel::ExitCheck()
{
    // Cleared first, so every early return, and an EArithmeticError thrown out of Number, leaves
    // the field invalid.
    valid_ = false;
    long double value = 0;
    try {
        value = Number();
    } catch (const EAssignError& e) {
        // Only EAssignError is caught here, and the text is kept so the user can correct it.
        return {false, integerOnly_ ? std::string(kMustBeValidInteger) : std::string(e.what())};
    }
    // A value equal to its truncation is whole: 2.5 fails, while -3 passes.
    if (integerOnly_ && value != std::trunc(value))
        return {false, std::string(kMustBeInteger)};

    // An integer field never holds a value beyond the 32-bit range, also when
    // its limits were set while the form was loading.
    const long double lowest = integerOnly_ ? std::max(minVal_, kInt32Min) : minVal_;
    const long double highest = integerOnly_ ? std::min(maxVal_, kInt32Max) : maxVal_;
    if (value < lowest) {
        SetNumber(lowest);
        return {false, std::string(kMustBeAtLeast) + Format(lowest)};
    }
    // Written as a negation so a NaN, which fails both comparisons, is replaced by the upper
    // limit.
    if (!(value <= highest)) {
        SetNumber(highest);
        return {false, std::string(kMustBeAtMost) + Format(highest)};
    }
    std::string warning;
    // An empty loadedNumber_ compares unequal to every value, so without a loaded value each value
    // is checked. With 5 loaded, leaving with 5 skips the check and leaving with 6 runs it.
    if (entryCheck_ && value != loadedNumber_) {
        const TEntryVerdict verdict = entryCheck_(value);
        if (verdict.Refused())
            return {false, verdict.message};
        // Recording the warned value makes the warning appear once; leaving again with that value
        // returns valid with an empty message.
        if (verdict.Warned() && value != warnedNumber_) {
            warnedNumber_ = value;
            warning = verdict.message;
        }
    }
    // The text takes its canonical form: "3*2" becomes "6", or "$0006" in hexadecimal.
    replaceText(Format(value));
    valid_ = true;
    return {true, warning};
}

bool TDataEditModel::KeyExtendsExpression(char32_t key, bool wholeTextSelected)
{
    if (!wholeTextSelected)
        return false;
    constexpr std::u32string_view kOperatorKeys = U"+-/*^=%!";
    return kOperatorKeys.find(key) != std::u32string_view::npos;
}

void TDataEditModel::replaceText(std::string text)
{
    text_ = std::move(text);
    // SetText writes text_ directly and so never reaches this handler.
    if (onTextChanged_)
        onTextChanged_();
}

void TDataEditModel::labelChanged() const
{
    if (onLabelChanged_)
        onLabelChanged_();
}

} // namespace dravik
