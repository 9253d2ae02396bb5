// Pagination of a document that flows from page to page: headings, lines of
// text, table headers and rows, pictures, each an item of a known height.
// Plain arithmetic, shared by every output of the calculation package; the
// painter measures the items and paints them where this puts them.
//
// Rules, in the order they apply to each item:
//   - an item with `pageBreakBefore` starts a new page (unless the page is
//     still empty);
//   - an item with `keepWithNext` stays on the page of the item after it: a
//     heading with the first line of its text, a table header with the first
//     row; a chain of such items moves to a new page as a whole when the
//     chain and the first item after it do not fit;
//   - an item that does not fit below the items already placed starts a new
//     page;
//   - a table row that opens a page gets its table's header repeated above
//     it (`repeatHeader` names the header item);
//   - an item taller than a page gets a page of its own and runs past its
//     bottom: the painter sizes pictures and rows so that this does not
//     happen.
// Heights and tops are in one unit of the caller's choosing (device pixels).
#pragma once

#include <vector>

namespace dravik {

struct FlowItem {
    double height = 0;
    bool pageBreakBefore = false;
    bool keepWithNext = false;
    int repeatHeader = -1;  // index of the header item repeated when this item opens a page
};

struct PlacedItem {
    int item = 0;        // index into the items
    double top = 0;      // from the top of the page's body
    bool repeated = false;  // a table header repeated at the top of a page
};

struct FlowPage {
    std::vector<PlacedItem> items;
};

// Places the items on pages whose body is `pageHeight` high. There is always
// at least one page (an empty document has one empty page).
std::vector<FlowPage> FlowOntoPages(const std::vector<FlowItem>& items, double pageHeight);

}  // namespace dravik
