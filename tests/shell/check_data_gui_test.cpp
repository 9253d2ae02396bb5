// Check Data in the main window: the list of the project's values outside
// their limits, and the check Run Analysis makes before the engine runs
// (errors block it, warnings are asked about once).
#include "main_form_fixture.h"

#include "shell/check_data_dialog.h"

#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace dravik {
namespace {

using test::MainFormTest;
using test::Settle;

// Fixture for the Check Data window. Each test opens a fresh copy of the example project, changes
// values in memory, then triggers a menu action and inspects what the dialog showed.
class CheckDataTest : public MainFormTest {
protected:
    // Records the rows of the next Check Data window and answers it.
    void answerCheckData(bool runAnyway)
    {
        // The handler is armed before the action is triggered. It captures the dialog's summary
        // and rows so the test can check them after the modal dialog has closed.
        boxes_.HandleDialog([this, runAnyway](QDialog& dialog) {
            auto* check = qobject_cast<TCheckDataDialog*>(&dialog);
            ASSERT_NE(check, nullptr);
            summary_ = check->Summary()->text();
            rows_.clear();
            for (int i = 0; i < check->List()->topLevelItemCount(); ++i) {
                const QTreeWidgetItem* item = check->List()->topLevelItem(i);
                QStringList row;
                // Each row becomes five columns joined by '|': kind, layer, field, value and
                // limit. For example, "Error|1 (bottom)|Friction Angle|95 deg|below 90 deg". The
                // layer column stays empty for project-wide fields.
                for (int c = 0; c < 5; ++c)
                    row << item->text(c);
                rows_ << row.join(QLatin1Char('|'));
            }
            // A dialog without a Run button blocks the run. Errors and Check Data itself both show
            // one.
            hadRunButton_ = check->RunButton() != nullptr;
            // Without a Run button the dialog is rejected, even when runAnyway is true. So a
            // blocked run cannot be forced through this helper.
            if (runAnyway && check->RunButton())
                check->RunButton()->click();
            else
                dialog.reject();
        });
    }

    TMainForm& openExample()
    {
        // The copy is named job.dkd, so a run writes its report as job.dko in the same scratch
        // folder.
        job_ = copyExample(QStringLiteral("example.dkd"), QStringLiteral("job.dkd"));
        return makeForm({job_});
    }

    // The report exists only if the engine actually ran.
    bool reportWritten() const { return QFileInfo::exists(path(QStringLiteral("job.dko"))); }

    QString job_;
    QString summary_;
    QStringList rows_;
    bool hadRunButton_ = false;
};

TEST_F(CheckDataTest, ErrorsBlockTheRunAndAreListedWithLayerFieldValueAndLimit)
{
    TMainForm& form = openExample();
    // A negative maximum diameter and a 95 degree friction angle in the bottom sand layer are the
    // two errors.
    form.Project().MaxDiameter = -6;
    TGridTable& sand = *form.Tables().D().GetData(layer_col::kLayerData, 0).GetAsTable();
    sand.GetData(sand_col::kFrictionAngle, kLayerBottomRow).SetAsFloat(95);
    form.Project().MinDiameter = 1.5L;  // a warning beside the errors

    answerCheckData(true);
    action("actRun")->trigger();
    Settle();
    EXPECT_EQ(boxes_.DialogTitles(), QStringList{QStringLiteral("Check Data")});
    EXPECT_EQ(rows_, (QStringList{
                         QStringLiteral("Warning||Minimum Shaft Diameter, B|1.5 ft|at least 2 ft"),
                         QStringLiteral("Error||Maximum Shaft Diameter, B|-6 ft|greater than 0 ft"),
                         QStringLiteral("Error|1 (bottom)|Friction Angle|95 deg|below 90 deg"),
                     }));
    // Two errors and one warning are counted, and the wording names both.
    EXPECT_EQ(summary_, QStringLiteral("The analysis cannot run with 2 errors: correct them first. The 1 warning "
                                       "below is outside the range of a method."));
    // Because errors are present, the Run button is absent, so answering "run anyway" still
    // cancels.
    EXPECT_FALSE(hadRunButton_);
    EXPECT_FALSE(reportWritten());
    // No further message box follows the blocked run.
    EXPECT_TRUE(boxes_.Texts().isEmpty()) << boxes_.Texts().join('|').toStdString();
}

TEST_F(CheckDataTest, WarningsAreAskedAboutOnceAndTheRunGoesOnWhenChosen)
{
    TMainForm& form = openExample();
    form.Project().MinDiameter = 1.5L;

    // Cancel: nothing runs.
    answerCheckData(false);
    action("actRun")->trigger();
    Settle();
    EXPECT_TRUE(hadRunButton_);
    EXPECT_EQ(rows_.size(), 1);
    EXPECT_FALSE(reportWritten());

    // Run Anyway: the analysis runs.
    answerCheckData(true);
    action("actRun")->trigger();
    Settle();
    EXPECT_EQ(summary_, QStringLiteral("One value lies outside the range of the method that uses it. Run the "
                                       "analysis anyway?"));
    EXPECT_TRUE(reportWritten());
    EXPECT_EQ(boxes_.DialogTitles().size(), 2);

    // The same warning is not asked about again; a new one is.
    action("actRun")->trigger();
    Settle();
    EXPECT_EQ(boxes_.DialogTitles().size(), 2);
    // A maximum diameter of 13 adds a second warning. The next run asks again and lists both
    // warnings.
    form.Project().MaxDiameter = 13;
    answerCheckData(true);
    action("actRun")->trigger();
    Settle();
    EXPECT_EQ(boxes_.DialogTitles().size(), 3);
    EXPECT_EQ(rows_.size(), 2);
}

TEST_F(CheckDataTest, CheckDataListsOrSaysThatNothingIsWrong)
{
    TMainForm& form = openExample();
    action("actCheck")->trigger();
    Settle();
    // With nothing to report, Check Data shows a plain message box instead of its dialog.
    EXPECT_EQ(boxes_.Texts(), QStringList{QStringLiteral("No problems found: every value is within its limits.")});
    EXPECT_TRUE(boxes_.DialogTitles().isEmpty());

    // A bell ratio of 2 with the bell angle left at 0 is an error.
    form.Project().BellRatio = 2;  // a bell without its angle
    answerCheckData(true);
    action("actCheck")->trigger();
    Settle();
    EXPECT_EQ(rows_, QStringList{QStringLiteral(
                         "Error||Angle of Bell with Respect to Vertical|0 deg|greater than 0 deg for a belled shaft")});
    EXPECT_FALSE(hadRunButton_);  // Check Data itself never runs
    EXPECT_FALSE(reportWritten());
}

} // namespace
} // namespace dravik
