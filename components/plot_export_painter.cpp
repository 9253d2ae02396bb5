/*
 * Renders a graph into a saved file. PNG and BMP are painted into a white QImage, SVG goes through
 * QSvgGenerator and PDF through QPdfWriter, and all of them use the same PaintGraphPlot call fed
 * by a PlotPaintState from GraphFilePaintState. That state lays out a window the size of the
 * image, scaled from a 96-PPI screen by ppi/72, and moves the legend to whichever plot corner
 * hides the fewest curve pixels. MakeGraphFile checks the options and produces bytes or a failure
 * message without touching the disk; WriteGraphFile then replaces the file's content, and
 * SaveGraphFile chains the two. Errors travel as strings, and an empty string means success.
 */
#include "components/plot_export_painter.h"

#include "components/png_image_painter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

#include <QBuffer>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

namespace dravik {

namespace {

using plot::PixelPoint;
using plot::PixelRect;

// A saved window image: its layout follows the screen of 96 PPI and the
// window font of 14 pixels; an image of 72 PPI is drawn at exactly that size.
constexpr double kReferenceImagePpi = 72.0;
// With scale = ppi/72, a 144-PPI image gets ppiX = 192 and a 28-pixel window font.
constexpr double kScreenPpi = 96.0;
constexpr double kWindowFontPx = 14.0;
// The legend list of the window: 15-pixel font, 16-pixel items.
constexpr double kLegendFontPx = 15.0;
constexpr double kLegendItemPx = 16.0;
// PNG images are compressed by the fastest zlib level (a "quality" of 80 in
// Qt's scale, where 100 is none and 0 the smallest file): a graph's file comes
// out some 15 % larger and is written in about half the time; the pixels are
// the same whatever the level.
constexpr int kPngQuality = 80;
// PDF pages are drawn at this resolution or the image's, whichever is finer.
constexpr int kMinPdfPpi = 300;
constexpr double kMetresPerInch = 0.0254;

// std::lround rounds halves away from zero; for example, 14 × 300/72 = 58.33 gives 58.
int scaled(double length, double scale)
{
    return static_cast<int>(std::lround(length * scale));
}

QString qs(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Pixels of the drawn curves: every point and the midpoint of every segment.
std::vector<PixelPoint> curvePixels(const TGraphPlot& plot, const plot::PlotMapping& mapping)
{
    std::vector<PixelPoint> pixels;
    for (const auto& curve : plot.Curves()) {
        if (!curve->Listed || !curve->Active)
            continue;
        for (std::size_t j = 0; j < curve->Points.size(); ++j) {
            const PixelPoint p = mapping.pixel(curve->Points[j]);
            pixels.push_back(p);
            // The midpoint lets a box that a segment crosses between two points still count that
            // segment; the halving is integer division.
            if (j > 0) {
                const PixelPoint q = mapping.pixel(curve->Points[j - 1]);
                pixels.push_back({(p.x + q.x) / 2, (p.y + q.y) / 2});
            }
        }
    }
    return pixels;
}

int pixelsInside(const PixelRect& r, const std::vector<PixelPoint>& pixels)
{
    // Duplicate pixels count once for each time they occur.
    return static_cast<int>(std::count_if(pixels.begin(), pixels.end(),
                                          [&r](const PixelPoint& p) { return r.contains(p.x, p.y); }));
}

// Places the on-screen legend of a window the size of the image: first where
// the window puts it (bottom-right of the plot), else the plot corner whose
// legend box covers the fewest curve pixels; the box stays inside the plot
// rectangle when it fits there.
void placeLegend(const TGraphPlot& plot, PlotPaintState& state, double scale)
{
    // Each entry is measured with " *" appended, so the list is wide enough for that suffix.
    const QFontMetrics listFont(PlotFont(scaled(kLegendFontPx, scale), false));
    int widestEntry = 0;
    for (const TLegendEntry& e : state.legend)
        widestEntry = std::max(widestEntry, listFont.horizontalAdvance(qs(e.text + " *")));
    const plot::LegendListSize list = plot::legendListSize(
        static_cast<int>(state.legend.size()), scaled(kLegendItemPx, scale), widestEntry, state.ppiX);

    // Only entries whose curve is Active add to the box's count and width.
    const QFontMetrics boxFont(PlotFont(plot::scaledFontHeight(state.canvasFontHeightPx, plot.SizeFont), false));
    int widestBoxText = 0;
    int activeEntries = 0;
    for (const TLegendEntry& e : state.legend) {
        if (!plot.GetCurve(e.curveIndex).Active)
            continue;
        ++activeEntries;
        widestBoxText = std::max(widestBoxText, boxFont.horizontalAdvance(qs(e.text)));
    }

    const PixelRect& r = state.frame.plot;
    const PixelPoint preferred = plot::defaultLegendPosition(r, state.client, list);
    // The candidates are: the preferred place; the same row at the plot's left; the same column at
    // the plot's top; and the top-left corner.
    const std::array<PixelPoint, 4> candidates{{
        preferred,
        {r.left, preferred.y},
        {preferred.x, r.top},
        {r.left, r.top},
    }};
    const std::vector<PixelPoint> pixels = curvePixels(plot, plot::PlotMapping(state.range, r, plot.XOnTop));
    plot::LegendBoxInput in;
    in.plot = r;
    in.windowWidth = state.windowWidth;
    in.windowHeight = state.windowHeight;
    in.entries = activeEntries;
    in.widestTextPx = widestBoxText;
    in.textHeightPx = boxFont.height();
    in.ppiX = state.ppiX;
    in.ppiY = state.ppiY;
    int fewest = std::numeric_limits<int>::max();
    for (PixelPoint candidate : candidates) {
        in.screenLegend = candidate;
        // The box is laid out from the legend's relative place and may come
        // out longer than the list; pull it back inside the plot rectangle.
        const PixelRect box = plot::legendBoxLayout(in).box;
        // The legend place is relative, scaled by windowHeight/plot height. Example: plot top 50
        // and bottom 450, box height 120, window height 600. Then top = max(50, 330) = 330 and y =
        // 280 × 600 / 400 = 420. The long long keeps the product from overflowing, and the height
        // test avoids dividing by zero.
        if (box.bottom > r.bottom && r.height() > 0) {
            const int top = std::max(r.top, r.bottom - box.height());
            candidate.y = static_cast<int>(static_cast<long long>(top - r.top) * in.windowHeight / r.height());
        }
        if (box.right > r.right && r.width() > 0) {
            const int left = std::max(r.left, r.right - box.width());
            candidate.x = static_cast<int>(static_cast<long long>(left - r.left) * in.windowWidth / r.width());
        }
        // The box is laid out again from the adjusted place, because the clipping changed the
        // candidate.
        in.screenLegend = candidate;
        const int covered = pixelsInside(plot::legendBoxLayout(in).box, pixels);
        // The comparison is strict, so an earlier candidate wins ties and the preferred place is
        // kept unless another covers fewer pixels. Starting at the int maximum means the first
        // candidate is always stored.
        if (covered < fewest) {
            fewest = covered;
            state.screenLegend = candidate;
        }
    }
}

}  // namespace

// The checks are written as negated ranges, so a NaN size fails them. The pixel product is
// computed in double: 10 × 8 in at 600 PPI gives 6000 × 4800 = 28.8 million.
std::string GraphImageOptionsError(const GraphImageOptions& o)
{
    if (!(o.widthIn >= kMinImageInches && o.heightIn >= kMinImageInches))
        return "The width and the height must be at least 2 in.";
    if (!(o.widthIn <= kMaxImageInches && o.heightIn <= kMaxImageInches))
        return "The width and the height must be at most 100 in.";
    if (o.ppi < kMinImagePpi || o.ppi > kMaxImagePpi)
        return "The resolution must be 10 to 2400 pixels per inch.";
    if (o.widthIn * o.ppi * o.heightIn * o.ppi > kMaxImagePixels)
        return "The image would be larger than 200 million pixels.";
    return {};
}

QSize GraphImageSize(const GraphImageOptions& options)
{
    // Example: 7.5 in at 96 PPI gives 720 pixels.
    return {plot::nearestInt(static_cast<long double>(options.ppi) * options.widthIn),
            plot::nearestInt(static_cast<long double>(options.ppi) * options.heightIn)};
}

PlotPaintState GraphFilePaintState(TGraphPlot& plot, QSize sizePx, double scale, PlotOutputMode mode)
{
    PlotPaintState state;
    state.client = {0, 0, sizePx.width(), sizePx.height()};
    // The screen PPI and window font are scaled together, so the layout keeps its proportions at
    // any resolution.
    state.ppiX = state.ppiY = scaled(kScreenPpi, scale);
    state.canvasFontHeightPx = scaled(kWindowFontPx, scale);
    state.mode = mode;
    state.range = plot::curveSetRange(plot.Curves());

    plot::LayoutInput in;
    in.client = state.client;
    in.ppiX = state.ppiX;
    in.ppiY = state.ppiY;
    in.fontHeightPx = plot::scaledFontHeight(state.canvasFontHeightPx, plot.SizeFont);
    in.xOnTop = plot.XOnTop;
    in.hasTitle = !plot.Title.empty();
    in.titleAtTop = plot.TitleAtTop;
    in.showLayers = plot.ShowLayers;
    in.layerLabelWidthPx = LayerLabelWidthPx(plot, state.canvasFontHeightPx);
    state.frame = plot::bitmapLayout(in);

    // The listing is reset before the legend entries are read. placeLegend also needs the frame
    // and window size set above.
    plot.ResetListing();
    state.legend = plot.LegendEntries();
    state.windowWidth = sizePx.width();
    state.windowHeight = sizePx.height();
    placeLegend(plot, state, scale);
    return state;
}

QImage RenderGraphImage(TGraphPlot& plot, const GraphImageOptions& options)
{
    const QSize size = GraphImageSize(options);
    QImage image(size, QImage::Format_RGB32);
    // Example: 300 PPI gives 300 / 0.0254 = 11811 dots per metre.
    const int dotsPerMetre = static_cast<int>(std::lround(options.ppi / kMetresPerInch));
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    // The new QImage's pixels are undefined; the painter only draws on top of this white
    // background.
    image.fill(Qt::white);
    const PlotPaintState state =
        GraphFilePaintState(plot, size, options.ppi / kReferenceImagePpi, PlotOutputMode::Bitmap);
    QPainter painter(&image);
    PaintGraphPlot(painter, plot, state);
    painter.end();
    return image;
}

std::string ReplaceWithBytes(const QByteArray& bytes, const std::string& path, TLinkAtTarget link)
{
    const std::string_view content(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    // A failure from ReplaceFileContent is reported as its errno text; success returns an empty
    // string.
    if (const auto failed = ReplaceFileContent(path, content, link))
        return std::strerror(failed->ErrorNumber);
    return {};
}

namespace {

// `image` encoded as "PNG" or "BMP"; empty when it cannot be encoded.
QByteArray EncodedImage(const QImage& image, const char* format)
{
    const bool png = std::strcmp(format, "PNG") == 0;
    // The program's graphs are opaque: they take the quick PNG encoding.
    if (png) {
        // An empty result from the quick encoder falls back to Qt's writer below.
        if (QByteArray bytes = EncodeOpaquePng(image); !bytes.isEmpty())
            return bytes;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A quality of -1 lets Qt use its default for BMP.
    if (image.isNull() || !image.save(&buffer, format, png ? kPngQuality : -1))
        return {};
    return bytes;
}

}  // namespace

std::string ReplaceWithImage(const QImage& image, const std::string& path, const char* format, TLinkAtTarget link)
{
    const QByteArray bytes = EncodedImage(image, format);
    // An empty encoding is reported here and nothing is written.
    if (bytes.isEmpty())
        return "the image could not be encoded";
    return ReplaceWithBytes(bytes, path, link);
}

QByteArray RenderGraphSvg(const TGraphPlot& plot, const PlotPaintState& state, QSize sizePx, int ppi)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(sizePx);
    // The view box equals the pixel size, so one SVG unit is one pixel of the layout.
    svg.setViewBox(QRect(QPoint(0, 0), sizePx));
    svg.setResolution(ppi);
    svg.setTitle(qs(plot.Caption));
    svg.setDescription(QStringLiteral("Dravik 2012"));
    QPainter painter;
    // An empty result is what MakeGraphFile treats as failure.
    if (!painter.begin(&svg))
        return {};
    PaintGraphPlot(painter, plot, state);
    painter.end();
    return bytes;
}

GraphFileBytes MakeGraphFile(TGraphPlot& plot, const std::string& path, const GraphImageOptions& options)
{
    // The kind "image" covers PNG and BMP and appears in WriteGraphFile's messages.
    GraphFileBytes file{path, "image", {}, {}};
    if (std::string why = GraphImageOptionsError(options); !why.empty()) {
        file.failure = std::move(why);
        return file;
    }
    const QString fileName = qs(path);
    // The suffix is lower-cased, so "Graph.PNG" is saved as PNG; a path without a suffix falls
    // through to the final error.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == "png" || suffix == "bmp") {
        // The image is drawn at the checked size and then encoded; nothing is written here.
        file.bytes = EncodedImage(RenderGraphImage(plot, options), suffix == "png" ? "PNG" : "BMP");
        if (file.bytes.isEmpty())
            file.failure = "Cannot write the image file " + path + ": the image could not be encoded.";
        return file;
    }
    if (suffix == "svg") {
        file.kind = "SVG";
        const QSize size = GraphImageSize(options);
        const PlotPaintState state =
            GraphFilePaintState(plot, size, options.ppi / kReferenceImagePpi, PlotOutputMode::Bitmap);
        file.bytes = RenderGraphSvg(plot, state, size, options.ppi);
        if (file.bytes.isEmpty())
            file.failure = "Cannot write the SVG file " + path + ".";
        return file;
    }
    if (suffix == "pdf") {
        file.kind = "PDF";
        // Example: a 150-PPI request is drawn at 300 PPI with scale 300/72. A 600-PPI request
        // keeps 600.
        const int ppi = std::max(options.ppi, kMinPdfPpi);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        {
            QPdfWriter writer(&buffer);
            writer.setResolution(ppi);
            writer.setPageLayout(QPageLayout(QPageSize(QSizeF(options.widthIn, options.heightIn), QPageSize::Inch),
                                             QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
            writer.setTitle(qs(plot.Caption));
            writer.setCreator(QStringLiteral("Dravik 2012"));
            QPainter painter;
            bool painted = painter.begin(&writer);
            if (painted) {
                // The writer's size is in device pixels: an 8 in page at 300 PPI is 2400 wide.
                const QSize size(writer.width(), writer.height());
                const PlotPaintState state =
                    GraphFilePaintState(plot, size, ppi / kReferenceImagePpi, PlotOutputMode::Print);
                PaintGraphPlot(painter, plot, state);
                painted = painter.end();
            }
            if (!painted)
                file.failure = "Cannot write the PDF file " + path + ".";
        }
        // Bytes are kept only when painting began and ended, so a failed PDF leaves them empty.
        if (file.failure.empty())
            file.bytes = bytes;
        return file;
    }
    file.failure = "The image file must end in .png, .bmp, .svg or .pdf: " + path;
    return file;
}

std::string WriteGraphFile(const GraphFileBytes& file, TLinkAtTarget link)
{
    // A failure from MakeGraphFile is passed on unchanged, and no file is touched.
    if (!file.failure.empty())
        return file.failure;
    if (std::string why = ReplaceWithBytes(file.bytes, file.path, link); !why.empty())
        return "Cannot write the " + file.kind + " file " + file.path + ": " + why + ".";
    return {};
}

std::string SaveGraphFile(TGraphPlot& plot, const std::string& path, const GraphImageOptions& options,
                          TLinkAtTarget link)
{
    // Making the bytes and writing them are separate steps, so each can also be called alone.
    return WriteGraphFile(MakeGraphFile(plot, path, options), link);
}

}  // namespace dravik
