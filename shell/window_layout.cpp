/*
 * Places child windows by integer arithmetic in frame pixels. FitInside clamps one rectangle into
 * the frame. CascadeLayout steps a diagonal offset and passes each window through FitInside.
 * TileLayout cuts the frame into rows of equal height and returns nothing when a cell would fall
 * below the minimum.
 */
#include "shell/window_layout.h"

#include <algorithm>
#include <cmath>

namespace dravik {

TWindowRect FitInside(TWindowRect window, TWindowSize frame)
{
    // The size is clamped first so that the position range frame minus size stays non-negative.
    // For example, width 900 in an 800 frame becomes 800, and X then becomes 0.
    window.Width = std::clamp(window.Width, 0, std::max(0, frame.Width));
    window.Height = std::clamp(window.Height, 0, std::max(0, frame.Height));
    window.X = std::clamp(window.X, 0, frame.Width - window.Width);
    window.Y = std::clamp(window.Y, 0, frame.Height - window.Height);
    return window;
}

std::vector<TWindowRect> CascadeLayout(const std::vector<TWindowSize>& sizes, TWindowSize frame, int step,
                                       TWindowSize minimum)
{
    std::vector<TWindowRect> placed;
    // A step below 1 is raised to 1, so successive windows still move.
    const int usableStep = std::max(1, step);
    int offset = 0;
    for (const TWindowSize& size : sizes) {
        // A place that leaves no room for the smallest window starts over.
        if (offset > 0 && (offset + minimum.Width > frame.Width || offset + minimum.Height > frame.Height))
            offset = 0;
        TWindowRect window{offset, offset, std::max(size.Width, minimum.Width), std::max(size.Height, minimum.Height)};
        // For example, with a frame 800 wide, offset 300 and width 600, this gives min(600,
        // max(minimum, 500)) = 500.
        window.Width = std::min(window.Width, std::max(minimum.Width, frame.Width - offset));
        window.Height = std::min(window.Height, std::max(minimum.Height, frame.Height - offset));
        placed.push_back(FitInside(window, frame));
        offset += usableStep;
    }
    return placed;
}

std::vector<TWindowRect> TileLayout(int count, TWindowSize frame, TWindowSize minimum)
{
    std::vector<TWindowRect> placed;
    if (count <= 0)
        return placed;
    const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    // For example, 5 windows give 3 columns and 2 rows. The second row then holds 2 windows, each
    // half the frame wide.
    const int rows = (count + columns - 1) / columns;
    const int cellHeight = frame.Height / rows;
    if (cellHeight < minimum.Height || frame.Width / columns < minimum.Width)
        return placed;
    for (int row = 0; row < rows; ++row) {
        const int inRow = std::min(columns, count - row * columns);
        const int cellWidth = frame.Width / inRow;
        for (int column = 0; column < inRow; ++column)
            placed.push_back({column * cellWidth, row * cellHeight, cellWidth, cellHeight});
    }
    return placed;
}

} // namespace dravik
