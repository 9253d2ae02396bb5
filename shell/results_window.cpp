/*
 * Shows one diameter's capacity table of a run beside a design summary and the run's warnings, and
 * copies table cells to the clipboard. TCapacityTableModel exposes the rows of one diameter of a
 * shared RunResults. A QSortFilterProxyModel sorts them by their raw doubles while cells show
 * formatted text, and TCapacityTableView hands the Copy keys to the window. SetResults refills the
 * diameter box; showDiameter, run on each index change, reloads the model, sizes the columns,
 * refits the splitter and rebuilds the summary. Copying maps view rows and visual columns back to
 * source rows and kColumns, so the clipboard follows the on-screen sort and column order.
 */
#include "shell/results_window.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <set>

#include "shell/design_summary.h"
#include "shell/results_export.h"
#include "units/number_format.h"

namespace dravik {

namespace {

// Converts by byte count, so the text is taken whole as UTF-8 without relying on a terminating
// null.
QString qs(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// The table: Ctrl+C (the platform's Copy keys) copies the selection as the
// window's text rather than the one current cell a view copies by itself.
class TCapacityTableView : public QTableView {
public:
    using QTableView::QTableView;
    std::function<void()> onCopy;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // Without an onCopy handler the key goes on to QTableView as usual; accept() keeps a
        // handled Copy from reaching the parent widgets.
        if (event->matches(QKeySequence::Copy) && onCopy) {
            onCopy();
            event->accept();
            return;
        }
        QTableView::keyPressEvent(event);
    }
};

// The model's logical column order; headerData, data and tableText all turn a column number into a
// CapacityColumn through this array.
constexpr CapacityColumn kColumns[kCapacityColumnCount] = {
    CapacityColumn::Length,   CapacityColumn::Volume,  CapacityColumn::Side,    CapacityColumn::Base,
    CapacityColumn::Ultimate, CapacityColumn::Column6, CapacityColumn::Column7, CapacityColumn::Column8,
};

}  // namespace

// ---- the table model ---------------------------------------------------------------

void TCapacityTableModel::SetResults(std::shared_ptr<const RunResults> results, int diameter)
{
    // Both assignments sit inside the reset so the proxy and the view drop their mapped indexes
    // and selection before the rows change.
    beginResetModel();
    results_ = std::move(results);
    diameter_ = diameter;
    endResetModel();
}

const DiameterResults* TCapacityTableModel::diameterResults() const
{
    // Null for no results or an index outside the diameters, including the -1 an empty combo box
    // reports; each model method then shows an empty table.
    if (!results_ || diameter_ < 0 || diameter_ >= static_cast<int>(results_->diameters.size()))
        return nullptr;
    return &results_->diameters[static_cast<std::size_t>(diameter_)];
}

int TCapacityTableModel::rowCount(const QModelIndex& parent) const
{
    const DiameterResults* d = diameterResults();
    // The table is flat: any valid parent has no children.
    return parent.isValid() || d == nullptr ? 0 : static_cast<int>(d->rows.size());
}

int TCapacityTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kCapacityColumnCount;
}

QVariant TCapacityTableModel::data(const QModelIndex& index, int role) const
{
    const DiameterResults* d = diameterResults();
    if (d == nullptr || !index.isValid() || index.row() >= static_cast<int>(d->rows.size()) ||
        index.column() >= kCapacityColumnCount)
        return {};
    const auto column = static_cast<std::size_t>(index.column());
    const double value = d->rows[static_cast<std::size_t>(index.row())].values[column];
    switch (role) {
    case Qt::DisplayRole:
        // Display text uses the column's report decimals and the user's decimal separator, while
        // kSortRole returns the raw double, so sorting is numeric: as text "10.0" would sort
        // before "9.5".
        return qs(FixedTextWith(value, results_->decimals[column], DecimalSeparator()));
    case kSortRole:
        return value;
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    default:
        return {};
    }
}

QVariant TCapacityTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // No headers at all until results arrive.
    if (role != Qt::DisplayRole || !results_)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    if (section < 0 || section >= kCapacityColumnCount)
        return {};
    const CapacityColumn c = kColumns[section];
    // The column name on one line and its unit in parentheses on a second line.
    return qs(ColumnName(c, results_->style) + "\n(" + ColumnUnit(c, results_->style) + ")");
}

// ---- the window -------------------------------------------------------------------

TResultsWindow::TResultsWindow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ResultsWindow"));
    setWindowTitle(QStringLiteral("Results"));

    diameterBox_ = new QComboBox(this);
    diameterBox_->setObjectName(QStringLiteral("DiameterBox"));
    diameterBox_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    auto* diameterLabel = new QLabel(QStringLiteral("Stem &diameter:"), this);
    diameterLabel->setBuddy(diameterBox_);
    auto* copyButton = new QPushButton(QStringLiteral("&Copy Table"), this);
    copyButton->setObjectName(QStringLiteral("CopyTableButton"));
    copyButton->setToolTip(QStringLiteral("Copy the whole capacity table of this diameter, ready to paste into a spreadsheet"));
    // The button copies every row and column whatever is selected.
    connect(copyButton, &QPushButton::clicked, this, [this] { CopyWholeTable(); });

    model_ = new TCapacityTableModel(this);
    sorted_ = new QSortFilterProxyModel(this);
    sorted_->setSourceModel(model_);
    sorted_->setSortRole(TCapacityTableModel::kSortRole);
    auto* view = new TCapacityTableView(this);
    // The Copy keys and the context menu's Copy action both end in CopySelection, so they copy the
    // same text.
    view->onCopy = [this] { CopySelection(); };
    table_ = view;
    table_->setObjectName(QStringLiteral("CapacityTable"));
    table_->setModel(sorted_);
    table_->setSortingEnabled(true);
    table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table_->setSelectionBehavior(QAbstractItemView::SelectItems);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setAlternatingRowColors(true);
    table_->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
    // With ActionsContextMenu the actions added to a widget become its right-click menu; Report
    // Order is added to both the cells' and the header's menus.
    table_->setContextMenuPolicy(Qt::ActionsContextMenu);
    table_->horizontalHeader()->setContextMenuPolicy(Qt::ActionsContextMenu);

    auto* copy = new QAction(QStringLiteral("&Copy\tCtrl+C"), table_);
    copy->setObjectName(QStringLiteral("CopyAction"));
    connect(copy, &QAction::triggered, this, [this] { CopySelection(); });
    table_->addAction(copy);
    auto* copyAll = new QAction(QStringLiteral("Copy &Whole Table"), table_);
    connect(copyAll, &QAction::triggered, this, [this] { CopyWholeTable(); });
    table_->addAction(copyAll);
    auto* reportOrder = new QAction(QStringLiteral("&Report Order"), table_);
    reportOrder->setObjectName(QStringLiteral("ReportOrderAction"));
    connect(reportOrder, &QAction::triggered, this, [this] { ReportOrder(); });
    table_->addAction(reportOrder);
    table_->horizontalHeader()->addAction(reportOrder);

    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("DesignSummary"));
    summary_->setTextFormat(Qt::RichText);
    summary_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    summary_->setWordWrap(true);
    summary_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    warnings_ = new QListWidget(this);
    warnings_->setObjectName(QStringLiteral("Warnings"));
    warnings_->setWordWrap(true);
    warnings_->setSelectionMode(QAbstractItemView::ExtendedSelection);

    auto* summaryBox = new QGroupBox(QStringLiteral("Design shaft"), this);
    auto* summaryLayout = new QVBoxLayout(summaryBox);
    summaryLayout->addWidget(summary_);
    summaryLayout->addStretch(1);
    auto* warningsBox = new QGroupBox(QStringLiteral("Warnings of the run"), this);
    auto* warningsLayout = new QVBoxLayout(warningsBox);
    warningsLayout->addWidget(warnings_);

    auto* right = new QSplitter(Qt::Vertical, this);
    right->addWidget(summaryBox);
    right->addWidget(warningsBox);
    right->setStretchFactor(0, 3);
    right->setStretchFactor(1, 1);
    auto* split = new QSplitter(Qt::Horizontal, this);
    split->addWidget(table_);
    split->addWidget(right);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);

    auto* top = new QHBoxLayout;
    top->addWidget(diameterLabel);
    top->addWidget(diameterBox_);
    top->addStretch(1);
    top->addWidget(copyButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(split, 1);

    split_ = split;
    // Once the user drags the divider the flag stays set, and automatic fitting stops for the
    // window's lifetime.
    connect(split, &QSplitter::splitterMoved, this, [this] { dividerMoved_ = true; });
    connect(diameterBox_, &QComboBox::currentIndexChanged, this, [this](int index) { showDiameter(index); });
    // Clears any sort, so rows appear in the model's own order, which is the report's.
    ReportOrder();  // the report's order until a header is clicked
    resize(980, 560);
}

// The table takes the width its columns need and the summary the rest,
// until the user moves the divider.
void TResultsWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (!dividerMoved_)
        fitSplitter();
}

void TResultsWindow::fitSplitter()
{
    constexpr int kSummaryMinimumWidth = 300;
    // Needed width is the row header, both frames, the vertical scroll bar's hint and every
    // column. The table is capped so the summary keeps at least 300 pixels and never goes below
    // zero: with 900 available and 700 wanted, the table gets 600 and the summary 300; with 250
    // available, the table gets 0.
    int tableWidth = table_->verticalHeader()->width() + 2 * table_->frameWidth() +
                     table_->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < kCapacityColumnCount; ++c)
        tableWidth += table_->columnWidth(c);
    const int total = split_->width() - split_->handleWidth();
    const int table = std::max(0, std::min(tableWidth, total - kSummaryMinimumWidth));
    split_->setSizes({table, total - table});
}

void TResultsWindow::SetResults(std::shared_ptr<const RunResults> results)
{
    // Keeps the shown diameter only when the new results have as many diameters as the old and it
    // was valid. Previous 2 of 4 and a new run of 4 stays at 2; a new run of 3 goes to 0.
    // previousCount is -1 without earlier results, which never equals a count, so the first
    // results start at 0.
    const int previous = CurrentDiameter();
    const int previousCount = results_ ? static_cast<int>(results_->diameters.size()) : -1;
    results_ = std::move(results);
    // Blocks currentIndexChanged while the box is cleared and refilled, so showDiameter runs once,
    // explicitly, below.
    const QSignalBlocker block(diameterBox_);
    diameterBox_->clear();
    if (results_)
        for (std::size_t i = 0; i < results_->diameters.size(); ++i)
            diameterBox_->addItem(qs(DiameterLabel(*results_, i, DecimalSeparator())));
    const int count = diameterBox_->count();
    const int chosen = count == previousCount && previous >= 0 && previous < count ? previous : 0;
    diameterBox_->setCurrentIndex(count > 0 ? chosen : -1);
    // With no diameters the model gets index 0 of an empty list and shows nothing, while
    // fillSummary sees the box's -1 and shows its no-table message.
    showDiameter(count > 0 ? chosen : 0);
    fillWarnings();
}

int TResultsWindow::CurrentDiameter() const { return diameterBox_->currentIndex(); }

// Not blocked: a changed index reaches showDiameter through currentIndexChanged.
void TResultsWindow::SetCurrentDiameter(int index) { diameterBox_->setCurrentIndex(index); }

void TResultsWindow::showDiameter(int index)
{
    model_->SetResults(results_, index);
    // Columns are sized before fitSplitter, which sums their widths.
    table_->resizeColumnsToContents();
    if (!dividerMoved_)
        fitSplitter();
    fillSummary();
}

void TResultsWindow::fillSummary()
{
    // summaryLines_ is rebuilt with the HTML; label and value are escaped because the label
    // renders rich text.
    summaryLines_.clear();
    const int index = CurrentDiameter();
    QString html;
    if (!results_ || index < 0) {
        html = QStringLiteral("The run produced no capacity table; its warnings are listed below.");
    } else {
        html = QStringLiteral("<table cellspacing=\"2\" cellpadding=\"1\">");
        for (const SummaryLine& line : DesignSummaryLines(*results_, static_cast<std::size_t>(index), DecimalSeparator())) {
            summaryLines_.emplace_back(qs(line.label), qs(line.value));
            html += QStringLiteral("<tr><td valign=\"top\">") + qs(line.label).toHtmlEscaped() +
                    QStringLiteral("&nbsp;&nbsp;</td><td valign=\"top\"><b>") + qs(line.value).toHtmlEscaped() +
                    QStringLiteral("</b></td></tr>");
        }
        html += QStringLiteral("</table>");
    }
    summary_->setText(html);
}

void TResultsWindow::fillWarnings()
{
    warnings_->clear();
    if (results_)
        for (const std::string& warning : results_->warnings)
            warnings_->addItem(qs(warning));
    // The placeholder item has no flags, so it cannot be selected or copied as a warning.
    if (warnings_->count() == 0) {
        auto* none = new QListWidgetItem(QStringLiteral("No warnings."), warnings_);
        none->setFlags(Qt::NoItemFlags);
    }
}

QString TResultsWindow::SelectionText() const
{
    std::set<int> viewRows;
    std::set<int> viewColumns;
    // Selected indexes are proxy indexes; each column is turned into its visual position so moved
    // columns copy in on-screen order. The sets sort and remove duplicates, so a scattered
    // selection copies every cell of the rows and columns it touches, and an empty one copies the
    // whole table.
    for (const QModelIndex& index : table_->selectionModel()->selectedIndexes()) {
        viewRows.insert(index.row());
        viewColumns.insert(table_->horizontalHeader()->visualIndex(index.column()));
    }
    return viewRows.empty() ? WholeTableText() : tableText(viewRows, viewColumns);
}

QString TResultsWindow::WholeTableText() const
{
    std::set<int> viewRows;
    std::set<int> viewColumns;
    // Every proxy row, in the order shown, and every visual position.
    for (int r = 0; r < sorted_->rowCount(); ++r)
        viewRows.insert(r);
    for (int c = 0; c < kCapacityColumnCount; ++c)
        viewColumns.insert(c);
    return tableText(viewRows, viewColumns);
}

// The cells of the given rows and columns of the view (in the order shown)
// as tab-separated text.
QString TResultsWindow::tableText(const std::set<int>& viewRows, const std::set<int>& visualColumns) const
{
    if (!results_ || CurrentDiameter() < 0)
        return {};
    std::vector<std::size_t> rows;
    for (int r : viewRows)
        rows.push_back(static_cast<std::size_t>(sorted_->mapToSource(sorted_->index(r, 0)).row()));
    std::vector<CapacityColumn> columns;
    for (int visual : visualColumns)
        columns.push_back(kColumns[table_->horizontalHeader()->logicalIndex(visual)]);
    return qs(CapacityTableText(*results_, static_cast<std::size_t>(CurrentDiameter()), rows, columns,
                                DecimalSeparator()));
}

void TResultsWindow::CopySelection() { QApplication::clipboard()->setText(SelectionText()); }

void TResultsWindow::CopyWholeTable() { QApplication::clipboard()->setText(WholeTableText()); }

void TResultsWindow::ReportOrder()
{
    // Section -1 clears the sort arrow, and sort(-1) returns the proxy to the source model's
    // order.
    table_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    sorted_->sort(-1);
}

QMdiSubWindow* AddResultsWindow(QMdiArea* area, TResultsWindow* window)
{
    QMdiSubWindow* sub = area->addSubWindow(window);
    // Closing the sub-window deletes it together with the results window inside it.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    return sub;
}

}  // namespace dravik
