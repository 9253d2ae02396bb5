// TDataEdit: the one-line edit field for one number. The user may type an
// expression; when the field is left (or Enter is pressed) the expression is
// evaluated, checked against the limits and replaced by its formatted value.
// An attached label shows the caption followed by the unit of the current
// unit system ("Depth of water table (ft)").
//
// The arithmetic and the checks live in TDataEditModel; this widget mirrors
// the model's text, shows its messages and keeps the focus on a wrong entry.
//
// When the check runs. In a window with several child windows, moving the
// focus to another child window is the deactivation of this field's form,
// not the leaving of the field: the form asks IsValid() then (one check). So
// the check on focus loss runs only when the focus moves to another control
// of the same form. A box the field shows itself, a pop-up menu and switching
// to another program do not count as leaving the field. The check therefore
// runs exactly once per loss of focus and once per IsValid().
#pragma once

#include "units/data_edit.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QString>

#include <optional>

namespace dravik {

class TDataEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit TDataEdit(QWidget* parent = nullptr);

    bool IntegerOnly() const { return model_.IntegerOnly(); }
    void SetIntegerOnly(bool integerOnly) { model_.SetIntegerOnly(integerOnly); }

    bool Hex() const { return model_.Hex(); }
    void SetHex(bool hex) { model_.SetHex(hex); }

    long double MaxVal() const { return model_.MaxVal(); }
    void SetMaxVal(long double value) { model_.SetMaxVal(value); }
    long double MinVal() const { return model_.MinVal(); }
    void SetMinVal(long double value) { model_.SetMinVal(value); }

    // Reading evaluates the current text (EAssignError, EArithmeticError);
    // writing clamps into the limits (unless loading) and formats the text.
    long double Number() const { return model_.Number(); }
    // The value of the current text, or nothing when it does not evaluate.
    std::optional<long double> TryNumber() const;
    void SetNumber(long double value) { model_.SetNumber(value); }

    QString Caption() const { return QString::fromStdString(model_.Caption()); }
    void SetCaption(const QString& caption) { model_.SetCaption(caption.toStdString()); }

    QString UnitsString() const { return QString::fromStdString(model_.UnitsString()); }
    void SetUnitsString(const QString& unitsString) { model_.SetUnitsString(unitsString.toStdString()); }

    int Units() const { return model_.Units(); }
    void SetUnits(int units) { model_.SetUnits(units); }

    // The label that shows Caption and the unit; its mnemonic moves the focus
    // here. The field does not own the label.
    QLabel* EditLabel() const { return label_; }
    void SetEditLabel(QLabel* label);

    // While loading, the setters store values without clamping (the form is
    // being built from its definition).
    void SetLoading(bool loading) { model_.SetLoading(loading); }

    // A check of the value beyond the limits (see TDataEditModel::SetEntryCheck).
    void SetEntryCheck(TEntryCheck check) { model_.SetEntryCheck(std::move(check)); }

    // Runs the exit check (showing its message when the entry is wrong or
    // warned about) and tells whether the entry is valid.
    bool IsValid();

    // The model, for the few callers that need its formatting.
    const TDataEditModel& Model() const { return model_; }

signals:
    // Fired at the start of every exit check (the field's exit event).
    void Exited();
    // Fired after an exit check that found the entry valid, warned or not
    // (the field was left or Enter pressed, or IsValid asked): the value is final.
    void Accepted();

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void runExitCheck();
    void showModelText();
    void refreshLabel();
    // The window the field belongs to: its child window in a multiple-document
    // frame, else its top-level window.
    QWidget* ownerForm() const;
    bool focusStaysInForm(const QWidget* newFocus) const;

    TDataEditModel model_;
    QPointer<QLabel> label_;
    bool showingModelText_ = false;
    bool checking_ = false;
};

} // namespace dravik
