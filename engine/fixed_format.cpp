#include "engine/fixed_format.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace dravik::engine {

namespace {

// Powers of ten that a double holds exactly.
constexpr std::array<double, 23> kExactPowersOfTen{1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int kLargestExactPowerOfTen = 22;

// The short way to the printed digits. A field's digits are the nearest
// integer to |value| × 10^s for the right power s (halves to even on the
// exact binary value, as the C library prints). For |s| up to 22 that
// product is formed with one correctly rounded operation, so it lies within
// half a unit in the last place of the exact one: below 2^31 that is less
// than 2.4e-7. Its nearest integer is then the exact one's unless the
// product lies within that much of a half; there (and for powers beyond 22
// or products of 2^31 and more) the caller takes the long way, the
// standard library's exact conversion. Rounding is monotonic and the powers
// of ten are exact, so comparing the product with a power of ten compares
// the exact value too.
constexpr double kLargestShortProduct = 2147483648.0;  // 2^31
constexpr double kNearHalf = 1e-6;

// |magnitude| × 10^s, or a negative number when 10^s is not exact.
double scaledByPowerOfTen(double magnitude, int s)
{
    if (s > kLargestExactPowerOfTen || s < -kLargestExactPowerOfTen)
        return -1.0;
    return s >= 0 ? magnitude * kExactPowersOfTen[static_cast<std::size_t>(s)]
                  : magnitude / kExactPowersOfTen[static_cast<std::size_t>(-s)];
}

// The nearest integer to a product formed as above, or -1 when the product
// lies too near a half (or is too large) to be sure of it.
long long nearestIntegerOfProduct(double product)
{
    if (!(product >= 0.0 && product < kLargestShortProduct))
        return -1;
    // Adding and taking away 2^52 leaves an integer next to the product (the
    // nearest in the usual rounding mode). It is the nearest one whenever it
    // lies within half a unit less the margin; otherwise the product is too
    // near a half to be sure of it (or the rounding mode is another).
    constexpr double kIntegerSpacingOne = 4503599627370496.0;  // 2^52: doubles from here on are integers
    const double nearest = (product + kIntegerSpacingOne) - kIntegerSpacingOne;
    if (!(std::fabs(product - nearest) < 0.5 - kNearHalf))
        return -1;
    return static_cast<long long>(nearest);
}

// The two digits of every number below 100.
constexpr std::array<char, 200> kDigitPairs = [] {
    std::array<char, 200> pairs{};
    for (std::size_t n = 0; n < 100; ++n) {
        pairs[2 * n] = static_cast<char>('0' + n / 10);
        pairs[2 * n + 1] = static_cast<char>('0' + n % 10);
    }
    return pairs;
}();

// Writes `count` decimal digits of n, leading zeros included; returns the end.
// The short ways' digits stay below 2^31: 32-bit divisions by constants.
inline char* writeDigits(char* out, long long digits, int count)
{
    auto n = static_cast<std::uint32_t>(digits);
    int k = count;
    for (; k >= 2; k -= 2) {
        const auto pair = static_cast<std::size_t>(n % 100);
        n /= 100;
        out[k - 2] = kDigitPairs[2 * pair];
        out[k - 1] = kDigitPairs[2 * pair + 1];
    }
    if (k == 1)
        out[0] = static_cast<char>('0' + n % 10);
    return out + count;
}

// The text of |value| in fixed notation with `decimals` decimals and its
// sign, when the short way is sure of it; empty otherwise.
std::string_view shortFixedText(char* buf, double value, int decimals)
{
    if (decimals < 0 || decimals > 9)
        return {};
    const long long digits = nearestIntegerOfProduct(scaledByPowerOfTen(std::fabs(value), decimals));
    if (digits < 0)
        return {};
    const auto unit = static_cast<long long>(kExactPowersOfTen[static_cast<std::size_t>(decimals)]);
    char* p = buf;
    // A value that rounds to zero prints without a sign.
    if (value < 0.0 && digits != 0)
        *p++ = '-';
    const long long whole = digits / unit;
    p = std::to_chars(p, p + 24, whole).ptr;
    if (decimals > 0) {
        *p++ = '.';
        p = writeDigits(p, digits % unit, decimals);
    }
    return {buf, static_cast<std::size_t>(p - buf)};
}

// The `significant` digits of |value| (not zero) and its decimal exponent
// (value ≈ 0.ddd × 10^exponent) when the short way is sure of them.
struct SignificantDigits {
    long long digits = -1;
    int exponent = 0;
};
SignificantDigits shortSignificantDigits(double magnitude, int significant)
{
    if (significant > 9)
        return {};
    const double lowest = kExactPowersOfTen[static_cast<std::size_t>(significant - 1)];
    const double highest = kExactPowersOfTen[static_cast<std::size_t>(significant)];
    // First guess of the power from the binary exponent, then at most a step
    // or two to bring the product into [10^(d-1), 10^d).
    // 2^(b-1) <= magnitude < 2^b with b the biased exponent field less 1022
    // (a subnormal's guess is far off: its power is beyond the exact ones anyway).
    const int binaryExponent = static_cast<int>((std::bit_cast<std::uint64_t>(magnitude) >> 52) & 0x7ff) - 1022;
    int decimalExponent = static_cast<int>(std::floor((binaryExponent - 1) * 0.30102999566398120));
    int s = significant - 1 - decimalExponent;
    double product = scaledByPowerOfTen(magnitude, s);
    for (int step = 0; step < 3 && product >= 0.0 && (product < lowest || product >= highest); ++step) {
        s += product < lowest ? 1 : -1;
        product = scaledByPowerOfTen(magnitude, s);
    }
    if (!(product >= lowest && product < highest))
        return {};
    long long digits = nearestIntegerOfProduct(product);
    if (digits < 0)
        return {};
    if (static_cast<double>(digits) == highest) {  // 999.6 → 1.00 × 10^3
        digits /= 10;
        --s;
    }
    return {digits, significant - s};
}

// The usual field, from 0.125 up to 2^74 (about 1.9e22), the faster way.
// A binade [2^e, 2^(e+1)) lies within two decades, the lower one
// floor(e·log10 2); the upper one begins at a power of ten that a double
// holds, so one exact comparison settles the decade. The digits are then
// |value| × 10^s with a correctly rounded power of ten that need not be
// exact (a multiplication instead of a division): two roundings of 2^-53
// each put the product within 2^-52 of the exact one in relative terms,
// below 2.4e-7 for a product under 2^30, still inside the margin of a half
// that the short way keeps. A product outside [10^(d-1), 10^d] (a power of
// ten within that error of the exact value) takes the short way above.
struct BinadeDecade {
    double upperDecadePower = 0.0;  // 10^(lower + 1)
    int lowerDecade = 0;
};
constexpr int kFirstFastBinade = 1020;  // biased exponent of [0.125, 0.25)
constexpr int kLastFastBinade = 1096;   // [2^73, 2^74): the lower decade is 21
constexpr int floorOf(double x)
{
    const int t = static_cast<int>(x);
    return static_cast<double>(t) > x ? t - 1 : t;
}
constexpr auto kBinadeDecades = [] {
    std::array<BinadeDecade, kLastFastBinade - kFirstFastBinade + 1> table{};
    for (std::size_t k = 0; k < table.size(); ++k) {
        const int e = kFirstFastBinade + static_cast<int>(k) - 1023;
        const int lower = floorOf(e * 0.30102999566398120);
        table[k] = {kExactPowersOfTen[static_cast<std::size_t>(lower + 1)], lower};
    }
    return table;
}();
// 10^s for s from -22 to 22, each the double nearest to it.
constexpr std::array<double, 45> kNearestPowersOfTen{
    1e-22, 1e-21, 1e-20, 1e-19, 1e-18, 1e-17, 1e-16, 1e-15, 1e-14, 1e-13, 1e-12, 1e-11, 1e-10, 1e-9, 1e-8,
    1e-7,  1e-6,  1e-5,  1e-4,  1e-3,  1e-2,  1e-1,  1e0,   1e1,   1e2,   1e3,   1e4,   1e5,   1e6,   1e7,
    1e8,   1e9,   1e10,  1e11,  1e12,  1e13,  1e14,  1e15,  1e16,  1e17,  1e18,  1e19,  1e20,  1e21,  1e22};
constexpr int kNearestPowerOfOne = 22;  // index of 10^0

inline SignificantDigits fastSignificantDigits(double magnitude, int significant)
{
    const int binade = static_cast<int>(std::bit_cast<std::uint64_t>(magnitude) >> 52);  // a positive number
    if (binade < kFirstFastBinade || binade > kLastFastBinade || significant > 9)
        return {};
    const BinadeDecade& d = kBinadeDecades[static_cast<std::size_t>(binade - kFirstFastBinade)];
    const int decade = d.lowerDecade + (magnitude >= d.upperDecadePower ? 1 : 0);
    int s = significant - 1 - decade;  // from -22 to 9
    const double product = magnitude * kNearestPowersOfTen[static_cast<std::size_t>(s + kNearestPowerOfOne)];
    const double lowest = kExactPowersOfTen[static_cast<std::size_t>(significant - 1)];
    const double highest = kExactPowersOfTen[static_cast<std::size_t>(significant)];
    if (!(product >= lowest && product <= highest))
        return {};
    long long digits = nearestIntegerOfProduct(product);
    if (digits < 0)
        return {};
    // A product that rounds up to 10^d: 999.6 → 1.00 × 10^3.
    if (digits == static_cast<long long>(highest)) {
        digits /= 10;
        --s;
    }
    return {digits, significant - s};
}

std::string_view nonFiniteText(double value)
{
    return std::isnan(value) ? "NaN" : (value > 0 ? "Inf" : "-Inf");
}

// Room for the text of any field: a double in fixed notation has at most 309
// digits before the point.
constexpr std::size_t kFieldTextRoom = 512;

// The text of a fixed field, without its padding, built in `buf`.
std::string_view fixedText(char* buf, double value, int decimals)
{
    if (!std::isfinite(value))
        return nonFiniteText(value);
    // std::to_chars: the same digits as printf in the C locale, whatever
    // locale the host program has set (a comma locale must not reach a file).
    if (const std::string_view shortText = shortFixedText(buf, value, decimals); !shortText.empty())
        return shortText;
    const auto end = std::to_chars(buf, buf + kFieldTextRoom, value, std::chars_format::fixed, decimals).ptr;
    std::string_view text(buf, static_cast<std::size_t>(end - buf));
    // A value that rounds to zero prints without a sign.
    if (text[0] == '-' && text.find_first_not_of("-0.") == std::string_view::npos)
        text.remove_prefix(1);
    return text;
}

// The digits of a nonzero finite magnitude the fast or the short way;
// `digits` is negative when neither is sure of them.
SignificantDigits sureSignificantDigits(double magnitude, int significant)
{
    const SignificantDigits fast = fastSignificantDigits(magnitude, significant);
    return fast.digits >= 0 ? fast : shortSignificantDigits(magnitude, significant);
}

// Sign, "0.", the d significant digits, "E", the signed exponent of two
// digits: the text of an exponent field whose digits are sure and whose
// exponent lies within ±99 (as every one the short ways give does). Its
// length is known before it is written.
bool hasShortExponentText(const SignificantDigits& d)
{
    return d.digits >= 0 && d.exponent > -100 && d.exponent < 100;
}
std::size_t shortExponentTextLength(bool negative, int significant)
{
    return (negative ? 1u : 0u) + static_cast<std::size_t>(significant) + 6u;
}
inline char* writeShortExponentText(char* p, bool negative, const SignificantDigits& d, int significant)
{
    if (negative)
        *p++ = '-';
    *p++ = '0';
    *p++ = '.';
    p = writeDigits(p, d.digits, significant);
    *p++ = 'E';
    *p++ = d.exponent < 0 ? '-' : '+';
    const auto magnitude = static_cast<std::size_t>(std::abs(d.exponent));
    *p++ = kDigitPairs[2 * magnitude];
    *p++ = kDigitPairs[2 * magnitude + 1];
    return p;
}

// The text of an exponent field, without its padding, built in `text`.
std::string_view exponentText(char* text, double value, int decimals)
{
    if (!std::isfinite(value))
        return nonFiniteText(value);
    if (decimals < 1)
        decimals = 1;
    if (value != 0.0) {
        if (const SignificantDigits d = sureSignificantDigits(std::fabs(value), decimals); hasShortExponentText(d))
            return {text, static_cast<std::size_t>(writeShortExponentText(text, value < 0.0, d, decimals) - text)};
    }
    // Zero, or digits from the standard library's exact conversion: sign,
    // "0.", the d significant digits, "E", the signed exponent of at least
    // two digits.
    std::size_t n = 0;
    if (value < 0.0)
        text[n++] = '-';
    text[n++] = '0';
    text[n++] = '.';
    int exponent = 0;
    if (value == 0.0) {
        for (int k = 0; k < decimals && n < 120; ++k)
            text[n++] = '0';
    } else {
        // d significant digits as d.ddd e±x, then shifted to 0.ddd E±(x+1).
        // The text keeps fewer than 120 characters, so digits past the
        // 122nd are never seen: converting at most that many keeps the
        // conversion inside its buffer (beyond it the conversion fails and
        // leaves the buffer unwritten).
        constexpr int kMostConvertedDigits = 122;
        char buf[kMostConvertedDigits + 16];
        const char* end = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific,
                                        std::min(decimals, kMostConvertedDigits) - 1).ptr;
        const char* p = buf;
        for (; p != end && *p != 'e'; ++p)
            if (*p != '.' && n < 120)
                text[n++] = *p;
        if (p != end) {
            ++p;
            if (*p == '+')
                ++p;
            std::from_chars(p, end, exponent);
        }
        exponent += 1;
    }
    text[n++] = 'E';
    text[n++] = exponent < 0 ? '-' : '+';
    const int magnitude = std::abs(exponent);
    if (magnitude < 10)
        text[n++] = '0';
    n = static_cast<std::size_t>(std::to_chars(text + n, text + kFieldTextRoom, magnitude).ptr - text);
    return {text, n};
}

// Blanks in front of a field's text: up to the width, or one when the text
// fills or overflows it.
std::size_t paddingOf(std::size_t textLength, int width)
{
    const auto w = static_cast<std::size_t>(width > 0 ? width : 0);
    return textLength >= w ? 1 : w - textLength;
}
std::size_t paddingOf(std::string_view text, int width) { return paddingOf(text.size(), width); }

// `count` blanks; a field of the plot data has one in front.
char* writeBlanks(char* out, std::size_t count)
{
    if (count == 1) {
        *out = ' ';
        return out + 1;
    }
    return std::fill_n(out, count, ' ');
}

std::string fitField(std::string_view text, int width)
{
    std::string field(paddingOf(text, width), ' ');
    field.append(text);
    return field;
}

} // namespace

std::string fixedField(double value, int width, int decimals)
{
    char buf[kFieldTextRoom];
    return fitField(fixedText(buf, value, decimals), width);
}

std::string exponentField(double value, int width, int decimals)
{
    char buf[kFieldTextRoom];
    return fitField(exponentText(buf, value, decimals), width);
}

namespace {

// writeExponentField for any field: the usual one is written where it goes,
// its length known from its digits before its text is written.
[[gnu::noinline]] char* writeAnyExponentField(char* out, double value, int width, int decimals)
{
    const int significant = std::max(decimals, 1);
    if (std::isfinite(value) && value != 0.0) {
        if (const SignificantDigits d = sureSignificantDigits(std::fabs(value), significant); hasShortExponentText(d)) {
            const bool negative = value < 0.0;
            out = writeBlanks(out, paddingOf(shortExponentTextLength(negative, significant), width));
            return writeShortExponentText(out, negative, d, significant);
        }
    }
    char buf[kFieldTextRoom];
    const std::string_view text = exponentText(buf, value, decimals);
    out = writeBlanks(out, paddingOf(text, width));
    return std::copy(text.begin(), text.end(), out);
}

// The same for a field of `Significant` digits whose value takes the fast
// way (nearly every field of the plot data): the same digits and text, with
// the digit count known to the compiler. Every other value goes the way above.
template <int Significant>
char* writeExponentFieldOf(char* out, double value, int width)
{
    // Zero, NaN, the infinities and the subnormals lie outside the binades
    // of the fast way.
    if (const SignificantDigits d = fastSignificantDigits(std::fabs(value), Significant); hasShortExponentText(d)) {
        const bool negative = value < 0.0;
        out = writeBlanks(out, paddingOf(shortExponentTextLength(negative, Significant), width));
        return writeShortExponentText(out, negative, d, Significant);
    }
    return writeAnyExponentField(out, value, width, Significant);
}

}  // namespace

char* writeExponentField(char* out, double value, int width, int decimals)
{
    switch (decimals) {
    case 3:
        return writeExponentFieldOf<3>(out, value, width);  // the plot data
    case 4:
        return writeExponentFieldOf<4>(out, value, width);  // the t-z tables
    default:
        return writeAnyExponentField(out, value, width, decimals);
    }
}

void appendExponentField(std::string& out, double value, int width, int decimals)
{
    if (exponentFieldRoom(width, decimals) > kFieldTextRoom) {
        out.append(exponentField(value, width, decimals));
        return;
    }
    char buf[kFieldTextRoom];
    out.append(buf, static_cast<std::size_t>(writeExponentField(buf, value, width, decimals) - buf));
}

std::string integerField(long long value, int width)
{
    return fitField(std::to_string(value), width);
}

// A field written at once: its blanks and text put together on the stack
// when they fit there (they nearly always do), written as they are otherwise.
FixedFormatWriter& FixedFormatWriter::field(std::string_view text, int width)
{
    const std::size_t padding = paddingOf(text, width);
    char buf[kFieldTextRoom];
    if (padding + text.size() > sizeof buf)
        return blanks(static_cast<int>(padding)).text(text);
    std::fill_n(buf, padding, ' ');
    std::copy(text.begin(), text.end(), buf + padding);
    return this->text(std::string_view(buf, padding + text.size()));
}

// Text goes to the stream's buffer directly while the stream is in its
// plain state (good, no exceptions asked for, not tied to another stream,
// not flushed after every output): what ostream::write does there, without
// its guard object around every field of every line. Any other state takes
// ostream::write itself.
void FixedFormatWriter::put(const char* s, std::size_t count)
{
    std::ostream& o = *out_;
    std::streambuf* buffer = o.rdbuf();
    if (o.rdstate() != std::ios::goodbit || o.exceptions() != std::ios::goodbit || o.tie() != nullptr ||
        (o.flags() & std::ios::unitbuf) || buffer == nullptr) {
        o.write(s, static_cast<std::streamsize>(count));
        return;
    }
    try {
        const bool written =
            count == 1 ? !std::streambuf::traits_type::eq_int_type(buffer->sputc(*s), std::streambuf::traits_type::eof())
                       : buffer->sputn(s, static_cast<std::streamsize>(count)) == static_cast<std::streamsize>(count);
        if (!written)
            o.setstate(std::ios::badbit);
    } catch (...) {
        o.setstate(std::ios::badbit);  // as ostream::write does; no exceptions are asked for
    }
}

FixedFormatWriter& FixedFormatWriter::text(std::string_view s)
{
    if (out_)
        put(s.data(), s.size());
    return *this;
}

FixedFormatWriter& FixedFormatWriter::blanks(int count)
{
    static constexpr std::string_view kBlanks = "                                                                ";
    for (auto left = static_cast<std::size_t>(count > 0 ? count : 0); out_ && left > 0;) {
        const std::size_t n = std::min(left, kBlanks.size());
        put(kBlanks.data(), n);
        left -= n;
    }
    return *this;
}

FixedFormatWriter& FixedFormatWriter::f(double value, int width, int decimals)
{
    if (!out_)
        return *this;  // a dropped stream: nothing to format
    char buf[kFieldTextRoom];
    return field(fixedText(buf, value, decimals), width);
}

FixedFormatWriter& FixedFormatWriter::e(double value, int width, int decimals)
{
    if (!out_)
        return *this;  // a dropped stream: nothing to format
    char buf[kFieldTextRoom];
    if (exponentFieldRoom(width, decimals) <= sizeof buf)  // the usual field: put together where it goes
        return text(std::string_view(buf, static_cast<std::size_t>(writeExponentField(buf, value, width, decimals) - buf)));
    return field(exponentText(buf, value, decimals), width);
}

FixedFormatWriter& FixedFormatWriter::i(long long value, int width)
{
    if (!out_)
        return *this;  // a dropped stream: nothing to format
    return text(integerField(value, width));
}

FixedFormatWriter& FixedFormatWriter::endl()
{
    if (out_)
        put("\n", 1);
    return *this;
}

FixedFormatWriter& FixedFormatWriter::blankLines(int count)
{
    for (int k = 0; k < count; ++k)
        endl();
    return *this;
}

bool FixedFormatWriter::failed() const
{
    return out_ != nullptr && out_->fail();
}

} // namespace dravik::engine
