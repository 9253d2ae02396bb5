/*
 * Checks the stored soil table definitions and the TSoilTables set built from them.
 * `expectedTables` lists, in stored order, every table's properties and columns using the F, I, E
 * and X column builders, and `expectColumn` compares one read column against them by its concrete
 * type. The remaining tests construct a TSoilTables and drive its layer table (the one named D,
 * listed first by AllTables). They cover swapping soil types, defaults of new rows, the design
 * method, the one-set-at-a-time rule, changed flags and range checks on typed values.
 */
#include "shell/soil_tables.h"

#include "components/col_stream.h"
#include "components/column_types.h"
#include "tests/components/table_fakes.h"
#include "units/evaluator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dravik {
namespace {

// One column as the program's table definitions must hold it.
struct ExpectedColumn {
    // Type code that ColumnTypeCode must report; only the fields for that kind are compared by
    // expectColumn.
    std::int32_t code;  // 0 enumeration, 1 integer, 2 float, 3 flex
    std::vector<std::string> headers;
    std::string unitString;
    // Compared exactly against a float column's DefaultValue, so the resistance factor columns
    // must hold 1.0 and all others 0.
    long double defaultValue = 0.0L;
    // Inclusive limits of an integer column; both are compared, so an unbounded column states the
    // full int32 range.
    std::int32_t minValue = 0, maxValue = 0;
    std::vector<std::string> items;
    std::vector<std::int32_t> identifiers;
};

// Float column expectation: code 2, with an optional unit string and default, and no limits, items
// or identifiers.
ExpectedColumn F(std::vector<std::string> headers, std::string unit = "", long double def = 0.0L)
{
    return {2, std::move(headers), std::move(unit), def, 0, 0, {}, {}};
}
// Integer column expectation: code 1 with its limits; expectColumn also requires the default to be
// 0.
ExpectedColumn I(std::vector<std::string> headers, std::int32_t min, std::int32_t max)
{
    return {1, std::move(headers), "", 0.0L, min, max, {}, {}};
}
// Enumeration column expectation: code 0 with its item texts in order.
ExpectedColumn E(std::vector<std::string> headers, std::vector<std::string> items)
{
    return {0, std::move(headers), "", 0.0L, 0, 0, std::move(items), {}};
}
// Flex column expectation: code 3 with the table identifiers it may hold, in order, each of which
// must be marked as an identifier.
ExpectedColumn X(std::vector<std::string> headers, std::vector<std::int32_t> ids)
{
    return {3, std::move(headers), "", 0.0L, 0, 0, {}, std::move(ids)};
}

// Table-level expectation, compared against the table read from the definition at the same index
// in SoilTableDefinitions().
struct ExpectedTable {
    std::string name;
    std::int32_t identifier;
    std::string caption;
    std::int32_t minRows, maxRows;
    std::string topLeft;
    bool hardwiredButton;
    std::vector<ExpectedColumn> columns;
};

// Soil type texts in code order: item k-1 names soil code k, matching the codes 1 to 9 used
// elsewhere in these tests.
const std::vector<std::string> kSoilTypes = {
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

// Order matters: the templates come first and the layer table last, because the layer table's flex
// column refers to the templates already read.
std::vector<ExpectedTable> expectedTables()
{
    // Top-left header shared by the seven templates with a hardwired button; the two gravel
    // templates leave it empty.
    const std::string loc = "Location, 1=Top, 2=Bottom";
    // Shared verbatim by the clay and shale templates, both five columns.
    const std::vector<ExpectedColumn> clay = {
        F({"Total Unit Weight", " "}, "F/L2^3"), F({"Cohesion", " "}, "F/L2^2"),
        I({"Blow Counts", "-Optional-"}, 0, 100), F({"Alpha", "Factor"}), F({"Bearing Capacity", "Coefficient, Nc"})};
    // The integer limits are the int32 extremes; the minimum is written as -2147483647 - 1 because
    // the literal 2147483648 does not fit in int.
    const std::vector<ExpectedColumn> gravel = {F({"Total Unit Weight", ""}, "F/L2^3"),
                                                I({"Blow Counts"}, -2147483647 - 1, 2147483647),
                                                F({"Beta", "(optional)"})};
    // Builds the seven strong rock columns; only the header pair of the last (RQD) column differs
    // between the two strong rock templates, one using "  " and "RQD, %", the other "" and
    // "RQD,%".
    auto strongRock = [](const std::string& thickness, std::vector<std::string> rqd) {
        return std::vector<ExpectedColumn>{
            F({"Rock Compressive", "Strength"}, "F/L2^2"), F({"Concrete Compressive", "Strength"}, "F/L2^2"),
            F({"Discontinuity", "Spacing"}, "L2"),          F({thickness, "Thickness"}, "L2"),
            F({"Socket", "Diameter"}, "L2"),                F({"Elastic", "Modulus"}, "F/L^2"),
            F(std::move(rqd))};
    };
    // Template identifiers are 1 to 7, 31 and 32, and the layer table's is 10; every template
    // allows exactly 2 rows, the layer table 1 to 20.
    return {
        {"tblDataSand", 1, "Sand Layer Data", 2, 2, loc, true,
         {F({"Total Unit Weight", " "}, "F/L2^3"), F({"  ", "Friction Angle"}),
          I({"Blow Counts", "-Optional-"}, 0, 100), F({"  ", "Ko  "}), F({"  ", "Beta  "})}},
        {"tblDataClay", 2, "Clay Layer Data", 2, 2, loc, true, clay},
        {"tblDataShale", 3, "Shale Layer Data", 2, 2, loc, true, clay},
        {"tblDataStrongRock", 4, "Strong Rock Layer Data", 2, 2, loc, true,
         strongRock("Discontinuity", {"  ", "RQD, %"})},
        {"tblDataGravel", 5, "Decomposed Geo. Layer Data", 2, 2, loc, true,
         {F({"Total Unit Weight,", " "}, "F/L2^3"), I({"Blow Counts", "(SPT Test)"}, 0, 100),
          F({"Poisson's", "Ratio"}), F({"Young's Modulus", "-optional-"}, "F/L^2"),
          F({"Socket", "Diameter"}, "L2")}},
        {"tblDataWeakRock", 6, "Weak Rock Layer Data", 2, 2, loc, true,
         {F({"Rock Compressive", "Strength"}, "F/L2^2"),
          E({"Interface", "Condition"},
            {"Rough Surface w/closed joints", "Smooth Surface w/closed joints", "Rough Surface w/open joints",
             "Smooth Surface w/open joints"}),
          F({"Concrete ", "Slump"}, "L"), F({"Interface Friction", "Angle, Deg."}), F({"Socket ", "Diameter"}, "L2"),
          F({"Elastic Modulus of", "Rock Core"}, "F/L^2"), F({"RQD", "(%)"})}},
        {"tblNewStrongRock", 7, "Strong Rock Layer Data", 2, 2, loc, true, strongRock("Discontinuity", {"", "RQD,%"})},
        {"tblDataGravellysand", 31, "Gravelly Sand Layer Data", 2, 2, "", false, gravel},
        {"tblRollinsGravel", 32, "Gravel Layer Data", 2, 2, "", false, gravel},
        {"D", 10, "Soil Layer Data", 1, 20, "Layer", false,
         {E({"                    Soil Type                      "}, kSoilTypes),
          F({"Depth at Bottom ", "of each Layer"}, "L2"),
          X({"                   Layer  Data", "               "}, {1, 2, 3, 4, 5, 6, 7, 31, 32}),
          F({"Max. Side ", "Friction"}, "F/L2^2"), F({"Max. End ", "Bearing"}, "F/L2^2"),
          F({"LRFD Resistance Factor", "(Side Friction)"}, "", 1.0L),
          F({"LRFD Resistance Factor", "(End Bearing)"}, "", 1.0L)}},
    };
}

// `where` names the table and column index so that a failing expectation points to the column.
void expectColumn(const ExpectedColumn& want, const TColumn& got, const std::string& where)
{
    // Checked before the downcasts, so a column of the wrong kind fails here even though its
    // type-specific fields are then compared under the other kind's branch.
    EXPECT_EQ(want.code, ColumnTypeCode(got)) << where;
    EXPECT_EQ(want.headers, got.Headers()) << where;
    // Every stored column is visible and none is shared in a group; visibility changes later only
    // through ApplyDesignMethod.
    EXPECT_TRUE(got.Visible) << where;
    EXPECT_FALSE(got.SharedInGroup) << where;
    // The branches are tried in order; a column matching none of the four types gets only the
    // checks above.
    if (const auto* f = dynamic_cast<const TFloatColumn*>(&got)) {
        EXPECT_EQ(want.unitString, f->UnitString) << where;
        EXPECT_EQ(want.defaultValue, f->DefaultValue) << where;
        EXPECT_FALSE(f->TopDepth) << where;
    } else if (const auto* i = dynamic_cast<const TIntColumn*>(&got)) {
        EXPECT_EQ(0, i->DefaultValue) << where;
        EXPECT_EQ(want.minValue, i->MinValue) << where;
        EXPECT_EQ(want.maxValue, i->MaxValue) << where;
    } else if (const auto* e = dynamic_cast<const TEnumColumn*>(&got)) {
        EXPECT_EQ(want.items, e->Items()) << where;
    } else if (const auto* x = dynamic_cast<const TTableColumn*>(&got)) {
        // ASSERT stops this column on a count mismatch so the loop below cannot index past the
        // expected identifiers.
        ASSERT_EQ(static_cast<std::int32_t>(want.identifiers.size()), x->TableIds.Count()) << where;
        for (std::int32_t k = 0; k < x->TableIds.Count(); ++k) {
            EXPECT_TRUE(x->TableIds.Entry(k).IsIdentifier) << where;
            EXPECT_EQ(want.identifiers[static_cast<std::size_t>(k)], x->TableIds.Entry(k).Value) << where;
        }
    }
}

// Reading every stored definition yields the columns and properties of the
// soil table and its nine templates, and writing them back gives the same
// stream byte for byte.
TEST(SoilTables, DefinitionsHoldTheDocumentedColumns)
{
    const auto expected = expectedTables();
    // Must yield one definition per expected table, in the same order, since both are walked by
    // index.
    const auto& definitions = SoilTableDefinitions();
    ASSERT_EQ(expected.size(), definitions.size());
    // All tables stay alive: D's flex column names the templates read before it.
    std::vector<std::unique_ptr<TGridTable>> read;
    for (std::size_t t = 0; t < expected.size(); ++t) {
        const ExpectedTable& want = expected[t];
        const TSoilTableDefinition& definition = definitions[t];
        EXPECT_EQ(want.name, definition.ComponentName);
        // Kept in `read` rather than dropped at the end of the iteration, for the reason given
        // above.
        read.push_back(CreateTableFromDefinition(definition));
        const TGridTable& table = *read.back();
        EXPECT_EQ(want.identifier, table.Identifier()) << want.name;
        EXPECT_EQ(want.caption, table.Caption()) << want.name;
        EXPECT_EQ(want.minRows, table.MinRows()) << want.name;
        EXPECT_EQ(want.maxRows, table.MaxRows()) << want.name;
        EXPECT_EQ(1, table.RowGroup()) << want.name;
        EXPECT_EQ(want.topLeft, table.TopLeft()) << want.name;
        EXPECT_EQ(want.hardwiredButton, table.HardwiredButton()) << want.name;
        ASSERT_EQ(static_cast<std::int32_t>(want.columns.size()), table.ColumnCount()) << want.name;
        for (std::size_t c = 0; c < want.columns.size(); ++c)
            expectColumn(want.columns[c], table.GetColumn(static_cast<std::int32_t>(c)),
                         want.name + " column " + std::to_string(c));

        // Round trip: writing the table just read must reproduce the stored bytes exactly, so any
        // property the reader drops or defaults differently shows up here.
        TColWriter writer;
        table.WriteCol(writer);
        EXPECT_EQ(definition.Col, writer.Bytes()) << want.name;
    }
}

TEST(SoilTables, TemplateIdentifiersBySoilType)
{
    // Pairs of soil code and template identifier: codes 1 to 7 map to themselves, 8 and 9 to 31
    // and 32, and codes outside 1 to 9 give -1.
    const std::vector<std::pair<std::int32_t, std::int32_t>> cases = {
        {1, 1}, {7, 7}, {8, 31}, {9, 32}, {0, -1}, {10, -1}};
    for (const auto& [soilType, identifier] : cases)
        EXPECT_EQ(identifier, TemplateIdentifier(soilType)) << soilType;
}

// Writing a soil type into a row of D brings a fresh copy of that type's
// template: two rows of defaults, numbered with the layer.
TEST(SoilTables, SoilTypeSelectsTheLayerDataTable)
{
    struct Case {
        std::int32_t soilType;
        std::string caption;
        std::int32_t columns;
    };
    const std::vector<Case> cases = {
        {1, "Sand Layer Data", 5},          {2, "Clay Layer Data", 5},
        {3, "Shale Layer Data", 5},         {4, "Strong Rock Layer Data", 7},
        {5, "Decomposed Geo. Layer Data", 5}, {6, "Weak Rock Layer Data", 7},
        {7, "Strong Rock Layer Data", 7},   {8, "Gravelly Sand Layer Data", 3},
        {9, "Gravel Layer Data", 3},
    };
    // Row 2 is used throughout, so the copied sub-table must report row number 3 (rows number from
    // 1).
    TSoilTables tables;
    TGridTable& d = tables.D();
    d.SetRowCount(3);
    for (const auto& c : cases) {
        // Start from a changed sand table so that the replacement shows.
        d.GetData(layer_col::kSoilType, 2).SetAsInteger(1);
        // Marks the sand copy so the final check can tell a kept sub-table from a fresh one.
        d.GetData(layer_col::kLayerData, 2).GetAsTable()->GetData(0, 0).SetAsFloat(99.0L);
        // For soil type 1 this writes the value the cell already holds; the expectation of 99
        // below shows the existing sub-table is then kept and not replaced.
        d.GetData(layer_col::kSoilType, 2).SetAsInteger(c.soilType);
        const TGridTable* sub = d.GetData(layer_col::kLayerData, 2).GetAsTable();
        ASSERT_NE(nullptr, sub) << c.soilType;
        EXPECT_EQ(c.caption, sub->Caption()) << c.soilType;
        EXPECT_EQ(c.columns, sub->ColumnCount()) << c.soilType;
        EXPECT_EQ(2, sub->RowCount()) << c.soilType;
        EXPECT_EQ(3, sub->RowNumber()) << c.soilType;
        // The cell holds its own copy, never the template object itself.
        EXPECT_NE(&tables.Template(c.soilType), sub) << c.soilType;
        // Worked case: type 1 keeps the 99 written above, while types 2 to 9 get a fresh template
        // copy whose first cell is 0.
        EXPECT_EQ(c.soilType == 1 ? 99.0L : 0.0L, sub->GetData(0, 0).GetAsFloat()) << c.soilType;
    }
}

TEST(SoilTables, NewRowsOfTheLayerTableAreSandLayers)
{
    TSoilTables tables;
    TGridTable& d = tables.D();
    d.SetRowCount(1);
    // New rows default to soil code 1 (sand) with both resistance factors at 1.0 and no side
    // friction limit.
    EXPECT_EQ(1, d.GetData(layer_col::kSoilType, 0).GetAsInteger());
    EXPECT_EQ(1.0L, d.GetData(layer_col::kLrfdSide, 0).GetAsFloat());
    EXPECT_EQ(1.0L, d.GetData(layer_col::kLrfdEnd, 0).GetAsFloat());
    EXPECT_EQ(0.0L, d.GetData(layer_col::kMaxSideFriction, 0).GetAsFloat());
    const TGridTable* sub = d.GetData(layer_col::kLayerData, 0).GetAsTable();
    ASSERT_NE(nullptr, sub);
    // The editor title is the caption, two spaces and the layer number, here layer 1.
    EXPECT_EQ("Sand Layer Data  1", sub->EditorTitle());
    EXPECT_EQ(tables.Template(kSoilSand).Comments(), sub->Comments());  // the help text travels with the copy
}

TEST(SoilTables, DesignMethodShowsTheResistanceFactorsAndItsHelpText)
{
    // Bullet sequence that begins each help item in the comment texts below.
    const std::string bullet = "\xC2\xB7";
    const std::string asd = "Max. Side Friction and Max. End Bearing:\r" + bullet +
                            " If entries are left as zero, the program assumes no limits in side friction and end "
                            "bearing computed by the program.";
    const std::string lrfd = asd + "\rLRFD Resistance Factors\r" + bullet +
                             " Options for entering LRFD resistance factors for side friction and for tip "
                             "resistance in each layer.";
    TSoilTables tables;
    TGridTable& d = tables.D();
    EXPECT_EQ(asd, d.Comments());
    // Under ASD the two LRFD resistance factor columns are hidden, leaving 5 of the 7 visible.
    EXPECT_EQ(5, d.VisibleColumnCount());
    tables.ApplyDesignMethod(kDesignLrfd);
    EXPECT_EQ(lrfd, d.Comments());
    // LRFD shows all 7 columns and appends the resistance factor paragraph to the help text.
    EXPECT_EQ(7, d.VisibleColumnCount());
    tables.ApplyDesignMethod(kDesignAsd);
    EXPECT_EQ(asd, d.Comments());
    // Switching back hides exactly the two resistance factor columns again.
    EXPECT_FALSE(d.GetColumn(layer_col::kLrfdSide).Visible);
    EXPECT_FALSE(d.GetColumn(layer_col::kLrfdEnd).Visible);

    EXPECT_EQ("The user may optionally enter blow counts only in cases the cohesion is not readily available.\r"
              "If the user designates zero values for both Alpha factor and Nc,\r"
              "the program will internally generate those values during computation.",
              tables.Template(kSoilClay).Comments());
    const std::string sand = tables.Template(kSoilSand).Comments();
    // Five carriage returns separate six lines; the first line is found at position 0 and the last
    // line follows the final '\r'.
    EXPECT_EQ(5, std::count(sand.begin(), sand.end(), '\r'));  // six lines
    EXPECT_EQ(0u, sand.find("The user may optionally enter blow counts only in cases the friction angle"));
    EXPECT_EQ("side-friction computation.", sand.substr(sand.rfind('\r') + 1));
}

// Templates are found by identifier, and setting an identifier takes it from
// the table that had it: a second set of tables would leave the first without
// templates once it is gone. So only one set may exist at a time.
TEST(SoilTables, OnlyOneSetExistsAtATime)
{
    {
        TSoilTables tables;
        // A second set constructed while the first is alive throws logic_error.
        EXPECT_THROW(TSoilTables(), std::logic_error);
        tables.D().SetRowCount(1);
        EXPECT_NE(nullptr, tables.D().GetData(layer_col::kLayerData, 0).GetAsTable());
    }
    // Construction succeeds once the earlier set is destroyed, and its templates still serve new
    // rows.
    TSoilTables again;  // a new set after the first is gone
    again.D().SetRowCount(1);
    EXPECT_NE(nullptr, again.D().GetData(layer_col::kLayerData, 0).GetAsTable());
}

TEST(SoilTables, AllTablesAndChangedState)
{
    TSoilTables tables;
    const auto all = tables.AllTables();
    // Ten tables: the layer table first and the gravel template (identifier 32) last.
    ASSERT_EQ(10u, all.size());
    EXPECT_EQ(&tables.D(), all[0]);
    EXPECT_EQ(&tables.Template(kSoilGravel), all[9]);
    // Zero is not a soil code, so Template(0) throws EListError.
    EXPECT_THROW(tables.Template(0), EListError);

    tables.D().SetRowCount(1);
    // Adding a row that copies a template does not by itself count as a change.
    EXPECT_FALSE(tables.AnyChanged());
    // The flag is set on the copy held in the cell, not on a template, yet AnyChanged still
    // reports it.
    tables.D().GetData(layer_col::kLayerData, 0).GetAsTable()->SetChanged(true);
    EXPECT_TRUE(tables.AnyChanged());
    tables.ResetChanged();
    EXPECT_FALSE(tables.AnyChanged());
}

// Values typed into the cells (the table's editor open) pass the range
// table: refused with its message and not stored, or stored with a warning
// said once. Values set by reading a file are not judged here.
TEST(SoilTables, TypedCellValuesAreCheckedAgainstTheRangeTable)
{
    // Declared before the tables so it is destroyed after them.
    testing::FakeEditorFactory factory;
    TSoilTables tables;
    TGridTable& layers = tables.D();
    layers.SetRowCount(1);
    TGridTable* sand = layers.GetData(layer_col::kLayerData, 0).GetAsTable();
    ASSERT_NE(nullptr, sand);
    TData& phi = sand->GetData(sand_col::kFrictionAngle, kLayerBottomRow);

    // Before Show() the table has no editor, so 95 degrees is stored without any check.
    phi.SetAsString("95");  // no editor: a value read from a file
    EXPECT_EQ(95.0L, phi.GetAsFloat());
    // Puts back a valid value so that the refusal below can be seen to leave 30 in place.
    phi.SetAsFloat(30);

    // Once the editor exists, string assignments go through the range check.
    sand->Show();
    ASSERT_TRUE(sand->HasEditor());
    try {
        phi.SetAsString("95");
        ADD_FAILURE() << "95 degrees was stored";
    } catch (const EAssignError& e) {
        EXPECT_EQ(std::string("Friction Angle must be below 90 deg.\r"
                              "(the tangent of a friction angle has no meaning at 90 degrees or more)"),
                  e.what());
    }
    EXPECT_EQ(30.0L, phi.GetAsFloat());
    // A refused value leaves no pending warning.
    EXPECT_EQ("", sand->TakeEntryWarning());

    phi.SetAsString("55");
    EXPECT_EQ(55.0L, phi.GetAsFloat());
    EXPECT_NE(std::string::npos, sand->TakeEntryWarning().find("Friction Angle of 55 deg lies outside the usual range"));
    EXPECT_EQ("", sand->TakeEntryWarning());
    // Assigning the value the cell already holds produces no new warning.
    phi.SetAsString("55");  // left as it was: not judged again
    EXPECT_EQ("", sand->TakeEntryWarning());

    // A layer of another type brings a fresh sub-table that checks as well.
    layers.GetData(layer_col::kSoilType, 0).SetAsInteger(kSoilClay);
    TGridTable* clay = layers.GetData(layer_col::kLayerData, 0).GetAsTable();
    clay->Show();
    clay->GetData(clay_col::kAlpha, kLayerTopRow).SetAsString("1.5");
    // TakeEntryWarning returns the pending warning and clears it, as the empty result after the
    // first 55 shows.
    EXPECT_NE(std::string::npos, clay->TakeEntryWarning().find("Alpha Factor of 1.5"));

    // The layer table itself, and the limits of the unit system shown.
    layers.Show();
    // A negative bottom depth is refused in the layer table itself.
    EXPECT_THROW(layers.GetData(layer_col::kBottomDepth, 0).SetAsString("-1"), EAssignError);
    // The unit system is set on the layer table, yet the limits of the clay sub-table change with
    // it: 120 is refused and 19 is stored.
    layers.SetUnits(2);
    EXPECT_THROW(clay->GetData(clay_col::kUnitWeight, kLayerTopRow).SetAsString("120"), EAssignError);
    clay->GetData(clay_col::kUnitWeight, kLayerTopRow).SetAsString("19");
    EXPECT_EQ(19.0L, clay->GetData(clay_col::kUnitWeight, kLayerTopRow).GetAsFloat());
    // Both editors are closed before the tables go out of scope.
    layers.CloseEditor();
    clay->CloseEditor();
}

}  // namespace
}  // namespace dravik
