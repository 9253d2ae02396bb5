// File › Export Report in the desktop program, after a real run of the engine:
// when the command is offered, the PDF it writes (the same layout as `dravik
// report`), its options, and the refusals.
#include "shell/main_form_report.h"
#include "shell/report_options_dialog.h"

#include "main_form_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>

#include "tests/test_files.h"

namespace dravik::test {
namespace {

// The page count a PDF file states in its page tree ("/Type /Pages ... /Count N").
int pdfPageCount(const QString& file)
{
    const std::string bytes = readFile(file.toStdString());
    const std::size_t pages = bytes.find("/Type /Pages");
    if (pages == std::string::npos)
        return -1;
    const std::size_t count = bytes.find("/Count ", pages);
    return count == std::string::npos ? -1 : std::atoi(bytes.c_str() + count + 7);
}

class ExportReportTest : public MainFormTest {
protected:
    // The answers of the two prompts; counts how often each was asked.
    void answer(const QString& file, std::optional<TReportRequest> request)
    {
        TMainFormReport& report = form_->Report();
        report.ChooseReportFile = [this, file](QWidget*, const QString& preset) {
            ++fileAsked_;
            preset_ = preset;
            return file;
        };
        report.ChooseReportOptions = [this, request](QWidget*, PageFormat) {
            ++optionsAsked_;
            return request;
        };
    }

    int fileAsked_ = 0;
    int optionsAsked_ = 0;
    QString preset_;
};

TEST_F(ExportReportTest, OfferedAfterARunAndWritesThePackage)
{
    const QString job = copyExample(QStringLiteral("example.dkd"), QStringLiteral("job.dkd"));
    makeForm({job});
    prepareMenu("menuFile");
    EXPECT_FALSE(action("actExportReport")->isEnabled()) << "no run yet";

    action("actRun")->trigger();
    Settle();
    EXPECT_TRUE(action("actExportReport")->isEnabled());

    const QString pdf = path(QStringLiteral("package.pdf"));
    answer(pdf, TReportRequest{{false, false}, PageFormat::A4});
    boxes_.Clear();
    action("actExportReport")->trigger();
    EXPECT_EQ(preset_, path(QStringLiteral("job.pdf")));
    // The layout of `dravik report`: 18 pages for this example (see the
    // command's tests).
    EXPECT_EQ(18, pdfPageCount(pdf));
    EXPECT_EQ(boxes_.Texts(),
              QStringList{QStringLiteral("The calculation package was written to ") + pdf + QStringLiteral(" (18 pages).")});

    // The graphs of every diameter: six more pages.
    answer(pdf, TReportRequest{{true, false}, PageFormat::Letter});
    action("actExportReport")->trigger();
    EXPECT_EQ(24, pdfPageCount(pdf));
    EXPECT_NE(readFile(pdf.toStdString()).find("/MediaBox [0 0 612.000000 792.000000]"), std::string::npos) << "US Letter";

    // A new project has no run.
    action("actNew")->trigger();
    Settle();
    prepareMenu("menuFile");
    EXPECT_FALSE(action("actExportReport")->isEnabled());
}

TEST_F(ExportReportTest, ProjectChangedSinceItsRunIsNotExported)
{
    const QString job = copyExample(QStringLiteral("example.dkd"), QStringLiteral("job.dkd"));
    makeForm({job});
    action("actRun")->trigger();
    Settle();
    const QString pdf = path(QStringLiteral("package.pdf"));
    answer(pdf, TReportRequest{});

    // Changed in the window, not saved.
    form_->Project().ShaftLength = 45;
    form_->SetModified(true);
    boxes_.Clear();
    action("actExportReport")->trigger();
    EXPECT_EQ(boxes_.Texts(), QStringList{QString::fromLatin1(kReportNeedsRun)});
    EXPECT_EQ(0, fileAsked_);

    // Saved after the run: the data file is newer than the report.
    saveAnswers_.push_back(job);
    ASSERT_TRUE(form_->FileSave());
    boxes_.Clear();
    action("actExportReport")->trigger();
    ASSERT_EQ(boxes_.Texts().size(), 1);
    EXPECT_EQ(boxes_.Texts()[0],
              QStringLiteral("The data file job.dkd was changed after its report was written: run the analysis again."));
    EXPECT_FALSE(QFileInfo::exists(pdf));
}

TEST_F(ExportReportTest, CancelledPromptsWriteNothing)
{
    const QString job = copyExample(QStringLiteral("example.dkd"), QStringLiteral("job.dkd"));
    makeForm({job});
    action("actRun")->trigger();
    Settle();
    const QString pdf = path(QStringLiteral("package.pdf"));

    answer(QString(), TReportRequest{});
    boxes_.Clear();
    action("actExportReport")->trigger();
    EXPECT_EQ(1, fileAsked_);
    EXPECT_EQ(0, optionsAsked_) << "no options without a file";

    answer(pdf, std::nullopt);
    action("actExportReport")->trigger();
    EXPECT_EQ(1, optionsAsked_);
    EXPECT_FALSE(QFileInfo::exists(pdf));
    EXPECT_TRUE(boxes_.Texts().isEmpty());

    // A folder that does not exist: the reason, nothing claimed written.
    const QString missing = path(QStringLiteral("no-folder/package.pdf"));
    answer(missing, TReportRequest{});
    action("actExportReport")->trigger();
    EXPECT_EQ(boxes_.Texts(), QStringList{QStringLiteral("Cannot write the calculation package ") + missing +
                                          QStringLiteral(": No such file or directory.")});
}

TEST(ReportOptionsDialog, ShowsTheDefaultPaperAndReturnsTheChoices)
{
    for (PageFormat page : {PageFormat::A4, PageFormat::Letter}) {
        TReportOptionsDialog dialog(page);
        EXPECT_EQ(page, dialog.Request().Page);
        EXPECT_FALSE(dialog.Request().Options.allDiameters);
        EXPECT_FALSE(dialog.Request().Options.allGraphs);
    }
    TReportOptionsDialog dialog(PageFormat::A4);
    dialog.PaperSize()->setCurrentIndex(1);
    dialog.AllDiameters()->setChecked(true);
    dialog.AllGraphs()->setChecked(true);
    const TReportRequest request = dialog.Request();
    EXPECT_EQ(PageFormat::Letter, request.Page);
    EXPECT_TRUE(request.Options.allDiameters);
    EXPECT_TRUE(request.Options.allGraphs);
}

}  // namespace
}  // namespace dravik::test
