// The graph window on the offscreen platform: creation (legend, curve items,
// the 20-curve limit), the coordinate readout, zoom by rectangle and by the
// right button, the legend (double-click, drag), the Plot menu's tags, the
// dialogs (title, legend names, active curves, page setup), printing to PDF
// and saving images. Every dialog is answered through the window's prompts.
#include "components/plot_form.h"
#include "units/data_edit_widget.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QComboBox>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <filesystem>
#include <string>
#include <vector>

namespace dravik {
namespace {

namespace fs = std::filesystem;
using Points = std::vector<std::pair<long double, long double>>;

const QColor kBlack(0, 0, 0);
const QColor kBlue(0, 0, 255);  // palette entry 1: the second listed curve

void addCurve(TGraphPlot& plot, const std::string& name, const Points& points)
{
    const int index = plot.CurveCount();
    plot.SetCurveCount(index + 1);
    TLine& line = plot.GetCurve(index);
    line.Name = name;
    line.Points.clear();
    for (const auto& [x, y] : points)
        line.Points.push_back({x, y});
}

// Curve "A" (black) from (0, 0) to (1000, 50) and curve "B" (blue) from
// (0, 0) to (500, 100): X range 0 … 1000 (step 100), Y range 0 … 100 (step
// 10), Y downward.
void fillTwoCurves(TGraphPlot& plot)
{
    plot.Caption = "Ultimate Total Capacity vs Depth";
    plot.XCaption = "Ultimate Total Capacity ";
    plot.XUnits = "F2";
    plot.YCaption = "Depth ";
    plot.YUnits = "L2";
    addCurve(plot, "A", {{0, 0}, {250, 12.5L}, {500, 25}, {750, 37.5L}, {1000, 50}});
    addCurve(plot, "B", {{0, 0}, {125, 25}, {250, 50}, {375, 75}, {500, 100}});
}

void settle()
{
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void showForm(TPlotForm& form)
{
    form.resize(800, 600);
    form.show();
    settle();
}

void hover(QWidget* widget, QPoint pos)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(pos), QPointF(widget->mapToGlobal(pos)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

void drag(QWidget* widget, QPoint from, QPoint to)
{
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(widget, to);
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, to);
}

void doubleClick(QWidget* widget, QPoint pos)
{
    QTest::mouseDClick(widget, Qt::LeftButton, Qt::NoModifier, pos);
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, pos);
}

// Pixels of one colour inside a rectangle, leaving out another rectangle.
int countColour(const QImage& image, const QColor& colour, const QRect& inside, const QRect& leaveOut = QRect())
{
    int n = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (image.valid(x, y) && !leaveOut.contains(x, y) && image.pixelColor(x, y) == colour)
                ++n;
    return n;
}

QRect plotRect(const TPlotForm& form)
{
    const plot::PixelRect& r = form.Frame().plot;
    return QRect(QPoint(r.left, r.top), QPoint(r.right, r.bottom));
}

// The data value under a pixel of the current range, by the linear inverse of
// the mapping: x = min + (px − left) / (right − left) × width.
long double dataXAt(const TPlotForm& form, int px)
{
    const plot::PixelRect& r = form.Frame().plot;
    const plot::AxisRange& x = form.CurrentRange().x;
    return x.min + static_cast<long double>(px - r.left) / (r.right - r.left) * x.width();
}

long double dataYAt(const TPlotForm& form, int py)
{
    const plot::PixelRect& r = form.Frame().plot;
    const plot::AxisRange& y = form.CurrentRange().y;
    return y.min + static_cast<long double>(py - r.top) / (r.bottom - r.top) * y.width();
}

void expectRange(long double min, long double max, const plot::AxisRange& actual, const char* what)
{
    EXPECT_NEAR(static_cast<double>(min), static_cast<double>(actual.min), 1e-9) << what;
    EXPECT_NEAR(static_cast<double>(max), static_cast<double>(actual.max), 1e-9) << what;
}

std::string tmpDir(const std::string& name)
{
    const fs::path dir = fs::path(DRAVIK_TEST_TMP_DIR) / "plot_form" / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir.string();
}

// Prompts that answer nothing on their own: a test sets what it needs.
struct Answers {
    std::vector<std::string> messages;
    QString fileName;
};
void answerWith(TPlotForm& form, Answers& answers)
{
    form.Prompts().ShowMessage = [&answers](QWidget*, const std::string& m) { answers.messages.push_back(m); };
    form.Prompts().ChooseSaveFile = [&answers](QWidget*, const QString&, const QString&, const QString&) {
        return answers.fileName;
    };
    form.Prompts().PrinterInstalled = [] { return false; };
    form.Prompts().RunDialog = [](QDialog&) { return int(QDialog::Rejected); };
}

// ---- creation ---------------------------------------------------------------------

TEST(PlotFormCreation, RangesLegendAndCurveItemsFromThePlot)
{
    TGraphPlot plot;
    fillTwoCurves(plot);
    plot.GetCurve(1).Active = false;
    TPlotForm form(plot);
    showForm(form);

    // X up to 1000: step 100, 0 … 1000; Y up to 100: 0 … 100.
    expectRange(0, 1000, form.FullRange().x, "x");
    expectRange(0, 100, form.FullRange().y, "y");
    EXPECT_EQ("PlotForm", form.windowTitle().toStdString());

    ASSERT_EQ(2, form.Legend()->Count());
    EXPECT_EQ("A *", form.Legend()->EntryText(0).toStdString());
    EXPECT_EQ("B", form.Legend()->EntryText(1).toStdString());
    ASSERT_EQ(2u, form.CurveItems().size());
    EXPECT_EQ("A", form.CurveItems()[0]->text().toStdString());
    EXPECT_TRUE(form.CurveItems()[0]->isChecked());
    EXPECT_FALSE(form.CurveItems()[1]->isChecked());
    // The legend: two items of 16 pixels and 3; its bottom-right corner on
    // the plot's.
    EXPECT_EQ(2 * 16 + 3, form.Legend()->height());
    EXPECT_TRUE(form.Legend()->isVisible());
    EXPECT_EQ(form.Frame().plot.right, form.Legend()->geometry().right() + 1);
    EXPECT_EQ(form.Frame().plot.bottom, form.Legend()->geometry().bottom() + 1);
    EXPECT_EQ(11, plot.LegendFont);  // a 15-pixel font at 96 pixels per inch

    // Choosing a curve item shows the curve again.
    form.CurveItems()[1]->trigger();
    EXPECT_TRUE(plot.GetCurve(1).Active);
    EXPECT_EQ("B *", form.Legend()->EntryText(1).toStdString());
}

TEST(PlotFormCreation, AtMostTwentyCurvesAreListed)
{
    TGraphPlot plot;
    for (int i = 0; i < 22; ++i)
        addCurve(plot, "", {{0, 0}, {10.0L * i, 1}});
    plot.GetCurve(3).Listed = false;  // a new window lists every curve first
    TPlotForm form(plot);
    showForm(form);
    ASSERT_EQ(20, form.Legend()->Count());
    EXPECT_EQ(20u, form.CurveItems().size());
    EXPECT_EQ("Curve #1 *", form.Legend()->EntryText(0).toStdString());
    EXPECT_EQ("Curve #4 *", form.Legend()->EntryText(3).toStdString());
    EXPECT_EQ("Curve #20 *", form.Legend()->EntryText(19).toStdString());
    EXPECT_TRUE(plot.GetCurve(3).Listed);
    EXPECT_TRUE(plot.GetCurve(19).Listed);
    EXPECT_FALSE(plot.GetCurve(20).Listed);
    EXPECT_FALSE(plot.GetCurve(21).Listed);
}

TEST(PlotFormCreation, WithoutCurvesThereIsNoLegend)
{
    TGraphPlot plot;
    TPlotForm form(plot);
    showForm(form);
    EXPECT_FALSE(form.Legend()->isVisible());
    EXPECT_FALSE(form.MenuItem("PlotLegend")->isVisible());
    EXPECT_TRUE(form.CurveItems().empty());
    // All values 0: the ranges are −0.01 … 0.01.
    expectRange(-0.01L, 0.01L, form.FullRange().x, "x");
}

// ---- coordinates ------------------------------------------------------------------

TEST(PlotFormMouse, TitleShowsTheDataUnderTheMouseClampedToThePlot)
{
    TGraphPlot plot;
    fillTwoCurves(plot);
    TPlotForm form(plot);
    showForm(form);
    const QRect r = plotRect(form);
    const std::string caption = plot.Caption;

    hover(form.Canvas(), r.topLeft());
    EXPECT_EQ(caption + " X: 0 Y: 0", form.windowTitle().toStdString());
    // Outside the plot the position is clamped to its edges.
    hover(form.Canvas(), QPoint(r.right() + 40, r.bottom() + 40));
    EXPECT_EQ(caption + " X: 1000 Y: 100", form.windowTitle().toStdString());
    hover(form.Canvas(), QPoint(0, 0));
    EXPECT_EQ(caption + " X: 0 Y: 0", form.windowTitle().toStdString());
}

// ---- zoom -------------------------------------------------------------------------

TEST(PlotFormZoom, NarrowRectangleGivesOneTwentiethOfTheFullRangeAboutItsCentre)
{
    TGraphPlot plot;
    fillTwoCurves(plot);
    TPlotForm form(plot);
    showForm(form);
    const QRect r = plotRect(form);
    const int w100 = std::max(1, r.width() / 100);
    const int h100 = std::max(1, r.height() / 100);

    // A rectangle 1/100 of the plot wide and high, in the middle: the new
    // ranges are 1000 / 20 = 50 and 100 / 20 = 5 wide about its centre.
    const QPoint a(r.left() + r.width() * 2 / 5, r.top() + r.height() / 3);
    const QPoint b(a.x() + w100, a.y() + h100);
    const long double cx = (dataXAt(form, a.x()) + dataXAt(form, b.x())) / 2;
    const long double cy = (dataYAt(form, a.y()) + dataYAt(form, b.y())) / 2;
    drag(form.Canvas(), a, b);
    expectRange(cx - 25, cx + 25, form.CurrentRange().x, "middle x");
    expectRange(cy - 2.5L, cy + 2.5L, form.CurrentRange().y, "middle y");
    expectRange(0, 1000, form.FullRange().x, "full range kept");
}

TEST(PlotFormZoom, OneTwentiethIsShiftedBackInsideAtTheEdges)
{
    struct Case {
        const char* what;
        bool left;  // at the left and top edges, else the right and bottom ones
        long double xmin, xmax, ymin, ymax;
    };
    const Case cases[] = {
        {"top-left corner", true, 0, 50, 0, 5},
        {"bottom-right corner", false, 950, 1000, 95, 100},
    };
    for (const Case& c : cases) {
        TGraphPlot plot;
        fillTwoCurves(plot);
        TPlotForm form(plot);
        showForm(form);
        const QRect r = plotRect(form);
        const QPoint a = c.left ? r.topLeft() : r.bottomRight() - QPoint(3, 3);
        drag(form.Canvas(), a, a + QPoint(3, 3));
        expectRange(c.xmin, c.xmax, form.CurrentRange().x, c.what);
        expectRange(c.ymin, c.ymax, form.CurrentRange().y, c.what);
    }
}

TEST(PlotFormZoom, WideRectangleSpansItsCornersAndAReleaseAtThePressLeavesTheRange)
{
    TGraphPlot plot;
    fillTwoCurves(plot);
    TPlotForm form(plot);
    showForm(form);
    const QRect r = plotRect(form);

    // Released where it was pressed, or on the same column or row: nothing.
    const QPoint p(r.left() + 100, r.top() + 100);
    for (QPoint release : {p, QPoint(p.x(), p.y() + 50), QPoint(p.x() + 50, p.y())}) {
        drag(form.Canvas(), p, release);
        expectRange(0, 1000, form.CurrentRange().x, "x unchanged");
        expectRange(0, 100, form.CurrentRange().y, "y unchanged");
    }

    // Dragged from bottom-right to top-left over half the plot: the range is
    // spanned by the corners, smaller value first.
    const QPoint a(r.left() + r.width() * 3 / 4, r.top() + r.height() * 3 / 4);
    const QPoint b(r.left() + r.width() / 4, r.top() + r.height() / 4);
    const long double x0 = dataXAt(form, b.x()), x1 = dataXAt(form, a.x());
    const long double y0 = dataYAt(form, b.y()), y1 = dataYAt(form, a.y());
    drag(form.Canvas(), a, b);
    expectRange(x0, x1, form.CurrentRange().x, "x corners");
    expectRange(y0, y1, form.CurrentRange().y, "y corners");
}

TEST(PlotFormZoom, RightButtonZoomsOutByTwoAboutTheClickWithinTheFullRange)
{
    TGraphPlot plot;
    fillTwoCurves(plot);
    TPlotForm form(plot);
    showForm(form);
    const QRect r = plotRect(form);

    // At the full range: h = min(1000, 500) = 500 and the click is clamped to
    // 500, so the range stays 0 … 1000.
    QTest::mouseClick(form.Canvas(), Qt::RightButton, Qt::NoModifier, r.topLeft() + QPoint(10, 10));
    expectRange(0, 1000, form.CurrentRange().x, "full x");
    expectRange(0, 100, form.CurrentRange().y, "full y");

    // Zoomed to 50 × 5 about the middle, a right click at v gives v ± 50 and
    // v ± 5: twice as wide, centred on the click.
    const QPoint a(r.center());
    drag(form.Canvas(), a, a + QPoint(2, 2));
    ASSERT_NEAR(50.0, static_cast<double>(form.CurrentRange().x.width()), 1e-9);
    const QPoint click(r.left() + r.width() / 3, r.top() + r.height() / 3);
    const long double vx = dataXAt(form, click.x());
    const long double vy = dataYAt(form, click.y());
    QTest::mouseClick(form.Canvas(), Qt::RightButton, Qt::NoModifier, click);
    expectRange(vx - 50, vx + 50, form.CurrentRange().x, "zoomed out x");
    expectRange(vy - 5, vy + 5, form.CurrentRange().y, "zoomed out y");

    // Zoomed to 0 … 50 by 0 … 5 in the corner, a right click at the origin:
    // v = 0 is clamped to 0 + 50 (and 0 + 5), so the range is 0 … 100 by 0 … 10.
    TPlotForm corner(plot);
    showForm(corner);
    const QRect rc = plotRect(corner);
    drag(corner.Canvas(), rc.topLeft(), rc.topLeft() + QPoint(2, 2));
    expectRange(0, 50, corner.CurrentRange().x, "corner x");
    QTest::mouseClick(corner.Canvas(), Qt::RightButton, Qt::NoModifier, rc.topLeft());
    expectRange(0, 100, corner.CurrentRange().x, "edge x");
    expectRange(0, 10, corner.CurrentRange().y, "edge y");
}

// ---- legend -----------------------------------------------------------------------

TEST(PlotFormLegend, DoubleClickHidesAndRestoresTheCurveAndItsMark)
{
    TGraphPlot plot;
    fillTwoCurves(plot);
    TPlotForm form(plot);
    showForm(form);
    const QRect plotArea = plotRect(form);
    const auto bluePixels = [&form, &plotArea] {
        const QImage image = form.Canvas()->grab().toImage();
        return countColour(image, kBlue, plotArea, form.Legend()->geometry());
    };
    ASSERT_GT(bluePixels(), 0);

    const QPoint entryB(10, 1 + 16 + 8);  // the middle of the second item
    doubleClick(form.Legend(), entryB);
    EXPECT_FALSE(plot.GetCurve(1).Active);
    EXPECT_EQ("B", form.Legend()->EntryText(1).toStdString());
    EXPECT_FALSE(form.CurveItems()[1]->isChecked());
    EXPECT_EQ(0, bluePixels());
    EXPECT_TRUE(plot.GetCurve(0).Active);

    doubleClick(form.Legend(), entryB);
    EXPECT_TRUE(plot.GetCurve(1).Active);
    EXPECT_EQ("B *", form.Legend()->EntryText(1).toStdString());
    EXPECT_TRUE(form.CurveItems()[1]->isChecked());
    EXPECT_GT(bluePixels(), 0);
}

TEST(PlotFormLegend, DraggingKeepsItInsideTheClientArea)
{
    TGraphPlot plot;
    fillTwoCurves(plot);
    TPlotForm form(plot);
    showForm(form);
    QWidget* legend = form.Legend();
    const QSize client = form.Canvas()->size();

    drag(legend, QPoint(5, 5), QPoint(5 - legend->x() + 100, 5 - legend->y() + 80));
    EXPECT_EQ(QPoint(100, 80), legend->pos());
    drag(legend, QPoint(5, 5), QPoint(5000, 5000));
    EXPECT_EQ(client.width(), legend->geometry().right() + 1);
    EXPECT_EQ(client.height(), legend->geometry().bottom() + 1);
    drag(legend, QPoint(5, 5), QPoint(-5000, -5000));
    EXPECT_EQ(QPoint(0, 0), legend->pos());
    // A resize keeps the place the user chose.
    form.resize(700, 500);
    settle();
    EXPECT_EQ(QPoint(0, 0), legend->pos());
}

TEST(PlotFormLegend, ShowLegendTogglesThePlotSetting)
{
    TGraphPlot plot;
    fillTwoCurves(plot);
    TPlotForm form(plot);
    showForm(form);
    form.MenuItem("PlotLegend")->trigger();
    EXPECT_FALSE(plot.ShowLegend);
    EXPECT_FALSE(form.Legend()->isVisible());
    form.MenuItem("PlotLegend")->trigger();
    EXPECT_TRUE(plot.ShowLegend);
    EXPECT_TRUE(form.Legend()->isVisible());
}

// ---- Plot menu --------------------------------------------------------------------

TEST(PlotFormMenu, MarkerFontAndWidthItemsStoreTheirTags)
{
    TGraphPlot plot;
    fillTwoCurves(plot);
    TPlotForm form(plot);
    showForm(form);

    for (int tag : {0, 1, 2, 3, 5, 10}) {
        form.TaggedItem("PlotMarkers", tag)->trigger();
        EXPECT_EQ(tag, plot.Markers);
        form.UpdateMarkersMenu();
        for (QAction* item : form.MenuItem("PlotMarkers")->menu()->actions())
            EXPECT_EQ(item->data().toInt() == tag, item->isChecked()) << tag;
    }
    // A value of no item marks none.
    plot.Markers = 4;
    form.UpdateMarkersMenu();
    for (QAction* item : form.MenuItem("PlotMarkers")->menu()->actions())
        EXPECT_FALSE(item->isChecked());

    // Font size 20: legend font 20 × 11 div 10 = 22, items 22 × 3 div 2 = 33
    // high, the list 2 × 33 + 3 = 69.
    for (int tag : {15, 25, 30, 40, 10, 20}) {
        form.TaggedItem("FontSize", tag)->trigger();
        EXPECT_EQ(tag, plot.SizeFont);
    }
    EXPECT_EQ(33, form.Legend()->ItemHeight());
    EXPECT_EQ(69, form.Legend()->height());
    EXPECT_EQ(11, plot.LegendFont);

    for (int tag : {2, 4, 6, 10, 1}) {
        form.TaggedItem("LineWidth", tag)->trigger();
        EXPECT_EQ(tag, plot.WidthLine);
    }
}

TEST(PlotFormMenu, OpeningThePlotMenuShowsAndMarksItsItems)
{
    TGraphPlot plot;
    fillTwoCurves(plot);
    TPlotForm form(plot);
    showForm(form);
    form.UpdatePlotMenu();
    EXPECT_FALSE(form.MenuItem("PlotSoilLayer")->isVisible());  // no layers
    EXPECT_FALSE(form.MenuItem("ShowWallGeometry")->isVisible());
    EXPECT_TRUE(form.MenuItem("FontSize")->isVisible());

    plot.SetLayerCount(1);
    plot.GetLayer(0).Points = {{7, 60}};
    plot.ShowFontWidth = false;
    plot.GetCurve(0).Active = false;
    form.UpdatePlotMenu();
    EXPECT_TRUE(form.MenuItem("PlotSoilLayer")->isVisible());
    EXPECT_FALSE(form.MenuItem("FontSize")->isVisible());
    EXPECT_FALSE(form.MenuItem("LineWidth")->isVisible());
    EXPECT_FALSE(form.CurveItems()[0]->isChecked());

    // The soil-layer column takes an inch from the right of the plot.
    const int right = form.Frame().plot.right;
    form.MenuItem("PlotSoilLayer")->trigger();
    EXPECT_TRUE(plot.ShowLayers);
    EXPECT_EQ(right - form.Canvas()->logicalDpiX(), form.Frame().plot.right);
    ASSERT_TRUE(form.Frame().strip);
}

// ---- dialogs ----------------------------------------------------------------------

TEST(PlotFormDialogs, GraphTitleIsTakenHoweverTheDialogCloses)
{
    TGraphPlot plot;
    fillTwoCurves(plot);
    TPlotForm form(plot);
    showForm(form);
    Answers answers;
    answerWith(form, answers);
    const int bottom = form.Frame().plot.bottom;
    const QPoint legendAt(50, 40);
    form.MoveLegend(legendAt);
    form.Prompts().RunDialog = [](QDialog& d) {
        auto& dialog = dynamic_cast<TfrmGraphCaption&>(d);
        EXPECT_EQ("", dialog.edtCaption()->text().toStdString());
        EXPECT_TRUE(dialog.rbBottom()->isChecked());
        dialog.edtCaption()->setText("Shaft 3 ft");
        return int(QDialog::Rejected);
    };
    form.MenuItem("PlotCaption")->trigger();
    EXPECT_EQ("Shaft 3 ft", plot.Title);
    EXPECT_FALSE(plot.TitleAtTop);
    // A title at the bottom takes fh = 14 pixels from the plot; the legend stays.
    EXPECT_EQ(bottom - 14, form.Frame().plot.bottom);
    EXPECT_EQ(legendAt, form.Legend()->pos());
}

TEST(PlotFormDialogs, EditLegendRenamesCurvesAndRefusesAnEmptyName)
{
    TGraphPlot plot;
    fillTwoCurves(plot);
    plot.GetCurve(0).Name.clear();  // shown as "Curve #1"
    TPlotForm form(plot);
    showForm(form);
    Answers answers;
    answerWith(form, answers);
    form.Prompts().RunDialog = [](QDialog& d) {
        auto& dialog = dynamic_cast<TfrmLineNames&>(d);
        EXPECT_EQ(2, dialog.lbLines()->count());
        EXPECT_EQ("Curve #1", dialog.edLine()->text().toStdString());
        dialog.lbLines()->setCurrentRow(1);
        EXPECT_EQ("B", dialog.edLine()->text().toStdString());
        // The field shows the name in the curve's colour (blue for the second).
        EXPECT_EQ(kBlue, dialog.edLine()->palette().color(QPalette::Text));
        dialog.edLine()->clear();
        QTest::keyClick(dialog.edLine(), Qt::Key_Return);
        EXPECT_EQ("B", dialog.edLine()->text().toStdString());
        EXPECT_EQ("B", dialog.lbLines()->item(1)->text().toStdString());

        dialog.lbLines()->setCurrentRow(0);
        dialog.edLine()->setText("Upper pier");
        QTest::keyClick(dialog.edLine(), Qt::Key_Return);
        EXPECT_EQ("Upper pier", dialog.lbLines()->item(0)->text().toStdString());
        return int(QDialog::Accepted);
    };
    form.MenuItem("mLineName")->trigger();
    EXPECT_EQ(std::vector<std::string>{"The line must have a name!"}, answers.messages);
    EXPECT_EQ("Upper pier", plot.GetCurve(0).Name);
    EXPECT_EQ("B", plot.GetCurve(1).Name);
    EXPECT_EQ("Upper pier *", form.Legend()->EntryText(0).toStdString());
    EXPECT_EQ("Upper pier", form.CurveItems()[0]->text().toStdString());
}

TEST(PlotFormDialogs, CancelledEditLegendChangesNothing)
{
    TGraphPlot plot;
    fillTwoCurves(plot);
    TPlotForm form(plot);
    showForm(form);
    Answers answers;
    answerWith(form, answers);
    form.Prompts().RunDialog = [](QDialog& d) {
        auto& dialog = dynamic_cast<TfrmLineNames&>(d);
        dialog.edLine()->setText("Renamed");
        QTest::keyClick(dialog.edLine(), Qt::Key_Return);
        return int(QDialog::Rejected);
    };
    form.MenuItem("mLineName")->trigger();
    EXPECT_EQ("A", plot.GetCurve(0).Name);
    EXPECT_EQ("A *", form.Legend()->EntryText(0).toStdString());
}

TEST(PlotFormDialogs, DeactivatingAllCurvesLeavesTheAxesOnly)
{
    TGraphPlot plot;
    fillTwoCurves(plot);
    TPlotForm form(plot);
    showForm(form);
    Answers answers;
    answerWith(form, answers);
    // A point of curve A off every grid line: (330, 16.5).
    const plot::PlotMapping m(form.CurrentRange(), form.Frame().plot, true);
    const QPoint onA(m.pixelX(330), m.pixelY(16.5L));
    const auto blackNear = [&form, onA] {
        const QImage image = form.Canvas()->grab().toImage();
        return countColour(image, kBlack, QRect(onA - QPoint(1, 1), QSize(3, 3)));
    };
    ASSERT_GT(blackNear(), 0);

    form.Prompts().RunDialog = [](QDialog& d) {
        auto& dialog = dynamic_cast<TfrmActiveLines&>(d);
        EXPECT_EQ(" yes :    A", dialog.lbLines()->item(0)->text().toStdString());
        dialog.DeactivateAllButton()->click();
        EXPECT_EQ(" no  :    B", dialog.lbLines()->item(1)->text().toStdString());
        return int(QDialog::Accepted);
    };
    form.MenuItem("ActiveGraphs")->trigger();
    EXPECT_FALSE(plot.GetCurve(0).Listed);
    EXPECT_FALSE(plot.GetCurve(1).Listed);
    EXPECT_EQ(0, form.Legend()->Count());
    EXPECT_EQ(3, form.Legend()->height());
    EXPECT_TRUE(form.CurveItems().empty());
    const QImage image = form.Canvas()->grab().toImage();
    EXPECT_EQ(0, countColour(image, kBlue, image.rect()));
    EXPECT_EQ(0, blackNear());
    // The frame of the axes is still there.
    EXPECT_EQ(kBlack, image.pixelColor(form.Frame().plot.left, (form.Frame().plot.top + form.Frame().plot.bottom) / 2));

    // Listing one again brings back its entry and its item.
    form.Prompts().RunDialog = [](QDialog& d) {
        auto& dialog = dynamic_cast<TfrmActiveLines&>(d);
        dialog.lbLines()->item(1)->setSelected(true);
        dialog.ToggleSelectedButton()->click();
        return int(QDialog::Accepted);
    };
    form.MenuItem("ActiveGraphs")->trigger();
    ASSERT_EQ(1, form.Legend()->Count());
    EXPECT_EQ("B *", form.Legend()->EntryText(0).toStdString());
    ASSERT_EQ(1u, form.CurveItems().size());
    EXPECT_EQ("B", form.CurveItems()[0]->text().toStdString());
}

TEST(PlotFormDialogs, PageSetupTakesMarginsAndPaperFromTheDialog)
{
    TGraphPlot plot;
    fillTwoCurves(plot);
    TPlotForm form(plot);
    Answers answers;
    answerWith(form, answers);
    EXPECT_EQ(1000, form.PageSetup().MarginLeft());
    // No printer installed: the page of the PDF file is set up.
    form.Prompts().RunDialog = [](QDialog& d) {
        auto& dialog = dynamic_cast<TPageMarginsDialog&>(d);
        // The dialog starts from the margins kept by the window: 1 inch.
        EXPECT_EQ("1", dialog.deLeft()->text().toStdString());
        dialog.cbPaper()->setCurrentIndex(dialog.cbPaper()->findText("Letter"));
        dialog.cbOrientation()->setCurrentIndex(1);
        dialog.deLeft()->setText("0.5");
        dialog.deTop()->setText("0.75");
        dialog.deRight()->setText("0.25");
        dialog.deBottom()->setText("1.25");
        dialog.OkClick();
        return dialog.result();
    };
    form.MenuItem("PlotPage")->trigger();
    EXPECT_TRUE(answers.messages.empty());
    EXPECT_EQ(500, form.PageSetup().MarginLeft());
    EXPECT_EQ(750, form.PageSetup().MarginTop());
    EXPECT_EQ(250, form.PageSetup().MarginRight());
    EXPECT_EQ(1250, form.PageSetup().MarginBottom());
    // Letter in landscape: 11 × 8.5 in.
    EXPECT_EQ(11000, form.PageSetup().PaperWidth());
    EXPECT_EQ(8500, form.PageSetup().PaperLength());
    ASSERT_TRUE(form.PageSetup().ChosenLayout());
    EXPECT_EQ(QPageLayout::Landscape, form.PageSetup().ChosenLayout()->orientation());

    // Cancelled: nothing changes.
    form.Prompts().RunDialog = [](QDialog& d) {
        dynamic_cast<TPageMarginsDialog&>(d).deLeft()->setText("2");
        return int(QDialog::Rejected);
    };
    form.MenuItem("PlotPage")->trigger();
    EXPECT_EQ(500, form.PageSetup().MarginLeft());

    // Without a printer object the dialog reports and keeps the margins.
    EXPECT_FALSE(form.PageSetup().Execute(nullptr, &form, form.Prompts()));
    EXPECT_EQ(std::vector<std::string>{"Error in TPageSetupDialog.Execute\rError getting Printer\r"
                                       "Error in GetPrinter\rPrinter not Assigned"},
              answers.messages);
    EXPECT_EQ(500, form.PageSetup().MarginLeft());
}

// ---- printing and saving ----------------------------------------------------------

TEST(PlotFormOutput, WithoutAPrinterPrintingWritesAPdfFile)
{
    TGraphPlot plot;
    fillTwoCurves(plot);
    TPlotForm form(plot);
    showForm(form);
    Answers answers;
    answerWith(form, answers);
    const std::string dir = tmpDir("print_pdf");

    // Cancelled: nothing is written.
    form.MenuItem("PlotPrint")->trigger();
    EXPECT_TRUE(fs::is_empty(dir));

    answers.fileName = QString::fromStdString(dir + "/graph.pdf");
    form.MenuItem("PlotPrint")->trigger();
    EXPECT_TRUE(answers.messages.empty());
    QFile pdf(answers.fileName);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_EQ("%PDF", pdf.read(4).toStdString());

    // A file that cannot be written is reported.
    answers.fileName = QString::fromStdString(dir + "/missing/graph.pdf");
    form.MenuItem("PlotPrint")->trigger();
    EXPECT_EQ(std::vector<std::string>{"The graph could not be written to " + dir + "/missing/graph.pdf."},
              answers.messages);
}

// Runs the Save Attributes dialog as its OK button would.
int confirmSaveAttributes(QDialog& d)
{
    auto& dialog = dynamic_cast<TdlgFormat&>(d);
    dialog.OkClick();
    return dialog.result();
}

TEST(PlotFormOutput, DefaultBitmapIs432By288WithTheLegendBox)
{
    TGraphPlot plot;
    fillTwoCurves(plot);
    TPlotForm form(plot);
    showForm(form);
    Answers answers;
    answerWith(form, answers);
    form.Prompts().RunDialog = confirmSaveAttributes;
    const std::string dir = tmpDir("default_bitmap");
    answers.fileName = QString::fromStdString(dir + "/graph");  // ".bmp" is added

    // The legend at (client width / 2, client height / 4).
    const int cw = form.Canvas()->width();
    const int ch = form.Canvas()->height();
    form.MoveLegend(QPoint(cw / 2, ch / 4));
    ASSERT_EQ(QPoint(cw / 2, ch / 4), form.Legend()->pos());
    form.MenuItem("PlotSave")->trigger();
    EXPECT_TRUE(answers.messages.empty());

    const QImage image(QString::fromStdString(dir + "/graph.bmp"), "BMP");
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(432, image.width());
    EXPECT_EQ(288, image.height());
    // 6 × 4 in at 72 PPI, laid out for the 96 PPI screen and the 14-pixel
    // font: plot left = top = 2·14 + 96 div 8 + 14 div 8 = 41, right =
    // 432 − 24 − 7 = 401, bottom = 288 − 24 − 7 = 257. The box keeps the
    // legend's place: x0 = 41 + (cw/2) × 360 div cw, y0 = 41 + 216 × (ch/4) div ch.
    const int x0 = 41 + (cw / 2) * 360 / cw;
    const int y0 = 41 + 216 * (ch / 4) / ch;
    // Its border: at least 3·96 div 16 = 18 pixels of black along the top,
    // and down its left side; the entries' colours inside.
    EXPECT_EQ(19, countColour(image, kBlack, QRect(x0, y0, 19, 1)));
    EXPECT_EQ(10, countColour(image, kBlack, QRect(x0, y0, 1, 10)));
    EXPECT_GT(countColour(image, kBlue, QRect(x0 + 1, y0 + 1, 60, 40)), 0);
    EXPECT_EQ(kBlack, image.pixelColor(41, 150));  // the frame of the plot
}

TEST(PlotFormOutput, ZoomedWindowSavesTheZoomedView)
{
    TGraphPlot plot;
    fillTwoCurves(plot);
    TPlotForm form(plot);
    showForm(form);
    Answers answers;
    answerWith(form, answers);
    form.Prompts().RunDialog = [](QDialog& d) {
        auto& dialog = dynamic_cast<TdlgFormat&>(d);
        dialog.SetColours(TImageColours::TrueColour24Bit);
        dialog.OkClick();
        return dialog.result();
    };
    const std::string dir = tmpDir("zoomed_bitmap");
    // In the saved 432 × 288 image the plot spans 41 … 401 by 41 … 257; the
    // left 40 % of it, away from the legend box at the bottom right.
    const QRect leftPart(42, 42, 140, 214);

    answers.fileName = QString::fromStdString(dir + "/full.png");
    form.MenuItem("PlotSave")->trigger();
    const QImage full(answers.fileName, "PNG");
    ASSERT_FALSE(full.isNull());
    EXPECT_GT(countColour(full, kBlue, leftPart), 0);  // B from (0, 0) to (500, 100)

    // Zoomed into the top right, where B does not pass (x ≥ 900, y ≤ 10).
    const QRect r = plotRect(form);
    drag(form.Canvas(), QPoint(r.right() - r.width() / 25, r.top() + 1), QPoint(r.right() - 1, r.top() + r.height() / 25));
    ASSERT_GT(form.CurrentRange().x.min, 900.0L);
    ASSERT_LT(form.CurrentRange().y.max, 10.5L);
    answers.fileName = QString::fromStdString(dir + "/zoomed.png");
    form.MenuItem("PlotSave")->trigger();
    const QImage zoomed(answers.fileName, "PNG");
    ASSERT_FALSE(zoomed.isNull());
    EXPECT_EQ(QSize(432, 288), zoomed.size());
    EXPECT_EQ(0, countColour(zoomed, kBlue, leftPart));
    EXPECT_TRUE(answers.messages.empty());
}

TEST(PlotFormOutput, SaveAttributesSizesAndRefusesWhatCannotBeHeld)
{
    struct Case {
        const char* what;
        const char* height;
        const char* width;
        const char* ppi;
        int result;
        QSize size;
    };
    const Case cases[] = {
        // nearest(72 × 4) by nearest(72 × 6).
        {"defaults", "4", "6", "72", QDialog::Accepted, QSize(432, 288)},
        // 2.5 in at 150 PPI: 375; 3.333 in: 499.95 → 500.
        {"other size", "2.5", "3.333", "150", QDialog::Accepted, QSize(500, 375)},
        // 100 × 100 in at 2400 PPI is far beyond 200 million pixels.
        {"too large", "100", "100", "2400", kDialogAbort, QSize(0, 0)},
    };
    for (const Case& c : cases) {
        QImage bitmap;
        TdlgFormat dialog(&bitmap);
        EXPECT_EQ(TImageColours::Colours16, dialog.Colours());
        dialog.deHeight()->setText(c.height);
        dialog.deWidth()->setText(c.width);
        dialog.dePPI()->setText(c.ppi);
        dialog.OkClick();
        EXPECT_EQ(c.result, dialog.result()) << c.what;
        EXPECT_EQ(c.size, bitmap.size()) << c.what;
    }

    // The window tells the user and writes nothing.
    TGraphPlot plot;
    fillTwoCurves(plot);
    TPlotForm form(plot);
    Answers answers;
    answerWith(form, answers);
    const std::string dir = tmpDir("too_large");
    answers.fileName = QString::fromStdString(dir + "/graph.bmp");
    form.Prompts().RunDialog = [](QDialog&) { return kDialogAbort; };
    form.MenuItem("PlotSave")->trigger();
    EXPECT_EQ(std::vector<std::string>{"There is not enough memory to complete this task."}, answers.messages);
    EXPECT_TRUE(fs::is_empty(dir));
}

TEST(PlotFormOutput, EveryColourChoiceWritesAReadableImage)
{
    TGraphPlot plot;
    fillTwoCurves(plot);
    TPlotForm form(plot);
    showForm(form);
    const std::string dir = tmpDir("colours");
    struct Case {
        const char* name;
        TImageColours colours;
        bool keepsBlue;  // blue survives the reduction exactly
    };
    const Case cases[] = {
        {"mono", TImageColours::BlackAndWhite, false},
        {"c16", TImageColours::Colours16, true},
        {"c256", TImageColours::Colours256, true},
        {"hi16", TImageColours::HighColour16Bit, true},
        {"true24", TImageColours::TrueColour24Bit, true},
    };
    for (const Case& c : cases) {
        for (const char* suffix : {".bmp", ".png"}) {
            const std::string name = c.name + std::string(suffix);
            const QString path = QString::fromStdString(dir + "/" + name);
            QImage bitmap(432, 288, QImage::Format_RGB32);
            EXPECT_EQ("", form.SaveBitmap(bitmap, 72, c.colours, path)) << name;
            const QImage image(path);
            ASSERT_FALSE(image.isNull()) << name;
            EXPECT_EQ(QSize(432, 288), image.size()) << name;
            EXPECT_EQ(c.keepsBlue, countColour(image, kBlue, image.rect()) > 0) << name;
            EXPECT_GT(countColour(image, kBlack, image.rect()), 0) << name;
        }
    }
    // A file that cannot be written is reported, not passed over.
    QImage bitmap(432, 288, QImage::Format_RGB32);
    const std::string missing = dir + "/no/such/graph.bmp";
    EXPECT_EQ("The image could not be written to " + missing + ".",
              form.SaveBitmap(bitmap, 72, TImageColours::Colours16, QString::fromStdString(missing)));
}

// ---- lifetime ---------------------------------------------------------------------

TEST(PlotFormLifetime, ClosingFreesTheWindowAndTheNextShowBuildsANewOne)
{
    TGraphPlot plot;
    fillTwoCurves(plot);
    plot.SetWindowFactory(PlotWindowFactory(nullptr));
    ASSERT_TRUE(plot.Show());
    auto* first = dynamic_cast<TPlotForm*>(plot.Window());
    ASSERT_NE(nullptr, first);
    QPointer<TPlotForm> watch(first);
    first->close();
    settle();
    EXPECT_TRUE(watch.isNull());
    EXPECT_EQ(nullptr, plot.Window());

    ASSERT_TRUE(plot.Show());
    watch = dynamic_cast<TPlotForm*>(plot.Window());
    ASSERT_FALSE(watch.isNull());
    // Refilled with fewer curves while open: the entry of the missing curve
    // reads as not drawn, and toggling or painting it does nothing.
    plot.SetCurveCount(1);
    watch->ToggleEntry(1);
    EXPECT_EQ("B", watch->Legend()->EntryText(1).toStdString());
    EXPECT_FALSE(watch->Canvas()->grab().isNull());
    EXPECT_TRUE(plot.GetCurve(0).Active);
}

TEST(PlotFormLifetime, DestroyedPlotTakesItsWindowWithIt)
{
    QPointer<TPlotForm> watch;
    {
        TGraphPlot plot;
        fillTwoCurves(plot);
        plot.SetWindowFactory(PlotWindowFactory(nullptr));
        ASSERT_TRUE(plot.Show());
        watch = dynamic_cast<TPlotForm*>(plot.Window());
        ASSERT_FALSE(watch.isNull());
    }
    EXPECT_TRUE(watch.isNull());
}

}  // namespace
}  // namespace dravik
