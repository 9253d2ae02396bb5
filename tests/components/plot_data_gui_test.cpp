// The graph window's data and image commands (Copy Data, Export Data as CSV,
// Copy Image) and its right-click menu, on the offscreen platform.
#include "plot_form_test_support.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>

#include "components/plot_data_table.h"
#include "tests/test_files.h"
#include "units/number_format.h"

namespace dravik {
namespace {

using namespace plot_test;

TEST(PlotFormData, CopyDataPutsThePlottedPointsOfTheCurvesShownOnTheClipboard)
{
    TGraphPlot plot;
    fillTwoCurves(plot);
    TPlotForm form(plot);
    showForm(form);
    QApplication::clipboard()->clear();
    form.MenuItem(QStringLiteral("PlotCopyData"))->trigger();
    // Curve A's five points beside curve B's, with the axis captions and units.
    const QString text = QApplication::clipboard()->text();
    const QStringList lines = text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(6, lines.size());
    EXPECT_EQ(QStringLiteral("A: Ultimate Total Capacity (tons)\tA: Depth (ft)\t"
                             "B: Ultimate Total Capacity (tons)\tB: Depth (ft)"),
              lines[0]);
    EXPECT_EQ(QStringLiteral("250\t12.5\t125\t25"), lines[2]);

    // A curve taken off the drawing is left out of the copy too.
    form.ToggleEntry(0);
    form.MenuItem(QStringLiteral("PlotCopyData"))->trigger();
    EXPECT_TRUE(QApplication::clipboard()->text().startsWith(QStringLiteral("B: Ultimate Total Capacity (tons)\tB: Depth (ft)\r\n")));
}

TEST(PlotFormData, ExportDataWritesACsvFileOrSaysWhyNot)
{
    TGraphPlot plot;
    fillTwoCurves(plot);
    TPlotForm form(plot);
    showForm(form);
    Answers answers;
    answerWith(form, answers);
    const std::string dir = tmpDir("export_data");
    answers.fileName = QString::fromStdString(dir + "/graph data.csv");
    form.MenuItem(QStringLiteral("PlotExportData"))->trigger();
    EXPECT_TRUE(answers.messages.empty());
    EXPECT_EQ(PlotDataCsv(plot), test::readFile(dir + "/graph data.csv"));
    EXPECT_EQ("1000,50,500,100\r\n", PlotDataCsv(plot).substr(PlotDataCsv(plot).rfind("1000")));

    answers.fileName = QString::fromStdString(dir + "/no-folder/data.csv");
    form.MenuItem(QStringLiteral("PlotExportData"))->trigger();
    ASSERT_EQ(1u, answers.messages.size());
    EXPECT_EQ("Cannot create file \"" + dir + "/no-folder/data.csv\": No such file or directory", answers.messages[0]);
}

TEST(PlotFormData, CopyImageIsTheGraphAsShownAtTheWindowsSize)
{
    TGraphPlot plot;
    fillTwoCurves(plot);
    TPlotForm form(plot);
    showForm(form);
    QApplication::clipboard()->clear();
    form.MenuItem(QStringLiteral("PlotCopyImage"))->trigger();
    const QImage image = QApplication::clipboard()->image();
    EXPECT_EQ(form.Canvas()->size(), image.size());
    EXPECT_GT(countColour(image, kBlue, image.rect()), 0);  // curve B
}

TEST(PlotFormData, RightClickOffersTheMenuOutsideThePlotAndOnTheLegend)
{
    TGraphPlot plot;
    fillTwoCurves(plot);
    TPlotForm form(plot);
    showForm(form);
    QStringList items;
    for (QAction* a : form.ContextMenu()->actions())
        if (!a->isSeparator())
            items << a->objectName();
    EXPECT_EQ((QStringList{QStringLiteral("PlotCopyData"), QStringLiteral("PlotExportData"),
                           QStringLiteral("PlotCopyImage"), QStringLiteral("PlotSave"), QStringLiteral("PlotPrint")}),
              items);

    const QRect r = plotRect(form);
    const auto rightClick = [&form](QWidget* widget, QPoint at, QContextMenuEvent::Reason reason) {
        QContextMenuEvent event(reason, at, widget->mapToGlobal(at));
        QApplication::sendEvent(widget, &event);
        const bool shown = form.ContextMenu()->isVisible();
        form.ContextMenu()->hide();
        return shown;
    };
    // Inside the plot the right button zooms out: no menu.
    EXPECT_FALSE(rightClick(form.Canvas(), r.center(), QContextMenuEvent::Mouse));
    // On the axis captions, from the keyboard anywhere, and on the legend: the menu.
    EXPECT_TRUE(rightClick(form.Canvas(), QPoint(r.left() / 2, r.center().y()), QContextMenuEvent::Mouse));
    EXPECT_TRUE(rightClick(form.Canvas(), r.center(), QContextMenuEvent::Keyboard));
    EXPECT_TRUE(rightClick(form.Legend(), QPoint(2, 2), QContextMenuEvent::Mouse));
}

}  // namespace
}  // namespace dravik
