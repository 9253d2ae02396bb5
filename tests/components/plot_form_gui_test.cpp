// The graph window on the offscreen platform: creation (legend, curve items,
// the 20-curve limit), the coordinate readout, zoom by rectangle and by the
// right button, the legend (double-click, drag), the Plot menu's tags and the
// window's lifetime.
#include "plot_form_test_support.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>

namespace dravik {
namespace {

using namespace plot_test;
namespace fs = std::filesystem;

// ---- creation ---------------------------------------------------------------------

TEST(PlotFormCreation, RangesLegendAndCurveItemsFromThePlot)
{
    TGraphPlot plot;
    fillTwoCurves(plot);
    plot.GetCurve(1).Active = false;
    plot.Caption = "Ultimate Total Capacity vs Depth";
    TPlotForm form(plot);
    showForm(form);

    // X up to 1000: step 100, 0 … 1000; Y up to 100: 0 … 100.
    expectRange(0, 1000, form.FullRange().x, "x");
    expectRange(0, 100, form.FullRange().y, "y");
    // Titled with the graph's name from the start.
    EXPECT_EQ(plot.Caption, form.windowTitle().toStdString());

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

TEST(PlotFormMouse, DataUnderTheMouseClampedToThePlotBesideTheMenuTitleUnchanged)
{
    TGraphPlot plot;
    fillTwoCurves(plot);
    TPlotForm form(plot);
    showForm(form);
    const QRect r = plotRect(form);
    const std::string caption = plot.Caption;

    hover(form.Canvas(), r.topLeft());
    EXPECT_EQ("X: 0 Y: 0", form.Coordinates()->text().toStdString());
    // Outside the plot the position is clamped to its edges.
    hover(form.Canvas(), QPoint(r.right() + 40, r.bottom() + 40));
    EXPECT_EQ("X: 1000 Y: 100", form.Coordinates()->text().toStdString());
    hover(form.Canvas(), QPoint(0, 0));
    EXPECT_EQ("X: 0 Y: 0", form.Coordinates()->text().toStdString());
    // The title (and so the main window's Window menu) keeps the graph's name.
    EXPECT_EQ(caption, form.windowTitle().toStdString());
    // A new caption (a new import) reaches the title at the next paint.
    plot.Caption = "Combined Plots vs Depth (ultimate) - Dia=3 ft";
    form.Canvas()->repaint();
    EXPECT_EQ(plot.Caption, form.windowTitle().toStdString());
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
