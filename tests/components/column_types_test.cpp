/*
 * Exercises the grid column types (integer, enumeration, float with depth pairs, string and the
 * flex column that holds a sub-table or handler-made object per row) together with TGridTable and
 * TGridTableList. Most tests add columns to a table through add, size the table, then write cells
 * as text or typed values and compare stored values, cell text or the text of the error raised.
 * The fakes from table_fakes.h stand in for window controls, text measuring and editors, so
 * control allocation, button clicks and editor modality can be checked without a real window.
 */
#include "components/column_types.h"

#include "table_fakes.h"
#include "units/evaluator.h"
#include "units/number_format.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace dravik {
namespace {

using testing::FakeButton;
using testing::FakeCombo;
using testing::FakeEditorFactory;
using testing::FakeMeasure;
using testing::FakeParent;

// Runs the action and returns the what() text of any std::exception it throws, or "(no error)", so
// cases can compare an accepted entry and a rejected one in the same way. Other exception types
// are not caught and end the test.
std::string messageOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(no error)";
}

// Builds a column bound to the table, sets its header lines (a single "h" by default) and returns
// it as its own type. The static_cast relies on AddColumn returning the very object it was handed.
template <class Column>
Column& add(TGridTable& table, std::vector<std::string> headers = {"h"})
{
    auto column = std::make_unique<Column>(table);
    column->Headers() = std::move(headers);
    return static_cast<Column&>(table.AddColumn(std::move(column)));
}

// The evaluator's own message is appended after the carriage return, as the cases below build it
// with +.
const std::string kNotEvaluated = "Entry could not be evaluated:\r";

// ---------------------------------------------------------------- integer column

struct IntEntryCase {
    // Whether table.Show() runs before the entry; the open editor is what turns on the
    // whole-number and MinValue/MaxValue checks.
    bool editorOpen;
    std::int32_t minValue, maxValue;
    const char* text;
    std::string message;  // "(no error)" when accepted
    // Each case first stores 42, so an unchanged 42 afterwards shows that a rejected entry left
    // the cell alone.
    std::int32_t stored;  // the value afterwards (the old value 42 when rejected)
};

TEST(IntColumn, TypedEntriesAreCheckedOnlyWhileTheEditorIsOpen)
{
    const std::string int32Range = "Entry must be between -2147483648 and 2147483647.";
    const std::vector<IntEntryCase> cases = {
        {true, 0, 100, "7.5", "Entry must be an integer.", 42},
        {true, 0, 100, "101", "Entry must be between 0 and 100.", 42},
        {true, 0, 100, "-1", "Entry must be between 0 and 100.", 42},
        {true, 0, 100, "2*3", "(no error)", 6},
        {true, 0, 100, "100", "(no error)", 100},
        {true, 0, 100, "7.00000000001", "(no error)", 7},  // a fraction below 1e-10 counts as whole
        // A negative fraction is as much a fraction as a positive one.
        {true, -100, 100, "-7.5", "Entry must be an integer.", 42},
        {false, 0, 100, "101", "(no error)", 101},
        // Closed editor: rounded to the nearest integer, halves to even.
        {false, 0, 100, "7.5", "(no error)", 8},
        {false, 0, 100, "6.5", "(no error)", 6},
        {false, 0, 100, "-2.5", "(no error)", -2},
        // Beyond 32 bits nothing can be stored, editor or not.
        {false, 0, 100, "3000000000", int32Range, 42},
        {false, 0, 100, "-2147483648.6", int32Range, 42},
        {false, 0, 100, "-2147483648.4", "(no error)", std::numeric_limits<std::int32_t>::min()},
        // The evaluator's own rejections pass through unchanged.
        {true, 0, 100, "abc", kNotEvaluated + "invalid character(s) in expression", 42},
        {false, 0, 100, "", kNotEvaluated + "entry cannot be blank", 42},
    };
    // A fresh factory, table and column for every case keep the editor state of one case from
    // leaking into the next.
    for (const auto& c : cases) {
        FakeEditorFactory factory;
        TGridTable table;
        auto& column = add<TIntColumn>(table);
        column.MinValue = c.minValue;
        column.MaxValue = c.maxValue;
        table.SetRowCount(1);
        column.SetAsInteger(0, 42);
        if (c.editorOpen)
            table.Show();
        // The ASSERT stops a case whose editor state differs from the one intended, since every
        // expectation after it depends on that state.
        ASSERT_EQ(c.editorOpen, table.HasEditor());
        EXPECT_EQ(c.message, messageOf([&] { column.SetAsString(0, c.text); })) << c.text;
        EXPECT_EQ(c.stored, column.GetAsInteger(0)) << c.text;
    }
}

TEST(IntColumn, SetAsIntegerStoresWithoutRangeCheck)
{
    TGridTable table;
    auto& column = add<TIntColumn>(table);
    column.MaxValue = 100;
    table.SetRowCount(1);
    // 5000 lies beyond MaxValue 100 yet is stored: typed writes from the program skip the range
    // that typed text meets with an open editor.
    column.SetAsInteger(0, 5000);
    EXPECT_EQ("5000", column.GetAsString(0));
}

// ---------------------------------------------------------------- enumeration column

TEST(EnumColumn, TypedEntries)
{
    struct Case {
        const char* text;
        std::string message;
        std::int32_t stored;
    };
    // Each case starts from the cell's initial value 1. "4" passes although there are only two
    // items, and "3E10" is whole yet still gets the integer message.
    const std::vector<Case> cases = {
        {"2.0", "(no error)", 2},
        {"1+1", "(no error)", 2},
        {"4", "(no error)", 4},  // not compared with the item count
        {"2.5", "Value must be an integer.", 1},
        {"3E10", "Value must be an integer.", 1},
        {"x", kNotEvaluated + "invalid character(s) in expression", 1},
    };
    for (const auto& c : cases) {
        TGridTable table;
        auto& column = add<TEnumColumn>(table);
        column.SetItems({"a", "b"});
        table.SetRowCount(1);
        EXPECT_EQ(c.message, messageOf([&] { column.SetAsString(0, c.text); })) << c.text;
        EXPECT_EQ(c.stored, column.GetAsInteger(0)) << c.text;
        EXPECT_EQ(std::to_string(c.stored), column.GetAsString(0));
    }
}

TEST(EnumColumn, DropDownListsFollowTheRowsTheyEdit)
{
    TGridTable table;
    auto& column = add<TEnumColumn>(table);
    column.SetItems({"a", "b", "c"});
    table.SetRowCount(4);
    column.SetAsInteger(2, 3);
    std::vector<std::int32_t> reported;
    column.ValueChanged = [&](TColumn&, std::int32_t row) { reported.push_back(row); };

    FakeParent parent;
    // Top row 1 and count 2 create one combo box per shown row; each combo's Tag is the row it
    // edits and its ItemIndex is the cell value minus 1. Row 1 still holds 1 and shows index 0,
    // while row 2 holds 3 and shows index 2.
    column.AllocateControls(&parent, 1, 2);
    ASSERT_TRUE(column.ControlsAllocated());
    auto& first = dynamic_cast<FakeCombo&>(*column.GetControl(0));
    auto& second = dynamic_cast<FakeCombo&>(*column.GetControl(1));
    EXPECT_EQ(1, first.Tag());
    EXPECT_EQ(2, second.Tag());
    EXPECT_EQ(0, first.ItemIndex());
    EXPECT_EQ(2, second.ItemIndex());  // row 2 holds item 3
    EXPECT_EQ((std::vector<std::string>{"a", "b", "c"}), second.items);
    EXPECT_EQ(TEnumColumn::kDropDownCount, second.dropDownCount);
    EXPECT_FALSE(second.visible);  // the window shows it in place

    // Picking index 1 stores 2 in the row named by the combo's Tag and reports that row through
    // ValueChanged.
    first.Pick(1);  // the user picks "b" for row 1
    EXPECT_EQ(2, column.GetAsInteger(1));
    first.Pick(1);  // the same item again: nothing to report
    column.SetAsInteger(2, 1);  // a value written by the program shows in the list
    EXPECT_EQ(0, second.ItemIndex());
    // Row 1 comes from the pick and row 2 from the program's SetAsInteger, so writes from either
    // side report; the repeated pick adds nothing.
    EXPECT_EQ((std::vector<std::int32_t>{1, 2}), reported);

    // Only one row is shown now: the first combo is reused and re-tagged for row 0, so
    // combosCreated stays 2.
    column.AllocateControls(&parent, 0, 1);  // fewer rows shown: surplus lists go
    EXPECT_EQ(2, parent.combosCreated);
    EXPECT_EQ(0, column.GetControl(0)->Tag());

    FakeParent other;
    EXPECT_EQ("Error attempt to change parent with controls already allocated",
              messageOf([&] { column.AllocateControls(&other, 0, 1); }));
    auto& combo = dynamic_cast<FakeCombo&>(*column.GetControl(0));
    // A Tag of -1 points at no row, so the pick fails instead of writing a cell.
    combo.SetTag(-1);
    EXPECT_EQ("Unexpected row for combobox", messageOf([&] { combo.Pick(2); }));
    column.ReleaseControls();
    EXPECT_FALSE(column.ControlsAllocated());
    EXPECT_EQ("null parent", messageOf([&] { column.AllocateControls(nullptr, 0, 1); }));
}

// ---------------------------------------------------------------- float column

TEST(FloatColumn, CellText)
{
    struct Case {
        long double value;
        const char* text;
    };
    // Text keeps at most 8 significant digits and drops trailing zeros. More than 8 integer
    // digits, or a magnitude below 0.00001, switches to E notation: 12345678 stays fixed while
    // 123456789 becomes 1.2345679E+8, and 0.00005 stays fixed while 0.000001 becomes 1E-6.
    const std::vector<Case> cases = {
        {1.0L / 3.0L, "0.33333333"},
        {123456789.0L, "1.2345679E+8"},  // more than 8 integer digits
        {12345678.0L, "12345678"},
        {99999999.6L, "1E+8"},            // rounds up into the ninth digit
        {0.0001L, "0.0001"},
        {0.00005L, "0.00005"},            // fixed down to 0.00001
        {0.000012345L, "0.000012345"},
        {-0.00005L, "-0.00005"},
        {0.000001L, "1E-6"},
        {-1.5e-7L, "-1.5E-7"},
        {1e20L, "1E+20"},
        {2.0L, "2"},
        {0.5L, "0.5"},
        {0.0L, "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.text, FloatCellText(c.value)) << static_cast<double>(c.value);

    // Cells follow the program's decimal separator.
    const DecimalSeparatorGuard comma(',');
    EXPECT_EQ("0,5", FloatCellText(0.5L));
    EXPECT_EQ("-0,00005", FloatCellText(-0.00005L));
}

TEST(FloatColumn, TypedEntriesAreEvaluated)
{
    TGridTable table;
    auto& column = add<TFloatColumn>(table);
    table.SetRowCount(1);
    column.SetAsString(0, "2*3+0.5");
    EXPECT_EQ(6.5L, column.GetAsFloat(0));
    EXPECT_EQ("6.5", column.GetAsString(0));
    // A malformed entry gets the evaluator's message after the prefix.
    EXPECT_EQ(kNotEvaluated + "() (parentheses) do not match", messageOf([&] { column.SetAsString(0, "2+3)"); }));
    // Division by zero raises EArithmeticError rather than an entry error, and the cell keeps 6.5
    // in both failures.
    EXPECT_THROW(column.SetAsString(0, "1/0"), EArithmeticError);
    EXPECT_EQ(6.5L, column.GetAsFloat(0));
}

TEST(FloatColumn, LastHeaderLineCarriesTheUnitLabel)
{
    struct Case {
        std::string unitString;
        std::int32_t units;
        std::string lastLine;
    };
    // The label is the unit string shown in the table's unit system, put in parentheses with two
    // trailing blanks. An empty unit string leaves the last line exactly as written, and only the
    // last line gets a label.
    const std::vector<Case> cases = {
        {"L2", 1, "of each Layer (ft)  "},
        {"L2", 2, "of each Layer (m)  "},
        {"F/L2^3", 3, "of each Layer (F/L^3)  "},
        {"", 1, "of each Layer"},
    };
    for (const auto& c : cases) {
        TGridTable table;
        table.SetUnits(c.units);
        auto& column = add<TFloatColumn>(table, {"Depth at Bottom ", "of each Layer"});
        column.UnitString = c.unitString;
        EXPECT_EQ("Depth at Bottom ", column.GetHeader(0));
        EXPECT_EQ(c.lastLine, column.GetHeader(1)) << c.unitString << " in system " << c.units;
    }
}

// A depth pair: column 0 holds the top of each row, column 1 its bottom.
struct DepthPair {
    // Only the bottoms are written, and each bottom also sets the next row's top. Row 0's top
    // stays 0, so the tops come out as 0, 10, 20 and the bottoms as 10, 20, 30.
    DepthPair()
    {
        add<TFloatColumn>(table).TopDepth = true;
        add<TFloatColumn>(table);
        table.SetRowCount(3);
        for (std::int32_t r = 0; r < 3; ++r) {
            table.GetData(1, r).SetAsFloat(10.0L * (r + 1));  // also sets the next top
        }
    }
    // Reads one column of every row as floats, so each block below can compare a whole column at
    // once.
    std::vector<long double> column(std::int32_t c) const
    {
        std::vector<long double> v;
        for (std::int32_t r = 0; r < table.RowCount(); ++r)
            v.push_back(table.GetData(c, r).GetAsFloat());
        return v;
    }
    TGridTable table;
};

TEST(FloatColumn, DepthPairsStayContiguous)
{
    using V = std::vector<long double>;
    {
        DepthPair p;
        EXPECT_EQ((V{0, 10, 20}), p.column(0));
        EXPECT_EQ((V{10, 20, 30}), p.column(1));
    }
    {
        // The new row 1 starts at row 0's bottom and ends at the next row's top.
        DepthPair p;
        // The inserted row takes top 10 from row 0's bottom and bottom 10 from the old row 1's
        // top, so it starts with zero thickness and the other rows keep their values.
        p.table.InsertRowGroup(1);
        EXPECT_EQ((V{0, 10, 10, 20}), p.column(0));
        EXPECT_EQ((V{10, 10, 20, 30}), p.column(1));
    }
    {
        DepthPair p;
        // Setting row 2's top to 15 moves row 1's bottom from 20 to 15. Setting row 0's bottom to
        // 5 then moves row 1's top from 10 to 5.
        p.table.GetData(0, 2).SetAsFloat(15.0L);  // a top moves the previous bottom
        EXPECT_EQ((V{10, 15, 30}), p.column(1));
        p.table.GetData(1, 0).SetAsFloat(5.0L);  // a bottom moves the next top
        EXPECT_EQ((V{0, 5, 15}), p.column(0));
    }
    {
        // Deleting a middle row closes the gap.
        DepthPair p;
        // The row after the deleted one takes the previous row's bottom as its top: its top 20
        // becomes 10 while its bottom 30 stays.
        p.table.DeleteRowGroup(1);
        EXPECT_EQ((V{0, 10}), p.column(0));
        EXPECT_EQ((V{10, 30}), p.column(1));
    }
}

TEST(FloatColumn, TopDepthNeedsAFloatColumnToItsRight)
{
    TGridTable table;
    add<TFloatColumn>(table).TopDepth = true;
    add<TIntColumn>(table);
    // The pairing is checked when the table is sized, not when the columns are added.
    EXPECT_EQ("If column if a topdepth then the next column must be a float column",
              messageOf([&] { table.SetRowCount(1); }));
}

// ---------------------------------------------------------------- widths

TEST(Columns, MinimumWidths)
{
    // FakeMeasure: 7 pixels per character, 96 pixels per inch. A header line
    // is measured with two blanks after it.
    TGridTable table;
    struct Case {
        const char* what;
        TColumn* column;
        std::int32_t width;
    };
    // Expected widths use FakeMeasure: an inch is 96 pixels and a header line costs (characters +
    // 2) × 7. Where the header measures wider than the type's floor, as with the 30-character
    // enumeration header (224 > 144) and the float header with its unit, the header wins.
    // Otherwise the floor is the result, so "ab" at 28 pixels loses to the integer's 48.
    auto& shortEnum = add<TEnumColumn>(table, {"ab"});
    auto& longEnum = add<TEnumColumn>(table, {std::string(30, 'x')});
    auto& integer = add<TIntColumn>(table, {"ab"});
    auto& withUnit = add<TFloatColumn>(table, {"ab"});
    withUnit.UnitString = "L2";
    auto& text = add<TStringColumn>(table, {"ab"});
    text.WidthInches = 2.5L;
    auto& flex = add<TTableColumn>(table, {"ab"});
    // A plain TColumn with no header lines has nothing to measure and reports 0.
    auto& bare = add<TColumn>(table, {});
    const std::vector<Case> cases = {
        {"enumeration: 1.5 inch", &shortEnum, 144},
        {"enumeration: its header", &longEnum, (30 + 2) * 7},
        {"integer: half an inch", &integer, 48},
        {"float: header with unit 'ab (ft)  '", &withUnit, (9 + 2) * 7},
        {"string: its width in inches", &text, 240},
        {"flex: two inches", &flex, 192},
        {"no header lines", &bare, 0},
    };
    const FakeMeasure canvas;
    for (const auto& c : cases)
        EXPECT_EQ(c.width, c.column->MinWidth(canvas)) << c.what;
}

TEST(StringColumn, StoresTextAndItsDefault)
{
    TGridTable table;
    auto& column = add<TStringColumn>(table);
    // DefaultText is set before the rows exist, so SetRowCount fills every new row with it.
    column.DefaultText = "none";
    table.SetRowCount(2);
    column.SetAsString(1, "2*3");  // text is not evaluated
    EXPECT_EQ("none", column.GetAsString(0));
    EXPECT_EQ("2*3", column.GetAsString(1));
}

// ---------------------------------------------------------------- table lists

TEST(GridTableList, EntriesNameTablesByIdentifierOrRegistryIndex)
{
    // After the add, insert and delete steps the list holds four entries: identifier 951, table a,
    // identifier 95199 and index -1. Entry 0 and entry 1 both resolve to a, the first through its
    // identifier and the second through its registry index.
    TGridTable a;
    a.SetIdentifier(951);
    TGridTableList list;
    list.AddIdentifier(951);
    list.AddTable(&a);
    list.AddIdentifier(95199);  // no such table
    list.AddIndex(-1);
    list.InsertIdentifier(0, 951);
    list.Delete(0);
    ASSERT_EQ(4, list.Count());
    const std::int32_t index = TGridTable::RegistryIndexOf(&a);
    EXPECT_EQ(index, list.GetIndex(0));
    EXPECT_EQ(index, list.GetIndex(1));
    EXPECT_EQ(-1, list.GetIndex(2));
    EXPECT_EQ(&a, list.GetTable(0));
    EXPECT_EQ(&a, list.GetTable(1));
    EXPECT_EQ(nullptr, list.GetTable(2));
    EXPECT_EQ(nullptr, list.GetTable(3));
    // Out-of-range positions raise an error whose text carries the position asked for, in both
    // accessors.
    EXPECT_EQ("List index out of bounds (4)", messageOf([&] { list.GetIndex(4); }));
    EXPECT_EQ("List index out of bounds (-1)", messageOf([&] { list.GetTable(-1); }));
}

// ---------------------------------------------------------------- flex column

class Marker : public TRowObject {
public:
    // A handler-made row object that records the kind passed to OnInitRow, so later handlers can
    // show which item made it.
    explicit Marker(std::int32_t soilKind) : kind(soilKind) {}
    std::int32_t kind;
};

// A layer table in miniature: soil kinds "sand", "clay" and "other" in the
// first column, and a flex column whose sand and clay rows are copies of two
// templates (the third item has no template).
struct Layers {
    // Sand (961) is fixed at two rows with 0.5 as its float default; clay (962) needs at least two
    // rows across two float columns. The flex column maps item 1 to 961, item 2 to 962 and item 3
    // to -1. Sizing layers last makes every one of its five rows start on item 1, with a sand
    // copy.
    Layers()
    {
        sand.SetIdentifier(961);
        sand.SetCaption("Sand Layer Data");
        sand.SetMinRows(2);
        sand.SetMaxRows(2);
        add<TFloatColumn>(sand).DefaultValue = 0.5L;
        clay.SetIdentifier(962);
        clay.SetCaption("Clay Layer Data");
        clay.SetMinRows(2);
        add<TFloatColumn>(clay);
        add<TFloatColumn>(clay);
        add<TEnumColumn>(layers).SetItems({"sand", "clay", "other"});
        auto& f = add<TTableColumn>(layers);
        f.TableIds.AddIdentifier(961);
        f.TableIds.AddIdentifier(962);
        f.TableIds.AddIdentifier(-1);
        flex = &f;
        layers.SetRowCount(5);
    }
    // Column 1 is the flex column; its cell yields the row's sub-table.
    TGridTable* sub(std::int32_t row) const { return layers.GetData(1, row).GetAsTable(); }

    TGridTable sand;
    TGridTable clay;
    TGridTable layers;
    TTableColumn* flex = nullptr;
};

TEST(FlexColumn, NewRowsHoldAFreshCopyOfTheFirstItemsTemplate)
{
    Layers t;
    TGridTable* s = t.sub(4);
    ASSERT_NE(nullptr, s);
    EXPECT_EQ("Sand Layer Data", s->Caption());
    EXPECT_EQ(2, s->RowCount());
    EXPECT_EQ(2, s->MaxRows());
    EXPECT_EQ(0.5L, s->GetData(0, 1).GetAsFloat());
    // The copy takes the owning row's 1-based number, row 4 giving 5, and the button caption puts
    // that number before the template's caption.
    EXPECT_EQ(5, s->RowNumber());
    EXPECT_NE(t.sand.Identifier(), s->Identifier());  // copies keep their own identifier
    EXPECT_EQ(1, s->RowGroup());
    EXPECT_EQ("5: Sand Layer Data", t.flex->ButtonCaption(4));
}

TEST(FlexColumn, ANewItemReplacesTheSubTableAndTheSameItemKeepsIt)
{
    Layers t;
    t.sub(0)->GetData(0, 0).SetAsFloat(7.0L);
    TGridTable* before = t.sub(0);
    // Writing the item the row already holds keeps the sub-table and the 7.0 typed into it. Only a
    // different item builds a new copy.
    t.layers.GetData(0, 0).SetAsInteger(1);  // the value it holds: nothing changes
    EXPECT_EQ(before, t.sub(0));
    EXPECT_EQ(7.0L, t.sub(0)->GetData(0, 0).GetAsFloat());

    t.layers.GetData(0, 0).SetAsInteger(2);
    TGridTable* clay = t.sub(0);
    ASSERT_NE(nullptr, clay);
    EXPECT_EQ("Clay Layer Data", clay->Caption());
    EXPECT_EQ(2, clay->ColumnCount());
    EXPECT_EQ(0.0L, clay->GetData(0, 0).GetAsFloat());
    clay->GetData(1, 1).SetAsFloat(3.0L);
    // Writing 2 again keeps the clay table, with the 3.0 just stored.
    t.layers.GetData(0, 0).SetAsInteger(2);
    EXPECT_EQ(clay, t.sub(0));
    EXPECT_EQ(3.0L, t.sub(0)->GetData(1, 1).GetAsFloat());

    t.layers.GetData(0, 0).SetAsInteger(3);  // no template, no handler: empty row
    EXPECT_EQ(nullptr, t.sub(0));
    EXPECT_EQ("1: ", t.flex->ButtonCaption(0));

    // An item beyond the identifier list fails and the row keeps its object.
    TGridTable* kept = t.sub(1);
    // Item 7 maps to list position 6 of the three-entry identifier list, so the lookup fails
    // before row 1's sand table is replaced.
    EXPECT_EQ("List index out of bounds (6)", messageOf([&] { t.layers.GetData(0, 1).SetAsInteger(7); }));
    EXPECT_EQ(kept, t.sub(1));
}

TEST(FlexColumn, DeletingARowRenumbersTheSubTables)
{
    Layers t;
    t.layers.DeleteRowGroup(0);
    // After row 0 is deleted the four remaining sub-tables are renumbered 1 to 4. Their editor
    // title is the caption, two blanks and that number.
    for (std::int32_t r = 0; r < t.layers.RowCount(); ++r) {
        EXPECT_EQ(r + 1, t.sub(r)->RowNumber());
        EXPECT_EQ("Sand Layer Data  " + std::to_string(r + 1), t.sub(r)->EditorTitle());
    }
    t.layers.InsertRowGroup(0);
    EXPECT_EQ(5, t.sub(4)->RowNumber());
}

TEST(FlexColumn, RowsWithoutTemplateUseTheTablesEvents)
{
    Layers t;
    std::vector<std::string> calls;
    t.layers.OnInitRow = [&](TGridTable&, std::int32_t col, std::int32_t row, std::int32_t kind,
                             std::unique_ptr<TRowObject>& data) {
        calls.push_back("init col " + std::to_string(col) + " row " + std::to_string(row) + " kind " +
                        std::to_string(kind));
        data = std::make_unique<Marker>(kind);
    };
    t.layers.OnSetRow = [&](TGridTable&, std::int32_t, TRowObject*, std::int32_t row) {
        calls.push_back("row " + std::to_string(row));
    };
    t.layers.OnGetButtonCaption = [](TGridTable&, std::int32_t, std::int32_t, TRowObject* data, std::string& caption) {
        caption = "kind " + std::to_string(static_cast<Marker*>(data)->kind);
    };
    t.layers.OnGetChanged = [](TGridTable&, std::int32_t, std::int32_t, TRowObject*, bool& changed) {
        changed = true;
    };
    t.layers.OnSetUnits = [&](TGridTable&, std::int32_t, std::int32_t row, TRowObject*, std::int32_t units) {
        calls.push_back("units " + std::to_string(units) + " row " + std::to_string(row));
    };
    t.layers.OnButtonClick = [&](TGridTable&, std::int32_t, std::int32_t row, TRowObject*) {
        calls.push_back("click " + std::to_string(row));
    };

    // Item 3 has no template, so OnInitRow builds a Marker for row 3 and OnSetRow then fires for
    // it. The later calls follow in the order the expected list records them.
    t.layers.GetData(0, 3).SetAsInteger(3);
    EXPECT_EQ(3, static_cast<Marker*>(t.flex->GetAsObject(3))->kind);
    // The row holds a Marker, not a table, so asking for a table fails.
    EXPECT_EQ("Data of wrong type", messageOf([&] { t.flex->GetAsTable(3); }));
    EXPECT_EQ("4: kind 3", t.flex->ButtonCaption(3));
    EXPECT_TRUE(t.layers.GetChanged());
    // Only row 3 holds a handler-made object, so only it receives OnSetUnits.
    t.layers.SetUnits(2);
    t.layers.DeleteRowGroup(0);  // the marker moves up to row 2

    FakeParent parent;
    // One button for row 2, where the marker sits after the delete; clicking it hands row 2 to
    // OnButtonClick.
    t.flex->AllocateControls(&parent, 2, 1);
    dynamic_cast<FakeButton&>(*t.flex->GetControl(0)).OnClick();
    EXPECT_EQ((std::vector<std::string>{"init col 1 row 3 kind 3", "row 3", "units 2 row 3", "row 2", "click 2"}),
              calls);

    // A failing handler leaves no object behind and its failure passes on.
    t.layers.OnInitRow = [](TGridTable&, std::int32_t, std::int32_t, std::int32_t, std::unique_ptr<TRowObject>& data) {
        data = std::make_unique<Marker>(0);
        throw EGridTableError("no object");
    };
    TRowObject* previous = t.flex->GetAsObject(2);
    // The object made before the throw is dropped, and the row keeps the Marker it already held.
    EXPECT_EQ("no object", messageOf([&] { t.flex->InitRow(t.layers, 2); }));
    EXPECT_EQ(previous, t.flex->GetAsObject(2));
}

TEST(FlexColumn, RowButtons)
{
    FakeEditorFactory factory;
    Layers t;
    FakeParent parent;
    struct Case {
        const char* what;
        std::int32_t topRow, count;
        std::string message;
    };
    // With five rows, top rows run from 0 to 4, and count must be at least 1 and no more than the
    // rows left below the top: from row 3 only 2 remain.
    const std::vector<Case> bad = {
        {"top row before the first", -1, 1, "ATopRow -1"},
        {"top row past the last", 5, 1, "ATopRow 5"},
        {"no rows", 0, 0, "ACount 0"},
        {"more rows than remain", 3, 3, "ACount 3"},
    };
    for (const auto& c : bad)
        EXPECT_EQ(c.message, messageOf([&] { t.flex->AllocateControls(&parent, c.topRow, c.count); })) << c.what;
    EXPECT_EQ("null parent", messageOf([&] { t.flex->AllocateControls(nullptr, 0, 1); }));

    // Buttons for rows 3 and 4: control 1 belongs to row 4, so its Tag is 4 and its caption starts
    // with 5.
    t.flex->AllocateControls(&parent, 3, 2);
    auto& button = dynamic_cast<FakeButton&>(*t.flex->GetControl(1));
    EXPECT_EQ("5: Sand Layer Data", button.caption);
    EXPECT_EQ(4, button.Tag());
    FakeParent other;
    EXPECT_EQ("Attempt to change parent with controls already allocated",
              messageOf([&] { t.flex->AllocateControls(&other, 0, 1); }));

    t.layers.GetData(0, 4).SetAsInteger(2);  // the caption follows the new sub-table
    EXPECT_EQ("5: Clay Layer Data", button.caption);

    button.OnClick();  // the owning table has no editor: the sub-table opens modelessly
    ASSERT_EQ(1u, factory.editors.size());
    EXPECT_EQ(t.sub(4), factory.tables[0]);
    EXPECT_FALSE(factory.editors[0]->IsModal());

    // ShowModal opens the owner's own editor, which is the second one the factory records. The
    // third editor then belongs to row 3's sub-table and runs modally once.
    t.layers.ShowModal();  // now the owner runs modally, and so does the next sub-table
    auto& first = dynamic_cast<FakeButton&>(*t.flex->GetControl(0));
    first.OnClick();
    ASSERT_EQ(3u, factory.editors.size());
    EXPECT_EQ(t.sub(3), factory.tables[2]);
    EXPECT_EQ(1, factory.editors[2]->showModalCount);
}

TEST(FlexColumn, CloneNamesTheSameTemplatesByRegistryIndex)
{
    Layers t;
    // The clone turns each identifier entry into a registry index, which still resolves to the
    // same template tables; the -1 entry stays -1.
    std::unique_ptr<TColumn> copy = t.flex->Clone(t.layers);
    const auto& clone = dynamic_cast<TTableColumn&>(*copy);
    ASSERT_EQ(3, clone.TableIds.Count());
    EXPECT_FALSE(clone.TableIds.Entry(0).IsIdentifier);
    EXPECT_EQ(&t.sand, clone.TableIds.GetTable(0));
    EXPECT_EQ(&t.clay, clone.TableIds.GetTable(1));
    EXPECT_EQ(-1, clone.TableIds.GetIndex(2));
}

}  // namespace
}  // namespace dravik
