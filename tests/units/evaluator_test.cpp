/*
 * Tests for the expression evaluator. Evaluate reads a text of numbers, operators, functions,
 * constants, hex and factorials and returns a long double. Malformed entries throw EAssignError
 * with a fixed prefix; failing arithmetic throws EArithmeticError with a message per cause.
 * EvaluateTerm reads a single term. Value tests compare within a relative tolerance and message
 * tests compare exact texts, and further tests cover the decimal separator set by
 * DecimalSeparatorGuard and very long entries.
 */
#include "units/evaluator.h"
#include "units/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace dravik {
namespace {

// Values go through text with 18 significant digits between steps, so a
// result may differ from the exact one by a few units in the 18th digit.
constexpr long double kRelativeTolerance = 1e-16L;

// why is shown in the trace, so a failing row says what it was meant to prove.
struct ValueCase {
    const char* text;
    long double expected;
    const char* why;
};

// Compares twice: as double with EXPECT_NEAR for readable output, and in long double, where the
// tolerance really binds. The tolerance is 1e-16 times |expected|, but never below 1e-16; for
// 2147483647 it is about 2.1e-7.
void expectValue(const ValueCase& c)
{
    SCOPED_TRACE(std::string("entry \"") + c.text + "\": " + c.why);
    long double actual = 0;
    // On a throw, ASSERT returns only from this helper, so the remaining checks of this row are
    // skipped and the loop goes on.
    ASSERT_NO_THROW(actual = Evaluate(c.text));
    const long double tolerance = kRelativeTolerance * std::max(1.0L, std::fabs(c.expected));
    EXPECT_NEAR(static_cast<double>(c.expected), static_cast<double>(actual), static_cast<double>(tolerance));
    EXPECT_LE(std::fabs(c.expected - actual), tolerance);
}

// Every level, ^ included, is applied left to right, so 2^3^2 is 64, not 512. The =, & and |
// operators yield 1 or 0.
TEST(Evaluate, OperatorsApplyLevelByLevelFromLeftToRight)
{
    const ValueCase cases[] = {
        {"2^3^2", 64, "power is left to right: (2^3)^2"},
        {"2+3*4", 14, "product before sum"},
        {"2*3+4", 10, "product before sum"},
        {"10-4-3", 3, "difference left to right: (10-4)-3"},
        {"12/4/3", 1, "quotient left to right"},
        {"2*3^2", 18, "power before product"},
        {"7%3", 1, "remainder"},
        {"-7%3", -1, "remainder takes the sign of the left operand"},
        {"7%-3", 1, "remainder takes the sign of the left operand"},
        {"7.9%3", 1, "operands truncated first: 7 mod 3"},
        {"1+1=2", 1, "= is applied last: (1+1)=2"},
        {"1=2", 0, "unequal"},
        {"0|3", 1, "or: right non-zero"},
        {"0|0", 0, "or: both zero"},
        {"0&3", 0, "and: left zero"},
        {"2&3", 1, "and: both non-zero"},
        {"1+2|0", 1, "| is on the level of +"},
        {"2 + 3\t* 4", 14, "blanks and tabs are removed first"},
        {"10/4", 2.5L, "quotient is real"},
    };
    for (const auto& c : cases)
        expectValue(c);
}

// A minus is a sign at the start or after an operator, E or e, and binary elsewhere. A sign binds
// to its term before ^ does, so -2^2 is 4.
TEST(Evaluate, MinusSignsAndBinaryMinus)
{
    const ValueCase cases[] = {
        {"-5", -5, "sign at the start"},
        {"2*-3", -6, "sign after an operator"},
        {"2^-1", 0.5L, "sign after ^"},
        {"1E-5", 1e-5L, "sign after E"},
        {"1e-5*2", 2e-5L, "sign after e"},
        {"2--3", 5, "binary minus, then a sign: 2-(-3)"},
        {"2---3", -1, "binary minus, then two signs that cancel"},
        {"-2^2", 4, "the sign belongs to the term: (-2)^2"},
        {"5-3*-2", 11, "5-(3*(-2))"},
        {"sin-1", -0.841470984807896506652502321630298999L, "the text before the minus is a function name"},
        {"2^(-1)", 0.5L, "parentheses give 2^-1"},
        {"3-(-2)", 5, "parentheses give 3--2"},
    };
    for (const auto& c : cases)
        expectValue(c);
}

// Angles are in radians and round goes half to even. A negative integer x gives -(|x|!), and hex
// reads up to eight digits as a signed 32-bit value.
TEST(Evaluate, FunctionsConstantsHexAndFactorial)
{
    const ValueCase cases[] = {
        {"sqrt(16)+1", 5, "sqrt 16 = 4"},
        {"sin(pi/2)", 1, "sin 90 degrees"},
        {"sin(-1)", -0.841470984807896506652502321630298999L, "the whole text is the function and its argument"},
        {"SIN(PI/2)", 1, "names are case-insensitive"},
        {"cos(0)", 1, ""},
        {"cosec(pi/2)", 1, "cosec is not read as cos of 'ec'"},
        {"csc(pi/2)", 1, "1/sin"},
        {"sec(0)", 1, "1/cos"},
        {"cotan(pi/4)", 1, "1/tan 45 degrees"},
        {"tan(pi/4)", 1, ""},
        {"arctan(1)*4", 3.14159265358979323846L, "arctan 1 = pi/4"},
        {"arcsin(1)*2", 3.14159265358979323846L, "arcsin 1 = pi/2"},
        {"arccos(0)*2", 3.14159265358979323846L, "arccos 0 = pi/2"},
        {"arctanh(0)", 0, ""},
        {"arcsinh(0)", 0, ""},
        {"arccosh(1)", 0, ""},
        {"sinh(0)+cosh(0)+tanh(0)", 1, "0 + 1 + 0"},
        {"abs(-3)", 3, ""},
        {"frac(-2.75)", -0.75L, "fractional part keeps the sign"},
        {"int(-2.7)", -2, "integer part toward zero"},
        {"round(2.5)", 2, "half to the even neighbour"},
        {"round(3.5)", 4, "half to the even neighbour"},
        {"round(-2.5)", -2, "half to the even neighbour"},
        {"round(2.6)", 3, "nearest"},
        {"ceil(-2.5)", -2, ""},
        {"floor(-2.5)", -3, ""},
        {"ln(e)", 1, ""},
        {"log(1000)", 3, "base 10"},
        {"sqrtsqrt16", 2, "a function of a function without parentheses"},
        {"pi", 3.14159265358979323846L, ""},
        {"-pi", -3.14159265358979323846L, ""},
        {"-e", -2.71828182845904523536L, ""},
        {"5!", 120, "5*4*3*2*1"},
        {"-3!", -6, "|x|! with the sign of x"},
        {"0!", 1, ""},
        {"3!!", 720, "(3!)! = 6!"},
        {"(2+1)!", 6, ""},
        {"$1F", 31, "hexadecimal"},
        {"$1f", 31, "hexadecimal digits in lower case"},
        {"$7FFFFFFF", 2147483647, "largest 32-bit integer"},
        {"$FFFFFFFF", -1, "read as a 32-bit signed integer"},
        {"$80000000", -2147483648.0L, "read as a 32-bit signed integer"},
    };
    for (const auto& c : cases)
        expectValue(c);
}

// A parenthesised value is written back as text with 18 digits, so (1/3)*3 gives
// 0.999999999999999999 rather than 1.
TEST(Evaluate, ParenthesesAreEvaluatedInnermostFirst)
{
    const ValueCase cases[] = {
        {"(1+2)*(3+4)", 21, ""},
        {"((2))", 2, ""},
        {"2*(3+(4-1)*2)", 18, "2*(3+6)"},
        {"(1/3)*3", 0.999999999999999999L, "1/3 is written with 18 digits before it is multiplied"},
        {"1E(2)", 100, "the value takes the place of the parenthesised part: 1E2"},
    };
    for (const auto& c : cases)
        expectValue(c);
}

struct MessageCase {
    const char* text;
    const char* message;
};

// All parse failures share this prefix with a carriage return and differ only in the tail. An
// unclosed "(" gives the generic message and a surplus ")" the parentheses one.
TEST(Evaluate, RejectedEntriesCarryTheirExactMessage)
{
    const std::string prefix = "Entry could not be evaluated:\r";
    const MessageCase cases[] = {
        {"", "entry cannot be blank"},
        {"2*()", "entry cannot be blank"},
        {"(2+3", "invalid character(s) in expression"},
        {"2+3)", "() (parentheses) do not match"},
        {")(", "() (parentheses) do not match"},
        {"2+", "invalid expression"},
        {"2-", "invalid expression"},
        {"+2", "invalid character(s) in expression"},
        {"2**3", "invalid character(s) in expression"},
        {"2+sin(-1)", "invalid character(s) in expression"},
        {"e-1", "invalid character(s) in expression"},
        {"-sin(1)", "invalid character(s) in expression"},
        {"abc", "invalid character(s) in expression"},
        {"1.2.3", "invalid character(s) in expression"},
        {"1,5", "invalid character(s) in expression"},
        {"1E+5", "invalid character(s) in expression"},
        {"inf", "invalid character(s) in expression"},
        {"nan", "invalid character(s) in expression"},
        {"sqrt", "invalid character(s) in expression"},
        {"2.5!", "! (factoral) applicable to integers only"},
        {"-0.5!", "! (factoral) applicable to integers only"},
        {"$G", "invalid use of $ (hex function)"},
        {"$", "invalid use of $ (hex function)"},
        {"$-1", "invalid use of $ (hex function)"},
        {"$100000000", "invalid use of $ (hex function)"},
        // A parenthesised value glued to a number would silently join its
        // digits (2(3) would read 23): such entries are refused.
        {"2(3)", "invalid expression"},
        {"2(3+1)", "invalid expression"},
        {"(2)3", "invalid expression"},
        {"(1)(2)", "invalid expression"},
        {"(2)e5", "invalid expression"},
        {"1.(5)", "invalid expression"},
    };
    // ADD_FAILURE flags a value that should have been refused; an exception of another type
    // escapes and fails the test as well.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("entry \"") + c.text + "\"");
        try {
            const long double value = Evaluate(c.text);
            ADD_FAILURE() << "evaluated to " << static_cast<double>(value);
        } catch (const EAssignError& e) {
            EXPECT_EQ(prefix + c.message, e.what());
        }
    }
}

// These cases throw instead of returning inf or NaN. 5%0.5 fails because operands are truncated to
// integers first, which turns the divisor into 0.
TEST(Evaluate, ArithmeticFailuresRaiseTheirOwnErrorInsteadOfInfinityOrNaN)
{
    const MessageCase cases[] = {
        {"1/0", "Division by zero"},
        {"0/0", "Division by zero"},
        {"5%0", "Remainder of a division by zero"},
        {"5%0.5", "Remainder of a division by zero"},
        {"cotan(0)", "Division by zero"},
        {"cosec(0)", "Division by zero"},
        {"sqrt(-4)", "Square root of a negative number"},
        {"ln(-1)", "Logarithm of a negative number"},
        {"log(0)", "Logarithm of zero"},
        {"arcsin(2)", "Argument outside the domain of arcsin"},
        {"arccos(-1.5)", "Argument outside the domain of arccos"},
        {"arccosh(0.5)", "Argument outside the domain of arccosh"},
        {"arctanh(1)", "Argument outside the domain of arctanh"},
        {"0^-1", "Zero raised to a negative power"},
        {"(-8)^(1/3)", "Negative number raised to a fractional power"},
        {"10^5000", "Result too large (floating point overflow)"},
        {"1E4000*1E4000", "Result too large (floating point overflow)"},
        {"-1E4932-1E4932", "Result too large (floating point overflow)"},
        {"1E5000", "Result too large (floating point overflow)"},
        {"sinh(20000)", "Result too large (floating point overflow)"},
        {"2000!", "Result too large (floating point overflow)"},
        {"1E300!", "Result too large (floating point overflow)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("entry \"") + c.text + "\"");
        try {
            const long double value = Evaluate(c.text);
            ADD_FAILURE() << "evaluated to " << static_cast<double>(value);
        } catch (const EArithmeticError& e) {
            EXPECT_EQ(std::string(c.message), e.what());
        }
    }
}

// log10 of 1754! is about 4930.2965; the 1e-3 tolerance is on this exponent, not on the value.
TEST(Evaluate, LargestFactorialStillEvaluates)
{
    // 1754! ~ 1.98E4930 is the last factorial below the extended maximum ~1.19E4932.
    const long double value = Evaluate("1754!");
    EXPECT_TRUE(std::isfinite(value));
    EXPECT_NEAR(4930.2965, static_cast<double>(std::log10(value)), 1e-3);
}

TEST(Evaluate, UsesTheProgramDecimalSeparator)
{
    // While the guard lives, a comma is the separator both in input and in written-back
    // intermediate values, and a point is refused.
    const DecimalSeparatorGuard comma(',');
    const ValueCase cases[] = {
        {"1,5*2", 3, "comma as the separator"},
        {"(1,25)*2", 2.5L, "intermediate values are written back with a comma"},
        {"1/4+1/4", 0.5L, "0,25 + 0,25"},
    };
    for (const auto& c : cases)
        expectValue(c);
    try {
        Evaluate("1.5");
        ADD_FAILURE() << "a point is not the separator now";
    } catch (const EAssignError& e) {
        EXPECT_EQ(std::string("Entry could not be evaluated:\rinvalid character(s) in expression"), e.what());
    }
}

// EvaluateTerm reads one term only. Each "--" pair is removed, so an odd count of minus signs
// leaves one, and a binary operator as in 2+3 throws.
TEST(EvaluateTerm, ReadsOneTerm)
{
    const ValueCase cases[] = {
        {"--5", 5, "every -- pair is removed"},
        {"---2", -2, "three minus signs leave one"},
        {"sin--1", 0.841470984807896506652502321630298999L, "sin 1"},
        {"Pi", 3.14159265358979323846L, ""},
        {"4!", 24, ""},
        {"1E-5", 1e-5L, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_NEAR(static_cast<double>(c.expected), static_cast<double>(EvaluateTerm(c.text)), 1e-15);
    }
    EXPECT_THROW(EvaluateTerm("2+3"), EAssignError);
}

TEST(Evaluate, LongEntriesEvaluateWithoutDeepRecursion)
{
    // 20000 nested functions and 20000 nested parentheses: the evaluator must
    // neither overflow the stack nor take quadratic time.
    std::string functions;
    // abs repeated 20000 times around 7 still gives 7; the sum below puts 20000 binary operators
    // on one level, giving 20001.
    for (int i = 0; i < 20000; ++i)
        functions += "abs";
    EXPECT_EQ(7.0L, Evaluate(functions + "7"));

    const std::string nested = std::string(20000, '(') + "3" + std::string(20000, ')');
    EXPECT_EQ(3.0L, Evaluate(nested));

    std::string sum = "1";
    for (int i = 0; i < 20000; ++i)
        sum += "+1";
    EXPECT_EQ(20001.0L, Evaluate(sum));
}

} // namespace
} // namespace dravik
