// The main window: project files, the recent-file list and its settings, the
// command line, running the engine, the text editor, menus and closing.
#include "main_form_fixture.h"

#include "shell/engine_run.h"
#include "units/number_format.h"

#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QSettings>
#include <QUrl>

namespace dravik {
namespace {

using test::MainFormTest;
using test::Settle;

// Asked before a modified project is replaced by New or the window is closed.
const QString kAskToSave = QStringLiteral("Do you want to save any changes?");
// Shown after a run finishes.
const QString kCompleted =
    QStringLiteral("Computations are completed.\nPlease, check output file for results or error messages.");

// ShortName drops a .dkd extension, matched without case, together with everything from the first
// point of the file name. Other extensions stay. The first letter becomes capital unless the name
// has only one letter.
TEST(MainFormNames, ShortNameAndCaptionOfDataFiles)
{
    struct Case {
        const char* fileName;
        const char* shortName;
    };
    const Case cases[] = {
        {"NewShaft.dkd", "NewShaft"},
        {"/work/jobs/pier12.dkd", "Pier12"},
        {"/work/jobs/pier12.DKD", "Pier12"},      // the extension compared without case
        {"/work/jobs/pier.v2.dkd", "Pier"},        // everything from the first "." goes
        {"/work/jobs/notes.txt", "Notes.txt"},     // other extensions stay
        {"/work/jobs/j.dkd", "j"},                 // a one-letter name keeps its case
        {"/work/v1.5/site.dkd", "Site"},           // points in directories do not count
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileName);
        EXPECT_EQ(TMainForm::ShortName(QString::fromLatin1(c.fileName)), QString::fromLatin1(c.shortName));
    }
    // The caption is the program name and version, a dash, and the short name.
    EXPECT_EQ(TMainForm::CaptionFor(QStringLiteral("NewShaft.dkd")), QStringLiteral("DRAVIK 2012.7.13 - NewShaft"));
}

// A new project carries the default file name, so Save opens Save As instead of writing. The
// dialog's title is built from the short name and its preset is the full default name.
TEST_F(MainFormTest, NewProjectThenSaveAsksForAFileName)
{
    TMainForm& form = makeForm();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("DRAVIK 2012.7.13 - NewShaft"));
    const QString job = path(QStringLiteral("pier 7.dkd"));
    saveAnswers_.push_back(job);
    action("actSave")->trigger();
    ASSERT_EQ(saveRequests_.size(), 1u);
    EXPECT_EQ(saveRequests_[0].title, QStringLiteral("Save NewShaft As"));
    EXPECT_EQ(saveRequests_[0].preset, QStringLiteral("NewShaft.dkd"));
    // After the answer, the file is written and its path becomes the project's file name. The
    // caption follows the new short name ("pier 7.dkd" gives "Pier 7") and the modified flag is
    // cleared.
    EXPECT_TRUE(QFileInfo::exists(job));
    EXPECT_EQ(QString::fromStdString(form.Project().FileName), job);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("DRAVIK 2012.7.13 - Pier 7"));
    EXPECT_FALSE(form.IsModified());

    // A named project is saved without the dialog.
    form.Project().Title = "Pier 7, north abutment";
    // The file is removed so that it reappearing proves the second Save wrote it. saveRequests_
    // still holding one entry proves no dialog was shown.
    QFile::remove(job);
    action("actSave")->trigger();
    EXPECT_EQ(saveRequests_.size(), 1u);
    ASSERT_TRUE(QFileInfo::exists(job));
    QFile written(job);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The project title is the first line of the data file.
    EXPECT_EQ(written.readLine().trimmed(), QByteArray("Pier 7, north abutment"));
    EXPECT_TRUE(boxes_.Texts().isEmpty()) << boxes_.Texts().join('|').toStdString();
}

TEST_F(MainFormTest, CancellingSaveAsWhileAskedToSaveKeepsTheProject)
{
    TMainForm& form = makeForm();
    form.Project().Title = "Unsaved work";
    form.SetModified(true);
    TProgramData* before = &form.Project();

    // Yes followed by a cancelled Save As aborts New. The same project object stays, unchanged and
    // still modified.
    boxes_.Answer(QMessageBox::Yes);
    saveAnswers_.push_back(QString());  // the user cancels the Save As dialog
    action("actNew")->trigger();
    EXPECT_EQ(boxes_.Texts(), QStringList{kAskToSave});
    EXPECT_EQ(&form.Project(), before);
    EXPECT_EQ(form.Project().Title, "Unsaved work");
    EXPECT_TRUE(form.IsModified());

    boxes_.Clear();
    // Cancel keeps the project as it is.
    boxes_.Answer(QMessageBox::Cancel);
    action("actNew")->trigger();
    EXPECT_EQ(boxes_.Texts(), QStringList{kAskToSave});
    EXPECT_EQ(form.Project().Title, "Unsaved work");

    boxes_.Clear();
    // No discards the changes: New then gives the default title "New Pile" and an unmodified
    // project.
    boxes_.Answer(QMessageBox::No);
    action("actNew")->trigger();
    EXPECT_EQ(boxes_.Texts(), QStringList{kAskToSave});
    EXPECT_EQ(form.Project().Title, "New Pile");
    EXPECT_FALSE(form.IsModified());
}

TEST_F(MainFormTest, OpeningARecentFileMovesItToTheTop)
{
    QStringList files;
    {
        // The recent files and the editor are read from the settings group named after the
        // version, under the keys File1 to File10 and Word Processor.
        QSettings settings(settingsFile_, QSettings::IniFormat);
        settings.beginGroup(QStringLiteral("2012.7.13"));
        settings.setValue(QStringLiteral("Word Processor"), QStringLiteral("/usr/bin/editor"));
        // Ten copies fill the list to its capacity.
        for (int i = 1; i <= 10; ++i) {
            files << copyExample(QStringLiteral("example.dkd"), QStringLiteral("f%1.dkd").arg(i));
            settings.setValue(QStringLiteral("File%1").arg(i), files.back());
        }
    }
    TMainForm& form = makeForm();
    EXPECT_EQ(form.RecentFiles(), files);
    EXPECT_EQ(form.WordProcessor(), QStringLiteral("/usr/bin/editor"));

    // Entry 4 goes to the top; entries 1 to 3 move down; 5 to 10 stay.
    action("actRecent4")->trigger();
    // Opening entry 4 moves it to the front and shifts the entries before it down one place.
    const QStringList expected{files[3], files[0], files[1], files[2], files[4],
                               files[5], files[6], files[7], files[8], files[9]};
    EXPECT_EQ(form.RecentFiles(), expected);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("DRAVIK 2012.7.13 - F4"));
    {
        // The reordered list is written back to the settings right away, under the same keys.
        QSettings settings(settingsFile_, QSettings::IniFormat);
        settings.beginGroup(QStringLiteral("2012.7.13"));
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(settings.value(QStringLiteral("File%1").arg(i + 1)).toString(), expected[i]) << i;
    }

    // The menu shows the entries without the current directory.
    prepareMenu("menuFile");
    // Each menu entry shows its number, a space and the file name; with the full list, all ten
    // entries are visible.
    EXPECT_EQ(action("actRecent1")->text(), QStringLiteral("1 f4.dkd"));
    EXPECT_TRUE(action("actRecent10")->isVisible());

    // The file already at the top changes neither the list nor the settings.
    QFile::remove(settingsFile_);
    // The settings file is deleted first, so its absence afterwards shows that nothing was
    // written.
    action("actRecent1")->trigger();
    EXPECT_EQ(form.RecentFiles(), expected);
    EXPECT_FALSE(QFileInfo::exists(settingsFile_));

    // A file not in the list pushes the tenth out.
    const QString other = copyExample(QStringLiteral("clay.dkd"), QStringLiteral("other.dkd"));
    // A file that is not on the list goes to the front and the list stays at ten. files[9] drops
    // out and files[8] becomes the last entry.
    openAnswers_.push_back({other, false});
    action("actOpen")->trigger();
    EXPECT_EQ(form.RecentFiles().front(), other);
    EXPECT_EQ(form.RecentFiles().back(), files[8]);
    EXPECT_EQ(form.RecentFiles().size(), 10);
}

TEST_F(MainFormTest, EmptyRecentListHidesItsItemsAndSeparator)
{
    makeForm();
    prepareMenu("menuFile");
    // With no recent files, all ten actRecent items are hidden.
    for (int i = 1; i <= 10; ++i)
        EXPECT_FALSE(action(qPrintable(QStringLiteral("actRecent%1").arg(i)))->isVisible());
    EXPECT_EQ(form_->RecentCount(), 0);
}

TEST_F(MainFormTest, CommandLineArgumentWithoutExtensionOpensTheDataFile)
{
    // The argument "job" has no extension. It is found in the current directory with .dkd added,
    // which is why the working directory is set to the test's directory first.
    copyExample(QStringLiteral("example.dkd"), QStringLiteral("job.dkd"));
    QDir::setCurrent(dir_);
    TMainForm& form = makeForm({QStringLiteral("job")});
    EXPECT_EQ(QString::fromStdString(form.Project().FileName), path(QStringLiteral("job.dkd")));
    EXPECT_EQ(form.Project().Title, "Example project");
    EXPECT_EQ(form.windowTitle(), QStringLiteral("DRAVIK 2012.7.13 - Job"));
    // The first window is destroyed before the second one is built.
    form_.reset();

    // An argument naming no existing file leaves a new project with the default name and shows no
    // box.
    TMainForm& fresh = makeForm({QStringLiteral("missing")});
    EXPECT_EQ(fresh.Project().FileName, kNewProjectFileName);
    EXPECT_TRUE(boxes_.Texts().isEmpty()) << boxes_.Texts().join('|').toStdString();
}

TEST_F(MainFormTest, RunAnalysisWritesTheResultsAndFillsTheGraphs)
{
    const QString job = copyExample(QStringLiteral("example.dkd"), QStringLiteral("run job.dkd"));
    TMainForm& form = makeForm({job});
    // Before a run no graphs are loaded and the graph buttons are disabled.
    EXPECT_FALSE(form.PlotsLoaded());
    EXPECT_FALSE(action("tbCombine")->isEnabled());

    action("actRun")->trigger();
    // A successful run shows only the completion box and leaves the .dko, .dkp and .dkr files
    // beside the data file. It does not leave kNamesFileName in the directory.
    EXPECT_EQ(boxes_.Texts(), QStringList{kCompleted});
    for (const char* extension : {".dko", ".dkp", ".dkr"})
        EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("run job") + QLatin1String(extension)))) << extension;
    EXPECT_FALSE(QFileInfo::exists(path(QLatin1String(kNamesFileName))));
    // The run also loads the graphs and enables the three graph buttons.
    EXPECT_TRUE(form.PlotsLoaded());
    for (const char* button : {"tbCombine", "tbCombineD", "tbAxial"})
        EXPECT_TRUE(action(button)->isEnabled()) << button;

    // The example tries diameters of 3 to 6 ft in steps of 0.5 ft: seven
    // curves per depth graph, three in the combined graphs, 16 points on
    // every settlement curve.
    const TGraphPlot& skin = form.Graphs().Graph(ResultGraph::Skin);
    // Seven diameters from 3 ft to 6 ft give seven curves, and the last one is named after the 6
    // ft diameter.
    ASSERT_EQ(skin.CurveCount(), 7);
    EXPECT_EQ(skin.GetCurve(6).Name, "Dia=6 ft");
    EXPECT_GT(skin.PointCount(), 1);
    // The skin curve's last point has a positive X value.
    EXPECT_GT(skin.GetPoint(0, skin.PointCount() - 1).X, 0.0L);
    EXPECT_EQ(form.Graphs().Graph(ResultGraph::Combine).CurveCount(), 3);
    EXPECT_EQ(form.Graphs().Graph(ResultGraph::Axial).PointCount(), 16);
    // After the run, the working directory is the data file's directory.
    EXPECT_EQ(QDir::currentPath(), dir_);

    prepareMenu("menuGraphics");
    EXPECT_TRUE(action("actGraph1")->isEnabled());
    EXPECT_TRUE(action("actGraph9")->isEnabled());
    prepareMenu("menuComputation");
    EXPECT_TRUE(action("actEditOutput")->isEnabled());
    EXPECT_TRUE(action("actEditNotes")->isEnabled());

    // A new project forgets the graphs.
    action("actNew")->trigger();
    // New also disables the graph buttons again.
    EXPECT_FALSE(form.PlotsLoaded());
    EXPECT_FALSE(action("tbAxial")->isEnabled());
}

TEST_F(MainFormTest, MissingEngineLibraryIsReportedAndNothingRuns)
{
    const QString job = copyExample(QStringLiteral("example.dkd"), QStringLiteral("job.dkd"));
    const QString emptyProgramDirectory = path(QStringLiteral("no-engine"));
    QDir().mkpath(emptyProgramDirectory);
    // The program directory has no engine library, so the run reports the failure and writes
    // nothing.
    TMainForm& form = makeForm({job}, emptyProgramDirectory);
    // The separator is set to ',' before the run and read back afterwards, showing that the failed
    // run leaves it unchanged. It is reset to '.' before any expectation, so a failing check
    // cannot carry the change into later tests.
    SetDecimalSeparator(',');
    action("actRun")->trigger();
    const char separatorAfterRun = DecimalSeparator();
    SetDecimalSeparator('.');
    EXPECT_EQ(boxes_.Texts(), QStringList{QStringLiteral("Attempt to initialize DLL failed")});
    EXPECT_EQ(separatorAfterRun, ',');
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("job.dko"))));
    EXPECT_FALSE(QFileInfo::exists(path(QLatin1String(kNamesFileName))));
    EXPECT_FALSE(form.PlotsLoaded());
    EXPECT_FALSE(action("tbCombine")->isEnabled());
}

TEST_F(MainFormTest, RunOfANeverSavedProjectStopsWhenSaveAsIsCancelled)
{
    // A never-saved project must be saved before a run. Cancelling the Save As stops the run with
    // no box and no names file, and the project keeps the default file name.
    makeForm();
    QDir::setCurrent(dir_);
    saveAnswers_.push_back(QString());
    action("actRun")->trigger();
    EXPECT_EQ(saveRequests_.size(), 1u);
    EXPECT_TRUE(boxes_.Texts().isEmpty()) << boxes_.Texts().join('|').toStdString();
    EXPECT_FALSE(QFileInfo::exists(path(QLatin1String(kNamesFileName))));
    EXPECT_EQ(form_->Project().FileName, kNewProjectFileName);
}

TEST_F(MainFormTest, TextEditorGetsThePathAsOneArgument)
{
    // The path contains spaces and double quotes but must reach the editor as one argument,
    // unchanged.
    const QString job = copyExample(QStringLiteral("example.dkd"), QStringLiteral("pier \"A\" 3.dkd"));
    TMainForm& form = makeForm({job});
    form.SetWordProcessor(QStringLiteral("/opt/editor/bin/edit"));
    action("actEditInput")->trigger();
    ASSERT_EQ(started_.size(), 1u);
    EXPECT_EQ(started_[0].program, QStringLiteral("/opt/editor/bin/edit"));
    EXPECT_EQ(started_[0].arguments, QStringList{job});
    action("actEditOutput")->trigger();
    ASSERT_EQ(started_.size(), 2u);
    // The output file's path is the data file's path with .dko in place of .dkd.
    EXPECT_EQ(started_[1].arguments, QStringList{path(QStringLiteral("pier \"A\" 3.dko"))});
    EXPECT_TRUE(boxes_.Texts().isEmpty());

    // When the start fails, one box reports it and says where the editor can be chosen.
    programStarts_ = false;
    action("actEditNotes")->trigger();
    ASSERT_EQ(boxes_.Texts().size(), 1);
    EXPECT_EQ(boxes_.Texts()[0], QStringLiteral("An error occurred in running the Word Processor\n"
                                                 "Choose the text editor under Data, Control Options, or with Text "
                                                 "Editor... in the report viewer."));
}

TEST_F(MainFormTest, MenusFollowTheProjectState)
{
    // A new project starts in ASD with English units and shaft-length mode, and the safety-factor
    // item is enabled under ASD.
    TMainForm& form = makeForm();
    prepareMenu("menuData");
    EXPECT_TRUE(action("actSafety")->isEnabled());  // ASD
    EXPECT_TRUE(action("actASD")->isChecked());
    EXPECT_TRUE(action("actEnglish")->isChecked());
    EXPECT_TRUE(action("actModeLength")->isChecked());

    // Switching to LRFD disables the safety-factor item and shows the layer table's LRFD side
    // column. The switch also counts as an edit of the project.
    action("actLRFD")->trigger();
    prepareMenu("menuData");
    EXPECT_FALSE(action("actSafety")->isEnabled());
    EXPECT_TRUE(action("actLRFD")->isChecked());
    EXPECT_EQ(form.Project().DesignMethod, kDesignLrfd);
    EXPECT_TRUE(form.Tables().D().GetColumn(layer_col::kLrfdSide).Visible);
    EXPECT_TRUE(form.IsModified());

    // Nothing to show before a run; a new project has no data file yet.
    prepareMenu("menuGraphics");
    // Before any run, all twelve graph items are disabled.
    for (int i = 1; i <= 12; ++i)
        EXPECT_FALSE(action(qPrintable(QStringLiteral("actGraph%1").arg(i)))->isEnabled()) << i;
    prepareMenu("menuComputation");
    EXPECT_FALSE(action("actEditInput")->isEnabled());
    EXPECT_FALSE(action("actEditOutput")->isEnabled());

    // The computation mode opens its dialog and closes the other one.
    action("actModeLoad")->trigger();
    Settle();
    // Each computation mode has its own dialog, and choosing one mode closes the other mode's
    // dialog.
    EXPECT_EQ(form.Project().ComputationMode, kModeDesignLoad);
    EXPECT_NE(form.DesignLoadDialog(), nullptr);
    action("actModeLength")->trigger();
    Settle();
    EXPECT_EQ(form.Project().ComputationMode, kModeShaftLength);
    EXPECT_EQ(form.DesignLoadDialog(), nullptr);
    EXPECT_NE(form.ShaftLengthDialog(), nullptr);

    // The Window menu lists the child windows by caption.
    action("actSoil")->trigger();
    Settle();
    prepareMenu("menuWindow");
    // The Window menu lists the open children in order: the shaft-length dialog left open by the
    // mode switch, then the soil window. The soil caption ends in a space, and unused entries are
    // hidden.
    EXPECT_EQ(action("actWindow1")->text(), QStringLiteral("Drilled Shaft Length"));
    EXPECT_EQ(action("actWindow2")->text(), QStringLiteral("Soil Layer Data "));
    EXPECT_TRUE(action("actWindow2")->isVisible());
    EXPECT_FALSE(action("actWindow3")->isVisible());
}

TEST_F(MainFormTest, AboutBoxShowsTheVersion)
{
    makeForm();
    QString version;
    // The handler reads the Version label of the About dialog and then accepts it, so trigger()
    // can return.
    boxes_.HandleDialog([&version](QDialog& dialog) {
        if (auto* label = dialog.findChild<QLabel*>(QStringLiteral("Version")))
            version = label->text();
        dialog.accept();
    });
    action("actAbout")->trigger();
    EXPECT_EQ(boxes_.DialogTitles(), QStringList{QStringLiteral("About DRAVIK")});
    EXPECT_EQ(version, QStringLiteral("Version 2012.7.13"));
}

TEST_F(MainFormTest, HelpWithoutAnInstalledManualSaysWhereItWasLookedForAndUpdatesNeedNoNetwork)
{
    const QString programDirectory = path(QStringLiteral("program"));
    QDir().mkpath(programDirectory);
    // The program directory has no manual folder. Help then shows one box that names the
    // looked-for path in clean form, and no help window opens.
    makeForm({}, programDirectory);
    action("actContents")->trigger();
    ASSERT_EQ(boxes_.Texts().size(), 1);
    EXPECT_TRUE(boxes_.Texts().front().startsWith(QStringLiteral("The user's manual was not found.")));
    EXPECT_TRUE(boxes_.Texts().front().contains(QDir::cleanPath(programDirectory + QStringLiteral("/manual"))))
        << boxes_.Texts().front().toStdString();
    EXPECT_EQ(form_->HelpWindow(), nullptr);

    // Check for Updates names the version and opens nothing.
    boxes_.Clear();
    // Check for Updates answers with a box that names the version, and nothing is opened on the
    // desktop.
    action("actUpdates")->trigger();
    ASSERT_EQ(boxes_.Texts().size(), 1);
    EXPECT_TRUE(boxes_.Texts().front().startsWith(QStringLiteral("DRAVIK version 2012.7.13.")));
    EXPECT_TRUE(boxes_.Texts().front().contains(QStringLiteral("no network connection")));
    EXPECT_TRUE(opened_.isEmpty());
}

TEST_F(MainFormTest, DroppedFileOpensWithoutChangingTheRecentList)
{
    const QString dropped = copyExample(QStringLiteral("clay.dkd"), QStringLiteral("dropped.dkd"));
    const QString ignored = copyExample(QStringLiteral("sand.dkd"), QStringLiteral("second.dkd"));
    TMainForm& form = makeForm();
    // Only the first dropped file is opened, and a drop adds nothing to the recent list.
    form.DropFiles({QUrl::fromLocalFile(dropped), QUrl::fromLocalFile(ignored)});
    EXPECT_EQ(QString::fromStdString(form.Project().FileName), dropped);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("DRAVIK 2012.7.13 - Dropped"));
    EXPECT_EQ(form.RecentCount(), 0);
}

TEST_F(MainFormTest, ClosingAModifiedProjectAsksAndCancelKeepsTheWindow)
{
    TMainForm& form = makeForm();
    form.SetModified(true);
    boxes_.Answer(QMessageBox::Cancel);
    // Cancel makes close() refuse, and the window stays visible.
    EXPECT_FALSE(form.close());
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(boxes_.Texts(), QStringList{kAskToSave});

    boxes_.Answer(QMessageBox::No);
    form.SetWordProcessor(QStringLiteral("/usr/bin/other-editor"));
    // No lets the window close, and the editor choice is saved to the settings under the version
    // group on close.
    EXPECT_TRUE(form.close());
    QSettings settings(settingsFile_, QSettings::IniFormat);
    EXPECT_EQ(settings.value(QStringLiteral("2012.7.13/Word Processor")).toString(),
              QStringLiteral("/usr/bin/other-editor"));
}

TEST_F(MainFormTest, UnreadableDataFileShowsTheReadersMessageAndKeepsItsName)
{
    const QString broken = path(QStringLiteral("broken.dkd"));
    {
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The third item on the third line is not a number.
        file.write("Broken project\r\n1\r\n2 1 x 1 1 2\r\n");
    }
    TMainForm& form = makeForm();
    openAnswers_.push_back({broken, false});
    action("actOpen")->trigger();
    ASSERT_EQ(boxes_.Texts().size(), 1);
    // The reader's message names the line and item of the error.
    EXPECT_TRUE(boxes_.Texts().front().startsWith(QStringLiteral("Error on Line 3 Item 3\n")))
        << boxes_.Texts().front().toStdString();
    // After the failed read the project keeps the broken file's name and caption. The layer table
    // is left with a single row.
    EXPECT_EQ(QString::fromStdString(form.Project().FileName), broken);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("DRAVIK 2012.7.13 - Broken"));
    EXPECT_EQ(form.Tables().D().RowCount(), 1);
}

} // namespace
} // namespace dravik
