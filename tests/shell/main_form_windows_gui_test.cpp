// The graph windows and the elevation view as the main window opens them:
// child windows of its frame, at most one per graph and one elevation view.
#include "main_form_fixture.h"

#include "components/plot_form.h"
#include "dravik_version.h"
#include "shell/installed_files.h"
#include "shell/side_view.h"
#include "shell/start_page_widget.h"

#include <QGuiApplication>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <QSettings>

namespace dravik::test {
namespace {

template <class Window>
std::vector<Window*> childrenOfType(TMainForm& form)
{
    std::vector<Window*> found;
    for (QMdiSubWindow* sub : form.MdiArea()->subWindowList())
        if (auto* w = qobject_cast<Window*>(sub->widget()))
            found.push_back(w);
    return found;
}

class MainFormWindowsTest : public MainFormTest {
protected:
    // A project with its plot data, so that every graph can be opened.
    TMainForm& formWithResults()
    {
        const QString data = copyExample(QStringLiteral("layered_water_table.dkd"), QStringLiteral("job.dkd"));
        EXPECT_TRUE(QFile::copy(QStringLiteral(DRAVIK_SOURCE_DIR "/tests/cli/fixtures/layered_en.dkp"),
                                path(QStringLiteral("job.dkp"))));
        TMainForm& form = makeForm({data});
        EXPECT_TRUE(form.PlotsLoaded());
        return form;
    }

    QList<QMdiSubWindow*> children() const { return form_->MdiArea()->subWindowList(); }

    QRect frame() const { return form_->MdiArea()->viewport()->rect(); }

    // Presses a key where the keyboard focus is in the main window.
    void press(QKeyCombination key)
    {
        QWidget* target = QApplication::focusWidget();
        if (!target || target->window() != form_.get())
            target = form_.get();
        QTest::keyClick(target, key.key(), key.keyboardModifiers());
        Settle();
    }
};

bool overlap(const QRect& a, const QRect& b) { return a.intersects(b); }

TEST_F(MainFormWindowsTest, GraphCommandsOpenOneChildWindowPerGraph)
{
    // A project whose plot data lie beside it: they are imported on opening.
    const QString data = copyExample(QStringLiteral("layered_water_table.dkd"), QStringLiteral("job.dkd"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(DRAVIK_SOURCE_DIR "/tests/cli/fixtures/layered_en.dkp"),
                            path(QStringLiteral("job.dkp"))));
    TMainForm& form = makeForm({data});
    ASSERT_TRUE(form.PlotsLoaded());

    const int total = static_cast<int>(ResultGraph::Total);
    form.ShowGraph(total);
    Settle();
    auto windows = childrenOfType<TPlotForm>(form);
    ASSERT_EQ(1u, windows.size());
    TGraphPlot& plot = form.Graphs().Graph(ResultGraph::Total);
    EXPECT_EQ(&plot, windows[0]->Plot());
    EXPECT_EQ(windows[0], dynamic_cast<TPlotForm*>(plot.Window()));
    EXPECT_TRUE(windows[0]->parentWidget()->isMaximized());

    // The same command again shows the same window; another graph gets its own.
    form.ShowGraph(total);
    form.ShowGraph(static_cast<int>(ResultGraph::Axial));
    Settle();
    EXPECT_EQ(2u, childrenOfType<TPlotForm>(form).size());

    // Closing frees the window; the next command builds a new one.
    windows[0]->parentWidget()->close();
    Settle();
    EXPECT_EQ(nullptr, plot.Window());
    EXPECT_EQ(1u, childrenOfType<TPlotForm>(form).size());
    form.ShowGraph(total);
    Settle();
    EXPECT_EQ(2u, childrenOfType<TPlotForm>(form).size());
    EXPECT_NE(nullptr, plot.Window());
}

TEST_F(MainFormWindowsTest, ElevationViewIsOneChildWindowDrawnFromTheProject)
{
    const QString data = copyExample(QStringLiteral("sand_tip.dkd"), QStringLiteral("belled.dkd"));
    TMainForm& form = makeForm({data});
    form.ShowElevationView();
    Settle();
    auto views = childrenOfType<TDlgSideView>(form);
    ASSERT_EQ(1u, views.size());
    // 3 ft shaft with a bell: a stick-up of 6 ft, two shapes.
    EXPECT_EQ(6.0L, views[0]->Geometry().stickUp);
    EXPECT_EQ(2u, views[0]->Geometry().shapes.size());

    form.ShowElevationView();
    Settle();
    EXPECT_EQ(1u, childrenOfType<TDlgSideView>(form).size());

    views[0]->parentWidget()->close();
    Settle();
    EXPECT_TRUE(childrenOfType<TDlgSideView>(form).empty());
    form.ShowElevationView();
    Settle();
    EXPECT_EQ(1u, childrenOfType<TDlgSideView>(form).size());
}

TEST_F(MainFormWindowsTest, DialogOpenedAfterAMaximizedGraphKeepsItsOwnSizeInsideTheFrame)
{
    TMainForm& form = formWithResults();
    form.ShowGraph(static_cast<int>(ResultGraph::Total));
    Settle();
    ASSERT_EQ(children().size(), 1);
    ASSERT_TRUE(children().front()->isMaximized());

    form.ShowShaftDialog();
    form.ShowSoilTable();
    Settle();
    ASSERT_EQ(children().size(), 3);
    for (QMdiSubWindow* window : children()) {
        if (qobject_cast<TPlotForm*>(window->widget()))
            continue;
        EXPECT_FALSE(window->isMaximized()) << window->windowTitle().toStdString();
        EXPECT_TRUE(frame().contains(window->geometry())) << window->windowTitle().toStdString();
    }
}

TEST_F(MainFormWindowsTest, WindowMenuCascadesTilesStepsThroughAndClosesTheChildWindows)
{
    TMainForm& form = formWithResults();
    for (ResultGraph graph : {ResultGraph::Total, ResultGraph::Skin, ResultGraph::Axial})
        form.ShowGraph(static_cast<int>(graph));
    form.ShowWaterTableDialog();
    Settle();
    ASSERT_EQ(children().size(), 4);

    // Cascade: every window at a usable size, wholly inside the frame.
    prepareMenu("menuWindow");
    action("actCascade")->trigger();
    Settle();
    for (QMdiSubWindow* window : children()) {
        const std::string name = window->windowTitle().toStdString();
        EXPECT_FALSE(window->isMaximized()) << name;
        EXPECT_TRUE(frame().contains(window->geometry())) << name;
        if (qobject_cast<TPlotForm*>(window->widget())) {
            EXPECT_GE(window->width(), TMainForm::kMinimumChildWidth) << name;
            EXPECT_GE(window->height(), TMainForm::kMinimumChildHeight) << name;
        }
    }

    // Tile: the windows share the frame without covering one another, and
    // without squeezing the dialog below the size it gives itself.
    QMdiSubWindow* dialog = form.WaterTableDialog() ? qobject_cast<QMdiSubWindow*>(form.WaterTableDialog()->parentWidget()) : nullptr;
    ASSERT_NE(dialog, nullptr);
    const QSize dialogSize = dialog->size();
    action("actTile")->trigger();
    Settle();
    const QList<QMdiSubWindow*> tiled = children();
    for (int i = 0; i < tiled.size(); ++i) {
        EXPECT_TRUE(frame().contains(tiled[i]->geometry())) << tiled[i]->windowTitle().toStdString();
        for (int j = i + 1; j < tiled.size(); ++j)
            EXPECT_FALSE(overlap(tiled[i]->geometry(), tiled[j]->geometry()))
                << tiled[i]->windowTitle().toStdString() << " and " << tiled[j]->windowTitle().toStdString();
    }

    EXPECT_GE(dialog->width(), dialogSize.width());
    EXPECT_GE(dialog->height(), dialogSize.height());

    // Next and Previous, from the menu and by their keys, from inside a child window.
    form.MdiArea()->setActiveSubWindow(tiled[0]);
    Settle();
    action("actNextWindow")->trigger();
    Settle();
    QMdiSubWindow* second = form.MdiArea()->activeSubWindow();
    EXPECT_NE(second, tiled[0]);
    action("actPreviousWindow")->trigger();
    Settle();
    EXPECT_EQ(form.MdiArea()->activeSubWindow(), tiled[0]);
    press(QKeyCombination(Qt::CTRL, Qt::Key_Tab));
    EXPECT_EQ(form.MdiArea()->activeSubWindow(), second);
    press(QKeyCombination(Qt::CTRL | Qt::SHIFT, Qt::Key_Backtab));
    EXPECT_EQ(form.MdiArea()->activeSubWindow(), tiled[0]);

    // Ctrl+F4 closes the active window only.
    QPointer<QMdiSubWindow> closing = form.MdiArea()->activeSubWindow();
    press(QKeyCombination(Qt::CTRL, Qt::Key_F4));
    EXPECT_TRUE(closing.isNull() || !children().contains(closing.data()));
    EXPECT_EQ(children().size(), 3);

    // Close All: the frame is empty and the start page is back.
    EXPECT_FALSE(form.StartPage()->isVisible());
    action("actCloseAll")->trigger();
    Settle();
    EXPECT_TRUE(children().isEmpty());
    EXPECT_TRUE(form.StartPage()->isVisible());
    prepareMenu("menuWindow");
    for (const char* name : {"actTile", "actCloseAll", "actNextWindow", "actPreviousWindow", "actCloseWindow"})
        EXPECT_FALSE(action(name)->isEnabled()) << name;
}

TEST_F(MainFormWindowsTest, TileNeverSqueezesADialogBelowItsOwnSize)
{
    TMainForm& form = formWithResults();
    form.ShowGraph(static_cast<int>(ResultGraph::Total));
    form.ShowGraph(static_cast<int>(ResultGraph::Axial));
    form.ShowShaftDialog();
    Settle();
    auto* dialog = qobject_cast<QMdiSubWindow*>(form.ShaftDialog()->parentWidget());
    ASSERT_NE(dialog, nullptr);
    const QSize own = dialog->size();
    action("actTile")->trigger();
    Settle();
    EXPECT_GE(dialog->width(), own.width());
    EXPECT_GE(dialog->height(), own.height());
    for (QMdiSubWindow* window : children())
        EXPECT_TRUE(frame().contains(window->geometry())) << window->windowTitle().toStdString();
}

TEST_F(MainFormWindowsTest, TileOfMoreWindowsThanFitCascadesInstead)
{
    TMainForm& form = formWithResults();
    for (int graph = 0; graph < kResultGraphCount; ++graph)
        form.ShowGraph(graph);
    Settle();
    ASSERT_GE(children().size(), 9);
    action("actTile")->trigger();
    Settle();
    for (QMdiSubWindow* window : children()) {
        EXPECT_TRUE(frame().contains(window->geometry())) << window->windowTitle().toStdString();
        EXPECT_GE(window->width(), TMainForm::kMinimumChildWidth);
        EXPECT_GE(window->height(), TMainForm::kMinimumChildHeight);
    }
}

TEST_F(MainFormWindowsTest, WindowsReopenWhereTheyWereAndTheMainWindowKeepsItsPlace)
{
    TMainForm& form = formWithResults();
    form.ShowGraph(static_cast<int>(ResultGraph::Total));
    Settle();
    QMdiSubWindow* graph = children().front();
    // A graph opened maximized restores to a usable size.
    graph->showNormal();
    Settle();
    EXPECT_GE(graph->width(), TMainForm::kMinimumChildWidth);
    EXPECT_GE(graph->height(), TMainForm::kMinimumChildHeight);
    EXPECT_TRUE(frame().contains(graph->geometry()));
    const QRect placed(40, 30, 420, 300);
    graph->setGeometry(placed);
    Settle();
    graph->close();
    Settle();
    form.ShowGraph(static_cast<int>(ResultGraph::Total));
    Settle();
    ASSERT_EQ(children().size(), 1);
    EXPECT_EQ(children().front()->geometry(), placed);

    // Closed maximized, it opens maximized again.
    children().front()->showMaximized();
    Settle();
    children().front()->close();
    Settle();
    form.ShowGraph(static_cast<int>(ResultGraph::Total));
    Settle();
    EXPECT_TRUE(children().front()->isMaximized());
    // ... and restored, it takes the place it had before it was maximized.
    children().front()->showNormal();
    Settle();
    EXPECT_EQ(children().front()->geometry(), placed);

    // A place remembered outside a smaller frame is brought back inside.
    children().front()->setGeometry(frame().width() - 100, frame().height() - 50, 420, 300);
    children().front()->close();
    Settle();
    form.ShowGraph(static_cast<int>(ResultGraph::Total));
    Settle();
    EXPECT_TRUE(frame().contains(children().front()->geometry()));

    // The main window's size survives a restart.
    form.resize(640, 480);
    Settle();
    const QSize size = form.size();
    form.close();
    form_.reset();
    Settle();
    TMainForm& again = makeForm();
    EXPECT_EQ(again.size(), size);
}

TEST_F(MainFormWindowsTest, MainWindowFitsTheScreenWhateverTheSettingsSay)
{
    // A geometry remembered on a larger screen (or at another scale).
    {
        QWidget large;
        large.setGeometry(0, 0, 5000, 4000);
        QSettings settings(settingsFile_, QSettings::IniFormat);
        settings.setValue(QLatin1String(kProgramVersion) + QStringLiteral("/Window/Geometry"), large.saveGeometry());
    }
    TMainForm& form = makeForm();
    const QRect available = form.screen()->availableGeometry();
    EXPECT_TRUE(available.contains(form.frameGeometry())) << form.frameGeometry().width() << " x "
                                                          << form.frameGeometry().height();
}

TEST_F(MainFormWindowsTest, StartPageOffersNewOpenRecentFilesAndTheExamplesWhileTheFrameIsEmpty)
{
    const QString recent = copyExample(QStringLiteral("sand_tip.dkd"), QStringLiteral("recent.dkd"));
    TMainForm& form = makeForm();
    TStartPage* start = form.StartPage();
    ASSERT_NE(start, nullptr);
    EXPECT_TRUE(start->isVisible());

    // Open asks for a file; the file opened joins the recent files.
    openAnswers_.push_back({recent, false});
    QTest::mouseClick(start->OpenButton(), Qt::LeftButton);
    Settle();
    EXPECT_TRUE(openAnswers_.empty());
    EXPECT_EQ(form.windowTitle(), TMainForm::CaptionFor(recent));
    ASSERT_EQ(start->RecentList()->count(), 1);

    // The bundled examples, each under its name.
    const std::vector<TExampleProject> bundled = BundledExamples(form.ProgramDirectory().toStdString());
    ASSERT_FALSE(bundled.empty());
    ASSERT_EQ(start->ExampleList()->count(), static_cast<int>(bundled.size()));

    // A child window covers it; closing the last one shows it again.
    form.ShowTitleDialog();
    Settle();
    EXPECT_FALSE(start->isVisible());
    form.MdiArea()->closeAllSubWindows();
    Settle();
    EXPECT_TRUE(start->isVisible());

    // An example opens as the user's copy; the bundled file is not touched.
    int sand = -1;
    for (int i = 0; i < start->ExampleList()->count(); ++i)
        if (start->ExampleList()->item(i)->text().startsWith(QStringLiteral("sand_tip:")))
            sand = i;
    ASSERT_GE(sand, 0);
    QListWidgetItem* item = start->ExampleList()->item(sand);
    QTest::mouseClick(start->ExampleList()->viewport(), Qt::LeftButton, {},
                      start->ExampleList()->visualItemRect(item).center());
    Settle();
    const QString copy = QDir(form.ExampleCopiesFolder()).filePath(QStringLiteral("sand_tip.dkd"));
    EXPECT_TRUE(QFileInfo::exists(copy));
    EXPECT_EQ(form.windowTitle(), TMainForm::CaptionFor(copy));
    EXPECT_EQ(form.RecentFiles().value(0), copy);

    // Recent files: the list follows the File menu's, a click opens the file.
    ASSERT_GE(start->RecentList()->count(), 2);
    EXPECT_EQ(start->RecentList()->item(0)->data(Qt::UserRole).toString(), copy);
    QListWidgetItem* older = start->RecentList()->item(1);
    EXPECT_EQ(older->data(Qt::UserRole).toString(), QFileInfo(recent).absoluteFilePath());
    QTest::mouseClick(start->RecentList()->viewport(), Qt::LeftButton, {},
                      start->RecentList()->visualItemRect(older).center());
    Settle();
    EXPECT_EQ(form.windowTitle(), TMainForm::CaptionFor(recent));

    // New starts an empty project.
    QTest::mouseClick(start->NewButton(), Qt::LeftButton);
    Settle();
    EXPECT_EQ(form.Project().FileName, kNewProjectFileName);
}

}  // namespace
}  // namespace dravik::test
