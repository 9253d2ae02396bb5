// The `dravik plot` command run as a real program, without a display: the
// image files it writes, the graphs it knows and its messages for bad input.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/cli/command_run.h"
#include "tests/test_files.h"

namespace {

using dravik::test::readFile;

namespace fs = std::filesystem;

// Runs `dravik plot` as a real program and checks what it leaves behind. Each test first calls
// scratch() for a fresh folder named after the test. Most tests then call projectIn() to put an
// example project and its plot-data fixture there. Each case runs the command and checks the exit
// code, the exact stdout and stderr, and the image's format and pixel size read from its header by
// imageFacts().
const fs::path kFixtures = fs::path(DRAVIK_SOURCE_DIR) / "tests" / "cli" / "fixtures";
const fs::path kExamples = DRAVIK_EXAMPLES_DIR;

// The folder is removed and made again so files left by an earlier run cannot make a test pass. It
// takes its name from the running test, so it must be called from inside a test body.
fs::path scratch()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const fs::path dir = fs::path(DRAVIK_TEST_TMP_DIR) / "plot_command" / info->name();
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

using Result = dravik::test::CommandResult;

Result run(const std::string& arguments, const fs::path& dir) { return dravik::test::runDravik(arguments, dir); }

// Reads four bytes from `at`, most significant first; the bytes 00 00 01 B0 give 432. The caller
// must make sure bytes at … at+3 exist.
std::uint32_t bigEndian32(const std::string& bytes, std::size_t at)
{
    std::uint32_t v = 0;
    for (std::size_t k = 0; k < 4; ++k)
        v = (v << 8) | static_cast<unsigned char>(bytes[at + k]);
    return v;
}

// The loop runs k = 3, 2, 1, 0, so the last byte ends up most significant; the bytes B0 01 00 00
// give 432.
std::uint32_t littleEndian32(const std::string& bytes, std::size_t at)
{
    std::uint32_t v = 0;
    for (std::size_t k = 4; k-- > 0;)
        v = (v << 8) | static_cast<unsigned char>(bytes[at + k]);
    return v;
}

// A file of no known format keeps an empty format; a PDF and an unknown file both keep width and
// height at 0.
struct ImageFacts {
    std::string format;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// Format and pixel size from the file's header: PNG (IHDR at byte 16, big
// endian), BMP (info header at byte 18, little endian) or PDF.
ImageFacts imageFacts(const fs::path& path)
{
    const std::string bytes = readFile(path);
    ImageFacts facts;
    // Checking the size against 24 makes sure the eight bytes of width and height at 16 … 23
    // exist; the BMP check against 26 does the same for 18 … 25.
    if (bytes.size() > 24 && bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0) {
        facts = {"png", bigEndian32(bytes, 16), bigEndian32(bytes, 20)};
    } else if (bytes.size() > 26 && bytes.compare(0, 2, "BM") == 0) {
        facts = {"bmp", littleEndian32(bytes, 18), littleEndian32(bytes, 22)};
    } else if (bytes.compare(0, 4, "%PDF") == 0) {
        facts.format = "pdf";
    }
    return facts;
}

// A project with its plot data: examples/si_clay_sand.dkd with the hand-made
// fixture clay_sand_si.dkp beside it.
fs::path projectIn(const fs::path& dir)
{
    // Both files get the same stem, pier, so the plot data sits beside the data file under the
    // name the command looks for.
    fs::copy_file(kExamples / "si_clay_sand.dkd", dir / "pier.dkd");
    fs::copy_file(kFixtures / "clay_sand_si.dkp", dir / "pier.dkp");
    return dir / "pier.dkd";
}

TEST(PlotCommand, HelpListsEveryGraph)
{
    const fs::path dir = scratch();
    const Result help = run("plot --help", dir);
    EXPECT_EQ(0, help.exitCode);
    // A find result of 0 means the usage line opens the help text.
    EXPECT_EQ(0u, help.out.find("Usage: dravik plot FILE --graph NAME --out IMAGE [options]\n"));
    // Each name must open an indented line and be followed by a blank, so "skin" is not found
    // inside the "fs-skin" line.
    for (const char* name : {"skin", "tip", "total", "fs-skin", "fs-tip", "fs-total", "combined", "combined-fs",
                             "settlement", "upper", "lower", "combined-settlement"})
        EXPECT_NE(std::string::npos, help.out.find("\n  " + std::string(name) + " ")) << name;
    const Result usage = run("help", dir);
    EXPECT_NE(std::string::npos, usage.out.find("  plot FILE --graph NAME --out IMAGE"));
}

TEST(PlotCommand, WritesImagesOfTheAskedSizeAndFormat)
{
    const fs::path dir = scratch();
    projectIn(dir);
    struct Case {
        std::string arguments;
        std::string file;
        ImageFacts facts;
    };
    // Sizes: nearest(PPI × inches); the default 6 × 4 in at 72 PPI.
    const std::vector<Case> cases{
        {"plot pier.dkd --graph combined --out a.png", "a.png", {"png", 432, 288}},
        {"plot pier.dkd --graph settlement --out b.bmp --ppi 144", "b.bmp", {"bmp", 864, 576}},
        {"plot pier.dkd --graph fs-tip --out c.PNG --width 3.5 --height 2.25 --ppi 150", "c.PNG",
         {"png", 525, 338}},
        {"plot pier.dkp --graph upper --out d.pdf", "d.pdf", {"pdf", 0, 0}},
    };
    // The c.PNG case traced: 3.5 in × 150 PPI = 525 and 2.25 in × 150 = 337.5, which rounds to
    // 338. The upper-case extension is accepted. The PDF is expected at 0 × 0 because imageFacts
    // reads no size from it.
    for (const Case& c : cases) {
        const Result r = run(c.arguments, dir);
        ASSERT_EQ(0, r.exitCode) << c.arguments << "\n" << r.err;
        EXPECT_EQ("Graph:     " + (dir / c.file).string() + "\n", r.out) << c.arguments;
        EXPECT_EQ("", r.err) << c.arguments;
        const ImageFacts facts = imageFacts(dir / c.file);
        EXPECT_EQ(c.facts.format, facts.format) << c.arguments;
        EXPECT_EQ(c.facts.width, facts.width) << c.arguments;
        EXPECT_EQ(c.facts.height, facts.height) << c.arguments;
    }
}

TEST(PlotCommand, PlotDataFileWithoutItsProject)
{
    const fs::path dir = scratch();
    fs::copy_file(kFixtures / "layered_en.dkp", dir / "alone.dkp");
    // The lone .dkp is plotted once with the default units and method and once with SI and LRFD
    // given on the command line.
    for (const char* options : {"", " --units si --method lrfd"}) {
        const Result r = run(std::string("plot alone.dkp --graph total --out alone.png") + options, dir);
        EXPECT_EQ(0, r.exitCode) << options << "\n" << r.err;
        EXPECT_EQ("png", imageFacts(dir / "alone.png").format) << options;
    }
}

TEST(PlotCommand, BadArgumentsAndFilesAreRefusedWithTheirReason)
{
    const fs::path dir = scratch();
    projectIn(dir);
    fs::create_directories(dir / "noplot");
    fs::copy_file(kExamples / "example.dkd", dir / "noplot" / "example.dkd");
    // The third line has "x" where a number stands, so the plot data cannot be read and the
    // command exits with 65.
    std::ofstream(dir / "damaged.dkp") << " 2 4 0\n 0 0 0 0 0 0 0\n 1 x 2 3 4 5 6\n";
    struct Case {
        std::string arguments;
        int exitCode;
        std::string firstLine;
    };
    // The exit codes follow the sysexits convention: 64 for a usage error, 65 for bad data, 66 for
    // a missing input and 73 for an output that cannot be created.
    const std::vector<Case> cases{
        {"plot", 64, "dravik plot: name the data file or the plot-data file to plot"},
        {"plot pier.dkd --out x.png", 64, "dravik plot: name the graph with --graph"},
        {"plot pier.dkd --graph skin", 64, "dravik plot: name the image file with --out"},
        {"plot pier.dkd --graph foo --out x.png", 64,
         "dravik plot: there is no graph named \"foo\" (see dravik plot --help)"},
        {"plot pier.dkd --graph skin --out x.gif", 64,
         "dravik plot: the image file must end in .png, .bmp, .svg or .pdf: x.gif"},
        {"plot pier.dkd --graph skin --out x.png --width 1.5", 64,
         "dravik plot: The width and the height must be at least 2 in."},
        {"plot pier.dkd --graph skin --out x.png --ppi 7.5", 64,
         "dravik plot: --ppi takes a whole number of pixels per inch, not 7.5"},
        {"plot pier.dkd --graph skin --out x.png --ppi 5", 64,
         "dravik plot: The resolution must be 10 to 2400 pixels per inch."},
        {"plot pier.dkd --graph skin --out x.png --ppi", 64, "dravik plot: the option --ppi needs a value"},
        {"plot pier.dkd --graph skin --out x.png --colour red", 64, "dravik plot: unknown option --colour"},
        {"plot nothere.dkd --graph skin --out x.png", 66, "dravik plot: cannot find the file nothere.dkd"},
        {"plot noplot/example.dkd --graph skin --out x.png", 66,
         "dravik plot: there is no plot-data file " + (dir / "noplot" / "example.dkp").string() +
             "; run the analysis first (dravik run)"},
        {"plot damaged.dkp --graph skin --out x.png", 65,
         "dravik plot: An error occured in running the main program."},
        {"plot pier.dkd --graph skin --out missing/x.png", 73,
         "dravik plot: Cannot write the image file missing/x.png: No such file or directory."},
    };
    for (const Case& c : cases) {
        const Result r = run(c.arguments, dir);
        EXPECT_EQ(c.exitCode, r.exitCode) << c.arguments;
        // Only the first line of stderr is compared. When there is no newline, find gives npos and
        // substr keeps the whole text.
        EXPECT_EQ(c.firstLine, r.err.substr(0, r.err.find('\n'))) << c.arguments;
        EXPECT_EQ("", r.out) << c.arguments;
    }
    // None of the refused cases may leave x.png behind, not even the ones that fail after their
    // arguments are read.
    EXPECT_FALSE(fs::exists(dir / "x.png"));
}

}  // namespace
