// The water-table dialog: the depth of the water table.
#pragma once

#include "shell/input_dialog.h"

namespace dravik {

class TfrmWaterDepth : public TInputDialog {
    Q_OBJECT

public:
    explicit TfrmWaterDepth(TDialogHost& host, QWidget* parent = nullptr);
    TDataEdit* DataEdit1() const { return dataEdit1_; }

protected:
    void loadFields(const TProjectValues& values) override;
    void storeFields() override;

private:
    TDataEdit* dataEdit1_;
};

} // namespace dravik
