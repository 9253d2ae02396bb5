// The output side of the capacity analysis: per stem diameter the shaft
// section, the legend, the table heading and the rows of the report (with a
// copy on the console), the rows at the output increment, the plot-data block;
// at the end of the run the most efficient shaft and the rock note.
//
// Values arrive in internal units (ft, cu yd, tons) and are converted to the
// units of the run here, at print time, by one set of factors.
#pragma once

#include "engine/capacity.h"

#include <string>
#include <utility>
#include <vector>

namespace dravik::engine {

class FixedFormatWriter;
struct ProblemModel;


// How a run prints: unit system, design method, loading.
struct ReportStyle {
    bool si = false;
    bool lrfd = false;
    bool uplift = false;
};
ReportStyle reportStyleOf(const ProblemModel& model);

// A row in the units of the run: the eight printed columns.
struct PrintedRow {
    float length = 0.0f;
    float volume = 0.0f;
    float side = 0.0f;              // QS
    float base = 0.0f;              // QB or WT
    float ultimate = 0.0f;          // QU
    float column6 = 0.0f;           // QBD (ASD) or LRFD QS
    float column7 = 0.0f;           // QDN (ASD) or LRFD QB
    float column8 = 0.0f;           // QU/VOLUME (ASD) or LRFD QU
};
PrintedRow printedRow(const CapacityRow& row, const ReportStyle& style);

// ---- per diameter ------------------------------------------------------------

void writeShaftSection(FixedFormatWriter& w, const ProblemModel& model, const ShaftGeometry& shaft);
void writeResultsLegend(FixedFormatWriter& w, const ReportStyle& style);
// The label line and the unit line of the table.
std::pair<std::string, std::string> tableHeadingLines(const ReportStyle& style);
void writeTableHeading(FixedFormatWriter& w, const ReportStyle& style);
void writeRow(FixedFormatWriter& w, const PrintedRow& row, const ReportStyle& style);

// Rows at L = Δ, 2Δ, … up to the last row, interpolated in length between the
// stored rows (Δ the output increment, in the length unit of the run). Only
// rows longer than BS + TOPLEN + h_bell are kept, and in SI runs only those
// not beyond the proposed depth.
std::vector<PrintedRow> rowsAtOutputIncrement(const std::vector<PrintedRow>& rows, float increment,
                                              float shortestPrintedLength, bool limitToProposedDepth,
                                              float proposedDepth);
void writeRowsAtOutputIncrement(FixedFormatWriter& w, const ProblemModel& model, const ShaftGeometry& shaft,
                                const std::vector<CapacityRow>& rows);

// One block of the plot-data file: counts, the two leading points, the rows,
// and the load-settlement tables (three of the solver when the curve count
// exceeds 1, else the one of the rock routines).
void writePlotBlock(FixedFormatWriter& plot, const ProblemModel& model, int blockCount,
                    const std::vector<CapacityRow>& rows);

// Console note of computation mode 2 when the profile ends above the proposed depth.
void writeProposedDepthNotReachedNote(FixedFormatWriter& console);

// The top loads and movements of the rock load-settlement table.
void writeRockLoadSettlementTable(FixedFormatWriter& report, const ProblemModel& model);

// ---- end of the run ------------------------------------------------------------

void writeMostEfficientShaft(FixedFormatWriter& w, const MostEfficientShaft& best, bool si);
void writeRockNote(FixedFormatWriter& report);

}  // namespace dravik::engine
