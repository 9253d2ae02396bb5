// The commands of a graph window that leave the screen: printing (into a
// PDF file when no printer is installed), page setup and saving the graph as
// an image. Each paints the graph with the window's ranges and legend on
// another canvas with a layout of its own; the window's layout is untouched.
#include "components/plot_form.h"

#include "components/plot_export_painter.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>
#include <cmath>

namespace dravik {

namespace {

// A saved image of 72 pixels per inch is drawn exactly as the window's screen
// layout; other resolutions scale every length with it.
constexpr double kReferenceImagePpi = 72.0;
constexpr double kMetresPerInch = 0.0254;
constexpr double kThousandthsPerInch = 1000.0;

QString qs(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

int scaledLength(double length, double scale)
{
    return static_cast<int>(std::lround(length * scale));
}

}  // namespace

// ---- printing -------------------------------------------------------------------------

std::string TPlotForm::PrintOn(QPrinter& printer)
{
    // Without a graph nothing is painted, and the message is returned for the caller to show.
    if (plot_ == nullptr)
        return "The graph is no longer available.";
    // The caption becomes the document name, which a print queue or PDF writer can show.
    printer.setDocName(qs(plot_->Caption));
    // The page is addressed as the whole sheet; the margins are the page
    // setup's, never smaller than the printer's unprintable border.
    QPageLayout layout = printer.pageLayout();
    // In full-page mode, paint coordinates start at the sheet's corner, so the unprintable border
    // has to be added by hand below.
    layout.setMode(QPageLayout::FullPageMode);
    // The units are set before the minimum margins are read, so the border arrives in inches,
    // which scaledLength then multiplies by dots per inch.
    layout.setUnits(QPageLayout::Inch);
    const QMarginsF border = layout.minimumMargins();
    // The layout's own margins are zeroed so the printer adds nothing; the page setup's margins
    // are applied later by PrintPaintState in thousandths of an inch.
    layout.setMargins(QMarginsF(0, 0, 0, 0));
    printer.setPageLayout(layout);
    printer.setFullPage(true);

    QPainter painter;
    // begin fails when the device cannot be opened, for example a PDF path that cannot be created.
    if (!painter.begin(&printer))
        return "The graph could not be printed.";
    // Logical dots per inch give the device pixel size; with HighResolution they are the printer's
    // own resolution.
    const int ppiX = printer.logicalDpiX();
    const int ppiY = printer.logicalDpiY();
    const QRect paper = printer.paperRect(QPrinter::DevicePixel).toRect();
    plot::PrintPage page;
    // A border of 0.25 in at 600 dpi gives an offset of lround(0.25 × 600) = 150 device pixels.
    page.offsetX = scaledLength(border.left(), ppiX);
    page.offsetY = scaledLength(border.top(), ppiY);
    // The left and top offsets are subtracted twice, so the right and bottom borders are taken as
    // equal to them: a sheet 5100 px wide with 150 px offsets leaves 4800 px.
    page.widthPx = paper.width() - 2 * page.offsetX;
    page.heightPx = paper.height() - 2 * page.offsetY;
    page.ppiX = ppiX;
    page.ppiY = ppiY;
    // Printer coordinates start at the printable area, inside the border.
    painter.translate(page.offsetX, page.offsetY);
    const PlotPaintState state = PrintPaintState(page);
    PaintGraphPlot(painter, *plot_, state);
    // end reports a failure to finish the output, such as a PDF that could not be written out.
    if (!painter.end())
        return "The graph could not be printed.";
    // An empty string means success to every caller in this file.
    return {};
}

// The page is taken by value, so its margin fields can be filled in without changing the caller's
// copy.
PlotPaintState TPlotForm::PrintPaintState(plot::PrintPage page) const
{
    const QMarginsF margins = pageSetup_.MarginsInches();
    // Page-setup margins go into the page in thousandths of an inch: 0.75 in becomes lround(0.75 ×
    // 1000) = 750.
    page.marginLeft = scaledLength(margins.left(), kThousandthsPerInch);
    page.marginTop = scaledLength(margins.top(), kThousandthsPerInch);
    page.marginRight = scaledLength(margins.right(), kThousandthsPerInch);
    page.marginBottom = scaledLength(margins.bottom(), kThousandthsPerInch);

    PlotPaintState state;
    state.client = plot::printClient(page);
    state.ppiX = page.ppiX;
    state.ppiY = page.ppiY;
    // The window font keeps its size on paper.
    state.canvasFontHeightPx = scaledLength(kPlotWindowFontPx, static_cast<double>(page.ppiY) / screenPpiY());
    // Without a graph, only client, resolution and font are filled in; frame, range and legend
    // keep their defaults.
    if (plot_ == nullptr)
        return state;
    plot::LayoutInput in;
    in.client = state.client;
    in.ppiX = page.ppiX;
    in.ppiY = page.ppiY;
    in.fontHeightPx = plot::scaledFontHeight(state.canvasFontHeightPx, plot_->SizeFont);
    in.xOnTop = plot_->XOnTop;
    in.hasTitle = !plot_->Title.empty();
    in.titleAtTop = plot_->TitleAtTop;
    in.showLayers = plot_->ShowLayers;
    state.frame = plot::printLayout(in);
    // The current ranges are copied, so paper shows the same view as the window does at that
    // moment.
    state.range = current_;
    state.mode = PlotOutputMode::Print;
    state.legend = entries_;
    // The legend widget's window position and the canvas size go along so the legend box can be
    // placed on paper where it sits on screen.
    state.screenLegend = {legend_->x(), legend_->y()};
    // The sizes are at least 1 even when the canvas has shrunk to nothing.
    state.windowWidth = std::max(1, canvas_->width());
    state.windowHeight = std::max(1, canvas_->height());
    return state;
}

std::string TPlotForm::PrintToPdf(const QString& path)
{
    // The page setup's chosen layout is applied only when there is one; otherwise the printer's
    // default page is used.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    if (const auto chosen = pageSetup_.ChosenLayout())
        printer.setPageLayout(*chosen);
    std::string error = PrintOn(printer);
    // Success also needs the file to exist afterwards; any failure is reported with the path, not
    // with PrintOn's own message.
    if (!error.empty() || !QFileInfo::exists(path))
        return "The graph could not be written to " + path.toStdString() + ".";
    return {};
}

void TPlotForm::PlotPrintClick()
{
    if (plot_ == nullptr)
        return;
    std::string error;
    if (!prompts_.PrinterInstalled()) {
        // No printer: the graph can still be put on paper through a PDF file.
        const QString path = prompts_.ChooseSaveFile(this, QStringLiteral("Print to PDF File"),
                                                     QStringLiteral("PDF (*.pdf)"), QStringLiteral("pdf"));
        // An empty path means the file dialog was cancelled, and nothing is printed.
        if (path.isEmpty())
            return;
        error = PrintToPdf(path);
    } else {
        QPrinter printer(QPrinter::HighResolution);
        if (const auto chosen = pageSetup_.ChosenLayout())
            printer.setPageLayout(*chosen);
        QPrintDialog dialog(&printer, this);
        // Anything but acceptance, including cancelling, leaves without printing and without
        // repainting.
        if (prompts_.RunDialog(dialog) != QDialog::Accepted)
            return;
        error = PrintOn(printer);
    }
    if (!error.empty())
        prompts_.ShowMessage(this, error);
    // The window is repainted after printing has run, whether it succeeded or not.
    canvas_->update();
}

void TPlotForm::PlotPageClick()
{
    // This printer lives only for the dialog; the print commands build their own and apply
    // pageSetup_.ChosenLayout() to it.
    QPrinter printer(QPrinter::HighResolution);
    // Without an installed printer, PDF output lets the page setup run anyway.
    if (!prompts_.PrinterInstalled())
        printer.setOutputFormat(QPrinter::PdfFormat);
    pageSetup_.Execute(&printer, this, prompts_);
}

// ---- saving ---------------------------------------------------------------------------

PlotPaintState TPlotForm::imagePaintState(QSize sizePx, int ppi) const
{
    // Lengths follow the image's ppi relative to 72: at 300 ppi the scale is 300 / 72 ≈ 4.17, so a
    // 96 ppi screen resolution becomes lround(96 × 4.17) = 400.
    const double scale = ppi / kReferenceImagePpi;
    PlotPaintState state;
    // The client is the whole image, from its top-left corner.
    state.client = {0, 0, sizePx.width(), sizePx.height()};
    state.ppiX = scaledLength(screenPpiX(), scale);
    state.ppiY = scaledLength(screenPpiY(), scale);
    state.canvasFontHeightPx = scaledLength(kPlotWindowFontPx, scale);
    if (plot_ == nullptr)
        return state;
    plot::LayoutInput in;
    in.client = state.client;
    in.ppiX = state.ppiX;
    in.ppiY = state.ppiY;
    in.fontHeightPx = plot::scaledFontHeight(state.canvasFontHeightPx, plot_->SizeFont);
    in.xOnTop = plot_->XOnTop;
    in.hasTitle = !plot_->Title.empty();
    in.titleAtTop = plot_->TitleAtTop;
    in.showLayers = plot_->ShowLayers;
    // Layer names are measured with the unscaled canvas font, the same font paintLayerColumn draws
    // them in.
    in.layerLabelWidthPx = LayerLabelWidthPx(*plot_, state.canvasFontHeightPx);
    state.frame = plot::bitmapLayout(in);
    state.range = current_;
    state.mode = PlotOutputMode::Bitmap;
    state.legend = entries_;
    state.screenLegend = {legend_->x(), legend_->y()};
    state.windowWidth = std::max(1, canvas_->width());
    state.windowHeight = std::max(1, canvas_->height());
    return state;
}

void TPlotForm::PaintBitmap(QImage& bitmap, int ppi) const
{
    // Without a graph, the image is left as it was, not even filled white.
    if (plot_ == nullptr)
        return;
    const PlotPaintState state = imagePaintState(bitmap.size(), ppi);
    // The ppi is also stored in the image as dots per metre: 300 ppi gives lround(300 / 0.0254) =
    // 11811.
    const int dotsPerMetre = static_cast<int>(std::lround(ppi / kMetresPerInch));
    bitmap.setDotsPerMeterX(dotsPerMetre);
    bitmap.setDotsPerMeterY(dotsPerMetre);
    // The white fill comes first because the painter draws only the graph's own shapes over it.
    bitmap.fill(Qt::white);
    // The painter is destroyed at the end of the function, which finishes the painting before the
    // caller reads the image.
    QPainter painter(&bitmap);
    PaintGraphPlot(painter, *plot_, state);
}

std::string TPlotForm::SaveBitmap(QImage& bitmap, int ppi, TImageColours colours, const QString& path) const
{
    // Only a png suffix, in any case, selects PNG; every other suffix, svg included, is saved as
    // BMP: "graph.PNG" gives PNG, "graph.svg" gives BMP.
    const bool png = QFileInfo(path).suffix().compare(QStringLiteral("png"), Qt::CaseInsensitive) == 0;
    return SaveImage(bitmap, ppi, colours, {path.toStdString(), png ? GraphFileFormat::Png : GraphFileFormat::Bmp});
}

std::string TPlotForm::SaveImage(QImage& bitmap, int ppi, TImageColours colours, const GraphFileTarget& target) const
{
    const QString path = QString::fromStdString(target.path);
    // Raster formats paint into the caller's image, so the caller's bitmap holds the drawn graph
    // afterwards.
    if (target.format != GraphFileFormat::Svg) {
        PaintBitmap(bitmap, ppi);
        const QImage out = ImageInColours(bitmap, colours);
        const char* format = target.format == GraphFileFormat::Png ? "PNG" : "BMP";
        // ReplaceWithImage reports failure with a non-empty string, which is turned into a message
        // naming the target path.
        if (!ReplaceWithImage(out, target.path, format, TLinkAtTarget::ReplaceLinkedFile).empty())
            return "The image could not be written to " + target.path + ".";
        return {};
    }
    if (plot_ == nullptr)
        return "The graph is no longer available.";
    // For SVG, the bitmap supplies only its size; it is not painted into. An empty result counts
    // as a failure.
    const QByteArray svg = RenderGraphSvg(*plot_, imagePaintState(bitmap.size(), ppi), bitmap.size(), ppi);
    if (svg.isEmpty() || !ReplaceWithBytes(svg, target.path, TLinkAtTarget::ReplaceLinkedFile).empty())
        return "The image could not be written to " + target.path + ".";
    return {};
}

void TPlotForm::PlotSaveClick()
{
    if (plot_ == nullptr)
        return;
    // The types offered, in the order of the dialog's list; the first is the default.
    static constexpr GraphFileFormat kTypes[] = {GraphFileFormat::Bmp, GraphFileFormat::Png, GraphFileFormat::Svg};
    const QStringList filters{QStringLiteral("Bitmap (*.bmp)"), QStringLiteral("PNG image (*.png)"),
                              QStringLiteral("SVG image (*.svg)")};
    // The returned type is the position in the filter list, so it indexes kTypes directly.
    const TSaveFileChoice choice = prompts_.ChooseSaveFileOfType(this, QStringLiteral("Save To Disk"), filters, 0);
    if (choice.path.isEmpty())
        return;
    // The index is clamped into the list: −1 picks Bmp and 5 picks Svg.
    const GraphFileFormat chosen = kTypes[std::clamp(choice.type, 0, static_cast<int>(std::size(kTypes)) - 1)];
    const GraphFileTarget target = GraphFileTargetFor(choice.path.toStdString(), chosen);
    QImage bitmap;
    std::string error;
    {
        // The dialog receives the image to fill in; the block ends the dialog's life before any
        // error message is shown.
        TdlgFormat dialog(&bitmap, this);
        const int result = prompts_.RunDialog(dialog);
        // kDialogAbort is the dialog's signal for running out of memory, and gets its own message.
        if (result == kDialogAbort) {
            prompts_.ShowMessage(this, kNotEnoughMemory);
            return;
        }
        // plot_ is checked again after the modal dialog returns, because SaveImage reads it once
        // more.
        if (result != QDialog::Accepted || plot_ == nullptr || bitmap.isNull())
            return;
        error = SaveImage(bitmap, dialog.Ppi(), dialog.Colours(), target);
    }
    if (!error.empty())
        prompts_.ShowMessage(this, error);
}

}  // namespace dravik
