/*
 * Reads and writes the project data file and keeps the project-wide values in step with the soil
 * tables. A slot list per soil type describes each layer's record lines, and both read and
 * FileText walk it, so one list fixes where every value sits in the file and in the tables.
 * Project values are compared and copied through an indexed field list whose positions are the
 * bits of a change mask. Reading empties the tables, reads the header lines, then each layer,
 * growing the layer table as it goes. Writing builds the whole text before replacing the file,
 * then brings the computation mode and settlement flag in line with the saved data.
 */
#include "shell/program_data.h"

#include "components/column_types.h"
#include "components/replace_file.h"
#include "shell/word_reader.h"
#include "units/number_format.h"
#include "units/unit_strings.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

namespace dravik {
namespace {

namespace fs = std::filesystem;

// ---- the data file -----------------------------------------------------------
constexpr const char* kLineEnd = "\r\n";
// Written in place of the slot values a soil type does not use; on reading, such values go into no
// table.
constexpr const char* kDiscardedZero = "0.0";  // fixed zero of the unused sand/clay positions
constexpr std::int32_t kSelectorKo = 1;
constexpr std::int32_t kSelectorBeta = 2;
// An older-layout third line with this many words carries the sand end-bearing option after the
// output increment.
constexpr std::int32_t kOlderLayoutLine3WithSandOption = 5;
constexpr std::int32_t kSandEndBearingInterpolate = 1;

// A layer count is trusted for this many rows before the layers are read;
// further rows are added as their layers are actually read, so a damaged count
// cannot make the reader build millions of empty layers. (An analysis takes at
// most 29 layers.)
constexpr std::int32_t kLayerRowsMadeBeforeReading = 29;

constexpr std::string_view kSoilTypeExpected = "A soil type from 1 to 9 was expected but not found.";
constexpr std::string_view kLayerCountExpected = "A number of soil layers of at least 1 was expected but not found.";

// One value of a layer's record line: where it is kept and how it is written.
struct RecordSlot {
    // SubReal and SubInteger go to the layer's sub-table and LayerReal to the layer's row of D.
    // Discarded is read and dropped, and written as the fixed zero.
    enum Kind { SubReal, SubInteger, LayerReal, Discarded } kind;
    std::int32_t column;  // in the layer's sub-table (Sub...) or in D (LayerReal)
};

constexpr RecordSlot sub(std::int32_t c) { return {RecordSlot::SubReal, c}; }
constexpr RecordSlot subInt(std::int32_t c) { return {RecordSlot::SubInteger, c}; }
constexpr RecordSlot layer(std::int32_t c) { return {RecordSlot::LayerReal, c}; }
constexpr RecordSlot kZero{RecordSlot::Discarded, -1};

// The record line of each soil type, in file order. The last two values are
// always the LRFD resistance factors, absent from files written before they
// existed.
const std::vector<RecordSlot>& recordSlots(std::int32_t soilType)
{
    using namespace layer_col;
    static const std::vector<RecordSlot> sand = {
        kZero, sub(sand_col::kUnitWeight), sub(sand_col::kFrictionAngle), kZero, subInt(sand_col::kBlowCount),
        layer(kMaxSideFriction), layer(kMaxEndBearing), layer(kLrfdSide), layer(kLrfdEnd)};
    static const std::vector<RecordSlot> clay = {
        sub(clay_col::kNc), sub(clay_col::kUnitWeight), kZero, sub(clay_col::kCohesion), subInt(clay_col::kBlowCount),
        layer(kMaxSideFriction), layer(kMaxEndBearing), layer(kLrfdSide), layer(kLrfdEnd)};
    static const std::vector<RecordSlot> strongRock = {
        sub(strong_rock_col::kRockStrength), sub(strong_rock_col::kConcreteStrength),
        sub(strong_rock_col::kJointSpacing), sub(strong_rock_col::kJointThickness),
        sub(strong_rock_col::kSocketDiameter), layer(kMaxSideFriction), sub(strong_rock_col::kModulus),
        sub(strong_rock_col::kRqd), layer(kMaxEndBearing), layer(kLrfdSide), layer(kLrfdEnd)};
    static const std::vector<RecordSlot> decomposed = {
        sub(decomposed_col::kUnitWeight), subInt(decomposed_col::kBlowCount), sub(decomposed_col::kPoissonRatio),
        sub(decomposed_col::kYoungsModulus), sub(decomposed_col::kSocketDiameter), layer(kMaxSideFriction),
        layer(kMaxEndBearing), layer(kLrfdSide), layer(kLrfdEnd)};
    static const std::vector<RecordSlot> weakRock = {
        sub(weak_rock_col::kRockStrength), subInt(weak_rock_col::kInterface), sub(weak_rock_col::kSlump),
        sub(weak_rock_col::kInterfaceFriction), sub(weak_rock_col::kSocketDiameter), layer(kMaxSideFriction),
        sub(weak_rock_col::kCoreModulus), sub(weak_rock_col::kRqd), layer(kMaxEndBearing), layer(kLrfdSide),
        layer(kLrfdEnd)};
    static const std::vector<RecordSlot> gravel = {
        sub(gravel_col::kUnitWeight), subInt(gravel_col::kBlowCount), sub(gravel_col::kBeta),
        layer(kMaxSideFriction), layer(kMaxEndBearing), layer(kLrfdSide), layer(kLrfdEnd)};
    // Any other code takes the gravel layout; read and FileText call this only for codes that
    // IsSoilType accepts.
    switch (soilType) {
    case kSoilSand: return sand;
    case kSoilClay:
    case kSoilShale: return clay;
    case kSoilStrongRockEither:
    case kSoilStrongRockBoth: return strongRock;
    case kSoilDecomposedRock: return decomposed;
    case kSoilWeakRock: return weakRock;
    default: return gravel;
    }
}

// The LRFD pair is the last two slots of every layout, and read skips them for a line without
// them.
constexpr std::size_t kLrfdPairSize = 2;

// Strong rock of either kind, decomposed rock and weak rock: the layer types whose save turns the
// bound settlement graphs off.
bool isRockOrGeomaterial(std::int32_t soilType)
{
    return soilType == kSoilStrongRockEither || soilType == kSoilDecomposedRock || soilType == kSoilWeakRock ||
           soilType == kSoilStrongRockBoth;
}

// A value without a finite number (only reachable through conversions at the
// very edge of the extended range) would be written as text that no reader
// takes back: the save fails instead.
std::string real(long double value)
{
    if (!std::isfinite(value))
        throw EInOutError("A value that is not a finite number cannot be written to a data file.");
    return FormatGeneral8(value);
}

// A line of values separated by single blanks.
class LineBuilder {
public:
    // A blank goes before every value but the first, so no line starts with a blank.
    LineBuilder& operator<<(const std::string& value)
    {
        if (!empty_)
            text_ += ' ';
        text_ += value;
        empty_ = false;
        return *this;
    }
    LineBuilder& operator<<(std::int32_t value) { return *this << std::to_string(value); }
    // Reals go through real(), so a non-finite value throws while the line is being built.
    LineBuilder& operator<<(long double value) { return *this << real(value); }

    // The line with or without a blank after its last value, and the line end.
    std::string Line(bool trailingBlank) const { return text_ + (trailingBlank ? " " : "") + kLineEnd; }

private:
    std::string text_;
    bool empty_ = true;
};

TGridTable& layerDataTable(const TGridTable& layers, std::int32_t row)
{
    TGridTable* sub = layers.GetData(layer_col::kLayerData, row).GetAsTable();
    // Without a bottom row the second record line would have nothing to write, so the save stops
    // here with the layer's 1-based number.
    if (sub == nullptr || sub->RowCount() <= kLayerBottomRow)
        throw EInOutError("Layer " + std::to_string(row + 1) + " has no layer data to write.");
    return *sub;
}

// Walks the same slot list that read uses, so a value written at position i is read back into the
// same column.
std::string recordLine(const TGridTable& layers, std::int32_t layerRow, const TGridTable& data, std::int32_t dataRow,
                       std::int32_t soilType)
{
    LineBuilder line;
    for (const RecordSlot& slot : recordSlots(soilType)) {
        switch (slot.kind) {
        case RecordSlot::SubReal: line << data.GetData(slot.column, dataRow).GetAsFloat(); break;
        case RecordSlot::SubInteger: line << data.GetData(slot.column, dataRow).GetAsInteger(); break;
        case RecordSlot::LayerReal: line << layers.GetData(slot.column, layerRow).GetAsFloat(); break;
        case RecordSlot::Discarded: line << std::string(kDiscardedZero); break;
        }
    }
    // Record lines end with a blank before CR LF.
    return line.Line(true);
}

// Titles are one line: a line break inside one would shift every later value.
std::string titleLine(const std::string& title)
{
    std::string line = title;
    std::replace_if(line.begin(), line.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return line + kLineEnd;
}

// ---- writing a file without losing the old one -----------------------------

// The project file is replaced all or nothing; a link to it is kept and the
// file it names is replaced.
void replaceFileContent(const std::string& fileName, const std::string& content)
{
    // A returned failure becomes the EInOutError that callers of Write see.
    if (const auto failed = ReplaceFileContent(fileName, content, TLinkAtTarget::ReplaceLinkedFile))
        throw EInOutError(failed->Message(fileName));
}

}  // namespace

// ================================================================ create

TProgramData::TProgramData(TSoilTables& tables) : tables_(&tables)
{
    // Units go first, so the tables are emptied and refilled in English units. The modified flag
    // is cleared last, so the reset does not count as an edit.
    SetUnits(kUnitsEnglish);
    resetTables();
    SetModified(false);
}

void TProgramData::resetTables()
{
    for (TGridTable* table : tables_->AllTables()) {
        // Going to zero first drops every old row, so the minimum rows are made fresh rather than
        // kept.
        table->SetRowCount(0);
        table->SetRowCount(table->MinRows());
    }
}

void TProgramData::raiseTablesToMinimumRows()
{
    // Unlike resetTables, this keeps the rows already read and only tops up short tables.
    for (TGridTable* table : tables_->AllTables())
        if (table->RowCount() < table->MinRows())
            table->SetRowCount(table->MinRows());
}

// ================================================================ units

void ConvertProjectValues(TProjectValues& values, std::int32_t units)
{
    // Example: units 5 becomes 2 (SI) and 0 becomes 1. As only two systems exist, the source is
    // the one that is not the target.
    const std::int32_t target = std::clamp(units, kUnitsEnglish, kUnitsSI);
    if (target != values.UnitSystem) {
        const std::int32_t from = target == kUnitsSI ? kUnitsEnglish : kUnitsSI;
        // One factor serves all six lengths.
        const long double feet = ConversionFactor(from, target, "L2");  // ft <-> m
        for (long double* length : {&values.MinDiameter, &values.MaxDiameter, &values.UpperExclusion,
                                    &values.LowerExclusion, &values.WaterTableDepth, &values.ShaftLength})
            *length = ConvertedValue(*length, feet);
        // tons <-> kN; lbs/in^2 <-> kN/m^2
        values.DesignLoad = ConvertedValue(values.DesignLoad, ConversionFactor(from, target, "F2"));
        values.ShaftModulus = ConvertedValue(values.ShaftModulus, ConversionFactor(from, target, "F/L^2"));
    }
    values.UnitSystem = target;
}

namespace {

// NaN compares unequal even to itself, so without this a field holding NaN in both sets would be
// reported as changed.
bool sameValue(long double x, long double y) { return x == y || (std::isnan(x) && std::isnan(y)); }
bool sameValue(std::int32_t x, std::int32_t y) { return x == y; }
bool sameValue(const std::string& x, const std::string& y) { return x == y; }

// Comparing and copying one field of TProjectValues.
struct ValueField {
    bool (*same)(const TProjectValues&, const TProjectValues&);
    void (*copy)(const TProjectValues&, TProjectValues&);
};

// Builds the compare-and-copy pair for one data member from its member pointer, so the list below
// needs one entry per field.
template <auto Member>
constexpr ValueField valueField()
{
    return {[](const TProjectValues& a, const TProjectValues& b) { return sameValue(a.*Member, b.*Member); },
            [](const TProjectValues& from, TProjectValues& to) { to.*Member = from.*Member; }};
}

using V = TProjectValues;
// Bit i of a change mask is entry i of this list, and both ChangedProjectValues and
// CopyProjectValues index it the same way. Reordering it changes what a stored mask means.
// Example: a changed Title sets bit 1, value 2.
constexpr ValueField kValueFields[] = {
    valueField<&V::UnitSystem>(),       valueField<&V::Title>(),          valueField<&V::ComputationMode>(),
    valueField<&V::LoadingType>(),      valueField<&V::UpliftFactor>(),   valueField<&V::OutputIncrement>(),
    valueField<&V::MinDiameter>(),      valueField<&V::MaxDiameter>(),    valueField<&V::BellRatio>(),
    valueField<&V::BellAngle>(),        valueField<&V::UpperExclusion>(), valueField<&V::LowerExclusion>(),
    valueField<&V::ShaftModulus>(),     valueField<&V::WaterTableDepth>(), valueField<&V::ShaftLength>(),
    valueField<&V::DesignLoad>(),       valueField<&V::SafetyFactorSide>(), valueField<&V::SafetyFactorBase>(),
    valueField<&V::SandEndBearing>(),   valueField<&V::DesignMethod>(),
};
// Shifting a 32-bit value by 32 or more is undefined, hence the limit.
static_assert(std::size(kValueFields) <= 32, "one bit per field");

}  // namespace

// Example: sets differing only in OutputIncrement, entry 5, give 0x20; equal sets give 0.
std::uint32_t ChangedProjectValues(const TProjectValues& a, const TProjectValues& b)
{
    std::uint32_t changed = 0;
    for (std::size_t i = 0; i < std::size(kValueFields); ++i)
        if (!kValueFields[i].same(a, b))
            changed |= std::uint32_t{1} << i;
    return changed;
}

// Fields whose bit is clear keep their values in `to`; bits beyond the list's length are ignored.
void CopyProjectValues(const TProjectValues& from, TProjectValues& to, std::uint32_t fields)
{
    for (std::size_t i = 0; i < std::size(kValueFields); ++i)
        if (fields & (std::uint32_t{1} << i))
            kValueFields[i].copy(from, to);
}

bool SameProjectValues(const TProjectValues& a, const TProjectValues& b) { return ChangedProjectValues(a, b) == 0; }

// Values first, then tables; each table is handed the clamped UnitSystem, not the raw argument.
void TProgramData::SetUnits(std::int32_t units)
{
    ConvertProjectValues(*this, units);
    for (TGridTable* table : tables_->AllTables())
        table->SetUnits(UnitSystem);
}

// ================================================================ modified

bool TProgramData::IsModified() const { return modified_ || tables_->AnyChanged(); }

// Setting true leaves the tables' changed state alone.
void TProgramData::SetModified(bool modified)
{
    modified_ = modified;
    if (!modified)
        tables_->ResetChanged();
}

// ================================================================ reading

TProjectLoad TProgramData::CreateFromFile(TSoilTables& tables, const std::string& fileName, bool currentLayout)
{
    // The project exists before reading, so a failure still leaves a project holding whatever was
    // read.
    TProjectLoad load;
    load.Project = std::make_unique<TProgramData>(tables);
    TProgramData& project = *load.Project;
    project.FileName = fileName;
    project.CurrentLayout = currentLayout;
    try {
        project.read(fileName, currentLayout);
    } catch (const std::exception& e) {
        // Only std::exception is caught; its text becomes the load's message.
        load.ErrorMessage = e.what();
    }
    // This also runs after a failure, so a file that stopped early still leaves every table at its
    // minimum rows.
    project.raiseTablesToMinimumRows();
    project.SetModified(false);
    return load;
}

void TProgramData::read(const std::string& fileName, bool currentLayout)
{
    // The file always uses '.' as the decimal separator; the guard holds for the whole read.
    const DecimalSeparatorGuard fileSeparator('.');
    // Emptied, not reset, so only rows the file supplies exist until CreateFromFile tops the
    // tables up.
    for (TGridTable* table : tables_->AllTables())
        table->SetRowCount(0);

    TWordReader reader(fileName);
    Title = reader.ReadLine();
    // Switching before any dimensional value is read converts only the defaults; the values that
    // follow are stored as written, already in the file's system.
    SetUnits(reader.ReadInteger());

    ComputationMode = reader.ReadInteger();
    LoadingType = reader.ReadInteger();
    UpliftFactor = reader.ReadFloat();
    OutputIncrement = reader.ReadFloat();
    // In the current layout the third line has six values. In the older one, five words give the
    // sand option and four leave the interpolation default; the design method keeps its default in
    // both older cases.
    if (currentLayout) {
        SandEndBearing = reader.ReadInteger();
        DesignMethod = reader.ReadInteger();
    } else if (reader.WordCount() >= kOlderLayoutLine3WithSandOption) {
        SandEndBearing = reader.ReadInteger();  // the design method stays ASD
    } else {
        SandEndBearing = kSandEndBearingInterpolate;
    }

    for (long double* value : {&MinDiameter, &MaxDiameter, &BellRatio, &BellAngle, &UpperExclusion, &LowerExclusion,
                               &ShaftModulus})
        *value = reader.ReadFloat();
    // A project has at least one layer: a count of 0 or less would drop the
    // layer lines that follow and leave an invented empty layer.
    const std::int32_t layerCount = reader.ReadInteger();
    if (layerCount < 1)
        throw EInOutError("Error on Line " + std::to_string(reader.LineIndex() + 1) + " Item " +
                          std::to_string(reader.ItemIndex()) + "\r" + std::string(kLayerCountExpected));
    TGridTable& layers = tables_->D();
    // Example: a count of 1000000 makes 29 rows now, and each later row is added only when its
    // layer is about to be read.
    layers.SetRowCount(std::min(layerCount, kLayerRowsMadeBeforeReading));
    WaterTableDepth = reader.ReadFloat();
    // The fifth line holds one design value: mode 1 reads it as the load, any other mode as the
    // length, and the other field becomes 0.
    const long double designValue = reader.ReadFloat();
    DesignLoad = ComputationMode == kModeDesignLoad ? designValue : 0.0L;
    ShaftLength = ComputationMode == kModeDesignLoad ? 0.0L : designValue;
    SafetyFactorSide = reader.ReadFloat();
    SafetyFactorBase = reader.ReadFloat();

    for (std::int32_t row = 0; row < layerCount; ++row) {
        if (layers.RowCount() <= row)
            layers.SetRowCount(row + 1);
        const std::int32_t soilType = reader.ReadInteger();
        // A bad code stops the read at this layer; the layers already read stay.
        if (!IsSoilType(soilType))
            throw EInOutError("Error on Line " + std::to_string(reader.LineIndex() + 1) + " Item " +
                              std::to_string(reader.ItemIndex()) + "\r" + std::string(kSoilTypeExpected));
        // The soil type first: a new type brings a fresh sub-table of its kind.
        layers.GetData(layer_col::kSoilType, row).SetAsInteger(soilType);
        layers.GetData(layer_col::kBottomDepth, row).SetAsFloat(reader.ReadFloat());

        TGridTable* sub = layers.GetData(layer_col::kLayerData, row).GetAsTable();
        if (sub == nullptr)  // only when the soil-type templates are missing
            throw EInOutError("Layer " + std::to_string(row + 1) + " has no layer data table.");
        TGridTable& data = *sub;
        data.SetRowNumber(row + 1);
        data.SetRowCount(data.MinRows());

        const std::vector<RecordSlot>& slots = recordSlots(soilType);
        // Two record lines per layer, the top row first and then the bottom.
        for (std::int32_t dataRow : {kLayerTopRow, kLayerBottomRow}) {
            bool withLrfdPair = true;
            for (std::size_t i = 0; i < slots.size(); ++i) {
                // For a line without the pair the loop stops before the last two slots, leaving
                // those values as the tables hold them. Example: sand has 9 slots, so a 7-word
                // line makes withLrfdPair false and reading stops at i = 7.
                if (i == slots.size() - kLrfdPairSize && !withLrfdPair)
                    break;
                const RecordSlot& slot = slots[i];
                if (slot.kind == RecordSlot::SubInteger) {
                    data.GetData(slot.column, dataRow).SetAsInteger(reader.ReadInteger());
                } else {
                    const long double value = reader.ReadFloat();
                    if (slot.kind == RecordSlot::SubReal)
                        data.GetData(slot.column, dataRow).SetAsFloat(value);
                    else if (slot.kind == RecordSlot::LayerReal)
                        layers.GetData(slot.column, row).SetAsFloat(value);  // the bottom line's values win
                }
                // The line's length tells whether it ends with the LRFD pair.
                if (i == 0)
                    withLrfdPair = reader.WordCount() == static_cast<int>(slots.size());
            }
        }

        if (soilType == kSoilSand) {
            // The selector picks the column, 1 for Ko and any other value for Beta; the next two
            // values fill that column's top and bottom rows.
            const std::int32_t column = reader.ReadInteger() == kSelectorKo ? sand_col::kKo : sand_col::kBeta;
            data.GetData(column, kLayerTopRow).SetAsFloat(reader.ReadFloat());
            data.GetData(column, kLayerBottomRow).SetAsFloat(reader.ReadFloat());
        } else if (soilType == kSoilClay || soilType == kSoilShale) {
            // Clay and shale are followed by one line of alpha, top then bottom.
            data.GetData(clay_col::kAlpha, kLayerTopRow).SetAsFloat(reader.ReadFloat());
            data.GetData(clay_col::kAlpha, kLayerBottomRow).SetAsFloat(reader.ReadFloat());
        }
    }
}

// ================================================================ writing

std::string TProgramData::FileText() const
{
    const DecimalSeparatorGuard fileSeparator('.');
    // The mode comes from the data, not from ComputationMode: a positive shaft length writes mode
    // 2 with the length, otherwise mode 1 with the load. Example: ShaftLength 40 and DesignLoad
    // 100 write 2 and 40.
    const std::int32_t mode = ShaftLength > 0.0L ? kModeShaftLength : kModeDesignLoad;
    const long double designValue = mode == kModeShaftLength ? ShaftLength : DesignLoad;
    const TGridTable& layers = tables_->D();

    std::string text = titleLine(Title);
    // The second line and every per-layer line except the alpha line end with a blank; the third
    // to fifth lines do not.
    text += (LineBuilder() << UnitSystem).Line(true);
    text += (LineBuilder() << mode << LoadingType << UpliftFactor << OutputIncrement << SandEndBearing
                           << DesignMethod)
                .Line(false);
    text += (LineBuilder() << MinDiameter << MaxDiameter << BellRatio << BellAngle << UpperExclusion
                           << LowerExclusion << ShaftModulus)
                .Line(false);
    // The count is the layer table's row count, and one block is written per row.
    text += (LineBuilder() << layers.RowCount() << WaterTableDepth << designValue << SafetyFactorSide
                           << SafetyFactorBase)
                .Line(false);

    for (std::int32_t row = 0; row < layers.RowCount(); ++row) {
        const std::int32_t soilType = layers.GetData(layer_col::kSoilType, row).GetAsInteger();
        text += (LineBuilder() << soilType << layers.GetData(layer_col::kBottomDepth, row).GetAsFloat()).Line(true);
        // A row whose code is not a soil type gets only its type-and-depth line.
        if (!IsSoilType(soilType))
            continue;
        const TGridTable& data = layerDataTable(layers, row);
        text += recordLine(layers, row, data, kLayerTopRow, soilType);
        text += recordLine(layers, row, data, kLayerBottomRow, soilType);
        if (soilType == kSoilSand) {
            // Only one pair is kept: Ko when the bottom Ko is given, else Beta.
            const bool ko = data.GetData(sand_col::kKo, kLayerBottomRow).GetAsFloat() > 0.0L;
            const std::int32_t column = ko ? sand_col::kKo : sand_col::kBeta;
            text += (LineBuilder() << (ko ? kSelectorKo : kSelectorBeta)).Line(true);
            text += (LineBuilder() << data.GetData(column, kLayerTopRow).GetAsFloat()
                                   << data.GetData(column, kLayerBottomRow).GetAsFloat())
                        .Line(true);
        } else if (soilType == kSoilClay || soilType == kSoilShale) {
            text += (LineBuilder() << data.GetData(clay_col::kAlpha, kLayerTopRow).GetAsFloat()
                                   << data.GetData(clay_col::kAlpha, kLayerBottomRow).GetAsFloat())
                        .Line(false);
        }
    }
    return text;
}

void TProgramData::Write()
{
    // The text is built before the file is touched, so a non-finite value throws with both the
    // file and the project unchanged.
    const std::string text = FileText();
    replaceFileContent(FileName, text);

    // Runs only after a successful replace and mirrors the mode FileText wrote, so the mode and
    // design values match what a read of the new file gives.
    ComputationMode = ShaftLength > 0.0L ? kModeShaftLength : kModeDesignLoad;
    if (ComputationMode == kModeShaftLength)
        DesignLoad = 0.0L;
    else
        ShaftLength = 0.0L;
    const TGridTable& layers = tables_->D();
    for (std::int32_t row = 0; row < layers.RowCount(); ++row)
        if (isRockOrGeomaterial(layers.GetData(layer_col::kSoilType, row).GetAsInteger()))
            SettlementBounds = 0;
    // A file written here always has the six-value third line of the current layout.
    CurrentLayout = true;
    SetModified(false);
}

}  // namespace dravik
