// The Check Data window: every problem of the project's values against the
// range table, one row each (severity, layer, field, value, limit, reason).
// Shown by the Check Data command and by Run Analysis before the engine is
// called: errors block the run; warnings are shown once, with the choice to
// run anyway.
#pragma once

#include "shell/range_table.h"

#include <QDialog>

#include <vector>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace dravik {

class TCheckDataDialog : public QDialog {
    Q_OBJECT

public:
    // `beforeRun`: shown by Run Analysis; without errors its buttons are
    // "Run Anyway" (accepts) and "Cancel", with errors only "Close".
    TCheckDataDialog(const std::vector<TInputProblem>& problems, bool beforeRun, QWidget* parent = nullptr);

    QTreeWidget* List() const { return list_; }
    QLabel* Summary() const { return summary_; }
    // Null unless the run may go on.
    QPushButton* RunButton() const { return run_; }

private:
    QTreeWidget* list_ = nullptr;
    QLabel* summary_ = nullptr;
    QPushButton* run_ = nullptr;
};

} // namespace dravik
