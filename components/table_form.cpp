#include "components/table_form.h"

#include "components/column_types.h"
#include "components/table_sizing.h"
#include "units/evaluator.h"
#include "units/info_box_widget.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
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
#include <functional>

namespace dravik {

namespace {

constexpr int kCellEditorFrame = 0;

// Grid canvas for the column widths the columns ask for.
class TGridCanvas : public TTextMeasure {
public:
    explicit TGridCanvas(const QWidget& widget) : widget_(widget) {}
    std::int32_t TextWidth(std::string_view text) const override
    {
        const QFontMetrics metrics(widget_.font());
        return metrics.horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    }
    std::int32_t PixelsPerInch() const override { return widget_.logicalDpiX(); }

private:
    const QWidget& widget_;
};

// The current cell may move only when the window agrees: the cell being left
// must hold a valid entry, and cells edited through in-grid controls are not
// selected at all.
class TGuardedSelectionModel : public QItemSelectionModel {
public:
    using QItemSelectionModel::QItemSelectionModel;

    std::function<bool(const QModelIndex&)> CanMoveTo;

    void setCurrentIndex(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) override
    {
        if (CanMoveTo && index.isValid() && index != currentIndex() && !CanMoveTo(index))
            return;
        QItemSelectionModel::setCurrentIndex(index, command);
    }
};

// A drop-down list over an enumeration cell.
class TCellComboBox : public QComboBox {
public:
    using QComboBox::QComboBox;
    std::function<void()> FocusEntered;

protected:
    void focusInEvent(QFocusEvent* event) override
    {
        QComboBox::focusInEvent(event);
        if (FocusEntered && event->reason() != Qt::ActiveWindowFocusReason
            && event->reason() != Qt::PopupFocusReason)
            FocusEntered();
    }
};

// Reports failures of the table model that reach a control's handler: an
// exception must not leave a Qt event handler.
void runReported(QWidget* parent, const std::function<void()>& action)
{
    try {
        action();
    } catch (const std::exception& error) {
        ShowInformation(parent, std::string(error.what()));
    }
}

class TGridCombo : public TComboControl {
public:
    explicit TGridCombo(QWidget* parent) : combo_(new TCellComboBox(parent))
    {
        combo_->hide();
        combo_->setEditable(false);
        combo_->setFocusPolicy(Qt::StrongFocus);
        QObject::connect(combo_, &QComboBox::currentIndexChanged, combo_, [this](int) {
            if (!settingIndex_ && OnChange)
                runReported(combo_, OnChange);
        });
        combo_->FocusEntered = [this] {
            if (OnEnter)
                runReported(combo_, OnEnter);
        };
    }
    ~TGridCombo() override { delete combo_.data(); }

    void SetTag(std::int32_t tag) override { tag_ = tag; }
    std::int32_t Tag() const override { return tag_; }
    void Hide() override
    {
        if (combo_)
            combo_->hide();
    }
    void Show() override
    {
        if (combo_)
            combo_->show();
    }
    void BringToFront() override
    {
        if (combo_)
            combo_->raise();
    }
    void SetBounds(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) override
    {
        if (combo_)
            combo_->setGeometry(left, top, width, height);
    }
    void SetItems(const std::vector<std::string>& items) override
    {
        if (!combo_)
            return;
        settingIndex_ = true;
        const int index = combo_->currentIndex();
        combo_->clear();
        for (const auto& item : items)
            combo_->addItem(QString::fromStdString(item));
        combo_->setCurrentIndex(index < combo_->count() ? index : -1);
        settingIndex_ = false;
    }
    void SetDropDownCount(std::int32_t count) override
    {
        if (combo_)
            combo_->setMaxVisibleItems(count);
    }
    void SetItemIndex(std::int32_t index) override
    {
        if (!combo_)
            return;
        settingIndex_ = true;
        combo_->setCurrentIndex(index >= 0 && index < combo_->count() ? index : -1);
        settingIndex_ = false;
    }
    std::int32_t ItemIndex() const override { return combo_ ? combo_->currentIndex() : -1; }

private:
    QPointer<TCellComboBox> combo_;
    std::int32_t tag_ = -1;
    bool settingIndex_ = false;
};

class TGridButton : public TButtonControl {
public:
    explicit TGridButton(QWidget* parent) : button_(new QPushButton(parent))
    {
        button_->hide();
        button_->setAutoDefault(false);
        button_->setStyleSheet(QStringLiteral("text-align: left; padding-left: 4px;"));
        QObject::connect(button_, &QPushButton::clicked, button_, [this] {
            if (OnClick)
                runReported(button_, OnClick);
        });
    }
    ~TGridButton() override { delete button_.data(); }

    void SetTag(std::int32_t tag) override { tag_ = tag; }
    std::int32_t Tag() const override { return tag_; }
    void Hide() override
    {
        if (button_)
            button_->hide();
    }
    void Show() override
    {
        if (button_)
            button_->show();
    }
    void BringToFront() override
    {
        if (button_)
            button_->raise();
    }
    void SetBounds(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) override
    {
        if (button_)
            button_->setGeometry(left, top, width, height);
    }
    void SetCaption(const std::string& caption) override
    {
        if (button_)
            button_->setText(QString::fromStdString(caption));
    }
    std::string Caption() const override { return button_ ? button_->text().toStdString() : std::string(); }

private:
    QPointer<QPushButton> button_;
    std::int32_t tag_ = -1;
};

} // namespace

// The string grid: header lines in the horizontal header, row-group numbers in
// the vertical header, one row per table row and one column per visible table
// column.
class TStringGrid : public QTableWidget {
public:
    explicit TStringGrid(QWidget* parent) : QTableWidget(parent)
    {
        selection_ = new TGuardedSelectionModel(model(), this);
        QItemSelectionModel* previous = selectionModel();
        setSelectionModel(selection_);
        delete previous;
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        setSelectionMode(QAbstractItemView::NoSelection);
        setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
        setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
        setWordWrap(false);
        setTabKeyNavigation(false);
        horizontalHeader()->setSectionsClickable(false);
        horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        horizontalHeader()->setTextElideMode(Qt::ElideNone);
        horizontalHeader()->setHighlightSections(false);
        verticalHeader()->setSectionsClickable(false);
        verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        verticalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        verticalHeader()->setHighlightSections(false);
    }

    TGuardedSelectionModel* Selection() const { return selection_; }
    QAbstractButton* CornerButton() const
    {
        return findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
    }

private:
    TGuardedSelectionModel* selection_;
};

// ---------------------------------------------------------------- opening

TTableForm::TTableForm(TGridTable& table, bool modal, QWidget* parent)
    : QWidget(parent), table_(&table), modal_(modal)
{
    setAttribute(Qt::WA_DeleteOnClose);
    grid_ = new TStringGrid(this);
    grid_->installEventFilter(this);
    cellEditor_ = new QLineEdit(grid_->viewport());
    cellEditor_->setFrame(kCellEditorFrame != 0);
    cellEditor_->hide();
    cellEditor_->installEventFilter(this);
    connect(cellEditor_, &QLineEdit::textEdited, this, [this](const QString& text) {
        const QModelIndex current = grid_->currentIndex();
        if (current.isValid())
            if (QTableWidgetItem* item = grid_->item(current.row(), current.column()))
                item->setText(text);
    });

    topLeft_ = new QLabel(grid_);
    topLeft_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    topLeft_->setAttribute(Qt::WA_TransparentForMouseEvents);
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

    grid_->Selection()->CanMoveTo = [this](const QModelIndex& target) { return canMoveTo(target); };
    connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { currentCellChanged(); });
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

    shownColumns_ = table.VisibleColumnCount();
    shownRows_ = std::min(table.RowCount(), kMaxRowsShown);
    table.AttachEditor(this, [this] { Refresh(); },
                       [this](std::int32_t column, std::int32_t row) { UpdateCell(column, row); });
    Refresh();
    const int first = firstTextColumn();
    if (first >= 0 && table.RowCount() > 0) {
        refreshing_ = true;
        grid_->setCurrentCell(0, first);
        refreshing_ = false;
        currentCellChanged();
    }
}

TTableForm::~TTableForm()
{
    if (table_)
        detachFromTable();
}

void TTableForm::detachFromTable()
{
    TGridTable* table = table_;
    table_ = nullptr;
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

int TTableForm::margin() const { return std::max(1, logicalDpiX() / 20); }

std::int32_t TTableForm::FirstDataRowShown() const
{
    if (!table_ || table_->RowCount() == 0)
        return 0;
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
    if (editorOnCell_)
        cellEditor_->setFocus(Qt::OtherFocusReason);
    else
        grid_->setFocus(Qt::OtherFocusReason);
}

void TTableForm::ShowModal()
{
    QPointer<TTableForm> self(this);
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
    table_ = nullptr;
    Close();
}

void TTableForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (auto* window = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        if (!sizingWatched_) {
            window->installEventFilter(this);
            sizingWatched_ = true;
        }
    }
    layoutForm();
}

void TTableForm::closeEvent(QCloseEvent* event)
{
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
    if (modal_ || !table_)
        return true;
    return CommitCurrentCell();
}

// ---------------------------------------------------------------- controls

std::unique_ptr<TComboControl> TTableForm::CreateComboBox()
{
    return std::make_unique<TGridCombo>(grid_->viewport());
}

std::unique_ptr<TButtonControl> TTableForm::CreateButton()
{
    return std::make_unique<TGridButton>(grid_->viewport());
}

// ---------------------------------------------------------------- refresh

bool TTableForm::textColumn(int visibleColumn) const
{
    return table_ && visibleColumn >= 0 && visibleColumn < table_->VisibleColumnCount()
        && !table_->GetVisibleColumn(visibleColumn).UsesControls();
}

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
    if (!table_ || refreshSuspended_)
        return;
    refreshing_ = true;
    const int visible = table_->VisibleColumnCount();
    const int rows = table_->RowCount();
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
    btnAdd_->setEnabled(rows != table_->MaxRows());
    btnIns_->setEnabled(rows != table_->MaxRows());
    btnDel_->setEnabled(table_->MinRows() < rows);

    const QString comments = MessageText(table_->Comments());
    lblComments_->setText(comments);
    lblComments_->setVisible(!comments.isEmpty());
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
    const QModelIndex current = grid_->currentIndex();
    if (current.isValid() && editorOnCell_)
        if (const QTableWidgetItem* item = grid_->item(current.row(), current.column()))
            cellEditor_->setText(item->text());
}

void TTableForm::UpdateCell(std::int32_t column, std::int32_t row)
{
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
    if (current.isValid() && current.row() == row && current.column() == v && editorOnCell_)
        cellEditor_->setText(text);
}

// ---------------------------------------------------------------- layout

void TTableForm::layoutForm()
{
    if (!table_ || refreshing_)
        return;
    const int m = margin();
    const int visible = grid_->columnCount();
    const int rows = grid_->rowCount();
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
    grid_->setVerticalScrollBarPolicy(verticalBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    grid_->setHorizontalScrollBarPolicy(horizontalBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);

    // Height: the header rows and the shown data rows.
    const int headerHeight = !grid_->horizontalHeader()->isHidden() ? grid_->horizontalHeader()->sizeHint().height() : 0;
    const int rowHeight = grid_->verticalHeader()->defaultSectionSize();
    int height = frame + headerHeight + rowHeight * std::max(shownRows_, 1);
    if (horizontalBar)
        height += vbar;
    grid_->setGeometry(m, m, width, height);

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
        lblComments_->setGeometry(m, labelTop, labelWidth, lblComments_->heightForWidth(labelWidth));
    }
    const int lh = lblComments_->isVisibleTo(this) ? m + lblComments_->height() : 0;
    const int ih = imgHelp_->height() > 0 ? m + imgHelp_->height() : 0;
    const int imageTop = labelTop + lh;
    imgHelp_->move(m, imageTop);
    const int clientHeight = imageTop + ih;
    applyClientSize(QSize(clientWidth, clientHeight));

    if (QAbstractButton* corner = grid_->CornerButton())
        topLeft_->setGeometry(2, 0, std::max(0, corner->width() - 2), corner->height());
    placeControls();
    placeCellEditor();
    if (table_->OnResize)
        table_->OnResize(*table_);
}

void TTableForm::allocateControls()
{
    const int rows = table_->RowCount();
    if (rows == 0)
        return;
    const int first = FirstDataRowShown();
    const int count = std::min(shownRows_, rows - first);
    if (count <= 0)
        return;
    for (int v = 0; v < table_->VisibleColumnCount(); ++v) {
        TColumn& column = table_->GetVisibleColumn(v);
        if (column.UsesControls())
            column.AllocateControls(this, first, count);
    }
}

void TTableForm::placeControls()
{
    try {
        allocateControls();
    } catch (const std::exception& error) {
        reportError(error);
        return;
    }
    const int rows = table_->RowCount();
    const int first = FirstDataRowShown();
    const int count = rows == 0 ? 0 : std::min(shownRows_, rows - first);
    const QRect area = grid_->viewport()->rect();
    for (int v = 0; v < table_->VisibleColumnCount(); ++v) {
        TColumn& column = table_->GetVisibleColumn(v);
        if (!column.UsesControls() || !column.ControlsAllocated())
            continue;
        for (int k = 0; k < count; ++k) {
            TGridControl* control = column.GetControl(k);
            if (!control)
                continue;
            const QRect cell = grid_->visualRect(grid_->model()->index(first + k, v));
            if (!cell.isValid() || !area.intersects(cell) || cell.right() > area.right() + 1) {
                control->Hide();
                continue;
            }
            control->SetBounds(cell.left(), cell.top(), cell.width(), cell.height());
            control->Show();
        }
    }
}

void TTableForm::placeCellEditor()
{
    const QModelIndex current = grid_->currentIndex();
    editorOnCell_ = table_ && current.isValid() && textColumn(current.column());
    if (!editorOnCell_) {
        cellEditor_->hide();
        return;
    }
    const QRect cell = grid_->visualRect(current);
    if (!cell.isValid() || !grid_->viewport()->rect().intersects(cell)) {
        cellEditor_->hide();
        return;
    }
    cellEditor_->setGeometry(cell.adjusted(1, 1, -1, -1));
    cellEditor_->show();
    cellEditor_->raise();
}

// ---------------------------------------------------------------- moving

bool TTableForm::canMoveTo(const QModelIndex& target)
{
    if (!table_ || refreshing_)
        return true;
    const QModelIndex current = grid_->currentIndex();
    if (current.isValid() && current.row() < table_->RowCount()) {
        table_->SetChanged(true);
        if (!CommitCurrentCell()) {
            // The cursor stays in the rejected cell, with the rejected text.
            cellEditor_->setFocus(Qt::OtherFocusReason);
            return false;
        }
    }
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
    const QModelIndex current = grid_->currentIndex();
    placeCellEditor();
    if (!current.isValid() || !editorOnCell_)
        return;
    if (const QTableWidgetItem* item = grid_->item(current.row(), current.column()))
        cellEditor_->setText(item->text());
    cellEditor_->selectAll();
    QWidget* focus = QApplication::focusWidget();
    if (focus == grid_ || grid_->isAncestorOf(focus))
        cellEditor_->setFocus(Qt::OtherFocusReason);
}

void TTableForm::moveCurrent(int row, int column)
{
    grid_->setCurrentCell(row, column);
    const QModelIndex current = grid_->currentIndex();
    if (current.isValid() && current.row() == row && current.column() == column) {
        grid_->scrollTo(current);
        cellEditor_->setFocus(Qt::OtherFocusReason);
        cellEditor_->selectAll();
    }
}

void TTableForm::SelectGridCell(std::int32_t gridColumn, std::int32_t gridRow)
{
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
    if (current.row() + 1 < rows) {
        moveCurrent(current.row() + 1, current.column());
        return;
    }
    const int visible = table_->VisibleColumnCount();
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
    if (!table_ || committing_)
        return true;
    const QModelIndex current = grid_->currentIndex();
    if (!current.isValid())
        return true;
    const int row = current.row();
    const int v = current.column();
    if (row < 0 || row >= table_->RowCount() || v < 0 || v >= table_->VisibleColumnCount())
        return true;
    table_->SetChanged(true);
    TColumn& column = table_->GetVisibleColumn(v);
    if (column.UsesControls())
        return true;
    const QTableWidgetItem* item = grid_->item(row, v);
    // The editor always holds the text of the current text cell.
    const QString text = editorOnCell_ ? cellEditor_->text() : (item ? item->text() : QString());
    committing_ = true;
    bool stored = true;
    try {
        column.SetAsString(row, text.toStdString());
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
    return stored;
}

void TTableForm::gridLostFocus(QWidget* newFocus)
{
    if (!table_ || modal_ || committing_)
        return;
    // Within the grid (its editor, its drop-down lists) the grid keeps the focus.
    if (newFocus && (newFocus == grid_ || grid_->isAncestorOf(newFocus)))
        return;
    // Another window: that is the deactivation of this one, handled there.
    QWidget* form = this;
    if (auto* window = qobject_cast<QMdiSubWindow*>(parentWidget()))
        form = window;
    if (!newFocus || !(newFocus == form || form->isAncestorOf(newFocus)))
        return;
    if (!CommitCurrentCell())
        cellEditor_->setFocus(Qt::OtherFocusReason);
}

void TTableForm::reportError(const std::exception& error) { ShowInformation(this, std::string(error.what())); }

bool TTableForm::eventFilter(QObject* watched, QEvent* event)
{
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
        const QModelIndex current = grid_->currentIndex();
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            enterKeyWalk();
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
        if (focus->reason() != Qt::ActiveWindowFocusReason && focus->reason() != Qt::PopupFocusReason)
            gridLostFocus(QApplication::focusWidget());
    }
    if (watched == grid_ && event->type() == QEvent::FocusIn && editorOnCell_ && cellEditor_->isVisible())
        cellEditor_->setFocus(Qt::OtherFocusReason);
    if (event->type() == QEvent::Resize && watched != cellEditor_ && watched != grid_)
        topLeft_->setGeometry(2, 0, std::max(0, static_cast<QWidget*>(watched)->width() - 2),
                              static_cast<QWidget*>(watched)->height());
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------- sizing

QSize TTableForm::sizeHint() const { return clientSize_.isValid() ? clientSize_ : QWidget::sizeHint(); }

QSize TTableForm::minimumSizeHint() const { return {1, 1}; }

void TTableForm::applyClientSize(const QSize& client)
{
    clientSize_ = client;
    updateGeometry();
    applyingSize_ = true;
    if (auto* window = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        if (!window->isMaximized() && !window->isMinimized()) {
            window->resize(window->sizeHint());
            resize(client);
        }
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
    if (!window || applyingSize_ || !table_ || !isVisible() || window->isMaximized() || window->isMinimized())
        return;
    const QRect before = lastWindowGeometry_;
    const QRect now = window->geometry();
    if (!before.isValid() || before.size() == now.size())
        return;
    TTableSizingInput in;
    in.ProposedWidth = now.width();
    in.ProposedHeight = now.height();
    in.LeftEdge = now.left() != before.left() && now.right() == before.right();
    in.RightEdge = now.right() != before.right() && now.left() == before.left();
    in.TopEdge = now.top() != before.top() && now.bottom() == before.bottom();
    in.BottomEdge = now.bottom() != before.bottom() && now.top() == before.top();
    if (!in.LeftEdge && !in.RightEdge && !in.TopEdge && !in.BottomEdge)
        in.RightEdge = in.BottomEdge = true;

    const int m = margin();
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
        snapped = SnapTableWindow(in);
    } catch (const std::exception&) {
        return;  // nothing to size: the window keeps its layout
    }
    shownColumns_ = std::max(1, snapped.ShownColumns);
    shownRows_ = snapped.ShownRows;
    layoutForm();
    grid_->horizontalScrollBar()->setValue(snapped.FirstColumn);
    grid_->verticalScrollBar()->setValue(snapped.FirstRow);
    layoutForm();
    // A dragged left or top edge moves that side; the opposite side stays.
    applyingSize_ = true;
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
    lastWindowGeometry_ = window->geometry();
    applyingSize_ = false;
}

// ---------------------------------------------------------------- row commands

void TTableForm::BtnAddClick()
{
    if (!table_)
        return;
    refreshSuspended_ = true;
    try {
        if (shownRows_ == table_->RowCount())
            shownRows_ = std::min(shownRows_ + table_->RowGroup(), kMaxRowsShown);
        table_->AddRowGroup();
    } catch (const std::exception& error) {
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
}

void TTableForm::BtnInsClick()
{
    if (!table_)
        return;
    const int row = CurrentDataRow();
    if (row < 0 || row >= table_->RowCount()) {
        ShowInformation(this, QStringLiteral("Grid.Row not in valid range"));
        return;
    }
    table_->SetChanged(true);
    if (table_->RowCount() == shownRows_)
        shownRows_ = std::min(shownRows_ + table_->RowGroup(), kMaxRowsShown);
    try {
        table_->InsertRowGroup(row);
    } catch (const std::exception& error) {
        reportError(error);
    }
}

void TTableForm::BtnDelClick()
{
    if (!table_)
        return;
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
}

// ---------------------------------------------------------------- factory

void InstallTableEditorFactory(QMdiArea* area)
{
    QPointer<QMdiArea> frame(area);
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
