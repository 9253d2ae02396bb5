// `dravik plot FILE --graph NAME --out IMAGE [...]`: one result graph saved
// as an image or a PDF page, without windows; and the two combined graphs
// that `dravik run` draws beside the report.
#include "cli/commands.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <iostream>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>

#include "cli/graph_fonts.h"
#include "cli/painting_session.h"
#include "components/plot_layout.h"
#include "components/plot_export_painter.h"
#include "shell/program_data.h"
#include "shell/result_import.h"
#include "shell/soil_tables.h"
#include "units/number_format.h"
#include "units/unit_strings.h"

namespace dravik::cli {

namespace {

namespace fs = std::filesystem;

struct GraphName {
    std::string_view shortName;
    ResultGraph graph;
    std::string_view description;
};

constexpr std::array<GraphName, kResultGraphCount> kGraphNames{{
    {"skin", ResultGraph::Skin, "ultimate skin friction vs depth, per diameter"},
    {"tip", ResultGraph::Tip, "ultimate tip resistance vs depth, per diameter"},
    {"total", ResultGraph::Total, "ultimate total capacity vs depth, per diameter"},
    {"fs-skin", ResultGraph::FsSkin, "ASD/LRFD skin friction vs depth, per diameter"},
    {"fs-tip", ResultGraph::FsTip, "ASD/LRFD tip resistance (uplift: self-weight) vs depth"},
    {"fs-total", ResultGraph::FsTotal, "ASD/LRFD total capacity vs depth, per diameter"},
    {"combined", ResultGraph::Combine, "ultimate skin, tip and total of the first diameter"},
    {"combined-fs", ResultGraph::CombineD, "ASD/LRFD skin, tip and total of the first diameter"},
    {"settlement", ResultGraph::Axial, "axial load vs settlement (averaged), per diameter"},
    {"upper", ResultGraph::Upper, "axial load vs settlement (upper bound), per diameter"},
    {"lower", ResultGraph::Lower, "axial load vs settlement (lower bound), per diameter"},
    {"combined-settlement", ResultGraph::CombinedSettle, "averaged, upper and lower bound of the first diameter"},
}};

std::optional<ResultGraph> graphNamed(std::string_view name)
{
    for (const GraphName& g : kGraphNames)
        if (g.shortName == name)
            return g.graph;
    return std::nullopt;
}

std::string lowerCase(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool isDataFile(const fs::path& path)
{
    return lowerCase(path.extension().string()) == ".dkd";
}

// Whether every text the graphs may draw (captions and their units, title,
// curve, layer and legend names) is within the serif family the command's own
// font configuration holds; otherwise the machine's configuration draws them,
// with whatever fonts it finds for the other characters.
bool textsInGraphSerif(std::initializer_list<const TGraphPlot*> plots)
{
    const auto inSerif = [](const std::string& text) { return InGraphSerifRange(text); };
    const auto namesInSerif = [](const TLineList& lines) {
        return std::all_of(lines.begin(), lines.end(), [](const auto& line) { return InGraphSerifRange(line->Name); });
    };
    for (const TGraphPlot* plot : plots) {
        const TGraphPlot& p = *plot;
        const std::array<std::string, 17> texts{
            p.CurveName, p.Caption, p.Title, p.XCaption, p.XUnits, p.YCaption, p.YUnits, p.XCaption2, p.XUnits2,
            p.YCaption2, p.YUnits2, p.XCaption3, p.XUnits3, p.YCaption3, p.YUnits3,
            plot::axisCaptionText(p.XCaption, p.XUnits, p.Units()), plot::axisCaptionText(p.YCaption, p.YUnits, p.Units())};
        const std::vector<TLegendEntry> legend = p.LegendEntries();
        if (!std::all_of(texts.begin(), texts.end(), inSerif) ||
            !std::all_of(p.NameList.begin(), p.NameList.end(), inSerif) ||
            !std::all_of(legend.begin(), legend.end(), [](const TLegendEntry& e) { return InGraphSerifRange(e.text); }) ||
            !namesInSerif(p.Curves()) || !namesInSerif(p.Curves2()) || !namesInSerif(p.Curves3()) ||
            !namesInSerif(p.Layers()))
            return false;
    }
    return true;
}

// The project that goes with a plot-data file: read from the data file when
// there is one.
struct ProjectSource {
    std::unique_ptr<TSoilTables> tables;
    std::unique_ptr<TProgramData> project;
};

// The graphs of a plot-data file. Without a data file the settings come from
// the options, and the curves of the diameters keep their numbers ("Curve #1")
// because the diameters cannot be known.
struct ImportedGraphs {
    TResultGraphs graphs;
    bool hasProject = false;
};

struct PlotOptions {
    std::string input;
    std::string graph;
    std::string output;
    GraphImageOptions image;
    std::string title;
    bool layers = true;
    int units = kUnitsEnglish;
    int designMethod = kDesignAsd;
};

bool parseNumber(const std::string& text, double& value)
{
    const std::optional<long double> parsed = TryParseReal(text);
    if (!parsed || !std::isfinite(static_cast<double>(*parsed)))
        return false;
    value = static_cast<double>(*parsed);
    return true;
}

// Parses the arguments; an empty string when they are usable, else the message.
std::string parseOptions(const std::vector<std::string>& args, PlotOptions& o)
{
    const DecimalSeparatorGuard pointSeparator('.');
    for (std::size_t k = 0; k < args.size(); ++k) {
        const std::string& arg = args[k];
        const auto value = [&]() -> const std::string* {
            return k + 1 < args.size() ? &args[++k] : nullptr;
        };
        if (arg == "--graph" || arg == "--out" || arg == "--width" || arg == "--height" || arg == "--ppi" ||
            arg == "--title" || arg == "--units" || arg == "--method") {
            const std::string* v = value();
            if (v == nullptr)
                return "the option " + arg + " needs a value";
            if (arg == "--graph") {
                o.graph = *v;
            } else if (arg == "--out") {
                o.output = *v;
            } else if (arg == "--title") {
                o.title = *v;
            } else if (arg == "--units") {
                if (*v == "en")
                    o.units = kUnitsEnglish;
                else if (*v == "si")
                    o.units = kUnitsSI;
                else
                    return "--units takes en or si, not " + *v;
            } else if (arg == "--method") {
                if (*v == "asd")
                    o.designMethod = kDesignAsd;
                else if (*v == "lrfd")
                    o.designMethod = kDesignLrfd;
                else
                    return "--method takes asd or lrfd, not " + *v;
            } else if (arg == "--ppi") {
                double ppi = 0.0;
                if (!parseNumber(*v, ppi) || ppi != std::floor(ppi) || ppi < 1.0 || ppi > 1.0e6)
                    return "--ppi takes a whole number of pixels per inch, not " + *v;
                o.image.ppi = static_cast<int>(ppi);
            } else {
                double inches = 0.0;
                if (!parseNumber(*v, inches))
                    return arg + " takes a number of inches, not " + *v;
                (arg == "--width" ? o.image.widthIn : o.image.heightIn) = inches;
            }
        } else if (arg == "--no-layers") {
            o.layers = false;
        } else if (!arg.empty() && arg[0] == '-') {
            return "unknown option " + arg;
        } else if (o.input.empty()) {
            o.input = arg;
        } else {
            return "only one file can be plotted at a time";
        }
    }
    if (o.input.empty())
        return "name the data file or the plot-data file to plot";
    if (o.graph.empty())
        return "name the graph with --graph";
    if (!graphNamed(o.graph))
        return "there is no graph named \"" + o.graph + "\" (see dravik plot --help)";
    if (o.output.empty())
        return "name the image file with --out";
    const std::string extension = lowerCase(fs::path(o.output).extension().string());
    if (extension != ".png" && extension != ".bmp" && extension != ".svg" && extension != ".pdf")
        return "the image file must end in .png, .bmp, .svg or .pdf: " + o.output;
    if (std::string why = GraphImageOptionsError(o.image); !why.empty())
        return why;
    return {};
}

// Reads the project of `dataFile`; a message when it cannot be read whole.
std::string readProject(const fs::path& dataFile, ProjectSource& source)
{
    source.tables = std::make_unique<TSoilTables>();
    TProjectLoad load = TProgramData::CreateFromFile(*source.tables, dataFile.string(), true);
    source.project = std::move(load.Project);
    return load.ErrorMessage;
}

void printGraphList(std::ostream& out)
{
    for (const GraphName& g : kGraphNames) {
        out << "  " << g.shortName;
        for (std::size_t k = g.shortName.size(); k < 22; ++k)
            out << ' ';
        out << g.description << '\n';
    }
}

}  // namespace

void printPlotHelp(std::ostream& out)
{
    out << "Usage: dravik plot FILE --graph NAME --out IMAGE [options]\n\n"
           "Draws one result graph of an analysis into an image file, as the graph\n"
           "windows of the desktop program save it, without a display.\n\n"
           "FILE is a data file (FILE.dkd: its plot-data file FILE.dkp beside it is\n"
           "drawn with the project's design method, units, diameters and soil\n"
           "layers) or a plot-data file (a data file of the same name beside it is\n"
           "used when there is one). IMAGE ends in .png, .bmp, .svg or .pdf.\n\n"
           "Graphs (NAME):\n";
    printGraphList(out);
    out << "\nOptions:\n"
           "  --width IN      width in inches (default 6, at least 2)\n"
           "  --height IN     height in inches (default 4, at least 2)\n"
           "  --ppi N         pixels per inch (default 72: 432 x 288 pixels);\n"
           "                  lines and texts scale with it\n"
           "  --title TEXT    a title above the graph\n"
           "  --no-layers     leave out the soil-layer column of the depth graphs\n"
           "  --units en|si   units of a plot-data file without its data file\n"
           "  --method asd|lrfd  design method of a plot-data file without its data file\n\n"
           "Exit status: 0 written; 64 wrong arguments; 65 the plot-data file is\n"
           "damaged; 66 a file does not exist; 73 the image cannot be written.\n";
}

int plotCommand(const std::string& /*programPath*/, const std::vector<std::string>& args)
{
    PlotOptions options;
    if (std::string why = parseOptions(args, options); !why.empty()) {
        std::cerr << "dravik plot: " << why << "\n\n";
        printPlotHelp(std::cerr);
        return kExitUsage;
    }

    std::error_code ec;
    const fs::path input = fs::absolute(options.input, ec);
    if (ec || !fs::is_regular_file(input, ec)) {
        std::cerr << "dravik plot: cannot find the file " << options.input << '\n';
        return kExitNoInput;
    }
    fs::path dataFile = input;
    fs::path plotFile = input;
    if (isDataFile(input))
        plotFile.replace_extension(".dkp");
    else
        dataFile.replace_extension(".dkd");
    if (!fs::is_regular_file(plotFile, ec)) {
        std::cerr << "dravik plot: there is no plot-data file " << plotFile.string()
                  << "; run the analysis first (dravik run)\n";
        return kExitNoInput;
    }

    ProjectSource source;
    ImportProject project;
    const bool hasProject = fs::is_regular_file(dataFile, ec);
    if (hasProject) {
        if (std::string why = readProject(dataFile, source); !why.empty()) {
            std::cerr << "dravik plot: cannot read the data file " << dataFile.string() << ": "
                      << onOneTerminalLine(why) << '\n';
            return kExitDataError;
        }
        project = ImportProjectOf(*source.project);
    } else {
        project.unitSystem = options.units;
        project.designMethod = options.designMethod;
    }

    TResultGraphs graphs;
    const ResultGraph which = *graphNamed(options.graph);
    const bool firstDiameterOnly =
        which == ResultGraph::Combine || which == ResultGraph::CombineD || which == ResultGraph::CombinedSettle;
    if (!graphs.Import(plotFile.string(), project, false,
                       firstDiameterOnly ? TResultGraphs::TScope::FirstDiameter : TResultGraphs::TScope::EveryDiameter)) {
        std::cerr << "dravik plot: " << graphs.ErrorMessage() << '\n'
                  << "  " << plotFile.string() << ": " << onOneTerminalLine(graphs.ErrorDetail()) << '\n';
        return kExitDataError;
    }
    TGraphPlot& plot = graphs.Graph(which);
    if (!hasProject) {
        // Diameters are unknown without the data file: number the curves.
        for (int i = 0; i < plot.CurveCount() && which != ResultGraph::Combine && which != ResultGraph::CombineD &&
                        which != ResultGraph::CombinedSettle;
             ++i)
            plot.GetCurve(i).Name.clear();
    }
    plot.ShowLayers = options.layers && plot.LayerCount() > 0;
    if (!options.title.empty()) {
        plot.Title = options.title;
        plot.TitleAtTop = true;
    }
    const PaintingSession session(textsInGraphSerif({&plot}) ? PaintingFonts::GraphSerif : PaintingFonts::Machine);
    if (std::string why = SaveGraphFile(plot, options.output, options.image); !why.empty()) {
        std::cerr << "dravik plot: " << why << '\n';
        return kExitCannotCreate;
    }
    std::cout << kGraphLabel << fs::absolute(options.output, ec).lexically_normal().string() << '\n';
    return 0;
}

namespace {

// The graphs a run draws beside its data file: FILE_combined.png, FILE_settlement.png.
constexpr const char* kCombinedImageSuffix = "_combined.png";
constexpr const char* kSettlementImageSuffix = "_settlement.png";

fs::path runGraphImage(const fs::path& dataFile, const char* suffix)
{
    fs::path image = dataFile;
    image.replace_filename(dataFile.stem().string() + suffix);
    return image;
}

} // namespace

void removeRunGraphs(const std::string& dataFilePath)
{
    std::error_code ec;
    for (const char* suffix : {kCombinedImageSuffix, kSettlementImageSuffix})
        fs::remove(runGraphImage(dataFilePath, suffix), ec);
}

bool renderRunGraphs(const std::string& dataFilePath, const TProgramData& project, std::ostream& out,
                     std::ostream& err)
{
    const fs::path dataFile(dataFilePath);
    fs::path plotFile = dataFile;
    plotFile.replace_extension(".dkp");
    std::error_code ec;
    // An empty plot-data file: the run ended before any result; nothing to
    // draw, and no image of an earlier run may stand beside its report.
    if (!fs::is_regular_file(plotFile, ec) || fs::file_size(plotFile, ec) == 0) {
        removeRunGraphs(dataFilePath);
        return true;
    }

    TResultGraphs graphs;
    // The two graphs draw the first diameter: its block is all they read.
    if (!graphs.Import(plotFile.string(), ImportProjectOf(project), false, TResultGraphs::TScope::FirstDiameter)) {
        err << "dravik run: the graphs are not drawn: " << graphs.ErrorMessage() << ' '
            << onOneTerminalLine(graphs.ErrorDetail()) << '\n';
        removeRunGraphs(dataFilePath);
        return true;
    }
    const PaintingSession session(
        textsInGraphSerif({&graphs.Graph(ResultGraph::Combine), &graphs.Graph(ResultGraph::CombinedSettle)})
            ? PaintingFonts::GraphSerif
            : PaintingFonts::Machine);
    // The two graphs are painted and encoded one after the other on this
    // thread: the second finds the font engines and rasterised glyphs of the
    // first in the thread's font cache (painting each on a thread of its own
    // loaded and rasterised them twice, and cost more CPU time than it saved
    // in waiting). Writing a file is mostly waiting for the disk: the first
    // graph's file is written on a thread of its own while the second graph is
    // painted. Their paths and messages are printed afterwards in their order.
    struct RunGraph {
        ResultGraph graph;
        const char* suffix;
        GraphFileBytes file;
        std::string failure;
    };
    std::array<RunGraph, 2> runGraphs{{{ResultGraph::Combine, kCombinedImageSuffix, {}, {}},
                                        {ResultGraph::CombinedSettle, kSettlementImageSuffix, {}, {}}}};
    const auto make = [&graphs, &dataFile](RunGraph& g) {
        TGraphPlot& plot = graphs.Graph(g.graph);
        plot.ShowLayers = plot.LayerCount() > 0;
        g.file = MakeGraphFile(plot, runGraphImage(dataFile, g.suffix).string(), GraphImageOptions{});
    };
    const auto write = [](RunGraph& g) { g.failure = WriteGraphFile(g.file, TLinkAtTarget::ReplaceLink); };
    make(runGraphs[0]);
    std::thread firstWriter;
    try {
        firstWriter = std::thread(write, std::ref(runGraphs[0]));
    } catch (const std::system_error&) {
        write(runGraphs[0]);  // no thread to be had: one after the other
    }
    make(runGraphs[1]);
    write(runGraphs[1]);
    if (firstWriter.joinable())
        firstWriter.join();
    bool allWritten = true;
    for (const RunGraph& g : runGraphs) {
        if (!g.failure.empty()) {
            err << "dravik run: " << g.failure << '\n';
            allWritten = false;
            continue;
        }
        out << kGraphLabel << g.file.path << '\n';
    }
    return allWritten;
}

}  // namespace dravik::cli
