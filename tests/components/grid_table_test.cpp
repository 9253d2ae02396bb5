/*
 * Checks the grid table model: typed columns (enumeration, integer, float, string, flex
 * sub-table), row groups, a registry of live tables kept by identifier, the Col stream format with
 * its earlier layouts, unit conversion through nested sub-tables, changed state, and the editor
 * window hooks. The helpers build a typed column, hand its ownership to the table through
 * AddColumn and cast the returned reference back to its type. The fake editor factory and parent
 * stand in for the window layer: with a FakeEditorFactory alive, Show creates fake editors, and
 * without one it creates none. Standard column types must be registered while the tests run, so
 * the registry test restores them at its end.
 */
#include "components/grid_table.h"

#include "components/col_stream.h"
#include "components/column_types.h"
#include "table_fakes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace dravik {
namespace {

using testing::FakeEditorFactory;
using testing::FakeParent;

// The returned reference is the column now owned by the table, which the tests keep to change
// fields after adding it.
TFloatColumn& addFloat(TGridTable& table, long double defaultValue = 0.0L, std::string unitString = {},
                       std::vector<std::string> headers = {"value"})
{
    auto column = std::make_unique<TFloatColumn>(table);
    column->DefaultValue = defaultValue;
    column->UnitString = std::move(unitString);
    column->Headers() = std::move(headers);
    return static_cast<TFloatColumn&>(table.AddColumn(std::move(column)));
}

TIntColumn& addInt(TGridTable& table, std::int32_t defaultValue = 0)
{
    auto column = std::make_unique<TIntColumn>(table);
    column->DefaultValue = defaultValue;
    return static_cast<TIntColumn&>(table.AddColumn(std::move(column)));
}

TStringColumn& addString(TGridTable& table, std::string defaultText = {})
{
    auto column = std::make_unique<TStringColumn>(table);
    column->DefaultText = std::move(defaultText);
    return static_cast<TStringColumn&>(table.AddColumn(std::move(column)));
}

TEnumColumn& addEnum(TGridTable& table, std::vector<std::string> items)
{
    auto column = std::make_unique<TEnumColumn>(table);
    column->SetItems(std::move(items));
    return static_cast<TEnumColumn&>(table.AddColumn(std::move(column)));
}

// The flex column's identifier list starts with the given identifiers in the given order.
TTableColumn& addFlex(TGridTable& table, const std::vector<std::int32_t>& identifiers)
{
    auto column = std::make_unique<TTableColumn>(table);
    for (std::int32_t id : identifiers)
        column->TableIds.AddIdentifier(id);
    return static_cast<TTableColumn&>(table.AddColumn(std::move(column)));
}

// Reads column col of every row as a float, in row order.
std::vector<long double> floats(const TGridTable& table, std::int32_t col)
{
    std::vector<long double> values;
    for (std::int32_t r = 0; r < table.RowCount(); ++r)
        values.push_back(table.GetData(col, r).GetAsFloat());
    return values;
}

// Returns the text of any std::exception the action throws, or "(no error)" if it returns
// normally, so the tests can compare exact error messages.
std::string messageOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(no error)";
}

// ---------------------------------------------------------------- properties

TEST(GridTable, RowGroupIsAtLeastOne)
{
    // Sizes below 1 store 1, e.g. 0 and -3 give 1, while 4 stays 4.
    const std::vector<std::pair<std::int32_t, std::int32_t>> cases = {{0, 1}, {-3, 1}, {1, 1}, {4, 4}};
    for (const auto& [set, expected] : cases) {
        TGridTable table;
        table.SetRowGroup(set);
        EXPECT_EQ(expected, table.RowGroup()) << "set " << set;
    }
}

// Outside loading, a value below 1 throws and keeps the old value; while loading the same value is
// raised to 1 without an error.
TEST(GridTable, MinRowsMustBePositiveExceptWhileLoading)
{
    TGridTable table;
    table.SetMinRows(3);
    for (std::int32_t bad : {0, -1}) {
        EXPECT_EQ("Value must be greater than 0", messageOf([&] { table.SetMinRows(bad); }));
        EXPECT_EQ(3, table.MinRows());
    }
    table.SetLoading(true);
    table.SetMinRows(0);
    EXPECT_EQ(1, table.MinRows());
}

// Setting an identifier that another live table holds swaps the two, so second taking 905 hands
// its 909 to first; negative identifiers are ignored.
TEST(GridTable, SettingAnIdentifierSwapsWithTheTableThatHadIt)
{
    TGridTable first;
    TGridTable second;
    EXPECT_EQ(first.Identifier() + 1, second.Identifier());  // the process-wide counter
    first.SetIdentifier(905);
    second.SetIdentifier(909);
    second.SetIdentifier(905);
    EXPECT_EQ(909, first.Identifier());
    EXPECT_EQ(905, second.Identifier());

    second.SetIdentifier(-4);  // ignored
    EXPECT_EQ(905, second.Identifier());
    // The lookup by identifier finds the table that holds 905 after the swap.
    EXPECT_EQ(TGridTable::RegistryIndexOf(&second), TGridTable::RegistryIndexOfIdentifier(905));
    // -1 means that no table was found.
    EXPECT_EQ(-1, TGridTable::RegistryIndexOfIdentifier(-1));
}

// The counter can hand out an identifier that a table already took through SetIdentifier, so two
// tables may share one; the lookup then returns the older table.
TEST(GridTable, LookupsByIdentifierTakeTheFirstTableInCreationOrder)
{
    TGridTable older;
    // The next counter value, taken by `older` before the counter hands it out.
    const std::int32_t next = older.Identifier() + 1;
    older.SetIdentifier(next);
    TGridTable newer;
    EXPECT_EQ(next, newer.Identifier());  // the counter does not look at existing identifiers
    EXPECT_EQ(next, older.Identifier());
    EXPECT_EQ(&older, TGridTable::RegistryTable(TGridTable::RegistryIndexOfIdentifier(next)));
}

// A table is in the registry from construction to destruction; indexes outside 0 to count - 1 give
// nullptr, and a pointer not in the registry gives -1.
TEST(GridTable, RegistryFollowsTheLiveTables)
{
    const std::int32_t before = TGridTable::RegistryCount();
    {
        TGridTable table;
        EXPECT_EQ(before + 1, TGridTable::RegistryCount());
        EXPECT_EQ(&table, TGridTable::RegistryTable(TGridTable::RegistryIndexOf(&table)));
    }
    EXPECT_EQ(before, TGridTable::RegistryCount());
    EXPECT_EQ(nullptr, TGridTable::RegistryTable(-1));
    EXPECT_EQ(nullptr, TGridTable::RegistryTable(TGridTable::RegistryCount()));
    const TGridTable* absent = nullptr;
    EXPECT_EQ(-1, TGridTable::RegistryIndexOf(absent));
}

// ---------------------------------------------------------------- rows

TEST(GridTable, RowCountNeverGoesBelowZeroAndNewRowsHoldDefaults)
{
    TGridTable table;
    addEnum(table, {"a", "b"});
    addInt(table, 7);
    addFloat(table, 1.5L);
    addString(table, "x");
    // A negative row count acts as 0.
    table.SetRowCount(-5);
    EXPECT_EQ(0, table.RowCount());
    table.SetRowCount(2);
    ASSERT_EQ(2, table.RowCount());
    for (std::int32_t r = 0; r < 2; ++r) {
        // The enumeration column with items a and b reads as 1 in a new row.
        EXPECT_EQ(1, table.GetData(0, r).GetAsInteger());
        EXPECT_EQ(7, table.GetData(1, r).GetAsInteger());
        EXPECT_EQ(1.5L, table.GetData(2, r).GetAsFloat());
        EXPECT_EQ("x", table.GetData(3, r).GetAsString());
    }
    // Shrinking removes cells as well, so CellCount follows RowCount.
    table.SetRowCount(1);
    EXPECT_EQ(1, table.GetColumn(3).CellCount());
}

// GetData returns a cell object that moves with its row: with the default group size a group is
// one row, so an insert in front moves the handle from row 2 to row 3 and a delete moves it back,
// and the object stays the same.
TEST(GridTable, CellHandleFollowsItsRow)
{
    TGridTable table;
    addFloat(table);
    table.SetRowCount(4);
    TData& handle = table.GetData(0, 2);
    handle.SetAsFloat(42.0L);
    table.InsertRowGroup(0);
    EXPECT_EQ(3, handle.Row());
    EXPECT_EQ(42.0L, table.GetData(0, 3).GetAsFloat());
    table.DeleteRowGroup(0);
    EXPECT_EQ(2, handle.Row());
    EXPECT_EQ(&handle, &table.GetData(0, 2));
}

// One group operation with the values of column 0 afterwards, in row order.
struct RowGroupCase {
    const char* what;
    std::function<void(TGridTable&)> operation;
    std::vector<long double> expected;  // column values afterwards (new rows hold -1)
};

// Row groups of two: rows 0,1 form group 1 and rows 2,3 group 2.
TEST(GridTable, RowGroupOperationsWorkOnWholeGroups)
{
    // Each operation takes a row and acts on the whole group that contains it: row 3 is in group 2
    // (rows 2 and 3), so inserting there puts two new rows in front of rows 2 and 3, while a row
    // past the end deletes nothing.
    const std::vector<RowGroupCase> cases = {
        {"add a group at the end", [](TGridTable& t) { t.AddRowGroup(); }, {0, 1, 2, 3, -1, -1}},
        {"insert in front of the group of row 3", [](TGridTable& t) { t.InsertRowGroup(3); }, {0, 1, -1, -1, 2, 3}},
        {"insert in front of the group of row 1", [](TGridTable& t) { t.InsertRowGroup(1); }, {-1, -1, 0, 1, 2, 3}},
        {"delete the group of row 3", [](TGridTable& t) { t.DeleteRowGroup(3); }, {0, 1}},
        {"delete the group of row 0", [](TGridTable& t) { t.DeleteRowGroup(0); }, {2, 3}},
        {"delete a row past the end", [](TGridTable& t) { t.DeleteRowGroup(9); }, {0, 1, 2, 3}},
    };
    // Each case starts from a fresh table with values 0 to 3 in rows 0 to 3.
    for (const auto& c : cases) {
        TGridTable table;
        table.SetRowGroup(2);
        addFloat(table, -1.0L);
        table.SetRowCount(4);
        for (std::int32_t r = 0; r < 4; ++r)
            table.GetData(0, r).SetAsFloat(r);
        c.operation(table);
        EXPECT_EQ(c.expected, floats(table, 0)) << c.what;
        // The column's own cell store must match the row count after each operation.
        EXPECT_EQ(static_cast<std::int32_t>(c.expected.size()), table.GetColumn(0).CellCount()) << c.what;
    }
}

// With SharedInGroup, a write to any row of a group writes every row of it: rows 3 to 5 form the
// second group of 3, so writes to rows 4, 3 and 5 fill all three, while rows 0 to 2 keep their
// defaults.
TEST(GridTable, SharedColumnsWriteTheWholeRowGroup)
{
    TGridTable table;
    table.SetRowGroup(3);
    TFloatColumn& f = addFloat(table);
    TIntColumn& i = addInt(table);
    TStringColumn& s = addString(table);
    for (TColumn* c : std::vector<TColumn*>{&f, &i, &s})
        c->SharedInGroup = true;
    table.SetRowCount(6);
    table.GetData(0, 4).SetAsFloat(2.5L);
    table.GetData(1, 3).SetAsInteger(8);
    table.GetData(2, 5).SetAsString("top");
    for (std::int32_t r = 0; r < 6; ++r) {
        const bool inGroup = r >= 3;
        EXPECT_EQ(inGroup ? 2.5L : 0.0L, table.GetData(0, r).GetAsFloat()) << r;
        EXPECT_EQ(inGroup ? 8 : 0, table.GetData(1, r).GetAsInteger()) << r;
        EXPECT_EQ(inGroup ? "top" : "", table.GetData(2, r).GetAsString()) << r;
    }
}

// ---------------------------------------------------------------- columns

TEST(GridTable, VisibleColumnsAndHeaderRows)
{
    // Hidden columns are left out of the visible indexes and of HeaderRowCount, which gives 2 here
    // from the visible columns' 1 and 2 header lines, not the hidden column's 3.
    TGridTable table;
    TColumn& a = addFloat(table, 0, {}, {"one"});
    TColumn& hidden = addFloat(table, 0, {}, {"x", "y", "z"});
    TColumn& c = addFloat(table, 0, {}, {"two", "lines"});
    hidden.Visible = false;
    EXPECT_EQ(2, table.VisibleColumnCount());
    EXPECT_EQ(&a, &table.GetVisibleColumn(0));
    EXPECT_EQ(&c, &table.GetVisibleColumn(1));
    EXPECT_EQ(-1, table.VisibleIndexOf(hidden));
    EXPECT_EQ(1, table.VisibleIndexOf(c));
    EXPECT_EQ(2, table.HeaderRowCount());  // the hidden column's three lines do not count
    for (std::int32_t bad : {-1, 2})
        EXPECT_EQ("Index out of bounds", messageOf([&] { table.GetVisibleColumn(bad); })) << bad;
}

// Columns 0 to 5 are enumeration, integer, float, string, flex and the plain base class. Float
// access works only on the float column, integer access on the enumeration and integer columns,
// and table and object access only on the flex column; any other access throws "Data of wrong
// type".
TEST(GridTable, TypedAccessesThatAColumnTypeDoesNotSupport)
{
    TGridTable table;
    addEnum(table, {"a"});
    addInt(table);
    addFloat(table);
    addString(table);
    addFlex(table, {-1});
    table.AddColumn(std::make_unique<TColumn>(table));
    table.SetRowCount(1);

    struct Access {
        const char* name;
        std::function<void(TColumn&)> call;
        std::vector<std::int32_t> rejectingColumns;
    };
    const std::vector<Access> accesses = {
        {"GetAsFloat", [](TColumn& c) { c.GetAsFloat(0); }, {0, 1, 3, 4, 5}},
        {"SetAsFloat", [](TColumn& c) { c.SetAsFloat(0, 1); }, {0, 1, 3, 4, 5}},
        {"GetAsInteger", [](TColumn& c) { c.GetAsInteger(0); }, {2, 3, 4, 5}},
        {"SetAsInteger", [](TColumn& c) { c.SetAsInteger(0, 1); }, {2, 3, 4, 5}},
        {"GetAsTable", [](TColumn& c) { c.GetAsTable(0); }, {0, 1, 2, 3, 5}},
        {"GetAsObject", [](TColumn& c) { c.GetAsObject(0); }, {0, 1, 2, 3, 5}},
    };
    for (const auto& access : accesses) {
        for (std::int32_t col = 0; col < table.ColumnCount(); ++col) {
            const bool rejects = std::find(access.rejectingColumns.begin(), access.rejectingColumns.end(), col) !=
                                 access.rejectingColumns.end();
            const std::string message = messageOf([&] { access.call(table.GetColumn(col)); });
            EXPECT_EQ(rejects ? "Data of wrong type" : "(no error)", message) << access.name << " column " << col;
        }
    }
    // The exception type for a rejected access is EInvalidCast.
    EXPECT_THROW(table.GetColumn(2).GetAsInteger(0), EInvalidCast);
}

// ---------------------------------------------------------------- Col stream

// A stream of three columns whose second has the unregistered type code 7.
TEST(GridTable, UnknownColumnTypeStopsReadingAndKeepsEarlierColumns)
{
    // The stream is written by hand: column count 3, type code 2 (float) followed by that column's
    // own data, then type code 7, for which no type is registered.
    TGridTable source;
    addFloat(source, 0, "L2", {"depth"});
    TColWriter writer;
    writer.WriteInteger(3);
    writer.WriteInteger(2);
    source.GetColumn(0).WriteData(writer);
    writer.WriteInteger(7);
    writer.WriteInteger(1);

    TGridTable table;
    TColReader reader(writer.Bytes());
    // Reading stops at the column whose type is unknown, with an error that names its index, and
    // the float column read before it stays in the table.
    EXPECT_EQ("Error occured when creating column 1: Error Column Class not defined",
              messageOf([&] { table.ReadCol(reader); }));
    ASSERT_EQ(1, table.ColumnCount());
    EXPECT_EQ("L2", dynamic_cast<TFloatColumn&>(table.GetColumn(0)).UnitString);
}

// A failure while reading the count gives "Error reading column count"; a failure inside a column
// wraps the read error with the column's index, and that partly read column is not kept.
TEST(GridTable, DamagedColumnStreams)
{
    struct Case {
        const char* what;
        std::string stream;
        std::string message;
        std::int32_t columnsLeft;
    };
    TColWriter oneColumnCut;  // a float column that ends after its headers
    oneColumnCut.WriteInteger(1);
    oneColumnCut.WriteInteger(2);
    oneColumnCut.WriteListBegin();
    oneColumnCut.WriteListEnd();
    const std::vector<Case> cases = {
        {"empty", "", "Error reading column count", 0},
        {"count is not an integer", std::string(1, '\x06') + '\x00', "Error reading column count", 0},
        {"column cut short", oneColumnCut.Bytes(), "Error occured when creating column 0: Stream read error", 0},
    };
    for (const auto& c : cases) {
        TGridTable table;
        TColReader reader(c.stream);
        EXPECT_EQ(c.message, messageOf([&] { table.ReadCol(reader); })) << c.what;
        EXPECT_EQ(c.columnsLeft, table.ColumnCount()) << c.what;
    }
}

// Writing, reading and writing again must give the same bytes, which covers the fields of every
// type; some fields are also checked by value after the read.
TEST(GridTable, ColumnStreamRoundTripsEveryColumnType)
{
    // A live table with identifier 921, so the flex column's first identifier resolves to a table.
    TGridTable templ;
    templ.SetIdentifier(921);
    TGridTable source;
    TEnumColumn& e = addEnum(source, {"first", "second"});
    e.Headers() = {"kind"};
    TIntColumn& i = addInt(source, 5);
    i.MinValue = -300;
    i.MaxValue = 70000;
    i.SharedInGroup = true;
    TFloatColumn& f = addFloat(source, 0.1L, "F/L2^2", {"a", "b"});
    f.TopDepth = true;
    addFloat(source, 0, "L2");
    addFlex(source, {921, 4444});
    TStringColumn& s = addString(source, "note");
    s.WidthInches = 2.25L;
    s.Visible = false;

    TColWriter first;
    source.WriteCol(first);
    TGridTable copy;
    TColReader reader(first.Bytes());
    copy.ReadCol(reader);
    TColWriter second;
    copy.WriteCol(second);
    EXPECT_EQ(first.Bytes(), second.Bytes());

    ASSERT_EQ(6, copy.ColumnCount());
    const auto& ci = dynamic_cast<TIntColumn&>(copy.GetColumn(1));
    EXPECT_EQ(5, ci.DefaultValue);
    EXPECT_EQ(-300, ci.MinValue);
    EXPECT_EQ(70000, ci.MaxValue);
    EXPECT_TRUE(ci.SharedInGroup);
    const auto& cf = dynamic_cast<TFloatColumn&>(copy.GetColumn(2));
    EXPECT_TRUE(cf.TopDepth);
    EXPECT_EQ(0.1L, cf.DefaultValue);  // the 80-bit value survives exactly
    const auto& flex = dynamic_cast<TTableColumn&>(copy.GetColumn(4));
    ASSERT_EQ(2, flex.TableIds.Count());  // the first column's two items
    EXPECT_EQ(&templ, flex.TableIds.GetTable(0));
    EXPECT_EQ(nullptr, flex.TableIds.GetTable(1));  // 4444 names no live table ...
    const auto& cs = dynamic_cast<TStringColumn&>(copy.GetColumn(5));
    EXPECT_FALSE(cs.Visible);
    EXPECT_EQ(2.25L, cs.WidthInches);

    // ... and so is written as -1.
    TColWriter idsOnly;
    idsOnly.WriteString("FLEXCOLUMN2");
    idsOnly.WriteListBegin();
    idsOnly.WriteInteger(921);
    idsOnly.WriteInteger(-1);
    idsOnly.WriteListEnd();
    // The written data of the flex column contains its tag and the list 921, -1.
    EXPECT_NE(std::string::npos, first.Bytes().find(idsOnly.Bytes()));
}

// Columns read from a stream go after the existing ones and get cells for the current rows with
// their defaults, so row 1 of the new integer column reads 3.
TEST(GridTable, ColumnsReadFromAStreamAreAppendedAndTakeTheRows)
{
    TGridTable source;
    addInt(source, 3);
    TColWriter writer;
    source.WriteCol(writer);

    TGridTable table;
    addFloat(table);
    table.SetRowCount(2);
    TColReader reader(writer.Bytes());
    table.ReadCol(reader);
    ASSERT_EQ(2, table.ColumnCount());
    EXPECT_EQ(2, table.GetColumn(1).CellCount());
    EXPECT_EQ(3, table.GetData(1, 1).GetAsInteger());
}

// The earlier float layout has no "FLOATCOLUMN2" tag: the unit string follows
// TopDepth directly and the default stays 0.
TEST(GridTable, EarlierFloatColumnLayoutIsRead)
{
    TColWriter writer;
    // Column count 1, then type code 2, which the registry maps to the float column.
    writer.WriteInteger(1);
    writer.WriteInteger(2);
    writer.WriteListBegin();
    writer.WriteString("Depth");
    writer.WriteListEnd();
    writer.WriteBoolean(true);
    writer.WriteBoolean(false);
    writer.WriteBoolean(false);
    writer.WriteString("L2");
    TGridTable table;
    TColReader reader(writer.Bytes());
    table.ReadCol(reader);
    const auto& column = dynamic_cast<TFloatColumn&>(table.GetColumn(0));
    EXPECT_EQ("L2", column.UnitString);
    EXPECT_EQ(0.0L, column.DefaultValue);
    // The reader must be at the end, so it read nothing after the unit string.
    EXPECT_TRUE(reader.AtEnd());
}

// The earlier flex layout: one table index N for the whole column.
TEST(GridTable, EarlierFlexColumnLayoutIsRead)
{
    struct Case {
        const char* what;
        bool withEnumFirst;
        bool hardwired;
        std::vector<TIntWrapper> expected;
    };
    // Without a preceding enumeration the old index 6 stays one entry that is not an identifier;
    // after an enumeration of 3 items each item gets an identifier 1, 2, 3, unless the table has a
    // hard-wired button, in which case each item gets the plain 6.
    const std::vector<Case> cases = {
        {"no column before it", false, false, {{6, false}}},
        {"after an enumeration of 3 items", true, false, {{1, true}, {2, true}, {3, true}}},
        {"after an enumeration, hard-wired button", true, true, {{6, false}, {6, false}, {6, false}}},
    };
    for (const auto& c : cases) {
        TColWriter writer;
        TGridTable source;
        if (c.withEnumFirst)
            addEnum(source, {"a", "b", "c"});
        source.WriteCol(writer);
        TColWriter flex;
        // Type code 3 is the flex column; then empty headers, two booleans, the old tag and the
        // single index 6.
        flex.WriteInteger(3);
        flex.WriteListBegin();
        flex.WriteListEnd();
        flex.WriteBoolean(true);
        flex.WriteBoolean(false);
        flex.WriteString("TABLECOLUMN");
        flex.WriteInteger(6);

        TGridTable table;
        // Set before reading, since the expected entries differ by this setting.
        table.SetHardwiredButton(c.hardwired);
        TColReader first(writer.Bytes());
        // The first read adds the enumeration, if any; the second appends the flex column after
        // it, where it can see the first column.
        table.ReadCol(first);
        TColWriter header;
        // A column count of 1 in front of the hand-written flex column.
        header.WriteInteger(1);
        const std::string stream = header.Bytes() + flex.Bytes();
        TColReader second(stream);
        table.ReadCol(second);
        const auto& column = dynamic_cast<TTableColumn&>(table.GetColumn(table.ColumnCount() - 1));
        ASSERT_EQ(static_cast<std::int32_t>(c.expected.size()), column.TableIds.Count()) << c.what;
        for (std::int32_t k = 0; k < column.TableIds.Count(); ++k) {
            EXPECT_EQ(c.expected[static_cast<std::size_t>(k)].Value, column.TableIds.Entry(k).Value) << c.what;
            EXPECT_EQ(c.expected[static_cast<std::size_t>(k)].IsIdentifier, column.TableIds.Entry(k).IsIdentifier)
                << c.what;
        }
    }
}

// When the first column is an enumeration, each flex list is sized to its item count, padded at
// the end and cut from the end; otherwise it is cut to one entry.
TEST(GridTable, FlexIdentifierListsFollowTheItemsOfTheFirstColumn)
{
    TGridTable table;
    TEnumColumn& kinds = addEnum(table, {"a", "b", "c"});
    TTableColumn& flex = addFlex(table, {7, 8});
    table.SynchroniseFlexIdentifiers();
    ASSERT_EQ(3, flex.TableIds.Count());
    EXPECT_EQ(-1, flex.TableIds.Entry(2).Value);  // padded with entries naming no table
    EXPECT_FALSE(flex.TableIds.Entry(2).IsIdentifier);
    // Changing the items resizes the list again without another SynchroniseFlexIdentifiers call.
    kinds.SetItems({"only"});
    ASSERT_EQ(1, flex.TableIds.Count());
    EXPECT_EQ(7, flex.TableIds.Entry(0).Value);

    TGridTable noEnum;  // one entry when the first column is not an enumeration
    addFloat(noEnum);
    TTableColumn& single = addFlex(noEnum, {1, 2, 3});
    noEnum.SynchroniseFlexIdentifiers();
    EXPECT_EQ(1, single.TableIds.Count());
}

// ---------------------------------------------------------------- units, changed state

// A table with a float column in stress units (F/L2^2: lbs/ft^2 or kN/m^2), a
// unitless float column, and a flex column whose rows are copies of a
// template with one length column (L2: ft or m).
struct NestedTables {
    NestedTables()
    {
        tmpl.SetIdentifier(931);
        tmpl.SetCaption("Sand Layer Data");
        // The tests below use row 1 of a sub-table, so the template asks for at least 2 rows.
        tmpl.SetMinRows(2);
        addFloat(tmpl, 0, "L2");
        addFloat(parent, 0, "F/L2^2");
        addFloat(parent, 0, "");
        addFlex(parent, {931});
        parent.SetRowCount(3);
    }
    // The sub-table of a parent row, reached through the flex column at index 2.
    TGridTable& sub(std::int32_t row) const { return *parent.GetData(2, row).GetAsTable(); }

    TGridTable tmpl;
    TGridTable parent;
};

// SetUnits converts only values in columns with a unit string, reaches into sub-tables, does
// nothing when the system does not change, and refreshes once for each real change; converting
// there and back gives the typed values exactly.
TEST(GridTable, SetUnitsConvertsEveryValueWithAUnitStringOnce)
{
    NestedTables t;
    t.parent.GetData(0, 1).SetAsFloat(100.0L);  // 100 lbs/ft^2
    t.parent.GetData(1, 1).SetAsFloat(0.55L);
    t.sub(2).GetData(0, 1).SetAsFloat(3.0L);  // 3 ft

    int refreshes = 0;
    // Only the refresh hook is given; its count shows which SetUnits calls did any work.
    t.parent.AttachEditor(nullptr, [&] { ++refreshes; }, nullptr);
    t.parent.SetUnits(1);  // the current system: nothing happens
    EXPECT_EQ(100.0L, t.parent.GetData(0, 1).GetAsFloat());
    EXPECT_EQ(0, refreshes);

    // 1 lbs/ft^2 = 4.4482216 N / 0.09290304 m^2 = 0.04788026 kN/m^2; 3 ft = 0.9144 m.
    t.parent.SetUnits(2);
    EXPECT_EQ(1, refreshes);
    EXPECT_EQ(2, t.parent.Units());
    EXPECT_EQ(2, t.sub(2).Units());
    // 100 lbs/ft^2 times 0.04788026 gives 4.788026 kN/m^2.
    EXPECT_NEAR(4.788026, static_cast<double>(t.parent.GetData(0, 1).GetAsFloat()), 5e-7);
    // The column without a unit string keeps its value.
    EXPECT_EQ(0.55L, t.parent.GetData(1, 1).GetAsFloat());
    EXPECT_EQ(0.9144L, t.sub(2).GetData(0, 1).GetAsFloat());
    t.parent.SetUnits(2);
    // A repeated switch to system 2 leaves the value at 0.9144 instead of converting it a second
    // time.
    EXPECT_EQ(0.9144L, t.sub(2).GetData(0, 1).GetAsFloat());

    t.parent.SetUnits(1);  // back: the values typed, exactly
    EXPECT_EQ(100.0L, t.parent.GetData(0, 1).GetAsFloat());
    EXPECT_EQ(3.0L, t.sub(2).GetData(0, 1).GetAsFloat());
    EXPECT_EQ(2, refreshes);  // SI, then back; the repeated SI switch did nothing

    // Systems outside 1 .. 3 are clamped; generic letters keep the numbers.
    t.parent.SetUnits(9);
    EXPECT_EQ(3, t.parent.Units());
    EXPECT_NEAR(100.0, static_cast<double>(t.parent.GetData(0, 1).GetAsFloat()), 1e-9);
    t.parent.SetUnits(-2);
    EXPECT_EQ(1, t.parent.Units());

    // A new sub-table takes its parent's system.
    t.parent.SetUnits(2);
    t.parent.AddRowGroup();
    EXPECT_EQ(2, t.sub(3).Units());
    // Removes the hook attached above, since it refers to a local counter.
    t.parent.DetachEditor();
}

// GetChanged is true if the table or any sub-table is changed; SetChanged(false) and ResetChanged
// clear the whole tree, while SetChanged(true) marks the parent.
TEST(GridTable, ChangedStateIncludesSubTables)
{
    NestedTables t;
    EXPECT_FALSE(t.parent.GetChanged());
    t.sub(1).SetChanged(true);
    EXPECT_TRUE(t.parent.GetChanged());
    t.parent.SetChanged(false);
    EXPECT_FALSE(t.parent.GetChanged());
    EXPECT_FALSE(t.sub(1).GetChanged());
    t.parent.SetChanged(true);
    EXPECT_TRUE(t.parent.GetChanged());
    t.parent.ResetChanged();
    EXPECT_FALSE(t.parent.GetChanged());
    // Values written through the model are not edits.
    t.parent.GetData(0, 0).SetAsFloat(1.0L);
    EXPECT_FALSE(t.parent.GetChanged());
}

// PathText gives the 1-based number of each enclosing row from the top, each after a space: row
// index 2 gives " 3", and once the parent's row number is 4 the path is " 4 3". EditorTitle is the
// caption, a space, then the path.
TEST(GridTable, PathTextNamesTheRowsFromTheTop)
{
    NestedTables t;
    EXPECT_EQ("", t.parent.PathText());
    EXPECT_EQ(" 3", t.sub(2).PathText());
    EXPECT_EQ("Sand Layer Data  3", t.sub(2).EditorTitle());
    t.parent.SetRowNumber(4);
    EXPECT_EQ(" 4 3", t.sub(2).PathText());
}

// ---------------------------------------------------------------- editor

TEST(GridTable, EditorWindowLifecycle)
{
    // With the factory alive Show can create editors, but a table whose columns are all hidden
    // gets none.
    FakeEditorFactory factory;
    TGridTable table;
    table.SetCaption("Soil Layer Data");
    TColumn& column = addFloat(table);
    column.Visible = false;
    table.Show();  // only invisible columns: no window
    EXPECT_TRUE(factory.editors.empty());

    column.Visible = true;
    // A second Show reuses the open editor and shows it again.
    table.Show();
    table.Show();
    ASSERT_EQ(1u, factory.editors.size());
    testing::FakeEditor& editor = *factory.editors[0];
    EXPECT_EQ(2, editor.showCount);
    EXPECT_FALSE(editor.IsModal());
    EXPECT_TRUE(table.HasEditor());

    // Setting the row number retitles the open editor.
    table.SetRowNumber(2);
    EXPECT_EQ("Soil Layer Data  2", editor.title);
    table.SetHelpPicture("png bytes");
    // Setting the same picture again sends no second change.
    table.SetHelpPicture("png bytes");
    EXPECT_EQ(1, editor.pictureChanges);

    table.CloseEditor();
    EXPECT_TRUE(editor.closed);
    EXPECT_FALSE(table.HasEditor());

    // After CloseEditor, a modal show creates a new editor.
    table.ShowModal();
    ASSERT_EQ(2u, factory.editors.size());
    EXPECT_TRUE(factory.editors[1]->IsModal());
    EXPECT_EQ(1, factory.editors[1]->showModalCount);
    EXPECT_TRUE(table.EditorIsModal());
}

TEST(GridTable, WithoutAWindowLayerShowDoesNothing)
{
    TGridTable table;
    addFloat(table);
    table.Show();
    table.ShowModal();
    EXPECT_FALSE(table.HasEditor());
}

// The table's destructor tells its still open editor, which the fake records.
TEST(GridTable, DestroyingATableTellsItsOpenEditor)
{
    FakeEditorFactory factory;
    {
        TGridTable table;
        addFloat(table);
        table.Show();
    }
    ASSERT_EQ(1u, factory.editors.size());
    EXPECT_TRUE(factory.editors[0]->tableDestroyed);
}

// HideEditor closes the editors of sub-tables as well as its own.
TEST(GridTable, HideEditorClosesTheEditorsOfSubTables)
{
    FakeEditorFactory factory;
    NestedTables t;
    t.parent.Show();
    t.sub(1).Show();
    ASSERT_EQ(2u, factory.editors.size());
    t.parent.HideEditor();
    EXPECT_TRUE(factory.editors[0]->closed);
    EXPECT_TRUE(factory.editors[1]->closed);
    EXPECT_FALSE(t.sub(1).HasEditor());
}

// AttachEditor takes the control parent, a refresh hook and a cell hook: group operations refresh
// and SetRowCount does not, and typed writes report their cell as column, row.
TEST(GridTable, NotificationsToTheEditor)
{
    FakeEditorFactory factory;
    TGridTable table;
    addFloat(table, 0, {}, {"a", "b"});
    addEnum(table, {"x", "y"});
    table.SetRowCount(3);
    table.Show();
    FakeParent parent;
    int refreshes = 0;
    std::vector<std::pair<std::int32_t, std::int32_t>> cells;
    table.AttachEditor(&parent, [&] { ++refreshes; },
                       [&](std::int32_t col, std::int32_t row) { cells.emplace_back(col, row); });

    table.SetRowCount(4);  // no notification
    EXPECT_EQ(0, refreshes);
    table.AddRowGroup();
    table.InsertRowGroup(0);
    table.DeleteRowGroup(0);
    EXPECT_EQ(3, refreshes);

    table.GetData(1, 2).SetAsInteger(2);
    table.GetData(0, 1).SetAsFloat(9.0L);
    EXPECT_EQ((std::vector<std::pair<std::int32_t, std::int32_t>>{{1, 2}, {0, 1}}), cells);

    // A drop-down list that receives the focus selects its grid cell: grid
    // column = visible index + 1, grid row = row + header rows.
    table.GetColumn(1).AllocateControls(&parent, 1, 2);
    auto* combo = dynamic_cast<testing::FakeCombo*>(table.GetColumn(1).GetControl(1));
    ASSERT_NE(nullptr, combo);
    combo->OnEnter();
    EXPECT_EQ(2, factory.editors[0]->selectedColumn);
    // The float column's two header lines make the 2 header rows.
    EXPECT_EQ(2 + 2, factory.editors[0]->selectedRow);

    // CloseEditor also frees the column controls and clears the control parent.
    table.CloseEditor();
    EXPECT_FALSE(table.GetColumn(1).ControlsAllocated());
    EXPECT_EQ(nullptr, table.ControlParent());
    table.AddRowGroup();  // hooks cleared
    EXPECT_EQ(3, refreshes);
}

// ---------------------------------------------------------------- column types

class ExtraColumn : public TColumn {
public:
    using TColumn::TColumn;
};

// The standard types have codes 0 to 4 (enumeration, integer, float, flex, string), and a type
// that is not registered gives -1. UnregisterStandardColumnTypes throws while another type is
// registered, yet code 2 has no type after that call, and registering the standard types twice
// adds each only once.
TEST(GridTable, ColumnTypeRegistry)
{
    TGridTable table;
    // Built inside a lambda because an initializer list copies its elements, and a unique_ptr
    // cannot be copied.
    const std::vector<std::pair<std::unique_ptr<TColumn>, std::int32_t>> cases = [&] {
        std::vector<std::pair<std::unique_ptr<TColumn>, std::int32_t>> v;
        v.emplace_back(std::make_unique<TEnumColumn>(table), 0);
        v.emplace_back(std::make_unique<TIntColumn>(table), 1);
        v.emplace_back(std::make_unique<TFloatColumn>(table), 2);
        v.emplace_back(std::make_unique<TTableColumn>(table), 3);
        v.emplace_back(std::make_unique<TStringColumn>(table), 4);
        v.emplace_back(std::make_unique<ExtraColumn>(table), -1);
        v.emplace_back(std::make_unique<TColumn>(table), -1);
        return v;
    }();
    for (const auto& [column, code] : cases)
        EXPECT_EQ(code, ColumnTypeCode(*column)) << typeid(*column).name();
    EXPECT_EQ(nullptr, ColumnTypeOfCode(7));

    RegisterColumnType<ExtraColumn>(7);
    EXPECT_EQ(7, ColumnTypeCode(ExtraColumn(table)));
    EXPECT_EQ("Column Type list not empty", messageOf([] { UnregisterStandardColumnTypes(); }));
    EXPECT_EQ(nullptr, ColumnTypeOfCode(2));
    UnregisterColumnType(typeid(ExtraColumn));
    EXPECT_EQ("(no error)", messageOf([] { UnregisterStandardColumnTypes(); }));
    RegisterStandardColumnTypes();
    RegisterStandardColumnTypes();  // registering again adds nothing twice
    for (std::int32_t code = 0; code <= 4; ++code)
        ASSERT_NE(nullptr, ColumnTypeOfCode(code));
    EXPECT_EQ("(no error)", messageOf([] { UnregisterStandardColumnTypes(); }));
    // Puts the standard types back for the tests that run after this one.
    RegisterStandardColumnTypes();
}

// PlainCaption removes single & marks, turns && into &, drops line breaks and the spaces at both
// ends, and removes a trailing comma or colon.
TEST(GridTable, PlainCaptionNamesAStepWithoutMnemonicsOrTrailingPunctuation)
{
    struct Case {
        const char* caption;
        const char* name;
    };
    const Case cases[] = {
        {"&Uplift ", "Uplift"},
        {"Total Unit Weight,\r ", "Total Unit Weight"},
        {"  Friction Angle", "Friction Angle"},
        {"Rock &&Soil:", "Rock &Soil"},
        {"Depth at Bottom \nof each Layer", "Depth at Bottom of each Layer"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlainCaption(c.caption), c.name) << c.caption;
}

// ReportUserEdit on a sub-table created with a parent reaches the OnUserEdit of the top table,
// which is passed as the sender, with the step name unchanged.
TEST(GridTable, UserEditsReachTheTopTableWithTheirName)
{
    TGridTable top;
    TGridTable sub(&top);
    std::vector<std::string> steps;
    top.OnUserEdit = [&](TGridTable& sender, const std::string& name) {
        EXPECT_EQ(&sender, &top);
        steps.push_back(name);
    };
    sub.ReportUserEdit("Friction Angle");
    top.ReportUserEdit("Delete Row");
    EXPECT_EQ(steps, (std::vector<std::string>{"Friction Angle", "Delete Row"}));
    TGridTable alone;
    alone.ReportUserEdit("nobody listens");  // no handler: nothing happens
}

}  // namespace
}  // namespace dravik
