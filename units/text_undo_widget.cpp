/*
 * Adds an event filter to a line or plain-text edit that watches ShortcutOverride for Undo and
 * Redo. When the field is read-only or has nothing to take back or do again, it leaves the
 * override unaccepted so the window's shortcut gets the key. The filter is a child of the field
 * and is deleted with it; its callbacks ask the field itself.
 */
#include "units/text_undo_widget.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <functional>

namespace dravik {

namespace {

// Lets the Undo and Redo keys pass a field that has nothing to take back or
// do again.
class TUndoKeyFilter : public QObject {
public:
    TUndoKeyFilter(QObject* field, std::function<bool()> canUndo, std::function<bool()> canRedo)
        : QObject(field), canUndo_(std::move(canUndo)), canRedo_(std::move(canRedo))
    {
        field->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ShortcutOverride) {
            auto* key = static_cast<QKeyEvent*>(event);
            const bool undo = key->matches(QKeySequence::Undo);
            // Ctrl+Y is checked on its own, since the platform's Redo sequence need not include
            // it.
            const bool redo = key->matches(QKeySequence::Redo)
                           || key->keyCombination() == QKeyCombination(Qt::CTRL | Qt::Key_Y);
            if ((undo && !canUndo_()) || (redo && !canRedo_())) {
                // Not overridden: the window's shortcut takes the key.
                event->ignore();
                // Returning true keeps the event from the field; left ignored, the key goes on to
                // the window's shortcut.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<bool()> canUndo_;
    std::function<bool()> canRedo_;
};

} // namespace

void PassUndoKeysWhenNothingTyped(QLineEdit* edit)
{
    new TUndoKeyFilter(
        edit, [edit] { return !edit->isReadOnly() && edit->isUndoAvailable(); },
        [edit] { return !edit->isReadOnly() && edit->isRedoAvailable(); });
}

void PassUndoKeysWhenNothingTyped(QPlainTextEdit* edit)
{
    new TUndoKeyFilter(
        edit, [edit] { return !edit->isReadOnly() && edit->document()->isUndoAvailable(); },
        [edit] { return !edit->isReadOnly() && edit->document()->isRedoAvailable(); });
}

} // namespace dravik
