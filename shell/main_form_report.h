// The main window's File › Export Report: the calculation package of the last
// run of the project as one PDF file, laid out as `dravik report` lays it out.
//
// The command is enabled while the project has results to put in it (a run
// whose report holds at least one diameter, as the results window sees it).
// A project changed since that run is not exported: its inputs would not be
// those of the results.
#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

#include "shell/report_options_dialog.h"

class QAction;
class QMenu;
class QWidget;

namespace dravik {

class TMainForm;

// Shown when the project was changed after its last run.
inline constexpr const char* kReportNeedsRun =
    "The project has changed since its last analysis.\rRun the analysis again to export its report.";

class TMainFormReport : public QObject {
    Q_OBJECT

public:
    explicit TMainFormReport(TMainForm& form);

    // Adds Export Report to the File menu after `afterAction`.
    void Install(QMenu* fileMenu, QAction* afterAction);
    // Enables the command when the project has results.
    void Refresh();

    // Asks for the PDF file and the options and writes the package.
    void ExportReport();

    QAction* ExportAction() const { return actExport_; }

    // The PDF file to write (the overwrite question included); empty when
    // cancelled. Replaceable, so that a test can answer it.
    std::function<QString(QWidget* parent, const QString& preset)> ChooseReportFile;
    // The paper size and the graphs; nothing when cancelled. Replaceable.
    std::function<std::optional<TReportRequest>(QWidget* parent, PageFormat page)> ChooseReportOptions;

private:
    TMainForm& form_;
    QAction* actExport_ = nullptr;
};

}  // namespace dravik
