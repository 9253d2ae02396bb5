/*
 * Checks the values read against the working limits of the analysis and reports the first value
 * found outside them. RangeChecks goes through the shaft values first and then through the top and
 * bottom of every layer. fail keeps only the first failure, so later checks still run but cannot
 * replace it. checkWorkingRanges turns that failure into an ERROR block written to the console,
 * the notes and the report. Lengths arrive in feet and are turned back to metres for display on SI
 * runs; rock socket and slump values arrive as read and are converted only for the comparison.
 */
#include "engine/input_ranges.h"

#include "engine/capacity.h"
#include "engine/data_input.h"
#include "engine/fixed_format.h"
#include "engine/run.h"
#include "engine/units.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace dravik::engine {

namespace {

// ---- the limits of the analysis ------------------------------------------------

constexpr float kLargestStemDiameterFt = 100.0f;     // 30 m, the shell's largest, is 98.4 ft
// A socket is scaled by D / DSTART: a hair-thin first diameter would scale it
// beyond any number. (The shell takes 6 in, 0.15 m, at least.)
constexpr float kSmallestStemDiameterFt = 0.1f;
constexpr float kLargestSocketDiameterFt = 100.0f;
constexpr float kLargestBellRatio = 10.0f;
constexpr float kRightAngleDeg = 90.0f;              // tan φ has no value at 90°
constexpr float kSmallestOutputIncrement = 0.01f;    // rows of 500 ft at most 50000
constexpr float kLargestShaftModulus = 3e8f;         // psi or kPa, as read
constexpr float kLargestRqdPercent = 100.0f;
constexpr float kIncompressiblePoissonRatio = 0.5f;  // 1 − 2ν vanishes
// The interface condition is read as a real number and is accepted from 1 up to this count.
constexpr int kInterfaceConditions = 4;
constexpr float kSlumpConeHeightIn = 12.0f;          // the slump cone is 12 in (0.3 m) tall

// ---- items and their text -------------------------------------------------------

// What is wrong: the item as the reader names it, its value as read (lengths
// in ft or m), the unit and the range.
struct OutOfRange {
    std::string item;
    float value;
    std::string unit;
    std::string range;
};

// Drops leading blanks only; a text made of nothing but blanks becomes empty.
std::string trimmed(std::string text)
{
    const auto first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

// Three decimals in fixed notation; the exponent form for very small or large values.
std::string valueText(float value)
{
    // Zero always takes the fixed form. For example, 0.0005 is below 1e-3 and takes the exponent
    // form, while 250 prints as 250.000.
    const float size = std::fabs(value);
    if (size != 0.0f && (size < 1e-3f || size >= 1e5f))
        return trimmed(exponentField(value, 0, 3));
    return trimmed(fixedField(value, 0, 3));
}

// A limit as short as it reads: 500, 152.4, 0.01.
std::string limitText(float value)
{
    // Formats with two decimals, then strips trailing zeros and a bare decimal point: 152.40
    // becomes 152.4, 500.00 becomes 500, and 0.01 stays as it is.
    std::string text = trimmed(fixedField(value, 0, 2));
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    return text;
}

// Holds the model and the first failure found. found_ is never reset, so calling first() again on
// the same object returns the same result.
class RangeChecks {
public:
    // The SI flag is read once, at construction.
    explicit RangeChecks(const ProblemModel& model) : m_(model), si_(model.isSI()) {}

    std::optional<OutOfRange> first()
    {
        // Shaft values are checked before layers, so a shaft failure wins over any layer failure.
        checkShaft();
        checkLayers();
        return found_;
    }

private:
    // ---- lengths: converted to ft by the loading step, shown in the input unit
    std::string lengthUnit() const { return si_ ? "M" : "FT"; }
    // Converts feet back to the input unit for display; on SI runs it divides by kFtPerM.
    float shown(float ft) const { return si_ ? ft / kFtPerM : ft; }
    std::string lengthLimit(float ft) const { return limitText(shown(ft)) + " " + lengthUnit(); }

    // Stores only the first failure; any later call leaves found_ unchanged.
    void fail(std::string item, float value, std::string unit, std::string range)
    {
        if (!found_)
            found_ = OutOfRange{std::move(item), value, std::move(unit), std::move(range)};
    }

    void lengthWithin(const std::string& item, float ft, float lowFt, float highFt)
    {
        // The test is written as a negation so that a NaN, which fails every comparison, also
        // counts as out of range.
        if (!(ft >= lowFt && ft <= highFt))
            fail(item, shown(ft), lengthUnit(), limitText(shown(lowFt)) + " TO " + lengthLimit(highFt));
    }

    void angleBelowRight(const std::string& item, float deg)
    {
        // Zero is allowed and 90 is not; a NaN fails as well.
        if (!(deg >= 0.0f && deg < kRightAngleDeg))
            fail(item, deg, "DEG", "0 TO BELOW 90 DEG");
    }

    void notNegative(const std::string& item, float value, const std::string& unit = "")
    {
        if (!(value >= 0.0f))
            fail(item, value, unit, "0 OR MORE");
    }

    void checkShaft()
    {
        const ProblemModel& m = m_;
        // Zero is accepted as its own setting; among positive values, only one below 0.01 fails.
        if (m.outputIncrement > 0.0f && m.outputIncrement < kSmallestOutputIncrement)
            fail("THE OUTPUT INCREMENT", m.outputIncrement, "", "0.01 OR MORE, OR 0 FOR EVERY ROW");
        // This check runs only when loadingType is 2.
        if (m.loadingType == 2 && !(m.upliftReductionFactor >= 0.0f && m.upliftReductionFactor <= 1.0f))
            fail("THE REDUCTION FACTOR FOR UPLIFT LOADING", m.upliftReductionFactor, "", "0 TO 1");
        // (Zero and below are the capacity analysis's own message.)
        if (!(m.dStartFt <= kLargestStemDiameterFt) || (m.dStartFt > 0.0f && m.dStartFt < kSmallestStemDiameterFt))
            fail("THE MINIMUM SHAFT DIAMETER", shown(m.dStartFt), lengthUnit(),
                 limitText(shown(kSmallestStemDiameterFt)) + " TO " + lengthLimit(kLargestStemDiameterFt));
        if (!(m.diaLimFt <= kLargestStemDiameterFt))
            fail("THE MAXIMUM SHAFT DIAMETER", shown(m.diaLimFt), lengthUnit(),
                 "UP TO " + lengthLimit(kLargestStemDiameterFt));
        // A base narrower than its stem would put the bell above the stem's end.
        if (!(m.ratio == 0.0f || (m.ratio >= 1.0f && m.ratio <= kLargestBellRatio)))
            fail("THE RATIO OF BASE TO SHAFT DIAMETER", m.ratio, "", "0, OR 1 TO 10");
        angleBelowRight("THE BELL ANGLE", m.bellAngleDeg);
        lengthWithin("THE LENGTH OF THE UPPER EXCLUSION ZONE", m.topLenFt, 0.0f, kMaxProfileDepthFt);
        lengthWithin("THE LENGTH OF THE BOTTOM EXCLUSION ZONE", m.bsFt, 0.0f, kMaxProfileDepthFt);
        // The bell height is computed only when every shaft value above has passed; any earlier
        // failure would win over this one anyway.
        if (!found_) {
            const float bellFt = largestBellHeightFt(m);
            if (!(bellFt <= kMaxProfileDepthFt))
                fail("THE BELL ANGLE", m.bellAngleDeg, "DEG",
                     "A BELL OF " + valueText(shown(bellFt)) + " " + lengthUnit() + " IS TALLER THAN THE " +
                         lengthLimit(kMaxProfileDepthFt) + " ANALYSED");
        }
        // The shaft modulus is checked as read, in psi or kPa, without conversion.
        if (!(m.ecAsRead >= 0.0f && m.ecAsRead <= kLargestShaftModulus))
            fail("THE MODULUS OF ELASTICITY OF THE SHAFT", m.ecAsRead, "", "0 TO 0.300E+09");
    }

    void checkLayers()
    {
        // Holds the bottom depth of the previous layer; for layer 1 it is 0, the ground surface.
        float above = 0.0f;
        for (int k = 1; k <= m_.layerCount; ++k) {
            const Layer& layer = m_.fileLayer(k);
            const std::string name = " OF LAYER " + std::to_string(k);
            // Layers follow each other downwards; the loading step has
            // checked the deepest against the 500 ft analysed.
            if (!(layer.bottomDepthFt > above))
                fail("THE BOTTOM DEPTH" + name, shown(layer.bottomDepthFt), lengthUnit(),
                     k == 1 ? "BELOW THE GROUND SURFACE"
                            : "BELOW LAYER " + std::to_string(k - 1) + " (" + valueText(shown(above)) + " " +
                                  lengthUnit() + ")");
            // This is updated even after a failure, so the next layer is compared with this one's
            // bottom. For example, bottoms of 10, 25 and 25 ft fail at layer 3.
            above = layer.bottomDepthFt;
            // Each boundary's label names its side and layer, for example " AT THE TOP OF LAYER
            // 3".
            for (bool top : {true, false})
                checkBoundary(layer, top, std::string(top ? " AT THE TOP" : " AT THE BOTTOM") + name);
        }
    }

    // Every value is checked whatever the layer type, so a field the type does not use must still
    // lie in range. Only the weak-rock block depends on the type.
    void checkBoundary(const Layer& layer, bool top, const std::string& where)
    {
        const auto at = [top](const BoundaryPair& p) { return top ? p.top : p.bottom; };
        notNegative("THE TOTAL UNIT WEIGHT" + where, at(layer.unitWeightPcf));
        angleBelowRight("THE FRICTION ANGLE" + where, at(layer.frictionAngleDeg));
        notNegative("THE COHESION" + where, at(layer.cuPsf));
        notNegative("THE BLOW COUNT" + where, at(layer.sptN));
        notNegative("THE COMPRESSIVE STRENGTH OF THE ROCK" + where, at(layer.rockQuPsf));
        notNegative("THE COMPRESSIVE STRENGTH OF THE CONCRETE" + where, at(layer.concreteQuPsf));
        notNegative("THE SPACING OF DISCONTINUITIES" + where, at(layer.discontinuitySpacingFt));
        notNegative("THE THICKNESS OF DISCONTINUITIES" + where, at(layer.discontinuityThicknessFt));
        notNegative("THE ELASTIC MODULUS" + where, at(layer.elasticModulusTsf));
        notNegative("THE CONCRETE SLUMP" + where, at(layer.concreteSlump));
        // Rock values of SI input are still in m at this point.
        const float socket = at(layer.socketDiameterFt);
        // The socket diameter is converted to feet for the 100 ft limit, but it is reported in the
        // unit as read.
        const float socketFt = si_ ? socket * kFtPerM : socket;
        if (!(socketFt >= 0.0f && socketFt <= kLargestSocketDiameterFt))
            fail("THE SOCKET DIAMETER" + where, socket, lengthUnit(),
                 "0 TO " + lengthLimit(kLargestSocketDiameterFt));
        const float rqd = at(layer.rqdPercent);
        if (!(rqd >= 0.0f && rqd <= kLargestRqdPercent))
            fail("THE RQD" + where, rqd, "%", "0 TO 100 %");
        const float nu = at(layer.poissonRatio);
        if (!(nu >= 0.0f && nu < kIncompressiblePoissonRatio))
            fail("THE POISSON'S RATIO" + where, nu, "", "0 TO BELOW 0.5");
        if (layer.soilType == kWeakRock) {
            const float condition = at(layer.interfaceCondition);
            if (!(condition >= 1.0f && condition <= static_cast<float>(kInterfaceConditions)))
                fail("THE INTERFACE CONDITION" + where, condition, "", "1 TO 4");
            angleBelowRight("THE INTERFACE FRICTION ANGLE" + where, at(layer.interfaceFrictionAngleDeg));
            // An SI slump in metres goes through feet to inches: at about 3.28 ft per m, 0.3 m
            // comes to roughly 11.8 in, inside the 12 in cone.
            const float slumpIn = si_ ? at(layer.concreteSlump) * kFtPerM * kInPerFt : at(layer.concreteSlump);
            if (!(slumpIn <= kSlumpConeHeightIn))
                fail("THE CONCRETE SLUMP" + where, at(layer.concreteSlump), si_ ? "M" : "IN",
                     si_ ? "0 TO 0.3 M" : "0 TO 12 IN");
        }
    }

    // The model is held by reference and must outlive this object.
    const ProblemModel& m_;
    bool si_;
    std::optional<OutOfRange> found_;
};

} // namespace

// Measures the bell through shaftGeometry at the larger of dStartFt and diaLimFt.
float largestBellHeightFt(const ProblemModel& model)
{
    return shaftGeometry(model, std::max(model.dStartFt, model.diaLimFt)).bellHeightFt;
}

int checkWorkingRanges(const ProblemModel& model, OutputStreams& out)
{
    // A new RangeChecks is made for each call. When every value passes, nothing is written.
    const std::optional<OutOfRange> wrong = RangeChecks(model).first();
    if (!wrong)
        return kRunCompleted;
    // The unit is appended only when there is one; for example, 0.5 with no unit prints as 0.500.
    const std::string value = valueText(wrong->value) + (wrong->unit.empty() ? "" : " " + wrong->unit);
    // The same block goes to the console, the notes and the report, in that order.
    for (FixedFormatWriter* w : {&out.console, &out.notes, &out.report}) {
        w->blankLines(2).line("     *********************ERROR**********************");
        w->text("     ").text(wrong->item).text(" (").text(value).text(") IS OUTSIDE THE RANGE THE ANALYSIS CAN USE: ")
            .text(wrong->range).line(".");
        w->line("     THE ANALYSIS WAS NOT RUN.").blankLines(2);
    }
    return kRunDataFileUnreadable;
}

} // namespace dravik::engine
