// The images that `dravik run` and `dravik plot` write are the pictures the
// program paints in its own windows' session: the command starts only what
// painting an image needs and draws its two graphs side by side, and none of
// that may change a pixel.
#include "cli/graph_fonts.h"
#include "components/plot_export_painter.h"
#include "shell/program_data.h"
#include "shell/result_import.h"
#include "shell/soil_tables.h"

#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/cli/run_files.h"
#include "tests/gui_test_support.h"

namespace dravik {
namespace {

namespace fs = std::filesystem;

using test::exampleText;
using test::ProgramResult;
using test::runProgram;
using test::writeFile;

const fs::path kProgram = fs::path(DRAVIK_BIN_DIR) / "dravik";

TEST(RunGraphImages, AreThePicturesPaintedInTheProgramsOwnSession)
{
    // A soil tip with bound curves in English units, and an SI project.
    for (const char* stem : {"sand_tip", "si_clay_sand"}) {
        SCOPED_TRACE(stem);
        const fs::path dir = test::scratchFolder("cli", std::string("-") + stem);
        writeFile(dir / (std::string(stem) + ".dkd"), exampleText(stem));
        const ProgramResult run = runProgram(kProgram, std::string("run ") + stem + ".dkd", dir);
        ASSERT_TRUE(run.exitCode == 0 || run.exitCode == 3) << run.err;
        const ProgramResult plot =
            runProgram(kProgram, std::string("plot ") + stem + ".dkd --graph combined --out plotted.png", dir);
        ASSERT_EQ(plot.exitCode, 0) << plot.err;

        TSoilTables tables;
        const TProjectLoad load = TProgramData::CreateFromFile(tables, (dir / (std::string(stem) + ".dkd")).string(), true);
        ASSERT_EQ("", load.ErrorMessage);
        TResultGraphs graphs;
        ASSERT_TRUE(graphs.Import((dir / (std::string(stem) + ".dkp")).string(), ImportProjectOf(*load.Project), false))
            << graphs.ErrorDetail();
        const struct {
            ResultGraph graph;
            std::string written;
        } images[] = {
            {ResultGraph::Combine, std::string(stem) + "_combined.png"},
            {ResultGraph::CombinedSettle, std::string(stem) + "_settlement.png"},
            {ResultGraph::Combine, "plotted.png"},
        };
        for (const auto& image : images) {
            TGraphPlot& graph = graphs.Graph(image.graph);
            graph.ShowLayers = graph.LayerCount() > 0;
            const QImage painted = RenderGraphImage(graph, GraphImageOptions{});
            const QImage written(QString::fromStdString((dir / image.written).string()));
            ASSERT_FALSE(written.isNull()) << image.written;
            EXPECT_EQ("", test::FirstPixelDifference(painted, written)) << image.written;
        }
    }
}

// The command draws graphs through a font configuration of its own (only the
// serif family of the graphs, the machine's rendering rules) unless a text
// needs another font. Each case draws one graph with the command and compares
// it with the graph painted here, through the machine's configuration: with
// the command's own configuration (a plain title, and the machine's
// configuration chosen through FONTCONFIG_FILE, which the command leaves
// alone), and with a title the serif family cannot draw, which must reach the
// machine's fonts (a snowman from DejaVu) instead of a box.
TEST(RunGraphImages, TheCommandsOwnFontSetUpDrawsTheMachinesPixels)
{
    if (cli::GraphSerifFolders().empty())
        GTEST_SKIP() << "no Liberation Serif (regular and bold) where the command looks for it: the command draws "
                        "through the machine's font configuration only";
    const fs::path machineConfiguration = "/etc/fonts/fonts.conf";
    if (!fs::exists(machineConfiguration))
        GTEST_SKIP() << "no machine font configuration at " << machineConfiguration;

    const std::string stem = "sand_tip";
    const fs::path dir = test::scratchFolder("cli");
    writeFile(dir / (stem + ".dkd"), exampleText(stem));
    const ProgramResult run = runProgram(kProgram, "run --no-graphs " + stem + ".dkd", dir);
    ASSERT_TRUE(run.exitCode == 0 || run.exitCode == 3) << run.err;
    TSoilTables tables;
    const TProjectLoad load = TProgramData::CreateFromFile(tables, (dir / (stem + ".dkd")).string(), true);
    ASSERT_EQ("", load.ErrorMessage);

    const struct {
        const char* what;
        std::string title;
        std::string environment;
    } cases[] = {
        {"own configuration", "Boring B-7, 12 ft (3.66 m) \xc2\xb0 \xc3\xa9", ""},
        {"machine configuration chosen by the user", "Boring B-7", "FONTCONFIG_FILE=" + machineConfiguration.string()},
        {"a title beyond the serif family", "Boring \xe2\x98\x83 7", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ProgramResult plot = runProgram(
            kProgram, "plot " + stem + ".dkd --graph combined --title '" + c.title + "' --out plotted.png", dir,
            c.environment);
        ASSERT_EQ(plot.exitCode, 0) << plot.err;

        TResultGraphs graphs;
        ASSERT_TRUE(graphs.Import((dir / (stem + ".dkp")).string(), ImportProjectOf(*load.Project), false))
            << graphs.ErrorDetail();
        TGraphPlot& graph = graphs.Graph(ResultGraph::Combine);
        graph.ShowLayers = graph.LayerCount() > 0;
        graph.Title = c.title;
        graph.TitleAtTop = true;
        const QImage painted = RenderGraphImage(graph, GraphImageOptions{});
        const QImage written(QString::fromStdString((dir / "plotted.png").string()));
        ASSERT_FALSE(written.isNull());
        EXPECT_EQ("", test::FirstPixelDifference(painted, written));
    }
}

// The machine's font folders and caches are taken from its configuration as
// written, attributes and all; commented-out elements and look-alike tags are
// not.
TEST(GraphFonts, MachinePlacesAreTheConfigurationsFolderAndCacheElements)
{
    const cli::MachineFontPlaces places = cli::MachineFontPlacesIn(
        "<fontconfig>\n"
        "  <dir>/usr/share/fonts</dir>\n"
        "  <!-- <dir>/old/fonts</dir> -->\n"
        "  <dir prefix=\"xdg\">fonts</dir>\n"
        "  <dirs>not one</dirs>\n"
        "  <cachedir>/var/cache/fontconfig</cachedir>\n"
        "  <cachedir prefix=\"xdg\">fontconfig</cachedir>\n"
        "  <dir>~/.fonts</dir>\n"
        "  <dir>/unclosed\n"
        "</fontconfig>\n");
    EXPECT_EQ("<dir>/usr/share/fonts</dir>\n<dir prefix=\"xdg\">fonts</dir>\n<dir>~/.fonts</dir>\n", places.folders);
    EXPECT_EQ("<cachedir>/var/cache/fontconfig</cachedir>\n<cachedir prefix=\"xdg\">fontconfig</cachedir>\n",
              places.caches);
}

// Cache folders that are not there are left out of the configurations the
// command builds (each would cost four system calls per font folder); those
// that are, and any element whose folder cannot be told for certain, stay as
// written.
TEST(GraphFonts, CacheFoldersThatAreNotThereAreLeftOut)
{
    const std::filesystem::path scratch = test::scratchFolder("cli");
    const std::string home = (scratch / "home").string();
    const std::string xdg = (scratch / "xdg").string();
    const std::string system = (scratch / "var-cache").string();
    for (const std::filesystem::path& folder : {scratch / "home/.cache/fontconfig", scratch / "home/.fc-old",
                                                 scratch / "xdg/fc", scratch / "var-cache"})
        std::filesystem::create_directories(folder);
    const std::string there = "<cachedir>" + system + "</cachedir>\n";
    const std::string missing = "<cachedir>" + system + "-gone</cachedir>\n";
    const std::string xdgFc = "<cachedir prefix=\"xdg\">fontconfig</cachedir>\n";
    const std::string xdgOther = "<cachedir prefix=\"xdg\">fc</cachedir>\n";
    const std::string homeOld = "<cachedir>~/.fc-old</cachedir>\n";
    const std::string homeGone = "<cachedir>~/.fontconfig</cachedir>\n";
    // Kept whatever is on disk: what fontconfig resolves otherwise, and an
    // element written over several lines.
    const std::string relative = "<cachedir>relative/fc</cachedir>\n";
    const std::string otherPrefix = "<cachedir prefix=\"default\">" + system + "-gone</cachedir>\n";
    const std::string entity = "<cachedir>" + system + "-gone/a&amp;b</cachedir>\n";
    const std::string multiLine = "<cachedir>\n  " + system + "-gone\n</cachedir>\n";
    const std::string all =
        there + missing + xdgFc + xdgOther + homeOld + homeGone + relative + otherPrefix + entity + multiLine;
    const struct {
        const char* name;
        const char* home;
        const char* xdgCacheHome;
        std::string kept;
    } cases[] = {
        {"HOME alone: the XDG cache is HOME/.cache", home.c_str(), nullptr,
         there + xdgFc + homeOld + relative + otherPrefix + entity + multiLine},
        {"XDG_CACHE_HOME set", home.c_str(), xdg.c_str(),
         there + xdgOther + homeOld + relative + otherPrefix + entity + multiLine},
        {"XDG_CACHE_HOME empty counts as unset", home.c_str(), "",
         there + xdgFc + homeOld + relative + otherPrefix + entity + multiLine},
        {"no HOME: the home folder's elements are kept", nullptr, nullptr,
         there + xdgFc + xdgOther + homeOld + homeGone + relative + otherPrefix + entity + multiLine},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.kept, cli::ExistingCacheElements(all, c.home, c.xdgCacheHome));
    }
    // The elements as the machine's configuration gives them.
    EXPECT_EQ(there, cli::ExistingCacheElements(cli::MachineFontPlacesIn("<fontconfig>\n<cachedir>" + system +
                                                                          "</cachedir>\n<cachedir>" + system +
                                                                          "-gone</cachedir>\n</fontconfig>\n")
                                                     .caches,
                                                 home.c_str(), nullptr));
}

// Which texts the command's own font configuration may draw: the characters
// the serif family holds for certain, nothing else.
TEST(GraphFonts, SerifRangeIsPrintableLatin1)
{
    const struct {
        const char* text;
        bool inRange;
    } cases[] = {
        {"", true},
        {"Depth (ft) ~ Load, kips", true},
        {"kN/m\xc2\xb3 at 20 \xc2\xb0" "C", true},       // "m³", "°"
        {"Caf\xc3\xa9 \xc3\xbf \xc2\xa0", true},         // "é", "ÿ", no-break space
        {"\xce\xa9 ohm", false},                            // Greek Omega
        {"\xe2\x88\x92" "5", false},                       // minus sign U+2212
        {"\xe5\x9c\xb0", false},                           // CJK
        {"\xf0\x9f\x98\x80", false},                      // emoji, four bytes
        {"tab\there", false},                               // control character
        {"\x7f", false},                                     // DEL
        {"\xc2\x85", false},                                // C1 control U+0085
        {"\xc3", false},                                     // cut short
        {"\xc3\x28", false},                                // not a continuation byte
        {"\xe9t\xe9", false},                               // Latin-1 bytes, not UTF-8
        {"\xc1\x81", false},                                // overlong "A"
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.inRange, cli::InGraphSerifRange(c.text)) << c.text;
}

// The own configuration names the serif folders and takes from the machine
// only its rule files of rendering (10 to 29, 90 to 99), in the order the
// machine reads them; the files that choose families stay out.
TEST(GraphFonts, ConfigurationTakesTheMachinesRenderingRules)
{
    const fs::path rules = test::scratchFolder("cli") / "conf.d";
    fs::create_directories(rules);
    for (const char* name : {"90-synthetic.conf", "11-lcdfilter-default.conf", "05-reset-dirs-sample.conf",
                             "30-metric-aliases.conf", "10-hinting-slight.conf", "20-unhint-small-vera.conf",
                             "70-no-bitmaps.conf", "README", "1-odd.conf", "10-hinting-slight.conf.bak"})
        writeFile(rules / name, "<fontconfig/>\n");
    const std::string caches = "<cachedir>/var/cache/fontconfig</cachedir>\n";
    const std::string xml = cli::GraphFontConfiguration({"/fonts/a&b"}, caches, rules);

    EXPECT_NE(std::string::npos, xml.find("<dir>/fonts/a&amp;b</dir>")) << xml;
    EXPECT_NE(std::string::npos, xml.find(caches)) << xml;
    std::vector<std::string> included;
    for (std::size_t at = xml.find("<include"); at != std::string::npos; at = xml.find("<include", at + 1)) {
        const std::size_t open = xml.find('>', at) + 1;
        included.push_back(fs::path(xml.substr(open, xml.find('<', open) - open)).filename().string());
    }
    EXPECT_EQ((std::vector<std::string>{"10-hinting-slight.conf", "11-lcdfilter-default.conf",
                                        "20-unhint-small-vera.conf", "90-synthetic.conf"}),
              included);
}

} // namespace
} // namespace dravik
