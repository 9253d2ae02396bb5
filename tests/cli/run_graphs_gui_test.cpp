// The images that `dravik run` and `dravik plot` write are the pictures the
// program paints in its own windows' session: the command starts only what
// painting an image needs and draws its two graphs side by side, and none of
// that may change a pixel.
#include "components/plot_export_painter.h"
#include "shell/program_data.h"
#include "shell/result_import.h"
#include "shell/soil_tables.h"

#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>
#include <string>

#include "tests/cli/run_files.h"
#include "tests/gui_test_support.h"

namespace dravik {
namespace {

namespace fs = std::filesystem;

using test::exampleText;
using test::ProgramResult;
using test::runProgram;
using test::writeFile;

const fs::path kProgram = fs::path(DRAVIK_BIN_DIR) / "dravik";

TEST(RunGraphImages, AreThePicturesPaintedInTheProgramsOwnSession)
{
    // A soil tip with bound curves in English units, and an SI project.
    for (const char* stem : {"sand_tip", "si_clay_sand"}) {
        SCOPED_TRACE(stem);
        const fs::path dir = test::scratchFolder("cli", std::string("-") + stem);
        writeFile(dir / (std::string(stem) + ".dkd"), exampleText(stem));
        const ProgramResult run = runProgram(kProgram, std::string("run ") + stem + ".dkd", dir);
        ASSERT_TRUE(run.exitCode == 0 || run.exitCode == 3) << run.err;
        const ProgramResult plot =
            runProgram(kProgram, std::string("plot ") + stem + ".dkd --graph combined --out plotted.png", dir);
        ASSERT_EQ(plot.exitCode, 0) << plot.err;

        TSoilTables tables;
        const TProjectLoad load = TProgramData::CreateFromFile(tables, (dir / (std::string(stem) + ".dkd")).string(), true);
        ASSERT_EQ("", load.ErrorMessage);
        TResultGraphs graphs;
        ASSERT_TRUE(graphs.Import((dir / (std::string(stem) + ".dkp")).string(), ImportProjectOf(*load.Project), false))
            << graphs.ErrorDetail();
        const struct {
            ResultGraph graph;
            std::string written;
        } images[] = {
            {ResultGraph::Combine, std::string(stem) + "_combined.png"},
            {ResultGraph::CombinedSettle, std::string(stem) + "_settlement.png"},
            {ResultGraph::Combine, "plotted.png"},
        };
        for (const auto& image : images) {
            TGraphPlot& graph = graphs.Graph(image.graph);
            graph.ShowLayers = graph.LayerCount() > 0;
            const QImage painted = RenderGraphImage(graph, GraphImageOptions{});
            const QImage written(QString::fromStdString((dir / image.written).string()));
            ASSERT_FALSE(written.isNull()) << image.written;
            EXPECT_EQ("", test::FirstPixelDifference(painted, written)) << image.written;
        }
    }
}

} // namespace
} // namespace dravik
