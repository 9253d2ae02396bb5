#include "shell/input_dialog.h"

#include "shell/program_data.h"
#include "units/data_edit_widget.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>

namespace dravik {

TInputDialog::TInputDialog(TDialogHost& host, const QString& caption, QWidget* parent)
    : QWidget(parent), host_(host)
{
    setWindowTitle(caption);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && isAncestorOf(now))
            lastFocus_ = now;
    });
}

void TInputDialog::FormActivate()
{
    loading_ = true;
    const int units = project().UnitSystem;
    const QList<TDataEdit*> fields = findChildren<TDataEdit*>();
    // A value from the project is shown as it is, also beyond a field's
    // limits (a file may hold one): clamping it here would change the
    // project silently when the dialog stores its fields.
    for (TDataEdit* field : fields) {
        field->SetUnits(units);
        field->SetLoading(true);
    }
    loadFields();
    for (TDataEdit* field : fields)
        field->SetLoading(false);
    loading_ = false;
}

bool TInputDialog::activeEntryIsWrong()
{
    auto* field = qobject_cast<TDataEdit*>(focusWidget() ? focusWidget() : lastFocus_.data());
    return field && field->isEnabled() && !field->IsValid();
}

bool TInputDialog::FormDeactivate()
{
    if (activeEntryIsWrong())
        return false;
    storeFields();
    return true;
}

bool TInputDialog::ChildDeactivate()
{
    if (!checksWhenLeft()) {
        storeFields();
        return true;
    }
    return FormDeactivate();
}

void TInputDialog::closeEvent(QCloseEvent* event)
{
    if (!FormDeactivate()) {
        event->ignore();
        return;
    }
    event->accept();
}

void TInputDialog::storeNumber(long double& target, const TDataEdit* field)
{
    if (const std::optional<long double> value = field->TryNumber())
        storeValue(target, *value);
}

void TInputDialog::checkWithRangeTable(TDataEdit* field, TInputId id)
{
    field->SetEntryCheck(
        [this, id](long double value) { return CheckEntry(InputField(id), value, project().UnitSystem); });
}

TDataEdit* TInputDialog::addNumberField(QGridLayout* layout, int row, const QString& caption,
                                        const QString& unitsString, bool marksModified)
{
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
