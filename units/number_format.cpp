#include "units/number_format.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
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

// The C library formats and parses numbers by its current locale, which the
// desktop program sets to the user's. All conversions here run under the
// plain "C" locale of this thread instead.
class CLocaleScope {
public:
    CLocaleScope() : previous_(uselocale(cLocale())) {}
    ~CLocaleScope() { uselocale(previous_); }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    static locale_t cLocale()
    {
        static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
        return locale;
    }
    locale_t previous_;
};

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
    char buffer[128];
    {
        CLocaleScope cLocale;
        std::snprintf(buffer, sizeof buffer, "%.*Le", precision + kGuardDigits - 1, magnitude);
    }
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

ParseStatus ParseRealWith(std::string_view text, char decimalSeparator, long double& value)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;

    // Check the form and copy it with "." for the C library.
    std::string normalized;
    normalized.reserve(end - begin);
    std::size_t i = begin;
    if (i < end && (text[i] == '+' || text[i] == '-'))
        normalized += text[i++];
    int mantissaDigits = 0;
    while (i < end && isAsciiDigit(text[i])) {
        normalized += text[i++];
        ++mantissaDigits;
    }
    if (i < end && text[i] == decimalSeparator) {
        normalized += '.';
        ++i;
        while (i < end && isAsciiDigit(text[i])) {
            normalized += text[i++];
            ++mantissaDigits;
        }
    }
    if (mantissaDigits == 0)
        return ParseStatus::Invalid;
    if (i < end && (text[i] == 'E' || text[i] == 'e')) {
        normalized += 'e';
        ++i;
        if (i < end && (text[i] == '+' || text[i] == '-'))
            normalized += text[i++];
        int exponentDigits = 0;
        while (i < end && isAsciiDigit(text[i])) {
            normalized += text[i++];
            ++exponentDigits;
        }
        if (exponentDigits == 0)
            return ParseStatus::Invalid;
    }
    if (i != end)
        return ParseStatus::Invalid;

    long double parsed = 0;
    {
        CLocaleScope cLocale;
        errno = 0;
        parsed = std::strtold(normalized.c_str(), nullptr);
    }
    if (std::isinf(parsed))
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
