// `dravik report` run as a real program on analysed examples, without a
// display: the pages of the calculation package, its text as a PDF reader
// extracts it (pdftotext), the graphs as a page renders (pdftoppm), the
// paper sizes and the refusals.
//
// The two examples of the package tests:
//   examples/example.dkd   English units, ASD, proposed length 40 ft, stems 3 to 6 ft (7 diameters)
//   examples/clay_tip.dkd  SI units, LRFD, design load 2500 kN, stems 0.9 to 1.2 m (3 diameters)
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/cli/command_run.h"
#include "tests/test_files.h"

namespace {

namespace fs = std::filesystem;
using dravik::test::CommandResult;
using dravik::test::readFile;
using dravik::test::runDravik;
using dravik::test::splitLines;

const fs::path kExamples = DRAVIK_EXAMPLES_DIR;
const fs::path kFixtures = fs::path(DRAVIK_SOURCE_DIR) / "tests" / "cli" / "fixtures";

fs::path scratch() { return dravik::test::scratchFolder("report_command"); }

// Copies a data file into `dir` as STEM.dkd and analyses it.
void analysed(const fs::path& dir, const fs::path& dataFile, const std::string& stem)
{
    fs::copy_file(dataFile, dir / (stem + ".dkd"));
    const CommandResult r = runDravik("run " + stem + ".dkd", dir);
    ASSERT_EQ(0, r.exitCode) << r.err;
}

// Output of a tool of the PDF utilities run in `dir`.
std::string tool(const std::string& command, const fs::path& dir)
{
    const fs::path out = dir / "tool.txt";
    const std::string line = "cd '" + dir.string() + "' && " + command + " >'" + out.string() + "' 2>&1";
    EXPECT_EQ(0, std::system(line.c_str())) << command << "\n" << readFile(out);
    std::string text = readFile(out);
    fs::remove(out);
    return text;
}

int pageCount(const fs::path& dir, const std::string& pdf)
{
    for (const std::string& line : splitLines(tool("pdfinfo " + pdf, dir)))
        if (line.rfind("Pages:", 0) == 0)
            return std::stoi(line.substr(6));
    return -1;
}

std::string pageSize(const fs::path& dir, const std::string& pdf)
{
    for (const std::string& line : splitLines(tool("pdfinfo " + pdf, dir)))
        if (line.rfind("Page size:", 0) == 0)
            return line.substr(line.find_first_not_of(' ', 10));
    return {};
}

// The text of pages first … last (0: all), laid out as on the page.
std::string pdfText(const fs::path& dir, const std::string& pdf, int first = 0, int last = 0)
{
    const std::string pages = first > 0 ? " -f " + std::to_string(first) + " -l " + std::to_string(last) : "";
    return tool("pdftotext -layout" + pages + " " + pdf + " -", dir);
}

std::vector<std::string> tokensOf(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> tokens;
    for (std::string t; in >> t;)
        tokens.push_back(t);
    return tokens;
}

// Runs of blanks and line ends as one blank.
std::string collapsed(const std::string& text)
{
    std::string out;
    for (char c : text) {
        const bool blank = std::isspace(static_cast<unsigned char>(c)) != 0;
        if (blank && (out.empty() || out.back() == ' '))
            continue;
        out += blank ? ' ' : c;
    }
    return out;
}

bool isNumber(const std::string& token)
{
    return !token.empty() && token.find_first_not_of("0123456789.-") == std::string::npos;
}

// The capacity rows of a report: the lines of eight numbers below each table
// heading ("LENGTH  VOLUME ..." and its unit line), as their tokens.
std::vector<std::vector<std::string>> reportRows(const std::string& report)
{
    std::vector<std::vector<std::string>> rows;
    enum class Part { Outside, Heading, Rows } part = Part::Outside;
    for (const std::string& line : splitLines(report)) {
        const std::vector<std::string> tokens = tokensOf(line);
        if (tokens.size() >= 2 && tokens[0] == "LENGTH" && tokens[1] == "VOLUME") {
            part = Part::Heading;
            continue;
        }
        if (part == Part::Outside)
            continue;
        if (tokens.size() == 8 && std::all_of(tokens.begin(), tokens.end(), isNumber)) {
            rows.push_back(tokens);
            part = Part::Rows;
        } else if (part == Part::Rows && !tokens.empty()) {
            part = Part::Outside;  // the first line after the rows ends the table
        }
    }
    return rows;
}

// The index of the first row of `rows` that is not found, in order, among the
// lines of `text`; rows.size() when all are.
std::size_t firstRowMissing(const std::vector<std::vector<std::string>>& rows, const std::string& text)
{
    const std::vector<std::string> lines = splitLines(text);
    std::size_t line = 0;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        while (line < lines.size() && tokensOf(lines[line]) != rows[r])
            ++line;
        if (line == lines.size())
            return r;
        ++line;
    }
    return rows.size();
}

// A page rendered in grey (PGM) and the share of its dark pixels within a
// band of its height, measured as fractions of the page.
class GreyPage {
public:
    GreyPage(const fs::path& dir, const std::string& pdf, int page, int dpi)
    {
        tool("pdftoppm -gray -singlefile -r " + std::to_string(dpi) + " -f " + std::to_string(page) + " -l " +
                 std::to_string(page) + " " + pdf + " page",
             dir);
        const std::string bytes = readFile(dir / "page.pgm");
        std::istringstream in(bytes);
        std::string magic;
        int maxValue = 0;
        in >> magic >> width_ >> height_ >> maxValue;
        in.get();
        EXPECT_EQ("P5", magic);
        pixels_.assign(bytes.end() - static_cast<std::ptrdiff_t>(width_ * height_), bytes.end());
    }

    // Share of pixels darker than mid-grey in the band top … bottom (0 … 1 of
    // the page height) between left … right (0 … 1 of its width).
    double darkShare(double top, double bottom, double left = 0, double right = 1) const
    {
        const int y0 = static_cast<int>(top * height_), y1 = static_cast<int>(bottom * height_);
        const int x0 = static_cast<int>(left * width_), x1 = static_cast<int>(right * width_);
        int dark = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                dark += static_cast<unsigned char>(pixels_[static_cast<std::size_t>(y * width_ + x)]) < 128;
        const int all = (y1 - y0) * (x1 - x0);
        return all > 0 ? static_cast<double>(dark) / all : 0;
    }

private:
    int width_ = 0;
    int height_ = 0;
    std::string pixels_;
};

// ---- the packages of the two examples -------------------------------------------------

TEST(ReportCommand, PackagesOfAnEnglishAsdAndAnSiLrfdExample)
{
    struct Case {
        const char* stem;
        int pages;
        std::vector<std::string> inputs;  // texts of the inputs section, each on one line of the page
        std::vector<std::string> methods;  // texts of the methods section: method and source of each soil
        const char* why;
    };
    const Case cases[] = {
        // Page 1 the inputs; page 2 the method of the sand with its sources
        // and the warnings; two pages for each of the seven diameters (its
        // design shaft and capacity table, whose 34 rows run onto a second
        // page with the load-settlement table); one page of graphs; the
        // elevation.  2 + 7 x 2 + 1 + 1 = 18.
        {"example", 18,
         {"Minimum Shaft Diameter, B", "3 ft", "Maximum Shaft Diameter, B", "6 ft", "Proposed Shaft Length", "40 ft",
          "F.S. Applied to the Ultimate Side Friction", "2.5", "Depth of Water Table", "10 ft",
          "Friction Angle 32 deg", "Beta default (1.2)", "Beta default (0.454)"},
         {"sand (FHWA Spec.) 1 K method (Ko given)", "Peck, Hanson and Thornburn 1974"},
         "English units, ASD"},
        // Pages 1 and 2 the inputs (the four rows of the two clay layers run
        // onto page 2) with the methods and warnings; the rows of the report
        // go by every foot (0.3 m) to the design length: three pages for the
        // first diameter (86 rows), three for the second and two for the
        // third, which reaches the design load sooner; graphs; elevation.
        // 2 + 3 + 3 + 2 + 1 + 1 = 12.
        {"clay_tip", 12,
         {"Minimum Shaft Diameter, B", "0.9 m", "Design Load", "2500 kN", "Design Method", "LRFD",
          "Cohesion 50 kN/m^2", "Alpha Factor", "default (0.55)", "0.45", "0.4"},
         {"clay (FHWA Spec.) 1, 2 α method: f = α·cu", "q = Nc·cu", "O'Neill and Reese 1999"},
         "SI units, LRFD"},
    };
    const fs::path dir = scratch();
    for (const Case& c : cases) {
        analysed(dir, kExamples / (std::string(c.stem) + ".dkd"), c.stem);
        const std::string pdf = std::string(c.stem) + ".pdf";
        const CommandResult r = runDravik("report " + std::string(c.stem) + ".dkd --out " + pdf + " --page a4", dir);
        ASSERT_EQ(0, r.exitCode) << c.why << "\n" << r.err;
        EXPECT_EQ("Package:   " + (dir / pdf).string() + " (" + std::to_string(c.pages) + " pages)\n", r.out);
        EXPECT_EQ("", r.err);
        ASSERT_EQ(c.pages, pageCount(dir, pdf)) << c.why;

        const std::string text = pdfText(dir, pdf);
        const std::string flat = collapsed(text);
        // The title block of every page.
        const std::string title = splitLines(readFile(dir / (std::string(c.stem) + ".dkd"))).front();
        for (int page = 1; page <= c.pages; ++page) {
            const std::string pageText = collapsed(pdfText(dir, pdf, page, page));
            EXPECT_NE(std::string::npos, pageText.find(collapsed(title.substr(0, title.find('\r'))))) << page;
            EXPECT_NE(std::string::npos, pageText.find("Data file: " + std::string(c.stem) + ".dkd")) << page;
            EXPECT_NE(std::string::npos,
                      pageText.find("Page " + std::to_string(page) + " of " + std::to_string(c.pages)))
                << c.why << " page " << page;
        }
        // The date and time of the analysis, as the report's heading prints them.
        for (const std::string& line : splitLines(readFile(dir / (std::string(c.stem) + ".dko"))))
            if (const auto date = line.find("Date:  "); date != std::string::npos) {
                const std::string d = collapsed(line.substr(date + 7, line.find("Time:") - date - 7));
                EXPECT_NE(std::string::npos, flat.find("Analysis of " + d.substr(0, d.size() - 1))) << d;
            }
        for (const std::string& input : c.inputs)
            EXPECT_NE(std::string::npos, flat.find(input)) << c.why << ": " << input;
        // The method of each soil type, in the words of the user's manual.
        for (const std::string& method : c.methods)
            EXPECT_NE(std::string::npos, flat.find(method)) << c.why << ": " << method;

        // Every capacity row of the report, digit for digit and in order.
        const auto rows = reportRows(readFile(dir / (std::string(c.stem) + ".dko")));
        ASSERT_GT(rows.size(), 30u) << c.why;
        const std::size_t missing = firstRowMissing(rows, text);
        EXPECT_EQ(rows.size(), missing) << c.why << ": the row of length " << rows[std::min(missing, rows.size() - 1)][0];

        EXPECT_NE(std::string::npos, flat.find("The run notes hold no warnings.")) << c.why;
        // The sections in their places: graphs on the last page but one, the
        // elevation on the last.
        EXPECT_NE(std::string::npos, collapsed(pdfText(dir, pdf, 1, 1)).find("1 Inputs")) << c.why;
        EXPECT_NE(std::string::npos, collapsed(pdfText(dir, pdf, c.pages - 1, c.pages - 1)).find("4 Graphs"));
        EXPECT_NE(std::string::npos, collapsed(pdfText(dir, pdf, c.pages, c.pages)).find("5 Shaft elevation"));
    }
}

TEST(ReportCommand, EveryWarningOfTheRunNotes)
{
    // A rock socket whose socket diameter is left at 0: the settlement of
    // each of the three diameters notes that the stem diameter is used.
    const fs::path dir = scratch();
    analysed(dir, kFixtures / "rock_socket_no_diameter.dkd", "rock");
    std::vector<std::string> warnings;
    for (const std::string& line : splitLines(readFile(dir / "rock.dkr")))
        if (std::any_of(line.begin(), line.end(), [](char ch) { return std::isalpha(static_cast<unsigned char>(ch)); }))
            warnings.push_back(collapsed(line.substr(line.find_first_not_of(' '))));
    ASSERT_EQ(3u, warnings.size()) << readFile(dir / "rock.dkr");

    const CommandResult r = runDravik("report rock.dkd --out rock.pdf", dir);
    ASSERT_EQ(0, r.exitCode) << r.err;
    const std::string flat = collapsed(pdfText(dir, "rock.pdf"));
    for (const std::string& warning : warnings)
        EXPECT_NE(std::string::npos, flat.find(warning)) << warning;
    EXPECT_EQ(std::string::npos, flat.find("The run notes hold no warnings."));
}

TEST(ReportCommand, GraphsAreDrawnWhereTheyStand)
{
    const fs::path dir = scratch();
    analysed(dir, kExamples / "example.dkd", "example");
    ASSERT_EQ(0, runDravik("report example.dkd --out example.pdf --page a4", dir).exitCode);
    // Page 17 of 18: below the title block and the heading, the capacity graph
    // fills about 16 % to 48 % of the page height, the settlement graph 53 %
    // to 86 % (lines, ticks, curves and labels); the margins stay white.
    const GreyPage graphs(dir, "example.pdf", 17, 30);
    EXPECT_GT(graphs.darkShare(0.20, 0.45), 0.02);
    EXPECT_GT(graphs.darkShare(0.58, 0.83), 0.02);
    EXPECT_EQ(0, graphs.darkShare(0.92, 1.0));
    EXPECT_EQ(0, graphs.darkShare(0.0, 1.0, 0.0, 0.05));
    // The elevation page: the shaft, black, in the body.
    const GreyPage elevation(dir, "example.pdf", 18, 30);
    EXPECT_GT(elevation.darkShare(0.25, 0.75, 0.55, 0.75), 0.05);
}

// ---- options -----------------------------------------------------------------------

TEST(ReportCommand, PaperSizeAndTheGraphsAskedFor)
{
    const fs::path dir = scratch();
    analysed(dir, kExamples / "example.dkd", "example");
    struct Case {
        std::string arguments;
        std::string environment;
        std::string pageSize;
        int pages;
        const char* why;
    };
    const std::vector<Case> cases{
        {"--page letter", "", "612 x 792 pts (letter)", 18, "US Letter"},
        {"--page A4", "", "595 x 842 pts (A4)", 18, "A4, any letter case"},
        {"", "LC_ALL=en_US.UTF-8", "612 x 792 pts (letter)", 18, "default: the locale's US measures"},
        {"", "LC_ALL=de_DE.UTF-8", "595 x 842 pts (A4)", 18, "default: the locale's metric measures"},
        // Two graphs of each of the six other diameters on a page of its own.
        {"--page a4 --all-diameters", "", "595 x 842 pts (A4)", 24, "graphs of every diameter"},
        // The twelve graphs, two to a page.
        {"--page a4 --all-graphs", "", "595 x 842 pts (A4)", 24, "the twelve graphs"},
    };
    for (const Case& c : cases) {
        const CommandResult r = runDravik("report example.dkd --out out.pdf " + c.arguments, dir, c.environment);
        ASSERT_EQ(0, r.exitCode) << c.why << "\n" << r.err;
        EXPECT_EQ(c.pageSize, pageSize(dir, "out.pdf")) << c.why;
        EXPECT_EQ(c.pages, pageCount(dir, "out.pdf")) << c.why;
    }
}

// ---- refusals ----------------------------------------------------------------------

TEST(ReportCommand, RefusedWithItsReasonAndNothingWritten)
{
    const fs::path dir = scratch();
    analysed(dir, kExamples / "example.dkd", "job");
    fs::copy_file(kExamples / "example.dkd", dir / "fresh.dkd");
    fs::copy_file(kExamples / "example.dkd", dir / "changed.dkd");
    for (const char* ext : {".dko", ".dkp", ".dkr"})
        fs::copy_file(dir / (std::string("job") + ext), dir / (std::string("changed") + ext));
    // The data file saved again after its run.
    fs::last_write_time(dir / "changed.dkd", fs::last_write_time(dir / "changed.dko") + std::chrono::seconds(5));
    struct Case {
        std::string arguments;
        int exitCode;
        std::string firstLine;
    };
    const std::vector<Case> cases{
        {"report", 64, "dravik report: name the data file of the analysed project"},
        {"report job.dkd", 64, "dravik report: name the PDF file with --out"},
        {"report job.dkd --out x.png", 64, "dravik report: the package is written as a PDF file ending in .pdf: x.png"},
        {"report job.dkd --out x.pdf --page a5", 64, "dravik report: --page takes a4 or letter, not a5"},
        {"report job.dkd --out x.pdf --page", 64, "dravik report: the option --page needs a value"},
        {"report job.dkd --out x.pdf --colour", 64, "dravik report: unknown option --colour"},
        {"report job.dkp --out x.pdf", 64, "dravik report: the project is named by its data file (FILE.dkd): job.dkp"},
        {"report nothere.dkd --out x.pdf", 66, "dravik report: cannot find the data file nothere.dkd"},
        {"report fresh.dkd --out x.pdf", 66,
         "dravik report: There are no results yet: run the analysis first. (dravik run fresh.dkd)"},
        {"report changed.dkd --out x.pdf", 65,
         "dravik report: The data file changed.dkd was changed after its report was written: run the analysis "
         "again."},
        {"report job.dkd --out missing/x.pdf", 73,
         "dravik report: Cannot write the calculation package missing/x.pdf: No such file or directory."},
    };
    for (const Case& c : cases) {
        const CommandResult r = runDravik(c.arguments, dir);
        EXPECT_EQ(c.exitCode, r.exitCode) << c.arguments;
        EXPECT_EQ(c.firstLine, splitLines(r.err).empty() ? "" : splitLines(r.err).front()) << c.arguments;
        EXPECT_EQ("", r.out) << c.arguments;
        EXPECT_FALSE(fs::exists(dir / "x.pdf")) << c.arguments;
        EXPECT_FALSE(fs::exists(dir / "missing")) << c.arguments;
    }
    const CommandResult help = runDravik("report --help", dir);
    EXPECT_EQ(0, help.exitCode);
    EXPECT_EQ(0u, help.out.find("Usage: dravik report FILE.dkd --out FILE.pdf [options]\n"));
}

}  // namespace
