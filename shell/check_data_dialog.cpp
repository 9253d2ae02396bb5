/*
 * Builds the Check Data dialog from a list of input problems, one row per problem. Problems whose
 * Severity is Error are counted as errors and all the others as warnings. Those two counts choose
 * the summary sentence above the list and the buttons below it. The Run Anyway button is created
 * only for a check made before a run that found no errors.
 */
#include "shell/check_data_dialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace dravik {

namespace {

// Adds "s" unless n is exactly 1: counted(0, "error") gives "0 errors" and counted(1, "warning")
// gives "1 warning".
QString counted(std::size_t n, const char* word)
{
    return QString::number(n) + QLatin1Char(' ') + QLatin1String(word) + (n == 1 ? QString() : QStringLiteral("s"));
}

// Layer 0 marks a problem tied to no layer, so its cell stays empty. Layer 3 with Row Top gives "3
// (top)", and any other Row leaves just "3".
QString layerText(const TInputProblem& p)
{
    if (p.Layer == 0)
        return QString();
    QString text = QString::number(p.Layer);
    if (p.Row == TLayerRow::Top)
        text += QStringLiteral(" (top)");
    else if (p.Row == TLayerRow::Bottom)
        text += QStringLiteral(" (bottom)");
    return text;
}

// Errors take precedence. Before a run without errors the text asks whether to run. Otherwise it
// reports a finished check: errors=2, warnings=1 gives "The analysis cannot run with 2 errors:
// correct them first. The 1 warning below is outside the range of a method."
QString summaryText(std::size_t errors, std::size_t warnings, bool beforeRun)
{
    if (errors > 0) {
        QString text = QStringLiteral("The analysis cannot run with %1: correct %2 first.")
                           .arg(counted(errors, "error"), errors == 1 ? QStringLiteral("it") : QStringLiteral("them"));
        if (warnings > 0)
            text += QStringLiteral(" The %1 below %2 outside the range of a method.")
                        .arg(counted(warnings, "warning"), warnings == 1 ? QStringLiteral("is") : QStringLiteral("are"));
        return text;
    }
    if (beforeRun)
        return QStringLiteral("%1 outside the range of the method that uses %2. Run the analysis anyway?")
            .arg(warnings == 1 ? QStringLiteral("One value lies") : QString::number(warnings) + QStringLiteral(" values lie"),
                 warnings == 1 ? QStringLiteral("it") : QStringLiteral("them"));
    return QStringLiteral("No errors; %1 (values outside the range of a method, analysed anyway).")
        .arg(counted(warnings, "warning"));
}

} // namespace

TCheckDataDialog::TCheckDataDialog(const std::vector<TInputProblem>& problems, bool beforeRun, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(tr("Check Data"));
    setObjectName(QStringLiteral("CheckDataDialog"));
    // Everything that is not an Error is a warning, so warnings = size - errors cannot go below
    // zero.
    const auto errors = static_cast<std::size_t>(std::count_if(
        problems.begin(), problems.end(), [](const TInputProblem& p) { return p.Severity == TSeverity::Error; }));
    const std::size_t warnings = problems.size() - errors;

    auto* layout = new QVBoxLayout(this);
    summary_ = new QLabel(summaryText(errors, warnings, beforeRun), this);
    summary_->setWordWrap(true);
    layout->addWidget(summary_);

    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("ProblemList"));
    list_->setRootIsDecorated(false);
    list_->setAlternatingRowColors(true);
    list_->setHeaderLabels({tr("Severity"), tr("Layer"), tr("Field"), tr("Value"), tr("Limit"), tr("Reason")});
    // Both icons are fetched once and shared by every row.
    const QIcon errorIcon = style()->standardIcon(QStyle::SP_MessageBoxCritical);
    const QIcon warningIcon = style()->standardIcon(QStyle::SP_MessageBoxWarning);
    for (const TInputProblem& p : problems) {
        const bool error = p.Severity == TSeverity::Error;
        auto* item = new QTreeWidgetItem(list_, {error ? tr("Error") : tr("Warning"), layerText(p),
                                                 QString::fromStdString(p.Field), QString::fromStdString(p.ValueText),
                                                 QString::fromStdString(p.Limit), QString::fromStdString(p.Reason)});
        item->setIcon(0, error ? errorIcon : warningIcon);
        // The Reason column is also a tooltip, so a long reason cut off by the column width can
        // still be read.
        item->setToolTip(5, QString::fromStdString(p.Reason));
    }
    // Every column but the last is sized to its contents; the last (Reason) stretches over the
    // remaining width.
    for (int c = 0; c < list_->columnCount() - 1; ++c)
        list_->resizeColumnToContents(c);
    list_->header()->setStretchLastSection(true);
    layout->addWidget(list_, 1);

    auto* buttons = new QDialogButtonBox(this);
    // RunButton() stays null in the else branch. The AcceptRole button emits accepted, while
    // Cancel and Close emit rejected, so the dialog ends Accepted only through Run Anyway.
    if (beforeRun && errors == 0) {
        run_ = buttons->addButton(tr("&Run Anyway"), QDialogButtonBox::AcceptRole);
        run_->setObjectName(QStringLiteral("RunAnyway"));
        buttons->addButton(QDialogButtonBox::Cancel);
    } else {
        buttons->addButton(QDialogButtonBox::Close);
    }
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(900, 320);
}

} // namespace dravik
