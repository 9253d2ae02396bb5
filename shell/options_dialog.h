// The control-options dialog: the output increment of the report, the end
// bearing in sands, and the external text editor.
#pragma once

#include "shell/input_dialog.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace dravik {

class TDlgOptions : public TInputDialog {
    Q_OBJECT

public:
    explicit TDlgOptions(TDialogHost& host, QWidget* parent = nullptr);
    TDataEdit* DataEdit1() const { return dataEdit1_; }
    QRadioButton* RadioButton1() const { return radioButton1_; }
    QRadioButton* RadioButton2() const { return radioButton2_; }
    QCheckBox* CheckBox() const { return checkBox_; }
    QLineEdit* EdtWord() const { return edtWord_; }
    QPushButton* BtnBrowse() const { return btnBrowse_; }

protected:
    void loadFields(const TProjectValues& values) override;
    void storeFields() override;
    // Entries are checked only when the dialog closes.
    bool checksWhenLeft() const override { return false; }
    // The editor path is no project value: Cancel puts it back itself.
    void rememberOwnValues() override;
    void restoreOwnValues() override;

private:
    void browseClick();

    TDataEdit* dataEdit1_;
    QRadioButton* radioButton1_;
    QRadioButton* radioButton2_;
    QCheckBox* checkBox_;
    QLineEdit* edtWord_;
    QPushButton* btnBrowse_;
    QString openedEditor_;
};

} // namespace dravik
