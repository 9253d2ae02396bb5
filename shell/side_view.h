// TDlgSideView: the elevation view of the shaft in its soil profile. It
// draws the ground surface, the layer boundaries with their depths and soil
// types, and the shaft with its bell to one depth scale; the caption shows the
// depth under the mouse; "Print" puts the profile on a landscape page (into a
// PDF file when no printer is installed).
//
// The view reads the project and its soil table each time it becomes the
// active window and never changes them. All arithmetic is in
// shell/side_view_geometry.h.
#pragma once

#include <QWidget>

#include <functional>
#include <optional>
#include <string>

#include "components/mdi_child_widget.h"
#include "components/window_prompts.h"
#include "shell/side_view_geometry.h"

class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QPainter;
class QPrinter;
class QPushButton;

namespace dravik {

class TDlgSideView;

// The drawing area of the view.
class TSideViewCanvas : public QWidget {
public:
    explicit TSideViewCanvas(TDlgSideView& view, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    TDlgSideView& view_;
};

// Shown when the layer list cannot be read while the shapes are rebuilt.
inline constexpr const char* kNoPileSections = "One or more Pile Types does not have any sections";

class TDlgSideView : public QWidget, public TMdiChild {
    Q_OBJECT

public:
    // `project` gives the current project (null when there is none).
    using ProjectSource = std::function<const TProgramData*()>;
    explicit TDlgSideView(ProjectSource project, QWidget* parent = nullptr);
    ~TDlgSideView() override;

    // TMdiChild: becoming the active window rebuilds the drawing.
    void ChildActivate() override { FormActivate(); }
    bool ChildDeactivate() override { return true; }

    // Rebuilds the shapes and the view from the project and repaints; with no
    // soil layers only the view is fitted again. A layer list that cannot be
    // read closes the view with a message.
    void FormActivate();
    // Fits the view rectangle to the drawing area and repaints.
    void FormResize();
    // "Print": to the default printer, or a PDF file when none is installed.
    void PrintClick();
    // The profile on one landscape page titled "Soil-Pile Profile". Empty on
    // success, else the message.
    std::string PrintOn(QPrinter& printer) const;
    // The printed page on any canvas of widthPx × heightPx pixels at `ppi`.
    void PaintPage(QPainter& painter, int widthPx, int heightPx, int ppi) const;
    std::string PrintToPdf(const QString& path) const;

    const ElevationGeometry& Geometry() const { return geometry_; }
    // The fitted view; nothing while the view is degenerate or not built.
    const std::optional<ElevationView>& View() const { return view_; }
    QWidget* Canvas() const { return canvas_; }
    QPushButton* PrintButton() const { return print_; }
    QLabel* GeometryLabel() const { return label_; }
    TWindowPrompts& Prompts() { return prompts_; }

    // Called when the view is closed (freed).
    std::function<void()> onClosed;

    void PaintCanvas(QPainter& painter) const;
    void CanvasMouseMove(QPoint pos);

private:
    void closeView();
    QWidget* frameWindow();

    ProjectSource project_;
    TWindowPrompts prompts_;
    ElevationGeometry geometry_;
    std::optional<ElevationView> view_;
    TSideViewCanvas* canvas_ = nullptr;
    QLabel* label_ = nullptr;
    QPushButton* print_ = nullptr;
};

// Puts a new elevation view into a child window of `area` that frees itself
// when closed and rebuilds the drawing whenever it becomes active.
QMdiSubWindow* AddSideView(QMdiArea* area, TDlgSideView* view);

}  // namespace dravik
