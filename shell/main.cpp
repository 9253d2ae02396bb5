// The desktop program: the main window of the drilled-shaft analysis with its
// child windows. An optional first argument names a data file to open.
#include "shell/main_form.h"
#include "units/number_format.h"

#include <QApplication>
#include <QLocale>

#include <stdexcept>

int main(int argc, char** argv)
{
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
    dravik::TMainForm window(options);
    window.show();
    return QApplication::exec();
}
