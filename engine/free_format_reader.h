// The engine's free-format reads of the data file, with line and item
// numbers for the messages about values that cannot be read.
#pragma once

#include <cstddef>
#include <istream>
#include <stdexcept>
#include <string>
#include <vector>

namespace dravik::engine {

// A data file value that could not be read. `line` is 1-based; `what` names
// the value that was expected.
class DataReadError : public std::runtime_error {
public:
    DataReadError(int line, int item, std::string expected, std::string found, bool endOfFile);
    int line() const { return line_; }
    int item() const { return item_; }
    const std::string& expected() const { return expected_; }
    const std::string& found() const { return found_; }
    bool endOfFile() const { return endOfFile_; }

private:
    int line_;
    int item_;
    std::string expected_;
    std::string found_;
    bool endOfFile_;
};

// Free-format reader over a line-oriented text stream. Each read group starts
// on a new line; values left on a line are ignored; a group that needs more
// values than its line holds continues on the next line. Values are separated
// by blanks or tabs; CR LF and LF line ends are both accepted.
// No value of a data file is larger than this in any of its units (the
// stiffest modulus, 3e8 kN/m2, is far below it); a larger one is a damaged
// file. The reader refuses it, so no unit conversion can overflow.
inline constexpr float kLargestUsableMagnitude = 1e15f;

class FreeFormatReader {
public:
    explicit FreeFormatReader(std::istream& in) : in_(in) {}

    // Starts the next read group on a new line.
    void startGroup() { startNewLine_ = true; }
    // The next whole line, without its line end (the title).
    std::string readLine(const std::string& expected);
    // A real number no larger than kLargestUsableMagnitude; `expected` names
    // it in error messages.
    float readReal(const std::string& expected);
    // A whole number (a real numeral with zero fraction, such as 2.0, is accepted).
    int readInteger(const std::string& expected);
    // Line number of the last line taken from the stream.
    int lineNumber() const { return lineNumber_; }

private:
    const std::string& nextToken(const std::string& expected);
    bool fetchLine();

    std::istream& in_;
    std::vector<std::string> tokens_;
    std::size_t next_ = 0;
    int lineNumber_ = 0;
    bool startNewLine_ = true;
};

} // namespace dravik::engine
