// Sizing a table editor by the user: the window the user proposes by
// dragging an edge is replaced by one that holds whole columns and rows.
//
// Four candidates are made, one per scroll-bar case (no bars, vertical bar
// only, horizontal bar only, both). A candidate without a horizontal bar
// shows every column, one without a vertical bar every row; with a bar it
// shows as many columns (rows) as fit into the proposed width (height),
// starting at the current first one. Each candidate's excess over the
// proposed rectangle is the area it covers outside it; the smallest excess
// wins, ties going to fewer bars in the order above.
//
// All sizes are pixels of the window (frame included). Plain arithmetic:
// the window supplies the measures and applies the result.
#pragma once

#include <cstdint>
#include <vector>

namespace dravik {

struct TTableSizingInput {
    int ProposedWidth = 0;
    int ProposedHeight = 0;
    // The edges being dragged.
    bool LeftEdge = false;
    bool RightEdge = false;
    bool TopEdge = false;
    bool BottomEdge = false;

    // Everything around the data columns of a row of the window: the frame
    // of the window, the margins and the grid's border and fixed column.
    int FixedWidth = 0;
    // Everything around the data rows: frame, margins, grid border, header
    // rows, and the buttons, comment and picture under the grid.
    int FixedHeight = 0;
    // The narrowest window that still holds the row of buttons.
    int MinimumWidth = 0;
    int ScrollBarWidth = 0;   // a vertical bar
    int ScrollBarHeight = 0;  // a horizontal bar

    std::vector<int> ColumnWidths;  // data columns, grid lines included
    std::vector<int> RowHeights;    // data rows, grid lines included

    int FirstColumn = 0;
    int ShownColumns = 0;
    int FirstRow = 0;
    int ShownRows = 0;
};

struct TTableSizingResult {
    int Width = 0;
    int Height = 0;
    int FirstColumn = 0;
    int ShownColumns = 0;
    int FirstRow = 0;
    int ShownRows = 0;
    bool VerticalBar = false;
    bool HorizontalBar = false;
};

// The area of a W x H window outside a proposed PW x PH rectangle placed at
// the same corner.
std::int64_t SizingExcess(int proposedWidth, int proposedHeight, int width, int height);

// The candidate with the smallest excess. A grid without data columns
// cannot be sized: EGridTableError "There must be at least 2 columns in grid".
TTableSizingResult SnapTableWindow(const TTableSizingInput& input);

} // namespace dravik
