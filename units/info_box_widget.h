// The program's message boxes. Every message the user must acknowledge goes
// through here, so all windows show it the same way: an information box with
// one OK button, the model's carriage-return line breaks shown as line breaks.
#pragma once

#include <QMessageBox>
#include <QString>
#include <string>

class QWidget;

namespace dravik {

// Title of every message box of the program.
QString MessageBoxTitle();

// The model layer separates message lines with a carriage return ("\r");
// a box shows them on separate lines.
QString MessageText(const std::string& message);

// Information box, OK button only; returns when the user has closed it.
void ShowInformation(QWidget* parent, const QString& message);
void ShowInformation(QWidget* parent, const std::string& message);

// Confirmation with Yes, No and Cancel (Cancel also answers Escape and the
// window's close button). Returns the button chosen.
QMessageBox::StandardButton AskYesNoCancel(QWidget* parent, const QString& question);

} // namespace dravik
