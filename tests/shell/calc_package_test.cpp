// The content of the calculation package: the inputs of a project as typed
// (names and units of the range table, coefficients given or defaulted with
// the value the analysis used), the results of its run as the report prints
// them, the warnings, the pictures asked for, and the checks that the run's
// files belong to the project as it stands.
//
// Projects are the examples; their runs are the whole-run golden files of the
// examples (real engine output), so every expected text below can be read in
// examples/NAME.dkd and tests/cli/golden/runs/NAME/.
#include "shell/calc_package.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "shell/program_data.h"
#include "shell/range_table.h"
#include "shell/soil_tables.h"
#include "tests/test_files.h"
#include "units/unit_strings.h"

namespace dravik {
namespace {

namespace fs = std::filesystem;
using test::readFile;

// Example projects and the golden runs of the same names; Example reads NAME.dkd from the first
// and NAME/NAME.dko, .dkp and .dkr from the second.
const fs::path kExamples = DRAVIK_EXAMPLES_DIR;
const fs::path kGoldenRuns = fs::path(DRAVIK_SOURCE_DIR) / "tests/cli/golden/runs";

// An example project with the results of its golden run (notes replaceable).
struct Example {
    // Declared before project, so the tables are built before the project is loaded with them and
    // destroyed after it.
    TSoilTables tables;
    std::unique_ptr<TProgramData> project;
    RunResults results;

    // Loads the example and expects no load error, then builds the results from the golden report,
    // plot data and run notes; when notes is given, its text replaces the golden .dkr, so a test
    // can feed run notes with warnings.
    explicit Example(const std::string& stem, const std::string* notes = nullptr)
    {
            TProjectLoad load = TProgramData::CreateFromFile(tables, (kExamples / (stem + ".dkd")).string(), true);
            EXPECT_EQ("", load.ErrorMessage) << stem;
            project = std::move(load.Project);
            const fs::path run = kGoldenRuns / stem;
            results = RunResultsFromText(readFile(run / (stem + ".dko")), readFile(run / (stem + ".dkp")),
                                         notes != nullptr ? *notes : readFile(run / (stem + ".dkr")));
    }
};

// Null for any block that is not text.
const PackageText* textOf(const PackageBlock& block) { return std::get_if<PackageText>(&block); }

// The first table after the heading `heading` (nothing when there is none).
const PackageTable* tableAfter(const CalcPackage& package, const std::string& heading)
{
    // seen turns on at a text block equal to the heading; the first table after it is returned
    // even when other text lies between, and null comes back when the heading is absent or no
    // table follows.
    bool seen = false;
    for (const PackageBlock& block : package.blocks) {
        if (const PackageText* t = textOf(block); t != nullptr && t->text == heading)
            seen = true;
        else if (const auto* table = std::get_if<PackageTable>(&block); table != nullptr && seen)
            return table;
    }
    return nullptr;
}

// The value cell of the row whose first cell is `name`.
std::string valueOf(const PackageTable& table, const std::string& name)
{
    // The first matching row wins; a row holding only its name gives an empty value, and a missing
    // row gives "(no row NAME)", which tests compare against to show a row is absent.
    for (const auto& row : table.rows)
        if (!row.empty() && row[0] == name)
            return row.size() > 1 ? row[1] : std::string();
    return "(no row " + name + ")";
}

std::vector<std::string> headersOf(const PackageTable& table)
{
    std::vector<std::string> headers;
    for (const PackageColumn& c : table.columns)
        headers.push_back(c.header);
    return headers;
}

std::vector<PackageGraph> graphsOf(const CalcPackage& package)
{
    std::vector<PackageGraph> graphs;
    for (const PackageBlock& block : package.blocks)
        if (const auto* g = std::get_if<PackageGraph>(&block))
            graphs.push_back(*g);
    return graphs;
}

// The range table's name of an input, the label in the first cell of its package row.
std::string name(TInputId id) { return InputField(id).Name; }

// ---- numbers --------------------------------------------------------------------------

TEST(CalcPackage, NumbersWithoutExponents)
{
    struct Case {
        long double value;
        int digits;
        const char* text;
    };
    // digits counts significant digits: 0.00001374 to 3 keeps 1, 3, 7 as 0.0000137; 123456.789 to
    // 3 rounds to 123000 without an exponent; 0.9996 rounds up to 1; -0.0 prints with no sign.
    const Case cases[] = {
        {4000000, 8, "4000000"},        // a concrete modulus in psi, never "4E6"
        {27000000, 8, "27000000"},
        {0.454, 3, "0.454"},
        {0.0000137, 3, "0.0000137"},   // a settlement in m of the first curve point
        {0.00001374, 3, "0.0000137"},
        {123456.789L, 3, "123000"},     // rounded to its significant digits
        {0.9996, 3, "1"},
        {2500, 8, "2500"},
        {0.5, 8, "0.5"},
        {-2.5, 8, "-2.5"},
        {-0.0, 3, "0"},
        {0, 3, "0"},
        {1e-12L, 3, "0"},               // below the ten decimals printed
    };
    // The value is cast to double for the failure message.
    for (const Case& c : cases)
        EXPECT_EQ(c.text, PlainNumber(c.value, c.digits)) << static_cast<double>(c.value) << " to " << c.digits;
}

// ---- title and inputs ----------------------------------------------------------------

// One example project at a time: a program holds one set of soil tables.
TEST(CalcPackage, TitleBlockStatesProjectFileRunProgramUnitsAndMethod)
{
    {
        // Held in its own block so it is gone before clay_tip is loaded. The date and time are set
        // on the results so the title's fields have known values.
        Example ex("example");
        ex.results.analysisDate = "December 12, 2026";
        ex.results.analysisTime = "17:57:15";
        // Empty options give the default package.
        const PackageTitle t = BuildCalcPackage(*ex.project, ex.results, {}).title;
        EXPECT_EQ("Example project", t.projectTitle);
        EXPECT_EQ("example.dkd", t.dataFileName);
        EXPECT_EQ("December 12, 2026", t.analysisDate);
        EXPECT_EQ("17:57:15", t.analysisTime);
        EXPECT_EQ("DRAVIK 2012.7.13", t.program);
        EXPECT_EQ("English units (ft, tons, psf)", t.unitSystem);
        EXPECT_EQ("ASD: factors of safety 2.5 on the side resistance, 3 on the base resistance", t.designMethod);
    }
    // clay_tip is SI and LRFD, so both the units and the method line differ from the English ASD
    // title.
    Example si("clay_tip");
    const PackageTitle s = BuildCalcPackage(*si.project, si.results, {}).title;
    EXPECT_EQ("SI units (m, kN, kPa)", s.unitSystem);
    EXPECT_EQ("LRFD: the resistance factors of each layer", s.designMethod);
}

TEST(CalcPackage, ProjectValuesInTheProjectsUnits)
{
    // examples/example.dkd: stems 3 to 6 ft, straight, Lue 5 ft, Lle 1 ft,
    // Ec 4000000 psi, water at 10 ft, compression, proposed length 40 ft, ASD.
    {
        Example en("example");
        const CalcPackage p = BuildCalcPackage(*en.project, en.results, {});
        // Each section of inputs is found by its heading; values carry the project's unit label,
        // and the modulus appears as 4000000, not in exponent form.
        const PackageTable* shaft = tableAfter(p, "Shaft");
        ASSERT_NE(nullptr, shaft);
        EXPECT_EQ("3 ft", valueOf(*shaft, name(TInputId::MinDiameter)));
        EXPECT_EQ("6 ft", valueOf(*shaft, name(TInputId::MaxDiameter)));
        EXPECT_EQ("0 (straight shaft)", valueOf(*shaft, name(TInputId::BellRatio)));
        EXPECT_EQ("5 ft", valueOf(*shaft, name(TInputId::UpperExclusion)));
        EXPECT_EQ("1 ft", valueOf(*shaft, name(TInputId::LowerExclusion)));
        EXPECT_EQ("4000000 " + InputField(TInputId::ShaftModulus).UnitLabel(kUnitsEnglish),
                  valueOf(*shaft, name(TInputId::ShaftModulus)));
        const PackageTable* water = tableAfter(p, "Water table");
        ASSERT_NE(nullptr, water);
        EXPECT_EQ("10 ft", valueOf(*water, name(TInputId::WaterTableDepth)));
        const PackageTable* loading = tableAfter(p, "Loading and design");
        ASSERT_NE(nullptr, loading);
        EXPECT_EQ("compression", valueOf(*loading, name(TInputId::LoadingType)));
        EXPECT_EQ("40 ft", valueOf(*loading, name(TInputId::ShaftLength)));
        EXPECT_EQ("ASD", valueOf(*loading, name(TInputId::DesignMethod)));
        // Factors of safety have no unit. The loading table's fifth row is the shaft length's, and
        // its third cell carries the range table's meaning of the input.
        EXPECT_EQ("2.5", valueOf(*loading, name(TInputId::SafetyFactorSide)));
        EXPECT_EQ("3", valueOf(*loading, name(TInputId::SafetyFactorBase)));
        // Each row explains its input with the range table's meaning.
        EXPECT_EQ(InputField(TInputId::ShaftLength).Meaning, loading->rows[4][2]);
    }
    // examples/clay_tip.dkd: SI, LRFD, design load 2500 kN: no factors of safety.
    Example si("clay_tip");
    const CalcPackage q = BuildCalcPackage(*si.project, si.results, {});
    const PackageTable* siShaft = tableAfter(q, "Shaft");
    ASSERT_NE(nullptr, siShaft);
    EXPECT_EQ("0.9 m", valueOf(*siShaft, name(TInputId::MinDiameter)));
    EXPECT_EQ("27000000 " + InputField(TInputId::ShaftModulus).UnitLabel(kUnitsSI),
              valueOf(*siShaft, name(TInputId::ShaftModulus)));
    const PackageTable* siLoading = tableAfter(q, "Loading and design");
    ASSERT_NE(nullptr, siLoading);
    EXPECT_EQ("2500 kN", valueOf(*siLoading, name(TInputId::DesignLoad)));
    EXPECT_EQ("LRFD", valueOf(*siLoading, name(TInputId::DesignMethod)));
    // An LRFD project has no factor-of-safety row, so valueOf gives its missing-row text.
    EXPECT_EQ("(no row " + name(TInputId::SafetyFactorSide) + ")",
              valueOf(*siLoading, name(TInputId::SafetyFactorSide)));
}

TEST(CalcPackage, LayerTableShowsEachBoundaryAndTheCoefficientsUsed)
{
    struct Case {
        const char* stem;
        // Row 2k is the top of layer k+1 and row 2k+1 its bottom; clay_tip row 3 is the bottom of
        // layer 2.
        std::size_t row;  // two rows per layer: top, bottom
        std::vector<std::string> cells;
        const char* why;
    };
    // ASD rows have nine cells; the LRFD rows of clay_tip have two more, the layer's resistance
    // factors. A coefficient given as 0 shows "default" with the value the analysis used, given
    // coefficients show their value, and several coefficients are one per line.
    const Case cases[] = {
        {"example", 0,
         {"1 top", "sand (FHWA Spec.)", "0", "120", "Friction Angle 32 deg", "0", "Beta default (1.2)", "no limit",
          "no limit"},
         "sand: Ko and beta 0, the default beta 1.2 at the top (report's soil echo)"},
        {"example", 1, {"bottom", "", "60", "120", "Friction Angle 36 deg", "0", "Beta default (0.454)", "", ""},
         "the default beta at 60 ft"},
        {"sand", 0, {"1 top", "sand (FHWA Spec.)", "0", "120", "Friction Angle 36 deg", "20", "Ko 1", "no limit", "no limit"},
         "K method: Ko given, beta not used and not shown"},
        {"clay_tip", 0,
         {"1 top", "clay (FHWA Spec.)", "0", "18.5", "Cohesion 50 kN/m^2", "0", "Alpha Factor default (0.55)\nNc default (6)",
          "no limit", "no limit", "0.45", "0.4"},
         "clay, alpha and Nc 0: defaults; LRFD factors of the layer"},
        {"clay_tip", 3, {"bottom", "", "30", "20", "Cohesion 180 kN/m^2", "0", "Alpha Factor 0.5\nNc default (9)", "", "", "", ""},
         "layer 2: alpha given, Nc by default"},
    };
    for (const Case& c : cases) {
        // Built inside the loop, so each example is destroyed before the next is loaded.
        Example ex(c.stem);
        const CalcPackage p = BuildCalcPackage(*ex.project, ex.results, {});
        const PackageTable* layers = tableAfter(p, "Soil and rock layers");
        ASSERT_NE(nullptr, layers) << c.why;
        ASSERT_GT(layers->rows.size(), c.row) << c.why;
        EXPECT_EQ(c.cells, layers->rows[c.row]) << c.why;
        // groupStarts holds one flag per row, true exactly on the even rows, each layer's top.
        ASSERT_EQ(layers->rows.size(), layers->groupStarts.size());
        EXPECT_EQ(c.row % 2 == 0, layers->groupStarts[c.row]) << c.why;
    }
}

TEST(CalcPackage, MethodsOnceForEachSoilTypeWithItsLayers)
{
    // examples/layered_water_table.dkd: sand, clay, sand, clay, sand.
    Example ex("layered_water_table");
    const CalcPackage package = BuildCalcPackage(*ex.project, ex.results, {});
    // The heading is matched exactly, its two spaces included.
    const PackageTable* methods = tableAfter(package, "2  Methods");
    ASSERT_NE(nullptr, methods);
    // One row per soil type, not per layer: the five layers give two rows, each listing its layer
    // numbers.
    ASSERT_EQ(2u, methods->rows.size());
    EXPECT_EQ("sand (FHWA Spec.)", methods->rows[0][0]);
    EXPECT_EQ("1, 3, 5", methods->rows[0][1]);
    EXPECT_EQ("clay (FHWA Spec.)", methods->rows[1][0]);
    EXPECT_EQ("2, 4", methods->rows[1][1]);
}

TEST(CalcPackage, InputsOutsideTheirRangesAreListed)
{
    // Collects the body and bullet texts after the heading "Checks of the inputs"; a text of any
    // other style ends the section.
    const auto checks = [](const CalcPackage& p) {
        std::vector<std::string> lines;
        bool inChecks = false;
        for (const PackageBlock& block : p.blocks)
            if (const PackageText* t = textOf(block)) {
                if (t->style != PackageTextStyle::Bullet && t->style != PackageTextStyle::Body)
                    inChecks = t->text == "Checks of the inputs";
                else if (inChecks)
                    lines.push_back(t->text);
            }
        return lines;
    };
    Example ex("example");
    EXPECT_EQ(std::vector<std::string>{"Every input lies within its limits and within the ranges of the methods."},
              checks(BuildCalcPackage(*ex.project, ex.results, {})));
    // A 1 ft stem is analysed, but drilled shafts are practically 2 to 12 ft wide.
    ex.project->MinDiameter = 1;
    const std::vector<std::string> lines = checks(BuildCalcPackage(*ex.project, ex.results, {}));
    ASSERT_EQ(1u, lines.size());
    EXPECT_EQ(0u, lines[0].find("Warning: " + name(TInputId::MinDiameter) + " = 1 ft: should be at least 2 ft"))
        << lines[0];
}

// ---- results -------------------------------------------------------------------------

TEST(CalcPackage, CapacityRowsAsTheReportPrintsThem)
{
    Example ex("example");
    const CalcPackage p = BuildCalcPackage(*ex.project, ex.results, {});
    // The first table after the diameter's heading is its design shaft; the
    // capacity table follows it.
    std::vector<const PackageTable*> tables;
    // seen turns on at "Diameter 3 ft" and off at every other "Diameter " heading, so only the 3
    // ft section's tables are collected; rfind from 0 tests the prefix.
    bool seen = false;
    for (const PackageBlock& block : p.blocks) {
        if (const PackageText* t = textOf(block); t != nullptr && t->text.rfind("Diameter ", 0) == 0)
            seen = t->text == "Diameter 3 ft";
        else if (const auto* table = std::get_if<PackageTable>(&block); table != nullptr && seen)
            tables.push_back(table);
    }
    ASSERT_EQ(3u, tables.size()) << "design shaft, capacity, load-settlement";
    const PackageTable& capacity = *tables[1];
    EXPECT_EQ((std::vector<std::string>{"Length", "Volume", "QS", "QB", "QU", "QBD", "QDN", "QU/Volume"}),
              headersOf(capacity));
    EXPECT_EQ("tons/cu yd", capacity.columns[7].unit);
    // Report lines "      7.0     1.83     3.64    19.63 ..." and "     40.0    10.47 ...".
    ASSERT_EQ(34u, capacity.rows.size());
    EXPECT_EQ((std::vector<std::string>{"7.0", "1.83", "3.64", "19.63", "23.26", "10.18", "8.00", "12.69"}),
              capacity.rows.front());
    EXPECT_EQ((std::vector<std::string>{"40.0", "10.47", "248.27", "93.40", "341.66", "279.40", "130.44", "32.62"}),
              capacity.rows.back());

    const PackageTable& design = *tables[0];
    EXPECT_EQ("0.000 ft", valueOf(design, "End of stem to base (bell height)"));
    EXPECT_EQ("10.180 sq in", valueOf(design, "Area of one percent steel"));

    // The t-z curves of the design shaft: averaged, upper and lower bound;
    // point 15 of the averaged curve is 0.329E+03 tons at 0.186E+01 in.
    const PackageTable& settlement = *tables[2];
    // Seven columns: one, then a load and a settlement for each of the three curves.
    ASSERT_EQ(7u, settlement.columns.size());
    EXPECT_EQ("Averaged\nload", settlement.columns[1].header);
    ASSERT_EQ(15u, settlement.rows.size());
    // Row 14 is point 15: 0.329E+03 prints as "329" and 0.186E+01 as "1.86", in plain form.
    EXPECT_EQ("329", settlement.rows[14][1]);
    EXPECT_EQ("1.86", settlement.rows[14][2]);
}

TEST(CalcPackage, MostEfficientShaftStatedOnce)
{
    Example ex("example");
    const CalcPackage p = BuildCalcPackage(*ex.project, ex.results, {});
    // Counts text blocks and first cells of table rows naming the most efficient shaft; each bool
    // adds 0 or 1.
    int stated = 0;
    for (const PackageBlock& block : p.blocks) {
        if (const PackageText* t = textOf(block))
            stated += t->text.find("Most efficient shaft") != std::string::npos;
        if (const auto* table = std::get_if<PackageTable>(&block))
            for (const auto& row : table->rows)
                stated += !row.empty() && row[0].find("Most efficient shaft") != std::string::npos;
    }
    EXPECT_EQ(1, stated);
}

TEST(CalcPackage, EveryWarningOfTheRunNotesInItsOrder)
{
    // Two warnings in the report's banner form, each wrapped over lines; the package makes one
    // bullet of each, its lines joined by a space, in the order of the notes.
    const std::string notes = "\n\n     *********************WARNING**********************\n"
                              "     A BELL IS GIVEN WITHOUT A BELL ANGLE; THE SHAFT IS ANALYSED\n"
                              "     AS A STRAIGHT SHAFT.\n\n\n"
                              "     *********************WARNING**********************\n"
                              "     SHAFT LENGTHS BEYOND 500 FT (152.4 M) ARE NOT ANALYSED;\n"
                              "     THE WALK DOWN THE PROFILE STOPS THERE.\n";
    {
        Example warned("example", &notes);
        std::vector<std::string> bullets;
        for (const PackageBlock& block : BuildCalcPackage(*warned.project, warned.results, {}).blocks)
            if (const PackageText* t = textOf(block); t != nullptr && t->style == PackageTextStyle::Bullet)
                bullets.push_back(t->text);
        EXPECT_EQ((std::vector<std::string>{
                      "A BELL IS GIVEN WITHOUT A BELL ANGLE; THE SHAFT IS ANALYSED AS A STRAIGHT SHAFT.",
                      "SHAFT LENGTHS BEYOND 500 FT (152.4 M) ARE NOT ANALYSED; THE WALK DOWN THE PROFILE STOPS THERE."}),
                  bullets);
    }
    // The golden notes of example have no warning, so the package says so in one text.
    Example quiet("example");
    bool saidNone = false;
    for (const PackageBlock& block : BuildCalcPackage(*quiet.project, quiet.results, {}).blocks)
        if (const PackageText* t = textOf(block))
            saidNone = saidNone || t->text == "The run notes hold no warnings.";
    EXPECT_TRUE(saidNone);
}

TEST(CalcPackage, PicturesOfTheFirstOrOfEveryDiameter)
{
    // examples/example.dkd analyses seven diameters, 3 to 6 ft.
    Example ex("example");
    ASSERT_EQ(7u, ex.results.diameters.size());
    struct Case {
        CalcPackageOptions options;
        std::size_t graphs;
        const char* why;
    };
    // The options are, by position, whether to draw every diameter and whether to add the result
    // graphs: 7 diameters times 2 gives 14, and 2 of the first diameter plus 12 gives 14 too. Each
    // set begins with the first diameter's two graphs.
    const Case cases[] = {
        {{false, false}, 2, "capacity and settlement of the first diameter"},
        {{true, false}, 14, "two of each diameter"},
        {{false, true}, 14, "two of the first diameter and the twelve result graphs"},
    };
    for (const Case& c : cases) {
        const std::vector<PackageGraph> graphs = graphsOf(BuildCalcPackage(*ex.project, ex.results, c.options));
        ASSERT_EQ(c.graphs, graphs.size()) << c.why;
        EXPECT_EQ(ResultGraph::Combine, graphs[0].graph) << c.why;
        EXPECT_EQ(ResultGraph::CombinedSettle, graphs[1].graph) << c.why;
    }
    // With every diameter, the last graph belongs to the largest, 6 ft, and its caption names the
    // diameter and the units.
    const std::vector<PackageGraph> every = graphsOf(BuildCalcPackage(*ex.project, ex.results, {true, false}));
    EXPECT_EQ(6, every.back().diameter);
    EXPECT_EQ("Combined load-settlement, diameter 6 ft (tons, in)", every.back().caption);
    // The twelve result graphs follow the first two in the order of AllResultGraphs.
    const std::vector<PackageGraph> twelve = graphsOf(BuildCalcPackage(*ex.project, ex.results, {false, true}));
    for (std::size_t k = 0; k < AllResultGraphs().size(); ++k)
        EXPECT_EQ(AllResultGraphs()[k], twelve[2 + k].graph);

    // The default package holds one elevation block.
    int elevations = 0;
    for (const PackageBlock& block : BuildCalcPackage(*ex.project, ex.results, {}).blocks)
        elevations += std::holds_alternative<PackageElevation>(block);
    EXPECT_EQ(1, elevations);
}

// ---- the run belongs to the project ----------------------------------------------------

TEST(CalcPackage, RunOfAnotherProjectIsRefused)
{
    struct Case {
        const char* what;
        void (*change)(TProgramData&);
        const char* message;
    };
    // Each case changes a freshly loaded example; an empty message means the run still belongs to
    // it.
    const std::string again = ": run the analysis again.";
    // The mode case gives no length but a design load, which changes the computation mode the
    // report states; the layers case cuts the layer table to two rows.
    const Case cases[] = {
        {"same project", [](TProgramData&) {}, ""},
        {"units", [](TProgramData& p) { p.SetUnits(kUnitsSI); }, "unit system"},
        {"method", [](TProgramData& p) { p.DesignMethod = kDesignLrfd; }, "design method"},
        {"loading", [](TProgramData& p) { p.LoadingType = kLoadingUplift; }, "loading"},
        {"mode", [](TProgramData& p) { p.ShaftLength = 0; p.DesignLoad = 100; }, "computation mode"},
        // The report prints 40.0: 40.04 agrees, 40.1 does not.
        {"length within the report's decimal", [](TProgramData& p) { p.ShaftLength = 40.04L; }, ""},
        {"length", [](TProgramData& p) { p.ShaftLength = 40.1L; }, "proposed shaft length"},
        {"diameter", [](TProgramData& p) { p.MinDiameter = 3.5L; }, "minimum diameter"},
        {"layers", [](TProgramData& p) { p.Tables().D().SetRowCount(2); }, "number of layers"},
    };
    for (const Case& c : cases) {
        Example ex("example");
        c.change(*ex.project);
        // The refusal is built from the case's subject, for example "The report of the run states
        // another unit system than the project: run the analysis again."
        const std::string expected = *c.message == '\0'
                                         ? std::string()
                                         : "The report of the run states another " + std::string(c.message) +
                                               " than the project" + again;
        EXPECT_EQ(expected, RunMismatch(*ex.project, ex.results)) << c.what;
    }
}

TEST(CalcPackage, DataFileChangedAfterItsRunIsRefused)
{
    // The example and its golden run are copied under the name job, with the project pointed at
    // the copy, so RunMismatch compares the times of job.dkd and job.dko.
    const fs::path dir = test::scratchFolder("calc_package");
    fs::copy_file(kExamples / "example.dkd", dir / "job.dkd");
    const fs::path run = kGoldenRuns / "example";
    for (const char* ext : {".dko", ".dkp", ".dkr"})
        fs::copy_file(run / (std::string("example") + ext), dir / (std::string("job") + ext));
    Example ex("example");
    ex.project->FileName = (dir / "job.dkd").string();

    const auto now = fs::file_time_type::clock::now();
    // A data file 10 seconds older than the report is accepted.
    fs::last_write_time(dir / "job.dkd", now - std::chrono::seconds(10));
    fs::last_write_time(dir / "job.dko", now);
    EXPECT_EQ("", RunMismatch(*ex.project, ex.results));

    // A data file 10 seconds newer is refused with the file's name, and LoadCalcPackageSource
    // turns the same check into NotThisProject.
    fs::last_write_time(dir / "job.dkd", now + std::chrono::seconds(10));
    EXPECT_EQ("The data file job.dkd was changed after its report was written: run the analysis again.",
              RunMismatch(*ex.project, ex.results));

    CalcPackageSource source;
    const PackageOutcome outcome = LoadCalcPackageSource(*ex.project, source);
    EXPECT_EQ(PackageFailure::NotThisProject, outcome.failure);
}

TEST(CalcPackage, ProjectWithoutARunHasNoPackage)
{
    const fs::path dir = test::scratchFolder("calc_package");
    // Only the data file is copied, so there is no run and the outcome carries kNoRunYetMessage.
    fs::copy_file(kExamples / "example.dkd", dir / "job.dkd");
    Example ex("example");
    ex.project->FileName = (dir / "job.dkd").string();
    CalcPackageSource source;
    const PackageOutcome outcome = LoadCalcPackageSource(*ex.project, source);
    EXPECT_EQ(PackageFailure::NoRun, outcome.failure);
    EXPECT_EQ(kNoRunYetMessage, outcome.message);

    // A run whose plot data is damaged: the report is there, the graphs are not.
    const fs::path run = kGoldenRuns / "example";
    fs::copy_file(run / "example.dko", dir / "job.dko");
    // A plot-data file whose second line holds "x" where a number belongs; with a readable report,
    // the outcome is Unreadable and its message starts with the file's name.
    test::writeFile(dir / "job.dkp", "1 40 3\n0.0 0.0 x\n");
    const PackageOutcome damaged = LoadCalcPackageSource(*ex.project, source);
    EXPECT_EQ(PackageFailure::Unreadable, damaged.failure);
    EXPECT_EQ(0u, damaged.message.rfind("The plot-data file job.dkp cannot be read: ", 0)) << damaged.message;
}

}  // namespace
}  // namespace dravik
