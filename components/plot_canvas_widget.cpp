/*
 * Two thin widgets that hand their paint, resize, mouse and context-menu events to the TPlotForm
 * of their graph window. TPlotCanvas lets the form paint the whole client area and forwards mouse
 * positions in its own coordinates. TLegendList draws the form's LegendEntries in palette colours.
 * It moves itself through MoveLegend while dragged with the left button, and toggles a curve on a
 * double-click. Both hold a reference to the form, which must outlive them.
 */
#include "components/plot_canvas_widget.h"

#include <QColor>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>

#include "components/plot_form.h"
#include "components/plot_layout.h"
#include "components/plot_painter.h"

namespace dravik {

namespace {

// Texts of the legend start 4 pixels from its left edge.
constexpr int kLegendTextLeft = 4;

// Converts a std::string to QString as UTF-8, using its stored length.
QString qs(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

// ---- client area ----------------------------------------------------------------------

TPlotCanvas::TPlotCanvas(TPlotForm& form, QWidget* parent) : QWidget(parent), form_(form)
{
    setObjectName(QStringLiteral("PlotCanvas"));
    // The form paints every pixel, so Qt skips clearing the area first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // With mouse tracking on, moves without a pressed button also reach CanvasMouseMove.
    setMouseTracking(true);
    setAutoFillBackground(false);
}

void TPlotCanvas::paintEvent(QPaintEvent*)
{
    form_.SyncTitle();
    QPainter painter(this);
    form_.PaintCanvas(painter);
    // The flag is cleared after every paint, so it holds only between being set and the next
    // paint.
    form_.legendAtDefaultOnResize_ = false;
}

void TPlotCanvas::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    form_.CanvasResized();
}

void TPlotCanvas::mousePressEvent(QMouseEvent* event)
{
    form_.CanvasMousePress(event->button(), event->position().toPoint());
}

void TPlotCanvas::mouseMoveEvent(QMouseEvent* event)
{
    form_.CanvasMouseMove(event->position().toPoint());
}

void TPlotCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    form_.CanvasMouseRelease(event->button(), event->position().toPoint());
}

void TPlotCanvas::contextMenuEvent(QContextMenuEvent* event)
{
    // The event is accepted only when the form handled it; otherwise it goes on to the parent. The
    // bool tells the form whether a mouse click raised the menu rather than the keyboard.
    if (form_.CanvasContextMenu(event->pos(), event->reason() == QContextMenuEvent::Mouse, event->globalPos()))
        event->accept();
}

// ---- legend ---------------------------------------------------------------------------

TLegendList::TLegendList(TPlotForm& form, QWidget* parent) : QWidget(parent), form_(form)
{
    setObjectName(QStringLiteral("Legend"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::SizeAllCursor);
}

int TLegendList::Count() const
{
    return static_cast<int>(form_.LegendEntries().size());
}

int TLegendList::ItemHeight() const
{
    return form_.LegendItemHeight();
}

QString TLegendList::EntryText(int k) const
{
    // An index out of range, such as EntryText(Count()), gives an empty string.
    if (k < 0 || k >= Count())
        return {};
    QString text = qs(form_.LegendEntries()[static_cast<std::size_t>(k)].text);
    if (form_.ActiveAt(k))
        text += QStringLiteral(" *");
    return text;
}

int TLegendList::EntryAt(int y) const
{
    // Integer division maps y to a row: with ItemHeight 16, y from 0 to 15 is entry 0 and y 40 is
    // entry 2. A height of zero gives -1 rather than dividing.
    if (y < 0 || ItemHeight() <= 0)
        return -1;
    const int k = y / ItemHeight();
    return k < Count() ? k : -1;
}

void TLegendList::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(QColor(128, 128, 128));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setFont(PlotFont(form_.LegendFontPixels(), false));
    for (int k = 0; k < Count(); ++k) {
        const plot::Rgb c = plot::paletteColour(k);
        painter.setPen(QColor(c.r, c.g, c.b));
        // Rows start 1 pixel down, inside the border; mouseDoubleClickEvent subtracts the same 1
        // before calling EntryAt.
        const int top = 1 + k * ItemHeight();
        painter.drawText(QRect(kLegendTextLeft, top, width() - kLegendTextLeft, ItemHeight()),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, EntryText(k));
    }
}

void TLegendList::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    dragging_ = true;
    // grab_ is in list coordinates. On each move, the mouse point in the parent minus grab_ is the
    // new top-left, so the grabbed point stays under the cursor.
    grab_ = event->position().toPoint();
}

void TLegendList::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragging_)
        return;
    form_.MoveLegend(mapToParent(event->position().toPoint()) - grab_);
}

void TLegendList::mouseReleaseEvent(QMouseEvent* event)
{
    if (dragging_ && event->button() == Qt::LeftButton)
        dragging_ = false;
}

void TLegendList::contextMenuEvent(QContextMenuEvent* event)
{
    // The position is mapped into the parent so the form sees a canvas position. The menu is
    // marked as not mouse-raised, and the event is accepted whatever the form returns.
    form_.CanvasContextMenu(mapToParent(event->pos()), false, event->globalPos());
    event->accept();
}

void TLegendList::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The minus 1 undoes the 1-pixel top offset that paintEvent uses for the rows.
    const int k = EntryAt(event->position().toPoint().y() - 1);
    if (k >= 0)
        form_.ToggleEntry(k);
}

}  // namespace dravik
