#include "shell/word_reader.h"

#include "units/number_format.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <memory>

namespace dravik {
namespace {

constexpr std::string_view kIncompleteFile = "This file either invalid or incomplete.";
constexpr std::string_view kRealExpected = "A floating point number was expected but not found.";
constexpr std::string_view kIntegerExpected = "An integer was expected but not found.";
constexpr std::string_view kLineWithoutValues = "Item index out of bounds: the line holds no values.";

constexpr long double kInt32Min = -2147483648.0L;
constexpr long double kInt32Max = 2147483647.0L;

// Blanks and control characters, trimmed from both ends of a line.
bool isBlankOrControl(char c) { return static_cast<unsigned char>(c) <= ' '; }
bool isSeparator(char c) { return c == ' ' || c == '\t'; }

std::string_view trimLeft(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size() && isBlankOrControl(s[i]))
        ++i;
    return s.substr(i);
}

std::string_view trimRight(std::string_view s)
{
    std::size_t n = s.size();
    while (n > 0 && isBlankOrControl(s[n - 1]))
        --n;
    return s.substr(0, n);
}

std::string fileErrorMessage(const std::string& action, const std::string& fileName, int error)
{
    return action + " \"" + fileName + "\": " + std::strerror(error);
}

// The file is read in pieces of this size as the lines are reached.
constexpr std::size_t kReadPiece = 65536;

} // namespace

void TWordReader::FileCloser::operator()(std::FILE* f) const { std::fclose(f); }

TWordReader::TWordReader(const std::string& fileName) : fileName_(fileName)
{
    errno = 0;
    file_.reset(std::fopen(fileName.c_str(), "rb"));
    if (!file_) {
        // Windows refuses to open a folder at all ("Permission denied"); say
        // what POSIX says when its read of the folder fails.
        const int openError = errno;
        std::error_code ec;
        if (std::filesystem::is_directory(fileName, ec))
            throw EInOutError(fileErrorMessage("Cannot read file", fileName, EISDIR));
        throw EInOutError(fileErrorMessage("Cannot open file", fileName, openError));
    }
    // Room for the whole file at once when it tells its size (a plot-data
    // file runs to megabytes; memory not yet read into is not touched).
    std::error_code ec;
    if (std::filesystem::is_regular_file(fileName, ec)) {
        const std::uintmax_t size = std::filesystem::file_size(fileName, ec);
        if (!ec && size <= text_.max_size())
            text_.reserve(static_cast<std::size_t>(size));
    }
    // The first piece now: a file that cannot be read at all says so here.
    readMore();
}

bool TWordReader::readMore() const
{
    if (!file_)
        return false;
    const std::size_t had = text_.size();
    text_.resize(had + kReadPiece);
    errno = 0;
    const std::size_t n = std::fread(text_.data() + had, 1, kReadPiece, file_.get());
    text_.resize(had + n);
    if (n < kReadPiece) {
        const bool failed = std::ferror(file_.get()) != 0;
        const int error = errno;
        file_.reset();
        if (failed)
            throw EInOutError(fileErrorMessage("Cannot read file", fileName_, error != 0 ? error : EIO));
    }
    return n > 0;
}

TWordReader TWordReader::FromText(std::string_view text)
{
    TWordReader reader;
    reader.text_ = std::string(text);
    return reader;
}

namespace {

// Calls `word(begin, length)` for each token of `line`, which starts at
// `offset` of the whole text.
template <class WordFunction>
void forEachWord(std::string_view line, std::size_t offset, WordFunction word)
{
    const std::string_view trimmed = trimRight(trimLeft(line));
    std::size_t at = static_cast<std::size_t>(trimmed.data() - line.data());
    const std::size_t stop = at + trimmed.size();
    while (at < stop) {
        std::size_t end = at;
        while (end < stop && !isSeparator(line[end]))
            ++end;
        word(offset + at, end - at);
        at = end;
        while (at < stop && isBlankOrControl(line[at]))
            ++at;
    }
}

} // namespace

std::vector<std::string> TWordReader::SplitWords(std::string_view line)
{
    std::vector<std::string> words;
    forEachWord(line, 0, [&](std::size_t begin, std::size_t length) { words.emplace_back(line.substr(begin, length)); });
    return words;
}

bool TWordReader::splitNextLine() const
{
    // Lines end at CR LF, LF or a lone CR. The last line is counted only when
    // it holds characters, except that an empty file is one empty line.
    if (splitDone_)
        return false;
    const std::size_t start = splitEnd_;
    std::size_t i = start;
    // The line's break, reading on as far as it takes; a CR that ends the
    // text read so far may be the first half of a CR LF.
    for (;;) {
        while (i < text_.size() && text_[i] != '\n' && text_[i] != '\r')
            ++i;
        const bool judged = i < text_.size() && !(text_[i] == '\r' && i + 1 == text_.size() && file_);
        if (judged || !readMore())
            break;
    }
    const std::string_view text(text_);
    if (i < text.size()) {
        lines_.push_back({start, i - start});
        splitEnd_ = i + ((text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1);
        return true;
    }
    splitDone_ = true;
    if (start < text.size() || lines_.empty()) {
        lines_.push_back({start, text.size() - start});
        return true;
    }
    return false;
}

bool TWordReader::hasLine(int index) const
{
    while (static_cast<std::size_t>(index) >= lines_.size())
        if (!splitNextLine())
            return false;
    return true;
}

int TWordReader::LineCount() const
{
    while (splitNextLine()) {
    }
    return static_cast<int>(lines_.size());
}

const std::vector<TWordReader::Span>& TWordReader::wordsOf(int index) const
{
    if (wordsLine_ != index) {
        words_.clear();
        const Span line = lines_[static_cast<std::size_t>(index)];
        forEachWord(textOf(line), line.begin,
                    [this](std::size_t begin, std::size_t length) { words_.push_back({begin, length}); });
        wordsLine_ = index;
    }
    return words_;
}

std::vector<TWordContainer> TWordReader::Lines() const
{
    std::vector<TWordContainer> lines;
    lines.reserve(static_cast<std::size_t>(LineCount()));
    for (const Span& line : lines_)
        lines.push_back({std::string(textOf(line)), SplitWords(textOf(line))});
    return lines;
}

bool TWordReader::AtEnd() const { return !hasLine(lineIndex_); }

int TWordReader::WordCount() const
{
    if (AtEnd())
        throw EInOutError("Line index out of bounds (" + std::to_string(lineIndex_ + 1) + ")");
    return static_cast<int>(wordsOf(lineIndex_).size());
}

std::string TWordReader::ReadLine()
{
    if (AtEnd())
        throw EInOutError("Line index out of bounds (" + std::to_string(lineIndex_ + 1) + ")");
    std::string raw(textOf(lines_[static_cast<std::size_t>(lineIndex_)]));
    ++lineIndex_;
    itemIndex_ = 0;
    return raw;
}

std::string TWordReader::positionMessage(std::string_view what) const
{
    return "Error on Line " + std::to_string(lineIndex_ + 1) + " Item " + std::to_string(itemIndex_) +
           "\r" + std::string(what);
}

std::string_view TWordReader::nextWord()
{
    if (AtEnd())  // ReadLine took the last line
        throw EInOutError(std::string(kIncompleteFile));
    if (itemIndex_ == static_cast<int>(wordsOf(lineIndex_).size())) {
        ++lineIndex_;
        itemIndex_ = 0;
    }
    if (AtEnd())
        throw EInOutError(std::string(kIncompleteFile));
    const std::vector<Span>& words = wordsOf(lineIndex_);
    if (words.empty()) {
        // A blank line inside the data: named as the first item of that line.
        itemIndex_ = 1;
        const std::string message = positionMessage(kLineWithoutValues);
        itemIndex_ = 0;
        throw EInOutError(message);
    }
    return textOf(words[static_cast<std::size_t>(itemIndex_++)]);
}

long double TWordReader::ReadFloat()
{
    const std::string_view word = nextWord();
    long double value = 0;
    if (ParseRealWith(word, '.', value) != ParseStatus::Ok)
        throw EInOutError(positionMessage(kRealExpected));
    return value;
}

std::int32_t TWordReader::ReadInteger()
{
    const std::string_view word = nextWord();
    long double value = 0;
    if (ParseReal(word, value) != ParseStatus::Ok || value != std::trunc(value) || value < kInt32Min ||
        value > kInt32Max)
        throw EInOutError(positionMessage(kIntegerExpected));
    return static_cast<std::int32_t>(value);
}

} // namespace dravik
