/*
 * Turns the results of one diameter into lines of text, each a label and a value. plainNumber
 * writes numbers with only the digits they need and a chosen decimal separator. The unit helpers
 * pick SI or imperial units from the run's style, and settlementText words one settlement reading
 * by its status. DesignSummaryLines picks its lines by the run mode, the diameter's capacity row,
 * the curves that exist and the run's most efficient shaft.
 */
#include "shell/design_summary.h"

#include <charconv>
#include <cmath>

#include "units/number_format.h"

namespace dravik {

namespace {

// Settlements are read from curves of three significant digits.
constexpr int kSettlementDigits = 3;
// The report prints the design value (design load or proposed depth) with one decimal.
constexpr int kDesignValueDecimals = 1;

// A number read from the report, written back without the zeros its field
// added ("3.000" gives "3", "10.47" stays "10.47").
std::string plainNumber(double value, char separator)
{
    // Infinities and NaN go to FixedText, so to_chars below only ever sees a finite value.
    if (!std::isfinite(value))
        return FixedText(value, 0);
    char buf[64];
    // Fixed notation without a precision gives the shortest digits that read back as the same
    // double, so 2.5 gives "2.5" and no zeros are padded.
    const auto end = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed).ptr;
    std::string text(buf, end);
    // Only the decimal point is swapped, and a whole number has none: with ',' "10.47" becomes
    // "10,47" while "3" stays "3".
    if (separator != '.')
        if (const auto point = text.find('.'); point != std::string::npos)
            text[point] = separator;
    return text;
}

// Each unit starts with a blank so it can follow a number directly; the QU/volume text below
// strips that blank with substr(1).
std::string lengthUnit(const RunStyle& s) { return s.si ? " m" : " ft"; }
std::string forceUnit(const RunStyle& s) { return s.si ? " kN" : " tons"; }
std::string volumeUnit(const RunStyle& s) { return s.si ? " m³" : " cu yd"; }
std::string movementUnit(const RunStyle& s) { return s.si ? " m" : " in"; }

std::string settlementText(const SettlementReading& reading, const LoadSettlementCurve* curve, const RunStyle& style,
                           char separator)
{
    // A read settlement keeps three significant digits; a load beyond the curve names the curve's
    // largest top load instead; NoCurve falls through to "no curve".
    switch (reading.status) {
    case SettlementReading::Status::Read:
        return FormatGeneralWith(reading.settlement, kSettlementDigits, 0, separator) + movementUnit(style);
    case SettlementReading::Status::BeyondCurve: {
        // Starting at 0, a null curve or one without points reports a largest load of 0.
        double largest = 0;
        if (curve != nullptr)
            for (const LoadSettlementPoint& p : curve->points)
                largest = std::max(largest, p.topLoad);
        return "beyond the computed curve (its largest load is " + plainNumber(largest, separator) + forceUnit(style) +
               ")";
    }
    case SettlementReading::Status::NoCurve:
        break;
    }
    return "no curve";
}

}  // namespace

std::string DiameterLabel(const RunResults& results, std::size_t index, char separator)
{
    // An index past the last diameter gives an empty label.
    if (index >= results.diameters.size())
        return {};
    const ShaftSection& s = results.diameters[index].shaft;
    const std::string unit = lengthUnit(results.style);
    std::string label = plainNumber(s.stemDiameter, separator) + unit;
    // The base is named only when its diameter differs from the stem: stem 3 and base 4.5 under
    // feet give "3 ft, base 4.5 ft".
    if (s.baseDiameter != s.stemDiameter)
        label += ", base " + plainNumber(s.baseDiameter, separator) + unit;
    return label;
}

std::vector<SummaryLine> DesignSummaryLines(const RunResults& results, std::size_t index, char separator)
{
    std::vector<SummaryLine> lines;
    if (index >= results.diameters.size())
        return lines;
    const RunStyle& style = results.style;
    const DiameterResults& d = results.diameters[index];
    const DesignShaft& design = d.design;
    const auto length = [&](double value) { return plainNumber(value, separator) + lengthUnit(style); };
    // Capacities take the decimal count kept for their column in results.decimals, indexed by the
    // column's enum value.
    const auto force = [&](double value, CapacityColumn column) {
        return FixedTextWith(value, results.decimals[static_cast<std::size_t>(column)], separator) + forceUnit(style);
    };
    // The design value is a load in a design-load run and a length otherwise, so it is formatted
    // once and each branch adds its own unit.
    const std::string designValue =
        FixedTextWith(results.designValue, kDesignValueDecimals, separator);

    lines.push_back({"Stem diameter", length(d.shaft.stemDiameter)});
    lines.push_back({"Base diameter", length(d.shaft.baseDiameter)});
    if (results.mode == RunMode::DesignLoad) {
        lines.push_back({"Design load", designValue + forceUnit(style)});
        // design.length is the design length when the load is reached and the deepest shaft
        // analysed when it is not.
        if (!design.hasRow)
            lines.push_back({"Design length", "none: the diameter has no capacity row"});
        else if (design.reached)
            lines.push_back({"Design length", length(design.length)});
        else
            lines.push_back({"Design length", "not reached: the design load is not carried within the soil profile "
                                              "(deepest shaft analysed " + length(design.length) + ")"});
    } else {
        lines.push_back({"Proposed length", designValue + lengthUnit(style)});
        // A reached proposed length is restated only when the shaft analysed differs from it by
        // more than 1e-9, for example 22.5 analysed for 23.0 proposed.
        if (design.hasRow && !design.reached)
            lines.push_back({"Deepest shaft analysed",
                             length(design.length) + " (the soil profile is too short for the proposed length)"});
        else if (design.hasRow && std::fabs(design.length - results.designValue) > 1e-9)
            lines.push_back({"Shaft analysed", length(design.length)});
    }
    if (design.hasRow) {
        lines.push_back({"Ultimate side resistance QS", force(design.side, CapacityColumn::Side)});
        // Under uplift the Base column holds the shaft weight, so only the label changes.
        lines.push_back({style.uplift ? "Weight of the shaft WT" : "Ultimate base resistance QB",
                         force(design.base, CapacityColumn::Base)});
        lines.push_back({"Ultimate capacity QU", force(design.ultimate, CapacityColumn::Ultimate)});
        lines.push_back({style.lrfd ? "Factored resistance LRFD QU" : "Allowable load QDN",
                         force(design.resistance, DesignResistanceColumn(style))});
        if (design.fromPlotData)
            lines.push_back({"Source of these values",
                             "the plot-data file, three significant digits (the report prints no row at this length)"});
    }

    const SettlementSummary settlement = results.settlement(index);
    // Without curves, the diameter's own note explains why when it has one.
    if (d.curves.empty()) {
        lines.push_back({"Settlement", d.curvesNote.empty() ? std::string("no load-settlement curve") : d.curvesNote});
    } else {
        lines.push_back({"Settlement read at", settlement.load.description + ", " +
                                                   plainNumber(settlement.load.load, separator) + forceUnit(style)});
        // A rock-socket curve, when present, stands alone and is read from the averaged
        // settlement; otherwise the averaged, upper-bound and lower-bound curves are shown.
        if (const LoadSettlementCurve* rock = d.curve(CurveKind::Rock)) {
            lines.push_back({"Settlement, rock socket curve", settlementText(settlement.averaged, rock, style, separator)});
        } else {
            lines.push_back({"Settlement, averaged curve",
                             settlementText(settlement.averaged, d.curve(CurveKind::Averaged), style, separator)});
            lines.push_back({"Settlement, upper bound",
                             settlementText(settlement.upper, d.curve(CurveKind::UpperBound), style, separator)});
            lines.push_back({"Settlement, lower bound",
                             settlementText(settlement.lower, d.curve(CurveKind::LowerBound), style, separator)});
        }
    }

    if (results.mostEfficient) {
        const MostEfficientShaft& best = *results.mostEfficient;
        // QU/volume is labelled as force per volume unit, e.g. "kN/m³" or "tons/cu yd".
        lines.push_back({"Most efficient shaft of the run",
                         "stem " + length(best.stemDiameter) + ", base " + length(best.baseDiameter) + ", length " +
                             length(best.length) + ", volume " + plainNumber(best.volume, separator) +
                             volumeUnit(style) + ", QU " + plainNumber(best.ultimate, separator) + forceUnit(style) +
                             ", QU/volume " + plainNumber(best.efficiency, separator) + forceUnit(style) + "/" +
                             volumeUnit(style).substr(1)});
    } else {
        lines.push_back({"Most efficient shaft of the run", "not stated in the report"});
    }
    return lines;
}

}  // namespace dravik
