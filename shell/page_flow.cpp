/*
 * Places a sequence of items of known height from top to bottom on pages of fixed body height. A
 * new page starts before an item that asks for a break, or when the item and any keep-with-next
 * chain starting at it would overflow the page. Each page records its items' indices and tops. A
 * table header is placed again above an item whose page does not yet hold that header.
 */
#include "shell/page_flow.h"

#include <cstddef>

namespace dravik {

namespace {

// Height of the items that must share a page with item `first`: the chain of
// keep-with-next items from it and the item after the chain.
double keptTogetherHeight(const std::vector<FlowItem>& items, std::size_t first)
{
    // Example: a heading of 10 that keeps with a line of 25, followed by a plain line, gives 35;
    // the loop stops after the first item without keepWithNext.
    double height = 0;
    for (std::size_t i = first; i < items.size(); ++i) {
        height += items[i].height;
        if (!items[i].keepWithNext)
            break;
    }
    return height;
}

bool pageHolds(const FlowPage& page, int item)
{
    for (const PlacedItem& placed : page.items)
        if (placed.item == item)
            return true;
    return false;
}

}  // namespace

std::vector<FlowPage> FlowOntoPages(const std::vector<FlowItem>& items, double pageHeight)
{
    std::vector<FlowPage> pages(1);
    double y = 0;
    const auto newPage = [&] {
        pages.emplace_back();
        y = 0;
    };
    for (std::size_t i = 0; i < items.size(); ++i) {
        const FlowItem& item = items[i];
        const bool pageEmpty = pages.back().items.empty();
        // A page that is still empty never breaks, so an item taller than a page stays on it.
        // Example: with a page of 100 and y at 70, a kept height of 35 gives 105, so the chain
        // moves.
        if (!pageEmpty && (item.pageBreakBefore || y + keptTogetherHeight(items, i) > pageHeight))
            newPage();
        const int header = item.repeatHeader;
        // The header index must be in range and not the item itself, and the header is added only
        // when this page does not yet hold it.
        if (header >= 0 && static_cast<std::size_t>(header) < items.size() && static_cast<std::size_t>(header) != i &&
            !pageHolds(pages.back(), header)) {
            pages.back().items.push_back({header, y, true});
            y += items[static_cast<std::size_t>(header)].height;
        }
        pages.back().items.push_back({static_cast<int>(i), y, false});
        y += item.height;
    }
    return pages;
}

}  // namespace dravik
