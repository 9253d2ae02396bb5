// F1 and the Help menu: each window opens its own page of the user's manual
// (as the build wrote it beside the programs), the technical manual opens the
// methods chapter, and the help window's contents and search lead to pages.
#include "main_form_fixture.h"

#include "components/table_form.h"
#include "shell/help_pages.h"
#include "shell/help_window.h"

#include <QLineEdit>
#include <QListWidget>
#include <QTextBrowser>
#include <QTreeWidget>

#include <functional>

namespace dravik::test {
namespace {

class ContextHelpTest : public MainFormTest {
protected:
    // Presses F1 where the keyboard focus is in the main window.
    QString pageAfterF1()
    {
        QWidget* target = QApplication::focusWidget();
        if (!target || target->window() != form_.get())
            target = form_.get();
        QTest::keyClick(target, Qt::Key_F1);
        Settle();
        THelpWindow* help = form_->HelpWindow();
        return help ? help->CurrentPage() : QString();
    }

    // Closes the help window, so that the next key goes to the main window.
    void closeHelp()
    {
        ASSERT_NE(form_->HelpWindow(), nullptr);
        form_->HelpWindow()->close();
        Settle();
        ASSERT_EQ(form_->HelpWindow(), nullptr);
        form_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    }
};

TEST_F(ContextHelpTest, F1OpensThePageOfTheActiveWindow)
{
    const QString data = copyExample(QStringLiteral("layered_water_table.dkd"), QStringLiteral("job.dkd"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(DRAVIK_SOURCE_DIR "/tests/cli/fixtures/layered_en.dkp"),
                            path(QStringLiteral("job.dkp"))));
    TMainForm& form = makeForm({data});
    ASSERT_FALSE(form.ManualDirectory().isEmpty()) << "the manual is built beside the programs";

    // No child window: the main window's page.
    EXPECT_EQ(pageAfterF1(), QLatin1String(help_page::kMainWindow));
    closeHelp();

    struct Case {
        const char* window;
        std::function<void()> open;
        const char* page;
    };
    const Case cases[] = {
        {"title", [&] { form.ShowTitleDialog(); }, help_page::kTitle},
        {"shaft", [&] { form.ShowShaftDialog(); }, help_page::kShaftProperties},
        {"water table", [&] { form.ShowWaterTableDialog(); }, help_page::kWaterTable},
        {"shaft length", [&] { form.ShowShaftLengthDialog(); }, help_page::kShaftLength},
        {"design load", [&] { form.ShowDesignLoadDialog(); }, help_page::kDesignLoad},
        {"safety factor", [&] { form.ShowSafetyFactorDialog(); }, help_page::kSafetyFactor},
        {"options", [&] { form.ShowOptionsDialog(); }, help_page::kOptions},
        {"soil table", [&] { form.ShowSoilTable(); }, help_page::kSoilLayers},
        {"graph", [&] { form.ShowGraph(static_cast<int>(ResultGraph::Total)); }, help_page::kGraphs},
        {"elevation", [&] { form.ShowElevationView(); }, help_page::kElevation},
    };
    for (const Case& c : cases) {
        c.open();
        Settle();
        ASSERT_NE(activeChild(), nullptr) << c.window;
        EXPECT_EQ(form.ContextHelpPage(), QLatin1String(c.page)) << c.window;
        EXPECT_EQ(pageAfterF1(), QLatin1String(c.page)) << c.window;
        // The page was found and shown, not an empty browser.
        ASSERT_NE(form.HelpWindow(), nullptr);
        EXPECT_FALSE(form.HelpWindow()->Browser()->toPlainText().trimmed().isEmpty()) << c.window;
        closeHelp();
        form.MdiArea()->closeActiveSubWindow();
        Settle();
    }
}

TEST_F(ContextHelpTest, HelpMenuItemsOpenTheirChapters)
{
    makeForm();
    struct Case {
        const char* action;
        const char* page;
    };
    for (const Case c : {Case{"actContents", help_page::kContents}, Case{"actManual", help_page::kGettingStarted},
                         Case{"actTechnical", help_page::kMethods}}) {
        action(c.action)->trigger();
        Settle();
        ASSERT_NE(form_->HelpWindow(), nullptr) << c.action;
        EXPECT_EQ(form_->HelpWindow()->CurrentPage(), QLatin1String(c.page)) << c.action;
    }
    // Wholly on the screen, whatever the screen's size.
    THelpWindow* help = form_->HelpWindow();
    EXPECT_TRUE(help->screen()->availableGeometry().contains(help->frameGeometry()));
    // The methods chapter names its published sources.
    EXPECT_TRUE(form_->HelpWindow()->Browser()->toPlainText().contains(QStringLiteral("O'Neill")));
}

TEST_F(ContextHelpTest, ContentsAndSearchLeadToPages)
{
    makeForm();
    action("actContents")->trigger();
    Settle();
    THelpWindow* help = form_->HelpWindow();
    ASSERT_NE(help, nullptr);
    ASSERT_GT(help->Contents()->topLevelItemCount(), 5);

    // A field a new user does not know: the search finds the page that explains it.
    help->Search(QStringLiteral("bottom portion"));
    Settle();
    ASSERT_GT(help->SearchResults()->count(), 0);
    emit help->SearchResults()->itemActivated(help->SearchResults()->item(0));
    Settle();
    EXPECT_TRUE(help->Browser()->toPlainText().contains(QStringLiteral("bottom"), Qt::CaseInsensitive))
        << help->CurrentPage().toStdString();

    // No page: said so, and nothing to open.
    help->Search(QStringLiteral("qwxzzy"));
    Settle();
    ASSERT_EQ(help->SearchResults()->count(), 1);
    EXPECT_EQ(help->SearchResults()->item(0)->flags(), Qt::NoItemFlags);
    EXPECT_TRUE(help->SearchResults()->item(0)->text().startsWith(QStringLiteral("No page holds")));
}

} // namespace
} // namespace dravik::test
