#include "cli/painting_session.h"

#include "cli/graph_fonts.h"

#include <cstdlib>
#include <iostream>

namespace dravik::cli {

namespace {

// Notes of the platform layer about the session it runs in (no runtime
// directory on a build machine) say nothing about the drawing; they are not
// passed on to the user of the command.
void platformMessages(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtDebugMsg || type == QtInfoMsg || message.startsWith(QStringLiteral("QStandardPaths:")))
        return;
    std::cerr << qPrintable(qFormatLogMessage(type, context, message)) << '\n';
}

}  // namespace

PaintingSession::PaintingSession(PaintingFonts fonts)
{
    if (QGuiApplication::instance() != nullptr)
        return;
    // Before the application sets up its font database, which reads the
    // configuration that is current then.
    if (fonts == PaintingFonts::GraphSerif)
        UseGraphFontConfiguration();
    const bool noDisplay = std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr;
    if (noDisplay && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    previousHandler_ = qInstallMessageHandler(platformMessages);
    app_ = std::make_unique<QGuiApplication>(argc_, argv_.data());
}

PaintingSession::~PaintingSession()
{
    if (app_) {
        app_.reset();
        qInstallMessageHandler(previousHandler_);
    }
}

}  // namespace dravik::cli
