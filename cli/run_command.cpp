// `dravik run FILE.dkd [--console] [--no-wait]`: one analysis run, as the
// desktop program's Run Analysis does it (shell/engine_run), without windows.
#include "cli/commands.h"

#include "shell/engine_run.h"
#include "shell/interrupt_cleanup.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <system_error>

namespace dravik::cli {

namespace {

namespace fs = std::filesystem;

// Directory of the running program: the engine library sits beside it.
fs::path programDirectory(const std::string& programPath)
{
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec)
        return self.parent_path();
    return fs::absolute(programPath, ec).parent_path();
}

struct RunOptions {
    std::string dataArgument;
    bool console = false;
    bool wait = true;
};

// The folder lock: wait for a run of another program in the same folder
// (saying so), or with --no-wait give up at once.
int lockRunFolder(TEngineRun& run, bool wait)
{
    TFolderLock::TAttempt attempt = run.TryLockFolder();
    if (attempt == TFolderLock::TAttempt::Busy) {
        if (!wait) {
            std::cerr << "dravik run: another run is in progress in " << run.Folder() << '\n';
            return kExitFolderBusy;
        }
        std::cerr << "dravik run: waiting for another run in " << run.Folder() << " to finish\n";
        attempt = run.LockFolder();
    }
    if (attempt != TFolderLock::TAttempt::Acquired) {
        std::cerr << "dravik run: cannot lock the folder for the run: " << run.Lock().LockPath() << ": "
                  << run.Lock().Error() << '\n';
        return kExitCannotCreate;
    }
    return 0;
}

} // namespace

void printRunHelp(std::ostream& out)
{
    out << "Usage: dravik run FILE.dkd [--console] [--no-wait]\n\n"
           "Analyses the data file FILE.dkd with the engine library Dravik2012_DLL.so\n"
           "found beside this program, as the desktop program's Run Analysis does:\n"
           "writes names.dat in the data file's directory, calls the engine, deletes\n"
           "names.dat and prints the paths of the files of the run:\n"
           "  FILE.dko  report        FILE.dkr  run notes        FILE.dkp  plot data\n\n"
           "One run at a time per folder: a run waits while another program runs a\n"
           "data file of the same folder.\n\n"
           "  --console   show the engine's console output on standard error\n"
           "              (the same as setting DRAVIK_CONSOLE=1)\n"
           "  --no-wait   fail at once (exit 75) when the folder is busy\n\n"
           "Exit status: the engine's result: 0 completed; 2 or 4 the settlement\n"
           "solver failed; 3 the design load is not reached in the soil profile;\n"
           "5 names.dat unreadable; 6 the data file cannot be read (see the run\n"
           "notes); 7 more than 29 layers or a profile deeper than 500 ft;\n"
           "8 a soil type or tip condition the analysis cannot handle; 9 an output\n"
           "file could not be written; 10 an internal error.\n"
           "The command itself exits with 64 for wrong arguments or a data file\n"
           "name that a run cannot take, 65 when the data file has values the\n"
           "analysis cannot use (listed as by `dravik check`; the engine is not\n"
           "called), 66 when the data file does not exist, 69 when the engine\n"
           "library cannot be bound, 73 when names.dat or the folder's lock file\n"
           "cannot be written or a result cannot be written out, and 75 when the\n"
           "folder is busy and --no-wait was given.\n";
}

int runCommand(const std::string& programPath, const std::vector<std::string>& args)
{
    RunOptions options;
    for (const std::string& arg : args) {
        if (arg == "--console")
            options.console = true;
        else if (arg == "--no-wait")
            options.wait = false;
        else if (!arg.empty() && arg[0] == '-') {
            std::cerr << "dravik run: unknown option " << arg << "\n\n";
            printRunHelp(std::cerr);
            return kExitUsage;
        } else if (options.dataArgument.empty())
            options.dataArgument = arg;
        else {
            std::cerr << "dravik run: only one data file can be analysed at a time\n";
            return kExitUsage;
        }
    }
    if (options.dataArgument.empty()) {
        printRunHelp(std::cerr);
        return kExitUsage;
    }

    TEngineRun run(options.dataArgument, programDirectory(programPath).string());
    if (const std::string refusal = run.Refusal(); !refusal.empty()) {
        std::cerr << "dravik run: " << refusal << '\n';
        return kExitUsage;
    }
    std::error_code ec;
    if (!fs::is_regular_file(run.Files().Data, ec)) {
        std::cerr << "dravik run: cannot find the data file " << options.dataArgument << '\n';
        return kExitNoInput;
    }
    // A value the analysis cannot use is reported here, before the engine
    // runs; values outside a method's range are listed and analysed.
    const DataFileCheck check = checkDataFile(run.Files().Data);
    if (check.HasErrors()) {
        std::cerr << "dravik run: " << options.dataArgument
                  << " has values the analysis cannot use; it was not run:\n";
        printProblems(check, std::cerr);
        return kExitDataError;
    }
    printProblems(check, std::cerr);

    InstallInterruptCleanup();
    if (const int busy = lockRunFolder(run, options.wait); busy != 0)
        return busy;
    if (options.console)
        ::setenv("DRAVIK_CONSOLE", "1", 1);
    const TRunOutcome outcome = run.CallEngine();
    switch (outcome.Status) {
    case TRunStatus::NamesNotWritten:
        std::cerr << "dravik run: " << outcome.Detail << '\n';
        return kExitCannotCreate;
    case TRunStatus::EngineUnavailable:
        std::cerr << "Attempt to initialize DLL failed\n  " << outcome.Detail << '\n';
        return kExitEngineUnavailable;
    case TRunStatus::Ran:
        break;
    }

    const TRunFiles& files = run.Files();
    if (outcome.EngineResult == 0)
        std::cout << "Computations are completed.\n";
    else
        std::cout << "Computations are completed, but there may be errors.\n";
    std::cout << "Please, check output file for results or error messages.\n";
    std::cout << "Report:    " << files.Report << '\n'
              << "Run notes: " << files.Notes << '\n'
              << "Plot data: " << files.Plot << '\n';
    // The graphs read the plot data of this run: still inside the folder lock.
    const bool graphsWritten = renderRunGraphs(files.Data, std::cout, std::cerr);
    if (!graphsWritten && outcome.EngineResult == 0)
        return kExitCannotCreate;
    return outcome.EngineResult;
}

} // namespace dravik::cli
