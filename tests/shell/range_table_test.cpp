/*
 * Tests of the input range checks, in which each field has an error band (a value outside it is
 * refused) and a narrower warning band (a value outside it is kept with a warning). CheckEntry,
 * CheckLayerEntry and RangeText are tried on single values at the edges of these bands, in English
 * and SI units. CheckProject is then run on example projects loaded into the fixture's soil
 * tables, each case changing values in place before the check, and its problems are compared as
 * short keys in the order it returns them. The last tests cover DescribeProblem's one-line text
 * and which values InputValues lists for the analysis.
 */
#include "shell/range_table.h"

#include "shell/program_data.h"
#include "shell/soil_tables.h"
#include "units/unit_strings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace dravik {
namespace {

namespace fs = std::filesystem;
using I = TInputId;

// ---------------------------------------------------------------- the table itself

// Every column of the soil table and of each soil type's layer data has its
// entry, so no value typed into a cell or read from a file escapes the check.
TEST(RangeTable, EveryColumnOfEveryLayerTableHasItsField)
{
    // A fresh set of soil tables gives the column counts of the soil table and of each soil type's
    // template, so the field lookups are checked against the real table layouts.
    TSoilTables tables;
    for (std::int32_t c = 0; c < tables.D().ColumnCount(); ++c) {
        // The layer-data column holds a sub-table rather than a value, so it is left out; every
        // other soil-table column must map to a field of Layer scope.
        if (c == layer_col::kLayerData)
            continue;
        const TInputField* field = SoilTableField(c);
        ASSERT_NE(nullptr, field) << "soil table column " << c;
        EXPECT_EQ(TInputScope::Layer, field->Scope);
    }
    // Soil types run from 1 to kSoilTypeCount. Each type's template gives the columns its lookup
    // must cover, and one past the last column must give null, so a bad column index finds no
    // field.
    for (std::int32_t soilType = 1; soilType <= kSoilTypeCount; ++soilType) {
        const TGridTable& tmpl = tables.Template(soilType);
        for (std::int32_t c = 0; c < tmpl.ColumnCount(); ++c) {
            const TInputField* field = LayerDataField(soilType, c);
            ASSERT_NE(nullptr, field) << "soil type " << soilType << " column " << c;
            EXPECT_EQ(TInputScope::LayerBoundary, field->Scope);
        }
        EXPECT_EQ(nullptr, LayerDataField(soilType, tmpl.ColumnCount())) << "soil type " << soilType;
    }
    // The field list is kept in id order: entry i carries id i, so an id can also serve as the
    // index into the list.
    for (std::size_t i = 0; i < InputFields().size(); ++i)
        EXPECT_EQ(i, static_cast<std::size_t>(InputFields()[i].Id)) << InputFields()[i].Name;
}

// ---------------------------------------------------------------- one value

struct EntryCase {
    // why is printed when a case fails; units chooses whether the English or the SI limits of the
    // same field apply.
    const char* why;
    TInputId id;
    long double value;
    std::int32_t units;
    TEntryVerdict::Kind expected;
};

class CheckEntryTest : public ::testing::TestWithParam<EntryCase> {};

TEST_P(CheckEntryTest, RefusesErrorsAndWarnsOutsideTheMethod)
{
    const EntryCase& c = GetParam();
    // Cases run one at a time through the field's own limits, with nothing else of a project
    // involved.
    const TEntryVerdict verdict = CheckEntry(InputField(c.id), c.value, c.units);
    EXPECT_EQ(c.expected, verdict.kind) << c.why << "\n" << verdict.message;
    // The message is empty exactly when the value is accepted, so both a warning and a refusal
    // must carry text.
    EXPECT_EQ(c.expected == TEntryVerdict::Accept, verdict.message.empty()) << c.why;
}

constexpr auto kAccept = TEntryVerdict::Accept;
constexpr auto kWarn = TEntryVerdict::Warn;
constexpr auto kRefuse = TEntryVerdict::Refuse;
constexpr std::int32_t kEN = kUnitsEnglish;
constexpr std::int32_t kSI = kUnitsSI;
// NaN and infinity are given as values, so a check that only compares against limits would let
// them pass.
const long double kNaN = std::numeric_limits<long double>::quiet_NaN();
const long double kInf = std::numeric_limits<long double>::infinity();

// Most cases sit just inside or just outside a band edge. For the minimum diameter, 0.5 ft and
// 0.15 m are the smallest values kept (with a warning), 2 ft and 0.6 m start the practical band,
// and 30 in either unit system is the largest, warned but kept. Rock strength is given in psf:
// 30000 psi times 144 is 4320000 psf.
INSTANTIATE_TEST_SUITE_P(
    Limits, CheckEntryTest,
    ::testing::Values(
        // diameters: 0 < B <= 30 (ft or m) is analysed; 2 to 12 ft (0.6 to 3.6 m) is practical
        EntryCase{"diameter at the dialog's limit", I::MinDiameter, 30, kEN, kWarn},
        EntryCase{"diameter beyond the dialog's limit", I::MinDiameter, 30.001L, kEN, kRefuse},
        EntryCase{"zero minimum diameter", I::MinDiameter, 0, kEN, kRefuse},
        EntryCase{"6 in", I::MinDiameter, 0.5L, kEN, kWarn},
        EntryCase{"below 6 in", I::MinDiameter, 0.49L, kEN, kRefuse},
        EntryCase{"0.15 m", I::MinDiameter, 0.15L, kSI, kWarn},
        EntryCase{"below 0.15 m", I::MinDiameter, 0.14L, kSI, kRefuse},
        EntryCase{"practical minimum", I::MinDiameter, 2, kEN, kAccept},
        EntryCase{"below the practical minimum", I::MinDiameter, 1.9L, kEN, kWarn},
        EntryCase{"practical minimum in SI", I::MinDiameter, 0.6L, kSI, kAccept},
        EntryCase{"below it in SI", I::MinDiameter, 0.59L, kSI, kWarn},
        EntryCase{"30 m is the SI limit", I::MinDiameter, 30, kSI, kWarn},
        EntryCase{"negative maximum diameter", I::MaxDiameter, -6, kEN, kRefuse},
        EntryCase{"0 maximum: the minimum alone", I::MaxDiameter, 0, kEN, kAccept},
        // bell: 0 or 1 <= Bb/B <= 10, usually up to 3; angle 0 <= a < 90
        EntryCase{"ratio below 1", I::BellRatio, 0.5L, kEN, kRefuse},
        EntryCase{"ratio 1 (straight)", I::BellRatio, 1, kEN, kAccept},
        EntryCase{"usual bell", I::BellRatio, 3, kEN, kAccept},
        EntryCase{"wide bell", I::BellRatio, 3.5L, kEN, kWarn},
        EntryCase{"ratio beyond 10", I::BellRatio, 10.5L, kEN, kRefuse},
        EntryCase{"bell angle 90", I::BellAngle, 90, kEN, kRefuse},
        EntryCase{"negative bell angle", I::BellAngle, -1, kEN, kRefuse},
        EntryCase{"usual bell angle", I::BellAngle, 45, kEN, kAccept},
        // exclusion zones
        EntryCase{"negative ignored bottom", I::LowerExclusion, -30, kEN, kRefuse},
        EntryCase{"ignored bottom of 3e38", I::LowerExclusion, 3e38L, kEN, kRefuse},
        EntryCase{"ignored bottom at its limit", I::LowerExclusion, 100, kEN, kAccept},
        // friction angles: 0 <= phi < 90; sands 20 to 50
        EntryCase{"phi 95", I::SandFrictionAngle, 95, kEN, kRefuse},
        EntryCase{"phi 50", I::SandFrictionAngle, 50, kEN, kAccept},
        EntryCase{"phi 55", I::SandFrictionAngle, 55, kEN, kWarn},
        EntryCase{"phi 0: from the blow count", I::SandFrictionAngle, 0, kEN, kAccept},
        // factors
        EntryCase{"LRFD factor 1", I::LrfdSideFactor, 1, kEN, kAccept},
        EntryCase{"LRFD factor 0", I::LrfdSideFactor, 0, kEN, kRefuse},
        EntryCase{"LRFD factor above 1", I::LrfdEndFactor, 1.01L, kEN, kRefuse},
        EntryCase{"FS 0", I::SafetyFactorSide, 0, kEN, kRefuse},
        EntryCase{"FS below 1", I::SafetyFactorBase, 0.8L, kEN, kWarn},
        EntryCase{"RQD 100", I::StrongRockRqd, 100, kEN, kAccept},
        EntryCase{"RQD 101", I::WeakRockRqd, 101, kEN, kRefuse},
        // strength of rock: tens of thousands of psi are real rock
        EntryCase{"rock of 30000 psi", I::StrongRockStrength, 30000.0L * 144, kEN, kAccept},
        EntryCase{"rock of 80000 psi", I::StrongRockStrength, 80000.0L * 144, kEN, kWarn},
        EntryCase{"rock of 1e30 psf", I::StrongRockStrength, 1e30L, kEN, kRefuse},
        // unit weights: below 50 pcf the analysis takes none
        EntryCase{"unit weight 49 pcf", I::ClayUnitWeight, 49, kEN, kRefuse},
        EntryCase{"unit weight 120 pcf", I::ClayUnitWeight, 120, kEN, kAccept},
        EntryCase{"unit weight 19 kN/m3", I::DecomposedUnitWeight, 19, kSI, kAccept},
        EntryCase{"unit weight 120 read as kN/m3", I::DecomposedUnitWeight, 120, kSI, kRefuse},
        // lengths of the profile: 500 ft or 152.4 m
        EntryCase{"bottom at 500 ft", I::BottomDepth, 500, kEN, kAccept},
        EntryCase{"bottom beyond 500 ft", I::BottomDepth, 500.5L, kEN, kRefuse},
        EntryCase{"bottom at 152.4 m", I::BottomDepth, 152.4L, kSI, kAccept},
        EntryCase{"shaft length 2e12 ft", I::ShaftLength, 2e12L, kEN, kRefuse},
        // max end bearing: a negative value fixes the unit base resistance
        EntryCase{"fixed end bearing", I::MaxEndBearing, -50, kEN, kWarn},
        EntryCase{"negative side friction limit", I::MaxSideFriction, -50, kEN, kRefuse},
        // numbers that are no numbers
        EntryCase{"not a number", I::WaterTableDepth, kNaN, kEN, kRefuse},
        EntryCase{"infinite", I::ShaftModulus, kInf, kEN, kRefuse},
        EntryCase{"infinite where 0 means not given", I::BellRatio, kInf, kEN, kRefuse},
        EntryCase{"a design load of 1e15 tons", I::DesignLoad, 1e15L, kEN, kAccept},
        EntryCase{"beyond 1e15 (the engine refuses it)", I::DesignLoad, 1.1e15L, kEN, kRefuse}));

// A message is the rule, then the reason in parentheses, and for a warning a last line saying the
// value is kept, joined by carriage returns. The SI case shows the limit in the unit system asked
// for (0.6 m), while the friction angle keeps degrees in either system.
TEST(CheckEntry, MessagesNameTheFieldTheLimitWithItsUnitAndTheReason)
{
    EXPECT_EQ("Maximum Shaft Diameter, B must be greater than 0 ft.\r"
              "(a shaft has a diameter; 30 ft or 30 m is the largest the program analyses)",
              CheckEntry(InputField(I::MaxDiameter), -6, kUnitsEnglish).message);
    EXPECT_EQ("Friction Angle must be below 90 deg.\r"
              "(the tangent of a friction angle has no meaning at 90 degrees or more)",
              CheckEntry(InputField(I::SandFrictionAngle), 95, kUnitsSI).message);
    EXPECT_EQ("Minimum Shaft Diameter, B of 0.5 m lies outside the usual range: it should be at least 0.6 m.\r"
              "(drilled shafts are practically 2 to 12 ft (0.6 to 3.6 m) wide)\r"
              "The value is kept.",
              CheckEntry(InputField(I::MinDiameter), 0.5L, kUnitsSI).message);
}

TEST(CheckEntry, LayerCellsFindTheirFieldBySoilTypeAndColumn)
{
    // Layer cells are looked up by soil type and column rather than by id.
    EXPECT_TRUE(CheckLayerEntry(kSoilSand, sand_col::kFrictionAngle, 95, kUnitsEnglish).Refused());
    // Shale uses the clay column indices here; an alpha of 1.5 is only warned, not refused.
    EXPECT_TRUE(CheckLayerEntry(kSoilShale, clay_col::kAlpha, 1.5L, kUnitsEnglish).Warned());
    // column 1 of weak rock is the interface condition, of strong rock the concrete strength
    EXPECT_TRUE(CheckLayerEntry(kSoilWeakRock, weak_rock_col::kInterface, 5, kUnitsEnglish).Refused());
    // The same column index means different fields for different soil types: 5 is refused as a
    // weak-rock interface condition, while 576000 psf (4000 psi) as strong-rock concrete strength
    // is not refused.
    EXPECT_FALSE(CheckLayerEntry(kSoilStrongRockBoth, strong_rock_col::kConcreteStrength, 576000, kUnitsEnglish)
                     .Refused());
    // With soil type 0 the column is read as a soil-table column: a negative bottom depth is
    // refused, and a value in the layer-data column is accepted without a check.
    EXPECT_TRUE(CheckLayerEntry(0, layer_col::kBottomDepth, -1, kUnitsEnglish).Refused());
    EXPECT_TRUE(CheckLayerEntry(0, layer_col::kLayerData, -1, kUnitsEnglish).kind == TEntryVerdict::Accept);
}

// With Error the text shows the band outside which values are refused; with Warning it shows the
// usual band. The bell ratio adds "or 0" because 0 stands for no value given. The unit follows the
// field and the unit system, and none is shown for a plain ratio.
TEST(RangeText, ShowsTheBandWithoutErrorsOrWithoutWarnings)
{
    EXPECT_EQ("0.5 <= x <= 30 ft", InputField(I::MinDiameter).RangeText(kUnitsEnglish, TSeverity::Error));
    EXPECT_EQ("2 <= x <= 12 ft", InputField(I::MinDiameter).RangeText(kUnitsEnglish, TSeverity::Warning));
    EXPECT_EQ("0.6 <= x <= 3.6 m", InputField(I::MinDiameter).RangeText(kUnitsSI, TSeverity::Warning));
    EXPECT_EQ("1 <= x <= 3, or 0", InputField(I::BellRatio).RangeText(kUnitsSI, TSeverity::Warning));
    EXPECT_EQ("0 <= x <= 100 %", InputField(I::StrongRockRqd).RangeText(kUnitsEnglish, TSeverity::Warning));
    EXPECT_EQ("50 <= x <= 200 lbs/ft^3", InputField(I::SandUnitWeight).RangeText(kUnitsEnglish, TSeverity::Error));
}

// ---------------------------------------------------------------- whole projects

class CheckProjectTest : public ::testing::Test {
protected:
    // The project of an example file.
    TProgramData& open(const std::string& example)
    {
        // Every call passes the same tables_, which layerData reads, so a case must call open
        // before layerData. Each call also replaces load_, so a project returned by an earlier
        // call is no longer to be used.
        load_ = TProgramData::CreateFromFile(tables_, std::string(DRAVIK_EXAMPLES_DIR) + "/" + example, true);
        EXPECT_EQ("", load_.ErrorMessage) << example;
        return *load_.Project;
    }

    // A layer's own data lives as a sub-table in the layer-data cell of that layer's row in the
    // soil table.
    TGridTable& layerData(std::int32_t row) { return *tables_.D().GetData(layer_col::kLayerData, row).GetAsTable(); }

    // Problems as "severity id layer row" keys, for a whole-list comparison.
    std::vector<std::string> keys(const std::vector<TInputProblem>& problems)
    {
        // A refused friction angle in the bottom row of the first layer becomes "E Friction Angle
        // 1 bottom". A project-wide value has layer 0 and no row suffix, as in "E Design Load 0".
        std::vector<std::string> k;
        for (const TInputProblem& p : problems)
            k.push_back(std::string(p.Severity == TSeverity::Error ? "E " : "W ") + InputField(p.Id).Name + " " +
                        std::to_string(p.Layer) +
                        (p.Row == TLayerRow::Top ? " top" : p.Row == TLayerRow::Bottom ? " bottom" : ""));
        return k;
    }

    TSoilTables tables_;
    TProjectLoad load_;
};

TEST_F(CheckProjectTest, TheExamplesHaveNoErrors)
{
    // Every .dkd file in the examples directory is loaded and checked. Warnings are allowed here;
    // only problems of Error severity fail the test.
    for (const auto& entry : fs::directory_iterator(DRAVIK_EXAMPLES_DIR)) {
        if (entry.path().extension() != ".dkd")
            continue;
        const std::vector<TInputProblem> problems = CheckProject(open(entry.path().filename().string()));
        for (const TInputProblem& p : problems)
            EXPECT_NE(TSeverity::Error, p.Severity) << entry.path().filename() << ": " << DescribeProblem(p);
    }
}

// One change to the example project (one sand layer to 60 ft, 3 to 6 ft
// diameters, a proposed length of 40 ft, ASD) and the problems it gives.
struct ProjectCase {
    const char* why;
    // change gets the project just opened, its soil table, and the first layer's data table, so a
    // case can edit any of the three.
    std::function<void(TProgramData&, TGridTable& layers, TGridTable& sand)> change;
    std::vector<std::string> expected;
};

TEST_F(CheckProjectTest, SingleValuesAndRulesAcrossFields)
{
    // Each case lists every problem it expects, in order, so an extra warning or a change of order
    // fails the case as much as a missing error.
    const std::vector<ProjectCase> cases = {
        {"unchanged", [](TProgramData&, TGridTable&, TGridTable&) {}, {}},
        {"phi 95 at the bottom",
         [](TProgramData&, TGridTable&, TGridTable& sand) {
             sand.GetData(sand_col::kFrictionAngle, kLayerBottomRow).SetAsFloat(95);
         },
         {"E Friction Angle 1 bottom"}},
        {"minimum above maximum diameter", [](TProgramData& p, TGridTable&, TGridTable&) { p.MinDiameter = 7; },
         {"E Maximum Shaft Diameter, B 0"}},
        {"maximum 0: the minimum alone", [](TProgramData& p, TGridTable&, TGridTable&) { p.MaxDiameter = 0; }, {}},
        {"bell ratio below 1",
         [](TProgramData& p, TGridTable&, TGridTable&) {
             // An angle is given so that only the ratio below 1 is wrong, and the problem is
             // reported on the ratio.
             p.BellRatio = 0.5L;
             p.BellAngle = 30;
         },
         {"E Ratio of Base Diameter to Shaft Diameter, Bb/B 0"}},
        {"bell without an angle", [](TProgramData& p, TGridTable&, TGridTable&) { p.BellRatio = 2; },
         {"E Angle of Bell with Respect to Vertical 0"}},
        // With its 0.5 ft toe, a bell of (2 - 1) x 6 ft / (2 tan 2.9 deg) = 59.2 ft
        // fits in 60 ft; at 2.8 deg it is 61.4 ft tall.
        {"a steep bell that fits",
         [](TProgramData& p, TGridTable&, TGridTable&) {
             p.BellRatio = 2;
             p.BellAngle = 2.9L;
         },
         {}},
        {"a bell taller than the profile",
         [](TProgramData& p, TGridTable&, TGridTable&) {
             p.BellRatio = 2;
             p.BellAngle = 2.8L;
         },
         {"E Angle of Bell with Respect to Vertical 0"}},
        {"exclusion zones as long as the profile",
         [](TProgramData& p, TGridTable&, TGridTable&) {
             // Upper and lower zones of 30 ft each cover the whole 60 ft profile; the problem is
             // reported on the upper zone only.
             p.UpperExclusion = 30;
             p.LowerExclusion = 30;
         },
         {"E Length of Upper Exclusion Zone without Skin Friction, Lue 0"}},
        {"a second layer above the first",
         [](TProgramData&, TGridTable& layers, TGridTable&) {
             // A second row whose bottom is at 50 ft lies above the first layer's 60 ft bottom, so
             // the depths no longer go down and layer 2 is flagged. Its clay values are filled in
             // at both rows so that nothing else is reported.
             layers.SetRowCount(2);
             layers.GetData(layer_col::kSoilType, 1).SetAsInteger(kSoilClay);
             layers.GetData(layer_col::kBottomDepth, 1).SetAsFloat(50);
             TGridTable& clay = *layers.GetData(layer_col::kLayerData, 1).GetAsTable();
             for (std::int32_t r : {kLayerTopRow, kLayerBottomRow}) {
                 clay.GetData(clay_col::kUnitWeight, r).SetAsFloat(120);
                 clay.GetData(clay_col::kCohesion, r).SetAsFloat(2000);
             }
         },
         {"E Depth at Bottom of Layer 2"}},
        {"sand without friction angle and blow count",
         [](TProgramData&, TGridTable&, TGridTable& sand) {
             // With the top angle set to 0 and no blow count in this example, the top row has no
             // friction angle at all, which is an error rather than the "from the blow count"
             // case.
             sand.GetData(sand_col::kFrictionAngle, kLayerTopRow).SetAsFloat(0);
         },
         {"E Friction Angle 1 top"}},
        {"Ko and Beta both given",
         [](TProgramData&, TGridTable&, TGridTable& sand) {
             // Ko is set at both rows and Beta only at the top. Giving both is warned on Beta, at
             // the row where the two meet.
             sand.GetData(sand_col::kKo, kLayerTopRow).SetAsFloat(1);
             sand.GetData(sand_col::kKo, kLayerBottomRow).SetAsFloat(1);
             sand.GetData(sand_col::kBeta, kLayerTopRow).SetAsFloat(0.5L);
         },
         {"W Beta 1 top"}},
        {"shaft length below the profile", [](TProgramData& p, TGridTable&, TGridTable&) { p.ShaftLength = 70; },
         {"W Proposed Shaft Length 0"}},
        {"design load mode without a load", [](TProgramData& p, TGridTable&, TGridTable&) { p.ShaftLength = 0; },
         {"E Design Load 0"}},
        {"LRFD factors are checked for LRFD only",
         [](TProgramData&, TGridTable& layers, TGridTable&) {
             // Under ASD, which this example uses, an LRFD factor of 0 is not looked at, so
             // nothing is reported.
             layers.GetData(layer_col::kLrfdSide, 0).SetAsFloat(0);
         },
         {}},
        {"LRFD with a factor of 0; the factors of safety no longer count",
         [](TProgramData& p, TGridTable& layers, TGridTable&) {
             // After switching to LRFD, the same factor of 0 is an error on layer 1, and a safety
             // factor of 0 is no longer reported.
             p.DesignMethod = kDesignLrfd;
             p.SafetyFactorSide = 0;
             layers.GetData(layer_col::kLrfdSide, 0).SetAsFloat(0);
         },
         {"E LRFD Resistance Factor (Side Friction) 1"}},
        {"uplift factor in uplift only",
         [](TProgramData& p, TGridTable&, TGridTable&) {
             // Setting the loading type to uplift brings the uplift factor into the check, and 1.5
             // is refused.
             p.LoadingType = kLoadingUplift;
             p.UpliftFactor = 1.5L;
         },
         {"E Reduction Factor for Uplift Loading 0"}},
        {"three errors in file order",
         [](TProgramData& p, TGridTable&, TGridTable& sand) {
             // The values are set in a different order from the expected list. Problems come in
             // file order, project values before layer values.
             sand.GetData(sand_col::kUnitWeight, kLayerTopRow).SetAsFloat(20);
             p.ShaftModulus = 0;
             p.WaterTableDepth = -1;
         },
         {"E Modulus of Elasticity of Drilled Shaft 0", "E Depth of Water Table 0", "E Total Unit Weight 1 top"}},
    };
    // The example is reopened for each case, so a change never carries over into the next case.
    for (const ProjectCase& c : cases) {
        TProgramData& project = open("example.dkd");
        c.change(project, tables_.D(), layerData(0));
        EXPECT_EQ(c.expected, keys(CheckProject(project))) << c.why;
    }
}

TEST_F(CheckProjectTest, StrongClayWithTheDefaultAlphaIsOutsideTheAlphaRule)
{
    // cu/pa = 2.5 with pa = 2116.8 psf: cu = 5292 psf, or 5292 / 20.885 = 253.39 kPa.
    struct Case {
        const char* why;
        std::int32_t units;
        long double cu;
        long double alpha;
        bool warned;
    } cases[] = {
        {"at the limit", kUnitsEnglish, 5292, 0, false},
        {"beyond it", kUnitsEnglish, 5300, 0, true},
        {"beyond it with alpha given", kUnitsEnglish, 5300, 0.45L, false},
        {"at the limit in SI", kUnitsSI, 253.38L, 0, false},
        {"beyond it in SI", kUnitsSI, 253.4L, 0, true},
    };
    // Each case opens the file again. The cohesion goes into the bottom row only, while alpha is
    // set in both rows (0 where no alpha is given).
    for (const Case& c : cases) {
        TProgramData& project = open("clay.dkd");
        // Units are switched before the values are set, so cu is taken in the unit system of the
        // case.
        project.SetUnits(c.units);
        TGridTable& clay = layerData(0);
        clay.GetData(clay_col::kCohesion, kLayerBottomRow).SetAsFloat(c.cu);
        for (std::int32_t r : {kLayerTopRow, kLayerBottomRow})
            clay.GetData(clay_col::kAlpha, r).SetAsFloat(c.alpha);
        const std::vector<TInputProblem> problems = CheckProject(project);
        // Only the last problem is looked at, and it counts as the warning only if it is a Warning
        // on clay cohesion.
        const bool warned = !problems.empty() && problems.back().Id == I::ClayCohesion &&
                            problems.back().Severity == TSeverity::Warning;
        EXPECT_EQ(c.warned, warned) << c.why;
        if (c.warned) {
            EXPECT_NE(std::string::npos, DescribeProblem(problems.back())
                                             .find("outside the range of the alpha rule; the material may behave "
                                                   "as a cohesive intermediate geomaterial"))
                << c.why;
        }
    }
}

TEST_F(CheckProjectTest, DescribesAProblemInOneLine)
{
    TProgramData& project = open("example.dkd");
    layerData(0).GetData(sand_col::kFrictionAngle, kLayerBottomRow).SetAsFloat(95);
    project.MaxDiameter = -6;
    const std::vector<TInputProblem> problems = CheckProject(project);
    // The diameter, set after the friction angle, still comes first: problems follow file order,
    // with project values before layer values.
    ASSERT_EQ(2u, problems.size());
    EXPECT_TRUE(HasErrors(problems));
    EXPECT_EQ("Error: Maximum Shaft Diameter, B = -6 ft: must be greater than 0 ft; a shaft has a diameter; 30 ft or "
              "30 m is the largest the program analyses.",
              DescribeProblem(problems[0]));
    EXPECT_EQ("Error: layer 1 (bottom), Friction Angle = 95 deg: must be below 90 deg; the tangent of a friction "
              "angle has no meaning at 90 degrees or more.",
              DescribeProblem(problems[1]));
}

TEST_F(CheckProjectTest, InputValuesListWhatTheAnalysisUses)
{
    TProgramData& project = open("example.dkd");
    std::vector<std::string> names;
    for (const TInputValue& v : InputValues(project))
        if (v.Layer == 0)
            names.push_back(v.Field->Name);
    // compression, ASD and a given shaft length: no uplift factor, no design
    // load, the factors of safety; no LRFD factors in the layers
    EXPECT_EQ(std::count(names.begin(), names.end(), "Reduction Factor for Uplift Loading"), 0);
    EXPECT_EQ(std::count(names.begin(), names.end(), "Design Load"), 0);
    EXPECT_EQ(std::count(names.begin(), names.end(), "Proposed Shaft Length"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "F.S. Applied to the Ultimate Side Friction"), 1);
    // Under ASD no layer contributes an LRFD factor to the list.
    for (const TInputValue& v : InputValues(project))
        EXPECT_NE(I::LrfdSideFactor, v.Field->Id);

    // the sand layer's friction angle at its top and bottom, 32 and 36 degrees
    std::vector<long double> angles;
    // The sand layer is the only one with a friction angle, and its two values come top row first,
    // then bottom.
    for (const TInputValue& v : InputValues(project))
        if (v.Field->Id == I::SandFrictionAngle)
            angles.push_back(v.Value);
    EXPECT_EQ((std::vector<long double>{32, 36}), angles);
}

} // namespace
} // namespace dravik
