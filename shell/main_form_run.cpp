// TMainForm: running the analysis, importing its results, the graph and
// elevation windows and the text editor.
#include "shell/main_form.h"

#include "components/plot_form.h"
#include "shell/check_data_dialog.h"
#include "shell/run_outcome.h"
#include "shell/engine_run.h"
#include "shell/main_form_results.h"
#include "shell/main_form_names.h"
#include "shell/program_data.h"
#include "shell/side_view.h"
#include "units/info_box_widget.h"
#include "units/number_format.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressDialog>
#include <QScopeGuard>
#include <QTimer>

#include <filesystem>

namespace dravik {

using main_form_detail::nativeFileName;

namespace {

const QString kEditorFailed = QStringLiteral("An error occurred in running the Word Processor");
const QString kEditorHint =
    QStringLiteral("Choose the text editor under Data, Control Options, or with Text Editor... in the report viewer.");
const QString kInitFailed = QStringLiteral("Attempt to initialize DLL failed");
const QString kReinit = QStringLiteral("Attempt to reinitialize DLL");
// How often a waiting run tries the folder again.
constexpr int kRunFolderPollMs = 250;

} // namespace

// ---------------------------------------------------------------- results

void TMainForm::importPlotData(bool reportErrors)
{
    ImportProject import;
    import.unitSystem = project_->UnitSystem;
    import.designMethod = project_->DesignMethod;
    import.loadingType = project_->LoadingType;
    import.minDiameter = project_->MinDiameter;
    import.safetyFactorSide = project_->SafetyFactorSide;
    import.safetyFactorBase = project_->SafetyFactorBase;
    import.currentLayout = project_->CurrentLayout;
    import.layers = ImportLayersOf(tables_->D());
    const bool loaded = graphs_->Import(runFilePath(".dkp").toStdString(), import, reportErrors);
    if (graphs_->SettlementBounds() >= 0)
        project_->SettlementBounds = graphs_->SettlementBounds();
    setPlotsLoaded(loaded);
}

// ---------------------------------------------------------------- running

void TMainForm::CheckData()
{
    CommitActiveChild();
    const std::vector<TInputProblem> problems = CheckProject(*project_);
    if (problems.empty()) {
        ShowInformation(this, QStringLiteral("No problems found: every value is within its limits."));
        return;
    }
    TCheckDataDialog dialog(problems, false, this);
    dialog.exec();
}

bool TMainForm::checkDataBeforeRun()
{
    const std::vector<TInputProblem> problems = CheckProject(*project_);
    std::vector<std::string> warnings;
    for (const TInputProblem& p : problems)
        warnings.push_back(DescribeProblem(p));
    if (problems.empty() || (!HasErrors(problems) && warnings == acceptedWarnings_))
        return true;
    TCheckDataDialog dialog(problems, true, this);
    const bool runAnyway = dialog.exec() == QDialog::Accepted && !HasErrors(problems);
    if (runAnyway)
        acceptedWarnings_ = warnings;
    return runAnyway;
}

void TMainForm::RunAnalysis()
{
    if (!CommitActiveChild())
        return;
    if (!FileSave() || project_->FileName == kNewProjectFileName)
        return;
    // Saved first (a never-saved project is named): the check may stop the run.
    if (!checkDataBeforeRun())
        return;
    // The engine reads and writes numbers with "." whatever the user's choice.
    const DecimalSeparatorGuard separator('.');
    runEngine();
}

bool TMainForm::runEngine()
{
    if (run_) {
        ShowInformation(this, kReinit);
        return false;
    }
    const QFileInfo dataFile(nativeFileName(project_->FileName));
    QDir::setCurrent(programDirectory_);
    QDir::setCurrent(dataFile.absolutePath());
    run_ = std::make_unique<TEngineRun>(dataFile.absoluteFilePath().toStdString(), programDirectory_.toStdString());
    // The run's folder is released when the results are read, however the run ends.
    const auto finished = qScopeGuard([this] { run_.reset(); });
    if (const std::string refusal = run_->Refusal(); !refusal.empty()) {
        ShowInformation(this, refusal);
        return false;
    }
    if (!waitForRunFolder())
        return false;

    QApplication::setOverrideCursor(Qt::WaitCursor);
    const TRunOutcome outcome = run_->CallEngine();
    QApplication::restoreOverrideCursor();
    switch (outcome.Status) {
    case TRunStatus::NamesNotWritten:
        ShowInformation(this, outcome.Detail);
        return false;
    case TRunStatus::EngineUnavailable:
        ShowInformation(this, kInitFailed);
        return false;
    case TRunStatus::Ran:
        break;
    }

    // The results (graphs and the results window) are read while the folder is
    // held; then it is released, so that other runs in the folder need not wait
    // for the user's OK. A run that did not complete has no results to show:
    // its graphs are disabled and their open windows closed.
    const bool completed = RunCompleted(outcome.EngineResult);
    const bool plotWritten = completed && QFileInfo::exists(runFilePath(".dkp"));
    setPlotsLoaded(false);
    if (plotWritten)
        importPlotData(false);  // open graph windows read the new results
    else
        graphs_->CloseWindows();
    results_->Refresh();
    // The message follows the result, with the reasons from the run notes
    // (read while the folder is held).
    const std::string& notesFile = run_->Files().Notes;
    const std::string outcomeText = RunOutcomeText(outcome.EngineResult, ReadRunNotesFile(notesFile),
                                                   std::filesystem::path(notesFile).filename().string());
    run_.reset();
    ShowInformation(this, outcomeText);
    if (plotWritten && !PlotsLoaded())
        ShowInformation(this, graphs_->ErrorMessage());
    return true;
}

// Another program (or a second window) runs a data file of the same folder:
// the program stays responsive and shows that it waits, and the user may give
// up. The folder is tried again every few tenths of a second.
bool TMainForm::waitForRunFolder()
{
    TFolderLock::TAttempt attempt = run_->TryLockFolder();
    if (attempt == TFolderLock::TAttempt::Busy) {
        QProgressDialog waiting(QStringLiteral("Waiting for another run in ") + QString::fromStdString(run_->Folder())
                                    + QStringLiteral(" to finish..."),
                                QStringLiteral("Cancel"), 0, 0, this);
        waiting.setObjectName(QStringLiteral("RunFolderWait"));
        waiting.setWindowTitle(MessageBoxTitle());
        waiting.setWindowModality(Qt::WindowModal);
        waiting.setMinimumDuration(0);
        waiting.setAutoClose(false);
        waiting.setAutoReset(false);
        QEventLoop loop;
        QTimer poll;
        poll.setInterval(kRunFolderPollMs);
        connect(&poll, &QTimer::timeout, &loop, [&] {
            attempt = run_->TryLockFolder();
            if (attempt != TFolderLock::TAttempt::Busy)
                loop.quit();
        });
        // The Cancel button, the window's close button and Escape all give up.
        connect(&waiting, &QProgressDialog::canceled, &loop, &QEventLoop::quit);
        connect(&waiting, &QDialog::rejected, &loop, &QEventLoop::quit);
        waiting.show();
        poll.start();
        loop.exec();
        poll.stop();
        waiting.hide();
        if (attempt == TFolderLock::TAttempt::Busy)
            return false;  // cancelled: nothing was written
    }
    if (attempt == TFolderLock::TAttempt::Failed) {
        ShowInformation(this, "Cannot lock the folder for the run: " + run_->Lock().LockPath() + ": "
                                  + run_->Lock().Error());
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- graphs

void TMainForm::ShowGraph(int index)
{
    if (index < 0 || index >= kResultGraphCount)
        return;
    graphs_->Graph(AllResultGraphs()[static_cast<std::size_t>(index)]).Show();
}

void TMainForm::refreshElevationView()
{
    for (QMdiSubWindow* window : mdiArea_->subWindowList())
        if (auto* view = qobject_cast<TDlgSideView*>(window->widget()))
            view->FormActivate();
}

void TMainForm::ShowElevationView()
{
    // At most one elevation view: an open one is brought to the front and
    // redrawn from the current project.
    for (QMdiSubWindow* window : mdiArea_->subWindowList()) {
        if (auto* view = qobject_cast<TDlgSideView*>(window->widget())) {
            if (window->isMinimized())
                window->showNormal();
            mdiArea_->setActiveSubWindow(window);
            view->FormActivate();
            return;
        }
    }
    auto* view = new TDlgSideView([this] { return static_cast<const TProgramData*>(project_.get()); });
    QMdiSubWindow* window = AddSideView(mdiArea_, view);
    window->show();
    mdiArea_->setActiveSubWindow(window);
    view->FormActivate();
}

// ---------------------------------------------------------------- text editor

void TMainForm::OpenInEditor(const QString& path)
{
    if (!hooks_.StartProgram(wordProcessor_, {path}))
        ShowInformation(this, kEditorFailed + QLatin1Char('\n') + kEditorHint);
}

void TMainForm::EditInputText() { OpenInEditor(nativeFileName(project_->FileName)); }
void TMainForm::EditRunNotes() { OpenInEditor(runFilePath(".dkr")); }
void TMainForm::EditOutputText() { OpenInEditor(runFilePath(".dko")); }

} // namespace dravik
