// Graphs saved to files without a window: PNG and BMP images and PDF pages,
// laid out as the plot window saves a bitmap, at any size and resolution.
//
// An image of 6 × 4 in at 72 PPI is 432 × 288 pixels, laid out as the window
// saves it (screen margins of 96 PPI, the 14-pixel window font, a layer column
// that holds its labels).
// Other resolutions scale every length by PPI / 72, so a 300 PPI image is the
// same picture drawn finer.
#pragma once

#include <string>

#include <QByteArray>
#include <QImage>
#include <QSize>

#include "components/graph_plot.h"
#include "components/plot_painter.h"
#include "components/replace_file.h"

namespace dravik {

struct GraphImageOptions {
    double widthIn = 6.0;
    double heightIn = 4.0;
    int ppi = 72;
};

// Limits of the options: at least 2 × 2 in and 10 PPI; at most 100 in and
// 2400 PPI, and 200 million pixels in all.
inline constexpr double kMinImageInches = 2.0;
inline constexpr double kMaxImageInches = 100.0;
inline constexpr int kMinImagePpi = 10;
inline constexpr int kMaxImagePpi = 2400;
inline constexpr double kMaxImagePixels = 2.0e8;

// The message for options outside the limits, or empty when they are usable.
std::string GraphImageOptionsError(const GraphImageOptions& options);

// Pixel size of an image: nearest(PPI × inches) each way.
QSize GraphImageSize(const GraphImageOptions& options);

// The paint state of an image or page of `sizePx` device pixels whose lengths
// are those of a saved window image scaled by `scale` (1 at 72 PPI). The
// legend box takes the corner of the plot where it covers the fewest curve
// points. Calls the plot's ResetListing, as a new window does.
PlotPaintState GraphFilePaintState(TGraphPlot& plot, QSize sizePx, double scale, PlotOutputMode mode);

// The graph as an image.
QImage RenderGraphImage(TGraphPlot& plot, const GraphImageOptions& options);

// The graph as an SVG document of `sizePx` pixels drawn with `state` (its
// curves are polylines), at `ppi` pixels per inch.
QByteArray RenderGraphSvg(const TGraphPlot& plot, const PlotPaintState& state, QSize sizePx, int ppi);

// A graph file made whole in memory, not yet written: its bytes, or why they
// could not be made (the message for the user).
struct GraphFileBytes {
    std::string path;
    std::string kind;  // "image", "SVG" or "PDF", as messages about the file name it
    QByteArray bytes;
    std::string failure;
};

// The graph as the file `path` names: .png, .bmp, .svg or .pdf (chosen by the
// file name's extension, in any letter case).
GraphFileBytes MakeGraphFile(TGraphPlot& plot, const std::string& path, const GraphImageOptions& options);

// Replaces the file at the made file's path with its bytes, all or nothing
// (a full disk leaves the previous file as it was). Empty on success, else the
// message; a file that could not be made is not written and gives its failure.
std::string WriteGraphFile(const GraphFileBytes& file, TLinkAtTarget link = TLinkAtTarget::ReplaceLinkedFile);

// Saves the graph as .png, .bmp, .svg or .pdf: the file made whole in memory,
// then written. Returns an empty string on success, else the message.
std::string SaveGraphFile(TGraphPlot& plot, const std::string& path, const GraphImageOptions& options,
                          TLinkAtTarget link = TLinkAtTarget::ReplaceLinkedFile);

// Encodes `image` as "PNG" or "BMP" and replaces the file at `path` with it,
// all or nothing. Empty on success, else the reason (the system's message).
std::string ReplaceWithImage(const QImage& image, const std::string& path, const char* format, TLinkAtTarget link);
// Replaces the file at `path` with `bytes`, all or nothing. Empty on success,
// else the system's message.
std::string ReplaceWithBytes(const QByteArray& bytes, const std::string& path, TLinkAtTarget link);

}  // namespace dravik
