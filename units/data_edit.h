// The model of the numeric edit field: one number typed as an expression,
// evaluated and checked against limits when the field is left, and written
// back formatted. The Qt line edit (`TDataEdit`) owns one of these, mirrors
// `Text()` into its widget and shows `ExitCheck` messages; the model knows
// nothing of windows.
//
// Properties (defaults): IntegerOnly (false), Caption (""), Hex (false),
// MaxVal (largest extended), MinVal (minus largest extended), Number (0, the
// text "0"), UnitsString (""), Units (1, English), Enabled (true).
//
// While `Loading` is set (the form is being built from its definition), the
// setters store what they are given without clamping or adjusting anything.
#pragma once

#include "units/entry_check.h"

#include <functional>
#include <limits>
#include <optional>
#include <string>

namespace dravik {

class TDataEditModel {
public:
    // Outcome of one exit check. `message` is the text of the information box
    // the field shows: why a wrong entry is wrong, or a warning about a valid
    // one (see SetEntryCheck); empty for a valid entry without warning.
    struct ExitCheckResult {
        bool valid = false;
        std::string message;
    };

    TDataEditModel();

    // ---- text and value ---------------------------------------------------

    // The text as the user sees it.
    const std::string& Text() const { return text_; }
    // Text typed by the user (the widget reports every edit here).
    void SetText(std::string text);

    // The value of the current text: Evaluate(Text()). Throws EAssignError or
    // EArithmeticError when the text is not a valid expression.
    long double Number() const;
    // Unless loading, the value is clamped into [MinVal, MaxVal]; the text
    // becomes Format(value).
    void SetNumber(long double value);

    // "$" and at least four upper-case hexadecimal digits of the value rounded
    // to an integer (halves to even) when Hex is set, otherwise the general
    // format with 18 significant digits. Negative values in hexadecimal are
    // written as 32-bit two's complement ($FFFFFFFF for -1), which the
    // evaluator reads back; values beyond the 32-bit range as 64-bit.
    std::string Format(long double value) const;

    // ---- limits -----------------------------------------------------------

    long double MaxVal() const { return maxVal_; }
    // Unless loading: at least MinVal; with IntegerOnly clamped into the
    // 32-bit range; when the current value exceeds it, Number := it. (A text
    // that does not evaluate is left for the exit check to report.)
    void SetMaxVal(long double value);

    long double MinVal() const { return minVal_; }
    // Mirror image of SetMaxVal.
    void SetMinVal(long double value);

    bool IntegerOnly() const { return integerOnly_; }
    // Stored; when set and not loading, MaxVal and MinVal are written again
    // with their own values so that they clamp into the 32-bit range.
    void SetIntegerOnly(bool integerOnly);

    bool Hex() const { return hex_; }
    void SetHex(bool hex) { hex_ = hex; }

    // ---- label ------------------------------------------------------------

    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string caption);

    const std::string& UnitsString() const { return unitsString_; }
    void SetUnitsString(std::string unitsString);

    int Units() const { return units_; }
    // Clamped into 1 .. 3.
    void SetUnits(int units);

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);

    // The attached label's text: Caption, followed by " (" + EditUnitLabel +
    // ")" when UnitsString is not empty. The label is enabled with the field.
    std::string LabelText() const;

    // ---- checks -----------------------------------------------------------

    // The exit check, run once each time the field loses the focus and once
    // for each IsValid of the widget. Clears the valid flag, evaluates the
    // text and checks it (integer, lower limit, upper limit):
    //  - success: the text becomes Format(value), the flag is set;
    //  - the evaluator rejects the text: "Entry must be a valid integer." with
    //    IntegerOnly, otherwise the evaluator's message; the text is kept;
    //  - a fractional value with IntegerOnly: "Entry must be an integer.";
    //  - below MinVal: the value becomes MinVal, message "Entry must be
    //    greater than or equal to " + Format(MinVal);
    //  - above MaxVal: the value becomes MaxVal, message "Entry must be less
    //    than or equal to " + Format(MaxVal).
    // The flag stays cleared on every failure, also when a limit replaced the
    // value. Arithmetic failures (EArithmeticError) propagate with the flag
    // cleared and the text kept; the widget hands them to the program's
    // general error handler.
    ExitCheckResult ExitCheck();

    // The flag set by the last exit check.
    bool Valid() const { return valid_; }

    // A check of the value beyond the limits (the project's range table),
    // run by the exit check after the limits, for a value other than the one
    // the field was loaded with (a loaded value is judged by the check of
    // the whole project, not on leaving the field):
    //  - refused: the verdict's message, the flag stays cleared and the text
    //    keeps the value as typed (nothing is replaced by a limit);
    //  - warned: the value is valid; its message is returned once for that
    //    value (leaving the field again with it says nothing more).
    void SetEntryCheck(TEntryCheck check) { entryCheck_ = std::move(check); }

    // The operator-key rule: when the whole text is selected and the typed key
    // is one of + - / * ^ = % !, the widget drops the selection and moves the
    // caret to the end, so the operator extends the expression (after Enter,
    // typing *2 doubles the value) instead of replacing it.
    static bool KeyExtendsExpression(char32_t key, bool wholeTextSelected);

    // ---- form loading and notifications -----------------------------------

    bool Loading() const { return loading_; }
    void SetLoading(bool loading) { loading_ = loading; }

    // Called after the model changed the text itself (SetNumber, limits,
    // exit check), not after SetText.
    void SetTextChangedHandler(std::function<void()> handler) { onTextChanged_ = std::move(handler); }
    // Called whenever LabelText() or the label's enabled state may have changed.
    void SetLabelChangedHandler(std::function<void()> handler) { onLabelChanged_ = std::move(handler); }

private:
    void replaceText(std::string text);
    void labelChanged() const;
    // The current value, or nothing when the text does not evaluate.
    bool tryNumber(long double& value) const;

    std::string text_ = "0";
    bool integerOnly_ = false;
    bool hex_ = false;
    long double maxVal_ = std::numeric_limits<long double>::max();
    long double minVal_ = -std::numeric_limits<long double>::max();
    std::string caption_;
    std::string unitsString_;
    int units_ = 1;
    bool enabled_ = true;
    bool loading_ = false;
    bool valid_ = false;
    TEntryCheck entryCheck_;
    std::optional<long double> loadedNumber_;  // the value written while loading
    std::optional<long double> warnedNumber_;  // the value last warned about
    std::function<void()> onTextChanged_;
    std::function<void()> onLabelChanged_;
};

} // namespace dravik
