// General number formats and the program's decimal separator.
//
// Every number the shell writes to a file or shows in a field goes through the
// general format: the shortest text of the value rounded to a given number of
// significant digits, without trailing zeros, in fixed notation when the
// rounded value has at most `precision` integer digits and a magnitude of at
// least 0.0001, otherwise as mantissa, "E" and the decimal exponent (no plus
// sign, no leading zeros unless a minimum exponent width is asked for):
//
//   precision 8:  0.0001 -> "0.0001"   0.00005 -> "5E-5"   12345678 -> "12345678"
//                 123456789 -> "1.2345679E8"   0.5 -> "0.5"   2 -> "2"   0 -> "0"
//
// Three precisions are in use: 8 for data files and table cells, 15 for curve
// names and drawn labels, 18 for the expression evaluator and the numeric edit
// field. Rounding takes halves away from zero.
//
// The decimal separator is one program-level setting read by every format and
// parse below (it follows the user's locale in the windows). Files always use
// ".": file readers and writers hold a `DecimalSeparatorGuard` for the duration,
// which restores the previous separator when the scope is left, also by an
// exception. The shell is single-threaded; the setting is not meant to be
// changed from several threads at once.
//
// Formatting and parsing never depend on the C library's locale (the desktop
// program switches it to the user's), only on the setting here.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace dravik {

inline constexpr int kFileSignificantDigits = 8;      // data file, table cells
inline constexpr int kLabelSignificantDigits = 15;    // curve names, drawn labels
inline constexpr int kEntrySignificantDigits = 18;    // evaluator, edit field
inline constexpr int kMaxSignificantDigits = 18;

// ---- decimal separator ----------------------------------------------------

// The program's decimal separator; "." until set otherwise.
char DecimalSeparator();

// Sets the program's decimal separator. Digits, blanks, control characters,
// letters and the characters that have a meaning in numbers or expressions
// (+ - * / ^ % = | & ! $ ( )) are refused with std::invalid_argument: a
// separator that can be mistaken for part of a number would corrupt every
// value read or written.
void SetDecimalSeparator(char separator);

// Sets the separator (by default ".") for the lifetime of the guard and
// restores the previous one on scope exit, normal or by an exception.
class DecimalSeparatorGuard {
public:
    explicit DecimalSeparatorGuard(char separator = '.');
    ~DecimalSeparatorGuard();
    DecimalSeparatorGuard(const DecimalSeparatorGuard&) = delete;
    DecimalSeparatorGuard& operator=(const DecimalSeparatorGuard&) = delete;

private:
    char saved_;
};

// ---- formatting -----------------------------------------------------------

// The general format with `precision` significant digits (clamped into 1 ..
// 18) and the program's decimal separator. `minExponentDigits` (0 .. 4) pads
// the exponent of the scientific form with leading zeros ("1.5E05" for 2).
// Non-finite values, which no stored value should ever be, are written "INF",
// "-INF" and "NAN" so that they cannot be read back as numbers.
std::string FormatGeneral(long double value, int precision, int minExponentDigits = 0);

// The same with an explicit separator, independent of the program setting.
std::string FormatGeneralWith(long double value, int precision, int minExponentDigits,
                              char decimalSeparator);

// The three precisions in use.
inline std::string FormatGeneral8(long double value) { return FormatGeneral(value, kFileSignificantDigits); }
inline std::string FormatGeneral15(long double value) { return FormatGeneral(value, kLabelSignificantDigits); }
inline std::string FormatGeneral18(long double value) { return FormatGeneral(value, kEntrySignificantDigits); }

// ---- parsing --------------------------------------------------------------

enum class ParseStatus {
    Ok,
    Invalid,     // not a number in the accepted form
    OutOfRange,  // a number, but beyond the range of an extended real
};

// Converts decimal text to an extended real with the program's decimal
// separator. Accepted: optional blanks, an optional sign, digits with an
// optional fraction after the separator (at least one digit in all), an
// optional exponent ("E" or "e", an optional sign, at least one digit),
// optional blanks. Nothing else: no thousands separators, no "INF" or "NAN",
// no hexadecimal. Values too small for the format read as zero; values too
// large give OutOfRange and leave `value` unchanged.
ParseStatus ParseReal(std::string_view text, long double& value);

// The same with an explicit separator.
ParseStatus ParseRealWith(std::string_view text, char decimalSeparator, long double& value);

// The value, or nothing when the text is not a number in range.
std::optional<long double> TryParseReal(std::string_view text);

} // namespace dravik
