/*
 * Shows the shaft and its soil layers as an elevation inside an MDI child window, and prints the
 * same profile. TDlgSideView fetches the project through a callback when it is activated, turns it
 * into ElevationGeometry, and fits a view rectangle to the canvas. TSideViewCanvas forwards its
 * paint, resize and mouse events back to the view, which draws layer lines, labels and shapes
 * through an ElevationMapping. Printing goes to a printer or, when none is installed, to a PDF
 * file, using the page painter with the label font scaled to the printer's resolution.
 */
#include "shell/side_view.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPageLayout>
#include <QPainter>
#include <QPolygon>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <stdexcept>

#include "shell/program_data.h"
#include "shell/side_view_painter.h"
#include "shell/soil_tables.h"

namespace dravik {

namespace {

// Ground hatch on the screen: twenty strokes from (100 + 20 j, ground) to
// (115 + 20 j, ground + 5) pixels, j = 1 … 20.
constexpr int kScreenHatchCount = 20;
// With these values the first stroke runs from (120, ground) to (135, ground + 5) and the last
// from (500, ground) to (515, ground + 5).
constexpr int kScreenHatchStart = 100;
constexpr int kScreenHatchSpacing = 20;
constexpr int kScreenHatchRun = 15;
constexpr int kScreenHatchDrop = 5;
// Labels start this far from the left edge of the view.
constexpr int kScreenLabelLeft = 2;

// Used to convert font sizes between points and pixels.
constexpr int kPointsPerInch = 72;

QString qs(const std::string& text)
{
    // The byte count is passed explicitly, so the whole UTF-8 string is converted.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

// ---- drawing area ---------------------------------------------------------------------

TSideViewCanvas::TSideViewCanvas(TDlgSideView& view, QWidget* parent) : QWidget(parent), view_(view)
{
    setObjectName(QStringLiteral("SideViewCanvas"));
    // PaintCanvas fills the whole area before drawing, so Qt can skip erasing the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Tracking reports moves even with no button held, so the depth caption follows the pointer.
    setMouseTracking(true);
}

void TSideViewCanvas::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    view_.PaintCanvas(painter);
}

void TSideViewCanvas::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The base class handles the event first. The view then refits its rectangle to the new canvas
    // size.
    view_.FormResize();
}

void TSideViewCanvas::mouseMoveEvent(QMouseEvent* event)
{
    view_.CanvasMouseMove(event->position().toPoint());
}

// ---- view -----------------------------------------------------------------------------

TDlgSideView::TDlgSideView(ProjectSource project, QWidget* parent) : QWidget(parent), project_(std::move(project))
{
    setObjectName(QStringLiteral("DlgSideView"));
    setWindowTitle(QStringLiteral("Elevation View"));
    // Messages, the printer check and the save-file dialog all go through prompts_.
    prompts_ = DefaultWindowPrompts();

    label_ = new QLabel(QStringLiteral("Pile Geometry"), this);
    QFont labelFont = label_->font();
    labelFont.setBold(true);
    label_->setFont(labelFont);
    print_ = new QPushButton(QStringLiteral("Print"), this);
    print_->setObjectName(QStringLiteral("btnPrint"));
    connect(print_, &QPushButton::clicked, this, [this] { PrintClick(); });
    canvas_ = new TSideViewCanvas(*this, this);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(6, 4, 6, 4);
    bar->addWidget(label_);
    bar->addStretch();
    bar->addWidget(print_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(bar);
    // The stretch factor of 1 gives the canvas all the height below the button bar.
    layout->addWidget(canvas_, 1);
    resize(420, 560);
}

TDlgSideView::~TDlgSideView()
{
    // onClosed is optional. Calling it from the destructor tells its owner that the view is being
    // freed.
    if (onClosed)
        onClosed();
}

QWidget* TDlgSideView::frameWindow()
{
    // Inside an MDI area the subwindow is the frame that must close. A standalone view closes
    // itself.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        return sub;
    return this;
}

void TDlgSideView::closeView()
{
    frameWindow()->close();
}

void TDlgSideView::FormActivate()
{
    // With no source or no project, nothing changes and any earlier drawing stays.
    const TProgramData* project = project_ ? project_() : nullptr;
    if (project == nullptr)
        return;
    try {
        // With an empty soil table, the previous geometry_ is kept and only refitted.
        if (project->Tables().D().RowCount() == 0) {
            FormResize();
            return;
        }
        // geometry_ is replaced only if BuildElevation returns normally. An out_of_range from
        // reading the table shows the fixed sections message. An invalid_argument, such as
        // mismatched layer counts, shows its own text. Either error closes the window.
        geometry_ = BuildElevation(ElevationInputOf(*project));
    } catch (const std::out_of_range&) {
        prompts_.ShowMessage(this, kNoPileSections);
        closeView();
        return;
    } catch (const std::invalid_argument& e) {
        prompts_.ShowMessage(this, e.what());
        closeView();
        return;
    }
    FormResize();
}

void TDlgSideView::FormResize()
{
    // A degenerate view (no width or no height to show, or no room to show it
    // in) draws nothing and reads no depths; the next rebuild or resize that
    // gives a sound view brings the drawing back.
    const std::optional<ElevationView> bounds = ElevationBounds(geometry_);
    // Either step can yield nothing, which leaves view_ empty and the canvas blank until a later
    // rebuild or resize succeeds.
    view_ = bounds ? FitElevationView(*bounds, canvas_->width(), canvas_->height()) : std::nullopt;
    canvas_->update();
}

void TDlgSideView::PaintCanvas(QPainter& painter) const
{
    // Colours come from the palette, so the canvas follows the current colour scheme.
    const QColor background = palette().color(QPalette::Base);
    const QColor ink = palette().color(QPalette::Text);
    const int w = canvas_->width();
    const int h = canvas_->height();
    painter.fillRect(0, 0, w, h, background);
    // With no fitted view, only the background is painted.
    if (!view_)
        return;
    const ElevationMapping m(*view_, w, h);
    painter.setPen(QPen(ink, 1));
    painter.setFont(font());
    const int lineHeight = painter.fontMetrics().height();
    const int ascent = painter.fontMetrics().ascent();
    // Drawing y starts at the top of the stick-up, so every layer depth is shifted down by
    // stickUp.
    const long double offset = geometry_.stickUp;
    for (std::size_t i = 0; i < geometry_.layers.size(); ++i) {
        const ElevationLayer& layer = geometry_.layers[i];
        const int top = m.pixelY(layer.topDepth + offset);
        // The first layer's top is the ground surface. Only that line gets the hatch.
        if (i == 0) {
            painter.drawLine(0, top, w, top);
            for (int j = 1; j <= kScreenHatchCount; ++j) {
                const int x = kScreenHatchStart + kScreenHatchSpacing * j;
                painter.drawLine(x, top, x + kScreenHatchRun, top + kScreenHatchDrop);
            }
        }
        const int bottom = m.pixelY(layer.bottomDepth + offset);
        painter.drawLine(0, bottom, w, bottom);
        const std::string label = ScreenLayerLabel(layer);
        // A layer whose code has no screen name keeps its boundary line but gets no text.
        if (label.empty())
            continue;
        const int textTop =
            ScreenLabelPlacement(layer.soilTypeCode) == LabelPlacement::OneLineBelowTop ? top + lineHeight : top;
        // drawText takes a baseline position, so the ascent is added to the text's top.
        painter.drawText(kScreenLabelLeft, textTop + ascent, qs(label));
    }
    // The ink-coloured brush fills the shaft and bell shapes solid.
    painter.setBrush(ink);
    for (const ElevationShape& shape : geometry_.shapes)
        painter.drawPolygon(ElevationShapePolygon(shape, m));
}

void TDlgSideView::CanvasMouseMove(QPoint pos)
{
    if (!view_)
        return;
    const ElevationMapping m(*view_, canvas_->width(), canvas_->height());
    // Maps the pointer's pixel y back to drawing units and shows that value in the window title.
    setWindowTitle(qs(DepthCaption(m.drawingY(pos.y()))));
}

// ---- printing -------------------------------------------------------------------------

std::string TDlgSideView::PrintOn(QPrinter& printer) const
{
    printer.setDocName(QStringLiteral("Soil-Pile Profile"));
    printer.setPageOrientation(QPageLayout::Landscape);
    QPainter painter;
    // If the painter cannot begin on the printer, nothing is painted and the message is returned.
    if (!painter.begin(&printer))
        return "The profile could not be printed.";
    PaintPage(painter, printer.width(), printer.height(), printer.logicalDpiY());
    if (!painter.end())
        return "The profile could not be printed.";
    return {};
}

void TDlgSideView::PaintPage(QPainter& painter, int widthPx, int heightPx, int ppi) const
{
    // The label's font at its size on paper.
    QFont font = label_->font();
    // Uses the point size if the font has one. Otherwise it converts the pixel size at the
    // screen's dpi, so 16 pixels at 96 dpi becomes 12 points.
    const double points = font.pointSizeF() > 0 ? font.pointSizeF()
                                                : font.pixelSize() * double(kPointsPerInch) / logicalDpiY();
    // Converts to printer pixels. At 1200 dpi, 12 points becomes 200 pixels. A tiny result is
    // clamped to at least 1 pixel.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(points * ppi / kPointsPerInch))));
    PaintElevationPage(painter, geometry_, widthPx, heightPx, ppi, font);
}

std::string TDlgSideView::PrintToPdf(const QString& path) const
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    const std::string error = PrintOn(printer);
    // A missing output file after a reported success also counts as a failure.
    if (!error.empty() || !QFileInfo::exists(path))
        return "The profile could not be written to " + path.toStdString() + ".";
    return {};
}

void TDlgSideView::PrintClick()
{
    std::string error;
    // Without an installed printer, a PDF file takes the printer's place.
    if (!prompts_.PrinterInstalled()) {
        // No printer: the profile can still be put on paper through a PDF file.
        const QString path = prompts_.ChooseSaveFile(this, QStringLiteral("Print to PDF File"),
                                                     QStringLiteral("PDF (*.pdf)"), QStringLiteral("pdf"));
        // Cancelling the save dialog ends the command without a message.
        if (path.isEmpty())
            return;
        error = PrintToPdf(path);
    } else {
        QPrinter printer(QPrinter::HighResolution);
        // Uses a high-resolution printer with its default settings. No print dialog is shown here.
        error = PrintOn(printer);
    }
    if (!error.empty())
        prompts_.ShowMessage(this, error);
}

QMdiSubWindow* AddSideView(QMdiArea* area, TDlgSideView* view)
{
    // The view is passed both as the window's widget and as its TMdiChild.
    return AddMdiChild(area, view, view);
}

}  // namespace dravik
