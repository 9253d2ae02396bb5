// The drilled-shaft properties dialog: the range of shaft diameters, the
// bell, the exclusion zones without side friction and the shaft modulus,
// with a picture of a straight and a belled shaft and a note on their use.
#pragma once

#include "shell/input_dialog.h"

#include <array>

class QPlainTextEdit;

namespace dravik {

class TShaftSketch;

class TfrmShaftpeneta : public TInputDialog {
    Q_OBJECT

public:
    static constexpr int kFieldCount = 7;

    explicit TfrmShaftpeneta(TDialogHost& host, QWidget* parent = nullptr);

    // DataEdit1 … DataEdit7: minimum and maximum diameter, bell ratio, bell
    // angle, upper and lower exclusion zone, shaft modulus.
    TDataEdit* DataEdit(int number) const { return fields_.at(static_cast<std::size_t>(number - 1)); }
    QPlainTextEdit* Note() const { return note_; }

    // The note under the fields, one string per line.
    static QStringList NoteLines();

protected:
    void loadFields(const TProjectValues& values) override;
    void storeFields() override;

private:
    std::array<TDataEdit*, kFieldCount> fields_{};
    QPlainTextEdit* note_;
    TShaftSketch* sketch_;
};

} // namespace dravik
