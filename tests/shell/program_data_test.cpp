/*
 * Checks how TProgramData turns a project and its soil tables into the line-based data file and
 * back. A fixture gives each test one TSoilTables, which every TProgramData built in that test
 * works on. The helpers below write layer rows into its D table and into the two-row layer-data
 * tables those rows hold. Writing is checked through FileText and Write against exact expected
 * texts, including the changes Write makes to the project itself. Reading goes through
 * CreateFromFile, which hands back a project together with an error message. Further tests cover
 * failed and interrupted saves, unit switching, the modified flag and the bundled example files.
 */
#include "shell/program_data.h"

#include "shell/word_reader.h"
#include "units/number_format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#if !defined(_WIN32)
#include <sys/resource.h>
#endif

#include "tests/test_files.h"

namespace dravik {
namespace {

using dravik::test::readFile;
using dravik::test::writeFile;

namespace fs = std::filesystem;

// ---------------------------------------------------------------- helpers

fs::path testDirectory()
{
    // The suite and test names make the directory unique to each test, and removing it first
    // clears files left by an earlier run.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const fs::path dir = fs::path(DRAVIK_TEST_TMP_DIR) / "program_data" /
                         (std::string(info->test_suite_name()) + "." + info->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// Lines joined with CR LF after each.
std::string crlf(const std::vector<std::string>& lines)
{
    // Every line, the last included, ends in CR LF, as the written files do, so expected texts
    // built here compare byte for byte.
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

void expectValue(long double expected, long double actual, const std::string& what = {})
{
    // The tolerance is relative with a floor: 1e-12 for values up to 1, and for 123456790 about
    // 1.2e-4. This lets values that went through decimal text compare as equal.
    const double tolerance = 1e-12 * std::max(1.0, std::fabs(static_cast<double>(expected)));
    EXPECT_NEAR(static_cast<double>(expected), static_cast<double>(actual), tolerance) << what;
}

using namespace layer_col;

TGridTable& layerData(const TSoilTables& tables, std::int32_t row)
{
    // The kLayerData cell of a D row holds that layer's own table; the pointer is dereferenced
    // directly, so the row must exist and hold a table.
    return *tables.D().GetData(kLayerData, row).GetAsTable();
}

long double cell(const TGridTable& table, std::int32_t col, std::int32_t row)
{
    return table.GetData(col, row).GetAsFloat();
}

// Sets a layer's type and bottom depth and returns its layer-data table.
TGridTable& setLayer(TSoilTables& tables, std::int32_t row, std::int32_t soilType, long double bottomDepth)
{
    // Growing D gives each new row its layer-data table, so the layerData call at the end works on
    // a fresh row.
    TGridTable& d = tables.D();
    if (d.RowCount() <= row)
        d.SetRowCount(row + 1);
    d.GetData(kSoilType, row).SetAsInteger(soilType);
    d.GetData(kBottomDepth, row).SetAsFloat(bottomDepth);
    return layerData(tables, row);
}

// These four values belong to the whole layer and live in the D row. The file repeats them on both
// record lines of the layer, for example "2000 80000 0.55 0.5" on each sand line.
void setLayerWide(TSoilTables& tables, std::int32_t row, long double side, long double end, long double lrfdSide,
                  long double lrfdEnd)
{
    TGridTable& d = tables.D();
    d.GetData(kMaxSideFriction, row).SetAsFloat(side);
    d.GetData(kMaxEndBearing, row).SetAsFloat(end);
    d.GetData(kLrfdSide, row).SetAsFloat(lrfdSide);
    d.GetData(kLrfdEnd, row).SetAsFloat(lrfdEnd);
}

void setPair(TGridTable& data, std::int32_t col, long double top, long double bottom)
{
    // Writes the same column in the top and bottom rows of a layer table.
    data.GetData(col, kLayerTopRow).SetAsFloat(top);
    data.GetData(col, kLayerBottomRow).SetAsFloat(bottom);
}

void setIntPair(TGridTable& data, std::int32_t col, std::int32_t top, std::int32_t bottom)
{
    // Blow counts and the weak-rock interface are held as integers, so they are read back with
    // GetAsInteger.
    data.GetData(col, kLayerTopRow).SetAsInteger(top);
    data.GetData(col, kLayerBottomRow).SetAsInteger(bottom);
}

// Each test gets one TSoilTables, shared by every TProgramData it creates.
class ProgramData : public ::testing::Test {
protected:
    TSoilTables tables;
};

// The example of a complete file in English units: one sand layer to 60 ft, a
// 3 to 6 ft diameter range, a proposed length of 40 ft, compression, ASD.
std::vector<std::string> exampleLines()
{
    return {"Example project",
            "1 ",
            "2 1 1 1 1 2",
            "3 6 0 0 5 1 4000000",
            "1 10 40 2.5 3",
            "1 60 ",
            "0.0 120 32 0.0 0 0 0 1 1 ",
            "0.0 120 36 0.0 0 0 0 1 1 ",
            "2 ",
            "0 0 "};
}

// ---------------------------------------------------------------- a new project

TEST_F(ProgramData, NewProjectDefaults)
{
    TProgramData p(tables);
    EXPECT_EQ(1, p.UnitSystem);
    EXPECT_EQ("NewShaft.dkd", p.FileName);
    EXPECT_EQ("New Pile", p.Title);
    EXPECT_EQ(2, p.ComputationMode);
    EXPECT_EQ(1, p.LoadingType);
    EXPECT_EQ(1.0L, p.UpliftFactor);
    EXPECT_EQ(1.0L, p.OutputIncrement);
    for (long double v : {p.MinDiameter, p.MaxDiameter, p.BellRatio, p.BellAngle, p.UpperExclusion, p.LowerExclusion,
                          p.ShaftModulus, p.WaterTableDepth, p.ShaftLength, p.DesignLoad})
        EXPECT_EQ(0.0L, v);
    EXPECT_EQ(2.5L, p.SafetyFactorSide);
    EXPECT_EQ(3.0L, p.SafetyFactorBase);
    EXPECT_EQ(1, p.SettlementBounds);
    EXPECT_EQ(1, p.SandEndBearing);
    EXPECT_EQ(2, p.DesignMethod);
    EXPECT_TRUE(p.CurrentLayout);
    EXPECT_FALSE(p.IsModified());

    // One layer of sand with a two-row sand table; every template has its two rows.
    ASSERT_EQ(1, tables.D().RowCount());
    EXPECT_EQ(kSoilSand, tables.D().GetData(kSoilType, 0).GetAsInteger());
    EXPECT_EQ("Sand Layer Data", layerData(tables, 0).Caption());
    EXPECT_EQ(2, layerData(tables, 0).RowCount());
    // One template per soil type, 1 to kSoilTypeCount, each with a top and a bottom row.
    for (std::int32_t type = 1; type <= kSoilTypeCount; ++type)
        EXPECT_EQ(2, tables.Template(type).RowCount()) << type;
}

// Computation mode 2 is kept in memory, but with no shaft length the file says
// mode 1 with a design value of 0. With Ko 0 in the bottom row, the sand
// selector is 2 (Beta).
TEST_F(ProgramData, NewProjectIsWrittenInDesignLoadMode)
{
    TProgramData p(tables);
    // Zeros that come from values print as "0", while some record positions always hold the text
    // "0.0", as every record line of the golden file shows too.
    EXPECT_EQ(crlf({"New Pile", "1 ", "1 1 1 1 1 2", "0 0 0 0 0 0 0", "1 0 0 2.5 3", "1 0 ",
                    "0.0 0 0 0.0 0 0 0 1 1 ", "0.0 0 0 0.0 0 0 0 1 1 ", "2 ", "0 0 "}),
              p.FileText());
}

// ---------------------------------------------------------------- a full file

// Every soil type once, with values that show every field in its place.
void fillGoldenProject(TProgramData& p, TSoilTables& t)
{
    p.Title = "Golden  project ";
    p.ShaftLength = 45.5L;
    p.DesignLoad = 300.0L;  // discarded: a shaft length is given
    p.ComputationMode = kModeDesignLoad;
    p.LoadingType = kLoadingUplift;
    p.UpliftFactor = 0.75L;
    p.OutputIncrement = 2.0L;
    p.SandEndBearing = 0;
    p.DesignMethod = kDesignLrfd;
    p.MinDiameter = 3.0L;
    p.MaxDiameter = 6.0L;
    p.UpperExclusion = 5.0L;
    p.LowerExclusion = 1.25L;
    p.ShaftModulus = 4000000.0L;
    p.WaterTableDepth = 12.5L;

    // Bottom depths rise from 10 to 70 in file order, and the type numbers written run 1 to 9.
    TGridTable& sand = setLayer(t, 0, kSoilSand, 10);
    setPair(sand, sand_col::kUnitWeight, 110, 115);
    setPair(sand, sand_col::kFrictionAngle, 30, 32);
    setIntPair(sand, sand_col::kBlowCount, 8, 12);
    setPair(sand, sand_col::kKo, 0.8L, 0.7L);
    setPair(sand, sand_col::kBeta, 0.3L, 0.4L);  // not written: Ko is given
    setLayerWide(t, 0, 2000, 80000, 0.55L, 0.5L);

    TGridTable& clay = setLayer(t, 1, kSoilClay, 20);
    setPair(clay, clay_col::kUnitWeight, 120, 122);
    setPair(clay, clay_col::kCohesion, 1200, 1800);
    setIntPair(clay, clay_col::kBlowCount, 6, 9);
    setPair(clay, clay_col::kAlpha, 0.55L, 0.5L);
    // The clay record starts with Nc, 9 on top and 8.5 below. Its alpha pair goes on a line of its
    // own after the two records, as does shale's.
    setPair(clay, clay_col::kNc, 9, 8.5L);
    setLayerWide(t, 1, 0, 0, 0.45L, 0.4L);

    TGridTable& shale = setLayer(t, 2, kSoilShale, 25);
    setPair(shale, clay_col::kUnitWeight, 125, 126);
    setPair(shale, clay_col::kCohesion, 3000, 4000);
    // Shale sets no Nc, so its records start with 0.
    setPair(shale, clay_col::kAlpha, 0.3L, 0.35L);
    setLayerWide(t, 2, 0, 0, 1, 1);

    TGridTable& either = setLayer(t, 3, kSoilStrongRockEither, 30);
    setPair(either, strong_rock_col::kRockStrength, 500000, 600000);
    setPair(either, strong_rock_col::kConcreteStrength, 576000, 576000);
    setPair(either, strong_rock_col::kJointSpacing, 2, 3);
    setPair(either, strong_rock_col::kJointThickness, 0.01L, 0.02L);
    setPair(either, strong_rock_col::kSocketDiameter, 3, 3);
    setPair(either, strong_rock_col::kModulus, 1000000, 1200000);
    setPair(either, strong_rock_col::kRqd, 80, 90);
    setLayerWide(t, 3, 20000, 200000, 0.5L, 0.45L);

    TGridTable& decomposed = setLayer(t, 4, kSoilDecomposedRock, 35);
    setPair(decomposed, decomposed_col::kUnitWeight, 130, 132);
    setIntPair(decomposed, decomposed_col::kBlowCount, 50, 60);
    setPair(decomposed, decomposed_col::kPoissonRatio, 0.3L, 0.3L);
    setPair(decomposed, decomposed_col::kYoungsModulus, 0, 25000);
    setPair(decomposed, decomposed_col::kSocketDiameter, 3.5L, 3.5L);
    setLayerWide(t, 4, 0, 0, 1, 1);

    TGridTable& weak = setLayer(t, 5, kSoilWeakRock, 40);
    setPair(weak, weak_rock_col::kRockStrength, 20000, 30000);
    setIntPair(weak, weak_rock_col::kInterface, 2, 4);
    setPair(weak, weak_rock_col::kSlump, 0.5L, 0.5L);
    setPair(weak, weak_rock_col::kInterfaceFriction, 30, 30);
    setPair(weak, weak_rock_col::kSocketDiameter, 3, 3);
    setPair(weak, weak_rock_col::kCoreModulus, 100000, 150000);
    setPair(weak, weak_rock_col::kRqd, 50, 60);
    setLayerWide(t, 5, 5000, 40000, 0.55L, 0.5L);

    // Numbers at the edges of the general format: more than 8 digits, and
    // magnitudes on both sides of 0.0001.
    TGridTable& both = setLayer(t, 6, kSoilStrongRockBoth, 50);
    // Nine digits cannot stay fixed: the file gets 1.2345679E8, and reading it back gives
    // 123456790.
    setPair(both, strong_rock_col::kRockStrength, 123456789, 2000000);
    setPair(both, strong_rock_col::kConcreteStrength, 576000, 576000);
    setPair(both, strong_rock_col::kJointSpacing, 1, 1);
    // 0.00005 lies below 0.0001, so it is written as 5E-5, while 0.0001 itself stays fixed.
    setPair(both, strong_rock_col::kJointThickness, 0.00005L, 0.0001L);
    setPair(both, strong_rock_col::kSocketDiameter, 4, 4);
    setPair(both, strong_rock_col::kModulus, 12345678, 2000000);
    setPair(both, strong_rock_col::kRqd, 100, 100);
    setLayerWide(t, 6, 0, 0, 1, 1);

    TGridTable& gravellySand = setLayer(t, 7, kSoilGravellySand, 60);
    setPair(gravellySand, gravel_col::kUnitWeight, 125, 128);
    // Blow counts are written exactly as given, even -5 and 2000000000.
    setIntPair(gravellySand, gravel_col::kBlowCount, -5, 2000000000);
    setPair(gravellySand, gravel_col::kBeta, 0, 1.1L);
    setLayerWide(t, 7, 1000, 2000, 0.7L, 0.6L);

    TGridTable& gravel = setLayer(t, 8, kSoilGravel, 70);
    setPair(gravel, gravel_col::kUnitWeight, 130, 135);
    setIntPair(gravel, gravel_col::kBlowCount, 20, 40);
    setPair(gravel, gravel_col::kBeta, 0.9L, 0.8L);
    setLayerWide(t, 8, 0, 0, 1, 1);
}

// Each layer line is type and bottom depth, followed by the layer's two record lines in its own
// field order.
const std::string kGoldenFile = crlf({
    "Golden  project ",
    "1 ",
    "2 2 0.75 2 0 1",
    "3 6 0 0 5 1.25 4000000",
    "9 12.5 45.5 2.5 3",
    "1 10 ",
    "0.0 110 30 0.0 8 2000 80000 0.55 0.5 ",
    "0.0 115 32 0.0 12 2000 80000 0.55 0.5 ",
    "1 ",
    "0.8 0.7 ",
    "2 20 ",
    "9 120 0.0 1200 6 0 0 0.45 0.4 ",
    "8.5 122 0.0 1800 9 0 0 0.45 0.4 ",
    "0.55 0.5",
    "3 25 ",
    "0 125 0.0 3000 0 0 0 1 1 ",
    "0 126 0.0 4000 0 0 0 1 1 ",
    "0.3 0.35",
    "4 30 ",
    "500000 576000 2 0.01 3 20000 1000000 80 200000 0.5 0.45 ",
    "600000 576000 3 0.02 3 20000 1200000 90 200000 0.5 0.45 ",
    "5 35 ",
    "130 50 0.3 0 3.5 0 0 1 1 ",
    "132 60 0.3 25000 3.5 0 0 1 1 ",
    "6 40 ",
    "20000 2 0.5 30 3 5000 100000 50 40000 0.55 0.5 ",
    "30000 4 0.5 30 3 5000 150000 60 40000 0.55 0.5 ",
    "7 50 ",
    "1.2345679E8 576000 1 5E-5 4 0 12345678 100 0 1 1 ",
    "2000000 576000 1 0.0001 4 0 2000000 100 0 1 1 ",
    "8 60 ",
    "125 -5 0 1000 2000 0.7 0.6 ",
    "128 2000000000 1.1 1000 2000 0.7 0.6 ",
    "9 70 ",
    "130 20 0.9 0 0 1 1 ",
    "135 40 0.8 0 0 1 1 ",
});

TEST_F(ProgramData, WritesEverySoilTypeInItsRecordLayout)
{
    const fs::path dir = testDirectory();
    {
        TProgramData p(tables);
        fillGoldenProject(p, tables);
        p.FileName = (dir / "golden.dkd").string();
        p.SetModified(true);
        // On success, Write also rewrites the project as it is saved: the mode becomes shaft
        // length, the design load is cleared, settlement bounds drop to 0 and the modified flag is
        // cleared.
        p.Write();
        EXPECT_EQ(kGoldenFile, readFile(dir / "golden.dkd"));
        EXPECT_EQ(kModeShaftLength, p.ComputationMode);
        EXPECT_EQ(0.0L, p.DesignLoad);
        EXPECT_EQ(0, p.SettlementBounds);  // rock layers are present
        EXPECT_FALSE(p.IsModified());
    }

    // Read back and written again, the file comes out the same.
    TProjectLoad load = TProgramData::CreateFromFile(tables, (dir / "golden.dkd").string(), true);
    ASSERT_EQ("", load.ErrorMessage);
    TProgramData& p = *load.Project;
    // Writing the text just read gives the golden text again, so nothing the file holds is lost on
    // reading.
    EXPECT_EQ(kGoldenFile, p.FileText());
    EXPECT_EQ("Golden  project ", p.Title);
    EXPECT_EQ(kModeShaftLength, p.ComputationMode);
    expectValue(45.5L, p.ShaftLength);
    EXPECT_EQ(kLoadingUplift, p.LoadingType);
    EXPECT_EQ(kDesignLrfd, p.DesignMethod);
    EXPECT_EQ(0, p.SandEndBearing);
    ASSERT_EQ(9, tables.D().RowCount());
    // Sand kept Ko only; the Beta pair did not survive.
    expectValue(0.7L, cell(layerData(tables, 0), sand_col::kKo, kLayerBottomRow));
    EXPECT_EQ(0.0L, cell(layerData(tables, 0), sand_col::kBeta, kLayerTopRow));
    EXPECT_EQ(12, layerData(tables, 0).GetData(sand_col::kBlowCount, kLayerBottomRow).GetAsInteger());
    expectValue(8.5L, cell(layerData(tables, 1), clay_col::kNc, kLayerBottomRow));
    expectValue(0.35L, cell(layerData(tables, 2), clay_col::kAlpha, kLayerBottomRow));
    EXPECT_EQ(4, layerData(tables, 5).GetData(weak_rock_col::kInterface, kLayerBottomRow).GetAsInteger());
    // The value read back is what the 8-digit text gives, not the 123456789 that was set.
    expectValue(123456790.0L, cell(layerData(tables, 6), strong_rock_col::kRockStrength, kLayerTopRow));
    EXPECT_EQ(2000000000, layerData(tables, 7).GetData(gravel_col::kBlowCount, kLayerBottomRow).GetAsInteger());
    // Layer-wide values read back into the D row, here row 3, the strong-rock layer.
    expectValue(0.45L, cell(tables.D(), kLrfdEnd, 3));
    expectValue(200000.0L, cell(tables.D(), kMaxEndBearing, 3));
    // The editor title counts layers from 1, so row 4 shows as 5.
    EXPECT_EQ("Decomposed Geo. Layer Data  5", layerData(tables, 4).EditorTitle());
}

// ---------------------------------------------------------------- writing rules

TEST_F(ProgramData, ComputationModeFollowsTheShaftLength)
{
    struct Case {
        std::int32_t mode;
        long double shaftLength, designLoad;
        std::string line3Start;
        std::string designValue;  // third value of line 5
        std::int32_t modeAfter;
        long double shaftLengthAfter, designLoadAfter;
    };
    // A shaft length above 0 writes mode 2 with the length as design value and clears the design
    // load. Otherwise mode 1 is written with the design load, and a negative length is reset to 0;
    // for -5 and 300 the file says "1 " and "300".
    const std::vector<Case> cases = {
        {kModeDesignLoad, 0, 0, "1 ", "0", kModeDesignLoad, 0, 0},
        {kModeDesignLoad, 40, 300, "2 ", "40", kModeShaftLength, 40, 0},
        {kModeShaftLength, 0, 300, "1 ", "300", kModeDesignLoad, 0, 300},
        {kModeShaftLength, -5, 300, "1 ", "300", kModeDesignLoad, 0, 300},
    };
    const fs::path dir = testDirectory();
    for (const auto& c : cases) {
        TProgramData p(tables);
        p.ComputationMode = c.mode;
        p.ShaftLength = c.shaftLength;
        p.DesignLoad = c.designLoad;
        p.FileName = (dir / "mode.dkd").string();
        p.Write();
        // TWordReader splits the file into lines, each with its raw text and its words.
        const auto lines = TWordReader((dir / "mode.dkd").string()).Lines();
        EXPECT_EQ(0u, lines[2].RawText.rfind(c.line3Start, 0)) << c.shaftLength;
        EXPECT_EQ(c.designValue, lines[4].Words[2]) << c.shaftLength;
        EXPECT_EQ(c.modeAfter, p.ComputationMode);
        EXPECT_EQ(c.shaftLengthAfter, p.ShaftLength);
        EXPECT_EQ(c.designLoadAfter, p.DesignLoad);
    }
}

// Reals in the file: at most 8 significant digits, fixed notation for
// 0.0001 <= |x| < 100000000, else mantissa, E and exponent.
TEST_F(ProgramData, RealsUseTheGeneralFormatWithEightDigits)
{
    struct Case {
        long double value;
        const char* text;
    };
    // 12345678 has exactly 8 digits and stays fixed. 1/3 gives 8 significant digits after "0.".
    // Exponents carry no plus sign or leading zeros, as in 5E-5 and -2.5E-7.
    const std::vector<Case> cases = {
        {0.0001L, "0.0001"}, {0.00005L, "5E-5"}, {12345678.0L, "12345678"}, {123456789.0L, "1.2345679E8"},
        {-0.00000025L, "-2.5E-7"}, {2.0L, "2"}, {0.5L, "0.5"}, {0.0L, "0"}, {1.0L / 3.0L, "0.33333333"},
    };
    TProgramData p(tables);
    // The guard sets the program's separator to a comma for this scope. The file must still use a
    // point, and the check after the loop shows that writing leaves the separator as set.
    const DecimalSeparatorGuard userSeparator(',');  // as in a locale with a decimal comma
    for (const auto& c : cases) {
        p.WaterTableDepth = c.value;
        const std::string text = p.FileText();
        const std::string line5 = TWordReader::FromText(text).Lines()[4].RawText;
        EXPECT_EQ("1 " + std::string(c.text) + " 0 2.5 3", line5);
    }
    EXPECT_EQ(',', DecimalSeparator());
}

TEST_F(ProgramData, SandSelectorKeepsKoOnlyWhenTheBottomKoIsGiven)
{
    struct Case {
        long double koTop, koBottom;
        std::string selector, values;
    };
    // The selector is "1", with the Ko pair, only when the bottom Ko is above 0. Otherwise it is
    // "2" with the Beta pair, whatever the top Ko holds.
    const std::vector<Case> cases = {
        {5, 0, "2 ", "0.3 0.4 "},  // bottom Ko 0: Beta is written and the Ko values are lost
        {0, 0.7L, "1 ", "0 0.7 "},
        {0, 0, "2 ", "0.3 0.4 "},
    };
    const fs::path dir = testDirectory();
    for (const auto& c : cases) {
        {
            TProgramData p(tables);
            TGridTable& sand = layerData(tables, 0);
            setPair(sand, sand_col::kKo, c.koTop, c.koBottom);
            setPair(sand, sand_col::kBeta, 0.3L, 0.4L);
            p.FileName = (dir / "sand.dkd").string();
            p.Write();
            const auto lines = TWordReader((dir / "sand.dkd").string()).Lines();
            ASSERT_EQ(10u, lines.size());
            EXPECT_EQ(c.selector, lines[8].RawText) << c.koTop << " " << c.koBottom;
            EXPECT_EQ(c.values, lines[9].RawText) << c.koTop << " " << c.koBottom;
        }
        // Reads into the same tables, so the sand layer now holds only what the file gave back.
        TProjectLoad load = TProgramData::CreateFromFile(tables, (dir / "sand.dkd").string(), true);
        const bool ko = c.koBottom > 0;
        // The pair that was not written reads back as 0: Ko when Beta was written, Beta when Ko
        // was.
        EXPECT_EQ(ko ? c.koTop : 0.0L, cell(layerData(tables, 0), sand_col::kKo, kLayerTopRow));
        expectValue(ko ? 0.0L : 0.4L, cell(layerData(tables, 0), sand_col::kBeta, kLayerBottomRow));
    }
}

TEST_F(ProgramData, ATitleIsAlwaysOneLine)
{
    TProgramData p(tables);
    p.Title = "Pier 3\r\nnorth abutment\rend\n";
    // CR and LF each become one space, so CR LF gives two. The 33 characters cover the title line
    // and the "1 " line with their CR LF endings.
    EXPECT_EQ("Pier 3  north abutment end \r\n1 \r\n", p.FileText().substr(0, 33));
}

TEST_F(ProgramData, SettlementBoundsAreClearedByRockLayers)
{
    // Only types 4 to 7, the rock types, clear the bounds to 0; the others keep the default of 1.
    const std::vector<std::pair<std::int32_t, std::int32_t>> cases = {
        {kSoilSand, 1}, {kSoilClay, 1}, {kSoilShale, 1}, {kSoilStrongRockEither, 0}, {kSoilDecomposedRock, 0},
        {kSoilWeakRock, 0}, {kSoilStrongRockBoth, 0}, {kSoilGravellySand, 1}, {kSoilGravel, 1}};
    const fs::path dir = testDirectory();
    for (const auto& [soilType, bounds] : cases) {
        TProgramData p(tables);
        setLayer(tables, 0, soilType, 10);
        p.FileName = (dir / "bounds.dkd").string();
        p.Write();
        EXPECT_EQ(bounds, p.SettlementBounds) << soilType;
    }
}

// ---------------------------------------------------------------- saving safely

TEST_F(ProgramData, SavingReplacesTheFileAndLeavesNothingBehind)
{
    const fs::path dir = testDirectory();
    const fs::path file = dir / "job.dkd";
    writeFile(file, "old content\r\n");
    if (!test::symlinksAvailable())
        GTEST_SKIP() << test::kNoSymlinksReason;
    // An uncommon permission set shows whether the saved file kept the old file's mode.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink(file, dir / "link.dkd");

    TProgramData p(tables);
    p.FileName = (dir / "link.dkd").string();  // written through a link: the link stays
    p.Write();
    EXPECT_TRUE(fs::is_symlink(dir / "link.dkd"));
    // The new text lands in the file the link points to.
    EXPECT_EQ(p.FileText(), readFile(file));
    EXPECT_EQ(fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read,
              fs::status(file).permissions() & fs::perms::all);
    std::vector<std::string> names;
    // Only the two original names remain, so nothing written during the save is left in the
    // directory.
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ((std::vector<std::string>{"job.dkd", "link.dkd"}), names);
}

// A save that cannot complete reports why and changes neither the file on
// disk nor the project.
TEST_F(ProgramData, AFailedSaveKeepsTheOldFileAndTheProject)
{
    const fs::path dir = testDirectory();
    struct Case {
        const char* what;
        fs::path target;
        std::string message;
    };
    // A directory with the file's name makes creating the file fail.
    fs::create_directories(dir / "a directory.dkd");
    const std::vector<Case> cases = {
        {"missing directory", dir / "missing" / "job.dkd",
         "Cannot create file \"" + (dir / "missing" / "job.dkd").string() + "\": No such file or directory"},
        {"a directory in the way", dir / "a directory.dkd",
         "Cannot create file \"" + (dir / "a directory.dkd").string() + "\": Is a directory"},
    };
    for (const auto& c : cases) {
        TProgramData p(tables);
        p.ShaftLength = 40;
        p.DesignLoad = 300;
        p.ComputationMode = kModeDesignLoad;
        p.FileName = c.target.string();
        p.SetModified(true);
        // Write reports failure by throwing EInOutError; returning normally is a test failure.
        try {
            p.Write();
            ADD_FAILURE() << c.what << ": no error";
        } catch (const EInOutError& e) {
            EXPECT_EQ(c.message, e.what()) << c.what;
        }
        // Unlike a successful save, the failed one leaves the mode, the design load, the modified
        // flag and the file name as set before.
        EXPECT_EQ(kModeDesignLoad, p.ComputationMode) << c.what;
        EXPECT_EQ(300.0L, p.DesignLoad) << c.what;
        EXPECT_TRUE(p.IsModified()) << c.what;
        EXPECT_EQ(c.target.string(), p.FileName) << c.what;
    }
    EXPECT_TRUE(fs::is_directory(dir / "a directory.dkd"));
}

TEST_F(ProgramData, AValueWithoutAFiniteNumberIsNeverSaved)
{
    const fs::path dir = testDirectory();
    const fs::path file = dir / "job.dkd";
    writeFile(file, "old content\r\n");
    TProgramData p(tables);
    p.FileName = file.string();
    // An infinite unit weight in the top sand row.
    layerData(tables, 0).GetData(sand_col::kUnitWeight, 0).SetAsFloat(std::numeric_limits<long double>::infinity());
    try {
        p.Write();
        ADD_FAILURE() << "no error";
    } catch (const EInOutError& e) {
        EXPECT_STREQ("A value that is not a finite number cannot be written to a data file.", e.what());
    }
    // The value is rejected before the old file is touched.
    EXPECT_EQ("old content\r\n", readFile(file));
}

// A write that fails half-way (here: the file size limit of the process)
// leaves the old file whole and no partial file beside it.
TEST_F(ProgramData, AWriteFailingHalfWayLeavesTheOldFileWhole)
{
    const fs::path dir = testDirectory();
    const fs::path file = dir / "job.dkd";
    const std::string old = "old content\r\n";
    writeFile(file, old);

    TProgramData p(tables);
    p.FileName = file.string();
    // Twenty clay layers make the text larger than the 512-byte limit set below, so the write
    // stops part way.
    for (std::int32_t row = 0; row < 20; ++row)
        setLayer(tables, row, kSoilClay, 10.0L * (row + 1));
    ASSERT_GT(p.FileText().size(), 512u);

#if defined(_WIN32)
    GTEST_SKIP() << "Windows has no file size limit per process to make a write fail half-way";
#else
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    // With SIGXFSZ ignored, going over the size limit makes the write fail with "File too large"
    // instead of ending the process.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered, so the saved values can be restored.
    small.rlim_cur = 512;
    ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &small));
    std::string message;
    try {
        p.Write();
    } catch (const EInOutError& e) {
        message = e.what();
    }
    // The limit and handler are restored before any check, so a failing expectation cannot leave
    // them in place.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_EQ("Cannot write file \"" + file.string() + "\": File too large", message);
    EXPECT_EQ(old, readFile(file));
    // Only job.dkd is left, so no partial file stays beside it.
    EXPECT_EQ(1, std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
#endif
}

// ---------------------------------------------------------------- reading

struct ReadCase {
    const char* what;
    std::vector<std::string> lines;
    bool currentLayout;
    std::string message;
    // May be null; then only the checks shared by every case run.
    std::function<void(const TProgramData&, const TSoilTables&)> check;
};

// Takes the lines by value, so the shared example stays intact; at() throws on an index past the
// end.
std::vector<std::string> replaced(std::vector<std::string> lines, std::size_t index, const std::string& line)
{
    lines.at(index) = line;
    return lines;
}

std::vector<ReadCase> readCases()
{
    const auto example = exampleLines();
    // The first n lines of the example, for files that end early.
    auto first = [](std::size_t n) {
        const auto all = exampleLines();
        return std::vector<std::string>(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(n));
    };
    const std::string integerExpected = "An integer was expected but not found.";
    const std::string realExpected = "A floating point number was expected but not found.";
    const std::string soilTypeExpected = "A soil type from 1 to 9 was expected but not found.";
    const std::string layerCountExpected = "A number of soil layers of at least 1 was expected but not found.";
    const std::string incomplete = "This file either invalid or incomplete.";
    // The earlier release: 4 values on line 3, record lines without the LRFD pair.
    const std::vector<std::string> older = {"Old file", "1 ", "2 1 1 1", "3 6 0 0 5 1 4000000", "1 10 40 2.5 3",
                                            "1 60 ", "0.0 120 32 0.0 0 0 0 ", "0.0 120 36 0.0 0 0 0 ", "2 ", "0 0 "};
    auto sandTable = [](const TSoilTables& t) -> const TGridTable& { return layerData(t, 0); };

    return {
        {"the example file", example, true, "",
         [=](const TProgramData& p, const TSoilTables& t) {
             EXPECT_EQ("Example project", p.Title);
             EXPECT_EQ(1, p.UnitSystem);
             EXPECT_EQ(kModeShaftLength, p.ComputationMode);
             EXPECT_EQ(40.0L, p.ShaftLength);
             EXPECT_EQ(0.0L, p.DesignLoad);
             EXPECT_EQ(3.0L, p.MinDiameter);
             EXPECT_EQ(6.0L, p.MaxDiameter);
             EXPECT_EQ(5.0L, p.UpperExclusion);
             EXPECT_EQ(1.0L, p.LowerExclusion);
             EXPECT_EQ(4000000.0L, p.ShaftModulus);
             EXPECT_EQ(10.0L, p.WaterTableDepth);
             EXPECT_EQ(2.5L, p.SafetyFactorSide);
             EXPECT_EQ(1, p.SandEndBearing);
             EXPECT_EQ(kDesignAsd, p.DesignMethod);
             ASSERT_EQ(1, t.D().RowCount());
             EXPECT_EQ(60.0L, cell(t.D(), kBottomDepth, 0));
             EXPECT_EQ(120.0L, cell(sandTable(t), sand_col::kUnitWeight, kLayerBottomRow));
             EXPECT_EQ(36.0L, cell(sandTable(t), sand_col::kFrictionAngle, kLayerBottomRow));
             EXPECT_EQ(1.0L, cell(t.D(), kLrfdSide, 0));
         }},
        {"design load mode", replaced(example, 2, "1 1 1 1 1 2"), true, "",
         [](const TProgramData& p, const TSoilTables&) {
             EXPECT_EQ(40.0L, p.DesignLoad);
             EXPECT_EQ(0.0L, p.ShaftLength);
         }},
        {"an empty title", replaced(example, 0, ""), true, "",
         [](const TProgramData& p, const TSoilTables&) { EXPECT_EQ("", p.Title); }},
        {"2.0 as an integer", replaced(example, 1, "2.0 "), true, "",
         [](const TProgramData& p, const TSoilTables&) { EXPECT_EQ(2, p.UnitSystem); }},
        {"unit system 0 counts as English", replaced(example, 1, "0"), true, "",
         [](const TProgramData& p, const TSoilTables& t) {
             // A unit system of 0 is read as English, just as 7 below is read as SI.
             EXPECT_EQ(1, p.UnitSystem);
             EXPECT_EQ(1, t.D().Units());
         }},
        {"unit system 7 counts as SI", replaced(example, 1, "7"), true, "",
         [=](const TProgramData& p, const TSoilTables& t) {
             EXPECT_EQ(2, p.UnitSystem);
             EXPECT_EQ(2, sandTable(t).Units());
             EXPECT_EQ(3.0L, p.MinDiameter);  // read in the file's system, not converted
         }},
        {"2.5 as an integer", replaced(example, 2, "2.5 1 1 1 1 2"), true,
         "Error on Line 3 Item 1\r" + integerExpected,
         [](const TProgramData& p, const TSoilTables& t) {
             EXPECT_EQ("Example project", p.Title);  // what was read is kept
             EXPECT_EQ(1, t.D().RowCount());
         }},
        {"a word where a real belongs", replaced(example, 3, "3 6 abc 0 5 1 4000000"), true,
         "Error on Line 4 Item 3\r" + realExpected,
         [](const TProgramData& p, const TSoilTables&) {
             // Values read before the bad item are kept; BellRatio, the failing item, keeps its
             // default.
             EXPECT_EQ(6.0L, p.MaxDiameter);
             EXPECT_EQ(0.0L, p.BellRatio);
         }},
        {"a decimal comma", replaced(example, 3, "3 6 1,5 0 5 1 4000000"), true,
         "Error on Line 4 Item 3\r" + realExpected, nullptr},
        {"a blank line inside the data", [&] {
             auto lines = example;
             lines.insert(lines.begin() + 3, "   ");
             return lines;
         }(),
         true, "Error on Line 4 Item 1\rItem index out of bounds: the line holds no values.", nullptr},
        {"an empty file", {}, true, incomplete, nullptr},
        {"a title line only", {"Title only"}, true, incomplete,
         [](const TProgramData& p, const TSoilTables&) { EXPECT_EQ("Title only", p.Title); }},
        {"the file ends after line 5 with two layers", replaced(first(5), 4, "2 10 40 2.5 3"), true, incomplete,
         [](const TProgramData&, const TSoilTables& t) {
             // The two rows exist before the file runs out, and the second holds a sand table.
             ASSERT_EQ(2, t.D().RowCount());
             EXPECT_EQ("Sand Layer Data", layerData(t, 1).Caption());
         }},
        // The layer lines that follow are not dropped for an invented layer.
        {"a negative layer count", replaced(example, 4, "-3 10 40 2.5 3"), true,
         "Error on Line 5 Item 1\r" + layerCountExpected,
         [](const TProgramData& p, const TSoilTables&) { EXPECT_EQ(4000000.0L, p.ShaftModulus); }},
        {"no layers", replaced(example, 4, "0 10 40 2.5 3"), true, "Error on Line 5 Item 1\r" + layerCountExpected,
         nullptr},
        {"a damaged layer count", replaced(example, 4, "2000000000 10 40 2.5 3"), true, incomplete,
         [](const TProgramData&, const TSoilTables& t) { EXPECT_EQ(29, t.D().RowCount()); }},
        {"a soil type outside 1 to 9", replaced(example, 5, "12 60 "), true,
         "Error on Line 6 Item 1\r" + soilTypeExpected,
         [](const TProgramData&, const TSoilTables& t) {
             // The rejected type leaves layer 0 as sand.
             EXPECT_EQ(kSoilSand, t.D().GetData(kSoilType, 0).GetAsInteger());
         }},
        {"record lines without the LRFD pair",
         replaced(replaced(example, 6, "0.0 120 32 0.0 5 100 200 "), 7, "0.0 120 36 0.0 7 300 400 "), true, "",
         [=](const TProgramData&, const TSoilTables& t) {
             // Without the LRFD pair both factors read as 1, while the other values are read as
             // usual.
             EXPECT_EQ(1.0L, cell(t.D(), kLrfdSide, 0));
             EXPECT_EQ(1.0L, cell(t.D(), kLrfdEnd, 0));
             EXPECT_EQ(300.0L, cell(t.D(), kMaxSideFriction, 0));
             EXPECT_EQ(7, sandTable(t).GetData(sand_col::kBlowCount, kLayerBottomRow).GetAsInteger());
         }},
        {"layer-wide values: the bottom line wins",
         replaced(replaced(example, 6, "0.0 120 32 0.0 0 100 200 0.9 0.8"), 7, "0.0 120 36 0.0 0 300 400 0.55 0.5"),
         true, "",
         [](const TProgramData&, const TSoilTables& t) {
             // Where the two record lines disagree, the bottom line gives the layer-wide values.
             EXPECT_EQ(300.0L, cell(t.D(), kMaxSideFriction, 0));
             EXPECT_EQ(400.0L, cell(t.D(), kMaxEndBearing, 0));
             expectValue(0.55L, cell(t.D(), kLrfdSide, 0));
             expectValue(0.5L, cell(t.D(), kLrfdEnd, 0));
         }},
        {"sand selector 1 gives Ko", replaced(replaced(example, 8, "1 "), 9, "0.8 0.7 "), true, "",
         [=](const TProgramData&, const TSoilTables& t) {
             expectValue(0.8L, cell(sandTable(t), sand_col::kKo, kLayerTopRow));
             EXPECT_EQ(0.0L, cell(sandTable(t), sand_col::kBeta, kLayerTopRow));
         }},
        {"any other selector gives Beta", replaced(replaced(example, 8, "3 "), 9, "0.3 0.4 "), true, "",
         [=](const TProgramData&, const TSoilTables& t) {
             // A selector of 3 counts as Beta, and Ko stays 0.
             expectValue(0.4L, cell(sandTable(t), sand_col::kBeta, kLayerBottomRow));
             EXPECT_EQ(0.0L, cell(sandTable(t), sand_col::kKo, kLayerBottomRow));
         }},
        {"older layout with 4 values on line 3", older, false, "",
         [](const TProgramData& p, const TSoilTables& t) {
             // With only 4 values, sand end bearing keeps 1 and the method is ASD.
             EXPECT_EQ(1, p.SandEndBearing);
             EXPECT_EQ(kDesignAsd, p.DesignMethod);
             EXPECT_EQ(3.0L, p.MinDiameter);
             EXPECT_EQ(4000000.0L, p.ShaftModulus);
             EXPECT_EQ(40.0L, p.ShaftLength);
             EXPECT_FALSE(p.CurrentLayout);
             EXPECT_EQ(1.0L, cell(t.D(), kLrfdEnd, 0));
             EXPECT_EQ(36.0L, cell(layerData(t, 0), sand_col::kFrictionAngle, kLayerBottomRow));
         }},
        {"older layout with 5 values on line 3", replaced(older, 2, "2 1 1 1 0"), false, "",
         [](const TProgramData& p, const TSoilTables&) {
             EXPECT_EQ(0, p.SandEndBearing);
             EXPECT_EQ(kDesignAsd, p.DesignMethod);
             EXPECT_EQ(3.0L, p.MinDiameter);
         }},
        // The layout cannot be told from the file: line 4 is taken for the
        // rest of line 3 and every later value shifts, until "0.0" is met
        // where a soil type belongs.
        {"older file opened in the current layout", older, true, "Error on Line 7 Item 1\r" + soilTypeExpected,
         [](const TProgramData& p, const TSoilTables& t) {
             EXPECT_EQ(3, p.SandEndBearing);
             EXPECT_EQ(6, p.DesignMethod);
             EXPECT_EQ(10.0L, p.ShaftModulus);
             EXPECT_EQ(3.0L, p.ShaftLength);
             EXPECT_EQ(29, t.D().RowCount());
         }},
    };
}

TEST_F(ProgramData, ReadingDataFiles)
{
    const fs::path dir = testDirectory();
    const fs::path file = dir / "read.dkd";
    for (const ReadCase& c : readCases()) {
        SCOPED_TRACE(c.what);
        writeFile(file, crlf(c.lines));
        // Each case is written with CR LF endings and read into the shared tables.
        TProjectLoad load = TProgramData::CreateFromFile(tables, file.string(), c.currentLayout);
        // Whatever the error, a project comes back under the file's name, unmodified, with at
        // least one layer and intact templates.
        ASSERT_NE(nullptr, load.Project);
        EXPECT_EQ(c.message, load.ErrorMessage);
        EXPECT_EQ(file.string(), load.Project->FileName);
        EXPECT_FALSE(load.Project->IsModified());
        EXPECT_GE(tables.D().RowCount(), 1);
        for (std::int32_t type = 1; type <= kSoilTypeCount; ++type)
            EXPECT_EQ(2, tables.Template(type).RowCount());
        if (c.check)
            c.check(*load.Project, tables);
    }
}

TEST_F(ProgramData, AMissingFileGivesANewProjectUnderThatName)
{
    const fs::path file = testDirectory() / "absent.dkd";
    TProjectLoad load = TProgramData::CreateFromFile(tables, file.string(), true);
    // A missing file is not fatal: a new project with the defaults takes the file's name, and the
    // message gives the reason.
    EXPECT_EQ("Cannot open file \"" + file.string() + "\": No such file or directory", load.ErrorMessage);
    EXPECT_EQ(file.string(), load.Project->FileName);
    EXPECT_EQ("New Pile", load.Project->Title);
    EXPECT_EQ(1, tables.D().RowCount());
}

// Files always use ".", whatever the program's separator; the program's
// separator is back afterwards, also after a failed read.
TEST_F(ProgramData, ReadingIgnoresTheProgramsDecimalSeparator)
{
    const fs::path dir = testDirectory();
    const DecimalSeparatorGuard userSeparator(',');
    auto lines = exampleLines();
    // 10.5 uses a point and must read correctly while the program separator is a comma.
    lines[4] = "1 10.5 40 2.5 3";
    writeFile(dir / "ok.dkd", crlf(lines));
    TProjectLoad load = TProgramData::CreateFromFile(tables, (dir / "ok.dkd").string(), true);
    EXPECT_EQ("", load.ErrorMessage);
    EXPECT_EQ(10.5L, load.Project->WaterTableDepth);
    EXPECT_EQ(',', DecimalSeparator());
    writeFile(dir / "bad.dkd", crlf({"t", "x"}));
    load = TProgramData::CreateFromFile(tables, (dir / "bad.dkd").string(), true);
    EXPECT_EQ("Error on Line 2 Item 1\rAn integer was expected but not found.", load.ErrorMessage);
    EXPECT_EQ(',', DecimalSeparator());
}

// ---------------------------------------------------------------- units

TEST_F(ProgramData, SwitchingUnitsConvertsOnceAndBack)
{
    TProgramData p(tables);
    p.MinDiameter = 3;
    p.MaxDiameter = 6;
    p.UpperExclusion = 5;
    p.LowerExclusion = 1.5L;
    p.WaterTableDepth = 10;
    p.ShaftLength = 40;
    p.DesignLoad = 10;
    p.ShaftModulus = 4000000;
    p.BellRatio = 3;
    p.BellAngle = 45;
    p.OutputIncrement = 1;
    p.UpliftFactor = 0.8L;
    TGridTable& sand = layerData(tables, 0);
    tables.D().GetData(kBottomDepth, 0).SetAsFloat(10);
    tables.D().GetData(kMaxSideFriction, 0).SetAsFloat(1000);
    setPair(sand, sand_col::kUnitWeight, 120, 120);

    p.SetUnits(2);
    // Setting the system already in use converts nothing, so values are converted only once.
    p.SetUnits(2);  // the second time changes nothing
    EXPECT_EQ(2, p.UnitSystem);
    // The exact factors (1 ft = 0.3048 m, 1 in = 0.0254 m, 1 lbf =
    // 4.4482216152605 N), each value held at the decimal that reads as typed:
    // 1 ton = 8.896443230521 kN, 1 psi = 6.894757293168 kPa, 1 lb/ft^2 =
    // 0.04788025898 kPa, 1 lb/ft^3 = 0.1570874638 kN/m^3.
    EXPECT_EQ(0.9144L, p.MinDiameter);
    EXPECT_EQ(12.192L, p.ShaftLength);
    EXPECT_EQ(0.4572L, p.LowerExclusion);
    EXPECT_EQ(88.96443230521L, p.DesignLoad);
    EXPECT_EQ(27579029.172673L, p.ShaftModulus);
    EXPECT_EQ(3.048L, cell(tables.D(), kBottomDepth, 0));
    EXPECT_EQ(47.88025898034L, cell(tables.D(), kMaxSideFriction, 0));
    EXPECT_EQ(18.85049566155L, cell(sand, sand_col::kUnitWeight, 0));
    // Ratios, angles, factors and the output increment keep their numbers.
    EXPECT_EQ(3.0L, p.BellRatio);
    EXPECT_EQ(45.0L, p.BellAngle);
    EXPECT_EQ(1.0L, p.OutputIncrement);
    EXPECT_EQ(0.8L, p.UpliftFactor);
    EXPECT_EQ(2.5L, p.SafetyFactorSide);
    EXPECT_EQ(1.0L, cell(tables.D(), kLrfdSide, 0));

    // A layer added now holds SI values from the start.
    tables.D().SetRowCount(2);
    // SetRowCount gives the new row a layer table already in SI units.
    EXPECT_EQ(2, layerData(tables, 1).Units());

    p.SetUnits(1);
    const std::vector<std::pair<long double, long double>> back = {
        {3, p.MinDiameter},     {6, p.MaxDiameter},       {5, p.UpperExclusion},
        {1.5L, p.LowerExclusion}, {10, p.WaterTableDepth}, {40, p.ShaftLength},
        {10, p.DesignLoad},     {4000000, p.ShaftModulus}, {10, cell(tables.D(), kBottomDepth, 0)},
        {1000, cell(tables.D(), kMaxSideFriction, 0)},     {120, cell(sand, sand_col::kUnitWeight, 1)}};
    // Back in English units every value is the one typed, bit for bit.
    for (const auto& [start, now] : back)
        EXPECT_EQ(start, now);

    // Values outside 1 and 2 are clamped: 9 selects SI and -1 selects English.
    p.SetUnits(9);
    EXPECT_EQ(2, p.UnitSystem);
    p.SetUnits(-1);
    EXPECT_EQ(1, p.UnitSystem);
}

// ---------------------------------------------------------------- modified flag

TEST_F(ProgramData, ModifiedFlagIncludesTheTables)
{
    const fs::path dir = testDirectory();
    TProgramData p(tables);
    EXPECT_FALSE(p.IsModified());
    layerData(tables, 0).SetChanged(true);
    // A change in any layer table counts as a project change.
    EXPECT_TRUE(p.IsModified());
    p.SetModified(false);
    EXPECT_FALSE(p.IsModified());
    // SetModified(false) also clears the tables' flags.
    EXPECT_FALSE(tables.AnyChanged());
    p.SetModified(true);
    EXPECT_TRUE(p.IsModified());
    p.FileName = (dir / "saved.dkd").string();
    tables.D().SetChanged(true);
    p.Write();
    // A successful Write clears both the project flag and the table flags.
    EXPECT_FALSE(p.IsModified());
    EXPECT_FALSE(tables.AnyChanged());
}

// ---------------------------------------------------------------- example projects

// Every example project reads without error and is written back byte for byte.
TEST_F(ProgramData, ExampleProjectsRoundTrip)
{
    std::vector<fs::path> files;
    // Files are sorted so failures are reported in a stable order.
    for (const auto& entry : fs::directory_iterator(DRAVIK_EXAMPLES_DIR))
        if (entry.path().extension() == ".dkd")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    // An empty folder would pass without checking anything.
    ASSERT_FALSE(files.empty());
    for (const fs::path& file : files) {
        TProjectLoad load = TProgramData::CreateFromFile(tables, file.string(), true);
        EXPECT_EQ("", load.ErrorMessage) << file.filename();
        const std::string original = readFile(file);
        const std::string written = load.Project->FileText();
        if (original == written)
            continue;
        // Name the first line that differs.
        const auto a = TWordReader::FromText(original).Lines();
        const auto b = TWordReader::FromText(written).Lines();
        std::size_t line = 0;
        // Counts the equal lines from the start; the report gives the first differing line
        // counting from 1, with "(end)" when one text runs out first.
        while (line < a.size() && line < b.size() && a[line].RawText == b[line].RawText)
            ++line;
        ADD_FAILURE() << file.filename() << " differs from line " << line + 1 << ": file \""
                      << (line < a.size() ? a[line].RawText : "(end)") << "\", written \""
                      << (line < b.size() ? b[line].RawText : "(end)") << "\"";
    }
}

}  // namespace
}  // namespace dravik
