// The commands of a graph window that hand its data and its picture to other
// programs: Copy Data (the plotted points, tab-separated), Export Data as
// CSV, Copy Image, and the right-click menu that offers them with Save To
// Disk and Print.
#include "components/plot_form.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>

#include "components/plot_data_table.h"
#include "components/replace_file.h"
#include "units/number_format.h"

namespace dravik {

namespace {

QString qs(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// An image copied from the window has the window's own scale.
constexpr int kWindowImagePpi = 72;

}  // namespace

void TPlotForm::createDataItems()
{
    const auto item = [this](const char* text, const char* name, auto handler) {
        QAction* action = plotMenu_->addAction(QString::fromLatin1(text));
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    QAction* copyData = item("&Copy Data", "PlotCopyData", [this] { CopyDataClick(); });
    QAction* exportData = item("E&xport Data as CSV...", "PlotExportData", [this] { ExportDataClick(); });
    QAction* copyImage = item("Copy &Image", "PlotCopyImage", [this] { CopyImageClick(); });

    contextMenu_ = new QMenu(this);
    contextMenu_->setObjectName(QStringLiteral("PlotContextMenu"));
    for (QAction* action : {copyData, exportData, copyImage})
        contextMenu_->addAction(action);
    contextMenu_->addSeparator();
    contextMenu_->addAction(MenuItem(QStringLiteral("PlotSave")));
    contextMenu_->addAction(MenuItem(QStringLiteral("PlotPrint")));
}

void TPlotForm::CopyDataClick()
{
    if (plot_ == nullptr)
        return;
    QApplication::clipboard()->setText(qs(PlotDataText(*plot_, DecimalSeparator())));
}

void TPlotForm::ExportDataClick()
{
    if (plot_ == nullptr)
        return;
    const QString path = prompts_.ChooseSaveFile(this, QStringLiteral("Export Data as CSV"),
                                                 QStringLiteral("CSV (*.csv)"), QStringLiteral("csv"));
    if (path.isEmpty() || plot_ == nullptr)
        return;
    const std::string file = path.toStdString();
    if (const auto failed = ReplaceFileContent(file, PlotDataCsv(*plot_), TLinkAtTarget::ReplaceLinkedFile))
        prompts_.ShowMessage(this, failed->Message(file));
}

QImage TPlotForm::WindowImage() const
{
    QImage image(canvas_->size(), QImage::Format_RGB32);
    PaintBitmap(image, kWindowImagePpi);
    return image;
}

void TPlotForm::CopyImageClick()
{
    if (plot_ == nullptr)
        return;
    QApplication::clipboard()->setImage(WindowImage());
}

bool TPlotForm::CanvasContextMenu(QPoint pos, bool byMouse, QPoint globalPos)
{
    if (plot_ == nullptr)
        return false;
    // A right-click inside the plot zooms out (the press did it).
    if (byMouse && frame_.plot.contains(pos.x(), pos.y()))
        return false;
    contextMenu_->popup(globalPos);
    return true;
}

}  // namespace dravik
