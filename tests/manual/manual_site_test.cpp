// The user's manual as built with the program: every link and anchor
// resolves, every page a window opens is there, every input of the range
// table is on a page with its limits, the methods name their sources; and
// the checks of the builder catch what they are there to catch.
#include "manual/manual_site.h"

#include "shell/help_pages.h"
#include "shell/installed_files.h"
#include "shell/manual_index.h"
#include "shell/range_table.h"
#include "shell/soil_methods.h"
#include "units/unit_strings.h"

#include "tests/test_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace dravik::manual {
namespace {

namespace fs = std::filesystem;

// The directory the build writes the manual into; every BuiltManual test below reads its pages
// from it.
const fs::path kBuiltManual = fs::path(DRAVIK_BIN_DIR) / "manual";

// Reads each .html file directly in that directory, without descending into subdirectories, keyed
// by file name; other files, such as the contents file, are not among the pages.
std::map<std::string, std::string> builtPages()
{
    std::map<std::string, std::string> pages;
    for (const fs::directory_entry& entry : fs::directory_iterator(kBuiltManual))
        if (entry.path().extension() == ".html")
            pages[entry.path().filename().string()] = test::readFile(entry.path());
    return pages;
}

TEST(BuiltManual, EveryLinkAndAnchorResolves)
{
    const auto pages = builtPages();
    // More than twenty pages shows the manual was built here; with no pages BrokenLinks would have
    // nothing to report and the check below would pass.
    ASSERT_GT(pages.size(), 20u) << "the manual is built into " << kBuiltManual;
    EXPECT_EQ(BrokenLinks(pages), std::vector<std::string>{});
    // The contents file names pages and anchors that exist too.
    for (const TManualEntry& entry : ParseManualContents(test::readFile(kBuiltManual / kManualContentsFile))) {
        // A target is a page name, optionally followed by '#' and an anchor; with no '#', find
        // gives npos and substr keeps the whole target.
        const std::string page = entry.Target.substr(0, entry.Target.find('#'));
        // ASSERT rather than EXPECT, so pages.at below never runs for a page that is not there.
        ASSERT_TRUE(pages.count(page)) << entry.Target;
        if (entry.Target.find('#') != std::string::npos) {
            const std::vector<std::string> anchors = AnchorsOf(pages.at(page));
            const std::string anchor = entry.Target.substr(entry.Target.find('#') + 1);
            EXPECT_NE(std::find(anchors.begin(), anchors.end(), anchor), anchors.end()) << entry.Target;
        }
    }
}

TEST(BuiltManual, EveryPageAWindowOpensIsThere)
{
    for (const char* page : help_page::WindowPages())
        EXPECT_TRUE(fs::is_regular_file(kBuiltManual / page)) << page;
    // ManualDirectory of the binary directory must name the same place as kBuiltManual, so the
    // program opens the pages these tests checked.
    EXPECT_EQ(ManualDirectory(DRAVIK_BIN_DIR), kBuiltManual.lexically_normal().string());
}

TEST(BuiltManual, EveryInputIsDocumentedWithItsNameUnitsAndLimits)
{
    std::string all;
    for (const auto& [file, html] : builtPages())
        all += PlainTextOfHtml(html) + "\n";
    for (const TInputField& field : InputFields()) {
        std::string name;
        // Each '&' of the field's name is dropped before the name is searched for in the pages.
        for (char c : field.Name)
            if (c != '&')
                name += c;
        EXPECT_NE(all.find(name), std::string::npos) << field.Name;
        // Only inputs with range rules have limits to find; the limits must appear exactly as
        // RangeText writes them in English units at error severity.
        if (!field.Rules.empty()) {
            EXPECT_NE(all.find(field.RangeText(kUnitsEnglish, TSeverity::Error)), std::string::npos)
                << field.Name << ": " << field.RangeText(kUnitsEnglish, TSeverity::Error);
        }
    }
}

TEST(BuiltManual, MethodsChapterHasEverySoilTypeWithItsSources)
{
    const std::string methods = test::readFile(kBuiltManual / help_page::kMethods);
    const std::vector<std::string> anchors = AnchorsOf(methods);
    // Each soil method needs its own anchor on the methods page, and each source key it names must
    // resolve to a source whose anchor is on that page too.
    for (const TSoilMethod& method : SoilMethods()) {
        EXPECT_NE(std::find(anchors.begin(), anchors.end(), method.Anchor), anchors.end()) << method.Name;
        for (const std::string& key : method.Sources) {
            const TMethodSource* source = MethodSourceOf(key);
            ASSERT_NE(source, nullptr) << key;
            EXPECT_NE(std::find(anchors.begin(), anchors.end(), source->Anchor), anchors.end()) << key;
        }
    }
}

TEST(ManualBuilder, ReportsBrokenLinksMissingPagesAndUndocumentedInputs)
{
    // A one-page manual with a link to a missing page, a link to a missing anchor of its own page,
    // and a directive that documents the minimum diameter alone.
    const TBuiltManual built = BuildManual({
        {"index", "# Contents\n\n[gone](nowhere.html) and [no anchor](index.html#missing)\n\n{{inputs MinDiameter}}"},
    });
    auto has = [&built](const std::string& text) {
        return std::any_of(built.Problems.begin(), built.Problems.end(),
                           [&text](const std::string& p) { return p.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(has("broken link: index.html: nowhere.html"));
    EXPECT_TRUE(has("broken link: index.html: index.html#missing"));
    // The methods page, which a window opens, is not among the pages and is reported.
    EXPECT_TRUE(has(std::string("a window opens ") + help_page::kMethods));
    // The maximum diameter appears on no page and is reported; the minimum, documented by the
    // directive, must not be.
    EXPECT_TRUE(has("\"Maximum Shaft Diameter, B\" is on no page"));
    EXPECT_FALSE(has("\"Minimum Shaft Diameter"));
}

TEST(ManualBuilder, UnknownDirectivesAndInputsAreProblemsOfTheirPage)
{
    const TBuiltManual built = BuildManual({{"index", "# Contents\n\n{{inputs NoSuchValue}}\n"},
                                            {"other", "# Other\n\n{{no-such-directive}}\n"}});
    // Each problem names the Markdown source of its page: the page key with .md added.
    EXPECT_NE(std::find(built.Problems.begin(), built.Problems.end(), "index.md: no project value named NoSuchValue"),
              built.Problems.end());
    EXPECT_NE(std::find(built.Problems.begin(), built.Problems.end(),
                        "other.md: unknown directive {{no-such-directive}}"),
              built.Problems.end());
}

} // namespace
} // namespace dravik::manual
