// `dravik check FILE.dkd`: reads a data file as the desktop program opens it
// and checks every value against the range table, listing each problem with
// its layer, field, value and limit. Errors (values that cannot be analysed)
// fail the check; warnings (values outside the range of a method) do not.
// `dravik run` makes the same check before it calls the engine.
#include "cli/commands.h"

#include "shell/program_data.h"
#include "shell/range_table.h"
#include "shell/soil_tables.h"

#include <algorithm>
#include <filesystem>
#include <iostream>

namespace dravik::cli {

namespace {

std::string counted(std::size_t n, const char* word)
{
    return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

} // namespace

DataFileCheck checkDataFile(const std::string& path)
{
    DataFileCheck check;
    check.tables = std::make_unique<TSoilTables>();
    TProjectLoad load = TProgramData::CreateFromFile(*check.tables, path, true);
    check.readError = load.ErrorMessage;
    check.project = std::move(load.Project);
    if (check.readError.empty())
        check.problems = CheckProject(*check.project);
    return check;
}

void printProblems(const DataFileCheck& check, std::ostream& out)
{
    if (!check.readError.empty()) {
        out << forTerminal(check.readError) << '\n';
        return;
    }
    for (const TInputProblem& problem : check.problems)
        out << DescribeProblem(problem) << '\n';
}

void printCheckHelp(std::ostream& out)
{
    out << "Usage: dravik check FILE.dkd\n\n"
           "Reads the data file FILE.dkd as the desktop program opens it and checks\n"
           "every value against its limits: each problem is listed with its layer,\n"
           "field, value and limit. An error is a value that cannot be analysed; a\n"
           "warning is a value outside the range of the method that uses it (it is\n"
           "analysed anyway). `dravik run` refuses a file with errors.\n\n"
           "Exit status: 0 no errors (warnings may be listed); 65 an error was found\n"
           "or the file cannot be read; 66 the file does not exist; 64 wrong arguments.\n";
}

int checkCommand(const std::string&, const std::vector<std::string>& args)
{
    if (args.size() != 1 || (args[0].size() > 1 && args[0][0] == '-')) {
        printCheckHelp(std::cerr);
        return kExitUsage;
    }
    const std::string& path = args[0];
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        std::cerr << "dravik check: cannot find the data file " << path << '\n';
        return kExitNoInput;
    }
    const DataFileCheck check = checkDataFile(path);
    if (!check.readError.empty()) {
        std::cout << path << ": the file cannot be read:\n";
        printProblems(check, std::cout);
        return kExitDataError;
    }
    printProblems(check, std::cout);
    const auto errors = static_cast<std::size_t>(std::count_if(
        check.problems.begin(), check.problems.end(),
        [](const TInputProblem& p) { return p.Severity == TSeverity::Error; }));
    const std::size_t warnings = check.problems.size() - errors;
    if (check.problems.empty())
        std::cout << path << ": no problems found.\n";
    else
        std::cout << path << ": " << counted(errors, "error") << ", " << counted(warnings, "warning") << ".\n";
    return errors > 0 ? kExitDataError : 0;
}

} // namespace dravik::cli
