// The range table: every value an engineer enters for a project, with its
// name as the user sees it, its unit, what it means, and the limits it must
// keep. One table, read by every place that takes a value: the input dialogs
// and the table cells (a value is refused or warned as it is typed), the
// Check Data step of the desktop program and `dravik check` (the whole
// project before a run), `dravik run` (a file with errors is not analysed),
// the user's manual (one page per soil type) and the printed inputs.
//
// Severity of a limit:
//   Error    the value cannot be analysed (physics has no place for it, or
//            the analysis would fail on it: the 29 layers and 500 ft that the
//            engine keeps, the diameters the graphs can show);
//   Warning  the value is analysed, but lies outside the range of the method
//            that uses it (or outside what is usually built): the results
//            need the engineer's judgement.
//
// Limits are given in each unit system's own unit (so an SI limit reads as a
// round number of metres or kilopascals, as the dialogs show it). Values are
// compared in the unit system of the project.
//
// A value of exactly 0 in a field marked `ZeroMeansNotGiven` is not checked
// against its limits: it selects the program's default (a straight shaft, no
// limit on the side friction, a coefficient from the default rule). Rules
// across fields (bottoms increasing, minimum below maximum diameter, a bell
// with its angle, ...) are part of CheckProject.
//
// Typical use:
//   for (const TInputProblem& p : CheckProject(project))
//       std::cout << DescribeProblem(p) << '\n';
//   TEntryVerdict v = CheckEntry(InputField(TInputId::MinDiameter), 40, kUnitsEnglish);
#pragma once

#include "units/entry_check.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace dravik {

class TProgramData;

enum class TSeverity { Error, Warning };

// Every input, project values first, then the columns of the soil table and
// of each soil type's layer data.
enum class TInputId {
    // ---- project values
    UnitSystem,
    LoadingType,
    UpliftFactor,
    OutputIncrement,
    SandEndBearing,
    DesignMethod,
    MinDiameter,
    MaxDiameter,
    BellRatio,
    BellAngle,
    UpperExclusion,
    LowerExclusion,
    ShaftModulus,
    LayerCount,
    WaterTableDepth,
    ShaftLength,
    DesignLoad,
    SafetyFactorSide,
    SafetyFactorBase,
    // ---- one value per layer (the soil table)
    SoilType,
    BottomDepth,
    MaxSideFriction,
    MaxEndBearing,
    LrfdSideFactor,
    LrfdEndFactor,
    // ---- top and bottom of a layer (the layer data of each soil type)
    SandUnitWeight,
    SandFrictionAngle,
    SandBlowCount,
    SandKo,
    SandBeta,
    ClayUnitWeight,
    ClayCohesion,
    ClayBlowCount,
    ClayAlpha,
    ClayNc,
    StrongRockStrength,
    StrongRockConcreteStrength,
    StrongRockJointSpacing,
    StrongRockJointThickness,
    StrongRockSocketDiameter,
    StrongRockModulus,
    StrongRockRqd,
    DecomposedUnitWeight,
    DecomposedBlowCount,
    DecomposedPoissonRatio,
    DecomposedYoungsModulus,
    DecomposedSocketDiameter,
    WeakRockStrength,
    WeakRockInterface,
    WeakRockSlump,
    WeakRockInterfaceFriction,
    WeakRockSocketDiameter,
    WeakRockCoreModulus,
    WeakRockRqd,
    GravellySandUnitWeight,
    GravellySandBlowCount,
    GravellySandBeta,
    GravelUnitWeight,
    GravelBlowCount,
    GravelBeta,
};

// Where a value lives.
enum class TInputScope {
    Project,        // a field of TProgramData
    Layer,          // a column of the soil table: one value per layer
    LayerBoundary,  // a column of a layer's data: a value at its top and at its bottom
};

// One limit value, in the unit of each system (the same number for a value
// without unit).
struct TLimitValue {
    long double English = 0.0L;
    long double SI = 0.0L;
    constexpr TLimitValue() = default;
    constexpr TLimitValue(long double both) : English(both), SI(both) {}
    constexpr TLimitValue(long double english, long double si) : English(english), SI(si) {}
    long double In(std::int32_t units) const;
};

struct TBound {
    TLimitValue Value;
    bool Inclusive = true;  // the limit itself is allowed
};

// One limit rule of a field: the value must lie within its bounds.
struct TRangeRule {
    TSeverity Severity = TSeverity::Error;
    std::optional<TBound> Lower;
    std::optional<TBound> Upper;
    std::string Reason;  // one line: the physics, the method's published range, or the analysis limit
};

struct TInputField {
    TInputId Id;
    TInputScope Scope;
    std::string Name;        // as the user sees it (dialog caption or column header)
    std::string UnitString;  // unit string ("L2", "F/L2^2", "deg"; empty without unit)
    std::string Meaning;     // one line for the manual and the printed inputs
    std::vector<std::int32_t> SoilTypes;  // soil types that have the column (empty for project values)
    std::int32_t Column = -1;             // column of the soil table or of the layer data
    bool Integer = false;
    bool ZeroMeansNotGiven = false;       // 0 selects the default and is not checked
    std::vector<TRangeRule> Rules;        // errors first

    // The unit label in a unit system ("ft", "kN/m^2"; empty without unit).
    std::string UnitLabel(std::int32_t units) const;
    // The values allowed without error or warning, for the manual: "0 < x <= 30 ft".
    std::string RangeText(std::int32_t units, TSeverity severity) const;
};

// Every field, in the order of TInputId.
const std::vector<TInputField>& InputFields();
const TInputField& InputField(TInputId id);
// The field of a column of a layer's data (soil type 1 to 9), or of the soil
// table (soilType 0); null when there is none.
const TInputField* LayerDataField(std::int32_t soilType, std::int32_t column);
const TInputField* SoilTableField(std::int32_t column);

// Checks one value of a field in a unit system: the first error rule broken
// refuses it, else the first warning rule broken warns. The message names the
// field, the limit with its unit and the reason ("\r" between lines). A value
// that is not a finite number is refused.
TEntryVerdict CheckEntry(const TInputField& field, long double value, std::int32_t units);

// Where a value of a project sits.
enum class TLayerRow { None, Top, Bottom };

// One value of a project as it will be analysed.
struct TInputValue {
    const TInputField* Field = nullptr;
    std::int32_t Layer = 0;  // 1-based; 0 for a project value
    TLayerRow Row = TLayerRow::None;
    long double Value = 0.0L;
};

// Every value of the project that the analysis uses, in the order of the
// data file: the project values that apply (the uplift factor only in
// uplift, the factors of safety only for ASD, the design load or the shaft
// length by the computation mode the file will have), then each layer's.
std::vector<TInputValue> InputValues(const TProgramData& project);

struct TInputProblem {
    TSeverity Severity = TSeverity::Error;
    TInputId Id = TInputId::UnitSystem;
    std::int32_t Layer = 0;  // 1-based; 0 for a project value
    TLayerRow Row = TLayerRow::None;
    std::string Field;       // name as the user sees it
    long double Value = 0.0L;
    std::string ValueText;   // the value with its unit: "-6 ft"
    std::string Limit;       // the limit broken, with its unit: "at least 0 ft", "below the bottom of layer 1 (10 ft)"
    std::string Reason;      // why the limit holds
};

// Every problem of the project: errors and warnings of single values, then
// of the rules across fields, in the order of the data file.
std::vector<TInputProblem> CheckProject(const TProgramData& project);

bool HasErrors(const std::vector<TInputProblem>& problems);

// One line: "Error: layer 2 (bottom), Friction Angle = 95 deg: must be below
// 90 deg. <reason>".
std::string DescribeProblem(const TInputProblem& problem);

// The check of a value typed into a cell: of a layer's data of a soil type
// (1 to 9), or of the soil table (soilType 0); the value in `units`. Rules of
// single values only; a column without a field is accepted.
TEntryVerdict CheckLayerEntry(std::int32_t soilType, std::int32_t column, long double value, std::int32_t units);

} // namespace dravik
