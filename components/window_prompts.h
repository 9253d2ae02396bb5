// The modal steps of the graph and elevation windows' commands: running a
// dialog, asking for the name of a file to write, telling the user something,
// finding out whether a printer is installed. Each window holds one set; the
// defaults below ask the user, a test puts its own answers in their place so
// that no command ever waits for a person.
#pragma once

#include <QDialog>
#include <QFileDialog>
#include <QPrinterInfo>
#include <QString>
#include <QWidget>

#include <functional>
#include <string>

#include "units/info_box_widget.h"

namespace dravik {

struct TWindowPrompts {
    // Runs a modal dialog; returns its result (QDialog::Accepted or Rejected).
    std::function<int(QDialog& dialog)> RunDialog;
    // Asks for the name of a file to write (the overwrite question included);
    // empty when the user cancelled.
    std::function<QString(QWidget* parent, const QString& title, const QString& filter,
                          const QString& defaultSuffix)>
        ChooseSaveFile;
    // An information box with one OK button.
    std::function<void(QWidget* parent, const std::string& message)> ShowMessage;
    // True when at least one printer is installed.
    std::function<bool()> PrinterInstalled;
};

inline TWindowPrompts DefaultWindowPrompts()
{
    TWindowPrompts p;
    p.RunDialog = [](QDialog& dialog) { return dialog.exec(); };
    p.ChooseSaveFile = [](QWidget* parent, const QString& title, const QString& filter,
                          const QString& defaultSuffix) {
        QFileDialog dialog(parent, title, QString(), filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setDefaultSuffix(defaultSuffix);
        dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return QString();
        return dialog.selectedFiles().constFirst();
    };
    p.ShowMessage = [](QWidget* parent, const std::string& message) { ShowInformation(parent, message); };
    p.PrinterInstalled = [] { return !QPrinterInfo::availablePrinterNames().isEmpty(); };
    return p;
}

}  // namespace dravik
