// The results of a run inside the program: the results window, the report
// viewer and File › Export Results, driven through the main window's
// commands after a real run of the engine.
#include "shell/main_form_results.h"
#include "shell/report_viewer_window.h"
#include "shell/results_export.h"
#include "shell/results_window.h"

#include "main_form_fixture.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTabWidget>

#include "tests/test_files.h"
#include "units/number_format.h"

namespace dravik::test {
namespace {

bool isNumber(const QString& token)
{
    bool ok = false;
    token.toDouble(&ok);
    return ok;
}

// The capacity rows of each diameter section of a report, each row as its
// whitespace-separated tokens joined by one blank: lines of eight numbers
// after a "DRILLED SHAFT INFORMATION" heading.
std::vector<QStringList> reportRows(const QString& reportPath)
{
    std::vector<QStringList> sections;
    for (const std::string& line : splitLines(readFile(reportPath.toStdString()))) {
        const QString text = QString::fromStdString(line);
        if (text.contains(QLatin1String("DRILLED SHAFT INFORMATION")))
            sections.emplace_back();
        if (text.contains(QLatin1String("MOST EFFICIENT")))
            break;
        const QStringList tokens = text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (!sections.empty() && tokens.size() == 8 && std::all_of(tokens.begin(), tokens.end(), isNumber))
            sections.back() << tokens.join(QLatin1Char(' '));
    }
    return sections;
}

// The rows the window shows for its current diameter, cells joined by blanks.
QStringList shownRows(const TResultsWindow& window)
{
    QStringList rows;
    const QAbstractItemModel* model = window.Table()->model();
    for (int r = 0; r < model->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < model->columnCount(); ++c)
            cells << model->index(r, c).data().toString();
        rows << cells.join(QLatin1Char(' '));
    }
    return rows;
}

class ResultsWindowTest : public MainFormTest {
protected:
    // Opens a copy of an example, runs it and opens the results window.
    TResultsWindow& runAndShow(const char* example)
    {
        const QString job = copyExample(QLatin1String(example), QLatin1String(example));
        makeForm({job});
        EXPECT_FALSE(action("actResults")->isEnabled());
        action("actRun")->trigger();
        Settle();
        EXPECT_TRUE(action("actResults")->isEnabled());
        action("actResults")->trigger();
        Settle();
        TResultsWindow* window = form_->Results().ResultsWindow();
        EXPECT_NE(window, nullptr);
        EXPECT_EQ(activeChild(), window);
        return *window;
    }

    QString reportOf(const char* example) const
    {
        return path(QFileInfo(QLatin1String(example)).completeBaseName() + QStringLiteral(".dko"));
    }
};

TEST_F(ResultsWindowTest, RowsAreTheReportsRowsForEveryDiameter)
{
    // English ASD, SI ASD with a design load, and uplift by LRFD.
    struct Case {
        const char* example;
        int diameters;
        QString lastHeader;
    };
    const Case cases[] = {
        {"example.dkd", 7, QStringLiteral("QU/Volume\n(tons/cu yd)")},
        {"si_clay_sand.dkd", 4, QStringLiteral("QU/Volume\n(kN/m³)")},
        {"uplift_lrfd.dkd", 3, QStringLiteral("LRFD QU\n(tons)")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.example);
        TResultsWindow& window = runAndShow(c.example);
        const std::vector<QStringList> report = reportRows(reportOf(c.example));
        ASSERT_EQ(window.DiameterBox()->count(), c.diameters);
        ASSERT_EQ(static_cast<int>(report.size()), c.diameters);
        EXPECT_EQ(window.Table()->model()->headerData(7, Qt::Horizontal).toString(), c.lastHeader);
        for (int d = 0; d < c.diameters; ++d) {
            window.DiameterBox()->setCurrentIndex(d);
            EXPECT_EQ(shownRows(window), report[static_cast<std::size_t>(d)]) << "diameter " << d;
        }
        form_.reset();
        Settle();
    }
}

TEST_F(ResultsWindowTest, SummaryAndWarningsFollowTheChosenDiameter)
{
    TResultsWindow& window = runAndShow("example.dkd");
    const auto value = [&window](const QString& label) {
        for (const auto& [l, v] : window.SummaryLines())
            if (l == label)
                return v;
        return QStringLiteral("(missing)");
    };
    // example.dko: the 3 ft shaft at its proposed 40 ft carries QU 341.66 and
    // QDN 130.44 tons; the 6 ft shaft QU 713.34 tons.
    EXPECT_EQ(value(QStringLiteral("Ultimate capacity QU")), QStringLiteral("341.66 tons"));
    EXPECT_EQ(value(QStringLiteral("Allowable load QDN")), QStringLiteral("130.44 tons"));
    EXPECT_EQ(value(QStringLiteral("Settlement, averaged curve")), QStringLiteral("0.0775 in"));
    EXPECT_TRUE(window.Summary()->text().contains(QStringLiteral("341.66 tons")));
    window.DiameterBox()->setCurrentIndex(6);
    EXPECT_EQ(window.DiameterBox()->currentText(), QStringLiteral("6 ft"));
    EXPECT_EQ(value(QStringLiteral("Ultimate capacity QU")), QStringLiteral("713.34 tons"));
    // The example's run notes hold solver counts only: no warning.
    ASSERT_EQ(window.Warnings()->count(), 1);
    EXPECT_EQ(window.Warnings()->item(0)->text(), QStringLiteral("No warnings."));
}

TEST_F(ResultsWindowTest, CtrlCCopiesTheSelectionWithAHeaderRowInTheOrderShown)
{
    TResultsWindow& window = runAndShow("example.dkd");
    QTableView* table = window.Table();
    // Rows 1 and 2 (7 and 8 ft), columns QS to QU, from example.dko:
    //   7.0  1.83  3.64  19.63  23.26 ...   8.0  2.09  7.84  21.87  29.71 ...
    const QAbstractItemModel* model = table->model();
    table->selectionModel()->select(QItemSelection(model->index(0, 2), model->index(1, 4)),
                                    QItemSelectionModel::ClearAndSelect);
    QApplication::clipboard()->clear();
    table->setFocus();
    QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("QS (tons)\tQB (tons)\tQU (tons)\r\n"
                                                                "3.64\t19.63\t23.26\r\n"
                                                                "7.84\t21.87\t29.71\r\n"));

    // Sorted by QU, largest first: the first row is the 40 ft shaft.
    table->sortByColumn(4, Qt::DescendingOrder);
    table->selectionModel()->select(QItemSelection(model->index(0, 0), model->index(0, 0)),
                                    QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(window.SelectionText(), QStringLiteral("Length (ft)\r\n40.0\r\n"));
    window.ReportOrder();
    EXPECT_EQ(model->index(0, 0).data().toString(), QStringLiteral("7.0"));

    // The user's decimal separator, so that a spreadsheet of the same locale
    // reads numbers; nothing selected copies the whole table.
    SetDecimalSeparator(',');
    table->clearSelection();
    const QString whole = window.SelectionText();
    SetDecimalSeparator('.');
    const QStringList lines = whole.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1 + 34);  // 7 to 40 ft
    EXPECT_EQ(lines[1], QStringLiteral("7,0\t1,83\t3,64\t19,63\t23,26\t10,18\t8,00\t12,69"));
}

TEST_F(ResultsWindowTest, ExportWritesTheCapacityAndCurvesFiles)
{
    runAndShow("uplift_lrfd.dkd");
    TMainFormResults& results = form_->Results();
    const QString chosen = path(QStringLiteral("out.csv"));
    results.ChooseExportFile = [&chosen](QWidget*, const QString& preset) {
        EXPECT_TRUE(preset.endsWith(QStringLiteral("uplift_lrfd_results.csv"))) << preset.toStdString();
        return chosen;
    };
    boxes_.Clear();
    prepareMenu("menuFile");
    ASSERT_TRUE(action("actExportResults")->isEnabled());
    action("actExportResults")->trigger();
    const std::string capacity = readFile(chosen.toStdString());
    const std::string curves = readFile(path(QStringLiteral("out_curves.csv")).toStdString());
    ASSERT_TRUE(results.Results() != nullptr);
    EXPECT_EQ(capacity, CapacityCsv(*results.Results()));
    EXPECT_EQ(curves, CurvesCsv(*results.Results()));
    EXPECT_EQ(capacity.substr(0, capacity.find('\r')),
              "Diameter (ft),Length (ft),Volume (cu yd),QS (tons),WT (tons),QU (tons),LRFD QS (tons),LRFD QB (tons),"
              "LRFD QU (tons)");
    EXPECT_NE(capacity.find("\r\n2.500,41.0,7.45,218.87,10.35,229.22,113.41,10.35,123.76\r\n"), std::string::npos);
    ASSERT_EQ(boxes_.Texts().size(), 1);
    EXPECT_TRUE(boxes_.Texts()[0].contains(QStringLiteral("out_curves.csv")));

    // A folder that does not exist: the reason, and nothing claimed written.
    boxes_.Clear();
    const QString missing = path(QStringLiteral("no-folder/out.csv"));
    results.ChooseExportFile = [&missing](QWidget*, const QString&) { return missing; };
    action("actExportResults")->trigger();
    EXPECT_EQ(boxes_.Texts(), QStringList{QStringLiteral("Cannot create file \"") + missing +
                                          QStringLiteral("\": No such file or directory")});
}

TEST_F(ResultsWindowTest, CommandsWaitForARunAndForgetItWithTheProject)
{
    const QString job = copyExample(QStringLiteral("example.dkd"), QStringLiteral("job.dkd"));
    makeForm({job});
    prepareMenu("menuComputation");
    prepareMenu("menuGraphics");
    prepareMenu("menuFile");
    for (const char* name : {"actResults", "tbResults", "actExportResults", "actViewOutput", "tbOutput"})
        EXPECT_FALSE(action(name)->isEnabled()) << name;

    action("actRun")->trigger();
    Settle();
    for (const char* name : {"actResults", "tbResults", "actExportResults", "actViewOutput", "tbOutput"})
        EXPECT_TRUE(action(name)->isEnabled()) << name;
    action("tbResults")->trigger();
    Settle();
    ASSERT_NE(form_->Results().ResultsWindow(), nullptr);

    // Opening the project again finds the run's files beside it.
    openAnswers_.push_back({job, false});
    action("actOpen")->trigger();
    Settle();
    EXPECT_TRUE(action("actResults")->isEnabled());
    ASSERT_NE(form_->Results().ResultsWindow(), nullptr);
    EXPECT_EQ(form_->Results().ResultsWindow()->DiameterBox()->count(), 7);

    // A new project has no run: the window closes, the commands are disabled.
    action("actNew")->trigger();
    Settle();
    EXPECT_EQ(form_->Results().ResultsWindow(), nullptr);
    for (const char* name : {"actResults", "tbResults", "actExportResults", "actViewOutput", "tbOutput"})
        EXPECT_FALSE(action(name)->isEnabled()) << name;
}

// ---- report viewer ------------------------------------------------------------------

TEST_F(ResultsWindowTest, ReportViewerShowsFindsAndReloadsTheRunsFiles)
{
    const QString job = copyExample(QStringLiteral("example.dkd"), QStringLiteral("job.dkd"));
    makeForm({job});
    action("actRun")->trigger();
    Settle();
    action("tbOutput")->trigger();
    Settle();
    TReportViewer* viewer = form_->Results().ReportViewer();
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(activeChild(), viewer);
    EXPECT_EQ(viewer->Text(TReportViewer::ReportTab)->toPlainText().toStdString(),
              readFile(path(QStringLiteral("job.dko")).toStdString()));
    EXPECT_EQ(viewer->Text(TReportViewer::NotesTab)->toPlainText().toStdString(),
              readFile(path(QStringLiteral("job.dkr")).toStdString()));
    EXPECT_TRUE(viewer->Text(TReportViewer::ReportTab)->isReadOnly());

    // Reading the report, Ctrl+F, a word, Enter: the first match is selected;
    // again: the next.
    viewer->Text(TReportViewer::ReportTab)->setFocus();
    QTest::keyClick(viewer->Text(TReportViewer::ReportTab), Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(viewer->focusWidget(), viewer->FindField());
    QTest::keyClicks(viewer->FindField(), QStringLiteral("diameter of stem"));
    QTest::keyClick(viewer->FindField(), Qt::Key_Return);
    QTextCursor first = viewer->Text(TReportViewer::ReportTab)->textCursor();
    EXPECT_EQ(first.selectedText(), QStringLiteral("DIAMETER OF STEM"));
    QTest::keyClick(viewer->FindField(), Qt::Key_Return);
    EXPECT_GT(viewer->Text(TReportViewer::ReportTab)->textCursor().position(), first.position());
    viewer->FindField()->setText(QStringLiteral("no such words"));
    EXPECT_FALSE(viewer->FindNext());
    EXPECT_EQ(viewer->FindStatus()->text(), QStringLiteral("Not found"));

    // A new run with a changed title: the open viewer shows the new report.
    form_->Project().Title = "Second run of the example";
    action("actRun")->trigger();
    Settle();
    EXPECT_TRUE(viewer->Text(TReportViewer::ReportTab)->toPlainText().contains(QStringLiteral("Second run of the example")));

    // Open in External Editor hands the shown file to the editor.
    started_.clear();
    viewer->Tabs()->setCurrentIndex(TReportViewer::NotesTab);
    viewer->OpenInEditorClick();
    ASSERT_EQ(started_.size(), 1u);
    EXPECT_EQ(started_[0].arguments, QStringList{path(QStringLiteral("job.dkr"))});
    // An editor that does not start: the message says where to choose another.
    programStarts_ = false;
    boxes_.Clear();
    viewer->OpenInEditorClick();
    ASSERT_EQ(boxes_.Texts().size(), 1);
    EXPECT_TRUE(boxes_.Texts()[0].startsWith(QStringLiteral("An error occurred in running the Word Processor\n")));
    EXPECT_TRUE(boxes_.Texts()[0].contains(QStringLiteral("Control Options")));
    // The editor is chosen from the viewer too.
    programAnswer_ = QStringLiteral("/opt/editor/bin/edit");
    viewer->findChild<QPushButton*>(QStringLiteral("ChooseEditorButton"))->click();
    EXPECT_EQ(form_->WordProcessor(), programAnswer_);
}

TEST_F(ResultsWindowTest, ReportViewerSavesACopyOfTheShownFile)
{
    const QString job = copyExample(QStringLiteral("sand.dkd"), QStringLiteral("sand.dkd"));
    makeForm({job});
    action("actRun")->trigger();
    Settle();
    form_->Results().ShowReportViewer();
    TReportViewer* viewer = form_->Results().ReportViewer();
    ASSERT_NE(viewer, nullptr);
    const QString copy = path(QStringLiteral("copy of report.txt"));
    viewer->Prompts().ChooseSaveFile = [&copy](QWidget*, const QString&, const QString& filter, const QString&) {
        EXPECT_TRUE(filter.startsWith(QStringLiteral("Report (*.dko)")));
        return copy;
    };
    // Over a file already there (its replacement confirmed in the dialog).
    writeFile(copy.toStdString(), std::string(200000, 'x'));
    viewer->SaveAsClick();
    EXPECT_EQ(readFile(copy.toStdString()), readFile(path(QStringLiteral("sand.dko")).toStdString()));

    // No printer: printing goes to a PDF file.
    const QString pdf = path(QStringLiteral("report.pdf"));
    viewer->Prompts().PrinterInstalled = [] { return false; };
    viewer->Prompts().ChooseSaveFile = [&pdf](QWidget*, const QString&, const QString&, const QString&) { return pdf; };
    viewer->PrintClick();
    EXPECT_EQ(readFile(pdf.toStdString()).substr(0, 5), "%PDF-");
}

}  // namespace
}  // namespace dravik::test
