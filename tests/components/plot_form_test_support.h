// Helpers of the graph window tests: a plot of two curves, a window of a
// fixed size on the offscreen platform, mouse gestures, pixel counts, the
// data under a pixel and prompts that a test answers.
#pragma once

#include "components/plot_form.h"
#include "units/data_edit_widget.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTest>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace dravik::plot_test {

namespace fs = std::filesystem;
using Points = std::vector<std::pair<long double, long double>>;

inline const QColor kBlack(0, 0, 0);
inline const QColor kBlue(0, 0, 255);  // palette entry 1: the second listed curve

inline void addCurve(TGraphPlot& plot, const std::string& name, const Points& points)
{
    const int index = plot.CurveCount();
    plot.SetCurveCount(index + 1);
    TLine& line = plot.GetCurve(index);
    line.Name = name;
    line.Points.clear();
    for (const auto& [x, y] : points)
        line.Points.push_back({x, y});
}

// Curve "A" (black) from (0, 0) to (1000, 50) and curve "B" (blue) from
// (0, 0) to (500, 100): X range 0 … 1000 (step 100), Y range 0 … 100 (step
// 10), Y downward.
inline void fillTwoCurves(TGraphPlot& plot)
{
    plot.Caption = "Ultimate Total Capacity vs Depth";
    plot.XCaption = "Ultimate Total Capacity ";
    plot.XUnits = "F2";
    plot.YCaption = "Depth ";
    plot.YUnits = "L2";
    addCurve(plot, "A", {{0, 0}, {250, 12.5L}, {500, 25}, {750, 37.5L}, {1000, 50}});
    addCurve(plot, "B", {{0, 0}, {125, 25}, {250, 50}, {375, 75}, {500, 100}});
}

inline void settle()
{
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

inline void showForm(TPlotForm& form)
{
    form.resize(800, 600);
    form.show();
    settle();
}

inline void hover(QWidget* widget, QPoint pos)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(pos), QPointF(widget->mapToGlobal(pos)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

inline void drag(QWidget* widget, QPoint from, QPoint to)
{
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(widget, to);
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, to);
}

inline void doubleClick(QWidget* widget, QPoint pos)
{
    QTest::mouseDClick(widget, Qt::LeftButton, Qt::NoModifier, pos);
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, pos);
}

// Pixels of one colour inside a rectangle, leaving out another rectangle.
inline int countColour(const QImage& image, const QColor& colour, const QRect& inside, const QRect& leaveOut = QRect())
{
    int n = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (image.valid(x, y) && !leaveOut.contains(x, y) && image.pixelColor(x, y) == colour)
                ++n;
    return n;
}

inline QRect plotRect(const TPlotForm& form)
{
    const plot::PixelRect& r = form.Frame().plot;
    return QRect(QPoint(r.left, r.top), QPoint(r.right, r.bottom));
}

// The data value under a pixel of the current range, by the linear inverse of
// the mapping: x = min + (px − left) / (right − left) × width.
inline long double dataXAt(const TPlotForm& form, int px)
{
    const plot::PixelRect& r = form.Frame().plot;
    const plot::AxisRange& x = form.CurrentRange().x;
    return x.min + static_cast<long double>(px - r.left) / (r.right - r.left) * x.width();
}

inline long double dataYAt(const TPlotForm& form, int py)
{
    const plot::PixelRect& r = form.Frame().plot;
    const plot::AxisRange& y = form.CurrentRange().y;
    return y.min + static_cast<long double>(py - r.top) / (r.bottom - r.top) * y.width();
}

inline void expectRange(long double min, long double max, const plot::AxisRange& actual, const char* what)
{
    EXPECT_NEAR(static_cast<double>(min), static_cast<double>(actual.min), 1e-9) << what;
    EXPECT_NEAR(static_cast<double>(max), static_cast<double>(actual.max), 1e-9) << what;
}

inline std::string tmpDir(const std::string& name)
{
    const fs::path dir = fs::path(DRAVIK_TEST_TMP_DIR) / "plot_form" / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir.string();
}

// Prompts that answer nothing on their own: a test sets what it needs.
struct Answers {
    std::vector<std::string> messages;
    QString fileName;
    int fileType = 0;  // the type chosen in a dialog that offers several
};
inline void answerWith(TPlotForm& form, Answers& answers)
{
    form.Prompts().ShowMessage = [&answers](QWidget*, const std::string& m) { answers.messages.push_back(m); };
    form.Prompts().ChooseSaveFile = [&answers](QWidget*, const QString&, const QString&, const QString&) {
        return answers.fileName;
    };
    form.Prompts().ChooseSaveFileOfType = [&answers](QWidget*, const QString&, const QStringList&, int) {
        return TSaveFileChoice{answers.fileName, answers.fileType};
    };
    form.Prompts().PrinterInstalled = [] { return false; };
    form.Prompts().RunDialog = [](QDialog&) { return int(QDialog::Rejected); };
}

}  // namespace dravik::plot_test
