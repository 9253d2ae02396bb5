// The numeric edit field as the user meets it: typing, leaving the field,
// Enter, the messages of wrong entries and the label with its unit.
#include "units/data_edit_widget.h"
#include "units/evaluator.h"

#include "../gui_test_support.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

namespace dravik {
namespace {

using test::TModalAnswerer;

// A window with two fields; the first is the one under test.
struct TwoFields {
    // The window owns the label and both fields through Qt parenting, so these pointers stay valid
    // while the struct lives.
    QWidget window;
    TDataEdit* field;
    TDataEdit* other;
    QLabel* label;

    TwoFields()
    {
        auto* layout = new QVBoxLayout(&window);
        label = new QLabel(&window);
        field = new TDataEdit(&window);
        other = new TDataEdit(&window);
        layout->addWidget(label);
        layout->addWidget(field);
        layout->addWidget(other);
        // Linking the label lets tests read the caption and unit the field writes there.
        field->SetEditLabel(label);
        window.show();
        window.activateWindow();
        // Key clicks and focus moves need an active window; otherwise Tab would not move focus and
        // the exit check would never run.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        field->setFocus();
        test::Settle();
    }

    // Replaces the field's text as the user would, then tabs to the other field.
    void typeAndLeave(const QString& text)
    {
        field->setFocus();
        // Selecting all first makes the typed text replace the old value; an operator as the first
        // key would extend it instead, as the Enter test shows.
        field->selectAll();
        QTest::keyClicks(field, text);
        // Tab moves focus to the other field, and this focus loss runs the exit check.
        QTest::keyClick(field, Qt::Key_Tab);
        test::Settle();
    }
};

// One row of the widget exit test: setUp configures the field, and an empty expectedMessage means
// no message box may appear.
struct ExitCase {
    const char* name;
    std::function<void(TDataEdit&)> setUp;
    const char* typed;
    const char* expectedMessage;  // empty: accepted
    const char* expectedText;
};

// Each row gets a new window. Messages are captured as message-box texts and, unlike in the model,
// join their parts with a newline instead of a carriage return.
TEST(DataEditWidget, LeavingTheFieldChecksTheEntry)
{
    const ExitCase cases[] = {
        {"above the upper limit",
         [](TDataEdit& f) {
             f.SetMinVal(0);
             f.SetMaxVal(100);
         },
         "150", "Entry must be less than or equal to 100", "100"},
        {"below the lower limit",
         [](TDataEdit& f) {
             f.SetMinVal(0);
             f.SetMaxVal(100);
         },
         "-5", "Entry must be greater than or equal to 0", "0"},
        {"fraction in an integer field", [](TDataEdit& f) { f.SetIntegerOnly(true); }, "2.5",
         "Entry must be an integer.", "2.5"},
        {"text in an integer field", [](TDataEdit& f) { f.SetIntegerOnly(true); }, "abc",
         "Entry must be a valid integer.", "abc"},
        {"text in a real field", [](TDataEdit&) {}, "abc",
         "Entry could not be evaluated:\ninvalid character(s) in expression", "abc"},
        {"expression", [](TDataEdit&) {}, "2*3", "", "6"},
        {"hexadecimal display", [](TDataEdit& f) { f.SetHex(true); }, "255", "", "$00FF"},
        {"limit itself is accepted", [](TDataEdit& f) { f.SetMaxVal(30); }, "30", "", "30"},
    };
    for (const ExitCase& c : cases) {
        SCOPED_TRACE(c.name);
        TwoFields form;
        c.setUp(*form.field);
        // Created before typing, so the message box opened by leaving the field is captured
        // instead of blocking the test.
        TModalAnswerer boxes;
        form.typeAndLeave(QString::fromLatin1(c.typed));
        EXPECT_EQ(form.field->text(), QString::fromLatin1(c.expectedText));
        // A non-empty expected message means exactly one box with exactly that text.
        if (*c.expectedMessage) {
            EXPECT_EQ(boxes.Texts(), QStringList{QString::fromLatin1(c.expectedMessage)});
            // A wrong entry stays the window's active control.
            EXPECT_EQ(form.window.focusWidget(), form.field);
        } else {
            EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join('|').toStdString();
            EXPECT_EQ(form.window.focusWidget(), form.other);
        }
    }
}

// The expected text comes from the evaluator itself, so the test checks that the widget shows the
// evaluator's message unchanged.
TEST(DataEditWidget, ValueWithoutFiniteResultIsRefusedWithTheEvaluatorsMessage)
{
    std::string expected;
    try {
        Evaluate("1/0");
    } catch (const EArithmeticError& error) {
        expected = error.what();
    }
    ASSERT_FALSE(expected.empty()) << "1/0 must fail in the evaluator";
    TwoFields form;
    TModalAnswerer boxes;
    form.typeAndLeave(QStringLiteral("1/0"));
    EXPECT_EQ(boxes.Texts(), QStringList{QString::fromStdString(expected)});
    EXPECT_EQ(form.window.focusWidget(), form.field);
    EXPECT_FALSE(form.field->IsValid());
}

// Exited fires once per check: once when Tab leaves the field and once more for each IsValid call.
// Switching to another window runs no check.
TEST(DataEditWidget, CheckRunsOncePerFocusLossAndOncePerIsValid)
{
    TwoFields form;
    int checks = 0;
    QObject::connect(form.field, &TDataEdit::Exited, [&checks] { ++checks; });
    TModalAnswerer boxes;

    form.typeAndLeave(QStringLiteral("4"));
    EXPECT_EQ(checks, 1);
    EXPECT_TRUE(form.field->IsValid());
    EXPECT_EQ(checks, 2);

    // Switching to another window is not leaving the field: the window that
    // owns it asks IsValid when it is deactivated.
    form.field->setFocus();
    test::Settle();
    // The count before the window switch, which must stay unchanged afterwards.
    const int before = checks;
    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
    test::Settle();
    EXPECT_EQ(checks, before);
    EXPECT_TRUE(boxes.Texts().isEmpty());
}

// Return and Enter evaluate the entry in place and select the result, and the key never reaches
// the dialog: it stays visible with result 0, neither accepted nor rejected.
TEST(DataEditWidget, EnterChecksSelectsAndAnOperatorExtendsTheValue)
{
    // Enter must not reach the dialog: its default button would close it.
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* field = new TDataEdit(&dialog);
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    layout->addWidget(field);
    layout->addWidget(ok);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    field->setFocus();
    field->selectAll();

    QTest::keyClicks(field, QStringLiteral("1+2"));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(field->text(), QStringLiteral("3"));
    EXPECT_EQ(field->selectedText(), QStringLiteral("3"));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), 0);

    // With the whole text selected, "*" extends the expression instead of
    // replacing it, so "*2" doubles the value; a digit replaces it.
    QTest::keyClicks(field, QStringLiteral("*2"));
    // The whole "3" was selected after Enter, so "*" appended to it instead of replacing it.
    EXPECT_EQ(field->text(), QStringLiteral("3*2"));
    QTest::keyClick(field, Qt::Key_Enter);
    EXPECT_EQ(field->text(), QStringLiteral("6"));
    // Enter selected the whole result again, so a digit replaces it.
    QTest::keyClicks(field, QStringLiteral("7"));
    EXPECT_EQ(field->text(), QStringLiteral("7"));
}

// "F/L²" maps to kN/m² under unit 2. The label also follows the field's enabled state and gets the
// field as its buddy.
TEST(DataEditWidget, LabelShowsCaptionAndUnitOfTheUnitSystem)
{
    QWidget window;
    QLabel label(&window);
    TDataEdit field(&window);
    field.SetCaption(QStringLiteral("Depth of water table"));
    field.SetEditLabel(&label);
    EXPECT_EQ(label.text(), QStringLiteral("Depth of water table"));
    field.SetUnitsString(QStringLiteral("L2"));
    EXPECT_EQ(label.text(), QStringLiteral("Depth of water table (ft)"));
    field.SetUnits(2);
    EXPECT_EQ(label.text(), QStringLiteral("Depth of water table (m)"));
    field.SetUnitsString(QStringLiteral("F/L\u00b2"));
    EXPECT_EQ(label.text(), QStringLiteral("Depth of water table (kN/m\u00b2)"));
    field.setEnabled(false);
    EXPECT_FALSE(label.isEnabled());
    field.setEnabled(true);
    EXPECT_TRUE(label.isEnabled());
    EXPECT_EQ(label.buddy(), &field);
}

// A number written while loading keeps 35 above MaxVal 30; the same write after loading is clamped
// to 30.
TEST(DataEditWidget, NumberWrittenWhileLoadingIsNotClamped)
{
    TDataEdit field;
    field.SetMaxVal(30);
    field.SetLoading(true);
    field.SetNumber(35);
    field.SetLoading(false);
    EXPECT_EQ(field.text(), QStringLiteral("35"));
    field.SetNumber(35);
    EXPECT_EQ(field.text(), QStringLiteral("30"));
}

} // namespace
} // namespace dravik
