/*
 * The arithmetic and text behind the elevation view. ElevationInputOf copies project values and
 * soil-table rows into an ElevationInput. BuildElevation turns that input into contiguous layers,
 * a stick-up and one or two four-cornered shapes. ElevationBounds and FitElevationView produce a
 * drawing rectangle matched to a screen area, while ElevationMapping and ElevationPageLayout
 * convert drawing units to pixels. The remaining functions turn soil codes and depths into labels
 * and the caption.
 */
#include "shell/side_view_geometry.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include "components/plot_layout.h"
#include "shell/program_data.h"
#include "shell/soil_tables.h"
#include "units/number_format.h"

namespace dravik {

namespace {

// The stick-up above the ground is drawn as two stem diameters.
constexpr long double kStickUpDiameters = 2.0L;
// π as the elevation has always used it for the bell angle.
constexpr long double kPiForAngles = 3.1416L;

// Share of a printed page left blank on each side of the frame, and the share
// of the page height the drawing's depth takes.
constexpr long double kPageMargin = 0.10L;
// The deepest drawn point sits at 80% of the page height below the frame top.
constexpr long double kPageDepthShare = 0.80L;
// The label offset is a share of the page height, not of its width.
constexpr long double kLabelLeftShareOfHeight = 0.15L;
// The shaft axis sits at 70% of the page width, which leaves the left side for labels.
constexpr long double kShaftAxisShareOfWidth = 0.70L;

ElevationShape shaftShape(long double diameter, long double bottomY)
{
    const long double half = diameter / 2.0L;
    // Drawing y is 0 at the top of the stick-up. The corners are listed top-left, top-right,
    // bottom-left, bottom-right.
    return {{-half, 0.0L}, {half, 0.0L}, {-half, bottomY}, {half, bottomY}};
}

// The bell under a stem of diameter D: a base of Bb = ratio × D at the shaft
// bottom, its sloping side rising over an overhang of h = D (ratio − 1) / 2 to
// meet the stem at a height h / tan(angle) above the base.
ElevationShape bellShape(long double diameter, long double ratio, long double angleDeg, long double bottomY)
{
    const long double base = ratio * diameter;
    const long double overhang = diameter * (ratio - 1.0L) / 2.0L;
    const long double angle = angleDeg * kPiForAngles / 180.0L;
    // For D 2, ratio 3 and angle 45: the base is 6, the overhang is 2, and cos/sin is about 1, so
    // the bell top lies about 2 units above bottomY.
    const long double topY = bottomY - overhang * std::cos(angle) / std::sin(angle);
    const long double half = diameter / 2.0L;
    return {{-half, topY}, {half, topY}, {-base / 2.0L, bottomY}, {base / 2.0L, bottomY}};
}

std::string soilName(int code, bool forPrint)
{
    switch (code) {
    case kSoilSand: return "Sand";
    case kSoilClay: return "Clay";
    case kSoilShale: return "Shale";
    case kSoilStrongRockEither: return "Strong Rock";
    case kSoilDecomposedRock: return "Decomposed Rock";
    // Weak rock is the only type named differently on paper and on screen.
    case kSoilWeakRock: return forPrint ? "Soft Rock" : "Weak Rock";
    case kSoilStrongRockBoth: return "Strong Rock";
    case kSoilGravellySand: return "Gravelly Sand";
    case kSoilGravel: return "Gravel";
    // Unknown codes give an empty name. The screen label is then dropped, while the print label
    // keeps its depth text with nothing after the separator.
    default: return {};
    }
}

bool isSoil(int code)
{
    // These four codes are soils. Every other code is treated as rock when labels are placed.
    return code == kSoilSand || code == kSoilClay || code == kSoilGravellySand || code == kSoilGravel;
}

std::string depthRange(const ElevationLayer& layer)
{
    return "depth= " + FormatGeneral15(layer.topDepth) + " - " + FormatGeneral15(layer.bottomDepth);
}

bool usable(long double v)
{
    // Rejects infinities and NaN.
    return std::isfinite(v);
}

}  // namespace

ElevationGeometry BuildElevation(const ElevationInput& input)
{
    // A mismatch throws invalid_argument, whose text the view shows before closing.
    if (input.soilTypeCodes.size() != input.bottomDepths.size())
        throw std::invalid_argument("Every soil layer needs a soil type and a bottom depth.");
    ElevationGeometry g;
    long double top = 0.0L;
    for (std::size_t i = 0; i < input.bottomDepths.size(); ++i) {
        // Layers are contiguous: the first top is 0, and each later top is the previous bottom.
        g.layers.push_back({input.soilTypeCodes[i], top, input.bottomDepths[i]});
        top = input.bottomDepths[i];
    }
    // The stick-up is two stem diameters, so a 3-unit stem gives 6.
    g.stickUp = kStickUpDiameters * input.stemDiameter;
    // A length below kUnsetShaftLength counts as unset, and the shaft is then drawn down to
    // profileBottom().
    g.drawnLength = input.shaftLength < kUnsetShaftLength ? g.profileBottom() : input.shaftLength;
    const long double bottomY = g.drawnLength + g.stickUp;
    g.shapes.push_back(shaftShape(input.stemDiameter, bottomY));
    // A bell shape is added only for a positive angle. An angle of 0 draws a straight shaft.
    if (input.bellAngleDeg > 0.0L)
        g.shapes.push_back(bellShape(input.stemDiameter, input.bellRatio, input.bellAngleDeg, bottomY));
    return g;
}

ElevationInput ElevationInputOf(const TProgramData& project)
{
    ElevationInput in;
    // The minimum diameter is the one drawn as the stem.
    in.stemDiameter = project.MinDiameter;
    in.bellRatio = project.BellRatio;
    in.bellAngleDeg = project.BellAngle;
    in.shaftLength = project.ShaftLength;
    const TGridTable& d = project.Tables().D();
    for (std::int32_t row = 0; row < d.RowCount(); ++row) {
        // One entry per soil-table row, soil type and bottom depth kept in step.
        in.soilTypeCodes.push_back(d.GetData(layer_col::kSoilType, row).GetAsInteger());
        in.bottomDepths.push_back(d.GetData(layer_col::kBottomDepth, row).GetAsFloat());
    }
    return in;
}

std::optional<ElevationView> ElevationBounds(const ElevationGeometry& geometry)
{
    if (geometry.shapes.empty())
        return std::nullopt;
    const ElevationPoint& first = geometry.shapes.front().topLeft;
    // Starts from a real corner, so no sentinel values are needed.
    ElevationView v{first.x, first.x, first.y, first.y};
    for (const ElevationShape& s : geometry.shapes) {
        for (const ElevationPoint& p : {s.topLeft, s.topRight, s.bottomLeft, s.bottomRight}) {
            v.xmin = std::min(v.xmin, p.x);
            v.xmax = std::max(v.xmax, p.x);
            v.ymin = std::min(v.ymin, p.y);
            v.ymax = std::max(v.ymax, p.y);
        }
    }
    // The layer lines are drawn at their depth plus the stick-up; the view
    // reaches down to the last of them.
    if (!geometry.layers.empty())
        v.ymax = std::max(v.ymax, geometry.profileBottom() + geometry.stickUp);
    return v;
}

std::optional<ElevationView> FitElevationView(const ElevationView& bounds, int widthPx, int heightPx)
{
    const long double xRange = bounds.xmax - bounds.xmin;
    const long double yRange = bounds.ymax - bounds.ymin;
    // Rejects empty pixel areas and flat or non-finite ranges. The negated comparisons also catch
    // NaN.
    if (widthPx <= 0 || heightPx <= 0 || !(xRange > 0.0L) || !(yRange > 0.0L) || !usable(xRange) ||
        !usable(yRange))
        return std::nullopt;
    // r compares the client's aspect with the drawing's: above 1 the client is
    // relatively wider, so x is widened; below 1 y is.
    const long double r = (static_cast<long double>(widthPx) / heightPx) / (xRange / yRange);
    if (!usable(r) || !(r > 0.0L))
        return std::nullopt;
    ElevationView v = bounds;
    if (r >= 1.0L) {
        // Scaling is about 0, the shaft axis, so a symmetric drawing stays centred. y bounds at 0
        // likewise stay at 0 when divided.
        v.xmin *= r;
        v.xmax *= r;
    } else {
        v.ymin /= r;
        v.ymax /= r;
    }
    // Checked again because the scaling can overflow or lose the order of the bounds.
    if (!(v.xmax > v.xmin) || !(v.ymax > v.ymin) || !usable(v.xmin) || !usable(v.xmax) || !usable(v.ymin) ||
        !usable(v.ymax))
        return std::nullopt;
    return v;
}

int ElevationMapping::pixelX(long double x) const
{
    // A linear map that sends xmin to 0 and xmax to widthPx.
    return plot::nearestInt(widthPx_ * (x - view_.xmin) / (view_.xmax - view_.xmin));
}

int ElevationMapping::pixelY(long double y) const
{
    return plot::nearestInt(heightPx_ * (y - view_.ymin) / (view_.ymax - view_.ymin));
}

long double ElevationMapping::drawingY(int py) const
{
    // The inverse of pixelY, without rounding.
    return view_.ymin + static_cast<long double>(py) * (view_.ymax - view_.ymin) / heightPx_;
}

std::string ScreenLayerLabel(const ElevationLayer& layer)
{
    const std::string name = soilName(layer.soilTypeCode, false);
    if (name.empty())
        return {};
    if (isSoil(layer.soilTypeCode))
        return depthRange(layer) + "; " + name;
    return name;
}

LabelPlacement ScreenLabelPlacement(int soilTypeCode)
{
    return isSoil(soilTypeCode) ? LabelPlacement::OneLineBelowTop : LabelPlacement::OnTopLine;
}

std::string PrintLayerLabel(const ElevationLayer& layer)
{
    return depthRange(layer) + "; " + soilName(layer.soilTypeCode, true);
}

std::string DepthCaption(long double drawingY)
{
    char buffer[64];
    // Fixed notation with one decimal, so 12.34 becomes 12.3.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(drawingY),
                                         std::chars_format::fixed, 1);
    // If to_chars fails, the caption shows 0.0.
    std::string number = ec == std::errc() ? std::string(buffer, end) : std::string("0.0");
    // The point is replaced with DecimalSeparator() for display.
    std::replace(number.begin(), number.end(), '.', DecimalSeparator());
    return "  Depth: " + number;
}

ElevationPageLayout::ElevationPageLayout(const ElevationGeometry& geometry, int widthPx, int heightPx)
{
    const long double w = widthPx;
    const long double h = heightPx;
    frameLeft_ = plot::nearestInt(w * kPageMargin);
    frameTop_ = plot::nearestInt(h * kPageMargin);
    frameRight_ = plot::nearestInt(w * (1.0L - kPageMargin));
    frameBottom_ = plot::nearestInt(h * (1.0L - kPageMargin));
    labelLeft_ = plot::nearestInt(h * kLabelLeftShareOfHeight);
    axisX_ = plot::nearestInt(w * kShaftAxisShareOfWidth);
    // The deeper of the profile and the shaft, plus the stick-up, fills 80% of the height. With a
    // height of 1000 and a deepest point of 50, that is 16 pixels per unit.
    const long double deepest = std::max(geometry.profileBottom(), geometry.drawnLength) + geometry.stickUp;
    // A zero or non-finite depth gives a scale of 0, which collapses every point onto the axis and
    // the frame top.
    pixelsPerUnit_ = deepest > 0.0L && usable(deepest) ? h * kPageDepthShare / deepest : 0.0L;
}

int ElevationPageLayout::pixelX(long double x) const
{
    // x is measured from the shaft axis, so negative x lands left of it.
    return axisX_ + plot::nearestInt(x * pixelsPerUnit_);
}

int ElevationPageLayout::pixelY(long double y) const
{
    // y is measured down from the frame top, so drawing y 0 lands on the top of the frame.
    return frameTop_ + plot::nearestInt(y * pixelsPerUnit_);
}

}  // namespace dravik
