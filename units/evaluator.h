// The expression evaluator through which every typed number passes.
//
// An entry such as "2*6", "sqrt(2)", "$1F", "5!" or "sin(pi/2)" is evaluated by
// rewriting its text: parentheses innermost first, each replaced by its value
// written in the general format with 18 significant digits; then the operators
// level by level, each from left to right, every intermediate result written
// again as text:
//
//   level 1   ^            power (so 2^3^2 is (2^3)^2 = 64)
//   level 2   * / % &      product, quotient, remainder of the truncated
//                          operands (sign of the left), logical and
//   level 3   + - |        sum, difference, logical or
//   level 4   =            1 when equal, else 0
//
// Terms: numbers in the program's decimal format, "$" and hexadecimal digits
// (a 32-bit signed integer), pi and e, a function name followed by a term
// (arctanh arctan cotan tanh tan arccosh arccos cosec cosh cos sec arcsinh
// arcsin sinh sin csc abs frac int ln round ceil floor log sqrt; angles in
// radians, round takes halves to the even neighbour), a term followed by "!"
// (factorial with the sign of its argument). Names are case-insensitive.
//
// Two kinds of failure:
//  - EAssignError: the entry is not a valid expression. Its message is
//    "Entry could not be evaluated:" + "\r" + one of
//      "entry cannot be blank", "() (parentheses) do not match",
//      "invalid expression", "invalid character(s) in expression",
//      "invalid use of $ (hex function)",
//      "! (factoral) applicable to integers only".
//  - EArithmeticError: the expression is valid but has no finite value
//    (division or remainder by zero, logarithm or square root of a negative
//    number, a function argument outside its domain, overflow). An infinity or
//    NaN is never returned: it would end up stored in a project as if it were
//    a number.
// The message separator is a carriage return ("\r"); windows that show the
// message may turn it into a line break.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace dravik {

// A rejected entry; the message is meant for the user.
class EAssignError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A valid expression without a finite value; the message is meant for the user.
class EArithmeticError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The first line of every EAssignError message, carriage return included.
inline constexpr std::string_view kEntryNotEvaluatedPrefix = "Entry could not be evaluated:\r";

// Evaluates a whole expression.
long double Evaluate(std::string_view text);

// Evaluates one term (no operators): a number, "$" hexadecimal, a constant,
// a function applied to a term, or a term followed by "!".
long double EvaluateTerm(std::string_view term);

} // namespace dravik
