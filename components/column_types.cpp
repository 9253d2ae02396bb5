/*
 * Implements the kinds of grid-table column: numbered choices shown in combo boxes, integers,
 * reals with units and linked top and bottom depths, free text, and sub-table columns whose rows
 * own row objects; it also holds a list of template table references and the registry mapping
 * column classes to stream type codes. Each column keeps its cells in a vector parallel to the
 * table's rows: InsertRows and DeleteRow change that vector and call TColumn's version as well.
 * Setters write each row from RowsWrittenTogether and call NotifyValueChanged. WriteData and
 * ReadData put TColumn's common part first and then the kind's own fields in a fixed order, so the
 * two must change together.
 */
#include "components/column_types.h"

#include "components/col_stream.h"
#include "units/evaluator.h"
#include "units/number_format.h"
#include "units/unit_strings.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <typeinfo>

namespace dravik {
namespace {

constexpr std::int32_t kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kInt32Max = std::numeric_limits<std::int32_t>::max();

// A typed integer entry with a fraction below this is taken as whole.
constexpr long double kIntegerEntryTolerance = 1e-10L;

// Cells in fixed notation down to this magnitude (the data file's general
// format switches to the exponent form one decade earlier).
constexpr int kCellSmallestFixedExponent = -5;

// Written ahead of the newer float-column fields; ReadData tells the two layouts apart by this
// marker.
const char* const kFloatColumnTag = "FLOATCOLUMN2";
// The same kind of marker, for the table column's list of template identifiers.
const char* const kFlexColumnTag = "FLEXCOLUMN2";

// A negative row becomes a huge index, which the vectors' at() rejects with std::out_of_range.
std::size_t at(std::int32_t i) { return static_cast<std::size_t>(i); }

template <class T>
void insertValues(std::vector<T>& values, std::int32_t index, std::int32_t count, const T& value)
{
    // A negative count inserts nothing; index must lie between 0 and the vector's size.
    values.insert(values.begin() + index, at(std::max(0, count)), value);
}

// NaN fails the first comparison, so it is never whole.
bool isWholeInt32(long double x)
{
    return x == std::trunc(x) && x >= static_cast<long double>(kInt32Min) && x <= static_cast<long double>(kInt32Max);
}

std::string rangeMessage(std::int32_t low, std::int32_t high)
{
    return "Entry must be between " + std::to_string(low) + " and " + std::to_string(high) + ".";
}

// The negated test sends NaN to kInt32Min, together with every value below the range; 1e12 gives
// kInt32Max.
std::int32_t clampToInt32(long double x)
{
    if (!(x >= static_cast<long double>(kInt32Min)))
        return kInt32Min;
    if (x > static_cast<long double>(kInt32Max))
        return kInt32Max;
    return static_cast<std::int32_t>(x);
}

}  // namespace

// Formats with the data file's significant digits, then adjusts only the exponent form. A
// non-negative exponent gets an explicit plus sign, so 1.5E3 becomes 1.5E+3. Exponents -1 to -5
// are rewritten in fixed notation, and smaller ones are left as they are. Non-finite values and
// texts with no E pass unchanged.
std::string FloatCellText(long double value)
{
    std::string text = FormatGeneral(value, kFileSignificantDigits);
    const std::size_t e = text.find('E');
    if (e == std::string::npos || !std::isfinite(value))
        return text;
    const int exponent = std::stoi(text.substr(e + 1));
    if (exponent >= 0)
        return text.substr(0, e + 1) + "+" + text.substr(e + 1);
    if (exponent < kCellSmallestFixedExponent)
        return text;
    // 1.2345E-5 -> 0.000012345: the mantissa's digits behind "0." and
    // (-exponent - 1) zeros.
    const bool negative = text.front() == '-';
    // Only digits are kept, which skips the sign and the decimal separator. Example: -1.25E-3
    // gives digits 125 and two zeros, so the result is -0.00125; 1.5E-1 needs no zeros and gives
    // 0.15.
    std::string digits;
    for (std::size_t i = negative ? 1 : 0; i < e; ++i)
        if (text[i] >= '0' && text[i] <= '9')
            digits.push_back(text[i]);
    return std::string(negative ? "-" : "") + "0" + DecimalSeparator() + std::string(at(-exponent - 1), '0') + digits;
}

// Rounds to nearest, ties to the even neighbour: 2.5 gives 2, 3.5 gives 4, and -2.5 has floor -3
// and difference 0.5, where fmod(-3, 2) is -1, so it gives -2.
long double RoundHalfEven(long double value)
{
    const long double floor = std::floor(value);
    const long double diff = value - floor;
    if (diff < 0.5L)
        return floor;
    if (diff > 0.5L)
        return floor + 1.0L;
    return std::fmod(floor, 2.0L) == 0.0L ? floor : floor + 1.0L;
}

// ================================================================ TEnumColumn

TEnumColumn::TEnumColumn(TGridTable& table) : TColumn(table) {}

TEnumColumn::~TEnumColumn() { ReleaseControls(); }

// The new items go into every live combo. Only when this column is the table's first column is the
// table asked to resynchronise its flex identifiers.
void TEnumColumn::SetItems(std::vector<std::string> items)
{
    items_ = std::move(items);
    for (const auto& combo : combos_)
        combo->SetItems(items_);
    TGridTable& table = Table();
    if (table.ColumnCount() > 0 && &table.GetColumn(0) == this)
        table.SynchroniseFlexIdentifiers();
}

void TEnumColumn::InsertRows(TGridTable& table, std::int32_t index, std::int32_t count)
{
    // New rows start at item 1; cell values are 1-based, while combos show the 0-based index value
    // - 1.
    insertValues(values_, index, count, std::int32_t{1});
    TColumn::InsertRows(table, index, count);
}

void TEnumColumn::DeleteRow(std::int32_t row)
{
    values_.erase(values_.begin() + row);
    TColumn::DeleteRow(row);
}

std::int32_t TEnumColumn::GetAsInteger(std::int32_t row) const { return values_.at(at(row)); }

// Rows that already hold the value are skipped, so they raise no change notice. A combo tagged
// with a written row moves its selection to value - 1.
void TEnumColumn::SetAsInteger(std::int32_t row, std::int32_t value)
{
    for (std::int32_t r : RowsWrittenTogether(row)) {
        if (values_.at(at(r)) == value)
            continue;
        values_[at(r)] = value;
        for (const auto& combo : combos_)
            if (combo->Tag() == r)
                combo->SetItemIndex(value - 1);
        NotifyValueChanged(r);
    }
}

std::string TEnumColumn::GetAsString(std::int32_t row) const { return std::to_string(GetAsInteger(row)); }

// Any expression accepted by Evaluate works, as long as its result is a whole number within the
// int32 range.
void TEnumColumn::SetAsString(std::int32_t row, const std::string& text)
{
    const long double x = Evaluate(text);
    if (!isWholeInt32(x))
        throw EAssignError("Value must be an integer.");
    SetAsInteger(row, static_cast<std::int32_t>(x));
}

// One and a half inches at the canvas resolution, in integer arithmetic: 96 pixels per inch gives
// 144.
std::int32_t TEnumColumn::MinWidth(const TTextMeasure& canvas) const
{
    return std::max(TColumn::MinWidth(canvas), 3 * canvas.PixelsPerInch() / 2);
}

// The common part first, then the items as a list of strings; ReadData reads them in the same
// order.
void TEnumColumn::WriteData(TColWriter& writer) const
{
    TColumn::WriteData(writer);
    writer.WriteListBegin();
    for (const std::string& item : items_)
        writer.WriteString(item);
    writer.WriteListEnd();
}

// The items read are appended to items_.
void TEnumColumn::ReadData(TColReader& reader)
{
    TColumn::ReadData(reader);
    reader.ReadListBegin();
    while (!reader.EndOfList())
        items_.push_back(reader.ReadString());
    reader.ReadListEnd();
}

// Copies the column's definition (common properties and items); no cell values are copied.
std::unique_ptr<TColumn> TEnumColumn::Clone(TGridTable& table) const
{
    auto copy = std::make_unique<TEnumColumn>(table);
    CopyCommonTo(*copy);
    copy->items_ = items_;
    return copy;
}

// A column bound to one parent must be released before it can take another. The combo list is cut
// or grown to count, and each new combo gets the items, the drop-down count and its handlers.
// Every combo is then tagged with the row it shows, counting from topRow, and rows outside the
// cells show no selection (-1).
void TEnumColumn::AllocateControls(TControlParent* parent, std::int32_t topRow, std::int32_t count)
{
    if (comboParent_ != nullptr && comboParent_ != parent)
        throw EGridTableError("Error attempt to change parent with controls already allocated");
    if (parent == nullptr)
        throw EGridTableError("null parent");
    comboParent_ = parent;
    const std::size_t wanted = at(std::max(0, count));
    while (combos_.size() > wanted)
        combos_.pop_back();
    while (combos_.size() < wanted) {
        std::unique_ptr<TComboControl> combo = parent->CreateComboBox();
        TComboControl* raw = combo.get();
        combo->SetItems(items_);
        combo->SetDropDownCount(kDropDownCount);
        // The handlers hold this and the raw combo, both alive as long as combos_ owns the combo.
        combo->OnChange = [this, raw] { ComboChange(*raw); };
        combo->OnEnter = [this, raw] { ComboEnter(*raw); };
        combos_.push_back(std::move(combo));
    }
    for (std::size_t i = 0; i < combos_.size(); ++i) {
        const std::int32_t row = topRow + static_cast<std::int32_t>(i);
        TComboControl& combo = *combos_[i];
        combo.SetTag(row);
        combo.Hide();
        combo.SetItemIndex(row >= 0 && row < CellCount() ? GetAsInteger(row) - 1 : -1);
        combo.BringToFront();
    }
}

void TEnumColumn::ReleaseControls()
{
    combos_.clear();
    comboParent_ = nullptr;
}

TGridControl* TEnumColumn::GetControl(std::int32_t i) const { return combos_.at(at(i)).get(); }

// Turns the combo's 0-based index back into a 1-based value; only a value that differs is stored
// and reported to the table under the column's title.
void TEnumColumn::ComboChange(TComboControl& combo)
{
    const std::int32_t row = combo.Tag();
    if (row < 0 || row >= CellCount())
        throw EGridTableError("Unexpected row for combobox");
    const std::int32_t item = combo.ItemIndex() + 1;
    if (item != GetAsInteger(row)) {
        SetAsInteger(row, item);
        Table().ReportUserEdit(ColumnTitle(*this));
    }
}

void TEnumColumn::ComboEnter(TComboControl& combo) { NotifyCellEntered(combo.Tag()); }

// ================================================================ TIntColumn

TIntColumn::TIntColumn(TGridTable& table) : TColumn(table) {}

void TIntColumn::InsertRows(TGridTable& table, std::int32_t index, std::int32_t count)
{
    // New rows take DefaultValue.
    insertValues(values_, index, count, DefaultValue);
    TColumn::InsertRows(table, index, count);
}

void TIntColumn::DeleteRow(std::int32_t row)
{
    values_.erase(values_.begin() + row);
    TColumn::DeleteRow(row);
}

std::int32_t TIntColumn::GetAsInteger(std::int32_t row) const { return values_.at(at(row)); }

void TIntColumn::SetAsInteger(std::int32_t row, std::int32_t value)
{
    // Unlike the enum column, every row is written and notified even when its value is unchanged.
    for (std::int32_t r : RowsWrittenTogether(row)) {
        values_.at(at(r)) = value;
        NotifyValueChanged(r);
    }
}

std::string TIntColumn::GetAsString(std::int32_t row) const { return std::to_string(GetAsInteger(row)); }

// While the table has an editor, fractions beyond the tolerance and values outside MinValue to
// MaxValue are refused; otherwise only the int32 range applies. The value is then rounded half to
// even, so 7.00000000001 is stored as 7. CheckTypedEntry runs only when the rounded value differs
// from the stored one.
void TIntColumn::SetAsString(std::int32_t row, const std::string& text)
{
    const long double x = Evaluate(text);
    if (Table().HasEditor()) {
        // The fraction of either sign: -7.5 is no more an integer than 7.5.
        if (std::fabs(x - std::trunc(x)) > kIntegerEntryTolerance)
            throw EAssignError("Entry must be an integer.");
        if (x < static_cast<long double>(MinValue) || x > static_cast<long double>(MaxValue))
            throw EAssignError(rangeMessage(MinValue, MaxValue));
    }
    const long double rounded = RoundHalfEven(x);
    if (rounded < static_cast<long double>(kInt32Min) || rounded > static_cast<long double>(kInt32Max))
        throw EAssignError(rangeMessage(kInt32Min, kInt32Max));
    if (rounded != static_cast<long double>(GetAsInteger(row)))
        Table().CheckTypedEntry(*this, rounded);
    SetAsInteger(row, static_cast<std::int32_t>(rounded));
}

std::int32_t TIntColumn::MinWidth(const TTextMeasure& canvas) const
{
    return std::max(TColumn::MinWidth(canvas), canvas.PixelsPerInch() / 2);
}

// Default, minimum, maximum: ReadData reads them in this order.
void TIntColumn::WriteData(TColWriter& writer) const
{
    TColumn::WriteData(writer);
    writer.WriteInteger(DefaultValue);
    writer.WriteInteger(MinValue);
    writer.WriteInteger(MaxValue);
}

void TIntColumn::ReadData(TColReader& reader)
{
    TColumn::ReadData(reader);
    DefaultValue = reader.ReadInteger();
    MinValue = reader.ReadInteger();
    MaxValue = reader.ReadInteger();
}

std::unique_ptr<TColumn> TIntColumn::Clone(TGridTable& table) const
{
    auto copy = std::make_unique<TIntColumn>(table);
    CopyCommonTo(*copy);
    copy->DefaultValue = DefaultValue;
    copy->MinValue = MinValue;
    copy->MaxValue = MaxValue;
    return copy;
}

// ================================================================ TFloatColumn

TFloatColumn::TFloatColumn(TGridTable& table) : TColumn(table) {}

// Returns the column offset places away only if it is a float column; it returns null when this
// column is not in the table or the offset leaves the column range.
TFloatColumn* TFloatColumn::neighbour(std::int32_t offset) const
{
    const TGridTable& table = Table();
    const std::int32_t index = table.IndexOfColumn(*this);
    if (index < 0)
        return nullptr;
    const std::int32_t other = index + offset;
    if (other < 0 || other >= table.ColumnCount())
        return nullptr;
    return dynamic_cast<TFloatColumn*>(&table.GetColumn(other));
}

// A TopDepth column holds the tops of depth intervals, and its right neighbour the bottoms. A new
// top row d takes the bottom of row d - 1; a new bottom row takes the top of row d + 1 from its
// partner, which already has the new rows. Example: tops [0, 5] and bottoms [5, 9] with one row
// inserted at 1: the tops become [0, 5, 5], then the bottom column reads the top of row 2, 5,
// giving [5, 5, 9].
void TFloatColumn::InsertRows(TGridTable& table, std::int32_t index, std::int32_t count)
{
    TFloatColumn* right = TopDepth ? neighbour(+1) : nullptr;
    if (TopDepth && right == nullptr)
        throw EGridTableError("If column if a topdepth then the next column must be a float column");
    TFloatColumn* left = TopDepth ? nullptr : neighbour(-1);
    // A left neighbour is linked only if it is itself a TopDepth column.
    if (left != nullptr && !left->TopDepth)
        left = nullptr;

    // Columns take new rows from left to right: the left partner of a pair
    // already holds its new rows, the right partner not yet.
    for (std::int32_t k = 0; k < count; ++k) {
        const std::int32_t d = index + k;
        long double value = DefaultValue;
        if (right != nullptr && d >= 1 && d <= right->CellCount() - 1)
            value = right->values_[at(d - 1)];  // the previous row's bottom
        else if (left != nullptr && d + 1 < left->CellCount())
            value = left->values_[at(d + 1)];  // the next row's top
        values_.insert(values_.begin() + d, value);
    }
    TColumn::InsertRows(table, index, count);
}

// For an inner row of a top column, the next row's top takes the bottom of the row before the
// deleted one. Example: tops [0, 5, 8] and bottoms [5, 8, 12] with row 1 deleted: tops[2] becomes
// bottoms[0] = 5, and the erase leaves [0, 5]. The first and last rows are deleted with no
// adjustment.
void TFloatColumn::DeleteRow(std::int32_t row)
{
    if (TopDepth && row > 0 && row < CellCount() - 1) {
        // Close the gap: the next row's top takes the previous row's bottom.
        const TFloatColumn* right = neighbour(+1);
        if (right != nullptr && row - 1 < right->CellCount())
            values_[at(row + 1)] = right->values_[at(row - 1)];
    }
    values_.erase(values_.begin() + row);
    TColumn::DeleteRow(row);
}

// The unit label goes only on the last header line, and only when a unit is set.
std::string TFloatColumn::GetHeader(std::int32_t i) const
{
    std::string line = TColumn::GetHeader(i);
    if (i == HeaderCount() - 1 && !UnitString.empty())
        line += " (" + TableUnitLabel(UnitString, Table().Units()) + ")  ";
    return line;
}

long double TFloatColumn::GetAsFloat(std::int32_t row) const { return values_.at(at(row)); }

// Stores with no partner linking, so an update passed on by SetAsFloat does not come back.
void TFloatColumn::storeAndReport(std::int32_t row, long double value)
{
    values_.at(at(row)) = value;
    NotifyValueChanged(row);
}

// A shared column writes every row from RowsWrittenTogether and links no partner. Otherwise the
// linked value follows: a top column sets the previous row's bottom, and a bottom column sets the
// next row's top. Example: tops [0, 5] and bottoms [5, 9] with the top of row 1 set to 6 makes the
// bottom of row 0 equal 6.
void TFloatColumn::SetAsFloat(std::int32_t row, long double value)
{
    if (SharedInGroup) {
        for (std::int32_t r : RowsWrittenTogether(row))
            storeAndReport(r, value);
        return;
    }
    values_.at(at(row)) = value;
    TFloatColumn* right = TopDepth ? neighbour(+1) : nullptr;
    TFloatColumn* left = neighbour(-1);
    if (right != nullptr && row >= 1 && row - 1 < right->CellCount())
        right->storeAndReport(row - 1, value);  // the previous row's bottom
    else if (left != nullptr && left->TopDepth && row + 1 < left->CellCount())
        left->storeAndReport(row + 1, value);  // the next row's top
    NotifyValueChanged(row);
}

std::string TFloatColumn::GetAsString(std::int32_t row) const { return FloatCellText(GetAsFloat(row)); }

void TFloatColumn::SetAsString(std::int32_t row, const std::string& text)
{
    const long double value = Evaluate(text);
    // A value left as it was is not judged again (the project check does).
    if (value != GetAsFloat(row))
        Table().CheckTypedEntry(*this, value);
    SetAsFloat(row, value);
}

std::int32_t TFloatColumn::MinWidth(const TTextMeasure& canvas) const
{
    return std::max(TColumn::MinWidth(canvas), canvas.PixelsPerInch() / 2);
}

// Each cell is multiplied through ConvertedValue by the factor from the table's current units to
// the new ones for UnitString, and every row is notified.
void TFloatColumn::SetUnits(std::int32_t units)
{
    const long double factor = ConversionFactor(Table().Units(), units, UnitString);
    for (std::int32_t r = 0; r < CellCount(); ++r) {
        values_[at(r)] = ConvertedValue(values_[at(r)], factor);
        NotifyValueChanged(r);
    }
}

// TopDepth, marker, unit, default value: ReadData depends on this order.
void TFloatColumn::WriteData(TColWriter& writer) const
{
    TColumn::WriteData(writer);
    writer.WriteBoolean(TopDepth);
    writer.WriteString(kFloatColumnTag);
    writer.WriteString(UnitString);
    writer.WriteFloat(DefaultValue);
}

// If the text after TopDepth is the marker, the unit and the default follow; otherwise that text
// is itself the unit and DefaultValue keeps the value it had.
void TFloatColumn::ReadData(TColReader& reader)
{
    TColumn::ReadData(reader);
    TopDepth = reader.ReadBoolean();
    std::string text = reader.ReadString();
    if (text == kFloatColumnTag) {
        UnitString = reader.ReadString();
        DefaultValue = reader.ReadFloat();
    } else {
        UnitString = std::move(text);  // the earlier layout: no tag, no default
    }
}

std::unique_ptr<TColumn> TFloatColumn::Clone(TGridTable& table) const
{
    auto copy = std::make_unique<TFloatColumn>(table);
    CopyCommonTo(*copy);
    copy->TopDepth = TopDepth;
    copy->UnitString = UnitString;
    copy->DefaultValue = DefaultValue;
    return copy;
}

// ================================================================ TStringColumn

TStringColumn::TStringColumn(TGridTable& table) : TColumn(table) {}

void TStringColumn::InsertRows(TGridTable& table, std::int32_t index, std::int32_t count)
{
    // New rows take DefaultText.
    insertValues(values_, index, count, DefaultText);
    TColumn::InsertRows(table, index, count);
}

void TStringColumn::DeleteRow(std::int32_t row)
{
    values_.erase(values_.begin() + row);
    TColumn::DeleteRow(row);
}

std::string TStringColumn::GetAsString(std::int32_t row) const { return values_.at(at(row)); }

void TStringColumn::SetAsString(std::int32_t row, const std::string& text)
{
    for (std::int32_t r : RowsWrittenTogether(row)) {
        values_.at(at(r)) = text;
        NotifyValueChanged(r);
    }
}

// WidthInches at the canvas resolution, rounded half to even and clamped to int32: 2.5 inches at
// 96 pixels per inch gives 240.
std::int32_t TStringColumn::MinWidth(const TTextMeasure& canvas) const
{
    return std::max(TColumn::MinWidth(canvas),
                    clampToInt32(RoundHalfEven(static_cast<long double>(canvas.PixelsPerInch()) * WidthInches)));
}

// Default text, then width: ReadData reads them in this order.
void TStringColumn::WriteData(TColWriter& writer) const
{
    TColumn::WriteData(writer);
    writer.WriteString(DefaultText);
    writer.WriteFloat(WidthInches);
}

void TStringColumn::ReadData(TColReader& reader)
{
    TColumn::ReadData(reader);
    DefaultText = reader.ReadString();
    WidthInches = reader.ReadFloat();
}

std::unique_ptr<TColumn> TStringColumn::Clone(TGridTable& table) const
{
    auto copy = std::make_unique<TStringColumn>(table);
    CopyCommonTo(*copy);
    copy->DefaultText = DefaultText;
    copy->WidthInches = WidthInches;
    return copy;
}

// ================================================================ TGridTableList

void TGridTableList::checkPosition(std::int32_t pos, std::int32_t size) const
{
    // Valid positions are 0 to size - 1; inserts pass Count() + 1, so appending at the end is
    // allowed.
    if (pos < 0 || pos >= size)
        throw EListError("List index out of bounds (" + std::to_string(pos) + ")");
}

// An entry holds either a registry index or a table identifier flagged IsIdentifier; GetIndex
// resolves identifiers through the registry each time it is called.
void TGridTableList::AddIndex(std::int32_t index) { entries_.push_back({index, false}); }
void TGridTableList::AddTable(const TGridTable* table) { AddIndex(TGridTable::RegistryIndexOf(table)); }
void TGridTableList::AddIdentifier(std::int32_t identifier) { entries_.push_back({identifier, true}); }

void TGridTableList::InsertIndex(std::int32_t pos, std::int32_t index)
{
    checkPosition(pos, Count() + 1);
    entries_.insert(entries_.begin() + pos, TIntWrapper{index, false});
}

void TGridTableList::InsertTable(std::int32_t pos, const TGridTable* table)
{
    InsertIndex(pos, TGridTable::RegistryIndexOf(table));
}

void TGridTableList::InsertIdentifier(std::int32_t pos, std::int32_t identifier)
{
    checkPosition(pos, Count() + 1);
    entries_.insert(entries_.begin() + pos, TIntWrapper{identifier, true});
}

void TGridTableList::Delete(std::int32_t pos)
{
    checkPosition(pos, Count());
    entries_.erase(entries_.begin() + pos);
}

const TIntWrapper& TGridTableList::Entry(std::int32_t pos) const
{
    checkPosition(pos, Count());
    return entries_[at(pos)];
}

std::int32_t TGridTableList::GetIndex(std::int32_t pos) const
{
    const TIntWrapper& entry = Entry(pos);
    return entry.IsIdentifier ? TGridTable::RegistryIndexOfIdentifier(entry.Value) : entry.Value;
}

TGridTable* TGridTableList::GetTable(std::int32_t pos) const { return TGridTable::RegistryTable(GetIndex(pos)); }

// Entries added by growing hold index -1, marked as an index and not an identifier.
void TGridTableList::Resize(std::int32_t count) { entries_.resize(at(std::max(0, count)), TIntWrapper{-1, false}); }

// ================================================================ TTableColumn

TTableColumn::TTableColumn(TGridTable& table) : TColumn(table) {}

TTableColumn::~TTableColumn()
{
    ReleaseControls();
    rowObjects_.clear();
}

std::int32_t TTableColumn::index() const { return Table().IndexOfColumn(*this); }

// The item comes from the first column when that column is an enum column with this row, and is 1
// otherwise. When TableIds yields a template for item - 1, the row gets a copy of it numbered row
// + 1. Otherwise OnInitRow builds the row's data and OnSetRow is told its row; with no handler the
// row stays empty. Buttons showing the row then refresh their captions.
void TTableColumn::InitRow(TGridTable& table, std::int32_t row)
{
    std::int32_t item = 1;
    if (table.ColumnCount() > 0)
        if (const auto* first = dynamic_cast<const TEnumColumn*>(&table.GetColumn(0)))
            if (row < first->CellCount())
                item = first->GetAsInteger(row);

    if (TGridTable* tmpl = TableIds.GetTable(item - 1)) {
        rowObjects_.at(at(row)) = TGridTable::CreateCopy(&table, row + 1, *tmpl);
    } else if (table.OnInitRow) {
        std::unique_ptr<TRowObject> data;  // freed here when a handler fails
        table.OnInitRow(table, index(), row, item, data);
        if (table.OnSetRow)
            table.OnSetRow(table, index(), data.get(), row);
        rowObjects_.at(at(row)) = std::move(data);
    } else {
        rowObjects_.at(at(row)).reset();
    }
    updateButtonCaptions(row);
}

// Rows outside the objects get no object. Example: row 0 holding a sub-table captioned Sand gives
// "1: Sand".
std::string TTableColumn::ButtonCaption(std::int32_t row) const
{
    std::string text;
    TRowObject* object = row >= 0 && at(row) < rowObjects_.size() ? rowObjects_[at(row)].get() : nullptr;
    if (const auto* sub = dynamic_cast<const TGridTable*>(object)) {
        text = sub->Caption();
    } else if (Table().OnGetButtonCaption) {
        Table().OnGetButtonCaption(Table(), index(), row, object, text);
    }
    return std::to_string(row + 1) + ": " + text;
}

void TTableColumn::updateButtonCaptions(std::int32_t row)
{
    for (const auto& button : buttons_)
        if (button->Tag() == row)
            button->SetCaption(ButtonCaption(row));
}

// Row objects are inserted and initialised one at a time. If one fails, every row this call has
// added is removed before the rethrow, so the objects keep their old count and the base cells are
// never added. Rows behind the block are then renumbered, since their positions moved by count.
void TTableColumn::InsertRows(TGridTable& table, std::int32_t index, std::int32_t count)
{
    for (std::int32_t k = 0; k < count; ++k) {
        rowObjects_.insert(rowObjects_.begin() + index + k, nullptr);
        try {
            InitRow(table, index + k);
        } catch (...) {
            // Keep the row objects parallel to the cells.
            rowObjects_.erase(rowObjects_.begin() + index, rowObjects_.begin() + index + k + 1);
            throw;
        }
    }
    renumberFrom(index + count);
    TColumn::InsertRows(table, index, count);
}

// The base removes its part first; the rows from the deleted one on are then renumbered.
void TTableColumn::DeleteRow(std::int32_t row)
{
    TColumn::DeleteRow(row);
    rowObjects_.erase(rowObjects_.begin() + row);
    renumberFrom(row);
}

// Sub-tables get 1-based row numbers; other objects are reported through OnSetRow with the 0-based
// row.
void TTableColumn::renumberFrom(std::int32_t row)
{
    for (std::size_t r = at(std::max(0, row)); r < rowObjects_.size(); ++r) {
        TRowObject* object = rowObjects_[r].get();
        if (auto* sub = dynamic_cast<TGridTable*>(object))
            sub->SetRowNumber(static_cast<std::int32_t>(r) + 1);
        else if (object != nullptr && Table().OnSetRow)
            Table().OnSetRow(Table(), index(), object, static_cast<std::int32_t>(r));
    }
}

// Returns null for an empty row and throws EInvalidCast when the row holds an object that is not a
// table.
TGridTable* TTableColumn::GetAsTable(std::int32_t row) const
{
    TRowObject* object = rowObjects_.at(at(row)).get();
    if (object == nullptr)
        return nullptr;
    auto* sub = dynamic_cast<TGridTable*>(object);
    if (sub == nullptr)
        throw EInvalidCast(std::string(kDataOfWrongType));
    return sub;
}

TRowObject* TTableColumn::GetAsObject(std::int32_t row) const { return rowObjects_.at(at(row)).get(); }

// A table column has no text value; setting one below does nothing.
std::string TTableColumn::GetAsString(std::int32_t) const { return {}; }

void TTableColumn::SetAsString(std::int32_t, const std::string&) {}

// Sub-tables report their own flag and other objects report through OnGetChanged; the scan stops
// at the first changed row.
bool TTableColumn::GetChanged() const
{
    for (std::size_t r = 0; r < rowObjects_.size(); ++r) {
        TRowObject* object = rowObjects_[r].get();
        bool changed = false;
        if (const auto* sub = dynamic_cast<const TGridTable*>(object))
            changed = sub->GetChanged();
        else if (object != nullptr && Table().OnGetChanged)
            Table().OnGetChanged(Table(), index(), static_cast<std::int32_t>(r), object, changed);
        if (changed)
            return true;
    }
    return false;
}

// Same dispatch as in GetChanged: sub-tables directly, other objects through the table's handler
// when one is set; the next two methods follow it too.
void TTableColumn::ResetChanged()
{
    for (std::size_t r = 0; r < rowObjects_.size(); ++r) {
        TRowObject* object = rowObjects_[r].get();
        if (auto* sub = dynamic_cast<TGridTable*>(object))
            sub->ResetChanged();
        else if (object != nullptr && Table().OnResetChanged)
            Table().OnResetChanged(Table(), index(), static_cast<std::int32_t>(r), object);
    }
}

void TTableColumn::HideEditors()
{
    for (std::size_t r = 0; r < rowObjects_.size(); ++r) {
        TRowObject* object = rowObjects_[r].get();
        if (auto* sub = dynamic_cast<TGridTable*>(object))
            sub->HideEditor();
        else if (object != nullptr && Table().OnHide)
            Table().OnHide(Table(), index(), static_cast<std::int32_t>(r), object);
    }
}

void TTableColumn::SetUnits(std::int32_t units)
{
    for (std::size_t r = 0; r < rowObjects_.size(); ++r) {
        TRowObject* object = rowObjects_[r].get();
        if (auto* sub = dynamic_cast<TGridTable*>(object))
            sub->SetUnits(units);
        else if (object != nullptr && Table().OnSetUnits)
            Table().OnSetUnits(Table(), index(), static_cast<std::int32_t>(r), object, units);
    }
}

std::int32_t TTableColumn::MinWidth(const TTextMeasure& canvas) const
{
    // Two inches at the canvas resolution.
    return std::max(TColumn::MinWidth(canvas), 2 * canvas.PixelsPerInch());
}

// After the marker, one identifier per template, with -1 where a position resolves to no table;
// ReadData adds each back as an identifier.
void TTableColumn::WriteData(TColWriter& writer) const
{
    TColumn::WriteData(writer);
    writer.WriteString(kFlexColumnTag);
    writer.WriteListBegin();
    for (std::int32_t pos = 0; pos < TableIds.Count(); ++pos) {
        const TGridTable* tmpl = TableIds.GetTable(pos);
        writer.WriteInteger(tmpl != nullptr ? tmpl->Identifier() : -1);
    }
    writer.WriteListEnd();
}

void TTableColumn::ReadData(TColReader& reader)
{
    TColumn::ReadData(reader);
    // The text read here is the marker in the newer layout; in the earlier one it is read and
    // discarded.
    if (reader.ReadString() == kFlexColumnTag) {
        reader.ReadListBegin();
        while (!reader.EndOfList())
            TableIds.AddIdentifier(reader.ReadInteger());
        reader.ReadListEnd();
        return;
    }
    // The earlier layout: one table index for the whole column.
    const std::int32_t index = reader.ReadInteger();
    const TGridTable& table = Table();
    const auto* first = table.ColumnCount() > 0 ? dynamic_cast<const TEnumColumn*>(&table.GetColumn(0)) : nullptr;
    if (first == nullptr) {
        TableIds.AddIndex(index);
        return;
    }
    for (std::size_t k = 1; k <= first->Items().size(); ++k) {
        if (table.HardwiredButton())
            TableIds.AddIndex(index);
        else
            TableIds.AddIdentifier(static_cast<std::int32_t>(k));
    }
}

// Each entry is resolved to a registry index at the time of copying; row objects are not copied.
std::unique_ptr<TColumn> TTableColumn::Clone(TGridTable& table) const
{
    auto copy = std::make_unique<TTableColumn>(table);
    CopyCommonTo(*copy);
    for (std::int32_t pos = 0; pos < TableIds.Count(); ++pos)
        copy->TableIds.AddIndex(TableIds.GetIndex(pos));
    return copy;
}

void TTableColumn::AllocateControls(TControlParent* parent, std::int32_t topRow, std::int32_t count)
{
    if (buttonParent_ != nullptr && buttonParent_ != parent)
        throw EGridTableError("Attempt to change parent with controls already allocated");
    if (parent == nullptr)
        throw EGridTableError("null parent");
    const std::int32_t rows = Table().RowCount();
    // topRow to topRow + count - 1 must lie within the table's rows. Writing the test as topRow >
    // rows - count avoids overflow: 10 rows, topRow 8 and count 3 gives 8 > 7, which throws.
    if (topRow < 0 || topRow >= rows)
        throw EGridTableError("ATopRow " + std::to_string(topRow));
    if (count <= 0 || topRow > rows - count)
        throw EGridTableError("ACount " + std::to_string(count));
    buttonParent_ = parent;
    while (buttons_.size() > at(count))
        buttons_.pop_back();
    while (buttons_.size() < at(count)) {
        std::unique_ptr<TButtonControl> button = parent->CreateButton();
        TButtonControl* raw = button.get();
        button->OnClick = [this, raw] { ButtonClick(*raw); };
        buttons_.push_back(std::move(button));
    }
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        const std::int32_t row = topRow + static_cast<std::int32_t>(i);
        buttons_[i]->SetCaption(ButtonCaption(row));
        buttons_[i]->SetTag(row);
        buttons_[i]->BringToFront();
    }
}

void TTableColumn::ReleaseControls()
{
    buttons_.clear();
    buttonParent_ = nullptr;
}

TGridControl* TTableColumn::GetControl(std::int32_t i) const { return buttons_.at(at(i)).get(); }

void TTableColumn::ButtonClick(TButtonControl& button)
{
    // A tag outside the rows is ignored. A sub-table is shown modally or not as the table decides;
    // other objects go to OnButtonClick.
    const std::int32_t row = button.Tag();
    if (row < 0 || at(row) >= rowObjects_.size())
        return;
    TRowObject* object = rowObjects_[at(row)].get();
    if (auto* sub = dynamic_cast<TGridTable*>(object)) {
        if (Table().EditorIsModal())
            sub->ShowModal();
        else
            sub->Show();
    } else if (Table().OnButtonClick) {
        Table().OnButtonClick(Table(), index(), row, object);
    }
}

// ================================================================ registry

namespace {

// The five standard kinds with type codes 0 to 4; the code stored in a stream picks the class
// whose factory builds the column when it is read.
std::vector<TColumnTypeStorage> standardColumnTypes()
{
    std::vector<TColumnTypeStorage> types;
    auto add = [&types](std::type_index cls, std::int32_t code, TColumnFactory create) {
        types.push_back(TColumnTypeStorage{cls, code, std::move(create)});
    };
    add(typeid(TEnumColumn), 0, [](TGridTable& t) { return std::make_unique<TEnumColumn>(t); });
    add(typeid(TIntColumn), 1, [](TGridTable& t) { return std::make_unique<TIntColumn>(t); });
    add(typeid(TFloatColumn), 2, [](TGridTable& t) { return std::make_unique<TFloatColumn>(t); });
    add(typeid(TTableColumn), 3, [](TGridTable& t) { return std::make_unique<TTableColumn>(t); });
    add(typeid(TStringColumn), 4, [](TGridTable& t) { return std::make_unique<TStringColumn>(t); });
    return types;
}

std::vector<TColumnTypeStorage>& columnTypes()
{
    // Built on first use, so a registration made from another static initialiser finds the list
    // already filled.
    static std::vector<TColumnTypeStorage> types = standardColumnTypes();
    return types;
}

}  // namespace

void RegisterColumnType(std::type_index columnClass, std::int32_t typeCode, TColumnFactory create)
{
    // Appends with no duplicate check; the lookups below return the first match, so an earlier
    // entry wins.
    columnTypes().push_back(TColumnTypeStorage{columnClass, typeCode, std::move(create)});
}

void UnregisterColumnType(std::type_index columnClass)
{
    auto& types = columnTypes();
    // Removes every entry for the class.
    types.erase(std::remove_if(types.begin(), types.end(),
                               [&](const TColumnTypeStorage& t) { return t.ColumnClass == columnClass; }),
                types.end());
}

std::int32_t ColumnTypeCode(const TColumn& column)
{
    // Matches the exact dynamic type, so an unregistered subclass gets -1.
    const std::type_index cls(typeid(column));
    for (const auto& type : columnTypes())
        if (type.ColumnClass == cls)
            return type.TypeCode;
    return -1;
}

const TColumnTypeStorage* ColumnTypeOfCode(std::int32_t typeCode)
{
    for (const auto& type : columnTypes())
        if (type.TypeCode == typeCode)
            return &type;
    return nullptr;
}

void RegisterStandardColumnTypes()
{
    auto& types = columnTypes();
    // Adds back only the standard classes that are missing; the entries already present stay as
    // they are.
    for (auto& type : standardColumnTypes()) {
        const bool present = std::any_of(types.begin(), types.end(), [&](const TColumnTypeStorage& t) {
            return t.ColumnClass == type.ColumnClass;
        });
        if (!present)
            types.push_back(std::move(type));
    }
}

void UnregisterStandardColumnTypes()
{
    for (const auto& type : standardColumnTypes())
        UnregisterColumnType(type.ColumnClass);
    // Throws when any type other than the standard ones is still registered.
    if (!columnTypes().empty())
        throw EGridTableError("Column Type list not empty");
}

}  // namespace dravik
