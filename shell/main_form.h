// TMainForm: the main window of the desktop program. A frame of child
// windows (the input dialogs, the soil-table editors, the graph windows)
// with the menus and the tool bar; it owns the soil tables, the one project,
// the twelve result graphs, the list of recent files and the path of the
// external text editor. It creates, opens, saves and replaces the project,
// runs the analysis engine on it and opens the run's files in the editor.
//
// The window computes nothing itself: the project model reads and writes the
// data file and converts units, the result graphs read the plot-data file,
// the engine analyses.
//
// Everything that would wait for the user outside the window's own message
// boxes (the file dialogs, starting the editor, opening help files) goes
// through replaceable hooks, so that a test can answer them.
#pragma once

#include "shell/design_load_dialog.h"
#include "shell/help_window.h"
#include "shell/input_dialog.h"
#include "shell/options_dialog.h"
#include "shell/project_history.h"
#include "shell/result_import.h"
#include "shell/safety_factor_dialog.h"
#include "shell/shaft_length_dialog.h"
#include "shell/shaft_properties_dialog.h"
#include "shell/soil_tables.h"
#include "shell/start_page_widget.h"
#include "shell/title_dialog.h"
#include "shell/water_table_dialog.h"

#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QSettings;
class QToolBar;
class QUrl;

namespace dravik {

class TEngineRun;
class TMainFormReport;
class TMainFormResults;
class TProgramData;

class TMainForm : public QMainWindow, public TDialogHost {
    Q_OBJECT

public:
    static constexpr int kRecentFileCount = 10;
    static constexpr int kWindowMenuItems = 50;

    struct Options {
        // Where the engine library and the help files are; empty: the
        // program's own directory.
        QString ProgramDirectory;
        // Settings file; empty: the user's settings at the program's key.
        QString SettingsFile;
        // Command-line arguments after the program name.
        QStringList Arguments;
        // Where the start page puts the user's copies of the bundled
        // examples; empty: "DRAVIK Examples" in the user's documents folder.
        QString ExampleCopiesFolder;
    };

    // The choice made in the Open dialog.
    struct OpenChoice {
        QString FileName;
        bool OlderLayout = false;  // the second filter: a file of the earlier release
    };

    // The dialogs and services outside the window. Each has a working default.
    struct Hooks {
        // Open dialog: nothing when cancelled.
        std::function<std::optional<OpenChoice>(QWidget* parent, const QString& directory)> ChooseOpenFile;
        // Save As dialog (asks before overwriting): empty when cancelled.
        std::function<QString(QWidget* parent, const QString& title, const QString& preset)> ChooseSaveFile;
        // Program browser of the control options: empty when cancelled.
        std::function<QString(QWidget* parent, const QString& current)> ChooseProgram;
        // Starts a program with one argument list, without waiting; false when it cannot start.
        std::function<bool(const QString& program, const QStringList& arguments)> StartProgram;
        // Hands a file or address to the desktop's default handler.
        std::function<bool(const QString& target)> OpenWithDesktop;
    };

    explicit TMainForm(Options options = {}, QWidget* parent = nullptr);
    ~TMainForm() override;

    void SetHooks(Hooks hooks);
    Hooks& GetHooks() { return hooks_; }

    // ---- TDialogHost
    TProgramData& Project() override { return *project_; }
    void SetModified(bool modified) override;
    QString WordProcessor() const override { return wordProcessor_; }
    void SetWordProcessor(const QString& path) override { wordProcessor_ = path; }
    QString ChooseProgram(QWidget* parent, const QString& currentPath) override;
    void ProjectEdited(const QString& stepName) override;
    void ShowHelpPage(const QString& page) override;

    // ---- state
    bool IsModified() const;
    const TProjectHistory& History() const { return history_; }
    bool PlotsLoaded() const { return plotsLoaded_; }
    const QStringList& RecentFiles() const { return recentFiles_; }
    int RecentCount() const;
    TSoilTables& Tables() { return *tables_; }
    TResultGraphs& Graphs() { return *graphs_; }
    QMdiArea* MdiArea() const { return mdiArea_; }
    QString ProgramDirectory() const { return programDirectory_; }
    // "DRAVIK ", the program version, " - " and the short name of the data file.
    static QString CaptionFor(const QString& fileName);
    // The file name without directory; a ".dkd" name loses everything from
    // its first "."; the first letter of a longer name is made upper case.
    static QString ShortName(const QString& fileName);

    // The open dialogs (null when closed).
    TdlgTitle* TitleDialog() const { return dlgTitle_; }
    TfrmShaftpeneta* ShaftDialog() const { return frmShaft_; }
    TDlgOptions* OptionsDialog() const { return dlgOptions_; }
    TfrmDesignLoad* DesignLoadDialog() const { return frmDesignLoad_; }
    TfrmPenetration* ShaftLengthDialog() const { return frmLength_; }
    TfrmWaterDepth* WaterTableDialog() const { return frmWater_; }
    TfrmSafetyFactor* SafetyFactorDialog() const { return frmSafety_; }

    // ---- commands (the menu and tool-bar handlers)
    void FileNew();
    void FileOpen();
    // False when the project was not written (cancelled or failed).
    bool FileSave();
    bool FileSaveAs();
    void OpenRecentFile(int index);
    void OpenDroppedFile(const QString& fileName);
    // Files dropped on the window: the first local file is opened.
    void DropFiles(const QList<QUrl>& urls);
    // Saves the project, then checks its values against the range table: errors
    // (listed in the Check Data window) stop the run; warnings are listed
    // once with the choice to run anyway (the same warnings are not asked
    // about again for this project).
    void RunAnalysis();
    // Lists every value of the project outside its limits (Check Data).
    void CheckData();
    void SetUnits(int units);
    void SetDesignMethod(int designMethod);
    void SetComputationMode(int mode);
    void ShowSoilTable();
    void ShowTitleDialog();
    void ShowShaftDialog();
    void ShowWaterTableDialog();
    void ShowShaftLengthDialog();
    void ShowDesignLoadDialog();
    void ShowSafetyFactorDialog();
    void ShowOptionsDialog();
    void ShowAboutBox();
    // Opens the user's copy of a bundled example (made when there is none yet).
    void OpenExample(const QString& examplePath);
    TStartPage* StartPage() const { return startPage_; }
    QString ExampleCopiesFolder() const;
    // Help: the page of the active child window (F1), a version notice
    // instead of a network check.
    void ShowContextHelp();
    QString ContextHelpPage() const;
    void CheckForUpdates();
    // The folder of the user's manual; empty when it is not installed.
    QString ManualDirectory() const;
    THelpWindow* HelpWindow() const { return help_; }
    // Opens the graph window of result graph `index` (0 … 11, in the order
    // of the Graphics menu).
    void ShowGraph(int index);
    // Opens the elevation view of the shaft in its soil profile.
    void ShowElevationView();
    void EditInputText();
    void EditRunNotes();
    void EditOutputText();
    // Opens a file in the external text editor; tells the user when it cannot.
    void OpenInEditor(const QString& path);

    // The results window, the report viewer and the export of the results.
    TMainFormResults& Results() { return *results_; }
    // File › Export Report: the calculation package.
    TMainFormReport& Report() { return *report_; }

    // Edit menu: takes back the latest change of the project, or does the
    // step taken back last again (the active child window stores first).
    void Undo();
    void Redo();

    // Calls the deactivation handler of the active child window, so that a
    // dialog stores its values. False when the child refused (a wrong entry).
    bool CommitActiveChild();

    // Writes the editor path, the recent files and the window geometry to the settings.
    void WriteSettings();

    // ---- Window menu: the child windows in the frame (main_form_windows.cpp)
    // Each window at its own size (at least kMinimumChildSize), stepped by a
    // title bar's height; Tile shares the frame among them (cascades when
    // they would be smaller than the minimum, or a dialog smaller than itself).
    void CascadeWindows();
    void TileWindows();
    void CloseAllWindows();
    static constexpr int kMinimumChildWidth = 320;
    static constexpr int kMinimumChildHeight = 200;

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void createActions();
    void createMenus();
    void createToolBar();
    void readSettings();
    void startProject(const QStringList& arguments);

    bool askToSave();
    void replaceProject(std::unique_ptr<TProgramData> project);
    void openFile(const QString& fileName, bool olderLayout, bool updateRecent);
    void importPlotData(bool reportErrors);
    void setPlotsLoaded(bool loaded);
    void updateCaption();
    // ---- the undo history (main_form_edit.cpp)
    void createEditActions();
    void createEditMenu();
    // Keeps a step of the history when the project changed, then shows the
    // modified mark and the step names.
    void recordStep(const QString& stepName);
    // A new or opened project: the history starts again from it.
    void resetHistory();
    // The project was written.
    void markSaved();
    void updateEditActions();
    // The windows that show project values show them again after an Undo or Redo.
    void showRestoredProject();
    void applyDesignMethod();
    void addRecentFile(const QString& fileName);
    void reloadOpenDialogs(bool unitDialogsOnly);
    // Every open dialog's Cancel goes back to the project's values now.
    void rememberDialogOpenings();
    QString runFilePath(const char* extension) const;
    bool runEngine();
    bool waitForRunFolder();
    // The check before a run: false when the run must not go on.
    bool checkDataBeforeRun();
    // An open elevation view draws the current project again.
    void refreshElevationView();

    void fileMenuAboutToShow();
    void dataMenuAboutToShow();
    void computationMenuAboutToShow();
    void graphicsMenuAboutToShow();
    void windowMenuAboutToShow();
    void arrangeIcons();
    // ---- child windows and the main window's geometry (main_form_windows.cpp)
    void createWindowActions();
    void addWindowCommands(QMenu* menu);
    void setUpChildWindows();
    void restoreMainWindow();
    void writeWindowSettings(QSettings& settings);
    // A child window shown for the first time: its remembered place, wholly
    // inside the frame.
    void placeNewChild(QMdiSubWindow* window);
    // The start page is shown exactly while no child window is open.
    void updateStartPage();
    void fillStartPage();
    void rememberChildGeometry(QMdiSubWindow* window);
    void keepGrownChildInside(QMdiSubWindow* window);
    QString childGeometryKey(const QMdiSubWindow* window) const;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

    template <class Dialog>
    Dialog* showDialog(QPointer<Dialog>& slot);
    void closeDialog(QWidget* dialog);

    Options options_;
    Hooks hooks_;
    QString programDirectory_;
    std::unique_ptr<QSettings> settings_;

    // The tables come first: the project refers to them.
    std::unique_ptr<TSoilTables> tables_;
    std::unique_ptr<TProgramData> project_;
    std::unique_ptr<TResultGraphs> graphs_;
    std::unique_ptr<TEngineRun> run_;  // exists only during a run, holds its folder
    TMainFormResults* results_ = nullptr;  // a child object of the window
    TProjectHistory history_;
    bool restoring_ = false;  // an Undo or Redo is putting a state back
    TMainFormReport* report_ = nullptr;    // a child object of the window

    QString wordProcessor_;
    QStringList recentFiles_;
    bool plotsLoaded_ = false;
    bool lastOpenOlderLayout_ = false;  // the Open dialog's last filter
    std::vector<std::string> acceptedWarnings_;  // warnings the user chose to run with

    QMdiArea* mdiArea_ = nullptr;
    QPointer<TdlgTitle> dlgTitle_;
    QPointer<TfrmShaftpeneta> frmShaft_;
    QPointer<TDlgOptions> dlgOptions_;
    QPointer<TfrmDesignLoad> frmDesignLoad_;
    QPointer<TfrmPenetration> frmLength_;
    QPointer<TfrmWaterDepth> frmWater_;
    QPointer<TfrmSafetyFactor> frmSafety_;
    QPointer<THelpWindow> help_;

    QMenu* menuFile_ = nullptr;
    QMenu* menuEdit_ = nullptr;
    QMenu* menuData_ = nullptr;
    QMenu* menuComputation_ = nullptr;
    QMenu* menuGraphics_ = nullptr;
    QMenu* menuWindow_ = nullptr;
    QMenu* menuHelp_ = nullptr;
    QToolBar* toolBar_ = nullptr;

    QAction* actNew_ = nullptr;
    QAction* actOpen_ = nullptr;
    QAction* actSave_ = nullptr;
    QAction* actSaveAs_ = nullptr;
    std::array<QAction*, kRecentFileCount> actRecent_{};
    QAction* actRecentSeparator_ = nullptr;
    QAction* actExit_ = nullptr;
    QAction* actUndo_ = nullptr;
    QAction* actRedo_ = nullptr;
    QAction* actTitle_ = nullptr;
    QAction* actEnglish_ = nullptr;
    QAction* actSI_ = nullptr;
    QAction* actASD_ = nullptr;
    QAction* actLRFD_ = nullptr;
    QAction* actShaft_ = nullptr;
    QAction* actSoil_ = nullptr;
    QAction* actSafety_ = nullptr;
    QAction* actModeLength_ = nullptr;
    QAction* actModeLoad_ = nullptr;
    QAction* actWater_ = nullptr;
    QAction* actOptions_ = nullptr;
    QAction* actCheck_ = nullptr;
    QAction* actRun_ = nullptr;
    QAction* actEditInput_ = nullptr;
    QAction* actEditNotes_ = nullptr;
    QAction* actEditOutput_ = nullptr;
    QAction* actElevation_ = nullptr;
    std::array<QAction*, kResultGraphCount> actGraph_{};
    QAction* actCascade_ = nullptr;
    QAction* actArrange_ = nullptr;
    QAction* actTile_ = nullptr;
    QAction* actCloseWindow_ = nullptr;
    QAction* actCloseAll_ = nullptr;
    QAction* actNextWindow_ = nullptr;
    QAction* actPreviousWindow_ = nullptr;
    TStartPage* startPage_ = nullptr;
    QByteArray savedMainGeometry_;  // from the settings, applied when first shown
    bool shownOnce_ = false;
    QAction* actWindowSeparator_ = nullptr;
    std::array<QAction*, kWindowMenuItems> actWindow_{};
    QAction* tbCombine_ = nullptr;
    QAction* tbCombineD_ = nullptr;
    QAction* tbAxial_ = nullptr;
};

// Brings a top-level window wholly onto the available part of its screen,
// shrunk to fit (and to a share of the screen when `shareOfTheScreen`).
void FitOnScreen(QWidget& window, bool shareOfTheScreen);

} // namespace dravik
