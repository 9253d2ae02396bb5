/*
 * The window of one graph: a menu bar with the coordinates label in its corner, a canvas that
 * paints the plot, and a legend list that floats over the canvas. The window keeps the full data
 * range from when the data were read and a current range that mouse zooms narrow or widen. Menu
 * handlers change a setting of the plot, then re-lay out or repaint. PlotDestroyed can null plot_
 * at any time, even while a dialog is open, so every handler checks it first and checks again
 * after a modal step. syncCurveItems adds actions to plotMenu_, so createMenu must run before the
 * legend is built.
 */
#include "components/plot_form.h"

#include <QAction>
#include <QActionGroup>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace dravik {

namespace {

// The legend list: Times New Roman 15 pixels high, items of 16 pixels, a
// width of 21 pixels before it is fitted to its texts.
constexpr int kLegendFontPx = 15;
// Item height until setLegendFontSize recomputes it as 1.5 times the font's points.
constexpr int kLegendItemPx = 16;
constexpr int kLegendBaseWidth = 21;
// Converts the legend font between points and screen pixels, in both directions.
constexpr int kPointsPerInch = 72;

// A submenu item: its text, and the number its handler receives and the action stores as data,
// which TaggedItem looks up. Font sizes are in tenths of the default, so tag 15 means 1.5 times.
struct MenuTag {
    const char* text;
    int tag;
};
constexpr MenuTag kMarkerItems[] = {
    {"&Never", 0},
    {"Every &Increment", 1},
    {"Every &2 Increments", 2},
    {"Every &3 Increments", 3},
    {"Every &5 Increments", 5},
    {"Every &10 Increments", 10},
};
constexpr MenuTag kFontSizeItems[] = {
    {"&Default", 10}, {"1.5 * Default", 15}, {"2 * Default", 20},
    {"2.5 * Default", 25}, {"3 * Default", 30}, {"4 * Default", 40},
};
constexpr MenuTag kLineWidthItems[] = {
    {"&Default", 1}, {"2 * Default", 2}, {"4 * Default", 4}, {"6 * Default", 6}, {"10 * Default", 10},
};

// The byte count is passed explicitly, so the conversion does not depend on a terminating null.
QString qs(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A curve name shown as a menu item: an ampersand is a character, not a mnemonic.
QString menuText(const std::string& name)
{
    QString text = qs(name);
    // "A&B" would otherwise show as "AB" with B underlined.
    text.replace(QLatin1Char('&'), QLatin1String("&&"));
    return text;
}

plot::PixelPoint pixelOf(QPoint p)
{
    return {p.x(), p.y()};
}

// std::clamp needs lo <= hi, so an inverted rectangle (left 50, right 40) collapses to the range
// [50, 50].
plot::PixelPoint clampedTo(const plot::PixelRect& r, QPoint p)
{
    return {std::clamp(p.x(), r.left, std::max(r.left, r.right)), std::clamp(p.y(), r.top, std::max(r.top, r.bottom))};
}


}  // namespace

// ---- window ---------------------------------------------------------------------------

TPlotForm::TPlotForm(TGraphPlot& plot, QWidget* parent) : QWidget(parent), plot_(&plot)
{
    setObjectName(QStringLiteral("PlotForm"));
    setWindowTitle(qs(plot.Caption));
    QFont windowFont = PlotFont(kPlotWindowFontPx, false);
    setFont(windowFont);
    prompts_ = DefaultWindowPrompts();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    menuBar_ = new QMenuBar(this);
    menuBar_->setNativeMenuBar(false);
    layout->setMenuBar(menuBar_);
    // Lives in the menu bar's top-right corner, so it uses no space below the menu.
    coordinates_ = new QLabel(menuBar_);
    coordinates_->setObjectName(QStringLiteral("Coordinates"));
    coordinates_->setContentsMargins(0, 0, 8, 0);
    menuBar_->setCornerWidget(coordinates_, Qt::TopRightCorner);
    canvas_ = new TPlotCanvas(*this, this);
    layout->addWidget(canvas_);
    // A child of the canvas, so it floats over the graph and moves in canvas coordinates;
    // fitLegendSize later gives it its real size.
    legend_ = new TLegendList(*this, canvas_);
    legend_->resize(kLegendBaseWidth, 3);
    legendItemHeight_ = kLegendItemPx;

    // The page margins of printed graphs: one inch on every side.
    pageSetup_.SetMarginLeft(1000);
    pageSetup_.SetMarginTop(1000);
    pageSetup_.SetMarginRight(1000);
    pageSetup_.SetMarginBottom(1000);

    // Ranges of the data as they are now; data changed later are drawn in these.
    full_ = plot::curveSetRange(plot.Curves());
    // No zoom yet: the current range is the full range.
    current_ = full_;

    // Must come before buildLegend, whose syncCurveItems appends curve items to plotMenu_.
    createMenu();
    // The legend font in points, as the list's font of 15 pixels reads on this screen.
    legendFontPoints_ = (kLegendFontPx * kPointsPerInch + screenPpiY() / 2) / screenPpiY();
    // Stored in the plot, because SizeClick scales the legend from this base size.
    plot.LegendFont = legendFontPoints_;
    buildLegend();
    // A quarter inch past the widest text, for example 24 pixels at 96 PPI.
    fitLegendSize(legend_->width(), screenPpiX() / 4);
    const bool legendShown = plot.CurveCount() > 0 && plot.ShowLegend;
    legend_->setVisible(legendShown);
    MenuItem(QStringLiteral("PlotLegend"))->setVisible(plot.CurveCount() > 0);
    // Sized first so that layOut(true) places the legend in a canvas of its real size.
    resize(640, 480);
    layOut(true);
}

TPlotForm::~TPlotForm()
{
    // Null once PlotDestroyed has run, so a plot that is gone is never told about the close.
    if (plot_ != nullptr)
        plot_->WindowClosed();
}

QWidget* TPlotForm::frameWindow()
{
    // Inside an MDI area the form is wrapped by a subwindow, and showing, hiding and deleting must
    // act on that frame.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        return sub;
    return this;
}

void TPlotForm::ShowPlotWindow()
{
    QWidget* window = frameWindow();
    // A minimised window is restored, the first showing is maximised, and any later one keeps its
    // size.
    if (window->isMinimized())
        window->showNormal();
    else if (!shownOnce_)
        window->showMaximized();
    else
        window->show();
    shownOnce_ = true;
    // In an MDI area the subwindow is activated; a top-level window is raised instead.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window); sub != nullptr && sub->mdiArea() != nullptr)
        sub->mdiArea()->setActiveSubWindow(sub);
    else {
        window->raise();
        window->activateWindow();
    }
}

void TPlotForm::PlotDestroyed()
{
    // Cleared first, so the destructor run by the delete below does not call back into the
    // destroyed plot.
    plot_ = nullptr;
    QWidget* window = frameWindow();
    if (window->testAttribute(Qt::WA_DeleteOnClose))
        delete window;  // nothing of this window may run after this line
    else
        window->hide();
}

void TPlotForm::PlotDataChanged()
{
    if (plot_ == nullptr)
        return;
    // A drag in progress is dropped because its ranges are replaced.
    zooming_ = false;
    full_ = plot::curveSetRange(plot_->Curves());
    current_ = full_;
    buildLegend();
    // Width starts again from the base, so the legend can shrink to fit shorter names.
    fitLegendSize(kLegendBaseWidth, screenPpiX() / 4);
    legend_->setVisible(plot_->CurveCount() > 0 && plot_->ShowLegend);
    MenuItem(QStringLiteral("PlotLegend"))->setVisible(plot_->CurveCount() > 0);
    layOut(true);
    legend_->update();
}

int TPlotForm::screenPpiX() const
{
    // At least 1, because the legend font conversions divide by these values.
    return std::max(1, canvas_->logicalDpiX());
}

int TPlotForm::screenPpiY() const
{
    return std::max(1, canvas_->logicalDpiY());
}

// ---- menu -----------------------------------------------------------------------------

void TPlotForm::createMenu()
{
    plotMenu_ = menuBar_->addMenu(QStringLiteral("&Plot"));
    plotMenu_->setObjectName(QStringLiteral("PlotMenu"));
    // The checks and visibility of the items are refreshed from the plot each time the menu opens.
    connect(plotMenu_, &QMenu::aboutToShow, this, [this] { UpdatePlotMenu(); });

    // Names each action so that MenuItem can find it by objectName.
    const auto item = [this](QMenu* menu, const char* text, const char* name, auto handler) {
        QAction* action = menu->addAction(QString::fromLatin1(text));
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    item(plotMenu_, "Show &Legend", "PlotLegend", [this] { PlotLegendClick(); })->setCheckable(true);
    item(plotMenu_, "Show &Soil Layer", "PlotSoilLayer", [this] { PlotSoilLayerClick(); })->setCheckable(true);
    item(plotMenu_, "Show &Wall Geometry", "ShowWallGeometry", [this] { ShowWallGeometryClick(); })
        ->setCheckable(true);

    // The name is set on the submenu's action too, because MenuItem searches plotMenu_'s actions;
    // TaggedItem then walks that action's menu. Each handler lambda captures its tag by value.
    const auto submenu = [this](const char* text, const char* name, const auto& items, bool checkable,
                                void (TPlotForm::*handler)(int)) {
        QMenu* menu = plotMenu_->addMenu(QString::fromLatin1(text));
        menu->setObjectName(QString::fromLatin1(name));
        menu->menuAction()->setObjectName(QString::fromLatin1(name));
        for (const MenuTag& t : items) {
            QAction* action = menu->addAction(QString::fromLatin1(t.text));
            action->setData(t.tag);
            action->setCheckable(checkable);
            const int tag = t.tag;
            connect(action, &QAction::triggered, this, [this, handler, tag] { (this->*handler)(tag); });
        }
        return menu;
    };
    markersMenu_ = submenu("Show &Markers", "PlotMarkers", kMarkerItems, true, &TPlotForm::MarkClick);
    // ExclusiveOptional lets a click uncheck the checked marker item, but MarkClick calls
    // UpdateMarkersMenu, which checks again whichever item matches plot_->Markers.
    markerGroup_ = new QActionGroup(this);
    markerGroup_->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (QAction* action : markersMenu_->actions())
        markerGroup_->addAction(action);
    connect(markersMenu_, &QMenu::aboutToShow, this, [this] { UpdateMarkersMenu(); });
    // Font size and line width items have no check marks; their choices are shown only by the
    // graph.
    fontSizeMenu_ = submenu("&Font Size", "FontSize", kFontSizeItems, false, &TPlotForm::SizeClick);
    lineWidthMenu_ = submenu("&Line Width", "LineWidth", kLineWidthItems, false, &TPlotForm::WidthClick);

    item(plotMenu_, "&Graph Title", "PlotCaption", [this] { PlotCaptionClick(); });
    item(plotMenu_, "&Edit Legend", "mLineName", [this] { mLineNameClick(); });
    item(plotMenu_, "&Active Curves", "ActiveGraphs", [this] { ActiveGraphsClick(); });
    plotMenu_->addSeparator();
    // Printing is always offered: without a printer the graph goes to a PDF file.
    item(plotMenu_, "&Print...", "PlotPrint", [this] { PlotPrintClick(); });
    item(plotMenu_, "P&age Setup", "PlotPage", [this] { PlotPageClick(); });
    item(plotMenu_, "&Save To Disk...", "PlotSave", [this] { PlotSaveClick(); });
    createDataItems();
    // syncCurveItems appends the curve items at the end of the menu, after this separator.
    curveSeparator_ = plotMenu_->addSeparator();
}

namespace {
// Only the exact combination matches: Ctrl+Shift+Z does not.
bool isPlotMenuKey(const QKeyEvent& key) { return key.keyCombination() == QKeyCombination(Qt::CTRL | Qt::Key_Z); }
} // namespace

bool TPlotForm::event(QEvent* event)
{
    // Claimed before any shortcut of the main window sees the key.
    if (event->type() == QEvent::ShortcutOverride && isPlotMenuKey(*static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

void TPlotForm::keyPressEvent(QKeyEvent* event)
{
    if (isPlotMenuKey(*event)) {
        popUpPlotMenu();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TPlotForm::popUpPlotMenu()
{
    UpdatePlotMenu();
    // Opens below the Plot title in the menu bar, mapped to screen coordinates.
    plotMenu_->popup(menuBar_->mapToGlobal(menuBar_->actionGeometry(plotMenu_->menuAction()).bottomLeft()));
}

QAction* TPlotForm::MenuItem(const QString& name) const
{
    // Searches only the top-level items of the Plot menu. Callers such as UpdatePlotMenu
    // dereference the result without a check, so their names must match those given in createMenu.
    for (QAction* action : plotMenu_->actions())
        if (action->objectName() == name)
            return action;
    return nullptr;
}

QAction* TPlotForm::TaggedItem(const QString& submenu, int tag) const
{
    QAction* parent = MenuItem(submenu);
    if (parent == nullptr || parent->menu() == nullptr)
        return nullptr;
    // The first item whose data equals the tag; tags are distinct within each table.
    for (QAction* action : parent->menu()->actions())
        if (action->data().toInt() == tag)
            return action;
    return nullptr;
}

void TPlotForm::SyncTitle()
{
    // Compared first, so the title is set only when it has changed.
    if (plot_ != nullptr && windowTitle() != qs(plot_->Caption))
        setWindowTitle(qs(plot_->Caption));
}

void TPlotForm::UpdatePlotMenu()
{
    if (plot_ == nullptr)
        return;
    const TGraphPlot& p = *plot_;
    MenuItem(QStringLiteral("PlotLegend"))->setChecked(p.ShowLegend);
    QAction* layers = MenuItem(QStringLiteral("PlotSoilLayer"));
    layers->setChecked(p.ShowLayers);
    // Layer and wall items are hidden when there is nothing to show, and the wall item is disabled
    // while the layer column is hidden.
    layers->setVisible(p.LayerCount() > 0);
    QAction* wall = MenuItem(QStringLiteral("ShowWallGeometry"));
    wall->setVisible(p.WallLineCount > 0);
    wall->setEnabled(p.ShowLayers);
    wall->setChecked(p.ShowWall);
    MenuItem(QStringLiteral("FontSize"))->setVisible(p.ShowFontWidth);
    MenuItem(QStringLiteral("LineWidth"))->setVisible(p.ShowFontWidth);
    // Curve items follow legend order, so index k is legend entry k.
    for (std::size_t k = 0; k < curveItems_.size(); ++k)
        curveItems_[k]->setChecked(ActiveAt(static_cast<int>(k)));
}

void TPlotForm::UpdateMarkersMenu()
{
    if (plot_ == nullptr)
        return;
    for (QAction* action : markersMenu_->actions())
        action->setChecked(action->data().toInt() == plot_->Markers);
}

void TPlotForm::PlotLegendClick()
{
    if (plot_ == nullptr)
        return;
    plot_->ShowLegend = !plot_->ShowLegend;
    // The legend appears only when there are curves to list.
    legend_->setVisible(plot_->ShowLegend && plot_->CurveCount() > 0);
    UpdatePlotMenu();
}

void TPlotForm::PlotSoilLayerClick()
{
    if (plot_ == nullptr)
        return;
    plot_->ShowLayers = !plot_->ShowLayers;
    // The layer column changes the plot frame, so layOut(true) puts the legend back at its default
    // place.
    layOut(true);
}

void TPlotForm::ShowWallGeometryClick()
{
    if (plot_ == nullptr)
        return;
    plot_->ShowWall = !plot_->ShowWall;
    layOut(true);
}

void TPlotForm::MarkClick(int tag)
{
    if (plot_ == nullptr)
        return;
    plot_->Markers = tag;
    UpdateMarkersMenu();
    canvas_->update();
}

void TPlotForm::SizeClick(int tag)
{
    if (plot_ == nullptr)
        return;
    plot_->SizeFont = tag;
    // Tenths of the base size: tag 15 with LegendFont 11 gives 15 * 11 / 10 = 16 points.
    setLegendFontSize(tag * plot_->LegendFont / 10);
    fitLegendSize(kLegendBaseWidth, screenPpiX() / 4);
    layOut(true);
}

void TPlotForm::WidthClick(int tag)
{
    if (plot_ == nullptr)
        return;
    plot_->WidthLine = tag;
    canvas_->update();
}

bool TPlotForm::ActiveAt(int k) const
{
    // Out-of-range entries and a destroyed plot count as not drawn.
    if (plot_ == nullptr || k < 0 || k >= static_cast<int>(entries_.size()))
        return false;
    // A plot refilled while its window is open may have fewer curves now.
    const int curve = entries_[static_cast<std::size_t>(k)].curveIndex;
    return curve >= 0 && curve < plot_->CurveCount() && plot_->GetCurve(curve).Active;
}

void TPlotForm::ToggleEntry(int k)
{
    if (plot_ == nullptr || k < 0 || k >= static_cast<int>(entries_.size()))
        return;
    const int curve = entries_[static_cast<std::size_t>(k)].curveIndex;
    if (curve < 0 || curve >= plot_->CurveCount())
        return;
    TLine& line = plot_->GetCurve(curve);
    line.Active = !line.Active;
    if (static_cast<std::size_t>(k) < curveItems_.size())
        curveItems_[static_cast<std::size_t>(k)]->setChecked(line.Active);
    // The current width is the minimum, so toggling a curve never narrows the legend.
    fitLegendSize(legend_->width(), screenPpiX() / 8);
    legend_->update();
    canvas_->update();
}

// ---- legend ---------------------------------------------------------------------------

void TPlotForm::buildLegend()
{
    // Listing is reset before the entries are read, so the legend reflects freshly listed curves.
    // plot_ is dereferenced here without a check, so callers must check it first.
    plot_->ResetListing();
    entries_ = plot_->LegendEntries();
    syncCurveItems();
}

void TPlotForm::syncCurveItems()
{
    // Existing actions are reused by index and only missing ones are created. Each lambda captures
    // its entry index, so item k always toggles entry k.
    for (std::size_t k = 0; k < entries_.size(); ++k) {
        QAction* action = nullptr;
        if (k < curveItems_.size()) {
            action = curveItems_[k];
        } else {
            action = plotMenu_->addAction(QString());
            action->setCheckable(true);
            const int entry = static_cast<int>(k);
            connect(action, &QAction::triggered, this, [this, entry] { ToggleEntry(entry); });
            curveItems_.push_back(action);
        }
        action->setText(menuText(entries_[k].text));
        action->setData(entries_[k].curveIndex);
        action->setChecked(ActiveAt(static_cast<int>(k)));
    }
    // Extra items are deleted from the end, which also removes them from the menu.
    while (curveItems_.size() > entries_.size()) {
        delete curveItems_.back();
        curveItems_.pop_back();
    }
}

void TPlotForm::setLegendFontSize(int points)
{
    legendFontPoints_ = std::max(1, points);
    // 1.5 times the points as pixels: 11 points gives 16, the default item height.
    legendItemHeight_ = std::max(1, legendFontPoints_ * 3 / 2);
}

int TPlotForm::LegendFontPixels() const
{
    // Rounded to the nearest pixel: 11 points at 96 PPI gives (1056 + 36) / 72 = 15.
    return (legendFontPoints_ * screenPpiY() + kPointsPerInch / 2) / kPointsPerInch;
}

void TPlotForm::fitLegendSize(int minimumWidth, int ppiExtra)
{
    const QFontMetrics fm(PlotFont(LegendFontPixels(), false));
    int widest = 0;
    for (const TLegendEntry& e : entries_)
        widest = std::max(widest, fm.horizontalAdvance(qs(e.text + " *")));
    const int count = static_cast<int>(entries_.size());
    // Height is items times item height plus 3: four entries of 16 pixels give 67.
    legend_->resize(std::max(minimumWidth, widest + ppiExtra), count * legendItemHeight_ + 3);
}

void TPlotForm::MoveLegend(QPoint topLeft)
{
    legend_->move(topLeft);
    keepLegendInside();
    // After a drag, resizing the window no longer moves the legend back to its default place.
    legendAtDefaultOnResize_ = false;
}

void TPlotForm::keepLegendInside()
{
    const int w = canvas_->width();
    const int h = canvas_->height();
    int left = legend_->x();
    int top = legend_->y();
    // Right and bottom overflow are pulled back first, then clamped at 0, so a legend larger than
    // the canvas stays pinned at the top-left.
    if (left + legend_->width() > w)
        left = w - legend_->width();
    if (top + legend_->height() > h)
        top = h - legend_->height();
    legend_->move(std::max(0, left), std::max(0, top));
}

// ---- layout and painting --------------------------------------------------------------

void TPlotForm::layOut(bool legendAtDefault)
{
    if (plot_ == nullptr)
        return;
    plot::LayoutInput in;
    in.client = {0, 0, canvas_->width(), canvas_->height()};
    in.ppiX = screenPpiX();
    in.ppiY = screenPpiY();
    // Layout spacing follows the window font scaled by the plot's font-size choice.
    in.fontHeightPx = plot::scaledFontHeight(kPlotWindowFontPx, plot_->SizeFont);
    in.xOnTop = plot_->XOnTop;
    in.hasTitle = !plot_->Title.empty();
    in.titleAtTop = plot_->TitleAtTop;
    in.showLayers = plot_->ShowLayers;
    frame_ = plot::windowLayout(in);
    if (legendAtDefault) {
        // The default place is computed from the new plot rectangle and the legend's current size.
        const plot::PixelPoint p =
            plot::defaultLegendPosition(frame_.plot, in.client, {legend_->width(), legend_->height()});
        legend_->move(p.x, p.y);
    } else {
        keepLegendInside();
    }
    canvas_->update();
}

void TPlotForm::CanvasResized()
{
    // MoveLegend clears the flag; until then every resize returns the legend to its default place.
    layOut(legendAtDefaultOnResize_);
}

plot::PlotMapping TPlotForm::mapping() const
{
    // Maps the current (possibly zoomed) range into the plot rectangle.
    return plot::PlotMapping(current_, frame_.plot, plot_ != nullptr && plot_->XOnTop);
}

PlotPaintState TPlotForm::screenPaintState() const
{
    PlotPaintState state;
    state.client = {0, 0, canvas_->width(), canvas_->height()};
    state.ppiX = screenPpiX();
    state.ppiY = screenPpiY();
    state.canvasFontHeightPx = kPlotWindowFontPx;
    state.frame = frame_;
    state.range = current_;
    state.mode = PlotOutputMode::Screen;
    return state;
}

void TPlotForm::PaintCanvas(QPainter& painter) const
{
    // Once the plot is gone, the canvas is only blanked.
    if (plot_ == nullptr) {
        painter.fillRect(canvas_->rect(), Qt::white);
        return;
    }
    PaintGraphPlot(painter, *plot_, screenPaintState());
    if (zooming_) {
        // The zoom rectangle inverts what is under it.
        painter.save();
        // RasterOp_NotDestination inverts the pixels under the pen. normalized() keeps the
        // rectangle valid when the drag goes up or to the left.
        painter.setCompositionMode(QPainter::RasterOp_NotDestination);
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRect(QPoint(zoomAnchor_.x, zoomAnchor_.y), QPoint(zoomCorner_.x, zoomCorner_.y))
                             .normalized());
        painter.restore();
    }
}

// ---- mouse: coordinates and zoom ------------------------------------------------------

void TPlotForm::CanvasMousePress(Qt::MouseButton button, QPoint pos)
{
    // Presses outside the plot rectangle do nothing.
    if (plot_ == nullptr || !frame_.plot.contains(pos.x(), pos.y()))
        return;
    // Left button starts a zoom rectangle unless ShowThree is set; right button zooms out about
    // the point, bounded by the full range.
    if (button == Qt::LeftButton && !plot_->ShowThree) {
        zooming_ = true;
        zoomAnchor_ = pixelOf(pos);
        zoomCorner_ = zoomAnchor_;
    } else if (button == Qt::RightButton) {
        current_ = plot::zoomOutAbout(mapping(), full_, pixelOf(pos));
        canvas_->update();
    }
}

void TPlotForm::CanvasMouseMove(QPoint pos)
{
    if (plot_ == nullptr)
        return;
    // Clamped to the plot rectangle, so both the coordinates and the zoom corner stay within the
    // axes.
    const plot::PixelPoint p = clampedTo(frame_.plot, pos);
    const plot::PlotMapping m = mapping();
    coordinates_->setText(qs(plot::coordinateText(m.dataX(p.x), m.dataY(p.y))));
    if (zooming_) {
        zoomCorner_ = p;
        canvas_->update();
    }
}

void TPlotForm::CanvasMouseRelease(Qt::MouseButton button, QPoint pos)
{
    if (plot_ == nullptr || button != Qt::LeftButton || !zooming_)
        return;
    zooming_ = false;
    // When no range comes back, the current range is kept; the drag ends either way.
    if (const auto range = plot::zoomToRectangle(mapping(), full_, zoomAnchor_, pixelOf(pos)))
        current_ = *range;
    canvas_->update();
}

// ---- dialogs --------------------------------------------------------------------------

void TPlotForm::PlotCaptionClick()
{
    if (plot_ == nullptr)
        return;
    TfrmGraphCaption dialog(plot_->Title, plot_->TitleAtTop, this);
    // The dialog runs through prompts_, and the plot may be destroyed while it is open, hence the
    // check that follows.
    prompts_.RunDialog(dialog);
    if (plot_ == nullptr)
        return;
    // However the dialog was closed, the title is what it shows.
    plot_->Title = dialog.Title();
    plot_->TitleAtTop = dialog.AtTop();
    // The legend stays where it is; only the frame changes.
    layOut(false);
}

void TPlotForm::mLineNameClick()
{
    if (plot_ == nullptr)
        return;
    // Names are collected by curve index, matching the order the dialog gives them back.
    std::vector<std::string> names;
    for (int i = 0; i < plot_->CurveCount(); ++i)
        names.push_back(plot_->DisplayName(i));
    TfrmLineNames dialog(names, this);
    dialog.onShowMessage = [this](const std::string& message) { prompts_.ShowMessage(this, message); };
    const int result = prompts_.RunDialog(dialog);
    if (result != QDialog::Accepted || plot_ == nullptr)
        return;
    const std::vector<std::string>& edited = dialog.Names();
    // Only as many names as both the plot and the dialog have are copied.
    for (int i = 0; i < plot_->CurveCount() && i < static_cast<int>(edited.size()); ++i)
        plot_->GetCurve(i).Name = edited[static_cast<std::size_t>(i)];
    // Entry texts are updated in place by curve index, so the legend's order and its set of curves
    // stay as they were.
    for (TLegendEntry& e : entries_)
        if (e.curveIndex >= 0 && e.curveIndex < static_cast<int>(edited.size()))
            e.text = edited[static_cast<std::size_t>(e.curveIndex)];
    syncCurveItems();
    fitLegendSize(legend_->width(), screenPpiX() / 8);
    legend_->update();
    canvas_->update();
}

void TPlotForm::ActiveGraphsClick()
{
    if (plot_ == nullptr)
        return;
    std::vector<std::string> names;
    std::vector<bool> listed;
    for (int i = 0; i < plot_->CurveCount(); ++i) {
        names.push_back(plot_->DisplayName(i));
        // Listed flags are collected by curve index for the dialog's check boxes.
        listed.push_back(plot_->GetCurve(i).Listed);
    }
    TfrmActiveLines dialog(names, listed, this);
    const int result = prompts_.RunDialog(dialog);
    if (result != QDialog::Accepted || plot_ == nullptr)
        return;
    const std::vector<bool> chosen = dialog.Listed();
    for (int i = 0; i < plot_->CurveCount() && i < static_cast<int>(chosen.size()); ++i)
        plot_->GetCurve(i).Listed = chosen[static_cast<std::size_t>(i)];
    // Rebuilt without ResetListing, so the user's choice of listed curves is kept.
    entries_ = plot_->LegendEntries();
    syncCurveItems();
    fitLegendSize(legend_->width(), screenPpiX() / 4);
    // The refitted legend may have grown past the canvas edge.
    keepLegendInside();
    legend_->update();
    canvas_->update();
}

// ---- factory --------------------------------------------------------------------------

TPlotWindowFactory PlotWindowFactory(QMdiArea* area)
{
    return [area](TGraphPlot& plot) -> TPlotWindow* {
        // With an area, the subwindow deletes itself, and the form with it, on close; without one,
        // the form is a top-level window that deletes itself.
        auto* form = new TPlotForm(plot);
        if (area != nullptr) {
            QMdiSubWindow* window = area->addSubWindow(form);
            window->setAttribute(Qt::WA_DeleteOnClose);
        } else {
            form->setAttribute(Qt::WA_DeleteOnClose);
        }
        return form;
    };
}

}  // namespace dravik
