// The main window's commands for the results of a run: the results window
// (Graphics menu and tool bar), the report viewer (View Output in the
// Computation menu and the tool bar) and File › Export Results (the CSV of
// the capacity tables and of the load-settlement curves).
//
// The main window owns one TMainFormResults, installs its items into its
// menus and tool bar, and calls Refresh whenever the project's run files may
// have changed (a run, New, Open, Save As). The result model is read once
// per refresh and shared by the results window and the export.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

#include "shell/engine_run.h"
#include "shell/report_viewer_window.h"
#include "shell/results_window.h"
#include "shell/run_results.h"

class QAction;
class QMenu;
class QToolBar;
class QWidget;

namespace dravik {

class TMainForm;

class TMainFormResults : public QObject {
    Q_OBJECT

public:
    explicit TMainFormResults(TMainForm& form);
    ~TMainFormResults() override;

    // Adds Export Results to the File menu (before `beforeAction`), View
    // Output to the Computation menu, Results to the Graphics menu and a
    // Results button to the tool bar; `viewOutputButton` (the tool bar's View
    // Output) opens the report viewer and is enabled only when the report exists.
    void Install(QMenu* fileMenu, QAction* beforeAction, QMenu* computationMenu, QMenu* graphicsMenu,
                 QToolBar* toolBar, QAction* viewOutputButton);

    // Reads the results of the current project's run files again, updates the
    // open results window and report viewer, and the enabled state of the commands.
    void Refresh();

    // The results read by the last Refresh (null when there is no run).
    std::shared_ptr<const RunResults> Results() const { return results_; }
    // True when the results hold at least one diameter: the results window
    // and the export are offered.
    bool HasResults() const;

    void ShowResultsWindow();
    void ShowReportViewer();
    // Asks for the name of the CSV file and writes the capacity table there
    // and the load-settlement curves beside it.
    void ExportResults();

    TResultsWindow* ResultsWindow() const { return resultsWindow_; }
    TReportViewer* ReportViewer() const { return reportViewer_; }
    QAction* ResultsAction() const { return actResults_; }
    QAction* ExportAction() const { return actExport_; }
    QAction* ViewOutputAction() const { return actViewOutput_; }

    // Name of the CSV file to write (the overwrite question included); empty
    // when cancelled. Replaceable, so that a test can answer it.
    std::function<QString(QWidget* parent, const QString& preset)> ChooseExportFile;

signals:
    // The results were read again (the commands that use them follow).
    void Refreshed();

private:
    TRunFiles runFiles() const;
    bool projectHasFiles() const;
    void updateActions();

    TMainForm& form_;
    std::shared_ptr<const RunResults> results_;
    bool reportExists_ = false;
    QPointer<TResultsWindow> resultsWindow_;
    QPointer<TReportViewer> reportViewer_;
    QAction* actResults_ = nullptr;
    QAction* actResultsButton_ = nullptr;
    QAction* actExport_ = nullptr;
    QAction* actViewOutput_ = nullptr;
    QAction* viewOutputButton_ = nullptr;
};

}  // namespace dravik
