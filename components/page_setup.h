// TPageSetupDialog: the page-setup dialog of the graph windows. It keeps the
// page margins (and their minimums) between uses and runs the platform's
// page-setup dialog on a printer to change them; the paper and orientation
// chosen there are remembered for the next print, while the printer's own
// settings stay as they were.
#pragma once

#include "components/page_setup_options.h"
#include "components/window_prompts.h"

#include <QDialog>
#include <QPageLayout>

#include <optional>
#include <string>

class QComboBox;
class QPrinter;
class QWidget;

namespace dravik {

class TDataEdit;

// The page setup of a printer the platform's dialog cannot serve (a PDF file
// when no printer is installed): paper, orientation and the four margins in
// inches. OK writes them into the printer's page layout.
class TPageMarginsDialog : public QDialog {
    Q_OBJECT

public:
    TPageMarginsDialog(QPrinter* printer, QWidget* parent = nullptr);

    QComboBox* cbPaper() const { return paper_; }
    QComboBox* cbOrientation() const { return orientation_; }
    TDataEdit* deLeft() const { return left_; }
    TDataEdit* deTop() const { return top_; }
    TDataEdit* deRight() const { return right_; }
    TDataEdit* deBottom() const { return bottom_; }

    // OK: the fields are checked, the printer's page layout set and the
    // dialog accepted.
    void OkClick();

private:
    QPrinter* printer_;
    QComboBox* paper_ = nullptr;
    QComboBox* orientation_ = nullptr;
    TDataEdit* left_ = nullptr;
    TDataEdit* top_ = nullptr;
    TDataEdit* right_ = nullptr;
    TDataEdit* bottom_ = nullptr;
};

class TPageSetupDialog : public TPageSetupOptions {
public:
    // Runs the dialog on `printer` with the margins kept here (the
    // platform's dialog for an installed printer, TPageMarginsDialog for a
    // PDF file). True when the
    // user confirmed: the margins, the paper size and the chosen page layout
    // are taken from the dialog. Failures are shown through `prompts` as
    // "Error in TPageSetupDialog.Execute" and the reason, and give false with
    // the margins unchanged.
    bool Execute(QPrinter* printer, QWidget* parent, const TWindowPrompts& prompts);

    // Paper and orientation of the last confirmed run, with the margins kept
    // here; nothing before the first.
    std::optional<QPageLayout> ChosenLayout() const;

    // The margins in inches (whatever unit the options keep them in).
    QMarginsF MarginsInches() const;

private:
    std::optional<QPageLayout> chosen_;
};

// The message of a failure reaching Execute.
std::string PageSetupErrorMessage(const std::string& reason);

}  // namespace dravik
