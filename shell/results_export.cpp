/*
 * Turns a run's results into take-away text. CapacityCsv and CurvesCsv build each row as a vector
 * of fields and hand it to AppendSeparatedRow with a comma, always with "." decimals.
 * CapacityTableText does the same with tabs and the caller's decimal separator for the clipboard.
 * WriteTextFile stores any of these texts through ReplaceFileContent, and CurvesCsvPathFor names
 * the curves file that sits beside a capacity CSV.
 */
#include "shell/results_export.h"

#include "components/csv_text.h"
#include "components/replace_file.h"

#include <charconv>
#include <cmath>
#include <filesystem>

namespace dravik {

namespace {

// Stem diameters as the report's shaft section prints them.
constexpr int kDiameterDecimals = 3;

std::string lengthUnit(const RunStyle& style) { return style.si ? "m" : "ft"; }
std::string forceUnit(const RunStyle& style) { return style.si ? "kN" : "tons"; }
std::string movementUnit(const RunStyle& style) { return style.si ? "m" : "in"; }

// The shortest text that reads back as the same double: a value read from a
// plot-data file ("0.255E-01") is written as the file holds it ("0.0255").
std::string shortestText(double value)
{
    // Non-finite values get the fixed spellings NaN, Inf and -Inf rather than the lowercase forms
    // to_chars would write.
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Inf" : "-Inf";
    char buf[64];
    // to_chars with a format but no precision writes the shortest digits that read back as the
    // same double, so 0.0255 gives "0.0255" and not a padded or rounded form.
    const auto end = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed).ptr;
    return std::string(buf, end);
}

std::string columnValue(const RunResults& results, const CapacityRow& row, CapacityColumn column, char separator)
{
    // The column's enum value indexes both row.values and results.decimals, so both arrays must
    // follow the enum's order.
    const auto c = static_cast<std::size_t>(column);
    return FixedTextWith(row.values[c], results.decimals[c], separator);
}

// The eight columns in report order; the header loop and the row loop both walk this array, which
// keeps each header above its values.
constexpr CapacityColumn kAllColumns[] = {
    CapacityColumn::Length,   CapacityColumn::Volume,  CapacityColumn::Side,    CapacityColumn::Base,
    CapacityColumn::Ultimate, CapacityColumn::Column6, CapacityColumn::Column7, CapacityColumn::Column8,
};

}  // namespace

std::string CapacityHeader(CapacityColumn column, const RunStyle& style)
{
    return ColumnName(column, style) + " (" + ColumnUnitAscii(column, style) + ")";
}

std::string CapacityCsv(const RunResults& results)
{
    std::string out;
    // Header texts go through CsvField; the numeric data fields below contain no commas or quotes
    // and are appended as they are.
    std::vector<std::string> fields{CsvField("Diameter (" + lengthUnit(results.style) + ")")};
    for (CapacityColumn c : kAllColumns)
        fields.push_back(CsvField(CapacityHeader(c, results.style)));
    AppendSeparatedRow(out, fields, ",");
    for (const DiameterResults& d : results.diameters) {
        // The diameter is formatted once with three decimals and repeated as the first field of
        // each of its rows.
        const std::string diameter = FixedText(d.shaft.stemDiameter, kDiameterDecimals);
        for (const CapacityRow& row : d.rows) {
            // Reuses the one field vector, cutting it back to just the diameter before the row's
            // values are appended.
            fields.assign(1, diameter);
            for (CapacityColumn c : kAllColumns)
                fields.push_back(columnValue(results, row, c, '.'));
            AppendSeparatedRow(out, fields, ",");
        }
    }
    return out;
}

std::string CurvesCsv(const RunResults& results)
{
    const RunStyle& s = results.style;
    std::string out;
    AppendSeparatedRow(out,
                       {CsvField("Diameter (" + lengthUnit(s) + ")"), "Curve", CsvField("Top load (" + forceUnit(s) + ")"),
                        CsvField("Top movement (" + movementUnit(s) + ")"), CsvField("Tip load (" + forceUnit(s) + ")"),
                        CsvField("Tip movement (" + movementUnit(s) + ")")},
                       ",");
    for (const DiameterResults& d : results.diameters) {
        const std::string diameter = FixedText(d.shaft.stemDiameter, kDiameterDecimals);
        // A diameter without curves, or a curve without points, adds no rows; the header row is
        // written even when no diameter has any.
        for (const LoadSettlementCurve& curve : d.curves)
            for (const LoadSettlementPoint& p : curve.points)
                AppendSeparatedRow(out,
                                   {diameter, CsvField(CurveKindName(curve.kind)), shortestText(p.topLoad),
                                    shortestText(p.topMovement), shortestText(p.tipLoad), shortestText(p.tipMovement)},
                                   ",");
    }
    return out;
}

std::string CapacityTableText(const RunResults& results, std::size_t diameter, const std::vector<std::size_t>& rows,
                              const std::vector<CapacityColumn>& columns, char decimalSeparator)
{
    std::string out;
    // An out-of-range diameter or an empty column list gives an empty string, not even a header.
    if (diameter >= results.diameters.size() || columns.empty())
        return out;
    std::vector<std::string> fields;
    for (CapacityColumn c : columns)
        fields.push_back(ColumnName(c, results.style) + " (" + ColumnUnit(c, results.style) + ")");
    AppendSeparatedRow(out, fields, "\t");
    const DiameterResults& d = results.diameters[diameter];
    for (std::size_t r : rows) {
        // Row indexes beyond the diameter's rows are skipped, so the text can hold fewer rows than
        // were asked for.
        if (r >= d.rows.size())
            continue;
        fields.clear();
        for (CapacityColumn c : columns)
            fields.push_back(columnValue(results, d.rows[r], c, decimalSeparator));
        AppendSeparatedRow(out, fields, "\t");
    }
    return out;
}

std::string CurvesCsvPathFor(const std::string& capacityCsvPath)
{
    std::filesystem::path path(capacityCsvPath);
    const std::string stem = path.stem().string();
    // "out/results.csv" gives "out/results_curves.csv"; a path with no extension, such as
    // "results", gets ".csv" and gives "results_curves.csv".
    const std::string extension = path.has_extension() ? path.extension().string() : std::string(".csv");
    return path.replace_filename(stem + "_curves" + extension).string();
}

std::string WriteTextFile(const std::string& path, const std::string& text)
{
    // All or nothing: a failed export leaves an earlier file of that name as it was.
    if (const auto failed = ReplaceFileContent(path, text, TLinkAtTarget::ReplaceLinkedFile))
        return failed->Message(path);
    // An empty string means success, so callers test the result with empty().
    return {};
}

}  // namespace dravik
