// Undo and Redo in the main window: edits made in the dialogs, the soil
// table (cells, soil types, rows) and the Data menu are taken back one at a
// time, each leaving the project as the file it was before the edit; the keys
// reach the project when a field has no typing of its own to take back; the
// modified mark follows the saved state. Cancel in every dialog puts back the
// values it opened with.
#include "main_form_fixture.h"

#include "components/table_form.h"
#include "shell/loading_type_widget.h"
#include "units/data_edit_widget.h"
#include "units/unit_strings.h"

#include "tests/test_files.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include <functional>

namespace dravik {
namespace {

using test::MainFormTest;
using test::Settle;

class UndoTest : public MainFormTest {
public:
    // Selecting everything first makes the typed text replace the field's content instead of
    // adding to it.
    static void type(QWidget* field, const QString& text)
    {
        field->setFocus();
        if (auto* edit = qobject_cast<QLineEdit*>(field))
            edit->selectAll();
        if (auto* memo = qobject_cast<QPlainTextEdit*>(field))
            memo->selectAll();
        QTest::keyClicks(field, text);
    }

    static void clickRadio(QAbstractButton* button)
    {
        // Clicks near the left edge at mid-height rather than at the button's centre.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    }

protected:

    // Opens or raises the soil table window, lets events settle, and returns its editor; the cast
    // yields null if that editor is not a TTableForm.
    TTableForm* soilTable()
    {
        form_->ShowSoilTable();
        Settle();
        return dynamic_cast<TTableForm*>(form_->Tables().D().Editor());
    }

    // Types into a cell of the soil table and leaves it with Enter.
    void typeInCell(TTableForm& table, int row, int column, const QString& text)
    {
        // Setting the current cell is what brings up the cell editor, so it must come before
        // CellEditor().
        table.Grid()->setCurrentCell(row, column);
        QLineEdit* editor = table.CellEditor();
        editor->setFocus();
        editor->selectAll();
        QTest::keyClicks(editor, text);
        // Return leaves the cell, which is what stores the typed value in the table.
        QTest::keyClick(editor, Qt::Key_Return);
        Settle();
    }

    // The project as it would be written to file, used to compare states before and after each
    // edit.
    std::string fileText() const { return form_->Project().FileText(); }
};

TEST_F(UndoTest, EachUndoLeavesTheProjectAsTheFileWasBeforeTheEdit)
{
    // Each step below changes the example project in a different way: a dialog field, a radio
    // button, a cell, a soil type, rows, units, design method and title.
    const QString job = copyExample(QStringLiteral("layered_water_table.dkd"), QStringLiteral("job.dkd"));
    TMainForm& form = makeForm({job});
    EXPECT_EQ(form.windowTitle(), QStringLiteral("DRAVIK 2012.7.13 - Job"));

    struct Step {
        QString undoText;  // the Edit menu's item after the edit
        std::function<void()> edit;
    };
    // Steps run in order and are taken back in reverse, so later steps act on the state the
    // earlier ones left, such as the added row being there to delete.
    const std::vector<Step> steps{
        {QStringLiteral("&Undo Minimum Shaft Diameter, B, to be Considered"),
         [&] {
             form.ShowShaftDialog();
             Settle();
             type(form.ShaftDialog()->DataEdit(1), QStringLiteral("3.5"));
             QTest::keyClick(form.ShaftDialog()->DataEdit(1), Qt::Key_Tab);
         }},
        {QStringLiteral("&Undo Depth of water table"),
         [&] {
             form.ShowWaterTableDialog();
             Settle(20);
             type(form.WaterTableDialog()->DataEdit1(), QStringLiteral("7.5"));
             QTest::keyClick(form.WaterTableDialog()->DataEdit1(), Qt::Key_Return);
         }},
        {QStringLiteral("&Undo Type of Loading"),
         [&] {
             form.ShowShaftLengthDialog();
             Settle(20);
             clickRadio(form.ShaftLengthDialog()->LoadingType()->OptCyclic());
         }},
        {QStringLiteral("&Undo Depth at Bottom of each Layer"),
         [&] { typeInCell(*soilTable(), 0, 1, QStringLiteral("13")); }},
        {QStringLiteral("&Undo Soil Type"),
         [&] {
             // The soil type cell shows a combo box inside the grid viewport; the first one found
             // is taken, and Down selects the next soil type.
             QComboBox* soilType = soilTable()->Grid()->viewport()->findChildren<QComboBox*>().front();
             soilType->setFocus();
             QTest::keyClick(soilType, Qt::Key_Down);
         }},
        {QStringLiteral("&Undo Add Row"), [&] { QTest::mouseClick(soilTable()->AddButton(), Qt::LeftButton); }},
        {QStringLiteral("&Undo Delete Row"),
         [&] {
             TTableForm* table = soilTable();
             // Selects the second row before Delete, so that row is the one removed.
             table->Grid()->setCurrentCell(1, 1);
             QTest::mouseClick(table->DeleteButton(), Qt::LeftButton);
         }},
        {QStringLiteral("&Undo Switch to SI Units"), [&] { action("actSI")->trigger(); }},
        {QStringLiteral("&Undo Design Method"), [&] { action("actASD")->trigger(); }},
        {QStringLiteral("&Undo Project Title"),
         [&] {
             form.ShowTitleDialog();
             Settle(20);
             type(form.TitleDialog()->TitleMemo(), QStringLiteral("Pier 7"));
             // Opening another dialog moves focus out of the title memo, which is what stores the
             // title.
             form.ShowWaterTableDialog();  // leaving the title stores it
         }},
    };

    // before[k] holds the file text just before step k, so undoing step k must give it back
    // exactly.
    std::vector<std::string> before;
    for (const Step& step : steps) {
        before.push_back(fileText());
        step.edit();
        Settle(20);
        EXPECT_EQ(action("actUndo")->text(), step.undoText);
        // Each step must really change the file text, or its undo check would prove nothing.
        EXPECT_NE(fileText(), before.back()) << step.undoText.toStdString();
    }
    EXPECT_EQ(form.windowTitle(), QStringLiteral("DRAVIK 2012.7.13 - Job*"));
    // No message box may appear during any of the edits.
    EXPECT_TRUE(boxes_.Texts().isEmpty()) << boxes_.Texts().join('|').toStdString();

    // Counts k down from the last step to 0; the post-decrement in the condition avoids wrapping
    // the unsigned index.
    for (std::size_t k = steps.size(); k-- > 0;) {
        action("actUndo")->trigger();
        Settle(20);
        EXPECT_EQ(fileText(), before[k]) << "after " << steps[k].undoText.toStdString();
    }
    // With every step undone there is nothing left, and the title loses its modified mark.
    EXPECT_FALSE(action("actUndo")->isEnabled());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("DRAVIK 2012.7.13 - Job"));
    // The open windows show the values put back.
    EXPECT_EQ(form.ShaftDialog()->DataEdit(1)->text(), QStringLiteral("2.5"));
    // The example file's values are back on screen: minimum diameter 2.5 and five soil layers,
    // after one row was added and one deleted.
    EXPECT_EQ(form.Tables().D().RowCount(), 5);

    // Saved after every edit was taken back: the file as it was written before them.
    ASSERT_TRUE(form.FileSave());
    // Saving now writes exactly the text the file had before the first step.
    EXPECT_EQ(test::readFile(job.toStdString()), before.front());

    // Redo brings back the first step, the minimum diameter of 3.5, and the modified mark with it.
    action("actRedo")->trigger();
    Settle(20);
    EXPECT_EQ(form.Project().MinDiameter, 3.5L);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("DRAVIK 2012.7.13 - Job*"));
}

TEST_F(UndoTest, TheKeysTakeBackTypingInAFieldFirstThenTheProjectsLastStep)
{
    // A new project, whose minimum diameter starts at 0 as the checks below show.
    TMainForm& form = makeForm();
    form.ShowShaftDialog();
    Settle();
    TDataEdit* minimum = form.ShaftDialog()->DataEdit(1);
    TDataEdit* maximum = form.ShaftDialog()->DataEdit(2);
    type(minimum, QStringLiteral("4"));
    QTest::keyClick(minimum, Qt::Key_Tab);
    Settle();
    ASSERT_EQ(form.Project().MinDiameter, 4.0L);
    // Tab stores the minimum of 4 as a project step and moves focus to the maximum field.
    ASSERT_EQ(QApplication::focusWidget(), maximum);

    // Typed but not finished: Ctrl+Z takes back the typing only.
    QTest::keyClicks(maximum, QStringLiteral("5"));
    QTest::keyClick(maximum, Qt::Key_Z, Qt::ControlModifier);
    Settle();
    EXPECT_EQ(maximum->text(), QStringLiteral("0"));
    EXPECT_EQ(form.Project().MinDiameter, 4.0L);

    // Nothing left to take back in the field: the project's last step goes.
    QTest::keyClick(maximum, Qt::Key_Z, Qt::ControlModifier);
    Settle();
    EXPECT_EQ(form.Project().MinDiameter, 0.0L);
    EXPECT_EQ(minimum->text(), QStringLiteral("0"));
    // Undoing the only project step returns to the unmodified state.
    EXPECT_FALSE(form.IsModified());

    // The maximum could still redo its own typing; the minimum has none left.
    minimum->setFocus();
    // Ctrl+Y in a field with no typing to redo reaches the project and redoes its step.
    QTest::keyClick(minimum, Qt::Key_Y, Qt::ControlModifier);
    Settle();
    EXPECT_EQ(form.Project().MinDiameter, 4.0L);
    EXPECT_EQ(minimum->text(), QStringLiteral("4"));
    EXPECT_TRUE(form.IsModified());
}

TEST_F(UndoTest, TheModifiedMarkFollowsTheSavedState)
{
    TMainForm& form = makeForm();
    // Answer for the save dialog, since the new project has no file yet; the title then takes the
    // file's name.
    saveAnswers_.push_back(path(QStringLiteral("pier.dkd")));
    form.ShowWaterTableDialog();
    Settle();
    type(form.WaterTableDialog()->DataEdit1(), QStringLiteral("6"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("DRAVIK 2012.7.13 - NewShaft*"));  // typing marks it
    QTest::keyClick(form.WaterTableDialog()->DataEdit1(), Qt::Key_Return);
    ASSERT_TRUE(form.FileSave());
    // Saving clears the star.
    EXPECT_EQ(form.windowTitle(), QStringLiteral("DRAVIK 2012.7.13 - Pier"));
    // Save As puts the file at the head of the recent files.
    EXPECT_EQ(form.RecentFiles().front(), path(QStringLiteral("pier.dkd")));

    action("actUndo")->trigger();
    Settle();
    // Undo after saving moves away from the saved state, so the star returns.
    EXPECT_EQ(form.windowTitle(), QStringLiteral("DRAVIK 2012.7.13 - Pier*"));
    action("actRedo")->trigger();
    Settle();
    // Redo returns to the saved state, so the mark clears again without saving.
    EXPECT_EQ(form.windowTitle(), QStringLiteral("DRAVIK 2012.7.13 - Pier"));
    EXPECT_FALSE(form.IsModified());
}

// ---------------------------------------------------------------- Cancel

struct CancelCase {
    // Shown in the trace of the cancel test.
    const char* name;
    // Opens the dialog and returns it; a null result stops the case.
    std::function<TInputDialog*(TMainForm&)> open;
    std::function<void(TMainForm&, TInputDialog&)> edit;  // stores at least one change
    // Compares against the values the example file holds, so it is false right after loading and
    // must be false again after Cancel.
    std::function<bool(TMainForm&)> changed;        // the change is in the project
};

std::vector<CancelCase> cancelCases()
{
    // Return leaves the field, which stores its value in the project.
    auto typeAndLeave = [](TDataEdit* field, const char* text) {
        UndoTest::type(field, QString::fromLatin1(text));
        QTest::keyClick(field, Qt::Key_Return);
    };
    return {
        {"title",
         [](TMainForm& f) -> TInputDialog* { f.ShowTitleDialog(); return f.TitleDialog(); },
         [](TMainForm& f, TInputDialog&) {
             UndoTest::type(f.TitleDialog()->TitleMemo(), QStringLiteral("Another title"));
             // Stores the typed title without leaving the dialog.
             f.CommitActiveChild();
         },
         [](TMainForm& f) { return f.Project().Title != "Layered sand and clay with a shallow water table (LRFD)"; }},
        {"shaft properties",
         [](TMainForm& f) -> TInputDialog* { f.ShowShaftDialog(); return f.ShaftDialog(); },
         [typeAndLeave](TMainForm& f, TInputDialog&) {
             typeAndLeave(f.ShaftDialog()->DataEdit(1), "3");
             // A second field is changed so that Cancel must put back more than one value.
             typeAndLeave(f.ShaftDialog()->DataEdit(7), "4000000");
         },
         [](TMainForm& f) { return f.Project().MinDiameter != 2.5L || f.Project().ShaftModulus != 3600000.0L; }},
        {"water table",
         [](TMainForm& f) -> TInputDialog* { f.ShowWaterTableDialog(); return f.WaterTableDialog(); },
         [typeAndLeave](TMainForm& f, TInputDialog&) { typeAndLeave(f.WaterTableDialog()->DataEdit1(), "20"); },
         [](TMainForm& f) { return f.Project().WaterTableDepth != 8.0L; }},
        {"design load",
         [](TMainForm& f) -> TInputDialog* { f.ShowDesignLoadDialog(); return f.DesignLoadDialog(); },
         [typeAndLeave](TMainForm& f, TInputDialog&) {
             UndoTest::clickRadio(f.DesignLoadDialog()->LoadingType()->OptCyclic());
             // The cyclic option and its factor field, then the design load itself, all changed in
             // one visit.
             typeAndLeave(f.DesignLoadDialog()->LoadingType()->DeRCYCL(), "0.6");
             typeAndLeave(f.DesignLoadDialog()->DataEditL(), "300");
         },
         [](TMainForm& f) {
             // Any of the three values differing from the file counts as a change.
             return f.Project().DesignLoad != 250.0L || f.Project().LoadingType != kLoadingCompression
                 || f.Project().UpliftFactor != 1.0L;
         }},
        {"shaft length",
         [](TMainForm& f) -> TInputDialog* { f.ShowShaftLengthDialog(); return f.ShaftLengthDialog(); },
         [typeAndLeave](TMainForm& f, TInputDialog&) { typeAndLeave(f.ShaftLengthDialog()->DataEdit1(), "40"); },
         [](TMainForm& f) { return f.Project().ShaftLength != 0.0L || f.Project().DesignLoad != 250.0L; }},
        {"factor of safety",
         [](TMainForm& f) -> TInputDialog* { f.ShowSafetyFactorDialog(); return f.SafetyFactorDialog(); },
         [typeAndLeave](TMainForm& f, TInputDialog&) { typeAndLeave(f.SafetyFactorDialog()->DataEdit2(), "2"); },
         [](TMainForm& f) { return f.Project().SafetyFactorBase != 3.0L; }},
        {"control options",
         [](TMainForm& f) -> TInputDialog* { f.ShowOptionsDialog(); return f.OptionsDialog(); },
         [typeAndLeave](TMainForm& f, TInputDialog&) {
             UndoTest::clickRadio(f.OptionsDialog()->RadioButton2());
             // The word processor path is a form setting, not part of the project, and Cancel must
             // restore it as well.
             UndoTest::type(f.OptionsDialog()->EdtWord(), QStringLiteral("/usr/bin/other-editor"));
             typeAndLeave(f.OptionsDialog()->DataEdit1(), "5");
         },
         [](TMainForm& f) {
             // Changed if either project value differs from the file or the word processor path
             // took the typed value.
             return f.Project().SandEndBearing != 1 || f.Project().OutputIncrement != 2.0L
                 || f.WordProcessor() == QStringLiteral("/usr/bin/other-editor");
         }},
    };
}

TEST_F(UndoTest, CancelInEveryDialogPutsBackTheValuesItOpenedWith)
{
    const QString job = copyExample(QStringLiteral("layered_water_table.dkd"), QStringLiteral("job.dkd"));
    // Each case gets a fresh form opened on the same copied example file.
    for (const CancelCase& c : cancelCases()) {
        SCOPED_TRACE(c.name);
        TMainForm& form = makeForm({job});
        // Read before the edit, so Cancel can be checked to restore it.
        const QString editor = form.WordProcessor();
        TInputDialog* dialog = c.open(form);
        Settle(20);
        ASSERT_NE(dialog, nullptr);
        c.edit(form, *dialog);
        Settle(20);
        // Guards the case itself: an edit that changed nothing would make the Cancel check
        // vacuous.
        ASSERT_TRUE(c.changed(form)) << "the edit changed nothing";
        EXPECT_TRUE(form.IsModified());

        // Cancel is clicked with the mouse on the dialog's own button box.
        QTest::mouseClick(dialog->Buttons()->button(QDialogButtonBox::Cancel), Qt::LeftButton);
        Settle(20);
        // Cancel puts back every value, and the project is no longer marked modified.
        EXPECT_FALSE(c.changed(form));
        EXPECT_EQ(form.WordProcessor(), editor);
        EXPECT_FALSE(form.IsModified());
        // The dialog's window is gone from the MDI area.
        EXPECT_TRUE(form.MdiArea()->subWindowList().isEmpty());
        EXPECT_TRUE(boxes_.Texts().isEmpty()) << boxes_.Texts().join('|').toStdString();
        // Destroys the form before the next case builds its own.
        form_.reset();
        Settle();
    }
}

TEST_F(UndoTest, CancelAfterSwitchingUnitsPutsBackTheOpeningValueConvertedAndEscapeIsCancel)
{
    TMainForm& form = makeForm();
    // Set directly, so 3 ft is the value the dialog opens with.
    form.Project().MinDiameter = 3.0L;
    form.ShowShaftDialog();
    Settle();
    type(form.ShaftDialog()->DataEdit(1), QStringLiteral("5"));
    QTest::keyClick(form.ShaftDialog()->DataEdit(1), Qt::Key_Tab);
    action("actSI")->trigger();
    Settle();
    // Escape is pressed in another field of the same dialog and acts as Cancel.
    QTest::keyClick(form.ShaftDialog()->DataEdit(2), Qt::Key_Escape);
    Settle(20);
    // Cancel closes the dialog.
    EXPECT_EQ(form.ShaftDialog(), nullptr);
    // 3 ft by the project's feet factor (0.3048000000012192 m per ft).
    EXPECT_NEAR(static_cast<double>(form.Project().MinDiameter), 0.9144, 1e-11);
    EXPECT_EQ(form.Project().UnitSystem, kUnitsSI);  // Cancel takes back the dialog's values only

    // OK keeps what was entered.
    form.ShowShaftDialog();
    Settle();
    // Typed without Tab or Return; pressing OK must store the pending text too.
    type(form.ShaftDialog()->DataEdit(1), QStringLiteral("1.2"));
    // The diameter is entered in SI, the unit system left active by the first part.
    QTest::mouseClick(form.ShaftDialog()->Buttons()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    Settle(20);
    EXPECT_EQ(form.ShaftDialog(), nullptr);
    EXPECT_EQ(form.Project().MinDiameter, 1.2L);
}

} // namespace
} // namespace dravik
