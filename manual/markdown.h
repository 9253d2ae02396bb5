// The small Markdown of the user's manual, turned into HTML when the program
// is built.
//
//   # Title                   the page's heading (one per page)
//   ## Section {#anchor}      a section, with the anchor links point at
//   ### Subsection {#anchor}  (without {#...} the anchor is made from the words)
//   text lines                a paragraph (lines joined until a blank line)
//   - item / 1. item          a list; an indented line continues the item
//   | a | b |                 a table; its second line |---|---| makes the first the header
//   ```                       a block shown as typed, until the next ```
//   > text                    a note set apart
//   {{name arguments}}        a line made by the program (the directive's handler)
//
// Inside text: `code`, **bold**, *italic*, [text](target). The characters
// & < > are written as entities; everything else (Greek letters, ≤, √) is
// written as UTF-8.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace dravik::manual {

struct THeading {
    int Level = 1;
    std::string Anchor;
    std::string Text;  // plain text
};

struct TMarkdownPage {
    std::string Html;  // the body
    std::string Title; // the text of the level-1 heading
    std::vector<THeading> Headings;
};

// Returns the HTML of a directive line "{{name arguments}}" (name and the
// rest, trimmed); throws std::runtime_error for a directive it does not know.
using TDirectiveHandler = std::function<std::string(const std::string& name, const std::string& arguments)>;

TMarkdownPage MarkdownToHtml(std::string_view markdown, const TDirectiveHandler& directives);

// Inline markup of one piece of text (escaping included).
std::string InlineToHtml(std::string_view text);
// & < > " as entities.
std::string EscapeHtml(std::string_view text);
// An anchor made from a heading's words: lower case, letters and digits, runs
// of anything else one "-" ("Sand (type 1)" reads "sand-type-1").
std::string AnchorFor(std::string_view text);

}  // namespace dravik::manual
