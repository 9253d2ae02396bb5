/*
 * Input dialog for the two factors of safety, one applied to side friction and one to base
 * capacity. The constructor puts two numeric fields on a grid and ties each to its range-table
 * entry. loadFields copies the project values into the fields, and storeFields writes them back
 * through storeNumber.
 */
#include "shell/safety_factor_dialog.h"

#include "shell/help_pages.h"
#include "shell/program_data.h"
#include "units/data_edit_widget.h"

#include <QGridLayout>

namespace dravik {

TfrmSafetyFactor::TfrmSafetyFactor(TDialogHost& host, QWidget* parent)
    : TInputDialog(host, tr("Factor of Safety (F.S.)"), help_page::kSafetyFactor, parent)
{
    auto* grid = new QGridLayout(this);
    dataEdit1_ = addNumberField(grid, 0, tr("The F.S. applied to the ultimate &side friction"), QString());
    checkWithRangeTable(dataEdit1_, TInputId::SafetyFactorSide);
    dataEdit1_->setObjectName(QStringLiteral("DataEdit1"));
    dataEdit2_ = addNumberField(grid, 1, tr("The F.S. applied to the ultimate &base capacity"), QString());
    checkWithRangeTable(dataEdit2_, TInputId::SafetyFactorBase);
    dataEdit2_->setObjectName(QStringLiteral("DataEdit2"));
}

void TfrmSafetyFactor::loadFields(const TProjectValues& values)
{
    // Both methods use the same order: DataEdit1 holds the side factor and DataEdit2 holds the
    // base factor.
    dataEdit1_->SetNumber(values.SafetyFactorSide);
    dataEdit2_->SetNumber(values.SafetyFactorBase);
}

void TfrmSafetyFactor::storeFields()
{
    storeNumber(project().SafetyFactorSide, dataEdit1_);
    storeNumber(project().SafetyFactorBase, dataEdit2_);
}

} // namespace dravik
