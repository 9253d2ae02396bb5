/*
 * Runs page setup on a QPrinter for the margins kept by TPageSetupOptions, with TPageMarginsDialog
 * as the fallback for printers the platform's dialog does not serve. Execute writes the stored
 * margins into the printer's layout after converting them from thousandths of an inch or
 * hundredths of a millimetre. It then runs one dialog and reads the paper and margins back on
 * confirmation. Finally it restores the printer's own layout, so only chosen_ and the stored
 * values keep the result. ChosenLayout and MarginsInches turn the stored values back into inches
 * for printing.
 */
#include "components/page_setup.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPageSize>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

#include "units/data_edit_widget.h"

#include <cmath>
#include <exception>

namespace dravik {

namespace {

constexpr double kThousandthsPerInch = 1000.0;
constexpr double kHundredthsPerMillimetre = 100.0;
constexpr double kMillimetresPerInch = 25.4;

// Rounds to the nearest stored unit: 0.75 in at 1000 per inch gives 750, and 20.3 mm at 100 per mm
// gives 2030.
std::int32_t toStored(double value, double perUnit)
{
    return static_cast<std::int32_t>(std::lround(value * perUnit));
}

// Margins of a page, in inches: none below 0, none beyond 10.
constexpr long double kMaxMarginInches = 10.0L;

// The paper sizes offered for a PDF page.
constexpr QPageSize::PageSizeId kPaperSizes[] = {QPageSize::Letter, QPageSize::Legal, QPageSize::Tabloid,
                                                 QPageSize::A4, QPageSize::A3};

TDataEdit* marginField(QFormLayout* form, QWidget* parent, const char* caption, double inches)
{
    auto* label = new QLabel(parent);
    auto* edit = new TDataEdit(parent);
    edit->SetCaption(QString::fromLatin1(caption));
    edit->SetUnitsString(QStringLiteral("in"));
    edit->SetMaxVal(kMaxMarginInches);
    edit->SetMinVal(0.0L);
    edit->SetNumber(inches);
    edit->SetEditLabel(label);
    form->addRow(label, edit);
    return edit;
}

}  // namespace

TPageMarginsDialog::TPageMarginsDialog(QPrinter* printer, QWidget* parent) : QDialog(parent), printer_(printer)
{
    setObjectName(QStringLiteral("PageMarginsDialog"));
    setWindowTitle(QStringLiteral("Page Setup"));
    const QPageLayout layout = printer_->pageLayout();

    paper_ = new QComboBox(this);
    for (QPageSize::PageSizeId id : kPaperSizes) {
        paper_->addItem(QPageSize::name(id), static_cast<int>(id));
        // A paper size other than the five offered leaves the box at its first entry, Letter,
        // which the first addItem made current.
        if (layout.pageSize().id() == id)
            paper_->setCurrentIndex(paper_->count() - 1);
    }
    orientation_ = new QComboBox(this);
    orientation_->addItem(QStringLiteral("Portrait"), static_cast<int>(QPageLayout::Portrait));
    orientation_->addItem(QStringLiteral("Landscape"), static_cast<int>(QPageLayout::Landscape));
    // Anything other than Landscape shows as Portrait, matching the two entries' order.
    orientation_->setCurrentIndex(layout.orientation() == QPageLayout::Landscape ? 1 : 0);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Paper"), paper_);
    form->addRow(QStringLiteral("&Orientation"), orientation_);
    // The margins are read in inches whatever unit the layout keeps, to match the fields' "in"
    // unit.
    const QMarginsF m = layout.margins(QPageLayout::Inch);
    left_ = marginField(form, this, "&Left", m.left());
    top_ = marginField(form, this, "&Top", m.top());
    right_ = marginField(form, this, "&Right", m.right());
    bottom_ = marginField(form, this, "&Bottom", m.bottom());

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    // Without auto-default, Enter in a margin field does not press OK.
    ok->setAutoDefault(false);
    cancel->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, [this] { OkClick(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* top = new QVBoxLayout(this);
    top->addLayout(form);
    top->addLayout(buttons);
}

void TPageMarginsDialog::OkClick()
{
    // The first invalid field takes the focus and the dialog stays open; the printer is not
    // touched until all four fields pass.
    for (TDataEdit* field : {left_, top_, right_, bottom_}) {
        if (!field->IsValid()) {
            field->setFocus();
            return;
        }
    }
    QPageLayout layout = printer_->pageLayout();
    // The mode is set before setMargins, so a margin under the printer's minimum is not refused.
    layout.setMode(QPageLayout::FullPageMode);
    layout.setPageSize(QPageSize(static_cast<QPageSize::PageSizeId>(paper_->currentData().toInt())));
    layout.setOrientation(static_cast<QPageLayout::Orientation>(orientation_->currentData().toInt()));
    // The units are set before the margins, so the fields' numbers are read as inches.
    layout.setUnits(QPageLayout::Inch);
    layout.setMargins(QMarginsF(static_cast<double>(left_->Number()), static_cast<double>(top_->Number()),
                                static_cast<double>(right_->Number()), static_cast<double>(bottom_->Number())));
    printer_->setPageLayout(layout);
    accept();
}

std::string PageSetupErrorMessage(const std::string& reason)
{
    // The reason follows on its own line after a carriage return, for example "Error in
    // TPageSetupDialog.Execute\rPrinter not Assigned".
    return "Error in TPageSetupDialog.Execute\r" + reason;
}

QMarginsF TPageSetupDialog::MarginsInches() const
{
    // A hundredth of a millimetre makes one inch 100 × 25.4 = 2540 units, so 2540 stored gives 1.0
    // in; in thousandths, 500 stored gives 0.5 in.
    const double perInch = InThousandthsOfInches() ? kThousandthsPerInch
                                                   : kHundredthsPerMillimetre * kMillimetresPerInch;
    return {MarginLeft() / perInch, MarginTop() / perInch, MarginRight() / perInch, MarginBottom() / perInch};
}

std::optional<QPageLayout> TPageSetupDialog::ChosenLayout() const
{
    if (!chosen_)
        return std::nullopt;
    // Paper and orientation come from the last confirmed run, but the margins come from the stored
    // values, which the setters may have changed since.
    QPageLayout layout = *chosen_;
    layout.setMode(QPageLayout::FullPageMode);
    layout.setUnits(QPageLayout::Inch);
    layout.setMargins(MarginsInches());
    return layout;
}

bool TPageSetupDialog::Execute(QPrinter* printer, QWidget* parent, const TWindowPrompts& prompts)
{
    if (printer == nullptr) {
        prompts.ShowMessage(parent, PageSetupErrorMessage("Error getting Printer\rError in GetPrinter\rPrinter not Assigned"));
        return false;
    }
    // The layout is saved so that every way out (confirmed, cancelled or failed) leaves the
    // printer with its own layout.
    const QPageLayout saved = printer->pageLayout();
    const bool inches = InThousandthsOfInches();
    const QPageLayout::Unit unit = inches ? QPageLayout::Inch : QPageLayout::Millimeter;
    // Dividing by perUnit gives the layout's unit: 750 thousandths / 1000 = 0.75 in.
    const double perUnit = inches ? kThousandthsPerInch : kHundredthsPerMillimetre;
    try {
        // A previously confirmed paper and orientation is offered again; otherwise the printer's
        // own is used.
        QPageLayout layout = chosen_ ? *chosen_ : saved;
        layout.setMode(QPageLayout::FullPageMode);  // margins below the printer's minimum stay as given
        layout.setUnits(unit);
        layout.setMargins(QMarginsF(MarginLeft() / perUnit, MarginTop() / perUnit, MarginRight() / perUnit,
                                    MarginBottom() / perUnit));
        printer->setPageLayout(layout);

        // The platform's dialog serves installed printers only.
        bool confirmed = false;
        if (printer->outputFormat() == QPrinter::NativeFormat) {
            QPageSetupDialog dialog(printer, parent);
            confirmed = prompts.RunDialog(dialog) == QDialog::Accepted;
        } else {
            TPageMarginsDialog dialog(printer, parent);
            confirmed = prompts.RunDialog(dialog) == QDialog::Accepted;
        }
        if (confirmed) {
            // The layout is read before the restore below. fullRect is the whole sheet in the
            // options' unit: Letter in inches gives 8500 × 11000.
            const QPageLayout result = printer->pageLayout();
            const QRectF paper = result.fullRect(unit);
            setPaper(toStored(paper.width(), perUnit), toStored(paper.height(), perUnit));
            const QMarginsF m = result.margins(unit);
            // Each setter raises a margin that is below its stored minimum to that minimum, so a
            // stored margin can differ from the one chosen.
            SetMarginLeft(toStored(m.left(), perUnit));
            SetMarginTop(toStored(m.top(), perUnit));
            SetMarginRight(toStored(m.right(), perUnit));
            SetMarginBottom(toStored(m.bottom(), perUnit));
            // The result is kept for ChosenLayout and the next run; its margins are replaced there
            // by the stored ones.
            chosen_ = result;
        }
        printer->setPageLayout(saved);
        return confirmed;
    } catch (const std::exception& e) {
        // The layout is restored here too, because setPageLayout may already have changed it
        // before the failure.
        printer->setPageLayout(saved);
        prompts.ShowMessage(parent, PageSetupErrorMessage(e.what()));
        return false;
    }
}

}  // namespace dravik
