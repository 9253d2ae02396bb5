/*
 * Assembles a project's calculation package: a title and an ordered list of blocks (section
 * headings, body text, bullets, tables, page breaks, graphs and the shaft elevation).
 * LoadCalcPackageSource reads the run's report and plot files. It refuses them when RunMismatch
 * finds they do not fit the project, then loads the graphs and draws the elevation into a
 * CalcPackageSource. BuildCalcPackage turns a project and its RunResults into five numbered
 * sections: inputs, methods with warnings and input checks, results for each diameter, graphs, and
 * the elevation. Numbers go through PlainNumber, which keeps a set count of significant digits and
 * drops trailing zeros.
 */
#include "shell/calc_package.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <optional>

#include "components/column_types.h"
#include "dravik_version.h"
#include "shell/design_summary.h"
#include "shell/engine_run.h"
#include "shell/program_data.h"
#include "shell/range_table.h"
#include "shell/soil_methods.h"
#include "shell/soil_tables.h"
#include "units/unit_strings.h"

namespace dravik {

namespace {

namespace fs = std::filesystem;
using I = TInputId;

// Inputs are printed with the digits a data file keeps of them, results with
// the digits the engine's files give.
constexpr int kInputDigits = 8;
// Fewer significant digits than inputs get, as the engine's plot-data file gives them.
constexpr int kCurveDigits = 3;       // load-settlement points of the plot-data file
constexpr int kCoefficientDigits = 3;  // coefficients of the report's soil echo
// Caps the decimals PlainNumber asks for: 1e-12 with 8 digits would need 19 decimals, gets 10 and
// prints as 0.
constexpr int kMaxDecimals = 10;
// The report prints the design value with one decimal and stem diameters with
// three: two values that agree to within half of that are the same.
constexpr long double kDesignValueHalfUnit = 0.05L;
// Half of the last printed unit of a three-decimal diameter, the tolerance sameWithin is given for
// the stem.
constexpr long double kDiameterHalfUnit = 0.0005L;

const char* const kProgramName = "DRAVIK";

// ---- text helpers -----------------------------------------------------------------

std::string withUnit(const std::string& number, const std::string& unit)
{
    // An empty unit leaves the number without a trailing space.
    return unit.empty() ? number : number + " " + unit;
}

std::string fileNameOf(const std::string& path)
{
    // Both separators: a project may come from either platform.
    const std::size_t slash = path.find_last_of("/\\");
    // "C:\data\pile.dat" and "data/pile.dat" both give "pile.dat".
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// ---- the method applied to each soil type ------------------------------------------

// The unit side and base resistance method of a soil type and its published
// source, as the user's manual states them.
struct LayerMethod {
    // All three strings stay empty for a code outside the soil types.
    std::string side;
    std::string base;
    std::string source;
};

std::string joined(const std::vector<std::string>& parts, const char* separator)
{
    // The separator goes only between parts: {"a", "b"} with "; " gives "a; b", and an empty list
    // gives an empty string.
    std::string text;
    for (const std::string& part : parts) {
        if (!text.empty())
            text += separator;
        text += part;
    }
    return text;
}

LayerMethod methodOf(std::int32_t soilType)
{
    // A code outside the soil types has no method (the range table refuses
    // it before any run).
    constexpr std::int32_t kFirstSoilType = 1;
    constexpr std::int32_t kLastSoilType = 9;
    if (soilType < kFirstSoilType || soilType > kLastSoilType)
        return {};
    const TSoilMethod& method = SoilMethodOf(soilType);
    return {joined(method.Side, " "), joined(method.Base, " "), joined(method.Sources, "; ")};
}

// ---- inputs ----------------------------------------------------------------------

// The names the soil table gives the items of an enumerated column (the soil
// types, the interface conditions of weak rock); empty for other columns.
const std::vector<std::string>* itemsOf(const TGridTable& table, std::int32_t column)
{
    // An out-of-range column gives null before GetColumn is called.
    if (column < 0 || column >= table.ColumnCount())
        return nullptr;
    // Only an enumerated column has item names; any other kind gives null, and callers then print
    // the number.
    const auto* list = dynamic_cast<const TEnumColumn*>(&table.GetColumn(column));
    return list == nullptr ? nullptr : &list->Items();
}

std::string itemText(const std::vector<std::string>* items, long double value)
{
    const long double index = std::floor(value);
    // The value is used as an index only when it is whole and inside the list: with items {a, b,
    // c}, 1 gives "b", while 1.5, -1 or 3 print as numbers.
    if (items != nullptr && index == value && index >= 0 && index < static_cast<long double>(items->size()))
        return (*items)[static_cast<std::size_t>(index)];
    return PlainNumber(value, kInputDigits);
}

std::string soilTypeText(const TProgramData& project, long double code)
{
    // The list holds the types in code order from code 1.
    return itemText(itemsOf(project.Tables().D(), layer_col::kSoilType), code - 1);
}

// A project value as the package prints it: coded values by their meaning,
// numbers with their unit.
std::string projectValueText(const TProgramData& project, const TInputValue& v)
{
    const TInputField& f = *v.Field;
    // Coded inputs print their meaning. MaxDiameter, BellRatio and BellAngle only treat 0
    // specially and otherwise fall through to the number with its unit.
    switch (f.Id) {
    case I::LoadingType:
        // Any value other than kLoadingUplift reads as compression, and any design method other
        // than kDesignLrfd as ASD.
        return v.Value == kLoadingUplift ? "uplift" : "compression";
    case I::DesignMethod:
        return v.Value == kDesignLrfd ? "LRFD" : "ASD";
    case I::SandEndBearing:
        return v.Value == 0 ? "0: the maximum unit base resistance at any depth"
                            : "1: increasing from zero at the ground to its maximum at ten diameters";
    case I::MaxDiameter:
        if (v.Value == 0)
            return "0 (the minimum diameter alone)";
        break;
    case I::BellRatio:
    case I::BellAngle:
        if (v.Value == 0)
            return withUnit("0", f.UnitLabel(project.UnitSystem)) + " (straight shaft)";
        break;
    default:
        break;
    }
    return withUnit(PlainNumber(v.Value, kInputDigits), f.UnitLabel(project.UnitSystem));
}

// The project values grouped as an engineer reads them.
enum class InputGroup { Shaft, WaterTable, Loading, None };

// Inputs not listed fall into None and appear in none of the three project tables; layer inputs
// are excluded separately, by their layer number.
InputGroup groupOf(I id)
{
    switch (id) {
    case I::MinDiameter:
    case I::MaxDiameter:
    case I::BellRatio:
    case I::BellAngle:
    case I::UpperExclusion:
    case I::LowerExclusion:
    case I::ShaftModulus:
        return InputGroup::Shaft;
    case I::WaterTableDepth:
        return InputGroup::WaterTable;
    case I::LoadingType:
    case I::UpliftFactor:
    case I::ShaftLength:
    case I::DesignLoad:
    case I::OutputIncrement:
    case I::SandEndBearing:
    case I::DesignMethod:
    case I::SafetyFactorSide:
    case I::SafetyFactorBase:
        return InputGroup::Loading;
    default:
        return InputGroup::None;  // the unit system and the layer count: in the title and the layer table
    }
}

PackageTable projectValuesTable(const TProgramData& project, const std::vector<TInputValue>& values, InputGroup group)
{
    PackageTable table;
    table.columns = {{"Input", "", CellAlign::Left, 3.2}, {"Value", "", CellAlign::Left, 2.6},
                     {"Meaning", "", CellAlign::Left, 4.2}};
    // Only the project-level values (Layer 0) of the group are listed, in the order InputValues
    // gives them.
    for (const TInputValue& v : values)
        if (v.Layer == 0 && groupOf(v.Field->Id) == group)
            table.rows.push_back({v.Field->Name, projectValueText(project, v), v.Field->Meaning});
    return table;
}

// The columns of the layer table and the fields each one shows.
enum class LayerColumn {
    // The order of these values must match the order in which layerTable adds its columns, because
    // a row's cells are indexed by them.
    Layer,
    SoilType,
    Depth,
    UnitWeight,
    Strength,
    BlowCount,
    Coefficients,
    MaxSideFriction,
    MaxEndBearing,
    LrfdSide,
    LrfdEnd,
    // The number of cells each row is built with, not a column of its own.
    Count
};

// Every field not named here goes to the Strength column, which lists its values by name.
LayerColumn layerColumnOf(I id)
{
    switch (id) {
    case I::SoilType:
        return LayerColumn::SoilType;
    case I::BottomDepth:
        return LayerColumn::Depth;
    case I::SandUnitWeight:
    case I::ClayUnitWeight:
    case I::DecomposedUnitWeight:
    case I::GravellySandUnitWeight:
    case I::GravelUnitWeight:
        return LayerColumn::UnitWeight;
    case I::SandBlowCount:
    case I::ClayBlowCount:
    case I::DecomposedBlowCount:
    case I::GravellySandBlowCount:
    case I::GravelBlowCount:
        return LayerColumn::BlowCount;
    case I::SandKo:
    case I::SandBeta:
    case I::ClayAlpha:
    case I::ClayNc:
    case I::GravellySandBeta:
    case I::GravelBeta:
        return LayerColumn::Coefficients;
    case I::MaxSideFriction:
        return LayerColumn::MaxSideFriction;
    case I::MaxEndBearing:
        return LayerColumn::MaxEndBearing;
    case I::LrfdSideFactor:
        return LayerColumn::LrfdSide;
    case I::LrfdEndFactor:
        return LayerColumn::LrfdEnd;
    default:
        return LayerColumn::Strength;
    }
}

// The coefficient of the report's soil echo that a coefficient field feeds.
std::optional<double> echoedCoefficient(I id, const LayerCoefficients& c)
{
    // The beta fields of the three soils all read the echoed beta; any other field has no echoed
    // coefficient.
    switch (id) {
    case I::SandKo:
        return c.k;
    case I::SandBeta:
    case I::GravellySandBeta:
    case I::GravelBeta:
        return c.beta;
    case I::ClayAlpha:
        return c.alpha;
    case I::ClayNc:
        return c.nc;
    default:
        return std::nullopt;
    }
}

// The symbol of a coefficient: the part of its name after the last comma
// ("Nc" of "Bearing Capacity Coefficient, Nc").
std::string coefficientName(const TInputField& field)
{
    // A name without ", " is its own symbol.
    const std::size_t comma = field.Name.rfind(", ");
    return comma == std::string::npos ? field.Name : field.Name.substr(comma + 2);
}

// The text of a coefficient: as given, or "default" with the value the
// analysis took; nothing for a coefficient left at 0 that the analysis did
// not use (Ko when the beta method ran, and so on).
std::optional<std::string> coefficientText(const TInputValue& v, const EchoedLayer* echo)
{
    const std::string name = coefficientName(*v.Field);
    // A non-zero coefficient is shown as given.
    if (v.Value != 0)
        return name + " " + PlainNumber(v.Value, kInputDigits);
    std::optional<double> used;
    // The echo is read for the same row of the layer, top or bottom, as the value; when
    // echoedCoefficient gives no value, a zero coefficient prints nothing.
    if (echo != nullptr)
        used = echoedCoefficient(v.Field->Id, v.Row == TLayerRow::Bottom ? echo->bottom : echo->top);
    if (!used)
        return std::nullopt;
    // Default values use kCoefficientDigits: an echoed 0.2456 prints as the symbol, "default" and
    // "(0.246)".
    return name + " default (" + PlainNumber(*used, kCoefficientDigits) + ")";
}

// A limit of the unit side or base resistance: 0 sets none.
std::string limitText(const TInputValue& v)
{
    return v.Value == 0 ? "no limit" : PlainNumber(v.Value, kInputDigits);
}

// A value of the strength column: its name, the value and its unit; "not
// given" for a 0 that selects the default.
std::string namedValueText(const TProgramData& project, const TInputValue& v)
{
    const TInputField& f = *v.Field;
    // ZeroMeansNotGiven marks the fields whose 0 selects a default; other fields print 0 as a
    // number.
    if (v.Value == 0 && f.ZeroMeansNotGiven)
        return f.Name + " not given";
    const std::int32_t soilType = f.SoilTypes.empty() ? 0 : f.SoilTypes.front();
    // A layer-boundary field of an enumerated column prints the item's name, looked up in the
    // template table of the field's first soil type.
    if (f.Scope == TInputScope::LayerBoundary && soilType > 0)
        if (const auto* items = itemsOf(project.Tables().Template(soilType), f.Column))
            return f.Name + ": " + itemText(items, v.Value);
    return f.Name + " " + withUnit(PlainNumber(v.Value, kInputDigits), f.UnitLabel(project.UnitSystem));
}

void appendLine(std::string& cell, const std::string& line)
{
    // Several values in one cell are stacked on separate lines.
    if (!cell.empty())
        cell += '\n';
    cell += line;
}

PackageTable layerTable(const TProgramData& project, const RunResults& results, const std::vector<TInputValue>& values)
{
    // Builds a top row and a bottom row for each layer from the layer values in InputValues order.
    // The values must arrive grouped by layer, because each change of layer number closes the
    // pending pair.
    const std::int32_t u = project.UnitSystem;
    PackageTable table;
    // The unit label comes from one field per column; the unit weight column uses the sand field's
    // unit for every soil.
    const auto column = [&](I id, const char* header, CellAlign align, double width) {
        table.columns.push_back({header, InputField(id).UnitLabel(u), align, width});
    };
    const bool lrfd = project.DesignMethod == kDesignLrfd;
    table.columns.push_back({"Layer", "", CellAlign::Left, 0.8});
    table.columns.push_back({"Soil type", "", CellAlign::Left, 1.7});
    column(I::BottomDepth, "Depth", CellAlign::Right, 0.7);
    column(I::SandUnitWeight, "Unit weight", CellAlign::Right, 0.8);
    // The strength column is narrowed when the two LRFD columns are added.
    table.columns.push_back({"Strength and rock parameters", "", CellAlign::Left, lrfd ? 2.6 : 3.0});
    table.columns.push_back({"N", "", CellAlign::Right, 0.5});
    table.columns.push_back({"Coefficients", "", CellAlign::Left, 1.6});
    column(I::MaxSideFriction, "Max. side friction", CellAlign::Right, 1.0);
    column(I::MaxEndBearing, "Max. end bearing", CellAlign::Right, 1.0);
    if (lrfd) {
        table.columns.push_back({"LRFD factor, side", "", CellAlign::Right, 0.75});
        table.columns.push_back({"LRFD factor, base", "", CellAlign::Right, 0.75});
    }
    // 9 columns under ASD and 11 under LRFD, against the 11 LayerColumn cells each row is built
    // with.
    const std::size_t columnCount = table.columns.size();

    const auto cell = [](std::vector<std::string>& row, LayerColumn c) -> std::string& {
        return row[static_cast<std::size_t>(c)];
    };
    // layerTop carries the previous layer's bottom depth, which becomes the next layer's top; the
    // first layer's top is 0.
    long double layerTop = 0;
    std::int32_t layer = 0;
    std::vector<std::string> top, bottom;
    const auto finish = [&] {
        // Does nothing before the first layer, and so nothing at all when there are no layer
        // values.
        if (layer == 0)
            return;
        // Cutting rows to columnCount drops the two LRFD cells under ASD; the top row is marked as
        // the start of the pair's group.
        top.resize(columnCount);
        bottom.resize(columnCount);
        table.rows.push_back(top);
        table.groupStarts.push_back(true);
        table.rows.push_back(bottom);
        table.groupStarts.push_back(false);
    };
    for (const TInputValue& v : values) {
        if (v.Layer == 0)
            continue;
        if (v.Layer != layer) {
            finish();
            layer = v.Layer;
            // Both rows start with a blank cell for every LayerColumn.
            top.assign(static_cast<std::size_t>(LayerColumn::Count), {});
            bottom = top;
            cell(top, LayerColumn::Layer) = std::to_string(layer) + " top";
            cell(bottom, LayerColumn::Layer) = "bottom";
            cell(top, LayerColumn::Depth) = PlainNumber(layerTop, kInputDigits);
        }
        const LayerColumn c = layerColumnOf(v.Field->Id);
        // The value's TLayerRow picks the row, but the soil type always goes on the top row and
        // the depth on the bottom row.
        std::vector<std::string>& row = v.Row == TLayerRow::Bottom ? bottom : top;
        switch (c) {
        case LayerColumn::SoilType:
            cell(top, c) = soilTypeText(project, v.Value);
            break;
        case LayerColumn::Depth:
            cell(bottom, c) = PlainNumber(v.Value, kInputDigits);
            // The bottom depth is kept as the next layer's top.
            layerTop = v.Value;
            break;
        case LayerColumn::UnitWeight:
        case LayerColumn::BlowCount:
        case LayerColumn::LrfdSide:
        case LayerColumn::LrfdEnd:
            cell(row, c) = PlainNumber(v.Value, kInputDigits);
            break;
        case LayerColumn::MaxSideFriction:
        case LayerColumn::MaxEndBearing:
            cell(row, c) = limitText(v);
            break;
        case LayerColumn::Coefficients: {
            // Layers count from 1 and the echo from 0; a layer past the end of the echo gets none,
            // so its zero coefficients print nothing.
            const std::size_t index = static_cast<std::size_t>(layer - 1);
            const EchoedLayer* echo = index < results.layers.size() ? &results.layers[index] : nullptr;
            if (const auto text = coefficientText(v, echo))
                appendLine(cell(row, c), *text);
            break;
        }
        default:
            appendLine(cell(row, c), namedValueText(project, v));
            break;
        }
    }
    finish();
    return table;
}

// ---- methods ----------------------------------------------------------------------

// One row per soil type of the profile, in the order the types first occur,
// with the layers of that type.
PackageTable methodTable(const TProgramData& project)
{
    PackageTable table;
    table.columns = {{"Soil type", "", CellAlign::Left, 1.7},
                     {"Layers", "", CellAlign::Left, 0.8},
                     {"Unit side resistance", "", CellAlign::Left, 3.0},
                     {"Unit base resistance", "", CellAlign::Left, 3.0},
                     {"Source", "", CellAlign::Left, 2.2}};
    const TGridTable& layers = project.Tables().D();
    std::vector<std::int32_t> types;
    std::vector<std::string> layerLists;
    // Layers of sand, clay and sand give two rows: sand with layers "1, 3" and clay with "2".
    for (std::int32_t row = 0; row < layers.RowCount(); ++row) {
        // The layer number is the row index plus one.
        const std::int32_t code = layers.GetData(layer_col::kSoilType, row).GetAsInteger();
        const auto at = std::find(types.begin(), types.end(), code);
        const std::string layer = std::to_string(row + 1);
        if (at == types.end()) {
            types.push_back(code);
            layerLists.push_back(layer);
        } else {
            layerLists[static_cast<std::size_t>(at - types.begin())] += ", " + layer;
        }
    }
    for (std::size_t k = 0; k < types.size(); ++k) {
        // A code outside 1 to 9 gives empty method cells.
        const LayerMethod method = methodOf(types[k]);
        table.rows.push_back({soilTypeText(project, types[k]), layerLists[k], method.side, method.base, method.source});
    }
    return table;
}

// ---- results ----------------------------------------------------------------------

std::string lengthUnit(const RunStyle& s) { return s.si ? "m" : "ft"; }
std::string forceUnit(const RunStyle& s) { return s.si ? "kN" : "tons"; }
// Movements are in metres under SI and in inches under English units, while English lengths are in
// feet.
std::string movementUnit(const RunStyle& s) { return s.si ? "m" : "in"; }

// The design summary of a diameter with the shaft section of the report:
// the summary begins with the stem and base diameters, after which the bell
// height and the steel area follow. The summary ends with the most efficient
// shaft of the run, which the package states once, before the diameters.
PackageTable designShaftTable(const RunResults& results, std::size_t index)
{
    const RunStyle& s = results.style;
    const ShaftSection& shaft = results.diameters[index].shaft;
    // The report prints the shaft section with three decimals.
    constexpr int kSectionDecimals = 3;
    constexpr std::size_t kDiameterLines = 2;
    // The summary's last line, the most efficient shaft, is dropped because mostEfficientText
    // states it once, ahead of all diameters.
    std::vector<SummaryLine> lines = DesignSummaryLines(results, index, '.');
    if (!lines.empty())
        lines.pop_back();
    const std::vector<SummaryLine> section = {
        {"End of stem to base (bell height)", withUnit(FixedText(shaft.bellHeight, kSectionDecimals), lengthUnit(s))},
        {"Area of one percent steel", withUnit(FixedText(shaft.steelArea, kSectionDecimals), s.si ? "m²" : "sq in")},
    };
    // The two section lines go after the stem and base diameters, or at the end of a shorter
    // summary: with five lines left, they become the third and fourth.
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(std::min(kDiameterLines, lines.size())), section.begin(),
                 section.end());
    PackageTable table;
    table.columns = {{"Shaft and design shaft", "", CellAlign::Left, 4}, {"", "", CellAlign::Left, 6}};
    for (const SummaryLine& line : lines)
        table.rows.push_back({line.label, line.value});
    return table;
}

PackageTable capacityTable(const RunResults& results, const DiameterResults& d)
{
    PackageTable table;
    // The run's style names each capacity column and gives its unit; every value is printed with
    // the decimals the run recorded for its column.
    for (int c = 0; c < kCapacityColumnCount; ++c) {
        const auto column = static_cast<CapacityColumn>(c);
        table.columns.push_back(
            {ColumnName(column, results.style), ColumnUnit(column, results.style), CellAlign::Right, 1});
    }
    for (const CapacityRow& row : d.rows) {
        std::vector<std::string> cells;
        for (int c = 0; c < kCapacityColumnCount; ++c)
            cells.push_back(FixedText(row.values[static_cast<std::size_t>(c)],
                                      results.decimals[static_cast<std::size_t>(c)]));
        table.rows.push_back(std::move(cells));
    }
    return table;
}

std::string curveNumber(double value) { return PlainNumber(value, kCurveDigits); }

// The load-settlement points of the design shaft: the top load and movement
// of each curve of the t-z analysis, or the four values of the rock curve.
PackageTable loadSettlementTable(const RunResults& results, const DiameterResults& d)
{
    const RunStyle& s = results.style;
    PackageTable table;
    table.columns.push_back({"Point", "", CellAlign::Right, 0.6});
    // A rock curve replaces the t-z curves: it gets its own four columns, and the function returns
    // without looking at the other curves.
    if (const LoadSettlementCurve* rock = d.curve(CurveKind::Rock)) {
        table.columns.push_back({"Top load", forceUnit(s), CellAlign::Right, 1});
        table.columns.push_back({"Top movement", movementUnit(s), CellAlign::Right, 1});
        table.columns.push_back({"Tip load", forceUnit(s), CellAlign::Right, 1});
        table.columns.push_back({"Tip movement", movementUnit(s), CellAlign::Right, 1});
        for (std::size_t k = 0; k < rock->points.size(); ++k) {
            const LoadSettlementPoint& p = rock->points[k];
            table.rows.push_back({std::to_string(k + 1), curveNumber(p.topLoad), curveNumber(p.topMovement),
                                  curveNumber(p.tipLoad), curveNumber(p.tipMovement)});
        }
        return table;
    }
    std::vector<const LoadSettlementCurve*> curves;
    // The t-z curves appear in this fixed order, and a missing one adds no columns.
    for (CurveKind kind : {CurveKind::Averaged, CurveKind::UpperBound, CurveKind::LowerBound})
        if (const LoadSettlementCurve* c = d.curve(kind)) {
            curves.push_back(c);
            std::string name = CurveKindName(kind);
            // Capitalises the kind's name; the line break in the header puts load or settlement
            // beneath it.
            name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
            table.columns.push_back({name + "\nload", forceUnit(s), CellAlign::Right, 1});
            table.columns.push_back({name + "\nsettlement", movementUnit(s), CellAlign::Right, 1});
        }
    std::size_t points = 0;
    for (const LoadSettlementCurve* c : curves)
        points = std::max(points, c->points.size());
    // Rows run to the longest curve: curves of 10 and 8 points give 10 rows, the last two blank
    // under the second curve.
    for (std::size_t k = 0; k < points; ++k) {
        std::vector<std::string> row{std::to_string(k + 1)};
        for (const LoadSettlementCurve* c : curves) {
            const bool has = k < c->points.size();
            row.push_back(has ? curveNumber(c->points[k].topLoad) : "");
            row.push_back(has ? curveNumber(c->points[k].topMovement) : "");
        }
        table.rows.push_back(std::move(row));
    }
    return table;
}

std::string mostEfficientText(const RunResults& results)
{
    // Uses only the final line of the summary for diameter 0, the most efficient shaft, which
    // designShaftTable drops from each diameter.
    const std::vector<SummaryLine> lines = DesignSummaryLines(results, 0, '.');
    if (lines.empty())
        return "The run has no diameter.";
    return lines.back().label + ": " + lines.back().value + ".";
}

// ---- the title ------------------------------------------------------------------------

PackageTitle titleOf(const TProgramData& project, const RunResults& results)
{
    PackageTitle t;
    t.projectTitle = project.Title;
    t.dataFileName = fileNameOf(project.FileName);
    t.analysisDate = results.analysisDate;
    t.analysisTime = results.analysisTime;
    t.program = std::string(kProgramName) + " " + kProgramVersion;
    // Any unit system other than kUnitsSI reads as English.
    t.unitSystem = project.UnitSystem == kUnitsSI ? "SI units (m, kN, kPa)" : "English units (ft, tons, psf)";
    // Under ASD the title states both factors of safety; under LRFD the factors appear in the
    // layer table.
    if (project.DesignMethod == kDesignLrfd)
        t.designMethod = "LRFD: the resistance factors of each layer";
    else
        t.designMethod = "ASD: factors of safety " + PlainNumber(project.SafetyFactorSide, kInputDigits) +
                         " on the side resistance, " + PlainNumber(project.SafetyFactorBase, kInputDigits) +
                         " on the base resistance";
    return t;
}

// ---- checks of the run --------------------------------------------------------------

bool sameWithin(long double a, long double b, long double halfUnit)
{
    // The tolerance is widened by a relative 1e-9, so a difference of exactly half a unit, which
    // may come out slightly larger in long double, still counts: 3.0005 and 3 agree with
    // kDiameterHalfUnit.
    return std::fabs(a - b) <= halfUnit * (1.0L + 1e-9L);
}

}  // namespace

std::string PlainNumber(long double value, int significantDigits)
{
    // Infinities and NaN skip the digit logic and go to FixedText with no decimals.
    if (!std::isfinite(value))
        return FixedText(static_cast<double>(value), 0);
    const int digits = std::clamp(significantDigits, 1, 15);
    int decimals = 0;
    if (value != 0) {
        // The power of ten of the leading digit: for 1234.5 it is 3, so 8 digits give 4 decimals.
        const int magnitude = static_cast<int>(std::floor(std::log10(std::fabs(value))));
        decimals = digits - 1 - magnitude;
        // 123456789 with 8 digits has magnitude 8 and decimals -1. It is rounded to a multiple of
        // 10, giving 123456790, and printed with 0 decimals.
        if (decimals < 0) {
            // Whole digits beyond the significant ones become zeros.
            const long double unit = std::pow(10.0L, -decimals);
            value = std::round(value / unit) * unit;
        }
        decimals = std::clamp(decimals, 0, kMaxDecimals);
    }
    std::string text = FixedText(static_cast<double>(value), decimals);
    // Zeros are trimmed only after a decimal point: 2.500 gives 2.5 and 2.000 gives 2, while 1200
    // keeps its zeros.
    if (text.find('.') != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.')
            text.pop_back();
    }
    // A small negative value that rounds to zero is printed as 0, not -0.
    if (text == "-0")
        text = "0";
    return text;
}

// Returns an empty string when the run fits the project, or one sentence naming the first
// difference; the checks run in a fixed order and stop at the first that fails.
std::string RunMismatch(const TProgramData& project, const RunResults& results)
{
    const std::string again = ": run the analysis again.";
    std::error_code ec;
    const TRunFiles files = RunFilesFor(project.FileName);
    // ec is reused: dataKnown records the result of the first call before the second call sets ec
    // again. A time that cannot be read skips the age check.
    const auto dataTime = fs::last_write_time(project.FileName, ec);
    const bool dataKnown = !ec;
    const auto reportTime = fs::last_write_time(files.Report, ec);
    // Data written after the report means the report was made from older data.
    if (dataKnown && !ec && dataTime > reportTime)
        return "The data file " + fileNameOf(project.FileName) + " was changed after its report was written" + again;

    const RunStyle& s = results.style;
    const auto differs = [&](const std::string& what) {
        return "The report of the run states another " + what + " than the project" + again;
    };
    if (s.si != (project.UnitSystem == kUnitsSI))
        return differs("unit system");
    if (s.lrfd != (project.DesignMethod == kDesignLrfd))
        return differs("design method");
    if (s.uplift != (project.LoadingType == kLoadingUplift))
        return differs("loading");
    // A shaft length of 0 marks a run that searched lengths for the design load; the expected mode
    // and the compared design value both follow from it.
    const bool lengthGiven = project.ShaftLength != 0;
    if ((results.mode == RunMode::ShaftLength) != lengthGiven)
        return differs("computation mode");
    const long double designValue = lengthGiven ? project.ShaftLength : project.DesignLoad;
    // The report prints the design value with one decimal, so it must agree within 0.05.
    if (!sameWithin(results.designValue, designValue, kDesignValueHalfUnit))
        return differs(lengthGiven ? "proposed shaft length" : "design load");
    // The first diameter's stem must equal the minimum diameter within half of the third decimal;
    // a run with no diameter fails this check too.
    if (results.diameters.empty() ||
        !sameWithin(results.diameters.front().shaft.stemDiameter, project.MinDiameter, kDiameterHalfUnit))
        return differs("minimum diameter");
    // The echo must hold one layer for each row of the soil table.
    if (static_cast<std::int32_t>(results.layers.size()) != project.Tables().D().RowCount())
        return differs("number of layers");
    return {};
}

// Returns an empty outcome on success. On a failure after the mismatch check, source already holds
// the results, and possibly the graphs.
PackageOutcome LoadCalcPackageSource(const TProgramData& project, CalcPackageSource& source)
{
    const TRunFiles files = RunFilesFor(project.FileName);
    RunResultsLoad load = ReadRunResults(files);
    if (!load.results) {
        std::error_code ec;
        // A failed read counts as no run when the report file is missing, otherwise as unreadable;
        // the reader's error text goes with either.
        const bool noRun = !fs::exists(files.Report, ec);
        return {noRun ? PackageFailure::NoRun : PackageFailure::Unreadable, load.error};
    }
    if (std::string why = RunMismatch(project, *load.results); !why.empty())
        return {PackageFailure::NotThisProject, why};
    // The results are moved into source only after the mismatch check passes.
    source.results = std::move(*load.results);
    source.graphs = std::make_unique<TResultGraphs>();
    if (!source.graphs->Import(files.Plot, ImportProjectOf(project), false))
        return {PackageFailure::Unreadable, "The plot-data file " + fileNameOf(files.Plot) +
                                                " cannot be read: " + source.graphs->ErrorDetail()};
    try {
        // A throw from BuildElevation is caught and returned as an unreadable outcome with its
        // message.
        source.elevation = BuildElevation(ElevationInputOf(project));
    } catch (const std::exception& e) {
        return {PackageFailure::Unreadable, std::string("The shaft elevation cannot be drawn: ") + e.what()};
    }
    return {};
}

// Adds blocks in the fixed order of sections 1 to 5; the options change only how many graphs are
// added.
CalcPackage BuildCalcPackage(const TProgramData& project, const RunResults& results, const CalcPackageOptions& options)
{
    CalcPackage package;
    package.title = titleOf(project, results);
    // b collects the blocks in reading order; the three lambdas append text blocks of one style
    // each.
    std::vector<PackageBlock>& b = package.blocks;
    const auto section = [&](const std::string& text) { b.push_back(PackageText{PackageTextStyle::Section, text}); };
    const auto subsection = [&](const std::string& text) {
        b.push_back(PackageText{PackageTextStyle::Subsection, text});
    };
    const auto body = [&](const std::string& text) { b.push_back(PackageText{PackageTextStyle::Body, text}); };
    const RunStyle& style = results.style;

    // 1 Inputs
    const std::vector<TInputValue> values = InputValues(project);
    section("1  Inputs");
    subsection("Shaft");
    b.push_back(projectValuesTable(project, values, InputGroup::Shaft));
    subsection("Water table");
    b.push_back(projectValuesTable(project, values, InputGroup::WaterTable));
    subsection("Loading and design");
    b.push_back(projectValuesTable(project, values, InputGroup::Loading));
    subsection("Soil and rock layers");
    body("Depths below the ground surface; each layer at its top and at its bottom. A coefficient left at 0 in "
         "the data file takes the program's default, shown with the value the analysis used.");
    // The layer table takes the same values as the project tables, plus the results for the
    // coefficients the analysis used.
    b.push_back(layerTable(project, results, values));

    // 2 Methods and warnings
    section("2  Methods");
    b.push_back(methodTable(project));
    subsection("Warnings of the run");
    // With no warnings a sentence says so; otherwise each warning becomes a bullet.
    if (results.warnings.empty())
        body("The run notes hold no warnings.");
    for (const std::string& warning : results.warnings)
        b.push_back(PackageText{PackageTextStyle::Bullet, warning});
    subsection("Checks of the inputs");
    const std::vector<TInputProblem> problems = CheckProject(project);
    if (problems.empty())
        body("Every input lies within its limits and within the ranges of the methods.");
    for (const TInputProblem& problem : problems)
        b.push_back(PackageText{PackageTextStyle::Bullet, DescribeProblem(problem)});

    // 3 Results
    b.push_back(PackagePageBreak{});
    section("3  Results");
    // The most efficient shaft is stated once, before the tables of each diameter, which leave it
    // out.
    body(mostEfficientText(results));
    for (std::size_t i = 0; i < results.diameters.size(); ++i) {
        const DiameterResults& d = results.diameters[i];
        // Each diameter after the first starts on a new page.
        if (i > 0)
            b.push_back(PackagePageBreak{});
        subsection("Diameter " + DiameterLabel(results, i, '.'));
        b.push_back(designShaftTable(results, i));
        body("Capacity against shaft length, the rows of the report.");
        if (d.rows.empty())
            body("This diameter has no capacity row.");
        else
            b.push_back(capacityTable(results, d));
        // With no curve, the text uses the run's own note when there is one.
        if (d.curves.empty()) {
            body("Load-settlement of the design shaft: " +
                 (d.curvesNote.empty() ? std::string("the run's files hold no curve.") : d.curvesNote));
        } else {
            body("Load-settlement of the design shaft (top load and settlement of the shaft top" +
                 std::string(d.curve(CurveKind::Rock) ? ", and at the tip" : "") + ").");
            b.push_back(loadSettlementTable(results, d));
        }
    }

    // 4 Graphs and the elevation
    b.push_back(PackagePageBreak{});
    section("4  Graphs");
    // Without allDiameters only the first diameter gets graphs, and none does when the run has no
    // diameter.
    const std::size_t graphDiameters = options.allDiameters ? results.diameters.size()
                                                            : std::min<std::size_t>(1, results.diameters.size());
    for (std::size_t i = 0; i < graphDiameters; ++i) {
        if (i > 0)
            b.push_back(PackagePageBreak{});
        const std::string diameter = DiameterLabel(results, i, '.');
        const int index = static_cast<int>(i);
        b.push_back(PackageGraph{ResultGraph::Combine, index, "Combined capacity against depth, diameter " + diameter});
        b.push_back(PackageGraph{ResultGraph::CombinedSettle, index,
                                 "Combined load-settlement, diameter " + diameter + " (" + forceUnit(style) + ", " +
                                     movementUnit(style) + ")"});
    }
    if (options.allGraphs) {
        // Every graph of AllResultGraphs follows, two to a page, each for diameter index 0 with
        // its own caption.
        for (std::size_t k = 0; k < AllResultGraphs().size(); ++k) {
            if (k % 2 == 0)
                b.push_back(PackagePageBreak{});
            const ResultGraph g = AllResultGraphs()[k];
            b.push_back(PackageGraph{g, 0, {}});  // the graph's own caption
        }
    }
    b.push_back(PackagePageBreak{});
    section("5  Shaft elevation");
    // The elevation is added in every case, as the last block.
    b.push_back(PackageElevation{"The shaft of the first diameter against the soil layers (depths in " +
                                 lengthUnit(style) + ")"});
    return package;
}

}  // namespace dravik
