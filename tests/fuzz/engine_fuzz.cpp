// Fuzz target of the analysis engine (libFuzzer): every input is a data file,
// read by the engine's reader, analysed (capacity for every diameter, the
// load-settlement curves of rock and soil tips) and written to the report,
// plot-data, run-notes and t-z outputs, all kept in memory.
//
// Beyond "no crash, no hang, no sanitizer report", every run must keep the
// engine's contract with its callers: a result code the caller knows, no
// exception escaping the analysis (an index guard that fires is a hole in the
// input ranges), no number written that is not finite, outputs of a bounded
// size, and a plot-data file whose diameter count the graphs accept.
#include "engine/capacity.h"
#include "engine/data_input.h"
#include "engine/output_streams.h"
#include "engine/problem_model.h"
#include "engine/result_codes.h"
#include "engine/run.h"
#include "engine/tz_solver.h"
#include "tests/engine/finite_numbers.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

namespace {

using namespace dravik::engine;

constexpr std::size_t kLargestOutputBytes = 64u << 20;  // 200 diameters of 500 rows fit easily
constexpr int kMostPlottedDiameters = 1000;              // the plot reader's limit

[[noreturn]] void broken(const char* what, const std::string& detail)
{
    std::fprintf(stderr, "engine_fuzz: %s\n%s\n", what, detail.c_str());
    std::abort();
}

bool knownResult(int code)
{
    return code == kRunCompleted || code == kRunTzStationBeyondStrengthCurve || code == kRunNeedAnotherSoilLayer ||
           code == kRunTzShaftBeyondStrengthCurve || code == kRunDataFileUnreadable || code == kRunProfileTooLarge;
}

// The report with the echo of the title blanked: the title is the user's
// text, whatever words it holds. Only the title line itself (the report's
// margin, then the title) is blanked: the same bytes elsewhere, such as a
// one-character title inside a quoted data-file token, stay as written.
std::string withoutTitle(std::string report, const std::string& input)
{
    constexpr std::string_view kReportMargin = "     ";
    std::string title = input.substr(0, input.find('\n'));
    if (!title.empty() && title.back() == '\r')
        title.pop_back();
    title.resize(std::min<std::size_t>(title.size(), 72));
    if (title.empty())
        return report;
    const std::string titleLine = std::string(kReportMargin) + title;
    for (std::size_t lineStart = 0; lineStart < report.size();) {
        if (report.compare(lineStart, titleLine.size(), titleLine) == 0)
            report.replace(lineStart + kReportMargin.size(), title.size(), std::string(title.size(), ' '));
        const std::size_t lineEnd = report.find('\n', lineStart);
        if (lineEnd == std::string::npos)
            break;
        lineStart = lineEnd + 1;
    }
    return report;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string inputText(reinterpret_cast<const char*>(data), size);
    std::istringstream input(inputText);
    std::ostringstream report, plot, notes, tzData;
    OutputStreams out{FixedFormatWriter(), FixedFormatWriter(&report), FixedFormatWriter(&plot),
                      FixedFormatWriter(&notes)};

    auto model = std::make_unique<ProblemModel>();
    int result = kRunCompleted;
    try {
        result = loadInput(*model, input, out);
        if (result == kRunCompleted)
            result = analyseCapacity(*model, out);
        if (model->pendingTzData) {
            FixedFormatWriter tz(&tzData);
            writeTzDataFile(tz, *model->pendingTzData, model->pendingTzData->si);
        }
    } catch (const std::exception& error) {
        broken("an exception escaped the analysis", error.what());
    }

    if (!knownResult(result))
        broken("unknown result code", std::to_string(result));
    const std::string reportText = withoutTitle(report.str(), inputText);
    const std::string plotText = plot.str();
    const std::string notesText = notes.str();
    for (const auto& [name, text] : {std::pair{"report", &reportText}, std::pair{"plot data", &plotText},
                                     std::pair{"run notes", &notesText}}) {
        if (dravik::engine::test::hasNonFiniteNumber(*text))
            broken("a number that is not finite in the", name);
    }
    if (dravik::engine::test::hasNonFiniteNumber(tzData.str()))
        broken("a number that is not finite in", "TZDATA.DAT");
    if (reportText.size() + plotText.size() > kLargestOutputBytes)
        broken("outputs beyond their bound", std::to_string(reportText.size() + plotText.size()) + " bytes");
    std::istringstream plotHead(plotText);
    int diameters = 0;
    if (plotHead >> diameters && diameters > kMostPlottedDiameters)
        broken("more diameters than the graphs read", std::to_string(diameters));
    return 0;
}
