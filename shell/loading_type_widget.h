// The "Type of Loading" group of the shaft-length and design-load dialogs:
// compression or uplift, and the reduction factor for uplift loading (at
// most 1). In the shaft-length dialog the factor can be edited only under
// uplift; the design-load dialog leaves it editable.
#pragma once

#include <QGroupBox>

class QRadioButton;

namespace dravik {

class TDataEdit;
class TProgramData;

class TLoadingTypeGroup : public QGroupBox {
    Q_OBJECT

public:
    // `factorFollowsChoice`: checking Compression disables the factor field,
    // checking Uplift enables it.
    TLoadingTypeGroup(bool factorFollowsChoice, QWidget* parent = nullptr);

    QRadioButton* OptStatic() const { return optStatic_; }
    QRadioButton* OptCyclic() const { return optCyclic_; }
    TDataEdit* DeRCYCL() const { return deRCYCL_; }

    // Compression for loading type 1; otherwise Uplift with the project's
    // reduction factor in the field.
    void Load(const TProgramData& project);
    // Loading type 2 and the field's factor under Uplift; otherwise type 1
    // with the factor 1. Returns true when a project value changed.
    bool Store(TProgramData& project) const;

private:
    QRadioButton* optStatic_;
    QRadioButton* optCyclic_;
    TDataEdit* deRCYCL_;
};

} // namespace dravik
