/*
 * Input dialog for the proposed shaft length and the loading type. The length field is checked
 * against the range table, and a TLoadingTypeGroup spans both grid columns below it. loadFields
 * and storeFields hand the project values to the field and to the group.
 */
#include "shell/shaft_length_dialog.h"

#include "shell/help_pages.h"
#include "shell/loading_type_widget.h"
#include "shell/program_data.h"
#include "units/data_edit_widget.h"

#include <QGridLayout>

namespace dravik {

TfrmPenetration::TfrmPenetration(TDialogHost& host, QWidget* parent)
    : TInputDialog(host, tr("Drilled Shaft Length"), help_page::kShaftLength, parent)
{
    auto* grid = new QGridLayout(this);
    dataEdit1_ = addNumberField(grid, 0, tr("Enter the proposed &length"), QStringLiteral("L2"));
    checkWithRangeTable(dataEdit1_, TInputId::ShaftLength);
    dataEdit1_->setObjectName(QStringLiteral("DataEdit1"));
    loading_ = new TLoadingTypeGroup(this);
    grid->addWidget(loading_, 1, 0, 1, 2);
}

void TfrmPenetration::loadFields(const TProjectValues& values)
{
    dataEdit1_->SetNumber(values.ShaftLength);
    loading_->Load(values);
}

void TfrmPenetration::storeFields()
{
    TProgramData& values = project();
    storeNumber(values.ShaftLength, dataEdit1_);
    // storeNumber runs first, so this test sees the new length. Any positive length resets the
    // design load to 0. A length of 0 leaves the design load as it is.
    if (values.ShaftLength > 0.0L)
        storeValue(values.DesignLoad, 0.0L);
    // A true result from the group's Store also sets the host's modified flag. A false result
    // leaves the flag as the two stores above left it.
    if (loading_->Store(values))
        host().SetModified(true);
}

} // namespace dravik
