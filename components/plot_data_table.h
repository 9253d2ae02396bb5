// The data of a graph as a table to take away: the plotted points of the
// curves it shows (listed and active), one pair of columns per curve, X then
// Y, headed by the curve's name and the axis caption with its unit
// ("Dia=3 ft: Ultimate Skin Friction (tons)"). A curve with fewer points than
// the longest leaves its cells below its last point empty.
//
// The copy on the clipboard is tab-separated with the user's decimal
// separator; the CSV file uses "." and commas.
#pragma once

#include <string>
#include <vector>

#include "components/graph_plot.h"

namespace dravik {

struct PlotDataTable {
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;
};

PlotDataTable PlotDataOf(const TGraphPlot& plot, char decimalSeparator);

// Tab-separated, CRLF line ends, a header row.
std::string PlotDataText(const TGraphPlot& plot, char decimalSeparator);

// RFC 4180 CSV with "." decimals, a header row.
std::string PlotDataCsv(const TGraphPlot& plot);

}  // namespace dravik
