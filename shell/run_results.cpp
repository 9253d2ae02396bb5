#include "shell/run_results.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "shell/run_files_reader.h"

namespace dravik {

// ---- columns ------------------------------------------------------------------------

std::string ColumnName(CapacityColumn column, const RunStyle& style)
{
    switch (column) {
    case CapacityColumn::Length:
        return "Length";
    case CapacityColumn::Volume:
        return "Volume";
    case CapacityColumn::Side:
        return "QS";
    case CapacityColumn::Base:
        return style.uplift ? "WT" : "QB";
    case CapacityColumn::Ultimate:
        return "QU";
    case CapacityColumn::Column6:
        return style.lrfd ? "LRFD QS" : "QBD";
    case CapacityColumn::Column7:
        return style.lrfd ? "LRFD QB" : "QDN";
    case CapacityColumn::Column8:
        return style.lrfd ? "LRFD QU" : "QU/Volume";
    }
    return {};
}

namespace {

std::string unitOf(CapacityColumn column, const RunStyle& style, const char* cubicMetres)
{
    const std::string force = style.si ? "kN" : "tons";
    switch (column) {
    case CapacityColumn::Length:
        return style.si ? "m" : "ft";
    case CapacityColumn::Volume:
        return style.si ? cubicMetres : "cu yd";
    case CapacityColumn::Column8:
        if (!style.lrfd)
            return force + "/" + (style.si ? cubicMetres : "cu yd");
        return force;
    default:
        return force;
    }
}

}  // namespace

std::string ColumnUnit(CapacityColumn column, const RunStyle& style) { return unitOf(column, style, "m³"); }

std::string ColumnUnitAscii(CapacityColumn column, const RunStyle& style) { return unitOf(column, style, "m3"); }

CapacityColumn DesignResistanceColumn(const RunStyle& style)
{
    return style.lrfd ? CapacityColumn::Column8 : CapacityColumn::Column7;
}

std::string CurveKindName(CurveKind kind)
{
    switch (kind) {
    case CurveKind::Averaged:
        return "averaged";
    case CurveKind::UpperBound:
        return "upper bound";
    case CurveKind::LowerBound:
        return "lower bound";
    case CurveKind::Rock:
        return "rock socket";
    }
    return {};
}

// ---- settlement -------------------------------------------------------------------

SettlementReading SettlementAtLoad(const LoadSettlementCurve& curve, double load)
{
    SettlementReading reading;
    if (curve.points.empty() || std::isnan(load))
        return reading;
    reading.status = SettlementReading::Status::Read;
    if (load <= 0.0)
        return reading;  // the curve starts at the origin
    double previousLoad = 0.0;
    double previousMovement = 0.0;
    for (const LoadSettlementPoint& p : curve.points) {
        // The first segment that reaches the load: previousLoad < load <= p.topLoad.
        if (p.topLoad >= load) {
            const double t = (load - previousLoad) / (p.topLoad - previousLoad);
            reading.settlement = previousMovement + t * (p.topMovement - previousMovement);
            return reading;
        }
        previousLoad = p.topLoad;
        previousMovement = p.topMovement;
    }
    reading.status = SettlementReading::Status::BeyondCurve;
    return reading;
}

const LoadSettlementCurve* DiameterResults::curve(CurveKind kind) const
{
    for (const LoadSettlementCurve& c : curves)
        if (c.kind == kind)
            return &c;
    return nullptr;
}

SettlementLoad RunResults::settlementLoad(std::size_t index) const
{
    if (mode == RunMode::DesignLoad)
        return {designValue, "the design load"};
    const double resistance = index < diameters.size() ? diameters[index].design.resistance : 0.0;
    return {resistance, style.lrfd ? "the factored resistance LRFD QU" : "the allowable load QDN"};
}

SettlementSummary RunResults::settlement(std::size_t index) const
{
    SettlementSummary s;
    s.load = settlementLoad(index);
    if (index >= diameters.size())
        return s;
    const DiameterResults& d = diameters[index];
    const auto read = [&](std::initializer_list<CurveKind> kinds) {
        for (CurveKind kind : kinds)
            if (const LoadSettlementCurve* c = d.curve(kind))
                return SettlementAtLoad(*c, s.load.load);
        return SettlementReading{};
    };
    s.averaged = read({CurveKind::Averaged, CurveKind::Rock});
    s.upper = read({CurveKind::UpperBound});
    s.lower = read({CurveKind::LowerBound});
    return s;
}

// ---- numbers as printed -------------------------------------------------------------

std::string FixedTextWith(double value, int decimals, char decimalSeparator)
{
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Inf" : "-Inf";
    char buf[400];
    const auto end = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals < 0 ? 0 : decimals).ptr;
    std::string text(buf, end);
    if (text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos)
        text.erase(0, 1);
    if (decimalSeparator != '.')
        if (const auto point = text.find('.'); point != std::string::npos)
            text[point] = decimalSeparator;
    return text;
}

std::string FixedText(double value, int decimals) { return FixedTextWith(value, decimals, '.'); }

// ---- putting the files together --------------------------------------------------------

namespace {

constexpr int kPlotLength = 0;
constexpr int kPlotSide = 1;
constexpr int kPlotBase = 2;
constexpr int kPlotUltimate = 3;
constexpr int kPlotResistance = 6;  // QDN (ASD) or LRFD QU
// The plot-data file carries three significant digits.
constexpr int kPlotDataDigits = 3;
// The report prints lengths with one decimal: two printed lengths closer than
// half of it are the same; whole feet compare exactly.
constexpr double kReportLengthHalfUnit = 0.05 * (1.0 + 1e-9);
constexpr double kSameLength = 1e-6;

// Half a unit of the last digit of a plot-data value, or of the report's
// lengths, whichever is coarser: two lengths closer than this are the same.
double lengthTolerance(double length)
{
    double half = kReportLengthHalfUnit;
    if (length > 0.0) {
        const double unit = std::pow(10.0, std::floor(std::log10(length)) - (kPlotDataDigits - 1));
        half = std::max(half, unit / 2.0);
    }
    return half * (1.0 + 1e-9);
}

// The printed row nearest to `length`, when one lies within `tolerance`.
const CapacityRow* printedRowAt(const std::vector<CapacityRow>& rows, double length, double tolerance)
{
    const CapacityRow* nearest = nullptr;
    for (const CapacityRow& row : rows) {
        const double off = std::fabs(row.length() - length);
        if (off <= tolerance && (nearest == nullptr || off < std::fabs(nearest->length() - length)))
            nearest = &row;
    }
    return nearest;
}

void takeRow(DesignShaft& design, const CapacityRow& row, const RunStyle& style)
{
    design.length = row.length();
    design.side = row.value(CapacityColumn::Side);
    design.base = row.value(CapacityColumn::Base);
    design.ultimate = row.value(CapacityColumn::Ultimate);
    design.resistance = row.value(DesignResistanceColumn(style));
    design.hasRow = true;
}

DesignShaft designShaftOf(const ReportSection& section, const PlotDataBlock* block, RunMode mode,
                          double designValue, const RunStyle& style)
{
    DesignShaft design;
    if (mode == RunMode::DesignLoad) {
        // Every row goes to the report as it is found; the last is the design row.
        if (section.rows.empty())
            return design;
        takeRow(design, section.rows.back(), style);
        design.reached = !section.needAnotherLayer;
        return design;
    }
    // Shaft length given: the rows stop at the first length that reaches the
    // proposed one, or at the deepest length the profile allows; that last
    // row is the plot-data file's last row. The report prints rows at the
    // output increment: the capacity at the proposed length is its row there
    // when it prints one; else the last row itself, printed in English units
    // (whole feet, as the rows are stored), or taken from the plot data.
    if (block != nullptr && !block->rows.empty()) {
        const auto& last = block->rows.back();
        const double lastLength = last[kPlotLength];
        design.reached = lastLength >= designValue - lengthTolerance(lastLength);
        const CapacityRow* printed = printedRowAt(section.rows, design.reached ? designValue : lastLength,
                                                  kReportLengthHalfUnit);
        if (printed == nullptr && !style.si)
            printed = printedRowAt(section.rows, lastLength, kSameLength);
        if (printed != nullptr) {
            takeRow(design, *printed, style);
        } else {
            design.length = lastLength;
            design.side = last[kPlotSide];
            design.base = last[kPlotBase];
            design.ultimate = last[kPlotUltimate];
            design.resistance = last[kPlotResistance];
            design.fromPlotData = true;
            design.hasRow = true;
        }
        return design;
    }
    if (!section.rows.empty()) {
        takeRow(design, section.rows.back(), style);
        design.reached = design.length >= designValue - lengthTolerance(design.length);
    }
    return design;
}

constexpr const char* kNoRowsNote = "This diameter has no capacity row: the soil profile is too short for it.";
constexpr const char* kNoBlockNote = "The run's plot-data file holds no load-settlement curve for this diameter.";
constexpr const char* kRepeatedCurvesNote =
    "The plot-data file repeats the load-settlement curves of an earlier diameter here; "
    "this shaft's own curve is not in the run's files.";

std::vector<LoadSettlementCurve> curvesOf(const ReportSection& section, const PlotDataBlock* block, std::string& note)
{
    std::vector<LoadSettlementCurve> curves;
    if (section.rows.empty()) {
        note = kNoRowsNote;
        return curves;
    }
    if (block == nullptr || block->groups.empty()) {
        note = kNoBlockNote;
        return curves;
    }
    if (block->groups.size() == 3) {
        // The t-z analysis prints its curves into the section of the shaft it
        // ran for; a block without them repeats an earlier shaft's curves.
        if (!section.tzCurves) {
            note = kRepeatedCurvesNote;
            return curves;
        }
        const CurveKind kinds[] = {CurveKind::Averaged, CurveKind::UpperBound, CurveKind::LowerBound};
        for (std::size_t g = 0; g < 3; ++g)
            curves.push_back({kinds[g], block->groups[g]});
        return curves;
    }
    curves.push_back({CurveKind::Rock, block->groups.front()});
    return curves;
}

bool readWholeFile(const std::string& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream content;
    content << in.rdbuf();
    text = content.str();
    return !in.bad();
}

}  // namespace

RunResults RunResultsFromText(const std::string& report, const std::string& plotData, const std::string& notes)
{
    const ParsedReport parsed = ParseReport(report);
    const std::vector<PlotDataBlock> blocks = ParsePlotData(plotData);
    RunResults results;
    results.style = parsed.style.value_or(RunStyle{});
    results.mode = parsed.mode.value_or(RunMode::DesignLoad);
    results.designValue = parsed.designValue;
    results.decimals = parsed.decimals;
    results.mostEfficient = parsed.mostEfficient;
    for (std::size_t i = 0; i < parsed.sections.size(); ++i) {
        const ReportSection& section = parsed.sections[i];
        const PlotDataBlock* block = i < blocks.size() ? &blocks[i] : nullptr;
        DiameterResults d;
        d.shaft = section.shaft;
        d.rows = section.rows;
        d.design = designShaftOf(section, block, results.mode, results.designValue, results.style);
        d.curves = curvesOf(section, block, d.curvesNote);
        results.diameters.push_back(std::move(d));
    }
    results.warnings = ParseRunNotes(notes);
    results.analysisDate = parsed.analysisDate;
    results.analysisTime = parsed.analysisTime;
    results.layers = parsed.layers;
    return results;
}

RunResultsLoad ReadRunResults(const TRunFiles& files)
{
    RunResultsLoad load;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(files.Report, ec)) {
        load.error = kNoRunYetMessage;
        return load;
    }
    std::string report;
    if (!readWholeFile(files.Report, report)) {
        load.error = "The report " + files.Report + " could not be read.";
        return load;
    }
    std::string plotData;
    std::string notes;
    readWholeFile(files.Plot, plotData);  // without it the results have no curves
    readWholeFile(files.Notes, notes);    // without it, no warnings
    load.results = RunResultsFromText(report, plotData, notes);
    return load;
}

}  // namespace dravik
