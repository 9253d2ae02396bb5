// What the help window reads of the manual: its contents file, the text of a
// page and the search over the pages.
#include "shell/manual_index.h"

#include <gtest/gtest.h>

namespace dravik {
namespace {

// The first line ends in CR LF and is still accepted. Each bad line is dropped on its own rather
// than failing the parse: one with no tabs, one with an empty level, one with a level that is not
// an integer, and one with an empty page.
TEST(ManualIndex, ContentsLinesWithoutThreeFieldsAreSkipped)
{
    const std::vector<TManualEntry> entries =
        ParseManualContents("1\tindex.html\tContents\r\n2\tmethods.html#sand\tSand\nbroken line\n\tx.html\tno level\n"
                            "x\ty.html\tbad level\n1\t\tno page\n");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].Level, 1);
    EXPECT_EQ(entries[0].Title, "Contents");
    // The anchor after "#" stays part of the target.
    EXPECT_EQ(entries[1].Target, "methods.html#sand");
    EXPECT_EQ(entries[1].Level, 2);
}

TEST(ManualIndex, PlainTextDropsTagsHeadAndStyleAndDecodesEntities)
{
    const std::string html = "<html><head><title>T</title><style>p { x: y; }</style></head>"
                             "<body><h1>Sand</h1><p>f &le; 2.1 tsf &amp; q&nbsp;=&nbsp;0.6&middot;N</p></body></html>";
    // Title and style text yield nothing, and tags become single spaces between words. The named
    // entities &le;, &amp; and &nbsp; are decoded, while &middot; is left exactly as written.
    EXPECT_EQ(PlainTextOfHtml(html), "Sand f \xE2\x89\xA4 2.1 tsf & q = 0.6&middot;N");
    EXPECT_EQ(TitleOfHtml(html), "T");
    EXPECT_EQ(TitleOfHtml("<p>none</p>"), "");
}

TEST(ManualIndex, SearchFindsPagesWithEveryWordTitlesFirst)
{
    TManualSearch search;
    search.AddPage("sand.html", "<title>Sand layer data</title><p>Friction angle of sand, blow counts.</p>");
    search.AddPage("clay.html", "<title>Clay layer data</title><p>Cohesion and alpha; sand above clay.</p>");
    search.AddPage("methods.html", "<title>Methods</title><p>The beta method for sand. Friction angle.</p>");

    // Matching ignores case, so "SAND" hits all three pages, and the page with the word in its
    // title ranks first.
    std::vector<TManualSearch::Hit> hits = search.Find("SAND");
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].Page, "sand.html");  // in its title

    // Each query word must appear on the page; clay.html has neither "friction" nor "angle".
    hits = search.Find("friction angle");
    ASSERT_EQ(hits.size(), 2u);
    for (const auto& hit : hits)
        EXPECT_NE(hit.Page, "clay.html");
    EXPECT_NE(hits[0].Snippet.find("Friction angle"), std::string::npos);

    // No page holds both words, so there are no hits.
    EXPECT_TRUE(search.Find("friction cohesion").empty());
    // A query of only spaces and punctuation gives no words and therefore no hits.
    EXPECT_TRUE(search.Find("  ,; ").empty());
}

TEST(ManualIndex, SnippetNeverCutsACharacterInTwo)
{
    TManualSearch search;
    std::string text;
    for (int i = 0; i < 40; ++i)
        text += "\xCF\x83v'\xE2\x89\xA4 ";  // "σv'≤ " of several bytes each
    // The target sits between 40 repeats of multi-byte text on each side, so a snippet cut at a
    // plain byte count around it would land inside a character.
    search.AddPage("p.html", "<p>" + text + "target " + text + "</p>");
    const std::vector<TManualSearch::Hit> hits = search.Find("target");
    ASSERT_EQ(hits.size(), 1u);
    const std::string& snippet = hits[0].Snippet;
    // Every lead byte has its continuation bytes.
    for (std::size_t i = 0; i < snippet.size();) {
        const auto c = static_cast<unsigned char>(snippet[i]);
        // Length from the lead byte: below 0x80 one byte, from 0xE0 three, otherwise two, which
        // covers the characters used here.
        const std::size_t length = c < 0x80 ? 1 : c >= 0xE0 ? 3 : 2;
        ASSERT_NE(c & 0xC0, 0x80) << "a continuation byte without its lead at " << i;
        ASSERT_LE(i + length, snippet.size());
        i += length;
    }
}

} // namespace
} // namespace dravik
