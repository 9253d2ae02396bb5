// The design-load dialog: the design load (the analysis searches the shaft
// length that carries it) and the type of loading.
#pragma once

#include "shell/input_dialog.h"

namespace dravik {

class TLoadingTypeGroup;

class TfrmDesignLoad : public TInputDialog {
    Q_OBJECT

public:
    explicit TfrmDesignLoad(TDialogHost& host, QWidget* parent = nullptr);
    TDataEdit* DataEditL() const { return dataEditL_; }
    TLoadingTypeGroup* LoadingType() const { return loading_; }

protected:
    void loadFields(const TProjectValues& values) override;
    // A load above 0 clears the shaft length: one of the two is specified.
    void storeFields() override;

private:
    TDataEdit* dataEditL_;
    TLoadingTypeGroup* loading_;
};

} // namespace dravik
