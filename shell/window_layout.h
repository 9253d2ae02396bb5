// Where child windows go in the main window's frame: fitting a window wholly
// into the frame, cascading and tiling the open windows. Plain arithmetic on
// rectangles in the frame's pixels (origin at its top left), so that every
// rule is tested without windows.
#pragma once

#include <vector>

namespace dravik {

struct TWindowRect {
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
    bool operator==(const TWindowRect&) const = default;
};

struct TWindowSize {
    int Width = 0;
    int Height = 0;
    bool operator==(const TWindowSize&) const = default;
};

// The window moved (left and up first) so that it lies wholly inside the
// frame; a window larger than the frame is made as large as the frame.
TWindowRect FitInside(TWindowRect window, TWindowSize frame);

// Cascade: each window `step` pixels right of and below the one before, at
// its own size but at least `minimum` and at most what fits in the frame
// from its place; when the next place would leave less than `minimum`, the
// cascade starts again at the top left.
std::vector<TWindowRect> CascadeLayout(const std::vector<TWindowSize>& sizes, TWindowSize frame, int step,
                                       TWindowSize minimum);

// Tile: the frame cut into a grid of nearly square cells, as many columns as
// the square root of the count rounded up, the last row's windows sharing
// its width. Empty when the cells would be smaller than `minimum` (the caller
// cascades instead).
std::vector<TWindowRect> TileLayout(int count, TWindowSize frame, TWindowSize minimum);

} // namespace dravik
