// The words of the windows, checked against the project's word list
// (window_words.txt beside this file): every caption, label, button, menu
// item, hint and table header of the main window, its dialogs, the soil
// tables, a graph window with its dialogs, the results window, the report
// viewer, the Export Report and Check Data windows and the start page. A word that is
// not in the list is a misspelling or a new word to add to the list after a
// look. The unit labels use one notation per unit system: "^" exponents
// ("lbs/ft^3", "kN/m^2"), never superscripts or "pcf"-style abbreviations.
#include "main_form_fixture.h"

#include "components/column_types.h"
#include "components/grid_table.h"
#include "components/plot_dialogs.h"
#include "components/plot_form.h"
#include "shell/check_data_dialog.h"
#include "shell/main_form_results.h"
#include "shell/report_options_dialog.h"
#include "shell/soil_tables.h"
#include "units/unit_strings.h"

#include "tests/test_files.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTextDocument>

#include <map>
#include <set>

namespace dravik::test {
namespace {

// Every text a user reads, with where it was found.
class WindowTexts {
public:
    void Add(const QString& text, const QString& where)
    {
        if (!text.trimmed().isEmpty())
            texts_.push_back({text, where});
    }

    void AddWidget(QWidget* root, const QString& where)
    {
        QList<QWidget*> widgets = root->findChildren<QWidget*>();
        widgets.prepend(root);
        for (QWidget* w : widgets) {
            if (w->isWindow() || qobject_cast<QMdiSubWindow*>(w))
                Add(w->windowTitle(), where);
            Add(w->toolTip(), where);
            if (auto* label = qobject_cast<QLabel*>(w))
                Add(plain(label->text()), where);
            if (auto* button = qobject_cast<QAbstractButton*>(w))
                Add(button->text(), where);
            if (auto* group = qobject_cast<QGroupBox*>(w))
                Add(group->title(), where);
            if (auto* edit = qobject_cast<QLineEdit*>(w))
                Add(edit->placeholderText(), where);
            if (auto* combo = qobject_cast<QComboBox*>(w))
                for (int i = 0; i < combo->count(); ++i)
                    Add(combo->itemText(i), where);
            if (auto* menu = qobject_cast<QMenu*>(w))
                Add(menu->title(), where);
            if (auto* grid = qobject_cast<QTableWidget*>(w))
                for (int r = 0; r < grid->rowCount(); ++r)
                    for (int c = 0; c < grid->columnCount(); ++c)
                        if (QTableWidgetItem* item = grid->item(r, c))
                            Add(item->text(), where);
        }
        for (QAction* action : root->findChildren<QAction*>()) {
            Add(action->text(), where);
            Add(action->toolTip(), where);
        }
    }

    // The captions, comments and column headers of a table (with their units).
    void AddTable(const TGridTable& table, const QString& where)
    {
        Add(QString::fromStdString(table.Caption()), where);
        Add(QString::fromStdString(table.Comments()), where);
        for (std::int32_t c = 0; c < table.ColumnCount(); ++c) {
            const TColumn& column = table.GetColumn(c);
            for (std::int32_t h = 0; h < column.HeaderCount(); ++h)
                Add(QString::fromStdString(column.GetHeader(h)), where);
            if (const auto* list = dynamic_cast<const TEnumColumn*>(&column))
                for (const std::string& item : list->Items())
                    Add(QString::fromStdString(item), where);
        }
    }

    struct Text {
        QString text;
        QString where;
    };
    const std::vector<Text>& Texts() const { return texts_; }

private:
    static QString plain(const QString& text)
    {
        if (!Qt::mightBeRichText(text))
            return text;
        QTextDocument document;
        document.setHtml(text);
        return document.toPlainText();
    }

    std::vector<Text> texts_;
};

std::set<QString> projectWords()
{
    std::set<QString> words;
    const std::string list = readFile(DRAVIK_SOURCE_DIR "/tests/shell/window_words.txt");
    for (const std::string& line : splitLines(list)) {
        const QString word = QString::fromStdString(line).trimmed();
        if (!word.isEmpty() && !word.startsWith(QLatin1Char('#')))
            words.insert(word.toLower());
    }
    return words;
}

// The words of a text: letters, with an apostrophe inside a word ("Young's");
// the "&" of a menu key is not part of a word.
QStringList wordsOf(QString text)
{
    text.remove(QLatin1Char('&'));
    static const QRegularExpression word(QStringLiteral("[A-Za-z]+(?:'[A-Za-z]+)?"));
    QStringList words;
    for (auto it = word.globalMatch(text); it.hasNext();)
        words << it.next().captured();
    return words;
}

class WindowSpellingTest : public MainFormTest {
protected:
    // Opens every window of the program that holds fixed texts.
    WindowTexts everyWindowText(int units)
    {
        WindowTexts texts;
        TMainForm& form = *form_;
        form.SetUnits(units);
        Settle();
        texts.AddWidget(form.StartPage(), QStringLiteral("start page"));
        form.ShowTitleDialog();
        form.ShowShaftDialog();
        form.ShowWaterTableDialog();
        form.ShowShaftLengthDialog();
        form.ShowDesignLoadDialog();
        form.ShowSafetyFactorDialog();
        form.ShowOptionsDialog();
        form.ShowSoilTable();
        form.ShowGraph(static_cast<int>(ResultGraph::Total));
        form.ShowElevationView();
        form.Results().ShowResultsWindow();
        form.Results().ShowReportViewer();
        Settle();
        for (QMdiSubWindow* window : form.MdiArea()->subWindowList())
            texts.AddWidget(window, window->windowTitle());
        for (QMenu* menu : form.findChildren<QMenu*>())
            emit menu->aboutToShow();  // the menus fill their items as they open
        Settle();
        texts.AddWidget(&form, QStringLiteral("main window"));
        for (const TGridTable* table : form.Tables().AllTables())
            texts.AddTable(*table, QString::fromStdString(table->Caption()));

        // The graph window's dialogs.
        QImage image(10, 10, QImage::Format_RGB32);
        TdlgFormat format(&image);
        TfrmGraphCaption caption("", false);
        TfrmLineNames names({"Curve 1"});
        TfrmActiveLines active({"Curve 1"}, {true});
        // The modal windows of the main window.
        TReportOptionsDialog report(PageFormat::A4);
        TCheckDataDialog check({}, true);
        for (QWidget* dialog :
             std::initializer_list<QWidget*>{&format, &caption, &names, &active, &report, &check})
            texts.AddWidget(dialog, dialog->windowTitle());
        form.MdiArea()->closeAllSubWindows();
        Settle();
        return texts;
    }
};

TEST_F(WindowSpellingTest, EveryWordOfTheWindowsIsInTheProjectsWordList)
{
    const QString data = copyExample(QStringLiteral("layered_water_table.dkd"), QStringLiteral("project.dkd"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(DRAVIK_SOURCE_DIR "/tests/cli/fixtures/layered_en.dkp"),
                            path(QStringLiteral("project.dkp"))));
    makeForm({data});
    const std::set<QString> known = projectWords();
    ASSERT_GT(known.size(), 100u);

    std::map<QString, QString> unknown;  // word -> where first seen
    int checked = 0;
    for (int units : {kUnitsEnglish, kUnitsSI}) {
        const WindowTexts texts = everyWindowText(units);
        for (const WindowTexts::Text& text : texts.Texts()) {
            // The test's own folder (shown where the start page keeps the examples) is no caption.
            QString shown = text.text;
            shown.remove(QDir::toNativeSeparators(dir_));
            for (const QString& word : wordsOf(shown)) {
                ++checked;
                if (!known.contains(word.toLower()))
                    unknown.emplace(word, text.where + QStringLiteral(": \"") + text.text + QLatin1Char('"'));
            }
        }
    }
    EXPECT_GT(checked, 500) << "the windows were not read";
    for (const auto& [word, where] : unknown)
        ADD_FAILURE() << "\"" << word.toStdString() << "\" is not in tests/shell/window_words.txt (" << where.toStdString()
                      << ")";
}

TEST_F(WindowSpellingTest, UnitLabelsUseOneNotationPerUnitSystem)
{
    const QString data = copyExample(QStringLiteral("layered_water_table.dkd"), QStringLiteral("job.dkd"));
    makeForm({data});
    // Superscripts, and the abbreviations that stand for a unit written out elsewhere.
    static const QRegularExpression other(
        QStringLiteral("[\u00b2\u00b3]|\\b(pcf|psf|ksf|tsf|kcf|psi|ksi|kPa|MPa|lb/|lbs/ft3|kN/m3|kN/m2)\\b"));
    for (int units : {kUnitsEnglish, kUnitsSI}) {
        const WindowTexts texts = everyWindowText(units);
        for (const WindowTexts::Text& text : texts.Texts()) {
            EXPECT_FALSE(other.match(text.text).hasMatch())
                << text.where.toStdString() << ": \"" << text.text.toStdString() << "\"";
        }
    }
}

} // namespace
} // namespace dravik::test
