// The string grid of TTableForm and its guarded selection; shared by the
// sources of the window.
#pragma once

#include <QAbstractButton>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QModelIndex>
#include <QString>
#include <QTableWidget>

#include <functional>

namespace dravik {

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

} // namespace dravik
