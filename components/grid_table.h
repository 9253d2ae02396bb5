// TGridTable: a table of typed cells, the container of the soil layers.
//
// A table is an ordered list of columns (enumeration, integer, float, string
// or "flex" columns whose cells are whole sub-tables; see column_types.h) and
// one row count shared by all of them. The shell keeps its soil layers in such
// tables: the layer table `D` (one row per layer: soil type, bottom depth, a
// sub-table with the parameters of that soil type, layer-wide limits) and one
// template table per soil type from which the sub-tables are copied.
//
// Reading and writing values: `GetData(col, row)` gives the cell handle TData,
// whose typed accessors forward to the column. A flex cell's sub-table is
// reached with `GetData(col, row).GetAsTable()` and is accessed the same way.
// Rows and columns are 0-based.
//
// Process-wide state (single-threaded by design, like the windows above it):
//  - the table registry: every live table in creation order, with a counter
//    that gives each new table its first `Identifier`;
//  - the column-type registry (column_types.h);
//  - the editor factory installed by the window layer (SetEditorFactory).
// Flex columns find their template tables by identifier in the registry, the
// first match in creation order winning; a program therefore builds its
// template tables before any copies and keeps one set of them alive at a time.
//
// Window concerns are interfaces here (TTableEditor, TControlParent and the
// in-grid controls, TTextMeasure): the model decides what is shown and when,
// the window layer implements how.
#pragma once

#include "units/entry_check.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace dravik {

class TColReader;
class TColWriter;
class TColumn;
class TGridTable;

// ---- errors -----------------------------------------------------------------

// A general failure of the table and its columns; the message is for the user.
class EGridTableError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A typed access that the column type does not support ("Data of wrong type").
class EInvalidCast : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An index outside a list.
class EListError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr std::string_view kDataOfWrongType = "Data of wrong type";

// ---- interfaces implemented by the window layer -----------------------------

// Text measurement on the grid's canvas, for column widths.
class TTextMeasure {
public:
    virtual ~TTextMeasure() = default;
    virtual std::int32_t TextWidth(std::string_view text) const = 0;
    virtual std::int32_t PixelsPerInch() const = 0;
};

// An in-grid control (drop-down list or push button) placed over a grid cell.
// The control's Tag is the table row it edits. The window positions and shows
// the controls; the column creates, fills and frees them.
class TGridControl {
public:
    virtual ~TGridControl() = default;
    virtual void SetTag(std::int32_t tag) = 0;
    virtual std::int32_t Tag() const = 0;
    virtual void Hide() = 0;
    virtual void Show() = 0;
    virtual void BringToFront() = 0;
    virtual void SetBounds(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) = 0;
};

// A drop-down list without free text (enumeration cells).
class TComboControl : public TGridControl {
public:
    virtual void SetItems(const std::vector<std::string>& items) = 0;
    virtual void SetDropDownCount(std::int32_t count) = 0;
    // Selected item, 0-based; -1 for none.
    virtual void SetItemIndex(std::int32_t index) = 0;
    virtual std::int32_t ItemIndex() const = 0;

    // Installed by the column; the window calls them when the user changes the
    // selection and when the control receives the focus.
    std::function<void()> OnChange;
    std::function<void()> OnEnter;
};

// A push button (flex cells: opens the row's sub-table).
class TButtonControl : public TGridControl {
public:
    virtual void SetCaption(const std::string& caption) = 0;
    virtual std::string Caption() const = 0;

    // Installed by the column; the window calls it when the button is clicked.
    std::function<void()> OnClick;
};

// The window in which columns place their in-grid controls. New controls are
// hidden until the window shows them.
class TControlParent {
public:
    virtual ~TControlParent() = default;
    virtual std::unique_ptr<TComboControl> CreateComboBox() = 0;
    virtual std::unique_ptr<TButtonControl> CreateButton() = 0;
};

// The editor window of one table. It belongs to the window system (it frees
// itself when closed); the table keeps a non-owning pointer while it is open.
// When the window closes it calls TGridTable::DetachEditor().
class TTableEditor {
public:
    virtual ~TTableEditor() = default;
    virtual void ShowModeless() = 0;  // shows the window or brings it to the front
    virtual void ShowModal() = 0;     // runs the window modally; returns after it closed
    virtual void Close() = 0;         // closes the window now (it detaches itself)
    virtual bool IsModal() const = 0;
    virtual std::int32_t FirstDataRowShown() const = 0;
    virtual std::int32_t DataRowsShown() const = 0;
    virtual void SetTitle(const std::string& title) = 0;
    // Moves the grid's selection (grid column 0 is the fixed row-number column).
    virtual void SelectGridCell(std::int32_t gridColumn, std::int32_t gridRow) = 0;
    virtual void HelpPictureChanged() = 0;
    // The table is being destroyed: forget it and close without touching it.
    virtual void TableDestroyed() = 0;
};

// Creates the editor window of a table (modal: it will be run with ShowModal).
// The window is embedded in the table's FormParent when that is set.
using TEditorFactory = std::function<TTableEditor*(TGridTable& table, bool modal)>;

// ---- row objects and cell handles -------------------------------------------

// An object a flex column keeps for one row: a sub-table, or an object the
// application supplies through OnInitRow.
class TRowObject {
public:
    virtual ~TRowObject() = default;
};

// The handle of one cell. Its row is its current position in the column, so a
// handle follows its row when rows are inserted or deleted above it.
class TData {
public:
    explicit TData(TColumn& column) : column_(&column) {}

    TColumn& Column() const { return *column_; }
    std::int32_t Row() const;

    TGridTable* GetAsTable() const;
    long double GetAsFloat() const;
    void SetAsFloat(long double value);
    std::int32_t GetAsInteger() const;
    void SetAsInteger(std::int32_t value);
    std::string GetAsString() const;
    void SetAsString(const std::string& text);

private:
    TColumn* column_;
};

// ---- columns ------------------------------------------------------------------

// The column contract. The base holds the header lines, the Visible and
// SharedInGroup flags and one cell handle per row; typed accesses raise
// EInvalidCast unless a column type implements them.
class TColumn {
public:
    explicit TColumn(TGridTable& table);
    virtual ~TColumn();
    TColumn(const TColumn&) = delete;
    TColumn& operator=(const TColumn&) = delete;

    // The table the column was created for.
    TGridTable& Table() const { return *table_; }

    bool Visible = true;
    bool SharedInGroup = false;  // a write to one row writes its whole row group

    // Hooks pointed at the table when the column is attached.
    std::function<void(TColumn&, std::int32_t row)> ValueChanged;
    std::function<void(TColumn&, std::int32_t row)> CellEntered;
    std::function<std::int32_t(const TColumn&)> RowGroupSizeHook;

    std::int32_t CellCount() const { return static_cast<std::int32_t>(cells_.size()); }
    TData& Cell(std::int32_t row) const { return *cells_.at(static_cast<std::size_t>(row)); }
    // Position of a handle among the cells; -1 when it is not one of them.
    std::int32_t IndexOfCell(const TData& cell) const;

    virtual void InsertRows(TGridTable& table, std::int32_t index, std::int32_t count);
    virtual void DeleteRow(std::int32_t row);
    virtual std::int32_t HeaderCount() const;
    virtual std::string GetHeader(std::int32_t i) const;
    virtual TGridTable* GetAsTable(std::int32_t row) const;
    virtual long double GetAsFloat(std::int32_t row) const;
    virtual void SetAsFloat(std::int32_t row, long double value);
    virtual std::int32_t GetAsInteger(std::int32_t row) const;
    virtual void SetAsInteger(std::int32_t row, std::int32_t value);
    virtual TRowObject* GetAsObject(std::int32_t row) const;
    virtual std::string GetAsString(std::int32_t row) const;
    virtual void SetAsString(std::int32_t row, const std::string& text);
    virtual bool GetChanged() const;
    virtual std::vector<std::string>& Headers() { return headers_; }
    virtual const std::vector<std::string>& Headers() const { return headers_; }
    virtual bool ControlsAllocated() const;
    virtual TGridControl* GetControl(std::int32_t i) const;
    virtual std::int32_t RowGroupSize() const;
    virtual void HideEditors();
    virtual void ResetChanged();
    // The widest header line followed by two blanks; 0 without header lines.
    virtual std::int32_t MinWidth(const TTextMeasure& canvas) const;
    virtual void SetUnits(std::int32_t units);
    // Writes the column's part of the Col stream (the type code is the table's).
    virtual void WriteData(TColWriter& writer) const;
    // Reads the column's part of the Col stream into a freshly created column.
    virtual void ReadData(TColReader& reader);
    virtual bool UsesControls() const;
    // A new column of the same type for `table`: Visible, the header lines and
    // the type's own attributes; SharedInGroup stays False, no rows.
    virtual std::unique_ptr<TColumn> Clone(TGridTable& table) const;
    virtual void AllocateControls(TControlParent* parent, std::int32_t topRow, std::int32_t count);
    virtual void ReleaseControls();

protected:
    // Copies what every column type clones: Visible and the header lines.
    void CopyCommonTo(TColumn& target) const;
    // The rows of the row group of `row` that exist (all of it when shared,
    // else just `row`).
    std::vector<std::int32_t> RowsWrittenTogether(std::int32_t row) const;
    void NotifyValueChanged(std::int32_t row);
    void NotifyCellEntered(std::int32_t row);

private:
    TGridTable* table_;
    std::vector<std::string> headers_;
    std::vector<std::unique_ptr<TData>> cells_;
};

// A caption as a plain name: mnemonic ampersands dropped ("&&" keeps one),
// runs of blanks and line breaks made one blank, blanks and trailing commas
// and colons trimmed ("Total Unit Weight,\n " reads "Total Unit Weight").
std::string PlainCaption(std::string_view caption);

// The header lines of a column as one plain name ("Friction Angle").
std::string ColumnTitle(const TColumn& column);

// ---- the table -------------------------------------------------------------

class TGridTable : public TRowObject {
public:
    // An empty table (no columns, no rows). A table owned by another table (a
    // sub-table) takes its unit system; others start in English units.
    explicit TGridTable(TGridTable* ownerTable = nullptr);
    ~TGridTable() override;
    TGridTable(const TGridTable&) = delete;
    TGridTable& operator=(const TGridTable&) = delete;

    // A sub-table made from a template: caption, comments, top-left text, help
    // picture, row limits and clones of the columns, then MinRows rows of
    // column defaults. The copy keeps its own counter identifier and RowGroup 1.
    static std::unique_ptr<TGridTable> CreateCopy(TGridTable* owner, std::int32_t rowNumber,
                                                  const TGridTable& tmpl);

    TGridTable* OwnerTable() const { return owner_; }

    // ---- published properties
    const std::string& Comments() const { return comments_; }
    void SetComments(const std::string& text) { comments_ = text; }
    std::int32_t Identifier() const { return identifier_; }
    // A negative value does nothing. Setting V gives every other live table
    // whose identifier is V this table's previous identifier (they swap).
    void SetIdentifier(std::int32_t value);
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& text) { caption_ = text; }
    // Upper bound of the row count offered by the editor; 0 means no bound.
    std::int32_t MaxRows() const { return maxRows_; }
    void SetMaxRows(std::int32_t value) { maxRows_ = value; }
    std::int32_t MinRows() const { return minRows_; }
    // Must be > 0: EGridTableError "Value must be greater than 0" (the old value
    // stays), except while loading, where such a value becomes 1.
    void SetMinRows(std::int32_t value);
    // Encoded image data (any format the window layer reads); empty for none.
    const std::string& HelpPicture() const { return helpPicture_; }
    void SetHelpPicture(const std::string& picture);
    bool HardwiredButton() const { return hardwiredButton_; }
    void SetHardwiredButton(bool value) { hardwiredButton_ = value; }
    // The window layer's widget in which the editor is embedded; null for a
    // child window of the main window. The model never dereferences it.
    void* FormParent() const { return formParent_; }
    void SetFormParent(void* parent) { formParent_ = parent; }
    std::int32_t RowGroup() const { return rowGroup_; }
    void SetRowGroup(std::int32_t value) { rowGroup_ = value < 1 ? 1 : value; }
    const std::string& TopLeft() const { return topLeft_; }
    void SetTopLeft(const std::string& text) { topLeft_ = text; }

    // True while the table's properties are being loaded from a definition.
    bool Loading() const { return loading_; }
    void SetLoading(bool loading) { loading_ = loading; }

    // ---- events (ACol: index of the flex column among all columns)
    std::function<void(TGridTable& sender)> OnResize;
    std::function<void(TGridTable& sender, std::int32_t aCol, std::int32_t aRow, TRowObject* aData)> OnButtonClick;
    std::function<void(TGridTable& sender, std::int32_t aCol, std::int32_t aRow, TRowObject* aData,
                       std::string& aCaption)>
        OnGetButtonCaption;
    std::function<void(TGridTable& sender, std::int32_t aCol, std::int32_t aRow, TRowObject* aData, bool& aChanged)>
        OnGetChanged;
    std::function<void(TGridTable& sender, std::int32_t aCol, std::int32_t aRow, TRowObject* aData)> OnHide;
    // Supplies the row object when no template table is defined for the item.
    std::function<void(TGridTable& sender, std::int32_t aCol, std::int32_t aRow, std::int32_t aEnumType,
                       std::unique_ptr<TRowObject>& aData)>
        OnInitRow;
    std::function<void(TGridTable& sender, std::int32_t aCol, std::int32_t aRow, TRowObject* aData)> OnResetChanged;
    std::function<void(TGridTable& sender, std::int32_t aCol, TRowObject* aData, std::int32_t aRow)> OnSetRow;
    std::function<void(TGridTable& sender, std::int32_t aCol, std::int32_t aRow, TRowObject* aData,
                       std::int32_t aValue)>
        OnSetUnits;

    // Checks a value typed into a cell of a numeric column (the table's
    // editor open) before it is stored, in the table's unit system. Copies
    // made from a template keep the template's check.
    std::function<TEntryVerdict(const TGridTable& sender, std::int32_t aCol, long double value)> OnCheckEntry;
    // Called by a column with a typed value that differs from the stored one:
    // a refused value raises EAssignError with the verdict's message (nothing
    // is stored); a warned one leaves its message for TakeEntryWarning.
    void CheckTypedEntry(const TColumn& column, long double value);
    // The warning about the last value typed, once; empty when there is none.
    std::string TakeEntryWarning();

    // A user action in an editor window finished (a cell stored, a soil type
    // chosen, a row group added, inserted or deleted, a block pasted): the
    // top table of this one receives it with the name of the action, so that
    // the program can keep it as one step that Undo takes back.
    std::function<void(TGridTable& top, const std::string& stepName)> OnUserEdit;
    // Passes the notice up to the top table's OnUserEdit (nothing when unset).
    void ReportUserEdit(const std::string& stepName);

    // ---- columns
    std::int32_t ColumnCount() const { return static_cast<std::int32_t>(columns_.size()); }
    TColumn& GetColumn(std::int32_t i) const { return *columns_.at(static_cast<std::size_t>(i)); }
    TData& GetData(std::int32_t col, std::int32_t row) const { return GetColumn(col).Cell(row); }
    // Index among all columns; -1 when the column is not attached here.
    std::int32_t IndexOfColumn(const TColumn& column) const;
    std::int32_t VisibleColumnCount() const;
    // EListError "Index out of bounds" outside 0 .. VisibleColumnCount()-1.
    TColumn& GetVisibleColumn(std::int32_t i) const;
    std::int32_t VisibleIndexOf(const TColumn& column) const;
    // The largest HeaderCount of the visible columns.
    std::int32_t HeaderRowCount() const;
    // Attaches a column: hooks, then rows up to RowCount, then in-grid
    // controls when an editor is open. A column that fails to take its rows is
    // not attached and the failure passes on.
    TColumn& AddColumn(std::unique_ptr<TColumn> column);

    // ---- rows
    std::int32_t RowCount() const { return rowCount_; }
    // Rows of column defaults are added or removed at the end (n < 0 counts as 0).
    void SetRowCount(std::int32_t n);
    void AddRowGroup();
    // A new row group in front of the group that holds `row`.
    void InsertRowGroup(std::int32_t row);
    // Removes the row group that holds `row`.
    void DeleteRowGroup(std::int32_t row);

    // ---- units (1 English, 2 SI, 3 generic)
    std::int32_t Units() const { return units_; }
    // Converts every float value with a unit string, sub-tables included.
    // The system is clamped into 1 .. 3; the current one changes nothing.
    void SetUnits(std::int32_t units);

    // ---- changed state: edits since the last SetChanged(false), sub-tables included
    bool GetChanged() const;
    void SetChanged(bool changed);
    void ResetChanged();

    // ---- numbering: the row of the parent table, from 1 (0 for a top table)
    std::int32_t RowNumber() const { return rowNumber_; }
    void SetRowNumber(std::int32_t n);
    // The owner's path, then a blank and RowNumber when it is not 0.
    std::string PathText() const;
    // Caption, a blank and PathText(): "Sand Layer Data  3" for layer 3 of D.
    std::string EditorTitle() const;

    // ---- the editor window
    // Installed once by the window layer; without it Show and ShowModal do nothing.
    static void SetEditorFactory(TEditorFactory factory);
    void Show();
    void ShowModal();
    void CloseEditor();
    // Closes this table's editor, then those of all sub-tables.
    void HideEditor();
    bool HasEditor() const { return editor_ != nullptr; }
    bool EditorIsModal() const;
    TTableEditor* Editor() const { return editor_; }
    // Called by the editor when it opens: where controls go and its two
    // notifications (whole table reloaded; one cell changed).
    void AttachEditor(TControlParent* controlParent, std::function<void()> dataChanged,
                      std::function<void(std::int32_t column, std::int32_t row)> cellChanged);
    // Called by the editor when it closes: controls released, hooks cleared.
    void DetachEditor();
    TControlParent* ControlParent() const { return controlParent_; }

    // ---- the column-definition stream "Col"
    // Appends the columns read. Failures: EGridTableError "Error reading column
    // count", or "Error occured when creating column %d: %s"; the columns read
    // before the failing one stay attached.
    void ReadCol(TColReader& reader);
    void WriteCol(TColWriter& writer) const;

    // ---- called by the columns
    void ColumnValueChanged(TColumn& column, std::int32_t row);
    void ColumnCellEntered(TColumn& column, std::int32_t row);
    // Pads or cuts every flex column's identifier list to the item count of
    // the first column (1 when that is not an enumeration column).
    void SynchroniseFlexIdentifiers();
    void NotifyDataChanged();

    // ---- the registry of live tables, in creation order
    static std::int32_t RegistryCount();
    // Null when the index is out of range.
    static TGridTable* RegistryTable(std::int32_t index);
    // -1 when absent.
    static std::int32_t RegistryIndexOf(const TGridTable* table);
    // Index of the first table with this identifier; -1 when none or negative.
    static std::int32_t RegistryIndexOfIdentifier(std::int32_t identifier);

private:
    void attachHooks(TColumn& column);

    TGridTable* owner_;
    std::string comments_;
    std::int32_t identifier_;
    std::string caption_;
    std::int32_t maxRows_ = 0;
    std::int32_t minRows_ = 1;
    std::string helpPicture_;
    bool hardwiredButton_ = false;
    void* formParent_ = nullptr;
    std::int32_t rowGroup_ = 1;
    std::string topLeft_;
    bool loading_ = false;

    std::int32_t rowCount_ = 0;
    std::int32_t units_ = 1;
    bool changed_ = false;
    std::int32_t rowNumber_ = 0;
    std::vector<std::unique_ptr<TColumn>> columns_;
    std::string entryWarning_;

    TTableEditor* editor_ = nullptr;
    TControlParent* controlParent_ = nullptr;
    std::function<void()> dataChangedHook_;
    std::function<void(std::int32_t, std::int32_t)> cellChangedHook_;
};

}  // namespace dravik
