/*
 * Builds a fixed dialog that shows the program's name in a larger bold font, the version string
 * from the build, one sentence on the program's purpose and an OK button that accepts the dialog.
 */
#include "shell/about_dialog.h"

#include "dravik_version.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

namespace dravik {

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("About DRAVIK"));
    auto* layout = new QVBoxLayout(this);
    auto* name = new QLabel(QStringLiteral("DRAVIK"), this);
    QFont font = name->font();
    // Scales the label's own font by 1.6, so the name stays in proportion to the system font.
    font.setPointSizeF(font.pointSizeF() * 1.6);
    font.setBold(true);
    name->setFont(font);
    auto* version = new QLabel(QStringLiteral("Version ") + QLatin1String(kProgramVersion), this);
    // Object names let the version and purpose labels be found with findChild.
    version->setObjectName(QStringLiteral("Version"));
    auto* purpose = new QLabel(tr("A program for analyzing the axial capacity and short-term settlement of drilled "
                                  "shafts under axial loading."),
                               this);
    purpose->setObjectName(QStringLiteral("Comments"));
    purpose->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(name);
    layout->addWidget(version);
    layout->addWidget(purpose);
    layout->addWidget(buttons);
    // A minimum width of about fifty average characters keeps the wrapped purpose text from
    // folding into a narrow column.
    setMinimumWidth(purpose->fontMetrics().averageCharWidth() * 50);
}

} // namespace dravik
