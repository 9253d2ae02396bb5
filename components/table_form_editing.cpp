// TTableForm: filling the grid from the table, moving the current cell,
// storing and checking entries, the keys of the cell editor and the row
// commands.
#include "components/table_form.h"

#include "components/column_types.h"
#include "components/table_form_grid.h"
#include "units/evaluator.h"
#include "units/info_box_widget.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>

#include <algorithm>

namespace dravik {

namespace {

// Names of the row commands as steps of the undo history.
constexpr const char* kAddRowStep = "Add Row";
constexpr const char* kInsertRowStep = "Insert Row";
constexpr const char* kDeleteRowStep = "Delete Row";

// Grid canvas for the column widths the columns ask for.
class TGridCanvas : public TTextMeasure {
public:
    // The canvas only refers to the widget and measures with its current font, so it must not
    // outlive it; Refresh uses one only within a single call.
    explicit TGridCanvas(const QWidget& widget) : widget_(widget) {}
    std::int32_t TextWidth(std::string_view text) const override
    {
        const QFontMetrics metrics(widget_.font());
        // The string_view is passed with its explicit length, because it need not end in a null
        // character.
        return metrics.horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    }
    // The horizontal logical DPI, for columns that size themselves in physical units.
    std::int32_t PixelsPerInch() const override { return widget_.logicalDpiX(); }

private:
    const QWidget& widget_;
};

} // namespace

// ---------------------------------------------------------------- refresh

bool TTableForm::textColumn(int visibleColumn) const
{
    // A text column is one in range whose cells are not edited through controls; with no table
    // attached, nothing is a text column.
    return table_ && visibleColumn >= 0 && visibleColumn < table_->VisibleColumnCount()
        && !table_->GetVisibleColumn(visibleColumn).UsesControls();
}

// Returns -1 when there is no table or every visible column uses controls.
int TTableForm::firstTextColumn() const
{
    if (!table_)
        return -1;
    for (int v = 0; v < table_->VisibleColumnCount(); ++v)
        if (textColumn(v))
            return v;
    return -1;
}

void TTableForm::Refresh()
{
    // BtnAddClick sets refreshSuspended_ while it changes the table, so calls made then are
    // ignored and the grid is rebuilt once afterwards.
    if (!table_ || refreshSuspended_)
        return;
    // While refreshing_ is set, canMoveTo allows any move without committing, since resizing the
    // grid can shift the current cell.
    refreshing_ = true;
    const int visible = table_->VisibleColumnCount();
    const int rows = table_->RowCount();
    // Here the shown counts only shrink, so they fit a table that has fewer columns or rows than
    // before.
    shownColumns_ = std::min(shownColumns_, visible);
    shownRows_ = std::min(shownRows_, rows);
    headerRows_ = table_->HeaderRowCount();

    grid_->setRowCount(rows);
    grid_->setColumnCount(visible);

    // Row-group numbers in the fixed column, counted from 1.
    const int group = std::max(1, table_->RowGroup());
    for (int r = 0; r < rows; ++r) {
        QTableWidgetItem* label = grid_->verticalHeaderItem(r);
        if (!label) {
            label = new QTableWidgetItem;
            grid_->setVerticalHeaderItem(r, label);
        }
        label->setText(QString::number(r / group + 1));
    }
    const QFontMetrics metrics(grid_->font());
    // The fixed column is wide enough for the top-left text plus two spaces, and at least a third
    // of an inch wide (32 px at 96 dpi).
    const int fixedWidth = std::max(metrics.horizontalAdvance(QString::fromStdString(table_->TopLeft() + "  ")),
                                    grid_->logicalDpiX() / 3);
    grid_->verticalHeader()->setFixedWidth(fixedWidth);

    const TGridCanvas canvas(*grid_);
    for (int v = 0; v < visible; ++v) {
        const TColumn& column = table_->GetVisibleColumn(v);
        grid_->setColumnWidth(v, column.MinWidth(canvas));
        QStringList lines;
        for (int h = 0; h < headerRows_; ++h)
            lines << (h < column.HeaderCount() ? QString::fromStdString(column.GetHeader(h)) : QString());
        QTableWidgetItem* header = grid_->horizontalHeaderItem(v);
        if (!header) {
            header = new QTableWidgetItem;
            grid_->setHorizontalHeaderItem(v, header);
        }
        header->setText(lines.join(QLatin1Char('\n')));
        header->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    grid_->horizontalHeader()->setVisible(headerRows_ > 0);
    loadDataCells();

    // The row buttons, when the row count may change at all.
    const bool rowsMayChange = table_->MinRows() != table_->MaxRows();
    for (QPushButton* button : {btnAdd_, btnIns_, btnDel_})
        button->setVisible(rowsMayChange);
    // Add and Insert are disabled once the row count reaches MaxRows; Delete is enabled only while
    // there are more rows than MinRows.
    btnAdd_->setEnabled(rows != table_->MaxRows());
    btnIns_->setEnabled(rows != table_->MaxRows());
    btnDel_->setEnabled(table_->MinRows() < rows);

    const QString comments = MessageText(table_->Comments());
    lblComments_->setText(comments);
    lblComments_->setVisible(!comments.isEmpty());
    // refreshing_ is cleared before the layout, so cell moves caused by the layout are checked
    // again.
    refreshing_ = false;
    layoutForm();
}

void TTableForm::loadDataCells()
{
    const int visible = table_->VisibleColumnCount();
    const int rows = table_->RowCount();
    for (int v = 0; v < visible; ++v) {
        const TColumn& column = table_->GetVisibleColumn(v);
        const bool text = !column.UsesControls();
        for (int r = 0; r < rows; ++r) {
            QTableWidgetItem* item = grid_->item(r, v);
            if (!item) {
                item = new QTableWidgetItem;
                grid_->setItem(r, v, item);
            }
            // Cells under drop-down lists and buttons show only their control.
            item->setText(text ? QString::fromStdString(column.GetAsString(r)) : QString());
        }
    }
    // After the reload, the editor takes the current cell's text again, so it does not keep
    // showing the old value.
    const QModelIndex current = grid_->currentIndex();
    if (current.isValid() && editorOnCell_)
        if (const QTableWidgetItem* item = grid_->item(current.row(), current.column()))
            cellEditor_->setText(item->text());
}

void TTableForm::UpdateCell(std::int32_t column, std::int32_t row)
{
    // `column` indexes all columns and is mapped to a visible index; a negative visible index, or
    // a row or column outside the grid, is ignored.
    if (!table_ || column < 0 || column >= table_->ColumnCount())
        return;
    const TColumn& changed = table_->GetColumn(column);
    const int v = table_->VisibleIndexOf(changed);
    if (v < 0 || row < 0 || row >= grid_->rowCount() || v >= grid_->columnCount())
        return;
    QTableWidgetItem* item = grid_->item(row, v);
    if (!item)
        return;
    const QString text = changed.UsesControls() ? QString() : QString::fromStdString(changed.GetAsString(row));
    item->setText(text);
    const QModelIndex current = grid_->currentIndex();
    // The editor is rewritten only when it stands for exactly this cell.
    if (current.isValid() && current.row() == row && current.column() == v && editorOnCell_)
        cellEditor_->setText(text);
}

// ---------------------------------------------------------------- moving

bool TTableForm::canMoveTo(const QModelIndex& target)
{
    // With no table attached, or while the grid is being rebuilt, every move is allowed without a
    // commit.
    if (!table_ || refreshing_)
        return true;
    const QModelIndex current = grid_->currentIndex();
    // A current row at or past RowCount, for example after rows were deleted, is left without a
    // commit.
    if (current.isValid() && current.row() < table_->RowCount()) {
        table_->SetChanged(true);
        if (!CommitCurrentCell()) {
            // The cursor stays in the rejected cell, with the rejected text.
            cellEditor_->setFocus(Qt::OtherFocusReason);
            return false;
        }
    }
    // A move onto a control column is refused, since its cells cannot be selected; the grid is
    // still reloaded so the committed value shows.
    if (!textColumn(target.column())) {
        loadDataCells();
        return false;
    }
    // An entered expression shows its value in every cell.
    loadDataCells();
    return true;
}

void TTableForm::currentCellChanged()
{
    // The editor is placed over the new cell, filled with its text and fully selected, so typing
    // replaces the old entry.
    const QModelIndex current = grid_->currentIndex();
    placeCellEditor();
    if (!current.isValid() || !editorOnCell_)
        return;
    if (const QTableWidgetItem* item = grid_->item(current.row(), current.column()))
        cellEditor_->setText(item->text());
    cellEditor_->selectAll();
    QWidget* focus = QApplication::focusWidget();
    // Focus moves to the editor only if the grid already had it, so a cell changed from code does
    // not pull focus away from another widget.
    if (focus == grid_ || grid_->isAncestorOf(focus))
        cellEditor_->setFocus(Qt::OtherFocusReason);
}

void TTableForm::moveCurrent(int row, int column)
{
    grid_->setCurrentCell(row, column);
    const QModelIndex current = grid_->currentIndex();
    // When canMoveTo refused the move, the current cell differs from the target, and there is no
    // scrolling or refocusing.
    if (current.isValid() && current.row() == row && current.column() == column) {
        grid_->scrollTo(current);
        cellEditor_->setFocus(Qt::OtherFocusReason);
        cellEditor_->selectAll();
    }
}

void TTableForm::SelectGridCell(std::int32_t gridColumn, std::int32_t gridRow)
{
    // The arguments count the fixed column and the header rows. Example: with two header rows,
    // gridColumn 3 and gridRow 5 select visible column 2 and data row 3. Targets out of range are
    // ignored.
    const int row = gridRow - headerRows_;
    const int column = gridColumn - 1;
    if (row < 0 || row >= grid_->rowCount() || column < 0 || column >= grid_->columnCount())
        return;
    grid_->setCurrentCell(row, column);
}

// Enter walks down a column, then on to the top of the next text column; from
// the last row of the last column back to the first. Columns edited through
// drop-down lists or buttons are passed over: their cells cannot be selected.
void TTableForm::enterKeyWalk()
{
    const QModelIndex current = grid_->currentIndex();
    if (!table_ || !current.isValid())
        return;
    const int rows = table_->RowCount();
    // Example: with 4 rows, Enter on row 2 moves to row 3; Enter on row 3 goes on to the next text
    // column.
    if (current.row() + 1 < rows) {
        moveCurrent(current.row() + 1, current.column());
        return;
    }
    const int visible = table_->VisibleColumnCount();
    // The modulo wraps past the last column. Example: with 3 columns and the cursor in column 2,
    // the loop tests columns 0, 1 and then 2 itself, so a table with a single text column returns
    // to that column's top.
    for (int step = 1; step <= visible; ++step) {
        const int column = (current.column() + step) % visible;
        if (textColumn(column)) {
            moveCurrent(0, column);
            return;
        }
    }
}

bool TTableForm::CommitCurrentCell()
{
    // committing_ is set while a commit shows its message; calls made then return true without
    // storing anything.
    if (!table_ || committing_)
        return true;
    const QModelIndex current = grid_->currentIndex();
    if (!current.isValid())
        return true;
    const int row = current.row();
    const int v = current.column();
    // No current cell, or one outside the table, counts as a successful commit.
    if (row < 0 || row >= table_->RowCount() || v < 0 || v >= table_->VisibleColumnCount())
        return true;
    // The table is marked changed even when the text turns out to be unchanged.
    table_->SetChanged(true);
    TColumn& column = table_->GetVisibleColumn(v);
    if (column.UsesControls())
        return true;
    const QTableWidgetItem* item = grid_->item(row, v);
    // The editor always holds the text of the current text cell.
    const QString text = editorOnCell_ ? cellEditor_->text() : (item ? item->text() : QString());
    // A cell left as it shows its value keeps the value itself: read back
    // from the text, a converted value would lose the digits not shown.
    if (text.toStdString() == column.GetAsString(row))
        return true;
    committing_ = true;
    bool stored = true;
    try {
        // Only EAssignError and EArithmeticError are caught here; any other exception passes on to
        // the caller.
        column.SetAsString(row, text.toStdString());
        // A value outside the usual range of its method is kept, with a word.
        const std::string warning = table_->TakeEntryWarning();
        if (!warning.empty())
            ShowInformation(this, warning);
    } catch (const EAssignError& error) {
        ShowInformation(this, std::string(error.what()));
        stored = false;
    } catch (const EArithmeticError& error) {
        // A valid expression without a finite value (such as 1/0) is refused
        // like any other wrong entry: nothing is stored.
        ShowInformation(this, std::string(error.what()));
        stored = false;
    }
    committing_ = false;
    // The undo step is recorded only for a stored entry, named after the column's title; table_ is
    // checked again after the message boxes.
    if (stored && table_)
        table_->ReportUserEdit(ColumnTitle(column));
    return stored;
}

void TTableForm::gridLostFocus(QWidget* newFocus)
{
    // Modal windows, detached tables and focus changes during a commit's message are left alone
    // here.
    if (!table_ || modal_ || committing_)
        return;
    // Within the grid (its editor, its drop-down lists) the grid keeps the focus.
    if (newFocus && (newFocus == grid_ || grid_->isAncestorOf(newFocus)))
        return;
    // Another window: that is the deactivation of this one, handled there.
    QWidget* form = this;
    if (auto* window = qobject_cast<QMdiSubWindow*>(parentWidget()))
        form = window;
    // Only focus going to another widget of this form, or of its MDI subwindow, commits here; no
    // focus widget or focus in another window is left to ChildDeactivate.
    if (!newFocus || !(newFocus == form || form->isAncestorOf(newFocus)))
        return;
    // A rejected entry puts focus back into the editor, so the user stays in the cell.
    if (!CommitCurrentCell())
        cellEditor_->setFocus(Qt::OtherFocusReason);
}

void TTableForm::reportError(const std::exception& error) { ShowInformation(this, std::string(error.what())); }

bool TTableForm::eventFilter(QObject* watched, QEvent* event)
{
    // For the MDI subwindow, a resize goes to windowResized. A move updates lastWindowGeometry_
    // only when it was not made by the layout and the size matches the recorded one, so only a
    // plain move by the user is recorded.
    if (watched == parentWidget() && qobject_cast<QMdiSubWindow*>(watched)) {
        if (event->type() == QEvent::Resize)
            windowResized();
        else if (event->type() == QEvent::Move && !applyingSize_
                 && static_cast<QWidget*>(watched)->size() == lastWindowGeometry_.size())
            lastWindowGeometry_ = static_cast<QWidget*>(watched)->geometry();
        return QWidget::eventFilter(watched, event);
    }
    if (watched == cellEditor_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Paste is taken over only when PasteClipboard handled a block of several cells; text that
        // is a single value falls through to the editor's own paste.
        if (key->matches(QKeySequence::Paste) && PasteClipboard())
            return true;
        const QModelIndex current = grid_->currentIndex();
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            enterKeyWalk();
            // Enter, Up and Down are consumed even when there is nowhere to move, so the editor
            // never handles them itself.
            return true;
        case Qt::Key_Up:
            if (current.isValid() && current.row() > 0)
                moveCurrent(current.row() - 1, current.column());
            return true;
        case Qt::Key_Down:
            if (current.isValid() && current.row() + 1 < grid_->rowCount())
                moveCurrent(current.row() + 1, current.column());
            return true;
        default:
            break;
        }
    }
    if ((watched == cellEditor_ || watched == grid_) && event->type() == QEvent::FocusOut) {
        auto* focus = static_cast<QFocusEvent*>(event);
        // A focus loss caused by window deactivation or a popup does not commit here.
        if (focus->reason() != Qt::ActiveWindowFocusReason && focus->reason() != Qt::PopupFocusReason)
            gridLostFocus(QApplication::focusWidget());
    }
    // Focus given to the grid is passed to the editor while the editor stands visible over the
    // current text cell.
    if (watched == grid_ && event->type() == QEvent::FocusIn && editorOnCell_ && cellEditor_->isVisible())
        cellEditor_->setFocus(Qt::OtherFocusReason);
    // The resize of any other watched widget sizes topLeft_ to that widget, minus two pixels on
    // the left for an indent.
    if (event->type() == QEvent::Resize && watched != cellEditor_ && watched != grid_)
        topLeft_->setGeometry(2, 0, std::max(0, static_cast<QWidget*>(watched)->width() - 2),
                              static_cast<QWidget*>(watched)->height());
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------- row commands

void TTableForm::BtnAddClick()
{
    if (!table_)
        return;
    // Grid rebuilds are suspended while the group is added, so the grid is rebuilt once after the
    // change.
    refreshSuspended_ = true;
    try {
        // The shown rows grow only while every row is shown, by one group up to kMaxRowsShown.
        // Example: 6 rows all shown with RowGroup 3 gives 9; the next add gives min(12, 10) = 10.
        if (shownRows_ == table_->RowCount())
            shownRows_ = std::min(shownRows_ + table_->RowGroup(), kMaxRowsShown);
        table_->AddRowGroup();
    } catch (const std::exception& error) {
        // On failure the grid is still rebuilt, because the table may have changed in part; the
        // error is then shown, and no undo step is recorded.
        refreshSuspended_ = false;
        table_->SetChanged(true);
        Refresh();
        reportError(error);
        return;
    }
    table_->SetChanged(true);
    refreshSuspended_ = false;
    Refresh();
    // Show the last rows, where the new group is.
    if (FirstDataRowShown() + shownRows_ < table_->RowCount())
        grid_->verticalScrollBar()->setValue(table_->RowCount() - shownRows_);
    table_->ReportUserEdit(kAddRowStep);
}

void TTableForm::BtnInsClick()
{
    if (!table_)
        return;
    // CurrentDataRow is -1 when there is no current cell, which is reported as a row out of range.
    const int row = CurrentDataRow();
    if (row < 0 || row >= table_->RowCount()) {
        ShowInformation(this, QStringLiteral("Grid.Row not in valid range"));
        return;
    }
    table_->SetChanged(true);
    // The same growth rule as in BtnAddClick: the window gains up to one group of shown rows while
    // every row is shown.
    if (table_->RowCount() == shownRows_)
        shownRows_ = std::min(shownRows_ + table_->RowGroup(), kMaxRowsShown);
    // The grid is not reloaded here; Refresh is the table's DataChanged hook.
    try {
        table_->InsertRowGroup(row);
    } catch (const std::exception& error) {
        reportError(error);
    }
    // table_ is checked again before the step is recorded; the step is recorded after a failure as
    // well.
    if (table_)
        table_->ReportUserEdit(kInsertRowStep);
}

void TTableForm::BtnDelClick()
{
    if (!table_)
        return;
    // The whole row group containing the current row is passed to DeleteRowGroup.
    const int row = CurrentDataRow();
    if (row < 0 || row >= table_->RowCount()) {
        ShowInformation(this, QStringLiteral("Grid.Row not in valid range"));
        return;
    }
    table_->SetChanged(true);
    try {
        table_->DeleteRowGroup(row);
    } catch (const std::exception& error) {
        reportError(error);
    }
    if (table_)
        table_->ReportUserEdit(kDeleteRowStep);
}

} // namespace dravik
