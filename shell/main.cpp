// The desktop program: the main window of the drilled-shaft analysis with its
// child windows. An optional first argument names a data file to open.
//
// `--measure-startup` (or the environment variable DRAVIK_MEASURE_STARTUP=1)
// measures the start: when the main window (with the windows of a data file
// named after it) has been painted for the first time, the program prints how
// long that took on standard error and ends.
#include "shell/main_form.h"
#include "units/number_format.h"

#include <QApplication>
#include <QEvent>
#include <QLocale>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <stdexcept>

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kMeasureStartupOption = "--measure-startup";

// Waits for the first paint of a window, then prints the time since `start`
// and the processor time of the whole process so far (its loading
// included), and ends the program.
class StartupMeasure : public QObject {
public:
    explicit StartupMeasure(Clock::time_point start) : start_(start) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !painted_) {
            painted_ = true;
            // Once this paint and those queued with it are done.
            QTimer::singleShot(0, this, [this] { report(); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void report() const
    {
        const auto wallMs = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start_).count();
        const double cpuMs = 1000.0 * static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
        std::fprintf(stderr, "Startup: main window shown %lld ms after main() began; processor time %.0f ms\n",
                     static_cast<long long>(wallMs), cpuMs);
        QCoreApplication::quit();
    }

    Clock::time_point start_;
    bool painted_ = false;
};

bool measureStartupAsked(QStringList& arguments)
{
    const bool option = arguments.removeAll(QLatin1String(kMeasureStartupOption)) > 0;
    return option || qEnvironmentVariable("DRAVIK_MEASURE_STARTUP") == QLatin1String("1");
}

} // namespace

int main(int argc, char** argv)
{
    const Clock::time_point start = Clock::now();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Dravik 2012"));

    // Numbers shown to the user follow the user's locale; files always use ".".
    try {
        dravik::SetDecimalSeparator(QLocale().decimalPoint().at(0).toLatin1());
    } catch (const std::invalid_argument&) {
        dravik::SetDecimalSeparator('.');
    }

    dravik::TMainForm::Options options;
    options.Arguments = QApplication::arguments().mid(1);
    StartupMeasure measure(start);
    const bool measuring = measureStartupAsked(options.Arguments);
    dravik::TMainForm window(options);
    if (measuring)
        window.installEventFilter(&measure);
    window.show();
    return QApplication::exec();
}
