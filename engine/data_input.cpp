/*
 * Reads one problem from the free-format data file into the ProblemModel, echoes it, then converts
 * and checks it before analysis. loadInput wraps loadInputOrThrow, and any DataReadError raised
 * while reading becomes an error block on console, notes and report plus kRunDataFileUnreadable.
 * The order of steps inside loadInputOrThrow matters. The loading echo is written in file units.
 * SI lengths, loads, weights and stresses then become ft, tons and psf before the range checks and
 * the defaults. Rock strengths and socket geometry stay in SI until the soil echo is written, and
 * moduli become tsf last. An early return with kRunProfileTooLarge or a range-check code stops
 * before any default is applied.
 */
#include "engine/data_input.h"

#include "engine/default_coefficients.h"
#include "engine/input_echo.h"
#include "engine/input_ranges.h"
#include "engine/run.h"
#include "engine/units.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace dravik::engine {

// ---------------------------------------------------------------------------
// Input loading
// ---------------------------------------------------------------------------

namespace {

// The title is cut to this many characters and blank-padded to the same width for the echo.
constexpr int kTitleWidth = 72;
constexpr const char* kErrorBanner = "     *********************ERROR**********************";
constexpr const char* kWarningBanner = "     *********************WARNING**********************";

// Suffix naming a record line in prompts and notes, e.g. " AT THE BOTTOM OF LAYER 3".
std::string boundaryPlace(bool top, int layerNo)
{
    return std::string(top ? " AT THE TOP OF LAYER " : " AT THE BOTTOM OF LAYER ")
        + std::to_string(layerNo);
}

// Returns the top or bottom member by reference, so one reader routine fills either record line.
float& boundary(BoundaryPair& pair, bool top) { return top ? pair.top : pair.bottom; }


// ---- reading ---------------------------------------------------------------

// A whole number held in a float, written out with every digit.
std::string wholeNumberText(float value)
{
    // The widest float written fixed with no decimals has 39 digits, so 64 characters hold any
    // finite value and written.ptr marks its end.
    char text[64];
    const auto written = std::to_chars(text, text + sizeof text, static_cast<double>(value),
                                       std::chars_format::fixed, 0);
    return std::string(text, written.ptr);
}

void readProjectValues(ProblemModel& model, FreeFormatReader& in)
{
    in.startGroup();
    // Any unit code other than kSiUnits is taken as English.
    model.unitSystem = in.readInteger("THE UNIT SYSTEM (1 ENGLISH, 2 SI)") == kSiUnits ? "SI" : "EN";

    in.startGroup();
    model.computationMode = in.readInteger("THE COMPUTATION MODE (1 OR 2)");
    model.loadingType = in.readInteger("THE TYPE OF LOADING (1 OR 2)");
    model.upliftReductionFactor = in.readReal("THE REDUCTION FACTOR FOR UPLIFT LOADING");
    model.outputIncrement = in.readReal("THE OUTPUT INCREMENT");
    model.sandEndBearingOption = in.readInteger("THE END-BEARING OPTION FOR SANDS (0 OR 1)");
    model.designMethod = in.readInteger("THE DESIGN METHOD (1 LRFD, 2 ASD)");

    in.startGroup();
    model.dStartFt = in.readReal("THE MINIMUM SHAFT DIAMETER");
    model.diaLimFt = in.readReal("THE MAXIMUM SHAFT DIAMETER");
    model.ratio = in.readReal("THE RATIO OF BASE TO SHAFT DIAMETER");
    model.bellAngleDeg = in.readReal("THE BELL ANGLE");
    model.topLenFt = in.readReal("THE LENGTH OF THE UPPER EXCLUSION ZONE");
    model.bsFt = in.readReal("THE LENGTH OF THE BOTTOM EXCLUSION ZONE");
    model.ecAsRead = in.readReal("THE MODULUS OF ELASTICITY OF THE SHAFT");
    // ecTsf starts as the value read; convertModuliToTsf overwrites it at the end of loading,
    // while ecAsRead keeps the file value.
    model.ecTsf = model.ecAsRead;

    in.startGroup();
    model.layerCount = in.readInteger("THE NUMBER OF LAYERS");
    model.waterTableDepthFt = in.readReal("THE DEPTH OF THE WATER TABLE");
    // shaftLengthGiven depends on computationMode, read above, so it must be read first; whichever
    // of the two fields is not chosen keeps its prior value.
    const float designValue = in.readReal("THE DESIGN LOAD OR SHAFT LENGTH");
    // One value of the file: the design load or the proposed shaft length, by
    // the computation mode.
    if (model.shaftLengthGiven())
        model.proposedDepthFt = designValue;
    else
        model.designLoadTons = designValue;
    model.fsSide = in.readReal("THE FACTOR OF SAFETY FOR SIDE FRICTION");
    model.fsBase = in.readReal("THE FACTOR OF SAFETY FOR BASE CAPACITY");
}

// The four values every record line ends with; they belong to the layer as a
// whole, and the bottom line's values win when the two lines differ.
void readLayerWideValues(Layer& layer, FreeFormatReader& in, bool top, int layerNo,
                         bool endBearingAfterModulus, float* modulus)
{
    const std::string where = boundaryPlace(top, layerNo);
    // Side friction and end bearing fill the current boundary, but the two LRFD factors are single
    // values, so the bottom line read second overwrites the top line's.
    boundary(layer.maxSideFrictionPsf, top) = in.readReal("THE MAXIMUM SIDE FRICTION" + where);
    // Rock lines put the modulus and RQD between side friction and end bearing; the modulus goes
    // to the pointer, which the caller aims at the current boundary of elasticModulusTsf.
    if (endBearingAfterModulus) {
        *modulus = in.readReal("THE ELASTIC MODULUS OF THE ROCK" + where);
        boundary(layer.rqdPercent, top) = in.readReal("THE RQD" + where);
    }
    boundary(layer.maxEndBearingPsf, top) = in.readReal("THE MAXIMUM END BEARING" + where);
    layer.lrfdSideFactor = in.readReal("THE LRFD FACTOR FOR SIDE RESISTANCE" + where);
    layer.lrfdTipFactor = in.readReal("THE LRFD FACTOR FOR END BEARING" + where);
}

// Fields and their order depend on the soil type; a type with no case here reads nothing from the
// line.
void readRecordLine(Layer& layer, FreeFormatReader& in, bool top, int layerNo)
{
    const std::string where = boundaryPlace(top, layerNo);
    auto real = [&](BoundaryPair& field, const char* name) {
        boundary(field, top) = in.readReal(std::string(name) + where);
    };
    auto integer = [&](BoundaryPair& field, const char* name) {
        // Blow counts and the interface condition are read as integers but stored as floats in the
        // boundary pairs.
        boundary(field, top) = static_cast<float>(in.readInteger(std::string(name) + where));
    };
    in.startGroup();
    switch (layer.soilType) {
    case kSand:
    case kClay:
    case kShale:
        real(layer.nc, "THE BEARING CAPACITY COEFFICIENT NC");
        real(layer.unitWeightPcf, "THE TOTAL UNIT WEIGHT");
        real(layer.frictionAngleDeg, "THE FRICTION ANGLE");
        real(layer.cuPsf, "THE COHESION");
        integer(layer.sptN, "THE BLOW COUNT");
        readLayerWideValues(layer, in, top, layerNo, false, nullptr);
        break;
    case kStrongRockSideOrBase:
    case kStrongRockSideAndBase:
    case kWeakRock:
        real(layer.rockQuPsf, "THE COMPRESSIVE STRENGTH OF THE ROCK");
        // Weak rock reads interface condition, slump and interface angle where strong rock reads
        // concrete strength and discontinuity spacing and thickness.
        if (layer.soilType == kWeakRock) {
            integer(layer.interfaceCondition, "THE INTERFACE CONDITION");
            real(layer.concreteSlump, "THE CONCRETE SLUMP");
            real(layer.interfaceFrictionAngleDeg, "THE INTERFACE FRICTION ANGLE");
        } else {
            real(layer.concreteQuPsf, "THE COMPRESSIVE STRENGTH OF THE CONCRETE");
            real(layer.discontinuitySpacingFt, "THE SPACING OF DISCONTINUITIES");
            real(layer.discontinuityThicknessFt, "THE THICKNESS OF DISCONTINUITIES");
        }
        real(layer.socketDiameterFt, "THE SOCKET DIAMETER");
        readLayerWideValues(layer, in, top, layerNo, true, &boundary(layer.elasticModulusTsf, top));
        break;
    case kDecomposedRock:
        real(layer.unitWeightPcf, "THE TOTAL UNIT WEIGHT");
        integer(layer.sptN, "THE BLOW COUNT");
        real(layer.poissonRatio, "THE POISSON'S RATIO");
        real(layer.elasticModulusTsf, "THE YOUNG'S MODULUS");
        real(layer.socketDiameterFt, "THE SOCKET DIAMETER");
        readLayerWideValues(layer, in, top, layerNo, false, nullptr);
        break;
    case kGravellySand:
    case kGravel:
        real(layer.unitWeightPcf, "THE TOTAL UNIT WEIGHT");
        integer(layer.sptN, "THE BLOW COUNT");
        real(layer.coefficient, "THE BETA");
        readLayerWideValues(layer, in, top, layerNo, false, nullptr);
        break;
    default:
        break;
    }
}

void readLayer(Layer& layer, FreeFormatReader& in, int layerNo, float topDepth)
{
    const std::string name = " OF LAYER " + std::to_string(layerNo);
    in.startGroup();
    const float code = in.readReal("THE SOIL TYPE" + name);
    // Rounded as a real, so that no code the file may hold overflows an integer.
    const float rounded = std::round(code);
    // The negated test also rejects NaN, since every comparison with NaN is false.
    if (!(rounded >= static_cast<float>(kSand) && rounded <= static_cast<float>(kGravel)))
        throw DataReadError(in.lineNumber(), 1, "A SOIL TYPE FROM 1 TO 9" + name,
                            wholeNumberText(rounded), false);
    // soilTypeCode keeps the raw value and soilType the rounded one, so 2.4 is treated as type 2.
    layer.soilTypeCode = code;
    layer.soilType = static_cast<int>(rounded);
    layer.bottomDepthFt = in.readReal("THE BOTTOM DEPTH" + name);
    // The top depth is not read; it is the previous layer's bottom, 0 for the first layer.
    layer.topDepthFt = topDepth;

    // Top line before bottom line, so layer-wide values end up as the bottom line's.
    readRecordLine(layer, in, true, layerNo);
    readRecordLine(layer, in, false, layerNo);

    if (layer.soilType == kSand) {
        in.startGroup();
        // Any selector above 1 means β is given; 1, 0 or a negative value means K.
        layer.kBetaSwitch = in.readInteger("THE K/BETA SELECTOR (1 K, 2 BETA)" + name) > 1
            ? kSandBetaGiven : kSandKGiven;
        in.startGroup();
        layer.coefficient.top = in.readReal("THE K OR BETA AT THE TOP" + name);
        layer.coefficient.bottom = in.readReal("THE K OR BETA AT THE BOTTOM" + name);
    } else if (layer.soilType == kClay || layer.soilType == kShale) {
        in.startGroup();
        layer.coefficient.top = in.readReal("THE ALPHA AT THE TOP" + name);
        layer.coefficient.bottom = in.readReal("THE ALPHA AT THE BOTTOM" + name);
    } else if (isGravel(layer.soilType)) {
        // Layers isGravel accepts always use β; their coefficient was read on the record lines.
        layer.kBetaSwitch = kSandBetaGiven;
    }

    // A zero limit means "no limit".
    for (BoundaryPair* limit : {&layer.maxSideFrictionPsf, &layer.maxEndBearingPsf}) {
        for (float* value : {&limit->top, &limit->bottom})
            if (std::fabs(*value) < kNoLimitThreshold)
                *value = kNoLimit;
    }
}

// ---- messages --------------------------------------------------------------

template <typename BlockWriter>
void toConsoleNotesAndReport(OutputStreams& out, BlockWriter&& write)
{
    write(out.console);
    write(out.notes);
    write(out.report);
}

void reportReadError(const DataReadError& error, OutputStreams& out)
{
    toConsoleNotesAndReport(out, [&](FixedFormatWriter& w) {
        w.blankLines(2).line(kErrorBanner);
        if (error.endOfFile()) {
            if (error.line() == 0)
                w.line("     THE DATA FILE IS EMPTY.");
            else
                w.text("     THE DATA FILE ENDS AFTER LINE ").text(std::to_string(error.line())).line(".");
        } else {
            w.text("     DATA FILE LINE ").text(std::to_string(error.line()));
            // Item 0 means the error has only a line number, not a position within the line.
            if (error.item() > 0)
                w.text(", ITEM ").text(std::to_string(error.item()));
            w.text(": \"").text(error.found()).line("\" CANNOT BE USED.");
        }
        w.text("     EXPECTED: ").text(error.expected()).line(".");
        w.line("     THE ANALYSIS WAS NOT RUN.").blankLines(2);
    });
}

void reportTooManyLayers(int layerCount, OutputStreams& out)
{
    toConsoleNotesAndReport(out, [&](FixedFormatWriter& w) {
        w.blankLines(2).line(kErrorBanner);
        w.text("     THE DATA FILE GIVES ").text(std::to_string(layerCount))
            .text(" SOIL LAYERS; AT MOST ").text(std::to_string(kMaxLayers)).line(" CAN BE ANALYSED.");
        w.line("     THE ANALYSIS WAS NOT RUN.").blankLines(2);
    });
}

void reportProfileTooDeep(const ProblemModel& model, float deepestFt, OutputStreams& out)
{
    // The depth is already in ft here because conversion runs first, so SI output divides back to
    // metres.
    const bool si = model.isSI();
    toConsoleNotesAndReport(out, [&](FixedFormatWriter& w) {
        w.blankLines(2).line(kErrorBanner);
        w.text("     THE SOIL PROFILE IS").f(si ? deepestFt / kFtPerM : deepestFt, 9, 1)
            .text(si ? " M" : " FT").text(" DEEP; SHAFT LENGTHS UP TO ")
            .text(si ? "152.4 M" : "500 FT").line(" CAN BE ANALYSED.");
        w.line("     THE ANALYSIS WAS NOT RUN.").blankLines(2);
    });
}

// ---- conversion and defaults ----------------------------------------------

void scale(BoundaryPair& pair, float factor)
{
    pair.top *= factor;
    pair.bottom *= factor;
}

// Both designLoadTons and proposedDepthFt are scaled even though only one was read. Rock
// strengths, socket values and moduli are left for later steps.
void convertSiToInternal(ProblemModel& model)
{
    model.designLoadTons *= kTonsPerKn;
    model.waterTableDepthFt *= kFtPerM;
    model.proposedDepthFt *= kFtPerM;
    model.dStartFt *= kFtPerM;
    model.diaLimFt *= kFtPerM;
    model.topLenFt *= kFtPerM;
    model.bsFt *= kFtPerM;
    for (int k = 1; k <= model.layerCount; ++k) {
        Layer& layer = model.fileLayer(k);
        layer.topDepthFt *= kFtPerM;
        layer.bottomDepthFt *= kFtPerM;
        scale(layer.unitWeightPcf, kPcfPerKnPerCuM);
        for (BoundaryPair* p : {&layer.cuPsf, &layer.maxSideFrictionPsf, &layer.maxEndBearingPsf})
            scale(*p, kPsfPerKpa);
    }
}

// Rock strengths and socket geometry of SI input, converted once their echo is written.
void convertSiRockValues(ProblemModel& model)
{
    for (int k = 1; k <= model.layerCount; ++k) {
        Layer& layer = model.fileLayer(k);
        scale(layer.rockQuPsf, kPsfPerKpa);
        scale(layer.concreteQuPsf, kPsfPerKpa);
        scale(layer.discontinuitySpacingFt, kFtPerM);
        scale(layer.discontinuityThicknessFt, kFtPerM);
        scale(layer.socketDiameterFt, kFtPerM);
    }
}

void convertModuliToTsf(ProblemModel& model)
{
    // Moduli are read in kPa for SI and psi for English; one factor serves the shaft modulus and
    // every layer's elastic modulus.
    const float factor = model.isSI() ? kTsfPerKpa : kTsfPerPsi;
    model.ecTsf = model.ecAsRead * factor;
    for (int k = 1; k <= model.layerCount; ++k) {
        scale(model.fileLayer(k).elasticModulusTsf, factor);
    }
}

// A coefficient counts as given when it reaches this value at either boundary. A layer with one
// boundary given keeps whatever the other boundary holds.
constexpr float kCoefficientGivenThreshold = 1e-5f;

// Default K/β of a sand, gravelly sand or gravel layer, and the placeholder
// of rock layers, at one boundary.
float defaultCoefficientAt(const Layer& layer, float depthFt, float blowCount)
{
    // Sand with β selected takes a value from the boundary's depth and blow count; sand with K and
    // the rock types get the same placeholder.
    switch (layer.soilType) {
    case kSand:
        return layer.kBetaSwitch > 1 ? sandBetaAtDepth(depthFt, blowCount)
                                     : limitDefaultedCoefficient(0.0f);
    case kGravellySand:
        return gravellySandBetaAtDepth(depthFt);
    case kGravel:
        return gravelBetaAtDepth(depthFt);
    default:
        return limitDefaultedCoefficient(0.0f);  // rock and IGM: not used
    }
}

// A default α taken where cu/pa is beyond the range of the α rule: one
// run-notes line for the layer boundary.
void noteAlphaBeyondRule(float cuPsf, bool top, int layerNo, OutputStreams& out)
{
    // Writes nothing unless cu/pa lies beyond the range of the α rule; each boundary is checked on
    // its own.
    if (!clayAlphaBeyondRule(cuPsf))
        return;
    out.notes.text("     CU/PA =").f(clayStrengthRatio(cuPsf), 7, 2).text(boundaryPlace(top, layerNo))
        .line(" IS OUTSIDE THE RANGE OF THE ALPHA RULE;"
              " THE MATERIAL MAY BEHAVE AS A COHESIVE INTERMEDIATE GEOMATERIAL");
}

// Runs after SI conversion, so cu is in psf and depths are in ft when the defaults are formed.
void applyDefaultCoefficients(ProblemModel& model, OutputStreams& out)
{
    for (int k = 1; k <= model.layerCount; ++k) {
        Layer& layer = model.fileLayer(k);
        if (layer.coefficient.top >= kCoefficientGivenThreshold
            || layer.coefficient.bottom >= kCoefficientGivenThreshold)
            continue;
        // The flag is set for every layer whose coefficients are both below the threshold,
        // whatever the soil type.
        layer.coefficientDefaulted = true;
        if (layer.soilType == kClay || layer.soilType == kShale) {
            layer.coefficient.top = clayAlphaFromCu(layer.cuPsf.top);
            layer.coefficient.bottom = clayAlphaFromCu(layer.cuPsf.bottom);
            noteAlphaBeyondRule(layer.cuPsf.top, true, k, out);
            noteAlphaBeyondRule(layer.cuPsf.bottom, false, k, out);
        } else {
            layer.coefficient.top = defaultCoefficientAt(layer, layer.topDepthFt, layer.sptN.top);
            layer.coefficient.bottom =
                defaultCoefficientAt(layer, layer.bottomDepthFt, layer.sptN.bottom);
        }
    }
}

// Nc defaults only for clay and shale and uses the same both-boundaries-zero rule, from each
// boundary's depth, DSTART and the soil type.
void applyDefaultNc(ProblemModel& model)
{
    for (int k = 1; k <= model.layerCount; ++k) {
        Layer& layer = model.fileLayer(k);
        if (layer.soilType != kClay && layer.soilType != kShale)
            continue;
        if (layer.nc.top >= kCoefficientGivenThreshold || layer.nc.bottom >= kCoefficientGivenThreshold)
            continue;
        layer.nc.top = defaultNc(layer.topDepthFt, model.dStartFt, layer.soilType);
        layer.nc.bottom = defaultNc(layer.bottomDepthFt, model.dStartFt, layer.soilType);
    }
}

void writeTwoDiameterWarning(OutputStreams& out)
{
    out.toNotesThenReport([](FixedFormatWriter& w) {
        w.blankLines(2).line(kWarningBanner);
        w.line("     PLEASE PROVIDE THE SOIL DEPTH THAT IS TWO-DIAMETER DEEPER");
        w.line("     THAN THE TIP OF DRILLED SHAFTS").blankLines(2);
    });
}

float deepestLayerBottomFt(const ProblemModel& model)
{
    // Starts from 0, so with no layers the profile depth is 0; the layer count is already known to
    // be at least 1 when this is called.
    float deepest = 0.0f;
    for (int k = 1; k <= model.layerCount; ++k)
        deepest = std::max(deepest, model.fileLayer(k).bottomDepthFt);
    return deepest;
}

int loadInputOrThrow(ProblemModel& model, FreeFormatReader& in, OutputStreams& out)
{
    // Title: the first 72 characters, blank-padded for the echo.
    std::string title = in.readLine("THE PROJECT TITLE");
    if (title.size() > kTitleWidth)
        title.resize(kTitleWidth);
    model.title = title;
    // model.title keeps the unpadded text; only the echoed copy is padded to 72.
    title.resize(kTitleWidth, ' ');
    out.report.blanks(5).line(title);
    out.console.blanks(5).line(title);

    readProjectValues(model, in);
    // Written before any conversion, so the echo shows file units.
    writeLoadingEcho(model, out);

    // A count below 1 is thrown and reported like any unreadable item.
    if (model.layerCount < 1)
        throw DataReadError(in.lineNumber(), 1, "A NUMBER OF LAYERS FROM 1 TO 29",
                            std::to_string(model.layerCount), false);
    // More than kMaxLayers is reported in its own block and returns before any layer is read.
    if (model.layerCount > kMaxLayers) {
        reportTooManyLayers(model.layerCount, out);
        return kRunProfileTooLarge;
    }

    float topDepth = 0.0f;
    for (int k = 1; k <= model.layerCount; ++k) {
        Layer& layer = model.fileLayer(k);
        readLayer(layer, in, k, topDepth);
        topDepth = layer.bottomDepthFt;
    }

    // Both values are still in file units here, so the comparison holds for SI and English input
    // alike; the warning does not stop the run.
    if (model.shaftLengthGiven() && model.layerCount > 0
        && model.proposedDepthFt > model.fileLayer(model.layerCount).bottomDepthFt)
        writeTwoDiameterWarning(out);

    // A ratio of exactly 1 is stored as 0, so it is handled the same as a zero ratio.
    if (model.ratio == 1.0f)
        model.ratio = 0.0f;
    // Raising the limit to DSTART keeps at least one diameter in the loop: with DIALIM = DSTART, D
    // = DSTART still passes D < DIALIM + 0.02.
    if (model.diaLimFt < model.dStartFt)
        model.diaLimFt = model.dStartFt;

    if (model.isSI())
        convertSiToInternal(model);

    // Per-foot results are kept for 500 ft of shaft.
    const float deepestFt = deepestLayerBottomFt(model);
    if (deepestFt > kMaxProfileDepthFt) {
        reportProfileTooDeep(model, deepestFt, out);
        return kRunProfileTooLarge;
    }
    // Range checks see internal units and run before defaults, so only the values the file gave
    // are checked.
    const int usable = checkWorkingRanges(model, out);
    if (usable != kRunCompleted)
        return usable;

    applyDefaultCoefficients(model, out);
    applyDefaultNc(model);

    // The factor-of-safety block is echoed only for ASD.
    if (!model.isLrfd())
        out.toConsoleThenReport([&](FixedFormatWriter& w) { writeFactorOfSafetyBlock(model, w); });
    writeSoilEcho(model, out);

    // Runs after writeSoilEcho so the echo keeps SI rock values; moduli are converted for both
    // unit systems.
    if (model.isSI())
        convertSiRockValues(model);
    convertModuliToTsf(model);
    return kRunCompleted;
}

} // namespace

int loadInput(ProblemModel& model, std::istream& data, OutputStreams& out)
{
    // Only DataReadError is caught; any other exception leaves this function.
    FreeFormatReader in(data);
    try {
        return loadInputOrThrow(model, in, out);
    } catch (const DataReadError& error) {
        reportReadError(error, out);
        return kRunDataFileUnreadable;
    }
}

void reportDataFileMissing(const std::string& path, OutputStreams& out)
{
    // Same three-stream error block as read errors; the path is printed unchanged on its own line.
    toConsoleNotesAndReport(out, [&](FixedFormatWriter& w) {
        w.blankLines(2).line(kErrorBanner);
        w.line("     THE DATA FILE CANNOT BE OPENED:");
        w.text("     ").line(path);
        w.line("     THE ANALYSIS WAS NOT RUN.").blankLines(2);
    });
}

} // namespace dravik::engine
