// The project's undo history: every kind of edit taken back exactly (the
// saved file byte for byte as before the edit), done again, the saved state
// and the modified flag, edits reported once or not at all, and the limit on
// the steps kept.
#include "shell/project_history.h"

#include "components/column_types.h"
#include "units/unit_strings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace dravik {
namespace {

using namespace layer_col;

TGridTable& layerData(TSoilTables& tables, std::int32_t row) { return *tables.D().GetData(kLayerData, row).GetAsTable(); }

class ProjectHistoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TProjectLoad load = TProgramData::CreateFromFile(tables, DRAVIK_EXAMPLES_DIR "/layered_water_table.dkd", true);
        ASSERT_TRUE(load.ErrorMessage.empty()) << load.ErrorMessage;
        project = std::move(load.Project);
        history.Reset(*project);
    }

    TSoilTables tables;
    std::unique_ptr<TProgramData> project;
    TProjectHistory history;
};

struct Edit {
    const char* name;
    std::function<void(TProgramData&)> apply;
};

// One edit of every kind the windows make.
std::vector<Edit> editsOfEveryKind()
{
    return {
        {"Minimum Shaft Diameter", [](TProgramData& p) { p.MinDiameter = 3.0L; }},
        {"Project Title", [](TProgramData& p) { p.Title = "Pier 7, north abutment"; }},
        {"Friction Angle", [](TProgramData& p) { layerData(p.Tables(), 0).GetData(sand_col::kFrictionAngle, 0).SetAsFloat(33.5L); }},
        {"Switch to SI Units", [](TProgramData& p) { p.SetUnits(kUnitsSI); }},
        {"Soil Type", [](TProgramData& p) { p.Tables().D().GetData(kSoilType, 0).SetAsInteger(kSoilWeakRock); }},
        {"Interface Condition", [](TProgramData& p) { layerData(p.Tables(), 0).GetData(weak_rock_col::kInterface, 1).SetAsInteger(3); }},
        {"Add Row", [](TProgramData& p) { p.Tables().D().AddRowGroup(); }},
        {"Insert Row", [](TProgramData& p) { p.Tables().D().InsertRowGroup(0); }},
        {"Delete Row", [](TProgramData& p) { p.Tables().D().DeleteRowGroup(2); }},
        {"Depth at Bottom of each Layer", [](TProgramData& p) { p.Tables().D().GetData(kBottomDepth, 0).SetAsFloat(1.0L / 3.0L); }},
        {"Design Method", [](TProgramData& p) { p.DesignMethod = kDesignAsd; }},
        {"LRFD Resistance Factor (Side Friction)", [](TProgramData& p) { p.Tables().D().GetData(kLrfdSide, 1).SetAsFloat(0.6L); }},
        {"Type of Loading", [](TProgramData& p) { p.LoadingType = kLoadingUplift; p.UpliftFactor = 0.75L; }},
        {"Switch to English Units", [](TProgramData& p) { p.SetUnits(kUnitsEnglish); }},
    };
}

TEST_F(ProjectHistoryTest, EachUndoGivesBackTheProjectAsItWasBeforeTheEditAndRedoAsAfter)
{
    const std::vector<Edit> edits = editsOfEveryKind();
    std::vector<std::string> before;
    std::vector<TProjectState> states;
    for (const Edit& edit : edits) {
        before.push_back(project->FileText());
        states.push_back(CaptureProjectState(*project));
        edit.apply(*project);
        ASSERT_TRUE(history.Record(*project, edit.name)) << edit.name << " kept no step";
        ASSERT_NE(project->FileText(), before.back()) << edit.name << " changed nothing in the file";
    }
    const std::string last = project->FileText();

    for (std::size_t k = edits.size(); k-- > 0;) {
        ASSERT_TRUE(history.CanUndo());
        EXPECT_EQ(history.UndoName(), edits[k].name);
        history.Undo(*project);
        EXPECT_EQ(project->FileText(), before[k]) << "after undoing " << edits[k].name;
        EXPECT_TRUE(SameProjectState(CaptureProjectState(*project), states[k])) << "after undoing " << edits[k].name;
    }
    EXPECT_FALSE(history.CanUndo());
    EXPECT_FALSE(project->IsModified());  // back at the state the file was opened with

    for (std::size_t k = 0; k < edits.size(); ++k) {
        EXPECT_EQ(history.RedoName(), edits[k].name);
        history.Redo(*project);
        const std::string expected = k + 1 < edits.size() ? before[k + 1] : last;
        EXPECT_EQ(project->FileText(), expected) << "after doing " << edits[k].name << " again";
    }
    EXPECT_FALSE(history.CanRedo());
}

TEST_F(ProjectHistoryTest, SubTableOfAnUndoneSoilTypeChangeHasItsOwnValuesBack)
{
    TGridTable& sand = layerData(tables, 0);
    sand.GetData(sand_col::kKo, 1).SetAsFloat(0.45L);
    history.Record(*project, "Ko");
    tables.D().GetData(kSoilType, 0).SetAsInteger(kSoilClay);
    history.Record(*project, "Soil Type");

    history.Undo(*project);
    TGridTable& back = layerData(tables, 0);
    EXPECT_EQ(back.Caption(), "Sand Layer Data");
    EXPECT_EQ(back.GetData(sand_col::kKo, 1).GetAsFloat(), 0.45L);
    EXPECT_EQ(back.Units(), tables.D().Units());
}

TEST_F(ProjectHistoryTest, TheSavedStateDecidesTheModifiedFlag)
{
    EXPECT_FALSE(project->IsModified());
    project->ShaftLength = 44.0L;
    history.Record(*project, "Shaft Length");
    EXPECT_TRUE(project->IsModified());

    history.MarkSaved(*project);
    EXPECT_FALSE(project->IsModified());
    history.Undo(*project);
    EXPECT_TRUE(project->IsModified());
    history.Redo(*project);
    EXPECT_FALSE(project->IsModified());

    // A new edit after an Undo drops the step that was saved: no state of the
    // history is the saved one any more.
    history.Undo(*project);
    project->WaterTableDepth = 12.0L;
    history.Record(*project, "Depth of water table");
    EXPECT_FALSE(history.CanRedo());
    EXPECT_TRUE(project->IsModified());
    history.Undo(*project);
    EXPECT_TRUE(project->IsModified());

    // Putting the saved values back by hand is no change from the file.
    project->ShaftLength = 44.0L;
    history.Record(*project, "Shaft Length");
    EXPECT_FALSE(project->IsModified());
}

TEST_F(ProjectHistoryTest, ReportsWithoutChangeKeepNoStepAndOneReportKeepsSeveralChangesAsOneStep)
{
    EXPECT_FALSE(history.Record(*project, "Minimum Shaft Diameter"));
    project->SetModified(true);  // typing marked it, the value came back unchanged
    EXPECT_FALSE(history.Record(*project, "Minimum Shaft Diameter"));
    EXPECT_FALSE(project->IsModified());

    // A value that is not a number is the same value when reported again.
    project->BellAngle = std::numeric_limits<long double>::quiet_NaN();
    EXPECT_TRUE(history.Record(*project, "Angle of Bell"));
    EXPECT_FALSE(history.Record(*project, "Angle of Bell"));
    history.Undo(*project);
    EXPECT_FALSE(std::isnan(project->BellAngle));

    // A pasted block: three cells, one report, one step.
    TGridTable& d = tables.D();
    const long double firstBottom = d.GetData(kBottomDepth, 0).GetAsFloat();
    d.GetData(kBottomDepth, 0).SetAsFloat(11.0L);
    d.GetData(kMaxSideFriction, 0).SetAsFloat(2000.0L);
    d.GetData(kMaxEndBearing, 0).SetAsFloat(40000.0L);
    EXPECT_TRUE(history.Record(*project, "Paste"));
    history.Undo(*project);
    EXPECT_EQ(d.GetData(kBottomDepth, 0).GetAsFloat(), firstBottom);
    EXPECT_EQ(d.GetData(kMaxSideFriction, 0).GetAsFloat(), 0.0L);
    EXPECT_EQ(d.GetData(kMaxEndBearing, 0).GetAsFloat(), 0.0L);
}

TEST_F(ProjectHistoryTest, AnUnreportedChangeIsTheOneUndoTakesBack)
{
    const long double maxDiameter = project->MaxDiameter;
    project->MinDiameter = 3.0L;
    history.Record(*project, "Minimum Shaft Diameter");
    project->MaxDiameter = 6.0L;  // not reported
    history.Undo(*project);
    EXPECT_EQ(project->MaxDiameter, maxDiameter);
    EXPECT_EQ(project->MinDiameter, 3.0L);
    history.Redo(*project);
    EXPECT_EQ(project->MaxDiameter, 6.0L);

    // Redo with an unreported change keeps that change, and nothing is done again.
    history.Undo(*project);
    project->BellRatio = 2.0L;
    history.Redo(*project);
    EXPECT_EQ(project->BellRatio, 2.0L);
    EXPECT_EQ(project->MaxDiameter, maxDiameter);
    EXPECT_FALSE(history.CanRedo());
}

TEST_F(ProjectHistoryTest, OnlyTheLatestStepsAreKept)
{
    const int extra = 5;
    for (int i = 1; i <= static_cast<int>(TProjectHistory::kMaxSteps) + extra; ++i) {
        project->OutputIncrement = i;
        history.Record(*project, "Output Increment");
    }
    while (history.CanUndo())
        history.Undo(*project);
    // The first states went first: the oldest kept is the one after `extra` steps.
    EXPECT_EQ(project->OutputIncrement, static_cast<long double>(extra));
    EXPECT_TRUE(project->IsModified());
}

TEST(ProjectHistory, RestoringIntoATableOfOtherColumnsIsRefused)
{
    TSoilTables tables;
    TProgramData project(tables);
    TProjectState state = CaptureProjectState(project);
    state.Layers.Columns.pop_back();
    state.Values.MinDiameter = 9.0L;
    EXPECT_THROW(RestoreProjectState(project, state), EGridTableError);
    EXPECT_EQ(project.MinDiameter, 0.0L);  // nothing changed
}

}  // namespace
}  // namespace dravik
