/*
 * Keeps a one-line edit field and its TDataEditModel in step: model text and label changes come
 * back through handlers, and the field's own edits go to the model. Pressing Enter, leaving the
 * field for a control of the same form, or calling IsValid runs one exit check. Each check emits
 * Exited first, shows any message, and emits Accepted only when the entry is valid.
 */
#include "units/data_edit_widget.h"

#include "units/evaluator.h"
#include "units/info_box_widget.h"
#include "units/text_undo_widget.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>

namespace dravik {

TDataEdit::TDataEdit(QWidget* parent) : QLineEdit(parent)
{
    // The model's text handler can fire while the field writes to the model; the guard in
    // showModelText stops that from looping back.
    model_.SetTextChangedHandler([this] { showModelText(); });
    model_.SetLabelChangedHandler([this] { refreshLabel(); });
    PassUndoKeysWhenNothingTyped(this);
    showModelText();
    // Every text change that did not come from the model (typing, pasting,
    // a program's setText) goes to the model.
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
        // setText inside showModelText also fires textChanged, so this flag stops the model's own
        // text from being written back to it.
        if (!showingModelText_)
            model_.SetText(text.toStdString());
    });
}

void TDataEdit::SetEditLabel(QLabel* label)
{
    label_ = label;
    // Makes the label's mnemonic move the focus to this field.
    if (label_)
        label_->setBuddy(this);
    refreshLabel();
}

std::optional<long double> TDataEdit::TryNumber() const
{
    // Only the evaluator's two failure kinds become an empty result; any other exception
    // propagates.
    try {
        return model_.Number();
    } catch (const EAssignError&) {
        return std::nullopt;
    } catch (const EArithmeticError&) {
        return std::nullopt;
    }
}

bool TDataEdit::IsValid()
{
    runExitCheck();
    return model_.Valid();
}

void TDataEdit::showModelText()
{
    if (showingModelText_)
        return;
    showingModelText_ = true;
    const QString text = QString::fromStdString(model_.Text());
    // Skipping an equal text avoids a needless textChanged and keeps the cursor where it is.
    if (text != QLineEdit::text())
        setText(text);
    showingModelText_ = false;
}

void TDataEdit::refreshLabel()
{
    if (!label_)
        return;
    label_->setText(QString::fromStdString(model_.LabelText()));
    label_->setEnabled(model_.Enabled());
}

void TDataEdit::runExitCheck()
{
    // Showing the message box or taking the focus back can cause another focus-out; this flag
    // stops that from running a second check.
    if (checking_)
        return;
    checking_ = true;
    emit Exited();
    TDataEditModel::ExitCheckResult result;
    try {
        result = model_.ExitCheck();
    } catch (const EArithmeticError& error) {
        // A valid expression without a finite value (such as 1/0): the
        // program's general error report; the entry stays wrong.
        result = {false, error.what()};
    }
    // A valid entry with no message is accepted silently.
    if (!result.message.empty()) {
        ShowInformation(this, result.message);
        // A wrong entry keeps the focus; a warned one lets it go.
        if (!result.valid && isVisible())
            setFocus(Qt::OtherFocusReason);
    }
    checking_ = false;
    if (result.valid)
        emit Accepted();
}

QWidget* TDataEdit::ownerForm() const
{
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        if (qobject_cast<QMdiSubWindow*>(w))
            return w;
        if (w->isWindow())
            return w;
    }
    return nullptr;
}

bool TDataEdit::focusStaysInForm(const QWidget* newFocus) const
{
    const QWidget* form = ownerForm();
    // With no focus widget, for example when the application loses focus, the check is skipped.
    if (!form || !newFocus)
        return false;
    return form == newFocus || form->isAncestorOf(newFocus);
}

void TDataEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return;
    // QApplication has already made the new widget the focus widget.
    if (!focusStaysInForm(QApplication::focusWidget()))
        return;
    runExitCheck();
}

void TDataEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        runExitCheck();
        selectAll();
        event->accept();  // swallowed: it does not reach the form
        return;
    }
    const QString typed = event->text();
    if (typed.size() == 1) {
        const bool wholeTextSelected = hasSelectedText() && selectedText() == QLineEdit::text();
        // When the model says the typed character extends the expression, the field deselects and
        // moves to the end, so the character is appended instead of replacing the whole text.
        if (TDataEditModel::KeyExtendsExpression(typed.at(0).unicode(), wholeTextSelected)) {
            deselect();
            end(false);
        }
    }
    QLineEdit::keyPressEvent(event);
}

void TDataEdit::changeEvent(QEvent* event)
{
    QLineEdit::changeEvent(event);
    // Passes the enabled state to the model, which then enables or disables the label.
    if (event->type() == QEvent::EnabledChange)
        model_.SetEnabled(isEnabled());
}

} // namespace dravik
