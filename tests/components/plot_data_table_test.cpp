// The data of a graph to take away (Copy Data, Export Data as CSV) and the
// file format a saved graph gets from its name and the chosen file type.
#include "components/plot_data_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "components/graph_file_format.h"

namespace dravik {
namespace {

void addCurve(TGraphPlot& plot, const std::string& name, const std::vector<TFloatPoint>& points)
{
    const int index = plot.CurveCount();
    plot.SetCurveCount(index + 1);
    plot.GetCurve(index).Name = name;
    plot.GetCurve(index).Points = points;
}

// A settlement graph in English units: loads in tons, settlements in inches.
void fillSettlementGraph(TGraphPlot& plot)
{
    plot.XCaption = "Axial Load ";
    plot.XUnits = "F2";
    plot.YCaption = "Settlement ";
    plot.YUnits = "L";
    addCurve(plot, "Dia=3 ft", {{0, 0}, {117, 0.067L}, {157, 0.0982L}});
    addCurve(plot, "Dia=3.5 ft", {{0, 0}, {129.5L, 0.05L}});
    addCurve(plot, "Dia=4 ft", {{0, 0}, {140, 0.04L}});
    plot.GetCurve(2).Active = false;  // not drawn, not copied
}

TEST(PlotDataTable, VisibleCurvesAsColumnPairsWithUnits)
{
    TGraphPlot plot;
    fillSettlementGraph(plot);
    EXPECT_EQ("Dia=3 ft: Axial Load (tons)\tDia=3 ft: Settlement (in)\t"
              "Dia=3.5 ft: Axial Load (tons)\tDia=3.5 ft: Settlement (in)\r\n"
              "0\t0\t0\t0\r\n"
              "117\t0,067\t129,5\t0,05\r\n"
              "157\t0,0982\t\t\r\n",
              PlotDataText(plot, ','));

    // An unlisted curve is left out as well; a name with a comma is quoted in CSV.
    TGraphPlot csv;
    fillSettlementGraph(csv);
    csv.GetCurve(1).Listed = false;
    csv.GetCurve(0).Name = "  Trend, averaged";
    csv.SetUnits(2);  // kN and m
    EXPECT_EQ("\"Trend, averaged: Axial Load (kN)\",\"Trend, averaged: Settlement (m)\"\r\n"
              "0,0\r\n117,0.067\r\n157,0.0982\r\n",
              PlotDataCsv(csv));
}

TEST(PlotDataTable, GraphWithoutVisibleCurvesHasNoColumns)
{
    TGraphPlot plot;
    fillSettlementGraph(plot);
    for (int i = 0; i < plot.CurveCount(); ++i)
        plot.GetCurve(i).Active = false;
    EXPECT_EQ("\r\n", PlotDataText(plot, '.'));
}

TEST(GraphFileFormat, TheNamesExtensionOrElseTheChosenType)
{
    struct Case {
        const char* typed;
        GraphFileFormat chosen;
        const char* path;
        GraphFileFormat format;
    };
    const Case cases[] = {
        {"pier", GraphFileFormat::Png, "pier.png", GraphFileFormat::Png},
        {"pier", GraphFileFormat::Svg, "pier.svg", GraphFileFormat::Svg},
        {"pier", GraphFileFormat::Bmp, "pier.bmp", GraphFileFormat::Bmp},
        {"pier.PNG", GraphFileFormat::Bmp, "pier.PNG", GraphFileFormat::Png},
        {"/jobs/pier.v2", GraphFileFormat::Png, "/jobs/pier.v2.png", GraphFileFormat::Png},
        {"/jobs.d/pier", GraphFileFormat::Svg, "/jobs.d/pier.svg", GraphFileFormat::Svg},
        {"C:\\jobs.d\\pier.bmp", GraphFileFormat::Svg, "C:\\jobs.d\\pier.bmp", GraphFileFormat::Bmp},
        {".png", GraphFileFormat::Bmp, ".png.bmp", GraphFileFormat::Bmp},
    };
    for (const Case& c : cases) {
        const GraphFileTarget t = GraphFileTargetFor(c.typed, c.chosen);
        EXPECT_EQ(c.path, t.path) << c.typed;
        EXPECT_EQ(c.format, t.format) << c.typed;
    }
    EXPECT_EQ("svg", GraphFileExtension(GraphFileFormat::Svg));
    EXPECT_FALSE(GraphFileFormatOfName("notes.txt").has_value());
}

}  // namespace
}  // namespace dravik
