// TTableForm: the window in which the user edits one TGridTable.
//
// A string grid shows the column headers (one text line per header row) above
// the data, the row-group numbers in a fixed first column and the top-left
// text in the corner. Below the grid sit the Add, Insert and Delete Row
// buttons (shown only when the row count may change), an optional comment
// line and an optional help picture. Enumeration and flex columns are edited
// through drop-down lists and buttons that their columns own and this window
// places over the grid cells; the other cells are edited as text in an
// editor that is always shown over the current cell. Every entry is an
// expression; it is evaluated and checked when the cell is left, and a
// rejected entry keeps the cursor in its cell with the reason in a box. A
// block copied from a spreadsheet is pasted into the cells from the current
// one on, each value checked the same way (table_paste.h).
//
// The window sizes itself to whole columns and rows and shows at most 10
// data rows at a time (more are reached by scrolling). It belongs to the
// window system: it frees itself when closed and tells its table so.
#pragma once

#include "components/grid_table.h"
#include "components/mdi_child_widget.h"

#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <string>

class QLabel;
class QLineEdit;
class QMdiArea;
class QModelIndex;
class QPushButton;
class QTableWidget;

namespace dravik {

class TStringGrid;

class TTableForm : public QWidget, public TTableEditor, public TControlParent, public TMdiChild {
    Q_OBJECT

public:
    // The most data rows the window shows without scrolling.
    static constexpr int kMaxRowsShown = 10;

    // Opens the editor of `table`: the table gets at least MinRows rows, the
    // window takes its title, attaches itself to the table and fills the grid.
    TTableForm(TGridTable& table, bool modal, QWidget* parent = nullptr);
    ~TTableForm() override;

    // ---- TTableEditor
    void ShowModeless() override;
    void ShowModal() override;
    void Close() override;
    bool IsModal() const override { return modal_; }
    std::int32_t FirstDataRowShown() const override;
    std::int32_t DataRowsShown() const override { return shownRows_; }
    void SetTitle(const std::string& title) override;
    void SelectGridCell(std::int32_t gridColumn, std::int32_t gridRow) override;
    void HelpPictureChanged() override;
    void TableDestroyed() override;

    // ---- TControlParent
    std::unique_ptr<TComboControl> CreateComboBox() override;
    std::unique_ptr<TButtonControl> CreateButton() override;

    // ---- TMdiChild: leaving the window commits the current cell.
    void ChildActivate() override {}
    bool ChildDeactivate() override;

    // ---- state, for the main window and for tests
    TGridTable* Table() const { return table_; }
    QTableWidget* Grid() const;
    // The editor shown over the current text cell.
    QLineEdit* CellEditor() const;
    QPushButton* AddButton() const { return btnAdd_; }
    QPushButton* InsertButton() const { return btnIns_; }
    QPushButton* DeleteButton() const { return btnDel_; }
    QLabel* CommentsLabel() const { return lblComments_; }
    QLabel* HelpImage() const { return imgHelp_; }
    QLabel* TopLeftLabel() const { return topLeft_; }
    int HeaderRows() const { return headerRows_; }
    int ShownColumns() const { return shownColumns_; }
    int ShownRows() const { return shownRows_; }
    // The current data row (-1 when the grid has no current cell).
    int CurrentDataRow() const;

    // Stores the text of the current cell into the table. A rejected entry
    // is shown in an information box and false is returned.
    bool CommitCurrentCell();

    // A block of cells (tab- and line-separated, as a spreadsheet copies
    // them) pasted from the current cell on, each value checked as if typed;
    // where a value is refused the paste stops with its message and the cells
    // before it keep their new values. False for text without a tab or line
    // break, which the cell's editor pastes as one value.
    bool PasteText(const QString& text);
    // The same with the clipboard's text (Ctrl+V in a cell).
    bool PasteClipboard();

    // Row commands of the three buttons.
    void BtnAddClick();
    void BtnInsClick();
    void BtnDelClick();

    // Reloads the whole grid from the table (the table's DataChanged hook).
    void Refresh();
    // Reloads one cell (the table's CellChanged hook); `column` counts all columns.
    void UpdateCell(std::int32_t column, std::int32_t row);

    // The size the window's contents need (whole columns and rows).
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int margin() const;
    void layoutForm();
    void placeControls();
    void placeCellEditor();
    void loadDataCells();
    void allocateControls();
    bool canMoveTo(const QModelIndex& target);
    void currentCellChanged();
    void enterKeyWalk();
    void moveCurrent(int row, int column);
    bool textColumn(int visibleColumn) const;
    int firstTextColumn() const;
    void gridLostFocus(QWidget* newFocus);
    void detachFromTable();
    void reportError(const std::exception& error);
    void applyClientSize(const QSize& client);
    void windowResized();

    TGridTable* table_;
    bool modal_;
    TStringGrid* grid_ = nullptr;
    QLineEdit* cellEditor_ = nullptr;
    QLabel* topLeft_ = nullptr;
    QPushButton* btnAdd_ = nullptr;
    QPushButton* btnIns_ = nullptr;
    QPushButton* btnDel_ = nullptr;
    QLabel* lblComments_ = nullptr;
    QLabel* imgHelp_ = nullptr;

    int headerRows_ = 0;
    int shownColumns_ = 0;
    int shownRows_ = 0;

    bool refreshing_ = false;     // the grid is being rebuilt: no cell checks
    bool committing_ = false;     // a commit is showing its message
    bool refreshSuspended_ = false;
    bool forceClose_ = false;     // closing without a commit (the data are being replaced)
    bool closed_ = false;
    bool editorOnCell_ = false;   // the cell editor stands for the current (text) cell
    bool sizingWatched_ = false;
    bool applyingSize_ = false;   // the window is being sized by the layout, not by the user
    QSize clientSize_;
    QRect lastWindowGeometry_;
};

// Installs the factory through which every table opens its editor: a child
// window of `area`, or embedded in the table's FormParent (a QWidget) when
// that is set, or a modal window.
void InstallTableEditorFactory(QMdiArea* area);

} // namespace dravik
