// The table editor window over the soil tables: layout, in-grid controls,
// entering values, rejected entries, the Enter walk and the row commands.
#include "components/column_types.h"
#include "components/table_form.h"
#include "shell/soil_tables.h"

#include "../gui_test_support.h"

#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>

namespace dravik {
namespace {

using test::Settle;
using test::TModalAnswerer;

const QString kNotEvaluated = QStringLiteral("Entry could not be evaluated:\ninvalid character(s) in expression");

// A main window with a child-window area in which the tables open their
// editors. The tables outlive the windows.
class TableFormTest : public ::testing::Test {
protected:
    TableFormTest()
    {
        area_ = new QMdiArea(&frame_);
        frame_.setCentralWidget(area_);
        frame_.resize(1400, 900);
        InstallTableEditorFactory(area_);
        frame_.show();
        frame_.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&frame_));
    }

    TTableForm* open(TGridTable& table)
    {
        table.Show();
        Settle();
        return dynamic_cast<TTableForm*>(table.Editor());
    }

    // Types into the editor of the current cell, replacing its text.
    static void typeInCell(TTableForm& form, const QString& text)
    {
        QLineEdit* editor = form.CellEditor();
        editor->setFocus();
        editor->selectAll();
        QTest::keyClicks(editor, text);
    }

    static QPoint cellCentre(TTableForm& form, int row, int column)
    {
        return form.Grid()->visualRect(form.Grid()->model()->index(row, column)).center();
    }

    static std::pair<int, int> current(TTableForm& form)
    {
        const QModelIndex index = form.Grid()->currentIndex();
        return {index.row(), index.column()};
    }

    TGridTable& D() { return tables_.D(); }

    // Answers every box, so that a test never waits for a user.
    TModalAnswerer boxes_;
    TSoilTables tables_;
    QMainWindow frame_;
    QMdiArea* area_ = nullptr;
};

TEST_F(TableFormTest, SoilTableOpensWithHeadersRowNumbersButtonsAndHelpText)
{
    TTableForm* form = open(D());
    ASSERT_NE(form, nullptr);
    // The editor gives the table its minimum of one layer.
    EXPECT_EQ(D().RowCount(), 1);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Soil Layer Data "));
    QTableWidget* grid = form->Grid();
    // ASD: the two LRFD columns are hidden.
    ASSERT_EQ(grid->columnCount(), 5);
    EXPECT_EQ(form->HeaderRows(), 2);
    EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), QStringLiteral("Depth at Bottom \nof each Layer (ft)  "));
    EXPECT_EQ(grid->horizontalHeaderItem(3)->text(), QStringLiteral("Max. Side \nFriction (lbs/ft^2)  "));
    EXPECT_EQ(grid->verticalHeaderItem(0)->text(), QStringLiteral("1"));
    EXPECT_EQ(form->TopLeftLabel()->text(), QStringLiteral("Layer"));
    EXPECT_TRUE(form->AddButton()->isVisible());
    EXPECT_TRUE(form->AddButton()->isEnabled());
    EXPECT_TRUE(form->InsertButton()->isEnabled());
    EXPECT_FALSE(form->DeleteButton()->isEnabled());  // one layer is the minimum
    EXPECT_TRUE(form->CommentsLabel()->isVisible());
    EXPECT_EQ(form->CommentsLabel()->text(),
              QStringLiteral("Max. Side Friction and Max. End Bearing:\n\u00b7 If entries are left as zero, the program "
                             "assumes no limits in side friction and end bearing computed by the program."));
    // The window is in the frame, and the grid below its buttons.
    EXPECT_NE(qobject_cast<QMdiSubWindow*>(form->parentWidget()), nullptr);
    EXPECT_LT(grid->geometry().bottom(), form->AddButton()->geometry().top());

    // LRFD shows the two factor columns in the open editor.
    tables_.ApplyDesignMethod(kDesignLrfd);
    EXPECT_EQ(grid->columnCount(), 7);
    EXPECT_EQ(grid->horizontalHeaderItem(5)->text(), QStringLiteral("LRFD Resistance Factor\n(Side Friction)"));
}

TEST_F(TableFormTest, TableWithFixedRowCountShowsNoRowButtons)
{
    TGridTable& sand = tables_.Template(kSoilSand);
    TTableForm* form = open(sand);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(sand.RowCount(), 2);
    EXPECT_FALSE(form->AddButton()->isVisible());
    EXPECT_FALSE(form->InsertButton()->isVisible());
    EXPECT_FALSE(form->DeleteButton()->isVisible());
    EXPECT_EQ(form->TopLeftLabel()->text(), QStringLiteral("Location, 1=Top, 2=Bottom"));
}

TEST_F(TableFormTest, AtMostTenRowsAreShownAndAddingARowShowsIt)
{
    D().SetRowCount(15);
    TTableForm* form = open(D());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->ShownRows(), 10);
    EXPECT_EQ(form->Grid()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    D().CloseEditor();
    Settle();

    D().SetRowCount(3);
    form = open(D());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->ShownRows(), 3);
    EXPECT_EQ(form->Grid()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    const int heightBefore = form->Grid()->height();
    QTest::mouseClick(form->AddButton(), Qt::LeftButton);
    Settle();
    EXPECT_EQ(D().RowCount(), 4);
    EXPECT_EQ(form->ShownRows(), 4);
    EXPECT_EQ(form->Grid()->rowCount(), 4);
    EXPECT_EQ(form->Grid()->verticalHeaderItem(3)->text(), QStringLiteral("4"));
    EXPECT_GT(form->Grid()->height(), heightBefore);
    EXPECT_TRUE(D().GetChanged());
    // The new layer has its own sand sub-table and a button for it.
    ASSERT_NE(D().GetData(layer_col::kLayerData, 3).GetAsTable(), nullptr);
}

TEST_F(TableFormTest, InGridControlsFollowTheRowsWhenTheGridScrolls)
{
    D().SetRowCount(15);
    D().GetData(layer_col::kSoilType, 12).SetAsInteger(kSoilClay);
    TTableForm* form = open(D());
    ASSERT_NE(form, nullptr);
    form->Grid()->verticalScrollBar()->setValue(5);
    Settle();
    ASSERT_EQ(form->FirstDataRowShown(), 5);
    // Rows 5 to 14 are shown: the eighth list and button stand for layer 13.
    QList<QComboBox*> combos;
    for (QComboBox* combo : form->Grid()->viewport()->findChildren<QComboBox*>())
        if (combo->isVisible())
            combos << combo;
    ASSERT_EQ(combos.size(), 10);
    std::sort(combos.begin(), combos.end(), [](QComboBox* a, QComboBox* b) { return a->y() < b->y(); });
    EXPECT_EQ(combos[7]->currentText(), QStringLiteral("clay (FHWA Spec.)"));
    EXPECT_EQ(combos[6]->currentText(), QStringLiteral("sand (FHWA Spec.)"));
    QList<QPushButton*> buttons;
    for (QPushButton* button : form->Grid()->viewport()->findChildren<QPushButton*>())
        if (button->isVisible())
            buttons << button;
    std::sort(buttons.begin(), buttons.end(), [](QPushButton* a, QPushButton* b) { return a->y() < b->y(); });
    ASSERT_EQ(buttons.size(), 10);
    EXPECT_EQ(buttons.front()->text(), QStringLiteral("6: Sand Layer Data"));
    EXPECT_EQ(buttons[7]->text(), QStringLiteral("13: Clay Layer Data"));
    // Each control sits on its own row's cell.
    EXPECT_EQ(combos[7]->geometry().top(), form->Grid()->visualRect(form->Grid()->model()->index(12, 0)).top());
}

TEST_F(TableFormTest, ChoosingClayReplacesTheSubTableAndItsButtonOpensIt)
{
    TTableForm* form = open(D());
    ASSERT_NE(form, nullptr);
    TGridTable* sandTable = D().GetData(layer_col::kLayerData, 0).GetAsTable();
    ASSERT_NE(sandTable, nullptr);
    EXPECT_EQ(sandTable->Caption(), "Sand Layer Data");

    QList<QComboBox*> combos = form->Grid()->viewport()->findChildren<QComboBox*>();
    ASSERT_EQ(combos.size(), 1);
    QComboBox* soilType = combos.front();
    EXPECT_TRUE(soilType->isVisible());
    EXPECT_EQ(soilType->currentText(), QStringLiteral("sand (FHWA Spec.)"));
    soilType->setFocus();
    QTest::keyClick(soilType, Qt::Key_Down);  // the next item: clay
    Settle();
    EXPECT_EQ(soilType->currentText(), QStringLiteral("clay (FHWA Spec.)"));
    EXPECT_EQ(D().GetData(layer_col::kSoilType, 0).GetAsInteger(), kSoilClay);
    TGridTable* clayTable = D().GetData(layer_col::kLayerData, 0).GetAsTable();
    ASSERT_NE(clayTable, nullptr);
    EXPECT_EQ(clayTable->Caption(), "Clay Layer Data");
    EXPECT_EQ(clayTable->RowCount(), 2);

    QList<QPushButton*> buttons = form->Grid()->viewport()->findChildren<QPushButton*>();
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons.front()->text(), QStringLiteral("1: Clay Layer Data"));
    QTest::mouseClick(buttons.front(), Qt::LeftButton);
    Settle();
    auto* subForm = dynamic_cast<TTableForm*>(clayTable->Editor());
    ASSERT_NE(subForm, nullptr);
    EXPECT_EQ(subForm->windowTitle(), QStringLiteral("Clay Layer Data  1"));
    EXPECT_EQ(subForm->Table(), clayTable);
    EXPECT_EQ(area_->subWindowList().size(), 2);
}

TEST_F(TableFormTest, ExpressionTypedInACellShowsItsValue)
{
    TTableForm* form = open(D());
    ASSERT_NE(form, nullptr);
    // The cursor starts in the first text cell: the depth of layer 1.
    ASSERT_EQ(current(*form), std::make_pair(0, 1));
    boxes_.Clear();
    typeInCell(*form, QStringLiteral("10*2"));
    QTest::mouseClick(form->Grid()->viewport(), Qt::LeftButton, {}, cellCentre(*form, 0, 3));
    Settle();
    EXPECT_TRUE(boxes_.Texts().isEmpty()) << boxes_.Texts().join('|').toStdString();
    EXPECT_EQ(D().GetData(layer_col::kBottomDepth, 0).GetAsFloat(), 20.0L);
    EXPECT_EQ(form->Grid()->item(0, 1)->text(), QStringLiteral("20"));
    EXPECT_EQ(current(*form), std::make_pair(0, 3));
    EXPECT_TRUE(D().GetChanged());
}

TEST_F(TableFormTest, WrongEntryKeepsTheCursorInItsCellWithTheMessage)
{
    TTableForm* form = open(D());
    ASSERT_NE(form, nullptr);
    boxes_.Clear();
    typeInCell(*form, QStringLiteral("abc"));
    // Leaving by the mouse and by Enter: both refused with the evaluator's message.
    QTest::mouseClick(form->Grid()->viewport(), Qt::LeftButton, {}, cellCentre(*form, 0, 3));
    Settle();
    QTest::keyClick(form->CellEditor(), Qt::Key_Return);
    Settle();
    EXPECT_EQ(boxes_.Texts(), (QStringList{kNotEvaluated, kNotEvaluated}));
    EXPECT_EQ(current(*form), std::make_pair(0, 1));
    EXPECT_EQ(form->CellEditor()->text(), QStringLiteral("abc"));
    EXPECT_EQ(D().GetData(layer_col::kBottomDepth, 0).GetAsFloat(), 0.0L);

    // Closing is refused as long as the entry is wrong.
    QMdiSubWindow* window = qobject_cast<QMdiSubWindow*>(form->parentWidget());
    ASSERT_NE(window, nullptr);
    window->close();
    Settle();
    EXPECT_TRUE(D().HasEditor());
    EXPECT_EQ(boxes_.Texts().size(), 3);

    // Corrected, the entry is stored and the window closes.
    typeInCell(*form, QStringLiteral("12.5"));
    window->close();
    Settle();
    EXPECT_FALSE(D().HasEditor());
    EXPECT_EQ(D().GetData(layer_col::kBottomDepth, 0).GetAsFloat(), 12.5L);
}

// Ctrl+V in a cell with a block copied from a spreadsheet.
void pasteInCell(TTableForm& form, const QString& text)
{
    QApplication::clipboard()->setText(text);
    QTest::keyClick(form.CellEditor(), Qt::Key_V, Qt::ControlModifier);
    Settle();
}

TEST_F(TableFormTest, PastedColumnOfDepthsFillsTheLayersAddingRows)
{
    TTableForm* form = open(D());
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(current(*form), std::make_pair(0, 1));  // the depth of layer 1
    boxes_.Clear();
    pasteInCell(*form, QStringLiteral("10\r\n20.5\r\n7*5\r\n"));
    EXPECT_TRUE(boxes_.Texts().isEmpty()) << boxes_.Texts().join('|').toStdString();
    ASSERT_EQ(D().RowCount(), 3);
    EXPECT_EQ(D().GetData(layer_col::kBottomDepth, 0).GetAsFloat(), 10.0L);
    EXPECT_EQ(D().GetData(layer_col::kBottomDepth, 1).GetAsFloat(), 20.5L);
    EXPECT_EQ(D().GetData(layer_col::kBottomDepth, 2).GetAsFloat(), 35.0L);  // evaluated as typed
    EXPECT_EQ(form->Grid()->item(2, 1)->text(), QStringLiteral("35"));
    EXPECT_EQ(form->ShownRows(), 3);
    EXPECT_TRUE(D().GetChanged());

    // One value without tab or line break is the cell editor's own paste
    // (over the selected text).
    form->CellEditor()->selectAll();
    pasteInCell(*form, QStringLiteral("42"));
    EXPECT_EQ(form->CellEditor()->text(), QStringLiteral("42"));
    EXPECT_EQ(D().GetData(layer_col::kBottomDepth, 0).GetAsFloat(), 10.0L);
}

TEST_F(TableFormTest, PasteStopsAtTheFirstRefusedCellKeepingTheCellsBefore)
{
    TTableForm* form = open(D());
    ASSERT_NE(form, nullptr);
    boxes_.Clear();
    // The second value is not a number: the first layer keeps 12, the
    // second layer is there (its row was added) with its default depth.
    pasteInCell(*form, QStringLiteral("12\nabc\n30\n"));
    ASSERT_EQ(boxes_.Texts().size(), 1);
    EXPECT_EQ(boxes_.Texts()[0], kNotEvaluated + QStringLiteral("\nThe paste stopped at row 2, \"Depth at Bottom of each "
                                                               "Layer (ft)\"; the cells before it were filled."));
    EXPECT_EQ(D().GetData(layer_col::kBottomDepth, 0).GetAsFloat(), 12.0L);
    ASSERT_EQ(D().RowCount(), 2);
    EXPECT_EQ(D().GetData(layer_col::kBottomDepth, 1).GetAsFloat(), 0.0L);
    // The cursor waits in the cell where the paste stopped.
    EXPECT_EQ(current(*form), std::make_pair(1, 1));

    // A block wider than the text columns runs into the layer-data buttons.
    boxes_.Clear();
    form->Grid()->setCurrentCell(0, 1);
    pasteInCell(*form, QStringLiteral("15\t3\r\n"));
    EXPECT_EQ(D().GetData(layer_col::kBottomDepth, 0).GetAsFloat(), 15.0L);
    ASSERT_EQ(boxes_.Texts().size(), 1);
    EXPECT_TRUE(boxes_.Texts()[0].startsWith(QStringLiteral("The column \"Layer Data\" is chosen from its list or button")))
        << boxes_.Texts()[0].toStdString();
}

TEST_F(TableFormTest, PasteIntoALayersSubTableFillsTopAndBottomAndNoMore)
{
    ASSERT_NE(open(D()), nullptr);  // the layer table gets its first layer
    TGridTable* sand = D().GetData(layer_col::kLayerData, 0).GetAsTable();
    ASSERT_NE(sand, nullptr);
    TTableForm* form = open(*sand);
    ASSERT_NE(form, nullptr);
    form->Grid()->setCurrentCell(0, 0);  // top of the layer, unit weight
    boxes_.Clear();
    pasteInCell(*form, QStringLiteral("120\t32\r\n125\t36\r\n"));
    EXPECT_TRUE(boxes_.Texts().isEmpty()) << boxes_.Texts().join('|').toStdString();
    EXPECT_EQ(sand->GetData(sand_col::kUnitWeight, 0).GetAsFloat(), 120.0L);
    EXPECT_EQ(sand->GetData(sand_col::kFrictionAngle, 0).GetAsFloat(), 32.0L);
    EXPECT_EQ(sand->GetData(sand_col::kUnitWeight, 1).GetAsFloat(), 125.0L);
    EXPECT_EQ(sand->GetData(sand_col::kFrictionAngle, 1).GetAsFloat(), 36.0L);

    // The top and the bottom are all a layer has: a third row is refused.
    form->Grid()->setCurrentCell(0, 0);
    pasteInCell(*form, QStringLiteral("110\n115\n118\n"));
    ASSERT_EQ(sand->RowCount(), 2);
    EXPECT_EQ(sand->GetData(sand_col::kUnitWeight, 1).GetAsFloat(), 115.0L);
    ASSERT_EQ(boxes_.Texts().size(), 1);
    EXPECT_EQ(boxes_.Texts()[0],
              QStringLiteral("The table holds at most 2 rows: the paste stopped there; the cells before it were filled."));
}

TEST_F(TableFormTest, BlowCountCellsTakeWholeNumbersWithinTheirRange)
{
    D().SetRowCount(1);
    TGridTable* sand = D().GetData(layer_col::kLayerData, 0).GetAsTable();
    ASSERT_NE(sand, nullptr);
    TTableForm* form = open(*sand);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Sand Layer Data  1"));
    struct Case {
        const char* typed;
        const char* message;  // empty: stored
        std::int32_t stored;
    };
    const Case cases[] = {
        {"7.5", "Entry must be an integer.", 0},
        {"101", "Entry must be between 0 and 100.", 0},
        {"2*3", "", 6},
        {"100", "", 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        form->Grid()->setCurrentCell(0, sand_col::kBlowCount);
        Settle();
        ASSERT_EQ(current(*form), std::make_pair(0, sand_col::kBlowCount));
        boxes_.Clear();
        typeInCell(*form, QString::fromLatin1(c.typed));
        QTest::keyClick(form->CellEditor(), Qt::Key_Return);
        Settle();
        if (*c.message) {
            EXPECT_EQ(boxes_.Texts(), QStringList{QString::fromLatin1(c.message)});
            EXPECT_EQ(current(*form), std::make_pair(0, sand_col::kBlowCount));
            // Put the cell right again for the next case.
            typeInCell(*form, QStringLiteral("0"));
            QTest::keyClick(form->CellEditor(), Qt::Key_Return);
            Settle();
        } else {
            EXPECT_TRUE(boxes_.Texts().isEmpty()) << boxes_.Texts().join('|').toStdString();
        }
        EXPECT_EQ(sand->GetData(sand_col::kBlowCount, 0).GetAsInteger(), c.stored);
    }
}

TEST_F(TableFormTest, EnterWalksDownTheColumnThenToTheNextColumn)
{
    TGridTable& sand = tables_.Template(kSoilSand);
    TTableForm* form = open(sand);
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(current(*form), std::make_pair(0, 0));
    const std::pair<int, int> walk[] = {{1, 0}, {0, 1}, {1, 1}, {0, 2}};
    for (const auto& step : walk) {
        QTest::keyClick(form->CellEditor(), Qt::Key_Return);
        Settle();
        EXPECT_EQ(current(*form), step);
    }
    // From the last row of the last column back to the first cell.
    form->Grid()->setCurrentCell(1, 4);
    Settle();
    QTest::keyClick(form->CellEditor(), Qt::Key_Return);
    Settle();
    EXPECT_EQ(current(*form), std::make_pair(0, 0));
}

TEST_F(TableFormTest, SoilTypeCellsAreEditedOnlyThroughTheirList)
{
    TTableForm* form = open(D());
    ASSERT_NE(form, nullptr);
    form->Grid()->setCurrentCell(0, 0);
    Settle();
    EXPECT_EQ(current(*form), std::make_pair(0, 1));
}

TEST_F(TableFormTest, InsertAndDeleteRowKeepTheOtherLayers)
{
    D().SetRowCount(3);
    for (int row = 0; row < 3; ++row)
        D().GetData(layer_col::kBottomDepth, row).SetAsFloat(10.0L * (row + 1));
    D().GetData(layer_col::kSoilType, 1).SetAsInteger(kSoilClay);
    TTableForm* form = open(D());
    ASSERT_NE(form, nullptr);
    form->Grid()->setCurrentCell(1, 1);
    Settle();
    QTest::mouseClick(form->InsertButton(), Qt::LeftButton);
    Settle();
    ASSERT_EQ(D().RowCount(), 4);
    EXPECT_EQ(form->Grid()->item(1, 1)->text(), QStringLiteral("0"));
    EXPECT_EQ(form->Grid()->item(2, 1)->text(), QStringLiteral("20"));
    EXPECT_EQ(D().GetData(layer_col::kSoilType, 2).GetAsInteger(), kSoilClay);
    // Sub-tables follow their layers: the clay layer is now layer 3.
    EXPECT_EQ(D().GetData(layer_col::kLayerData, 2).GetAsTable()->EditorTitle(), "Clay Layer Data  3");
    EXPECT_EQ(form->Grid()->verticalHeaderItem(3)->text(), QStringLiteral("4"));

    form->Grid()->setCurrentCell(1, 1);
    Settle();
    QTest::mouseClick(form->DeleteButton(), Qt::LeftButton);
    Settle();
    ASSERT_EQ(D().RowCount(), 3);
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(form->Grid()->item(row, 1)->text(), QString::number(10 * (row + 1)));
    EXPECT_EQ(D().GetData(layer_col::kLayerData, 1).GetAsTable()->EditorTitle(), "Clay Layer Data  2");
}

TEST_F(TableFormTest, ModalEditorRunsUntilItCloses)
{
    bool modal = false;
    bool subTablesModal = false;
    QTimer::singleShot(50, [&] {
        auto* form = dynamic_cast<TTableForm*>(D().Editor());
        if (form) {
            modal = form->IsModal() && form->isModal() && D().EditorIsModal();
            // A layer's parameters open modally from a modal editor.
            QList<QPushButton*> buttons = form->Grid()->viewport()->findChildren<QPushButton*>();
            if (!buttons.isEmpty()) {
                TGridTable* sand = D().GetData(layer_col::kLayerData, 0).GetAsTable();
                QTimer::singleShot(50, [&, sand] {
                    subTablesModal = sand->EditorIsModal();
                    sand->CloseEditor();
                });
                buttons.front()->click();
            }
        }
        D().CloseEditor();
    });
    D().ShowModal();  // returns when the editor has closed
    EXPECT_TRUE(modal);
    EXPECT_TRUE(subTablesModal);
    EXPECT_FALSE(D().HasEditor());
    EXPECT_TRUE(area_->subWindowList().isEmpty());
}

TEST_F(TableFormTest, DraggingAnEdgeSnapsTheWindowToWholeColumnsAndRows)
{
    D().SetRowCount(8);
    TTableForm* form = open(D());
    ASSERT_NE(form, nullptr);
    QMdiSubWindow* window = qobject_cast<QMdiSubWindow*>(form->parentWidget());
    ASSERT_NE(window, nullptr);
    QTableWidget* grid = form->Grid();
    ASSERT_EQ(form->ShownColumns(), 5);
    ASSERT_EQ(form->ShownRows(), 8);
    const QRect full = window->geometry();

    // The right edge dragged back by half the last column: four whole
    // columns and a horizontal scroll bar; the left edge stays.
    const int lastColumn = grid->columnWidth(4);
    window->resize(full.width() - lastColumn / 2, full.height());
    Settle();
    EXPECT_EQ(form->ShownColumns(), 4);
    EXPECT_EQ(grid->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(window->geometry().left(), full.left());
    int fourColumns = 0;
    for (int v = 0; v < 4; ++v)
        fourColumns += grid->columnWidth(v);
    EXPECT_EQ(grid->viewport()->width(), fourColumns);
    EXPECT_LE(window->width(), full.width() - lastColumn / 2);

    // The bottom edge dragged up by two and a half rows: whole rows remain
    // (one row fewer than would fit at the proposed height).
    const QRect wide = window->geometry();
    const int rowHeight = grid->verticalHeader()->defaultSectionSize();
    window->resize(wide.width(), wide.height() - rowHeight * 5 / 2);
    Settle();
    EXPECT_EQ(form->ShownRows(), 5);
    EXPECT_EQ(grid->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(grid->viewport()->height(), 5 * rowHeight);
    EXPECT_EQ(window->geometry().top(), wide.top());

    // The left edge dragged: the right side stays where it was.
    const QRect narrow = window->geometry();
    window->setGeometry(narrow.adjusted(grid->columnWidth(1), 0, 0, 0));
    Settle();

    EXPECT_EQ(window->geometry().right(), narrow.right());
    EXPECT_LT(form->ShownColumns(), 4);
}

TEST_F(TableFormTest, ClosingTheDataReleasesTheEditor)
{
    TTableForm* form = open(D());
    ASSERT_NE(form, nullptr);
    QPointer<TTableForm> watched(form);
    D().CloseEditor();
    Settle();
    EXPECT_FALSE(D().HasEditor());
    EXPECT_TRUE(watched.isNull());
    EXPECT_TRUE(area_->subWindowList().isEmpty());
}

} // namespace
} // namespace dravik
