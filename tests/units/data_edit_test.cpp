/*
 * Tests for TDataEditModel, the model behind a numeric edit field. The model evaluates typed text
 * on ExitCheck, checks it against its limits and integer or hex mode, and rewrites the text to the
 * result. Each test configures a field through its setters, sets a text or number, and compares
 * the returned verdict and message, Valid() and Text(). Between SetLoading(true) and
 * SetLoading(false), writes skip clamping and a loaded value is exempt from the custom entry
 * check. Handlers report label and text changes.
 */
#include "units/data_edit.h"
#include "units/evaluator.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <string>

namespace dravik {
namespace {

// One row of the table-driven exit test: the limits and integer mode to set, the text typed, the
// expected verdict and message, and the text left after the check. An empty message means the
// check passed without comment.
struct ExitCase {
    const char* name;
    long double minVal;
    long double maxVal;
    bool integerOnly;
    const char* typed;
    bool valid;
    const char* message;
    const char* textAfter;
};

TEST(DataEditModel, ExitCheckAcceptsRejectsAndReplaces)
{
    // These equal the defaults shown in DefaultsAndUnits, so rows using them run with no effective
    // limit.
    const long double noMin = -LDBL_MAX;
    const long double noMax = LDBL_MAX;
    // A limit breach replaces the text with the breached limit (150 becomes 100), while an entry
    // that fails to evaluate keeps the typed text; the evaluation message joins its two parts with
    // a carriage return.
    const ExitCase cases[] = {
        {"an expression is replaced by its value", noMin, noMax, false, "2*3", true, "", "6"},
        {"a value is written with 18 digits", noMin, noMax, false, "1/3", true, "", "0.333333333333333333"},
        {"above the upper limit", 0, 100, false, "150", false, "Entry must be less than or equal to 100", "100"},
        {"below the lower limit", 0, 100, false, "-5", false, "Entry must be greater than or equal to 0", "0"},
        {"the upper limit itself", 0, 100, false, "100", true, "", "100"},
        {"the lower limit itself", 0, 100, false, "0", true, "", "0"},
        {"a fractional upper limit", 0, 2.5L, false, "2.6", false, "Entry must be less than or equal to 2.5", "2.5"},
        {"not an expression", noMin, noMax, false, "abc", false,
         "Entry could not be evaluated:\rinvalid character(s) in expression", "abc"},
        {"integer field, fraction", -100, 100, true, "2.5", false, "Entry must be an integer.", "2.5"},
        {"integer field, not an expression", -100, 100, true, "abc", false, "Entry must be a valid integer.", "abc"},
        {"integer field, whole real", -100, 100, true, "2.0", true, "", "2"},
        {"integer field, integer expression", -100, 100, true, "7*6", true, "", "42"},
        {"integer field, limit message", -100, 100, true, "101", false, "Entry must be less than or equal to 100",
         "100"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh model per row, so no verdict or earlier value carries over between rows.
        TDataEditModel field;
        field.SetMaxVal(c.maxVal);
        field.SetMinVal(c.minVal);
        field.SetIntegerOnly(c.integerOnly);
        field.SetText(c.typed);
        const auto result = field.ExitCheck();
        EXPECT_EQ(c.valid, result.valid);
        // Valid() keeps the verdict of the last ExitCheck, so it must match the returned one.
        EXPECT_EQ(c.valid, field.Valid());
        EXPECT_EQ(c.message, result.message);
        EXPECT_EQ(c.textAfter, field.Text());
    }
}

// After a breach the text holds the limit itself, so a second check of the unchanged text accepts
// it and Valid() turns true again.
TEST(DataEditModel, FlagStaysClearedAfterALimitReplacedTheValueUntilTheNextCheck)
{
    TDataEditModel field;
    field.SetMinVal(0);
    field.SetMaxVal(100);
    field.SetText("150");
    EXPECT_FALSE(field.ExitCheck().valid);
    EXPECT_FALSE(field.Valid());
    EXPECT_EQ("100", field.Text());
    EXPECT_TRUE(field.ExitCheck().valid);
    EXPECT_TRUE(field.Valid());
}

// Arithmetic failures leave ExitCheck as EArithmeticError rather than as an invalid result; the
// field is still marked invalid and keeps "1/0" as typed.
TEST(DataEditModel, ArithmeticFailurePropagatesAndKeepsTheText)
{
    TDataEditModel field;
    field.SetText("5");
    // A valid state first, so the later false Valid() can only come from the failing check.
    ASSERT_TRUE(field.ExitCheck().valid);
    field.SetText("1/0");
    try {
        field.ExitCheck();
        ADD_FAILURE() << "1/0 was accepted";
    } catch (const EArithmeticError& e) {
        EXPECT_EQ(std::string("Division by zero"), e.what());
    }
    EXPECT_FALSE(field.Valid());
    EXPECT_EQ("1/0", field.Text());
}

TEST(DataEditModel, IntegerFieldNeverAcceptsValuesBeyondThirtyTwoBits)
{
    // Limits written while loading are not clamped; the check still holds the
    // value within the 32-bit range.
    TDataEditModel field;
    // Integer mode switched on while loading leaves MaxVal at LDBL_MAX, as checked just below,
    // unlike the clamped field further down.
    field.SetLoading(true);
    field.SetIntegerOnly(true);
    field.SetLoading(false);
    EXPECT_EQ(LDBL_MAX, field.MaxVal());
    field.SetText("3000000000");
    const auto result = field.ExitCheck();
    EXPECT_FALSE(result.valid);
    // 3000000000 exceeds 2^31-1 = 2147483647, so the check reports that bound even though the
    // stored MaxVal is larger.
    EXPECT_EQ("Entry must be less than or equal to 2147483647", result.message);
    EXPECT_EQ("2147483647", field.Text());

    // Outside loading, SetIntegerOnly narrows the default limits to the signed 32-bit range.
    TDataEditModel clamped;
    clamped.SetIntegerOnly(true);
    EXPECT_EQ(2147483647.0L, clamped.MaxVal());
    EXPECT_EQ(-2147483648.0L, clamped.MinVal());
}

// Outside loading, a limit write clamps the current value and is itself clamped to the other
// limit, so MinVal never exceeds MaxVal.
TEST(DataEditModel, LimitWritesAdjustTheValue)
{
    TDataEditModel field;
    // The default limits are unbounded, so 50 is stored as is, and lowering MaxVal to 10 then
    // pulls the text down to 10.
    field.SetNumber(50);
    field.SetMaxVal(10);
    EXPECT_EQ("10", field.Text());
    EXPECT_EQ(10.0L, field.MaxVal());

    field.SetMinVal(20);  // at most MaxVal
    EXPECT_EQ(10.0L, field.MinVal());
    EXPECT_EQ("10", field.Text());

    field.SetMinVal(0);
    field.SetMaxVal(-5);  // at least MinVal
    EXPECT_EQ(0.0L, field.MaxVal());
    EXPECT_EQ("0", field.Text());

    field.SetMaxVal(100);
    field.SetNumber(500);  // clamped
    EXPECT_EQ("100", field.Text());
    field.SetNumber(-1);
    EXPECT_EQ("0", field.Text());
}

// A text that does not evaluate is left untouched by limit writes, and those writes must not
// throw.
TEST(DataEditModel, LimitWriteLeavesATextThatDoesNotEvaluate)
{
    TDataEditModel field;
    field.SetText("abc");
    EXPECT_NO_THROW(field.SetMaxVal(10));
    EXPECT_NO_THROW(field.SetMinVal(1));
    EXPECT_EQ("abc", field.Text());
    EXPECT_EQ(10.0L, field.MaxVal());
    EXPECT_EQ(1.0L, field.MinVal());
}

// While loading, limits and numbers are stored as given, even a MaxVal of -3 below MinVal 0;
// clamping resumes only once loading ends.
TEST(DataEditModel, WritesWhileLoadingAreStoredUnclamped)
{
    TDataEditModel field;
    field.SetLoading(true);
    field.SetMinVal(0);
    field.SetMaxVal(10);
    field.SetNumber(50);
    EXPECT_EQ("50", field.Text());
    field.SetMaxVal(-3);  // below MinVal, still stored as given
    EXPECT_EQ(-3.0L, field.MaxVal());
    field.SetLoading(false);
    // Loading ended with MaxVal -3; raising it to 10 makes the next write of 50 clamp to 10.
    field.SetMaxVal(10);
    field.SetNumber(50);
    EXPECT_EQ("10", field.Text());
}

// Hex text starts with "$" and has at least four upper-case digits. Values are rounded half to
// even, and negatives are written as 32-bit two's complement, e.g. -1 as $FFFFFFFF.
TEST(DataEditModel, HexFormat)
{
    TDataEditModel field;
    field.SetHex(true);
    const struct {
        long double value;
        const char* text;
        // What Evaluate gives back for the shown text; for 2.5 this is 2, because the text holds
        // the rounded value.
        long double readsBack;
    } cases[] = {
        {255, "$00FF", 255},
        {0, "$0000", 0},
        {70000, "$11170", 70000},
        {2.5L, "$0002", 2},  // rounded half to even
        {3.5L, "$0004", 4},
        {-1, "$FFFFFFFF", -1},
        {2147483647, "$7FFFFFFF", 2147483647},
        {-2147483648.0L, "$80000000", -2147483648.0L},
    };
    for (const auto& c : cases) {
        field.SetNumber(c.value);
        EXPECT_EQ(c.text, field.Text());
        // What is shown reads back as the same value.
        EXPECT_EQ(c.readsBack, Evaluate(field.Text())) << c.text;
    }
    // Lower-case hex typed by the user is accepted and rewritten in the padded upper-case form.
    field.SetText("$ff");
    EXPECT_TRUE(field.ExitCheck().valid);
    EXPECT_EQ("$00FF", field.Text());
}

// Units outside 1..3 are pulled to the nearer end: 0 reads back as 1 and 7 as 3.
TEST(DataEditModel, DefaultsAndUnits)
{
    TDataEditModel field;
    EXPECT_EQ("0", field.Text());
    EXPECT_EQ(0.0L, field.Number());
    EXPECT_EQ(LDBL_MAX, field.MaxVal());
    EXPECT_EQ(-LDBL_MAX, field.MinVal());
    EXPECT_FALSE(field.IntegerOnly());
    EXPECT_FALSE(field.Hex());
    EXPECT_EQ(1, field.Units());
    field.SetUnits(0);
    EXPECT_EQ(1, field.Units());
    field.SetUnits(7);
    EXPECT_EQ(3, field.Units());
}

// The label is the caption, followed by the unit in parentheses once a units string is set. "L2"
// shows as ft under unit 1 (the default), as m under unit 2, and as itself under unit 3.
TEST(DataEditModel, LabelShowsCaptionAndUnit)
{
    TDataEditModel field;
    int labelChanges = 0;
    // Counts label-change notifications; each of the five setter calls below fires one.
    field.SetLabelChangedHandler([&] { ++labelChanges; });

    field.SetCaption("Depth of water table");
    EXPECT_EQ("Depth of water table", field.LabelText());
    field.SetUnitsString("L2");
    EXPECT_EQ("Depth of water table (ft)", field.LabelText());
    field.SetUnits(2);
    EXPECT_EQ("Depth of water table (m)", field.LabelText());
    field.SetUnits(3);
    EXPECT_EQ("Depth of water table (L2)", field.LabelText());
    field.SetEnabled(false);
    EXPECT_FALSE(field.Enabled());
    EXPECT_EQ(5, labelChanges);  // caption, units string, three unit/enabled writes
}

// The text-changed handler fires for texts the model produces (SetNumber, the result of ExitCheck)
// but not for SetText, which stands for the user's own typing.
TEST(DataEditModel, ModelChangesOfTheTextAreReported)
{
    TDataEditModel field;
    std::string shown;
    field.SetTextChangedHandler([&] { shown = field.Text(); });
    field.SetNumber(2.5L);
    EXPECT_EQ("2.5", shown);
    field.SetText("3*3");
    EXPECT_EQ("2.5", shown);  // the user's own edit is not echoed back
    field.ExitCheck();
    EXPECT_EQ("9", shown);
}

// KeyExtendsExpression is true only for operator keys, and only while the whole text is selected;
// digits, letters, point, parenthesis, "$" and space never extend.
TEST(DataEditModel, OperatorKeyExtendsAFullySelectedExpression)
{
    for (char32_t key : {U'+', U'-', U'/', U'*', U'^', U'=', U'%', U'!'}) {
        EXPECT_TRUE(TDataEditModel::KeyExtendsExpression(key, true)) << static_cast<char>(key);
        EXPECT_FALSE(TDataEditModel::KeyExtendsExpression(key, false)) << static_cast<char>(key);
    }
    for (char32_t key : {U'5', U'a', U'.', U'(', U'$', U' '})
        EXPECT_FALSE(TDataEditModel::KeyExtendsExpression(key, true)) << static_cast<char>(key);
}

// A check beyond the limits: refuses below 0, warns above 10.
TEntryVerdict zeroToTen(long double value)
{
    // Negative values are refused outright.
    if (value < 0)
        return {TEntryVerdict::Refuse, "refused"};
    if (value > 10)
        return {TEntryVerdict::Warn, "warned"};
    return {};
}

// The custom entry check runs after evaluation. Refuse makes the entry invalid and keeps the typed
// text; Warn accepts it with a message. A repeated value is not warned again, whether retyped as
// 12 or as 6*2.
TEST(DataEditModel, EntryCheckRefusesKeepingTheTextAndWarnsOncePerValue)
{
    struct Step {
        const char* typed;
        bool valid;
        const char* message;
        const char* text;  // after the check
    };
    const Step steps[] = {
        {"-2*3", false, "refused", "-2*3"},  // kept as typed, not replaced by a limit
        {"5", true, "", "5"},
        {"12", true, "warned", "12"},
        {"12", true, "", "12"},              // the same value is not warned about again
        {"6*2", true, "", "12"},
        {"11", true, "warned", "11"},
        {"-1", false, "refused", "-1"},
    };
    // One field for all steps, so the last warned value carries from step to step.
    TDataEditModel field;
    field.SetEntryCheck(zeroToTen);
    for (const Step& s : steps) {
        field.SetText(s.typed);
        const auto result = field.ExitCheck();
        EXPECT_EQ(s.valid, result.valid) << s.typed;
        EXPECT_EQ(s.valid, field.Valid()) << s.typed;
        EXPECT_EQ(s.message, result.message) << s.typed;
        EXPECT_EQ(s.text, field.Text()) << s.typed;
    }
}

// A value written while loading is exempt from the entry check until the text evaluates to a
// different value; typing the loaded value again is accepted.
TEST(DataEditModel, AValueLoadedFromTheProjectIsNotJudgedOnLeavingTheField)
{
    TDataEditModel field;
    field.SetEntryCheck(zeroToTen);
    field.SetLoading(true);
    field.SetNumber(-3);
    field.SetLoading(false);
    EXPECT_TRUE(field.ExitCheck().valid);  // left unchanged
    field.SetText("-3.5");
    EXPECT_FALSE(field.ExitCheck().valid);
    field.SetText("-3");
    EXPECT_TRUE(field.ExitCheck().valid);  // back to the loaded value
    // The field's own limits still hold for a loaded value.
    field.SetMinVal(-1);
    field.SetLoading(true);
    field.SetNumber(-3);
    field.SetLoading(false);
    // MinVal -1 was set outside loading and the loaded -3 lies below it, so the limit check fails
    // even though the entry check is skipped.
    EXPECT_FALSE(field.ExitCheck().valid);
}

} // namespace
} // namespace dravik
