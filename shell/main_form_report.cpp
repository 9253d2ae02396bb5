/*
 * Adds File › Export Report and writes the calculation package of the last run as a PDF. Install
 * creates the action and refreshes its enabled state whenever the File menu opens and whenever the
 * results object emits Refreshed, so the command follows HasResults. ExportReport goes in a fixed
 * order: commit the active editor, require results and an unchanged project, ask for the file, ask
 * for the options, then call ExportCalcPackage under a wait cursor. Both questions are
 * std::function members that the constructor sets to dialogs and that can be replaced.
 */
#include "shell/main_form_report.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>

#include "shell/main_form.h"
#include "shell/main_form_results.h"
#include "shell/program_data.h"
#include "units/info_box_widget.h"

namespace dravik {

namespace {

// Decodes the bytes as UTF-8 using the string's explicit size.
QString qs(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A save dialog limited to PDF; a typed name without a suffix gets ".pdf"; cancelling, or
// accepting with nothing selected, returns an empty string.
QString defaultChooseReportFile(QWidget* parent, const QString& preset)
{
    QFileDialog dialog(parent, QStringLiteral("Export Report"), preset);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.setNameFilters({QStringLiteral("PDF (*.pdf)")});
    dialog.selectFile(preset);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

}  // namespace

// Parented to the form, so Qt deletes it along with the window.
TMainFormReport::TMainFormReport(TMainForm& form) : QObject(&form), form_(form)
{
    ChooseReportFile = defaultChooseReportFile;
    ChooseReportOptions = TReportOptionsDialog::Ask;
}

void TMainFormReport::Install(QMenu* fileMenu, QAction* afterAction)
{
    actExport_ = new QAction(tr("Export &Report..."), &form_);
    actExport_->setObjectName(QStringLiteral("actExportReport"));
    actExport_->setStatusTip(tr("Write the calculation package of the last run as a PDF file"));
    connect(actExport_, &QAction::triggered, this, [this] { ExportReport(); });
    const QList<QAction*> actions = fileMenu->actions();
    // The action that follows afterAction is the insertion point: with [New, Open, Save] and
    // afterAction Save, value(3) is null and the item is appended; an afterAction that is not in
    // the menu also appends.
    const qsizetype after = actions.indexOf(afterAction);
    fileMenu->insertAction(after >= 0 ? actions.value(after + 1) : nullptr, actExport_);
    connect(fileMenu, &QMenu::aboutToShow, this, [this] { Refresh(); });
    connect(&form_.Results(), &TMainFormResults::Refreshed, this, [this] { Refresh(); });
    Refresh();
}

void TMainFormReport::Refresh()
{
    // Guards calls that come before Install has created the action.
    if (actExport_ != nullptr)
        actExport_->setEnabled(form_.Results().HasResults());
}

void TMainFormReport::ExportReport()
{
    // An editor whose value could not be committed stops the export.
    if (!form_.CommitActiveChild() || !form_.Results().HasResults())
        return;
    if (form_.IsModified()) {
        ShowInformation(&form_, QString::fromLatin1(kReportNeedsRun));
        return;
    }
    const QFileInfo data(qs(form_.Project().FileName));
    // Proposes the project's folder and base name with ".pdf"; completeBaseName drops only the
    // last suffix, so "pier.v2.dat" becomes "pier.v2.pdf".
    const QString preset = data.absoluteDir().filePath(data.completeBaseName() + QStringLiteral(".pdf"));
    const QString path = ChooseReportFile(&form_, preset);
    if (path.isEmpty())
        return;
    const std::optional<TReportRequest> request = ChooseReportOptions(&form_, DefaultPageFormat());
    if (!request)
        return;
    // The wait cursor covers only the writing; it is restored before any message is shown.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const PackageOutcome outcome = ExportCalcPackage(form_.Project(), request->Options, request->Page, path.toStdString());
    QApplication::restoreOverrideCursor();
    // On failure the package's own message is shown instead of the page count.
    if (outcome.failure != PackageFailure::None) {
        ShowInformation(&form_, outcome.message);
        return;
    }
    ShowInformation(&form_, QStringLiteral("The calculation package was written to %1 (%2 pages).")
                                .arg(QDir::toNativeSeparators(path))
                                .arg(outcome.pages));
}

}  // namespace dravik
