/*
 * Builds the control-options dialog and moves its values between the widgets and the project. The
 * output increment goes through a checked number field, and the sand end-bearing choice through
 * two radio buttons. The external editor path is kept by the host, not the project. loadFields
 * fills the widgets from a set of project values and storeFields writes them back.
 * rememberOwnValues and restoreOwnValues save the editor path and put it back, since it is no
 * project value.
 */
#include "shell/options_dialog.h"

#include "shell/help_pages.h"
#include "shell/program_data.h"
#include "units/data_edit_widget.h"
#include "units/text_undo_widget.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace dravik {

namespace {
// Codes of the project's SandEndBearing value: 1 interpolates from zero at the ground to the
// maximum at 10 pile diameters, and 0 takes the maximum at any depth.
constexpr std::int32_t kSandEndBearingInterpolated = 1;
constexpr std::int32_t kSandEndBearingMaximum = 0;
}

TDlgOptions::TDlgOptions(TDialogHost& host, QWidget* parent) : TInputDialog(host, tr("Control Options"), help_page::kOptions, parent)
{
    auto* outer = new QVBoxLayout(this);
    auto* increment = new QGridLayout;
    // Its edits are not project edits by themselves; a stored change is.
    dataEdit1_ = addNumberField(increment, 0, tr("Output Increment"), QStringLiteral("L2"), false);
    dataEdit1_->setObjectName(QStringLiteral("DataEdit1"));
    checkWithRangeTable(dataEdit1_, TInputId::OutputIncrement);
    outer->addLayout(increment);

    auto* group = new QGroupBox(tr("End Bearing in Sands"), this);
    auto* groupLayout = new QVBoxLayout(group);
    radioButton1_ = new QRadioButton(tr("Use linear interpolation from zero at ground to "), group);
    radioButton1_->setObjectName(QStringLiteral("RadioButton1"));
    auto* secondLine = new QLabel(tr("maximum values at 10 pile diameters."), group);
    // The first button's caption is split over two widgets. The label's indent is the button's
    // icon width plus 8 pixels, so its text starts under the button's text.
    secondLine->setIndent(radioButton1_->iconSize().width() + 8);
    radioButton2_ = new QRadioButton(tr("Use maximum values at any depth"), group);
    radioButton2_->setObjectName(QStringLiteral("RadioButton2"));
    groupLayout->addWidget(radioButton1_);
    groupLayout->addWidget(secondLine);
    groupLayout->addWidget(radioButton2_);
    outer->addWidget(group);
    checkBox_ = new QCheckBox(tr("Apply modification factor for tip resistance in sand"), this);
    checkBox_->setObjectName(QStringLiteral("CheckBox1"));
    outer->addWidget(checkBox_);

    auto* editorLabel = new QLabel(tr("&Text Editor:"), this);
    auto* editorRow = new QHBoxLayout;
    edtWord_ = new QLineEdit(this);
    edtWord_->setObjectName(QStringLiteral("EdtWord"));
    PassUndoKeysWhenNothingTyped(edtWord_);
    // Leaves room for about 40 average characters of a program path.
    edtWord_->setMinimumWidth(edtWord_->fontMetrics().averageCharWidth() * 40);
    editorLabel->setBuddy(edtWord_);
    btnBrowse_ = new QPushButton(tr("&Browse..."), this);
    btnBrowse_->setObjectName(QStringLiteral("BtnBrowse"));
    // Not auto-default, so giving the button focus does not make it the button that Enter presses
    // in the dialog.
    btnBrowse_->setAutoDefault(false);
    editorRow->addWidget(edtWord_, 1);
    editorRow->addWidget(btnBrowse_);
    outer->addWidget(editorLabel);
    outer->addLayout(editorRow);
    connect(btnBrowse_, &QPushButton::clicked, this, [this] { browseClick(); });
}

void TDlgOptions::loadFields(const TProjectValues& values)
{
    // The editor path comes from the host, not from the values passed in.
    edtWord_->setText(host().WordProcessor());
    dataEdit1_->SetNumber(values.OutputIncrement);
    // A code other than 0 or 1 leaves both buttons as they were.
    if (values.SandEndBearing == kSandEndBearingInterpolated) {
        radioButton1_->setChecked(true);
        checkBox_->setChecked(true);
    } else if (values.SandEndBearing == kSandEndBearingMaximum) {
        radioButton2_->setChecked(true);
    }
}

void TDlgOptions::storeFields()
{
    // Goes to the host at once, which is why Cancel needs restoreOwnValues to undo it.
    host().SetWordProcessor(edtWord_->text());
    storeNumber(project().OutputIncrement, dataEdit1_);
    // The option is decided by the two radio buttons alone (the check box has
    // no effect); a value neither button stands for is kept.
    if (radioButton1_->isChecked())
        storeValue(project().SandEndBearing, kSandEndBearingInterpolated);
    else if (radioButton2_->isChecked())
        storeValue(project().SandEndBearing, kSandEndBearingMaximum);
}

void TDlgOptions::rememberOwnValues() { openedEditor_ = host().WordProcessor(); }

void TDlgOptions::restoreOwnValues() { host().SetWordProcessor(openedEditor_); }

void TDlgOptions::browseClick()
{
    // An empty answer keeps the path already typed.
    const QString chosen = host().ChooseProgram(this, edtWord_->text());
    if (!chosen.isEmpty())
        edtWord_->setText(chosen);
}

} // namespace dravik
