// The results of a run as text to take away: CSV files for spreadsheets and
// the tab-separated text that Copy puts on the clipboard.
//
// CSV files are RFC 4180: comma-separated, "." decimals whatever the user's
// locale, one header row naming each column and its unit, CRLF line ends,
// plain ASCII (so UTF-8 as it stands). Numbers are written as the run's files
// hold them: the capacity columns with the report's decimals, the
// load-settlement points with the digits of the plot-data file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "components/csv_text.h"
#include "shell/run_results.h"

namespace dravik {

// One row per capacity row of every diameter, in the report's order:
// diameter, then the eight columns of the report.
//   Diameter (ft),Length (ft),Volume (cu yd),QS (tons),QB (tons),QU (tons),QBD (tons),QDN (tons),QU/Volume (tons/cu yd)
std::string CapacityCsv(const RunResults& results);

// One row per point of every load-settlement curve of every diameter:
//   Diameter (ft),Curve,Top load (tons),Top movement (in),Tip load (tons),Tip movement (in)
std::string CurvesCsv(const RunResults& results);

// The header of a capacity column with its unit: "QS (tons)".
std::string CapacityHeader(CapacityColumn column, const RunStyle& style);

// Tab-separated text of some rows and columns of one diameter's capacity
// table: a header row, then the rows in the order given (indexes into the
// diameter's rows), each value with the report's decimals and the given
// decimal separator. Lines end in CRLF, as spreadsheets put them on the clipboard.
std::string CapacityTableText(const RunResults& results, std::size_t diameter, const std::vector<std::size_t>& rows,
                              const std::vector<CapacityColumn>& columns, char decimalSeparator);

// The curves file that goes with a capacity CSV: "results.csv" gives
// "results_curves.csv" beside it.
std::string CurvesCsvPathFor(const std::string& capacityCsvPath);

// Writes `text` to `path`, replacing it all or nothing (an earlier file stays
// as it was when the write fails). Empty on success, else the message.
std::string WriteTextFile(const std::string& path, const std::string& text);

}  // namespace dravik
