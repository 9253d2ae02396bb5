// A block of values pasted into a table from a spreadsheet: cells separated
// by tabs, rows by line breaks, filled from one cell to the right and down.
//
// The paste is one operation on the table (an editor's undo can take it back
// as one step): every value goes through its column as if typed, so it is
// evaluated and checked against its limits; the paste stops at the first
// value that is refused, at a column chosen from a list or edited through a
// button, past the table's last column, or where the table can take no more
// rows, and keeps the cells filled before that point.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dravik {

class TGridTable;

// The cells of pasted text: rows at CR LF, LF or CR, cells at tabs. A line
// break at the very end closes the last row and adds no empty one.
std::vector<std::vector<std::string>> SplitPastedBlock(std::string_view text);

// True when the text holds a tab or a line break: a block of cells rather
// than a value for one cell.
bool IsPastedBlock(std::string_view text);

struct TPasteOutcome {
    int cellsStored = 0;
    int rowsAdded = 0;
    // Where the paste stopped (the table row and the visible column of the
    // value that did not go in) and why; -1 and empty when all went in.
    std::int32_t stopRow = -1;
    std::int32_t stopVisibleColumn = -1;
    std::string message;
    // Values kept with a word about their range, in the order pasted.
    std::vector<std::string> warnings;

    bool stopped() const { return stopRow >= 0; }
};

// Pastes `block` from row `firstRow` and visible column `firstVisibleColumn`
// on. Rows are added at the end (whole row groups, up to MaxRows) when the
// block reaches past the last row. The table is marked changed when a cell
// was stored or a row added.
TPasteOutcome PasteBlock(TGridTable& table, std::int32_t firstRow, std::int32_t firstVisibleColumn,
                         const std::vector<std::vector<std::string>>& block);

}  // namespace dravik
