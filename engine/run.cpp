#include "engine/run.h"

#include "engine/capacity.h"
#include "engine/data_input.h"
#include "engine/output_streams.h"
#include "engine/problem_model.h"
#include "engine/tz_solver.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <exception>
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

void reportOpenFailure(const std::string& path)
{
    std::cerr << "Dravik2012_DLL: cannot create " << path << ": " << std::strerror(errno) << '\n';
}

int runBody(const RunFiles& files, std::ifstream& data, OutputStreams& out)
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
    writePendingTzData(*model, out);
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
    const auto slash = path.find_last_of('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    parts.directory = path.substr(0, nameStart);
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

LocalDateTime systemLocalTime()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return LocalDateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                         local.tm_hour,        local.tm_min,     local.tm_sec};
}

int runAnalysis(const RunFiles& files, std::ostream* console, const Clock& clock)
{
    FixedFormatWriter consoleWriter(console);
    consoleWriter.line(" VERTICALLY LOADED DRILLED SHAFT ANALYSIS PROGRAM DRAVIK").blankLines(2);

    std::ifstream data(files.dataPath, std::ios::binary);
    const auto writeMode = std::ios::binary | std::ios::out | std::ios::trunc;
    std::ofstream report(files.reportPath, writeMode);
    if (!report.is_open()) {
        reportOpenFailure(files.reportPath);
        return kRunOutputFileFailed;
    }
    std::ofstream plot(files.plotPath, writeMode);
    if (!plot.is_open()) {
        reportOpenFailure(files.plotPath);
        return kRunOutputFileFailed;
    }
    std::ofstream notes(files.notesPath, writeMode);
    if (!notes.is_open()) {
        reportOpenFailure(files.notesPath);
        return kRunOutputFileFailed;
    }

    OutputStreams out{consoleWriter, FixedFormatWriter(&report), FixedFormatWriter(&plot),
                      FixedFormatWriter(&notes)};
    writeHeading(out.report, files);
    writeFileSection(out.report, files);
    writeDateAndTime(out.report, clock ? clock() : systemLocalTime());

    int result = kRunCompleted;
    try {
        result = runBody(files, data, out);
    } catch (const std::exception& error) {
        out.notes.blankLines(2).text("     THE ANALYSIS STOPPED ON AN INTERNAL ERROR: ")
            .line(error.what());
        std::cerr << "Dravik2012_DLL: the analysis stopped: " << error.what() << '\n';
        result = kRunInternalError;
    }

    report.close();
    plot.close();
    notes.close();
    if (report.fail() || plot.fail() || notes.fail()) {
        std::cerr << "Dravik2012_DLL: writing an output file failed (disk full or file removed)\n";
        if (result == kRunCompleted)
            result = kRunOutputFileFailed;
    }
    return result;
}

} // namespace dravik::engine
