#include "units/number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale>
#include <sstream>
#include <stdexcept>

namespace dravik {
namespace {

constexpr char kFileDecimalSeparator = '.';

// The one program-level decimal separator (see the header).
char gDecimalSeparator = kFileDecimalSeparator;

// Fixed notation is used from this decimal exponent upward (0.0001 = 1E-4).
constexpr int kLowestFixedExponent = -4;

// Digits printed beyond the requested precision before our own rounding, so
// that the half-away-from-zero decision sees the exact decimal expansion.
constexpr int kGuardDigits = 40;

constexpr int kMaxExponentDigits = 4;

bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }

bool isRefusedSeparator(char c)
{
    const auto u = static_cast<unsigned char>(c);
    if (u <= ' ' || u >= 0x7F)
        return true;
    if (isAsciiDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
        return true;
    constexpr std::string_view kExpressionCharacters = "+-*/^%=|&!$()";
    return kExpressionCharacters.find(c) != std::string_view::npos;
}

// The significant digits of |value| (> 0, finite) rounded half away from zero
// to `precision` digits, and the decimal exponent of the first digit, so that
// |value| ~ 0.d1d2d3... * 10^(exponent + 1).
struct RoundedDigits {
    std::string digits;
    int exponent = 0;
};

RoundedDigits roundedDigits(long double magnitude, int precision)
{
    // std::to_chars writes the exact decimal expansion, never by the C
    // library's locale (the desktop program switches that to the user's).
    char buffer[128];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer - 1, magnitude,
                                       std::chars_format::scientific, precision + kGuardDigits - 1);
    *written.ptr = '\0';
    // buffer: d.ddd...e[+-]xx
    std::string_view text(buffer);
    const auto ePos = text.find('e');
    std::string all;
    for (char c : text.substr(0, ePos))
        if (isAsciiDigit(c))
            all += c;
    RoundedDigits result;
    result.exponent = std::atoi(buffer + ePos + 1);
    result.digits = all.substr(0, static_cast<std::size_t>(precision));
    if (all[static_cast<std::size_t>(precision)] >= '5') {
        int i = precision - 1;
        while (i >= 0 && result.digits[static_cast<std::size_t>(i)] == '9') {
            result.digits[static_cast<std::size_t>(i)] = '0';
            --i;
        }
        if (i >= 0) {
            ++result.digits[static_cast<std::size_t>(i)];
        } else {
            result.digits.insert(result.digits.begin(), '1');
            result.digits.pop_back();
            ++result.exponent;
        }
    }
    while (result.digits.size() > 1 && result.digits.back() == '0')
        result.digits.pop_back();
    return result;
}

std::string fixedNotation(const RoundedDigits& r, char separator)
{
    std::string out;
    const int digitCount = static_cast<int>(r.digits.size());
    if (r.exponent >= 0) {
        const int integerDigits = r.exponent + 1;
        if (digitCount <= integerDigits) {
            out = r.digits + std::string(static_cast<std::size_t>(integerDigits - digitCount), '0');
        } else {
            out = r.digits.substr(0, static_cast<std::size_t>(integerDigits));
            out += separator;
            out += r.digits.substr(static_cast<std::size_t>(integerDigits));
        }
    } else {
        out = "0";
        out += separator;
        out += std::string(static_cast<std::size_t>(-r.exponent - 1), '0');
        out += r.digits;
    }
    return out;
}

std::string scientificNotation(const RoundedDigits& r, int minExponentDigits, char separator)
{
    std::string out(1, r.digits[0]);
    if (r.digits.size() > 1) {
        out += separator;
        out += r.digits.substr(1);
    }
    out += 'E';
    if (r.exponent < 0)
        out += '-';
    std::string exponentDigits = std::to_string(std::abs(r.exponent));
    if (static_cast<int>(exponentDigits.size()) < minExponentDigits)
        exponentDigits.insert(0, static_cast<std::size_t>(minExponentDigits) - exponentDigits.size(), '0');
    return out + exponentDigits;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

} // namespace

char DecimalSeparator() { return gDecimalSeparator; }

void SetDecimalSeparator(char separator)
{
    if (isRefusedSeparator(separator))
        throw std::invalid_argument(std::string("unusable decimal separator '") + separator + "'");
    gDecimalSeparator = separator;
}

DecimalSeparatorGuard::DecimalSeparatorGuard(char separator) : saved_(gDecimalSeparator)
{
    SetDecimalSeparator(separator);
}

DecimalSeparatorGuard::~DecimalSeparatorGuard() { gDecimalSeparator = saved_; }

std::string FormatGeneral(long double value, int precision, int minExponentDigits)
{
    return FormatGeneralWith(value, precision, minExponentDigits, gDecimalSeparator);
}

std::string FormatGeneralWith(long double value, int precision, int minExponentDigits,
                              char decimalSeparator)
{
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    if (value == 0)
        return "0";
    precision = std::clamp(precision, 1, kMaxSignificantDigits);
    minExponentDigits = std::clamp(minExponentDigits, 0, kMaxExponentDigits);

    const RoundedDigits r = roundedDigits(std::fabs(value), precision);
    const bool fixed = r.exponent >= kLowestFixedExponent && r.exponent < precision;
    std::string text = fixed ? fixedNotation(r, decimalSeparator)
                             : scientificNotation(r, minExponentDigits, decimalSeparator);
    return value < 0 ? "-" + text : text;
}

ParseStatus ParseReal(std::string_view text, long double& value)
{
    return ParseRealWith(text, gDecimalSeparator, value);
}

namespace {

// The exact path of a decimal conversion. A number with at most 19
// significant digits is an integer mantissa m below 2^64 times 10^k; when both
// m and 10^|k| are exact extended reals, one multiplication (k >= 0) or
// division (k < 0) rounds the exact value once, which is the correctly
// rounded result that strtold gives too. Powers of ten are exact up to 10^27
// in the 64-bit significand of an extended real (5^27 < 2^64); where long
// double has fewer digits the limits follow from them.
constexpr int kSignificandBits = std::numeric_limits<long double>::digits;
constexpr int kMaxMantissaDigits = 19;

constexpr int maxExactPowerOfTen()
{
    // 10^k = 2^k 5^k is exact while 5^k fits the significand.
    unsigned long long five = 1;
    int k = 0;
    while (k < 60 && five <= (~0ULL / 5) && (kSignificandBits >= 64 || five * 5 < (1ULL << kSignificandBits))) {
        five *= 5;
        ++k;
    }
    return k;
}
constexpr int kMaxExactPowerOfTen = maxExactPowerOfTen();

struct PowersOfTen {
    long double value[kMaxExactPowerOfTen + 1];
    constexpr PowersOfTen() : value()
    {
        value[0] = 1.0L;
        for (int k = 1; k <= kMaxExactPowerOfTen; ++k)
            value[k] = value[k - 1] * 10.0L;
    }
};
constexpr PowersOfTen kPowersOfTen;

// The arithmetic of this thread rounds extended reals to their full
// significand (the x87 precision control may be set to fewer bits).
bool fullPrecisionArithmetic()
{
    static const bool full = [] {
        volatile long double one = 1.0L;
        volatile long double epsilon = std::numeric_limits<long double>::epsilon();
        return one + epsilon != one;
    }();
    return full;
}

} // namespace

ParseStatus ParseRealWith(std::string_view text, char decimalSeparator, long double& value)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;

    // Check the form; gather the mantissa for the exact path on the way.
    std::size_t i = begin;
    const bool negative = i < end && text[i] == '-';
    if (i < end && (text[i] == '+' || text[i] == '-'))
        ++i;
    int mantissaDigits = 0;
    int significantDigits = 0;  // after leading zeros
    int fractionDigits = 0;
    unsigned long long mantissa = 0;
    const auto takeDigit = [&](char digit) {
        ++mantissaDigits;
        if (significantDigits > 0 || digit != '0') {
            ++significantDigits;
            if (significantDigits <= kMaxMantissaDigits)
                mantissa = mantissa * 10 + static_cast<unsigned>(digit - '0');
        }
    };
    while (i < end && isAsciiDigit(text[i]))
        takeDigit(text[i++]);
    const std::size_t separatorAt = i;
    if (i < end && text[i] == decimalSeparator) {
        ++i;
        while (i < end && isAsciiDigit(text[i])) {
            takeDigit(text[i++]);
            ++fractionDigits;
        }
    }
    if (mantissaDigits == 0)
        return ParseStatus::Invalid;
    const std::size_t exponentAt = i;
    int exponent = 0;
    int exponentDigits = 0;
    if (i < end && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        const bool negativeExponent = i < end && text[i] == '-';
        if (i < end && (text[i] == '+' || text[i] == '-'))
            ++i;
        while (i < end && isAsciiDigit(text[i])) {
            if (exponent < 100000)
                exponent = exponent * 10 + (text[i] - '0');
            ++i;
            ++exponentDigits;
        }
        if (exponentDigits == 0)
            return ParseStatus::Invalid;
        if (negativeExponent)
            exponent = -exponent;
    }
    if (i != end)
        return ParseStatus::Invalid;

    const int scale = exponent - fractionDigits;
    if (significantDigits <= kMaxMantissaDigits && (kSignificandBits >= 64 || mantissa <= (1ULL << kSignificandBits))
        && scale >= -kMaxExactPowerOfTen && scale <= kMaxExactPowerOfTen && fullPrecisionArithmetic()) {
        const long double m = static_cast<long double>(mantissa);
        const long double magnitude =
            scale >= 0 ? m * kPowersOfTen.value[scale] : m / kPowersOfTen.value[-scale];
        value = negative ? -magnitude : magnitude;
        return ParseStatus::Ok;
    }

    // Otherwise a stream of the classic locale, on the text with "." as its
    // separator, whatever the C library's locale is; having checked the form, a
    // failure means the value is beyond the range of long double.
    std::string normalized(text.substr(begin, end - begin));
    if (separatorAt < exponentAt && separatorAt < end)
        normalized[separatorAt - begin] = '.';
    std::istringstream in(normalized);
    in.imbue(std::locale::classic());
    long double parsed = 0;
    in >> parsed;
    if (in.fail() || std::isinf(parsed))
        return ParseStatus::OutOfRange;
    value = parsed;
    return ParseStatus::Ok;
}

std::optional<long double> TryParseReal(std::string_view text)
{
    long double value = 0;
    if (ParseReal(text, value) != ParseStatus::Ok)
        return std::nullopt;
    return value;
}

} // namespace dravik
