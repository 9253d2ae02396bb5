// The Markdown of the manual's pages: each construct as HTML, the anchors of
// headings, the escaping of text and the directive lines.
#include "manual/markdown.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace dravik::manual {
namespace {

// Renders Markdown with a handler that writes each directive as an HTML comment of its name and
// arguments, "<!--name|args-->", so the parsed parts show in the output; only the HTML of the page
// is returned.
std::string body(const std::string& markdown)
{
    return MarkdownToHtml(markdown, [](const std::string& name, const std::string& args) {
               return "<!--" + name + "|" + args + "-->\n";
           }).Html;
}

TEST(Markdown, EachConstructBecomesItsHtml)
{
    struct Case {
        const char* what;
        const char* markdown;
        const char* html;
    };
    // Anchors come from a trailing {#name} or from the heading's words: "Base resistance, q" is
    // lowercased, loses its comma and joins its words with hyphens into "base-resistance-q". A bar
    // inside backticks stays in its cell instead of splitting it.
    const Case cases[] = {
        {"paragraph joins its lines", "one\ntwo\n\nthree", "<p>one two</p>\n<p>three</p>\n"},
        {"heading with its own anchor", "## Sand (type 1) {#sand}",
         "<h2 id=\"sand\"><a name=\"sand\"></a>Sand (type 1)</h2>\n"},
        {"heading with an anchor from its words", "### Base resistance, q",
         "<h3 id=\"base-resistance-q\"><a name=\"base-resistance-q\"></a>Base resistance, q</h3>\n"},
        {"list with a continued item", "- first\n  still first\n- second",
         "<ul>\n<li>first still first</li>\n<li>second</li>\n</ul>\n"},
        {"numbered list", "1. one\n2. two", "<ol>\n<li>one</li>\n<li>two</li>\n</ol>\n"},
        {"table with a header row and a bar in code", "| a | b |\n|---|---|\n| `x|y` | 2 |",
         "<table class=\"grid\" cellspacing=\"0\" cellpadding=\"4\" border=\"1\">\n<tr><th>a</th><th>b</th></tr>\n"
         "<tr><td><code>x|y</code></td><td>2</td></tr>\n</table>\n"},
        {"block shown as typed", "```\na < b\n  **c**\n```", "<pre>a &lt; b\n  **c**\n</pre>\n"},
        {"note", "> Careful:\n> two lines", "<table class=\"note\" width=\"100%\"><tr><td>Careful: two lines</td></tr></table>\n"},
        {"directive line", "{{layer-inputs 1}}", "<!--layer-inputs|1-->\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(body(c.markdown), c.html) << c.what;
}

TEST(Markdown, InlineMarkupAndEscaping)
{
    struct Case {
        const char* text;
        const char* html;
    };
    // A lone '*' between spaces stays as typed while '&' and '>' are escaped, a backslash makes
    // '*' literal, and non-ASCII text passes through unchanged.
    const Case cases[] = {
        {"**bold** and *italic*", "<b>bold</b> and <i>italic</i>"},
        {"`a<b`", "<code>a&lt;b</code>"},
        {"see [the page](methods.html#sand)", "see <a href=\"methods.html#sand\">the page</a>"},
        {"3 * 4 & 5 > 2", "3 * 4 &amp; 5 &gt; 2"},
        {"\\*not italic\\*", "*not italic*"},
        {"σv' ≤ 2.1 tsf", "σv' ≤ 2.1 tsf"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InlineToHtml(c.text), c.html) << c.text;
}

TEST(Markdown, TitleAndHeadingsAreCollected)
{
    // No handler is needed when there are no directives; the level-1 heading is both the Title and
    // the first of the three Headings.
    const TMarkdownPage page = MarkdownToHtml("# Sand layer data\n\n## Columns {#columns}\n\n## How it works", {});
    EXPECT_EQ(page.Title, "Sand layer data");
    ASSERT_EQ(page.Headings.size(), 3u);
    EXPECT_EQ(page.Headings[1].Anchor, "columns");
    // "How it works" has no {#...}, so its anchor is made from its words; its two '#' signs give
    // level 2.
    EXPECT_EQ(page.Headings[2].Anchor, "how-it-works");
    EXPECT_EQ(page.Headings[2].Level, 2);
}

TEST(Markdown, ADirectiveWithoutHandlerIsAnError)
{
    // With an empty handler, a directive line has nothing to render it and throws.
    EXPECT_THROW(MarkdownToHtml("{{contents}}", {}), std::runtime_error);
}

} // namespace
} // namespace dravik::manual
