// Helpers of the window tests.
//
// FirstPixelDifference compares two pictures pixel by pixel.
//
// TModalAnswerer answers every modal box a window opens while a test runs,
// so that no test ever waits for a user: each QMessageBox is recorded (its
// text) and closed with the next scripted button, or OK (the box's default)
// when none is scripted; any other modal dialog is recorded by its title and
// handed to a scripted handler, or rejected.
#pragma once

#include <QAbstractButton>
#include <QPushButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <functional>
#include <string>

namespace dravik::test {

// The first pixel where two images differ, or an empty text when they are
// the same picture.
inline std::string FirstPixelDifference(const QImage& expected, const QImage& actual)
{
    if (actual.size() != expected.size())
        return "size " + std::to_string(actual.width()) + " x " + std::to_string(actual.height());
    const QImage a = expected.convertToFormat(QImage::Format_RGB32);
    const QImage b = actual.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ")";
    return {};
}

class TModalAnswerer {
public:
    TModalAnswerer()
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
        timer_.start();
    }

    // The button for the next message box (OK or the default when none).
    void Answer(QMessageBox::StandardButton button) { answers_.push_back(button); }
    // Called with the text of every message box before it is answered.
    void OnMessage(std::function<void(const QString&)> seen) { onMessage_ = std::move(seen); }
    // What to do with the next modal dialog that is not a message box.
    void HandleDialog(std::function<void(QDialog&)> handler) { dialogHandlers_.push_back(std::move(handler)); }

    // The texts of the message boxes shown so far, in order.
    const QStringList& Texts() const { return texts_; }
    // Titles of the other modal dialogs shown so far.
    const QStringList& DialogTitles() const { return dialogTitles_; }
    void Clear()
    {
        texts_.clear();
        dialogTitles_.clear();
    }

private:
    void poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal->property("dravikAnswered").toBool())
            return;
        modal->setProperty("dravikAnswered", true);
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            texts_ << box->text();
            if (onMessage_)
                onMessage_(box->text());
            QAbstractButton* button = nullptr;
            if (!answers_.empty()) {
                button = box->button(answers_.front());
                answers_.pop_front();
            }
            if (!button)
                button = box->defaultButton();
            if (!button && !box->buttons().isEmpty())
                button = box->buttons().front();
            if (button)
                button->click();
            else
                box->reject();
            return;
        }
        if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            dialogTitles_ << dialog->windowTitle();
            if (!dialogHandlers_.empty()) {
                auto handler = std::move(dialogHandlers_.front());
                dialogHandlers_.pop_front();
                handler(*dialog);
            } else {
                dialog->reject();
            }
        }
    }

    QTimer timer_;
    std::deque<QMessageBox::StandardButton> answers_;
    std::deque<std::function<void(QDialog&)>> dialogHandlers_;
    std::function<void(const QString&)> onMessage_;
    QStringList texts_;
    QStringList dialogTitles_;
};

// Runs the event loop until `done` holds or the time runs out.
inline bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 2000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// Lets queued handlers (activation of child windows) run, and windows that
// closed themselves go.
inline void Settle(int rounds = 5)
{
    for (int i = 0; i < rounds; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A fresh directory for one test (tests run in parallel processes).
inline QString FreshTestDirectory(const QString& name)
{
    QDir base(QStringLiteral(DRAVIK_TEST_TMP_DIR));
    const QString path = base.filePath(QStringLiteral("gui-") + name);
    QDir(path).removeRecursively();
    QDir().mkpath(path);
    return path;
}

} // namespace dravik::test
