// Pagination of the calculation package: items of known heights flowed onto
// pages, headings kept with what follows, table headers repeated above the
// rows that continue on a new page. Each case is written as the pages it
// gives: items by index, "h2" for header 2 repeated, pages separated by "|".
#include "shell/page_flow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dravik {
namespace {

std::string layoutOf(const std::vector<FlowPage>& pages)
{
    std::string text;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        if (p > 0)
            text += " |";
        for (const PlacedItem& placed : pages[p].items)
            text += (placed.repeated ? " h" : " ") + std::to_string(placed.item);
    }
    return text;
}

FlowItem text(double height) { return {height, false, false, -1}; }
FlowItem heading(double height) { return {height, false, true, -1}; }
FlowItem breakThen(double height) { return {height, true, false, -1}; }
FlowItem header(double height) { return {height, false, true, -1}; }
FlowItem row(double height, int headerIndex) { return {height, false, false, headerIndex}; }

TEST(PageFlow, ItemsOntoPages)
{
    struct Case {
        const char* what;
        std::vector<FlowItem> items;
        double pageHeight;
        const char* pages;
    };
    const Case cases[] = {
        {"empty document: one empty page", {}, 100, ""},
        {"everything fits", {text(30), text(30), text(40)}, 100, " 0 1 2"},
        {"exactly full, then the next page", {text(50), text(50), text(1)}, 100, " 0 1 | 2"},
        {"forced page break", {text(10), breakThen(10), text(10)}, 100, " 0 | 1 2"},
        {"a break at the top of a page adds no empty page", {breakThen(10), text(10)}, 100, " 0 1"},
        {"heading moves with its first line", {text(80), heading(10), text(20)}, 100, " 0 | 1 2"},
        {"heading, table header and first row move together",
         {text(75), heading(10), header(10), row(10, 2), row(10, 2)}, 100, " 0 | 1 2 3 4"},
        {"rows continue under a repeated header",
         {heading(10), header(10), row(30, 1), row(30, 1), row(30, 1), row(30, 1)}, 100, " 0 1 2 3 | h1 4 5"},
        {"repeated on every page the table reaches",
         {header(20), row(40, 0), row(40, 0), row(40, 0), row(40, 0), row(40, 0)}, 100,
         " 0 1 2 | h0 3 4 | h0 5"},
        {"a picture taller than the page gets a page of its own", {text(10), text(150), text(10)}, 100,
         " 0 | 1 | 2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.pages, layoutOf(FlowOntoPages(c.items, c.pageHeight))) << c.what;
}

TEST(PageFlow, TopsFollowTheHeightsAndTheRepeatedHeader)
{
    // Header 15 high, rows of 40 on pages of 100: page 1 holds the header at 0
    // and rows at 15 and 55; page 2 the repeated header at 0 and a row at 15.
    const std::vector<FlowPage> pages = FlowOntoPages({header(15), row(40, 0), row(40, 0), row(40, 0)}, 100);
    ASSERT_EQ(2u, pages.size());
    ASSERT_EQ(3u, pages[0].items.size());
    EXPECT_DOUBLE_EQ(15, pages[0].items[1].top);
    EXPECT_DOUBLE_EQ(55, pages[0].items[2].top);
    ASSERT_EQ(2u, pages[1].items.size());
    EXPECT_TRUE(pages[1].items[0].repeated);
    EXPECT_DOUBLE_EQ(0, pages[1].items[0].top);
    EXPECT_DOUBLE_EQ(15, pages[1].items[1].top);
}

}  // namespace
}  // namespace dravik
