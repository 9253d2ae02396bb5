/*
 * Implements editable tables built from typed columns, each column holding one TData cell per row.
 * TData finds its row by searching its column and forwards typed reads and writes to that column;
 * the base column throws EInvalidCast or returns empty defaults for types it does not hold.
 * TGridTable keeps its columns at rowCount_ cells, adds and removes rows in groups of rowGroup_,
 * and passes column hooks on to an attached editor. It reads and writes its columns as a type code
 * followed by each column's data. Every live table sits in a process-wide registry in creation
 * order, and SetIdentifier keeps identifiers distinct; all tables share one editor factory.
 */
#include "components/grid_table.h"

#include "components/col_stream.h"
#include "components/column_types.h"
#include "units/evaluator.h"
#include "units/unit_strings.h"

#include <algorithm>
#include <utility>

namespace dravik {
namespace {

// The live tables in creation order, and the counter of first identifiers.
std::vector<TGridTable*>& registry()
{
    // A function-local static is built on first use, so a table created during static
    // initialisation still finds the registry.
    static std::vector<TGridTable*> tables;
    return tables;
}

std::int32_t& identifierCounter()
{
    // Each new table takes the current value and advances it, so first identifiers follow creation
    // order from 0.
    static std::int32_t counter = 0;
    return counter;
}

TEditorFactory& editorFactory()
{
    static TEditorFactory factory;
    return factory;
}

// A negative index becomes a huge value, which vector::at in GetHeader rejects with
// std::out_of_range.
std::size_t at(std::int32_t i) { return static_cast<std::size_t>(i); }

}  // namespace

// ---------------------------------------------------------------- TData

std::int32_t TData::Row() const { return column_->IndexOfCell(*this); }
// Each accessor first finds the row by a linear search of the column; a cell that is not in its
// column passes row -1.
TGridTable* TData::GetAsTable() const { return column_->GetAsTable(Row()); }
long double TData::GetAsFloat() const { return column_->GetAsFloat(Row()); }
void TData::SetAsFloat(long double value) { column_->SetAsFloat(Row(), value); }
std::int32_t TData::GetAsInteger() const { return column_->GetAsInteger(Row()); }
void TData::SetAsInteger(std::int32_t value) { column_->SetAsInteger(Row(), value); }
std::string TData::GetAsString() const { return column_->GetAsString(Row()); }
void TData::SetAsString(const std::string& text) { column_->SetAsString(Row(), text); }

// ---------------------------------------------------------------- TColumn

TColumn::TColumn(TGridTable& table) : table_(&table) {}

TColumn::~TColumn() = default;

std::int32_t TColumn::IndexOfCell(const TData& cell) const
{
    for (std::size_t i = 0; i < cells_.size(); ++i)
        if (cells_[i].get() == &cell)
            return static_cast<std::int32_t>(i);
    return -1;
}

void TColumn::InsertRows(TGridTable&, std::int32_t index, std::int32_t count)
{
    // The cells are inserted one by one at index+k, so the count new cells land in order from
    // index; index must lie within 0..CellCount().
    for (std::int32_t k = 0; k < count; ++k)
        cells_.insert(cells_.begin() + index + k, std::make_unique<TData>(*this));
}

void TColumn::DeleteRow(std::int32_t row) { cells_.erase(cells_.begin() + row); }

std::int32_t TColumn::HeaderCount() const { return static_cast<std::int32_t>(Headers().size()); }

std::string TColumn::GetHeader(std::int32_t i) const { return Headers().at(at(i)); }

// The base column holds no typed data: table, number and object access throw EInvalidCast, while
// string reads give empty text and string writes are ignored.
TGridTable* TColumn::GetAsTable(std::int32_t) const { throw EInvalidCast(std::string(kDataOfWrongType)); }
long double TColumn::GetAsFloat(std::int32_t) const { throw EInvalidCast(std::string(kDataOfWrongType)); }
void TColumn::SetAsFloat(std::int32_t, long double) { throw EInvalidCast(std::string(kDataOfWrongType)); }
std::int32_t TColumn::GetAsInteger(std::int32_t) const { throw EInvalidCast(std::string(kDataOfWrongType)); }
void TColumn::SetAsInteger(std::int32_t, std::int32_t) { throw EInvalidCast(std::string(kDataOfWrongType)); }
TRowObject* TColumn::GetAsObject(std::int32_t) const { throw EInvalidCast(std::string(kDataOfWrongType)); }
std::string TColumn::GetAsString(std::int32_t) const { return {}; }
void TColumn::SetAsString(std::int32_t, const std::string&) {}
bool TColumn::GetChanged() const { return false; }
bool TColumn::ControlsAllocated() const { return false; }
TGridControl* TColumn::GetControl(std::int32_t) const { return nullptr; }

// Without the hook that a table installs, rows come in groups of 1.
std::int32_t TColumn::RowGroupSize() const { return RowGroupSizeHook ? RowGroupSizeHook(*this) : 1; }

void TColumn::HideEditors() {}
void TColumn::ResetChanged() {}

std::int32_t TColumn::MinWidth(const TTextMeasure& canvas) const
{
    std::int32_t widest = 0;
    for (std::int32_t i = 0; i < HeaderCount(); ++i)
        widest = std::max(widest, canvas.TextWidth(GetHeader(i) + "  "));
    return widest;
}

void TColumn::SetUnits(std::int32_t) {}

void TColumn::WriteData(TColWriter& writer) const
{
    // The layout is a list of header strings, then Visible, then SharedInGroup; ReadData must read
    // in the same order.
    writer.WriteListBegin();
    for (const std::string& line : Headers())
        writer.WriteString(line);
    writer.WriteListEnd();
    writer.WriteBoolean(Visible);
    writer.WriteBoolean(SharedInGroup);
}

void TColumn::ReadData(TColReader& reader)
{
    reader.ReadListBegin();
    while (!reader.EndOfList())
        headers_.push_back(reader.ReadString());
    reader.ReadListEnd();
    Visible = reader.ReadBoolean();
    SharedInGroup = reader.ReadBoolean();
}

bool TColumn::UsesControls() const { return false; }

std::unique_ptr<TColumn> TColumn::Clone(TGridTable& table) const
{
    auto copy = std::make_unique<TColumn>(table);
    // Only Visible and the headers are copied; the clone has no cells and gets its rows from the
    // table it is added to.
    CopyCommonTo(*copy);
    return copy;
}

void TColumn::AllocateControls(TControlParent*, std::int32_t, std::int32_t) {}
void TColumn::ReleaseControls() {}

void TColumn::CopyCommonTo(TColumn& target) const
{
    target.Visible = Visible;
    target.Headers() = Headers();
}

// With SharedInGroup set, a group of 3 and row 7, the rows are 6, 7 and 8, cut off at CellCount();
// without it, only the row itself.
std::vector<std::int32_t> TColumn::RowsWrittenTogether(std::int32_t row) const
{
    if (!SharedInGroup)
        return {row};
    // A group size below 1 counts as 1, which keeps the division defined.
    const std::int32_t group = std::max(1, RowGroupSize());
    const std::int32_t start = group * (row / group);
    std::vector<std::int32_t> rows;
    for (std::int32_t r = start; r < start + group && r < CellCount(); ++r)
        rows.push_back(r);
    return rows;
}

void TColumn::NotifyValueChanged(std::int32_t row)
{
    if (ValueChanged)
        ValueChanged(*this, row);
}

void TColumn::NotifyCellEntered(std::int32_t row)
{
    if (CellEntered)
        CellEntered(*this, row);
}

// ---------------------------------------------------------------- TGridTable

TGridTable::TGridTable(TGridTable* ownerTable)
    : owner_(ownerTable), identifier_(identifierCounter()++), units_(ownerTable ? ownerTable->Units() : 1)
{
    // A child table takes its owner's unit system and a top-level table starts at 1; the registry
    // entry lasts until the destructor removes it.
    registry().push_back(this);
}

TGridTable::~TGridTable()
{
    // editor_ is cleared before TableDestroyed, so the editor can no longer reach this table
    // through it while the editor is being released.
    if (editor_ != nullptr) {
        TTableEditor* editor = editor_;
        editor_ = nullptr;
        editor->TableDestroyed();
    }
    // Rows are cleared while the columns still exist, then the columns are freed.
    SetRowCount(0);
    columns_.clear();
    auto& tables = registry();
    tables.erase(std::remove(tables.begin(), tables.end(), this), tables.end());
}

std::unique_ptr<TGridTable> TGridTable::CreateCopy(TGridTable* owner, std::int32_t rowNumber, const TGridTable& tmpl)
{
    auto copy = std::make_unique<TGridTable>(owner);
    copy->caption_ = tmpl.caption_;
    copy->comments_ = tmpl.comments_;
    copy->topLeft_ = tmpl.topLeft_;
    copy->helpPicture_ = tmpl.helpPicture_;
    copy->OnCheckEntry = tmpl.OnCheckEntry;
    // Rows are set to zero before columns are cloned, so AddColumn gives each clone no cells; the
    // minimum rows are added only once every column is present.
    copy->SetRowCount(0);
    copy->minRows_ = tmpl.minRows_;
    copy->maxRows_ = tmpl.maxRows_;
    for (const auto& column : tmpl.columns_)
        copy->AddColumn(column->Clone(*copy));
    copy->SetRowNumber(rowNumber);
    copy->SetRowCount(copy->minRows_);
    copy->NotifyDataChanged();
    return copy;
}

// Checks run only while an editor is open and a checker is set; a refusal throws EAssignError with
// the checker's message, and a warning waits for TakeEntryWarning.
void TGridTable::CheckTypedEntry(const TColumn& column, long double value)
{
    if (!HasEditor() || !OnCheckEntry)
        return;
    TEntryVerdict verdict = OnCheckEntry(*this, IndexOfColumn(column), value);
    if (verdict.Refused())
        throw EAssignError(verdict.message);
    if (verdict.Warned())
        entryWarning_ = std::move(verdict.message);
}

// The pending warning is returned and cleared, so each one is handed out once.
std::string TGridTable::TakeEntryWarning() { return std::exchange(entryWarning_, std::string()); }

void TGridTable::SetIdentifier(std::int32_t value)
{
    if (value < 0)
        return;
    // A table already holding the value takes this table's old identifier. With A=2 and B=5,
    // A.SetIdentifier(5) leaves A=5 and B=2.
    for (TGridTable* other : registry())
        if (other != this && other->identifier_ == value)
            other->identifier_ = identifier_;
    identifier_ = value;
}

void TGridTable::SetMinRows(std::int32_t value)
{
    // Zero or negative values throw EGridTableError, except while loading, when they become 1.
    if (value <= 0) {
        if (!loading_)
            throw EGridTableError("Value must be greater than 0");
        value = 1;
    }
    minRows_ = value;
}

void TGridTable::SetHelpPicture(const std::string& picture)
{
    if (picture == helpPicture_)
        return;
    helpPicture_ = picture;
    if (editor_ != nullptr)
        editor_->HelpPictureChanged();
}

// ---- columns

std::int32_t TGridTable::IndexOfColumn(const TColumn& column) const
{
    for (std::size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i].get() == &column)
            return static_cast<std::int32_t>(i);
    return -1;
}

std::int32_t TGridTable::VisibleColumnCount() const
{
    return static_cast<std::int32_t>(
        std::count_if(columns_.begin(), columns_.end(), [](const auto& c) { return c->Visible; }));
}

// Only visible columns are counted: with visibility true, false, true, index 1 is the third
// column. A negative or too-large index throws EListError.
TColumn& TGridTable::GetVisibleColumn(std::int32_t i) const
{
    std::int32_t seen = 0;
    if (i >= 0)
        for (const auto& column : columns_)
            if (column->Visible && seen++ == i)
                return *column;
    throw EListError("Index out of bounds");
}

std::int32_t TGridTable::VisibleIndexOf(const TColumn& column) const
{
    std::int32_t visibleIndex = 0;
    for (const auto& c : columns_) {
        // A hidden column gives -1, as does a column that is not in the table.
        if (c.get() == &column)
            return c->Visible ? visibleIndex : -1;
        if (c->Visible)
            ++visibleIndex;
    }
    return -1;
}

std::int32_t TGridTable::HeaderRowCount() const
{
    std::int32_t rows = 0;
    // The header row count is the largest header count among visible columns; hidden columns add
    // no rows.
    for (const auto& column : columns_)
        if (column->Visible)
            rows = std::max(rows, column->HeaderCount());
    return rows;
}

void TGridTable::attachHooks(TColumn& column)
{
    // Every added column gets these three hooks, which route its notifications to this table and
    // take its group size from rowGroup_.
    column.ValueChanged = [this](TColumn& c, std::int32_t row) { ColumnValueChanged(c, row); };
    column.CellEntered = [this](TColumn& c, std::int32_t row) { ColumnCellEntered(c, row); };
    column.RowGroupSizeHook = [this](const TColumn&) { return rowGroup_; };
}

TColumn& TGridTable::AddColumn(std::unique_ptr<TColumn> column)
{
    TColumn& added = *column;
    attachHooks(added);
    // Appended before it takes its rows, so that a column that looks at its
    // neighbours (depth pairs, flex rows) finds its own place in the table.
    columns_.push_back(std::move(column));
    try {
        // Rows are added at the end, one group per step, until the column reaches rowCount_.
        while (added.CellCount() < rowCount_)
            added.InsertRows(*this, added.CellCount(), rowGroup_);
        if (editor_ != nullptr)
            added.AllocateControls(controlParent_, editor_->FirstDataRowShown(), editor_->DataRowsShown());
    } catch (...) {
        // On any failure the column is removed and freed, and the exception propagates.
        columns_.pop_back();
        throw;
    }
    return added;
}

// ---- rows

void TGridTable::SetRowCount(std::int32_t n)
{
    // A negative count becomes 0; unlike the group operations, this sends no change notification.
    rowCount_ = std::max(0, n);
    for (const auto& column : columns_) {
        while (column->CellCount() > rowCount_)
            column->DeleteRow(column->CellCount() - 1);
        while (column->CellCount() < rowCount_)
            column->InsertRows(*this, column->CellCount(), rowGroup_);
    }
}

void TGridTable::AddRowGroup()
{
    rowCount_ += rowGroup_;
    for (const auto& column : columns_)
        column->InsertRows(*this, column->CellCount(), rowGroup_);
    NotifyDataChanged();
}

void TGridTable::InsertRowGroup(std::int32_t row)
{
    // Rows outside the table are the caller's error; they are kept from
    // reaching past the ends of the column lists.
    const std::int32_t start = std::clamp(rowGroup_ * (row / rowGroup_), 0, rowCount_);
    rowCount_ += rowGroup_;
    for (const auto& column : columns_)
        column->InsertRows(*this, std::min(start, column->CellCount()), rowGroup_);
    NotifyDataChanged();
}

void TGridTable::DeleteRowGroup(std::int32_t row)
{
    const std::int32_t group = rowGroup_;
    const std::int32_t start = group * (row / group);
    // A negative row or a row past the end deletes nothing, but the change is still notified.
    if (row >= 0 && start < rowCount_) {
        // The last group may be short: with rowCount_ 5 and groups of 2, deleting row 4 removes
        // one row.
        const std::int32_t removed = std::min(group, rowCount_ - start);
        rowCount_ -= removed;
        for (const auto& column : columns_)
            for (std::int32_t k = 0; k < removed && start < column->CellCount(); ++k)
                column->DeleteRow(start);
    }
    NotifyDataChanged();
}

// ---- units

void TGridTable::SetUnits(std::int32_t requested)
{
    const std::int32_t units = ClampUnitSystem(requested);
    // A request that clamps to the current system returns at once, without touching columns or
    // notifying.
    if (units == units_)
        return;
    for (const auto& column : columns_)
        column->SetUnits(units);  // converts from units_, still the old system
    units_ = units;
    NotifyDataChanged();
}

// ---- changed state

bool TGridTable::GetChanged() const
{
    // The table counts as changed when its own flag or any column's flag is set.
    return changed_ || std::any_of(columns_.begin(), columns_.end(), [](const auto& c) { return c->GetChanged(); });
}

void TGridTable::SetChanged(bool changed)
{
    // Setting true raises only the table's flag; setting false clears the table and every column.
    if (changed)
        changed_ = true;
    else
        ResetChanged();
}

void TGridTable::ResetChanged()
{
    changed_ = false;
    for (const auto& column : columns_)
        column->ResetChanged();
}

// ---- numbering

void TGridTable::SetRowNumber(std::int32_t n)
{
    rowNumber_ = n;
    if (editor_ != nullptr)
        editor_->SetTitle(EditorTitle());
}

std::string TGridTable::PathText() const
{
    // With an owner numbered 2 and this table numbered 3, the path is " 2 3"; a row number of 0
    // adds nothing.
    std::string path = owner_ != nullptr ? owner_->PathText() : std::string();
    if (rowNumber_ != 0) {
        path += ' ';
        path += std::to_string(rowNumber_);
    }
    return path;
}

// With caption "Layers" and path " 2", the title is "Layers  2", with two spaces, because the path
// begins with one.
std::string TGridTable::EditorTitle() const { return caption_ + " " + PathText(); }

// ---- the editor window

void TGridTable::SetEditorFactory(TEditorFactory factory) { editorFactory() = std::move(factory); }

void TGridTable::Show()
{
    // A table with no visible column is not shown; with no factory, or a factory that returns
    // null, nothing happens.
    if (VisibleColumnCount() == 0)
        return;
    if (editor_ == nullptr) {
        if (!editorFactory())
            return;
        // The second argument tells the factory whether the window is modal; an existing editor is
        // reused however it was first made.
        editor_ = editorFactory()(*this, false);
        if (editor_ == nullptr)
            return;
    }
    editor_->ShowModeless();
}

void TGridTable::ShowModal()
{
    if (VisibleColumnCount() == 0)
        return;
    if (editor_ == nullptr) {
        if (!editorFactory())
            return;
        editor_ = editorFactory()(*this, true);
        if (editor_ == nullptr)
            return;
    }
    editor_->ShowModal();
}

void TGridTable::CloseEditor()
{
    if (editor_ == nullptr)
        return;
    TTableEditor* editor = editor_;
    // Close may detach the editor itself; editor_ is checked again afterwards so that DetachEditor
    // runs only once.
    editor->Close();
    if (editor_ == editor)  // the window did not detach itself
        DetachEditor();
}

void TGridTable::HideEditor()
{
    CloseEditor();
    for (const auto& column : columns_)
        column->HideEditors();
}

bool TGridTable::EditorIsModal() const { return editor_ != nullptr && editor_->IsModal(); }

// Only the parent and the hooks are stored here; editor_ itself is set by Show or ShowModal from
// the factory's result.
void TGridTable::AttachEditor(TControlParent* controlParent, std::function<void()> dataChanged,
                              std::function<void(std::int32_t, std::int32_t)> cellChanged)
{
    controlParent_ = controlParent;
    dataChangedHook_ = std::move(dataChanged);
    cellChangedHook_ = std::move(cellChanged);
}

void TGridTable::DetachEditor()
{
    // Only columns that use controls release them; the hooks are then dropped, so later changes
    // notify nothing.
    for (const auto& column : columns_)
        if (column->UsesControls())
            column->ReleaseControls();
    controlParent_ = nullptr;
    dataChangedHook_ = nullptr;
    cellChangedHook_ = nullptr;
    editor_ = nullptr;
}

// ---- Col

void TGridTable::ReadCol(TColReader& reader)
{
    std::int32_t count = 0;
    try {
        // The layout is a column count, then for each column a type code and that column's own
        // data, as WriteCol writes them.
        count = reader.ReadInteger();
    } catch (const std::exception&) {
        throw EGridTableError("Error reading column count");
    }
    for (std::int32_t i = 0; i < count; ++i) {
        try {
            const std::int32_t code = reader.ReadInteger();
            const TColumnTypeStorage* type = ColumnTypeOfCode(code);
            // An unknown type code stops reading with EGridTableError; columns read before it stay
            // in the table.
            if (type == nullptr)
                throw EGridTableError("Error Column Class not defined");
            std::unique_ptr<TColumn> column = type->Create(*this);
            column->ReadData(reader);
            AddColumn(std::move(column));  // a failed column is freed here
        } catch (const std::exception& e) {
            // Any failure is rethrown as EGridTableError with the zero-based column index and the
            // original message.
            throw EGridTableError("Error occured when creating column " + std::to_string(i) + ": " + e.what());
        }
        // After each column, every flex column gets one identifier slot per item of a leading enum
        // column, so the slot counts match as soon as both exist.
        SynchroniseFlexIdentifiers();
    }
    NotifyDataChanged();
}

void TGridTable::WriteCol(TColWriter& writer) const
{
    writer.WriteInteger(ColumnCount());
    for (const auto& column : columns_) {
        writer.WriteInteger(ColumnTypeCode(*column));
        column->WriteData(writer);
    }
}

// ---- hooks

void TGridTable::ColumnValueChanged(TColumn& column, std::int32_t row)
{
    // Only an edit in the first column, when that column is an enum column, sets up row objects;
    // the first table column found re-initialises that row if it has the row.
    if (!columns_.empty() && columns_.front().get() == &column && dynamic_cast<TEnumColumn*>(&column) != nullptr) {
        // A new item in the first column brings the row object of that item.
        for (const auto& c : columns_) {
            if (auto* flex = dynamic_cast<TTableColumn*>(c.get())) {
                if (row < flex->CellCount())
                    flex->InitRow(*this, row);
                break;
            }
        }
    }
    // The hook receives the column's index among all columns, hidden ones included.
    if (cellChangedHook_)
        cellChangedHook_(IndexOfColumn(column), row);
}

std::string PlainCaption(std::string_view caption)
{
    std::string name;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        char c = caption[i];
        // A single & is dropped, and && gives one &.
        if (c == '&') {
            if (i + 1 < caption.size() && caption[i + 1] == '&')
                ++i;
            else
                continue;
        }
        const bool blank = c == ' ' || c == '\r' || c == '\n' || c == '\t';
        // Runs of blanks become one space and leading blanks are dropped: "&Soil\r\n depth:" gives
        // "Soil depth".
        if (blank && (name.empty() || name.back() == ' '))
            continue;
        name += blank ? ' ' : c;
    }
    while (!name.empty() && (name.back() == ' ' || name.back() == ',' || name.back() == ':'))
        name.pop_back();
    return name;
}

std::string ColumnTitle(const TColumn& column)
{
    std::string lines;
    // Header lines are joined with spaces before cleaning, so separate header lines read as one
    // caption.
    for (const std::string& line : column.Headers())
        lines += line + ' ';
    return PlainCaption(lines);
}

void TGridTable::ReportUserEdit(const std::string& stepName)
{
    TGridTable* top = this;
    // The edit is reported to the outermost table, found through the owner_ links; only that
    // table's OnUserEdit is called.
    while (top->owner_ != nullptr)
        top = top->owner_;
    if (top->OnUserEdit)
        top->OnUserEdit(*top, stepName);
}

void TGridTable::ColumnCellEntered(TColumn& column, std::int32_t row)
{
    if (editor_ != nullptr)
        editor_->SelectGridCell(VisibleIndexOf(column) + 1, row + HeaderRowCount());
}

void TGridTable::SynchroniseFlexIdentifiers()
{
    std::int32_t items = 1;
    // Without a leading enum column, each flex column keeps one identifier slot.
    if (!columns_.empty())
        if (const auto* first = dynamic_cast<const TEnumColumn*>(columns_.front().get()))
            items = static_cast<std::int32_t>(first->Items().size());
    for (const auto& column : columns_)
        if (auto* flex = dynamic_cast<TTableColumn*>(column.get()))
            flex->TableIds.Resize(items);
}

void TGridTable::NotifyDataChanged()
{
    if (dataChangedHook_)
        dataChangedHook_();
}

// ---- registry

std::int32_t TGridTable::RegistryCount() { return static_cast<std::int32_t>(registry().size()); }

TGridTable* TGridTable::RegistryTable(std::int32_t index)
{
    // An out-of-range index gives null instead of throwing.
    if (index < 0 || index >= RegistryCount())
        return nullptr;
    return registry()[at(index)];
}

std::int32_t TGridTable::RegistryIndexOf(const TGridTable* table)
{
    const auto& tables = registry();
    const auto it = std::find(tables.begin(), tables.end(), table);
    return it == tables.end() ? -1 : static_cast<std::int32_t>(it - tables.begin());
}

std::int32_t TGridTable::RegistryIndexOfIdentifier(std::int32_t identifier)
{
    // A negative identifier never matches; otherwise the first table in creation order with that
    // identifier is returned.
    if (identifier < 0)
        return -1;
    const auto& tables = registry();
    for (std::size_t i = 0; i < tables.size(); ++i)
        if (tables[i]->identifier_ == identifier)
            return static_cast<std::int32_t>(i);
    return -1;
}

}  // namespace dravik
