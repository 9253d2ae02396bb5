/*
 * Builds the program's modal message boxes. The title comes from the application name, and the
 * message text has its carriage returns turned into line breaks. There is an OK-only information
 * box and a Yes/No/Cancel question, and each runs its own event loop with exec() and returns once
 * the user closes it.
 */
#include "units/info_box_widget.h"

#include <QApplication>

namespace dravik {

QString MessageBoxTitle()
{
    // The application's title ("Dravik 2012" in the desktop program).
    const QString title = QCoreApplication::applicationName();
    return title.isEmpty() ? QStringLiteral("Information") : title;
}

QString MessageText(const std::string& message)
{
    QString text = QString::fromStdString(message);
    // A "\r\n" pair must become "\n" before lone "\r" are replaced; in the other order each pair
    // would give two line breaks, an empty line.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

void ShowInformation(QWidget* parent, const QString& message)
{
    QMessageBox box(QMessageBox::Information, MessageBoxTitle(), message, QMessageBox::Ok, parent);
    box.setDefaultButton(QMessageBox::Ok);
    box.exec();
}

void ShowInformation(QWidget* parent, const std::string& message)
{
    ShowInformation(parent, MessageText(message));
}

QMessageBox::StandardButton AskYesNoCancel(QWidget* parent, const QString& question)
{
    QMessageBox box(QMessageBox::Question, MessageBoxTitle(), question,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent);
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::Cancel);
    const int answer = box.exec();
    return static_cast<QMessageBox::StandardButton>(answer);
}

} // namespace dravik
