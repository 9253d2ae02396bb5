/*
 * Computes the window a table editor snaps to while the user drags an edge. SnapTableWindow builds
 * one candidate for each scroll-bar case. fitColumns and fitRows choose the whole columns and rows
 * a candidate shows when it has a bar, starting at the current first one, and SizingExcess scores
 * each candidate against the proposed rectangle. The candidate with the lowest score is returned,
 * together with its first and shown columns and rows.
 */
#include "components/table_sizing.h"

#include "components/grid_table.h"

#include <algorithm>
#include <array>

namespace dravik {

std::int64_t SizingExcess(int proposedWidth, int proposedHeight, int width, int height)
{
    const std::int64_t pw = proposedWidth;
    const std::int64_t ph = proposedHeight;
    const std::int64_t w = width;
    const std::int64_t h = height;
    // Measures how far the bounding rectangle of the window and the proposal reaches beyond the
    // proposal; a window inside the proposal scores 0. For a 400 x 300 proposal and a 380 x 320
    // window the score is 400 * 20 = 8000. The 64-bit products keep large sizes from overflowing.
    if (ph < h)
        return pw >= w ? pw * (h - ph) : w * h - pw * ph;
    return pw >= w ? 0 : ph * (w - pw);
}

namespace {

int sumOf(const std::vector<int>& sizes, int first, int count)
{
    int total = 0;
    // The loop stops at the end of sizes, so a count reaching past it adds nothing more.
    for (int i = first; i < first + count && i < static_cast<int>(sizes.size()); ++i)
        total += sizes[static_cast<std::size_t>(i)];
    return total;
}

// Columns of a candidate with a horizontal bar.
void fitColumns(const TTableSizingInput& in, int base, TTableSizingResult& c)
{
    const int columns = static_cast<int>(in.ColumnWidths.size());
    // Dragging only the top or bottom edge keeps the columns shown now, clamped into range, and
    // recomputes only the width.
    const bool onlyVertical = (in.TopEdge || in.BottomEdge) && !in.LeftEdge && !in.RightEdge;
    if (onlyVertical) {
        c.FirstColumn = std::clamp(in.FirstColumn, 0, columns - 1);
        c.ShownColumns = std::clamp(in.ShownColumns, 1, columns - c.FirstColumn);
        c.Width = base + sumOf(in.ColumnWidths, c.FirstColumn, c.ShownColumns);
        return;
    }
    int first = std::clamp(in.FirstColumn, 0, columns - 1);
    int width = base;
    int next = first;
    // To the right while the buttons need room or the next column fits.
    while (next < columns) {
        const int w = in.ColumnWidths[static_cast<std::size_t>(next)];
        // The first column is always taken, and further columns are taken past the proposed width
        // while the width is still below MinimumWidth. Example: three columns of 100, base 50,
        // proposal 280, first column 1. Column 1 gives 150 and column 2 gives 250, which ends the
        // columns. Adding column 0 would make 350, so the first column stays 1 and two columns are
        // shown.
        if (next > first && width >= in.MinimumWidth && width + w > in.ProposedWidth)
            break;
        width += w;
        ++next;
    }
    // Then to the left while they fit.
    while (first > 0 && width + in.ColumnWidths[static_cast<std::size_t>(first - 1)] <= in.ProposedWidth) {
        --first;
        width += in.ColumnWidths[static_cast<std::size_t>(first)];
    }
    c.FirstColumn = first;
    c.ShownColumns = next - first;
    c.Width = width;
}

// Rows of a candidate with a vertical bar.
void fitRows(const TTableSizingInput& in, int base, TTableSizingResult& c)
{
    const int rows = static_cast<int>(in.RowHeights.size());
    const bool onlyHorizontal = (in.LeftEdge || in.RightEdge) && !in.TopEdge && !in.BottomEdge;
    // With no data rows, only the fixed parts and any bar give the height.
    if (rows == 0) {
        c.FirstRow = 0;
        c.ShownRows = 0;
        c.Height = base;
        return;
    }
    if (onlyHorizontal) {
        c.FirstRow = std::clamp(in.FirstRow, 0, rows - 1);
        c.ShownRows = std::clamp(in.ShownRows, 1, rows - c.FirstRow);
        c.Height = base + sumOf(in.RowHeights, c.FirstRow, c.ShownRows);
        return;
    }
    int first = std::clamp(in.FirstRow, 0, rows - 1);
    // The current first row is always shown, even when it alone exceeds the proposed height. Rows
    // are added below it and then, at the end, above it.
    int count = 1;
    int height = base + in.RowHeights[static_cast<std::size_t>(first)];
    for (;;) {
        if (first + count < rows) {
            const int h = in.RowHeights[static_cast<std::size_t>(first + count)];
            if (height + h > in.ProposedHeight)
                break;
            height += h;
            ++count;
        } else if (first > 0) {
            // Past the last row: the first shown row moves up.
            const int h = in.RowHeights[static_cast<std::size_t>(first - 1)];
            if (height + h > in.ProposedHeight)
                break;
            height += h;
            --first;
            ++count;
        } else {
            break;
        }
    }
    c.FirstRow = first;
    c.ShownRows = count;
    c.Height = height;
}

} // namespace

TTableSizingResult SnapTableWindow(const TTableSizingInput& in)
{
    const int columns = static_cast<int>(in.ColumnWidths.size());
    // fitColumns clamps against columns - 1, so at least one data column is required.
    if (columns < 1)
        throw EGridTableError("There must be at least 2 columns in grid");
    const int rows = static_cast<int>(in.RowHeights.size());

    // Candidates in the order that wins ties: no bars, vertical, horizontal, both.
    const std::array<std::pair<bool, bool>, 4> cases{{{false, false}, {true, false}, {false, true}, {true, true}}};
    TTableSizingResult best;
    std::int64_t bestExcess = -1;
    for (const auto& [vertical, horizontal] : cases) {
        TTableSizingResult c;
        c.VerticalBar = vertical;
        c.HorizontalBar = horizontal;
        // A vertical bar takes width and a horizontal bar takes height, so each bar is charged to
        // the other axis's base.
        const int baseWidth = in.FixedWidth + (vertical ? in.ScrollBarWidth : 0);
        if (horizontal) {
            fitColumns(in, baseWidth, c);
        } else {
            c.FirstColumn = 0;
            c.ShownColumns = columns;
            c.Width = baseWidth + sumOf(in.ColumnWidths, 0, columns);
        }
        // MinimumWidth is applied after fitting, so every candidate still holds the buttons;
        // heights have no such floor.
        c.Width = std::max(c.Width, in.MinimumWidth);
        const int baseHeight = in.FixedHeight + (horizontal ? in.ScrollBarHeight : 0);
        if (vertical) {
            fitRows(in, baseHeight, c);
        } else {
            c.FirstRow = 0;
            c.ShownRows = rows;
            c.Height = baseHeight + sumOf(in.RowHeights, 0, rows);
        }
        const std::int64_t excess = SizingExcess(in.ProposedWidth, in.ProposedHeight, c.Width, c.Height);
        // The strict < keeps the earlier candidate on a tie, so fewer bars win in the order of
        // cases.
        if (bestExcess < 0 || excess < bestExcess) {
            best = c;
            bestExcess = excess;
        }
    }
    return best;
}

} // namespace dravik
