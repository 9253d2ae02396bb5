// The work of `dravik check` on the largest problem the analysis takes (29
// layers down to 490 ft, stem diameters 1 to 30 ft): the data file read as
// the desktop program opens it, every value checked against the range table,
// each problem put in words. The command adds only its process start and the
// printing; time the whole command with /usr/bin/time -v against
// `dravik --version` for the start.
//
//   ReadAndCheck   TProgramData::CreateFromFile, CheckProject, DescribeProblem
//   CheckOnly      CheckProject and DescribeProblem of a project already read
//
// Run with --benchmark_repetitions=10 --benchmark_report_aggregates_only=true
// and read the median.
#include "bench/largest_problem.h"
#include "shell/program_data.h"
#include "shell/range_table.h"
#include "shell/soil_tables.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace dravik;

fs::path largestProblemFile()
{
    const fs::path dir = fs::temp_directory_path() / "dravik-check-bench";
    fs::create_directories(dir);
    const fs::path file = dir / "largest.dkd";
    bench::writeProblem(file, bench::kLargestDiameterCount, bench::kLargestProfileFt);
    return file;
}

std::size_t describedLength(const std::vector<TInputProblem>& problems)
{
    std::size_t length = 0;
    for (const TInputProblem& problem : problems) {
        if (problem.Severity == TSeverity::Error)
            throw std::runtime_error("the largest problem is refused: " + DescribeProblem(problem));
        length += DescribeProblem(problem).size();
    }
    return length;
}

void ReadAndCheck(benchmark::State& state)
{
    const std::string file = largestProblemFile().string();
    for (auto _ : state) {
        TSoilTables tables;
        TProjectLoad load = TProgramData::CreateFromFile(tables, file, true);
        if (!load.ErrorMessage.empty())
            throw std::runtime_error("the largest problem cannot be read: " + load.ErrorMessage);
        benchmark::DoNotOptimize(describedLength(CheckProject(*load.Project)));
    }
}
BENCHMARK(ReadAndCheck)->Unit(benchmark::kMicrosecond);

void CheckOnly(benchmark::State& state)
{
    TSoilTables tables;
    TProjectLoad load = TProgramData::CreateFromFile(tables, largestProblemFile().string(), true);
    if (!load.ErrorMessage.empty())
        throw std::runtime_error("the largest problem cannot be read: " + load.ErrorMessage);
    for (auto _ : state)
        benchmark::DoNotOptimize(describedLength(CheckProject(*load.Project)));
}
BENCHMARK(CheckOnly)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
