/*
 * Builds the encoded column definitions of the nine soil-type templates and the layer table D,
 * turns each into a TGridTable by reading its Col stream back, and owns the resulting set.
 * ColStreamBuilder queues one writer per column with a type code and emits the column count
 * followed by each code and payload. buildDefinitions pairs each stream with table properties,
 * templates in soil-type order and D last, and SoilTableDefinitions caches that list once.
 * TSoilTables builds the templates from the first nine definitions, then D from the last, hooks
 * entry checks and help texts, and starts in ASD; a static flag allows only one set at a time.
 */
#include "shell/soil_tables.h"

#include "components/col_stream.h"
#include "components/column_types.h"
#include "shell/range_table.h"

#include <functional>
#include <stdexcept>

namespace dravik {
namespace {

using Headers = std::vector<std::string>;

// Builds a Col stream column by column, in the layout TGridTable::ReadCol reads.
class ColStreamBuilder {
public:
    // Float column, type code 2: the common header block, then a false TopDepth flag, the
    // "FLOATCOLUMN2" tag, the unit string and the default value, in the sequence ReadCol reads
    // them.
    ColStreamBuilder& Float(Headers headers, std::string unitString = {}, long double defaultValue = 0.0L)
    {
        // The lambda captures by value because it runs later, inside Bytes(), after these
        // arguments are gone.
        return add(2, [=](TColWriter& w) {
            common(w, headers);
            w.WriteBoolean(false);  // TopDepth
            w.WriteString("FLOATCOLUMN2");
            w.WriteString(unitString);
            w.WriteFloat(defaultValue);
        });
    }

    // Integer column, type code 1: after the header block come the default, the minimum and the
    // maximum. Blow counts elsewhere use 0 within 0..kBlowCountMax, while the gravel column takes
    // the whole int32 range.
    ColStreamBuilder& Integer(Headers headers, std::int32_t defaultValue, std::int32_t minValue, std::int32_t maxValue)
    {
        return add(1, [=](TColWriter& w) {
            common(w, headers);
            w.WriteInteger(defaultValue);
            w.WriteInteger(minValue);
            w.WriteInteger(maxValue);
        });
    }

    // Enumeration column, type code 0: the item strings are written between list markers in the
    // order given.
    ColStreamBuilder& Enumeration(Headers headers, std::vector<std::string> items)
    {
        return add(0, [=](TColWriter& w) {
            common(w, headers);
            w.WriteListBegin();
            for (const std::string& item : items)
                w.WriteString(item);
            w.WriteListEnd();
        });
    }

    // Flex column, type code 3: the tag, then the list of template identifiers that the column's
    // cells may take their layout from.
    ColStreamBuilder& Flex(Headers headers, std::vector<std::int32_t> identifiers)
    {
        return add(3, [=](TColWriter& w) {
            common(w, headers);
            w.WriteString("FLEXCOLUMN2");
            w.WriteListBegin();
            for (std::int32_t id : identifiers)
                w.WriteInteger(id);
            w.WriteListEnd();
        });
    }

    // Writes the column count first, then for each column its code and payload in the order added.
    // columns_ is not consumed, so a second call yields the same bytes.
    std::string Bytes() const
    {
        TColWriter writer;
        writer.WriteInteger(static_cast<std::int32_t>(columns_.size()));
        for (const auto& [code, write] : columns_) {
            writer.WriteInteger(code);
            write(writer);
        }
        return writer.Bytes();
    }

private:
    // The block every column kind starts with: header lines as a list, then Visible true and
    // SharedInGroup false.
    static void common(TColWriter& w, const Headers& headers)
    {
        w.WriteListBegin();
        for (const std::string& line : headers)
            w.WriteString(line);
        w.WriteListEnd();
        w.WriteBoolean(true);   // Visible
        w.WriteBoolean(false);  // SharedInGroup
    }

    // Returns *this so the column calls chain, as in sandColumns.
    ColStreamBuilder& add(std::int32_t code, std::function<void(TColWriter&)> write)
    {
        columns_.emplace_back(code, std::move(write));
        return *this;
    }

    std::vector<std::pair<std::int32_t, std::function<void(TColWriter&)>>> columns_;
};

constexpr std::int32_t kLayerTableIdentifier = 10;
// Upper bound on D's rows, so on the number of layers in a profile.
constexpr std::int32_t kMaxLayers = 20;
// Used as both the minimum and the maximum row count, so every template has exactly two rows.
constexpr std::int32_t kTemplateRows = 2;  // top and bottom of the layer
constexpr std::int32_t kBlowCountMax = 100;
constexpr long double kDefaultResistanceFactor = 1.0L;

const char* const kTemplateTopLeft = "Location, 1=Top, 2=Bottom";
const char* const kBullet = "\xC2\xB7";  // the middle dot used as a bullet

// Indexed by soil type minus 1: codes 1..7 keep their own number, 8 maps to 31 and 9 to 32.
constexpr std::array<std::int32_t, kSoilTypeCount> kTemplateIdentifiers = {1, 2, 3, 4, 5, 6, 7, 31, 32};

const std::vector<std::string> kSoilTypeNames = {
    "sand (FHWA Spec.)",
    "clay (FHWA Spec.)",
    "shale (Reese &Aurora)",
    "strong rock (FHWA - use either side friction or end bearing)",
    "decomposed rock/gravel (FHWA Spec.)",
    "weak rock (FHWA Spec.)",
    "strong rock (side friction+end bearing)",
    "gravelly sand (Rollins et al)",
    "gravel (Rollins et al)",
};

const std::vector<std::string> kInterfaceConditions = {
    "Rough Surface w/closed joints",
    "Smooth Surface w/closed joints",
    "Rough Surface w/open joints",
    "Smooth Surface w/open joints",
};

// Column order here must match sand_col (0 unit weight .. 4 Beta), since the engine and the range
// checks address cells by those indexes.
std::string sandColumns()
{
    return ColStreamBuilder()
        .Float({"Total Unit Weight", " "}, "F/L2^3")
        .Float({"  ", "Friction Angle"})
        .Integer({"Blow Counts", "-Optional-"}, 0, 0, kBlowCountMax)
        .Float({"  ", "Ko  "})
        .Float({"  ", "Beta  "})
        .Bytes();
}

// Matches clay_col and is used for both clay (2) and shale (3), which therefore share one layout.
std::string clayColumns()
{
    return ColStreamBuilder()
        .Float({"Total Unit Weight", " "}, "F/L2^3")
        .Float({"Cohesion", " "}, "F/L2^2")
        .Integer({"Blow Counts", "-Optional-"}, 0, 0, kBlowCountMax)
        .Float({"Alpha", "Factor"})
        .Float({"Bearing Capacity", "Coefficient, Nc"})
        .Bytes();
}

// Types 4 and 7 share this layout and differ only in the headers passed in; column order matches
// strong_rock_col.
std::string strongRockColumns(const std::string& thicknessHeader, const Headers& rqdHeaders)
{
    return ColStreamBuilder()
        .Float({"Rock Compressive", "Strength"}, "F/L2^2")
        .Float({"Concrete Compressive", "Strength"}, "F/L2^2")
        .Float({"Discontinuity", "Spacing"}, "L2")
        .Float({thicknessHeader, "Thickness"}, "L2")
        .Float({"Socket", "Diameter"}, "L2")
        .Float({"Elastic", "Modulus"}, "F/L^2")
        .Float(rqdHeaders)
        .Bytes();
}

std::string decomposedRockColumns()
{
    return ColStreamBuilder()
        .Float({"Total Unit Weight,", " "}, "F/L2^3")
        .Integer({"Blow Counts", "(SPT Test)"}, 0, 0, kBlowCountMax)
        .Float({"Poisson's", "Ratio"})
        .Float({"Young's Modulus", "-optional-"}, "F/L^2")
        .Float({"Socket", "Diameter"}, "L2")
        .Bytes();
}

std::string weakRockColumns()
{
    return ColStreamBuilder()
        .Float({"Rock Compressive", "Strength"}, "F/L2^2")
        .Enumeration({"Interface", "Condition"}, kInterfaceConditions)
        .Float({"Concrete ", "Slump"}, "L")
        .Float({"Interface Friction", "Angle, Deg."})
        .Float({"Socket ", "Diameter"}, "L2")
        .Float({"Elastic Modulus of", "Rock Core"}, "F/L^2")
        .Float({"RQD", "(%)"})
        .Bytes();
}

// Shared by gravelly sand (8) and gravel (9); the blow-count column has no range limit of its own
// here.
std::string gravelColumns()
{
    return ColStreamBuilder()
        .Float({"Total Unit Weight", ""}, "F/L2^3")
        .Integer({"Blow Counts"}, 0, INT32_MIN, INT32_MAX)
        .Float({"Beta", "(optional)"})
        .Bytes();
}

// Column order matches layer_col 0..6; both LRFD factors default to 1.
std::string layerColumns()
{
    return ColStreamBuilder()
        .Enumeration({"                    Soil Type                      "}, kSoilTypeNames)
        .Float({"Depth at Bottom ", "of each Layer"}, "L2")
        .Flex({"                   Layer  Data", "               "},
              std::vector<std::int32_t>(kTemplateIdentifiers.begin(), kTemplateIdentifiers.end()))
        .Float({"Max. Side ", "Friction"}, "F/L2^2")
        .Float({"Max. End ", "Bearing"}, "F/L2^2")
        .Float({"LRFD Resistance Factor", "(Side Friction)"}, "", kDefaultResistanceFactor)
        .Float({"LRFD Resistance Factor", "(End Bearing)"}, "", kDefaultResistanceFactor)
        .Bytes();
}

// Templates always have kTemplateRows as both minimum and maximum rows and row group 1;
// layerLocations sets the top-left caption and the hardwired button, which the two gravel
// templates leave empty and false.
TSoilTableDefinition templateDefinition(std::string name, std::int32_t identifier, std::string caption,
                                        bool layerLocations, std::string col)
{
    return TSoilTableDefinition{std::move(name), identifier,    std::move(caption),
                                kTemplateRows,   kTemplateRows, 1,
                                layerLocations ? kTemplateTopLeft : "", layerLocations,
                                std::move(col)};
}

// The order matters: indexes 0..8 are the templates by soil type minus 1, and D must be last,
// since TSoilTables reads definitions[i] and definitions.back().
std::vector<TSoilTableDefinition> buildDefinitions()
{
    std::vector<TSoilTableDefinition> d;
    d.push_back(templateDefinition("tblDataSand", 1, "Sand Layer Data", true, sandColumns()));
    d.push_back(templateDefinition("tblDataClay", 2, "Clay Layer Data", true, clayColumns()));
    d.push_back(templateDefinition("tblDataShale", 3, "Shale Layer Data", true, clayColumns()));
    d.push_back(templateDefinition("tblDataStrongRock", 4, "Strong Rock Layer Data", true,
                                   strongRockColumns("Discontinuity", {"  ", "RQD, %"})));
    d.push_back(templateDefinition("tblDataGravel", 5, "Decomposed Geo. Layer Data", true, decomposedRockColumns()));
    d.push_back(templateDefinition("tblDataWeakRock", 6, "Weak Rock Layer Data", true, weakRockColumns()));
    d.push_back(templateDefinition("tblNewStrongRock", 7, "Strong Rock Layer Data", true,
                                   strongRockColumns("Discontinuity", {"", "RQD,%"})));
    d.push_back(templateDefinition("tblDataGravellysand", 31, "Gravelly Sand Layer Data", false, gravelColumns()));
    d.push_back(templateDefinition("tblRollinsGravel", 32, "Gravel Layer Data", false, gravelColumns()));
    // D allows 1 to kMaxLayers rows, with "Layer" in its top-left cell and no hardwired button.
    d.push_back(TSoilTableDefinition{"D", kLayerTableIdentifier, "Soil Layer Data", 1, kMaxLayers, 1, "Layer", false,
                                     layerColumns()});
    return d;
}

// "\r" goes only between lines: {"a", "b"} gives "a\rb", and an empty list gives an empty string.
std::string joinLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i)
        text += (i == 0 ? "" : "\r") + lines[i];
    return text;
}

}  // namespace

// A function-local static: built on the first call, then the same vector is returned.
const std::vector<TSoilTableDefinition>& SoilTableDefinitions()
{
    static const std::vector<TSoilTableDefinition> definitions = buildDefinitions();
    return definitions;
}

// Example: soilType 8 reads index 7 and returns 31; 0 or 10 fail IsSoilType and give -1.
std::int32_t TemplateIdentifier(std::int32_t soilType)
{
    return IsSoilType(soilType) ? kTemplateIdentifiers[static_cast<std::size_t>(soilType - 1)] : -1;
}

// Properties are set before the columns are read, all inside SetLoading(true)/false, as when a
// stored form is loaded.
std::unique_ptr<TGridTable> CreateTableFromDefinition(const TSoilTableDefinition& definition)
{
    auto table = std::make_unique<TGridTable>();
    table->SetLoading(true);
    table->SetIdentifier(definition.Identifier);
    table->SetCaption(definition.Caption);
    table->SetMaxRows(definition.MaxRows);
    table->SetMinRows(definition.MinRows);
    table->SetHardwiredButton(definition.HardwiredButton);
    table->SetRowGroup(definition.RowGroup);
    table->SetTopLeft(definition.TopLeft);
    TColReader reader(definition.Col);
    table->ReadCol(reader);
    table->SetLoading(false);
    return table;
}

// Only kDesignLrfd adds the LRFD paragraph; any other value gets just the limits paragraph.
std::string SoilLayerHelpText(std::int32_t designMethod)
{
    std::string text = std::string("Max. Side Friction and Max. End Bearing:") + "\r" + kBullet +
                       " If entries are left as zero, the program assumes no limits in side friction and end "
                       "bearing computed by the program.";
    if (designMethod == kDesignLrfd)
        text += std::string("\r") + "LRFD Resistance Factors" + "\r" + kBullet +
                " Options for entering LRFD resistance factors for side friction and for tip resistance in "
                "each layer.";
    return text;
}

std::string SandHelpText()
{
    return joinLines({
        "The user may optionally enter blow counts only in cases the friction angle is not readily available.",
        "When both friction angles and blow counts are entered, only friction angles are used for computation. ",
        "If the user intends to use Ko for side-friction computation, please leave Beta as zero. ",
        "If the user intends to use Beta coefficient for side-friction computation, please leave Ko as zero.",
        "If the user designates zero values for both Ko and Beta, the program will internally generate Beta for ",
        "side-friction computation.",
    });
}

std::string ClayHelpText()
{
    return joinLines({
        "The user may optionally enter blow counts only in cases the cohesion is not readily available.",
        "If the user designates zero values for both Alpha factor and Nc,",
        "the program will internally generate those values during computation.",
    });
}

// ---------------------------------------------------------------- TSoilTables

namespace {
// One flag shared by every TSoilTables, set by the constructor and cleared by the destructor.
bool& soilTablesExist()
{
    static bool exist = false;
    return exist;
}
}  // namespace

// Throws before building anything when a set already exists.
TSoilTables::TSoilTables()
{
    if (soilTablesExist())
        throw std::logic_error("Only one set of soil tables may exist at a time.");
    const auto& definitions = SoilTableDefinitions();
    // templates_ has kSoilTypeCount slots, filled from definitions 0..8; the templates come before
    // D so they precede every copy in the table registry.
    for (std::size_t i = 0; i < templates_.size(); ++i)
        templates_[i] = CreateTableFromDefinition(definitions[i]);
    layers_ = CreateTableFromDefinition(definitions.back());
    // Values typed into the cells are checked against the range table.
    for (std::int32_t soilType = kSoilSand; soilType <= kSoilGravel; ++soilType)
        Template(soilType).OnCheckEntry = [soilType](const TGridTable& table, std::int32_t column, long double value) {
            return CheckLayerEntry(soilType, column, value, table.Units());
        };
    layers_->OnCheckEntry = [](const TGridTable& table, std::int32_t column, long double value) {
        return CheckLayerEntry(0, column, value, table.Units());
    };
    Template(kSoilSand).SetComments(SandHelpText());
    Template(kSoilClay).SetComments(ClayHelpText());
    // Starts in ASD, so the two LRFD columns of D begin hidden.
    ApplyDesignMethod(kDesignAsd);
    // Set last, so a throw during construction leaves the flag false and a later set can still be
    // built.
    soilTablesExist() = true;  // only once the set is complete
}

// Releases D before the templates, then clears the flag so a new set may be created.
TSoilTables::~TSoilTables()
{
    layers_.reset();
    for (auto& t : templates_)
        t.reset();
    soilTablesExist() = false;
}

// Outside 1..9 throws EListError naming index soilType - 1; soilType 0 reports "(-1)".
TGridTable& TSoilTables::Template(std::int32_t soilType) const
{
    if (!IsSoilType(soilType))
        throw EListError("List index out of bounds (" + std::to_string(soilType - 1) + ")");
    return *templates_[static_cast<std::size_t>(soilType - 1)];
}

// D first, then the nine templates in soil-type order.
std::vector<TGridTable*> TSoilTables::AllTables() const
{
    std::vector<TGridTable*> tables{layers_.get()};
    for (const auto& t : templates_)
        tables.push_back(t.get());
    return tables;
}

// Any value other than kDesignLrfd hides both LRFD columns.
void TSoilTables::ApplyDesignMethod(std::int32_t designMethod)
{
    const bool lrfd = designMethod == kDesignLrfd;
    layers_->GetColumn(layer_col::kLrfdSide).Visible = lrfd;
    layers_->GetColumn(layer_col::kLrfdEnd).Visible = lrfd;
    layers_->SetComments(SoilLayerHelpText(designMethod));
    layers_->NotifyDataChanged();  // an open editor shows or hides the columns
}

// Returns at the first changed table; false only when none of the ten tables reports a change.
bool TSoilTables::AnyChanged() const
{
    for (const TGridTable* table : AllTables())
        if (table->GetChanged())
            return true;
    return false;
}

void TSoilTables::ResetChanged()
{
    for (TGridTable* table : AllTables())
        table->SetChanged(false);
}

}  // namespace dravik
