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
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <string>

#include "units/info_box_widget.h"

namespace dravik {

// A file name chosen in a save dialog that offers several file types, and
// the index of the type chosen.
struct TSaveFileChoice {
    QString path;  // empty when the user cancelled
    int type = 0;
};

struct TWindowPrompts {
    // Runs a modal dialog; returns its result (QDialog::Accepted or Rejected).
    std::function<int(QDialog& dialog)> RunDialog;
    // Asks for the name of a file to write (the overwrite question included);
    // empty when the user cancelled.
    std::function<QString(QWidget* parent, const QString& title, const QString& filter,
                          const QString& defaultSuffix)>
        ChooseSaveFile;
    // Asks for the name of a file to write, offering the file types of
    // `filters` ("PNG image (*.png)", ...) with `chosen` preselected; the
    // dialog appends the chosen type's extension to a name typed without one
    // and asks before overwriting.
    std::function<TSaveFileChoice(QWidget* parent, const QString& title, const QStringList& filters, int chosen)>
        ChooseSaveFileOfType;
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
    p.ChooseSaveFileOfType = [](QWidget* parent, const QString& title, const QStringList& filters, int chosen) {
        QFileDialog dialog(parent, title);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setNameFilters(filters);
        const auto suffixOf = [](const QString& filter) {
            const qsizetype star = filter.indexOf(QStringLiteral("*."));
            return star < 0 ? QString() : filter.mid(star + 2).section(QLatin1Char(')'), 0, 0).section(QLatin1Char(' '), 0, 0);
        };
        const QString first = filters.value(chosen);
        dialog.selectNameFilter(first);
        dialog.setDefaultSuffix(suffixOf(first));
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                         [&dialog, suffixOf](const QString& filter) { dialog.setDefaultSuffix(suffixOf(filter)); });
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return TSaveFileChoice{};
        return TSaveFileChoice{dialog.selectedFiles().constFirst(),
                               static_cast<int>(std::max<qsizetype>(0, filters.indexOf(dialog.selectedNameFilter())))};
    };
    p.ShowMessage = [](QWidget* parent, const std::string& message) { ShowInformation(parent, message); };
    p.PrinterInstalled = [] { return !QPrinterInfo::availablePrinterNames().isEmpty(); };
    return p;
}

}  // namespace dravik
