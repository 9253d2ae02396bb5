// The "Type of Loading" group of the shaft-length and design-load dialogs:
// compression or uplift, and the reduction factor for uplift loading (at
// most 1). The factor applies to uplift only, so in both dialogs it can be
// edited only while Uplift is chosen (under compression the project's factor
// is 1 whatever the field shows).
#pragma once

#include <QGroupBox>

class QRadioButton;

namespace dravik {

class TDataEdit;
class TProgramData;
struct TProjectValues;

class TLoadingTypeGroup : public QGroupBox {
    Q_OBJECT

public:
    explicit TLoadingTypeGroup(QWidget* parent = nullptr);

    QRadioButton* OptStatic() const { return optStatic_; }
    QRadioButton* OptCyclic() const { return optCyclic_; }
    TDataEdit* DeRCYCL() const { return deRCYCL_; }

    // Compression for loading type 1; otherwise Uplift with the project's
    // reduction factor in the field.
    void Load(const TProjectValues& project);
    // Loading type 2 and the field's factor under Uplift; otherwise type 1
    // with the factor 1. Returns true when a project value changed.
    bool Store(TProgramData& project) const;

private:
    QRadioButton* optStatic_;
    QRadioButton* optCyclic_;
    TDataEdit* deRCYCL_;
};

} // namespace dravik
