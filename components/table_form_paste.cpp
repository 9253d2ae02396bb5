// TTableForm: pasting a block of cells from a spreadsheet (Ctrl+V in a cell).
#include "components/table_form.h"

#include "components/table_form_grid.h"
#include "components/table_paste.h"
#include "units/info_box_widget.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>

#include <algorithm>

namespace dravik {

bool TTableForm::PasteText(const QString& text)
{
    const std::string pasted = text.toStdString();
    if (!table_ || !IsPastedBlock(pasted))
        return false;  // one value: the cell's own editor takes it
    const QModelIndex current = grid_->currentIndex();
    if (!current.isValid())
        return true;
    const std::int32_t rowsBefore = table_->RowCount();
    const TPasteOutcome outcome = PasteBlock(*table_, current.row(), current.column(), SplitPastedBlock(pasted));
    // Added rows come into view as the Add Row button brings them.
    if (outcome.rowsAdded > 0 && shownRows_ == rowsBefore)
        shownRows_ = std::min(table_->RowCount(), kMaxRowsShown);
    Refresh();
    if (outcome.stopped() && outcome.stopRow < table_->RowCount() && textColumn(outcome.stopVisibleColumn))
        moveCurrent(outcome.stopRow, outcome.stopVisibleColumn);

    std::string message;
    for (const std::string& warning : outcome.warnings)
        message += (message.empty() ? "" : "\r") + warning;
    if (outcome.stopped())
        message += (message.empty() ? "" : "\r") + outcome.message;
    if (!message.empty())
        ShowInformation(this, message);
    return true;
}

bool TTableForm::PasteClipboard() { return PasteText(QApplication::clipboard()->text()); }

} // namespace dravik
