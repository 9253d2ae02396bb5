// TPlotForm: the window of one graph, titled with the graph's name. It paints
// its TGraphPlot with the graph painter, keeps the axis ranges computed when
// it was made (zoomed with the mouse), shows a movable legend of the listed
// curves and the data coordinates under the mouse beside its menu, and offers
// the Plot menu: legend, soil-layer column, markers, font size, line width,
// title, curve names, listed curves, printing, page setup, saving as an image
// (BMP, PNG or SVG), and the data and image commands (Copy Data, Export Data
// as CSV, Copy Image), which a right-click outside the plot rectangle or on
// the legend offers too (inside the plot it zooms out).
//
// The window only shows and edits display choices; the display choices that
// outlive it (legend shown, markers, font size, line width, title, curve
// names, Active and Listed flags) are written into the plot.
//
// Every modal step (dialogs, file names, messages, the printer question) goes
// through Prompts(), so that a test can answer it.
#pragma once

#include <QImage>
#include <QPoint>
#include <QWidget>

#include <optional>
#include <string>
#include <vector>

#include "components/graph_file_format.h"
#include "components/graph_plot.h"
#include "components/page_setup.h"
#include "components/plot_canvas_widget.h"
#include "components/plot_dialogs.h"
#include "components/plot_layout.h"
#include "components/plot_painter.h"
#include "components/window_prompts.h"

class QAction;
class QActionGroup;
class QLabel;
class QMdiArea;
class QMenu;
class QMenuBar;
class QPrinter;

namespace dravik {

// The window font: Times New Roman at 14 pixels. Every length of a graph, on
// the screen, on paper or in an image, follows it through the plot's font scale.
inline constexpr int kPlotWindowFontPx = 14;

// Text of the message shown when a saved image cannot be allocated.
inline constexpr const char* kNotEnoughMemory = "There is not enough memory to complete this task.";

class TPlotForm : public QWidget, public TPlotWindow {
    Q_OBJECT

public:
    // A window for `plot`: ranges from its data, every curve (up to 20 while
    // LimitListed) listed, legend and curve items of the Plot menu built.
    explicit TPlotForm(TGraphPlot& plot, QWidget* parent = nullptr);
    ~TPlotForm() override;
    TPlotForm(const TPlotForm&) = delete;
    TPlotForm& operator=(const TPlotForm&) = delete;

    // TPlotWindow
    void ShowPlotWindow() override;
    void PlotDestroyed() override;
    // New data: ranges of the new data (the zoom is undone), every curve
    // listed again (up to 20 while LimitListed), legend and curve items of
    // the Plot menu rebuilt, the legend back at its place.
    void PlotDataChanged() override;

    // ---- parts of the window
    TGraphPlot* Plot() const { return plot_; }
    TPlotCanvas* Canvas() const { return canvas_; }
    TLegendList* Legend() const { return legend_; }
    QMenuBar* MenuBar() const { return menuBar_; }
    QMenu* PlotMenu() const { return plotMenu_; }
    // The Plot menu's items by name: "PlotLegend", "PlotSoilLayer",
    // "ShowWallGeometry", "PlotMarkers", "FontSize", "LineWidth",
    // "PlotCaption", "mLineName", "ActiveGraphs", "PlotPrint", "PlotPage",
    // "PlotSave", "PlotCopyData", "PlotExportData", "PlotCopyImage"; null for
    // another name.
    QAction* MenuItem(const QString& name) const;
    // The item of a submenu ("PlotMarkers", "FontSize", "LineWidth") with a tag.
    QAction* TaggedItem(const QString& submenu, int tag) const;
    // The curve items of the Plot menu, in legend order.
    const std::vector<QAction*>& CurveItems() const { return curveItems_; }
    // The legend entries: listed curves and their texts.
    const std::vector<TLegendEntry>& LegendEntries() const { return entries_; }

    const plot::PlotRange& CurrentRange() const { return current_; }
    const plot::PlotRange& FullRange() const { return full_; }
    const plot::PlotFrame& Frame() const { return frame_; }

    TWindowPrompts& Prompts() { return prompts_; }
    TPageSetupDialog& PageSetup() { return pageSetup_; }
    // The data under the mouse, beside the menu ("X: 120 Y: 35").
    QLabel* Coordinates() const { return coordinates_; }
    // The right-click menu: the data and image commands, Save To Disk, Print.
    QMenu* ContextMenu() const { return contextMenu_; }
    // The window title follows the plot's caption, which a new import may change.
    void SyncTitle();

    // ---- Plot menu
    // What opening the Plot menu and its Markers submenu does: marks and shows
    // the items from the plot's settings.
    void UpdatePlotMenu();
    void UpdateMarkersMenu();
    void PlotLegendClick();
    void PlotSoilLayerClick();
    void ShowWallGeometryClick();
    void MarkClick(int tag);
    void SizeClick(int tag);
    void WidthClick(int tag);
    // Shows or hides the curve of legend entry k.
    void ToggleEntry(int k);
    void PlotCaptionClick();
    void mLineNameClick();
    void ActiveGraphsClick();
    void PlotPrintClick();
    void PlotPageClick();
    void PlotSaveClick();
    // The plotted points of the curves shown, tab-separated with a header row
    // and the user's decimal separator, on the clipboard.
    void CopyDataClick();
    // The same as a CSV file ("." decimals) of a name the user chooses.
    void ExportDataClick();
    // The graph as shown, as an image of the window's size, on the clipboard.
    void CopyImageClick();
    // A context-menu request at `pos` of the client area: the right-click menu
    // opens at `globalPos`, except for a mouse click inside the plot
    // rectangle, which zooms out instead. True when the menu opened.
    bool CanvasContextMenu(QPoint pos, bool byMouse, QPoint globalPos);

    // ---- output
    // The graph on a page of `printer` with the page-setup margins, in the
    // current (possibly zoomed) ranges, with the legend box. Empty on
    // success, else the message.
    std::string PrintOn(QPrinter& printer);
    // How the graph is painted on a printed page: the page's size, border and
    // resolution as given, the margins of the page setup, the current ranges
    // and the legend box where the legend is on the screen. Coordinates start
    // at the printable area.
    PlotPaintState PrintPaintState(plot::PrintPage page) const;
    // The same into a PDF file (what printing does when no printer is installed).
    std::string PrintToPdf(const QString& path);
    // Paints the graph, as shown (current ranges, legend where it is on the
    // screen), into an image of the size of `bitmap`, laid out for a
    // resolution of `ppi` pixels per inch; the legend box is drawn.
    void PaintBitmap(QImage& bitmap, int ppi) const;
    // Paints and saves the image: PNG for a name ending in .png (any case),
    // else BMP, in the colour depth chosen. Empty on success, else the message.
    std::string SaveBitmap(QImage& bitmap, int ppi, TImageColours colours, const QString& path) const;
    // Saves the graph as the target's format, the size of `bitmap` at `ppi`:
    // BMP and PNG in the colour depth chosen, SVG with the curves as
    // polylines. Empty on success, else the message.
    std::string SaveImage(QImage& bitmap, int ppi, TImageColours colours, const GraphFileTarget& target) const;
    // The graph as shown, at the window's size.
    QImage WindowImage() const;

    // ---- mouse on the client area (client coordinates)
    void CanvasMousePress(Qt::MouseButton button, QPoint pos);
    void CanvasMouseMove(QPoint pos);
    void CanvasMouseRelease(Qt::MouseButton button, QPoint pos);
    void PaintCanvas(QPainter& painter) const;
    void CanvasResized();
    // A legend being dragged to `topLeft`: kept inside the client area.
    void MoveLegend(QPoint topLeft);
    // Whether the curve of legend entry k is drawn (false for an entry whose
    // curve is gone).
    bool ActiveAt(int k) const;
    // Pixel height of the legend font on the screen.
    int LegendFontPixels() const;
    int LegendItemHeight() const { return legendItemHeight_; }

protected:
    // Ctrl+Z opens the Plot menu: within a graph window the key is the
    // window's own (the main window's Undo takes it everywhere else).
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void popUpPlotMenu();

    void createMenu();
    void createDataItems();
    PlotPaintState imagePaintState(QSize sizePx, int ppi) const;
    void buildLegend();
    void syncCurveItems();
    void setLegendFontSize(int points);
    void fitLegendSize(int minimumWidth, int ppiExtra);
    void layOut(bool legendAtDefault);
    void keepLegendInside();
    plot::PlotMapping mapping() const;
    PlotPaintState screenPaintState() const;
    int screenPpiX() const;
    int screenPpiY() const;
    QWidget* frameWindow();

    TGraphPlot* plot_;
    TWindowPrompts prompts_;
    TPageSetupDialog pageSetup_;

    plot::PlotRange full_;
    plot::PlotRange current_;
    plot::PlotFrame frame_;

    std::vector<TLegendEntry> entries_;
    int legendFontPoints_ = 11;
    int legendItemHeight_ = 16;

    bool zooming_ = false;
    plot::PixelPoint zoomAnchor_;
    plot::PixelPoint zoomCorner_;
    // Until the window is first painted, the window system is still sizing it:
    // the legend then keeps its default place at each resize.
    bool legendAtDefaultOnResize_ = true;
    bool shownOnce_ = false;

    QMenuBar* menuBar_ = nullptr;
    QLabel* coordinates_ = nullptr;
    QMenu* contextMenu_ = nullptr;
    QMenu* plotMenu_ = nullptr;
    QMenu* markersMenu_ = nullptr;
    QMenu* fontSizeMenu_ = nullptr;
    QMenu* lineWidthMenu_ = nullptr;
    QActionGroup* markerGroup_ = nullptr;
    QAction* curveSeparator_ = nullptr;
    std::vector<QAction*> curveItems_;
    TPlotCanvas* canvas_ = nullptr;
    TLegendList* legend_ = nullptr;

    friend class TLegendList;
    friend class TPlotCanvas;
};

// The factory the owner of plots installs: each plot's window becomes a child
// window of `area` that frees itself when closed, opened maximised (a
// top-level window when `area` is null).
TPlotWindowFactory PlotWindowFactory(QMdiArea* area);

}  // namespace dravik
