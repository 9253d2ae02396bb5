// The largest problem the engine takes (29 layers down to 490 ft, stem
// diameters 1 to 30 ft, shaft length given), with its tip in sand, so that
// every one of the 59 diameters ends with three calls of the t-z settlement
// solver. One iteration is one whole run: data input, the walk, the rows,
// the report, the plot data and TZDATA.DAT.
//
// Run with --benchmark_repetitions=10 and read the median;
// `--write-data FILE` only writes the problem's data file.
#include "dravik_version.h"
#include "engine/run.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace dravik::engine;

constexpr int kLayers = 29;
constexpr double kProfileDepthFt = 490.0;
constexpr double kShaftLengthFt = 420.0;  // in layer 25, a sand layer

// Sand (odd layers) and clay (even layers) of equal thickness; the water
// table at 10 ft. Lines in the data-file layout, CR LF.
void writeLargestSoilTipProblem(const fs::path& path)
{
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    const char* eol = "\r\n";
    f << "Largest problem - sand and clay to 490 ft, tip in sand" << eol;
    f << "1 " << eol;
    f << "2 1 1 10 1 2" << eol;
    f << "1 30 0 0 0 0 4000000" << eol;
    f << kLayers << " 10 " << kShaftLengthFt << " 2.5 3" << eol;
    for (int k = 1; k <= kLayers; ++k) {
        const double bottom = kProfileDepthFt * k / kLayers;
        const int n = 10 + k;  // blow counts grow with depth
        if (k % 2 == 1) {
            f << "1 " << bottom << " " << eol;
            f << "0.0 120 " << 32 + (k % 5) << " 0.0 " << n << " 0 0 1 1 " << eol;
            f << "0.0 122 " << 33 + (k % 5) << " 0.0 " << n + 2 << " 0 0 1 1 " << eol;
            f << "2 " << eol << "0 0 " << eol;
        } else {
            f << "2 " << bottom << " " << eol;
            f << "0 118 0.0 " << 1500 + 100 * k << " 0 0 0 1 1 " << eol;
            f << "0 120 0.0 " << 1600 + 100 * k << " 0 0 0 1 1 " << eol;
            f << "0 0" << eol;
        }
    }
    if (!f)
        throw std::runtime_error("cannot write the benchmark's data file");
}

LocalDateTime fixedClock() { return {2012, 7, 13, 12, 0, 0}; }

// state.range(0): 1 writes TZDATA.DAT as a run does, 0 leaves it out to
// show what the rest of the run costs.
void BM_LargestProblemWithSoilTip(benchmark::State& state)
{
    const fs::path dir = fs::temp_directory_path() / "dravik_settlement_bench";
    fs::create_directories(dir);
    RunFiles files;
    files.versionText = dravik::kProgramVersion;
    files.dataPath = (dir / "largest.dkd").string();
    files.reportPath = (dir / "largest.dko").string();
    files.plotPath = (dir / "largest.dkp").string();
    files.notesPath = (dir / "largest.dkr").string();
    files.tzDataPath = state.range(0) != 0 ? (dir / "TZDATA.DAT").string() : std::string();
    writeLargestSoilTipProblem(files.dataPath);

    int result = -1;
    for (auto _ : state) {
        result = runAnalysis(files, nullptr, fixedClock);
        benchmark::DoNotOptimize(result);
    }
    if (result != 0)
        state.SkipWithError(("the run ended with result " + std::to_string(result)).c_str());
}
BENCHMARK(BM_LargestProblemWithSoilTip)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace

// `--write-data FILE` writes the data file of the problem and runs nothing:
// the scripts that time whole commands on the largest problem use it.
int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "--write-data") {
        writeLargestSoilTipProblem(argv[2]);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
