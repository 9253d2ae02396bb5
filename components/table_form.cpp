// TTableForm: opening, showing and closing the window, the layout of the
// grid and its buttons, sizing to whole columns and rows, and the factory
// through which tables open their editors.
#include "components/table_form.h"

#include "components/mdi_child_widget.h"
#include "components/table_form_grid.h"
#include "components/table_sizing.h"
#include "units/text_undo_widget.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QEventLoop>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>

#include <algorithm>

namespace dravik {

namespace {

// The cell editor is drawn without a frame, so it lies flush on the cell.
constexpr int kCellEditorFrame = 0;

} // namespace

// ---------------------------------------------------------------- opening

TTableForm::TTableForm(TGridTable& table, bool modal, QWidget* parent)
    : QWidget(parent), table_(&table), modal_(modal)
{
    // The form deletes itself when closed. The MDI path of the factory turns this off because the
    // sub-window frees it.
    setAttribute(Qt::WA_DeleteOnClose);
    grid_ = new TStringGrid(this);
    grid_->installEventFilter(this);
    // The editor is a child of the grid's viewport, so it clips and moves with the cells. Both it
    // and the grid send their events to this form's event filter.
    cellEditor_ = new QLineEdit(grid_->viewport());
    cellEditor_->setFrame(kCellEditorFrame != 0);
    cellEditor_->hide();
    cellEditor_->installEventFilter(this);
    PassUndoKeysWhenNothingTyped(cellEditor_);
    // Each keystroke goes straight into the current item, so the grid holds the typed text before
    // any commit. textEdited fires only on user edits, so filling the editor in code writes
    // nothing back.
    connect(cellEditor_, &QLineEdit::textEdited, this, [this](const QString& text) {
        const QModelIndex current = grid_->currentIndex();
        if (current.isValid())
            if (QTableWidgetItem* item = grid_->item(current.row(), current.column()))
                item->setText(text);
    });

    topLeft_ = new QLabel(grid_);
    topLeft_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    topLeft_->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The caption label moves onto the grid's corner button when there is one. It passes mouse
    // clicks through to that button.
    if (QAbstractButton* corner = grid_->CornerButton()) {
        topLeft_->setParent(corner);
        corner->installEventFilter(this);
    }

    btnAdd_ = new QPushButton(tr("&Add Row"), this);
    btnIns_ = new QPushButton(tr("&Insert Row"), this);
    btnDel_ = new QPushButton(tr("&Delete Row"), this);
    for (QPushButton* button : {btnAdd_, btnIns_, btnDel_})
        button->setAutoDefault(false);
    connect(btnAdd_, &QPushButton::clicked, this, [this] { BtnAddClick(); });
    connect(btnIns_, &QPushButton::clicked, this, [this] { BtnInsClick(); });
    connect(btnDel_, &QPushButton::clicked, this, [this] { BtnDelClick(); });
    lblComments_ = new QLabel(this);
    lblComments_->setWordWrap(true);
    imgHelp_ = new QLabel(this);

    // Every move of the current cell must first pass canMoveTo, which can keep the current cell
    // where it is.
    grid_->Selection()->CanMoveTo = [this](const QModelIndex& target) { return canMoveTo(target); };
    connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { currentCellChanged(); });
    // Scrolling lays the form out again so that placed controls and the cell editor follow the
    // cells. It is skipped while refreshSuspended_ is set.
    connect(grid_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (!refreshSuspended_)
            layoutForm();
    });
    connect(grid_->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (!refreshSuspended_)
            layoutForm();
    });

    // The table gets at least its minimum rows; the window its title.
    if (table.RowCount() < table.MinRows())
        table.SetRowCount(table.MinRows());
    setWindowTitle(QString::fromStdString(table.EditorTitle()));
    topLeft_->setText(QString::fromStdString(table.TopLeft()));
    HelpPictureChanged();

    // The window starts with all visible columns and at most kMaxRowsShown rows. Drags of the
    // sub-window's edges snap these counts later.
    shownColumns_ = table.VisibleColumnCount();
    shownRows_ = std::min(table.RowCount(), kMaxRowsShown);
    // While attached, the table calls Refresh for whole-table changes and UpdateCell for a single
    // cell.
    table.AttachEditor(this, [this] { Refresh(); },
                       [this](std::int32_t column, std::int32_t row) { UpdateCell(column, row); });
    Refresh();
    const int first = firstTextColumn();
    if (first >= 0 && table.RowCount() > 0) {
        // refreshing_ is raised while row 0's first text column becomes current, which makes
        // layoutForm return at once. currentCellChanged then runs once by hand. With no text
        // column or no rows, no cell is made current.
        refreshing_ = true;
        grid_->setCurrentCell(0, first);
        refreshing_ = false;
        currentCellChanged();
    }
}

TTableForm::~TTableForm()
{
    // Detaching happens only if closeEvent, Close or TableDestroyed has not already done it.
    if (table_)
        detachFromTable();
}

void TTableForm::detachFromTable()
{
    TGridTable* table = table_;
    // table_ is cleared before DetachEditor, so any method of this form reached during the detach
    // finds no table and returns early, as layoutForm does.
    table_ = nullptr;
    // When another form has become the table's editor, only the controls placed on this form are
    // released; that editor's own controls stay.
    if (table && table->Editor() == this)
        table->DetachEditor();
    else if (table) {
        // Not the table's editor (any more): still release what we placed.
        for (std::int32_t i = 0; i < table->ColumnCount(); ++i)
            if (table->GetColumn(i).UsesControls() && table->ControlParent() == this)
                table->GetColumn(i).ReleaseControls();
    }
}

QTableWidget* TTableForm::Grid() const { return grid_; }
QLineEdit* TTableForm::CellEditor() const { return cellEditor_; }

// The margin is a twentieth of the logical DPI, at least 1 px: 96 dpi gives 4 px and 144 dpi gives
// 7 px.
int TTableForm::margin() const { return std::max(1, logicalDpiX() / 20); }

std::int32_t TTableForm::FirstDataRowShown() const
{
    if (!table_ || table_->RowCount() == 0)
        return 0;
    // rowAt(0) is the row at the top of the viewport, or -1 when there is none. The result is
    // clamped into 0 to RowCount-1.
    const int row = grid_->rowAt(0);
    return std::clamp(row < 0 ? 0 : row, 0, table_->RowCount() - 1);
}

int TTableForm::CurrentDataRow() const
{
    const QModelIndex current = grid_->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void TTableForm::SetTitle(const std::string& title) { setWindowTitle(QString::fromStdString(title)); }

void TTableForm::HelpPictureChanged()
{
    if (!table_)
        return;
    QPixmap picture;
    const std::string& encoded = table_->HelpPicture();
    // The picture is decoded from the table's bytes in any format QPixmap reads. An empty or
    // undecodable one hides the label and gives it zero size, which layoutForm reads as no
    // picture.
    if (!encoded.empty())
        picture.loadFromData(reinterpret_cast<const uchar*>(encoded.data()), static_cast<uint>(encoded.size()));
    imgHelp_->setPixmap(picture);
    imgHelp_->setVisible(!picture.isNull());
    imgHelp_->resize(picture.isNull() ? QSize(0, 0) : picture.size());
    if (isVisible())
        layoutForm();
}

// ---------------------------------------------------------------- showing

void TTableForm::ShowModeless()
{
    // Inside an MDI sub-window it is the sub-window that is shown, restored from minimised,
    // activated and raised.
    if (auto* window = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        window->show();
        if (window->isMinimized())
            window->showNormal();
        if (QMdiArea* area = window->mdiArea())
            area->setActiveSubWindow(window);
        window->raise();
    } else {
        show();
        raise();
        activateWindow();
    }
    // Focus goes to the cell editor when it is open on a cell, otherwise to the grid.
    if (editorOnCell_)
        cellEditor_->setFocus(Qt::OtherFocusReason);
    else
        grid_->setFocus(Qt::OtherFocusReason);
}

void TTableForm::ShowModal()
{
    QPointer<TTableForm> self(this);
    // The call blocks in a local event loop until the form is destroyed. With WA_DeleteOnClose,
    // closing the form destroys it and so ends the loop.
    setWindowModality(Qt::ApplicationModal);
    show();
    raise();
    activateWindow();
    QEventLoop loop;
    connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::DialogExec);
}

void TTableForm::Close()
{
    // forceClose_ makes closeEvent skip the commit, so this close is never refused.
    forceClose_ = true;
    if (auto* window = qobject_cast<QMdiSubWindow*>(parentWidget()))
        window->close();
    else
        close();
    // A window that could not close (it never does when forced) still lets go.
    if (table_)
        detachFromTable();
}

void TTableForm::TableDestroyed()
{
    // table_ is cleared first, so neither Close nor closeEvent calls back into the table that is
    // gone.
    table_ = nullptr;
    Close();
}

void TTableForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (auto* window = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        // The parent sub-window's events are watched from the first show on; sizingWatched_ keeps
        // the filter from being installed twice.
        if (!sizingWatched_) {
            window->installEventFilter(this);
            sizingWatched_ = true;
        }
    }
    layoutForm();
}

void TTableForm::closeEvent(QCloseEvent* event)
{
    // A cell whose text cannot be committed keeps the window open. Forced closes and forms without
    // a table skip the commit.
    if (!forceClose_ && table_ && !CommitCurrentCell()) {
        event->ignore();
        return;
    }
    if (table_)
        detachFromTable();
    closed_ = true;
    event->accept();
}

bool TTableForm::ChildDeactivate()
{
    // A modal or detached form never blocks deactivation. A modeless one allows it only if the
    // current cell commits.
    if (modal_ || !table_)
        return true;
    return CommitCurrentCell();
}

// ---------------------------------------------------------------- layout

void TTableForm::layoutForm()
{
    if (!table_ || refreshing_)
        return;
    const int m = margin();
    const int visible = grid_->columnCount();
    const int rows = grid_->rowCount();
    // columnAt(0) is the first column at the viewport's left edge. For example, column widths 40,
    // 60 and 50 with the first shown column 1 and shownColumns_ 2 add 60+50 to the frame and the
    // row header.
    const int firstColumn = std::max(0, grid_->columnAt(0));
    const int frame = 2 * grid_->frameWidth();
    const int vbar = grid_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid_);

    // Width: the fixed column, the shown columns, a vertical scroll bar when
    // not every row is shown.
    int width = frame + grid_->verticalHeader()->width();
    for (int v = firstColumn; v < std::min(visible, firstColumn + shownColumns_); ++v)
        width += grid_->columnWidth(v);
    const bool verticalBar = shownRows_ < rows;
    const bool horizontalBar = shownColumns_ < visible;
    if (verticalBar)
        width += vbar;
    // The scroll bars are forced on or off rather than left as needed, so the width and height
    // computed here always include them exactly.
    grid_->setVerticalScrollBarPolicy(verticalBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    grid_->setHorizontalScrollBarPolicy(horizontalBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);

    // Height: the header rows and the shown data rows.
    const int headerHeight = !grid_->horizontalHeader()->isHidden() ? grid_->horizontalHeader()->sizeHint().height() : 0;
    const int rowHeight = grid_->verticalHeader()->defaultSectionSize();
    // Every row is taken at the default height, with room for at least one row. For example, frame
    // 2, header 24, rows of 22 and 5 shown rows give 2+24+110 = 136 px, plus a bar height when
    // columns are cut off.
    int height = frame + headerHeight + rowHeight * std::max(shownRows_, 1);
    if (horizontalBar)
        height += vbar;
    grid_->setGeometry(m, m, width, height);

    // isVisibleTo reports whether the buttons would be visible even before the form itself is
    // shown. Hidden buttons are still placed but add no height.
    const bool buttons = btnAdd_->isVisibleTo(this);
    int left = m;
    const int buttonTop = grid_->geometry().bottom() + 1 + m;
    for (QPushButton* button : {btnAdd_, btnIns_, btnDel_}) {
        button->adjustSize();
        button->move(left, buttonTop);
        left += button->width() + m;
    }
    const int bh = buttons ? m + btnAdd_->height() : 0;

    // The window is as wide as the grid and the buttons; the comment wraps
    // within that width, the picture keeps its size.
    int clientWidth = grid_->geometry().right() + 1;
    if (buttons)
        clientWidth = std::max(clientWidth, btnDel_->geometry().right() + 1);
    clientWidth += m;
    const int labelTop = buttonTop + bh;
    if (lblComments_->isVisibleTo(this)) {
        const int available = std::max(1, clientWidth - 2 * m);
        const int natural = lblComments_->sizeHint().width();
        const int labelWidth = std::min(natural, available);
        // The comment gets its natural width, capped at the client width less both margins, and
        // the height its wrapped text needs at that width.
        lblComments_->setGeometry(m, labelTop, labelWidth, lblComments_->heightForWidth(labelWidth));
    }
    const int lh = lblComments_->isVisibleTo(this) ? m + lblComments_->height() : 0;
    // A picture of zero height, meaning none, adds no space.
    const int ih = imgHelp_->height() > 0 ? m + imgHelp_->height() : 0;
    const int imageTop = labelTop + lh;
    imgHelp_->move(m, imageTop);
    const int clientHeight = imageTop + ih;
    applyClientSize(QSize(clientWidth, clientHeight));

    if (QAbstractButton* corner = grid_->CornerButton())
        topLeft_->setGeometry(2, 0, std::max(0, corner->width() - 2), corner->height());
    // Controls and the cell editor are placed after the sizes are final, and the table's OnResize
    // runs last.
    placeControls();
    placeCellEditor();
    if (table_->OnResize)
        table_->OnResize(*table_);
}

// ---------------------------------------------------------------- sizing

QSize TTableForm::sizeHint() const { return clientSize_.isValid() ? clientSize_ : QWidget::sizeHint(); }

QSize TTableForm::minimumSizeHint() const { return {1, 1}; }

void TTableForm::applyClientSize(const QSize& client)
{
    clientSize_ = client;
    updateGeometry();
    // applyingSize_ stops windowResized from taking the resize caused here for a user's drag. A
    // maximised or minimised sub-window keeps its size.
    applyingSize_ = true;
    if (auto* window = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        if (!window->isMaximized() && !window->isMinimized()) {
            // After updateGeometry the sub-window's size hint follows clientSize_, so the frame
            // fits the new client.
            window->resize(window->sizeHint());
            resize(client);
        }
        // The sub-window's geometry is kept as the baseline against which the next drag is
        // measured.
        lastWindowGeometry_ = window->geometry();
    } else {
        resize(client);
    }
    applyingSize_ = false;
}

// The user drags an edge of the child window: the proposed size is replaced
// by the nearest one that shows whole columns and rows.
void TTableForm::windowResized()
{
    auto* window = qobject_cast<QMdiSubWindow*>(parentWidget());
    // Snapping is skipped for programmatic resizes, hidden or detached forms, maximised or
    // minimised windows, a missing baseline and plain moves.
    if (!window || applyingSize_ || !table_ || !isVisible() || window->isMaximized() || window->isMinimized())
        return;
    const QRect before = lastWindowGeometry_;
    const QRect now = window->geometry();
    if (!before.isValid() || before.size() == now.size())
        return;
    TTableSizingInput in;
    in.ProposedWidth = now.width();
    in.ProposedHeight = now.height();
    // An edge counts as dragged when it moved and the opposite edge stayed. When neither holds on
    // either axis, the right and bottom edges are assumed.
    in.LeftEdge = now.left() != before.left() && now.right() == before.right();
    in.RightEdge = now.right() != before.right() && now.left() == before.left();
    in.TopEdge = now.top() != before.top() && now.bottom() == before.bottom();
    in.BottomEdge = now.bottom() != before.bottom() && now.top() == before.top();
    if (!in.LeftEdge && !in.RightEdge && !in.TopEdge && !in.BottomEdge)
        in.RightEdge = in.BottomEdge = true;

    const int m = margin();
    // The window frame is the difference between window and client size. The fixed width and
    // height are everything but columns and rows: the frame, the margins, the grid's frame, the
    // row header and, for height, the column header and all below the grid.
    const int frameWidth = before.width() - clientSize_.width();
    const int frameHeight = before.height() - clientSize_.height();
    const int gridFrame = 2 * grid_->frameWidth();
    const int headerHeight = !grid_->horizontalHeader()->isHidden() ? grid_->horizontalHeader()->sizeHint().height() : 0;
    in.FixedWidth = frameWidth + 2 * m + gridFrame + grid_->verticalHeader()->width();
    const int belowGrid = clientSize_.height() - grid_->geometry().bottom() - 1 - m;
    in.FixedHeight = frameHeight + 2 * m + gridFrame + headerHeight + belowGrid;
    // The row of buttons sets the narrowest window.
    in.MinimumWidth = frameWidth + (btnDel_->isVisibleTo(this) ? btnDel_->geometry().right() + 1 + m : 2 * m);
    in.ScrollBarWidth = in.ScrollBarHeight = grid_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid_);
    for (int v = 0; v < grid_->columnCount(); ++v)
        in.ColumnWidths.push_back(grid_->columnWidth(v));
    for (int r = 0; r < grid_->rowCount(); ++r)
        in.RowHeights.push_back(grid_->verticalHeader()->defaultSectionSize());
    in.FirstColumn = std::max(0, grid_->columnAt(0));
    in.ShownColumns = shownColumns_;
    in.FirstRow = FirstDataRowShown();
    in.ShownRows = shownRows_;

    TTableSizingResult snapped;
    try {
        // The snapped column and row counts and the first column and row come from
        // SnapTableWindow. If it throws, the window keeps its layout.
        snapped = SnapTableWindow(in);
    } catch (const std::exception&) {
        return;  // nothing to size: the window keeps its layout
    }
    // At least one column stays shown.
    shownColumns_ = std::max(1, snapped.ShownColumns);
    shownRows_ = snapped.ShownRows;
    // The layout runs once so the scroll bars fit the new counts before they are moved, and again
    // because the first column shown sets the grid's width.
    layoutForm();
    grid_->horizontalScrollBar()->setValue(snapped.FirstColumn);
    grid_->verticalScrollBar()->setValue(snapped.FirstRow);
    layoutForm();
    // A dragged left or top edge moves that side; the opposite side stays.
    applyingSize_ = true;
    // The window keeps the size just applied, and only its position is set.
    QRect placed = window->geometry();
    if (in.LeftEdge)
        placed.moveRight(before.right());
    else
        placed.moveLeft(before.left());
    if (in.TopEdge)
        placed.moveBottom(before.bottom());
    else
        placed.moveTop(before.top());
    window->move(placed.topLeft());
    // The geometry after the move becomes the next drag's baseline.
    lastWindowGeometry_ = window->geometry();
    applyingSize_ = false;
}

// ---------------------------------------------------------------- factory

void InstallTableEditorFactory(QMdiArea* area)
{
    QPointer<QMdiArea> frame(area);
    // Modal forms become top-level dialogs over the MDI area's window. Modeless forms are embedded
    // at the top-left of the table's FormParent when it has one, or else wrapped in a new MDI
    // child. The QPointer yields null once the area is destroyed, and then an MDI child cannot be
    // made and no editor is returned.
    TGridTable::SetEditorFactory([frame](TGridTable& table, bool modal) -> TTableEditor* {
        if (modal) {
            auto* form = new TTableForm(table, true, frame ? frame->window() : nullptr);
            form->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                                 | Qt::WindowCloseButtonHint);
            return form;
        }
        if (auto* host = static_cast<QWidget*>(table.FormParent())) {
            auto* form = new TTableForm(table, false, host);
            form->move(0, 0);
            return form;
        }
        if (!frame)
            return nullptr;
        auto* form = new TTableForm(table, false);
        form->setAttribute(Qt::WA_DeleteOnClose, false);  // the child window frees it
        QMdiSubWindow* window = AddMdiChild(frame, form, form);
        window->setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                               | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
        window->adjustSize();
        return form;
    });
}

} // namespace dravik
