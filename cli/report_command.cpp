// `dravik report FILE.dkd --out FILE.pdf [...]`: the calculation package of
// an analysed project as one PDF file, without windows.
#include "cli/commands.h"

#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>

#include "cli/painting_session.h"
#include "shell/calc_package_painter.h"
#include "shell/program_data.h"
#include "shell/soil_tables.h"

namespace dravik::cli {

namespace {

namespace fs = std::filesystem;

// The page stays empty unless --page is given; reportCommand then falls back to
// DefaultPageFormat(). The package flags keep CalcPackageOptions' defaults unless --all-diameters
// or --all-graphs sets them.
struct ReportOptions {
    std::string input;
    std::string output;
    std::optional<PageFormat> page;
    CalcPackageOptions package;
};

// Each byte goes through unsigned char because std::tolower is undefined for negative values other
// than EOF. Extensions are compared lowered, so "Run.DKD" and "Out.PDF" pass the checks below.
std::string lowerCase(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Parses the arguments; an empty string when they are usable, else the message.
std::string parseOptions(const std::vector<std::string>& args, ReportOptions& o)
{
    // Options and the file name may come in any order. A repeated --out or --page keeps its last
    // value, and the two flags may be repeated without harm.
    for (std::size_t k = 0; k < args.size(); ++k) {
        const std::string& arg = args[k];
        if (arg == "--out" || arg == "--page") {
            // The option was the last argument, so no value follows it.
            if (k + 1 >= args.size())
                return "the option " + arg + " needs a value";
            // The ++k takes the value here, so it is not read again as the data file name.
            const std::string& value = args[++k];
            if (arg == "--out") {
                o.output = value;
            } else {
                // PageFormatNamed gives an empty optional for a name it does not know, and that
                // name is then reported.
                o.page = PageFormatNamed(value);
                if (!o.page)
                    return "--page takes a4 or letter, not " + value;
            }
        } else if (arg == "--all-diameters") {
            o.package.allDiameters = true;
        } else if (arg == "--all-graphs") {
            o.package.allGraphs = true;
        } else if (!arg.empty() && arg[0] == '-') {
            // Any argument that starts with '-' and is not handled above is refused, a lone "-" as
            // well.
            return "unknown option " + arg;
        } else if (o.input.empty()) {
            o.input = arg;
        } else {
            return "only one data file at a time";
        }
    }
    // The checks run in this order, so the first missing or wrong item is the one reported: input,
    // its .dkd extension, output, its .pdf extension.
    if (o.input.empty())
        return "name the data file of the analysed project";
    if (lowerCase(fs::path(o.input).extension().string()) != ".dkd")
        return "the project is named by its data file (FILE.dkd): " + o.input;
    if (o.output.empty())
        return "name the PDF file with --out";
    if (lowerCase(fs::path(o.output).extension().string()) != ".pdf")
        return "the package is written as a PDF file ending in .pdf: " + o.output;
    return {};
}

// Maps the export's failure to the exit status that printReportHelp lists: NoRun gives 66,
// NotThisProject and Unreadable give 65, CannotWrite gives 73. The switch has no default, so a
// value outside the enumerators falls through to the final return as a data error.
int exitCodeOf(PackageFailure failure)
{
    switch (failure) {
    case PackageFailure::None:
        return 0;
    case PackageFailure::NoRun:
        return kExitNoInput;
    case PackageFailure::NotThisProject:
    case PackageFailure::Unreadable:
        return kExitDataError;
    case PackageFailure::CannotWrite:
        return kExitCannotCreate;
    }
    return kExitDataError;
}

}  // namespace

// The exit statuses listed here must stay in step with reportCommand and exitCodeOf.
void printReportHelp(std::ostream& out)
{
    out << "Usage: dravik report FILE.dkd --out FILE.pdf [options]\n\n"
           "Writes the calculation package of an analysed project as one PDF file:\n"
           "a title block on every page, the inputs, the method of each layer, the\n"
           "warnings of the run, the capacity table and design shaft of every\n"
           "diameter with its load-settlement curve, the graphs and the shaft\n"
           "against its soil profile. The results are read from the files of the\n"
           "last run beside the data file (dravik run FILE.dkd); a data file\n"
           "changed after that run is refused.\n\n"
           "Options:\n"
           "  --page a4|letter   paper size (default from the locale)\n"
           "  --all-diameters    the combined graphs of every diameter (default:\n"
           "                     of the first)\n"
           "  --all-graphs       the twelve result graphs as well\n\n"
           "Exit status: 0 written; 64 wrong arguments; 65 the data file or the run's\n"
           "files cannot be read, or the run is not of the data file as it stands;\n"
           "66 the data file or its run does not exist; 73 the PDF cannot be written.\n";
}

int reportCommand(const std::string& /*programPath*/, const std::vector<std::string>& args)
{
    ReportOptions options;
    if (std::string why = parseOptions(args, options); !why.empty()) {
        std::cerr << "dravik report: " << why << "\n\n";
        printReportHelp(std::cerr);
        return kExitUsage;
    }
    std::error_code ec;
    // A failed absolute() and a path that is not a regular file (a directory, for example) are
    // both reported as a missing data file.
    const fs::path dataFile = fs::absolute(options.input, ec);
    if (ec || !fs::is_regular_file(dataFile, ec)) {
        std::cerr << "dravik report: cannot find the data file " << options.input << '\n';
        return kExitNoInput;
    }
    // The name ends in .pdf: it cannot be the data file or a file of its run.
    const fs::path output = fs::absolute(options.output, ec).lexically_normal();

    // The soil tables the load reads through stay in scope until the function returns, so they
    // outlast the export that uses load.Project.
    TSoilTables tables;
    TProjectLoad load = TProgramData::CreateFromFile(tables, dataFile.string(), true);
    // A non-empty ErrorMessage means the project was not read whole. The message can span lines,
    // so it is folded onto one terminal line.
    if (!load.ErrorMessage.empty()) {
        std::cerr << "dravik report: cannot read the data file " << dataFile.string() << ": "
                  << onOneTerminalLine(load.ErrorMessage) << '\n';
        return kExitDataError;
    }

    // The Qt application exists from here until the function returns, which covers the painting
    // inside ExportCalcPackage. It uses the machine's fonts and the offscreen platform when there
    // is no display.
    const PaintingSession session;
    const PageFormat page = options.page.value_or(DefaultPageFormat());
    // The export is given the path as typed; the absolute, normalised output is only used in the
    // line printed on success.
    const PackageOutcome outcome = ExportCalcPackage(*load.Project, options.package, page, options.output);
    if (outcome.failure != PackageFailure::None) {
        std::cerr << "dravik report: " << outcome.message;
        // With no run beside the data file, the message names the command that produces one, e.g.
        // "(dravik run site.dkd)".
        if (outcome.failure == PackageFailure::NoRun)
            std::cerr << " (dravik run " << options.input << ")";
        std::cerr << '\n';
        return exitCodeOf(outcome.failure);
    }
    // The count picks singular or plural: 1 gives "(1 page)", 12 gives "(12 pages)".
    std::cout << "Package:   " << output.string() << " (" << outcome.pages << (outcome.pages == 1 ? " page" : " pages")
              << ")\n";
    return 0;
}

}  // namespace dravik::cli
