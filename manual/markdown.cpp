/*
 * Turns the manual's Markdown into an HTML body, a page title and a list of headings, in one pass
 * over the lines. MarkdownToHtml hands the text to a Converter. Its run loop looks at the line
 * under a shared cursor and picks a block reader: code fence, directive, heading, list, table,
 * note or paragraph. Each reader consumes its lines, moves the cursor on and appends to the page.
 * Block text goes through InlineToHtml, which handles code spans, bold, italic, links and
 * backslash escapes and passes everything else through EscapeHtml. A directive line is replaced by
 * whatever the caller's handler returns.
 */
#include "manual/markdown.h"

#include <cctype>
#include <stdexcept>

namespace dravik::manual {

namespace {

// Strips only spaces, tabs and carriage returns from both ends; other whitespace stays.
std::string trim(std::string_view text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && (text[begin] == ' ' || text[begin] == '\t' || text[begin] == '\r'))
        ++begin;
    while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t' || text[end - 1] == '\r'))
        --end;
    return std::string(text.substr(begin, end - begin));
}

bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

std::vector<std::string> splitLines(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    // The loop runs while start <= size, so text ending in a newline yields a final empty line,
    // and empty input yields one empty line.
    while (start <= text.size()) {
        const std::size_t end = text.find('\n', start);
        std::string line(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        // Drops a trailing carriage return so that CRLF text reads like LF text.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    return lines;
}

// "1. " at the start of a line: the length of the marker, 0 when none.
std::size_t orderedMarker(std::string_view line)
{
    std::size_t i = 0;
    while (i < line.size() && std::isdigit(static_cast<unsigned char>(line[i])))
        ++i;
    // Needs at least one digit, then a dot and a space: "12. x" gives 4, while "12." with no space
    // gives 0.
    if (i > 0 && i + 1 < line.size() && line[i] == '.' && line[i + 1] == ' ')
        return i + 2;
    return 0;
}

bool isTableLine(std::string_view line) { return startsWith(trim(line), "|"); }

std::vector<std::string> tableCells(std::string_view line)
{
    std::string row = trim(line);
    if (!row.empty() && row.front() == '|')
        row.erase(0, 1);
    if (!row.empty() && row.back() == '|')
        row.pop_back();
    std::vector<std::string> cells;
    std::string cell;
    bool code = false;
    for (std::size_t i = 0; i < row.size(); ++i) {
        const char c = row[i];
        // A backtick toggles a code state so that a bar inside `...` stays in the cell; the
        // backtick itself is kept for InlineToHtml.
        if (c == '`')
            code = !code;
        // An escaped bar becomes a literal bar in the cell, inside code or not.
        if (c == '\\' && i + 1 < row.size() && row[i + 1] == '|') {
            cell += '|';
            ++i;
            continue;
        }
        if (c == '|' && !code) {
            cells.push_back(trim(cell));
            cell.clear();
            continue;
        }
        cell += c;
    }
    // The last cell is pushed after the loop, so "| a | b |" gives two cells once the outer bars
    // are removed, and a row with no inner bar gives one.
    cells.push_back(trim(cell));
    return cells;
}

bool isSeparatorRow(std::string_view line)
{
    // A separator needs every cell non-empty and made only of '-' and ':', as in "|---|:--:|".
    for (const std::string& cell : tableCells(line)) {
        if (cell.empty())
            return false;
        for (char c : cell)
            if (c != '-' && c != ':')
                return false;
    }
    return true;
}

// Holds the lines and the cursor at_ that all block readers share; run relies on each reader
// moving at_ past the lines it consumed.
class Converter {
public:
    // Keeps only a reference to the handler, which must outlive the converter; MarkdownToHtml uses
    // one converter within a single call.
    Converter(const TDirectiveHandler& directives) : directives_(directives) {}

    TMarkdownPage run(std::string_view markdown)
    {
        lines_ = splitLines(markdown);
        while (at_ < lines_.size()) {
            const std::string& line = lines_[at_];
            const std::string stripped = trim(line);
            if (stripped.empty()) {
                ++at_;
            } else if (startsWith(stripped, "```")) {
                codeBlock();
            } else if (startsWith(stripped, "{{") && stripped.size() > 4 && stripped.substr(stripped.size() - 2) == "}}") {
                directive(stripped);
            } else if (line[0] == '#') {
                heading(line);
            } else if (startsWith(line, "- ") || orderedMarker(line) > 0) {
                list(orderedMarker(line) > 0);
            } else if (isTableLine(line)) {
                table();
            } else if (startsWith(line, "> ") || line == ">") {
                note();
            } else {
                paragraph();
            }
        }
        // page_ is moved out, so a Converter serves only one run.
        return std::move(page_);
    }

private:
    void heading(const std::string& line)
    {
        int level = 0;
        // Counts the leading # characters: "### A" gives level 3.
        while (level < static_cast<int>(line.size()) && line[static_cast<std::size_t>(level)] == '#')
            ++level;
        std::string text = trim(std::string_view(line).substr(static_cast<std::size_t>(level)));
        std::string anchor;
        const std::size_t open = text.rfind("{#");
        // An explicit anchor lies between the last "{#" and a closing brace at the very end: "Sand
        // {#sand-1}" gives anchor "sand-1" and text "Sand".
        if (open != std::string::npos && text.back() == '}') {
            anchor = text.substr(open + 2, text.size() - open - 3);
            text = trim(std::string_view(text).substr(0, open));
        }
        if (anchor.empty())
            anchor = AnchorFor(text);
        // Only the first level-1 heading sets the title; later ones are kept as plain headings.
        if (level == 1 && page_.Title.empty())
            page_.Title = text;
        page_.Headings.push_back({level, anchor, text});
        // Levels past 4 are written as h4 but keep their real level in Headings. The anchor is
        // written both as the id and as an empty named link.
        const std::string tag = "h" + std::to_string(std::min(level, 4));
        page_.Html += "<" + tag + " id=\"" + EscapeHtml(anchor) + "\"><a name=\"" + EscapeHtml(anchor) + "\"></a>"
                    + InlineToHtml(text) + "</" + tag + ">\n";
        ++at_;
    }

    void paragraph()
    {
        std::string text;
        while (at_ < lines_.size()) {
            const std::string& line = lines_[at_];
            const std::string stripped = trim(line);
            // Stops at any line that starts another block kind.
            if (stripped.empty() || line[0] == '#' || startsWith(stripped, "```") || startsWith(line, "- ")
                || orderedMarker(line) > 0 || isTableLine(line) || startsWith(stripped, "{{") || startsWith(line, ">"))
                break;
            // Lines are trimmed and joined with one space, so line breaks inside a paragraph do
            // not survive.
            text += (text.empty() ? "" : " ") + stripped;
            ++at_;
        }
        page_.Html += "<p>" + InlineToHtml(text) + "</p>\n";
    }

    void note()
    {
        std::string text;
        // Takes every following line that starts with '>', drops that character, trims the rest
        // and joins everything into one cell.
        while (at_ < lines_.size() && startsWith(lines_[at_], ">")) {
            text += (text.empty() ? "" : " ") + trim(std::string_view(lines_[at_]).substr(1));
            ++at_;
        }
        // A note becomes a one-cell, full-width table of class note.
        page_.Html += "<table class=\"note\" width=\"100%\"><tr><td>" + InlineToHtml(text) + "</td></tr></table>\n";
    }

    void list(bool ordered)
    {
        page_.Html += ordered ? "<ol>\n" : "<ul>\n";
        std::string item;
        // Writes the pending item only when it has text, so a bare "- " is dropped.
        auto flush = [&] {
            if (!item.empty())
                page_.Html += "<li>" + InlineToHtml(item) + "</li>\n";
            item.clear();
        };
        while (at_ < lines_.size()) {
            const std::string& line = lines_[at_];
            // Only markers of the list's own kind start items; a line with the other kind of
            // marker ends the list.
            const std::size_t marker = ordered ? orderedMarker(line) : (startsWith(line, "- ") ? 2 : 0);
            if (marker > 0) {
                flush();
                item = trim(std::string_view(line).substr(marker));
            } else if (!trim(line).empty() && (startsWith(line, "  ") || startsWith(line, "\t"))) {
                item += " " + trim(line);
            } else {
                break;
            }
            ++at_;
        }
        flush();
        page_.Html += ordered ? "</ol>\n" : "</ul>\n";
    }

    void table()
    {
        std::vector<std::vector<std::string>> rows;
        bool header = false;
        while (at_ < lines_.size() && isTableLine(lines_[at_])) {
            // Only the second line can act as the separator. It is dropped, and it turns the first
            // row into header cells; a separator-like line anywhere else stays a data row.
            if (rows.size() == 1 && isSeparatorRow(lines_[at_]))
                header = true;
            else
                rows.push_back(tableCells(lines_[at_]));
            ++at_;
        }
        page_.Html += "<table class=\"grid\" cellspacing=\"0\" cellpadding=\"4\" border=\"1\">\n";
        for (std::size_t r = 0; r < rows.size(); ++r) {
            // Each row keeps its own number of cells, with no padding to the width of the header.
            const char* cell = header && r == 0 ? "th" : "td";
            page_.Html += "<tr>";
            for (const std::string& text : rows[r])
                page_.Html += std::string("<") + cell + ">" + InlineToHtml(text) + "</" + cell + ">";
            page_.Html += "</tr>\n";
        }
        page_.Html += "</table>\n";
    }

    void codeBlock()
    {
        // Skips the opening fence; any text after ``` on that line is ignored.
        ++at_;
        std::string text;
        while (at_ < lines_.size() && !startsWith(trim(lines_[at_]), "```")) {
            // Code lines are escaped but not passed through InlineToHtml, and they keep their
            // leading spaces.
            text += EscapeHtml(lines_[at_]) + "\n";
            ++at_;
        }
        // If the text ends before a closing fence, at_ goes past lines_.size(), which still ends
        // the run loop.
        ++at_;  // the closing fence
        page_.Html += "<pre>" + text + "</pre>\n";
    }

    void directive(const std::string& line)
    {
        // Drops the braces and splits at the first space: "{{inputs A B}}" gives name "inputs" and
        // arguments "A B".
        const std::string inner = trim(std::string_view(line).substr(2, line.size() - 4));
        const std::size_t space = inner.find(' ');
        const std::string name = inner.substr(0, space);
        const std::string arguments = space == std::string::npos ? std::string() : trim(inner.substr(space + 1));
        // An empty handler throws at the first directive; the handler's output goes in as raw
        // HTML, unescaped.
        if (!directives_)
            throw std::runtime_error("no handler for the directive {{" + name + "}}");
        page_.Html += directives_(name, arguments);
        ++at_;
    }

    const TDirectiveHandler& directives_;
    std::vector<std::string> lines_;
    std::size_t at_ = 0;
    TMarkdownPage page_;
};

}  // namespace

// Single quotes pass unchanged, so the output suits text and double-quoted attributes.
std::string EscapeHtml(std::string_view text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string AnchorFor(std::string_view text)
{
    std::string anchor;
    for (char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            anchor += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        } else if (!anchor.empty() && anchor.back() != '-') {
            anchor += '-';
        }
    }
    // Trailing hyphens are cut: "Loads (ASD)" gives "loads-asd".
    while (!anchor.empty() && anchor.back() == '-')
        anchor.pop_back();
    return anchor;
}

std::string InlineToHtml(std::string_view text)
{
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        // A backtick with no closing partner falls through and is written as a plain character.
        if (c == '`') {
            const std::size_t end = text.find('`', i + 1);
            if (end != std::string_view::npos) {
                out += "<code>" + EscapeHtml(text.substr(i + 1, end - i - 1)) + "</code>";
                i = end + 1;
                continue;
            }
        }
        // Bold is tried before italic so that "**" is not read as two italics; the inner text is
        // converted recursively.
        if (c == '*' && i + 1 < text.size() && text[i + 1] == '*') {
            const std::size_t end = text.find("**", i + 2);
            if (end != std::string_view::npos) {
                out += "<b>" + InlineToHtml(text.substr(i + 2, end - i - 2)) + "</b>";
                i = end + 2;
                continue;
            }
        }
        // Italic needs a non-space after the star and a non-empty span, so "a * b" stays literal.
        if (c == '*' && i + 1 < text.size() && text[i + 1] != ' ') {
            const std::size_t end = text.find('*', i + 1);
            if (end != std::string_view::npos && end > i + 1) {
                out += "<i>" + InlineToHtml(text.substr(i + 1, end - i - 1)) + "</i>";
                i = end + 1;
                continue;
            }
        }
        // "[x](page.html#a)" gives <a href="page.html#a">x</a>. The target ends at the first ')'
        // and is escaped, not converted.
        if (c == '[') {
            const std::size_t close = text.find("](", i + 1);
            const std::size_t end = close == std::string_view::npos ? close : text.find(')', close + 2);
            if (end != std::string_view::npos) {
                out += "<a href=\"" + EscapeHtml(text.substr(close + 2, end - close - 2)) + "\">"
                     + InlineToHtml(text.substr(i + 1, close - i - 1)) + "</a>";
                i = end + 1;
                continue;
            }
        }
        if (c == '\\' && i + 1 < text.size() && std::string_view("*`[]\\|").find(text[i + 1]) != std::string_view::npos) {
            out += text[i + 1];
            i += 2;
            continue;
        }
        // Other characters are escaped one byte at a time, so UTF-8 sequences pass through whole.
        out += EscapeHtml(std::string_view(&text[i], 1));
        ++i;
    }
    return out;
}

TMarkdownPage MarkdownToHtml(std::string_view markdown, const TDirectiveHandler& directives)
{
    // A fresh Converter for each call, so calls share no state.
    return Converter(directives).run(markdown);
}

}  // namespace dravik::manual
