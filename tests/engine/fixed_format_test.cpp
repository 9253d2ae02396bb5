#include "engine/fixed_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <vector>

using namespace dravik::engine;

namespace {

struct FieldCase {
    char kind; // 'F', 'E' or 'I'
    double value;
    int width;
    int decimals;
    const char* expected;
};

std::string render(const FieldCase& c)
{
    switch (c.kind) {
    case 'F': return fixedField(c.value, c.width, c.decimals);
    case 'E': return exponentField(c.value, c.width, c.decimals);
    default: return integerField(static_cast<long long>(c.value), c.width);
    }
}

} // namespace

TEST(FixedFormat, FieldsMatchTheirLayout)
{
    const FieldCase cases[] = {
        {'F', 40.0, 10, 1, "      40.0"},
        {'F', 2.848, 9, 3, "    2.848"},
        {'F', -0.0004, 8, 2, "    0.00"},      // a negative value that rounds to zero
        {'F', -12.5, 8, 1, "   -12.5"},
        {'F', 0.125, 6, 2, "  0.12"},          // halves of the binary value round to even
        {'E', 120.0, 10, 3, " 0.120E+03"},     // the echo's example
        {'E', 1e10, 10, 3, " 0.100E+11"},      // a zero limit stored as no limit
        {'E', 0.0, 10, 3, " 0.000E+00"},
        {'E', 0.00123456, 17, 4, "       0.1235E-02"},
        {'E', 999.6, 10, 3, " 0.100E+04"},     // rounding carries into the exponent
        {'I', 29, 5, 0, "   29"},
        {'I', -3, 2, 0, " -3"},                // fills its field: one blank in front
    };
    for (const auto& c : cases)
        EXPECT_EQ(render(c), c.expected) << c.kind << " value " << c.value << " width " << c.width;
}

TEST(FixedFormat, ANumberTooWideForItsFieldIsWrittenInFullAfterABlank)
{
    // 123456.78 needs 9 characters: in a 9-character field it would touch the
    // number before it, in an 8-character field it would lose digits.
    EXPECT_EQ(fixedField(123456.78, 9, 2), " 123456.78");
    EXPECT_EQ(fixedField(123456.78, 8, 2), " 123456.78");
    EXPECT_EQ(integerField(123456, 3), " 123456");
    EXPECT_EQ(exponentField(-1.5, 10, 3), " -0.150E+01");

    std::ostringstream out;
    FixedFormatWriter w(&out);
    w.f(1234.5, 8, 2).f(123456.78, 9, 2).endl();
    EXPECT_EQ(out.str(), " 1234.50 123456.78\n");
}

TEST(FixedFormat, AnExponentFieldOfMoreDigitsThanItsTextKeepsIsCutNotGarbled)
{
    // The text keeps 118 digits at most. Asking for more once made the
    // conversion fail for want of room and the field was read from a buffer
    // it never wrote.
    const std::string tenth = " 0.1000000000000000055511151231257827021181583404541015625" + std::string(63, '0') + "E+00";
    for (int significant : {118, 122, 123, 130, 1000}) {
        EXPECT_EQ(exponentField(0.1, 1, significant), tenth) << significant;
        EXPECT_EQ(exponentField(-120.0, 1, significant), " -0.12" + std::string(115, '0') + "E+03") << significant;
    }
}

TEST(FixedFormat, AWriterWithoutStreamDropsEverything)
{
    FixedFormatWriter console;
    console.text("BANNER").f(1.0, 5, 1).endl().blankLines(3);
    EXPECT_FALSE(console.active());
    EXPECT_FALSE(console.failed());
}

namespace {

// The C library's printf in the C locale, the digits every field must carry:
// fixed notation with a value that rounds to zero unsigned, and the exponent
// form rebuilt from %e as 0.ddd E±xx.
std::string printfFixed(double value, int decimals)
{
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    std::string text = buf;
    if (text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos)
        text.erase(0, 1);
    return " " + text;  // a width of 1: one blank before any number
}

std::string printfExponent(double value, int significant)
{
    if (value == 0.0)
        return " 0." + std::string(static_cast<std::size_t>(significant), '0') + "E+00";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", significant - 1, std::fabs(value));
    std::string digits;
    const char* p = buf;
    for (; *p != 'e'; ++p)
        if (*p != '.')
            digits.push_back(*p);
    const int exponent = std::atoi(p + 1) + 1;
    char tail[16];
    std::snprintf(tail, sizeof tail, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return std::string(value < 0.0 ? " -0." : " 0.") + digits + tail;
}

// Values where a short cut to the digits would go wrong first: exact halves at
// the last printed decimal (binary fractions i/64 and i/1024 are exact), the
// neighbours of powers of ten and of the roll-over values 9.995, 99.95, 999.5…,
// the ends of the binades (where the decade of a value is first guessed), then
// floats and doubles of every magnitude.
std::vector<double> hardValues()
{
    std::vector<double> values;
    for (int i = -3000; i <= 3000; ++i) {
        values.push_back(i / 64.0);
        values.push_back(i / 1024.0);
        values.push_back(i * 1000.0 + 0.5);
    }
    for (int n = -40; n <= 40; ++n) {
        for (double base : {1.0, 0.9995, 0.99995, 0.999995, 0.95, 0.5, 0.25, 0.125}) {
            const double v = base * std::pow(10.0, n);
            for (double w : {v, std::nextafter(v, 0.0), std::nextafter(v, 1e300)}) {
                values.push_back(w);
                values.push_back(-w);
                values.push_back(static_cast<float>(w));
            }
        }
    }
    for (int e = -8; e <= 80; ++e) {
        const double power = std::ldexp(1.0, e);
        for (double w : {power, std::nextafter(power, 0.0), std::nextafter(power, 1e300)}) {
            values.push_back(w);
            values.push_back(static_cast<float>(w));
        }
    }
    std::mt19937_64 random(20120713);
    for (int k = 0; k < 20000; ++k) {
        const auto bits = static_cast<std::uint32_t>(random());
        float f = 0.0f;
        std::memcpy(&f, &bits, sizeof f);
        if (std::isfinite(f))
            values.push_back(f);
        const double scale = std::pow(10.0, static_cast<int>(random() % 60) - 30);
        values.push_back(std::uniform_real_distribution<double>(-10.0, 10.0)(random) * scale);
    }
    values.push_back(std::numeric_limits<double>::denorm_min());
    values.push_back(std::numeric_limits<double>::max());
    values.push_back(-0.0);
    std::erase_if(values, [](double v) { return !std::isfinite(v); });  // floats of 1e39 and more
    return values;
}

}  // namespace

TEST(FixedFormat, EveryFieldCarriesTheDigitsOfTheCLibrary)
{
    ASSERT_EQ(printfFixed(1.5, 1), " 1.5") << "the C locale";
    int mismatches = 0;
    for (double v : hardValues()) {
        for (int decimals : {0, 1, 2, 3, 4, 6, 9}) {
            if (std::fabs(v) < 1e30 && fixedField(v, 1, decimals) != printfFixed(v, decimals)) {
                ADD_FAILURE() << "fixed " << decimals << " of " << v << ": " << fixedField(v, 1, decimals)
                              << " printf " << printfFixed(v, decimals);
                ++mismatches;
            }
        }
        for (int significant : {1, 2, 3, 4, 5, 9, 12}) {
            if (exponentField(v, 1, significant) != printfExponent(v, significant)) {
                ADD_FAILURE() << "exponent " << significant << " of " << v << ": "
                              << exponentField(v, 1, significant) << " printf " << printfExponent(v, significant);
                ++mismatches;
            }
            // Written in place (the plot data's and the t-z tables' digit
            // counts take a way of their own there).
            char buffer[exponentFieldRoom(1, 12)];
            const std::string inPlace(buffer, writeExponentField(buffer, v, 1, significant));
            if (inPlace != printfExponent(v, significant)) {
                ADD_FAILURE() << "exponent in place " << significant << " of " << v << ": " << inPlace
                              << " printf " << printfExponent(v, significant);
                ++mismatches;
            }
        }
        ASSERT_LT(mismatches, 20);
    }
}

TEST(FixedFormat, AnExponentFieldAppendedWrittenInPlaceOrToAStreamIsTheFieldItself)
{
    // The plot data's lines are put together from fields written in place,
    // and the writer's fields are written in place too: blanks up to the
    // width, or one blank in front of a text that fills it, never beyond the
    // room the field is said to need.
    const double values[] = {0.0,    -0.0,    120.0,   -1.5,    0.999999, 123456.0, -9.9996e-5, 1e-300,
                             1e300,  -2.5e-7, 4.9e-324, -1.7976931348623157e308,
                             std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::infinity()};
    for (double v : values) {
        for (int width : {0, 1, 10, 11, 17, 40, 80}) {
            for (int significant : {0, 3, 4, 12, 130}) {
                const std::string field = exponentField(v, width, significant);
                std::string line = "  0.100E+01";
                appendExponentField(line, v, width, significant);
                EXPECT_EQ(line, "  0.100E+01" + field) << v << " width " << width << " significant " << significant;

                const std::size_t room = exponentFieldRoom(width, significant);
                std::vector<char> buffer(room + 8, '#');
                char* end = writeExponentField(buffer.data(), v, width, significant);
                ASSERT_LE(end - buffer.data(), static_cast<std::ptrdiff_t>(room)) << v << " " << width << " " << significant;
                EXPECT_EQ(std::string(buffer.data(), end), field) << v << " width " << width << " significant " << significant;
                EXPECT_EQ(std::string(buffer.data() + room, buffer.size() - room), "########");

                std::ostringstream written;
                FixedFormatWriter(&written).e(v, width, significant);
                EXPECT_EQ(written.str(), field) << v << " width " << width << " significant " << significant;
            }
        }
    }
    EXPECT_EQ(exponentField(-0.0, 10, 3), " 0.000E+00");  // a zero prints without a sign
    EXPECT_EQ(exponentField(1e300, 10, 3), " 0.100E+301");
}

namespace {

// A stream buffer that keeps at most `room` characters and counts the
// flushes asked of it: a full disk, and a console that shows what was
// flushed.
class SinkBuffer : public std::streambuf {
public:
    explicit SinkBuffer(std::size_t room) : room_(room) {}
    std::string kept;
    int syncs = 0;

protected:
    int_type overflow(int_type c) override
    {
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return traits_type::not_eof(c);
        if (kept.size() >= room_)
            return traits_type::eof();
        kept.push_back(traits_type::to_char_type(c));
        return c;
    }
    int sync() override
    {
        ++syncs;
        return 0;
    }

private:
    std::size_t room_;
};

// What a stream and the stream tied to it hold after some output.
struct StreamOutcome {
    std::string kept;
    int syncs = 0;
    std::ios::iostate state = std::ios::goodbit;
    bool threw = false;
    int tiedSyncs = 0;
    bool operator==(const StreamOutcome&) const = default;
};

struct StreamSetup {
    const char* name;
    std::size_t room;
    bool unitbuf;
    bool tied;
    std::ios::iostate startState;
    std::ios::iostate exceptions;
};

template <typename Write>
StreamOutcome outcomeOf(const StreamSetup& setup, Write&& write)
{
    SinkBuffer sink(setup.room);
    SinkBuffer tiedSink(1000);
    std::ostream tiedStream(&tiedSink);
    std::ostream out(&sink);
    if (setup.unitbuf)
        out.setf(std::ios::unitbuf);
    if (setup.tied)
        out.tie(&tiedStream);
    out.setstate(setup.startState);
    StreamOutcome outcome;
    try {
        out.exceptions(setup.exceptions);
        write(out);
    } catch (const std::ios_base::failure&) {
        outcome.threw = true;
    }
    outcome.kept = sink.kept;
    outcome.syncs = sink.syncs;
    outcome.state = out.rdstate();
    outcome.tiedSyncs = tiedSink.syncs;
    return outcome;
}

}  // namespace

TEST(FixedFormat, AWriterLeavesAStreamAsWritingToItDirectlyWould)
{
    // The writer passes text to the stream's buffer itself while the stream
    // is in its plain state; every other state (a full disk, a stream that
    // failed before, a console flushed after every output or tied to another
    // stream, exceptions asked for) must come out as ostream::write would.
    const StreamSetup setups[] = {
        {"plain", 1000, false, false, std::ios::goodbit, std::ios::goodbit},
        {"full after 20 characters", 20, false, false, std::ios::goodbit, std::ios::goodbit},
        {"failed before", 1000, false, false, std::ios::failbit, std::ios::goodbit},
        {"flushed after every output", 1000, true, false, std::ios::goodbit, std::ios::goodbit},
        {"tied to another stream", 1000, false, true, std::ios::goodbit, std::ios::goodbit},
        {"full, with exceptions", 20, false, false, std::ios::goodbit, std::ios::badbit},
    };
    for (const StreamSetup& setup : setups) {
        const StreamOutcome viaWriter = outcomeOf(setup, [](std::ostream& out) {
            FixedFormatWriter w(&out);
            w.text("HEAD").blanks(3).f(1.25, 8, 2).e(120.0, 10, 3).endl().line("TAIL");
            if (w.failed() != out.fail())
                throw std::logic_error("failed() disagrees with the stream");
        });
        const StreamOutcome direct = outcomeOf(setup, [](std::ostream& out) {
            for (std::string_view piece : {"HEAD", "   ", "    1.25", " 0.120E+03", "\n", "TAIL", "\n"})
                out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
        });
        EXPECT_EQ(viaWriter, direct) << setup.name << ": kept \"" << viaWriter.kept << "\" against \""
                                     << direct.kept << "\", syncs " << viaWriter.syncs << "/" << direct.syncs
                                     << ", state " << viaWriter.state << "/" << direct.state << ", tied syncs "
                                     << viaWriter.tiedSyncs << "/" << direct.tiedSyncs;
    }
}
