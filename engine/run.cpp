#include "engine/run.h"

#include "engine/capacity.h"
#include "engine/data_input.h"
#include "engine/output_file.h"
#include "engine/output_streams.h"
#include "engine/problem_model.h"
#include "engine/tz_solver.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

namespace dravik::engine {

namespace {

constexpr int kVersionWidth = 12;
constexpr std::size_t kMaxExtensionLength = 5;  // dot included

constexpr const char* kMonthNames[] = {"January", "February", "March",     "April",
                                       "May",     "June",     "July",      "August",
                                       "September", "October", "November", "December"};

// Windows paths (where the system's own separator is the backslash) also
// take "/" and may begin with a drive letter; elsewhere "/" is the only
// separator and "C:" is an ordinary folder name.
constexpr bool kWindowsPaths = std::filesystem::path::preferred_separator == '\\';

bool isFolderSeparator(char c)
{
    return c == '/' || (kWindowsPaths && c == '\\');
}

bool hasDriveLetter(const std::string& path)
{
    const auto isLetter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    return kWindowsPaths && path.size() >= 2 && isLetter(path[0]) && path[1] == ':';
}

std::string trimTrailingBlanks(std::string s)
{
    const auto end = s.find_last_not_of(' ');
    s.erase(end == std::string::npos ? 0 : end + 1);
    return s;
}

std::string twoDigits(int value)
{
    std::string text = std::to_string(value);
    return text.size() < 2 ? "0" + text : text;
}

// The year right-aligned in four characters (a wider year is written whole).
std::string yearField(int year)
{
    std::string text = std::to_string(year);
    return text.size() < 4 ? std::string(4 - text.size(), ' ') + text : text;
}

void writeHeading(FixedFormatWriter& w, const RunFiles& files)
{
    const std::string rule = std::string(5, ' ') + std::string(73, '=');
    w.line(rule).endl();
    w.blanks(20).text("  DRAVIK for Windows, Version ").line(versionField(files.versionText)).endl();
    w.blanks(20).line("VERTICALLY LOADED DRILLED SHAFT ANALYSIS").endl();
    w.line(rule).endl();
}

void writeFileSection(FixedFormatWriter& w, const RunFiles& files)
{
    const PathParts data = splitPath(files.dataPath);
    auto nameAndExtension = [](const std::string& path) {
        const PathParts parts = splitPath(path);
        return parts.name + parts.extension;
    };
    w.text("     Path to file locations      : ").line(data.drive + data.directory);
    w.text("     Name of input data file     : ").line(data.name + data.extension);
    w.text("     Name of output file         : ").line(nameAndExtension(files.reportPath));
    w.text("     Name of plot output file    : ").line(nameAndExtension(files.plotPath));
    w.text("     Name of runtime file        : ").line(nameAndExtension(files.notesPath));
    w.blankLines(2);
}

void writeDateAndTime(FixedFormatWriter& w, const LocalDateTime& t)
{
    const std::string rule = std::string(5, ' ') + std::string(73, '-');
    const int monthIndex = t.month >= 1 && t.month <= 12 ? t.month - 1 : 0;
    w.line(rule);
    w.blanks(26).line("Time and Date of Analysis");
    w.line(rule).endl();
    w.blanks(15).text("Date:  ").text(kMonthNames[monthIndex]).text(" ").text(twoDigits(t.day))
        .text(", ").text(yearField(t.year)).blanks(5).text("Time:  ")
        .text(twoDigits(t.hour)).text(":").text(twoDigits(t.minute)).text(":")
        .line(twoDigits(t.second)).endl();
}

void reportOpenFailure(const OutputFile& file)
{
    std::cerr << "Dravik2012_DLL: cannot create " << file.Path() << ": " << file.Error() << '\n';
}

bool sameFile(const std::string& a, const std::string& b)
{
    std::error_code ec;
    return std::filesystem::equivalent(a, b, ec) && !ec;
}

// Opens the three outputs, creating those that are missing, before emptying
// any of them: a run that cannot write one of its files (a folder in the way,
// no permission) changes none, and removes those it created. A name of the
// data file among them (a link, or a second name of the same file) would
// destroy the input before it is read, and is refused the same way.
bool openOutputs(const RunFiles& files, OutputFile& report, OutputFile& plot, OutputFile& notes)
{
    OutputFile* outputs[] = {&report, &plot, &notes};
    const std::string* paths[] = {&files.reportPath, &files.plotPath, &files.notesPath};
    auto giveUp = [&] {
        for (OutputFile* output : outputs)
            output->RemoveIfCreated();
        return false;
    };
    for (std::size_t k = 0; k < 3; ++k) {
        if (!outputs[k]->Open(*paths[k])) {
            reportOpenFailure(*outputs[k]);
            return giveUp();
        }
        if (sameFile(*paths[k], files.dataPath)) {
            std::cerr << "Dravik2012_DLL: " << *paths[k] << " is the data file itself; nothing is written\n";
            return giveUp();
        }
    }
    if (!files.tzDataPath.empty() && sameFile(files.tzDataPath, files.dataPath)) {
        std::cerr << "Dravik2012_DLL: " << files.tzDataPath << " is the data file itself; nothing is written\n";
        return giveUp();
    }
    for (OutputFile* output : outputs) {
        if (!output->Truncate()) {
            std::cerr << "Dravik2012_DLL: cannot empty " << output->Path() << ": " << output->Error() << '\n';
            return false;
        }
    }
    return true;
}

// TZDATA.DAT holds the t-z curves of the last run in its folder. A run that
// writes none (a rock tip, or a run that ended before its settlement
// analysis) removes the one of an earlier run, which would otherwise be read
// as this run's. (A link at the name is removed, not what it points to.)
void removeEarlierTzData(const std::string& path)
{
    if (path.empty())
        return;
    std::error_code ec;
    std::filesystem::remove(path, ec);
}

// `tzDataWritten` tells whether the run wrote its own TZDATA.DAT.
int runBody(const RunFiles& files, std::ifstream& data, OutputStreams& out, bool& tzDataWritten)
{
    if (!data.is_open()) {
        reportDataFileMissing(files.dataPath, out);
        return kRunDataFileUnreadable;
    }
    // The model is large and grows with the analysis: keep it off the stack.
    auto model = std::make_unique<ProblemModel>();
    model->tzDataPath = files.tzDataPath;
    const int loaded = loadInput(*model, data, out);
    if (loaded != kRunCompleted)
        return loaded;
    const int result = analyseCapacity(*model, out);
    const bool tzDataPending = model->pendingTzData != nullptr;
    std::string why;
    const bool tzDataFileWritten = writePendingTzData(*model, out, &why);
    tzDataWritten = tzDataPending && tzDataFileWritten;
    if (!tzDataFileWritten) {
        std::cerr << "Dravik2012_DLL: writing " << files.tzDataPath << " failed: " << why << '\n';
        if (result == kRunCompleted)
            return kRunOutputFileFailed;
    }
    return result;
}

} // namespace

std::string versionField(const std::string& versionText)
{
    std::string field = versionText.substr(0, kVersionWidth);
    field.resize(kVersionWidth, ' ');
    return field;
}

PathParts splitPath(const std::string& path)
{
    PathParts parts;
    const std::size_t driveLength = hasDriveLetter(path) ? 2 : 0;
    parts.drive = path.substr(0, driveLength);
    std::size_t nameStart = driveLength;
    for (std::size_t k = driveLength; k < path.size(); ++k)
        if (isFolderSeparator(path[k]))
            nameStart = k + 1;
    parts.directory = path.substr(driveLength, nameStart - driveLength);
    const std::string fileName = path.substr(nameStart);
    const auto dot = fileName.find_last_of('.');
    if (dot == std::string::npos) {
        parts.name = fileName;
    } else {
        parts.name = fileName.substr(0, dot);
        parts.extension = fileName.substr(dot, kMaxExtensionLength);
    }
    parts.directory = trimTrailingBlanks(parts.directory);
    parts.name = trimTrailingBlanks(parts.name);
    parts.extension = trimTrailingBlanks(parts.extension);
    return parts;
}

int runAnalysis(const RunFiles& files, std::ostream* console, const Clock& clock)
{
    FixedFormatWriter consoleWriter(console);
    consoleWriter.line(" VERTICALLY LOADED DRILLED SHAFT ANALYSIS PROGRAM DRAVIK").blankLines(2);

    std::ifstream data(files.dataPath, std::ios::binary);
    OutputFile report;
    OutputFile plot;
    OutputFile notes;
    if (!openOutputs(files, report, plot, notes))
        return kRunOutputFileFailed;

    OutputStreams out{consoleWriter, FixedFormatWriter(&report.Stream()), FixedFormatWriter(&plot.Stream()),
                      FixedFormatWriter(&notes.Stream())};
    writeHeading(out.report, files);
    writeFileSection(out.report, files);
    writeDateAndTime(out.report, clock ? clock() : systemLocalTime());

    int result = kRunCompleted;
    bool tzDataWritten = false;
    try {
        result = runBody(files, data, out, tzDataWritten);
    } catch (const std::exception& error) {
        out.notes.blankLines(2).text("     THE ANALYSIS STOPPED ON AN INTERNAL ERROR: ")
            .line(error.what());
        std::cerr << "Dravik2012_DLL: the analysis stopped: " << error.what() << '\n';
        result = kRunInternalError;
    }
    if (!tzDataWritten)
        removeEarlierTzData(files.tzDataPath);

    bool written = true;
    for (OutputFile* output : {&report, &plot, &notes}) {
        if (!output->Close()) {
            std::cerr << "Dravik2012_DLL: writing " << output->Path() << " failed: " << output->Error() << '\n';
            written = false;
        }
    }
    if (!written && result == kRunCompleted)
        result = kRunOutputFileFailed;
    return result;
}

} // namespace dravik::engine
