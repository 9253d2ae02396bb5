// The geometry of the shaft elevation: the shaft and its bell as filled
// quadrilaterals in drawing coordinates, the soil layers beside them, the view
// rectangle fitted to a window without distorting the shaft, the mapping
// between drawing coordinates and pixels, the texts written on the view and
// the placement of the drawing on a printed page.
//
// Drawing coordinates are in the project's length unit (ft or m): x across,
// with the shaft axis at 0, and y downward from the top of the shaft. The
// shaft is drawn with a stick-up of 2 × the stem diameter above the ground, so
// the ground surface lies at y = stickUp and a depth d below ground at
// y = d + stickUp.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace dravik {

class TProgramData;

struct ElevationPoint {
    long double x = 0.0L;
    long double y = 0.0L;
};

// One filled quadrilateral: two corners at the top, two at the bottom.
struct ElevationShape {
    ElevationPoint topLeft;
    ElevationPoint topRight;
    ElevationPoint bottomLeft;
    ElevationPoint bottomRight;
};

// One soil layer as drawn: its soil-type code and its depths below ground.
struct ElevationLayer {
    int soilTypeCode = 0;
    long double topDepth = 0.0L;
    long double bottomDepth = 0.0L;
};

// What the elevation is drawn from.
struct ElevationInput {
    long double stemDiameter = 0.0L;  // D, the project's MinDiameter
    long double bellRatio = 0.0L;     // Bb / D
    long double bellAngleDeg = 0.0L;  // angle of the bell's side from vertical; 0 = straight
    long double shaftLength = 0.0L;   // 0 (below 0.0001): drawn to the bottom of the profile
    std::vector<int> soilTypeCodes;       // one per layer, top layer first
    std::vector<long double> bottomDepths;  // depth at the bottom of each layer
};

struct ElevationGeometry {
    long double stickUp = 0.0L;       // 2 × D: y of the ground surface
    long double drawnLength = 0.0L;   // shaft length as drawn (below ground)
    std::vector<ElevationShape> shapes;  // the shaft, then the bell when there is one
    std::vector<ElevationLayer> layers;
    // Depth at the bottom of the last layer (0 without layers).
    long double profileBottom() const { return layers.empty() ? 0.0L : layers.back().bottomDepth; }
};

// Shaft lengths below this are "not given": the shaft is drawn to the bottom
// of the profile.
inline constexpr long double kUnsetShaftLength = 0.0001L;

// The elevation of a shaft. Throws std::invalid_argument when the two layer
// lists differ in length.
ElevationGeometry BuildElevation(const ElevationInput& input);

// The input of the elevation of a project and its soil table (the project is
// only read).
ElevationInput ElevationInputOf(const TProgramData& project);

struct ElevationView {
    long double xmin = 0.0L;
    long double xmax = 0.0L;
    long double ymin = 0.0L;
    long double ymax = 0.0L;
};

// The smallest rectangle holding every corner of the shapes, its bottom
// lowered to the line at the bottom of the profile (its depth plus the
// stick-up) when that is deeper. Nothing without shapes.
std::optional<ElevationView> ElevationBounds(const ElevationGeometry& geometry);

// The bounds widened in x (a wide window) or in y (a tall one) so that a
// client of widthPx × heightPx shows the shaft in its true proportions.
// Nothing when the view is degenerate: an empty client, or bounds of no
// width or no height.
std::optional<ElevationView> FitElevationView(const ElevationView& bounds, int widthPx, int heightPx);

// Mapping of a fitted view onto a client of widthPx × heightPx.
class ElevationMapping {
public:
    ElevationMapping(const ElevationView& view, int widthPx, int heightPx)
        : view_(view), widthPx_(widthPx), heightPx_(heightPx) {}

    int pixelX(long double x) const;
    int pixelY(long double y) const;
    // y of the drawing under a pixel row (the reverse of pixelY).
    long double drawingY(int py) const;

    const ElevationView& view() const { return view_; }

private:
    ElevationView view_;
    int widthPx_;
    int heightPx_;
};

// Where a layer's label goes relative to the line at the layer's top.
enum class LabelPlacement {
    OnTopLine,         // its top on the line
    OneLineBelowTop,   // one text line lower
};

// Label of a layer on the screen: "depth= t - b; Sand" for the soils (sand,
// clay, gravelly sand, gravel), the bare name for shale and the rocks; empty
// for an unknown code.
std::string ScreenLayerLabel(const ElevationLayer& layer);
LabelPlacement ScreenLabelPlacement(int soilTypeCode);
// Label of a layer on the printed page: "depth= t - b; " and the soil name
// for every code ("Soft Rock" for weak rock).
std::string PrintLayerLabel(const ElevationLayer& layer);

// Window caption while the mouse is over the view: "  Depth: " and the y of
// the drawing under the cursor (the stick-up included) with one decimal and
// the program's decimal separator.
std::string DepthCaption(long double drawingY);

// Placement of the elevation on a printed page of widthPx × heightPx printer
// pixels: the frame inset by 10 % each way; the drawing from its top (y = 0)
// to the bottom of the profile or of the shaft, whichever is deeper, on 80 %
// of the page height; x on the same scale, the shaft axis at 70 % of the width.
class ElevationPageLayout {
public:
    ElevationPageLayout(const ElevationGeometry& geometry, int widthPx, int heightPx);

    int frameLeft() const { return frameLeft_; }
    int frameTop() const { return frameTop_; }
    int frameRight() const { return frameRight_; }
    int frameBottom() const { return frameBottom_; }
    // Left edge of the layer labels: 15 % of the page height.
    int labelLeft() const { return labelLeft_; }

    int pixelX(long double x) const;
    int pixelY(long double y) const;

private:
    int frameLeft_;
    int frameTop_;
    int frameRight_;
    int frameBottom_;
    int labelLeft_;
    int axisX_;
    long double pixelsPerUnit_;
};

}  // namespace dravik
