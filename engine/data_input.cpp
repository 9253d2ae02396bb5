#include "engine/data_input.h"

#include "engine/default_coefficients.h"
#include "engine/run.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cmath>
#include <limits>
#include <string_view>

namespace dravik::engine {

// ---------------------------------------------------------------------------
// Free-format reads
// ---------------------------------------------------------------------------

namespace {

std::string describeReadError(int line, int item, const std::string& expected,
                              const std::string& found, bool endOfFile)
{
    if (endOfFile)
        return "data file ends after line " + std::to_string(line) + "; expected " + expected;
    return "data file line " + std::to_string(line) + ", item " + std::to_string(item) + ": \""
        + found + "\" where " + expected + " was expected";
}

// Parses a whole token as a finite real number in the C locale.
bool parseReal(std::string_view token, double& value)
{
    // A leading plus sign is allowed (but not a second sign after it).
    if (token.size() > 1 && token.front() == '+' && token[1] != '-')
        token.remove_prefix(1);
    if (token.empty())
        return false;
    const char* first = token.data();
    const char* last = token.data() + token.size();
    const auto result = std::from_chars(first, last, value, std::chars_format::general);
    return result.ec == std::errc() && result.ptr == last && std::isfinite(value);
}

} // namespace

DataReadError::DataReadError(int line, int item, std::string expected, std::string found,
                             bool endOfFile)
    : std::runtime_error(describeReadError(line, item, expected, found, endOfFile))
    , line_(line)
    , item_(item)
    , expected_(std::move(expected))
    , found_(std::move(found))
    , endOfFile_(endOfFile)
{
}

bool FreeFormatReader::fetchLine()
{
    std::string text;
    if (!std::getline(in_, text))
        return false;
    ++lineNumber_;
    tokens_.clear();
    next_ = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t start = text.find_first_not_of(" \t\r", pos);
        if (start == std::string::npos)
            break;
        std::size_t end = text.find_first_of(" \t\r", start);
        if (end == std::string::npos)
            end = text.size();
        tokens_.push_back(text.substr(start, end - start));
        pos = end;
    }
    return true;
}

std::string FreeFormatReader::readLine(const std::string& expected)
{
    std::string text;
    if (!std::getline(in_, text))
        throw DataReadError(lineNumber_, 0, expected, "", true);
    ++lineNumber_;
    if (!text.empty() && text.back() == '\r')
        text.pop_back();
    tokens_.clear();
    next_ = 0;
    startNewLine_ = false;
    return text;
}

const std::string& FreeFormatReader::nextToken(const std::string& expected)
{
    if (startNewLine_) {
        if (!fetchLine())
            throw DataReadError(lineNumber_, 0, expected, "", true);
        startNewLine_ = false;
    }
    // A group that needs more values than its line holds continues on the
    // next line; lines without values are passed over.
    while (next_ >= tokens_.size()) {
        if (!fetchLine())
            throw DataReadError(lineNumber_, 0, expected, "", true);
    }
    return tokens_[next_++];
}

float FreeFormatReader::readReal(const std::string& expected)
{
    const std::string& token = nextToken(expected);
    double value = 0.0;
    if (!parseReal(token, value) || std::fabs(value) > std::numeric_limits<float>::max())
        throw DataReadError(lineNumber_, static_cast<int>(next_), expected, token, false);
    return static_cast<float>(value);
}

int FreeFormatReader::readInteger(const std::string& expected)
{
    const std::string& token = nextToken(expected);
    double value = 0.0;
    if (!parseReal(token, value) || value != std::trunc(value)
        || value < static_cast<double>(std::numeric_limits<std::int32_t>::min())
        || value > static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        throw DataReadError(lineNumber_, static_cast<int>(next_), expected, token, false);
    return static_cast<int>(value);
}

// ---------------------------------------------------------------------------
// Input loading
// ---------------------------------------------------------------------------

namespace {

constexpr int kTitleWidth = 72;
constexpr const char* kErrorBanner = "     *********************ERROR**********************";
constexpr const char* kWarningBanner = "     *********************WARNING**********************";

// A label of the soil echo in English and SI units.
struct EchoLabel {
    const char* en;
    const char* si;
};

constexpr const char* kLabelK = "LATERAL EARTH-PRESSURE COEFFICIENT-K              =";
constexpr const char* kLabelBeta = "SKIN FRICTION COEFFICIENT- BETA                   =";
constexpr const char* kLabelAlpha = "STRENGTH REDUCTION FACTOR-ALPHA                   =";
constexpr const char* kLabelNc = "END BEARING COEFFICIENT-Nc                        =";
constexpr EchoLabel kLabelCu{"UNDRAINED SHEAR STRENGTH, LB/SQ FT                =",
                             "UNDRAINED SHEAR STRENGTH, KN/SQ M                 ="};
constexpr const char* kLabelPhi = "INTERNAL FRICTION ANGLE, DEG.                     =";
constexpr const char* kLabelBlowCount = "BLOWS PER FOOT FROM STANDARD PENETRATION TEST     =";
constexpr EchoLabel kLabelUnitWeight{"SOIL UNIT WEIGHT, LB/CU FT                        =",
                                     "SOIL UNIT WEIGHT, KN/CU M                         ="};
constexpr EchoLabel kLabelMaxTransfer{"MAXIMUM LOAD TRANSFER FOR SOIL, LB/SQ FT          =",
                                      "MAXIMUM LOAD TRANSFER FOR SOIL, KN/SQ M           ="};
constexpr EchoLabel kLabelSoilDepth{"DEPTH, FT                                         =",
                                    "DEPTH, M                                          ="};
constexpr EchoLabel kLabelGravelModulus{"ELASTIC MODULUS OF GRAVEL, LB/SQ IN               =",
                                        "ELASTIC MODULUS OF GRAVEL, KN/SQ M                ="};
constexpr const char* kLabelPoisson = "POISSION RATIO OF GRAVEL                          =";
constexpr EchoLabel kLabelStrongSocket{"DIAMETER OF SOCKET, FT                             =",
                                       "DIAMETER OF SOCKET,M                               ="};
constexpr EchoLabel kLabelSpacing{"SPACING OF DISCONTINUITIES,FT                      =",
                                  "SPACING OF DISCONTINUITIES,M                       ="};
constexpr EchoLabel kLabelThickness{"THICKNESS OF INDIVIDUAL DISCONTINUITIES,FT         =",
                                    "THICKNESS OF INDIVIDUAL DISCONTINUITIES,M          ="};
constexpr EchoLabel kLabelRockQu{"UNIAXIAL COMPRESSION STRENGTH OF ROCK,LB/SQ FT     =",
                                 "UNIAXIAL COMPRESSION STRENGTH OF ROCK,KN/SQ M      ="};
constexpr EchoLabel kLabelConcreteQu{"UNIAXIAL COMPRESSION STRENGTH OF CONCRETE,LB/SQ FT =",
                                     "UNIAXIAL COMPRESSION STRENGTH OF CONCRETE,KN/SQ M  ="};
constexpr EchoLabel kLabelRockModulus{"ELASTIC MODULUS FOR THE INTACT ROCK, LB/SQ IN.     =",
                                      "ELASTIC MODULUS FOR THE INTACT ROCK, KN/SQ M       ="};
constexpr const char* kLabelRqd = "ROCK QUALITY DESIGNATION (RQD) %                   =";
constexpr EchoLabel kLabelRockDepth{"DEPTH, FT                                          =",
                                    "DEPTH, M                                           ="};
constexpr EchoLabel kLabelWeakSocket{"DIAMETER OF SOCKET, FT                             =",
                                     "DIAMETER OF SOCKET, M                              ="};
constexpr EchoLabel kLabelSlump{"SLUMP OF CONCRETE, IN                              =",
                                "SLUMP OF CONCRETE, M                               ="};
constexpr const char* kLabelInterfaceAngle = "ANGLE OF INTERFACE FRICTION, DEG.                  =";
constexpr const char* kLabelLrfdSide = "LRFD RESISTANCE FACTOR (SIDE FRICTION)            =";
constexpr const char* kLabelLrfdTip = "LRFD RESISTANCE FACTOR (TIP RESISTANCE)           =";

std::string boundaryPlace(bool top, int layerNo)
{
    return std::string(top ? " AT THE TOP OF LAYER " : " AT THE BOTTOM OF LAYER ")
        + std::to_string(layerNo);
}

float& boundary(BoundaryPair& pair, bool top) { return top ? pair.top : pair.bottom; }

bool isSoilFile(int soilType) { return soilType >= kSand && soilType <= kShale; }
bool isGravel(int soilType) { return soilType == kGravellySand || soilType == kGravel; }
bool isStrongRock(int soilType)
{
    return soilType == kStrongRockSideOrBase || soilType == kStrongRockSideAndBase;
}

// ---- reading ---------------------------------------------------------------

void readProjectValues(ProblemModel& model, FreeFormatReader& in)
{
    in.startGroup();
    model.unitSystem = in.readInteger("THE UNIT SYSTEM (1 ENGLISH, 2 SI)") == 2 ? "SI" : "EN";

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
    model.ecTsf = model.ecAsRead;

    in.startGroup();
    model.layerCount = in.readInteger("THE NUMBER OF LAYERS");
    model.waterTableDepthFt = in.readReal("THE DEPTH OF THE WATER TABLE");
    const float designValue = in.readReal("THE DESIGN LOAD OR SHAFT LENGTH");
    model.designLoadTons = designValue;
    model.proposedDepthFt = designValue;
    model.fsSide = in.readReal("THE FACTOR OF SAFETY FOR SIDE FRICTION");
    model.fsBase = in.readReal("THE FACTOR OF SAFETY FOR BASE CAPACITY");
}

// The four values every record line ends with; they belong to the layer as a
// whole, and the bottom line's values win when the two lines differ.
void readLayerWideValues(Layer& layer, FreeFormatReader& in, bool top, int layerNo,
                         bool endBearingAfterModulus, float* modulus)
{
    const std::string where = boundaryPlace(top, layerNo);
    boundary(layer.maxSideFrictionPsf, top) = in.readReal("THE MAXIMUM SIDE FRICTION" + where);
    if (endBearingAfterModulus) {
        *modulus = in.readReal("THE ELASTIC MODULUS OF THE ROCK" + where);
        boundary(layer.rqdPercent, top) = in.readReal("THE RQD" + where);
    }
    boundary(layer.maxEndBearingPsf, top) = in.readReal("THE MAXIMUM END BEARING" + where);
    layer.lrfdSideFactor = in.readReal("THE LRFD FACTOR FOR SIDE RESISTANCE" + where);
    layer.lrfdTipFactor = in.readReal("THE LRFD FACTOR FOR END BEARING" + where);
}

void readRecordLine(Layer& layer, FreeFormatReader& in, bool top, int layerNo)
{
    const std::string where = boundaryPlace(top, layerNo);
    auto real = [&](BoundaryPair& field, const char* name) {
        boundary(field, top) = in.readReal(std::string(name) + where);
    };
    auto integer = [&](BoundaryPair& field, const char* name) {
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
    const long rounded = std::lround(code);
    if (rounded < kSand || rounded > kGravel)
        throw DataReadError(in.lineNumber(), 1, "A SOIL TYPE FROM 1 TO 9" + name,
                            std::to_string(rounded), false);
    layer.soilTypeCode = code;
    layer.soilType = static_cast<int>(rounded);
    layer.bottomDepthFt = in.readReal("THE BOTTOM DEPTH" + name);
    layer.topDepthFt = topDepth;

    readRecordLine(layer, in, true, layerNo);
    readRecordLine(layer, in, false, layerNo);

    if (layer.soilType == kSand) {
        in.startGroup();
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
    const bool si = model.isSI();
    toConsoleNotesAndReport(out, [&](FixedFormatWriter& w) {
        w.blankLines(2).line(kErrorBanner);
        w.text("     THE SOIL PROFILE IS").f(si ? deepestFt / kMetreToFt : deepestFt, 9, 1)
            .text(si ? " M" : " FT").text(" DEEP; SHAFT LENGTHS UP TO ")
            .text(si ? "152.4 M" : "500 FT").line(" CAN BE ANALYSED.");
        w.line("     THE ANALYSIS WAS NOT RUN.").blankLines(2);
    });
}

// ---- echo ------------------------------------------------------------------

void writeLoadingEcho(const ProblemModel& model, OutputStreams& out)
{
    const bool si = model.isSI();
    auto head = [&](FixedFormatWriter& w) {
        if (model.computationMode == 1) {
            w.blankLines(2).text("     TOTAL LOAD =").f(model.designLoadTons, 10, 1)
                .line(si ? " KN" : " TONS");
            w.line("     ------------").blankLines(2);
        } else {
            w.blankLines(2).text("     PROPOSED DEPTH =").f(model.proposedDepthFt, 10, 1)
                .line(si ? " M" : " FT");
            w.line("     ----------------").blankLines(2);
        }
    };
    auto uplift = [&](FixedFormatWriter& w) {
        if (model.loadingType == 2) {
            w.text("     REDUCTION FACTOR APPLIED FOR UPLIFT FRICTION =")
                .f(model.upliftReductionFactor, 6, 3).endl();
            w.blanks(5).line(std::string(46, '-')).blankLines(2);
        }
    };
    auto profile = [&](FixedFormatWriter& w) {
        w.text("     NUMBER OF LAYERS =").i(model.layerCount, 5).endl();
        w.blanks(5).line(std::string(18, '-')).blankLines(2);
        w.text("     WATER TABLE DEPTH =").f(model.waterTableDepthFt, 10, 1)
            .line(si ? " M" : " FT.");
        w.blanks(5).line(std::string(19, '-')).blankLines(2);
    };
    head(out.console);
    profile(out.console);
    head(out.report);
    uplift(out.report);
    profile(out.report);
}

void writeFactorOfSafetyBlock(const ProblemModel& model, FixedFormatWriter& w)
{
    w.endl();
    w.text("     FACTOR OF SAFETY APPLIED TO THE ULTIMATE SIDE ").text("FRICTION CAPACITY =")
        .f(model.fsSide, 5, 2).endl();
    w.blanks(5).line(std::string(55, '-'));
    w.text("     FACTOR OF SAFETY APPLIED TO THE ULTIMATE BASE CAPACITY =").f(model.fsBase, 5, 2).endl();
    w.blanks(5).line(std::string(54, '-'));
}

const char* layerTypeName(int soilType)
{
    switch (soilType) {
    case kSand: return "----SAND";
    case kClay: return "----CLAY";
    case kShale: return "----CLAY SHALE";
    case kStrongRockSideOrBase:
    case kStrongRockSideAndBase: return "----STRONG ROCK";
    case kDecomposedRock: return "----DECOMPOSED ROCK";
    case kWeakRock: return "----WEAK ROCK";
    case kGravellySand: return "----GRAVELLEY SAND";
    case kGravel: return "----GRAVEL";
    default: return "";
    }
}

// Writes one value line of the soil echo: 7 blanks, the label, the value in
// exponent form.
void valueLine(FixedFormatWriter& w, const char* label, float value)
{
    w.blanks(7).text(label).e(value, 10, 3).endl();
}

// Values of one boundary of a layer, in the units of the echo (SI input is
// turned back to SI; rock values and moduli are still as read).
struct EchoValues {
    float coefficient, nc, cu, phi, blowCount, unitWeight, maxSideFriction, depth;
    float modulus, poisson, socketDiameter, spacing, thickness, rockQu, concreteQu, rqd;
    float slump, interfaceAngle;
};

EchoValues echoValues(const ProblemModel& model, const Layer& layer, bool top)
{
    const bool si = model.isSI();
    const float stress = si ? kKpaToPsf : 1.0f;
    const float weight = si ? kKnPerCubicMetreToPcf : 1.0f;
    const float length = si ? kMetreToFt : 1.0f;
    auto at = [top](const BoundaryPair& p) { return top ? p.top : p.bottom; };
    EchoValues v{};
    v.coefficient = at(layer.coefficient);
    v.nc = at(layer.nc);
    v.cu = at(layer.cuPsf) / stress;
    v.phi = at(layer.frictionAngleDeg);
    v.blowCount = at(layer.sptN);
    v.unitWeight = at(layer.unitWeightPcf) / weight;
    v.maxSideFriction = at(layer.maxSideFrictionPsf) / stress;
    v.depth = (top ? layer.topDepthFt : layer.bottomDepthFt) / length;
    v.modulus = at(layer.elasticModulusTsf);
    v.poisson = at(layer.poissonRatio);
    v.socketDiameter = at(layer.socketDiameterFt);
    v.spacing = at(layer.discontinuitySpacingFt);
    v.thickness = at(layer.discontinuityThicknessFt);
    v.rockQu = at(layer.rockQuPsf);
    v.concreteQu = at(layer.concreteQuPsf);
    v.rqd = at(layer.rqdPercent);
    v.slump = at(layer.concreteSlump);
    v.interfaceAngle = at(layer.interfaceFrictionAngleDeg);
    return v;
}

void writeBoundaryEcho(FixedFormatWriter& w, const Layer& layer, const EchoValues& v, bool si)
{
    auto label = [si](const EchoLabel& l) { return si ? l.si : l.en; };
    const int type = layer.soilType;

    if (type == kSand)
        valueLine(w, layer.kBetaSwitch == kSandKGiven ? kLabelK : kLabelBeta, v.coefficient);
    else if (type == kClay || type == kShale) {
        valueLine(w, kLabelAlpha, v.coefficient);
        valueLine(w, kLabelNc, v.nc);
    } else if (isGravel(type))
        valueLine(w, kLabelBeta, v.coefficient);

    if (isSoilFile(type)) {
        valueLine(w, label(kLabelCu), v.cu);
        valueLine(w, kLabelPhi, v.phi);
        valueLine(w, kLabelBlowCount, v.blowCount);
        valueLine(w, label(kLabelUnitWeight), v.unitWeight);
        valueLine(w, label(kLabelMaxTransfer), v.maxSideFriction);
        valueLine(w, label(kLabelSoilDepth), v.depth);
    } else if (isGravel(type)) {
        valueLine(w, kLabelBlowCount, v.blowCount);
        valueLine(w, label(kLabelUnitWeight), v.unitWeight);
        valueLine(w, label(kLabelMaxTransfer), v.maxSideFriction);
        valueLine(w, label(kLabelSoilDepth), v.depth);
    } else if (type == kDecomposedRock) {
        valueLine(w, label(kLabelGravelModulus), v.modulus);
        valueLine(w, kLabelPoisson, v.poisson);
        valueLine(w, kLabelBlowCount, v.blowCount);
        valueLine(w, label(kLabelUnitWeight), v.unitWeight);
        valueLine(w, label(kLabelMaxTransfer), v.maxSideFriction);
        valueLine(w, label(kLabelSoilDepth), v.depth);
    } else if (isStrongRock(type)) {
        valueLine(w, label(kLabelStrongSocket), v.socketDiameter);
        valueLine(w, label(kLabelSpacing), v.spacing);
        valueLine(w, label(kLabelThickness), v.thickness);
        valueLine(w, label(kLabelRockQu), v.rockQu);
        valueLine(w, label(kLabelConcreteQu), v.concreteQu);
        valueLine(w, label(kLabelRockModulus), v.modulus);
        valueLine(w, kLabelRqd, v.rqd);
        valueLine(w, label(kLabelRockDepth), v.depth);
    } else if (type == kWeakRock) {
        valueLine(w, label(kLabelWeakSocket), v.socketDiameter);
        valueLine(w, label(kLabelSlump), v.slump);
        valueLine(w, kLabelInterfaceAngle, v.interfaceAngle);
        valueLine(w, label(kLabelRockQu), v.rockQu);
        valueLine(w, label(kLabelRockModulus), v.modulus);
        valueLine(w, kLabelRqd, v.rqd);
        valueLine(w, label(kLabelRockDepth), v.depth);
    }
}

void writeLayerEcho(FixedFormatWriter& w, const ProblemModel& model, int layerNo)
{
    const Layer& layer = model.fileLayer(layerNo);
    if (layer.soilType <= kShale)
        w.text("     LAYER NO").i(layerNo, 2);
    else
        w.text("    LAYER NO").i(layerNo, 3);
    w.line(layerTypeName(layer.soilType)).endl();
    w.line("       AT THE TOP").endl();
    writeBoundaryEcho(w, layer, echoValues(model, layer, true), model.isSI());
    w.line("       AT THE BOTTOM").endl();
    writeBoundaryEcho(w, layer, echoValues(model, layer, false), model.isSI());
    if (model.isLrfd()) {
        valueLine(w, kLabelLrfdSide, layer.lrfdSideFactor);
        valueLine(w, kLabelLrfdTip, layer.lrfdTipFactor);
    }
    w.blankLines(2);
}

void writeSoilEcho(ProblemModel& model, OutputStreams& out)
{
    out.toConsoleThenReport([](FixedFormatWriter& w) {
        w.blankLines(2).line("     SOIL INFORMATION").line("     ---------------").endl();
    });
    for (int k = 1; k <= model.layerCount; ++k) {
        Layer& layer = model.fileLayer(k);
        // Clay and shale carry their strength in cu; a friction angle in the
        // record is not used.
        if (layer.soilType == kClay || layer.soilType == kShale)
            layer.frictionAngleDeg = BoundaryPair{};
        out.toConsoleThenReport([&](FixedFormatWriter& w) { writeLayerEcho(w, model, k); });
    }
}

// ---- conversion and defaults ----------------------------------------------

void scale(BoundaryPair& pair, float factor)
{
    pair.top *= factor;
    pair.bottom *= factor;
}

void convertSiToInternal(ProblemModel& model)
{
    model.designLoadTons *= kKnToTons;
    model.waterTableDepthFt *= kMetreToFt;
    model.proposedDepthFt *= kMetreToFt;
    model.dStartFt *= kMetreToFt;
    model.diaLimFt *= kMetreToFt;
    model.topLenFt *= kMetreToFt;
    model.bsFt *= kMetreToFt;
    for (int k = 1; k <= model.layerCount; ++k) {
        Layer& layer = model.fileLayer(k);
        layer.topDepthFt *= kMetreToFt;
        layer.bottomDepthFt *= kMetreToFt;
        scale(layer.unitWeightPcf, kKnPerCubicMetreToPcf);
        for (BoundaryPair* p : {&layer.cuPsf, &layer.maxSideFrictionPsf, &layer.maxEndBearingPsf})
            scale(*p, kKpaToPsf);
    }
}

// Rock strengths and socket geometry of SI input, converted once their echo is written.
void convertSiRockValues(ProblemModel& model)
{
    for (int k = 1; k <= model.layerCount; ++k) {
        Layer& layer = model.fileLayer(k);
        scale(layer.rockQuPsf, kKpaToPsf);
        scale(layer.concreteQuPsf, kKpaToPsf);
        scale(layer.discontinuitySpacingFt, kMetreToFt);
        scale(layer.discontinuityThicknessFt, kMetreToFt);
        scale(layer.socketDiameterFt, kMetreToFt);
    }
}

void convertModuliToTsf(ProblemModel& model)
{
    const float factor = model.isSI() ? kKpaToTsf : kPsiToTsf;
    model.ecTsf = model.ecAsRead * factor;
    for (int k = 1; k <= model.layerCount; ++k) {
        scale(model.fileLayer(k).elasticModulusTsf, factor);
    }
}

constexpr float kCoefficientGivenThreshold = 1e-5f;

// Default K/β of a sand, gravelly sand or gravel layer, and the placeholder
// of rock layers, at one boundary.
float defaultCoefficientAt(const Layer& layer, float depthFt, float blowCount)
{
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

void applyDefaultCoefficients(ProblemModel& model)
{
    for (int k = 1; k <= model.layerCount; ++k) {
        Layer& layer = model.fileLayer(k);
        if (layer.coefficient.top >= kCoefficientGivenThreshold
            || layer.coefficient.bottom >= kCoefficientGivenThreshold)
            continue;
        layer.coefficientDefaulted = 1;
        if (layer.soilType == kClay || layer.soilType == kShale) {
            layer.coefficient.top = clayAlphaFromCu(layer.cuPsf.top);
            layer.coefficient.bottom = clayAlphaFromCu(layer.cuPsf.bottom);
        } else {
            layer.coefficient.top = defaultCoefficientAt(layer, layer.topDepthFt, layer.sptN.top);
            layer.coefficient.bottom =
                defaultCoefficientAt(layer, layer.bottomDepthFt, layer.sptN.bottom);
        }
    }
}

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
    title.resize(kTitleWidth, ' ');
    out.report.blanks(5).line(title);
    out.console.blanks(5).line(title);

    readProjectValues(model, in);
    writeLoadingEcho(model, out);

    if (model.layerCount < 1)
        throw DataReadError(in.lineNumber(), 1, "A NUMBER OF LAYERS FROM 1 TO 29",
                            std::to_string(model.layerCount), false);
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

    if (model.computationMode == 2 && model.layerCount > 0
        && model.proposedDepthFt > model.fileLayer(model.layerCount).bottomDepthFt)
        writeTwoDiameterWarning(out);

    if (model.ratio == 1.0f)
        model.ratio = 0.0f;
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

    applyDefaultCoefficients(model);
    applyDefaultNc(model);

    if (!model.isLrfd())
        out.toConsoleThenReport([&](FixedFormatWriter& w) { writeFactorOfSafetyBlock(model, w); });
    writeSoilEcho(model, out);

    if (model.isSI())
        convertSiRockValues(model);
    convertModuliToTsf(model);
    return kRunCompleted;
}

} // namespace

int loadInput(ProblemModel& model, std::istream& data, OutputStreams& out)
{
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
    toConsoleNotesAndReport(out, [&](FixedFormatWriter& w) {
        w.blankLines(2).line(kErrorBanner);
        w.line("     THE DATA FILE CANNOT BE OPENED:");
        w.text("     ").line(path);
        w.line("     THE ANALYSIS WAS NOT RUN.").blankLines(2);
    });
}

} // namespace dravik::engine
