#include "engine/fixed_format.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace dravik::engine {

namespace {

std::string fitField(std::string_view text, int width)
{
    const auto w = static_cast<std::size_t>(width > 0 ? width : 0);
    std::string field;
    if (text.size() >= w) {
        field.reserve(text.size() + 1);
        field.push_back(' ');
    } else {
        field.assign(w - text.size(), ' ');
    }
    field.append(text);
    return field;
}

} // namespace

std::string fixedField(double value, int width, int decimals)
{
    if (!std::isfinite(value))
        return fitField(std::isnan(value) ? "NaN" : (value > 0 ? "Inf" : "-Inf"), width);
    // std::to_chars: the same digits as printf in the C locale, whatever
    // locale the host program has set (a comma locale must not reach a file).
    char buf[512];
    const auto end = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals).ptr;
    std::string text(buf, end);
    // A value that rounds to zero prints without a sign.
    if (text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos)
        text.erase(0, 1);
    return fitField(text, width);
}

std::string exponentField(double value, int width, int decimals)
{
    if (!std::isfinite(value))
        return fitField(std::isnan(value) ? "NaN" : (value > 0 ? "Inf" : "-Inf"), width);
    if (decimals < 1)
        decimals = 1;
    // Built in place (the plot-data file holds a great many of these): sign,
    // "0.", the d significant digits, "E", the signed exponent of at least two digits.
    char text[160];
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
        char buf[128];
        const char* end = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific,
                                        decimals - 1).ptr;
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
    n = static_cast<std::size_t>(std::to_chars(text + n, text + sizeof text, magnitude).ptr - text);
    return fitField(std::string_view(text, n), width);
}

std::string integerField(long long value, int width)
{
    return fitField(std::to_string(value), width);
}

FixedFormatWriter& FixedFormatWriter::text(std::string_view s)
{
    if (out_)
        out_->write(s.data(), static_cast<std::streamsize>(s.size()));
    return *this;
}

FixedFormatWriter& FixedFormatWriter::blanks(int count)
{
    if (out_ && count > 0)
        *out_ << std::string(static_cast<std::size_t>(count), ' ');
    return *this;
}

FixedFormatWriter& FixedFormatWriter::f(double value, int width, int decimals)
{
    if (!out_)
        return *this;  // a dropped stream: nothing to format
    return text(fixedField(value, width, decimals));
}

FixedFormatWriter& FixedFormatWriter::e(double value, int width, int decimals)
{
    if (!out_)
        return *this;  // a dropped stream: nothing to format
    return text(exponentField(value, width, decimals));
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
        out_->put('\n');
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
