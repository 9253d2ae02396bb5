/*
 * Gives the problem-value dialogs their shared load, store and cancel cycle. Activating the window
 * loads the fields from the project with loading_ set, so the change signals of the fields are
 * ignored meanwhile. Every store goes through storeStep, which compares the project before and
 * after and adds the changed values to a bit mask. Cancel copies the values snapshotted by
 * RememberOpening back into just the values in that mask. CompleteDialog must run after the
 * subclass has made its fields, since it connects only the fields and radio buttons present then.
 */
#include "shell/input_dialog.h"

#include "components/grid_table.h"
#include "units/data_edit_widget.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>

namespace dravik {

namespace {

// A step is named after the caption as PlainCaption returns it.
QString stepName(const QString& caption) { return QString::fromStdString(PlainCaption(caption.toStdString())); }

} // namespace

TInputDialog::TInputDialog(TDialogHost& host, const QString& caption, const char* helpPage, QWidget* parent)
    : QWidget(parent), host_(host), helpPage_(helpPage)
{
    setWindowTitle(caption);
    // Focus changes are watched for the whole application, and only widgets inside this dialog are
    // kept. The QPointer becomes null if that widget is deleted.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && isAncestorOf(now))
            lastFocus_ = now;
    });
}

void TInputDialog::FormActivate() { load(project()); }

void TInputDialog::load(const TProjectValues& values)
{
    // While loading_ is set, the Accepted, toggled and textChanged handlers neither store steps
    // nor mark the project modified.
    loading_ = true;
    const QList<TDataEdit*> fields = findChildren<TDataEdit*>();
    // A value from the project is shown as it is, also beyond a field's
    // limits (a file may hold one): clamping it here would change the
    // project silently when the dialog stores its fields.
    for (TDataEdit* field : fields) {
        // Units are set before loadFields, so the values are shown in the project's unit system.
        field->SetUnits(values.UnitSystem);
        field->SetLoading(true);
    }
    loadFields(values);
    for (TDataEdit* field : fields)
        field->SetLoading(false);
    loading_ = false;
}

bool TInputDialog::activeEntryIsWrong()
{
    // focusWidget() can be null once another child window has taken the focus; the last focused
    // control stands in then. A disabled field never blocks.
    auto* field = qobject_cast<TDataEdit*>(focusWidget() ? focusWidget() : lastFocus_.data());
    return field && field->isEnabled() && !field->IsValid();
}

void TInputDialog::storeStep(const QString& name)
{
    // changedFields_ accumulates over every step since RememberOpening. It includes values that
    // storeFields sets as a consequence, so Cancel can put them back too.
    const TProjectValues before = project();
    storeFields();
    changedFields_ |= ChangedProjectValues(before, project());
    host_.ProjectEdited(name);
}

bool TInputDialog::FormDeactivate()
{
    if (activeEntryIsWrong())
        return false;
    storeStep(stepName(windowTitle()));
    return true;
}

bool TInputDialog::ChildDeactivate()
{
    // After Cancel nothing is stored, so the put-back values are not overwritten by the fields.
    if (cancelled_)
        return true;
    // Dialogs that check only when closed are stored unchecked on leaving; storeNumber skips text
    // that does not evaluate.
    if (!checksWhenLeft()) {
        storeStep(stepName(windowTitle()));
        return true;
    }
    return FormDeactivate();
}

void TInputDialog::closeEvent(QCloseEvent* event)
{
    // After Cancel the close is always accepted; otherwise a wrong active entry refuses it.
    if (!cancelled_ && !FormDeactivate()) {
        event->ignore();
        return;
    }
    event->accept();
}

void TInputDialog::storeNumber(long double& target, const TDataEdit* field)
{
    // A field that still shows the stored value keeps it as it is: read back
    // from its text, a converted value (3 ft in metres) would lose the digits
    // the text does not show.
    if (field->text() == QString::fromStdString(field->Model().Format(target)))
        return;
    // No number from the text leaves the target unchanged.
    if (const std::optional<long double> value = field->TryNumber())
        storeValue(target, *value);
}

void TInputDialog::checkWithRangeTable(TDataEdit* field, TInputId id)
{
    // The unit system is read when the entry is checked, not when the check is set, so a later
    // switch of units is followed.
    field->SetEntryCheck(
        [this, id](long double value) { return CheckEntry(InputField(id), value, project().UnitSystem); });
}

void TInputDialog::RememberOpening()
{
    // Resetting the mask makes Cancel undo only what changed after this point.
    opened_ = project();
    changedFields_ = 0;
    rememberOwnValues();
}

void TInputDialog::CompleteDialog()
{
    // Repeated calls do nothing, so the buttons and the signal connections are made only once.
    if (buttons_)
        return;
    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    buttons_->setObjectName(QStringLiteral("Buttons"));
    for (QAbstractButton* button : buttons_->buttons())
        if (auto* push = qobject_cast<QPushButton*>(button))
            push->setAutoDefault(false);
    connect(buttons_->button(QDialogButtonBox::Ok), &QPushButton::clicked, this, [this] { OkClick(); });
    connect(buttons_->button(QDialogButtonBox::Cancel), &QPushButton::clicked, this, [this] { CancelClick(); });
    connect(buttons_->button(QDialogButtonBox::Help), &QPushButton::clicked, this, [this] { HelpClick(); });
    // In a grid layout, the buttons take a new bottom row across all columns.
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->addWidget(buttons_, grid->rowCount(), 0, 1, grid->columnCount());
    else if (auto* box = qobject_cast<QBoxLayout*>(layout()))
        box->addWidget(buttons_);
    // Escape is taken only while the focus is in this dialog or one of its children.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this] { CancelClick(); });

    // A finished entry is stored at once, named after its field.
    for (TDataEdit* field : findChildren<TDataEdit*>())
        connect(field, &TDataEdit::Accepted, this, [this, field] {
            if (!loading_ && !cancelled_)
                storeStep(stepName(field->Caption()));
        });
    for (QRadioButton* choice : findChildren<QRadioButton*>())
        connect(choice, &QRadioButton::toggled, this, [this, choice](bool checked) {
            // toggled fires for the button left as well as the one chosen; only the checked one
            // stores, so one choice makes one step. The step takes the group's title when the
            // button sits in a group box, else the button's text.
            if (loading_ || cancelled_ || !checked)
                return;
            auto* group = qobject_cast<QGroupBox*>(choice->parentWidget());
            storeStep(stepName(group ? group->title() : choice->text()));
        });
}

void TInputDialog::closeWindow()
{
    // As a child window, the surrounding QMdiSubWindow is closed instead of this widget alone.
    if (auto* window = qobject_cast<QMdiSubWindow*>(parentWidget()))
        window->close();
    else
        close();
}

void TInputDialog::OkClick() { closeWindow(); }

void TInputDialog::CancelClick()
{
    // The opening values in today's units, in the values this dialog changed,
    // put back as one step; what is typed and not yet stored is dropped.
    TProjectValues opened = opened_;
    // Example: opened in metric and switched to imperial since; the opening values are converted
    // to imperial before they are copied back.
    ConvertProjectValues(opened, project().UnitSystem);
    TProjectValues& values = project();
    CopyProjectValues(opened, values, changedFields_);
    restoreOwnValues();
    // Set before closing, so closeEvent and ChildDeactivate skip their checks and store nothing.
    cancelled_ = true;
    host_.ProjectEdited(QStringLiteral("Cancel ") + stepName(windowTitle()));
    closeWindow();
    // Reset when the window stays open, so later entries store again.
    if (isVisible())
        cancelled_ = false;  // the window stayed open
}

void TInputDialog::HelpClick() { host_.ShowHelpPage(HelpPage()); }

TDataEdit* TInputDialog::addNumberField(QGridLayout* layout, int row, const QString& caption,
                                        const QString& unitsString, bool marksModified)
{
    // The label goes in column 0 and the field in column 1. The field writes its caption and unit
    // into the label.
    auto* label = new QLabel(this);
    auto* field = new TDataEdit(this);
    field->SetCaption(caption);
    field->SetUnitsString(unitsString);
    field->SetEditLabel(label);
    layout->addWidget(label, row, 0);
    layout->addWidget(field, row, 1);
    if (marksModified)
        connect(field, &QLineEdit::textChanged, this, [this] {
            if (!loading_)
                host_.SetModified(true);
        });
    return field;
}

} // namespace dravik
