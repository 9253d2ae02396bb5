// Reading and writing the data file through the project model, as Open and
// Save do it: a 20-layer project (the soil table's most) cycling through the
// nine soil types.
//
//   Read       TProgramData::CreateFromFile: a new project, the token reader,
//              every layer's type switch and sub-table values
//   FileText   the whole file text (no disk)
//   Write      FileText, then the safe save (a file beside the old one, flushed
//              to disk, renamed over it)
//   SetUnits   English to SI and back, every table and sub-table
//
// Run with --benchmark_repetitions=10 --benchmark_report_aggregates_only=true
// and read the median.
#include "components/column_types.h"
#include "shell/program_data.h"
#include "units/unit_strings.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace dravik;

constexpr std::int32_t kLayers = 20;

fs::path benchDirectory()
{
    const fs::path dir = fs::temp_directory_path() / "dravik-project-file-bench";
    fs::create_directories(dir);
    return dir;
}

// Fills a project with 20 layers of every type in turn, 5 ft each, every
// sub-table value non-zero.
void fillProject(TProgramData& project)
{
    TGridTable& d = project.Tables().D();
    d.SetRowCount(kLayers);
    for (std::int32_t row = 0; row < kLayers; ++row) {
        d.GetData(layer_col::kSoilType, row).SetAsInteger(row % kSoilTypeCount + 1);
        d.GetData(layer_col::kBottomDepth, row).SetAsFloat(5.0L * (row + 1));
        d.GetData(layer_col::kMaxSideFriction, row).SetAsFloat(1000.0L + row);
        TGridTable& data = *d.GetData(layer_col::kLayerData, row).GetAsTable();
        for (std::int32_t col = 0; col < data.ColumnCount(); ++col)
            for (std::int32_t r = 0; r < data.RowCount(); ++r) {
                try {
                    data.GetData(col, r).SetAsFloat(100.0L + col + 0.5L * r);
                } catch (const EInvalidCast&) {
                    data.GetData(col, r).SetAsInteger(col + r + 1);
                }
            }
    }
    project.MinDiameter = 3;
    project.MaxDiameter = 6;
    project.ShaftLength = 60;
    project.ShaftModulus = 4000000;
}

struct Fixture {
    Fixture() : project(tables)
    {
        fillProject(project);
        project.FileName = (benchDirectory() / "twenty_layers.dkd").string();
        project.Write();
    }
    TSoilTables tables;
    TProgramData project;
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void BM_Read(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        TProjectLoad load = TProgramData::CreateFromFile(f.tables, f.project.FileName, true);
        if (!load.ErrorMessage.empty())
            throw std::runtime_error(load.ErrorMessage);
        benchmark::DoNotOptimize(load.Project.get());
    }
}
BENCHMARK(BM_Read)->Unit(benchmark::kMicrosecond);

void BM_FileText(benchmark::State& state)
{
    Fixture& f = fixture();
    TProjectLoad load = TProgramData::CreateFromFile(f.tables, f.project.FileName, true);
    for (auto _ : state)
        benchmark::DoNotOptimize(load.Project->FileText());
}
BENCHMARK(BM_FileText)->Unit(benchmark::kMicrosecond);

void BM_Write(benchmark::State& state)
{
    Fixture& f = fixture();
    TProjectLoad load = TProgramData::CreateFromFile(f.tables, f.project.FileName, true);
    load.Project->FileName = (benchDirectory() / "written.dkd").string();
    for (auto _ : state)
        load.Project->Write();
}
BENCHMARK(BM_Write)->Unit(benchmark::kMicrosecond);

void BM_SetUnits(benchmark::State& state)
{
    Fixture& f = fixture();
    TProjectLoad load = TProgramData::CreateFromFile(f.tables, f.project.FileName, true);
    for (auto _ : state) {
        load.Project->SetUnits(kUnitsSI);
        load.Project->SetUnits(kUnitsEnglish);
    }
}
BENCHMARK(BM_SetUnits)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
