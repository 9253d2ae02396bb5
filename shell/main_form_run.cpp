// TMainForm: running the analysis, importing its results, the graph and
// elevation windows, the text editor and the help files.
#include "shell/main_form.h"

#include "components/plot_form.h"
#include "shell/dynamic_library.h"
#include "shell/engine_run.h"
#include "shell/main_form_names.h"
#include "shell/program_data.h"
#include "shell/side_view.h"
#include "units/info_box_widget.h"
#include "units/number_format.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace dravik {

using main_form_detail::nativeFileName;

namespace {

const QString kEditorFailed = QStringLiteral("An error occurred in running the Word Processor");
const QString kInitFailed = QStringLiteral("Attempt to initialize DLL failed");
const QString kReinit = QStringLiteral("Attempt to reinitialize DLL");
const QString kCompleted = QStringLiteral("Computations are completed.");
const QString kCompletedWithErrors = QStringLiteral("Computations are completed, but there may be errors.");
const QString kCheckOutput = QStringLiteral("Please, check output file for results or error messages.");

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

void TMainForm::RunAnalysis()
{
    CommitActiveChild();
    if (!FileSave() || project_->FileName == kNewProjectFileName)
        return;
    // The engine reads and writes numbers with "." whatever the user's choice.
    const DecimalSeparatorGuard separator('.');
    runEngine();
}

bool TMainForm::runEngine()
{
    const QFileInfo dataFile(nativeFileName(project_->FileName));
    QDir::setCurrent(programDirectory_);
    QDir::setCurrent(dataFile.absolutePath());
    const TRunFiles files = RunFilesFor(dataFile.absoluteFilePath().toStdString());
    const QString namesPath = QDir(dataFile.absolutePath()).filePath(QLatin1String(kNamesFileName));
    if (engine_) {
        ShowInformation(this, kReinit);
        return false;
    }
    if (!WriteNamesFile(namesPath.toStdString(), files)) {
        QFile::remove(namesPath);
        ShowInformation(this, QStringLiteral("Cannot write ") + namesPath);
        return false;
    }
    engine_ = std::make_unique<TDynamicLibrary>();
    TEngineEntry entry = nullptr;
    try {
        engine_->SetPath(EngineLibraryPath(programDirectory_.toStdString()));
        engine_->Open();
        if (engine_->IsOpen())
            entry = reinterpret_cast<TEngineEntry>(engine_->GetProc(kEngineEntryName));
    } catch (const EDLLError&) {
        entry = nullptr;
    }
    if (!entry) {
        engine_.reset();
        // The engine never ran: its file list goes with it.
        QFile::remove(namesPath);
        ShowInformation(this, kInitFailed);
        return false;
    }

    QApplication::setOverrideCursor(Qt::WaitCursor);
    const std::int32_t result = entry(kEngineCallCode);
    QApplication::restoreOverrideCursor();

    ShowInformation(this, (result == 0 ? kCompleted : kCompletedWithErrors) + QLatin1Char('\n') + kCheckOutput);
    setPlotsLoaded(false);
    if (QFileInfo::exists(runFilePath(".dkp")))
        importPlotData(true);
    engine_.reset();
    QFile::remove(namesPath);
    return true;
}

// ---------------------------------------------------------------- graphs

void TMainForm::ShowGraph(int index)
{
    if (index < 0 || index >= kResultGraphCount)
        return;
    graphs_->Graph(AllResultGraphs()[static_cast<std::size_t>(index)]).Show();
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

// ---------------------------------------------------------------- text editor and help

void TMainForm::openInEditor(const QString& path)
{
    if (!hooks_.StartProgram(wordProcessor_, {path}))
        ShowInformation(this, kEditorFailed);
}

void TMainForm::EditInputText() { openInEditor(nativeFileName(project_->FileName)); }
void TMainForm::EditRunNotes() { openInEditor(runFilePath(".dkr")); }
void TMainForm::EditOutputText() { openInEditor(runFilePath(".dko")); }

void TMainForm::openHelpFile(const QString& fileName)
{
    const QString path = QDir(programDirectory_).filePath(fileName);
    if (!QFileInfo::exists(path)) {
        ShowInformation(this, QStringLiteral("The file ") + path + QStringLiteral(" could not be found."));
        return;
    }
    hooks_.OpenWithDesktop(path);
}

} // namespace dravik
