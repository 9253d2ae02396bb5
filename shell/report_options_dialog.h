// TReportOptionsDialog: what the calculation package holds besides its fixed
// content (the paper size, the combined graphs of every diameter, the twelve
// result graphs), asked before File › Export Report writes it.
#pragma once

#include <QDialog>

#include <optional>

#include "shell/calc_package_painter.h"

class QCheckBox;
class QComboBox;

namespace dravik {

struct TReportRequest {
    CalcPackageOptions Options;
    PageFormat Page = PageFormat::A4;
};

class TReportOptionsDialog : public QDialog {
    Q_OBJECT

public:
    TReportOptionsDialog(PageFormat page, QWidget* parent = nullptr);

    TReportRequest Request() const;

    QComboBox* PaperSize() const { return paper_; }
    QCheckBox* AllDiameters() const { return allDiameters_; }
    QCheckBox* AllGraphs() const { return allGraphs_; }

    // Shows the dialog modally; nothing when it is cancelled.
    static std::optional<TReportRequest> Ask(QWidget* parent, PageFormat page);

private:
    QComboBox* paper_ = nullptr;
    QCheckBox* allDiameters_ = nullptr;
    QCheckBox* allGraphs_ = nullptr;
};

}  // namespace dravik
