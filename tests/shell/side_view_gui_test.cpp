// The elevation view on the offscreen platform: shapes and drawing of a
// straight and a belled shaft, a shaft without length, the depth caption,
// degenerate views, printing to PDF, and a picture of a belled shaft in the
// build tree (test-tmp/side_view/belled_shaft.png).
#include "shell/side_view.h"

#include "shell/program_data.h"
#include "shell/soil_tables.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>

#include <filesystem>
#include <string>
#include <vector>

namespace dravik {
namespace {

namespace fs = std::filesystem;

void settle()
{
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// D = 3 ft, sand to 20 ft, clay to 50 ft; stick-up 6 ft, ground at y = 6.
struct Project {
    TSoilTables tables;
    TProgramData data{tables};

    Project(long double shaftLength, long double bellRatio, long double bellAngle)
    {
        data.MinDiameter = 3.0L;
        data.ShaftLength = shaftLength;
        data.BellRatio = bellRatio;
        data.BellAngle = bellAngle;
        TGridTable& d = tables.D();
        d.SetRowCount(2);
        d.GetData(layer_col::kSoilType, 0).SetAsInteger(kSoilSand);
        d.GetData(layer_col::kBottomDepth, 0).SetAsFloat(20.0L);
        d.GetData(layer_col::kSoilType, 1).SetAsInteger(kSoilClay);
        d.GetData(layer_col::kBottomDepth, 1).SetAsFloat(50.0L);
    }
};

// A view whose drawing area is 560 × 560 pixels: the drawing's y runs 0 … 56
// (the profile bottom, 50 + 6) at 10 pixels per ft, x is widened to −28 … 28
// with the shaft axis at pixel 280.
struct View {
    std::vector<std::string> messages;
    QString pdfName;
    TDlgSideView view;

    explicit View(const TProgramData& project) : view([&project] { return &project; })
    {
        view.Canvas()->setFixedSize(560, 560);
        view.Prompts().ShowMessage = [this](QWidget*, const std::string& m) { messages.push_back(m); };
        view.Prompts().ChooseSaveFile = [this](QWidget*, const QString&, const QString&, const QString&) {
            return pdfName;
        };
        view.Prompts().PrinterInstalled = [] { return false; };
        view.show();
        settle();
        view.FormActivate();
        settle();
    }

    QImage picture() const { return view.Canvas()->grab().toImage(); }
};

void hover(QWidget* widget, QPoint pos)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(pos), QPointF(widget->mapToGlobal(pos)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

bool isInk(const QImage& image, int x, int y)
{
    return image.pixelColor(x, y) == QApplication::palette().color(QPalette::Text);
}

TEST(ElevationWindow, ShaftWithoutLengthIsDrawnToTheProfileDepth)
{
    Project project(0.0L, 0.0L, 0.0L);
    View v(project.data);
    ASSERT_EQ(1u, v.view.Geometry().shapes.size());
    EXPECT_EQ(50.0L, v.view.Geometry().drawnLength);
    EXPECT_EQ(0.0L, project.data.ShaftLength);
    ASSERT_TRUE(v.view.View());
    EXPECT_EQ(56.0L, v.view.View()->ymax);

    // The shaft, 3 ft = 30 pixels wide about pixel 280, runs from the top to
    // the last row; beside it the background.
    const QImage image = v.picture();
    EXPECT_TRUE(isInk(image, 280, 2));
    EXPECT_TRUE(isInk(image, 280, 557));
    EXPECT_TRUE(isInk(image, 266, 300));
    EXPECT_FALSE(isInk(image, 240, 300));
    // The ground line at 6 ft (row 60) and the sand-clay line at 26 ft (row 260)
    // run across the whole width.
    for (int row : {60, 260})
        for (int x : {1, 100, 500, 558})
            EXPECT_TRUE(isInk(image, x, row)) << row << " " << x;
}

TEST(ElevationWindow, StraightShaftHasOneShapeAndABelledOneTwo)
{
    // Shaft to 40 ft: its base at 46 ft, row 460. Bell ratio 2: a base of
    // 6 ft. Just above the base (row 458), 2 ft (20 pixels) either side of
    // the axis lies inside the bell but outside the stem of 3 ft; below the
    // base (row 470) is background.
    struct Case {
        const char* what;
        long double bellAngle;
        std::size_t shapes;
        bool inkBesideStem;
    };
    const Case cases[] = {
        {"straight", 0.0L, 1, false},
        {"belled", 30.0L, 2, true},
    };
    for (const Case& c : cases) {
        Project project(40.0L, 2.0L, c.bellAngle);
        View v(project.data);
        EXPECT_EQ(c.shapes, v.view.Geometry().shapes.size()) << c.what;
        const QImage image = v.picture();
        EXPECT_TRUE(isInk(image, 280, 458)) << c.what;
        EXPECT_EQ(c.inkBesideStem, isInk(image, 300, 458)) << c.what;
        EXPECT_EQ(c.inkBesideStem, isInk(image, 260, 458)) << c.what;
        EXPECT_FALSE(isInk(image, 280, 470)) << c.what;
    }
}

TEST(ElevationWindow, CaptionShowsTheDrawingDepthWithTheStickUp)
{
    Project project(40.0L, 0.0L, 0.0L);
    View v(project.data);
    EXPECT_EQ("Elevation View", v.view.windowTitle().toStdString());
    struct Case {
        int row;
        const char* caption;
    };
    const Case cases[] = {
        {60, "  Depth: 6.0"},    // the ground line reads 2 × D
        {0, "  Depth: 0.0"},     // the top of the stick-up
        {260, "  Depth: 26.0"},  // the bottom of the sand, 20 ft below ground
        {123, "  Depth: 12.3"},
    };
    for (const Case& c : cases) {
        hover(v.view.Canvas(), QPoint(100, c.row));
        EXPECT_EQ(c.caption, v.view.windowTitle().toStdString()) << c.row;
    }
}

TEST(ElevationWindow, DegenerateViewDrawsNothingUntilTheShaftHasAWidth)
{
    Project project(40.0L, 0.0L, 0.0L);
    project.data.MinDiameter = 0.0L;  // every corner on the axis
    View v(project.data);
    EXPECT_FALSE(v.view.View());
    const QImage blank = v.picture();
    const QColor background = blank.pixelColor(0, 0);
    for (QPoint p : {QPoint(280, 200), QPoint(100, 200), QPoint(10, 500)})
        EXPECT_EQ(background, blank.pixelColor(p));
    hover(v.view.Canvas(), QPoint(100, 60));
    EXPECT_EQ("Elevation View", v.view.windowTitle().toStdString());
    EXPECT_TRUE(v.messages.empty());

    // Once the project has a diameter, the next activation draws again.
    project.data.MinDiameter = 3.0L;
    v.view.FormActivate();
    settle();
    ASSERT_TRUE(v.view.View());
    EXPECT_TRUE(isInk(v.picture(), 280, 300));
}

TEST(ElevationWindow, EmptySoilTableKeepsTheLastDrawing)
{
    Project project(40.0L, 2.0L, 30.0L);
    View v(project.data);
    ASSERT_EQ(2u, v.view.Geometry().shapes.size());
    project.tables.D().SetRowCount(0);
    project.data.BellAngle = 0.0L;
    v.view.FormActivate();
    EXPECT_EQ(2u, v.view.Geometry().shapes.size());
    EXPECT_TRUE(v.view.View());
}

TEST(ElevationWindow, PrintWithoutAPrinterWritesAPdfFile)
{
    Project project(40.0L, 2.0L, 30.0L);
    View v(project.data);
    const fs::path dir = fs::path(DRAVIK_TEST_TMP_DIR) / "side_view" / "print";
    fs::remove_all(dir);
    fs::create_directories(dir);

    v.view.PrintButton()->click();  // no file chosen: nothing written
    EXPECT_TRUE(fs::is_empty(dir));

    v.pdfName = QString::fromStdString((dir / "profile.pdf").string());
    v.view.PrintButton()->click();
    EXPECT_TRUE(v.messages.empty());
    QFile pdf(v.pdfName);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_EQ("%PDF", pdf.read(4).toStdString());
    EXPECT_EQ(2u, project.tables.D().RowCount());  // the project is only read
}

TEST(ElevationWindow, PrintedPageKeepsShaftAndLayersOnOneDepthScale)
{
    // Page 1100 × 850 at 100 PPI: frame 110 … 990 by 85 … 765; the drawing
    // from y = 0 to the profile bottom 50 + 6 = 56 on 680 pixels, 12.142857
    // pixels per ft; the shaft axis at 770. Ground (y = 6): 85 + 72.86 → 158;
    // sand-clay line (y = 26): 85 + 315.71 → 401; profile bottom: 765; shaft
    // bottom (y = 46): 85 + 558.57 → 644; shaft 3 ft = 36 pixels wide.
    Project project(40.0L, 0.0L, 0.0L);
    View v(project.data);
    QImage sheet(1100, 850, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    v.view.PaintPage(painter, 1100, 850, 100);
    painter.end();
    const fs::path dir = fs::path(DRAVIK_TEST_TMP_DIR) / "side_view";
    fs::create_directories(dir);
    sheet.save(QString::fromStdString((dir / "printed_page.png").string()));

    const QColor black(0, 0, 0);
    for (int row : {158, 401, 765}) {
        EXPECT_EQ(black, sheet.pixelColor(500, row)) << row;
        EXPECT_EQ(black, sheet.pixelColor(980, row)) << row;
        EXPECT_NE(black, sheet.pixelColor(1000, row)) << row;  // beyond 90 % of the width
    }
    EXPECT_EQ(black, sheet.pixelColor(770, 100));   // the stick-up
    EXPECT_EQ(black, sheet.pixelColor(770, 640));   // just above the shaft bottom
    EXPECT_NE(black, sheet.pixelColor(770, 655));   // below it
    EXPECT_NE(black, sheet.pixelColor(800, 300));   // beside the shaft
    EXPECT_EQ(black, sheet.pixelColor(755, 300));
    // The labels start at 15 % of the page height (128 pixels), a line below
    // the ground line.
    int ink = 0;
    for (int y = 160; y < 200; ++y)
        for (int x = 128; x < 400; ++x)
            ink += sheet.pixelColor(x, y) == black ? 1 : 0;
    EXPECT_GT(ink, 20);
}

TEST(ElevationWindow, ClosingTellsTheOwner)
{
    Project project(40.0L, 0.0L, 0.0L);
    bool closed = false;
    auto* view = new TDlgSideView([&project] { return &project.data; });
    view->setAttribute(Qt::WA_DeleteOnClose);
    view->onClosed = [&closed] { closed = true; };
    QPointer<TDlgSideView> watch(view);
    view->show();
    view->close();
    settle();
    EXPECT_TRUE(watch.isNull());
    EXPECT_TRUE(closed);
}

TEST(ElevationWindow, BelledShaftOfTheSandExample)
{
    TSoilTables tables;
    const TProjectLoad load =
        TProgramData::CreateFromFile(tables, std::string(DRAVIK_EXAMPLES_DIR) + "/sand_tip.dkd", true);
    ASSERT_EQ("", load.ErrorMessage);
    const TProgramData& project = *load.Project;
    ASSERT_GT(project.BellAngle, 0.0L);
    View v(project);
    ASSERT_EQ(2u, v.view.Geometry().shapes.size());
    ASSERT_TRUE(v.view.View());

    const fs::path dir = fs::path(DRAVIK_TEST_TMP_DIR) / "side_view";
    fs::create_directories(dir);
    const QImage image = v.view.grab().toImage();
    ASSERT_TRUE(image.save(QString::fromStdString((dir / "belled_shaft.png").string())));

    // The bell's base is wider than the stem: on the row just above the
    // shaft bottom, more ink than on a row in the middle of the stem.
    const ElevationGeometry& g = v.view.Geometry();
    const ElevationMapping m(*v.view.View(), 560, 560);
    const QImage canvas = v.picture();
    const auto inkOnRow = [&canvas](int row) {
        int n = 0;
        for (int x = 0; x < canvas.width(); ++x)
            n += isInk(canvas, x, row) ? 1 : 0;
        return n;
    };
    const int baseRow = m.pixelY(g.shapes[1].bottomLeft.y) - 1;
    const int stemRow = m.pixelY((g.stickUp + g.shapes[1].topLeft.y) / 2);
    EXPECT_GT(inkOnRow(baseRow), inkOnRow(stemRow) + 5);
}

}  // namespace
}  // namespace dravik
