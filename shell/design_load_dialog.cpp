/*
 * Edits the project's design load and type of loading. The constructor puts a number field in row
 * 0 of a grid and the loading-type group across row 1. loadFields fills both from the project
 * values, and storeFields writes them back into the project.
 */
#include "shell/design_load_dialog.h"

#include "shell/help_pages.h"
#include "shell/loading_type_widget.h"
#include "shell/program_data.h"
#include "units/data_edit_widget.h"

#include <QGridLayout>

namespace dravik {

TfrmDesignLoad::TfrmDesignLoad(TDialogHost& host, QWidget* parent)
    : TInputDialog(host, tr("Specification of Design Load"), help_page::kDesignLoad, parent)
{
    auto* grid = new QGridLayout(this);
    dataEditL_ = addNumberField(grid, 0, tr("Enter the &design load"), QStringLiteral("F2"));
    checkWithRangeTable(dataEditL_, TInputId::DesignLoad);
    dataEditL_->setObjectName(QStringLiteral("DataEditL"));
    loading_ = new TLoadingTypeGroup(this);
    grid->addWidget(loading_, 1, 0, 1, 2);
}

void TfrmDesignLoad::loadFields(const TProjectValues& values)
{
    dataEditL_->SetNumber(values.DesignLoad);
    loading_->Load(values);
}

void TfrmDesignLoad::storeFields()
{
    TProgramData& values = project();
    storeNumber(values.DesignLoad, dataEditL_);
    if (values.DesignLoad > 0.0L)
        storeValue(values.ShaftLength, 0.0L);
    // Only the result of the loading group's Store decides whether the host is marked modified.
    if (loading_->Store(values))
        host().SetModified(true);
}

} // namespace dravik
