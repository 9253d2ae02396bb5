// Sub-commands of the `dravik` command. Each lives in its own file and is
// listed in the dispatch table of main.cpp.
#pragma once

#include "shell/program_data.h"
#include "shell/range_table.h"
#include "shell/soil_tables.h"

#include <memory>

#include <ostream>
#include <string>
#include <vector>

namespace dravik::cli {

// Exit codes of the command itself (the engine's result codes are 0 to 10).
inline constexpr int kExitUsage = 64;          // wrong arguments
inline constexpr int kExitDataError = 65;      // the data file has errors or cannot be read
inline constexpr int kExitNoInput = 66;        // the input file does not exist
inline constexpr int kExitCannotCreate = 73;   // a file of the run could not be written
inline constexpr int kExitIoError = 74;        // standard output could not be written
inline constexpr int kExitEngineUnavailable = 69;  // the engine library could not be bound
inline constexpr int kExitFolderBusy = 75;     // another run holds the folder (run --no-wait)
inline constexpr int kExitCannotStart = 71;    // a run of many files could not start one of its runs

// The folder of the running program (`programPath` is its argv[0]): the
// engine library and the user's manual are found from it.
std::string ProgramDirectory(const std::string& programPath);

// Every sub-command receives the path of the running program and the
// arguments that follow its name, and returns the exit code.
using CommandFunction = int (*)(const std::string& programPath, const std::vector<std::string>& args);

int runCommand(const std::string& programPath, const std::vector<std::string>& args);
void printRunHelp(std::ostream& out);
// Many data files, each run as `dravik run FILE OPTIONS...` in a process of
// its own, at most `jobs` at once and one at a time per folder; one line per
// file on standard output. Returns the worst (highest) exit status.
int runManyFiles(const std::string& programPath, const std::vector<std::string>& files,
                 const std::vector<std::string>& runOptions, int jobs);

// The labels of the lines that name the files of a run, padded so that the
// paths line up: report, run notes, plot data, graph.
inline constexpr const char* kReportLabel = "Report:    ";
inline constexpr const char* kNotesLabel = "Run notes: ";
inline constexpr const char* kPlotDataLabel = "Plot data: ";
inline constexpr const char* kGraphLabel = "Graph:     ";
inline constexpr const char* kRunFileLabels[] = {kReportLabel, kNotesLabel, kPlotDataLabel, kGraphLabel};

// The graph commands (built only with Qt, see cli/CMakeLists.txt).
int plotCommand(const std::string& programPath, const std::vector<std::string>& args);
void printPlotHelp(std::ostream& out);
// Draws the combined capacity graph and the combined settlement graph of a
// data file's plot data beside it (FILE_combined.png, FILE_settlement.png) and
// prints their paths to `out`. False when a graph image could not be written
// (why on `err`); a run without plot data or whose plot data cannot be read
// has nothing to draw, which is said on `err` and is not a write failure.
// `project` is the project read from the data file before the run.
bool renderRunGraphs(const std::string& dataFilePath, const TProgramData& project, std::ostream& out,
                     std::ostream& err);
// Removes the graph images renderRunGraphs draws beside a data file (after a
// run that did not complete, whose report would stand beside them).
void removeRunGraphs(const std::string& dataFilePath);
// A message for a terminal: its carriage-return line breaks become line feeds.
std::string forTerminal(std::string message);
// A message on one terminal line after a file name: its line breaks become blanks.
std::string onOneTerminalLine(std::string message);

int checkCommand(const std::string& programPath, const std::vector<std::string>& args);
void printCheckHelp(std::ostream& out);
// A data file read as the desktop program opens it and checked against the
// range table: the reader's message when it could not be read completely,
// else the problems found.
struct DataFileCheck {
    std::string readError;
    std::vector<TInputProblem> problems;
    // The project as read, kept for what follows (the graphs of a run read
    // it from here instead of reading the file again).
    std::unique_ptr<TSoilTables> tables;
    std::unique_ptr<TProgramData> project;
    bool HasErrors() const { return !readError.empty() || dravik::HasErrors(problems); }
};
DataFileCheck checkDataFile(const std::string& path);
// One line per problem (or the reader's message).
void printProblems(const DataFileCheck& check, std::ostream& out);

// Built only with Qt, as the graph commands.
int reportCommand(const std::string& programPath, const std::vector<std::string>& args);
void printReportHelp(std::ostream& out);

int convertCommand(const std::string& programPath, const std::vector<std::string>& args);
void printConvertHelp(std::ostream& out);

int exportCommand(const std::string& programPath, const std::vector<std::string>& args);
void printExportHelp(std::ostream& out);

} // namespace dravik::cli
