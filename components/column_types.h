// The five column types of TGridTable and the registry of column types.
//
//   code  class          per-row value                   typed access
//   0     TEnumColumn    item number, 1-based            integer, string
//   1     TIntColumn     32-bit integer                  integer, string
//   2     TFloatColumn   80-bit extended real            float, string
//   3     TTableColumn   row object (usually a table)    table, object
//   4     TStringColumn  text                            string
//
// Text typed into a cell is an expression (units/evaluator.h); a rejected
// entry raises EAssignError with a message for the user and stores nothing.
// Enumeration and flex cells are edited through in-grid controls (drop-down
// lists, buttons) that the columns own while an editor window is open.
#pragma once

#include "components/grid_table.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace dravik {

// The text of a float cell: the general format with 8 significant digits, in
// fixed notation when the rounded value has at most 8 integer digits and a
// magnitude of at least 0.00001, otherwise mantissa, "E", the exponent's sign
// and digits (1/3 reads 0.33333333; 123456789 reads 1.2345679E+8).
std::string FloatCellText(long double value);

// Halves to the even neighbour, as every "nearest" rounding of the shell.
long double RoundHalfEven(long double value);

// ---- enumeration column (code 0) -------------------------------------------

class TEnumColumn : public TColumn {
public:
    explicit TEnumColumn(TGridTable& table);
    ~TEnumColumn() override;

    const std::vector<std::string>& Items() const { return items_; }
    // Replaces the item list; as the table's first column this resizes the
    // identifier lists of its flex columns.
    void SetItems(std::vector<std::string> items);

    void InsertRows(TGridTable& table, std::int32_t index, std::int32_t count) override;
    void DeleteRow(std::int32_t row) override;
    std::int32_t GetAsInteger(std::int32_t row) const override;
    // Writing the stored value changes nothing; another value is stored, shown
    // by the drop-down list of that row and reported (a new soil type in D's
    // first column brings a fresh sub-table). Not checked against the items.
    void SetAsInteger(std::int32_t row, std::int32_t value) override;
    std::string GetAsString(std::int32_t row) const override;
    // EAssignError "Value must be an integer." unless whole and in 32 bits.
    void SetAsString(std::int32_t row, const std::string& text) override;
    std::int32_t MinWidth(const TTextMeasure& canvas) const override;
    void WriteData(TColWriter& writer) const override;
    void ReadData(TColReader& reader) override;
    bool UsesControls() const override { return true; }
    std::unique_ptr<TColumn> Clone(TGridTable& table) const override;
    // Keeps exactly `count` drop-down lists; list i edits row topRow+i.
    void AllocateControls(TControlParent* parent, std::int32_t topRow, std::int32_t count) override;
    void ReleaseControls() override;
    bool ControlsAllocated() const override { return comboParent_ != nullptr; }
    TGridControl* GetControl(std::int32_t i) const override;

    // Handlers of a drop-down list's change and focus.
    void ComboChange(TComboControl& combo);
    void ComboEnter(TComboControl& combo);

    static constexpr std::int32_t kDropDownCount = 11;

private:
    std::vector<std::string> items_;
    std::vector<std::int32_t> values_;
    std::vector<std::unique_ptr<TComboControl>> combos_;
    TControlParent* comboParent_ = nullptr;
};

// ---- integer column (code 1) -----------------------------------------------

class TIntColumn : public TColumn {
public:
    explicit TIntColumn(TGridTable& table);

    std::int32_t DefaultValue = 0;
    std::int32_t MinValue = INT32_MIN;
    std::int32_t MaxValue = INT32_MAX;

    void InsertRows(TGridTable& table, std::int32_t index, std::int32_t count) override;
    void DeleteRow(std::int32_t row) override;
    std::int32_t GetAsInteger(std::int32_t row) const override;
    // Stores without a range check.
    void SetAsInteger(std::int32_t row, std::int32_t value) override;
    std::string GetAsString(std::int32_t row) const override;
    // While the table's editor is open, a value with a fraction is rejected
    // with "Entry must be an integer." and one outside MinValue .. MaxValue
    // with "Entry must be between %d and %d."; the value is rounded to the
    // nearest integer, halves to even. A value beyond the 32-bit range is
    // always rejected with the range message of the 32-bit limits. A value
    // other than the stored one then passes the table's entry check.
    void SetAsString(std::int32_t row, const std::string& text) override;
    std::int32_t MinWidth(const TTextMeasure& canvas) const override;
    void WriteData(TColWriter& writer) const override;
    void ReadData(TColReader& reader) override;
    std::unique_ptr<TColumn> Clone(TGridTable& table) const override;

private:
    std::vector<std::int32_t> values_;
};

// ---- float column (code 2) -------------------------------------------------

class TFloatColumn : public TColumn {
public:
    explicit TFloatColumn(TGridTable& table);

    // A depth pair: this column holds each row's top depth and the float
    // column to its right the bottom depth; the two stay contiguous from row
    // to row (a row's top is the previous row's bottom).
    bool TopDepth = false;
    // Dimension of the values (units/unit_strings.h); empty for none.
    std::string UnitString;
    long double DefaultValue = 0.0L;

    void InsertRows(TGridTable& table, std::int32_t index, std::int32_t count) override;
    void DeleteRow(std::int32_t row) override;
    // The last header line carries the unit label: "line (ft)  ".
    std::string GetHeader(std::int32_t i) const override;
    long double GetAsFloat(std::int32_t row) const override;
    void SetAsFloat(std::int32_t row, long double value) override;
    std::string GetAsString(std::int32_t row) const override;
    // Evaluates the text; with the editor open a value other than the stored
    // one passes the table's entry check first (TGridTable::CheckTypedEntry).
    void SetAsString(std::int32_t row, const std::string& text) override;
    std::int32_t MinWidth(const TTextMeasure& canvas) const override;
    // Multiplies every value by the conversion factor of UnitString from the
    // table's current system to `units`.
    void SetUnits(std::int32_t units) override;
    void WriteData(TColWriter& writer) const override;
    void ReadData(TColReader& reader) override;
    std::unique_ptr<TColumn> Clone(TGridTable& table) const override;

private:
    // The float column at an offset from this one, or null.
    TFloatColumn* neighbour(std::int32_t offset) const;
    void storeAndReport(std::int32_t row, long double value);

    std::vector<long double> values_;
};

// ---- string column (code 4) ------------------------------------------------

class TStringColumn : public TColumn {
public:
    explicit TStringColumn(TGridTable& table);

    std::string DefaultText;
    long double WidthInches = 1.0L;

    void InsertRows(TGridTable& table, std::int32_t index, std::int32_t count) override;
    void DeleteRow(std::int32_t row) override;
    std::string GetAsString(std::int32_t row) const override;
    void SetAsString(std::int32_t row, const std::string& text) override;
    std::int32_t MinWidth(const TTextMeasure& canvas) const override;
    void WriteData(TColWriter& writer) const override;
    void ReadData(TColReader& reader) override;
    std::unique_ptr<TColumn> Clone(TGridTable& table) const override;

private:
    std::vector<std::string> values_;
};

// ---- table lists -------------------------------------------------------------

// One entry of a TGridTableList: an identifier (names the first live table
// with that Identifier) or an index into the table registry; -1 names none.
struct TIntWrapper {
    std::int32_t Value = -1;
    bool IsIdentifier = false;
};

class TGridTableList {
public:
    void AddIndex(std::int32_t index);
    // Stores the table's registry index (-1 for none).
    void AddTable(const TGridTable* table);
    void AddIdentifier(std::int32_t identifier);
    void InsertIndex(std::int32_t pos, std::int32_t index);
    void InsertTable(std::int32_t pos, const TGridTable* table);
    void InsertIdentifier(std::int32_t pos, std::int32_t identifier);
    void Delete(std::int32_t pos);
    std::int32_t Count() const { return static_cast<std::int32_t>(entries_.size()); }
    const TIntWrapper& Entry(std::int32_t pos) const;
    // The registry index the entry names (-1 for none). A position outside
    // the list raises EListError "List index out of bounds (%d)".
    std::int32_t GetIndex(std::int32_t pos) const;
    // The registry table the entry names, or null.
    TGridTable* GetTable(std::int32_t pos) const;
    // Cuts the list, or pads it with entries that name no table, to `count`.
    void Resize(std::int32_t count);

private:
    void checkPosition(std::int32_t pos, std::int32_t size) const;

    std::vector<TIntWrapper> entries_;
};

// ---- flex column (code 3) ----------------------------------------------------

// Links each row to a row object: a copy of the template table that the
// row's item (the value of the table's first column when that is an
// enumeration column, else 1) selects through TableIds, or an object supplied
// by the table's OnInitRow. The column owns the row objects.
class TTableColumn : public TColumn {
public:
    explicit TTableColumn(TGridTable& table);
    ~TTableColumn() override;

    TGridTableList TableIds;

    // Gives the row a fresh row object for its current item, freeing the old
    // one. An item outside 1 .. TableIds.Count() raises EListError and the
    // row keeps its object.
    void InitRow(TGridTable& table, std::int32_t row);
    // "%d: %s" with row + 1 and the sub-table's caption (or the caption from
    // OnGetButtonCaption, or nothing).
    std::string ButtonCaption(std::int32_t row) const;

    void InsertRows(TGridTable& table, std::int32_t index, std::int32_t count) override;
    void DeleteRow(std::int32_t row) override;
    // The row's sub-table; null for an empty row; EInvalidCast for another object.
    TGridTable* GetAsTable(std::int32_t row) const override;
    TRowObject* GetAsObject(std::int32_t row) const override;
    std::string GetAsString(std::int32_t row) const override;
    void SetAsString(std::int32_t row, const std::string& text) override;
    bool GetChanged() const override;
    void ResetChanged() override;
    void HideEditors() override;
    void SetUnits(std::int32_t units) override;
    std::int32_t MinWidth(const TTextMeasure& canvas) const override;
    void WriteData(TColWriter& writer) const override;
    void ReadData(TColReader& reader) override;
    bool UsesControls() const override { return true; }
    std::unique_ptr<TColumn> Clone(TGridTable& table) const override;
    void AllocateControls(TControlParent* parent, std::int32_t topRow, std::int32_t count) override;
    void ReleaseControls() override;
    bool ControlsAllocated() const override { return buttonParent_ != nullptr; }
    TGridControl* GetControl(std::int32_t i) const override;

    // Handler of a row button's click: opens the sub-table's editor (modally
    // when the owning table's editor runs modally) or calls OnButtonClick.
    void ButtonClick(TButtonControl& button);

private:
    std::int32_t index() const;
    void renumberFrom(std::int32_t row);
    void updateButtonCaptions(std::int32_t row);

    std::vector<std::unique_ptr<TRowObject>> rowObjects_;
    std::vector<std::unique_ptr<TButtonControl>> buttons_;
    TControlParent* buttonParent_ = nullptr;
};

// ---- the column-type registry --------------------------------------------------

using TColumnFactory = std::function<std::unique_ptr<TColumn>(TGridTable& table)>;

struct TColumnTypeStorage {
    std::type_index ColumnClass;
    std::int32_t TypeCode;
    TColumnFactory Create;
};

// Filled at start with the five standard types (codes 0 to 4).
void RegisterColumnType(std::type_index columnClass, std::int32_t typeCode, TColumnFactory create);
template <class Column>
void RegisterColumnType(std::int32_t typeCode)
{
    RegisterColumnType(typeid(Column), typeCode,
                       [](TGridTable& table) { return std::make_unique<Column>(table); });
}
// Removes every record of the class.
void UnregisterColumnType(std::type_index columnClass);
// The code of the column's exact class; -1 when it is not registered.
std::int32_t ColumnTypeCode(const TColumn& column);
// The record of a code; null when none is registered.
const TColumnTypeStorage* ColumnTypeOfCode(std::int32_t typeCode);
void RegisterStandardColumnTypes();
// Unregisters the five standard types; EGridTableError "Column Type list not
// empty" when other records remain.
void UnregisterStandardColumnTypes();

}  // namespace dravik
