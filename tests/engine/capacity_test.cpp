// Capacity versus length of small profiles, worked by hand. Unless a test
// says otherwise: stem D = 2 ft, straight, π = 3.142, so P = 6.284 ft,
// Ab = 3.142 ft², L2D = 4 ft, volume = L·3.142/27 cu yd; no ignored lengths;
// water table at 100 ft; ASD with FS side 2 and FS base 3.
//
// The base resistance of row j is averaged over indices j+1 … j+4 with the
// weights 0, 0.3, 0.6, 0.5 (x = 0, 0.25, 0.5, 0.75: 0.6x/0.5, then
// 0.6(2 − x)/1.5), so a constant base resistance averages to itself.
#include "engine/capacity.h"
#include "engine/data_input.h"
#include "engine/output_streams.h"
#include "engine/problem_model.h"
#include "engine/tz_solver.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace dravik::engine {
namespace {

struct Run {
    std::ostringstream console, report, plot, notes;
    OutputStreams out{FixedFormatWriter(&console), FixedFormatWriter(&report), FixedFormatWriter(&plot),
                      FixedFormatWriter(&notes)};
    ProblemModel model;
    CapacityRunState state;

    DiameterCapacity diameter(float d) { return capacityOfDiameter(model, d, state, out); }
};

// Loads a data file text the way a run does.
std::unique_ptr<Run> load(const std::string& dataFile)
{
    auto run = std::make_unique<Run>();
    std::istringstream in(dataFile);
    EXPECT_EQ(0, loadInput(run->model, in, run->out)) << run->notes.str();
    run->report.str("");
    run->console.str("");
    return run;
}

const CapacityRow& rowAt(const DiameterCapacity& c, float lengthFt)
{
    for (const CapacityRow& r : c.rows)
        if (r.lengthFt == lengthFt)
            return r;
    static const CapacityRow none{};
    ADD_FAILURE() << "no row at " << lengthFt << " ft";
    return none;
}
// A row of a temporary would be gone before it is read: keep the diameter's
// capacity in a named value first.
const CapacityRow& rowAt(DiameterCapacity&&, float) = delete;

std::size_t count(const std::string& text, const std::string& what)
{
    std::size_t n = 0;
    for (auto pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + 1))
        ++n;
    return n;
}

// Clay, cu from 1000 psf at the surface to 4000 psf at 30 ft (cu(z) = 1000 + 100 z),
// α = 0.55, Nc = 9, γ = 120; computation mode 2 with a proposed length of 10 ft
// and an output increment of 5 ft.
const char* const kClayProfile =
    "Clay profile\n1 \n2 1 1 5 0 2 \n2 2 0 0 0 0 4000000\n1 100 10 2 3\n"
    "2 30 \n9 120 0.0 1000 0 0 0 1 1 \n9 120 0.0 4000 0 0 0 1 1 \n0.55 0.55\n";

// Uniform clay: cu = 2000 psf, α = 0.55, Nc = 9: f = 0.55 tsf, 3.4562 tons per
// foot of a 2 ft stem; QB = 3.142·9·1 = 28.278 tons at every depth.
std::string uniformClay(const std::string& projectLine, const std::string& profileLine,
                        const std::string& lrfd = "1 1")
{
    return "Uniform clay\n1 \n" + projectLine + "\n2 2 0 0 0 0 4000000\n" + profileLine + "\n2 30 \n9 120 0.0 2000 0 0 0 " +
           lrfd + " \n9 120 0.0 2000 0 0 0 " + lrfd + " \n0.55 0.55\n";
}

TEST(Capacity, StemDiametersOfTheLoop)
{
    struct Case {
        float dStart, diaLim;
        std::vector<float> expected;
    };
    const Case cases[] = {
        {3.0f, 4.0f, {3.0f, 3.5f, 4.0f}},
        {3.0f, 3.9f, {3.0f, 3.5f}},
        {3.0f, 3.99f, {3.0f, 3.5f, 4.0f}},  // 4.0 < 3.99 + 0.02: the loop admits 4.0
        {3.0f, 3.0f, {3.0f}},
        {0.0f, 3.0f, {}},                   // no diameter: nothing to analyse
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, stemDiametersFt(c.dStart, c.diaLim)) << c.dStart << " to " << c.diaLim;
}

TEST(Capacity, StraightAndBelledGeometry)
{
    ProblemModel m;
    m.dStartFt = 3.0f;
    m.bsFt = 1.4f;
    // Straight 4 ft: Ab = 3.142·16/4 = 12.568, P = 12.568, steel 3.142·16·0.01/4·144 = 18.098 in²
    ShaftGeometry g = shaftGeometry(m, 4.0f);
    EXPECT_FLOAT_EQ(4.0f, g.baseDiameterFt);
    EXPECT_NEAR(12.568f, g.baseAreaFt2, 1e-4f);
    EXPECT_NEAR(12.568f, g.perimeterFt, 1e-4f);
    EXPECT_NEAR(18.098f, g.steelAreaIn2, 1e-3f);
    EXPECT_FLOAT_EQ(0.0f, g.bellHeightFt);
    EXPECT_FLOAT_EQ(0.0f, g.bellVolumeCuYd);
    EXPECT_EQ(8, g.twoDiameterDepthFt);
    EXPECT_FLOAT_EQ(1.0f, g.ignoredBottomFt);  // 1.4 rounds to 1
    EXPECT_NEAR(4.0f / 3.0f, g.diameterRatio, 1e-6f);
    // volume of 10 ft: 10·(3.142·16/4)/27 = 4.6548 cu yd
    EXPECT_NEAR(4.6548f, shaftVolumeCuYd(g, 10.0f), 1e-4f);

    // Belled D = 3, RATIO 2, 30°: h0 = 0.25, h_bell = 3/(2 tan 30°) + 0.25 = 2.848 ft;
    // V = [3.142·2.5977/3·(2.25 + 9 + 4.5) + 0.25·28.278]/27 = 1.8489 cu yd
    m.ratio = 2.0f;
    m.bellAngleDeg = 30.0f;
    g = shaftGeometry(m, 3.0f);
    EXPECT_FLOAT_EQ(6.0f, g.baseDiameterFt);
    EXPECT_FLOAT_EQ(0.25f, g.toeHeightFt);
    EXPECT_NEAR(2.848f, g.bellHeightFt, 5e-4f);
    EXPECT_NEAR(1.8489f, g.bellVolumeCuYd, 2e-4f);
    EXPECT_EQ(12, g.twoDiameterDepthFt);
    // A stem over 3.52 ft has a 0.5 ft toe: D = 4, RATIO 1.5, 45°: 2/(2·1) + 0.5 = 1.5
    m.ratio = 1.5f;
    m.bellAngleDeg = 45.0f;
    g = shaftGeometry(m, 4.0f);
    EXPECT_FLOAT_EQ(0.5f, g.toeHeightFt);
    EXPECT_NEAR(1.5f, g.bellHeightFt, 5e-4f);
    // A bell without a bell angle cannot be shaped: the shaft is taken as straight.
    m.bellAngleDeg = 0.0f;
    g = shaftGeometry(m, 4.0f);
    EXPECT_FALSE(g.belled);
    EXPECT_FLOAT_EQ(4.0f, g.baseDiameterFt);
    EXPECT_FLOAT_EQ(0.0f, g.bellHeightFt);
}

TEST(Capacity, TwoDiameterDepthIsTheWholePartOfTwoBaseDiameters)
{
    // L2D = whole part of 2 Db. A product that is a whole number on paper but
    // a hair below it in binary still counts whole; a value truly below a
    // whole number (an SI stem of 0.9144 m is 2.99996 ft) does not.
    struct Case {
        float stemFt, ratio;
        int expected;
        const char* why;
    };
    const Case cases[] = {
        {15.0f, 2.1f, 63, "2 × 2.1 × 15 = 63"},
        {12.5f, 2.12f, 53, "2 × 2.12 × 12.5 = 53"},
        {12.5f, 2.36f, 59, "2 × 2.36 × 12.5 = 59"},
        {0.9144f * 3.2808f, 0.0f, 5, "straight, 2 × 2.99996 = 5.99993 ft"},
        {3.0f, 2.0f, 12, "2 × 6 = 12"},
        {2.2f, 0.0f, 4, "straight, 4.4 ft"},
    };
    for (const Case& c : cases) {
        ProblemModel m;
        m.dStartFt = c.stemFt;
        m.ratio = c.ratio;
        m.bellAngleDeg = 30.0f;
        EXPECT_EQ(c.expected, shaftGeometry(m, c.stemFt).twoDiameterDepthFt) << c.why;
    }

    // In strong rock L2D follows the socket: the whole part of
    // 2 √(Ab/0.7854) = 2 B, B the socket diameter of the step (7.5 ft comes
    // back from the area as 14.999999).
    for (const char* socket : {"1.5", "2.5", "3", "3.5", "4.9", "7.5"}) {
        auto run = load(std::string("Rock\n1 \n2 1 1 5 0 2 \n2 2 0 0 0 0 4000000\n1 100 10 2 3\n"
                                    "7 40 \n115200 576000 2 0 ") + socket + " 0 2000000 100 0 1 1 \n115200 576000 2 0 " +
                        socket + " 0 2000000 100 0 1 1 \n");
        EXPECT_EQ(static_cast<int>(2.0 * std::stod(socket)), run->diameter(2.0f).twoDiameterDepthFt) << socket;
    }
}

TEST(Capacity, ClayRowsWithBaseAveragedBelowTheTip)
{
    auto run = load(kClayProfile);
    const DiameterCapacity c = run->diameter(2.0f);
    // Rows 1 … 10: the proposed length of 10 ft stops them.
    ASSERT_EQ(10u, c.rows.size());
    EXPECT_TRUE(c.designReached);
    EXPECT_EQ(layerEntryOf(1), c.tipLayerEntry);

    // QS(10) = 6.284·0.55·Σ(1000 + 100 z)/2000, z = 1 … 10 = 3.4562·15500/2000 = 26.786
    // QB: cu at 12, 13, 14 ft = 2200, 2300, 2400: (0.3·2200 + 0.6·2300 + 0.5·2400)/1.4
    //     = 2314.29 psf; QB = 3.142·9·2314.29/2000 = 32.722
    // QU = 59.507; volume 1.1637; QBD = 26.786 + 32.722/3 = 37.693;
    // QDN = 26.786/2 + 32.722/3 = 24.300; QU/volume = 51.136
    const CapacityRow& r = rowAt(c, 10.0f);
    EXPECT_NEAR(26.786f, r.sideTons, 2e-3f);
    EXPECT_NEAR(32.722f, r.baseTons, 2e-3f);
    EXPECT_NEAR(59.507f, r.ultimateTons, 3e-3f);
    EXPECT_NEAR(1.1637f, r.volumeCuYd, 1e-4f);
    EXPECT_NEAR(37.693f, r.allowableBaseTons, 3e-3f);
    EXPECT_NEAR(24.300f, r.allowableTons, 3e-3f);
    EXPECT_NEAR(51.136f, r.efficiency, 3e-3f);

    // The row as printed on the console, and at the 5 ft increment in the report.
    const std::string printed = "     10.0     1.16    26.79    32.72    59.51    37.69    24.30     51.14\n";
    EXPECT_NE(std::string::npos, run->console.str().find(printed));
    EXPECT_EQ(std::string::npos, run->report.str().find(printed));  // mode 2: the report gets increment rows
}

TEST(Capacity, ProposedLengthRunWritesRowsAtTheIncrement)
{
    auto run = load(kClayProfile);
    EXPECT_EQ(kRunCompleted, analyseCapacity(run->model, run->out));
    // Increment 5 ft up to the last row (10 ft): rows at 5 and 10 ft. At 5 ft:
    // QS = 3.4562·(5000 + 1500)/2000 = 11.233; cu at 7, 8, 9 ft averages to
    // (0.3·1700 + 0.6·1800 + 0.5·1900)/1.4 = 1814.29: QB = 25.652, QU = 36.885,
    // QBD = 11.233 + 8.551 = 19.783, QDN = 5.616 + 8.551 = 14.167, volume 0.582,
    // QU/volume 63.392.
    const std::string report = run->report.str();
    EXPECT_NE(std::string::npos,
              report.find("      5.0     0.58    11.23    25.65    36.88    19.78    14.17     63.39\n"));
    EXPECT_NE(std::string::npos,
              report.find("     10.0     1.16    26.79    32.72    59.51    37.69    24.30     51.14\n"));
    EXPECT_EQ(1u, count(report, "     10.0     1.16"));
    EXPECT_EQ(0u, count(report, "      9.0     1.05"));
}

TEST(Capacity, DesignLoadSearchStopsAtTheFirstRowThatCarriesIt)
{
    // QDN(j) = 3.4562 j/2 + 28.278/3 = 1.7281 j + 9.426: 28.435 at 11 ft, 30.163 at 12 ft.
    auto run = load(uniformClay("1 1 1 1 0 2", "1 100 30 2 3"));
    const DiameterCapacity c = run->diameter(2.0f);
    ASSERT_EQ(12u, c.rows.size());
    EXPECT_TRUE(c.designReached);
    EXPECT_NEAR(30.163f, c.rows.back().allowableTons, 2e-3f);
    EXPECT_NEAR(28.435f, c.rows[10].allowableTons, 2e-3f);
    // Mode 1 writes every row to the report at once.
    EXPECT_NE(std::string::npos, run->report.str().find("     12.0     1.40    41.47    28.28    69.75    50.90    30.16     49.95\n"));
}

TEST(Capacity, DesignLoadNotReachedEndsTheRun)
{
    // The uniform clay carries QDN = 1.7281·25 + 9.426 = 52.63 tons at its last row (25 ft).
    auto run = load(uniformClay("1 1 1 1 0 2", "1 100 1000 2 3"));
    run->model.diaLimFt = 3.0f;  // 2.0, 2.5, 3.0: the run ends at the first
    EXPECT_EQ(kRunNeedAnotherSoilLayer, analyseCapacity(run->model, run->out));
    const std::string message = "\n   *********** NEED ANOTHER SOIL LAYER ************\n";
    EXPECT_EQ(1u, count(run->console.str(), message));
    EXPECT_EQ(1u, count(run->notes.str(), message));
    EXPECT_EQ(1u, count(run->report.str(), message));
    EXPECT_EQ(1u, count(run->report.str(), "DIAMETER OF STEM"));
    EXPECT_TRUE(run->plot.str().empty());
}

TEST(Capacity, LrfdColumns)
{
    // LRFD side factor 0.45, tip factor 0.4 at 10 ft: 0.45·34.562 = 15.553,
    // 0.4·28.278 = 11.311, LRFD QU = 26.864.
    auto run = load(uniformClay("2 1 1 5 0 1", "1 100 10 2 3", "0.45 0.4"));
    const DiameterCapacity c = run->diameter(2.0f);
    const CapacityRow& r = rowAt(c, 10.0f);
    EXPECT_NEAR(34.562f, r.sideTons, 2e-3f);
    EXPECT_NEAR(15.553f, r.lrfdSideTons, 2e-3f);
    EXPECT_NEAR(11.311f, r.lrfdBaseTons, 2e-3f);
    EXPECT_NE(std::string::npos,
              run->console.str().find("     10.0     1.16    34.56    28.28    62.84    15.55    11.31     26.86\n"));
}

TEST(Capacity, UpliftTakesTheBuoyantWeightOfTheShaft)
{
    // Uplift, reduction 0.8, water table at 4 ft. At 10 ft: volume 1.16370 cu yd,
    // weight 1.16370·27·150/2000 = 2.35650; buoyancy (10 − 4)·0.0312·4·0.7854 = 0.58811;
    // WT = 1.76839. QS = 6.284·0.55·0.8·10 = 27.650; QU = 29.418;
    // QBD = QS + WT/1 = 29.418; QDN = 27.650/2 + 1.768 = 15.593.
    auto run = load(uniformClay("2 2 0.8 5 0 2", "1 4 10 2 3"));
    const DiameterCapacity c = run->diameter(2.0f);
    const CapacityRow& r = rowAt(c, 10.0f);
    EXPECT_NEAR(1.76839f, r.baseTons, 1e-4f);
    EXPECT_NEAR(27.650f, r.sideTons, 2e-3f);
    EXPECT_NEAR(29.418f, r.ultimateTons, 2e-3f);
    EXPECT_NEAR(29.418f, r.allowableBaseTons, 2e-3f);
    EXPECT_NEAR(15.593f, r.allowableTons, 2e-3f);
    EXPECT_NEAR(1.76839f, r.baseOverFsTons, 1e-4f);
    // Above the water table there is no buoyancy: at 3 ft, 3·3.142/27·27·150/2000 = 0.70695.
    EXPECT_NEAR(0.70695f, rowAt(c, 3.0f).baseTons, 1e-4f);
}

// Sand, K = 1, φ = 36° (tan 36° = 0.72667 with π = 3.142), γ = 120:
// f(z) = 0.72667·120 z/2000 = 0.043600 z tsf; QS(k) = 6.284·0.043600·k(k+1)/2 = 0.27398·k(k+1)/2.
// Base: φ = 36° gives q = 2.667·6 = 16.002 tsf, QB = 50.278 tons.
TEST(Capacity, SandByKWithTheBaseFromTheFrictionAngle)
{
    auto run = load("Sand\n1 \n2 1 1 5 0 2 \n2 2 0 0 0 0 4000000\n1 100 20 2 3\n"
                    "1 40 \n0.0 120 36 0.0 20 0 0 1 1 \n0.0 120 36 0.0 20 0 0 1 1 \n1 \n1 1 \n");
    const DiameterCapacity c = run->diameter(2.0f);
    EXPECT_NEAR(15.069f, rowAt(c, 10.0f).sideTons, 2e-3f);   // 0.27398·55
    EXPECT_NEAR(50.278f, rowAt(c, 10.0f).baseTons, 2e-3f);
    EXPECT_NEAR(65.347f, rowAt(c, 10.0f).ultimateTons, 3e-3f);
    EXPECT_NEAR(57.536f, rowAt(c, 20.0f).sideTons, 5e-3f);   // 0.27398·210
}

TEST(Capacity, StiffClayBeyondTheAlphaRuleTakesThePublishedAlphaAndSaysSo)
{
    // Clay of cu = 6000 psf (cu/pa = 6000/2116.8 = 2.83, beyond the α rule's
    // end at 2.5) without α: α = 0.55 at both boundaries. D = 3 ft:
    // P = 3.142·3 = 9.426 ft, f = 0.55·6000/2000 = 1.65 tsf, 15.553 tons per
    // foot, QS(20) = 311.06 tons (0.45 would give 254.50). Below it clay of
    // 5000 psf (cu/pa = 2.36, within the rule) takes α = 0.55 − 0.1·0.862 =
    // 0.4638 and no note.
    auto run = load("Stiff clay\n1 \n2 1 1 5 0 2 \n3 3 0 0 0 0 4000000\n2 100 20 2 3\n"
                    "2 40 \n0 120 0.0 6000 0 0 0 1 1 \n0 120 0.0 6000 0 0 0 1 1 \n0 0\n"
                    "2 60 \n0 120 0.0 5000 0 0 0 1 1 \n0 120 0.0 5000 0 0 0 1 1 \n0 0\n");
    EXPECT_FLOAT_EQ(0.55f, run->model.fileLayer(1).coefficient.top);
    EXPECT_FLOAT_EQ(0.55f, run->model.fileLayer(1).coefficient.bottom);
    EXPECT_NEAR(0.4638f, run->model.fileLayer(2).coefficient.top, 1e-4f);
    const DiameterCapacity c = run->diameter(3.0f);
    EXPECT_NEAR(311.06f, rowAt(c, 20.0f).sideTons, 0.02f);
    const std::string beyond = " IS OUTSIDE THE RANGE OF THE ALPHA RULE;"
                               " THE MATERIAL MAY BEHAVE AS A COHESIVE INTERMEDIATE GEOMATERIAL\n";
    EXPECT_EQ("     CU/PA =   2.83 AT THE TOP OF LAYER 1" + beyond +
                  "     CU/PA =   2.83 AT THE BOTTOM OF LAYER 1" + beyond,
              run->notes.str());

    // A given α is the user's: no default, no note.
    run = load("Stiff clay\n1 \n2 1 1 5 0 2 \n3 3 0 0 0 0 4000000\n1 100 20 2 3\n"
               "2 40 \n0 120 0.0 6000 0 0 0 1 1 \n0 120 0.0 6000 0 0 0 1 1 \n0.3 0.3\n");
    EXPECT_EQ("", run->notes.str());
}

TEST(Capacity, IgnoredTopCarriesItsOverburden)
{
    // TOPLEN 5 ft, water at 3 ft: σv'(5) = 120·5 − (5 − 3)·62.4 = 475.2 psf;
    // σv'(6) = 475.2 + 57.6 = 532.8, f(6) = 0.72667·532.8/2000 = 0.19358, QS(6) = 1.2165;
    // σv'(7) = 590.4, QS(7) = 1.2165 + 6.284·0.72667·590.4/2000 = 2.5645.
    // Rows start at round(BS + TOPLEN + h_bell) + 1 = 6 ft.
    auto run = load("Sand\n1 \n2 1 1 5 0 2 \n2 2 0 0 5 0 4000000\n1 3 20 2 3\n"
                    "1 40 \n0.0 120 36 0.0 20 0 0 1 1 \n0.0 120 36 0.0 20 0 0 1 1 \n1 \n1 1 \n");
    DiameterCapacity c = run->diameter(2.0f);
    ASSERT_FALSE(c.rows.empty());
    EXPECT_FLOAT_EQ(6.0f, c.rows.front().lengthFt);
    EXPECT_NEAR(1.2165f, c.rows[0].sideTons, 1e-4f);
    EXPECT_NEAR(2.5645f, c.rows[1].sideTons, 2e-4f);

    // An ignored top reaching into the second layer carries every layer above it:
    // 3 ft at 100 pcf and 2 ft at 120 pcf give σv'(5) = 540, σv'(6) = 660,
    // QS(6) = 6.284·0.72667·660/2000 = 1.5069.
    run = load("Sand\n1 \n2 1 1 5 0 2 \n2 2 0 0 5 0 4000000\n2 100 20 2 3\n"
               "1 3 \n0.0 100 36 0.0 20 0 0 1 1 \n0.0 100 36 0.0 20 0 0 1 1 \n1 \n1 1 \n"
               "1 40 \n0.0 120 36 0.0 20 0 0 1 1 \n0.0 120 36 0.0 20 0 0 1 1 \n1 \n1 1 \n");
    c = run->diameter(2.0f);
    ASSERT_FALSE(c.rows.empty());
    EXPECT_FLOAT_EQ(6.0f, c.rows.front().lengthFt);
    EXPECT_NEAR(1.5069f, c.rows[0].sideTons, 1e-4f);
}

TEST(Capacity, LayerBottomsRoundToTheNearestFoot)
{
    // Clay of cu 1000 psf (1.7281 tons per foot) over clay of cu 3000 psf (5.1843):
    // a boundary at 12.4 ft becomes 12 ft, QS(13) = 12·1.7281 + 5.1843 = 25.922;
    // at 12.5 ft it becomes 13 ft, QS(13) = 13·1.7281 = 22.465.
    struct Case {
        const char* boundary;
        float roundedFt;
        float qs13;
    };
    for (const Case& k : {Case{"12.4", 12.0f, 25.922f}, Case{"12.5", 13.0f, 22.465f}}) {
        auto run = load(std::string("Two clays\n1 \n2 1 1 5 0 2 \n2 2 0 0 0 0 4000000\n2 100 20 2 3\n2 ") + k.boundary +
                        " \n9 120 0.0 1000 0 0 0 1 1 \n9 120 0.0 1000 0 0 0 1 1 \n0.55 0.55\n"
                        "2 40 \n9 120 0.0 3000 0 0 0 1 1 \n9 120 0.0 3000 0 0 0 1 1 \n0.55 0.55\n");
        const DiameterCapacity c = run->diameter(2.0f);
        EXPECT_FLOAT_EQ(k.roundedFt, run->model.fileLayer(1).bottomDepthFt) << k.boundary;
        EXPECT_NEAR(k.qs13, rowAt(c, 13.0f).sideTons, 2e-3f) << k.boundary;
    }
}

TEST(Capacity, NarrowStemUsesTheBaseAtTheTipWithoutAveraging)
{
    // D = 0.75 ft: Ab = 3.142·0.5625/4 = 0.44184; at 10 ft cu = 2000 psf,
    // QB = 0.44184·9·1 = 3.9766 (the value at the tip, not an average below it).
    auto run = load(kClayProfile);
    run->model.dStartFt = 0.75f;
    const DiameterCapacity c = run->diameter(0.75f);
    EXPECT_NEAR(3.9766f, rowAt(c, 10.0f).baseTons, 1e-4f);
}

// Clay (cu 2000, 3.4562 tons per foot, QB 28.278) from 0 to 10 ft over strong
// rock type 4 of 1200 psi (172800 psf; concrete 4000 psi), joints 2 ft apart
// and closed, socket 2 ft: end bearing only, Ksp = (3 + 1)/10 = 0.4,
// QB = 3·86.4·0.4·0.7854·4 = 325.72 tons, no side resistance in the rock.
std::string clayOverRock(const std::string& socket, const std::string& shaftLine = "2 2 0 0 0 0 4000000")
{
    return "Clay over rock\n1 \n2 1 1 5 0 2 \n" + shaftLine + "\n2 100 20 2 3\n"
           "2 10 \n9 120 0.0 2000 0 0 0 1 1 \n9 120 0.0 2000 0 0 0 1 1 \n0.55 0.55\n"
           "4 40 \n172800 576000 2 0 " + socket + " 0 2000000 100 0 1 1 \n172800 576000 2 0 " + socket +
           " 0 2000000 100 0 1 1 \n";
}

TEST(Capacity, StrongRockBelowSoilIsNotCreditedToASoilTip)
{
    auto run = load(clayOverRock("2"));
    const DiameterCapacity c = run->diameter(2.0f);
    // Tip at 8 ft: the average reaches 9 … 12 ft; rock values (flag 0) below the
    // soil take the last soil value, so QB stays 28.278.
    EXPECT_NEAR(28.278f, rowAt(c, 8.0f).baseTons, 2e-3f);
    EXPECT_NEAR(27.650f, rowAt(c, 8.0f).sideTons, 2e-3f);
    // Tip at 9 ft still averages from the soil step at 10 ft: 28.278.
    EXPECT_NEAR(28.278f, rowAt(c, 9.0f).baseTons, 2e-3f);
    // Tip at 10 ft: the average starts in rock: 325.72.
    EXPECT_NEAR(325.72f, rowAt(c, 10.0f).baseTons, 0.02f);
    // Tip at 20 ft: QS = 10·3.4562 (the rock adds no side), QB = 325.72, QU = 360.28.
    EXPECT_NEAR(34.562f, rowAt(c, 20.0f).sideTons, 2e-3f);
    EXPECT_NEAR(360.28f, rowAt(c, 20.0f).ultimateTons, 0.02f);
}

TEST(Capacity, EachRowAveragesItsOwnBaseWhereSoilTipsMeetRockTips)
{
    // clayOverRock with the clay growing from cu 2000 to 3000 psf at 10 ft
    // and the rock from 1200 psi at 10 ft to 2400 psi at 40 ft: QB grows with
    // depth in both. The rows next to the rock top average each for its own
    // tip (their sums are formed side by side). The soil tips at 8 and 9 ft
    // reach the rock; the rock values take the last soil value, at 10 ft
    // (9 · 1.5 tsf · 3.142 ft² = 42.417), and with the weights 0, 0.3, 0.6,
    // 0.5 over 9 … 12 ft and 10 … 13 ft both average to it. The rock grows
    // linearly, and so does the weighted average below a rock tip: every
    // rock tip from 10 ft on lies one equal step above the one before.
    auto run = load("Clay over growing rock\n1 \n2 1 1 5 0 2 \n2 2 0 0 0 0 4000000\n2 100 20 2 3\n"
                    "2 10 \n9 120 0.0 2000 0 0 0 1 1 \n9 120 0.0 3000 0 0 0 1 1 \n0.55 0.55\n"
                    "4 40 \n172800 576000 2 0 2 0 2000000 100 0 1 1 \n345600 576000 2 0 2 0 2000000 100 0 1 1 \n");
    const DiameterCapacity c = run->diameter(2.0f);
    EXPECT_NEAR(42.417f, rowAt(c, 8.0f).baseTons, 2e-3f);
    EXPECT_NEAR(42.417f, rowAt(c, 9.0f).baseTons, 2e-3f);
    const float step = rowAt(c, 20.0f).baseTons - rowAt(c, 19.0f).baseTons;
    EXPECT_GT(step, 5.0f);
    EXPECT_GT(rowAt(c, 10.0f).baseTons, 325.72f);  // more than the rock at the rock top
    for (float tip = 10.0f; tip < 20.0f; tip += 1.0f)
        EXPECT_NEAR(step, rowAt(c, tip + 1.0f).baseTons - rowAt(c, tip).baseTons, 0.01f) << "tip at " << tip << " ft";
}

TEST(Capacity, EachDiameterStartsWithSoilAboveTheRock)
{
    // A socket of no diameter uses the stem, so the rows do not depend on DSTART.
    // The 2.5 ft shaft analysed alone and after the 2 ft shaft gives the same rows.
    auto alone = load(clayOverRock("0", "2.5 2.5 0 0 0 0 4000000"));
    const DiameterCapacity a = alone->diameter(2.5f);
    auto range = load(clayOverRock("0", "2 2.5 0 0 0 0 4000000"));
    range->diameter(2.0f);
    const DiameterCapacity b = range->diameter(2.5f);
    ASSERT_EQ(a.rows.size(), b.rows.size());
    ASSERT_FALSE(a.rows.empty());
    for (std::size_t k = 0; k < a.rows.size(); ++k) {
        EXPECT_FLOAT_EQ(a.rows[k].sideTons, b.rows[k].sideTons) << "row " << k;
        EXPECT_FLOAT_EQ(a.rows[k].baseTons, b.rows[k].baseTons) << "row " << k;
    }
    // D = 2.5: Ab = 4.9094, L2D = 5; the tip at 8 ft still sees soil only:
    // q = 9 tsf, QB = 44.184.
    EXPECT_NEAR(44.184f, rowAt(b, 8.0f).baseTons, 2e-3f);
}

TEST(Capacity, SideAboveWeakRockIsTakenForEachDiameter)
{
    // Clay to 10 ft over weak rock of uniform core modulus (so the running mean
    // of the modulus does not depend on how many points it has seen), socket
    // diameter 0 (the stem is used). The side resistance at the first weak-rock
    // step belongs to the diameter at hand: the 2.5 ft stem gets the same value
    // alone and after the 2 ft stem, and it exceeds the clay's 10·7.855·0.55 = 43.20 tons.
    const auto data = [](const char* diameters) {
        return std::string("Clay over weak rock\n1 \n2 1 1 5 0 2 \n") + diameters +
               " 0 0 0 0 4000000\n2 100 20 2 3\n"
               "2 10 \n9 120 0.0 2000 0 0 0 1 1 \n9 120 0.0 2000 0 0 0 1 1 \n0.55 0.55\n"
               "6 40 \n100000 1 6 30 0 0 500000 80 0 1 1 \n100000 1 6 30 0 0 500000 80 0 1 1 \n";
    };
    auto alone = load(data("2.5 2.5"));
    const DiameterCapacity a = alone->diameter(2.5f);
    auto range = load(data("2 2.5"));
    const DiameterCapacity first = range->diameter(2.0f);
    const DiameterCapacity second = range->diameter(2.5f);
    EXPECT_GT(a.sideAboveWeakRockTons, 43.20f);
    EXPECT_FLOAT_EQ(a.sideAboveWeakRockTons, second.sideAboveWeakRockTons);
    EXPECT_LT(first.sideAboveWeakRockTons, second.sideAboveWeakRockTons);
}

TEST(Capacity, WeakRockCurveStartsItsModulusMeanAfresh)
{
    // Clay to 10 ft over weak rock whose core modulus grows from 400000 psi
    // (28800 tsf) at 10 ft to 600000 psi (43200 tsf) at 40 ft; stems of 2 and
    // 2.5 ft and a design load of 600 tons, which the 2.5 ft stem carries at
    // 15 ft. Its walk added a sample of Ei at each of the 30 rock steps, but
    // the running mean is reset just before the tip's load-settlement
    // routine, so the routine's mean holds only its own 15 samples at the
    // tip: Ei(15 ft) = 28800 + 14400·5/30 = 31200 tsf.
    auto run = load("Clay over weak rock\n1 \n1 1 1 5 0 2 \n2 2.5 0 0 0 0 4000000\n2 100 600 2 3\n"
                    "2 10 \n9 120 0.0 2000 0 0 0 1 1 \n9 120 0.0 2000 0 0 0 1 1 \n0.55 0.55\n"
                    "6 40 \n100000 1 6 30 0 0 400000 80 0 1 1 \n100000 1 6 30 0 0 600000 80 0 1 1 \n");
    ASSERT_EQ(kRunCompleted, analyseCapacity(run->model, run->out)) << run->notes.str();
    EXPECT_NE(std::string::npos, run->report.str().find("\n     15.0     2.73   909.46"));
    EXPECT_EQ(15, run->model.weakRockModulusSamples);
    EXPECT_NEAR(15.0f * 31200.0f, run->model.weakRockModulusSumTsf, 15.0f * 31200.0f * 1e-5f);
}

TEST(Capacity, GravelAboveWeakRockIsNotPartOfTheSocket)
{
    // 10 ft of gravel over weak rock (qu 40000 psf, rough wall, closed joints,
    // slump 7 in, socket 3 ft, Ei 500000 psi, RQD 70); D = 3 ft, 30 ft shaft.
    // The socket is the 20 ft of rock below 10 ft, not 30 ft from the surface.
    // Expected values of an independent calculation of the weak-rock model,
    // to 0.2 %: QS(30) = 1696.9 tons (1670 with the gravel taken for rock);
    // averaged curve, line 1: 247.7 tons at 0.0178 in. Its movement by hand:
    // the socket moves wt = 0.00009·3 ft = 0.00324 in, and the shaft shortens
    // over the 10 ft above the rock by 247.7·2000·120/4000000/(0.7854·36²) =
    // 0.014601 in: 0.017841 in (only the 0.00324 in when the gravel was taken
    // for rock).
    const std::string data = "gravel over weak rock\n1 \n2 1 1 1 1 2\n3 3 0 0 0 0 4000000\n2 100 30 2.5 3\n"
                             "9 10 \n125 40 0 0 0 1 1 \n125 40 0 0 0 1 1 \n"
                             "6 60 \n40000 1 7 30 3 0 500000 70 0 1 1 \n40000 1 7 30 3 0 500000 70 0 1 1 \n";
    auto run = load(data);
    const DiameterCapacity c = run->diameter(3.0f);
    EXPECT_NEAR(1696.9f, rowAt(c, 30.0f).sideTons, 1696.9f * 0.002f);
    run = load(data);
    ASSERT_EQ(kRunCompleted, analyseCapacity(run->model, run->out)) << run->notes.str();
    const LoadSettlementPoint& first = run->model.loadSettlement[0][0];
    EXPECT_NEAR(247.7f, first.topLoad, 247.7f * 0.002f);
    EXPECT_NEAR(0.017841f, first.topMovement, 0.017841f * 0.002f);
}

TEST(Capacity, StrongRockWithSideAndBase)
{
    // Type 7 from the surface, qu = 800 psi (115200 psf), socket 2 ft:
    // f = 2.5·√800 psi = 5.0912 tsf, 31.993 tons per foot; Ksp = 0.4,
    // QB = 3·57.6·0.4·0.7854·4 = 217.15. At 10 ft: QS = 319.93, QU = 537.08.
    auto run = load("Rock\n1 \n2 1 1 5 0 2 \n2 2 0 0 0 0 4000000\n1 100 10 2 3\n"
                    "7 30 \n115200 576000 2 0 2 0 2000000 100 0 1 1 \n115200 576000 2 0 2 0 2000000 100 0 1 1 \n");
    DiameterCapacity c = run->diameter(2.0f);
    EXPECT_NEAR(319.93f, rowAt(c, 10.0f).sideTons, 0.02f);
    EXPECT_NEAR(217.15f, rowAt(c, 10.0f).baseTons, 0.02f);
    EXPECT_NEAR(537.08f, rowAt(c, 10.0f).ultimateTons, 0.03f);

    // A socket of 0.4 ft leaves less than a foot to average over (L2D = 0):
    // QB is the value at the tip, 3·57.6·Ksp·0.7854·0.16 with Ksp = (3 + 5)/10 = 0.8:
    // 17.372 tons, and every row is a number.
    run = load("Rock\n1 \n2 1 1 5 0 2 \n2 2 0 0 0 0 4000000\n1 100 10 2 3\n"
               "7 30 \n115200 576000 2 0 0.4 0 2000000 100 0 1 1 \n115200 576000 2 0 0.4 0 2000000 100 0 1 1 \n");
    c = run->diameter(2.0f);
    EXPECT_EQ(0, c.twoDiameterDepthFt);
    EXPECT_NEAR(17.372f, rowAt(c, 10.0f).baseTons, 2e-3f);
}

TEST(Capacity, ShaleBaseIsNotCapped)
{
    // Shale, cu = 12000 psf (6 tsf), α = 0.5, Nc = 7: f = 3 tsf, 18.852 tons per
    // foot; q = 42 tsf (a clay would stop at 40): QB = 131.964; at 10 ft
    // QS = 188.52, QU = 320.48.
    auto run = load("Shale\n1 \n2 1 1 5 0 2 \n2 2 0 0 0 0 4000000\n1 100 10 2 3\n"
                    "3 30 \n7 130 0.0 12000 0 0 0 1 1 \n7 130 0.0 12000 0 0 0 1 1 \n0.5 0.5\n");
    const DiameterCapacity c = run->diameter(2.0f);
    const CapacityRow& r = rowAt(c, 10.0f);
    EXPECT_NEAR(188.52f, r.sideTons, 0.01f);
    EXPECT_NEAR(131.964f, r.baseTons, 0.01f);
    EXPECT_NEAR(320.48f, r.ultimateTons, 0.02f);
}

TEST(Capacity, GravellySandAndGravelByBeta)
{
    // Gravelly sand, β = 0.8, γ = 125, N = 30: f(z) = (125 z − 62.5)/2000·0.8;
    // Σ to 10 ft = 0.05·55 − 0.025·10 = 2.5 tsf·ft, QS = 15.71; QB = 3.142·0.6·30 = 56.556.
    auto run = load("Gravelly sand\n1 \n2 1 1 5 0 2 \n2 2 0 0 0 0 4000000\n1 100 10 2 3\n"
                    "8 30 \n125 30 0.8 0 0 1 1 \n125 30 0.8 0 0 1 1 \n");
    DiameterCapacity c = run->diameter(2.0f);
    EXPECT_NEAR(15.71f, rowAt(c, 10.0f).sideTons, 2e-3f);
    EXPECT_NEAR(56.556f, rowAt(c, 10.0f).baseTons, 2e-3f);
    EXPECT_NEAR(72.266f, rowAt(c, 10.0f).ultimateTons, 3e-3f);
    EXPECT_EQ(std::string::npos, run->report.str().find("Blow counts should be greater than 25"));

    // Gravel, β = 1.5, γ = 130, N = 60: Σ f to 10 ft = 0.0975·55 − 0.04875·10 = 4.875,
    // QS = 30.635 (no 2.1 tsf cap for gravel); q = 30 tsf at N over 50: QB = 94.26,
    // with the SPT-N warning at the steps below.
    run = load("Gravel\n1 \n2 1 1 5 0 2 \n2 2 0 0 0 0 4000000\n1 100 10 2 3\n"
               "9 30 \n130 60 1.5 0 0 1 1 \n130 60 1.5 0 0 1 1 \n");
    c = run->diameter(2.0f);
    EXPECT_NEAR(30.635f, rowAt(c, 10.0f).sideTons, 3e-3f);
    EXPECT_NEAR(94.26f, rowAt(c, 10.0f).baseTons, 2e-3f);
    EXPECT_NE(std::string::npos, run->report.str().find("                BLOWS PER FOOT IS =    60.00\n"));
}

TEST(Capacity, NegativeMaximumEndBearingFixesTheUnitBase)
{
    // Max end bearing −50 psf: q = 0.025 tsf whatever the sand gives, QB = 0.025·3.142 = 0.07855.
    auto run = load("Sand\n1 \n2 1 1 5 0 2 \n2 2 0 0 0 0 4000000\n1 100 10 2 3\n"
                    "1 40 \n0.0 120 36 0.0 20 0 -50 1 1 \n0.0 120 36 0.0 20 0 -50 1 1 \n1 \n1 1 \n");
    const DiameterCapacity c = run->diameter(2.0f);
    for (const CapacityRow& r : c.rows)
        EXPECT_NEAR(0.07855f, r.baseTons, 1e-5f) << "at " << r.lengthFt << " ft";
}

TEST(Capacity, ShallowProfileGivesNoRowsAndSaysSo)
{
    // 6 ft of clay under a 2 ft shaft: last row index 6 − 4 − 1 = 1 … a 3 ft
    // profile leaves none (3 − 4 − 1 < 1).
    auto run = load("Thin clay\n1 \n2 1 1 5 0 2 \n2 2 0 0 0 0 4000000\n1 100 10 2 3\n"
                    "2 3 \n9 120 0.0 2000 0 0 0 1 1 \n9 120 0.0 2000 0 0 0 1 1 \n0.55 0.55\n");
    const DiameterCapacity c = run->diameter(2.0f);
    EXPECT_TRUE(c.rows.empty());
    EXPECT_NE(std::string::npos, run->notes.str().find("\n       INCREASE THE SOIL DEPTH TO GIVE ENOUGH LENGTH FOR\n"
                                                       "       COMPUTING THE BASE RESISTANCE- AT LEAST TWO DIAMETER\n"));
}

TEST(Capacity, BellShiftsTheRowsByItsHeight)
{
    // D = 3 ft, RATIO 2, 30°: h_bell = 2.848 ft, Db = 6 ft (Ab = 28.278, no Fr
    // below 6.25 ft), L2D = 12. Rows start at round(2.848) + 1 = 4 ft; the side
    // resistance of length L comes from the steps down to L − 2.848, one step
    // (z = 1) for 4 ft: QS = 9.426·0.55 = 5.1843; 7 steps for 10 ft: 36.290.
    // QB = 28.278·9 = 254.50. Volume at 4 ft: (4 − 2.8477)·7.0695/27 + 1.8489 = 2.1506.
    auto run = load(uniformClay("2 1 1 5 0 2", "1 100 10 2 3"));
    run->model.dStartFt = 3.0f;
    run->model.ratio = 2.0f;
    run->model.bellAngleDeg = 30.0f;
    const DiameterCapacity c = run->diameter(3.0f);
    ASSERT_FALSE(c.rows.empty());
    EXPECT_FLOAT_EQ(4.0f, c.rows.front().lengthFt);
    EXPECT_NEAR(5.1843f, c.rows.front().sideTons, 1e-3f);
    EXPECT_NEAR(254.50f, c.rows.front().baseTons, 0.01f);
    EXPECT_NEAR(2.1506f, c.rows.front().volumeCuYd, 1e-3f);
    EXPECT_NEAR(36.290f, rowAt(c, 10.0f).sideTons, 3e-3f);
}

TEST(Capacity, EveryDiameterWritesOneCountedPlotBlock)
{
    // Stems of 2, 2.5 and 3 ft, each stopping at the proposed 10 ft: three
    // blocks of 10 rows (M = 12), each after a soil tip (F = 3).
    auto run = load(uniformClay("2 1 1 5 0 2", "1 100 10 2 3"));
    run->model.diaLimFt = 3.0f;
    ASSERT_EQ(kRunCompleted, analyseCapacity(run->model, run->out));
    EXPECT_EQ(3u, count(run->plot.str(), "           3          12           3\n"));
    // QU per cu yd at 10 ft: 2 ft 62.84/1.1637 = 54.0; 2.5 ft (43.20 + 44.18)/1.8183 = 48.1;
    // 3 ft (51.84 + 63.63)/2.6183 = 44.1: the 2 ft shaft is the most efficient.
    EXPECT_NE(std::string::npos, run->report.str().find("  DIAMETER OF STEM       = 2.00 FT.\n"));
    EXPECT_NE(std::string::npos, run->report.str().find("  QU/VOLUME OF CONCRETE  =  54.00 TONS/CU.YD.\n"));
}

// The load-settlement groups of each block of a plot-data text: one group
// of 15 lines after a rock tip (F < 2), three after a soil tip.
std::vector<std::vector<std::vector<std::string>>> plotCurveGroups(const std::string& plot)
{
    std::vector<std::string> lines;
    std::istringstream in(plot);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    std::vector<std::vector<std::vector<std::string>>> blocks;
    std::size_t k = 0;
    while (k < lines.size()) {
        std::istringstream head(lines[k]);
        int blockCount = 0, points = 0, curveCount = 0;
        head >> blockCount >> points >> curveCount;
        k += 1 + 2 + 2 * static_cast<std::size_t>(points - 2);
        auto& groups = blocks.emplace_back();
        for (int g = 0; g < (curveCount > 1 ? 3 : 1) && k + 15 <= lines.size(); ++g, k += 15)
            groups.emplace_back(lines.begin() + static_cast<long>(k), lines.begin() + static_cast<long>(k + 15));
    }
    return blocks;
}

TEST(Capacity, RockTipAfterASoilTipPlotsItsOwnCurveAsTheAveragedOne)
{
    // Clay (cu 2000, Nc 9) to 10 ft over rock to 60 ft; design load 5 tons;
    // bells of RATIO 3 at 15°. The 2 ft stem (h_bell = 4/(2 tan 15°) + 0.25 =
    // 7.71 ft) carries the load at its first row, 9 ft, in the clay: a soil
    // tip, three t-z curves. The 2.5 ft stem (h_bell = 9.58 ft) has its first
    // row at 11 ft, in the rock: its block keeps F = 3, and its first group
    // must be its own rock curve, while groups 2 and 3 repeat the solver's.
    const auto data = [](const char* diameters, const std::string& rock) {
        return std::string("Soil tip, then rock tip\n1 \n1 1 1 1 0 2\n") + diameters +
               " 3 15 0 0 4000000\n2 100 5 2 3\n"
               "2 10 \n9 120 0.0 2000 0 0 0 1 1 \n9 120 0.0 2000 0 0 0 1 1 \n0 0\n" + rock;
    };
    // The same 2.5 ft shaft alone: DSTART 2.5, so the socket diameter is
    // given already scaled by D/DSTART = 2.5/2 (2.75 → 3.4375 ft, 0.9 → 1.125 ft).
    struct Case {
        const char* rock;
        std::string afterSoil;   // rock layer of the two-diameter run
        std::string alone;       // the same rock for the 2.5 ft stem alone
    };
    const Case cases[] = {
        {"strong rock", "7 60 \n300000 500000 2 0.01 2.75 0 2000000 80 0 1 1 \n300000 500000 2 0.01 2.75 0 2000000 80 0 1 1 \n",
         "7 60 \n300000 500000 2 0.01 3.4375 0 2000000 80 0 1 1 \n300000 500000 2 0.01 3.4375 0 2000000 80 0 1 1 \n"},
        {"weak rock", "6 60 \n100000 1 6 30 2.75 0 500000 80 0 1 1 \n100000 1 6 30 2.75 0 500000 80 0 1 1 \n",
         "6 60 \n100000 1 6 30 3.4375 0 500000 80 0 1 1 \n100000 1 6 30 3.4375 0 500000 80 0 1 1 \n"},
        {"decomposed rock", "5 60 \n125 60 0.3 0 0.9 0 0 1 1 \n125 60 0.3 0 0.9 0 0 1 1 \n",
         "5 60 \n125 60 0.3 0 1.125 0 0 1 1 \n125 60 0.3 0 1.125 0 0 1 1 \n"},
    };
    for (const Case& c : cases) {
        auto both = load(data("2 2.5", c.afterSoil));
        ASSERT_EQ(kRunCompleted, analyseCapacity(both->model, both->out)) << c.rock << both->notes.str();
        auto alone = load(data("2.5 2.5", c.alone));
        ASSERT_EQ(kRunCompleted, analyseCapacity(alone->model, alone->out)) << c.rock << alone->notes.str();
        const auto blocks = plotCurveGroups(both->plot.str());
        const auto single = plotCurveGroups(alone->plot.str());
        ASSERT_EQ(2u, blocks.size()) << c.rock;
        ASSERT_EQ(3u, blocks[0].size()) << c.rock << ": soil tip";
        ASSERT_EQ(3u, blocks[1].size()) << c.rock << ": F stays 3 for the rest of the run";
        ASSERT_EQ(1u, single.size()) << c.rock;
        ASSERT_EQ(1u, single[0].size()) << c.rock << ": rock tip alone";
        for (std::size_t k = 0; k < 15; ++k) {
            // Top load and top movement (the averaged curve of the graphs).
            EXPECT_EQ(single[0][0][k].substr(0, 22), blocks[1][0][k].substr(0, 22)) << c.rock << " line " << k + 1;
        }
        EXPECT_EQ(blocks[0][1], blocks[1][1]) << c.rock << ": group 2 repeats the solver's";
        EXPECT_EQ(blocks[0][2], blocks[1][2]) << c.rock << ": group 3 repeats the solver's";
        if (std::string(c.rock) == "strong rock") {
            // Line 1 by hand: Ds = 2.75·1.25 = 3.4375 ft, socket Ls = 11 − 10 = 1 ft,
            // Em = 0.47·144000 = 67680 tsf, Ec/Em = 4.26 < 10: I = 1.1 − 0.6/3.4375 = 0.92545.
            // w/D = 0.00018: Qr = 3.4375²·67680·0.00018/0.92545 = 155.55 tons;
            // wr + ws = 3.4375·0.00018 + 11·155.55/(288000·0.7854·3.4375²) = 0.0012589 ft.
            // Pass 1 up the clay (Qa = 10·7.855·0.55 = 43.20 tons, lower curve) ends at
            // 0.0028962 ft, so Qsoil = 43.20·0.0028962/0.017 = 7.36: top 162.91 tons at
            // 0.0151 in; pass 2 (upper curve) carries 179.63 tons to the top at 0.0360 in.
            EXPECT_EQ("  0.163E+03  0.151E-01  0.180E+03  0.360E-01", blocks[1][0][0]);
            const LoadSettlementPoint& p = both->model.loadSettlement[0][0];
            EXPECT_NEAR(162.91f, p.topLoad, 0.02f);
            EXPECT_NEAR(0.01511f, p.topMovement, 2e-5f);
            EXPECT_NEAR(179.63f, p.tipLoad, 0.02f);
            EXPECT_NEAR(0.03600f, p.tipMovement, 2e-5f);
        }
    }
}

TEST(Capacity, LayerTooThinForAStepAboveStrongRockAddsNoSideResistanceOfItsOwn)
{
    // Clay (cu 2000, α 0.55) to 10 ft, sand to 10.3 ft (its bottom rounds to
    // 10 ft: no walk step), clay to 20 ft, strong rock (qu 300000 psf,
    // socket 2.75 ft) to 60 ft; D = 3 ft, proposed 30 ft.
    // Clay: P·f = 9.426·0.55 = 5.1843 tons per foot, so the cumulative side
    // resistance is 51.843 tons at 10 ft and 103.686 at 20 ft; the sand
    // stands at the step above it with 51.843 and adds nothing.
    auto run = load("Thin layer above strong rock\n1 \n2 1 1 1 0 2\n3 0 0 0 0 0 4000000\n4 100 30 2 3\n"
                    "2 10 \n0 120 0.0 2000 0 0 0 1 1 \n0 120 0.0 2000 0 0 0 1 1 \n0 0\n"
                    "1 10.3 \n0.0 120 34 0.0 0 0 0 1 1 \n0.0 120 34 0.0 0 0 0 1 1 \n2 \n0 0 \n"
                    "2 20 \n0 120 0.0 2000 0 0 0 1 1 \n0 120 0.0 2000 0 0 0 1 1 \n0 0\n"
                    "7 60 \n300000 500000 2 0.01 2.75 0 2000000 80 0 1 1 \n"
                    "300000 500000 2 0.01 2.75 0 2000000 80 0 1 1 \n");
    ASSERT_EQ(kRunCompleted, analyseCapacity(run->model, run->out)) << run->notes.str();
    const TzLayerRecord& sand = run->model.tzLayerRecords[layerEntryOf(2)];
    EXPECT_FLOAT_EQ(10.0f, sand.firstStepDepthFt);
    EXPECT_FLOAT_EQ(10.0f, sand.lastStepDepthFt);
    EXPECT_NEAR(51.843f, sand.lastStepSideResistanceTons, 1e-3f);
    EXPECT_NEAR(103.686f, run->model.tzLayerRecords[layerEntryOf(3)].lastStepSideResistanceTons, 2e-3f);

    // Line 15 of the averaged curve. The design row at 30 ft: QS = 813.58,
    // QB = 630.07 tons. Socket 20 … 30 ft: Qa = 103.686, Qu = 630.07 + 813.58 −
    // 103.686 = 1339.96; w/D = 0.1 is past (w/D)u = 0.001056, so Qr = Qu and
    // the top carries Qa + Qu = 1443.65 tons at 0.3168 in. The upward pass of
    // the upper-bound curves adds, from the rock up, the clay below the sand
    // (103.686 − 51.843 = 51.843 tons at factors 1.012 … 1.0), the sand
    // (51.843 − 51.843 = 0) and the upper clay (51.843): tip columns 1443.59
    // tons at 0.4576 in. Counting the upper clay twice gave 1495.7 tons.
    const LoadSettlementPoint& p = run->model.loadSettlement[0][14];
    EXPECT_NEAR(1443.65f, p.topLoad, 0.05f);
    EXPECT_NEAR(0.3168f, p.topMovement, 2e-4f);
    EXPECT_NEAR(1443.59f, p.tipLoad, 0.1f);
    EXPECT_NEAR(0.4576f, p.tipMovement, 2e-4f);
}

TEST(Capacity, MostEfficientShaftByQuPerVolumeInLrfdToo)
{
    // LRFD with factors 0.45 and 0.4: the LRFD QU grows with the diameter, but the
    // most efficient shaft is the one with the largest QU per volume, as in ASD:
    // 54.00 for the 2 ft stem (48.1 for 2.5 ft, 44.1 for 3 ft).
    auto run = load(uniformClay("2 1 1 5 0 1", "1 100 10 2 3", "0.45 0.4"));
    run->model.diaLimFt = 3.0f;
    ASSERT_EQ(kRunCompleted, analyseCapacity(run->model, run->out));
    EXPECT_NE(std::string::npos, run->report.str().find("  DIAMETER OF STEM       = 2.00 FT.\n"));
    EXPECT_NE(std::string::npos, run->report.str().find("  ULTIMATE LOAD CAPACITY =     62.84 TONS\n"));
    EXPECT_NE(std::string::npos, run->report.str().find("  QU/VOLUME OF CONCRETE  =  54.00 TONS/CU.YD.\n"));
}

TEST(Capacity, ProfileEndingAboveTheProposedLengthIsNoted)
{
    // 30 ft of clay under a 2 ft stem lists lengths to 25 ft; 28 ft is asked for.
    std::string data = kClayProfile;
    data.replace(data.find("1 100 10 2 3"), 12, "1 100 28 2 3");
    auto run = load(data);
    ASSERT_EQ(kRunCompleted, analyseCapacity(run->model, run->out));
    EXPECT_NE(std::string::npos, run->console.str().find("\n\n NOTE: Please add at least 2-diameter depth to the \n"
                                                        "       soil profile for program to compute the tip\n"
                                                        "       resistance at the proposed shaft length.\n"));
}

TEST(Capacity, SiDesignLoadRunNotReachedPrintsEveryRowAtTheIncrement)
{
    // SI, design load 1000000 kN, never reached: clay to 3 m over weak rock
    // to 20 m, D = 0.9 m; the report lists the rows at every metre down to
    // the last one, 18 m (65 ft of walk less two socket diameters, 5 ft, and
    // one foot: 59 ft = 17.98 m). The rows of an SI run stop at the proposed
    // length only when a shaft length is given; the rock point routines' own
    // shaft length (the middle of the weak rock, 11.5 m) is not one.
    auto run = load("Weak rock, SI\n2 \n1 1 1 1 0 2 \n0.9 0.9 0 0 0 0 27000000\n2 100 1000000 2 3\n"
                    "2 3 \n9 19 0.0 100 0 0 0 1 1 \n9 19 0.0 100 0 0 0 1 1 \n0.55 0.55\n"
                    "6 20 \n2000 1 0.2 30 0.9 0 3000000 80 0 1 1 \n2000 1 0.2 30 0.9 0 3000000 80 0 1 1 \n");
    ASSERT_EQ(kRunNeedAnotherSoilLayer, analyseCapacity(run->model, run->out));
    const std::string report = run->report.str();
    const auto need = report.find("\n\n   *********** NEED ANOTHER SOIL LAYER ************\n");
    ASSERT_NE(std::string::npos, need);
    const auto lastRow = report.rfind('\n', need - 1);
    EXPECT_EQ("     18.0 ", report.substr(lastRow + 1, 10));
}

TEST(Capacity, SiRunPrintsMetresAndKilonewtons)
{
    // Clay of cu 100 kPa (2088.5 psf), α = 0.55, Nc = 9, γ = 18.85 kN/m³, 10 m deep;
    // a 1 m (3.2808 ft) stem to a proposed 5 m (16.404 ft), rows every 1 m.
    // P = 10.3083 ft, f = 0.55·2088.5/2000 = 0.57434 tsf: 5.92047 tons per foot;
    // at 16.404 ft QS = 97.119 tons = 864.05 kN. Ab = 8.45481 ft², q = 9·1.04425 tsf,
    // QB = 79.460 tons = 706.94 kN; QU = 1570.99 kN; volume 16.404·8.45481/27 =
    // 5.1368 cu yd = 3.9278 m³; QBD = 864.05 + 235.65 = 1099.70; QDN = 432.02 + 235.65 = 667.67.
    // QU/volume is interpolated like every column, between 404.51 at 16 ft (4.877 m)
    // and 393.66 at 17 ft (5.182 m), at t = (5 − 4.877)/0.3048 = 0.404: 400.13 kN/m³.
    auto run = load("SI clay\n2 \n2 1 1 1 0 2\n1 1 0 0 0 0 30000000\n1 100 5 2 3\n"
                    "2 10 \n9 18.85 0.0 100 0 0 0 1 1 \n9 18.85 0.0 100 0 0 0 1 1 \n0.55 0.55\n");
    ASSERT_EQ(kRunCompleted, analyseCapacity(run->model, run->out));
    const std::string report = run->report.str();
    EXPECT_NE(std::string::npos, report.find("      DIAMETER OF STEM          =    1.000  M\n"));
    const auto at = report.find("\n      5.0 ");
    ASSERT_NE(std::string::npos, at) << report;
    std::istringstream row(report.substr(at + 1, 80));
    float values[8] = {};
    for (float& v : values)
        row >> v;
    const float expected[8] = {5.0f, 3.9f, 864.05f, 706.94f, 1570.99f, 1099.70f, 667.67f, 400.13f};
    const float printed[8] = {0.05f, 0.05f, 0.06f, 0.06f, 0.06f, 0.06f, 0.06f, 0.02f};  // 1 decimal (2 in the last)
    for (int k = 0; k < 8; ++k)
        EXPECT_NEAR(expected[k], values[k], printed[k]) << "column " << k + 1;
    // No row beyond the proposed 5 m is printed in SI.
    EXPECT_EQ(std::string::npos, report.find("\n      6.0 "));
}

TEST(Capacity, LengthsBeyondTheTablesStopTheWalkWithANote)
{
    // A 499 ft profile with 3 ft ignored at the bottom reaches lengths of 502 ft,
    // beyond the 500 per-foot entries: the walk stops at 500 ft and says so.
    auto run = load("Deep clay\n1 \n2 1 1 50 0 2 \n2 2 0 0 0 3 4000000\n1 100 600 2 3\n"
                    "2 499 \n9 120 0.0 2000 0 0 0 1 1 \n9 120 0.0 2000 0 0 0 1 1 \n0.55 0.55\n");
    const DiameterCapacity c = run->diameter(2.0f);
    ASSERT_FALSE(c.rows.empty());
    EXPECT_NE(std::string::npos, run->notes.str().find("     SHAFT LENGTHS BEYOND 500 FT (152.4 M) ARE NOT ANALYSED;\n"));
    // Rows end two base diameters and the ignored bottom above the last stored
    // length: 500 − 4 − 3 − 1 = 492 ft.
    EXPECT_FLOAT_EQ(492.0f, c.rows.back().lengthFt);
}

TEST(Capacity, UnusableShaftValuesStopTheRunWithAReason)
{
    auto run = load(uniformClay("2 1 1 5 0 2", "1 100 10 0 3"));
    EXPECT_EQ(kRunDataFileUnreadable, analyseCapacity(run->model, run->out));
    EXPECT_NE(std::string::npos, run->notes.str().find("     THE FACTORS OF SAFETY MUST BE GREATER THAN ZERO.\n"));
    EXPECT_NE(std::string::npos, run->report.str().find("     THE FACTORS OF SAFETY MUST BE GREATER THAN ZERO.\n"));
    // LRFD does not use the factors of safety.
    run = load(uniformClay("2 1 1 5 0 1", "1 100 10 0 0"));
    EXPECT_NE(kRunDataFileUnreadable, analyseCapacity(run->model, run->out));
}

TEST(Capacity, SettlementCurvesReadTheSideResistanceAtEachStepsOwnDepth)
{
    // The clay profile: cu = 1000 + 100 z psf, α = 0.55, so the walk's unit
    // side resistance at depth z is f(z) = 0.55 (1000 + 100 z)/2000
    // = 0.275 + 0.0275 z tsf, or f × 2000/144 psi. D = 2 ft, proposed 10 ft.
    // The first curve station lies at the first step of the layer and must
    // read that step's own f; the second lies at (3 XTOP + XBOT)/4.
    //
    // A bell of RATIO 2 at 45° has h_bell = (4 − 2)/(2·1) + 0.25 = 1.25 ft, so
    // the step at depth z is stored at the length z + 1.25 rounded, z + 1
    // (and z + 3 with a 2 ft ignored bottom): a depth recovered as that
    // length less the bell zone would be z − 0.25 and read f(1.25) at 1 ft.
    // An ignored top of 0.5 ft puts the steps at 1.5, 2.5, … ft, stored at
    // the lengths 2, 3, …
    struct Case {
        const char* name;
        float topLenFt, bsFt, ratio, bellAngleDeg;
        float firstStepFt;      // z of the layer's first step
        float secondStationFt;  // (3·first + last)/4, the last step at 30 or 30.5 ft
        bool secondWithinSteps; // the steps handed over reach the second station
    };
    const Case cases[] = {
        {"straight shaft", 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 8.25f, true},
        {"belled shaft", 0.0f, 0.0f, 2.0f, 45.0f, 1.0f, 8.25f, true},        // steps z = 1 … 9
        {"bell and ignored bottom", 0.0f, 2.0f, 2.0f, 45.0f, 1.0f, 8.25f, false},  // z = 1 … 7
        {"half-foot ignored top", 0.5f, 0.0f, 0.0f, 0.0f, 1.5f, 8.75f, true},     // z = 1.5 … 9.5
    };
    const auto unitSidePsi = [](float zFt) { return (0.275f + 0.0275f * zFt) * 2000.0f / 144.0f; };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        auto run = load(kClayProfile);
        run->model.topLenFt = tc.topLenFt;
        run->model.bsFt = tc.bsFt;
        run->model.ratio = tc.ratio;
        run->model.bellAngleDeg = tc.bellAngleDeg;
        ASSERT_EQ(kRunCompleted, analyseCapacity(run->model, run->out)) << run->notes.str();
        ASSERT_TRUE(run->model.pendingTzData);
        const std::vector<TzStation>& stations = run->model.pendingTzData->stations;
        ASSERT_EQ(5u, stations.size());
        EXPECT_NEAR(12.0f * tc.firstStepFt, stations[0].depthIn, 1e-3f);
        // e.g. 1 ft: f = 0.3025 tsf = 4.2014 psi
        EXPECT_NEAR(unitSidePsi(tc.firstStepFt), stations[0].tmaxPsi, 1e-3f);
        EXPECT_NEAR(12.0f * tc.secondStationFt, stations[1].depthIn, 1e-3f);
        // e.g. 8.25 ft: f = 0.501875 tsf = 6.9705 psi
        if (tc.secondWithinSteps) {
            EXPECT_NEAR(unitSidePsi(tc.secondStationFt), stations[1].tmaxPsi, 1e-3f);
        }
    }
}

TEST(Capacity, LayerLostToTheRoundingOfItsBottomKeepsTheLayersBelowAtTheirDepths)
{
    // Clay cu = 2000 psf to 10 ft, a 0.3 ft layer to 10.3 ft whose bottom
    // rounds to 10 ft, so the walk takes no step in it, then clay cu = 3000
    // psf to 30 ft. α = 0.55: f = 0.55 tsf = 7.6389 psi above and 0.825 tsf =
    // 11.4583 psi below. D = 2 ft, proposed 20 ft.
    //
    // The lost layer stands at the last step above it (120 in) with no
    // thickness: bounds 120 … 120.1 in, stations 132.01, 120.025, 120.05,
    // 120.07, 120.09 in. The deep clay runs from 120.1 in to its last step at
    // 360 in: stations 132.11, 180.075, 240.05, 300.02, 359.99 in, each
    // reading that clay's own 11.4583 psi.
    auto run = load("Thin layer\n1 \n2 1 1 5 0 2 \n2 2 0 0 0 0 4000000\n3 100 20 2 3\n"
                    "2 10 \n9 120 0.0 2000 0 0 0 1 1 \n9 120 0.0 2000 0 0 0 1 1 \n0.55 0.55\n"
                    "2 10.3 \n9 120 0.0 500 0 0 0 1 1 \n9 120 0.0 500 0 0 0 1 1 \n0.55 0.55\n"
                    "2 30 \n9 120 0.0 3000 0 0 0 1 1 \n9 120 0.0 3000 0 0 0 1 1 \n0.55 0.55\n");
    ASSERT_EQ(kRunCompleted, analyseCapacity(run->model, run->out)) << run->notes.str();
    ASSERT_TRUE(run->model.pendingTzData);
    const std::vector<TzStation>& stations = run->model.pendingTzData->stations;
    ASSERT_EQ(15u, stations.size());
    const float lostLayer[] = {132.01f, 120.025f, 120.05f, 120.07f, 120.09f};
    const float deepClay[] = {132.11f, 180.075f, 240.05f, 300.02f, 359.99f};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_NEAR(lostLayer[i], stations[5 + i].depthIn, 2e-3f) << "lost layer station " << i + 1;
        EXPECT_NEAR(deepClay[i], stations[10 + i].depthIn, 2e-3f) << "deep clay station " << i + 1;
        EXPECT_NEAR(0.825f * 2000.0f / 144.0f, stations[10 + i].tmaxPsi, 1e-3f) << "deep clay station " << i + 1;
    }
    // The upper clay's stations, 12 … 119.99 in, read its 7.6389 psi.
    EXPECT_NEAR(0.55f * 2000.0f / 144.0f, stations[2].tmaxPsi, 1e-3f);
}

}  // namespace
}  // namespace dravik::engine

