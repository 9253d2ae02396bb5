// `dravik convert IN.dkd OUT.dkd [--units en|si] [--older-layout]`: reads a
// data file as the desktop program opens it, optionally switches the unit
// system, and writes it back in the current layout. Brings files of the
// earlier release to the current layout and converts projects between unit
// systems in batch.
#include "cli/commands.h"

#include "shell/program_data.h"
#include "shell/soil_tables.h"
#include "shell/word_reader.h"
#include "units/unit_strings.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

namespace dravik::cli {

namespace {

// A missing `units` keeps the file's own unit system. `olderLayout` is set only by --older-layout
// and is handed to the reader negated, as its current-layout flag.
struct ConvertOptions {
    std::string input;
    std::string output;
    std::optional<int> units;
    bool olderLayout = false;
};

// Walks the arguments once, so options may stand before, between or after the two file names. It
// stops at the first error, with `problem` set. For example, "a.dkd --units si b.dkd" gives input
// a.dkd, output b.dkd and units kUnitsSI.
std::optional<ConvertOptions> parseArguments(const std::vector<std::string>& args, std::string& problem)
{
    ConvertOptions options;
    std::vector<std::string> files;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--older-layout") {
            options.olderLayout = true;
        } else if (arg == "--units") {
            // This is checked before `++i`, so a trailing --units reports a missing value instead
            // of reading past the end of `args`.
            if (i + 1 >= args.size()) {
                problem = "--units needs a value: en or si";
                return std::nullopt;
            }
            // Advancing `i` here consumes the value, so "en" or "si" is not taken as a file name
            // on the next pass.
            const std::string& value = args[++i];
            if (value == "en")
                options.units = kUnitsEnglish;
            else if (value == "si")
                options.units = kUnitsSI;
            else {
                problem = "unknown unit system \"" + value + "\" (use en or si)";
                return std::nullopt;
            }
        } else if (arg.size() > 1 && arg[0] == '-') {
            problem = "unknown option \"" + arg + "\"";
            return std::nullopt;
        } else {
            // Anything that is not an option counts as a file name, including a lone "-", since
            // the option test needs at least two characters.
            files.push_back(arg);
        }
    }
    // One file, or three or more, is a usage error. The first name is always the input and the
    // second the output.
    if (files.size() != 2) {
        problem = "expected an input and an output file";
        return std::nullopt;
    }
    options.input = files[0];
    options.output = files[1];
    return options;
}

}  // namespace

void printConvertHelp(std::ostream& out)
{
    out << "Usage: dravik convert IN.dkd OUT.dkd [--units en|si] [--older-layout]\n\n"
           "Reads the data file IN.dkd as the desktop program opens it and writes it\n"
           "to OUT.dkd in the current layout.\n\n"
           "  --units en|si    switch the project to English or SI units; every\n"
           "                   dimensional value is converted\n"
           "  --older-layout   IN.dkd was written by the earlier release (4 or 5\n"
           "                   values on line 3, no design method)\n\n"
           "A file that cannot be read completely is reported with the line and\n"
           "item of the bad value, and OUT.dkd is not written.\n";
}

// Parses the arguments, loads the input, optionally switches units, then writes to the output
// path. The program path argument is not used. Each failure maps to its own exit code.
int convertCommand(const std::string&, const std::vector<std::string>& args)
{
    std::string problem;
    const std::optional<ConvertOptions> options = parseArguments(args, problem);
    if (!options) {
        std::cerr << "dravik convert: " << problem << "\n\n";
        printConvertHelp(std::cerr);
        return kExitUsage;
    }

    TSoilTables tables;
    TProjectLoad load = TProgramData::CreateFromFile(tables, options->input, !options->olderLayout);
    // A non-empty ErrorMessage means the load failed. `load.Project` is dereferenced only after
    // this check.
    if (!load.ErrorMessage.empty()) {
        std::cerr << "dravik convert: " << options->input << ":\n" << forTerminal(load.ErrorMessage) << '\n';
        std::error_code ec;
        // Tells a missing input (kExitNoInput) apart from one that exists but could not be read
        // completely (kExitDataError). `ec` keeps exists from throwing; an error while checking
        // counts as missing.
        return std::filesystem::exists(options->input, ec) ? kExitDataError : kExitNoInput;
    }

    TProgramData& project = *load.Project;
    if (options->units)
        project.SetUnits(*options->units);
    // Write takes its target from FileName, so the output path must be set before the call; the
    // input file is never written.
    project.FileName = options->output;
    try {
        project.Write();
    } catch (const EInOutError& e) {
        std::cerr << "dravik convert: " << forTerminal(e.what()) << '\n';
        return kExitCannotCreate;
    }
    return 0;
}

}  // namespace dravik::cli
