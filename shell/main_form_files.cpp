// TMainForm: project files (New, Open, Save, Save As, the question to save,
// the recent-file list) and files dropped on the window.
#include "shell/main_form.h"

#include "shell/main_form_names.h"
#include "shell/main_form_results.h"
#include "shell/program_data.h"
#include "units/info_box_widget.h"

#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QUrl>

namespace dravik {

using main_form_detail::nativeFileName;

namespace {

const QString kAskToSave = QStringLiteral("Do you want to save any changes?");

} // namespace

// ---------------------------------------------------------------- project files

bool TMainForm::askToSave()
{
    if (!IsModified())
        return true;
    switch (AskYesNoCancel(this, kAskToSave)) {
    case QMessageBox::No:
        return true;
    case QMessageBox::Yes:
        // Go on only when the project was really written: a cancelled Save As
        // or a failed write keeps the project open with its changes.
        return FileSave();
    default:
        return false;
    }
}

void TMainForm::replaceProject(std::unique_ptr<TProgramData> project)
{
    project_ = std::move(project);
    acceptedWarnings_.clear();
    // An open elevation view shows the new project (graph windows: New
    // closes them, Open fills them with the new project's results or closes them).
    refreshElevationView();
    reloadOpenDialogs(false);
    rememberDialogOpenings();
    resetHistory();
}

void TMainForm::FileNew()
{
    CommitActiveChild();
    if (askToSave()) {
        // Editors of the old layers close before the tables are emptied.
        for (TGridTable* table : tables_->AllTables())
            table->HideEditor();
        project_.reset();
        replaceProject(std::make_unique<TProgramData>(*tables_));
        graphs_->CloseWindows();
        updateCaption();
    }
    setPlotsLoaded(false);
    applyDesignMethod();
    results_->Refresh();
}

void TMainForm::FileOpen()
{
    CommitActiveChild();
    if (!askToSave())
        return;
    const std::optional<OpenChoice> choice = hooks_.ChooseOpenFile(this, QDir::currentPath());
    if (!choice || choice->FileName.isEmpty())
        return;
    lastOpenOlderLayout_ = choice->OlderLayout;
    openFile(choice->FileName, choice->OlderLayout, true);
}

void TMainForm::OpenRecentFile(int index)
{
    if (index < 0 || index >= recentFiles_.size() || recentFiles_[index].isEmpty())
        return;
    const QString fileName = recentFiles_[index];
    if (!askToSave())
        return;
    openFile(fileName, lastOpenOlderLayout_, true);
}

void TMainForm::openFile(const QString& fileName, bool olderLayout, bool updateRecent)
{
    const QString path = QFileInfo(fileName).absoluteFilePath();
    for (TGridTable* table : tables_->AllTables())
        table->HideEditor();
    project_.reset();
    QDir::setCurrent(QFileInfo(path).absolutePath());
    TProjectLoad load = TProgramData::CreateFromFile(*tables_, path.toStdString(), !olderLayout);
    replaceProject(std::move(load.Project));
    updateCaption();
    if (!load.ErrorMessage.empty())
        ShowInformation(this, load.ErrorMessage);
    setPlotsLoaded(false);
    if (QFileInfo::exists(runFilePath(".dkp")))
        importPlotData(false);  // open graph windows read the opened project's results
    if (!plotsLoaded_)
        graphs_->CloseWindows();
    if (updateRecent)
        addRecentFile(path);
    applyDesignMethod();
    results_->Refresh();
}

void TMainForm::OpenDroppedFile(const QString& fileName)
{
    if (!askToSave())
        return;
    openFile(fileName, false, false);
}

bool TMainForm::FileSave()
{
    CommitActiveChild();
    if (project_->FileName == kNewProjectFileName)
        return FileSaveAs();
    try {
        project_->Write();
    } catch (const std::exception& error) {
        ShowInformation(this, std::string(error.what()));
        return false;
    }
    markSaved();
    return true;
}

bool TMainForm::FileSaveAs()
{
    const QString current = nativeFileName(project_->FileName);
    const QString title = QStringLiteral("Save ") + ShortName(current) + QStringLiteral(" As");
    const QString chosen = hooks_.ChooseSaveFile(this, title, current);
    bool written = false;
    if (!chosen.isEmpty()) {
        const std::string previous = project_->FileName;
        project_->FileName = QFileInfo(chosen).absoluteFilePath().toStdString();
        updateCaption();
        try {
            project_->Write();
            written = true;
            markSaved();
            addRecentFile(nativeFileName(project_->FileName));
        } catch (const std::exception& error) {
            // The project keeps its old name: nothing was written under the new one.
            project_->FileName = previous;
            updateCaption();
            ShowInformation(this, std::string(error.what()));
        }
    }
    setPlotsLoaded(false);
    results_->Refresh();
    return written;
}

void TMainForm::addRecentFile(const QString& fileName)
{
    const int index = static_cast<int>(recentFiles_.indexOf(fileName));
    if (index == 0)
        return;
    if (index > 0) {
        recentFiles_.removeAt(index);
        recentFiles_.prepend(fileName);
    } else {
        recentFiles_.prepend(fileName);
        recentFiles_.removeLast();
    }
    WriteSettings();
    if (startPage_)
        startPage_->SetRecentFiles(recentFiles_);
}

// ---------------------------------------------------------------- closing and dropping

void TMainForm::closeEvent(QCloseEvent* event)
{
    CommitActiveChild();
    if (!askToSave()) {
        event->ignore();
        return;
    }
    WriteSettings();
    for (QMdiSubWindow* window : mdiArea_->subWindowList())
        window->close();
    event->accept();
}

void TMainForm::dragEnterEvent(QDragEnterEvent* event)
{
    const QMimeData* dropped = event->mimeData();
    if (dropped->hasUrls() && !dropped->urls().isEmpty() && dropped->urls().front().isLocalFile())
        event->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty() || !urls.front().isLocalFile())
        return;
    event->acceptProposedAction();
    DropFiles(urls);
}

void TMainForm::DropFiles(const QList<QUrl>& urls)
{
    // Only the first file of a drop is opened.
    if (!urls.isEmpty() && urls.front().isLocalFile())
        OpenDroppedFile(urls.front().toLocalFile());
}

} // namespace dravik
