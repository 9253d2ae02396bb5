// TTableForm: the drop-down lists and buttons that columns place over their
// cells, and the text editor over the current text cell.
#include "components/table_form.h"

#include "components/table_form_grid.h"
#include "units/info_box_widget.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>

#include <algorithm>
#include <functional>

namespace dravik {

namespace {

// A drop-down list over an enumeration cell.
class TCellComboBox : public QComboBox {
public:
    using QComboBox::QComboBox;
    // Set by TGridCombo to run the column's OnEnter; it fires only when the user brings focus into
    // the list.
    std::function<void()> FocusEntered;

protected:
    void focusInEvent(QFocusEvent* event) override
    {
        QComboBox::focusInEvent(event);
        // Focus returning because the window was activated or the list's own popup closed is
        // skipped, so switching windows or closing the drop-down does not count as entering the
        // cell again.
        if (FocusEntered && event->reason() != Qt::ActiveWindowFocusReason
            && event->reason() != Qt::PopupFocusReason)
            FocusEntered();
    }
};

// Reports failures of the table model that reach a control's handler: an
// exception must not leave a Qt event handler.
void runReported(QWidget* parent, const std::function<void()>& action)
{
    // Only std::exception and its subclasses are caught and shown in an information box over
    // `parent`; other exception types pass through.
    try {
        action();
    } catch (const std::exception& error) {
        ShowInformation(parent, std::string(error.what()));
    }
}

// A Qt widget standing over one grid cell: the widget belongs to the control
// and is freed with it (unless the grid has freed it first).
template <class Control, class Widget>
class TGridWidgetControl : public Control {
public:
    // The widget starts hidden and appears only when placeControls finds its cell fully inside the
    // viewport.
    explicit TGridWidgetControl(Widget* widget) : widget_(widget) { widget_->hide(); }
    // The QPointer becomes null if Qt already deleted the widget with its parent, the grid's
    // viewport; deleting a null pointer then does nothing.
    ~TGridWidgetControl() override { delete widget_.data(); }

    void SetTag(std::int32_t tag) override { tag_ = tag; }
    std::int32_t Tag() const override { return tag_; }
    // Each operation checks widget_ first, because the grid may have freed the widget while the
    // control still exists.
    void Hide() override
    {
        if (widget_)
            widget_->hide();
    }
    void Show() override
    {
        if (widget_)
            widget_->show();
    }
    void BringToFront() override
    {
        if (widget_)
            widget_->raise();
    }
    void SetBounds(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) override
    {
        if (widget_)
            widget_->setGeometry(left, top, width, height);
    }

protected:
    QPointer<Widget> widget_;

private:
    // Stays -1 until SetTag is called.
    std::int32_t tag_ = -1;
};

class TGridCombo : public TGridWidgetControl<TComboControl, TCellComboBox> {
public:
    explicit TGridCombo(QWidget* parent) : TGridWidgetControl(new TCellComboBox(parent))
    {
        widget_->setEditable(false);
        widget_->setFocusPolicy(Qt::StrongFocus);
        // Index changes made by SetItems and SetItemIndex are fenced by settingIndex_, so only a
        // choice made by the user runs OnChange.
        QObject::connect(widget_, &QComboBox::currentIndexChanged, widget_, [this](int) {
            if (!settingIndex_ && OnChange)
                runReported(widget_, OnChange);
        });
        widget_->FocusEntered = [this] {
            if (OnEnter)
                runReported(widget_, OnEnter);
        };
    }

    void SetItems(const std::vector<std::string>& items) override
    {
        if (!widget_)
            return;
        // Clearing and refilling the list changes the current index and emits currentIndexChanged;
        // the flag keeps OnChange silent meanwhile.
        settingIndex_ = true;
        const int index = widget_->currentIndex();
        widget_->clear();
        for (const auto& item : items)
            widget_->addItem(QString::fromStdString(item));
        // The previous selection is kept while it is still in range. For example, index 1 stays 1
        // in a new list of 3 items, but index 3 with a new list of 2 items becomes -1 (no
        // selection).
        widget_->setCurrentIndex(index < widget_->count() ? index : -1);
        settingIndex_ = false;
    }
    void SetDropDownCount(std::int32_t count) override
    {
        if (widget_)
            widget_->setMaxVisibleItems(count);
    }
    void SetItemIndex(std::int32_t index) override
    {
        if (!widget_)
            return;
        settingIndex_ = true;
        // Any index outside 0..count-1, negative ones included, clears the selection rather than
        // being passed on to the list.
        widget_->setCurrentIndex(index >= 0 && index < widget_->count() ? index : -1);
        settingIndex_ = false;
    }
    std::int32_t ItemIndex() const override { return widget_ ? widget_->currentIndex() : -1; }

private:
    bool settingIndex_ = false;
};

class TGridButton : public TGridWidgetControl<TButtonControl, QPushButton> {
public:
    explicit TGridButton(QWidget* parent) : TGridWidgetControl(new QPushButton(parent))
    {
        // The button is kept from becoming the default button, so Enter pressed elsewhere in the
        // form does not click it.
        widget_->setAutoDefault(false);
        // The caption is left-aligned with a small indent, so the button reads like the text of a
        // cell.
        widget_->setStyleSheet(QStringLiteral("text-align: left; padding-left: 4px;"));
        QObject::connect(widget_, &QPushButton::clicked, widget_, [this] {
            if (OnClick)
                runReported(widget_, OnClick);
        });
    }

    void SetCaption(const std::string& caption) override
    {
        if (widget_)
            widget_->setText(QString::fromStdString(caption));
    }
    std::string Caption() const override { return widget_ ? widget_->text().toStdString() : std::string(); }
};

} // namespace

// ---------------------------------------------------------------- controls

std::unique_ptr<TComboControl> TTableForm::CreateComboBox()
{
    // Controls are children of the viewport, so their bounds use viewport coordinates, the same
    // coordinates visualRect gives in placeControls.
    return std::make_unique<TGridCombo>(grid_->viewport());
}

std::unique_ptr<TButtonControl> TTableForm::CreateButton()
{
    return std::make_unique<TGridButton>(grid_->viewport());
}

void TTableForm::allocateControls()
{
    const int rows = table_->RowCount();
    if (rows == 0)
        return;
    // Example: with 25 rows, shownRows_ 10 and the view scrolled to row 20, count is min(10, 5) =
    // 5. A first shown row at or past the end gives count <= 0, and nothing is allocated.
    const int first = FirstDataRowShown();
    const int count = std::min(shownRows_, rows - first);
    if (count <= 0)
        return;
    for (int v = 0; v < table_->VisibleColumnCount(); ++v) {
        TColumn& column = table_->GetVisibleColumn(v);
        // Controls are allocated only for the shown rows, first to first + count - 1, and only for
        // the columns that edit through controls.
        if (column.UsesControls())
            column.AllocateControls(this, first, count);
    }
}

void TTableForm::placeControls()
{
    // If allocation fails, the error is shown and no control is placed or hidden in this pass.
    try {
        allocateControls();
    } catch (const std::exception& error) {
        reportError(error);
        return;
    }
    const int rows = table_->RowCount();
    const int first = FirstDataRowShown();
    // The same count as in allocateControls, so GetControl(k) for k below count stands for grid
    // row first + k.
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
            // A control is hidden when its cell is invalid or outside the viewport, and also when
            // the cell runs more than one pixel past the viewport's right edge. A partly visible
            // column thus shows no clipped controls.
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
    // editorOnCell_ tells loadDataCells, UpdateCell and CommitCurrentCell whether the editor's
    // text is the current cell's text; it is false with no table, no current cell or a control
    // column.
    editorOnCell_ = table_ && current.isValid() && textColumn(current.column());
    if (!editorOnCell_) {
        cellEditor_->hide();
        return;
    }
    const QRect cell = grid_->visualRect(current);
    // A current cell scrolled out of view hides the editor, but editorOnCell_ stays true, so its
    // text is still committed as the cell's value.
    if (!cell.isValid() || !grid_->viewport()->rect().intersects(cell)) {
        cellEditor_->hide();
        return;
    }
    // The one-pixel inset on every side leaves the grid lines around the cell visible.
    cellEditor_->setGeometry(cell.adjusted(1, 1, -1, -1));
    cellEditor_->show();
    // The editor is raised above the grid's cell and any controls the columns placed there.
    cellEditor_->raise();
}

} // namespace dravik
