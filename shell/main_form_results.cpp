// TMainFormResults: the results window, the report viewer and the export of
// the results, as commands of the main window.
#include "shell/main_form_results.h"

#include "shell/main_form.h"
#include "shell/program_data.h"
#include "shell/report_viewer_window.h"
#include "shell/results_export.h"
#include "shell/results_window.h"
#include "units/info_box_widget.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QStyle>
#include <QTableView>
#include <QToolBar>

namespace dravik {

namespace {

QString qs(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// A CSV save dialog; "All Files" lets another suffix be chosen, and a name without a suffix gets
// ".csv". Cancelling returns an empty string.
QString defaultChooseExportFile(QWidget* parent, const QString& preset)
{
    QFileDialog dialog(parent, QStringLiteral("Export Results"), preset);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    dialog.setNameFilters({QStringLiteral("CSV (*.csv)"), QStringLiteral("All Files (*)")});
    dialog.selectFile(preset);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

// Brings a child window to the front, restoring it when minimised.
void bringToFront(QWidget* widget)
{
    // Only widgets hosted directly in an MDI subwindow are handled; any other widget is left as it
    // is.
    auto* window = qobject_cast<QMdiSubWindow*>(widget->parentWidget());
    if (window == nullptr)
        return;
    if (window->isMinimized())
        window->showNormal();
    else
        window->show();
    if (window->mdiArea() != nullptr)
        window->mdiArea()->setActiveSubWindow(window);
}

}  // namespace

// Parented to the form; the export question defaults to a file dialog that a test may replace.
TMainFormResults::TMainFormResults(TMainForm& form) : QObject(&form), form_(form)
{
    ChooseExportFile = defaultChooseExportFile;
}

TMainFormResults::~TMainFormResults() = default;

void TMainFormResults::Install(QMenu* fileMenu, QAction* beforeAction, QMenu* computationMenu, QMenu* graphicsMenu,
                               QToolBar* toolBar, QAction* viewOutputButton)
{
    actExport_ = new QAction(tr("&Export Results..."), &form_);
    actExport_->setObjectName(QStringLiteral("actExportResults"));
    actExport_->setStatusTip(tr("Write the capacity tables and the load-settlement curves as CSV files"));
    connect(actExport_, &QAction::triggered, this, [this] { ExportResults(); });
    // A null beforeAction appends the item to the File menu.
    fileMenu->insertAction(beforeAction, actExport_);

    actViewOutput_ = new QAction(tr("&View Output"), &form_);
    actViewOutput_->setObjectName(QStringLiteral("actViewOutput"));
    actViewOutput_->setStatusTip(tr("The report and the run notes of the last run"));
    connect(actViewOutput_, &QAction::triggered, this, [this] { ShowReportViewer(); });
    computationMenu->addAction(actViewOutput_);

    actResults_ = new QAction(tr("&Results (Capacity Table and Design Shaft)"), &form_);
    actResults_->setObjectName(QStringLiteral("actResults"));
    connect(actResults_, &QAction::triggered, this, [this] { ShowResultsWindow(); });
    // Results goes first in the Graphics menu, with a separator between it and the first graph; in
    // an empty menu both are appended.
    QAction* firstGraph = graphicsMenu->actions().isEmpty() ? nullptr : graphicsMenu->actions().constFirst();
    graphicsMenu->insertAction(firstGraph, actResults_);
    graphicsMenu->insertSeparator(firstGraph);

    actResultsButton_ = toolBar->addAction(form_.style()->standardIcon(QStyle::SP_FileDialogListView), tr("Results"));
    actResultsButton_->setObjectName(QStringLiteral("tbResults"));
    actResultsButton_->setToolTip(tr("Results: capacity table and design shaft"));
    actResultsButton_->setStatusTip(actResultsButton_->toolTip());
    connect(actResultsButton_, &QAction::triggered, this, [this] { ShowResultsWindow(); });

    // The View Output button is supplied by the caller rather than created here and may be null,
    // hence the null checks where the actions are enabled.
    viewOutputButton_ = viewOutputButton;

    // The menus decide their items' state as they open, like the rest of the window.
    for (QMenu* menu : {fileMenu, computationMenu, graphicsMenu})
        connect(menu, &QMenu::aboutToShow, this, [this] { updateActions(); });
    // Nothing to show until the first project is there (Refresh).
    for (QAction* action : {actResults_, actResultsButton_, actExport_, actViewOutput_, viewOutputButton_})
        if (action != nullptr)
            action->setEnabled(false);
}

TRunFiles TMainFormResults::runFiles() const { return RunFilesFor(form_.Project().FileName); }

// No results were read, or the run produced no diameters: nothing to show or export.
bool TMainFormResults::HasResults() const { return results_ && !results_->diameters.empty(); }

// A new project has no run of its own, whatever lies in the current folder.
bool TMainFormResults::projectHasFiles() const { return form_.Project().FileName != kNewProjectFileName; }

void TMainFormResults::updateActions()
{
    // reportExists_ is cached here; ShowReportViewer calls this first so that it tests a current
    // value.
    reportExists_ = projectHasFiles() && QFileInfo(qs(runFiles().Report)).isFile();
    for (QAction* action : {actResults_, actResultsButton_, actExport_})
        if (action != nullptr)
            action->setEnabled(HasResults());
    for (QAction* action : {actViewOutput_, viewOutputButton_})
        if (action != nullptr)
            action->setEnabled(reportExists_);
}

// A project that was never saved reads nothing, so results_ becomes null. Loaded results are moved
// into one shared const object that the results window and the export both use. An open results
// window with nothing left to show closes its subwindow. Refreshed is emitted last, so its
// listeners see the new HasResults.
void TMainFormResults::Refresh()
{
    const TRunFiles files = runFiles();
    RunResultsLoad load = projectHasFiles() ? ReadRunResults(files) : RunResultsLoad{};
    results_ = load.results ? std::make_shared<const RunResults>(std::move(*load.results)) : nullptr;
    if (resultsWindow_) {
        if (HasResults())
            resultsWindow_->SetResults(results_);
        else
            resultsWindow_->parentWidget()->close();  // nothing left to show
    }
    if (reportViewer_)
        reportViewer_->SetFiles(files);
    updateActions();
    emit Refreshed();
}

// The window is created and maximised only on first use; later calls bring it to the front and put
// the focus in its table.
void TMainFormResults::ShowResultsWindow()
{
    if (!HasResults())
        return;
    if (!resultsWindow_) {
        resultsWindow_ = new TResultsWindow;
        resultsWindow_->SetResults(results_);
        AddResultsWindow(form_.MdiArea(), resultsWindow_)->showMaximized();
    }
    bringToFront(resultsWindow_);
    resultsWindow_->Table()->setFocus(Qt::OtherFocusReason);
}

void TMainFormResults::ShowReportViewer()
{
    updateActions();
    if (!reportExists_)
        return;
    // The viewer is built once with two hooks: opening a file goes through the form's editor, and
    // choosing an editor stores the program and writes the settings, while a cancelled choice
    // changes nothing. An existing viewer only reloads when its files have changed.
    if (!reportViewer_) {
        reportViewer_ = new TReportViewer(runFiles());
        reportViewer_->GetHooks().OpenInEditor = [this](const QString& path) { form_.OpenInEditor(path); };
        reportViewer_->GetHooks().ChooseEditor = [this] {
            const QString chosen = form_.ChooseProgram(reportViewer_, form_.WordProcessor());
            if (chosen.isEmpty())
                return;
            form_.SetWordProcessor(chosen);
            form_.WriteSettings();
        };
        AddReportViewer(form_.MdiArea(), reportViewer_)->show();
    } else {
        reportViewer_->ReloadIfChanged();
    }
    bringToFront(reportViewer_);
}

void TMainFormResults::ExportResults()
{
    if (!HasResults())
        return;
    // Proposes "<base>_results.csv" in the project's folder; the curves file name is derived from
    // whatever name is chosen.
    const QFileInfo data(qs(form_.Project().FileName));
    const QString preset = data.absoluteDir().filePath(data.completeBaseName() + QStringLiteral("_results.csv"));
    const QString chosen = ChooseExportFile(&form_, preset);
    if (chosen.isEmpty())
        return;
    const std::string capacityPath = chosen.toStdString();
    const std::string curvesPath = CurvesCsvPathFor(capacityPath);
    // The curves file is written only if the capacity file succeeded, so the first error is the
    // one shown.
    std::string error = WriteTextFile(capacityPath, CapacityCsv(*results_));
    if (error.empty())
        error = WriteTextFile(curvesPath, CurvesCsv(*results_));
    if (!error.empty()) {
        ShowInformation(&form_, error);
        return;
    }
    // "\r" separates the two lines of the message, as in the other messages of the window.
    ShowInformation(&form_, "The capacity tables were written to " + capacityPath +
                                "\rand the load-settlement curves to " + curvesPath + ".");
}

}  // namespace dravik
