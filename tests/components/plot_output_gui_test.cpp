// The graph window's dialogs (title, legend names, active curves, page
// setup), printing to PDF and saving images, on the offscreen platform. Every
// dialog is answered through the window's prompts.
#include "plot_form_test_support.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QXmlStreamReader>

#include <map>

#include "tests/test_files.h"

namespace dravik {
namespace {

using namespace plot_test;
namespace fs = std::filesystem;

// ---- dialogs ----------------------------------------------------------------------

TEST(PlotFormDialogs, GraphTitleIsTakenHoweverTheDialogCloses)
{
    TGraphPlot plot;
    fillTwoCurves(plot);
    TPlotForm form(plot);
    showForm(form);
    Answers answers;
    answerWith(form, answers);
    const int bottom = form.Frame().plot.bottom;
    const QPoint legendAt(50, 40);
    form.MoveLegend(legendAt);
    form.Prompts().RunDialog = [](QDialog& d) {
        auto& dialog = dynamic_cast<TfrmGraphCaption&>(d);
        EXPECT_EQ("", dialog.edtCaption()->text().toStdString());
        EXPECT_TRUE(dialog.rbBottom()->isChecked());
        dialog.edtCaption()->setText("Shaft 3 ft");
        return int(QDialog::Rejected);
    };
    form.MenuItem("PlotCaption")->trigger();
    EXPECT_EQ("Shaft 3 ft", plot.Title);
    EXPECT_FALSE(plot.TitleAtTop);
    // A title at the bottom takes fh = 14 pixels from the plot; the legend stays.
    EXPECT_EQ(bottom - 14, form.Frame().plot.bottom);
    EXPECT_EQ(legendAt, form.Legend()->pos());
}

TEST(PlotFormDialogs, EditLegendRenamesCurvesAndRefusesAnEmptyName)
{
    TGraphPlot plot;
    fillTwoCurves(plot);
    plot.GetCurve(0).Name.clear();  // shown as "Curve #1"
    TPlotForm form(plot);
    showForm(form);
    Answers answers;
    answerWith(form, answers);
    form.Prompts().RunDialog = [](QDialog& d) {
        auto& dialog = dynamic_cast<TfrmLineNames&>(d);
        EXPECT_EQ(2, dialog.lbLines()->count());
        EXPECT_EQ("Curve #1", dialog.edLine()->text().toStdString());
        dialog.lbLines()->setCurrentRow(1);
        EXPECT_EQ("B", dialog.edLine()->text().toStdString());
        // The field shows the name in the curve's colour (blue for the second).
        EXPECT_EQ(kBlue, dialog.edLine()->palette().color(QPalette::Text));
        dialog.edLine()->clear();
        QTest::keyClick(dialog.edLine(), Qt::Key_Return);
        EXPECT_EQ("B", dialog.edLine()->text().toStdString());
        EXPECT_EQ("B", dialog.lbLines()->item(1)->text().toStdString());

        dialog.lbLines()->setCurrentRow(0);
        dialog.edLine()->setText("Upper pier");
        QTest::keyClick(dialog.edLine(), Qt::Key_Return);
        EXPECT_EQ("Upper pier", dialog.lbLines()->item(0)->text().toStdString());
        return int(QDialog::Accepted);
    };
    form.MenuItem("mLineName")->trigger();
    EXPECT_EQ(std::vector<std::string>{"The line must have a name!"}, answers.messages);
    EXPECT_EQ("Upper pier", plot.GetCurve(0).Name);
    EXPECT_EQ("B", plot.GetCurve(1).Name);
    EXPECT_EQ("Upper pier *", form.Legend()->EntryText(0).toStdString());
    EXPECT_EQ("Upper pier", form.CurveItems()[0]->text().toStdString());
}

TEST(PlotFormDialogs, CancelledEditLegendChangesNothing)
{
    TGraphPlot plot;
    fillTwoCurves(plot);
    TPlotForm form(plot);
    showForm(form);
    Answers answers;
    answerWith(form, answers);
    form.Prompts().RunDialog = [](QDialog& d) {
        auto& dialog = dynamic_cast<TfrmLineNames&>(d);
        dialog.edLine()->setText("Renamed");
        QTest::keyClick(dialog.edLine(), Qt::Key_Return);
        return int(QDialog::Rejected);
    };
    form.MenuItem("mLineName")->trigger();
    EXPECT_EQ("A", plot.GetCurve(0).Name);
    EXPECT_EQ("A *", form.Legend()->EntryText(0).toStdString());
}

TEST(PlotFormDialogs, DeactivatingAllCurvesLeavesTheAxesOnly)
{
    TGraphPlot plot;
    fillTwoCurves(plot);
    TPlotForm form(plot);
    showForm(form);
    Answers answers;
    answerWith(form, answers);
    // A point of curve A off every grid line: (330, 16.5).
    const plot::PlotMapping m(form.CurrentRange(), form.Frame().plot, true);
    const QPoint onA(m.pixelX(330), m.pixelY(16.5L));
    const auto blackNear = [&form, onA] {
        const QImage image = form.Canvas()->grab().toImage();
        return countColour(image, kBlack, QRect(onA - QPoint(1, 1), QSize(3, 3)));
    };
    ASSERT_GT(blackNear(), 0);

    form.Prompts().RunDialog = [](QDialog& d) {
        auto& dialog = dynamic_cast<TfrmActiveLines&>(d);
        EXPECT_EQ(" yes :    A", dialog.lbLines()->item(0)->text().toStdString());
        dialog.DeactivateAllButton()->click();
        EXPECT_EQ(" no  :    B", dialog.lbLines()->item(1)->text().toStdString());
        return int(QDialog::Accepted);
    };
    form.MenuItem("ActiveGraphs")->trigger();
    EXPECT_FALSE(plot.GetCurve(0).Listed);
    EXPECT_FALSE(plot.GetCurve(1).Listed);
    EXPECT_EQ(0, form.Legend()->Count());
    EXPECT_EQ(3, form.Legend()->height());
    EXPECT_TRUE(form.CurveItems().empty());
    const QImage image = form.Canvas()->grab().toImage();
    EXPECT_EQ(0, countColour(image, kBlue, image.rect()));
    EXPECT_EQ(0, blackNear());
    // The frame of the axes is still there.
    EXPECT_EQ(kBlack, image.pixelColor(form.Frame().plot.left, (form.Frame().plot.top + form.Frame().plot.bottom) / 2));

    // Listing one again brings back its entry and its item.
    form.Prompts().RunDialog = [](QDialog& d) {
        auto& dialog = dynamic_cast<TfrmActiveLines&>(d);
        dialog.lbLines()->item(1)->setSelected(true);
        dialog.ToggleSelectedButton()->click();
        return int(QDialog::Accepted);
    };
    form.MenuItem("ActiveGraphs")->trigger();
    ASSERT_EQ(1, form.Legend()->Count());
    EXPECT_EQ("B *", form.Legend()->EntryText(0).toStdString());
    ASSERT_EQ(1u, form.CurveItems().size());
    EXPECT_EQ("B", form.CurveItems()[0]->text().toStdString());
}

TEST(PlotFormDialogs, PageSetupTakesMarginsAndPaperFromTheDialog)
{
    TGraphPlot plot;
    fillTwoCurves(plot);
    TPlotForm form(plot);
    Answers answers;
    answerWith(form, answers);
    EXPECT_EQ(1000, form.PageSetup().MarginLeft());
    // No printer installed: the page of the PDF file is set up.
    form.Prompts().RunDialog = [](QDialog& d) {
        auto& dialog = dynamic_cast<TPageMarginsDialog&>(d);
        // The dialog starts from the margins kept by the window: 1 inch.
        EXPECT_EQ("1", dialog.deLeft()->text().toStdString());
        dialog.cbPaper()->setCurrentIndex(dialog.cbPaper()->findText("Letter"));
        dialog.cbOrientation()->setCurrentIndex(1);
        dialog.deLeft()->setText("0.5");
        dialog.deTop()->setText("0.75");
        dialog.deRight()->setText("0.25");
        dialog.deBottom()->setText("1.25");
        dialog.OkClick();
        return dialog.result();
    };
    form.MenuItem("PlotPage")->trigger();
    EXPECT_TRUE(answers.messages.empty());
    EXPECT_EQ(500, form.PageSetup().MarginLeft());
    EXPECT_EQ(750, form.PageSetup().MarginTop());
    EXPECT_EQ(250, form.PageSetup().MarginRight());
    EXPECT_EQ(1250, form.PageSetup().MarginBottom());
    // Letter in landscape: 11 × 8.5 in.
    EXPECT_EQ(11000, form.PageSetup().PaperWidth());
    EXPECT_EQ(8500, form.PageSetup().PaperLength());
    ASSERT_TRUE(form.PageSetup().ChosenLayout());
    EXPECT_EQ(QPageLayout::Landscape, form.PageSetup().ChosenLayout()->orientation());

    // Cancelled: nothing changes.
    form.Prompts().RunDialog = [](QDialog& d) {
        dynamic_cast<TPageMarginsDialog&>(d).deLeft()->setText("2");
        return int(QDialog::Rejected);
    };
    form.MenuItem("PlotPage")->trigger();
    EXPECT_EQ(500, form.PageSetup().MarginLeft());

    // Without a printer object the dialog reports and keeps the margins.
    EXPECT_FALSE(form.PageSetup().Execute(nullptr, &form, form.Prompts()));
    EXPECT_EQ(std::vector<std::string>{"Error in TPageSetupDialog.Execute\rError getting Printer\r"
                                       "Error in GetPrinter\rPrinter not Assigned"},
              answers.messages);
    EXPECT_EQ(500, form.PageSetup().MarginLeft());
}

// ---- printing and saving ----------------------------------------------------------

TEST(PlotFormOutput, WithoutAPrinterPrintingWritesAPdfFile)
{
    TGraphPlot plot;
    fillTwoCurves(plot);
    TPlotForm form(plot);
    showForm(form);
    Answers answers;
    answerWith(form, answers);
    const std::string dir = tmpDir("print_pdf");

    // Cancelled: nothing is written.
    form.MenuItem("PlotPrint")->trigger();
    EXPECT_TRUE(fs::is_empty(dir));

    answers.fileName = QString::fromStdString(dir + "/graph.pdf");
    form.MenuItem("PlotPrint")->trigger();
    EXPECT_TRUE(answers.messages.empty());
    QFile pdf(answers.fileName);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_EQ("%PDF", pdf.read(4).toStdString());

    // A file that cannot be written is reported.
    answers.fileName = QString::fromStdString(dir + "/missing/graph.pdf");
    form.MenuItem("PlotPrint")->trigger();
    EXPECT_EQ(std::vector<std::string>{"The graph could not be written to " + dir + "/missing/graph.pdf."},
              answers.messages);
}

TEST(PlotFormOutput, PrintedPageShowsTheCurrentViewWithinTheMargins)
{
    TGraphPlot plot;
    fillTwoCurves(plot);
    TPlotForm form(plot);
    showForm(form);

    // Letter-like page of 850 × 1100 pixels at 100 PPI with no border and the
    // margins of 1 in: client 100 … 750 by 100 … 1000. The window font of 14
    // pixels at 96 PPI is 15 pixels on paper, so the caption band is
    // 2·15 + 100 div 8 + 15 div 8 = 43: plot 143 … 750 by 143 … 1000.
    plot::PrintPage page;
    page.widthPx = 850;
    page.heightPx = 1100;
    page.offsetX = page.offsetY = 0;
    page.ppiX = page.ppiY = 100;
    const PlotPaintState state = form.PrintPaintState(page);
    EXPECT_EQ(100, state.client.left);
    EXPECT_EQ(1000, state.client.bottom);
    EXPECT_EQ(143, state.frame.plot.left);
    EXPECT_EQ(143, state.frame.plot.top);
    EXPECT_EQ(750, state.frame.plot.right);
    EXPECT_EQ(1000, state.frame.plot.bottom);
    EXPECT_EQ(PlotOutputMode::Print, state.mode);

    const auto blueInLeftPart = [&form, &plot, &page] {
        QImage sheet(850, 1100, QImage::Format_RGB32);
        sheet.fill(Qt::white);
        QPainter painter(&sheet);
        PaintGraphPlot(painter, plot, form.PrintPaintState(page));
        painter.end();
        return countColour(sheet, kBlue, QRect(144, 144, 240, 850));
    };
    EXPECT_GT(blueInLeftPart(), 0);  // B from (0, 0) to (500, 100)
    // Zoomed into the top right, where B does not pass: the page shows that.
    const QRect r = plotRect(form);
    drag(form.Canvas(), QPoint(r.right() - r.width() / 25, r.top() + 1), QPoint(r.right() - 1, r.top() + r.height() / 25));
    ASSERT_GT(form.CurrentRange().x.min, 900.0L);
    EXPECT_EQ(0, blueInLeftPart());

    // Margins of 0.1 in (10 pixels) inside a border of 30 pixels: the border
    // is used, so the client starts at the printable area's corner.
    form.PageSetup().SetMarginLeft(100);
    form.PageSetup().SetMarginTop(100);
    form.PageSetup().SetMarginRight(100);
    form.PageSetup().SetMarginBottom(100);
    page.widthPx = 790;
    page.heightPx = 1040;
    page.offsetX = page.offsetY = 30;
    const PlotPaintState bordered = form.PrintPaintState(page);
    EXPECT_EQ(0, bordered.client.left);
    EXPECT_EQ(0, bordered.client.top);
    EXPECT_EQ(790, bordered.client.right);
    EXPECT_EQ(1040, bordered.client.bottom);
}

// Runs the Save Attributes dialog as its OK button would.
int confirmSaveAttributes(QDialog& d)
{
    auto& dialog = dynamic_cast<TdlgFormat&>(d);
    dialog.OkClick();
    return dialog.result();
}

TEST(PlotFormOutput, DefaultBitmapIs432By288WithTheLegendBox)
{
    TGraphPlot plot;
    fillTwoCurves(plot);
    TPlotForm form(plot);
    showForm(form);
    Answers answers;
    answerWith(form, answers);
    form.Prompts().RunDialog = confirmSaveAttributes;
    const std::string dir = tmpDir("default_bitmap");
    answers.fileName = QString::fromStdString(dir + "/graph");  // ".bmp" is added

    // The legend at (client width / 2, client height / 4).
    const int cw = form.Canvas()->width();
    const int ch = form.Canvas()->height();
    form.MoveLegend(QPoint(cw / 2, ch / 4));
    ASSERT_EQ(QPoint(cw / 2, ch / 4), form.Legend()->pos());
    form.MenuItem("PlotSave")->trigger();
    EXPECT_TRUE(answers.messages.empty());

    const QImage image(QString::fromStdString(dir + "/graph.bmp"), "BMP");
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(432, image.width());
    EXPECT_EQ(288, image.height());
    // 6 × 4 in at 72 PPI, laid out for the 96 PPI screen and the 14-pixel
    // font: plot left = top = 2·14 + 96 div 8 + 14 div 8 = 41, right =
    // 432 − 24 − 7 = 401, bottom = 288 − 24 − 7 = 257. The box keeps the
    // legend's place: x0 = 41 + (cw/2) × 360 div cw, y0 = 41 + 216 × (ch/4) div ch.
    const int x0 = 41 + (cw / 2) * 360 / cw;
    const int y0 = 41 + 216 * (ch / 4) / ch;
    // Its border: at least 3·96 div 16 = 18 pixels of black along the top,
    // and down its left side; the entries' colours inside.
    EXPECT_EQ(19, countColour(image, kBlack, QRect(x0, y0, 19, 1)));
    EXPECT_EQ(10, countColour(image, kBlack, QRect(x0, y0, 1, 10)));
    EXPECT_GT(countColour(image, kBlue, QRect(x0 + 1, y0 + 1, 60, 40)), 0);
    EXPECT_EQ(kBlack, image.pixelColor(41, 150));  // the frame of the plot
}

TEST(PlotFormOutput, ZoomedWindowSavesTheZoomedView)
{
    TGraphPlot plot;
    fillTwoCurves(plot);
    TPlotForm form(plot);
    showForm(form);
    Answers answers;
    answerWith(form, answers);
    form.Prompts().RunDialog = [](QDialog& d) {
        auto& dialog = dynamic_cast<TdlgFormat&>(d);
        dialog.SetColours(TImageColours::TrueColour24Bit);
        dialog.OkClick();
        return dialog.result();
    };
    const std::string dir = tmpDir("zoomed_bitmap");
    // In the saved 432 × 288 image the plot spans 41 … 401 by 41 … 257; the
    // left 40 % of it, away from the legend box at the bottom right.
    const QRect leftPart(42, 42, 140, 214);

    answers.fileName = QString::fromStdString(dir + "/full.png");
    form.MenuItem("PlotSave")->trigger();
    const QImage full(answers.fileName, "PNG");
    ASSERT_FALSE(full.isNull());
    EXPECT_GT(countColour(full, kBlue, leftPart), 0);  // B from (0, 0) to (500, 100)

    // Zoomed into the top right, where B does not pass (x ≥ 900, y ≤ 10).
    const QRect r = plotRect(form);
    drag(form.Canvas(), QPoint(r.right() - r.width() / 25, r.top() + 1), QPoint(r.right() - 1, r.top() + r.height() / 25));
    ASSERT_GT(form.CurrentRange().x.min, 900.0L);
    ASSERT_LT(form.CurrentRange().y.max, 10.5L);
    answers.fileName = QString::fromStdString(dir + "/zoomed.png");
    form.MenuItem("PlotSave")->trigger();
    const QImage zoomed(answers.fileName, "PNG");
    ASSERT_FALSE(zoomed.isNull());
    EXPECT_EQ(QSize(432, 288), zoomed.size());
    EXPECT_EQ(0, countColour(zoomed, kBlue, leftPart));
    EXPECT_TRUE(answers.messages.empty());
}

TEST(PlotFormOutput, SaveAttributesSizesAndRefusesWhatCannotBeHeld)
{
    struct Case {
        const char* what;
        const char* height;
        const char* width;
        const char* ppi;
        int result;
        QSize size;
    };
    const Case cases[] = {
        // nearest(72 × 4) by nearest(72 × 6).
        {"defaults", "4", "6", "72", QDialog::Accepted, QSize(432, 288)},
        // 2.5 in at 150 PPI: 375; 3.333 in: 499.95 → 500.
        {"other size", "2.5", "3.333", "150", QDialog::Accepted, QSize(500, 375)},
        // 100 × 100 in at 2400 PPI is far beyond 200 million pixels.
        {"too large", "100", "100", "2400", kDialogAbort, QSize(0, 0)},
    };
    for (const Case& c : cases) {
        QImage bitmap;
        TdlgFormat dialog(&bitmap);
        EXPECT_EQ(TImageColours::Colours16, dialog.Colours());
        dialog.deHeight()->setText(c.height);
        dialog.deWidth()->setText(c.width);
        dialog.dePPI()->setText(c.ppi);
        dialog.OkClick();
        EXPECT_EQ(c.result, dialog.result()) << c.what;
        EXPECT_EQ(c.size, bitmap.size()) << c.what;
    }

    // The window tells the user and writes nothing.
    TGraphPlot plot;
    fillTwoCurves(plot);
    TPlotForm form(plot);
    Answers answers;
    answerWith(form, answers);
    const std::string dir = tmpDir("too_large");
    answers.fileName = QString::fromStdString(dir + "/graph.bmp");
    form.Prompts().RunDialog = [](QDialog&) { return kDialogAbort; };
    form.MenuItem("PlotSave")->trigger();
    EXPECT_EQ(std::vector<std::string>{"There is not enough memory to complete this task."}, answers.messages);
    EXPECT_TRUE(fs::is_empty(dir));
}

TEST(PlotFormOutput, EveryColourChoiceWritesAReadableImage)
{
    TGraphPlot plot;
    fillTwoCurves(plot);
    TPlotForm form(plot);
    showForm(form);
    const std::string dir = tmpDir("colours");
    struct Case {
        const char* name;
        TImageColours colours;
        bool keepsBlue;  // blue survives the reduction exactly
    };
    const Case cases[] = {
        {"mono", TImageColours::BlackAndWhite, false},
        {"c16", TImageColours::Colours16, true},
        {"c256", TImageColours::Colours256, true},
        {"hi16", TImageColours::HighColour16Bit, true},
        {"true24", TImageColours::TrueColour24Bit, true},
    };
    for (const Case& c : cases) {
        for (const char* suffix : {".bmp", ".png"}) {
            const std::string name = c.name + std::string(suffix);
            const QString path = QString::fromStdString(dir + "/" + name);
            QImage bitmap(432, 288, QImage::Format_RGB32);
            EXPECT_EQ("", form.SaveBitmap(bitmap, 72, c.colours, path)) << name;
            const QImage image(path);
            ASSERT_FALSE(image.isNull()) << name;
            EXPECT_EQ(QSize(432, 288), image.size()) << name;
            EXPECT_EQ(c.keepsBlue, countColour(image, kBlue, image.rect()) > 0) << name;
            EXPECT_GT(countColour(image, kBlack, image.rect()), 0) << name;
        }
    }
    // A file that cannot be written is reported, not passed over.
    QImage bitmap(432, 288, QImage::Format_RGB32);
    const std::string missing = dir + "/no/such/graph.bmp";
    EXPECT_EQ("The image could not be written to " + missing + ".",
              form.SaveBitmap(bitmap, 72, TImageColours::Colours16, QString::fromStdString(missing)));
}

TEST(PlotFormOutput, TheChosenTypeDecidesTheFormatOfANameWithoutExtension)
{
    TGraphPlot plot;
    fillTwoCurves(plot);
    TPlotForm form(plot);
    showForm(form);
    Answers answers;
    answerWith(form, answers);
    form.Prompts().RunDialog = confirmSaveAttributes;
    const std::string dir = tmpDir("chosen_type");
    struct Case {
        const char* typed;
        int type;  // 0 bitmap, 1 PNG, 2 SVG: the order of the dialog's list
        const char* written;
        const char* signature;
    };
    const Case cases[] = {
        {"as png", 1, "as png.png", "\x89PNG"},
        {"as svg", 2, "as svg.svg", "<?xml"},
        {"as bmp", 0, "as bmp.bmp", "BM"},
        // A name with its own extension keeps it, whatever the type.
        {"own.bmp", 1, "own.bmp", "BM"},
    };
    for (const Case& c : cases) {
        answers.fileName = QString::fromStdString(dir + "/" + c.typed);
        answers.fileType = c.type;
        form.MenuItem("PlotSave")->trigger();
        const std::string bytes = test::readFile(dir + "/" + c.written);
        EXPECT_EQ(c.signature, bytes.substr(0, std::string(c.signature).size())) << c.typed;
    }
    EXPECT_FALSE(fs::exists(dir + "/as png"));
    EXPECT_TRUE(answers.messages.empty());
}

TEST(PlotFormOutput, SvgIsXmlWithTheCurvesAsPolylines)
{
    TGraphPlot plot;
    fillTwoCurves(plot);
    plot.Markers = 0;
    TPlotForm form(plot);
    showForm(form);
    const std::string dir = tmpDir("svg");
    QImage size(432, 288, QImage::Format_RGB32);
    const std::string path = dir + "/graph.svg";
    ASSERT_EQ("", form.SaveImage(size, 72, TImageColours::TrueColour24Bit, {path, GraphFileFormat::Svg}));

    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    QString root;
    // Curve A in black, B in blue: each a polyline of its five points, its
    // colour the stroke of the group it is in.
    std::map<QString, int> polylinePoints;
    std::vector<QString> groupStrokes{QString()};
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1String("g"))
            groupStrokes.pop_back();
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (root.isEmpty())
            root = xml.name().toString();
        if (xml.name() == QLatin1String("g")) {
            const QString stroke = xml.attributes().value(QLatin1String("stroke")).toString();
            groupStrokes.push_back(stroke.isEmpty() ? groupStrokes.back() : stroke);
        }
        if (xml.name() == QLatin1String("polyline")) {
            QString stroke = xml.attributes().value(QLatin1String("stroke")).toString();
            if (stroke.isEmpty())
                stroke = groupStrokes.back();
            const int points = static_cast<int>(
                xml.attributes().value(QLatin1String("points")).toString().split(QLatin1Char(' '), Qt::SkipEmptyParts).size());
            polylinePoints[stroke] = std::max(polylinePoints[stroke], points);
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(QStringLiteral("svg"), root);
    EXPECT_EQ(5, polylinePoints[QStringLiteral("#000000")]);
    EXPECT_EQ(5, polylinePoints[QStringLiteral("#0000ff")]);
}

// Seven curves along the left edge (an eighth, not drawn, stretches the X
// range to 1000), so that the right part of an image holds only the legend
// box: each of the seven entries' colours must be found there, at 72 and at
// 300 pixels per inch, with the on-screen legend at its default place.
TEST(PlotFormOutput, SavedImagesHoldEveryLegendEntry)
{
    TGraphPlot plot;
    plot.XUnits = "F2";
    plot.YUnits = "L2";
    plot.Markers = 0;
    for (int k = 0; k < 7; ++k)
        addCurve(plot, "Dia=" + std::to_string(3 + k) + " ft", {{0, 0}, {5 + k, 100}});
    addCurve(plot, "range", {{0, 0}, {1000, 0}});
    plot.GetCurve(7).Active = false;
    TPlotForm form(plot);
    showForm(form);
    const QColor entryColours[] = {{0, 0, 255}, {255, 0, 0}, {0, 128, 0}, {128, 0, 128}, {128, 0, 0}, {0, 0, 128}};
    for (int ppi : {72, 300}) {
        QImage image(6 * ppi, 4 * ppi, QImage::Format_RGB32);
        form.PaintBitmap(image, ppi);
        const QRect right(image.width() / 3, 0, image.width() - image.width() / 3, image.height());
        for (const QColor& colour : entryColours)
            EXPECT_GT(countColour(image, colour, right), 0) << ppi << " PPI, " << colour.name().toStdString();
    }
}

}  // namespace
}  // namespace dravik
