// The two parts of a graph window's client area: the canvas the graph is
// painted on (zoom rectangle and coordinates under the mouse) and the legend
// list that floats over it. Both hand every event to their TPlotForm.
#pragma once

#include <QPoint>
#include <QString>
#include <QWidget>

namespace dravik {

class TPlotForm;

// The client area of a graph window: the graph is painted here, the zoom
// rectangle dragged and the coordinates read.
class TPlotCanvas : public QWidget {
public:
    explicit TPlotCanvas(TPlotForm& form, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    TPlotForm& form_;
};

// The legend of a graph window: an owner-drawn list of the listed curves, each
// entry in its curve's colour with " *" when the curve is drawn. Dragging
// moves it (always inside the window); a double-click on an entry shows or
// hides its curve.
class TLegendList : public QWidget {
public:
    explicit TLegendList(TPlotForm& form, QWidget* parent);

    int Count() const;
    int ItemHeight() const;
    // Text of entry k as drawn: its legend text, " *" appended when its curve
    // is Active.
    QString EntryText(int k) const;
    // The entry under a y of the list, or -1.
    int EntryAt(int y) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    TPlotForm& form_;
    bool dragging_ = false;
    QPoint grab_;  // the point of the list that was grabbed
};

}  // namespace dravik
