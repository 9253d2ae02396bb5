// Pixels of painted graphs: the frame, curves in their palette colours, the
// layer column, the legend box of saved images, and the files written.
//
// The canvas of most cases: 400 × 300 px at 96 PPI, plot rectangle 50 … 350 ×
// 40 … 260 (300 × 220 px), X 0 … 100 and Y 0 … 50 with the X axis on top.
// Grid lines: X ticks (n = 300 div 84 = 3, major 20) at x = 110, 170, 230,
// 290; Y ticks (n = 220 div 84 = 2, major 20) at y = 128 and 216. The cases
// read pixels away from those lines.
#include "components/plot_export_painter.h"
#include "components/plot_painter.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QFile>
#include <QImage>
#include <QPainter>

#include <filesystem>
#include <string>
#include <vector>

namespace dravik {
namespace {

namespace fs = std::filesystem;

const QColor kBlack(0, 0, 0);
const QColor kWhite(255, 255, 255);

PlotPaintState caseState(PlotOutputMode mode = PlotOutputMode::Screen)
{
    PlotPaintState state;
    state.client = {0, 0, 400, 300};
    state.frame.plot = {50, 40, 350, 260};
    state.range = {{0.0L, 100.0L}, {0.0L, 50.0L}};
    state.mode = mode;
    state.windowWidth = 400;
    state.windowHeight = 300;
    return state;
}

// Curve i runs level at depth 5 + 20 i from X = 10 to 90: pixel row
// 40 + (5 + 20 i) × 220 / 50, from x = 80 to 320.
void addLevelCurves(TGraphPlot& plot, int curves)
{
    plot.SetCurveCount(curves);
    plot.SetPointCount(2);
    for (int i = 0; i < curves; ++i) {
        plot.GetPoint(i, 0) = {10.0L, 5.0L + 20.0L * i};
        plot.GetPoint(i, 1) = {90.0L, 5.0L + 20.0L * i};
    }
    plot.Markers = 0;
}

QImage paint(const TGraphPlot& plot, const PlotPaintState& state)
{
    QImage image(state.client.width(), state.client.height(), QImage::Format_RGB32);
    image.fill(Qt::gray);  // the painting must cover it
    QPainter painter(&image);
    PaintGraphPlot(painter, plot, state);
    painter.end();
    return image;
}

QColor at(const QImage& image, int x, int y)
{
    return image.pixelColor(x, y);
}

std::string describe(const QColor& c)
{
    return "(" + std::to_string(c.red()) + ", " + std::to_string(c.green()) + ", " + std::to_string(c.blue()) + ")";
}

bool hasColourIn(const QImage& image, const QRect& area, const QColor& colour)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixelColor(x, y) == colour)
                return true;
    return false;
}

TEST(PlotPainter, FrameOnThePlotRectangleAndWhiteBackground)
{
    TGraphPlot plot;
    addLevelCurves(plot, 1);
    const QImage image = paint(plot, caseState());
    struct Probe {
        const char* where;
        int x, y;
        QColor colour;
    };
    const std::vector<Probe> probes{
        {"left edge", 50, 100, kBlack},  {"right edge", 350, 100, kBlack}, {"top edge", 200, 40, kBlack},
        {"bottom edge", 200, 260, kBlack}, {"corner", 350, 260, kBlack},   {"inside", 200, 100, kWhite},
        {"right of the plot", 380, 150, kWhite}, {"below the plot", 200, 285, kWhite},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(p.colour, at(image, p.x, p.y)) << p.where << ": " << describe(at(image, p.x, p.y));
}

TEST(PlotPainter, CanvasSmallerThanAnInchShowsOnlyWhite)
{
    TGraphPlot plot;
    addLevelCurves(plot, 1);
    PlotPaintState state = caseState();
    state.client = {0, 0, 95, 300};  // 95 px < 96 PPI
    state.frame.plot = {10, 10, 90, 290};
    const QImage image = paint(plot, state);
    for (int y = 0; y < image.height(); y += 7)
        for (int x = 0; x < image.width(); x += 5)
            ASSERT_EQ(kWhite, at(image, x, y)) << x << ", " << y;
}

TEST(PlotPainter, CurvesTakeThePaletteColourOfTheirListedPlace)
{
    // Rows: curve 0 at y = 62, curve 1 at y = 150, curve 2 at y = 238.
    struct Case {
        const char* why;
        bool listed0, active1;
        QColor row0, row1, row2;
    };
    const QColor blue(0, 0, 255), red(255, 0, 0);
    const std::vector<Case> cases{
        {"all listed and active: black, blue, red", true, true, kBlack, blue, red},
        // Curve 0 unlisted: curve 1 is the first listed (black), curve 2 blue.
        {"first unlisted", false, true, kWhite, kBlack, blue},
        // Curve 1 inactive: not drawn, but it keeps its colour place.
        {"second inactive", true, false, kBlack, kWhite, red},
    };
    for (const Case& c : cases) {
        TGraphPlot plot;
        addLevelCurves(plot, 3);
        plot.GetCurve(0).Listed = c.listed0;
        plot.GetCurve(1).Active = c.active1;
        const QImage image = paint(plot, caseState());
        EXPECT_EQ(c.row0, at(image, 200, 62)) << c.why << ": " << describe(at(image, 200, 62));
        EXPECT_EQ(c.row1, at(image, 200, 150)) << c.why << ": " << describe(at(image, 200, 150));
        EXPECT_EQ(c.row2, at(image, 200, 238)) << c.why << ": " << describe(at(image, 200, 238));
    }
}

TEST(PlotPainter, CurvesAreClippedToThePlotAndDrawnWithMarkers)
{
    TGraphPlot plot;
    addLevelCurves(plot, 2);
    plot.GetPoint(1, 1).X = 150.0L;  // beyond X max: runs into the frame and stops
    plot.Markers = 1;
    const QImage image = paint(plot, caseState());
    EXPECT_EQ(QColor(0, 0, 255), at(image, 340, 150));
    EXPECT_EQ(kWhite, at(image, 370, 150)) << "nothing drawn right of the frame";
    // Triangle of curve 0 at its first point (80, 62): lowest vertex 3 px
    // below (radius 96 / 32), so the pixel (80, 65) is on the marker.
    EXPECT_EQ(kBlack, at(image, 80, 65));
    // Square of curve 1 at (80, 150): corner at (80 ± 2, 150 ± 2).
    EXPECT_EQ(QColor(0, 0, 255), at(image, 82, 148));
}

TEST(PlotPainter, LayerColumnBoxesWithTheirFills)
{
    TGraphPlot plot;
    addLevelCurves(plot, 1);
    plot.ShowLayers = true;
    plot.SetLayerCount(3);
    plot.SetLayerPointCount(1);
    // Hatch to 20 (y = 128), sand to 35 (y = 194), no fill to 50 (y = 260).
    plot.GetLayerPoint(0, 0) = {2.0L, 20.0L};
    plot.GetLayerPoint(1, 0) = {7.0L, 35.0L};
    plot.GetLayerPoint(2, 0) = {0.0L, 50.0L};
    PlotPaintState state = caseState();
    state.frame.plot = {50, 40, 300, 260};
    state.frame.strip = plot::PixelRect{320, 40, 390, 260};
    const QImage image = paint(plot, state);
    struct Probe {
        const char* where;
        int x, y;
        QColor colour;
    };
    const std::vector<Probe> probes{
        {"strip left edge", 320, 80, kBlack},   {"box right edge (strip right - 1)", 389, 80, kBlack},
        {"between boxes 1 and 2", 355, 128, kBlack}, {"between boxes 2 and 3", 355, 194, kBlack},
        {"bottom of the last box", 355, 260, kBlack}, {"inside the unfilled box", 355, 240, kWhite},
        {"outside the strip", 395, 80, kWhite},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(p.colour, at(image, p.x, p.y)) << p.where << ": " << describe(at(image, p.x, p.y));
    EXPECT_TRUE(hasColourIn(image, QRect(322, 42, 66, 84), kBlack)) << "hatch in box 1";
    EXPECT_TRUE(hasColourIn(image, QRect(322, 42, 66, 84), kWhite));
    EXPECT_TRUE(hasColourIn(image, QRect(322, 130, 66, 62), kBlack)) << "sand grains in box 2";
    EXPECT_FALSE(hasColourIn(image, QRect(322, 196, 66, 62), kBlack)) << "box 3 has no fill";

    plot.ShowLayers = false;
    const QImage without = paint(plot, state);
    EXPECT_EQ(kWhite, at(without, 320, 80)) << "no column without ShowLayers";
}

TEST(PlotPainter, LegendBoxOnlyInSavedAndPrintedGraphs)
{
    TGraphPlot plot;
    addLevelCurves(plot, 2);
    plot.GetCurve(0).Name = "Dia=3 ft";
    plot.GetCurve(1).Name = "Dia=3.5 ft";
    // On-screen legend at (40, 200) of the 400 × 300 window: the box corner is
    // at x0 = 50 + 40 × 300 / 400 = 80, y0 = 40 + 220 × 200 / 300 = 186.
    for (const PlotOutputMode mode : {PlotOutputMode::Screen, PlotOutputMode::Bitmap, PlotOutputMode::Print}) {
        PlotPaintState state = caseState(mode);
        state.legend = plot.LegendEntries();
        state.screenLegend = {40, 200};
        const QImage image = paint(plot, state);
        const bool boxed = mode != PlotOutputMode::Screen;
        const char* which = mode == PlotOutputMode::Screen ? "screen" : mode == PlotOutputMode::Bitmap ? "bitmap" : "print";
        EXPECT_EQ(boxed ? kBlack : kWhite, at(image, 80, 186)) << which << " corner";
        EXPECT_EQ(boxed ? kBlack : kWhite, at(image, 80, 200)) << which << " left border";
        if (!boxed)
            continue;
        // The right border: the first black pixel on a row just inside the box.
        int right = 82;
        while (right < 350 && at(image, right, 188) != kBlack)
            ++right;
        EXPECT_GT(right, 80 + 18) << which << ": the box holds the texts";
        // The second entry's text in blue inside the box.
        EXPECT_TRUE(hasColourIn(image, QRect(81, 187, right - 82, 60), QColor(0, 0, 255))) << which;
    }
}

TEST(PlotPainter, CaptionsAndTickLabelsAreDrawn)
{
    TGraphPlot plot;
    addLevelCurves(plot, 1);
    plot.XCaption = "Axial Load";
    plot.XUnits = "F2";
    plot.YCaption = "Depth";
    plot.YUnits = "L2";
    const QImage image = paint(plot, caseState());
    EXPECT_TRUE(hasColourIn(image, QRect(120, 0, 160, 14), kBlack)) << "X caption at the top";
    EXPECT_TRUE(hasColourIn(image, QRect(0, 100, 16, 100), kBlack)) << "Y caption at the left";
    EXPECT_TRUE(hasColourIn(image, QRect(100, 18, 20, 20), kBlack)) << "tick label 20 above x = 110";
    plot.XCaption.clear();
    plot.XUnits.clear();
    const QImage bare = paint(plot, caseState());
    EXPECT_FALSE(hasColourIn(bare, QRect(180, 0, 40, 12), kBlack)) << "no X caption";
    EXPECT_FALSE(hasColourIn(bare, QRect(150, 280, 100, 20), kBlack)) << "no title";
    plot.Title = "Pier B2";
    const QImage titled = paint(plot, caseState());
    EXPECT_TRUE(hasColourIn(titled, QRect(150, 280, 100, 20), kBlack)) << "title at the bottom";
}

TEST(PlotPainter, SoilPatternsAreDistinctTilesAtBothResolutions)
{
    const std::vector<int> codes{1, 7, 8, 9, 10, 11, 12};
    std::vector<QImage> tiles;
    for (const int code : codes) {
        const QImage screen = SoilPatternTile(code, 1.0, false);
        ASSERT_FALSE(screen.isNull()) << "pattern " << code;
        EXPECT_EQ(QSize(24, 24), screen.size());
        EXPECT_TRUE(hasColourIn(screen, screen.rect(), kBlack)) << "pattern " << code;
        EXPECT_TRUE(hasColourIn(screen, screen.rect(), kWhite)) << "pattern " << code;
        const QImage print = SoilPatternTile(code, 6.25, true);  // 600 PPI
        EXPECT_EQ(QSize(150, 150), print.size()) << "pattern " << code;
        for (const QImage& other : tiles)
            EXPECT_NE(other, screen) << "pattern " << code << " repeats another";
        tiles.push_back(screen);
    }
    for (const int code : {0, 2, 6, 13})
        EXPECT_TRUE(SoilPatternTile(code, 1.0, false).isNull()) << "code " << code;
}

std::string tempDir(const std::string& test)
{
    const fs::path dir = fs::path(DRAVIK_TEST_TMP_DIR) / ("plot_painter_" + test);
    fs::create_directories(dir);
    return dir.string();
}

TEST(PlotPainter, SavedFilesHaveTheirSizeAndFormat)
{
    TGraphPlot plot;
    addLevelCurves(plot, 2);
    const std::string dir = tempDir("files");
    struct Case {
        const char* name;
        GraphImageOptions options;
        QSize size;
    };
    // nearest(72 × 6) × nearest(72 × 4); 150 × 3.5 = 525, 150 × 2.25 = 337.5 -> 338.
    const std::vector<Case> cases{{"default.png", {}, {432, 288}},
                                  {"default.bmp", {}, {432, 288}},
                                  {"odd.PNG", {3.5, 2.25, 150}, {525, 338}}};
    for (const Case& c : cases) {
        const std::string path = dir + "/" + c.name;
        ASSERT_EQ("", SaveGraphFile(plot, path, c.options)) << c.name;
        const QImage image(QString::fromStdString(path));
        ASSERT_FALSE(image.isNull()) << c.name;
        EXPECT_EQ(c.size, image.size()) << c.name;
    }
    const std::string pdf = dir + "/page.pdf";
    ASSERT_EQ("", SaveGraphFile(plot, pdf, {}));
    QFile file(QString::fromStdString(pdf));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QByteArray("%PDF"), file.read(4));

    EXPECT_EQ("The image file must end in .png, .bmp, .svg or .pdf: " + dir + "/x.gif",
              SaveGraphFile(plot, dir + "/x.gif", {}));
    EXPECT_EQ("The width and the height must be at least 2 in.", SaveGraphFile(plot, dir + "/s.png", {1.5, 4, 72}));
    EXPECT_EQ("The resolution must be 10 to 2400 pixels per inch.", SaveGraphFile(plot, dir + "/s.png", {6, 4, 9}));
    EXPECT_EQ("Cannot write the image file " + dir + "/missing/x.png: No such file or directory.",
              SaveGraphFile(plot, dir + "/missing/x.png", {}));
    // Every kind of file names itself when it cannot be written; a file that
    // could not be made or written leaves nothing at its path.
    for (const auto& [name, kind] : {std::pair{"x.svg", "SVG"}, std::pair{"x.pdf", "PDF"}, std::pair{"x.bmp", "image"}}) {
        const std::string path = dir + "/missing/" + name;
        EXPECT_EQ(std::string("Cannot write the ") + kind + " file " + path + ": No such file or directory.",
                  SaveGraphFile(plot, path, {}));
    }
    for (const std::string& path : {dir + "/x.gif", dir + "/s.png"})
        EXPECT_FALSE(fs::exists(path)) << path;
}

TEST(PlotPainter, ImageLegendAvoidsTheCurves)
{
    // A depth graph whose curve runs from the top left to the bottom right
    // covers the window's default legend place (bottom right); the image
    // puts the box where no curve point lies.
    TGraphPlot plot;
    plot.SetCurveCount(1);
    plot.SetPointCount(11);
    for (int j = 0; j <= 10; ++j)
        plot.GetPoint(0, j) = {10.0L * j, 5.0L * j};
    plot.GetCurve(0).Name = "Dia=3 ft";
    const PlotPaintState state = GraphFilePaintState(plot, {432, 288}, 1.0, PlotOutputMode::Bitmap);
    EXPECT_LT(state.screenLegend.x, state.frame.plot.left + state.frame.plot.width() / 2)
        << "moved to the left half";
    ASSERT_EQ(1u, state.legend.size());
    EXPECT_EQ("Dia=3 ft", state.legend[0].text);
}

TEST(PlotPainter, ImageLegendBoxStaysInsideThePlot)
{
    // Eight named curves: the box rows (text height + 3 px) are taller than
    // the window's list items (16 px), so a box placed by the list's relative
    // place alone would reach below the plot. Below the plot of a graph with
    // its X axis on top nothing else is drawn.
    TGraphPlot plot;
    addLevelCurves(plot, 8);
    for (int i = 0; i < 8; ++i)
        plot.GetCurve(i).Name = "Dia=" + std::to_string(3 + i) + ".5 ft";
    const QImage image = RenderGraphImage(plot, {});
    const PlotPaintState state = GraphFilePaintState(plot, image.size(), 1.0, PlotOutputMode::Bitmap);
    const plot::PixelRect& r = state.frame.plot;
    EXPECT_FALSE(hasColourIn(image, QRect(r.left, r.bottom + 2, r.width(), image.height() - r.bottom - 2), kBlack));
}

}  // namespace
}  // namespace dravik
