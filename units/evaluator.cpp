#include "units/evaluator.h"

#include "units/number_format.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace dravik {
namespace {

// ---- messages ---------------------------------------------------------------

constexpr std::string_view kBlankEntry = "entry cannot be blank";
constexpr std::string_view kParenthesesDoNotMatch = "() (parentheses) do not match";
constexpr std::string_view kInvalidExpression = "invalid expression";
constexpr std::string_view kInvalidCharacters = "invalid character(s) in expression";
constexpr std::string_view kInvalidHex = "invalid use of $ (hex function)";
constexpr std::string_view kFactorialOfFraction = "! (factoral) applicable to integers only";

constexpr const char* kDivisionByZero = "Division by zero";
constexpr const char* kRemainderByZero = "Remainder of a division by zero";
constexpr const char* kZeroToNegativePower = "Zero raised to a negative power";
constexpr const char* kNegativeToFractionalPower = "Negative number raised to a fractional power";
constexpr const char* kSquareRootOfNegative = "Square root of a negative number";
constexpr const char* kLogarithmOfNegative = "Logarithm of a negative number";
constexpr const char* kLogarithmOfZero = "Logarithm of zero";
constexpr const char* kOverflow = "Result too large (floating point overflow)";
constexpr const char* kInvalidOperation = "Invalid floating point operation";

[[noreturn]] void reject(std::string_view reason)
{
    std::string message(kEntryNotEvaluatedPrefix);
    message += reason;
    throw EAssignError(message);
}

[[noreturn]] void arithmeticFailure(const std::string& message) { throw EArithmeticError(message); }

[[noreturn]] void outsideDomain(std::string_view function)
{
    arithmeticFailure("Argument outside the domain of " + std::string(function));
}

// Every computed value passes here: an infinity or NaN never leaves the evaluator.
long double finite(long double value)
{
    if (std::isnan(value))
        arithmeticFailure(kInvalidOperation);
    if (std::isinf(value))
        arithmeticFailure(kOverflow);
    return value;
}

// ---- constants and functions --------------------------------------------------

constexpr long double kPi = 3.14159265358979323846L;
constexpr long double kE = 2.71828182845904523536L;

// 1754! is the largest factorial of an extended real (about 2E4930).
constexpr long double kLargestFactorialArgument = 1754.0L;

long double reciprocal(long double value)
{
    if (value == 0)
        arithmeticFailure(kDivisionByZero);
    return finite(1.0L / value);
}

// Nearest integer, halves to the even neighbour (round(2.5) = 2, round(3.5) = 4).
long double roundHalfEven(long double x)
{
    const long double below = std::floor(x);
    const long double fraction = x - below;  // exact
    if (fraction > 0.5L)
        return below + 1;
    if (fraction < 0.5L)
        return below;
    return std::fmod(below, 2.0L) == 0 ? below : below + 1;
}

long double naturalLog(long double x)
{
    if (x < 0)
        arithmeticFailure(kLogarithmOfNegative);
    if (x == 0)
        arithmeticFailure(kLogarithmOfZero);
    return std::log(x);
}

long double commonLog(long double x) { return naturalLog(x) / std::log(10.0L); }

long double squareRoot(long double x)
{
    if (x < 0)
        arithmeticFailure(kSquareRootOfNegative);
    return std::sqrt(x);
}

using UnaryFunction = long double (*)(long double);

struct NamedFunction {
    std::string_view name;
    UnaryFunction apply;
};

// Tried in this order at the start of a term; the first match wins. Longer
// names that begin like a shorter one come first (arctanh before arctan,
// cosec and cosh before cos).
const std::array<NamedFunction, 25> kFunctions{{
    {"arctanh", [](long double x) {
         if (!(std::fabs(x) < 1))
             outsideDomain("arctanh");
         return std::atanh(x);
     }},
    {"arctan", [](long double x) { return std::atan(x); }},
    {"cotan", [](long double x) { return reciprocal(std::tan(x)); }},
    {"tanh", [](long double x) { return std::tanh(x); }},
    {"tan", [](long double x) { return std::tan(x); }},
    {"arccosh", [](long double x) {
         if (!(x >= 1))
             outsideDomain("arccosh");
         return std::acosh(x);
     }},
    {"arccos", [](long double x) {
         if (!(std::fabs(x) <= 1))
             outsideDomain("arccos");
         return std::acos(x);
     }},
    {"cosec", [](long double x) { return reciprocal(std::sin(x)); }},
    {"cosh", [](long double x) { return std::cosh(x); }},
    {"cos", [](long double x) { return std::cos(x); }},
    {"sec", [](long double x) { return reciprocal(std::cos(x)); }},
    {"arcsinh", [](long double x) { return std::asinh(x); }},
    {"arcsin", [](long double x) {
         if (!(std::fabs(x) <= 1))
             outsideDomain("arcsin");
         return std::asin(x);
     }},
    {"sinh", [](long double x) { return std::sinh(x); }},
    {"sin", [](long double x) { return std::sin(x); }},
    {"csc", [](long double x) { return reciprocal(std::sin(x)); }},
    {"abs", [](long double x) { return std::fabs(x); }},
    {"frac", [](long double x) { return x - std::trunc(x); }},
    {"int", [](long double x) { return std::trunc(x); }},
    {"ln", naturalLog},
    {"round", roundHalfEven},
    {"ceil", [](long double x) { return std::ceil(x); }},
    {"floor", [](long double x) { return std::floor(x); }},
    {"log", commonLog},
    {"sqrt", squareRoot},
}};

const NamedFunction* functionAtStart(std::string_view lowerTerm)
{
    for (const auto& f : kFunctions)
        if (lowerTerm.substr(0, f.name.size()) == f.name)
            return &f;
    return nullptr;
}

constexpr std::size_t kLongestFunctionName = 7;  // arctanh, arccosh, arcsinh

bool isFunctionName(std::string_view lowerText)
{
    return std::any_of(kFunctions.begin(), kFunctions.end(),
                       [&](const NamedFunction& f) { return f.name == lowerText; });
}

std::string toLower(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// |x|! with the sign of x; x must be whole.
long double signedFactorial(long double x)
{
    if (x != std::trunc(x))
        reject(kFactorialOfFraction);
    const long double n = std::fabs(x);
    if (n > kLargestFactorialArgument)
        arithmeticFailure(kOverflow);
    long double product = 1;
    for (long double k = 2; k <= n; k += 1)
        product *= k;
    return x < 0 ? -finite(product) : finite(product);
}

// "$" followed by one to eight hexadecimal digits, read as a 32-bit signed integer.
long double hexadecimalTerm(std::string_view term)
{
    const std::string_view digits = term.substr(1);
    if (digits.empty())
        reject(kInvalidHex);
    std::uint64_t value = 0;
    for (char c : digits) {
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            reject(kInvalidHex);
        const int digit = std::isdigit(static_cast<unsigned char>(c))
                              ? c - '0'
                              : std::tolower(static_cast<unsigned char>(c)) - 'a' + 10;
        value = value * 16 + static_cast<std::uint64_t>(digit);
        if (value > 0xFFFFFFFFu)
            reject(kInvalidHex);
    }
    return static_cast<long double>(static_cast<std::int32_t>(static_cast<std::uint32_t>(value)));
}

// Removes every "--" pair, scanning from the left: a run of k minus signs
// keeps k mod 2 of them.
std::string withoutDoubleMinus(std::string_view term)
{
    std::string out;
    out.reserve(term.size());
    for (std::size_t i = 0; i < term.size(); ++i) {
        if (term[i] == '-' && i + 1 < term.size() && term[i + 1] == '-') {
            ++i;
            continue;
        }
        out += term[i];
    }
    return out;
}

// ---- operators ------------------------------------------------------------------

constexpr std::string_view kOperatorCharacters = "^*/%+=|&";

bool isOperatorCharacter(char c) { return kOperatorCharacters.find(c) != std::string_view::npos; }

// Characters after which a minus sign belongs to the following term.
constexpr std::string_view kSignContext = "%&*+/=E^e|-";

long double power(long double base, long double exponent)
{
    if (base == 0 && exponent < 0)
        arithmeticFailure(kZeroToNegativePower);
    const long double result = std::pow(base, exponent);
    if (std::isnan(result))
        arithmeticFailure(kNegativeToFractionalPower);
    return finite(result);
}

long double quotient(long double a, long double b)
{
    if (b == 0)
        arithmeticFailure(kDivisionByZero);
    return finite(a / b);
}

// Remainder of the operands truncated toward zero; its sign is the left one's.
long double remainder(long double a, long double b)
{
    const long double divisor = std::trunc(b);
    if (divisor == 0)
        arithmeticFailure(kRemainderByZero);
    return std::fmod(std::trunc(a), divisor);
}

std::string applyOperator(char op, const std::string& leftTerm, const std::string& rightTerm)
{
    const long double a = EvaluateTerm(leftTerm);
    const long double b = EvaluateTerm(rightTerm);
    long double result = 0;
    switch (op) {
    case '^': result = power(a, b); break;
    case '*': result = finite(a * b); break;
    case '/': result = quotient(a, b); break;
    case '%': result = remainder(a, b); break;
    case '&': result = (a != 0 && b != 0) ? 1 : 0; break;
    case '+': result = finite(a + b); break;
    case '-': result = finite(a - b); break;
    case '|': result = (a != 0 || b != 0) ? 1 : 0; break;
    case '=': result = (a == b) ? 1 : 0; break;
    default: reject(kInvalidExpression);
    }
    return FormatGeneral18(result);
}

// ---- the rewriting steps -----------------------------------------------------------

std::string withoutBlanks(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != ' ' && c != '\t')
            out += c;
    return out;
}

// A parenthesised value must stand where a term or a function argument can:
// not glued to a number before it ("2(3)" would read 23) and not followed by a
// number, a name or another parenthesis ("(2)3", "(2)(3)", "(2)e5").
bool gluesToNumberBefore(std::string_view done, std::size_t openPos)
{
    if (openPos == 0)
        return false;
    const char before = done[openPos - 1];
    return std::isdigit(static_cast<unsigned char>(before)) || before == DecimalSeparator();
}

bool gluesToTextAfter(std::string_view text, std::size_t closePos)
{
    if (closePos + 1 >= text.size())
        return false;
    const char after = text[closePos + 1];
    return std::isalnum(static_cast<unsigned char>(after)) || after == '(' || after == '$' ||
           after == DecimalSeparator();
}

// Replaces every innermost parenthesised part by its value, left to right.
// The text before the first ")" is always the part already rewritten, so one
// pass with the positions of the open "(" does it.
std::string withParenthesesEvaluated(const std::string& text)
{
    std::string done;
    done.reserve(text.size());
    std::vector<std::size_t> openPositions;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '(') {
            openPositions.push_back(done.size());
            done += c;
        } else if (c == ')') {
            if (openPositions.empty())
                reject(kParenthesesDoNotMatch);
            const std::size_t open = openPositions.back();
            openPositions.pop_back();
            const long double value = Evaluate(std::string_view(done).substr(open + 1));
            if (gluesToNumberBefore(done, open) || gluesToTextAfter(text, i))
                reject(kInvalidExpression);
            done.erase(open);
            done += FormatGeneral18(value);
        } else {
            done += c;
        }
    }
    return done;
}

struct SplitExpression {
    std::vector<std::string> terms;
    std::vector<char> operators;
};

// Splits at the operator characters and the binary minus signs. A minus is a
// sign (part of the following term) at the start, after a text that is only a
// function name, "!" or "$", and after % & * + / = E ^ e | or another minus.
SplitExpression split(const std::string& text)
{
    SplitExpression parts;
    std::string term;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '-') {
            const std::string_view before = std::string_view(text).substr(0, i);
            const bool isSign = i == 0 || before == "!" || before == "$" ||
                                kSignContext.find(text[i - 1]) != std::string_view::npos ||
                                (i <= kLongestFunctionName && isFunctionName(toLower(before)));
            if (isSign) {
                term += c;
                continue;
            }
            parts.terms.push_back(std::move(term));
            parts.operators.push_back(c);
            term.clear();
        } else if (isOperatorCharacter(c)) {
            parts.terms.push_back(std::move(term));
            parts.operators.push_back(c);
            term.clear();
        } else {
            term += c;
        }
    }
    // An empty last term is not counted: "2+" has one term for one operator.
    if (!term.empty())
        parts.terms.push_back(std::move(term));
    return parts;
}

// Applies the operators of one precedence level from left to right.
void applyLevel(SplitExpression& e, std::string_view levelOperators)
{
    SplitExpression next;
    next.terms.push_back(std::move(e.terms[0]));
    for (std::size_t k = 0; k < e.operators.size(); ++k) {
        const char op = e.operators[k];
        if (levelOperators.find(op) != std::string_view::npos) {
            next.terms.back() = applyOperator(op, next.terms.back(), e.terms[k + 1]);
        } else {
            next.operators.push_back(op);
            next.terms.push_back(std::move(e.terms[k + 1]));
        }
    }
    e = std::move(next);
}

} // namespace

long double Evaluate(std::string_view text)
{
    if (text.empty())
        reject(kBlankEntry);
    const std::string rewritten = withParenthesesEvaluated(withoutBlanks(text));
    SplitExpression e = split(rewritten);
    if (e.terms.size() != e.operators.size() + 1)
        reject(kInvalidExpression);
    for (std::string_view level : {"^", "*/%&", "+-|", "="})
        applyLevel(e, level);
    return EvaluateTerm(e.terms[0]);
}

long double EvaluateTerm(std::string_view text)
{
    // A term is a chain of function names and "!" around a constant, a
    // hexadecimal or a decimal number; it is taken apart from the outside in
    // and the functions are applied from the inside out.
    struct Pending {
        const NamedFunction* function;  // null: factorial
    };
    std::vector<Pending> pending;

    const std::string whole = withoutDoubleMinus(text);
    const std::string wholeLower = toLower(whole);
    std::string_view term = whole;
    std::string_view lower = wholeLower;
    long double value = 0;
    for (;;) {
        if (lower == "pi" || lower == "-pi") {
            value = lower[0] == '-' ? -kPi : kPi;
            break;
        }
        if (lower == "e" || lower == "-e") {
            value = lower[0] == '-' ? -kE : kE;
            break;
        }
        if (const NamedFunction* f = functionAtStart(lower)) {
            pending.push_back({f});
            term.remove_prefix(f->name.size());
            lower.remove_prefix(f->name.size());
            continue;
        }
        if (!term.empty() && term.back() == '!') {
            pending.push_back({nullptr});
            term.remove_suffix(1);
            lower.remove_suffix(1);
            continue;
        }
        if (!term.empty() && term.front() == '$') {
            value = hexadecimalTerm(term);
            break;
        }
        switch (ParseReal(term, value)) {
        case ParseStatus::Ok: break;
        case ParseStatus::Invalid: reject(kInvalidCharacters);
        case ParseStatus::OutOfRange: arithmeticFailure(kOverflow);
        }
        break;
    }
    for (auto it = pending.rbegin(); it != pending.rend(); ++it)
        value = it->function ? finite(it->function->apply(value)) : signedFactorial(value);
    return value;
}

} // namespace dravik
