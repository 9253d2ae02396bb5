// TReportViewer: the report of the last run and its run notes inside the
// program, each in a tab of read-only monospaced text. Find (Ctrl+F, then
// Enter or F3 for the next match, Shift+Enter or Shift+F3 for the previous),
// Print (into a PDF file when no printer is installed), Save As (a copy of
// the file shown), Open in External Editor, and the choice of that editor.
//
// The viewer reads the files when it opens and again when they change: the
// main window calls Reload after every run, and the viewer looks at the
// files' time stamps whenever it is shown or brought to the front.
#pragma once

#include <QDateTime>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>

#include "components/window_prompts.h"
#include "shell/engine_run.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QMdiArea;
class QMdiSubWindow;
class QTabWidget;

namespace dravik {

class TReportViewer : public QWidget {
    Q_OBJECT

public:
    enum Tab { ReportTab = 0, NotesTab = 1 };

    // What the viewer asks of the program around it.
    struct Hooks {
        // Opens a file in the external text editor (the program shows why
        // when it cannot).
        std::function<void(const QString& path)> OpenInEditor;
        // Lets the user choose the external text editor.
        std::function<void()> ChooseEditor;
    };

    explicit TReportViewer(const TRunFiles& files, QWidget* parent = nullptr);

    Hooks& GetHooks() { return hooks_; }
    TWindowPrompts& Prompts() { return prompts_; }

    // The run's files changed names (another project, Save As): shows those.
    void SetFiles(const TRunFiles& files);
    // Reads both files again.
    void Reload();
    // Reads a file again when its time stamp or size changed since it was read.
    void ReloadIfChanged();

    // Searches the shown tab for the text of the find field from the cursor
    // on, wrapping around at the end; selects the match. False when the text
    // is nowhere in the file.
    bool FindNext(bool backward = false);
    // Puts the cursor into the find field (Ctrl+F).
    void StartFind();

    void PrintClick();
    void SaveAsClick();
    void OpenInEditorClick();

    // ---- parts, for tests
    QTabWidget* Tabs() const { return tabs_; }
    QPlainTextEdit* Text(Tab tab) const { return texts_[static_cast<std::size_t>(tab)]; }
    QLineEdit* FindField() const { return findField_; }
    QLabel* FindStatus() const { return findStatus_; }
    // The path of the file shown in a tab.
    QString PathOf(Tab tab) const;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Shown {
        QDateTime modified;
        qint64 size = -1;
        bool exists = false;
    };
    void load(Tab tab);
    Tab currentTab() const;

    TRunFiles files_;
    Hooks hooks_;
    TWindowPrompts prompts_;
    QTabWidget* tabs_ = nullptr;
    std::array<QPlainTextEdit*, 2> texts_{};
    std::array<Shown, 2> shown_{};
    QLineEdit* findField_ = nullptr;
    QLabel* findStatus_ = nullptr;
};

// Puts the viewer into a new child window of `area` that frees itself when
// closed, and returns that child window (not yet shown).
QMdiSubWindow* AddReportViewer(QMdiArea* area, TReportViewer* viewer);

}  // namespace dravik
