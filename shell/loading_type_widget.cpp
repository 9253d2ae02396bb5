/*
 * Holds the loading-type part of a project: two radio buttons choose compression or uplift, and a
 * TDataEdit holds the uplift reduction factor, which is enabled only while Uplift is checked. Load
 * copies the project's loading type and factor into the controls, and Store writes them back into
 * a TProgramData and reports whether either value changed. The constructor leaves the group in
 * compression with the factor 1, so Load only has to fill the field for uplift.
 */
#include "shell/loading_type_widget.h"

#include "shell/program_data.h"
#include "shell/range_table.h"
#include "units/unit_strings.h"
#include "units/data_edit_widget.h"

#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>

namespace dravik {

TLoadingTypeGroup::TLoadingTypeGroup(QWidget* parent)
    : QGroupBox(tr("Type of Loading"), parent)
{
    auto* layout = new QGridLayout(this);
    optStatic_ = new QRadioButton(tr("C&ompression"), this);
    optStatic_->setObjectName(QStringLiteral("OptStatic"));
    optCyclic_ = new QRadioButton(tr("&Uplift "), this);
    optCyclic_->setObjectName(QStringLiteral("OptCyclic"));
    auto* label = new QLabel(this);
    deRCYCL_ = new TDataEdit(this);
    deRCYCL_->setObjectName(QStringLiteral("deRCYCL"));
    deRCYCL_->SetCaption(tr("&Reduction factor for uplift loading"));
    // A factor without unit: the same limits in either unit system.
    deRCYCL_->SetEntryCheck([](long double value) {
        // The factor is checked as an English-unit entry because it has no unit, so the same
        // limits hold whichever unit system the project uses.
        return CheckEntry(InputField(TInputId::UpliftFactor), value, kUnitsEnglish);
    });
    deRCYCL_->SetNumber(1);
    deRCYCL_->SetEditLabel(label);
    layout->addWidget(optStatic_, 0, 0, 1, 2);
    layout->addWidget(optCyclic_, 1, 0, 1, 2);
    layout->addWidget(label, 2, 0);
    layout->addWidget(deRCYCL_, 2, 1);
    optStatic_->setChecked(true);
    deRCYCL_->setEnabled(false);
    // Only optStatic_ is connected: checking either button toggles optStatic_, so this one slot
    // covers both.
    connect(optStatic_, &QRadioButton::toggled, this, [this](bool checked) { deRCYCL_->setEnabled(!checked); });
}

void TLoadingTypeGroup::Load(const TProjectValues& project)
{
    // Under compression the field keeps its previous text, and the toggled signal disables it.
    if (project.LoadingType == kLoadingCompression) {
        optStatic_->setChecked(true);
    } else {
        optCyclic_->setChecked(true);
        deRCYCL_->SetNumber(project.UpliftFactor);
    }
}

bool TLoadingTypeGroup::Store(TProgramData& project) const
{
    const std::int32_t loadingType = optCyclic_->isChecked() ? kLoadingUplift : kLoadingCompression;
    // A factor that does not evaluate (its field showed why) keeps the old
    // one, and so does a field that shows the old one.
    const bool shown = deRCYCL_->text() == QString::fromStdString(deRCYCL_->Model().Format(project.UpliftFactor));
    // With Compression checked the factor is 1. With Uplift and the field unchanged, the old
    // factor is kept. With Uplift and the text "0.8", the factor is 0.8 if it evaluates, and the
    // old factor if it does not.
    const long double factor =
        !optCyclic_->isChecked() ? 1.0L : shown ? project.UpliftFactor : deRCYCL_->TryNumber().value_or(project.UpliftFactor);
    const bool changed = project.LoadingType != loadingType || project.UpliftFactor != factor;
    project.LoadingType = loadingType;
    project.UpliftFactor = factor;
    return changed;
}

} // namespace dravik
