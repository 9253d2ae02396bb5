// The desktop program after a run: the message follows the result with the
// reasons from the run notes; open graph windows show the results of the
// run just made (or close when it did not complete); New and Open leave no
// window of the previous project's results or elevation.
#include "main_form_fixture.h"

#include "components/plot_form.h"
#include "shell/side_view.h"

#include <QFileInfo>

namespace dravik {
namespace {

using test::MainFormTest;
using test::Settle;

class RunOutcomeTest : public MainFormTest {
protected:
    TPlotForm* skinWindow(TMainForm& form)
    {
        return dynamic_cast<TPlotForm*>(form.Graphs().Graph(ResultGraph::Skin).Window());
    }

    static QStringList legend(const TPlotForm* window)
    {
        QStringList texts;
        for (const TLegendEntry& entry : window->LegendEntries())
            texts << QString::fromStdString(entry.text);
        return texts;
    }

    void run()
    {
        action("actRun")->trigger();
        Settle();
    }
};

const QString kCompleted =
    QStringLiteral("Computations are completed.\nPlease, check output file for results or error messages.");

// The example (3 to 6 ft, sand to 60 ft, 40 ft long) made into a different
// project in place: 3 to 4 ft, 10 ft of sand over strong rock to 60 ft.
void makeRockProject(TMainForm& form)
{
    TProgramData& p = form.Project();
    p.MinDiameter = 3;
    p.MaxDiameter = 4;
    TGridTable& layers = form.Tables().D();
    layers.GetData(layer_col::kBottomDepth, 0).SetAsFloat(10);
    layers.SetRowCount(2);
    layers.GetData(layer_col::kSoilType, 1).SetAsInteger(kSoilStrongRockBoth);
    layers.GetData(layer_col::kBottomDepth, 1).SetAsFloat(60);
    TGridTable& rock = *layers.GetData(layer_col::kLayerData, 1).GetAsTable();
    for (std::int32_t row : {kLayerTopRow, kLayerBottomRow}) {
        rock.GetData(strong_rock_col::kRockStrength, row).SetAsFloat(576000);
        rock.GetData(strong_rock_col::kConcreteStrength, row).SetAsFloat(576000);
        rock.GetData(strong_rock_col::kJointSpacing, row).SetAsFloat(3);
        rock.GetData(strong_rock_col::kSocketDiameter, row).SetAsFloat(3);
        rock.GetData(strong_rock_col::kModulus, row).SetAsFloat(500000);
        rock.GetData(strong_rock_col::kRqd, row).SetAsFloat(80);
    }
}

TEST_F(RunOutcomeTest, AnOpenGraphWindowShowsTheResultsOfEachRun)
{
    TMainForm& form = makeForm({copyExample(QStringLiteral("example.dkd"), QStringLiteral("job.dkd"))});
    run();
    ASSERT_EQ(boxes_.Texts(), QStringList{kCompleted});
    form.ShowGraph(0);
    Settle();
    TPlotForm* window = skinWindow(form);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(legend(window).size(), 7);
    const plot::PlotRange sandRange = window->FullRange();

    // A second run of a different project while the window stays open.
    makeRockProject(form);
    boxes_.Clear();
    run();
    EXPECT_EQ(boxes_.Texts().size(), 1);
    ASSERT_EQ(skinWindow(form), window);
    EXPECT_EQ(legend(window), (QStringList{QStringLiteral("Dia=3 ft"), QStringLiteral("Dia=3.5 ft"),
                                            QStringLiteral("Dia=4 ft")}));
    EXPECT_EQ(window->CurveItems().size(), 3u);
    // The socket in rock carries far more than the sand did.
    EXPECT_GT(window->FullRange().x.max, 2 * sandRange.x.max);
    EXPECT_EQ(window->CurrentRange().x.max, window->FullRange().x.max);
}

TEST_F(RunOutcomeTest, ARunThatDidNotCompleteSaysWhyAndClosesTheGraphs)
{
    TMainForm& form = makeForm({copyExample(QStringLiteral("example.dkd"), QStringLiteral("job.dkd"))});
    run();
    form.ShowGraph(0);
    Settle();
    ASSERT_NE(skinWindow(form), nullptr);

    // A design load the sand cannot carry: no length is found.
    form.Project().ShaftLength = 0;
    form.Project().DesignLoad = 100000;
    boxes_.Clear();
    run();
    EXPECT_EQ(boxes_.Texts(), QStringList{QStringLiteral(
                                  "The analysis stopped: the design load is not reached in the soil profile.\n"
                                  "- NEED ANOTHER SOIL LAYER\n"
                                  "The run notes (job.dkr) and the report say more.")});
    EXPECT_EQ(skinWindow(form), nullptr);
    EXPECT_FALSE(form.PlotsLoaded());
    EXPECT_FALSE(action("tbCombine")->isEnabled());
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("TZDATA.DAT"))));
}

TEST_F(RunOutcomeTest, NewAndOpenLeaveNoWindowOfThePreviousProject)
{
    const QString rock = copyExample(QStringLiteral("strong_rock_tip.dkd"), QStringLiteral("rock.dkd"));
    TMainForm& form = makeForm({copyExample(QStringLiteral("example.dkd"), QStringLiteral("job.dkd"))});
    run();
    form.ShowGraph(0);
    form.ShowElevationView();
    Settle();
    ASSERT_NE(skinWindow(form), nullptr);
    TDlgSideView* view = nullptr;
    for (QMdiSubWindow* w : form.MdiArea()->subWindowList())
        if (auto* v = qobject_cast<TDlgSideView*>(w->widget()))
            view = v;
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Geometry().layers.size(), 1u);

    // A project without results: its graph window closes; the elevation
    // view draws the new project (three layers to 60 ft).
    form.OpenDroppedFile(rock);
    Settle();
    EXPECT_EQ(skinWindow(form), nullptr);
    EXPECT_EQ(view->Geometry().layers.size(), 3u);

    // A project with results: an open graph window is filled with them.
    run();
    form.ShowGraph(0);
    Settle();
    ASSERT_NE(skinWindow(form), nullptr);
    EXPECT_EQ(legend(skinWindow(form)).size(), 3);
    form.OpenDroppedFile(path(QStringLiteral("job.dkd")));
    Settle();
    ASSERT_NE(skinWindow(form), nullptr);
    EXPECT_EQ(legend(skinWindow(form)).size(), 7);

    action("actNew")->trigger();
    Settle();
    EXPECT_EQ(skinWindow(form), nullptr);
    EXPECT_EQ(view->Geometry().layers.size(), 1u);
    EXPECT_EQ(view->Geometry().profileBottom(), 0.0L);
}

} // namespace
} // namespace dravik
