// The soil layer table `D` and its nine per-soil-type templates.
//
// `D` holds one row per layer, top layer first:
//
//   col  content                                   kind          unit string
//   0    soil type, code 1 to 9                    enumeration
//   1    depth at the bottom of the layer          float         L2
//   2    layer data: a copy of the template of     flex
//        the row's soil type (2 rows: top, bottom)
//   3    maximum side friction (0 = no limit)      float         F/L2^2
//   4    maximum end bearing (0 = no limit)        float         F/L2^2
//   5    LRFD resistance factor, side friction     float (1)
//   6    LRFD resistance factor, end bearing       float (1)
//
// Every table is defined by its column-definition stream ("Col", see
// components/col_stream.h) and a few table properties; the definitions are
// built once in code and read back through TGridTable::ReadCol, exactly as a
// stored form would be loaded.
//
// The templates are created before `D` so that, in the table registry, they
// come before every copy and win the lookups by identifier. Because setting an
// identifier takes it from the table that had it, a second set would leave the
// first without templates once it is gone: one TSoilTables lives at a time in
// a program (the main window's, or the command's), and constructing a second
// while one exists raises std::logic_error.
#pragma once

#include "components/grid_table.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace dravik {

// Soil-type codes, shared by the data file, the engine and the soil table.
enum TSoilType : std::int32_t {
    kSoilSand = 1,
    kSoilClay = 2,
    kSoilShale = 3,
    kSoilStrongRockEither = 4,  // strong rock, side friction or end bearing
    kSoilDecomposedRock = 5,    // decomposed rock / gravel (intermediate geomaterial)
    kSoilWeakRock = 6,
    kSoilStrongRockBoth = 7,    // strong rock, side friction and end bearing
    kSoilGravellySand = 8,
    kSoilGravel = 9,
};
inline constexpr std::int32_t kSoilTypeCount = 9;
inline bool IsSoilType(std::int32_t code) { return code >= kSoilSand && code <= kSoilGravel; }

// Design-method codes.
inline constexpr std::int32_t kDesignLrfd = 1;
inline constexpr std::int32_t kDesignAsd = 2;

// Columns of `D`.
namespace layer_col {
inline constexpr std::int32_t kSoilType = 0;
inline constexpr std::int32_t kBottomDepth = 1;
inline constexpr std::int32_t kLayerData = 2;
inline constexpr std::int32_t kMaxSideFriction = 3;
inline constexpr std::int32_t kMaxEndBearing = 4;
inline constexpr std::int32_t kLrfdSide = 5;
inline constexpr std::int32_t kLrfdEnd = 6;
}  // namespace layer_col

// Columns of the layer-data templates, by soil type. Row 0 is the top of the
// layer, row 1 its bottom.
namespace sand_col {  // sand
inline constexpr std::int32_t kUnitWeight = 0, kFrictionAngle = 1, kBlowCount = 2, kKo = 3, kBeta = 4;
}
namespace clay_col {  // clay and shale
inline constexpr std::int32_t kUnitWeight = 0, kCohesion = 1, kBlowCount = 2, kAlpha = 3, kNc = 4;
}
namespace strong_rock_col {  // both strong rocks
inline constexpr std::int32_t kRockStrength = 0, kConcreteStrength = 1, kJointSpacing = 2, kJointThickness = 3,
                              kSocketDiameter = 4, kModulus = 5, kRqd = 6;
}
namespace decomposed_col {
inline constexpr std::int32_t kUnitWeight = 0, kBlowCount = 1, kPoissonRatio = 2, kYoungsModulus = 3,
                              kSocketDiameter = 4;
}
namespace weak_rock_col {
inline constexpr std::int32_t kRockStrength = 0, kInterface = 1, kSlump = 2, kInterfaceFriction = 3,
                              kSocketDiameter = 4, kCoreModulus = 5, kRqd = 6;
}
namespace gravel_col {  // gravelly sand and gravel
inline constexpr std::int32_t kUnitWeight = 0, kBlowCount = 1, kBeta = 2;
}

inline constexpr std::int32_t kLayerTopRow = 0;
inline constexpr std::int32_t kLayerBottomRow = 1;

// The stored definition of one table: its properties and its Col stream.
struct TSoilTableDefinition {
    std::string ComponentName;  // "D", "tblDataSand", ...
    std::int32_t Identifier;
    std::string Caption;
    std::int32_t MinRows;
    std::int32_t MaxRows;
    std::int32_t RowGroup;
    std::string TopLeft;
    bool HardwiredButton;
    std::string Col;  // the encoded column definitions
};

// The nine templates, in soil-type order, then `D`.
const std::vector<TSoilTableDefinition>& SoilTableDefinitions();

// The identifier of the template of a soil type (1..7, 31, 32); -1 outside 1..9.
std::int32_t TemplateIdentifier(std::int32_t soilType);

// A table built from a definition: properties set as while loading a form,
// then the columns read from the Col stream.
std::unique_ptr<TGridTable> CreateTableFromDefinition(const TSoilTableDefinition& definition);

// Help texts shown under the table editors; lines are separated by "\r".
std::string SoilLayerHelpText(std::int32_t designMethod);
std::string SandHelpText();
std::string ClayHelpText();

class TSoilTables {
public:
    // Builds the templates, then `D`, with no rows and the help texts of ASD.
    TSoilTables();
    ~TSoilTables();
    TSoilTables(const TSoilTables&) = delete;
    TSoilTables& operator=(const TSoilTables&) = delete;

    TGridTable& D() const { return *layers_; }
    // The template of a soil type 1..9.
    TGridTable& Template(std::int32_t soilType) const;
    // Every table of the main window: `D`, then the templates in soil-type order.
    std::vector<TGridTable*> AllTables() const;

    // Shows the two LRFD columns of `D` only for LRFD and sets `D`'s help text.
    void ApplyDesignMethod(std::int32_t designMethod);

    bool AnyChanged() const;
    void ResetChanged();

private:
    std::array<std::unique_ptr<TGridTable>, kSoilTypeCount> templates_;
    std::unique_ptr<TGridTable> layers_;
};

}  // namespace dravik
