// Snapping a table editor to whole columns and rows while the user sizes it.
#include "components/grid_table.h"
#include "components/table_sizing.h"

#include <gtest/gtest.h>

namespace dravik {
namespace {

// A window with a 50 px fixed column, three 100 px columns and five 20 px
// rows. Around the columns: frame 10 + margins 2 x 5 + grid border 2 + fixed
// column 50 = 72 px; around the rows: frame 30 + margins 2 x 5 + border 2 +
// header 40 + buttons and comment 40 = 122 px; the buttons need a 210 px
// window; scroll bars are 15 px. Showing everything: 72 + 300 = 372 by
// 122 + 100 = 222.
TTableSizingInput smallTable()
{
    TTableSizingInput in;
    in.FixedWidth = 72;
    in.FixedHeight = 122;
    in.MinimumWidth = 210;
    in.ScrollBarWidth = 15;
    in.ScrollBarHeight = 15;
    in.ColumnWidths = {100, 100, 100};
    in.RowHeights = {20, 20, 20, 20, 20};
    in.ShownColumns = 3;
    in.ShownRows = 5;
    in.ProposedWidth = 372;
    in.ProposedHeight = 222;
    return in;
}

TEST(TableSizing, ExcessIsTheAreaOutsideTheProposedRectangle)
{
    struct Case {
        int pw, ph, w, h;
        std::int64_t excess;
    };
    const Case cases[] = {
        {400, 300, 400, 300, 0},           // the same size
        {400, 300, 350, 250, 0},           // inside
        {400, 200, 350, 250, 400 * 50},    // taller: PW x (H - PH)
        {300, 200, 350, 250, 350 * 250 - 300 * 200},  // larger both ways
        {300, 300, 350, 250, 300 * 50},    // wider: PH x (W - PW)
    };
    for (const Case& c : cases)
        EXPECT_EQ(SizingExcess(c.pw, c.ph, c.w, c.h), c.excess) << c.pw << 'x' << c.ph << " vs " << c.w << 'x' << c.h;
}

TEST(TableSizing, ProposingTheFullSizeKeepsEverythingShown)
{
    const TTableSizingResult r = SnapTableWindow(smallTable());
    EXPECT_FALSE(r.VerticalBar);
    EXPECT_FALSE(r.HorizontalBar);
    EXPECT_EQ(r.Width, 372);
    EXPECT_EQ(r.Height, 222);
    EXPECT_EQ(r.ShownColumns, 3);
    EXPECT_EQ(r.ShownRows, 5);
}

TEST(TableSizing, RightEdgeDraggedToHalfAColumnSnapsToWholeColumns)
{
    // Proposed 322 x 222. Excess of each candidate:
    //   no bars     372 x 222: 222 x 50             = 11100
    //   vertical    387 x 222 (rows stay): 222 x 65 = 14430
    //   horizontal  width 72 + 100 + 100 = 272 (a third column would pass
    //               322), height 222 + 15 = 237: 322 x 15 = 4830
    //   both        287 x 237: 322 x 15             = 4830 (tie: fewer bars win)
    TTableSizingInput in = smallTable();
    in.ProposedWidth = 322;
    in.RightEdge = true;
    const TTableSizingResult r = SnapTableWindow(in);
    EXPECT_TRUE(r.HorizontalBar);
    EXPECT_FALSE(r.VerticalBar);
    EXPECT_EQ(r.Width, 272);
    EXPECT_EQ(r.Height, 237);
    EXPECT_EQ(r.FirstColumn, 0);
    EXPECT_EQ(r.ShownColumns, 2);
    EXPECT_EQ(r.ShownRows, 5);
}

TEST(TableSizing, BottomEdgeDraggedUpShowsTheRowsThatFit)
{
    // Proposed 372 x 182. Candidates:
    //   no bars     372 x 222: 372 x 40                 = 14880
    //   vertical    387 wide; 122 + 3 x 20 = 182 high:  182 x 15 = 2730
    //   horizontal  372 x 237 (columns stay):           372 x 55 = 20460
    //   both        387 wide; 137 + 2 x 20 = 177 high:  182 x 15 = 2730 (tie)
    TTableSizingInput in = smallTable();
    in.ProposedHeight = 182;
    in.BottomEdge = true;
    const TTableSizingResult r = SnapTableWindow(in);
    EXPECT_TRUE(r.VerticalBar);
    EXPECT_FALSE(r.HorizontalBar);
    EXPECT_EQ(r.Width, 387);
    EXPECT_EQ(r.Height, 182);
    EXPECT_EQ(r.FirstRow, 0);
    EXPECT_EQ(r.ShownRows, 3);
    EXPECT_EQ(r.ShownColumns, 3);
}

TEST(TableSizing, RowsPastTheEndMoveTheFirstRowUp)
{
    // Scrolled to row 3 of 5, the user makes room for four rows:
    // 122 + 4 x 20 = 202. Rows 3 and 4 fit below; rows 2 and 1 are added above.
    TTableSizingInput in = smallTable();
    in.FirstRow = 3;
    in.ShownRows = 2;
    in.ProposedWidth = 387;
    in.ProposedHeight = 202;
    in.BottomEdge = true;
    const TTableSizingResult r = SnapTableWindow(in);
    EXPECT_TRUE(r.VerticalBar);
    EXPECT_EQ(r.FirstRow, 1);
    EXPECT_EQ(r.ShownRows, 4);
    EXPECT_EQ(r.Height, 202);
}

TEST(TableSizing, ButtonRowKeepsTheWindowWideEnough)
{
    // Proposed 100 wide: one column gives 172, below the 210 the buttons need,
    // so a second column is taken (272).
    TTableSizingInput in = smallTable();
    in.ProposedWidth = 100;
    in.RightEdge = true;
    const TTableSizingResult r = SnapTableWindow(in);
    EXPECT_TRUE(r.HorizontalBar);
    EXPECT_EQ(r.ShownColumns, 2);
    EXPECT_GE(r.Width, in.MinimumWidth);
}

TEST(TableSizing, GridWithoutDataColumnsCannotBeSized)
{
    TTableSizingInput in = smallTable();
    in.ColumnWidths.clear();
    try {
        SnapTableWindow(in);
        FAIL() << "expected an error";
    } catch (const EGridTableError& error) {
        EXPECT_STREQ(error.what(), "There must be at least 2 columns in grid");
    }
}

} // namespace
} // namespace dravik
