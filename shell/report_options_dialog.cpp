/*
 * Builds a modal dialog that asks for the paper size and two optional parts of the exported
 * package, then turns the answers into a TReportRequest. Ask creates the dialog with a page format
 * already selected and runs it. Only when the user presses OK does it read the widgets back
 * through Request; a cancel gives no request.
 */
#include "shell/report_options_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace dravik {

TReportOptionsDialog::TReportOptionsDialog(PageFormat page, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ReportOptionsDialog"));
    setWindowTitle(tr("Export Report"));

    paper_ = new QComboBox(this);
    paper_->setObjectName(QStringLiteral("cbPaperSize"));
    paper_->addItem(tr("A4 (210 x 297 mm)"), static_cast<int>(PageFormat::A4));
    paper_->addItem(tr("US Letter (8.5 x 11 in)"), static_cast<int>(PageFormat::Letter));
    // Index 1 is the Letter item added above, and any other format, A4 included, selects index 0.
    // The order of the addItem calls and this index must change together.
    paper_->setCurrentIndex(page == PageFormat::Letter ? 1 : 0);

    allDiameters_ = new QCheckBox(tr("Combined graphs of &every diameter (else of the first)"), this);
    allDiameters_->setObjectName(QStringLiteral("cbAllDiameters"));
    allGraphs_ = new QCheckBox(tr("The &twelve result graphs as well"), this);
    allGraphs_->setObjectName(QStringLiteral("cbAllGraphs"));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* form = new QFormLayout;
    form->addRow(tr("&Paper size:"), paper_);
    auto* intro = new QLabel(tr("The package holds the inputs, the methods and warnings, the capacity table and "
                                "design shaft of every diameter, the graphs and the shaft elevation."),
                             this);
    intro->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(form);
    layout->addWidget(allDiameters_);
    layout->addWidget(allGraphs_);
    layout->addWidget(buttons);
}

TReportRequest TReportOptionsDialog::Request() const
{
    TReportRequest request;
    // The format comes from the data stored with each item, not from its position, so reordering
    // the items keeps this conversion right.
    request.Page = static_cast<PageFormat>(paper_->currentData().toInt());
    request.Options.allDiameters = allDiameters_->isChecked();
    request.Options.allGraphs = allGraphs_->isChecked();
    return request;
}

std::optional<TReportRequest> TReportOptionsDialog::Ask(QWidget* parent, PageFormat page)
{
    TReportOptionsDialog dialog(page, parent);
    // exec blocks until the dialog closes. Cancel, Escape or closing the window all give a result
    // other than Accepted, so no request is built.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Request();
}

}  // namespace dravik
