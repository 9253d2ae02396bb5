// TMainForm: the data commands (units, design method, computation mode) and
// the input dialogs, each shown once as a child window.
#include "shell/main_form.h"

#include "components/mdi_child_widget.h"
#include "shell/about_dialog.h"
#include "shell/program_data.h"
#include "units/unit_strings.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <array>

namespace dravik {

// ---------------------------------------------------------------- data commands

void TMainForm::SetUnits(int units)
{
    // The old unit system is kept so that asking for the units the project already has leaves the
    // modified mark alone; the step is still offered to the history, which keeps one only when the
    // project changed.
    const std::int32_t before = project_->UnitSystem;
    project_->SetUnits(units);
    // Every stored value changed with the units: the project asks to be saved.
    if (project_->UnitSystem != before)
        SetModified(true);
    // Only the five dialogs that show converted values load again; the title and options dialogs
    // keep what they show.
    reloadOpenDialogs(true);
    recordStep(project_->UnitSystem == kUnitsSI ? tr("Switch to SI Units") : tr("Switch to English Units"));
}

void TMainForm::SetDesignMethod(int designMethod)
{
    if (project_->DesignMethod != designMethod) {
        project_->DesignMethod = designMethod;
        SetModified(true);
    }
    applyDesignMethod();
    recordStep(tr("Design Method"));
}

void TMainForm::SetComputationMode(int mode)
{
    if (project_->ComputationMode != mode) {
        project_->ComputationMode = mode;
        SetModified(true);
    }
    recordStep(tr("Computation Method"));
    // The two computation dialogs never stay open together: shaft-length mode closes the
    // design-load dialog and shows the shaft-length one, and any other mode value does the
    // reverse.
    if (mode == kModeShaftLength) {
        closeDialog(frmDesignLoad_);
        ShowShaftLengthDialog();
    } else {
        closeDialog(frmLength_);
        ShowDesignLoadDialog();
    }
}

void TMainForm::reloadOpenDialogs(bool unitDialogsOnly)
{
    // The dialogs that show converted values, then the others when the whole
    // project was replaced (so that none of them keeps the old project's
    // values to store into the new one).
    const std::array<TInputDialog*, 5> unitDialogs{frmShaft_.data(), frmSafety_.data(), frmLength_.data(),
                                                   frmDesignLoad_.data(), frmWater_.data()};
    // FormActivate makes an open dialog show the project's values again; a closed dialog's
    // QPointer is null and is skipped.
    for (TInputDialog* dialog : unitDialogs)
        if (dialog)
            dialog->FormActivate();
    if (unitDialogsOnly)
        return;
    for (TInputDialog* dialog : std::array<TInputDialog*, 2>{dlgTitle_.data(), dlgOptions_.data()})
        if (dialog)
            dialog->FormActivate();
}

void TMainForm::rememberDialogOpenings()
{
    for (TInputDialog* dialog : std::array<TInputDialog*, 7>{dlgTitle_.data(), frmShaft_.data(), dlgOptions_.data(),
                                                             frmDesignLoad_.data(), frmLength_.data(),
                                                             frmWater_.data(), frmSafety_.data()})
        if (dialog)
            dialog->RememberOpening();
}

template <class Dialog>
Dialog* TMainForm::showDialog(QPointer<Dialog>& slot)
{
    // The QPointer becomes null when its dialog is deleted, so a closed dialog is built anew while
    // an open one is reused; each dialog exists at most once.
    if (!slot) {
        auto* dialog = new Dialog(*this);
        dialog->CompleteDialog();
        QMdiSubWindow* window = AddMdiChild(mdiArea_, dialog, dialog);
        // The frame gets no maximize button: only minimize, close and the system menu.
        window->setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                               | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
        slot = dialog;
        // The project's values are loaded before RememberOpening records them, so Cancel returns
        // to what the dialog first showed. The window is sized only after the values are filled
        // in.
        dialog->FormActivate();
        dialog->RememberOpening();
        window->adjustSize();
        window->show();
        mdiArea_->setActiveSubWindow(window);
        return dialog;
    }
    // An existing dialog is loaded again, restored if minimized, and brought to the front of the
    // frame.
    auto* window = qobject_cast<QMdiSubWindow*>(slot->parentWidget());
    slot->FormActivate();
    if (window) {
        window->showNormal();
        mdiArea_->setActiveSubWindow(window);
        window->raise();
    }
    return slot;
}

void TMainForm::closeDialog(QWidget* dialog)
{
    if (!dialog)
        return;
    // A dialog inside a child window closes that window, otherwise only the dialog itself.
    if (auto* window = qobject_cast<QMdiSubWindow*>(dialog->parentWidget()))
        window->close();
    else
        dialog->close();
}

void TMainForm::ShowTitleDialog() { showDialog(dlgTitle_); }
void TMainForm::ShowShaftDialog() { showDialog(frmShaft_); }
void TMainForm::ShowWaterTableDialog() { showDialog(frmWater_); }
void TMainForm::ShowShaftLengthDialog() { showDialog(frmLength_); }
void TMainForm::ShowDesignLoadDialog() { showDialog(frmDesignLoad_); }
void TMainForm::ShowSafetyFactorDialog() { showDialog(frmSafety_); }
void TMainForm::ShowOptionsDialog() { showDialog(dlgOptions_); }

void TMainForm::ShowSoilTable() { tables_->D().Show(); }

void TMainForm::ShowAboutBox()
{
    // The box is modal: exec waits until it is closed, and the box is destroyed when the method
    // returns.
    TAboutBox about(this);
    about.exec();
}

} // namespace dravik
