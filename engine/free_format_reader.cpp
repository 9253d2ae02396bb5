/*
 * Reads values separated by blanks or tabs from a line-based stream, and turns any missing or
 * unreadable value into a DataReadError that carries the line and item number. fetchLine splits
 * the next stream line into tokens_ and resets next_. nextToken hands those tokens out one at a
 * time and fetches more lines when the current one runs out. The startNewLine_ flag set by
 * startGroup makes it move to a fresh line first. readReal and readInteger both parse through
 * parseReal, so an integer may be written as a real numeral.
 */
#include "engine/free_format_reader.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

namespace dravik::engine {

namespace {

std::string describeReadError(int line, int item, const std::string& expected,
                              const std::string& found, bool endOfFile)
{
    // An end-of-file message names no item, since no token was found.
    if (endOfFile)
        return "data file ends after line " + std::to_string(line) + "; expected " + expected;
    return "data file line " + std::to_string(line) + ", item " + std::to_string(item) + ": \""
        + found + "\" where " + expected + " was expected";
}

// Parses a whole token as a finite real number in the C locale.
bool parseReal(std::string_view token, double& value)
{
    // A leading plus sign is allowed (but not a second sign after it).
    if (token.size() > 1 && token.front() == '+' && token[1] != '-')
        token.remove_prefix(1);
    // A lone "+" keeps its sign and fails here, because from_chars itself never accepts a plus
    // sign.
    if (token.empty())
        return false;
    const char* first = token.data();
    const char* last = token.data() + token.size();
    const auto result = std::from_chars(first, last, value, std::chars_format::general);
    // Requiring ptr == last rejects trailing text such as "1.5x". isfinite rejects the "inf" and
    // "nan" spellings that from_chars would accept.
    return result.ec == std::errc() && result.ptr == last && std::isfinite(value);
}

} // namespace

DataReadError::DataReadError(int line, int item, std::string expected, std::string found,
                             bool endOfFile)
    : std::runtime_error(describeReadError(line, item, expected, found, endOfFile))
    , line_(line)
    , item_(item)
    , expected_(std::move(expected))
    , found_(std::move(found))
    , endOfFile_(endOfFile)
{
}

bool FreeFormatReader::fetchLine()
{
    std::string text;
    if (!std::getline(in_, text))
        return false;
    ++lineNumber_;
    tokens_.clear();
    next_ = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        // CR counts as a separator, so a CR LF line end leaves no stray token.
        const std::size_t start = text.find_first_not_of(" \t\r", pos);
        if (start == std::string::npos)
            break;
        std::size_t end = text.find_first_of(" \t\r", start);
        if (end == std::string::npos)
            end = text.size();
        tokens_.push_back(text.substr(start, end - start));
        pos = end;
    }
    return true;
}

std::string FreeFormatReader::readLine(const std::string& expected)
{
    std::string text;
    if (!std::getline(in_, text))
        throw DataReadError(lineNumber_, 0, expected, "", true);
    ++lineNumber_;
    // readLine keeps the line's inner spacing, so only the trailing CR of a CR LF end is removed.
    if (!text.empty() && text.back() == '\r')
        text.pop_back();
    tokens_.clear();
    next_ = 0;
    // The tokens are cleared, so the next value comes from the following line, and no extra line
    // is skipped.
    startNewLine_ = false;
    return text;
}

const std::string& FreeFormatReader::nextToken(const std::string& expected)
{
    if (startNewLine_) {
        if (!fetchLine())
            throw DataReadError(lineNumber_, 0, expected, "", true);
        startNewLine_ = false;
    }
    // A group that needs more values than its line holds continues on the
    // next line; lines without values are passed over.
    while (next_ >= tokens_.size()) {
        if (!fetchLine())
            throw DataReadError(lineNumber_, 0, expected, "", true);
    }
    return tokens_[next_++];
}

float FreeFormatReader::readReal(const std::string& expected)
{
    const std::string& token = nextToken(expected);
    double value = 0.0;
    if (!parseReal(token, value))
        throw DataReadError(lineNumber_, static_cast<int>(next_), expected, token, false);
    // The check is done in double before narrowing, so the float conversion can never overflow.
    if (std::fabs(value) > static_cast<double>(kLargestUsableMagnitude))
        throw DataReadError(lineNumber_, static_cast<int>(next_), expected + " (A NUMBER NO LARGER THAN 1E15)",
                            token, false);
    return static_cast<float>(value);
}

int FreeFormatReader::readInteger(const std::string& expected)
{
    const std::string& token = nextToken(expected);
    double value = 0.0;
    // "2.0" gives 2, "2.5" fails the trunc test, and "3e9" fails the int32 bound.
    if (!parseReal(token, value) || value != std::trunc(value)
        || value < static_cast<double>(std::numeric_limits<std::int32_t>::min())
        || value > static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        throw DataReadError(lineNumber_, static_cast<int>(next_), expected, token, false);
    return static_cast<int>(value);
}

} // namespace dravik::engine
