// TMainForm: the user's manual (the Help menu, F1 and the dialogs' Help
// buttons) and the version notice of Check for Updates.
#include "shell/main_form.h"

#include "components/grid_table.h"
#include "components/plot_form.h"
#include "components/table_form.h"
#include "dravik_version.h"
#include "shell/engine_run.h"
#include "shell/help_pages.h"
#include "shell/help_window.h"
#include "shell/input_dialog.h"
#include "shell/installed_files.h"
#include "shell/manual_index.h"
#include "shell/side_view.h"
#include "units/info_box_widget.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace dravik {

// Converts the program directory to a std::string for the free function of the same name and
// converts the answer back; ShowHelpPage takes an empty result to mean that no manual was found.
QString TMainForm::ManualDirectory() const
{
    return QString::fromStdString(dravik::ManualDirectory(programDirectory_.toStdString()));
}

void TMainForm::ShowHelpPage(const QString& page)
{
    // Marks a help window made by this call, so that only its first showing is fitted to the
    // screen and a window the user has already moved keeps its place.
    bool created = false;
    if (!help_) {
        const QString directory = ManualDirectory();
        if (directory.isEmpty()) {
            // With no manual directory, the message lists each candidate directory on its own line
            // and no window is made, so a later call looks again.
            QStringList looked;
            for (const std::string& candidate : ManualCandidateDirectories(programDirectory_.toStdString()))
                looked << QString::fromStdString(candidate);
            ShowInformation(this, tr("The user's manual was not found. It is looked for in:") + QLatin1Char('\n')
                                      + looked.join(QLatin1Char('\n')));
            return;
        }
        help_ = new THelpWindow(directory, this);
        // Closing the help window deletes it rather than only hiding it.
        help_->setAttribute(Qt::WA_DeleteOnClose);
        created = true;
    }
    help_->ShowPage(page);
    help_->show();
    if (created)
        FitOnScreen(*help_, true);  // framed by now: wholly on the screen
    // A help window that already existed may lie behind other windows, so it is raised and given
    // the focus each time.
    help_->raise();
    help_->activateWindow();
}

// Picks the manual page from the type of the active MDI child, tested in this order; with no
// active child, or an unknown kind of child, the main window's page is used.
QString TMainForm::ContextHelpPage() const
{
    QMdiSubWindow* active = mdiArea_->activeSubWindow();
    QWidget* child = active ? active->widget() : nullptr;
    if (!child)
        return QLatin1String(help_page::kMainWindow);
    // Input dialogs name their own page.
    if (auto* dialog = qobject_cast<TInputDialog*>(child))
        return dialog->HelpPage();
    if (qobject_cast<TPlotForm*>(child))
        return QLatin1String(help_page::kGraphs);
    if (qobject_cast<TDlgSideView*>(child))
        return QLatin1String(help_page::kElevation);
    // A table editor opened on a row of the layers table D takes the page of that layer's soil
    // type; RowNumber counts from 1 and GetData from 0, so row 3 reads index 2; any other table
    // gets the general soil layers page.
    if (auto* editor = qobject_cast<TTableForm*>(child); editor && editor->Table()) {
        // A layer's own data: the page of its soil type.
        const TGridTable& table = *editor->Table();
        const TGridTable& layers = tables_->D();
        if (table.OwnerTable() == &layers && table.RowNumber() >= 1 && table.RowNumber() <= layers.RowCount())
            return QLatin1String(
                help_page::LayerDataPage(layers.GetData(layer_col::kSoilType, table.RowNumber() - 1).GetAsInteger()));
        return QLatin1String(help_page::kSoilLayers);
    }
    return QLatin1String(help_page::kMainWindow);
}

// Help for whatever child window is active.
void TMainForm::ShowContextHelp() { ShowHelpPage(ContextHelpPage()); }

void TMainForm::CheckForUpdates()
{
    // Only states the version; nothing is fetched or compared.
    ShowInformation(this, tr("DRAVIK version %1.").arg(QLatin1String(kProgramVersion)) + QLatin1Char('\n')
                              + tr("This program makes no network connection and does not look for updates by "
                                   "itself. Newer releases come from whoever supplied this copy."));
}

} // namespace dravik
