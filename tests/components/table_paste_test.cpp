// The cells of text pasted from a spreadsheet.
#include "components/table_paste.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dravik {
namespace {

using Block = std::vector<std::vector<std::string>>;

TEST(TablePaste, TextSplitsIntoRowsAtLineBreaksAndCellsAtTabs)
{
    // Each case pairs a pasted text with the cells the split should give and whether that text
    // counts as a block.
    struct Case {
        const char* why;
        const char* text;
        Block cells;
        // In these cases, true exactly where the expected cells number more than one: a lone value
        // or empty text is not a block.
        bool block;
    };
    const Case cases[] = {
        {"a spreadsheet column, CR LF", "10\r\n20\r\n30\r\n", {{"10"}, {"20"}, {"30"}}, true},
        {"two rows of two, LF, no line break at the end", "1\t2\n3\t4", {{"1", "2"}, {"3", "4"}}, true},
        {"a lone CR ends a row too", "1\r2\r", {{"1"}, {"2"}}, true},
        {"an empty cell between tabs stays a cell", "1\t\t3\n", {{"1", "", "3"}}, true},
        {"an empty line is a row of one empty cell", "1\n\n2\n", {{"1"}, {""}, {"2"}}, true},
        {"one value: not a block", "12.5", {{"12.5"}}, false},
        {"nothing", "", {}, false},
    };
    for (const Case& c : cases) {
        // The case's label is streamed after each failed check, so a failure names its case.
        EXPECT_EQ(c.cells, SplitPastedBlock(c.text)) << c.why;
        EXPECT_EQ(c.block, IsPastedBlock(c.text)) << c.why;
    }
}

}  // namespace
}  // namespace dravik
