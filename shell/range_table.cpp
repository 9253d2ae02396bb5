/*
 * Builds one table of input fields and checks project values against it, either one typed entry at
 * a time or the whole project at once. Each field is a project value, a column of the layer table,
 * or a column of the top and bottom rows of a layer's sub-table for certain soil types. Each field
 * carries error and warning rules whose bounds hold one number for English units and one for SI
 * units. buildFields assembles the fields in TInputId order, and InputFields builds them once and
 * caches them. CheckEntry gives a verdict for a single value. CheckProject walks the values that
 * InputValues lists, project values first and then each layer in turn, running checkValue on each
 * value and the CrossRules checks after each group.
 */
#include "shell/range_table.h"

#include "shell/program_data.h"
#include "shell/soil_tables.h"
#include "units/number_format.h"
#include "units/unit_strings.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace dravik {
namespace {

// ---- limits shared by several fields -----------------------------------------

// Per-foot results are kept for 500 ft of shaft (152.4 m).
constexpr TLimitValue kDeepestProfile{500.0L, 152.4L};
// The error limit for the Number of Layers field; any count above it is refused.
constexpr std::int32_t kMaxAnalysedLayers = 29;
// Only the warning limit of the Number of Layers field, so a count from 21 to 29 is kept with a
// warning.
constexpr std::int32_t kLayerTableRows = 20;
// The diameter limit of the shaft-properties dialog, in the unit shown (30 ft or 30 m).
constexpr TLimitValue kLargestDiameter{30.0L, 30.0L};
// Smallest diameter the Minimum Shaft Diameter rule accepts: 0.5 in English units, 0.15 in SI.
constexpr TLimitValue kSmallestDiameter{0.5L, 0.15L};
// Lower bound of the practical-diameter warning band; kPracticalLargestDiameter is its upper bound
// and also the warning limit of the maximum diameter.
constexpr TLimitValue kPracticalSmallestDiameter{2.0L, 0.6L};
constexpr TLimitValue kPracticalLargestDiameter{12.0L, 3.6L};
// The same number serves both unit systems, so the limit is 100 ft in English units and 100 m in
// SI.
constexpr TLimitValue kLongestLowerExclusion{100.0L, 100.0L};
// A plain number rather than a TLimitValue, so the same 300000000 applies in both unit systems.
constexpr long double kLargestShaftModulus = 300000000.0L;  // lbs/in^2 or kN/m^2, as the dialog limits it
// Concrete: Ec of about 57000 sqrt(f'c) psi for f'c of 300 to 30000 psi.
constexpr TLimitValue kUsualShaftModulusLow{1.0e6L, 7.0e6L};
// Upper end of the usual shaft-modulus band; values outside the band only warn.
constexpr TLimitValue kUsualShaftModulusHigh{1.0e7L, 7.0e7L};
// The engine takes a total unit weight below 50 pcf as not given.
constexpr TLimitValue kLightestSoil{50.0L, 7.85L};
// Upper end of the error band for every total unit weight field; kLightestSoil is its lower end.
constexpr TLimitValue kHeaviestSoil{200.0L, 31.4L};
// The usual-weight band, applied to the same fields as a warning.
constexpr TLimitValue kUsualSoilLow{80.0L, 12.5L};
constexpr TLimitValue kUsualSoilHigh{150.0L, 23.5L};
// Upper bound of the shared blow-count error rule, widened to long double where it is used.
constexpr std::int32_t kHighestBlowCount = 100;  // the blow-count columns of the layer tables
// Rock strengths (lbs/ft^2 or kN/m^2): the strongest rocks reach about
// 50000 psi (7.2e6 psf, 345 MPa); twice that is beyond any rock or concrete.
constexpr TLimitValue kStrongestMaterial{1.44e7L, 690000.0L};
// Only the warning limit for strong rock strength; the error limit is kStrongestMaterial, twice as
// high.
constexpr TLimitValue kStrongestRock{7.2e6L, 345000.0L};
// Warning band for the concrete strength of strong-rock layers.
constexpr TLimitValue kUsualConcreteLow{360000.0L, 17000.0L};    // 2500 psi
constexpr TLimitValue kUsualConcreteHigh{1440000.0L, 69000.0L};  // 10000 psi
// Weak rock, O'Neill et al. 1996: 0.5 to 5 MPa (72 to 725 psi).
constexpr TLimitValue kWeakRockLow{10400.0L, 500.0L};
// Upper end of the weak-rock strength warning band.
constexpr TLimitValue kWeakRockHigh{104400.0L, 5000.0L};
// Intact rock moduli (lbs/in^2 or kN/m^2).
constexpr TLimitValue kUsualRockModulusLow{1.0e5L, 690000.0L};
// Upper end of the usual intact-rock modulus band, which only warns.
constexpr TLimitValue kUsualRockModulusHigh{1.0e7L, 6.9e7L};
// Concrete slump of drilled shafts (in or m).
constexpr TLimitValue kUsualSlumpLow{4.0L, 0.1L};
// Upper end of the slump warning band; the slump error limit is the 12 in (0.3 m) cone set in the
// field itself.
constexpr TLimitValue kUsualSlumpHigh{10.0L, 0.25L};
// Atmospheric pressure pa = 2116.8 psf; the engine converts kPa to psf by 20.885.
constexpr long double kAtmosphericPressurePsf = 2116.8L;
// Multiplies an SI cohesion in kPa to get psf before it is compared with pa. For example, 300 kPa
// becomes 6265.5 psf.
constexpr long double kPsfPerKpa = 20.885L;
// The default-alpha warning fires when cu / pa is above this ratio, that is above 2.5 x 2116.8 =
// 5292 psf.
constexpr long double kAlphaRuleLimitCuOverPa = 2.5L;

// ---- building the table ------------------------------------------------------

TBound atLeast(TLimitValue v) { return {v, true}; }
// above and below give exclusive bounds. Whether a bound is a lower or an upper one depends only
// on which slot of the rule it fills, so atLeast and atMost build the same value under two names.
TBound above(TLimitValue v) { return {v, false}; }
TBound atMost(TLimitValue v) { return {v, true}; }
TBound below(TLimitValue v) { return {v, false}; }

// Builds a rule that refuses values. Either bound may be left empty ({}) for a range open on one
// side.
TRangeRule error(std::optional<TBound> lower, std::optional<TBound> upper, std::string reason)
{
    return {TSeverity::Error, lower, upper, std::move(reason)};
}

// Builds a rule that only warns. Warnings are checked only after every error rule of the field has
// passed.
TRangeRule warning(std::optional<TBound> lower, std::optional<TBound> upper, std::string reason)
{
    return {TSeverity::Warning, lower, upper, std::move(reason)};
}

// Fills one TInputField through chained calls, each returning *this. Rules are kept in the order
// added, and brokenLimit reports the first broken rule of a severity, so that order decides which
// limit a message names.
struct FieldBuilder {
    TInputField f;
    FieldBuilder(TInputId id, TInputScope scope, std::string name, std::string unitString, std::string meaning)
    {
        f.Id = id;
        f.Scope = scope;
        f.Name = std::move(name);
        f.UnitString = std::move(unitString);
        f.Meaning = std::move(meaning);
    }
    // Sets the column read and the soil types that own it. The list is empty for columns of the
    // layer table itself.
    FieldBuilder& column(std::vector<std::int32_t> soilTypes, std::int32_t c)
    {
        f.SoilTypes = std::move(soilTypes);
        f.Column = c;
        return *this;
    }
    // Values of an integer field are read from cells as integers (cellValue, CheckLayerRow) rather
    // than as floats.
    FieldBuilder& integer()
    {
        f.Integer = true;
        return *this;
    }
    // checkValue and CheckEntry accept an exact 0 before looking at any rule. A rule such as
    // above(0) therefore constrains only non-zero values: MaxDiameter 0 passes, while 0.0001
    // passes too and -1 is refused.
    FieldBuilder& zeroNotGiven()
    {
        f.ZeroMeansNotGiven = true;
        return *this;
    }
    // Rules are appended in order; a field may have any number of each severity.
    FieldBuilder& rule(TRangeRule r)
    {
        f.Rules.push_back(std::move(r));
        return *this;
    }
};

// A field of the project values; its value is read by projectValue, not from a table.
FieldBuilder project(TInputId id, std::string name, std::string unit, std::string meaning)
{
    return FieldBuilder(id, TInputScope::Project, std::move(name), std::move(unit), std::move(meaning));
}

// A column of the layer table. With no soil types, hasSoilType never matches it; SoilTableField
// finds it by column alone.
FieldBuilder layer(TInputId id, std::int32_t c, std::string name, std::string unit, std::string meaning)
{
    return FieldBuilder(id, TInputScope::Layer, std::move(name), std::move(unit), std::move(meaning)).column({}, c);
}

// A column of a layer's sub-table, checked on both its top and bottom rows for layers whose soil
// type is in soilTypes.
FieldBuilder boundary(TInputId id, std::vector<std::int32_t> soilTypes, std::int32_t c, std::string name,
                      std::string unit, std::string meaning)
{
    // The column helper fills both SoilTypes and Column; the move leaves the caller's list
    // unusable afterwards.
    return FieldBuilder(id, TInputScope::LayerBoundary, std::move(name), std::move(unit), std::move(meaning))
        .column(std::move(soilTypes), c);
}

// ---- rules used by several fields

TRangeRule unitWeightError()
{
    // Shared by the sand, clay and shale, decomposed rock, gravelly sand and gravel unit weights.
    return error(atLeast(kLightestSoil), atMost(kHeaviestSoil),
                 "the analysis takes a unit weight below 50 pcf (7.85 kN/m^3) as not given; no soil is heavier "
                 "than 200 pcf (31.4 kN/m^3)");
}

TRangeRule unitWeightWarning()
{
    return warning(atLeast(kUsualSoilLow), atMost(kUsualSoilHigh),
                   "total unit weights of soils lie between about 80 and 150 pcf (12.5 and 23.5 kN/m^3)");
}

// Shared by the sand, clay and decomposed-rock blow counts. The gravel fields use their own rule
// with no upper bound.
TRangeRule blowCountError()
{
    return error(atLeast(0.0L), atMost(static_cast<long double>(kHighestBlowCount)),
                 "blow counts are counted from 0; refusal is recorded as 100 blows per foot");
}

// Shared by the socket diameters of the three rock types; each of those fields also accepts 0 as
// not given.
TRangeRule socketDiameterError()
{
    return error(atLeast(0.0L), atMost(kLargestDiameter),
                 "a socket is drilled with the shaft: no wider than the largest shaft diameter (30 ft or 30 m)");
}

// Inclusive at both ends: 0 and 100 pass, 100.5 is refused.
TRangeRule rqdError() { return error(atLeast(0.0L), atMost(100.0L), "RQD is a percentage of the core run"); }

// The upper bound is exclusive, so 89.9 passes and 90 is refused. `what` only changes the wording
// of the reason.
TRangeRule frictionAngleError(std::string what)
{
    return error(atLeast(0.0L), below(90.0L), "the tangent of " + what + " has no meaning at 90 degrees or more");
}

// Excludes 0 but allows 1, so 1.0 passes and 0 is refused. These fields have no zeroNotGiven.
TRangeRule resistanceFactorError()
{
    return error(above(0.0L), atMost(1.0L), "a resistance factor takes a fraction of the nominal resistance");
}

// Excludes 0 because these fields do not treat 0 as not given.
TRangeRule rockStrengthError()
{
    return error(above(0.0L), atMost(kStrongestMaterial),
                 "a rock layer needs its strength; no rock or concrete is stronger than 100000 psi (690 MPa)");
}

// Each field must be pushed in the order of the TInputId values. The loop at the end throws when
// the order is broken, so a new field goes at the position of its identifier.
std::vector<TInputField> buildFields()
{
    using I = TInputId;
    // Soil-type groups naming which layers own each sub-table field.
    const std::vector<std::int32_t> sand{kSoilSand};
    // Clay and shale layers share the clay columns and rules.
    const std::vector<std::int32_t> clay{kSoilClay, kSoilShale};
    // Both strong-rock types, side or base and side and base, share the strong-rock columns.
    const std::vector<std::int32_t> strongRock{kSoilStrongRockEither, kSoilStrongRockBoth};
    const std::vector<std::int32_t> decomposed{kSoilDecomposedRock};
    const std::vector<std::int32_t> weakRock{kSoilWeakRock};
    const std::vector<std::int32_t> gravellySand{kSoilGravellySand};
    const std::vector<std::int32_t> gravel{kSoilGravel};

    // Builders are kept until every field is added, then moved out in one pass.
    std::vector<FieldBuilder> b;
    // ---- project values
    b.push_back(project(I::UnitSystem, "Unit System", "", "1 English units (ft, tons, lbs), 2 SI units (m, kN)")
                    .integer()
                    .rule(error(atLeast(1.0L), atMost(2.0L), "1 English or 2 SI")));
    // Integer field with an inclusive range, so only 1 and 2 pass.
    b.push_back(project(I::LoadingType, "Type of Loading", "", "1 compression, 2 uplift")
                    .integer()
                    .rule(error(atLeast(1.0L), atMost(2.0L), "1 compression or 2 uplift")));
    // Listed by InputValues only under uplift loading (projectValueApplies).
    b.push_back(project(I::UpliftFactor, "Reduction Factor for Uplift Loading", "",
                        "multiplies the unit side resistance of every layer under uplift")
                    .rule(error(above(0.0L), atMost(1.0L),
                                "the side resistance in uplift is a fraction of that in compression")));
    // Two rules: values below 0.01 or above 500 ft (152.4 m) are refused, and values from 0.01 up
    // to just under 1 ft (0.3 m) only warn.
    b.push_back(project(I::OutputIncrement, "Output Increment", "L2",
                        "spacing of the result rows printed for a given shaft length")
                    .rule(error(atLeast(0.01L), atMost(kDeepestProfile),
                                "rows are printed from 0.01 up to the 500 ft (152.4 m) the analysis keeps"))
                    .rule(warning(atLeast(TLimitValue{1.0L, 0.3L}), {},
                                  "the analysis computes every foot; closer rows are interpolated")));
    // A 0 or 1 switch stored as an integer field.
    b.push_back(project(I::SandEndBearing, "End Bearing in Sands", "",
                        "1 reduce the base resistance of sands near the ground and under wide bases, 0 do not")
                    .integer()
                    .rule(error(atLeast(0.0L), atMost(1.0L), "0 or 1")));
    // DesignMethod also decides which factor fields are checked: the ASD safety factors or the
    // LRFD resistance factors.
    b.push_back(project(I::DesignMethod, "Design Method", "", "1 LRFD, 2 ASD")
                    .integer()
                    .rule(error(atLeast(1.0L), atMost(2.0L), "1 LRFD or 2 ASD")));
    // Refused outside 0.5 to 30 ft (0.15 to 30 m); warned outside 2 to 12 ft (0.6 to 3.6 m). For
    // example, 1 ft is kept with a warning and 0.4 ft is refused.
    b.push_back(project(I::MinDiameter, "Minimum Shaft Diameter, B", "L2",
                        "first stem diameter analysed; the diameter grows by 6 in (0.15 m) up to the maximum")
                    .rule(error(atLeast(kSmallestDiameter), atMost(kLargestDiameter),
                                "a drilled shaft is 6 in (0.15 m) to 30 ft or 30 m wide in this program"))
                    .rule(warning(atLeast(kPracticalSmallestDiameter), atMost(kPracticalLargestDiameter),
                                  "drilled shafts are practically 2 to 12 ft (0.6 to 3.6 m) wide")));
    // 0 is skipped as not given. CrossRules separately refuses a non-zero maximum below the
    // minimum.
    b.push_back(project(I::MaxDiameter, "Maximum Shaft Diameter, B", "L2",
                        "last stem diameter analysed; 0 for the minimum diameter alone")
                    .zeroNotGiven()
                    .rule(error(above(0.0L), atMost(kLargestDiameter),
                                "a shaft has a diameter; 30 ft or 30 m is the largest the program analyses"))
                    .rule(warning({}, atMost(kPracticalLargestDiameter),
                                  "drilled shafts are practically at most 12 ft (3.6 m) wide")));
    // Although 0 is skipped, the error lower bound of 1 refuses any value between 0 and 1, such as
    // 0.5.
    b.push_back(project(I::BellRatio, "Ratio of Base Diameter to Shaft Diameter, Bb/B", "",
                        "base diameter of a belled shaft over its stem diameter; 0 for a straight shaft")
                    .zeroNotGiven()
                    .rule(error(atLeast(1.0L), atMost(10.0L),
                                "a bell is at least as wide as the stem (1 counts as straight); at most 10"))
                    .rule(warning({}, atMost(3.0L), "bells are rarely drilled wider than three stem diameters")));
    // Not zeroNotGiven: 0 passes the inclusive lower bound. CrossRules requires a positive angle
    // once BellRatio exceeds 1.
    b.push_back(project(I::BellAngle, "Angle of Bell with Respect to Vertical", "deg",
                        "angle of the bell's roof from the vertical; 0 for a straight shaft")
                    .rule(error(atLeast(0.0L), below(90.0L),
                                "a bell roof at 90 degrees or more from the vertical has no height"))
                    .rule(warning({}, atMost(60.0L),
                                  "underreaming tools cut bells at 30 to 45 degrees from the vertical")));
    // Checked against the profile depth together with the lower exclusion length in CrossRules.
    b.push_back(project(I::UpperExclusion, "Length of Upper Exclusion Zone without Skin Friction, Lue", "L2",
                        "length at the top of the shaft that carries no side resistance")
                    .rule(error(atLeast(0.0L), atMost(kDeepestProfile),
                                "a length down from the ground, within the 500 ft (152.4 m) analysed")));
    // The limit of 100 is the same number in both unit systems.
    b.push_back(project(I::LowerExclusion, "Length of Bottom Portion of Shaft without Skin Friction, Lle", "L2",
                        "length above the base (or the bell) that carries no side resistance")
                    .rule(error(atLeast(0.0L), atMost(kLongestLowerExclusion),
                                "a length up from the base; the program takes at most 100 ft or 100 m")));
    // Only the upper error bound uses a unitless constant; the warning band differs between
    // English and SI.
    b.push_back(project(I::ShaftModulus, "Modulus of Elasticity of Drilled Shaft", "F/L^2",
                        "elastic modulus of the shaft's concrete, for the load-settlement curves")
                    .rule(error(above(0.0L), atMost(kLargestShaftModulus),
                                "the settlement analysis needs a stiffness; at most 300000000"))
                    .rule(warning(atLeast(kUsualShaftModulusLow), atMost(kUsualShaftModulusHigh),
                                  "concrete moduli lie between about 1000000 and 10000000 psi (7 and 70 GPa)")));
    // Its value is the row count of the layer table, not a stored field (projectValue).
    b.push_back(project(I::LayerCount, "Number of Layers", "", "soil and rock layers of the profile, top first")
                    .integer()
                    .rule(error(atLeast(1.0L), atMost(static_cast<long double>(kMaxAnalysedLayers)),
                                "the analysis keeps at most 29 layers"))
                    .rule(warning({}, atMost(static_cast<long double>(kLayerTableRows)),
                                  "the soil table of the desktop program holds 20 layers")));
    // No upper bound; only negative depths are refused.
    b.push_back(project(I::WaterTableDepth, "Depth of Water Table", "L2",
                        "depth of the water table below the ground surface")
                    .rule(error(atLeast(0.0L), {},
                                "measured down from the ground surface; for water above the ground enter 0")));
    // Listed only when non-zero. A positive length also selects the shaft-length mode
    // (computationModeOnSave).
    b.push_back(project(I::ShaftLength, "Proposed Shaft Length", "L2",
                        "shaft length to evaluate; 0 when a design load is given instead")
                    .zeroNotGiven()
                    .rule(error(above(0.0L), atMost(kDeepestProfile),
                                "the analysis keeps results for 500 ft (152.4 m) of shaft")));
    // Listed only in design-load mode. checkValue skips a 0 load, and CrossRules reports that case
    // instead.
    b.push_back(project(I::DesignLoad, "Design Load", "F2",
                        "load the shaft must carry; the analysis finds the length; 0 when a length is given")
                    .zeroNotGiven()
                    .rule(error(above(0.0L), {}, "a design load presses on the shaft or pulls it")));
    // Listed only when DesignMethod is not LRFD. The value must be positive, and values below 1
    // warn.
    b.push_back(project(I::SafetyFactorSide, "F.S. Applied to the Ultimate Side Friction", "",
                        "ASD: the ultimate side resistance is divided by it")
                    .rule(error(above(0.0L), {}, "the ultimate side resistance is divided by it"))
                    .rule(warning(atLeast(1.0L), {},
                                  "a factor of safety below 1 allows more than the ultimate resistance")));
    // Same rules and the same condition as the side factor.
    b.push_back(project(I::SafetyFactorBase, "F.S. Applied to the Ultimate Base Capacity", "",
                        "ASD: the ultimate base resistance is divided by it")
                    .rule(error(above(0.0L), {}, "the ultimate base resistance is divided by it"))
                    .rule(warning(atLeast(1.0L), {},
                                  "a factor of safety below 1 allows more than the ultimate resistance")));

    // ---- the soil table
    b.push_back(layer(I::SoilType, layer_col::kSoilType, "Soil Type", "",
                      "1 sand, 2 clay, 3 shale, 4 strong rock (side or base), 5 decomposed rock, 6 weak rock, "
                      "7 strong rock (side and base), 8 gravelly sand, 9 gravel")
                    .integer()
                    .rule(error(atLeast(1.0L), atMost(9.0L), "the nine soil types of the analysis")));
    // Checked alone here; the downward order of the layers is checked by
    // CrossRules::CheckLayerOrder.
    b.push_back(layer(I::BottomDepth, layer_col::kBottomDepth, "Depth at Bottom of Layer", "L2",
                      "depth of the layer's bottom below the ground surface")
                    .rule(error(above(0.0L), atMost(kDeepestProfile),
                                "the analysis keeps results for 500 ft (152.4 m) of profile")));
    // 0 skipped; any other value must be positive.
    b.push_back(layer(I::MaxSideFriction, layer_col::kMaxSideFriction, "Max. Side Friction", "F/L2^2",
                      "upper limit of the unit side resistance in the layer; 0 for no limit")
                    .zeroNotGiven()
                    .rule(error(above(0.0L), {}, "a limit of the side resistance; 0 means no limit")));
    // Has only a warning rule, so a negative limit is kept with a warning and never refused; 0 is
    // skipped.
    b.push_back(layer(I::MaxEndBearing, layer_col::kMaxEndBearing, "Max. End Bearing", "F/L2^2",
                      "upper limit of the unit base resistance in the layer; 0 for no limit, a negative value "
                      "fixes the unit base resistance at its size")
                    .zeroNotGiven()
                    .rule(warning(above(0.0L), {},
                                  "a negative value replaces the computed unit base resistance by its size")));
    // Listed only under LRFD (layerValueApplies).
    b.push_back(layer(I::LrfdSideFactor, layer_col::kLrfdSide, "LRFD Resistance Factor (Side Friction)", "",
                      "LRFD: multiplies the layer's side resistance")
                    .rule(resistanceFactorError()));
    // Same condition and rule as the side factor.
    b.push_back(layer(I::LrfdEndFactor, layer_col::kLrfdEnd, "LRFD Resistance Factor (End Bearing)", "",
                      "LRFD: multiplies the base resistance of a tip in the layer")
                    .rule(resistanceFactorError()));

    // ---- sand
    b.push_back(boundary(I::SandUnitWeight, sand, sand_col::kUnitWeight, "Total Unit Weight", "F/L2^3",
                         "total unit weight; the program uses the submerged weight below the water table")
                    .rule(unitWeightError())
                    .rule(unitWeightWarning()));
    // 0 is skipped here. CrossRules refuses a row where both the friction angle and the blow count
    // are 0.
    b.push_back(boundary(I::SandFrictionAngle, sand, sand_col::kFrictionAngle, "Friction Angle", "deg",
                         "internal friction angle; 0 to take it from the blow count")
                    .zeroNotGiven()
                    .rule(frictionAngleError("a friction angle"))
                    .rule(warning(atLeast(20.0L), atMost(50.0L),
                                  "friction angles of sands lie between about 25 and 45 degrees")));
    // Read as an integer; 0 to 100 inclusive.
    b.push_back(boundary(I::SandBlowCount, sand, sand_col::kBlowCount, "Blow Counts", "",
                         "SPT blows per foot; used when no friction angle is given")
                    .integer()
                    .rule(blowCountError()));
    // Ko and Beta are alternatives; CrossRules warns when a row gives the one the file does not
    // keep.
    b.push_back(boundary(I::SandKo, sand, sand_col::kKo, "Ko", "",
                         "lateral earth-pressure coefficient for the K method; 0 when Beta is used")
                    .zeroNotGiven()
                    .rule(error(above(0.0L), {}, "an earth-pressure coefficient is positive"))
                    .rule(warning(atLeast(0.25L), atMost(3.0L),
                                  "lateral earth pressure of sands lies between active (about 0.25) and passive "
                                  "(about 3)")));
    // Warning band 0.25 to 1.2; 0 is skipped.
    b.push_back(boundary(I::SandBeta, sand, sand_col::kBeta, "Beta", "",
                         "side-resistance coefficient of the beta method; 0 with Ko 0 for the default rule")
                    .zeroNotGiven()
                    .rule(error(above(0.0L), {}, "a side-resistance coefficient is positive"))
                    .rule(warning(atLeast(0.25L), atMost(1.2L),
                                  "the beta method for sands takes 0.25 to 1.2 (O'Neill and Reese 1999)")));

    // ---- clay and shale
    b.push_back(boundary(I::ClayUnitWeight, clay, clay_col::kUnitWeight, "Total Unit Weight", "F/L2^3",
                         "total unit weight; the program uses the submerged weight below the water table")
                    .rule(unitWeightError())
                    .rule(unitWeightWarning()));
    // The upper bound reuses kStrongestMaterial. A cu of 0 with a blow count of 0 is refused in
    // CrossRules.
    b.push_back(boundary(I::ClayCohesion, clay, clay_col::kCohesion, "Cohesion", "F/L2^2",
                         "undrained shear strength cu; 0 to estimate it from the blow count")
                    .zeroNotGiven()
                    .rule(error(above(0.0L), atMost(kStrongestMaterial), "a shear strength is positive")));
    // Read as an integer with the shared blow-count rule.
    b.push_back(boundary(I::ClayBlowCount, clay, clay_col::kBlowCount, "Blow Counts", "",
                         "SPT blows per foot; used when no cohesion is given")
                    .integer()
                    .rule(blowCountError()));
    // Only warns above 1. When both rows hold 0, CrossRules checks cu against the limit of the
    // default rule.
    b.push_back(boundary(I::ClayAlpha, clay, clay_col::kAlpha, "Alpha Factor", "",
                         "adhesion factor of the alpha method; 0 with Nc 0 for the default rule")
                    .zeroNotGiven()
                    .rule(error(above(0.0L), {}, "an adhesion factor is positive"))
                    .rule(warning({}, atMost(1.0L), "the side shear of a shaft does not exceed the clay's cu")));
    // Positive when given; above 9 only warns.
    b.push_back(boundary(I::ClayNc, clay, clay_col::kNc, "Bearing Capacity Coefficient, Nc", "",
                         "bearing capacity factor of the base; 0 for the default rule")
                    .zeroNotGiven()
                    .rule(error(above(0.0L), {}, "a bearing capacity factor is positive"))
                    .rule(warning({}, atMost(9.0L), "Nc of a deep base in clay is at most 9 (O'Neill and Reese 1999)")));

    // ---- strong rock
    b.push_back(boundary(I::StrongRockStrength, strongRock, strong_rock_col::kRockStrength,
                         "Rock Compressive Strength", "F/L2^2", "unconfined compressive strength qu of the rock")
                    .rule(rockStrengthError())
                    .rule(warning({}, atMost(kStrongestRock), "the strongest rocks reach about 50000 psi (345 MPa)")));
    // Shares the strength error rule with the rock strength; the warning band is the usual
    // concrete range.
    b.push_back(boundary(I::StrongRockConcreteStrength, strongRock, strong_rock_col::kConcreteStrength,
                         "Concrete Compressive Strength", "F/L2^2",
                         "compressive strength of the shaft's concrete; the weaker of rock and concrete governs")
                    .rule(rockStrengthError())
                    .rule(warning(atLeast(kUsualConcreteLow), atMost(kUsualConcreteHigh),
                                  "shaft concrete is 2500 to 10000 psi (17 to 69 MPa)")));
    // Not zeroNotGiven, but 0 passes the inclusive lower bound anyway.
    b.push_back(boundary(I::StrongRockJointSpacing, strongRock, strong_rock_col::kJointSpacing,
                         "Discontinuity Spacing", "L2", "spacing of the joints of the rock mass")
                    .rule(error(atLeast(0.0L), atMost(kDeepestProfile), "a spacing is a length within the profile")));
    // 0 passes as closed joints; negative values are refused.
    b.push_back(boundary(I::StrongRockJointThickness, strongRock, strong_rock_col::kJointThickness,
                         "Discontinuity Thickness", "L2", "opening of the joints; 0 for closed joints")
                    .rule(error(atLeast(0.0L), atMost(kDeepestProfile), "an opening is a length within the profile")));
    // 0 is skipped as not given; otherwise 0 to 30 ft or 30 m.
    b.push_back(boundary(I::StrongRockSocketDiameter, strongRock, strong_rock_col::kSocketDiameter,
                         "Socket Diameter", "L2", "diameter of the rock socket; 0 for the shaft's own diameter")
                    .zeroNotGiven()
                    .rule(socketDiameterError()));
    // 0 passes the error rule and lies outside the warning band, so it is kept with a warning.
    b.push_back(boundary(I::StrongRockModulus, strongRock, strong_rock_col::kModulus, "Elastic Modulus", "F/L^2",
                         "modulus of the intact rock, for the load-settlement of a socket")
                    .rule(error(atLeast(0.0L), {}, "a modulus is not negative"))
                    .rule(warning(atLeast(kUsualRockModulusLow), atMost(kUsualRockModulusHigh),
                                  "intact rock moduli lie between about 100000 and 10000000 psi (0.7 and 69 GPa)")));
    // Uses the shared percentage rule.
    b.push_back(boundary(I::StrongRockRqd, strongRock, strong_rock_col::kRqd, "RQD", "%",
                         "rock quality designation of the core, percent")
                    .rule(rqdError()));

    // ---- decomposed rock (intermediate geomaterial)
    b.push_back(boundary(I::DecomposedUnitWeight, decomposed, decomposed_col::kUnitWeight, "Total Unit Weight",
                         "F/L2^3", "total unit weight; the program uses the submerged weight below the water table")
                    .rule(unitWeightError())
                    .rule(unitWeightWarning()));
    // The shared blow-count rule, as for sand and clay.
    b.push_back(boundary(I::DecomposedBlowCount, decomposed, decomposed_col::kBlowCount, "Blow Counts (SPT Test)",
                         "", "SPT blows per foot of the geomaterial")
                    .integer()
                    .rule(blowCountError()));
    // The upper bound is exclusive: 0.49 passes and 0.5 is refused.
    b.push_back(boundary(I::DecomposedPoissonRatio, decomposed, decomposed_col::kPoissonRatio, "Poisson's Ratio",
                         "", "Poisson's ratio of the geomaterial")
                    .rule(error(atLeast(0.0L), below(0.5L), "an elastic material has a ratio from 0 up to 0.5")));
    // 0 is skipped as not given; any other value must be positive.
    b.push_back(boundary(I::DecomposedYoungsModulus, decomposed, decomposed_col::kYoungsModulus, "Young's Modulus",
                         "F/L^2", "modulus of the geomaterial; 0 to estimate it from the blow count")
                    .zeroNotGiven()
                    .rule(error(above(0.0L), {}, "a modulus is positive")));
    // Same rule as the other socket diameters.
    b.push_back(boundary(I::DecomposedSocketDiameter, decomposed, decomposed_col::kSocketDiameter,
                         "Socket Diameter", "L2", "diameter of the socket; 0 for the shaft's own diameter")
                    .zeroNotGiven()
                    .rule(socketDiameterError()));

    // ---- weak rock
    b.push_back(boundary(I::WeakRockStrength, weakRock, weak_rock_col::kRockStrength, "Rock Compressive Strength",
                         "F/L2^2", "unconfined compressive strength qu of the weak rock")
                    .rule(rockStrengthError())
                    .rule(warning(atLeast(kWeakRockLow), atMost(kWeakRockHigh),
                                  "the weak-rock method covers 0.5 to 5 MPa (72 to 725 psi) (O'Neill et al. 1996)")));
    // Integer 1 to 4; any other value is refused.
    b.push_back(boundary(I::WeakRockInterface, weakRock, weak_rock_col::kInterface, "Interface Condition", "",
                         "1 rough, closed joints; 2 smooth, closed joints; 3 rough, open joints; 4 smooth, open "
                         "joints")
                    .integer()
                    .rule(error(atLeast(1.0L), atMost(4.0L), "the four interface conditions of the method")));
    // Unit string "L", unlike the "L2" of the other lengths; the limits are 12 and 0.3 in the two
    // unit systems.
    b.push_back(boundary(I::WeakRockSlump, weakRock, weak_rock_col::kSlump, "Concrete Slump", "L",
                         "slump of the fresh concrete; it sets the pressure on the socket wall")
                    .rule(error(atLeast(0.0L), atMost(TLimitValue{12.0L, 0.3L}),
                                "a slump is the settling of a 12 in (0.3 m) cone"))
                    .rule(warning(atLeast(kUsualSlumpLow), atMost(kUsualSlumpHigh),
                                  "drilled-shaft concrete is placed at 4 to 10 in (0.1 to 0.25 m) slump")));
    // Refused at 90 degrees or more; outside 20 to 45 degrees only warns.
    b.push_back(boundary(I::WeakRockInterfaceFriction, weakRock, weak_rock_col::kInterfaceFriction,
                         "Interface Friction Angle", "deg", "friction angle between concrete and rock")
                    .rule(frictionAngleError("an interface friction angle"))
                    .rule(warning(atLeast(20.0L), atMost(45.0L),
                                  "concrete-rock interfaces show 20 to 45 degrees")));
    // Same rule as the other socket diameters.
    b.push_back(boundary(I::WeakRockSocketDiameter, weakRock, weak_rock_col::kSocketDiameter, "Socket Diameter",
                         "L2", "diameter of the socket; 0 for the shaft's own diameter")
                    .zeroNotGiven()
                    .rule(socketDiameterError()));
    // 0 passes the error rule but breaks the exclusive warning bound, so a missing core modulus is
    // kept with a warning.
    b.push_back(boundary(I::WeakRockCoreModulus, weakRock, weak_rock_col::kCoreModulus,
                         "Elastic Modulus of Rock Core", "F/L^2", "modulus of the intact core, for the socket's settlement")
                    .rule(error(atLeast(0.0L), {}, "a modulus is not negative"))
                    .rule(warning(above(0.0L), {}, "the settlement of a socket needs the modulus of the core")));
    // Same rule as the strong-rock RQD.
    b.push_back(boundary(I::WeakRockRqd, weakRock, weak_rock_col::kRqd, "RQD", "%",
                         "rock quality designation of the core, percent")
                    .rule(rqdError()));

    // ---- gravelly sand and gravel
    for (const auto& [ids, types, betaHigh, betaReason] :
         {std::tuple{std::array{I::GravellySandUnitWeight, I::GravellySandBlowCount, I::GravellySandBeta},
                     gravellySand, 1.8L, "the beta method for gravelly sands takes 0.25 to 1.8 (Rollins et al. 2005)"},
          std::tuple{std::array{I::GravelUnitWeight, I::GravelBlowCount, I::GravelBeta}, gravel, 3.0L,
                     "the beta method for gravels takes 0.25 to 3.0 (Rollins et al. 2005)"}}) {
        // Both soil groups read the same gravel_col columns. The loop pushes the three
        // gravelly-sand fields and then the three gravel fields, matching the TInputId order the
        // final loop checks.
        b.push_back(boundary(ids[0], types, gravel_col::kUnitWeight, "Total Unit Weight", "F/L2^3",
                             "total unit weight; the program uses the submerged weight below the water table")
                        .rule(unitWeightError())
                        .rule(unitWeightWarning()));
        // Only a lower bound, unlike blowCountError: counts above 100 pass.
        b.push_back(boundary(ids[1], types, gravel_col::kBlowCount, "Blow Counts", "",
                             "SPT blows per foot; the default beta needs more than 25")
                        .integer()
                        .rule(error(atLeast(0.0L), {}, "blow counts are counted from 0")));
        // The upper bound of the warning band and its reason come from the tuple: 1.8 for gravelly
        // sand, 3.0 for gravel.
        b.push_back(boundary(ids[2], types, gravel_col::kBeta, "Beta", "",
                             "side-resistance coefficient; 0 for the default rule")
                        .zeroNotGiven()
                        .rule(error(above(0.0L), {}, "a side-resistance coefficient is positive"))
                        .rule(warning(atLeast(0.25L), atMost(betaHigh), betaReason)));
    }

    // Moves each field out and checks that its identifier equals its index. InputField can then
    // index the vector directly.
    std::vector<TInputField> fields;
    for (FieldBuilder& builder : b) {
        // The first field out of order throws logic_error; the table is then never returned.
        if (static_cast<std::size_t>(builder.f.Id) != fields.size())
            throw std::logic_error("range table out of the order of its identifiers");
        fields.push_back(std::move(builder.f));
    }
    return fields;
}

// ---- text ----------------------------------------------------------------------

std::string number(long double value) { return FormatGeneral8(value); }

// An empty unit gives the number alone, and "%" is appended with no space, as in "50%".
std::string withUnit(long double value, const std::string& unit)
{
    return unit.empty() || unit == "%" ? number(value) + unit : number(value) + " " + unit;
}

// Any value other than kUnitsSI selects the English limits, including values outside 1 and 2.
bool isEnglish(std::int32_t units) { return units != kUnitsSI; }

// "at least 0 ft", "below 90 deg" ...
std::string boundText(bool lower, const TBound& bound, std::int32_t units, const std::string& unit)
{
    // Words for the four cases of bound side and inclusiveness, followed by the limit in the
    // current units.
    const char* phrase = lower ? (bound.Inclusive ? "at least " : "greater than ")
                               : (bound.Inclusive ? "at most " : "below ");
    return phrase + withUnit(bound.Value.In(units), unit);
}

// Written as a negated comparison, so a NaN value counts as broken. For example, value 0 against
// above(0) gives !(0 > 0), which is broken.
bool breaksLower(const TRangeRule& rule, long double value, std::int32_t units)
{
    if (!rule.Lower)
        return false;
    const long double limit = rule.Lower->Value.In(units);
    return rule.Lower->Inclusive ? !(value >= limit) : !(value > limit);
}

// The mirror of breaksLower for the upper bound; no upper bound means never broken.
bool breaksUpper(const TRangeRule& rule, long double value, std::int32_t units)
{
    if (!rule.Upper)
        return false;
    const long double limit = rule.Upper->Value.In(units);
    return rule.Upper->Inclusive ? !(value <= limit) : !(value < limit);
}

// The broken rule and its bound already turned into words for the message.
struct BrokenLimit {
    const TRangeRule* rule = nullptr;
    std::string limit;  // "at most 30 ft"
};

// The first rule of the severity the value breaks.
std::optional<BrokenLimit> brokenLimit(const TInputField& field, long double value, std::int32_t units,
                                       TSeverity severity)
{
    // The unit's label is spelled out only for a limit that is broken: most
    // values of a file break none.
    for (const TRangeRule& rule : field.Rules) {
        // Rules of the other severity are skipped, so errors and warnings are searched in separate
        // calls.
        if (rule.Severity != severity)
            continue;
        // The lower bound is checked before the upper one; a rule whose bounds cross would always
        // report its lower bound.
        if (breaksLower(rule, value, units))
            return BrokenLimit{&rule, boundText(true, *rule.Lower, units, field.UnitLabel(units))};
        if (breaksUpper(rule, value, units))
            return BrokenLimit{&rule, boundText(false, *rule.Upper, units, field.UnitLabel(units))};
    }
    // No rule of this severity is broken, or the field has none.
    return std::nullopt;
}

// No value of a data file is larger than this in any of its units; the
// engine refuses a larger one as a damaged file.
constexpr long double kLargestUsableMagnitude = 1e15L;
// Completes "... must be" in both CheckEntry and checkValue.
const char* kNotFinite = "a number no larger than 1E15 in size";

// Refuses NaN, infinities and any value larger than 1e15 in size, before any rule is looked at.
bool usableNumber(long double value) { return std::isfinite(value) && std::fabs(value) <= kLargestUsableMagnitude; }

// ---- the project's values -------------------------------------------------------

std::int32_t computationModeOnSave(const TProgramData& p)
{
    // A positive shaft length selects length mode; zero or a negative length selects design-load
    // mode.
    return p.ShaftLength > 0.0L ? kModeShaftLength : kModeDesignLoad;
}

// Maps an identifier to the project value it stands for. Any non-project identifier throws
// logic_error, so only fields with Project scope may be passed.
long double projectValue(const TProgramData& p, TInputId id)
{
    using I = TInputId;
    switch (id) {
    case I::UnitSystem: return p.UnitSystem;
    case I::LoadingType: return p.LoadingType;
    case I::UpliftFactor: return p.UpliftFactor;
    case I::OutputIncrement: return p.OutputIncrement;
    case I::SandEndBearing: return p.SandEndBearing;
    case I::DesignMethod: return p.DesignMethod;
    case I::MinDiameter: return p.MinDiameter;
    case I::MaxDiameter: return p.MaxDiameter;
    case I::BellRatio: return p.BellRatio;
    case I::BellAngle: return p.BellAngle;
    case I::UpperExclusion: return p.UpperExclusion;
    case I::LowerExclusion: return p.LowerExclusion;
    case I::ShaftModulus: return p.ShaftModulus;
    // The layer count is taken from the rows of the layer table, so it always matches the layers
    // checked.
    case I::LayerCount: return p.Tables().D().RowCount();
    case I::WaterTableDepth: return p.WaterTableDepth;
    case I::ShaftLength: return p.ShaftLength;
    case I::DesignLoad: return p.DesignLoad;
    case I::SafetyFactorSide: return p.SafetyFactorSide;
    case I::SafetyFactorBase: return p.SafetyFactorBase;
    default: throw std::logic_error("not a project value");
    }
}

// Whether a project value takes part in the analysis the file describes.
bool projectValueApplies(const TProgramData& p, TInputId id)
{
    using I = TInputId;
    switch (id) {
    // Fields not listed here always apply. These four cases follow the loading type, the mode and
    // the design method.
    case I::UpliftFactor: return p.LoadingType == kLoadingUplift;
    case I::ShaftLength: return p.ShaftLength != 0.0L;
    case I::DesignLoad: return computationModeOnSave(p) == kModeDesignLoad;
    case I::SafetyFactorSide:
    case I::SafetyFactorBase: return p.DesignMethod != kDesignLrfd;
    default: return true;
    }
}

// Only the LRFD resistance factors depend on the project; every other layer-table column is always
// checked.
bool layerValueApplies(const TProgramData& p, TInputId id)
{
    if (id == TInputId::LrfdSideFactor || id == TInputId::LrfdEndFactor)
        return p.DesignMethod == kDesignLrfd;
    return true;
}

// Reads the field's column on the given row as an integer or a float, following the field's
// Integer flag.
long double cellValue(const TGridTable& table, const TInputField& field, std::int32_t row)
{
    const TData& cell = table.GetData(field.Column, row);
    return field.Integer ? static_cast<long double>(cell.GetAsInteger()) : cell.GetAsFloat();
}

// Linear search of the field's soil types; an empty list never matches.
bool hasSoilType(const TInputField& field, std::int32_t soilType)
{
    for (std::int32_t t : field.SoilTypes)
        if (t == soilType)
            return true;
    return false;
}

// The soil type of a layer is read from its row of the layer table.
std::int32_t soilTypeOf(const TGridTable& layers, std::int32_t row)
{
    return layers.GetData(layer_col::kSoilType, row).GetAsInteger();
}

// Returns null when the cell holds no table or the table is too short to reach kLayerBottomRow.
// The caller then skips the layer's boundary values.
const TGridTable* layerData(const TGridTable& layers, std::int32_t row)
{
    const TGridTable* data = layers.GetData(layer_col::kLayerData, row).GetAsTable();
    return data != nullptr && data->RowCount() > kLayerBottomRow ? data : nullptr;
}

// ---- problems --------------------------------------------------------------------

TInputProblem problemOf(const TInputField& field, TSeverity severity, std::int32_t layerNo, TLayerRow row,
                        long double value, std::int32_t units, std::string limit, std::string reason)
{
    // Fills one problem. ValueText is formatted with the field's unit label in the project's unit
    // system.
    TInputProblem p;
    p.Severity = severity;
    p.Id = field.Id;
    p.Layer = layerNo;
    p.Row = row;
    p.Field = field.Name;
    p.Value = value;
    p.ValueText = withUnit(value, field.UnitLabel(units));
    p.Limit = std::move(limit);
    p.Reason = std::move(reason);
    return p;
}

// Reports at most one problem per value. An unusable number comes first, then an accepted 0, then
// errors before warnings. For example, MinDiameter 40 ft gives the error "at most 30 ft" and no
// warning.
void checkValue(const TInputValue& v, std::int32_t units, std::vector<TInputProblem>& problems)
{
    const TInputField& field = *v.Field;
    // Reported without looking at the rules, since no comparison with such a number means
    // anything.
    if (!usableNumber(v.Value)) {
        problems.push_back(problemOf(field, TSeverity::Error, v.Layer, v.Row, v.Value, units, kNotFinite,
                                     "no quantity of the analysis comes near it; the file may be damaged"));
        return;
    }
    if (field.ZeroMeansNotGiven && v.Value == 0.0L)
        return;
    // The first broken error rule ends the check, so a value already refused never also gets a
    // warning.
    for (TSeverity severity : {TSeverity::Error, TSeverity::Warning}) {
        if (const auto broken = brokenLimit(field, v.Value, units, severity)) {
            problems.push_back(problemOf(field, severity, v.Layer, v.Row, v.Value, units, broken->limit,
                                         broken->rule->Reason));
            return;
        }
    }
}

// The rules across fields.
class CrossRules {
public:
    // Keeps references to the project and the problem list, which must both outlive this object.
    CrossRules(const TProgramData& p, std::vector<TInputProblem>& problems)
        : p_(p), units_(p.UnitSystem), problems_(problems)
    {
    }

    // Checks the project values against each other and against the layer profile. profileBottom is
    // the last layer's bottom depth, or 0 with no layers, in which case every check that needs the
    // profile is skipped.
    void CheckProjectValues()
    {
        const TGridTable& layers = p_.Tables().D();
        const long double profileBottom =
            layers.RowCount() > 0 ? layers.GetData(layer_col::kBottomDepth, layers.RowCount() - 1).GetAsFloat()
                                  : 0.0L;
        const std::string lengthUnit = TableUnitLabel("L2", units_);

        // Only a given maximum is compared; 0 means the minimum diameter alone.
        if (p_.MaxDiameter > 0.0L && p_.MaxDiameter < p_.MinDiameter)
            add(TInputId::MaxDiameter, TSeverity::Error, 0, TLayerRow::None, p_.MaxDiameter,
                "at least the minimum shaft diameter (" + withUnit(p_.MinDiameter, lengthUnit) + ")",
                "the diameters run from the minimum up to the maximum; enter 0 for the minimum alone");
        // A belled shaft with a zero angle is refused here because the BellAngle field alone
        // accepts 0.
        if (p_.BellRatio > 1.0L && p_.BellAngle == 0.0L)
            add(TInputId::BellAngle, TSeverity::Error, 0, TLayerRow::None, p_.BellAngle,
                "greater than 0 deg for a belled shaft", "a bell needs the angle of its roof to have a height");
        // Height of the widest bell: (Bb - B) / (2 tan angle) on its toe of at
        // most 6 in (0.15 m).
        const long double widest = std::max(p_.MinDiameter, p_.MaxDiameter);
        // Toe height of 0.5 ft or 0.15 m, matching the unit system of the other lengths.
        const long double toe = units_ == kUnitsSI ? 0.15L : 0.5L;
        // Runs only when the ratio and the angle pass their own error rules, so an out-of-range
        // value is not reported twice.
        if (p_.BellRatio > 1.0L && usable(TInputId::BellRatio, p_.BellRatio) && p_.BellAngle > 0.0L &&
            usable(TInputId::BellAngle, p_.BellAngle) && profileBottom > 0.0L) {
            // Example: ratio 3, widest diameter 4 ft, angle 45 degrees gives (3 - 1) x 4 / (2 x 1)
            // + 0.5 = 4.5 ft. In a 4 ft profile the angle is refused.
            const long double bellHeight =
                (p_.BellRatio - 1.0L) * widest / (2.0L * std::tan(p_.BellAngle * 3.14159265358979323846L / 180.0L)) +
                toe;
            if (bellHeight >= profileBottom)
                add(TInputId::BellAngle, TSeverity::Error, 0, TLayerRow::None, p_.BellAngle,
                    "steep enough for the bell of the widest shaft (" + withUnit(bellHeight, lengthUnit) +
                        " tall) to fit in the profile (" + withUnit(profileBottom, lengthUnit) + ")",
                    "a bell is drilled within the soil profile");
        }
        // Example: a 50 ft profile with Lue 30 and Lle 20 sums to 50 >= 50, which is refused with
        // the limit "below 30 ft".
        if (usable(TInputId::UpperExclusion, p_.UpperExclusion) && usable(TInputId::LowerExclusion, p_.LowerExclusion) &&
            profileBottom > 0.0L && p_.UpperExclusion + p_.LowerExclusion >= profileBottom)
            add(TInputId::UpperExclusion, TSeverity::Error, 0, TLayerRow::None, p_.UpperExclusion,
                "below " + withUnit(profileBottom - p_.LowerExclusion, lengthUnit) + " (the depth of the profile, " +
                    withUnit(profileBottom, lengthUnit) + ", less Lle, " + withUnit(p_.LowerExclusion, lengthUnit) +
                    ")",
                "the lengths without side friction must leave part of the profile to the shaft");
        // checkValue skips a zero load as not given, so this rule refuses the case where neither a
        // length nor a load is given.
        if (computationModeOnSave(p_) == kModeDesignLoad && p_.DesignLoad == 0.0L)
            add(TInputId::DesignLoad, TSeverity::Error, 0, TLayerRow::None, p_.DesignLoad,
                "greater than 0, or a proposed shaft length given",
                "the analysis needs a design load to find the length, or a length to evaluate");
        // Only a warning: a shaft longer than the profile is kept.
        if (computationModeOnSave(p_) == kModeShaftLength && profileBottom > 0.0L && p_.ShaftLength > profileBottom)
            add(TInputId::ShaftLength, TSeverity::Warning, 0, TLayerRow::None, p_.ShaftLength,
                "at most the depth of the profile (" + withUnit(profileBottom, lengthUnit) + ")",
                "the profile should reach two diameters below the tip of the shaft");
    }

    // Compares a layer's bottom depth with the row above it. The first row has nothing above it
    // and is skipped.
    void CheckLayerOrder(std::int32_t row)
    {
        const TGridTable& layers = p_.Tables().D();
        if (row == 0)
            return;
        const long double above = layers.GetData(layer_col::kBottomDepth, row - 1).GetAsFloat();
        const long double bottom = layers.GetData(layer_col::kBottomDepth, row).GetAsFloat();
        // The negation refuses equal depths as well as shallower ones. Row 2 is reported as layer
        // 3 and names layer 2 as the one above.
        if (!(bottom > above))
            add(TInputId::BottomDepth, TSeverity::Error, row + 1, TLayerRow::None, bottom,
                "deeper than the bottom of layer " + std::to_string(row) + " (" +
                    withUnit(above, TableUnitLabel("L2", units_)) + ")",
                "layers are listed from the top down, each below the one before");
    }

    // Cross-field checks of one boundary row of a layer's sub-table. Only sand, clay and shale
    // rows have such checks.
    void CheckLayerRow(std::int32_t soilType, const TGridTable& data, std::int32_t layerNo, std::int32_t dataRow)
    {
        // Any row that is not the top row is labelled Bottom.
        const TLayerRow row = dataRow == kLayerTopRow ? TLayerRow::Top : TLayerRow::Bottom;
        const auto value = [&](std::int32_t column, bool integer) {
            const TData& cell = data.GetData(column, dataRow);
            return integer ? static_cast<long double>(cell.GetAsInteger()) : cell.GetAsFloat();
        };
        if (soilType == kSoilSand) {
            // Both values 0 on the row means the sand has neither source for its strength.
            if (value(sand_col::kFrictionAngle, false) == 0.0L && value(sand_col::kBlowCount, true) == 0.0L)
                add(TInputId::SandFrictionAngle, TSeverity::Error, layerNo, row, 0.0L,
                    "greater than 0 deg, or a blow count given",
                    "the side and base resistance of sand need a friction angle or a blow count");
            // The Ko of the bottom row decides for both rows whether Ko or Beta counts as kept.
            // Example: bottom Ko 0.5 and top Beta 0.4 warns about Beta on the top row. With a
            // bottom Ko of 0, a row is warned only when it gives both Ko and Beta.
            const bool koKept = data.GetData(sand_col::kKo, kLayerBottomRow).GetAsFloat() > 0.0L;
            const long double dropped = value(koKept ? sand_col::kBeta : sand_col::kKo, false);
            const long double kept = value(koKept ? sand_col::kKo : sand_col::kBeta, false);
            if (dropped != 0.0L && (kept != 0.0L || koKept))
                add(koKept ? TInputId::SandBeta : TInputId::SandKo, TSeverity::Warning, layerNo, row, dropped,
                    "0 when " + std::string(koKept ? "Ko" : "Beta") + " is given",
                    std::string("a layer takes Ko or Beta: the data file keeps only ") + (koKept ? "Ko" : "Beta"));
        } else if (soilType == kSoilClay || soilType == kSoilShale) {
            // cu is read in the table's units; it is converted to psf only for the alpha-rule
            // comparison.
            const long double cu = value(clay_col::kCohesion, false);
            if (cu == 0.0L && value(clay_col::kBlowCount, true) == 0.0L)
                add(TInputId::ClayCohesion, TSeverity::Error, layerNo, row, 0.0L,
                    "greater than 0, or a blow count given",
                    "the side and base resistance of clay need its cohesion or a blow count");
            // The default alpha counts as used only when the alpha of both rows is 0.
            const bool alphaDefaulted = data.GetData(clay_col::kAlpha, kLayerTopRow).GetAsFloat() == 0.0L &&
                                        data.GetData(clay_col::kAlpha, kLayerBottomRow).GetAsFloat() == 0.0L;
            // Example: 300 kPa gives 6265.5 psf, and 6265.5 / 2116.8 = 2.96 is above 2.5, so the
            // row warns.
            const long double cuPsf = units_ == kUnitsSI ? cu * kPsfPerKpa : cu;
            if (alphaDefaulted && cuPsf / kAtmosphericPressurePsf > kAlphaRuleLimitCuOverPa) {
                // The limit is shown as 5292 psf, or 5292 / 20.885, about 253.4 kPa, in SI.
                const long double limit = kAlphaRuleLimitCuOverPa * kAtmosphericPressurePsf;
                add(TInputId::ClayCohesion, TSeverity::Warning, layerNo, row, cu,
                    "at most 2.5 pa (" +
                        withUnit(units_ == kUnitsSI ? limit / kPsfPerKpa : limit, TableUnitLabel("F/L2^2", units_)) +
                        ") for the default alpha",
                    "outside the range of the alpha rule; the material may behave as a cohesive intermediate "
                    "geomaterial");
            }
        }
    }

private:
    // The value passes its own limits (a rule across fields then adds no second report).
    bool usable(TInputId id, long double value) const { return !CheckEntry(InputField(id), value, units_).Refused(); }

    // Looks up the field by identifier for its name and unit label, so cross-field problems read
    // like those of checkValue.
    void add(TInputId id, TSeverity severity, std::int32_t layerNo, TLayerRow row, long double value,
             std::string limit, std::string reason)
    {
        problems_.push_back(
            problemOf(InputField(id), severity, layerNo, row, value, units_, std::move(limit), std::move(reason)));
    }

    // References only: the checks read the project as it stands when they run.
    const TProgramData& p_;
    std::int32_t units_;
    std::vector<TInputProblem>& problems_;
};

// Suffix naming the boundary row in DescribeProblem; values with no row get none.
std::string rowText(TLayerRow row)
{
    switch (row) {
    case TLayerRow::Top: return " (top)";
    case TLayerRow::Bottom: return " (bottom)";
    default: return "";
    }
}

} // namespace

// ---- TLimitValue and TInputField --------------------------------------------------

long double TLimitValue::In(std::int32_t units) const { return isEnglish(units) ? English : SI; }

// An empty unit string gives an empty label without calling TableUnitLabel.
std::string TInputField::UnitLabel(std::int32_t units) const
{
    return UnitString.empty() ? std::string() : TableUnitLabel(UnitString, units);
}

// Combines the rules into one band: the highest lower bound and the lowest upper bound. For Error,
// warning rules are left out; for Warning, every rule counts. For MinDiameter in English units the
// Warning band reads 2 <= x <= 12 with the unit label, and the Error band reads 0.5 <= x <= 30.
std::string TInputField::RangeText(std::int32_t units, TSeverity severity) const
{
    // The narrowest band that none of the rules up to this severity breaks.
    std::optional<TBound> lower, upper;
    for (const TRangeRule& rule : Rules) {
        if (severity == TSeverity::Error && rule.Severity == TSeverity::Warning)
            continue;
        // A strict comparison keeps the earlier rule's bound when two rules give the same value,
        // so its inclusiveness is the one shown.
        if (rule.Lower && (!lower || rule.Lower->Value.In(units) > lower->Value.In(units)))
            lower = rule.Lower;
        if (rule.Upper && (!upper || rule.Upper->Value.In(units) < upper->Value.In(units)))
            upper = rule.Upper;
    }
    const std::string unit = UnitLabel(units);
    std::string text;
    if (lower)
        text = number(lower->Value.In(units)) + (lower->Inclusive ? " <= " : " < ");
    text += "x";
    if (upper)
        text += (upper->Inclusive ? " <= " : " < ") + number(upper->Value.In(units));
    // "%" gets a space here, unlike in withUnit.
    if (!unit.empty())
        text += unit == "%" ? " %" : " " + unit;
    // Tells the user that 0 is also accepted, since the rules themselves do not allow it.
    if (ZeroMeansNotGiven)
        text += ", or 0";
    return text;
}

const std::vector<TInputField>& InputFields()
{
    // Built on the first call and kept for the program's life. If buildFields throws, the
    // initialization is tried again on the next call.
    static const std::vector<TInputField> fields = buildFields();
    return fields;
}

// Direct indexing is possible because buildFields checked that each field sits at the index of its
// identifier. at() throws for an identifier past the end.
const TInputField& InputField(TInputId id) { return InputFields().at(static_cast<std::size_t>(id)); }

// Returns the first sub-table field for that soil type and column, or null when none matches.
const TInputField* LayerDataField(std::int32_t soilType, std::int32_t column)
{
    for (const TInputField& f : InputFields())
        if (f.Scope == TInputScope::LayerBoundary && f.Column == column && hasSoilType(f, soilType))
            return &f;
    return nullptr;
}

// Finds a layer-table field by column alone; soil types play no part.
const TInputField* SoilTableField(std::int32_t column)
{
    for (const TInputField& f : InputFields())
        if (f.Scope == TInputScope::Layer && f.Column == column)
            return &f;
    return nullptr;
}

// Checks the value in the same order as checkValue but returns one verdict and message. The
// message lines are separated by '\r'. A warning verdict says the value is kept.
TEntryVerdict CheckEntry(const TInputField& field, long double value, std::int32_t units)
{
    if (!usableNumber(value))
        return {TEntryVerdict::Refuse, field.Name + " must be " + kNotFinite + "."};
    // An accepted 0 returns before the unit label is built.
    if (field.ZeroMeansNotGiven && value == 0.0L)
        return TEntryVerdict::Accepted();
    const std::string unit = field.UnitLabel(units);
    // A broken error rule refuses the value, and warnings are then not looked at.
    if (const auto broken = brokenLimit(field, value, units, TSeverity::Error))
        return {TEntryVerdict::Refuse,
                field.Name + " must be " + broken->limit + ".\r" + "(" + broken->rule->Reason + ")"};
    if (const auto broken = brokenLimit(field, value, units, TSeverity::Warning))
        return {TEntryVerdict::Warn, field.Name + " of " + withUnit(value, unit) +
                                         " lies outside the usual range: it should be " + broken->limit + ".\r(" +
                                         broken->rule->Reason + ")\rThe value is kept."};
    return TEntryVerdict::Accepted();
}

// Soil type 0 selects a column of the layer table. A column with no field is accepted without any
// check.
TEntryVerdict CheckLayerEntry(std::int32_t soilType, std::int32_t column, long double value, std::int32_t units)
{
    // A nonzero soil type looks up a sub-table column of that type instead.
    const TInputField* field = soilType == 0 ? SoilTableField(column) : LayerDataField(soilType, column);
    return field != nullptr ? CheckEntry(*field, value, units) : TEntryVerdict::Accepted();
}

// Lists the values that apply, in groups: project values with layer 0, then for each layer its
// layer-table values, its top-row values and its bottom-row values. CheckProject relies on each
// layer's values coming together.
std::vector<TInputValue> InputValues(const TProgramData& project)
{
    std::vector<TInputValue> values;
    for (const TInputField& f : InputFields())
        if (f.Scope == TInputScope::Project && projectValueApplies(project, f.Id))
            values.push_back({&f, 0, TLayerRow::None, projectValue(project, f.Id)});

    const TGridTable& layers = project.Tables().D();
    // Layers are numbered from 1 in the values, one more than their row.
    for (std::int32_t row = 0; row < layers.RowCount(); ++row) {
        const std::int32_t layerNo = row + 1;
        for (const TInputField& f : InputFields())
            if (f.Scope == TInputScope::Layer && layerValueApplies(project, f.Id))
                values.push_back({&f, layerNo, TLayerRow::None, cellValue(layers, f, row)});
        const std::int32_t soilType = soilTypeOf(layers, row);
        // A layer without a usable sub-table still lists its layer-table values.
        const TGridTable* data = layerData(layers, row);
        if (data == nullptr)
            continue;
        for (std::int32_t dataRow : {kLayerTopRow, kLayerBottomRow})
            for (const TInputField& f : InputFields())
                if (f.Scope == TInputScope::LayerBoundary && hasSoilType(f, soilType))
                    values.push_back({&f, layerNo, dataRow == kLayerTopRow ? TLayerRow::Top : TLayerRow::Bottom,
                                      cellValue(*data, f, dataRow)});
    }
    return values;
}

// Runs the cross-field rules of a group once the walk leaves it. CheckProjectValues runs when the
// first layer value arrives, and each layer's rules run when the next layer begins. Its problems
// therefore follow the problems of that group's own values.
std::vector<TInputProblem> CheckProject(const TProgramData& project)
{
    std::vector<TInputProblem> problems;
    const std::int32_t units = project.UnitSystem;
    CrossRules cross(project, problems);
    const TGridTable& layers = project.Tables().D();
    std::int32_t currentLayer = 0;
    // Checks the layer order first, then each boundary row of the layer's sub-table when it has
    // one.
    const auto finishLayer = [&](std::int32_t layerNo) {
        // The rules across the values of a layer follow its own values.
        const std::int32_t row = layerNo - 1;
        cross.CheckLayerOrder(row);
        if (const TGridTable* data = layerData(layers, row))
            for (std::int32_t dataRow : {kLayerTopRow, kLayerBottomRow})
                cross.CheckLayerRow(soilTypeOf(layers, row), *data, layerNo, dataRow);
    };
    for (const TInputValue& v : InputValues(project)) {
        // A change of layer number ends the group just walked.
        if (v.Layer != currentLayer) {
            if (currentLayer == 0)
                cross.CheckProjectValues();
            else
                finishLayer(currentLayer);
            currentLayer = v.Layer;
        }
        checkValue(v, units, problems);
    }
    // Closes the last group: the project values alone when there are no layers, otherwise the last
    // layer.
    if (currentLayer == 0)
        cross.CheckProjectValues();
    else
        finishLayer(currentLayer);
    return problems;
}

// Warnings alone return false.
bool HasErrors(const std::vector<TInputProblem>& problems)
{
    for (const TInputProblem& p : problems)
        if (p.Severity == TSeverity::Error)
            return true;
    return false;
}

// Builds one line, such as "Error: layer 3 (top), Friction Angle = ...: must be ...; reason."
// Project values have layer 0 and get no layer prefix.
std::string DescribeProblem(const TInputProblem& problem)
{
    std::string text = problem.Severity == TSeverity::Error ? "Error: " : "Warning: ";
    if (problem.Layer > 0)
        text += "layer " + std::to_string(problem.Layer) + rowText(problem.Row) + ", ";
    text += problem.Field + " = " + problem.ValueText +
            (problem.Severity == TSeverity::Error ? ": must be " : ": should be ") + problem.Limit + "; " +
            problem.Reason;
    // Adds a final full stop unless the reason already ends with one.
    if (!text.empty() && text.back() != '.')
        text += '.';
    return text;
}

} // namespace dravik
