// The input dialogs as child windows of the main window: loading when they
// become active, storing when they are left or closed, refusing to be left
// with a wrong entry, labels with units and unit switching while open.
#include "main_form_fixture.h"

#include "shell/loading_type_widget.h"
#include "units/data_edit_widget.h"
#include "units/unit_strings.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace dravik {
namespace {

using test::MainFormTest;
using test::Settle;

class InputDialogTest : public MainFormTest {
protected:
    // Replaces a field's text as the user would.
    static void type(QWidget* field, const QString& text)
    {
        field->setFocus();
        if (auto* edit = qobject_cast<QLineEdit*>(field))
            edit->selectAll();
        QTest::keyClicks(field, text);
    }

    // Clicks a radio button or check box on its indicator.
    static void clickRadio(QAbstractButton* button)
    {
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    }

    static QMdiSubWindow* windowOf(QWidget* dialog) { return qobject_cast<QMdiSubWindow*>(dialog->parentWidget()); }
};

const QString kMinimumAboveThirty = QStringLiteral(
    "Minimum Shaft Diameter, B must be at most 30 ft.\n"
    "(a drilled shaft is 6 in (0.15 m) to 30 ft or 30 m wide in this program)");

// A value beyond the range table's limits is refused with the table's
// message and stays in the field as typed, for the user to correct.
TEST_F(InputDialogTest, MinimumDiameterAboveThirtyIsRefusedAndTheDialogKeepsTheFocus)
{
    TMainForm& form = makeForm();
    form.ShowShaftDialog();
    Settle();
    TfrmShaftpeneta* dialog = form.ShaftDialog();
    ASSERT_NE(dialog, nullptr);
    TDataEdit* minimum = dialog->DataEdit(1);

    // Leaving the field for the next one.
    type(minimum, QStringLiteral("40"));
    QTest::keyClick(minimum, Qt::Key_Tab);
    Settle();
    EXPECT_EQ(boxes_.Texts(), QStringList{kMinimumAboveThirty}) << boxes_.Texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(minimum->text(), QStringLiteral("40"));
    EXPECT_EQ(dialog->focusWidget(), minimum);

    // Leaving the dialog for another window: refused, nothing stored.
    boxes_.Clear();
    type(minimum, QStringLiteral("40"));
    form.ShowWaterTableDialog();
    Settle(20);
    EXPECT_EQ(boxes_.Texts(), QStringList{kMinimumAboveThirty});
    EXPECT_EQ(activeChild(), dialog);
    EXPECT_EQ(form.Project().MinDiameter, 0.0L);
    EXPECT_EQ(minimum->text(), QStringLiteral("40"));

    // A valid entry is stored when the dialog is left.
    boxes_.Clear();
    type(minimum, QStringLiteral("2.5"));
    form.ShowWaterTableDialog();
    Settle(20);
    EXPECT_TRUE(boxes_.Texts().isEmpty()) << boxes_.Texts().join('|').toStdString();
    EXPECT_EQ(form.Project().MinDiameter, 2.5L);
    EXPECT_EQ(activeChild(), form.WaterTableDialog());
    EXPECT_TRUE(form.IsModified());
}

TEST_F(InputDialogTest, ShaftLengthAboveZeroClearsTheDesignLoad)
{
    TMainForm& form = makeForm();
    form.Project().DesignLoad = 100.0L;
    form.ShowShaftLengthDialog();
    Settle();
    type(form.ShaftLengthDialog()->DataEdit1(), QStringLiteral("50"));
    form.ShowDesignLoadDialog();
    Settle(20);
    EXPECT_EQ(form.Project().ShaftLength, 50.0L);
    EXPECT_EQ(form.Project().DesignLoad, 0.0L);
    EXPECT_EQ(form.DesignLoadDialog()->DataEditL()->text(), QStringLiteral("0"));

    // A design load of 0 leaves the shaft length as it is.
    type(form.DesignLoadDialog()->DataEditL(), QStringLiteral("0"));
    form.ShowWaterTableDialog();
    Settle(20);
    EXPECT_EQ(form.Project().ShaftLength, 50.0L);
    EXPECT_EQ(form.Project().DesignLoad, 0.0L);

    // A design load above 0 clears the shaft length.
    form.ShowDesignLoadDialog();
    Settle(20);
    type(form.DesignLoadDialog()->DataEditL(), QStringLiteral("250"));
    form.ShowWaterTableDialog();
    Settle(20);
    EXPECT_EQ(form.Project().DesignLoad, 250.0L);
    EXPECT_EQ(form.Project().ShaftLength, 0.0L);
    EXPECT_TRUE(boxes_.Texts().isEmpty()) << boxes_.Texts().join('|').toStdString();
}

TEST_F(InputDialogTest, CompressionLocksTheReductionFactorAtOne)
{
    TMainForm& form = makeForm();
    form.Project().LoadingType = kLoadingUplift;
    form.Project().UpliftFactor = 0.5L;
    form.ProjectEdited(QStringLiteral("Type of Loading"));  // as a dialog reports what it stored
    form.ShowShaftLengthDialog();
    Settle();
    TLoadingTypeGroup* loading = form.ShaftLengthDialog()->LoadingType();
    EXPECT_TRUE(loading->OptCyclic()->isChecked());
    EXPECT_EQ(loading->DeRCYCL()->text(), QStringLiteral("0.5"));
    EXPECT_TRUE(loading->DeRCYCL()->isEnabled());

    clickRadio(loading->OptStatic());
    EXPECT_FALSE(loading->DeRCYCL()->isEnabled());
    form.ShowWaterTableDialog();
    Settle(20);
    EXPECT_EQ(form.Project().LoadingType, kLoadingCompression);
    EXPECT_EQ(form.Project().UpliftFactor, 1.0L);
    // The choice of loading is a step of the project's history.
    EXPECT_EQ(form.History().UndoName(), "Type of Loading");

    // The design-load dialog follows the same rule: the factor can be edited
    // only under uplift, and compression stores 1.
    form.ShowDesignLoadDialog();
    Settle(20);
    TLoadingTypeGroup* designLoading = form.DesignLoadDialog()->LoadingType();
    EXPECT_TRUE(designLoading->OptStatic()->isChecked());
    EXPECT_FALSE(designLoading->DeRCYCL()->isEnabled());
    clickRadio(designLoading->OptCyclic());
    EXPECT_TRUE(designLoading->DeRCYCL()->isEnabled());
    type(designLoading->DeRCYCL(), QStringLiteral("0.7"));
    form.ShowWaterTableDialog();
    Settle(20);
    EXPECT_EQ(form.Project().UpliftFactor, 0.7L);
    form.ShowDesignLoadDialog();
    Settle(20);
    clickRadio(designLoading->OptStatic());
    EXPECT_FALSE(designLoading->DeRCYCL()->isEnabled());
    form.ShowWaterTableDialog();
    Settle(20);
    EXPECT_EQ(form.Project().LoadingType, kLoadingCompression);
    EXPECT_EQ(form.Project().UpliftFactor, 1.0L);

    // The factor is at most 1.
    form.ShowShaftLengthDialog();
    Settle(20);
    clickRadio(loading->OptCyclic());
    type(loading->DeRCYCL(), QStringLiteral("1.2"));
    QTest::keyClick(loading->DeRCYCL(), Qt::Key_Return);
    EXPECT_EQ(boxes_.Texts(), QStringList{QStringLiteral(
                                  "Reduction Factor for Uplift Loading must be at most 1.\n"
                                  "(the side resistance in uplift is a fraction of that in compression)")});
    EXPECT_EQ(loading->DeRCYCL()->text(), QStringLiteral("1.2"));
}

// Every numeric field of the dialogs reads its limits from the range table:
// an error keeps the dialog in front with the typed value, a warning is said
// once and the value is stored, a value loaded from the project is left to
// the Check Data step.
TEST_F(InputDialogTest, FieldsRefuseErrorsAndWarnOnceWithTheRangeTablesMessages)
{
    TMainForm& form = makeForm();
    form.Project().MaxDiameter = -3.0L;  // as a file may hold it
    form.ShowShaftDialog();
    Settle();
    TfrmShaftpeneta* dialog = form.ShaftDialog();
    TDataEdit* maximum = dialog->DataEdit(2);

    // The loaded -3 is not judged when the dialog is left with it unchanged.
    maximum->setFocus();
    form.ShowWaterTableDialog();
    Settle(20);
    EXPECT_TRUE(boxes_.Texts().isEmpty()) << boxes_.Texts().join('|').toStdString();
    EXPECT_EQ(activeChild(), form.WaterTableDialog());

    // -6 typed: refused, and it stays -6 (it does not become 0). (A minus
    // typed over the selected text would extend it: the text is deleted.)
    form.ShowShaftDialog();
    Settle(20);
    type(maximum, QString());
    QTest::keyClick(maximum, Qt::Key_Backspace);
    QTest::keyClicks(maximum, QStringLiteral("-6"));
    form.ShowWaterTableDialog();
    Settle(20);
    EXPECT_EQ(boxes_.Texts(),
              QStringList{QStringLiteral("Maximum Shaft Diameter, B must be greater than 0 ft.\n"
                                         "(a shaft has a diameter; 30 ft or 30 m is the largest the program analyses)")});
    EXPECT_EQ(maximum->text(), QStringLiteral("-6"));
    EXPECT_EQ(activeChild(), dialog);
    EXPECT_EQ(form.Project().MaxDiameter, -3.0L);

    // 14 ft: beyond the practical 12 ft, said once, stored.
    boxes_.Clear();
    type(maximum, QStringLiteral("14"));
    QTest::keyClick(maximum, Qt::Key_Return);
    Settle();
    ASSERT_EQ(boxes_.Texts().size(), 1);
    EXPECT_TRUE(boxes_.Texts()[0].startsWith(
        QStringLiteral("Maximum Shaft Diameter, B of 14 ft lies outside the usual range: it should be at most 12 ft.")));
    maximum->setFocus();
    form.ShowWaterTableDialog();
    Settle(20);
    EXPECT_EQ(boxes_.Texts().size(), 1);
    EXPECT_EQ(form.Project().MaxDiameter, 14.0L);
    EXPECT_EQ(activeChild(), form.WaterTableDialog());

    // The water table below the ground only.
    boxes_.Clear();
    form.WaterTableDialog()->DataEdit1()->setFocus();
    form.WaterTableDialog()->DataEdit1()->clear();
    QTest::keyClicks(form.WaterTableDialog()->DataEdit1(), QStringLiteral("-2"));
    QTest::keyClick(form.WaterTableDialog()->DataEdit1(), Qt::Key_Return);
    EXPECT_EQ(boxes_.Texts().size(), 1);
    EXPECT_TRUE(boxes_.Texts()[0].startsWith(QStringLiteral("Depth of Water Table must be at least 0 ft.")));
}

TEST_F(InputDialogTest, SwitchingToSIWhileTheShaftDialogIsOpenShowsMetres)
{
    TMainForm& form = makeForm();
    form.Project().MinDiameter = 3.0L;
    form.Project().ShaftModulus = 4000000.0L;
    form.ShowShaftDialog();
    Settle();
    TfrmShaftpeneta* dialog = form.ShaftDialog();
    auto label = [](TDataEdit* field) { return field->EditLabel()->text(); };
    EXPECT_EQ(dialog->DataEdit(1)->text(), QStringLiteral("3"));
    EXPECT_EQ(label(dialog->DataEdit(1)), QStringLiteral("Minimum Shaft Diameter, B, to be Considered (ft)"));

    prepareMenu("menuData");
    action("actSI")->trigger();
    Settle(20);
    // 3 ft = 0.9144 m, shown as an engineer writes it; 4 000 000 lbs/in^2 =
    // 27 579 029.172673 kN/m^2 (1 lbf = 4.4482216152605 N, 1 in = 0.0254 m).
    EXPECT_EQ(dialog->DataEdit(1)->text(), QStringLiteral("0.9144"));
    EXPECT_EQ(label(dialog->DataEdit(1)), QStringLiteral("Minimum Shaft Diameter, B, to be Considered (m)"));
    EXPECT_EQ(label(dialog->DataEdit(7)), QStringLiteral("&Modulus of Elasticity of Drilled Shaft  (kN/m^2)"));
    EXPECT_EQ(dialog->DataEdit(7)->text(), QStringLiteral("27579029.172673"));
    EXPECT_EQ(form.Project().UnitSystem, kUnitsSI);

    // Back in English units: the values typed, exactly.
    prepareMenu("menuData");
    action("actEnglish")->trigger();
    Settle(20);
    EXPECT_EQ(dialog->DataEdit(1)->text(), QStringLiteral("3"));
    EXPECT_EQ(dialog->DataEdit(7)->text(), QStringLiteral("4000000"));
    EXPECT_EQ(form.Project().MinDiameter, 3.0L);
    EXPECT_EQ(form.Project().ShaftModulus, 4000000.0L);
    EXPECT_TRUE(boxes_.Texts().isEmpty()) << boxes_.Texts().join('|').toStdString();
}

TEST_F(InputDialogTest, FieldLabelsCarryTheUnitsOfTheProject)
{
    TMainForm& form = makeForm();
    form.ShowShaftDialog();
    form.ShowWaterTableDialog();
    form.ShowShaftLengthDialog();
    form.ShowSafetyFactorDialog();
    form.ShowOptionsDialog();
    Settle(20);
    struct Case {
        TDataEdit* field;
        const char* label;
    };
    const Case cases[] = {
        {form.ShaftDialog()->DataEdit(2), "Maximum Shaft Diameter, B, to be Considered (ft)"},
        {form.ShaftDialog()->DataEdit(3), "&Ratio of Base Diameter to Shaft Diameter,  Bb/B"},
        {form.ShaftDialog()->DataEdit(4), "&Angle of Bell with Respect to Vertical,  Ang  (deg)"},
        {form.ShaftDialog()->DataEdit(7), "&Modulus of Elasticity of Drilled Shaft  (lbs/in^2)"},
        {form.WaterTableDialog()->DataEdit1(), "&Depth of water table (ft)"},
        {form.ShaftLengthDialog()->DataEdit1(), "Enter the proposed &length (ft)"},
        {form.SafetyFactorDialog()->DataEdit1(), "The F.S. applied to the ultimate &side friction"},
        {form.OptionsDialog()->DataEdit1(), "Output Increment (ft)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.field->EditLabel()->text(), QString::fromUtf8(c.label));
    EXPECT_EQ(form.ShaftDialog()->DataEdit(1)->toolTip(), QStringLiteral("Practical minimum value is 2 ft or 0.6 m"));
    EXPECT_EQ(form.ShaftDialog()->Note()->toPlainText().split('\n').size(), 12);
    EXPECT_EQ(form.SafetyFactorDialog()->DataEdit1()->text(), QStringLiteral("2.5"));
    EXPECT_EQ(form.SafetyFactorDialog()->DataEdit2()->text(), QStringLiteral("3"));
    // Opening dialogs is no edit of the project.
    EXPECT_FALSE(form.IsModified());
}

TEST_F(InputDialogTest, EndBearingOptionFollowsTheRadioButtonsOnly)
{
    TMainForm& form = makeForm();
    form.ShowOptionsDialog();
    Settle();
    TDlgOptions* dialog = form.OptionsDialog();
    EXPECT_TRUE(dialog->RadioButton1()->isChecked());
    EXPECT_TRUE(dialog->CheckBox()->isChecked());
    clickRadio(dialog->CheckBox());
    EXPECT_FALSE(dialog->CheckBox()->isChecked());
    programAnswer_ = QStringLiteral("/usr/local/bin/my editor");
    QTest::mouseClick(dialog->BtnBrowse(), Qt::LeftButton);
    EXPECT_EQ(dialog->EdtWord()->text(), programAnswer_);
    form.ShowWaterTableDialog();
    Settle(20);
    EXPECT_EQ(form.Project().SandEndBearing, 1);
    EXPECT_EQ(form.WordProcessor(), programAnswer_);

    form.ShowOptionsDialog();
    Settle(20);
    clickRadio(dialog->RadioButton2());
    form.ShowWaterTableDialog();
    Settle(20);
    EXPECT_EQ(form.Project().SandEndBearing, 0);
    EXPECT_TRUE(form.IsModified());
}

TEST_F(InputDialogTest, TitleIsStoredOnlyWhenChanged)
{
    TMainForm& form = makeForm();
    form.ShowTitleDialog();
    Settle();
    TTitleMemo* memo = form.TitleDialog()->TitleMemo();
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("New Pile"));
    form.ShowWaterTableDialog();
    Settle(20);
    EXPECT_FALSE(form.IsModified());

    form.ShowTitleDialog();
    Settle(20);
    memo->setFocus();
    memo->selectAll();
    QTest::keyClicks(memo, QStringLiteral("Bridge pier 4"));
    QTest::keyClick(memo, Qt::Key_Return);  // no new line in a title
    form.ShowWaterTableDialog();
    Settle(20);
    EXPECT_EQ(form.Project().Title, "Bridge pier 4");
    EXPECT_TRUE(form.IsModified());

    // Typing stops at 80 characters.
    form.ShowTitleDialog();
    Settle(20);
    memo->selectAll();
    QTest::keyClicks(memo, QString(90, QLatin1Char('x')));
    EXPECT_EQ(memo->toPlainText().size(), 80);
}

TEST_F(InputDialogTest, ClosingWithAWrongEntryIsRefused)
{
    TMainForm& form = makeForm();
    form.ShowWaterTableDialog();
    Settle();
    TfrmWaterDepth* dialog = form.WaterTableDialog();
    type(dialog->DataEdit1(), QStringLiteral("5+"));
    windowOf(dialog)->close();
    Settle(20);
    EXPECT_EQ(boxes_.Texts(), QStringList{QStringLiteral("Entry could not be evaluated:\ninvalid expression")});
    EXPECT_NE(form.WaterTableDialog(), nullptr);

    type(dialog->DataEdit1(), QStringLiteral("12"));
    windowOf(dialog)->close();
    Settle(20);
    EXPECT_EQ(form.WaterTableDialog(), nullptr);
    EXPECT_EQ(form.Project().WaterTableDepth, 12.0L);
}

TEST_F(InputDialogTest, OpenDialogShowsTheNextProjectAfterOpen)
{
    const QString job = copyExample(QStringLiteral("example.dkd"), QStringLiteral("job.dkd"));
    TMainForm& form = makeForm();
    form.ShowShaftDialog();
    Settle();
    openAnswers_.push_back({job, false});
    action("actOpen")->trigger();
    Settle(20);
    // The example's diameters: 3 to 6 ft; the open dialog must not carry the
    // old project's values into the new one.
    EXPECT_EQ(form.ShaftDialog()->DataEdit(1)->text(), QStringLiteral("3"));
    form.ShowWaterTableDialog();
    Settle(20);
    EXPECT_EQ(form.Project().MinDiameter, 3.0L);
    EXPECT_EQ(form.Project().MaxDiameter, 6.0L);
}

} // namespace
} // namespace dravik
