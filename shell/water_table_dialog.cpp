/*
 * Builds the water-table dialog: one number field for the depth, checked against the range-table
 * entry for WaterTableDepth, filled from the project by loadFields and written back by
 * storeFields.
 */
#include "shell/water_table_dialog.h"

#include "shell/help_pages.h"
#include "shell/program_data.h"
#include "units/data_edit_widget.h"

#include <QGridLayout>

namespace dravik {

TfrmWaterDepth::TfrmWaterDepth(TDialogHost& host, QWidget* parent) : TInputDialog(host, tr("Water Table"), help_page::kWaterTable, parent)
{
    auto* grid = new QGridLayout(this);
    dataEdit1_ = addNumberField(grid, 0, tr("&Depth of water table"), QStringLiteral("L2"));
    checkWithRangeTable(dataEdit1_, TInputId::WaterTableDepth);
    dataEdit1_->setObjectName(QStringLiteral("DataEdit1"));
}

void TfrmWaterDepth::loadFields(const TProjectValues& values) { dataEdit1_->SetNumber(values.WaterTableDepth); }

void TfrmWaterDepth::storeFields() { storeNumber(project().WaterTableDepth, dataEdit1_); }

} // namespace dravik
