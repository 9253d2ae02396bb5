// Where child windows go in the main window's frame: fitting one window in,
// cascading and tiling them.
#include "shell/window_layout.h"

#include <gtest/gtest.h>

namespace dravik {
namespace {

constexpr TWindowSize kFrame{800, 600};
constexpr TWindowSize kMinimum{320, 200};

bool inside(const TWindowRect& r, TWindowSize frame)
{
    return r.X >= 0 && r.Y >= 0 && r.Width >= 0 && r.Height >= 0 && r.X + r.Width <= frame.Width
           && r.Y + r.Height <= frame.Height;
}

TEST(WindowLayout, FitInsideMovesAWindowBackIntoTheFrameAndShrinksOnlyWhatIsTooLarge)
{
    struct Case {
        const char* what;
        TWindowRect window;
        TWindowRect fitted;
    };
    const Case cases[] = {
        {"already inside", {10, 20, 300, 200}, {10, 20, 300, 200}},
        {"off the right and bottom", {700, 550, 300, 200}, {500, 400, 300, 200}},
        {"off the left and top", {-50, -30, 300, 200}, {0, 0, 300, 200}},
        {"wider than the frame", {100, 100, 1200, 200}, {0, 100, 800, 200}},
        {"larger than the frame", {-10, -10, 2000, 1500}, {0, 0, 800, 600}},
    };
    for (const Case& c : cases) {
        const TWindowRect fitted = FitInside(c.window, kFrame);
        EXPECT_EQ(fitted, c.fitted) << c.what;
        EXPECT_TRUE(inside(fitted, kFrame)) << c.what;
    }
    // A frame with no room at all (minimized main window) gives an empty window at the origin.
    EXPECT_EQ(FitInside({30, 40, 300, 200}, {0, 0}), (TWindowRect{0, 0, 0, 0}));
}

TEST(WindowLayout, CascadeKeepsEachWindowAtLeastTheMinimumAndWhollyInsideTheFrame)
{
    // Tiny graphs (a legend strip) grow to the minimum; a large one is cut to
    // what fits from its place.
    const std::vector<TWindowSize> sizes{{120, 45}, {500, 400}, {1000, 900}, {320, 200}};
    const std::vector<TWindowRect> placed = CascadeLayout(sizes, kFrame, 30, kMinimum);
    ASSERT_EQ(placed.size(), sizes.size());
    EXPECT_EQ(placed[0], (TWindowRect{0, 0, 320, 200}));
    EXPECT_EQ(placed[1], (TWindowRect{30, 30, 500, 400}));
    EXPECT_EQ(placed[2], (TWindowRect{60, 60, 740, 540}));
    EXPECT_EQ(placed[3], (TWindowRect{90, 90, 320, 200}));
    for (const TWindowRect& r : placed) {
        EXPECT_GE(r.Width, kMinimum.Width);
        EXPECT_GE(r.Height, kMinimum.Height);
        EXPECT_TRUE(inside(r, kFrame));
    }
}

TEST(WindowLayout, CascadeStartsOverWhenTheNextStepLeavesNoRoomForTheMinimum)
{
    // A frame 400 high: steps of 100 leave room for a 200-high window twice.
    const std::vector<TWindowSize> sizes(4, TWindowSize{320, 200});
    const std::vector<TWindowRect> placed = CascadeLayout(sizes, {800, 400}, 100, kMinimum);
    ASSERT_EQ(placed.size(), 4u);
    EXPECT_EQ(placed[0].Y, 0);
    EXPECT_EQ(placed[1].Y, 100);
    EXPECT_EQ(placed[2].Y, 200);
    EXPECT_EQ(placed[3].Y, 0);
    for (const TWindowRect& r : placed)
        EXPECT_TRUE(inside(r, {800, 400}));
}

TEST(WindowLayout, TileSharesTheFrameWithoutOverlapOrGaps)
{
    struct Case {
        int count;
        int rows;
    };
    for (const Case c : {Case{1, 1}, Case{2, 1}, Case{3, 2}, Case{4, 2}, Case{5, 2}}) {
        const std::vector<TWindowRect> placed = TileLayout(c.count, kFrame, {100, 100});
        ASSERT_EQ(static_cast<int>(placed.size()), c.count) << c.count;
        long long area = 0;
        for (std::size_t i = 0; i < placed.size(); ++i) {
            EXPECT_TRUE(inside(placed[i], kFrame)) << c.count;
            EXPECT_EQ(placed[i].Height, kFrame.Height / c.rows) << c.count;
            area += static_cast<long long>(placed[i].Width) * placed[i].Height;
            for (std::size_t j = i + 1; j < placed.size(); ++j) {
                const TWindowRect& a = placed[i];
                const TWindowRect& b = placed[j];
                const bool apart = a.X + a.Width <= b.X || b.X + b.Width <= a.X || a.Y + a.Height <= b.Y
                                   || b.Y + b.Height <= a.Y;
                EXPECT_TRUE(apart) << c.count << " windows: " << i << " and " << j << " overlap";
            }
        }
        // Only the pixels of the integer division are left over.
        EXPECT_GE(area, static_cast<long long>(kFrame.Width - 3) * (kFrame.Height - 2)) << c.count;
    }
}

TEST(WindowLayout, TileGivesUpWhenTheCellsWouldBeSmallerThanTheMinimum)
{
    EXPECT_TRUE(TileLayout(0, kFrame, kMinimum).empty());
    // 9 windows: 3 x 3 cells of 266 x 200 are narrower than 320.
    EXPECT_TRUE(TileLayout(9, kFrame, kMinimum).empty());
    EXPECT_EQ(TileLayout(4, kFrame, kMinimum).size(), 4u);
}

} // namespace
} // namespace dravik
