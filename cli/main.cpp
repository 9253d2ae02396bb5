// The `dravik` command: a sub-command name followed by its arguments.
#include "cli/commands.h"

#include "shell/installed_files.h"
#include "shell/manual_index.h"

#include <filesystem>
#include <iostream>
#include <string_view>

namespace {

using namespace dravik::cli;

// `run` receives the program path and the arguments after the sub-command name. `help` prints to
// the stream it is given: standard output on request, standard error after a usage mistake.
struct SubCommand {
    std::string_view name;
    std::string_view synopsis;
    std::string_view summary;
    CommandFunction run;
    void (*help)(std::ostream&);
};

// One line per sub-command (the graph commands only in a build with Qt).
constexpr SubCommand kSubCommands[] = {
    {"run", "run FILE.dkd... [--jobs N] [OPTIONS]", "analyse data files with the engine library", runCommand,
     printRunHelp},
    {"check", "check FILE.dkd", "list the values of a data file outside their limits", checkCommand,
     printCheckHelp},
#if DRAVIK_CLI_GRAPHS
    {"plot", "plot FILE --graph NAME --out IMAGE", "draw a result graph into a .png, .bmp, .svg or .pdf file",
     plotCommand, printPlotHelp},
    {"report", "report FILE.dkd --out FILE.pdf", "write the calculation package of an analysed project",
     reportCommand, printReportHelp},
#endif
    {"convert", "convert IN.dkd OUT.dkd [OPTIONS]", "bring a data file to the current layout or units",
     convertCommand, printConvertHelp},
    {"export", "export FILE.dkd --out RESULTS.csv", "write the results of the last run as CSV", exportCommand,
     printExportHelp},
};

// Where the user's manual is, or where it was looked for.
void printManualPlace(std::ostream& out, const std::string& programPath)
{
    // The manual is looked for relative to the directory of the program path (argv[0]).
    const std::string directory = ProgramDirectory(programPath);
    const std::string manual = dravik::ManualDirectory(directory);
    // An empty result means no candidate directory held the manual, so every place searched is
    // listed instead.
    if (!manual.empty()) {
        out << "\nThe user's manual (every input, the methods, the output files, the command\n"
               "line and its exit codes): "
            << (std::filesystem::path(manual) / dravik::kManualFirstPage).string() << '\n';
        return;
    }
    out << "\nThe user's manual is not installed with this copy; it is looked for in:\n";
    for (const std::string& candidate : dravik::ManualCandidateDirectories(directory))
        out << "  " << candidate << '\n';
}

void printUsage(std::ostream& out)
{
    out << "Usage: dravik COMMAND [ARGUMENTS]\n"
           "       dravik help COMMAND   (or: dravik COMMAND --help)\n\n"
           "Drilled-shaft axial capacity and load-settlement analysis.\n\n"
           "Commands:\n";
    // Pads each synopsis to 40 columns so the summaries line up. "check FILE.dkd" has 14
    // characters and gets 26 spaces. A synopsis of 40 or more characters gets none, and its
    // summary follows directly.
    for (const SubCommand& c : kSubCommands) {
        out << "  " << c.synopsis;
        for (std::size_t k = c.synopsis.size(); k < 40; ++k)
            out << ' ';
        out << c.summary << '\n';
    }
}

// Returns the first entry whose name matches exactly, or nullptr for an unknown name.
const SubCommand* findSubCommand(std::string_view name)
{
    for (const SubCommand& c : kSubCommands)
        if (c.name == name)
            return &c;
    return nullptr;
}

bool isHelpOption(std::string_view arg) { return arg == "--help" || arg == "-h"; }

} // namespace

int main(int argc, char* argv[])
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    // With no arguments at all, usage goes to standard error with kExitUsage.
    if (args.empty()) {
        printUsage(std::cerr);
        return kExitUsage;
    }
    // "help NAME" or "--help NAME" prints that command's help. Otherwise, including an unknown
    // NAME, the general usage and the manual's place are printed. Both go to standard output with
    // exit 0.
    if (isHelpOption(args[0]) || args[0] == "help") {
        const SubCommand* command = args.size() > 1 ? findSubCommand(args[1]) : nullptr;
        if (command != nullptr) {
            command->help(std::cout);
        } else {
            printUsage(std::cout);
            printManualPlace(std::cout, argv[0]);
        }
        return 0;
    }
    const SubCommand* command = findSubCommand(args[0]);
    if (command == nullptr) {
        std::cerr << "dravik: unknown command \"" << args[0] << "\"\n\n";
        printUsage(std::cerr);
        return kExitUsage;
    }
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    // A --help or -h anywhere after the command name wins over running it, even among file names.
    for (const std::string& arg : rest) {
        if (isHelpOption(arg)) {
            command->help(std::cout);
            return 0;
        }
    }
    // argv[0] is passed on as the program path.
    const int result = command->run(argv[0], rest);
    // A result that did not reach standard output (a full disk, a closed
    // pipe) is a failure, whatever the command did before.
    std::cout.flush();
    if (!std::cout) {
        std::cerr << "dravik: cannot write to standard output\n";
        // A command's own failure code is kept. Only a success becomes kExitIoError when standard
        // output could not be written.
        return result != 0 ? result : kExitIoError;
    }
    return result;
}
