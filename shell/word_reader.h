// The token reader of the shell's text files (data file, plot-data file).
//
// The whole file is read into memory as lines; each line keeps its raw text
// and its blank-separated tokens. Numbers are then handed out one token at a
// time, with a position (line, item) that names the place of a bad value:
//
//   "Error on Line 4 Item 1" "\r" "A floating point number was expected but not found."
//
// Position: the current line index (0-based) and the number of tokens of that
// line already handed out. A number request moves to the next line only when
// the current line has no tokens left, and at most one line per request, so
// after the last token of a line was read, WordCount and ReadLine still see
// that line. A request that lands on a line without tokens (a blank line
// inside the data) fails with an index error naming that line.
//
// Every failure, of the file and of the data alike, is an EInOutError, so a
// caller catches both with one handler. After a failure the position stays
// where the failing token was taken and the reader can go on.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace dravik {

// A file or data error while reading or writing a file; the message is meant
// for the user.
class EInOutError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One line of the file: its raw text (as read, blanks included, without the
// line break) and its tokens.
struct TWordContainer {
    std::string RawText;
    std::vector<std::string> Words;
};

class TWordReader {
public:
    // Opens the file and reads its first piece; the rest is read as the
    // lines are reached (the graphs of a run read only the head of a plot-data
    // file of megabytes). A file that cannot be opened or read raises
    // EInOutError naming the file and the reason, here or where a later piece
    // is read. Lines end at CR LF, LF or a lone CR; a final line break adds no
    // empty line; an empty file is one line without tokens.
    explicit TWordReader(const std::string& fileName);

    // A reader over text already in memory, split exactly as a file would be.
    static TWordReader FromText(std::string_view text);

    // The tokens of one line: trimmed of blanks and control characters at both
    // ends, split at spaces and tabs, runs of blanks counting as one.
    static std::vector<std::string> SplitWords(std::string_view line);

    // True when the current line index equals the number of lines.
    bool AtEnd() const;

    // The number of tokens on the current line. At the end: EInOutError.
    int WordCount() const;

    // The raw text of the current line; then moves to the start of the next
    // line. At the end: EInOutError.
    std::string ReadLine();

    // The next token as an extended real, read with "." as the decimal
    // separator whatever the program's setting (restored afterwards).
    long double ReadFloat();

    // The next token as a 32-bit signed integer: read as a real with the
    // program's current decimal separator and accepted when it is whole and
    // within the 32-bit range (7, 7.0 and 7E0 all read 7).
    std::int32_t ReadInteger();

    // The position: current line index (0-based) and tokens of it handed out.
    int LineIndex() const { return lineIndex_; }
    int ItemIndex() const { return itemIndex_; }
    int LineCount() const;
    // Every line with its raw text and tokens (a copy).
    std::vector<TWordContainer> Lines() const;

private:
    TWordReader() = default;
    // Lines are found as the position reaches them: a caller that reads the
    // head of a long file (the first diameter of a plot-data file) does not
    // pay for the rest. Adds the next line to lines_; false at the end.
    bool splitNextLine() const;
    // True when line `index` exists (found now if not yet).
    bool hasLine(int index) const;
    // The next token; moves to the next line when the current one is used up.
    std::string_view nextWord();
    // "Error on Line L Item I" + "\r" + what, for the token just taken.
    std::string positionMessage(std::string_view what) const;

    // A stretch of text_: a line's raw text or a token.
    struct Span {
        std::size_t begin = 0;
        std::size_t length = 0;
    };
    std::string_view textOf(Span span) const { return std::string_view(text_).substr(span.begin, span.length); }
    // The tokens of line `index`, split when the position first needs them.
    const std::vector<Span>& wordsOf(int index) const;

    // Reads the next piece of the file onto the end of text_; false when
    // the file is used up (it is then closed) or there is none (FromText).
    bool readMore() const;

    // The text read so far, held once: lines are places in it, and only the
    // line of the position is split into tokens (a plot-data file of the
    // largest run has hundreds of thousands of them).
    struct FileCloser {
        void operator()(std::FILE* f) const;
    };
    mutable std::unique_ptr<std::FILE, FileCloser> file_;  // open until read to its end
    std::string fileName_;
    mutable std::string text_;
    mutable std::vector<Span> lines_;
    mutable std::size_t splitEnd_ = 0;  // where the next line starts
    mutable bool splitDone_ = false;
    mutable int wordsLine_ = -1;  // the line whose tokens words_ holds
    mutable std::vector<Span> words_;
    int lineIndex_ = 0;
    int itemIndex_ = 0;
};

} // namespace dravik
