// TMainForm: construction, settings, actions, menus, tool bar and the state
// they show. Project files, running and the data commands have their own sources.
#include "shell/main_form.h"

#include "components/mdi_child_widget.h"
#include "dravik_version.h"
#include "shell/main_form_report.h"
#include "shell/main_form_results.h"
#include "components/plot_form.h"
#include "components/table_form.h"
#include "shell/design_load_dialog.h"
#include "shell/engine_run.h"
#include "shell/help_pages.h"
#include "shell/main_form_names.h"
#include "shell/options_dialog.h"
#include "shell/program_data.h"
#include "shell/safety_factor_dialog.h"
#include "shell/shaft_length_dialog.h"
#include "shell/shaft_properties_dialog.h"
#include "shell/title_dialog.h"
#include "shell/water_table_dialog.h"
#include "units/info_box_widget.h"
#include "units/number_format.h"
#include "units/unit_strings.h"

#include <QActionGroup>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QProcess>
#include <QSettings>
#include <QStyle>
#include <QToolBar>
#include <QUrl>

#include <filesystem>

namespace dravik {

using main_form_detail::nativeFileName;

namespace {

// This extension is added by the open and save dialogs and to a command-line name that has no dot,
// and ShortName strips it from captions.
constexpr const char* kDataExtension = "dkd";

// Settings: under the user's key of the program and its version (the group
// named after kProgramVersion).
constexpr const char* kSettingsOrganization = "Molvane";
// The application name is the settings key, and kProgramVersion is the group inside it, so each
// version keeps its own recent files and editor.
constexpr const char* kSettingsApplication = "DRAVIK";
constexpr const char* kSettingsWordProcessor = "Word Processor";
constexpr const char* kSettingsFilePrefix = "File";

// If the user picks the older-format filter, the OpenChoice says so; the other two filters give
// false.
constexpr const char* kOpenFilterCurrent = "DRAVIK 2012(*.dkd)";
constexpr const char* kOpenFilterOlder = "DRAVIK 6.0(*.dkd)";
constexpr const char* kOpenFilterAll = "All Files (*)";
// The save dialog offers only the current format and all files, and the filter the user picks is
// not returned.
constexpr const char* kSaveFilterCurrent = "DRAVIK 7.0(*.dkd)";
constexpr const char* kSaveFilterAll = "All Files (*)";


// The default text editor: the desktop's opener (notepad on Windows).
QString defaultWordProcessor()
{
#if defined(_WIN32)
    // The path is built from WINDIR, so an unset WINDIR leaves only "\notepad.exe".
    return qEnvironmentVariable("WINDIR") + QStringLiteral("\\notepad.exe");
#else
    return QStringLiteral("xdg-open");
#endif
}


// Returns nothing when the dialog is cancelled or closes with no selection. Otherwise it returns
// the first selected file and whether the older-format filter was selected.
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
    // Loops so that an existing read-only choice opens the dialog again with the same title and
    // preset. An empty string means the user cancelled.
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
        // A file that does not exist yet is accepted; only an existing file that cannot be written
        // sends the user back.
        if (info.exists() && !info.isWritable()) {
            ShowInformation(parent, chosen + QStringLiteral("\nThis file is set to read-only.\nTry again with a different file name."));
            continue;
        }
        return chosen;
    }
}

// Starts in the folder of the current program and offers a filter that includes "*", so programs
// without an extension are listed too.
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

// Doubles each "&", so a name such as "A&B" appears as written in a menu and B does not become a
// shortcut key.
QString escapeMnemonics(QString text) { return text.replace(QLatin1Char('&'), QLatin1String("&&")); }

} // namespace

// ---------------------------------------------------------------- start-up

TMainForm::TMainForm(Options options, QWidget* parent) : QMainWindow(parent), options_(std::move(options))
{
    // Each hook starts as the real dialog, process or desktop call, and SetHooks may replace any
    // of them later.
    hooks_.ChooseOpenFile = defaultChooseOpenFile;
    hooks_.ChooseSaveFile = defaultChooseSaveFile;
    hooks_.ChooseProgram = defaultChooseProgram;
    hooks_.StartProgram = defaultStartProgram;
    hooks_.OpenWithDesktop = defaultOpenWithDesktop;

    // An empty ProgramDirectory option means the folder of the running executable.
    programDirectory_ = options_.ProgramDirectory.isEmpty() ? QCoreApplication::applicationDirPath()
                                                            : options_.ProgramDirectory;
    // Without a SettingsFile, the native per-user store under the organization and application
    // names is used; with one, that INI file is used instead.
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
    // Messages from the graphs appear as information boxes over the main window.
    graphs_->onShowMessage = [this](const std::string& message) { ShowInformation(this, message); };
    // Each graph opens its window as a child window of the frame.
    for (ResultGraph graph : AllResultGraphs())
        graphs_->Graph(graph).SetWindowFactory(PlotWindowFactory(mdiArea_));

    // The actions must exist before the menus and the tool bar, which add them. Both must exist
    // before results_ and report_ insert their own entries into them.
    createActions();
    createEditActions();
    createMenus();
    createToolBar();
    results_ = new TMainFormResults(*this);
    // Inserting before the entry that follows Save As places the results entries directly after
    // Save As. If Save As were last, value() would give a null action and the entries would be
    // appended.
    results_->Install(menuFile_, menuFile_->actions().value(menuFile_->actions().indexOf(actSaveAs_) + 1),
                      menuComputation_, menuGraphics_, toolBar_, toolBar_->findChild<QAction*>(QStringLiteral("tbOutput")));
    report_ = new TMainFormReport(*this);
    // The report entries are placed relative to the export action, so report_ must be installed
    // after results_.
    report_->Install(menuFile_, results_->ExportAction());
    readSettings();
    // startProject calls results_->Refresh and uses the tables, so it runs only after both exist.
    startProject(options_.Arguments);
    setAcceptDrops(true);
    setUpChildWindows();
    restoreMainWindow();
}

TMainForm::~TMainForm()
{
    // Child windows go first: table editors let go of their tables, graph
    // windows of their graphs, before those are destroyed.
    for (QMdiSubWindow* window : mdiArea_->subWindowList())
        delete window;
}

// Only non-empty functions in `hooks` replace the current hooks; an empty one leaves the earlier
// hook in place, so a caller may override just one.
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

// Starts from empty values, so a store without this version's group, or one that fails to read,
// leaves no recent files and the default editor.
void TMainForm::readSettings()
{
    wordProcessor_.clear();
    recentFiles_ = QStringList();
    // recentFiles_ always holds kRecentFileCount entries, with empty strings for unused slots; the
    // menu code reads them by position.
    for (int i = 0; i < kRecentFileCount; ++i)
        recentFiles_ << QString();
    QSettings& settings = *settings_;
    settings.beginGroup(QLatin1String(kProgramVersion));
    // The version group counts only when it has keys. Its entries are read as "File1" to "FileN",
    // numbered from 1.
    if (settings.status() == QSettings::NoError && !settings.childKeys().isEmpty()) {
        wordProcessor_ = settings.value(QLatin1String(kSettingsWordProcessor)).toString();
        for (int i = 0; i < kRecentFileCount; ++i)
            recentFiles_[i] = settings.value(QLatin1String(kSettingsFilePrefix) + QString::number(i + 1)).toString();
    }
    settings.endGroup();
    // A read error found after the group was read discards everything taken from it, so partly
    // read settings are never used.
    if (settings.status() != QSettings::NoError) {
        wordProcessor_.clear();
        for (QString& entry : recentFiles_)
            entry.clear();
    }
    // An empty stored editor falls back to the desktop default, so wordProcessor_ is never empty
    // after this.
    if (wordProcessor_.isEmpty())
        wordProcessor_ = defaultWordProcessor();
}

// Writes to the same version group that readSettings reads, with the window settings alongside.
// value(i) gives an empty string for a missing entry.
void TMainForm::WriteSettings()
{
    QSettings& settings = *settings_;
    settings.beginGroup(QLatin1String(kProgramVersion));
    settings.setValue(QLatin1String(kSettingsWordProcessor), wordProcessor_);
    for (int i = 0; i < kRecentFileCount; ++i)
        settings.setValue(QLatin1String(kSettingsFilePrefix) + QString::number(i + 1), recentFiles_.value(i));
    writeWindowSettings(settings);
    settings.endGroup();
    settings.sync();  // a failure to write is not reported: the values are kept for the session
}

// Opens the first argument as the project when it names an existing file, and otherwise starts an
// empty project. In both cases the history, the tables' design method and the results views are
// then reset for that project.
void TMainForm::startProject(const QStringList& arguments)
{
    QString fileName;
    // Only the first argument is used, and an empty one counts as none. A file name that has any
    // dot, such as "job.v2", is kept as typed and gets no ".dkd".
    if (!arguments.isEmpty() && !arguments.front().isEmpty()) {
        fileName = arguments.front();
        // A name without an extension is a data file: "job" opens job.dkd.
        if (!QFileInfo(fileName).fileName().contains(QLatin1Char('.')))
            fileName += QLatin1String(".") + QLatin1String(kDataExtension);
    }
    // A name that does not exist, or that names a folder, leads to the empty project without a
    // message.
    if (!fileName.isEmpty() && QFileInfo(fileName).isFile()) {
        const QString path = QFileInfo(fileName).absoluteFilePath();
        // The working folder becomes the file's folder; fileMenuAboutToShow shortens recent-file
        // paths relative to this folder.
        QDir::setCurrent(QFileInfo(path).absolutePath());
        TProjectLoad load = TProgramData::CreateFromFile(*tables_, path.toStdString(), true);
        project_ = std::move(load.Project);
        // The caption is set before the load message is shown, so the window already names the
        // file when the message appears.
        updateCaption();
        if (!load.ErrorMessage.empty())
            ShowInformation(this, load.ErrorMessage);
        // Plots count as not loaded until importPlotData runs. The ".dkp" file beside the data
        // file is imported only when it exists.
        setPlotsLoaded(false);
        if (QFileInfo::exists(runFilePath(".dkp")))
            importPlotData(false);
    } else {
        project_ = std::make_unique<TProgramData>(*tables_);
        setPlotsLoaded(false);
    }
    // These steps run for both branches; applyDesignMethod dereferences project_, so they need the
    // project set above.
    resetHistory();
    applyDesignMethod();
    results_->Refresh();
}

// ---------------------------------------------------------------- actions

void TMainForm::createActions()
{
    // Each action gets an object name, so findChild can locate it. Its triggered signal is
    // connected with the window as context, so the connection ends when the window is destroyed.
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
    // The recent-file actions start hidden and without text; fileMenuAboutToShow fills in and
    // shows the entries in use.
    for (int i = 0; i < kRecentFileCount; ++i) {
        actRecent_[static_cast<std::size_t>(i)] =
            make(QString(), qPrintable(QStringLiteral("actRecent%1").arg(i + 1)), [this, i] { OpenRecentFile(i); });
        actRecent_[static_cast<std::size_t>(i)]->setVisible(false);
    }
    // Exit goes through close(), so leaving by the menu takes the same path as closing the window.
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

    actCheck_ = make(tr("Check &Data"), "actCheck", [this] { CheckData(); });
    actRun_ = make(tr("&Run Analysis"), "actRun", [this] { RunAnalysis(); });
    actEditInput_ = make(tr("Edit I&nput Text"), "actEditInput", [this] { EditInputText(); });
    actEditNotes_ = make(tr("Edit &Processor-Run Notes"), "actEditNotes", [this] { EditRunNotes(); });
    actEditOutput_ = make(tr("Edit &Output Text"), "actEditOutput", [this] { EditOutputText(); });
    actElevation_ = make(tr("&View Shaft Elevation"), "actElevation", [this] { ShowElevationView(); });

    // Caption i belongs to graph i: ShowGraph(i) is called with the same index, and
    // graphicsMenuAboutToShow indexes actGraph_ by ResultGraph values.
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

    actCascade_ = make(tr("&Cascade"), "actCascade", [this] { CascadeWindows(); });
    actArrange_ = make(tr("&Arrange Icons"), "actArrange", [this] { arrangeIcons(); });
    // Each window-list action looks up its window by position when it is triggered. If fewer
    // windows exist by then, the bounds check makes the action do nothing.
    for (int i = 0; i < kWindowMenuItems; ++i) {
        QAction* action = make(QString(), qPrintable(QStringLiteral("actWindow%1").arg(i + 1)), [this, i] {
            const QList<QMdiSubWindow*> windows = mdiArea_->subWindowList();
            if (i < windows.size()) {
                // showNormal brings back a minimised or maximised window before it is activated.
                windows[i]->showNormal();
                mdiArea_->setActiveSubWindow(windows[i]);
            }
        });
        action->setVisible(false);
        action->setCheckable(true);
        actWindow_[static_cast<std::size_t>(i)] = action;
    }
    createWindowActions();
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
    // The separator is kept so fileMenuAboutToShow can hide it when there are no recent files.
    actRecentSeparator_ = menuFile_->addSeparator();
    menuFile_->addAction(actExit_);
    connect(menuFile_, &QMenu::aboutToShow, this, [this] { fileMenuAboutToShow(); });

    createEditMenu();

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
    menuComputation_->addAction(actCheck_);
    menuComputation_->addAction(actRun_);
    menuComputation_->addAction(actEditInput_);
    menuComputation_->addAction(actEditNotes_);
    menuComputation_->addAction(actEditOutput_);
    menuComputation_->addAction(actElevation_);
    connect(menuComputation_, &QMenu::aboutToShow, this, [this] { computationMenuAboutToShow(); });

    menuGraphics_ = menuBar()->addMenu(tr("&Graphics"));
    menuGraphics_->setObjectName(QStringLiteral("menuGraphics"));
    // The separators go before graphs 3, 6 and 8. With the captions above this gives 0 to 2
    // ultimate, 3 to 5 ASD/LRFD, 6 and 7 combined, and 8 to 11 settlement.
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
    addWindowCommands(menuWindow_);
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
    help(tr("&Contents"), "actContents", [this] { ShowHelpPage(QLatin1String(help_page::kContents)); });
    help(tr("&User's Manual"), "actManual", [this] { ShowHelpPage(QLatin1String(help_page::kGettingStarted)); });
    help(tr("&Technical Manual"), "actTechnical", [this] { ShowHelpPage(QLatin1String(help_page::kMethods)); });
    help(tr("Help on This &Window"), "actContextHelp", [this] { ShowContextHelp(); });
    // addAction appends, so the last action is Help on This Window, and the shortcut goes there.
    menuHelp_->actions().back()->setShortcut(QKeySequence::HelpContents);
    menuHelp_->addSeparator();
    help(tr("&About..."), "actAbout", [this] { ShowAboutBox(); });
    help(tr("&Check for Updates"), "actUpdates", [this] { CheckForUpdates(); });
    // The Help menu shows no project state, so opening it only asks the active child to commit.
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
    // The lambda reads results_ only when clicked. results_ is created after the tool bar, so
    // reading it earlier would find it null.
    button(QStyle::SP_FileDialogContentsView, tr("View Output"), "tbOutput", [this] { results_->ShowReportViewer(); });
    button(QStyle::SP_DirIcon, tr("View Soil Profile"), "tbProfile", [this] { ShowElevationView(); });
    toolBar_->addSeparator();
    // The three graph buttons are kept in members so setPlotsLoaded can enable or disable them.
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
    // With no project there is nothing to mark, and updateCaption then returns without changing
    // the title.
    if (project_)
        project_->SetModified(modified);
    updateCaption();
}

bool TMainForm::IsModified() const { return project_ && project_->IsModified(); }

// Counts the non-empty entries. fileMenuAboutToShow shows entries 0 to count-1 by position.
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
    // The ".dkd" test uses the last dot but the cut is made at the first dot, so
    // "/jobs/pier.v2.dkd" gives "Pier". A name with another extension, such as "notes.txt", is
    // kept, giving "Notes.txt". A one-letter name is not capitalised.
    const int lastDot = static_cast<int>(name.lastIndexOf(QLatin1Char('.')));
    if (lastDot >= 0
        && name.mid(lastDot).compare(QLatin1String(".") + QLatin1String(kDataExtension), Qt::CaseInsensitive) == 0)
        name = name.left(name.indexOf(QLatin1Char('.')));
    if (name.size() > 1)
        name[0] = name[0].toUpper();
    return name;
}

// For "C:/jobs/pier.dkd" this gives "DRAVIK ", the version, " - Pier".
QString TMainForm::CaptionFor(const QString& fileName) { return QStringLiteral("DRAVIK ") + QLatin1String(kProgramVersion) + QStringLiteral(" - ") + ShortName(fileName); }

void TMainForm::updateCaption()
{
    if (!project_)
        return;
    // The modified mark: a project with changes not yet saved.
    setWindowTitle(CaptionFor(nativeFileName(project_->FileName)) + (IsModified() ? QStringLiteral("*") : QString()));
}

// Dereferences project_, so it needs a project. It makes the shared soil tables follow that
// project's design method.
void TMainForm::applyDesignMethod() { tables_->ApplyDesignMethod(project_->DesignMethod); }

void TMainForm::setPlotsLoaded(bool loaded)
{
    plotsLoaded_ = loaded;
    for (QAction* action : {tbCombine_, tbCombineD_, tbAxial_})
        action->setEnabled(loaded);
}

// The run files share the data file's path with another extension, so "job.dkd" with ".dko" gives
// "job.dko". An empty FileName gives only the extension.
QString TMainForm::runFilePath(const char* extension) const
{
    return QString::fromStdString(std::filesystem::path(project_->FileName).replace_extension(extension).string());
}

// Gives the active child window the chance to finish through ChildDeactivate before a menu uses
// the project. Returns true when there is no child or the child agrees. Otherwise its window is
// kept in front and false is returned.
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

// ---------------------------------------------------------------- menus

void TMainForm::fileMenuAboutToShow()
{
    CommitActiveChild();
    const int count = RecentCount();
    // Paths under the working folder are shown relative to it: with the working folder "/jobs",
    // "/jobs/pier.dkd" appears as "1 pier.dkd".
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
    // With no recent files the separator is hidden, so no two separators stand next to each other.
    actRecentSeparator_->setVisible(count > 0);
}

void TMainForm::dataMenuAboutToShow()
{
    CommitActiveChild();
    // The check marks are read from the project each time the menu opens, so a project change
    // needs no separate update here.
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
    // The edit entries are enabled only for files on disk: the data file itself, and the ".dkr"
    // notes and ".dko" output beside it.
    actEditInput_->setEnabled(QFileInfo::exists(nativeFileName(project_->FileName)));
    actEditNotes_->setEnabled(QFileInfo::exists(runFilePath(".dkr")));
    actEditOutput_->setEnabled(QFileInfo::exists(runFilePath(".dko")));
}

void TMainForm::graphicsMenuAboutToShow()
{
    // The graphs need both imported plot data and the ".dkp" file still on disk.
    const bool enabled = plotsLoaded_ && QFileInfo::exists(runFilePath(".dkp"));
    for (QAction* action : actGraph_)
        action->setEnabled(enabled);
    // With SettlementBounds 0, the upper-bound, lower-bound and combined settlement graphs stay
    // disabled even when plots are loaded.
    if (project_->SettlementBounds == 0)
        for (ResultGraph graph : {ResultGraph::Upper, ResultGraph::Lower, ResultGraph::CombinedSettle})
            actGraph_[static_cast<std::size_t>(graph)]->setEnabled(false);
}

void TMainForm::windowMenuAboutToShow()
{
    CommitActiveChild();
    const QList<QMdiSubWindow*> windows = mdiArea_->subWindowList();
    QMdiSubWindow* active = mdiArea_->activeSubWindow();
    // Entries beyond the number of windows are hidden. If there are more windows than
    // kWindowMenuItems, the extra windows get no entry.
    for (int i = 0; i < kWindowMenuItems; ++i) {
        QAction* action = actWindow_[static_cast<std::size_t>(i)];
        if (i < windows.size()) {
            action->setText(escapeMnemonics(windows[i]->windowTitle()));
            // Only the active window's entry is checked, which marks it in the list.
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
    // Places the icons left to right on the bottom edge, starting again at the left when the next
    // one would pass the right edge. Example: with a viewport 500 wide and icons 160 wide, the
    // icons go to x 0, 160 and 320, and the fourth goes back to 0.
    int left = 0;
    const int bottom = mdiArea_->viewport()->height();
    for (QMdiSubWindow* window : mdiArea_->subWindowList()) {
        if (!window->isMinimized())
            continue;
        // The test on left > 0 lets an icon wider than the viewport stay at x 0 rather than being
        // moved again.
        if (left > 0 && left + window->width() > mdiArea_->viewport()->width())
            left = 0;
        window->move(left, bottom - window->height());
        left += window->width();
    }
}

} // namespace dravik
