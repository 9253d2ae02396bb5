// Ctrl+Z and Ctrl+Y in a text field: a field takes back its own typing first
// (the way every text field does); a field with nothing of its own to take
// back lets the keys through to the window's Undo and Redo, so that the same
// keys take back the last stored change of the project.
#pragma once

class QLineEdit;
class QPlainTextEdit;

namespace dravik {

void PassUndoKeysWhenNothingTyped(QLineEdit* edit);
void PassUndoKeysWhenNothingTyped(QPlainTextEdit* edit);

} // namespace dravik
