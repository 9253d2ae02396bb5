// Every result graph of two example projects drawn into PNG files in the
// build tree (test-tmp/result_graphs/<project>/<graph>.png), for the eye and
// for the checks below:
//   - examples/layered_water_table.dkd, English units, analysed by ASD here,
//     with the hand-made plot data tests/cli/fixtures/layered_en.dkp (three
//     diameters, bound curves, the second and third shafts shorter);
//   - examples/si_clay_sand.dkd, SI units, analysed by LRFD here, with
//     tests/cli/fixtures/clay_sand_si.dkp (two diameters, one rock-style
//     curve group: the bound graphs are empty).
#include "components/plot_export_painter.h"
#include "shell/program_data.h"
#include "shell/result_import.h"
#include "shell/soil_tables.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <filesystem>
#include <string>

namespace dravik {
namespace {

namespace fs = std::filesystem;

struct ExampleProject {
    const char* name;
    const char* dataFile;
    const char* plotData;
    int designMethod;
};

bool hasColour(const QImage& image, const QColor& colour)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == colour)
                return true;
    return false;
}

void renderAll(const ExampleProject& example)
{
    SCOPED_TRACE(example.name);
    const fs::path dir = fs::path(DRAVIK_TEST_TMP_DIR) / "result_graphs" / example.name;
    fs::create_directories(dir);
    TSoilTables tables;
    const TProjectLoad load =
        TProgramData::CreateFromFile(tables, std::string(DRAVIK_EXAMPLES_DIR) + "/" + example.dataFile, true);
    ASSERT_EQ("", load.ErrorMessage);
    load.Project->DesignMethod = example.designMethod;

    TResultGraphs graphs;
    const std::string plotData = std::string(DRAVIK_SOURCE_DIR) + "/tests/cli/fixtures/" + example.plotData;
    ASSERT_TRUE(graphs.Import(plotData, ImportProjectOf(*load.Project), false)) << graphs.ErrorDetail();

    for (ResultGraph g : AllResultGraphs()) {
        TGraphPlot& plot = graphs.Graph(g);
        plot.ShowLayers = plot.LayerCount() > 0;
        const std::string name(ResultGraphComponentName(g));
        const fs::path file = dir / (name + ".png");
        ASSERT_EQ("", SaveGraphFile(plot, file.string(), GraphImageOptions{})) << name;
        const QImage image(QString::fromStdString(file.string()));
        ASSERT_EQ(QSize(432, 288), image.size()) << name;

        // The plot frame: left edge at 2·14 + 96 div 8 + 14 div 8 = 41 px.
        EXPECT_EQ(QColor(0, 0, 0), image.pixelColor(41, 150)) << name << ": frame";
        // Depth graphs carry the layer column: its left edge at 401 - 96 + 19 = 324.
        EXPECT_EQ(IsDepthGraph(g), image.pixelColor(324, 150) == QColor(0, 0, 0)) << name << ": layer column";
        // The second curve of every graph is drawn in blue, in the graph and
        // in the legend box (the empty bound curves of the SI example only
        // in the legend box).
        EXPECT_TRUE(hasColour(image, QColor(0, 0, 255))) << name << ": second curve";
    }
}

TEST(ResultGraphsImages, EnglishAsdWithLayers)
{
    renderAll({"layered_en_asd", "layered_water_table.dkd", "layered_en.dkp", kDesignAsd});
}

TEST(ResultGraphsImages, SiLrfd)
{
    renderAll({"clay_sand_si_lrfd", "si_clay_sand.dkd", "clay_sand_si.dkp", kDesignLrfd});
}

}  // namespace
}  // namespace dravik
