/*
 * Checks the tagged byte format that TColWriter produces and TColReader consumes: each value
 * starts with one tag byte, and the tag decides how many payload bytes follow. Most tests write
 * values, compare the exact bytes, then read them back with a reader built over the writer's
 * buffer and expect the same values. The extended-real tests also call the free
 * EncodeExtended/DecodeExtended pair directly. The last test builds damaged streams by hand and
 * expects each read to fail with EReadError, leaving the reader at position 0 in the table-driven
 * cases.
 */
#include "components/col_stream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace dravik {
namespace {

// Builds a byte string from small ints; each value is narrowed to char, so 0x80 to 0xFF land as
// the matching raw byte and the tables can spell exact wire bytes.
std::string bytes(std::initializer_list<int> values)
{
    std::string s;
    for (int v : values)
        s.push_back(static_cast<char>(v));
    return s;
}

struct IntegerCase {
    std::int32_t value;
    std::string encoded;
};

// An integer takes the smallest of the tags 2 (8-bit), 3 (16-bit), 4 (32-bit),
// little-endian two's complement; both sides of every boundary.
TEST(ColStream, IntegersUseTheSmallestEncoding)
{
    const std::vector<IntegerCase> cases = {
        {0, bytes({2, 0x00})},
        {127, bytes({2, 0x7F})},
        {-128, bytes({2, 0x80})},
        {128, bytes({3, 0x80, 0x00})},
        {-129, bytes({3, 0x7F, 0xFF})},
        {32767, bytes({3, 0xFF, 0x7F})},
        {-32768, bytes({3, 0x00, 0x80})},
        {32768, bytes({4, 0x00, 0x80, 0x00, 0x00})},
        {-32769, bytes({4, 0xFF, 0x7F, 0xFF, 0xFF})},
        {2147483647, bytes({4, 0xFF, 0xFF, 0xFF, 0x7F})},
        {std::numeric_limits<std::int32_t>::min(), bytes({4, 0x00, 0x00, 0x00, 0x80})},
    };
    // Each value is checked both ways: the exact bytes, then a read back from those bytes. AtEnd
    // proves the reader used up the whole payload; for example -129 is 0xFF7F in 16 bits, so it
    // becomes tag 3 followed by the low byte 0x7F and then 0xFF.
    for (const auto& c : cases) {
        TColWriter writer;
        writer.WriteInteger(c.value);
        EXPECT_EQ(c.encoded, writer.Bytes()) << "value " << c.value;
        TColReader reader(writer.Bytes());
        EXPECT_EQ(c.value, reader.ReadInteger()) << "value " << c.value;
        EXPECT_TRUE(reader.AtEnd());
    }
}

struct ExtendedCase {
    long double value;
    std::string encoded;  // tag 5 and the 10 bytes, little-endian
};

// 80-bit extended: 64-bit significand with explicit integer bit, then the
// 15-bit exponent biased by 16383 and the sign. 1 = 1.0 x 2^0 gives exponent
// 0x3FFF; 2.5 = 1.25 x 2^1 gives 0x4000 and significand 0xA000...; 0.1 is the
// familiar 0xCCCC...CCCD x 2^-67 (exponent 0x3FFB).
TEST(ColStream, ExtendedRealsUseTheEightyBitLayout)
{
    // The -2.5 case adds the sign to the exponent word: 0x4000 with the sign bit set is 0xC000, so
    // the last two bytes are 0x00 and 0xC0. Infinity takes the all-ones exponent 0x7FFF with only
    // the integer bit set in the significand.
    const std::vector<ExtendedCase> cases = {
        {0.0L, bytes({5, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x00})},
        {1.0L, bytes({5, 0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F})},
        {-2.5L, bytes({5, 0, 0, 0, 0, 0, 0, 0, 0xA0, 0x00, 0xC0})},
        {0.1L, bytes({5, 0xCD, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xFB, 0x3F})},
        {std::numeric_limits<long double>::infinity(), bytes({5, 0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x7F})},
    };
    for (const auto& c : cases) {
        TColWriter writer;
        writer.WriteFloat(c.value);
        EXPECT_EQ(c.encoded, writer.Bytes()) << "value " << static_cast<double>(c.value);
        TColReader reader(writer.Bytes());
        // Exact equality is intended here: a read back from the same 10 bytes must restore the
        // very same long double.
        EXPECT_EQ(c.value, reader.ReadFloat());
    }
}

TEST(ColStream, ExtendedRealsRoundTripAtTheEdgesOfTheFormat)
{
    const std::vector<long double> values = {
        std::numeric_limits<long double>::max(),
        std::numeric_limits<long double>::min(),
        std::numeric_limits<long double>::denorm_min(),
        -std::numeric_limits<long double>::denorm_min() * 12345,
        1.0L / 3.0L,
        -123456789.125L,
        -0.0L,
    };
    for (long double v : values) {
        // Round-trips the largest and smallest normal values, subnormals and -0.0 through the bare
        // 10-byte encoding without tag or writer.
        const long double back = DecodeExtended(EncodeExtended(v));
        EXPECT_EQ(v, back) << static_cast<double>(v);
        // -0.0 compares equal to 0.0, so the sign bit is checked separately to prove the encoding
        // keeps it.
        EXPECT_EQ(std::signbit(v), std::signbit(back));
    }
    // NaN never compares equal to itself, so only its NaN-ness after the round trip is checked.
    EXPECT_TRUE(std::isnan(DecodeExtended(EncodeExtended(std::numeric_limits<long double>::quiet_NaN()))));
}

TEST(ColStream, StringsBooleansAndLists)
{
    TColWriter writer;
    writer.WriteString("");
    writer.WriteString("L2");
    writer.WriteBoolean(false);
    writer.WriteBoolean(true);
    writer.WriteListBegin();
    writer.WriteString("a");
    writer.WriteListEnd();
    // The bytes follow the writes in order: the empty string is tag 6 with length 0, and "L2" is
    // tag 6, length 2 and its characters. The two booleans, the list begin and the list end each
    // take a single tag byte with no payload.
    EXPECT_EQ(bytes({6, 0, 6, 2, 'L', '2', 8, 9, 1, 6, 1, 'a', 0}), writer.Bytes());

    TColReader reader(writer.Bytes());
    EXPECT_EQ("", reader.ReadString());
    EXPECT_EQ("L2", reader.ReadString());
    EXPECT_FALSE(reader.ReadBoolean());
    EXPECT_TRUE(reader.ReadBoolean());
    reader.ReadListBegin();
    // EndOfList reports whether the next tag closes the list, so a caller can loop over items of
    // unknown count; ReadListEnd then consumes that tag.
    EXPECT_FALSE(reader.EndOfList());
    EXPECT_EQ("a", reader.ReadString());
    EXPECT_TRUE(reader.EndOfList());
    reader.ReadListEnd();
    EXPECT_TRUE(reader.AtEnd());
}

// 255 characters still fit the one-byte length (tag 6); 256 need tag 12 with
// a 32-bit length.
TEST(ColStream, LongStringsSwitchToTheThirtyTwoBitLength)
{
    for (std::size_t length : {std::size_t{255}, std::size_t{256}}) {
        const std::string text(length, 'x');
        TColWriter writer;
        writer.WriteString(text);
        // 256 does not fit in one length byte, so the 32-bit little-endian length 0x00000100
        // follows tag 12.
        const std::string head = length == 255 ? bytes({6, 0xFF}) : bytes({12, 0x00, 0x01, 0x00, 0x00});
        EXPECT_EQ(head, writer.Bytes().substr(0, head.size()));
        // The total size proves the characters follow the header directly, with no terminator or
        // padding.
        EXPECT_EQ(head.size() + length, writer.Bytes().size());
        TColReader reader(writer.Bytes());
        EXPECT_EQ(text, reader.ReadString());
    }
}

TEST(ColStream, AnIntegerIsAcceptedWhereARealIsExpected)
{
    TColWriter writer;
    writer.WriteInteger(-300);
    TColReader reader(writer.Bytes());
    // ReadFloat also accepts an integer tag and widens the value, so -300 written as tag 3 reads
    // back as -300.0.
    EXPECT_EQ(-300.0L, reader.ReadFloat());
}

struct BadStreamCase {
    const char* what;
    std::string stream;
    std::string message;
    bool readAsReal;  // ReadFloat instead of ReadInteger
};

TEST(ColStream, DamagedStreamsRaiseReadErrorsAndKeepThePosition)
{
    // The tag is checked before any payload length, which is why {5,0,0,0} reports an invalid
    // value when an integer is read but a read error when a real is read: only 3 of the 10
    // extended bytes are there.
    const std::vector<BadStreamCase> cases = {
        {"empty stream", "", "Stream read error", false},
        {"string where an integer belongs", bytes({6, 1, 'a'}), "Invalid property value", false},
        {"integer cut short", bytes({4, 1, 2}), "Stream read error", false},
        {"extended where an integer belongs", bytes({5, 0, 0, 0}), "Invalid property value", false},
        {"extended cut short", bytes({5, 0, 0, 0}), "Stream read error", true},
        {"string where a real belongs", bytes({6, 0}), "Invalid property value", true},
        {"unknown tag", bytes({7}), "Invalid property value", false},
    };
    for (const auto& c : cases) {
        TColReader reader(c.stream);
        try {
            if (c.readAsReal)
                reader.ReadFloat();
            else
                reader.ReadInteger();
            ADD_FAILURE() << c.what << ": no error";
        } catch (const EReadError& e) {
            EXPECT_EQ(c.message, e.what()) << c.what;
        }
        // After every failure the reader must still be at the start, so a caller can retry the
        // same bytes with another read method.
        EXPECT_EQ(0u, reader.Position()) << c.what;
    }

    // A long string whose length claims far more bytes than the stream holds
    // fails without trying to allocate them.
    const std::string hugeStringBytes = bytes({12, 0xFF, 0xFF, 0xFF, 0x7F, 'a', 'b'});
    TColReader hugeString(hugeStringBytes);
    EXPECT_THROW(hugeString.ReadString(), EReadError);
    // The one-byte length claims 5 characters but only 2 follow.
    const std::string shortStringBytes = bytes({6, 5, 'a', 'b'});
    TColReader shortString(shortStringBytes);
    EXPECT_THROW(shortString.ReadString(), EReadError);
    // Tag 2 is the 8-bit integer tag, so a reader expecting a boolean rejects it even though the
    // payload is 1.
    const std::string notABooleanBytes = bytes({2, 1});
    TColReader notABoolean(notABooleanBytes);
    EXPECT_THROW(notABoolean.ReadBoolean(), EReadError);
    // Tag 0 is what WriteListEnd wrote earlier, so it cannot open a list.
    const std::string notAListBytes = bytes({0});
    TColReader notAList(notAListBytes);
    EXPECT_THROW(notAList.ReadListBegin(), EReadError);
}

}  // namespace
}  // namespace dravik
