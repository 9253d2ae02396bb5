/*
 * Turns pasted spreadsheet text into table cells. SplitPastedBlock cuts the text into rows of
 * cells, and PasteBlock writes them through each column's SetAsString from one starting cell to
 * the right and down, adding row groups at the end when the block reaches past the last row. The
 * first refused value, list or button column, column past the last one, or row beyond MaxRows
 * stops the paste. Where and why it stopped is recorded in the returned TPasteOutcome, and the
 * cells stored before that point are kept. The helpers name columns and cells for the messages as
 * the grid shows them.
 */
#include "components/table_paste.h"

#include "components/grid_table.h"
#include "units/evaluator.h"

#include <algorithm>

namespace dravik {

namespace {

// A column as the user reads it in the grid's header: the words of its
// header lines, one blank between each.
std::string columnName(const TColumn& column)
{
    std::string name;
    for (std::int32_t h = 0; h < column.HeaderCount(); ++h) {
        const std::string line = column.GetHeader(h);
        std::size_t i = 0;
        // Each header line is cut at blanks and its words are joined with single blanks, so runs
        // of blanks and blanks at line ends disappear. For example, the lines "Depth at  " and "
        // Bottom" give "Depth at Bottom".
        while ((i = line.find_first_not_of(' ', i)) != std::string::npos) {
            // find returns npos for the last word of a line, and min clamps it to the line's
            // length so substr takes the rest of the line.
            const std::size_t end = std::min(line.find(' ', i), line.size());
            if (!name.empty())
                name += ' ';
            name += line.substr(i, end - i);
            i = end;
        }
    }
    return name;
}

// "row 3, "Depth at Bottom of each Layer"": rows counted from 1 as the grid
// numbers them (by row group).
std::string cellName(const TGridTable& table, std::int32_t row, const TColumn& column)
{
    // A RowGroup of zero or less counts as 1, which keeps the division defined. With groups of 2,
    // table row 5 gives 5 / 2 + 1 and is named "row 3".
    const std::int32_t group = table.RowGroup() > 0 ? table.RowGroup() : 1;
    return "row " + std::to_string(row / group + 1) + ", \"" + columnName(column) + "\"";
}

bool mayAddRows(const TGridTable& table)
{
    const std::int32_t max = table.MaxRows();
    // A MaxRows of zero or less means no limit. Otherwise a whole group must still fit: with a
    // maximum of 10, 9 rows and groups of 2, 11 > 10, so no group is added.
    return max <= 0 || table.RowCount() + table.RowGroup() <= max;
}

}  // namespace

std::vector<std::vector<std::string>> SplitPastedBlock(std::string_view text)
{
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> row;
    std::string cell;
    bool open = false;  // a row has begun
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\t') {
            row.push_back(std::move(cell));
            cell.clear();
            open = true;
        } else if (c == '\r' || c == '\n') {
            // CR LF is one break: the LF is skipped so it does not close a second, empty row.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            // An empty line still gives a row holding one empty cell.
            row.push_back(std::move(cell));
            cell.clear();
            rows.push_back(std::move(row));
            row.clear();
            open = false;
        } else {
            cell += c;
            open = true;
        }
    }
    // Text ending in a line break leaves open false, so no empty row follows. A trailing tab
    // leaves open true and adds an empty last cell: "a\tb\n" gives [["a","b"]], while "a\t" gives
    // [["a",""]].
    if (open) {
        row.push_back(std::move(cell));
        rows.push_back(std::move(row));
    }
    return rows;
}

bool IsPastedBlock(std::string_view text) { return text.find_first_of("\t\r\n") != std::string_view::npos; }

TPasteOutcome PasteBlock(TGridTable& table, std::int32_t firstRow, std::int32_t firstVisibleColumn,
                         const std::vector<std::vector<std::string>>& block)
{
    TPasteOutcome outcome;
    const auto stop = [&](std::int32_t row, std::int32_t column, std::string message) {
        outcome.stopRow = row;
        outcome.stopVisibleColumn = column;
        outcome.message = std::move(message);
    };
    // A break in the column loop leaves only that loop; this stopped() test is what ends the row
    // loop as well.
    for (std::size_t r = 0; r < block.size() && !outcome.stopped(); ++r) {
        const std::int32_t row = firstRow + static_cast<std::int32_t>(r);
        // Whole row groups are added until the row exists or mayAddRows refuses. rowsAdded counts
        // the rows each call actually added.
        while (row >= table.RowCount() && mayAddRows(table)) {
            const std::int32_t before = table.RowCount();
            table.AddRowGroup();
            outcome.rowsAdded += table.RowCount() - before;
        }
        if (row >= table.RowCount()) {
            stop(row, firstVisibleColumn,
                 "The table holds at most " + std::to_string(table.MaxRows()) +
                     " rows: the paste stopped there; the cells before it were filled.");
            break;
        }
        for (std::size_t c = 0; c < block[r].size(); ++c) {
            const std::int32_t visible = firstVisibleColumn + static_cast<std::int32_t>(c);
            if (visible >= table.VisibleColumnCount()) {
                stop(row, visible,
                     "The pasted rows are wider than the table: the paste stopped at its last column, "
                     "row " + std::to_string(row / (table.RowGroup() > 0 ? table.RowGroup() : 1) + 1) +
                         "; the cells before it were filled.");
                break;
            }
            TColumn& column = table.GetVisibleColumn(visible);
            if (column.UsesControls()) {
                stop(row, visible,
                     "The column \"" + columnName(column) +
                         "\" is chosen from its list or button, not typed: the paste stopped at " +
                         cellName(table, row, column) + "; the cells before it were filled.");
                break;
            }
            // SetAsString evaluates the text and checks it against the column's limits. Both error
            // types become the stop message, with the cell's name after a CR.
            try {
                column.SetAsString(row, block[r][c]);
            } catch (const EAssignError& error) {
                stop(row, visible, std::string(error.what()) + "\rThe paste stopped at " + cellName(table, row, column) +
                                       "; the cells before it were filled.");
                break;
            } catch (const EArithmeticError& error) {
                stop(row, visible, std::string(error.what()) + "\rThe paste stopped at " + cellName(table, row, column) +
                                       "; the cells before it were filled.");
                break;
            }
            ++outcome.cellsStored;
            // The warning is taken right after each stored cell, so each warning names the cell it
            // belongs to.
            if (std::string warning = table.TakeEntryWarning(); !warning.empty())
                outcome.warnings.push_back(cellName(table, row, column) + ": " + warning);
        }
    }
    // Rows added before a stop also mark the table changed, even when no cell was stored.
    if (outcome.cellsStored > 0 || outcome.rowsAdded > 0)
        table.SetChanged(true);
    return outcome;
}

}  // namespace dravik
