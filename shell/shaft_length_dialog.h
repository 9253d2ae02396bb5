// The shaft-length dialog: the proposed shaft length (the analysis evaluates
// that length) and the type of loading.
#pragma once

#include "shell/input_dialog.h"

namespace dravik {

class TLoadingTypeGroup;

class TfrmPenetration : public TInputDialog {
    Q_OBJECT

public:
    explicit TfrmPenetration(TDialogHost& host, QWidget* parent = nullptr);
    TDataEdit* DataEdit1() const { return dataEdit1_; }
    TLoadingTypeGroup* LoadingType() const { return loading_; }

protected:
    void loadFields(const TProjectValues& values) override;
    // A length above 0 clears the design load: one of the two is specified.
    void storeFields() override;

private:
    TDataEdit* dataEdit1_;
    TLoadingTypeGroup* loading_;
};

} // namespace dravik
