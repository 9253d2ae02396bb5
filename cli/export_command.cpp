// `dravik export FILE.dkd --out results.csv [--curves curves.csv]`: the
// results of the last run of a data file as CSV for a spreadsheet: every
// capacity row of every diameter, and the load-settlement curves. The run's
// report, plot-data and run-notes files beside the data file are read; the
// engine is not run.
#include "cli/commands.h"

#include "shell/engine_run.h"
#include "shell/results_export.h"
#include "shell/run_results.h"

#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

namespace dravik::cli {

namespace {

// Returned when the report exists but holds no diameters.
constexpr int kExitNoResults = 65;  // the run wrote no capacity table

// An empty `curvesPath` means no curves file is asked for. "-" is allowed only for `capacityPath`.
struct ExportOptions {
    std::string dataFile;
    std::string capacityPath;  // "-": standard output
    std::string curvesPath;    // empty: not written
};

// --out and --curves each take the next argument, which must be present and non-empty. Repeating
// either keeps the last value. For example, "p.dkd --out - --curves c.csv" writes the capacity
// table to standard output and the curves to c.csv.
std::optional<ExportOptions> parseArguments(const std::vector<std::string>& args, std::string& problem)
{
    ExportOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--out" || arg == "--curves") {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                problem = arg + " needs a file name";
                return std::nullopt;
            }
            (arg == "--out" ? options.capacityPath : options.curvesPath) = args[++i];
        } else if (arg.size() > 1 && arg[0] == '-') {
            problem = "unknown option \"" + arg + "\"";
            return std::nullopt;
        } else if (options.dataFile.empty()) {
            options.dataFile = arg;
        } else {
            problem = "more than one data file";
            return std::nullopt;
        }
    }
    if (options.dataFile.empty()) {
        problem = "expected a data file";
        return std::nullopt;
    }
    // --out is the one required option.
    if (options.capacityPath.empty()) {
        problem = "expected --out FILE.csv";
        return std::nullopt;
    }
    // Only the capacity table may go to standard output; both tables there would mix into one
    // stream.
    if (options.curvesPath == "-") {
        problem = "--curves needs a file name";
        return std::nullopt;
    }
    return options;
}

// equivalent is true only when both paths exist and name the same file, and an output that does
// not exist yet makes it fail. The fallback compares absolute, lexically normalised paths, so
// "out.csv" and "./out.csv" still match.
bool samePath(const std::string& a, const std::string& b)
{
    std::error_code ec;
    if (std::filesystem::equivalent(a, b, ec))
        return true;
    return std::filesystem::absolute(a, ec).lexically_normal() == std::filesystem::absolute(b, ec).lexically_normal();
}

// An output that would overwrite the data file or a file of its run.
std::string inputUsedAsOutput(const ExportOptions& options, const TRunFiles& files)
{
    // Outputs that are not files are skipped: an empty curves path, or "-". Each remaining output
    // is checked against the data file and the three run files.
    for (const std::string* out : {&options.capacityPath, &options.curvesPath}) {
        if (out->empty() || *out == "-")
            continue;
        for (const std::string* in : {&files.Data, &files.Report, &files.Plot, &files.Notes})
            if (samePath(*out, *in))
                return "the output " + *out + " is a file of the run itself";
    }
    // Also refuses the two outputs naming each other, unless the capacity table goes to standard
    // output.
    if (!options.curvesPath.empty() && options.capacityPath != "-" && samePath(options.capacityPath, options.curvesPath))
        return "--out and --curves name the same file";
    return {};
}

}  // namespace

void printExportHelp(std::ostream& out)
{
    out << "Usage: dravik export FILE.dkd --out RESULTS.csv [--curves CURVES.csv]\n\n"
           "Writes the results of the last run of FILE.dkd (its report, plot-data and\n"
           "run-notes files beside it) as CSV: comma-separated, \".\" decimals, UTF-8,\n"
           "a header row with units.\n\n"
           "  --out FILE      one row per length and diameter: the diameter and the\n"
           "                  eight columns of the report's capacity table, with the\n"
           "                  report's decimals (\"-\": standard output)\n"
           "  --curves FILE   one row per point of the load-settlement curves of each\n"
           "                  diameter's design shaft: diameter, curve (averaged, upper\n"
           "                  bound, lower bound or rock socket), top load, top movement,\n"
           "                  tip load, tip movement\n\n"
           "Exit status: 0 written; 64 wrong arguments; 65 the run wrote no capacity\n"
           "table; 66 the data file or its run does not exist (run it first with\n"
           "`dravik run FILE.dkd`); 73 a file could not be written.\n";
}

// Every refusal happens before anything is written. The steps are: check the data file, check for
// overlapping outputs, read the results, and require a capacity table. Only then is the capacity
// output written, followed by the curves.
int exportCommand(const std::string&, const std::vector<std::string>& args)
{
    std::string problem;
    const std::optional<ExportOptions> options = parseArguments(args, problem);
    if (!options) {
        std::cerr << "dravik export: " << problem << "\n\n";
        printExportHelp(std::cerr);
        return kExitUsage;
    }
    std::error_code ec;
    // A directory or a missing path both give kExitNoInput.
    if (!std::filesystem::is_regular_file(options->dataFile, ec)) {
        std::cerr << "dravik export: the data file " << options->dataFile << " does not exist\n";
        return kExitNoInput;
    }
    const TRunFiles files = RunFilesFor(options->dataFile);
    // Checked before any results are read, so no run file can be overwritten by its own export.
    if (const std::string refusal = inputUsedAsOutput(*options, files); !refusal.empty()) {
        std::cerr << "dravik export: " << refusal << '\n';
        return kExitUsage;
    }
    const RunResultsLoad load = ReadRunResults(files);
    // No results is treated as "not run yet". The reader's own message is printed as well only
    // when it says something other than the standard no-run text.
    if (!load.results) {
        std::cerr << "dravik export: " << options->dataFile << " has not been run yet (no report " << files.Report
                  << "): run it first with `dravik run " << options->dataFile << "`\n";
        if (!load.error.empty() && load.error != kNoRunYetMessage)
            std::cerr << load.error << '\n';
        return kExitNoInput;
    }
    const RunResults& results = *load.results;
    // An empty diameter list means the run stopped before the capacity table, so kExitNoResults
    // (65) is returned.
    if (results.diameters.empty()) {
        std::cerr << "dravik export: the report " << files.Report
                  << " holds no capacity table: the run stopped before it; see " << files.Notes << '\n';
        return kExitNoResults;
    }

    const std::string capacity = CapacityCsv(results);
    if (options->capacityPath == "-") {
        std::cout << capacity << std::flush;
        // The flush forces the write now, so a failure shows in the stream state and gives
        // kExitIoError here.
        if (!std::cout) {
            std::cerr << "dravik export: standard output could not be written\n";
            return kExitIoError;
        }
    } else if (const std::string error = WriteTextFile(options->capacityPath, capacity); !error.empty()) {
        std::cerr << "dravik export: " << error << '\n';
        return kExitCannotCreate;
    }
    // Curves are written only after the capacity file succeeded. If they fail, the capacity file
    // already written stays in place.
    if (!options->curvesPath.empty())
        if (const std::string error = WriteTextFile(options->curvesPath, CurvesCsv(results)); !error.empty()) {
            std::cerr << "dravik export: " << error << '\n';
            return kExitCannotCreate;
        }
    return 0;
}

}  // namespace dravik::cli
