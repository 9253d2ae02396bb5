/*
 * These tests cover loadInput, which reads a CR LF data file into a ProblemModel, writes an echo
 * of the input to the console and report streams and writes warnings or errors to the notes
 * stream, then returns a run code. Each test passes data text through the local load helper, which
 * wires four FixedFormatWriters to string streams and keeps the code, the filled model and the
 * captured text together. The checks cover stored values and unit conversions, corrections and
 * defaults made while reading, the exact echo text, and refusal of unreadable or oversized files.
 * Every load also checks that the plot stream stays empty.
 */
#include "engine/data_input.h"

#include "engine/run.h"
#include "engine_test_files.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

using namespace dravik::engine;
using namespace dravik::engine::test;

namespace {

// Holds the result of one loadInput call: the run code, the model it filled and the text written
// to the console, report and notes streams.
struct Loaded {
    // Starts at -1, a value no test expects, so a load that never stores a code cannot pass any
    // code check.
    int code = -1;
    // The model is allocated before the call so that loadInput fills it in place, and the Loaded
    // can still be returned by move.
    std::unique_ptr<ProblemModel> model = std::make_unique<ProblemModel>();
    // Plot text is not kept here, because load checks that it is empty.
    std::string console, report, notes;
};

// Data file lines joined with CR LF, as the desktop program writes them.
std::string dkd(std::initializer_list<const char*> lines)
{
    // The empty list gives an empty string, which the unreadable-file test uses as its empty data
    // file.
    std::string text;
    for (const char* line : lines)
        text += std::string(line) + "\r\n";
    return text;
}

// Runs loadInput on the given text with fresh output streams and returns the code, the model and
// the captured text of every stream except plot.
Loaded load(const std::string& dataText)
{
    // The data is read from memory, so no test touches the file system.
    std::istringstream data(dataText);
    std::ostringstream console, report, plot, notes;
    // OutputStreams takes its writers by position: console, report, plot, notes. Reordering them
    // would send each kind of text to a different captured string.
    OutputStreams out{FixedFormatWriter(&console), FixedFormatWriter(&report),
                      FixedFormatWriter(&plot), FixedFormatWriter(&notes)};
    Loaded loaded;
    // The model is filled through the pointer created in Loaded's initializer, so the returned
    // object owns exactly what was loaded.
    loaded.code = loadInput(*loaded.model, data, out);
    loaded.console = console.str();
    loaded.report = report.str();
    loaded.notes = notes.str();
    // This is EXPECT and not ASSERT, so a stray plot write is reported but the calling test still
    // receives its results.
    EXPECT_EQ(plot.str(), "") << "input loading writes no plot data";
    return loaded;
}

// Substring test used by the echo checks; an empty part always matches.
bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// Builds one echo line: seven spaces, the label (which carries its own padding and '='), the value
// text (which starts with its own space), then a newline.
std::string echoLine(const char* label, const char* value)
{
    // The value is passed exactly as it is printed, for example " 0.640E+00", so each caller pins
    // the exact exponent format.
    return std::string(7, ' ') + label + value + "\n";
}

// The example project of the data-file description: one sand layer to 60 ft,
// 3 to 6 ft diameters, proposed length 40 ft, compression, ASD.
const std::string kExample = dkd({"Example project", "1 ", "2 1 1 1 1 2", "3 6 0 0 5 1 4000000",
                                  "1 10 40 2.5 3", "1 60 ", "0.0 120 32 0.0 0 0 0 1 1 ",
                                  "0.0 120 36 0.0 0 0 0 1 1 ", "2 ", "0 0 "});

} // namespace

// ---------------------------------------------------------------------------
// Project values and their echo
// ---------------------------------------------------------------------------

TEST(DataInput, ExampleProjectValuesAndEchoHead)
{
    // Loads the example project and checks the stored project values, the first file layer and the
    // opening of the report.
    const Loaded r = load(kExample);
    // The notes are printed on failure, because any load error is written there.
    ASSERT_EQ(r.code, 0) << r.notes;
    const ProblemModel& m = *r.model;
    EXPECT_EQ(m.title, "Example project");
    EXPECT_EQ(m.unitSystem, "EN");
    EXPECT_EQ(m.computationMode, 2);
    EXPECT_EQ(m.loadingType, 1);
    EXPECT_EQ(m.designMethod, 2);
    EXPECT_FLOAT_EQ(m.dStartFt, 3.0f);
    EXPECT_FLOAT_EQ(m.diaLimFt, 6.0f);
    EXPECT_FLOAT_EQ(m.topLenFt, 5.0f);
    EXPECT_FLOAT_EQ(m.bsFt, 1.0f);
    EXPECT_FLOAT_EQ(m.ecAsRead, 4000000.0f);
    EXPECT_FLOAT_EQ(m.ecTsf, 288000.0f);  // 4e6 psi * 144 / 2000
    EXPECT_EQ(m.layerCount, 1);
    EXPECT_FLOAT_EQ(m.waterTableDepthFt, 10.0f);
    EXPECT_FLOAT_EQ(m.proposedDepthFt, 40.0f);
    EXPECT_FLOAT_EQ(m.fsSide, 2.5f);
    EXPECT_FLOAT_EQ(m.fsBase, 3.0f);

    // Entry 1 of layers is a surface entry with soil type 0, and the first layer read from the
    // file sits at entry 2. The following check confirms that fileLayer(1) returns that same
    // object by address.
    const Layer& ground = m.layers[1];
    EXPECT_EQ(ground.soilType, 0);
    const Layer& sand = m.layers[2];
    EXPECT_EQ(&sand, &m.fileLayer(1));
    EXPECT_EQ(sand.soilType, kSand);
    EXPECT_FLOAT_EQ(sand.topDepthFt, 0.0f);
    EXPECT_FLOAT_EQ(sand.bottomDepthFt, 60.0f);
    // The "2 " line after the sand record selects a given beta. Its values "0 0 " are zero, so the
    // coefficient is defaulted, as the next check shows.
    EXPECT_EQ(sand.kBetaSwitch, kSandBetaGiven);
    EXPECT_TRUE(sand.coefficientDefaulted);
    EXPECT_FLOAT_EQ(sand.frictionAngleDeg.bottom, 36.0f);
    EXPECT_FLOAT_EQ(sand.lrfdSideFactor, 1.0f);

    // The title is padded with spaces so that the title and its padding take 72 characters after
    // the five-space indent. In ASD mode, both factor-of-safety lines follow the water table
    // block.
    const std::string expectedHead =
        "     Example project" + std::string(57, ' ') + "\n"
        "\n\n"
        "     PROPOSED DEPTH =      40.0 FT\n"
        "     ----------------\n"
        "\n\n"
        "     NUMBER OF LAYERS =    1\n"
        "     ------------------\n"
        "\n\n"
        "     WATER TABLE DEPTH =      10.0 FT.\n"
        "     -------------------\n"
        "\n\n"
        "\n"
        "     FACTOR OF SAFETY APPLIED TO THE ULTIMATE SIDE FRICTION CAPACITY = 2.50\n"
        "     -------------------------------------------------------\n"
        "     FACTOR OF SAFETY APPLIED TO THE ULTIMATE BASE CAPACITY = 3.00\n"
        "     ------------------------------------------------------\n"
        "\n\n"
        "     SOIL INFORMATION\n"
        "     ---------------\n"
        "\n";
    // Only the head of the report is pinned here. The soil echo that follows is checked by the
    // layer tests.
    EXPECT_EQ(r.report.substr(0, expectedHead.size()), expectedHead);
    // A file that loads without warnings leaves the notes stream empty.
    EXPECT_EQ(r.notes, "");
}

// With a design load and LRFD, the echo shows the total load and uplift blocks in place of the ASD
// factor-of-safety block.
TEST(DataInput, DesignLoadUpliftAndLrfdHeads)
{
    // Design load given, uplift with a reduction factor of 0.75, LRFD.
    const Loaded r = load(dkd({"Uplift", "1 ", "1 2 0.75 1 1 1", "3 3 0 0 0 0 4000000",
                               "1 5 200 2.5 3", "2 30 ", "0 120 0.0 1000 5 0 0 0.45 0.4 ",
                               "0 120 0.0 1000 5 0 0 0.45 0.4 ", "0 0"}));
    // The clay record ends with "0 0", the trailer line that clay layers carry after their top and
    // bottom lines.
    ASSERT_EQ(r.code, 0) << r.notes;
    // The total load is echoed in tons with one decimal, followed by its underline and two blank
    // lines.
    const std::string load = "\n\n     TOTAL LOAD =     200.0 TONS\n     ------------\n\n\n";
    // The uplift reduction factor is echoed with three decimals, under an underline of 46 dashes.
    const std::string uplift = "     REDUCTION FACTOR APPLIED FOR UPLIFT FRICTION = 0.750\n     "
        + std::string(46, '-') + "\n\n\n";
    const std::string layers = "     NUMBER OF LAYERS =    1\n";
    // In the report, the uplift block sits between the load block and the layer count.
    EXPECT_TRUE(contains(r.report, load + uplift + layers)) << r.report;
    // The uplift line goes to the report only; neither gets the ASD block.
    EXPECT_TRUE(contains(r.console, load + layers)) << r.console;
    EXPECT_FALSE(contains(r.console, "UPLIFT"));
    EXPECT_FALSE(contains(r.report, "FACTOR OF SAFETY"));
    // The layer's LRFD resistance factors come from the last two items of its lines and close the
    // layer's echo block, followed by two blank lines.
    EXPECT_TRUE(contains(r.report, echoLine("LRFD RESISTANCE FACTOR (SIDE FRICTION)            =", " 0.450E+00")
                                       + echoLine("LRFD RESISTANCE FACTOR (TIP RESISTANCE)           =", " 0.400E+00")
                                       + "\n\n"));
}

// Each case changes only the shaft line of an otherwise fixed one-layer sand file and checks how
// the ratio and the diameter range are corrected.
TEST(DataInput, StraightShaftAndDiameterRangeCorrections)
{
    // ratio, dStart and diaLim are the values expected after loading, and why labels the case in
    // failure messages.
    const struct {
        const char* shaftLine;
        float ratio, dStart, diaLim;
        const char* why;
    } cases[] = {
        {"3 6 1 0 0 0 4000000", 0.0f, 3, 6, "RATIO exactly 1 is a straight shaft"},
        {"3 6 1.5 30 0 0 4000000", 1.5f, 3, 6, "a bell is kept"},
        {"3 0 0 0 0 0 4000000", 0.0f, 3, 3, "no maximum: the minimum only"},
        {"3 2 0 0 0 0 4000000", 0.0f, 3, 3, "maximum below minimum: the minimum only"},
    };
    // Every case must still load with code 0, because these corrections are made silently, without
    // an error.
    for (const auto& c : cases) {
        const Loaded r = load(dkd({"Range", "1 ", "2 1 1 1 1 2", c.shaftLine, "1 10 40 2.5 3",
                                   "1 60 ", "0.0 120 32 0.0 0 0 0 1 1 ",
                                   "0.0 120 36 0.0 0 0 0 1 1 ", "2 ", "0 0 "}));
        ASSERT_EQ(r.code, 0) << c.why;
        // A ratio of exactly 1 is stored as 0, and a maximum diameter of 0 or below the minimum is
        // set to the minimum. For example, "3 2" gives a range from 3 to 3.
        EXPECT_FLOAT_EQ(r.model->ratio, c.ratio) << c.why;
        EXPECT_FLOAT_EQ(r.model->dStartFt, c.dStart) << c.why;
        EXPECT_FLOAT_EQ(r.model->diaLimFt, c.diaLim) << c.why;
    }
}

// A proposed depth below the bottom of the soil profile is a warning, not an error: the load still
// returns 0.
TEST(DataInput, ProposedDepthBelowTheProfileIsWarnedAbout)
{
    // The exact warning text, with its framing blank lines, is expected in the notes.
    const std::string warning =
        "\n\n"
        "     *********************WARNING**********************\n"
        "     PLEASE PROVIDE THE SOIL DEPTH THAT IS TWO-DIAMETER DEEPER\n"
        "     THAN THE TIP OF DRILLED SHAFTS\n"
        "\n\n";
    const struct {
        const char* profileLine;
        bool warned;
    } cases[] = {
        {"1 10 70 2.5 3", true},   // 70 ft below the 60 ft profile
        {"1 10 60 2.5 3", false},  // exactly at the bottom
    };
    // Only the profile line changes between cases: a proposed depth of 70 against a profile bottom
    // of 60, then 60 against 60. Equality is not warned about.
    for (const auto& c : cases) {
        const Loaded r = load(dkd({"Deep", "1 ", "2 1 1 1 1 2", "3 6 0 0 5 1 4000000",
                                   c.profileLine, "1 60 ", "0.0 120 32 0.0 0 0 0 1 1 ",
                                   "0.0 120 36 0.0 0 0 0 1 1 ", "2 ", "0 0 "}));
        ASSERT_EQ(r.code, 0);
        // The notes must be exactly the warning or exactly empty, and the report must carry the
        // same text in the same cases.
        EXPECT_EQ(r.notes, c.warned ? warning : "") << c.profileLine;
        EXPECT_EQ(contains(r.report, warning), c.warned) << c.profileLine;
    }
}

// ---------------------------------------------------------------------------
// Defaults at the layer boundaries
// ---------------------------------------------------------------------------

TEST(DataInput, DefaultSandBetaClayAlphaAndNc)
{
    // Clay 0-16 ft with cu = 4000 psf and no alpha or Nc; sand 16-64 ft with
    // N = 10 at its top and 30 at its bottom and no beta.
    const Loaded r = load(dkd({"Defaults", "1 ", "2 1 1 1 1 2", "3 3 0 0 0 0 4000000",
                               "2 10 40 2.5 3",
                               "2 16 ", "0 120 0.0 4000 8 0 0 1 1 ", "0 120 0.0 4000 8 0 0 1 1 ", "0 0",
                               "1 64 ", "0.0 120 0 0.0 10 0 0 1 1 ", "0.0 120 0 0.0 30 0 0 1 1 ",
                               "2 ", "0 0 "}));
    // The clay record carries a trailer line "0 0", and the sand record carries the selector "2 "
    // with its values "0 0 ".
    ASSERT_EQ(r.code, 0) << r.notes;
    // A clay layer with no alpha and no Nc gets both as defaults, and the layer is marked as
    // defaulted.
    const Layer& clay = r.model->fileLayer(1);
    EXPECT_TRUE(clay.coefficientDefaulted);
    EXPECT_NEAR(clay.coefficient.top, 0.511f, 5e-4f);     // cu/pa = 1.89: 0.55 - 0.1*0.39
    EXPECT_NEAR(clay.coefficient.bottom, 0.511f, 5e-4f);
    EXPECT_FLOAT_EQ(clay.nc.top, 6.0f);                   // 6 (1 + 0) at the surface
    EXPECT_FLOAT_EQ(clay.nc.bottom, 9.0f);                // 6 (1 + 0.2*16/3) = 12.4, cap 9

    // The defaulted sand beta changes between the top and the bottom because it depends on depth
    // and blow count.
    const Layer& sand = r.model->fileLayer(2);
    EXPECT_TRUE(sand.coefficientDefaulted);
    EXPECT_NEAR(sand.coefficient.top, 0.64f, 5e-4f);      // (1.5 - 0.135*4) * 10/15
    EXPECT_NEAR(sand.coefficient.bottom, 0.42f, 5e-4f);   // 1.5 - 0.135*8, N = 30 not reduced
    EXPECT_FLOAT_EQ(sand.nc.top, 0.0f);                   // no Nc default for sand

    // The echo prints the defaulted beta values, not the zeros read from the file.
    const char* beta = "SKIN FRICTION COEFFICIENT- BETA                   =";
    EXPECT_TRUE(contains(r.report, "       AT THE TOP\n\n" + echoLine(beta, " 0.640E+00")));
    EXPECT_TRUE(contains(r.report, "       AT THE BOTTOM\n\n" + echoLine(beta, " 0.420E+00")));
    const char* alpha = "STRENGTH REDUCTION FACTOR-ALPHA                   =";
    const char* nc = "END BEARING COEFFICIENT-Nc                        =";
    // For clay, the alpha line is followed directly by the Nc line, both with the defaulted
    // values.
    EXPECT_TRUE(contains(r.report, echoLine(alpha, " 0.511E+00") + echoLine(nc, " 0.900E+01")));
}

// Gravel records (types 8 and 9) have seven items and no trailer line, while the sand record
// between them still carries its selector and values.
TEST(DataInput, DefaultGravelBetaAtDepth)
{
    // Gravelly sand 0-10 m (32.8084 ft), sand to 100 ft, gravel 100-150 ft.
    const Loaded r = load(dkd({"Gravels", "1 ", "2 1 1 1 1 2", "3 3 0 0 0 0 4000000",
                               "3 10 140 2.5 3",
                               "8 32.8084 ", "120 30 0 0 0 1 1 ", "122 32 0 0 0 1 1 ",
                               "1 100 ", "0.0 120 34 0.0 0 0 0 1 1 ", "0.0 120 34 0.0 0 0 0 1 1 ",
                               "2 ", "0.3 0.3 ",
                               "9 150 ", "130 40 0 0 0 1 1 ", "130 50 0 0 0 1 1 "}));
    // The file is in English units, so 32.8084 is read as feet.
    ASSERT_EQ(r.code, 0) << r.notes;
    const Layer& gravellySand = r.model->fileLayer(1);
    // The gravelly sand layer reports the given-beta switch even though its record has no selector
    // line.
    EXPECT_EQ(gravellySand.kBetaSwitch, kSandBetaGiven);
    EXPECT_NEAR(gravellySand.coefficient.top, 1.8f, 1e-6f);       // 2.0 capped at 1.8
    EXPECT_NEAR(gravellySand.coefficient.bottom, 1.1565f, 1e-3f); // 2 - 0.15 * 10^0.75
    const Layer& sand = r.model->fileLayer(2);
    // A nonzero beta given for sand is stored unchanged and not marked as defaulted.
    EXPECT_FALSE(sand.coefficientDefaulted);                      // given: kept
    EXPECT_FLOAT_EQ(sand.coefficient.bottom, 0.3f);
    const Layer& gravel = r.model->fileLayer(3);
    EXPECT_NEAR(gravel.coefficient.top, 0.255f, 5e-4f);           // 3.4 exp(-2.591)
    EXPECT_NEAR(gravel.coefficient.bottom, 0.25f, 1e-6f);         // 0.070 raised to 0.25

    // Header lines of this layer kind start with four spaces and have two spaces before the layer
    // number. The shale header checked later uses a different spacing.
    EXPECT_TRUE(contains(r.report, "    LAYER NO  1----GRAVELLEY SAND\n"));
    EXPECT_TRUE(contains(r.report, "    LAYER NO  3----GRAVEL\n\n       AT THE TOP\n\n"
                         + echoLine("SKIN FRICTION COEFFICIENT- BETA                   =", " 0.255E+00")
                         + echoLine("BLOWS PER FOOT FROM STANDARD PENETRATION TEST     =", " 0.400E+02")));
}

// The selector "1 " makes the sand values a lateral earth-pressure coefficient K rather than beta.
TEST(DataInput, SandWithKSelectorKeepsOrFloorsK)
{
    const struct {
        const char* values;
        float top, bottom;
        bool defaulted;
    } cases[] = {
        {"0.8 0.7 ", 0.8f, 0.7f, false},
        {"0 0 ", 0.25f, 0.25f, true},  // K not given: the floor of a defaulted coefficient
    };
    for (const auto& c : cases) {
        const Loaded r = load(dkd({"K given", "1 ", "2 1 1 1 1 2", "3 6 0 0 5 1 4000000",
                                   "1 10 40 2.5 3", "1 60 ", "0.0 120 32 0.0 10 0 0 1 1 ",
                                   "0.0 120 36 0.0 20 0 0 1 1 ", "1 ", c.values}));
        ASSERT_EQ(r.code, 0) << r.notes;
        const Layer& sand = r.model->fileLayer(1);
        EXPECT_EQ(sand.kBetaSwitch, kSandKGiven);
        EXPECT_FLOAT_EQ(sand.coefficient.top, c.top) << c.values;
        EXPECT_FLOAT_EQ(sand.coefficient.bottom, c.bottom) << c.values;
        EXPECT_EQ(sand.coefficientDefaulted, c.defaulted) << c.values;
        // With this selector, the echo labels the coefficient as K.
        EXPECT_TRUE(contains(r.report, "LATERAL EARTH-PRESSURE COEFFICIENT-K              ="));
    }
}

// Runs the same sand file in English (1) and SI (2) units, with 0 for the side-friction limit and
// -50 for the end-bearing limit.
TEST(DataInput, ZeroLimitMeansNoLimitInBothUnitSystems)
{
    const char* transfer[] = {"MAXIMUM LOAD TRANSFER FOR SOIL, LB/SQ FT          =",
                              "MAXIMUM LOAD TRANSFER FOR SOIL, KN/SQ M           ="};
    for (int units : {1, 2}) {
        const std::string unitsLine = std::to_string(units) + " ";
        const Loaded r = load(dkd({"Limits", unitsLine.c_str(), "2 1 1 1 1 2", "1 1 0 0 0 0 4000000",
                                   "1 3 12 2.5 3", "1 18 ", "0.0 19 32 0.0 10 0 -50 1 1 ",
                                   "0.0 19 34 0.0 20 0 -50 1 1 ", "2 ", "0 0 "}));
        ASSERT_EQ(r.code, 0) << r.notes;
        const Layer& sand = r.model->fileLayer(1);
        // SI pressures are stored in psf after multiplying by 20.885, and the 1e10 no-limit value
        // is scaled the same way.
        const float psf = units == 2 ? 20.885f : 1.0f;
        EXPECT_FLOAT_EQ(sand.maxSideFrictionPsf.top, 1e10f * psf);
        EXPECT_FLOAT_EQ(sand.maxSideFrictionPsf.bottom, 1e10f * psf);
        // A negative end-bearing limit is kept as read, and only the unit conversion is applied.
        EXPECT_FLOAT_EQ(sand.maxEndBearingPsf.top, -50.0f * psf);  // a fixed unit base resistance
        // The echo shows 0.100E+11 in both unit systems, so the no-limit value is echoed as read,
        // without the SI scaling.
        EXPECT_TRUE(contains(r.report, echoLine(transfer[units - 1], " 0.100E+11"))) << r.report;
    }
}

// ---------------------------------------------------------------------------
// SI input and the echo of the rock and IGM layers
// ---------------------------------------------------------------------------

TEST(DataInput, SiInputIsConvertedOnceAndEchoedInSiUnits)
{
    // IGM 0-4 m, weak rock 4-10 m; proposed length 12 m (below the profile).
    const Loaded r = load(dkd({"Weak rock and IGM (SI)", "2 ", "2 1 1 0.5 1 2",
                               "1 1 0 0 0 0 27000000", "2 1 12 2.5 3",
                               "5 4 ", "20 30 0.3 0 1 0 500 1 1 ", "20.5 40 0.3 50000 1 0 500 1 1 ",
                               "6 10 ", "5000 1 0.2 30 1 0 1000000 70 0 1 1 ",
                               "6000 1 0.2 30 1 0 1200000 80 0 1 1 "}));
    // The IGM and weak rock records have no trailer line, so the file ends right after the bottom
    // line of the weak rock.
    ASSERT_EQ(r.code, 0) << r.notes;
    const ProblemModel& m = *r.model;
    // The same proposed-depth warning applies in SI as in English units; it goes to the notes and
    // is not checked here.
    EXPECT_TRUE(m.isSI());
    EXPECT_NEAR(m.proposedDepthFt, 39.3696f, 1e-3f);    // 12 m * 3.2808
    EXPECT_NEAR(m.waterTableDepthFt, 3.2808f, 1e-4f);
    EXPECT_NEAR(m.dStartFt, 3.2808f, 1e-4f);
    EXPECT_NEAR(m.ecTsf, 281947.5f, 0.5f);              // 27e6 kPa * 20.885 / 2000
    // ecAsRead keeps the raw modulus, and ecTsf holds the converted one.
    EXPECT_FLOAT_EQ(m.ecAsRead, 27000000.0f);

    const Layer& igm = m.fileLayer(1);
    EXPECT_NEAR(igm.unitWeightPcf.top, 127.318f, 1e-3f);           // 20 * 6.3659
    EXPECT_NEAR(igm.maxEndBearingPsf.top, 10442.5f, 0.1f);         // 500 kPa * 20.885
    EXPECT_NEAR(igm.elasticModulusTsf.bottom, 522.125f, 1e-2f);    // 50000 kPa * 20.885 / 2000
    EXPECT_NEAR(igm.bottomDepthFt, 13.1232f, 1e-3f);
    EXPECT_FLOAT_EQ(igm.poissonRatio.top, 0.3f);

    const Layer& weak = m.fileLayer(2);
    EXPECT_NEAR(weak.topDepthFt, 13.1232f, 1e-3f);
    EXPECT_NEAR(weak.rockQuPsf.top, 104425.0f, 1.0f);              // 5000 kPa * 20.885
    EXPECT_NEAR(weak.socketDiameterFt.top, 3.2808f, 1e-4f);
    // Slump is not converted, unlike the other lengths in the record.
    EXPECT_FLOAT_EQ(weak.concreteSlump.top, 0.2f);                 // kept in m
    EXPECT_FLOAT_EQ(weak.interfaceCondition.top, 1.0f);
    EXPECT_FLOAT_EQ(weak.interfaceFrictionAngleDeg.bottom, 30.0f);
    EXPECT_NEAR(weak.elasticModulusTsf.top, 10442.5f, 0.5f);       // 1e6 kPa * 20.885 / 2000
    EXPECT_FLOAT_EQ(weak.rqdPercent.bottom, 80.0f);

    // The decomposed rock echo prints every value in SI exactly as read, including a zero modulus
    // at the top and the no-limit value for load transfer.
    const std::string igmEcho =
        "    LAYER NO  1----DECOMPOSED ROCK\n\n       AT THE TOP\n\n"
        + echoLine("ELASTIC MODULUS OF GRAVEL, KN/SQ M                =", " 0.000E+00")
        + echoLine("POISSION RATIO OF GRAVEL                          =", " 0.300E+00")
        + echoLine("BLOWS PER FOOT FROM STANDARD PENETRATION TEST     =", " 0.300E+02")
        + echoLine("SOIL UNIT WEIGHT, KN/CU M                         =", " 0.200E+02")
        + echoLine("MAXIMUM LOAD TRANSFER FOR SOIL, KN/SQ M           =", " 0.100E+11")
        + echoLine("DEPTH, M                                          =", " 0.000E+00")
        + "       AT THE BOTTOM\n\n"
        + echoLine("ELASTIC MODULUS OF GRAVEL, KN/SQ M                =", " 0.500E+05")
        + echoLine("POISSION RATIO OF GRAVEL                          =", " 0.300E+00")
        + echoLine("BLOWS PER FOOT FROM STANDARD PENETRATION TEST     =", " 0.400E+02")
        + echoLine("SOIL UNIT WEIGHT, KN/CU M                         =", " 0.205E+02")
        + echoLine("MAXIMUM LOAD TRANSFER FOR SOIL, KN/SQ M           =", " 0.100E+11")
        + echoLine("DEPTH, M                                          =", " 0.400E+01")
        + "\n\n";
    // In the weak rock echo, the labels are padded one column wider than in the soil echo.
    const std::string weakEcho =
        "    LAYER NO  2----WEAK ROCK\n\n       AT THE TOP\n\n"
        + echoLine("DIAMETER OF SOCKET, M                              =", " 0.100E+01")
        + echoLine("SLUMP OF CONCRETE, M                               =", " 0.200E+00")
        + echoLine("ANGLE OF INTERFACE FRICTION, DEG.                  =", " 0.300E+02")
        + echoLine("UNIAXIAL COMPRESSION STRENGTH OF ROCK,KN/SQ M      =", " 0.500E+04")
        + echoLine("ELASTIC MODULUS FOR THE INTACT ROCK, KN/SQ M       =", " 0.100E+07")
        + echoLine("ROCK QUALITY DESIGNATION (RQD) %                   =", " 0.700E+02")
        + echoLine("DEPTH, M                                           =", " 0.400E+01")
        + "       AT THE BOTTOM\n\n"
        + echoLine("DIAMETER OF SOCKET, M                              =", " 0.100E+01")
        + echoLine("SLUMP OF CONCRETE, M                               =", " 0.200E+00")
        + echoLine("ANGLE OF INTERFACE FRICTION, DEG.                  =", " 0.300E+02")
        + echoLine("UNIAXIAL COMPRESSION STRENGTH OF ROCK,KN/SQ M      =", " 0.600E+04")
        + echoLine("ELASTIC MODULUS FOR THE INTACT ROCK, KN/SQ M       =", " 0.120E+07")
        + echoLine("ROCK QUALITY DESIGNATION (RQD) %                   =", " 0.800E+02")
        + echoLine("DEPTH, M                                           =", " 0.100E+02")
        + "\n\n";
    // Each block goes first to the console, then to the report.
    EXPECT_TRUE(contains(r.report, igmEcho + weakEcho)) << r.report;
    // The console receives the same two blocks in the same order as the report.
    EXPECT_TRUE(contains(r.console, igmEcho + weakEcho)) << r.console;
    // The project depths are echoed back in metres with one decimal.
    EXPECT_TRUE(contains(r.report, "     PROPOSED DEPTH =      12.0 M\n"));
    EXPECT_TRUE(contains(r.report, "     WATER TABLE DEPTH =       1.0 M\n"));
}

// Strong rock (type 7) follows a sand layer in an English-unit file, and its record has eleven
// items and no trailer.
TEST(DataInput, StrongRockEchoInEnglishUnits)
{
    const Loaded r = load(dkd({"Rock socket", "1 ", "2 1 1 1 1 2", "3 3 0 0 0 0 4000000",
                               "2 10 30 2.5 3",
                               "1 20 ", "0.0 120 34 0.0 20 0 0 1 1 ", "0.0 120 34 0.0 20 0 0 1 1 ",
                               "2 ", "0.5 0.5 ",
                               "7 40 ", "2000000 576000 1.5 0.01 3 50000 2000000 80 0 1 1 ",
                               "3000000 576000 2 0.02 3 50000 2500000 90 0 1 1 "}));
    ASSERT_EQ(r.code, 0) << r.notes;
    const std::string rockEcho =
        "    LAYER NO  2----STRONG ROCK\n\n       AT THE TOP\n\n"
        + echoLine("DIAMETER OF SOCKET, FT                             =", " 0.300E+01")
        + echoLine("SPACING OF DISCONTINUITIES,FT                      =", " 0.150E+01")
        + echoLine("THICKNESS OF INDIVIDUAL DISCONTINUITIES,FT         =", " 0.100E-01")
        + echoLine("UNIAXIAL COMPRESSION STRENGTH OF ROCK,LB/SQ FT     =", " 0.200E+07")
        + echoLine("UNIAXIAL COMPRESSION STRENGTH OF CONCRETE,LB/SQ FT =", " 0.576E+06")
        + echoLine("ELASTIC MODULUS FOR THE INTACT ROCK, LB/SQ IN.     =", " 0.200E+07")
        + echoLine("ROCK QUALITY DESIGNATION (RQD) %                   =", " 0.800E+02")
        + echoLine("DEPTH, FT                                          =", " 0.200E+02")
        + "       AT THE BOTTOM\n\n"
        + echoLine("DIAMETER OF SOCKET, FT                             =", " 0.300E+01")
        + echoLine("SPACING OF DISCONTINUITIES,FT                      =", " 0.200E+01")
        + echoLine("THICKNESS OF INDIVIDUAL DISCONTINUITIES,FT         =", " 0.200E-01")
        + echoLine("UNIAXIAL COMPRESSION STRENGTH OF ROCK,LB/SQ FT     =", " 0.300E+07")
        + echoLine("UNIAXIAL COMPRESSION STRENGTH OF CONCRETE,LB/SQ FT =", " 0.576E+06")
        + echoLine("ELASTIC MODULUS FOR THE INTACT ROCK, LB/SQ IN.     =", " 0.250E+07")
        + echoLine("ROCK QUALITY DESIGNATION (RQD) %                   =", " 0.900E+02")
        + echoLine("DEPTH, FT                                          =", " 0.400E+02")
        + "\n\n";
    // Each rock value, including the concrete strength and the RQD, is echoed as read at both ends
    // of the layer.
    EXPECT_TRUE(contains(r.report, rockEcho)) << r.report;
    const Layer& rock = r.model->fileLayer(2);
    // The rock modulus is converted from psi to tsf, while the compressive strength is already psf
    // and stays as read.
    EXPECT_FLOAT_EQ(rock.elasticModulusTsf.top, 144000.0f);   // 2e6 psi * 144 / 2000
    EXPECT_FLOAT_EQ(rock.rockQuPsf.top, 2000000.0f);          // English input stays psf
    // Rock layers get the no-limit value for end bearing.
    EXPECT_FLOAT_EQ(rock.maxEndBearingPsf.top, 1e10f);
}

// The clay shale trailer "0.6 0.6" gives alpha, which is kept because it is nonzero. The Nc at the
// bottom is defaulted from the depth and then capped.
TEST(DataInput, ShaleEchoWithLrfdFactorsOfTheBottomLine)
{
    // A friction angle in a shale record is not used and echoes as zero; the
    // layer-wide LRFD factors come from the bottom line when the two differ.
    const Loaded r = load(dkd({"Shale LRFD", "1 ", "1 1 1 2 1 1", "3 3 0 0 0 0 4000000",
                               "1 5 200 2.5 3", "3 30 ", "0 130 5 6000 30 0 0 0.5 0.45 ",
                               "0 135 0.0 8000 40 0 0 0.55 0.5 ", "0.6 0.6"}));
    // The LRFD items differ between the top line (0.5, 0.45) and the bottom line (0.55, 0.5), and
    // only the bottom pair is echoed.
    ASSERT_EQ(r.code, 0) << r.notes;
    const std::string shaleEcho =
        "     LAYER NO 1----CLAY SHALE\n\n       AT THE TOP\n\n"
        + echoLine("STRENGTH REDUCTION FACTOR-ALPHA                   =", " 0.600E+00")
        + echoLine("END BEARING COEFFICIENT-Nc                        =", " 0.600E+01")
        + echoLine("UNDRAINED SHEAR STRENGTH, LB/SQ FT                =", " 0.600E+04")
        + echoLine("INTERNAL FRICTION ANGLE, DEG.                     =", " 0.000E+00")
        + echoLine("BLOWS PER FOOT FROM STANDARD PENETRATION TEST     =", " 0.300E+02")
        + echoLine("SOIL UNIT WEIGHT, LB/CU FT                        =", " 0.130E+03")
        + echoLine("MAXIMUM LOAD TRANSFER FOR SOIL, LB/SQ FT          =", " 0.100E+11")
        + echoLine("DEPTH, FT                                         =", " 0.000E+00")
        + "       AT THE BOTTOM\n\n"
        + echoLine("STRENGTH REDUCTION FACTOR-ALPHA                   =", " 0.600E+00")
        // 6 (1 + 0.2 * 30 / 3) = 18, capped at 7 for shale
        + echoLine("END BEARING COEFFICIENT-Nc                        =", " 0.700E+01")
        + echoLine("UNDRAINED SHEAR STRENGTH, LB/SQ FT                =", " 0.800E+04")
        + echoLine("INTERNAL FRICTION ANGLE, DEG.                     =", " 0.000E+00")
        + echoLine("BLOWS PER FOOT FROM STANDARD PENETRATION TEST     =", " 0.400E+02")
        + echoLine("SOIL UNIT WEIGHT, LB/CU FT                        =", " 0.135E+03")
        + echoLine("MAXIMUM LOAD TRANSFER FOR SOIL, LB/SQ FT          =", " 0.100E+11")
        + echoLine("DEPTH, FT                                         =", " 0.300E+02")
        + echoLine("LRFD RESISTANCE FACTOR (SIDE FRICTION)            =", " 0.550E+00")
        + echoLine("LRFD RESISTANCE FACTOR (TIP RESISTANCE)           =", " 0.500E+00")
        + "\n\n";
    EXPECT_TRUE(contains(r.report, shaleEcho)) << r.report;
    // The friction angle of 5 on the top line is stored as 0, not only echoed as 0.
    EXPECT_FLOAT_EQ(r.model->fileLayer(1).frictionAngleDeg.top, 0.0f);
    // A given alpha leaves the layer marked as not defaulted, even though its Nc was defaulted.
    EXPECT_FALSE(r.model->fileLayer(1).coefficientDefaulted);
}

// ---------------------------------------------------------------------------
// Files that cannot be analysed
// ---------------------------------------------------------------------------

TEST(DataInput, UnreadableValuesEndTheRunWithLineAndExpectation)
{
    // Every error message is framed by this head and the tail that follows.
    const std::string head = "\n\n     *********************ERROR**********************\n";
    // Every error message ends by stating that no analysis was run.
    const std::string tail = "     THE ANALYSIS WAS NOT RUN.\n\n\n";
    // Each case pairs a data text with the exact error message it must produce. The message names
    // the data line, the item and its text when a value cannot be used, or the last line read when
    // the file ends early, and then states what was expected.
    const struct {
        std::string data;
        std::string message;
    } cases[] = {
        {"", head + "     THE DATA FILE IS EMPTY.\n     EXPECTED: THE PROJECT TITLE.\n" + tail},
        {dkd({"Example project", "1 ", "2 1 1 1 1 2", "3 6 0 0 5 1 4000000", "1 10 40 2.5 3",
              "1 60 ", "0.0 120 32 0.0 0 0 0 1 1 "}),
         head + "     THE DATA FILE ENDS AFTER LINE 7.\n"
                "     EXPECTED: THE BEARING CAPACITY COEFFICIENT NC AT THE BOTTOM OF LAYER 1.\n" + tail},
        {dkd({"Example project", "1 ", "2 1 1 1 1 2", "3 6 0 0 5 1 4000000", "1 10 40 2.5 3",
              "1 60 ", "0.0 1x0 32 0.0 0 0 0 1 1 "}),
         head + "     DATA FILE LINE 7, ITEM 2: \"1x0\" CANNOT BE USED.\n"
                "     EXPECTED: THE TOTAL UNIT WEIGHT AT THE TOP OF LAYER 1.\n" + tail},
        {dkd({"Example project", "1 ", "2 1 1 1 1 2", "3 6 0 0 5 1 4000000", "1 10 40 2.5 3",
              "1 60 ", "0.0 120 32 0.0 2.5 0 0 1 1 "}),
         head + "     DATA FILE LINE 7, ITEM 5: \"2.5\" CANNOT BE USED.\n"
                "     EXPECTED: THE BLOW COUNT AT THE TOP OF LAYER 1.\n" + tail},
        {dkd({"Example project", "1 ", "2 1 1 1 1 2", "3 6 0 0 5 1 4000000", "1 10 40 2.5 3",
              "12 60 "}),
         head + "     DATA FILE LINE 6, ITEM 1: \"12\" CANNOT BE USED.\n"
                "     EXPECTED: A SOIL TYPE FROM 1 TO 9 OF LAYER 1.\n" + tail},
        // Codes beyond any 32-bit integer are shown whole, on every platform
        // (1e12 is 999999995904 in single precision).
        {dkd({"Example project", "1 ", "2 1 1 1 1 2", "3 6 0 0 5 1 4000000", "1 10 40 2.5 3",
              "1e12 60 "}),
         head + "     DATA FILE LINE 6, ITEM 1: \"999999995904\" CANNOT BE USED.\n"
                "     EXPECTED: A SOIL TYPE FROM 1 TO 9 OF LAYER 1.\n" + tail},
        {dkd({"Example project", "1 ", "2 1 1 1 1 2", "3 6 0 0 5 1 4000000", "1 10 40 2.5 3",
              "-3e9 60 "}),
         head + "     DATA FILE LINE 6, ITEM 1: \"-3000000000\" CANNOT BE USED.\n"
                "     EXPECTED: A SOIL TYPE FROM 1 TO 9 OF LAYER 1.\n" + tail},
        {dkd({"No layers", "1 ", "2 1 1 1 1 2", "3 6 0 0 5 1 4000000", "0 10 40 2.5 3"}),
         head + "     DATA FILE LINE 5, ITEM 1: \"0\" CANNOT BE USED.\n"
                "     EXPECTED: A NUMBER OF LAYERS FROM 1 TO 29.\n" + tail},
        {dkd({"Example project", "1 ", "2 1 1 nan 1 2"}),
         head + "     DATA FILE LINE 3, ITEM 4: \"nan\" CANNOT BE USED.\n"
                "     EXPECTED: THE OUTPUT INCREMENT.\n" + tail},
    };
    // Each case must return kRunDataFileUnreadable, the notes must equal the message exactly, and
    // the report must end with the same message.
    for (const auto& c : cases) {
        const Loaded r = load(c.data);
        // The truncated file ends after the top line of the sand record, so the first value still
        // needed is item 1 of the bottom line, the Nc.
        EXPECT_EQ(r.code, kRunDataFileUnreadable) << c.data;
        // The case with "2.5" shows that blow counts must be whole numbers. The cases with "12"
        // and "0" show that soil types and layer counts are range-checked.
        EXPECT_EQ(r.notes, c.message) << c.data;
        // The report keeps what was written before, then the same message.
        EXPECT_TRUE(r.report.size() >= c.message.size()
                    && r.report.compare(r.report.size() - c.message.size(), c.message.size(),
                                        c.message) == 0) << r.report;
    }
}

// Profiles too large for the analysis are refused with kRunProfileTooLarge, a code different from
// the one for unreadable files.
TEST(DataInput, ProfilesBeyondThePerFootTablesAreRefused)
{
    // These cases use the same error frame as the unreadable-file cases.
    const std::string head = "\n\n     *********************ERROR**********************\n";
    const std::string tail = "     THE ANALYSIS WAS NOT RUN.\n\n\n";
    // Each case pairs a data text with the run code and the exact notes text it must produce.
    const struct {
        std::string data;
        int code;
        std::string message;
    } cases[] = {
        // 30 layers are announced and none is given: nothing beyond the count is read.
        {dkd({"Too many", "1 ", "2 1 1 1 1 2", "3 6 0 0 5 1 4000000", "30 10 40 2.5 3"}),
         kRunProfileTooLarge,
         head + "     THE DATA FILE GIVES 30 SOIL LAYERS; AT MOST 29 CAN BE ANALYSED.\n" + tail},
        {dkd({"Deep", "1 ", "2 1 1 1 1 2", "3 6 0 0 5 1 4000000", "1 10 40 2.5 3", "1 501 ",
              "0.0 120 32 0.0 0 0 0 1 1 ", "0.0 120 36 0.0 0 0 0 1 1 ", "2 ", "0 0 "}),
         kRunProfileTooLarge,
         head + "     THE SOIL PROFILE IS    501.0 FT DEEP; SHAFT LENGTHS UP TO 500 FT CAN BE ANALYSED.\n"
             + tail},
        // 153 m = 501.96 ft
        {dkd({"Deep SI", "2 ", "2 1 1 1 1 2", "1 2 0 0 1 0.5 27000000", "1 3 40 2.5 3", "1 153 ",
              "0.0 19 32 0.0 0 0 0 1 1 ", "0.0 19 36 0.0 0 0 0 1 1 ", "2 ", "0 0 "}),
         kRunProfileTooLarge,
         head + "     THE SOIL PROFILE IS    153.0 M DEEP; SHAFT LENGTHS UP TO 152.4 M CAN BE ANALYSED.\n"
             + tail},
        {dkd({"Deepest", "1 ", "2 1 1 1 1 2", "3 6 0 0 5 1 4000000", "1 10 40 2.5 3", "1 500 ",
              "0.0 120 32 0.0 0 0 0 1 1 ", "0.0 120 36 0.0 0 0 0 1 1 ", "2 ", "0 0 "}),
         kRunCompleted, ""},
    };
    // The 500 ft case loads with kRunCompleted and empty notes, so the depth limit is inclusive.
    // The SI limit is echoed as 152.4 M, with one decimal.
    for (const auto& c : cases) {
        const Loaded r = load(c.data);
        // The 30-layer file ends after its count line, yet it still gets the profile error rather
        // than an early-end error, because no layer is read beyond the count.
        EXPECT_EQ(r.code, c.code) << c.data;
        EXPECT_EQ(r.notes, c.message) << c.data;
    }
}
