// `dravik run FILE.dkd [--console] [--no-wait]`: one analysis run, as the
// desktop program's Run Analysis does it (shell/engine_run), without windows.
#include "cli/commands.h"

#include "cli/own_process.h"

#include "shell/engine_run.h"
#include "shell/run_outcome.h"
#include "shell/interrupt_cleanup.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <system_error>
#include <thread>

namespace dravik::cli {

namespace {

namespace fs = std::filesystem;

// More than one entry in dataArguments sends the command to runManyFiles. When jobs stays 0,
// defaultJobs() chooses the count.
struct RunOptions {
    std::vector<std::string> dataArguments;
    bool console = false;
    bool wait = true;
    bool graphs = true;
    int jobs = 0;  // 0: one per processor
};

// At most this many runs at once (a run of many files).
constexpr int kMaxJobs = 64;

// The number of --jobs: a whole number from 1 to kMaxJobs.
bool parseJobs(const std::string& text, int& jobs)
{
    // At most two digits and nothing but digits, so std::stoi can neither throw nor overflow.
    // Signs, spaces and "100" are refused here, and "0", "00" and "65" fail the range test below.
    if (text.empty() || text.size() > 2 || !std::all_of(text.begin(), text.end(), [](char c) {
            return c >= '0' && c <= '9';
        }))
        return false;
    jobs = std::stoi(text);
    return jobs >= 1 && jobs <= kMaxJobs;
}

int defaultJobs()
{
    // hardware_concurrency may return 0 when the count is unknown, and that gives one job. A
    // machine with 128 processors is capped at 64.
    const unsigned processors = std::thread::hardware_concurrency();
    return processors == 0 ? 1 : std::min(static_cast<int>(processors), kMaxJobs);
}

// The folder lock: wait for a run of another program in the same folder
// (saying so), or with --no-wait give up at once.
int lockRunFolder(TEngineRun& run, bool wait)
{
    // Tries the lock without waiting first. Only when it is Busy does the command either give up
    // (--no-wait, 75) or announce the wait and block in LockFolder. Any result other than
    // Acquired, from either attempt, is reported with the lock file's path as 73. Returns 0 once
    // the folder is locked, and `run` keeps the lock from then on.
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

// The exit statuses described here must stay in step with runCommand, lockRunFolder and
// runManyFiles.
void printRunHelp(std::ostream& out)
{
    out << "Usage: dravik run FILE.dkd [--console] [--no-wait] [--no-graphs]\n"
           "       dravik run FILE.dkd FILE.dkd... [--jobs N] [options]\n\n"
           "Analyses the data file FILE.dkd with the engine library " << kEngineLibraryFileName << "\n"
           "found beside this program, as the desktop program's Run Analysis does:\n"
           "writes names.dat in the data file's directory, calls the engine, deletes\n"
           "names.dat and prints the paths of the files of the run:\n"
           "  FILE.dko  report        FILE.dkr  run notes        FILE.dkp  plot data\n"
           "and of the graphs FILE_combined.png and FILE_settlement.png.\n\n"
           "One run at a time per folder: a run waits while another program runs a\n"
           "data file of the same folder.\n\n"
           "Several data files are analysed side by side, each in a run of its own,\n"
           "at most N at once (default: one per processor) and one at a time per\n"
           "folder. One line per file as its run ends:\n"
           "  FILE.dkd: exit CODE, MESSAGE | Report: PATH | Run notes: PATH | ...\n"
           "with what the run wrote on standard error under the file's name on\n"
           "standard error; the exit status is the highest of the runs'.\n\n"
           "  --console    show the engine's console output on standard error\n"
           "               (the same as setting DRAVIK_CONSOLE=1)\n"
           "  --no-wait    fail at once (exit 75) when the folder is busy\n"
           "  --no-graphs  draw no graphs\n"
           "  --jobs N     at most N runs at once (1 to 64)\n\n"
           "Exit status: the engine's result: 0 completed; 2 or 4 the settlement\n"
           "solver failed; 3 the design load is not reached in the soil profile;\n"
           "5 names.dat unreadable; 6 the data file cannot be read (see the run\n"
           "notes); 7 more than 29 layers or a profile deeper than 500 ft;\n"
           "9 an output file could not be written; 10 an internal error.\n"
           "The command itself exits with 64 for wrong arguments or a data file\n"
           "name that a run cannot take, 65 when the data file has values the\n"
           "analysis cannot use (listed as by `dravik check`; the engine is not\n"
           "called), 66 when the data file does not exist, 69 when the engine\n"
           "library cannot be bound, 73 when names.dat or the folder's lock file\n"
           "cannot be written or a result cannot be written out, and 75 when the\n"
           "folder is busy and --no-wait was given; a run of many files exits with\n"
           "71 when a run cannot be started and 128 + S when a run was ended by\n"
           "signal S.\n";
}

int runCommand(const std::string& programPath, const std::vector<std::string>& args)
{
    RunOptions options;
    // Only --console, --no-wait and --no-graphs are collected for the runs of many files; --jobs
    // is used up here.
    std::vector<std::string> passedOn;  // the options of each run of many files
    for (std::size_t k = 0; k < args.size(); ++k) {
        const std::string& arg = args[k];
        // The flags only switch their setting one way, so giving one twice changes nothing.
        if (arg == "--console" || arg == "--no-wait" || arg == "--no-graphs") {
            options.console = options.console || arg == "--console";
            options.wait = options.wait && arg != "--no-wait";
            options.graphs = options.graphs && arg != "--no-graphs";
            passedOn.push_back(arg);
        } else if (arg == "--jobs") {
            // The value is checked before ++k takes it. A missing value (--jobs is the last
            // argument) and a bad one get the same message.
            if (k + 1 == args.size() || !parseJobs(args[k + 1], options.jobs)) {
                std::cerr << "dravik run: --jobs takes a whole number from 1 to " << kMaxJobs << "\n";
                return kExitUsage;
            }
            ++k;
        } else if (!arg.empty() && arg[0] == '-') {
            std::cerr << "dravik run: unknown option " << arg << "\n\n";
            printRunHelp(std::cerr);
            return kExitUsage;
        } else {
            options.dataArguments.push_back(arg);
        }
    }
    // With no data file named, only the help is printed, and the exit status is 64.
    if (options.dataArguments.empty()) {
        printRunHelp(std::cerr);
        return kExitUsage;
    }
    // Two or more files leave this function here; the rest of it runs a single file.
    if (options.dataArguments.size() > 1)
        return runManyFiles(programPath, options.dataArguments, passedOn,
                            options.jobs > 0 ? options.jobs : defaultJobs());
    const std::string& dataArgument = options.dataArguments.front();

    // The engine library sits beside the program.
    TEngineRun run(dataArgument, ProgramDirectory(programPath));
    // A name the run cannot take is refused as a usage error (64) before the file's existence is
    // checked.
    if (const std::string refusal = run.Refusal(); !refusal.empty()) {
        std::cerr << "dravik run: " << refusal << '\n';
        return kExitUsage;
    }
    std::error_code ec;
    if (!fs::is_regular_file(run.Files().Data, ec)) {
        std::cerr << "dravik run: cannot find the data file " << dataArgument << '\n';
        return kExitNoInput;
    }
    // A value the analysis cannot use is reported here, before the engine
    // runs; values outside a method's range are listed and analysed.
    const DataFileCheck check = checkDataFile(run.Files().Data);
    if (check.HasErrors()) {
        std::cerr << "dravik run: " << dataArgument
                  << " has values the analysis cannot use; it was not run:\n";
        printProblems(check, std::cerr);
        return kExitDataError;
    }
    printProblems(check, std::cerr);

    InstallInterruptCleanup();
    if (const int busy = lockRunFolder(run, options.wait); busy != 0)
        return busy;
    // Set before CallEngine, because the engine runs inside this process and reads its environment
    // after this point. A refusal only warns; the run goes on without console output.
    if (options.console && !SetProcessEnvironment("DRAVIK_CONSOLE", "1"))
        std::cerr << "dravik run: the engine's console output cannot be switched on\n";
    const TRunOutcome outcome = run.CallEngine();
    // Only Ran goes on to read the result files. Failing to write names.dat gives 73, and an
    // engine library that cannot be bound gives 69.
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
    // The outcome follows the result code, with the reasons from the run
    // notes. A run that did not complete says what ended it on standard
    // error, its first line as the command's message.
    const std::string outcomeText = forTerminal(RunOutcomeText(
        outcome.EngineResult, ReadRunNotesFile(files.Notes), fs::path(files.Notes).filename().string()));
    if (RunCompleted(outcome.EngineResult))
        std::cout << outcomeText << '\n';
    else
        std::cerr << "dravik run: " << outcomeText << '\n';
    // The three paths are printed whether or not the run completed, so the notes of a failed run
    // can still be found.
    std::cout << kReportLabel << files.Report << '\n'
              << kNotesLabel << files.Notes << '\n'
              << kPlotDataLabel << files.Plot << '\n';
    // An incomplete run exits with the engine's own code, e.g. 3 when the design load is not
    // reached. Earlier graphs are removed only when RunReportedItsEnd holds for that code.
    if (!RunCompleted(outcome.EngineResult)) {
#if DRAVIK_CLI_GRAPHS
        // No graph of an earlier run may stand beside this run's report.
        if (RunReportedItsEnd(outcome.EngineResult))
            removeRunGraphs(files.Data);
#endif
        return outcome.EngineResult;
    }
#if DRAVIK_CLI_GRAPHS
    // The graphs read the plot data of this run: still inside the folder lock.
    const bool graphsWritten = !options.graphs || renderRunGraphs(files.Data, *check.project, std::cout, std::cerr);
    // A graph that cannot be written turns only a result of 0 into 73; any other engine result is
    // returned unchanged.
    if (!graphsWritten && outcome.EngineResult == 0)
        return kExitCannotCreate;
#endif
    return outcome.EngineResult;
}

} // namespace dravik::cli
