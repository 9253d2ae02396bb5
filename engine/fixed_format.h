// The one writer of every engine output file: fixed-layout lines built from
// literal text and numeric fields of a stated width.
//
//   f(v, w, d)  fixed notation, d decimals, right-aligned in w characters
//   e(v, w, d)  exponent form 0.ddd E±xx (mantissa below one), right-aligned in w
//   i(v, w)     integer, right-aligned in w
//
// A number whose text fills or overflows its field is written in full with one
// blank in front of it: the field widens instead of losing digits, and the
// number can never run into the value before it.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

namespace dravik::engine {

std::string fixedField(double value, int width, int decimals);
std::string exponentField(double value, int width, int decimals);
std::string integerField(long long value, int width);
// exponentField(value, width, decimals) appended to `out`.
void appendExponentField(std::string& out, double value, int width, int decimals);

// The most characters exponentField(value, width, decimals) can take: its
// text has a sign, "0.", at most 120 digits, "E" and a signed exponent of
// three digits at most, and at least one blank goes in front.
constexpr std::size_t exponentFieldRoom(int width, int decimals)
{
    const int digits = decimals < 1 ? 1 : (decimals > 120 ? 120 : decimals);
    const int widest = digits + 9;
    return static_cast<std::size_t>(width > widest ? width : widest);
}
// exponentField(value, width, decimals) written at `out`, which has room for
// exponentFieldRoom(width, decimals) characters; returns the end of the
// field. The plot data puts its lines together from thousands of these.
char* writeExponentField(char* out, double value, int width, int decimals);

class FixedFormatWriter {
public:
    // A writer without a stream drops what it is given (the console when the
    // caller did not ask for it).
    explicit FixedFormatWriter(std::ostream* out = nullptr) : out_(out) {}

    FixedFormatWriter& text(std::string_view s);
    FixedFormatWriter& blanks(int count);
    FixedFormatWriter& f(double value, int width, int decimals);
    FixedFormatWriter& e(double value, int width, int decimals);
    FixedFormatWriter& i(long long value, int width);
    // Ends the current line.
    FixedFormatWriter& endl();
    // Writes `count` empty lines.
    FixedFormatWriter& blankLines(int count);
    // A whole line of literal text.
    FixedFormatWriter& line(std::string_view s) { return text(s).endl(); }

    bool active() const { return out_ != nullptr; }
    // True once any write to the stream has failed; the run reports it at its end.
    bool failed() const;

private:
    FixedFormatWriter& field(std::string_view text, int width);
    void put(const char* s, std::size_t count);

    std::ostream* out_;
};

} // namespace dravik::engine
