/*
 * Converts long double values to and from the 10-byte x87 extended layout, and writes and reads
 * the tagged values of a Col stream on top of that. TColWriter appends a tag byte and its payload
 * to a growing string, picking the narrowest integer and string encoding. TColReader walks a byte
 * view it borrows, keeping a single position: it checks the tag with NextValue and the bytes left
 * with require, and moves the position only once the whole value is known to be present. Reals
 * always pass through EncodeExtended and DecodeExtended, so the stream holds the same bytes
 * whatever the platform's long double.
 */
#include "components/col_stream.h"

#include <cmath>
#include <limits>

namespace dravik {
namespace {

// An exponent e is stored as e + 16383, so 1.0, whose exponent is 0, carries the field 16383.
constexpr int kExtendedExponentBias = 16383;
// The all-ones exponent field marks infinity and NaN, so every finite value must stay below it.
constexpr int kExtendedExponentMax = 0x7FFF;
constexpr int kSignificandBits = 64;
// The explicit integer bit, set in every normal number and in infinity.
constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
// The integer bit plus the top fraction bit, written for every NaN; the sign is kept but any other
// payload bits are not.
constexpr std::uint64_t kQuietNanBits = std::uint64_t{3} << 62;
// The longest text whose length fits the one length byte of a short string; longer texts take the
// 32-bit length form.
constexpr std::size_t kShortStringMax = 255;

const char* const kInvalidValue = "Invalid property value";
const char* const kStreamEnded = "Stream read error";

}  // namespace

// frexp splits the magnitude into a fraction in [0.5, 1) and a power of two, and the fraction is
// then shifted left 64 bits so its leading 1 lands on the integer bit. Example: 1.0 gives fraction
// 0.5 and exponent 1, so the biased exponent is 1 - 1 + 16383 = 16383 and the significand is 0.5 *
// 2^64 = 2^63, the integer bit alone. Zero keeps both fields 0 and only its sign, so -0.0 stays
// negative.
TExtendedBytes EncodeExtended(long double value)
{
    std::uint64_t significand = 0;
    int biasedExponent = 0;
    const bool negative = std::signbit(value);
    const long double magnitude = std::fabs(value);

    if (std::isnan(value)) {
        biasedExponent = kExtendedExponentMax;
        significand = kQuietNanBits;
    } else if (std::isinf(value)) {
        biasedExponent = kExtendedExponentMax;
        significand = kIntegerBit;
    } else if (magnitude != 0.0L) {
        int exponent = 0;  // magnitude = fraction * 2^exponent, fraction in [0.5, 1)
        const long double fraction = std::frexp(magnitude, &exponent);
        // frexp's fraction is half of the 1.x form the format stores, hence the minus one.
        biasedExponent = exponent - 1 + kExtendedExponentBias;
        // With an x87 long double the largest frexp exponent, 16384, gives 32766, so only a long
        // double with a wider exponent range reaches this branch.
        if (biasedExponent >= kExtendedExponentMax) {
            biasedExponent = kExtendedExponentMax;  // too large for 80 bits: infinity
            significand = kIntegerBit;
        } else if (biasedExponent <= 0) {
            // Denormal: the integer bit is 0 and the exponent field reads as 1 - bias.
            significand = static_cast<std::uint64_t>(
                std::ldexp(magnitude, kExtendedExponentBias - 1 + kSignificandBits - 1));
            // The shift of 16382 + 63 places is the inverse of DecodeExtended's denormal scale of
            // 2^(1 - 16383 - 63); the cast drops any bits below the smallest denormal step.
            biasedExponent = 0;
        } else {
            // The fraction's top bit, worth 0.5, lands on bit 63; the cast below keeps the whole
            // part of the product.
            const long double scaled = std::ldexp(fraction, kSignificandBits);
            if (scaled >= std::ldexp(1.0L, kSignificandBits)) {
                // Rounding a wider significand carried into the next binade.
                significand = kIntegerBit;
                ++biasedExponent;
            } else {
                significand = static_cast<std::uint64_t>(scaled);
            }
        }
    }

    TExtendedBytes bytes{};
    // Bytes 0 to 7 hold the significand, lowest byte first; bytes 8 and 9 hold the 15-bit
    // exponent, with the sign in the top bit of byte 9.
    for (int i = 0; i < 8; ++i)
        bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(significand >> (8 * i));
    const unsigned signAndExponent =
        static_cast<unsigned>(biasedExponent) | (negative ? 0x8000u : 0u);
    bytes[8] = static_cast<std::uint8_t>(signAndExponent & 0xFFu);
    bytes[9] = static_cast<std::uint8_t>(signAndExponent >> 8);
    return bytes;
}

// Rebuilds the significand from byte 7 down to byte 0 and reads the value as significand *
// 2^(exponent - 63), so the integer bit counts as 1. Example: significand 2^63 with field 16383
// gives 2^63 * 2^(0 - 63) = 1.0. Only the all-ones exponent field is treated specially.
long double DecodeExtended(const TExtendedBytes& bytes)
{
    std::uint64_t significand = 0;
    for (int i = 7; i >= 0; --i)
        significand = (significand << 8) | bytes[static_cast<std::size_t>(i)];
    const unsigned signAndExponent = static_cast<unsigned>(bytes[8]) | (static_cast<unsigned>(bytes[9]) << 8);
    const bool negative = (signAndExponent & 0x8000u) != 0;
    const int biasedExponent = static_cast<int>(signAndExponent & 0x7FFFu);

    long double magnitude = 0.0L;
    if (biasedExponent == kExtendedExponentMax) {
        // The integer bit itself is not looked at, so either state of it reads the same here.
        const bool infinity = (significand << 1) == 0;  // fraction bits below the integer bit
        magnitude = infinity ? std::numeric_limits<long double>::infinity()
                             : std::numeric_limits<long double>::quiet_NaN();
    } else {
        // Denormals use the exponent of the smallest normal number.
        const int exponent = (biasedExponent == 0 ? 1 : biasedExponent) - kExtendedExponentBias;
        magnitude = std::ldexp(static_cast<long double>(significand), exponent - (kSignificandBits - 1));
    }
    // The sign goes on last, so a zero whose sign bit is set reads back as -0.0.
    return negative ? -magnitude : magnitude;
}

// ---------------------------------------------------------------- writer

void TColWriter::putLittleEndian(std::uint32_t value, int byteCount)
{
    // Writes the low byteCount bytes of value, lowest first.
    for (int i = 0; i < byteCount; ++i)
        put(static_cast<std::uint8_t>(value >> (8 * i)));
}

// The narrowest tag that holds the value is chosen: 100 takes vaInt8 and one byte, 1000 takes
// vaInt16 and the bytes E8 03, -40000 takes vaInt32. The low bytes of the two's-complement bits
// carry the sign, and ReadInteger restores it by width.
void TColWriter::WriteInteger(std::int32_t value)
{
    const auto bits = static_cast<std::uint32_t>(value);
    if (value >= std::numeric_limits<std::int8_t>::min() && value <= std::numeric_limits<std::int8_t>::max()) {
        put(static_cast<std::uint8_t>(TValueType::vaInt8));
        putLittleEndian(bits, 1);
    } else if (value >= std::numeric_limits<std::int16_t>::min() && value <= std::numeric_limits<std::int16_t>::max()) {
        put(static_cast<std::uint8_t>(TValueType::vaInt16));
        putLittleEndian(bits, 2);
    } else {
        put(static_cast<std::uint8_t>(TValueType::vaInt32));
        putLittleEndian(bits, 4);
    }
}

// A whole number given as a real still takes the tag and all 10 bytes.
void TColWriter::WriteFloat(long double value)
{
    put(static_cast<std::uint8_t>(TValueType::vaExtended));
    for (std::uint8_t b : EncodeExtended(value))
        put(b);
}

void TColWriter::WriteString(std::string_view text)
{
    // Lengths 0 to 255 take a single length byte; from 256 on, vaLString with a 32-bit length. The
    // characters follow raw, with no terminator.
    if (text.size() <= kShortStringMax) {
        put(static_cast<std::uint8_t>(TValueType::vaString));
        put(static_cast<std::uint8_t>(text.size()));
    } else {
        put(static_cast<std::uint8_t>(TValueType::vaLString));
        putLittleEndian(static_cast<std::uint32_t>(text.size()), 4);
    }
    bytes_.append(text);
}

void TColWriter::WriteBoolean(bool value)
{
    put(static_cast<std::uint8_t>(value ? TValueType::vaTrue : TValueType::vaFalse));
}

// The list's items follow, closed by the vaNull that WriteListEnd writes; lists can nest.
void TColWriter::WriteListBegin() { put(static_cast<std::uint8_t>(TValueType::vaList)); }

void TColWriter::WriteListEnd() { put(static_cast<std::uint8_t>(TValueType::vaNull)); }

// ---------------------------------------------------------------- reader

void TColReader::require(std::size_t byteCount) const
{
    // Compares against the bytes left instead of adding to pos_, so a huge count cannot wrap
    // around; every read checks first, so pos_ never passes the end.
    if (byteCount > bytes_.size() - pos_)
        throw EReadError(kStreamEnded);
}

std::uint8_t TColReader::byteAt(std::size_t at) const { return static_cast<std::uint8_t>(bytes_[at]); }

// Reads from the highest address down to build little-endian values; callers check with require
// before they call it.
std::uint64_t TColReader::littleEndianAt(std::size_t at, int byteCount) const
{
    std::uint64_t value = 0;
    for (int i = byteCount - 1; i >= 0; --i)
        value = (value << 8) | byteAt(at + static_cast<std::size_t>(i));
    return value;
}

// Looks at the tag without moving; at the end of the stream require(1) throws EReadError.
TValueType TColReader::NextValue() const
{
    require(1);
    return static_cast<TValueType>(byteAt(pos_));
}

// The width comes from the tag, and the position moves only after the payload has been checked, so
// a failed read leaves pos_ on the tag. Casting through the signed type of the width restores the
// sign: the single byte FF read under vaInt8 gives -1.
std::int32_t TColReader::ReadInteger()
{
    int width = 0;
    switch (NextValue()) {
    case TValueType::vaInt8: width = 1; break;
    case TValueType::vaInt16: width = 2; break;
    case TValueType::vaInt32: width = 4; break;
    default: throw EReadError(kInvalidValue);
    }
    require(1 + static_cast<std::size_t>(width));
    const std::uint64_t raw = littleEndianAt(pos_ + 1, width);
    pos_ += 1 + static_cast<std::size_t>(width);
    switch (width) {
    case 1: return static_cast<std::int8_t>(raw);
    case 2: return static_cast<std::int16_t>(raw);
    default: return static_cast<std::int32_t>(static_cast<std::uint32_t>(raw));
    }
}

long double TColReader::ReadFloat()
{
    // Any tag other than the three integer tags then makes ReadInteger throw, so only integers
    // stand in for reals.
    if (NextValue() != TValueType::vaExtended)
        return ReadInteger();  // an integer stands for the real of the same value
    // The tag byte plus the 10 bytes of the real.
    require(1 + 10);
    TExtendedBytes raw{};
    for (std::size_t i = 0; i < raw.size(); ++i)
        raw[i] = byteAt(pos_ + 1 + i);
    pos_ += 1 + raw.size();
    return DecodeExtended(raw);
}

std::string TColReader::ReadString()
{
    std::size_t headerSize = 0;
    std::size_t length = 0;
    // The header is the tag plus one length byte, or the tag plus four.
    switch (NextValue()) {
    case TValueType::vaString:
        require(2);
        headerSize = 2;
        length = byteAt(pos_ + 1);
        break;
    case TValueType::vaLString:
        require(5);
        headerSize = 5;
        length = static_cast<std::size_t>(littleEndianAt(pos_ + 1, 4));
        break;
    default: throw EReadError(kInvalidValue);
    }
    // Checked against the bytes present before anything is allocated, so a
    // damaged length cannot ask for gigabytes.
    if (length > bytes_.size() - pos_ - headerSize)
        throw EReadError(kStreamEnded);
    // The text is copied out of the borrowed view here, so it outlives the bytes.
    std::string text(bytes_.substr(pos_ + headerSize, length));
    pos_ += headerSize + length;
    return text;
}

bool TColReader::ReadBoolean()
{
    const TValueType tag = NextValue();
    if (tag != TValueType::vaTrue && tag != TValueType::vaFalse)
        throw EReadError(kInvalidValue);
    ++pos_;
    return tag == TValueType::vaTrue;
}

void TColReader::ReadListBegin()
{
    if (NextValue() != TValueType::vaList)
        throw EReadError(kInvalidValue);
    ++pos_;
}

// At the end of the stream this throws instead of returning false, so a loop over a list in a
// truncated stream stops with EReadError.
bool TColReader::EndOfList() const { return NextValue() == TValueType::vaNull; }

void TColReader::ReadListEnd()
{
    if (NextValue() != TValueType::vaNull)
        throw EReadError(kInvalidValue);
    ++pos_;
}

}  // namespace dravik
