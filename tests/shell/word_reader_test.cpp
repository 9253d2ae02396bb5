/*
 * Tests of TWordReader, which turns a text file into lines of blank-separated tokens and hands
 * them out one number or one line at a time. A reader is built either from a file on disk, which
 * it takes in 64 KiB pieces as its lines are reached, or from a string with FromText, which serves
 * as the reference for the piecewise reads. ReadFloat and ReadInteger move a shared position token
 * by token across lines, while ReadLine returns the raw text of the line that position is on.
 * Failed reads throw EInOutError with a message naming line and item, and the reader can go on
 * reading afterwards.
 */
#include "shell/word_reader.h"
#include "units/number_format.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace dravik {
namespace {

namespace fs = std::filesystem;

// A file with the given bytes in a folder of its own.
fs::path writeFixture(const std::string& testName, const std::string& bytes)
{
    const fs::path dir = fs::path(DRAVIK_TEST_TMP_DIR) / ("word_reader_" + testName);
    fs::create_directories(dir);
    const fs::path file = dir / "input.txt";
    // The temporary stream is closed at the end of this statement, so the bytes are on disk before
    // any reader opens the file; binary mode keeps every CR and LF exactly as given.
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
}

// The bytes of one file and the raw lines expected from it, in order.
struct LineCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> rawLines;
};

TEST(WordReader, SplitsTheFileIntoLinesAsWritten)
{
    // A final line break closes the last line rather than opening a new one, yet an empty file
    // still counts as one empty line, and "1\r\n\r\n" gives two lines.
    const LineCase cases[] = {
        {"CR LF with a final line break", "1 2\r\n3\r\n", {"1 2", "3"}},
        {"LF only", "1 2\n3\n", {"1 2", "3"}},
        {"no final line break", "1 2\r\n3", {"1 2", "3"}},
        {"lone CR", "1\r2\r", {"1", "2"}},
        {"empty file", "", {""}},
        {"an empty line at the end is kept", "1\r\n\r\n", {"1", ""}},
        {"blanks are kept in the raw text", "  TITLE  of run  \r\n", {"  TITLE  of run  "}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TWordReader reader(writeFixture("lines", c.bytes).string());
        ASSERT_EQ(c.rawLines.size(), reader.Lines().size());
        for (std::size_t i = 0; i < c.rawLines.size(); ++i)
            EXPECT_EQ(c.rawLines[i], reader.Lines()[i].RawText) << "line " << i + 1;

        // Line by line, as a reader of the head of a long file finds them; the
        // count asked for midway is the whole file's.
        TWordReader walker(writeFixture("walk", c.bytes).string());
        // The first line is read before LineCount is asked for, so the count must already cover
        // lines the reader has not reached; starting the vector with one read also makes the empty
        // file yield {""}.
        std::vector<std::string> walked{walker.ReadLine()};
        EXPECT_EQ(static_cast<int>(c.rawLines.size()), walker.LineCount());
        while (!walker.AtEnd())
            walked.push_back(walker.ReadLine());
        EXPECT_EQ(c.rawLines, walked);
    }
}

// Lines of numbers up to `size` bytes, each line ended by `eol`; the last
// line is cut to fit.
std::string numberLines(std::size_t size, const std::string& eol)
{
    std::string text;
    for (int n = 0; text.size() < size; ++n)
        text += "  " + std::to_string(n) + ".5 " + std::to_string(3 * n) + eol;
    text.resize(size);
    return text;
}

TEST(WordReader, LinesOfALongFileReadPieceByPieceAreTheWholeFilesLines)
{
    // The reader takes a long file in pieces of 64 KiB as its lines are
    // reached; a line, or its CR LF, may straddle two pieces.
    constexpr std::size_t kPiece = 65536;
    // Each case puts a break on a piece boundary: numberLines(kPiece - 1) fills bytes 0 to 65534,
    // so the CR lands on byte 65535, the last of the first piece, and its LF on the first byte of
    // the second.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"CR LF split between two pieces", numberLines(kPiece - 1, "\r\n") + "\r\n" + numberLines(kPiece, "\r\n")},
        {"lone CR at the end of a piece", numberLines(kPiece - 1, "\r") + "\r" + numberLines(kPiece, "\r")},
        {"LF at the end of a piece", numberLines(kPiece - 1, "\n") + "\n" + numberLines(kPiece, "\n")},
        {"a line across two pieces", numberLines(kPiece - 3, "\r\n") + "12345 678\r\n9"},
        {"a file of exactly two pieces", numberLines(2 * kPiece - 2, "\r\n") + "\r\n"},
        {"a CR ending a file of one piece", numberLines(kPiece - 1, "\r\n") + "\r"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The whole text read at once is the reference; the walker reads the same bytes from a
        // file piece by piece.
        const std::vector<TWordContainer> whole = TWordReader::FromText(c.bytes).Lines();
        TWordReader walker(writeFixture("pieces", c.bytes).string());
        std::size_t line = 0;
        for (; !walker.AtEnd(); ++line) {
            ASSERT_LT(line, whole.size());
            // WordCount is taken before ReadLine, so it refers to the line that ReadLine is about
            // to return and move past.
            ASSERT_EQ(whole[line].Words.size(), static_cast<std::size_t>(walker.WordCount())) << "line " << line + 1;
            EXPECT_EQ(whole[line].RawText, walker.ReadLine()) << "line " << line + 1;
        }
        EXPECT_EQ(whole.size(), line);
        EXPECT_EQ(static_cast<int>(whole.size()), walker.LineCount());
    }
}

TEST(WordReader, SplitsLinesIntoTokens)
{
    const struct {
        const char* line;
        std::vector<std::string> words;
    } cases[] = {
        {"1\t   2", {"1", "2"}},
        {"  12.5   -3E2 abc  ", {"12.5", "-3E2", "abc"}},
        {" \t  ", {}},
        {"", {}},
        {"\x01\x02 7 \x1f", {"7"}},  // control characters trimmed at the ends
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.words, TWordReader::SplitWords(c.line)) << '"' << c.line << '"';
}

// One step of a read sequence: a read, and the value it returns.
struct Step {
    // Kind chooses between ReadFloat and ReadInteger; a long double holds every 32-bit integer
    // exactly, so one field serves both.
    enum Kind { Float, Integer } kind;
    long double value;
};

struct ErrorCase {
    const char* name;
    std::string text;
    // These reads must return their values in order before failingRead is tried; failingRead must
    // then throw with message, which separates the position from the reason with a CR.
    std::vector<Step> stepsThatSucceed;
    Step::Kind failingRead;
    const char* message;
};

TEST(WordReader, DataErrorsNameLineAndItem)
{
    // The 32-bit limits are exact: 2147483647 and -2147483648 are read, one more in either
    // direction fails. A blank line inside the data is an error, not skipped, and a read past the
    // last token names no position.
    const ErrorCase cases[] = {
        {"a real where an integer is expected", "1 3.5\r\n", {{Step::Integer, 1}}, Step::Integer,
         "Error on Line 1 Item 2\rAn integer was expected but not found."},
        {"a word where a real is expected", "1\r\n2\r\n3\r\nabc 4\r\n",
         {{Step::Float, 1}, {Step::Float, 2}, {Step::Float, 3}}, Step::Float,
         "Error on Line 4 Item 1\rA floating point number was expected but not found."},
        {"reading past the last token", "1\r\n", {{Step::Float, 1}}, Step::Float,
         "This file either invalid or incomplete."},
        {"a comma as the decimal separator", "1,5\r\n", {}, Step::Float,
         "Error on Line 1 Item 1\rA floating point number was expected but not found."},
        {"an integer beyond 32 bits", "2147483647 2147483648", {{Step::Integer, 2147483647}}, Step::Integer,
         "Error on Line 1 Item 2\rAn integer was expected but not found."},
        {"an integer below 32 bits", "-2147483648 -2147483649", {{Step::Integer, -2147483648.0L}},
         Step::Integer, "Error on Line 1 Item 2\rAn integer was expected but not found."},
        {"a blank line inside the data", "1\r\n   \r\n2\r\n", {{Step::Float, 1}}, Step::Float,
         "Error on Line 2 Item 1\rItem index out of bounds: the line holds no values."},
        {"a number too large for an extended real", "1E5000", {}, Step::Float,
         "Error on Line 1 Item 1\rA floating point number was expected but not found."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TWordReader reader = TWordReader::FromText(c.text);
        for (const auto& step : c.stepsThatSucceed) {
            if (step.kind == Step::Float)
                EXPECT_EQ(step.value, reader.ReadFloat());
            else
                EXPECT_EQ(step.value, reader.ReadInteger());
        }
        try {
            if (c.failingRead == Step::Float)
                reader.ReadFloat();
            else
                reader.ReadInteger();
            // Reached only when the failing read returned normally.
            ADD_FAILURE() << "no error";
        } catch (const EInOutError& e) {
            EXPECT_EQ(std::string(c.message), e.what());
        }
    }
}

TEST(WordReader, ReaderStaysUsableAfterADataError)
{
    TWordReader reader = TWordReader::FromText("1\r\n\r\n2 x 3\r\n");
    EXPECT_EQ(1.0L, reader.ReadFloat());
    EXPECT_THROW(reader.ReadFloat(), EInOutError);  // the blank line
    EXPECT_EQ(2.0L, reader.ReadFloat());
    EXPECT_THROW(reader.ReadFloat(), EInOutError);  // x
    // LineIndex counts from zero, hence the +1 for the third line.
    EXPECT_EQ(3, reader.LineIndex() + 1);
    EXPECT_EQ(2, reader.ItemIndex());
    EXPECT_EQ(3.0L, reader.ReadFloat());
}

TEST(WordReader, PositionStaysOnALineUntilTheNextTokenIsAskedFor)
{
    TWordReader reader = TWordReader::FromText("title line\r\n1 2\r\n  free text \r\n3\r\n");
    EXPECT_EQ("title line", reader.ReadLine());
    EXPECT_EQ(1.0L, reader.ReadFloat());
    EXPECT_EQ(2.0L, reader.ReadFloat());
    // The last token of line 2 was read: still on line 2.
    EXPECT_EQ(2, reader.WordCount());
    EXPECT_EQ("1 2", reader.ReadLine());
    EXPECT_EQ("  free text ", reader.ReadLine());
    EXPECT_EQ(3, reader.ReadInteger());
    EXPECT_FALSE(reader.AtEnd());
    EXPECT_THROW(reader.ReadFloat(), EInOutError);
    EXPECT_TRUE(reader.AtEnd());
}

TEST(WordReader, NumberForms)
{
    TWordReader reader = TWordReader::FromText("7 7.0 7E0 -12 2.5E-3 .5 1e2\n");
    // ReadInteger takes a real written with a point or an exponent when its value is whole, as 7.0
    // and 7E0 show; 3.5 was refused above.
    EXPECT_EQ(7, reader.ReadInteger());
    EXPECT_EQ(7, reader.ReadInteger());
    EXPECT_EQ(7, reader.ReadInteger());
    EXPECT_EQ(-12, reader.ReadInteger());
    EXPECT_EQ(2.5E-3L, reader.ReadFloat());
    EXPECT_EQ(0.5L, reader.ReadFloat());
    EXPECT_EQ(100.0L, reader.ReadFloat());
}

TEST(WordReader, RealsAlwaysUseAPointAndRestoreTheProgramSeparator)
{
    // ReadFloat parses with a point whatever the program's separator is, and DecimalSeparator()
    // must be back to ',' both after a success and after a failure.
    const DecimalSeparatorGuard user(',');
    TWordReader reader = TWordReader::FromText("1.5 x 7,0\n");
    EXPECT_EQ(1.5L, reader.ReadFloat());
    EXPECT_EQ(',', DecimalSeparator());
    EXPECT_THROW(reader.ReadFloat(), EInOutError);
    EXPECT_EQ(',', DecimalSeparator());
    // Integers follow the program's current separator (callers set "." for a
    // whole file read).
    EXPECT_EQ(7, reader.ReadInteger());
}

TEST(WordReader, LineOperationsAtTheEndFail)
{
    TWordReader reader = TWordReader::FromText("1\n");
    EXPECT_EQ("1", reader.ReadLine());
    ASSERT_TRUE(reader.AtEnd());
    try {
        reader.ReadLine();
        ADD_FAILURE() << "ReadLine at the end";
    } catch (const EInOutError& e) {
        EXPECT_EQ(std::string("Line index out of bounds (2)"), e.what());
    }
    EXPECT_THROW(reader.WordCount(), EInOutError);
}

TEST(WordReader, FileErrorsNameTheFileAndTheReason)
{
    // Each message carries the path and the system's reason; a directory opens but fails when
    // read, so its message says "Cannot read" rather than "Cannot open".
    const fs::path dir = fs::path(DRAVIK_TEST_TMP_DIR) / "word_reader_file_errors";
    fs::create_directories(dir);
    const std::string missing = (dir / "missing.dkd").string();
    try {
        TWordReader reader(missing);
        ADD_FAILURE() << "opened a missing file";
    } catch (const EInOutError& e) {
        EXPECT_EQ("Cannot open file \"" + missing + "\": No such file or directory", e.what());
    }
    try {
        TWordReader reader(dir.string());
        ADD_FAILURE() << "read a directory";
    } catch (const EInOutError& e) {
        EXPECT_EQ("Cannot read file \"" + dir.string() + "\": Is a directory", e.what());
    }
}

TEST(WordReader, ReadsAFileFromDisk)
{
    // The raw text keeps the leading blanks and the tab but not the CR LF; the words drop all
    // blanks.
    const TWordReader reader(writeFixture("disk", "  5 \t 10.5\r\nend\r\n").string());
    ASSERT_EQ(2, reader.LineCount());
    EXPECT_EQ((std::vector<std::string>{"5", "10.5"}), reader.Lines()[0].Words);
    EXPECT_EQ("  5 \t 10.5", reader.Lines()[0].RawText);
}

} // namespace
} // namespace dravik
