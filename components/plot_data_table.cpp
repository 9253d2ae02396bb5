/*
 * Builds a table from the points of the curves a TGraphPlot both lists and activates, and writes
 * it as tab-separated text or CSV. PlotDataOf does the work. It writes two header cells per shown
 * curve, then one row per point index up to the longest curve, with empty cells where a shorter
 * curve has ended. The two writers differ only in separator, decimal mark, and the quoting of
 * header fields for CSV.
 */
#include "components/plot_data_table.h"

#include <algorithm>

#include "components/csv_text.h"
#include "components/plot_layout.h"
#include "units/number_format.h"

namespace dravik {

namespace {

std::string trimmed(const std::string& text)
{
    // Only spaces are trimmed: "  Dia  " gives "Dia", and an empty or all-space text gives an
    // empty string.
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

PlotDataTable PlotDataOf(const TGraphPlot& plot, char decimalSeparator)
{
    PlotDataTable table;
    // Both captions are built once and shared by every curve's pair of header cells.
    const std::string xCaption = plot::axisCaptionText(trimmed(plot.XCaption), plot.XUnits, plot.Units());
    const std::string yCaption = plot::axisCaptionText(trimmed(plot.YCaption), plot.YUnits, plot.Units());
    std::vector<const TLine*> shown;
    for (int i = 0; i < plot.CurveCount(); ++i) {
        const TLine& curve = plot.GetCurve(i);
        if (!curve.Listed || !curve.Active)
            continue;
        shown.push_back(&curve);
        const std::string name = trimmed(plot.DisplayName(i));
        table.header.push_back(name + ": " + xCaption);
        table.header.push_back(name + ": " + yCaption);
    }
    // Rows run to the longest curve: curves of 3 and 5 points give 5 rows, and the first curve's
    // last two rows hold empty cells.
    std::size_t points = 0;
    for (const TLine* curve : shown)
        points = std::max(points, curve->Points.size());
    const auto number = [decimalSeparator](long double v) {
        return FormatGeneralWith(v, kLabelSignificantDigits, 0, decimalSeparator);
    };
    for (std::size_t j = 0; j < points; ++j) {
        std::vector<std::string> row;
        for (const TLine* curve : shown) {
            if (j < curve->Points.size()) {
                row.push_back(number(curve->Points[j].X));
                row.push_back(number(curve->Points[j].Y));
            } else {
                // Two empty cells keep the later curves' columns aligned under their headers.
                row.insert(row.end(), 2, std::string());
            }
        }
        table.rows.push_back(std::move(row));
    }
    return table;
}

std::string PlotDataText(const TGraphPlot& plot, char decimalSeparator)
{
    const PlotDataTable table = PlotDataOf(plot, decimalSeparator);
    std::string out;
    AppendSeparatedRow(out, table.header, "\t");
    for (const auto& row : table.rows)
        AppendSeparatedRow(out, row, "\t");
    return out;
}

std::string PlotDataCsv(const TGraphPlot& plot)
{
    const PlotDataTable table = PlotDataOf(plot, '.');
    std::string out;
    std::vector<std::string> fields;
    for (const std::string& h : table.header)
        fields.push_back(CsvField(h));
    AppendSeparatedRow(out, fields, ",");
    for (const auto& row : table.rows)
        AppendSeparatedRow(out, row, ",");
    return out;
}

}  // namespace dravik
