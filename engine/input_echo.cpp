/*
 * Writes the run's input echo: the loading head, the factor-of-safety block and the soil
 * information of each layer, each going to the console and the report. writeSoilEcho runs the
 * layer loop and passes each layer to writeLayerEcho through toConsoleThenReport. writeLayerEcho
 * prints the top and then the bottom boundary. For each boundary, echoValues fills one EchoValues
 * record and writeBoundaryEcho prints it, with the layer's type choosing which labelled lines
 * appear. A label that carries a unit is an EchoLabel pair, and the model's SI flag picks its
 * text. writeSoilEcho zeroes the friction angles of clay and shale layers in the model itself, so
 * the model keeps that zero after the echo.
 */
#include "engine/input_echo.h"

#include "engine/data_input.h"
#include "engine/units.h"

#include <string>

namespace dravik::engine {

namespace {

// A label of the soil echo in English and SI units.
struct EchoLabel {
    // Text used when the model is not SI.
    const char* en;
    // Text used when model.isSI() is true, as picked by the label lambda in writeBoundaryEcho.
    const char* si;
};

// Labels without a unit read the same in both systems, so they are plain strings; each ends in '='
// and the value follows straight after it.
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

// This is a range test on the numeric type codes: it is true for every code from kSand to kShale
// inclusive.
bool isSoilFile(int soilType) { return soilType >= kSand && soilType <= kShale; }

// Both strong-rock codes share one name. An unknown code gives an empty string, so the header line
// holds only the layer number.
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
    // These hold the one boundary, top or bottom, chosen in echoValues. Every field is filled for
    // every type, and writeBoundaryEcho prints only those the layer's type uses.
    float coefficient, nc, cu, phi, blowCount, unitWeight, maxSideFriction, depth;
    float modulus, poisson, socketDiameter, spacing, thickness, rockQu, concreteQu, rqd;
    float slump, interfaceAngle;
};

// Takes the top or bottom value of each BoundaryPair and divides the soil values that carry a unit
// by their SI factor, so an SI run echoes in SI again. With English input every factor is 1.0; for
// example, a cu of 2000 psf echoes as 2000.
EchoValues echoValues(const ProblemModel& model, const Layer& layer, bool top)
{
    const bool si = model.isSI();
    const float stress = si ? kPsfPerKpa : 1.0f;
    const float weight = si ? kPcfPerKnPerCuM : 1.0f;
    const float length = si ? kFtPerM : 1.0f;
    // The lambda captures top by value, so every pair is read from the same side.
    auto at = [top](const BoundaryPair& p) { return top ? p.top : p.bottom; };
    EchoValues v{};
    v.coefficient = at(layer.coefficient);
    v.nc = at(layer.nc);
    v.cu = at(layer.cuPsf) / stress;
    v.phi = at(layer.frictionAngleDeg);
    v.blowCount = at(layer.sptN);
    v.unitWeight = at(layer.unitWeightPcf) / weight;
    v.maxSideFriction = at(layer.maxSideFrictionPsf) / stress;
    // Depths are plain fields rather than a BoundaryPair: each layer stores its top depth and
    // bottom depth separately.
    v.depth = (top ? layer.topDepthFt : layer.bottomDepthFt) / length;
    // Moduli, rock, socket, concrete and slump values take no factor, because they reach this
    // point still in the unit they were read in.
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

// Prints a boundary in two stages. First come the coefficient lines, chosen by type: sand shows K
// or BETA, clay and shale show ALPHA and Nc, and gravel shows BETA. Then comes the property block
// of that type. A code that matches no branch prints nothing.
void writeBoundaryEcho(FixedFormatWriter& w, const Layer& layer, const EchoValues& v, bool si)
{
    // Picks the SI or English text of a label that carries a unit.
    auto label = [si](const EchoLabel& l) { return si ? l.si : l.en; };
    const int type = layer.soilType;

    // When a sand layer's switch is kSandKGiven, the coefficient field holds K; otherwise the same
    // field is echoed as BETA.
    if (type == kSand)
        valueLine(w, layer.kBetaSwitch == kSandKGiven ? kLabelK : kLabelBeta, v.coefficient);
    else if (type == kClay || type == kShale) {
        valueLine(w, kLabelAlpha, v.coefficient);
        valueLine(w, kLabelNc, v.nc);
    } else if (isGravel(type))
        valueLine(w, kLabelBeta, v.coefficient);

    // Every code from kSand to kShale gets the full soil block. Gravel drops cu and phi.
    // Decomposed rock adds the gravel modulus and the Poisson ratio in front.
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

// Writes one layer: a header with its number and type name, the top and bottom boundaries, the
// LRFD factors when the model is LRFD, and then two blank lines. Both header prefixes come to 15
// characters before the type name: 13 + 2 for types up to kShale and 12 + 3 for the others.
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
    // The LRFD factors are held once per layer, not per boundary, so they are printed once, after
    // the bottom block.
    if (model.isLrfd()) {
        valueLine(w, kLabelLrfdSide, layer.lrfdSideFactor);
        valueLine(w, kLabelLrfdTip, layer.lrfdTipFactor);
    }
    w.blankLines(2);
}

} // namespace

// Builds three pieces as lambdas. The console gets the head and the profile; the report gets the
// head, the uplift line and the profile. The unit suffix follows the SI flag, while each value is
// printed from the model field as it stands.
void writeLoadingEcho(const ProblemModel& model, OutputStreams& out)
{
    const bool si = model.isSI();
    auto head = [&](FixedFormatWriter& w) {
        // When a design load was given it is echoed and the proposed depth is not; otherwise the
        // proposed depth is echoed instead.
        if (model.designLoadGiven()) {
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
        if (model.isUplift()) {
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

// Writes to the one writer the caller passes in. Each line is underlined with dashes, 55 under the
// side-friction line and 54 under the base line.
void writeFactorOfSafetyBlock(const ProblemModel& model, FixedFormatWriter& w)
{
    w.endl();
    w.text("     FACTOR OF SAFETY APPLIED TO THE ULTIMATE SIDE ").text("FRICTION CAPACITY =")
        .f(model.fsSide, 5, 2).endl();
    w.blanks(5).line(std::string(55, '-'));
    w.text("     FACTOR OF SAFETY APPLIED TO THE ULTIMATE BASE CAPACITY =").f(model.fsBase, 5, 2).endl();
    w.blanks(5).line(std::string(54, '-'));
}

// Writes the section title once to each stream, then layers 1 to layerCount in turn, each to the
// console and then the report. A layer count of zero writes only the title.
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
        // k and model are captured by reference; the lambda runs inside this call, so both are
        // still alive when it uses them.
        out.toConsoleThenReport([&](FixedFormatWriter& w) { writeLayerEcho(w, model, k); });
    }
}

} // namespace dravik::engine
