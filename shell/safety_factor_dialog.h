// The factor-of-safety dialog (allowable stress design): the factors applied
// to the ultimate side friction and to the ultimate base capacity.
#pragma once

#include "shell/input_dialog.h"

namespace dravik {

class TfrmSafetyFactor : public TInputDialog {
    Q_OBJECT

public:
    explicit TfrmSafetyFactor(TDialogHost& host, QWidget* parent = nullptr);
    TDataEdit* DataEdit1() const { return dataEdit1_; }
    TDataEdit* DataEdit2() const { return dataEdit2_; }

protected:
    void loadFields(const TProjectValues& values) override;
    void storeFields() override;

private:
    TDataEdit* dataEdit1_;
    TDataEdit* dataEdit2_;
};

} // namespace dravik
