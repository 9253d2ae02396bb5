// `dravik run FILE.dkd [--console]`: one analysis run, as the desktop
// program's Run Analysis does it, without windows.
#include "cli/commands.h"

#include "shell/dynamic_library.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <system_error>

namespace dravik::cli {

namespace {

namespace fs = std::filesystem;

constexpr const char* kEngineLibraryName = "Dravik2012_DLL.so";
constexpr const char* kEntryName = "_IDRAVIK";
constexpr std::int32_t kRunCallCode = 13;
constexpr const char* kVersionText = "2012.7.13";
constexpr const char* kNamesFileName = "names.dat";

using EntryFunction = std::int32_t (*)(std::int32_t);

// Directory of the running program: the engine library sits beside it.
fs::path programDirectory(const std::string& programPath)
{
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec)
        return self.parent_path();
    return fs::absolute(programPath, ec).parent_path();
}

fs::path withExtension(fs::path path, const char* extension)
{
    return path.replace_extension(extension);
}

struct RunPaths {
    fs::path data, report, plot, notes;
};

bool writeNamesFile(const fs::path& namesPath, const RunPaths& paths)
{
    std::ofstream names(namesPath, std::ios::binary | std::ios::trunc);
    names << kVersionText << '\n'
          << 0 << '\n'
          << paths.data.string() << '\n'
          << paths.report.string() << '\n'
          << paths.plot.string() << '\n'
          << paths.notes.string() << '\n';
    names.close();
    return !names.fail();
}

// Binds the engine and returns its entry, or null with the reason in `why`.
EntryFunction bindEngine(TDynamicLibrary& library, const fs::path& libraryPath, std::string& why)
{
    try {
        library.SetPath(libraryPath.string());
        library.Open();
        if (!library.IsOpen()) {
            why = library.LastError();
            return nullptr;
        }
        auto entry = reinterpret_cast<EntryFunction>(library.GetProc(kEntryName));
        if (entry == nullptr)
            why = std::string("the library has no entry ") + kEntryName;
        return entry;
    } catch (const EDLLError& error) {
        why = error.what();
        if (!library.LastError().empty())
            why += " (" + library.LastError() + ")";
        return nullptr;
    }
}

} // namespace

void printRunHelp(std::ostream& out)
{
    out << "Usage: dravik run FILE.dkd [--console]\n\n"
           "Analyses the data file FILE.dkd with the engine library Dravik2012_DLL.so\n"
           "found beside this program, as the desktop program's Run Analysis does:\n"
           "writes names.dat in the data file's directory, calls the engine, deletes\n"
           "names.dat and prints the paths of the files of the run:\n"
           "  FILE.dko  report        FILE.dkr  run notes        FILE.dkp  plot data\n\n"
           "  --console   show the engine's console output on standard error\n"
           "              (the same as setting DRAVIK_CONSOLE=1)\n\n"
           "Exit status: the engine's result: 0 completed; 2 or 4 the settlement\n"
           "solver failed; 3 the design load is not reached in the soil profile;\n"
           "5 names.dat unreadable; 6 the data file cannot be read (see the run\n"
           "notes); 7 more than 29 layers or a profile deeper than 500 ft;\n"
           "8 a soil type or tip condition the analysis cannot handle; 9 an output\n"
           "file could not be written; 10 an internal error.\n"
           "The command itself exits with 64 for wrong arguments, 66 when the data\n"
           "file does not exist, 69 when the engine library cannot be bound and 73\n"
           "when names.dat cannot be written.\n";
}

int runCommand(const std::string& programPath, const std::vector<std::string>& args)
{
    std::string dataArgument;
    bool console = false;
    for (const std::string& arg : args) {
        if (arg == "--console")
            console = true;
        else if (!arg.empty() && arg[0] == '-') {
            std::cerr << "dravik run: unknown option " << arg << "\n\n";
            printRunHelp(std::cerr);
            return kExitUsage;
        } else if (dataArgument.empty())
            dataArgument = arg;
        else {
            std::cerr << "dravik run: only one data file can be analysed at a time\n";
            return kExitUsage;
        }
    }
    if (dataArgument.empty()) {
        printRunHelp(std::cerr);
        return kExitUsage;
    }

    std::error_code ec;
    RunPaths paths;
    paths.data = fs::absolute(dataArgument, ec).lexically_normal();
    if (ec || !fs::is_regular_file(paths.data, ec)) {
        std::cerr << "dravik run: cannot find the data file " << dataArgument << '\n';
        return kExitNoInput;
    }
    paths.report = withExtension(paths.data, ".dko");
    paths.plot = withExtension(paths.data, ".dkp");
    paths.notes = withExtension(paths.data, ".dkr");
    const fs::path libraryPath = programDirectory(programPath) / kEngineLibraryName;

    // The engine reads names.dat from the working directory: the data file's.
    fs::current_path(paths.data.parent_path(), ec);
    if (ec) {
        std::cerr << "dravik run: cannot enter " << paths.data.parent_path().string() << ": "
                  << ec.message() << '\n';
        return kExitNoInput;
    }
    const fs::path namesPath = paths.data.parent_path() / kNamesFileName;
    if (!writeNamesFile(namesPath, paths)) {
        std::cerr << "dravik run: cannot write " << namesPath.string() << '\n';
        fs::remove(namesPath, ec);
        return kExitCannotCreate;
    }

    int result = 0;
    {
        TDynamicLibrary library;
        std::string why;
        const EntryFunction entry = bindEngine(library, libraryPath, why);
        if (entry == nullptr) {
            fs::remove(namesPath, ec);
            std::cerr << "Attempt to initialize DLL failed\n"
                      << "  " << libraryPath.string() << ": " << why << '\n';
            return kExitEngineUnavailable;
        }
        if (console)
            ::setenv("DRAVIK_CONSOLE", "1", 1);
        result = entry(kRunCallCode);
    }  // the library is unloaded here

    if (result == 0)
        std::cout << "Computations are completed.\n";
    else
        std::cout << "Computations are completed, but there may be errors.\n";
    std::cout << "Please, check output file for results or error messages.\n";
    fs::remove(namesPath, ec);

    std::cout << "Report:    " << paths.report.string() << '\n'
              << "Run notes: " << paths.notes.string() << '\n'
              << "Plot data: " << paths.plot.string() << '\n';
    renderRunGraphs(paths.data.string(), std::cout, std::cerr);
    return result;
}

} // namespace dravik::cli
