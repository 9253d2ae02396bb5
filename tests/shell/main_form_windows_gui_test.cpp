// The graph windows and the elevation view as the main window opens them:
// child windows of its frame, at most one per graph and one elevation view.
#include "main_form_fixture.h"

#include "components/plot_form.h"
#include "shell/side_view.h"

#include <QMdiArea>
#include <QMdiSubWindow>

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

class MainFormWindowsTest : public MainFormTest {};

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

}  // namespace
}  // namespace dravik::test
