#include "shell/main_form.h"

#include "components/mdi_child_widget.h"
#include "components/plot_form.h"
#include "components/table_form.h"
#include "shell/about_dialog.h"
#include "shell/design_load_dialog.h"
#include "shell/dynamic_library.h"
#include "shell/engine_run.h"
#include "shell/options_dialog.h"
#include "shell/program_data.h"
#include "shell/safety_factor_dialog.h"
#include "shell/shaft_length_dialog.h"
#include "shell/shaft_properties_dialog.h"
#include "shell/side_view.h"
#include "shell/title_dialog.h"
#include "shell/water_table_dialog.h"
#include "units/info_box_widget.h"
#include "units/number_format.h"
#include "units/unit_strings.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QProcess>
#include <QSettings>
#include <QStyle>
#include <QToolBar>
#include <QUrl>

#include <filesystem>

namespace dravik {

namespace {

constexpr const char* kCaptionPrefix = "DRAVIK 2012.7.13 - ";
constexpr const char* kDataExtension = "dkd";

// Settings: under the user's key of the program and its version.
constexpr const char* kSettingsOrganization = "Molvane";
constexpr const char* kSettingsApplication = "DRAVIK";
constexpr const char* kSettingsVersionGroup = "2012.7.13";
constexpr const char* kSettingsWordProcessor = "Word Processor";
constexpr const char* kSettingsFilePrefix = "File";

constexpr const char* kOpenFilterCurrent = "DRAVIK 2012(*.dkd)";
constexpr const char* kOpenFilterOlder = "DRAVIK 6.0(*.dkd)";
constexpr const char* kOpenFilterAll = "All Files(*)";
constexpr const char* kSaveFilterCurrent = "DRAVIK 7.0(*.dkd)";
constexpr const char* kSaveFilterAll = "All File(*)";

constexpr const char* kHelpContents = "Dravik_2012.chm";
constexpr const char* kUsersManual = "Dravik 2012 Users Manual.pdf";
constexpr const char* kTechnicalManual = "DravikTechnicalManual.bat";
constexpr const char* kUpdatePage = "https://www.molvane.com/dravik/updates?version=2012.7.13";

const QString kAskToSave = QStringLiteral("Do you want to save any changes?");
const QString kEditorFailed = QStringLiteral("An error occurred in running the Word Processor");
const QString kInitFailed = QStringLiteral("Attempt to initialize DLL failed");
const QString kReinit = QStringLiteral("Attempt to reinitialize DLL");
const QString kCompleted = QStringLiteral("Computations are completed.");
const QString kCompletedWithErrors = QStringLiteral("Computations are completed, but there may be errors.");
const QString kCheckOutput = QStringLiteral("Please, check output file for results or error messages.");

// The default text editor: the desktop's opener (notepad on Windows).
QString defaultWordProcessor()
{
#if defined(_WIN32)
    return qEnvironmentVariable("WINDIR") + QStringLiteral("\\notepad.exe");
#else
    return QStringLiteral("xdg-open");
#endif
}

QString nativeFileName(const std::string& fileName) { return QString::fromStdString(fileName); }

std::optional<TMainForm::OpenChoice> defaultChooseOpenFile(QWidget* parent, const QString& directory)
{
    QFileDialog dialog(parent, QStringLiteral("Open"), directory);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QLatin1String(kDataExtension));
    dialog.setNameFilters({QLatin1String(kOpenFilterCurrent), QLatin1String(kOpenFilterOlder),
                           QLatin1String(kOpenFilterAll)});
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return TMainForm::OpenChoice{dialog.selectedFiles().front(),
                                 dialog.selectedNameFilter() == QLatin1String(kOpenFilterOlder)};
}

QString defaultChooseSaveFile(QWidget* parent, const QString& title, const QString& preset)
{
    for (;;) {
        QFileDialog dialog(parent, title, preset);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setDefaultSuffix(QLatin1String(kDataExtension));
        dialog.setNameFilters({QLatin1String(kSaveFilterCurrent), QLatin1String(kSaveFilterAll)});
        dialog.selectFile(preset);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        const QString chosen = dialog.selectedFiles().front();
        const QFileInfo info(chosen);
        if (info.exists() && !info.isWritable()) {
            ShowInformation(parent, chosen + QStringLiteral("\nThis file is set to read-only.\nTry again with a different file name."));
            continue;
        }
        return chosen;
    }
}

QString defaultChooseProgram(QWidget* parent, const QString& current)
{
    QFileDialog dialog(parent, QString(), QFileInfo(current).absolutePath());
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({QStringLiteral("Programs(*.exe *.com *)"), QStringLiteral("All Files (*)")});
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front();
}

bool defaultStartProgram(const QString& program, const QStringList& arguments)
{
    // One argument list: a path with blanks or quotes is never read as a command.
    return QProcess::startDetached(program, arguments);
}

bool defaultOpenWithDesktop(const QString& target)
{
    const QUrl url = target.contains(QLatin1String("://")) ? QUrl(target) : QUrl::fromLocalFile(target);
    return QDesktopServices::openUrl(url);
}

QString escapeMnemonics(QString text) { return text.replace(QLatin1Char('&'), QLatin1String("&&")); }

} // namespace

// ---------------------------------------------------------------- start-up

TMainForm::TMainForm(Options options, QWidget* parent) : QMainWindow(parent), options_(std::move(options))
{
    hooks_.ChooseOpenFile = defaultChooseOpenFile;
    hooks_.ChooseSaveFile = defaultChooseSaveFile;
    hooks_.ChooseProgram = defaultChooseProgram;
    hooks_.StartProgram = defaultStartProgram;
    hooks_.OpenWithDesktop = defaultOpenWithDesktop;

    programDirectory_ = options_.ProgramDirectory.isEmpty() ? QCoreApplication::applicationDirPath()
                                                            : options_.ProgramDirectory;
    if (options_.SettingsFile.isEmpty())
        settings_ = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                                QLatin1String(kSettingsOrganization),
                                                QLatin1String(kSettingsApplication));
    else
        settings_ = std::make_unique<QSettings>(options_.SettingsFile, QSettings::IniFormat);

    mdiArea_ = new QMdiArea(this);
    mdiArea_->setObjectName(QStringLiteral("MdiArea"));
    setCentralWidget(mdiArea_);
    InstallTableEditorFactory(mdiArea_);

    tables_ = std::make_unique<TSoilTables>();
    graphs_ = std::make_unique<TResultGraphs>();
    graphs_->onShowMessage = [this](const std::string& message) { ShowInformation(this, message); };
    // Each graph opens its window as a child window of the frame.
    for (ResultGraph graph : AllResultGraphs())
        graphs_->Graph(graph).SetWindowFactory(PlotWindowFactory(mdiArea_));

    createActions();
    createMenus();
    createToolBar();
    readSettings();
    startProject(options_.Arguments);
    setAcceptDrops(true);
    resize(900, 650);
}

TMainForm::~TMainForm()
{
    // Child windows go first: table editors let go of their tables, graph
    // windows of their graphs, before those are destroyed.
    for (QMdiSubWindow* window : mdiArea_->subWindowList())
        delete window;
}

void TMainForm::SetHooks(Hooks hooks)
{
    if (hooks.ChooseOpenFile)
        hooks_.ChooseOpenFile = std::move(hooks.ChooseOpenFile);
    if (hooks.ChooseSaveFile)
        hooks_.ChooseSaveFile = std::move(hooks.ChooseSaveFile);
    if (hooks.ChooseProgram)
        hooks_.ChooseProgram = std::move(hooks.ChooseProgram);
    if (hooks.StartProgram)
        hooks_.StartProgram = std::move(hooks.StartProgram);
    if (hooks.OpenWithDesktop)
        hooks_.OpenWithDesktop = std::move(hooks.OpenWithDesktop);
}

void TMainForm::readSettings()
{
    wordProcessor_.clear();
    recentFiles_ = QStringList();
    for (int i = 0; i < kRecentFileCount; ++i)
        recentFiles_ << QString();
    QSettings& settings = *settings_;
    settings.beginGroup(QLatin1String(kSettingsVersionGroup));
    if (settings.status() == QSettings::NoError && !settings.childKeys().isEmpty()) {
        wordProcessor_ = settings.value(QLatin1String(kSettingsWordProcessor)).toString();
        for (int i = 0; i < kRecentFileCount; ++i)
            recentFiles_[i] = settings.value(QLatin1String(kSettingsFilePrefix) + QString::number(i + 1)).toString();
    }
    settings.endGroup();
    if (settings.status() != QSettings::NoError) {
        wordProcessor_.clear();
        for (QString& entry : recentFiles_)
            entry.clear();
    }
    if (wordProcessor_.isEmpty())
        wordProcessor_ = defaultWordProcessor();
}

void TMainForm::WriteSettings()
{
    QSettings& settings = *settings_;
    settings.beginGroup(QLatin1String(kSettingsVersionGroup));
    settings.setValue(QLatin1String(kSettingsWordProcessor), wordProcessor_);
    for (int i = 0; i < kRecentFileCount; ++i)
        settings.setValue(QLatin1String(kSettingsFilePrefix) + QString::number(i + 1), recentFiles_.value(i));
    settings.endGroup();
    settings.sync();  // a failure to write is not reported: the values are kept for the session
}

void TMainForm::startProject(const QStringList& arguments)
{
    QString fileName;
    if (!arguments.isEmpty() && !arguments.front().isEmpty()) {
        fileName = arguments.front();
        // A name without an extension is a data file: "job" opens job.dkd.
        if (!QFileInfo(fileName).fileName().contains(QLatin1Char('.')))
            fileName += QLatin1String(".") + QLatin1String(kDataExtension);
    }
    if (!fileName.isEmpty() && QFileInfo(fileName).isFile()) {
        const QString path = QFileInfo(fileName).absoluteFilePath();
        QDir::setCurrent(QFileInfo(path).absolutePath());
        TProjectLoad load = TProgramData::CreateFromFile(*tables_, path.toStdString(), true);
        project_ = std::move(load.Project);
        updateCaption();
        if (!load.ErrorMessage.empty())
            ShowInformation(this, load.ErrorMessage);
        setPlotsLoaded(false);
        if (QFileInfo::exists(runFilePath(".dkp")))
            importPlotData(false);
    } else {
        project_ = std::make_unique<TProgramData>(*tables_);
        setPlotsLoaded(false);
    }
    updateCaption();
    applyDesignMethod();
}

// ---------------------------------------------------------------- actions

void TMainForm::createActions()
{
    auto make = [this](const QString& text, const char* name, auto handler) {
        auto* action = new QAction(text, this);
        action->setObjectName(QLatin1String(name));
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    actNew_ = make(tr("&New"), "actNew", [this] { FileNew(); });
    actNew_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    actOpen_ = make(tr("&Open..."), "actOpen", [this] { FileOpen(); });
    actOpen_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    actSave_ = make(tr("&Save"), "actSave", [this] { FileSave(); });
    actSave_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    actSaveAs_ = make(tr("Save &As..."), "actSaveAs", [this] { FileSaveAs(); });
    for (int i = 0; i < kRecentFileCount; ++i) {
        actRecent_[static_cast<std::size_t>(i)] =
            make(QString(), qPrintable(QStringLiteral("actRecent%1").arg(i + 1)), [this, i] { OpenRecentFile(i); });
        actRecent_[static_cast<std::size_t>(i)]->setVisible(false);
    }
    actExit_ = make(tr("E&xit"), "actExit", [this] { close(); });

    actTitle_ = make(tr("&Title"), "actTitle", [this] { ShowTitleDialog(); });
    actEnglish_ = make(tr("&English Units (lbs, in)"), "actEnglish", [this] { SetUnits(kUnitsEnglish); });
    actSI_ = make(tr("&SI Units (kN, m)"), "actSI", [this] { SetUnits(kUnitsSI); });
    auto* units = new QActionGroup(this);
    for (QAction* action : {actEnglish_, actSI_}) {
        action->setCheckable(true);
        units->addAction(action);
    }
    actASD_ = make(tr("ASD (Allowable Stress Design)"), "actASD", [this] { SetDesignMethod(kDesignAsd); });
    actLRFD_ = make(tr("LRFD (Load Resistance Factor Design)"), "actLRFD", [this] { SetDesignMethod(kDesignLrfd); });
    auto* methods = new QActionGroup(this);
    for (QAction* action : {actASD_, actLRFD_}) {
        action->setCheckable(true);
        methods->addAction(action);
    }
    actShaft_ = make(tr("&Drilled-Shaft Properties"), "actShaft", [this] { ShowShaftDialog(); });
    actSoil_ = make(tr("Soil &Layer Data"), "actSoil", [this] { ShowSoilTable(); });
    actSafety_ = make(tr("&Factor of Safety (Allowable Stress Design)"), "actSafety", [this] { ShowSafetyFactorDialog(); });
    actModeLength_ = make(tr("Specify the shaft length"), "actModeLength", [this] { SetComputationMode(kModeShaftLength); });
    actModeLoad_ = make(tr("Specify the design load"), "actModeLoad", [this] { SetComputationMode(kModeDesignLoad); });
    auto* modes = new QActionGroup(this);
    for (QAction* action : {actModeLength_, actModeLoad_}) {
        action->setCheckable(true);
        modes->addAction(action);
    }
    actWater_ = make(tr("&Water Table"), "actWater", [this] { ShowWaterTableDialog(); });
    actOptions_ = make(tr("Control &Options..."), "actOptions", [this] { ShowOptionsDialog(); });

    actRun_ = make(tr("&Run Analysis"), "actRun", [this] { RunAnalysis(); });
    actEditInput_ = make(tr("Edit I&nput Text"), "actEditInput", [this] { EditInputText(); });
    actEditNotes_ = make(tr("Edit &Processor-Run Notes"), "actEditNotes", [this] { EditRunNotes(); });
    actEditOutput_ = make(tr("Edit &Output Text"), "actEditOutput", [this] { EditOutputText(); });
    actElevation_ = make(tr("&View Shaft Elevation"), "actElevation", [this] { ShowElevationView(); });

    const std::array<QString, kResultGraphCount> graphCaptions{
        tr("Ultimate &Skin Friction vs Depth"),       tr("Ultimate &Tip Resistance vs Depth"),
        tr("Ultimate Total &Capacity vs Depth"),      tr("ASD/LRFD Skin Friction vs Depth "),
        tr("ASD/LRFD Tip Resistance vs Depth "),      tr("ASD/LRFD Total Capacity vs Depth"),
        tr("C&ombined Plots vs Depth (ultimate)"),    tr("Combined Plots vs Depth (ASD/LRFD)"),
        tr("Axial Load vs Settlement (averaged)"),    tr("Axial Load vs Settlement (upper bound)"),
        tr("Axial Load vs Settlement (lower bound)"), tr("Combined Plots of Load vs Settlement"),
    };
    for (int i = 0; i < kResultGraphCount; ++i)
        actGraph_[static_cast<std::size_t>(i)] = make(graphCaptions[static_cast<std::size_t>(i)],
                                                      qPrintable(QStringLiteral("actGraph%1").arg(i + 1)),
                                                      [this, i] { ShowGraph(i); });

    actCascade_ = make(tr("&Cascade"), "actCascade", [this] { mdiArea_->cascadeSubWindows(); });
    actArrange_ = make(tr("&Arrange Icons"), "actArrange", [this] { arrangeIcons(); });
    for (int i = 0; i < kWindowMenuItems; ++i) {
        QAction* action = make(QString(), qPrintable(QStringLiteral("actWindow%1").arg(i + 1)), [this, i] {
            const QList<QMdiSubWindow*> windows = mdiArea_->subWindowList();
            if (i < windows.size()) {
                windows[i]->showNormal();
                mdiArea_->setActiveSubWindow(windows[i]);
            }
        });
        action->setVisible(false);
        action->setCheckable(true);
        actWindow_[static_cast<std::size_t>(i)] = action;
    }
}

void TMainForm::createMenus()
{
    menuFile_ = menuBar()->addMenu(tr("&File"));
    menuFile_->setObjectName(QStringLiteral("menuFile"));
    menuFile_->addAction(actNew_);
    menuFile_->addAction(actOpen_);
    menuFile_->addAction(actSave_);
    menuFile_->addAction(actSaveAs_);
    menuFile_->addSeparator();
    for (QAction* action : actRecent_)
        menuFile_->addAction(action);
    actRecentSeparator_ = menuFile_->addSeparator();
    menuFile_->addAction(actExit_);
    connect(menuFile_, &QMenu::aboutToShow, this, [this] { fileMenuAboutToShow(); });

    menuData_ = menuBar()->addMenu(tr("Da&ta"));
    menuData_->setObjectName(QStringLiteral("menuData"));
    menuData_->addAction(actTitle_);
    QMenu* units = menuData_->addMenu(tr("&Units"));
    units->addAction(actEnglish_);
    units->addAction(actSI_);
    QMenu* methods = menuData_->addMenu(tr("Design Method (ASD or LRFD)"));
    methods->addAction(actASD_);
    methods->addAction(actLRFD_);
    menuData_->addAction(actShaft_);
    menuData_->addAction(actSoil_);
    menuData_->addAction(actSafety_);
    QMenu* modes = menuData_->addMenu(tr("&Computation Methods"));
    modes->addAction(actModeLength_);
    modes->addAction(actModeLoad_);
    menuData_->addAction(actWater_);
    menuData_->addAction(actOptions_);
    connect(menuData_, &QMenu::aboutToShow, this, [this] { dataMenuAboutToShow(); });

    menuComputation_ = menuBar()->addMenu(tr("&Computation"));
    menuComputation_->setObjectName(QStringLiteral("menuComputation"));
    menuComputation_->addAction(actRun_);
    menuComputation_->addAction(actEditInput_);
    menuComputation_->addAction(actEditNotes_);
    menuComputation_->addAction(actEditOutput_);
    menuComputation_->addAction(actElevation_);
    connect(menuComputation_, &QMenu::aboutToShow, this, [this] { computationMenuAboutToShow(); });

    menuGraphics_ = menuBar()->addMenu(tr("&Graphics"));
    menuGraphics_->setObjectName(QStringLiteral("menuGraphics"));
    for (int i = 0; i < kResultGraphCount; ++i) {
        // Groups: the ultimate graphs, the ASD/LRFD graphs, the combined depth
        // graphs, the settlement graphs.
        if (i == 3 || i == 6 || i == 8)
            menuGraphics_->addSeparator();
        menuGraphics_->addAction(actGraph_[static_cast<std::size_t>(i)]);
    }
    connect(menuGraphics_, &QMenu::aboutToShow, this, [this] { graphicsMenuAboutToShow(); });

    menuWindow_ = menuBar()->addMenu(tr("&Window"));
    menuWindow_->setObjectName(QStringLiteral("menuWindow"));
    menuWindow_->addAction(actCascade_);
    menuWindow_->addAction(actArrange_);
    actWindowSeparator_ = menuWindow_->addSeparator();
    for (QAction* action : actWindow_)
        menuWindow_->addAction(action);
    connect(menuWindow_, &QMenu::aboutToShow, this, [this] { windowMenuAboutToShow(); });

    menuHelp_ = menuBar()->addMenu(tr("&Help"));
    menuHelp_->setObjectName(QStringLiteral("menuHelp"));
    auto help = [this](const QString& text, const char* name, auto handler) {
        QAction* action = menuHelp_->addAction(text);
        action->setObjectName(QLatin1String(name));
        connect(action, &QAction::triggered, this, handler);
    };
    help(tr("&Contents"), "actContents", [this] { openHelpFile(QLatin1String(kHelpContents)); });
    help(tr("&User's Manual"), "actManual", [this] { openHelpFile(QLatin1String(kUsersManual)); });
    help(tr("&Technical Manual"), "actTechnical", [this] { openHelpFile(QLatin1String(kTechnicalManual)); });
    help(tr("&About..."), "actAbout", [this] { ShowAboutBox(); });
    help(tr("&Check for Updates"), "actUpdates", [this] { hooks_.OpenWithDesktop(QLatin1String(kUpdatePage)); });
    connect(menuHelp_, &QMenu::aboutToShow, this, [this] { CommitActiveChild(); });
}

void TMainForm::createToolBar()
{
    toolBar_ = addToolBar(tr("Tools"));
    toolBar_->setObjectName(QStringLiteral("ToolBar"));
    toolBar_->setMovable(false);
    auto button = [this](QStyle::StandardPixmap icon, const QString& hint, const char* name, auto handler) {
        QAction* action = toolBar_->addAction(style()->standardIcon(icon), hint);
        action->setObjectName(QLatin1String(name));
        action->setToolTip(hint);
        action->setStatusTip(hint);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    button(QStyle::SP_FileIcon, tr("New File"), "tbNew", [this] { FileNew(); });
    button(QStyle::SP_DialogOpenButton, tr("Open File"), "tbOpen", [this] { FileOpen(); });
    button(QStyle::SP_DialogSaveButton, tr("Save File"), "tbSave", [this] { FileSave(); });
    toolBar_->addSeparator();
    button(QStyle::SP_MediaPlay, tr("Run Data File"), "tbRun", [this] { RunAnalysis(); });
    button(QStyle::SP_FileDialogDetailedView, tr("Soil layer Data"), "tbSoil", [this] { ShowSoilTable(); });
    button(QStyle::SP_FileDialogContentsView, tr("View Output"), "tbOutput", [this] { EditOutputText(); });
    button(QStyle::SP_DirIcon, tr("View Soil Profile"), "tbProfile", [this] { ShowElevationView(); });
    toolBar_->addSeparator();
    tbCombine_ = button(QStyle::SP_ArrowDown, tr("Combined Plot (Ultimate)"), "tbCombine",
                        [this] { ShowGraph(static_cast<int>(ResultGraph::Combine)); });
    tbCombineD_ = button(QStyle::SP_ArrowDown, tr("Combined Plot (LRFD/ASD)"), "tbCombineD",
                         [this] { ShowGraph(static_cast<int>(ResultGraph::CombineD)); });
    tbAxial_ = button(QStyle::SP_ArrowRight, tr("Load vs. Settlement"), "tbAxial",
                      [this] { ShowGraph(static_cast<int>(ResultGraph::Axial)); });
}

// ---------------------------------------------------------------- state

void TMainForm::SetModified(bool modified)
{
    if (project_)
        project_->SetModified(modified);
}

bool TMainForm::IsModified() const { return project_ && project_->IsModified(); }

int TMainForm::RecentCount() const
{
    int count = 0;
    for (const QString& entry : recentFiles_)
        if (!entry.isEmpty())
            ++count;
    return count;
}

QString TMainForm::ChooseProgram(QWidget* parent, const QString& currentPath)
{
    return hooks_.ChooseProgram(parent, currentPath);
}

QString TMainForm::ShortName(const QString& fileName)
{
    QString name = QFileInfo(fileName).fileName();
    const int lastDot = static_cast<int>(name.lastIndexOf(QLatin1Char('.')));
    if (lastDot >= 0
        && name.mid(lastDot).compare(QLatin1String(".") + QLatin1String(kDataExtension), Qt::CaseInsensitive) == 0)
        name = name.left(name.indexOf(QLatin1Char('.')));
    if (name.size() > 1)
        name[0] = name[0].toUpper();
    return name;
}

QString TMainForm::CaptionFor(const QString& fileName) { return QLatin1String(kCaptionPrefix) + ShortName(fileName); }

void TMainForm::updateCaption() { setWindowTitle(CaptionFor(nativeFileName(project_->FileName))); }

void TMainForm::applyDesignMethod() { tables_->ApplyDesignMethod(project_->DesignMethod); }

void TMainForm::setPlotsLoaded(bool loaded)
{
    plotsLoaded_ = loaded;
    for (QAction* action : {tbCombine_, tbCombineD_, tbAxial_})
        action->setEnabled(loaded);
}

QString TMainForm::runFilePath(const char* extension) const
{
    return QString::fromStdString(std::filesystem::path(project_->FileName).replace_extension(extension).string());
}

bool TMainForm::CommitActiveChild()
{
    QMdiSubWindow* active = mdiArea_->activeSubWindow();
    TMdiChild* child = MdiChildOf(active);
    if (!child)
        return true;
    if (child->ChildDeactivate())
        return true;
    if (auto* watcher = active->findChild<TMdiChildWatcher*>(QString(), Qt::FindDirectChildrenOnly))
        watcher->StayInFront();
    return false;
}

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
    reloadOpenDialogs(false);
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
        updateCaption();
    }
    setPlotsLoaded(false);
    applyDesignMethod();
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
        importPlotData(false);
    if (updateRecent)
        addRecentFile(path);
    applyDesignMethod();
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
        } catch (const std::exception& error) {
            // The project keeps its old name: nothing was written under the new one.
            project_->FileName = previous;
            updateCaption();
            ShowInformation(this, std::string(error.what()));
        }
    }
    setPlotsLoaded(false);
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
}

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

// ---------------------------------------------------------------- data commands

void TMainForm::SetUnits(int units)
{
    const std::int32_t before = project_->UnitSystem;
    project_->SetUnits(units);
    // Every stored value changed with the units: the project asks to be saved.
    if (project_->UnitSystem != before)
        SetModified(true);
    reloadOpenDialogs(true);
}

void TMainForm::SetDesignMethod(int designMethod)
{
    if (project_->DesignMethod != designMethod) {
        project_->DesignMethod = designMethod;
        SetModified(true);
    }
    applyDesignMethod();
}

void TMainForm::SetComputationMode(int mode)
{
    if (project_->ComputationMode != mode) {
        project_->ComputationMode = mode;
        SetModified(true);
    }
    if (mode == kModeShaftLength) {
        closeDialog(frmDesignLoad_);
        ShowShaftLengthDialog();
    } else {
        closeDialog(frmLength_);
        ShowDesignLoadDialog();
    }
}

void TMainForm::reloadOpenDialogs(bool unitDialogsOnly)
{
    // The dialogs that show converted values, then the others when the whole
    // project was replaced (so that none of them keeps the old project's
    // values to store into the new one).
    const std::array<TInputDialog*, 5> unitDialogs{frmShaft_.data(), frmSafety_.data(), frmLength_.data(),
                                                   frmDesignLoad_.data(), frmWater_.data()};
    for (TInputDialog* dialog : unitDialogs)
        if (dialog)
            dialog->FormActivate();
    if (unitDialogsOnly)
        return;
    for (TInputDialog* dialog : std::array<TInputDialog*, 2>{dlgTitle_.data(), dlgOptions_.data()})
        if (dialog)
            dialog->FormActivate();
}

template <class Dialog>
Dialog* TMainForm::showDialog(QPointer<Dialog>& slot)
{
    if (!slot) {
        auto* dialog = new Dialog(*this);
        QMdiSubWindow* window = AddMdiChild(mdiArea_, dialog, dialog);
        window->setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                               | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
        slot = dialog;
        dialog->FormActivate();
        window->adjustSize();
        window->show();
        mdiArea_->setActiveSubWindow(window);
        return dialog;
    }
    auto* window = qobject_cast<QMdiSubWindow*>(slot->parentWidget());
    slot->FormActivate();
    if (window) {
        window->showNormal();
        mdiArea_->setActiveSubWindow(window);
        window->raise();
    }
    return slot;
}

void TMainForm::closeDialog(QWidget* dialog)
{
    if (!dialog)
        return;
    if (auto* window = qobject_cast<QMdiSubWindow*>(dialog->parentWidget()))
        window->close();
    else
        dialog->close();
}

void TMainForm::ShowTitleDialog() { showDialog(dlgTitle_); }
void TMainForm::ShowShaftDialog() { showDialog(frmShaft_); }
void TMainForm::ShowWaterTableDialog() { showDialog(frmWater_); }
void TMainForm::ShowShaftLengthDialog() { showDialog(frmLength_); }
void TMainForm::ShowDesignLoadDialog() { showDialog(frmDesignLoad_); }
void TMainForm::ShowSafetyFactorDialog() { showDialog(frmSafety_); }
void TMainForm::ShowOptionsDialog() { showDialog(dlgOptions_); }

void TMainForm::ShowSoilTable() { tables_->D().Show(); }

void TMainForm::ShowAboutBox()
{
    TAboutBox about(this);
    about.exec();
}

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

// ---------------------------------------------------------------- menus

void TMainForm::fileMenuAboutToShow()
{
    CommitActiveChild();
    const int count = RecentCount();
    const QString prefix = QDir::currentPath() + QLatin1Char('/');
    for (int i = 0; i < kRecentFileCount; ++i) {
        QAction* action = actRecent_[static_cast<std::size_t>(i)];
        if (i < count) {
            QString path = recentFiles_.value(i);
            if (path.startsWith(prefix))
                path = path.mid(prefix.size());
            action->setText(QString::number(i + 1) + QLatin1Char(' ') + escapeMnemonics(path));
            action->setVisible(true);
        } else {
            action->setVisible(false);
        }
    }
    actRecentSeparator_->setVisible(count > 0);
}

void TMainForm::dataMenuAboutToShow()
{
    CommitActiveChild();
    actEnglish_->setChecked(project_->UnitSystem == kUnitsEnglish);
    actSI_->setChecked(project_->UnitSystem == kUnitsSI);
    actASD_->setChecked(project_->DesignMethod == kDesignAsd);
    actLRFD_->setChecked(project_->DesignMethod == kDesignLrfd);
    actSafety_->setEnabled(project_->DesignMethod == kDesignAsd);
    actModeLength_->setChecked(project_->ComputationMode == kModeShaftLength);
    actModeLoad_->setChecked(project_->ComputationMode == kModeDesignLoad);
}

void TMainForm::computationMenuAboutToShow()
{
    CommitActiveChild();
    actEditInput_->setEnabled(QFileInfo::exists(nativeFileName(project_->FileName)));
    actEditNotes_->setEnabled(QFileInfo::exists(runFilePath(".dkr")));
    actEditOutput_->setEnabled(QFileInfo::exists(runFilePath(".dko")));
}

void TMainForm::graphicsMenuAboutToShow()
{
    const bool enabled = plotsLoaded_ && QFileInfo::exists(runFilePath(".dkp"));
    for (QAction* action : actGraph_)
        action->setEnabled(enabled);
    if (project_->SettlementBounds == 0)
        for (ResultGraph graph : {ResultGraph::Upper, ResultGraph::Lower, ResultGraph::CombinedSettle})
            actGraph_[static_cast<std::size_t>(graph)]->setEnabled(false);
}

void TMainForm::windowMenuAboutToShow()
{
    CommitActiveChild();
    const QList<QMdiSubWindow*> windows = mdiArea_->subWindowList();
    QMdiSubWindow* active = mdiArea_->activeSubWindow();
    for (int i = 0; i < kWindowMenuItems; ++i) {
        QAction* action = actWindow_[static_cast<std::size_t>(i)];
        if (i < windows.size()) {
            action->setText(escapeMnemonics(windows[i]->windowTitle()));
            action->setChecked(windows[i] == active);
            action->setVisible(true);
        } else {
            action->setVisible(false);
        }
    }
    actWindowSeparator_->setVisible(!windows.isEmpty());
}

// Lines the minimised child windows up along the bottom of the frame.
void TMainForm::arrangeIcons()
{
    int left = 0;
    const int bottom = mdiArea_->viewport()->height();
    for (QMdiSubWindow* window : mdiArea_->subWindowList()) {
        if (!window->isMinimized())
            continue;
        if (left > 0 && left + window->width() > mdiArea_->viewport()->width())
            left = 0;
        window->move(left, bottom - window->height());
        left += window->width();
    }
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
