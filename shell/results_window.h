// TResultsWindow: the results of the last run inside the program. For the
// diameter chosen in its selector it shows the capacity table by length
// (every column of the report, with units in the headers and the report's
// decimals), the design summary (design or proposed shaft, its capacities,
// the settlement at its load, the most efficient shaft of the run) and the
// run's warnings.
//
// The table sorts by any column (a click on its header; the report's order
// again from the header's context menu), is walked with the keyboard, and
// Ctrl+C copies the selected cells (the whole table when nothing is selected)
// as tab-separated text with a header row, ready to paste into a spreadsheet.
//
// The window only shows the result model: every number and every line of the
// summary comes formatted from it (run_results.h, design_summary.h,
// results_export.h).
#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <QWidget>

#include <memory>
#include <set>
#include <vector>

#include "shell/run_results.h"

class QComboBox;
class QLabel;
class QListWidget;
class QMdiArea;
class QMdiSubWindow;
class QSortFilterProxyModel;
class QSplitter;
class QTableView;

namespace dravik {

// The capacity table of one diameter as an item model: one row per capacity
// row, the eight report columns. Display text with the report's decimals and
// the user's decimal separator; the sort role holds the number.
class TCapacityTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    static constexpr int kSortRole = Qt::UserRole;

    using QAbstractTableModel::QAbstractTableModel;

    void SetResults(std::shared_ptr<const RunResults> results, int diameter);
    int Diameter() const { return diameter_; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    const DiameterResults* diameterResults() const;

    std::shared_ptr<const RunResults> results_;
    int diameter_ = 0;
};

class TResultsWindow : public QWidget {
    Q_OBJECT

public:
    explicit TResultsWindow(QWidget* parent = nullptr);

    // Shows new results; the chosen diameter stays when the new results have
    // as many diameters, else the first is shown.
    void SetResults(std::shared_ptr<const RunResults> results);
    const RunResults* Results() const { return results_.get(); }

    int CurrentDiameter() const;
    void SetCurrentDiameter(int index);

    // The selected cells of the table (all cells when none is selected) as
    // tab-separated text with a header row, in the order shown.
    QString SelectionText() const;
    // Every row and column of the current diameter's table, in the order shown.
    QString WholeTableText() const;
    // Puts SelectionText() on the clipboard.
    void CopySelection();
    // Puts the whole table of the current diameter on the clipboard.
    void CopyWholeTable();
    // Shows the rows in the report's order again.
    void ReportOrder();

    // ---- parts, for tests
    QComboBox* DiameterBox() const { return diameterBox_; }
    QTableView* Table() const { return table_; }
    QLabel* Summary() const { return summary_; }
    QListWidget* Warnings() const { return warnings_; }
    // The summary's lines as shown (label, value).
    const std::vector<std::pair<QString, QString>>& SummaryLines() const { return summaryLines_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showDiameter(int index);
    void fitSplitter();
    void fillSummary();
    void fillWarnings();
    QString tableText(const std::set<int>& viewRows, const std::set<int>& visualColumns) const;

    std::shared_ptr<const RunResults> results_;
    TCapacityTableModel* model_ = nullptr;
    QSortFilterProxyModel* sorted_ = nullptr;
    QComboBox* diameterBox_ = nullptr;
    QTableView* table_ = nullptr;
    QLabel* summary_ = nullptr;
    QListWidget* warnings_ = nullptr;
    QSplitter* split_ = nullptr;
    bool dividerMoved_ = false;
    std::vector<std::pair<QString, QString>> summaryLines_;
};

// Puts the window into a new child window of `area` that frees itself when
// closed, and returns that child window (not yet shown).
QMdiSubWindow* AddResultsWindow(QMdiArea* area, TResultsWindow* window);

}  // namespace dravik
