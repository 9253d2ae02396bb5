// The common behaviour of the problem-value dialogs (title, drilled-shaft
// properties, water table, shaft length, design load, factor of safety,
// control options): child windows of the main window that load their fields
// from the project when they become active and store them back when they are
// left or closed. A numeric field holding a wrong entry keeps the dialog in
// front (and refuses the close) until the entry is corrected; nothing is
// stored meanwhile.
//
// Every finished entry is stored at once, as one step of the project's undo
// history named after its field: a number when its field is left (or Enter
// pressed) with a valid entry, a choice when a radio button is chosen.
//
// OK stores and closes; Cancel puts back the values the dialog was opened
// with (converted, when the units were switched meanwhile) in every project
// value it has changed, the values it set as a consequence included (a shaft
// length clears the design load), and closes; Help
// (and F1) opens the dialog's page of the user's manual; Escape is Cancel.
#pragma once

#include "components/mdi_child_widget.h"
#include "shell/range_table.h"
#include "shell/program_data.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class QAbstractButton;
class QDialogButtonBox;
class QLabel;
class QGridLayout;

namespace dravik {

class TDataEdit;

// What a dialog needs of the main window.
class TDialogHost {
public:
    virtual ~TDialogHost() = default;
    virtual TProgramData& Project() = 0;
    // The project counts as changed (asks to be saved).
    virtual void SetModified(bool modified) = 0;
    // A dialog stored its fields after the user action `stepName`: one step
    // of the undo history when a value changed.
    virtual void ProjectEdited(const QString& stepName) = 0;
    // Path of the external text editor.
    virtual QString WordProcessor() const = 0;
    virtual void SetWordProcessor(const QString& path) = 0;
    // Lets the user choose a program file; empty when cancelled.
    virtual QString ChooseProgram(QWidget* parent, const QString& currentPath) = 0;
    // Shows a page of the user's manual ("dialog-shaft.html").
    virtual void ShowHelpPage(const QString& page) = 0;
};

class TInputDialog : public QWidget, public TMdiChild {
    Q_OBJECT

public:
    // `helpPage`: the dialog's page of the user's manual.
    TInputDialog(TDialogHost& host, const QString& caption, const char* helpPage, QWidget* parent = nullptr);

    // Loads the fields from the project; numeric fields first take the
    // project's unit system.
    void FormActivate();
    // Stores the fields into the project unless the active control is a
    // numeric field with a wrong entry (its message is shown); false then.
    bool FormDeactivate();

    void ChildActivate() override { FormActivate(); }
    bool ChildDeactivate() override;

    // Adds the OK, Cancel and Help buttons under the fields and makes every
    // finished entry a stored step; called once, when the window is made.
    void CompleteDialog();
    // The project's values now are those Cancel puts back.
    void RememberOpening();

    // The three buttons.
    void OkClick();
    void CancelClick();
    void HelpClick();
    QDialogButtonBox* Buttons() const { return buttons_; }
    QString HelpPage() const { return QString::fromLatin1(helpPage_); }

protected:
    virtual void loadFields(const TProjectValues& values) = 0;
    virtual void storeFields() = 0;
    // The control-options dialog checks its entries only when it closes.
    virtual bool checksWhenLeft() const { return true; }
    // Values of the dialog outside the project (the control options' editor
    // path): remembered at the opening, put back by Cancel.
    virtual void rememberOwnValues() {}
    virtual void restoreOwnValues() {}

    // A numeric field with its label in the next row of `layout`: the label
    // shows `caption` and the unit of `unitsString`; typing in it marks the
    // project changed when `marksModified`.
    TDataEdit* addNumberField(QGridLayout* layout, int row, const QString& caption, const QString& unitsString,
                              bool marksModified = true);

    // Typed values of the field are checked against the range table's limits
    // of `id`, in the project's unit system: refused or warned with its message.
    void checkWithRangeTable(TDataEdit* field, TInputId id);

    // True while the fields are being loaded (their changes are no edits).
    bool loading() const { return loading_; }
    TDialogHost& host() { return host_; }
    TProgramData& project() { return host_.Project(); }
    // Marks the project changed when a stored value differs from the old one.
    template <class T>
    void storeValue(T& target, const T& value)
    {
        if (target != value) {
            target = value;
            host_.SetModified(true);
        }
    }

    // Stores the field's value into `target` (a text that does not evaluate,
    // already reported by the field, leaves the target as it is; so does a
    // text that shows the target's own value).
    void storeNumber(long double& target, const TDataEdit* field);

    void closeEvent(QCloseEvent* event) override;

private:
    // The active control when it is a numeric field with a wrong entry.
    bool activeEntryIsWrong();
    void load(const TProjectValues& values);
    // Stores every field and reports the step.
    void storeStep(const QString& stepName);
    void closeWindow();

    TDialogHost& host_;
    const char* helpPage_;
    bool loading_ = false;
    // The control of this dialog that had the focus last. When the focus has
    // already moved to another child window (whose deactivation is handled
    // after the move), the dialog's own focus widget is gone; this one is not.
    QPointer<QWidget> lastFocus_;
    bool cancelled_ = false;  // closing after Cancel: nothing more is stored
    TProjectValues opened_;   // the values Cancel puts back
    std::uint32_t changedFields_ = 0;  // the project values this dialog has changed since
    QDialogButtonBox* buttons_ = nullptr;
};

} // namespace dravik
