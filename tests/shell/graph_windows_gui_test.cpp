// Graph windows of imported results on the offscreen platform: a capacity
// graph with its soil-layer column and a load-settlement graph, each grabbed
// into the build tree (test-tmp/graph_windows/<graph>.png) for the eye and
// checked for its legend, its curves and its layer boxes.
//
// Data: examples/layered_water_table.dkd analysed by ASD with the plot data
// tests/cli/fixtures/layered_en.dkp (three diameters).
#include "components/plot_form.h"
#include "shell/program_data.h"
#include "shell/result_import.h"
#include "shell/soil_tables.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>

#include <filesystem>
#include <string>

namespace dravik {
namespace {

namespace fs = std::filesystem;

void settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

struct ImportedResults {
    TSoilTables tables;
    TResultGraphs graphs;

    ImportedResults()
    {
        const TProjectLoad load = TProgramData::CreateFromFile(
            tables, std::string(DRAVIK_EXAMPLES_DIR) + "/layered_water_table.dkd", true);
        EXPECT_EQ("", load.ErrorMessage);
        load.Project->DesignMethod = kDesignAsd;
        const std::string plotData = std::string(DRAVIK_SOURCE_DIR) + "/tests/cli/fixtures/layered_en.dkp";
        EXPECT_TRUE(graphs.Import(plotData, ImportProjectOf(*load.Project), false)) << graphs.ErrorDetail();
    }
};

fs::path screenshotDir()
{
    const fs::path dir = fs::path(DRAVIK_TEST_TMP_DIR) / "graph_windows";
    fs::create_directories(dir);
    return dir;
}

int countColour(const QImage& image, const QColor& colour, const QRect& area)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.valid(x, y) && image.pixelColor(x, y) == colour)
                ++n;
    return n;
}

void expectLegendOfEveryCurve(const TPlotForm& form, const TGraphPlot& plot)
{
    ASSERT_EQ(plot.CurveCount(), form.Legend()->Count());
    for (int i = 0; i < plot.CurveCount(); ++i)
        EXPECT_EQ(plot.DisplayName(i) + " *", form.Legend()->EntryText(i).toStdString()) << i;
}

TEST(ResultGraphWindows, CapacityGraphWithTheSoilLayerColumn)
{
    ImportedResults results;
    TGraphPlot& plot = results.graphs.Graph(ResultGraph::Total);
    ASSERT_GT(plot.LayerCount(), 1);
    ASSERT_EQ(3, plot.CurveCount());
    TPlotForm form(plot);
    form.resize(1000, 700);
    form.show();
    settle();

    form.UpdatePlotMenu();
    QAction* layers = form.MenuItem("PlotSoilLayer");
    ASSERT_TRUE(layers->isVisible());
    layers->trigger();
    ASSERT_TRUE(plot.ShowLayers);
    ASSERT_TRUE(form.Frame().strip);
    expectLegendOfEveryCurve(form, plot);

    const QImage image = form.Canvas()->grab().toImage();
    ASSERT_TRUE(form.grab().save(QString::fromStdString((screenshotDir() / "total_with_layers.png").string())));

    // Every layer box has its black outline across the strip, at the depth of
    // its top.
    const plot::PixelRect& strip = *form.Frame().strip;
    const plot::PlotMapping mapping(form.CurrentRange(), form.Frame().plot, plot.XOnTop);
    const auto boxes = plot::layerBoxes(plot, mapping, strip);
    ASSERT_EQ(static_cast<std::size_t>(plot.LayerCount()), boxes.size());
    for (const plot::LayerBox& box : boxes) {
        const int x = box.rect.left + 3;
        EXPECT_EQ(QColor(0, 0, 0), image.pixelColor(x, box.rect.top)) << box.name;
        EXPECT_EQ(QColor(0, 0, 0), image.pixelColor(box.rect.left, (box.rect.top + box.rect.bottom) / 2)) << box.name;
    }
    // The three diameters in black, blue and red inside the plot.
    const QRect plotArea(QPoint(form.Frame().plot.left + 1, form.Frame().plot.top + 1),
                         QPoint(form.Frame().plot.right - 1, form.Frame().plot.bottom - 1));
    EXPECT_GT(countColour(image, QColor(0, 0, 255), plotArea), 50);
    EXPECT_GT(countColour(image, QColor(255, 0, 0), plotArea), 50);
}

TEST(ResultGraphWindows, LoadSettlementGraph)
{
    ImportedResults results;
    TGraphPlot& plot = results.graphs.Graph(ResultGraph::Axial);
    ASSERT_EQ(3, plot.CurveCount());  // one averaged curve per diameter
    ASSERT_GE(plot.PointCount(), 2);
    TPlotForm form(plot);
    form.resize(1000, 700);
    form.show();
    settle();
    form.UpdatePlotMenu();
    EXPECT_FALSE(form.MenuItem("PlotSoilLayer")->isVisible());  // no layer column for settlement
    expectLegendOfEveryCurve(form, plot);

    ASSERT_TRUE(form.grab().save(QString::fromStdString((screenshotDir() / "load_settlement.png").string())));
    const QImage image = form.Canvas()->grab().toImage();
    const QRect plotArea(QPoint(form.Frame().plot.left + 1, form.Frame().plot.top + 1),
                         QPoint(form.Frame().plot.right - 1, form.Frame().plot.bottom - 1));
    EXPECT_GT(countColour(image, QColor(0, 0, 255), plotArea), 50);
    EXPECT_GT(countColour(image, QColor(255, 0, 0), plotArea), 50);
    // Settlement grows downward from the top axis: the curves start at the
    // top-left corner (zero load, zero settlement).
    EXPECT_TRUE(plot.XOnTop);
    EXPECT_EQ(0.0L, form.FullRange().x.min);
    EXPECT_EQ(0.0L, form.FullRange().y.min);
}

}  // namespace
}  // namespace dravik
