// The value encoding of a table's column-definition stream ("Col"): the
// sequence in which a grid table stores its columns alongside its other
// properties.
//
// Every value starts with a tag byte:
//
//   tag 0   end of a list
//   tag 1   start of a list (its items follow, then tag 0)
//   tag 2   integer, signed 8-bit
//   tag 3   integer, signed 16-bit, little-endian
//   tag 4   integer, signed 32-bit, little-endian
//   tag 5   extended real, 10 bytes of the x87 80-bit format, little-endian
//   tag 6   string of at most 255 characters: one length byte, the characters
//   tag 8   Boolean False
//   tag 9   Boolean True
//   tag 12  string of any length: 32-bit length, the characters
//
// An integer is always written in the smallest of its three encodings. The
// reader accepts any of them, and an integer where a real is expected.
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace dravik {

// A Col stream that cannot be decoded: a value of an unexpected kind or a
// stream that ends inside a value.
class EReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class TValueType : std::uint8_t {
    vaNull = 0,
    vaList = 1,
    vaInt8 = 2,
    vaInt16 = 3,
    vaInt32 = 4,
    vaExtended = 5,
    vaString = 6,
    vaFalse = 8,
    vaTrue = 9,
    vaLString = 12,
};

// The 10 bytes of an 80-bit extended real: 64-bit significand with an
// explicit integer bit, then 15-bit biased exponent and the sign bit.
using TExtendedBytes = std::array<std::uint8_t, 10>;

// Encodes a value as an 80-bit extended real. Exact for every long double of
// the x87 format; on platforms with a narrower long double it is exact too,
// and on wider ones the significand is rounded to 64 bits.
TExtendedBytes EncodeExtended(long double value);
long double DecodeExtended(const TExtendedBytes& bytes);

class TColWriter {
public:
    void WriteInteger(std::int32_t value);
    void WriteFloat(long double value);
    void WriteString(std::string_view text);
    void WriteBoolean(bool value);
    void WriteListBegin();
    void WriteListEnd();

    const std::string& Bytes() const { return bytes_; }

private:
    void put(std::uint8_t byte) { bytes_.push_back(static_cast<char>(byte)); }
    void putLittleEndian(std::uint32_t value, int byteCount);

    std::string bytes_;
};

// Reads values in order from a byte sequence it does not own (the bytes must
// outlive the reader). Every read raises EReadError on a wrong tag or a
// stream that ends early; the position then stays where the value began.
class TColReader {
public:
    // The reader keeps a view of the bytes: they must outlive it. A temporary
    // string would be gone before the first read, so it is refused.
    explicit TColReader(std::string_view bytes) : bytes_(bytes) {}
    explicit TColReader(std::string&&) = delete;

    // Tag of the next value; EReadError at the end of the stream.
    TValueType NextValue() const;
    bool AtEnd() const { return pos_ >= bytes_.size(); }
    std::size_t Position() const { return pos_; }

    std::int32_t ReadInteger();
    long double ReadFloat();
    std::string ReadString();
    bool ReadBoolean();
    void ReadListBegin();
    // True when the next value closes the current list.
    bool EndOfList() const;
    void ReadListEnd();

private:
    std::uint8_t byteAt(std::size_t at) const;
    std::uint64_t littleEndianAt(std::size_t at, int byteCount) const;
    void require(std::size_t byteCount) const;

    std::string_view bytes_;
    std::size_t pos_ = 0;
};

}  // namespace dravik
