// TMainForm: the Edit menu and the project's undo history. Every window that
// changes the project reports the finished action (dialogs through
// ProjectEdited, the soil tables through their OnUserEdit, the data commands
// directly); the history keeps a step when something changed. Undo and Redo
// put a kept state back and every window that shows project values shows it.
#include "shell/main_form.h"

#include "components/mdi_child_widget.h"
#include "shell/program_data.h"
#include "shell/side_view.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>

namespace dravik {

namespace {

QString menuText(const QString& verb, const std::string& stepName)
{
    QString name = QString::fromStdString(stepName);
    name.replace(QLatin1Char('&'), QLatin1String("&&"));
    return name.isEmpty() ? verb : verb + QLatin1Char(' ') + name;
}

} // namespace

void TMainForm::createEditActions()
{
    actUndo_ = new QAction(tr("&Undo"), this);
    actUndo_->setObjectName(QStringLiteral("actUndo"));
    actUndo_->setShortcuts(QKeySequence::Undo);
    connect(actUndo_, &QAction::triggered, this, [this] { Undo(); });
    actRedo_ = new QAction(tr("&Redo"), this);
    actRedo_->setObjectName(QStringLiteral("actRedo"));
    // Ctrl+Y and Ctrl+Shift+Z, on every desktop.
    actRedo_->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    connect(actRedo_, &QAction::triggered, this, [this] { Redo(); });
    tables_->D().OnUserEdit = [this](TGridTable&, const std::string& stepName) {
        recordStep(QString::fromStdString(stepName));
    };
}

void TMainForm::createEditMenu()
{
    menuEdit_ = menuBar()->addMenu(tr("&Edit"));
    menuEdit_->setObjectName(QStringLiteral("menuEdit"));
    menuEdit_->addAction(actUndo_);
    menuEdit_->addAction(actRedo_);
    connect(menuEdit_, &QMenu::aboutToShow, this, [this] {
        CommitActiveChild();
        updateEditActions();
    });
}

void TMainForm::ProjectEdited(const QString& stepName) { recordStep(stepName); }

void TMainForm::recordStep(const QString& stepName)
{
    if (restoring_ || !project_)
        return;
    history_.Record(*project_, stepName.toStdString());
    updateCaption();
    updateEditActions();
}

void TMainForm::resetHistory()
{
    history_.Reset(*project_);
    updateCaption();
    updateEditActions();
}

void TMainForm::markSaved()
{
    history_.MarkSaved(*project_);
    updateCaption();
    updateEditActions();
}

void TMainForm::updateEditActions()
{
    if (!actUndo_ || !project_)
        return;
    actUndo_->setEnabled(history_.CanUndo());
    actUndo_->setText(menuText(tr("&Undo"), history_.UndoName()));
    actRedo_->setEnabled(history_.CanRedo());
    actRedo_->setText(menuText(tr("&Redo"), history_.RedoName()));
}

void TMainForm::Undo()
{
    // What the active window holds is a change of its own: stored first, it
    // is the step this Undo takes back.
    if (!CommitActiveChild())
        return;
    restoring_ = true;
    history_.Undo(*project_);
    restoring_ = false;
    showRestoredProject();
}

void TMainForm::Redo()
{
    if (!CommitActiveChild())
        return;
    restoring_ = true;
    history_.Redo(*project_);
    restoring_ = false;
    showRestoredProject();
}

void TMainForm::showRestoredProject()
{
    applyDesignMethod();
    reloadOpenDialogs(false);
    for (QMdiSubWindow* window : mdiArea_->subWindowList())
        if (auto* view = qobject_cast<TDlgSideView*>(window->widget()))
            view->FormActivate();
    updateCaption();
    updateEditActions();
}

} // namespace dravik
