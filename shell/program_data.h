// TProgramData: the one project the shell edits.
//
// The problem-wide values (title, units, shaft geometry, loading, factors of
// safety, options) are the fields below; the soil layers live in the soil
// tables (shell/soil_tables.h), which the main window owns and the project is
// given. The project writes itself as the data file (.dkd) and builds itself
// from one, and switches the whole problem between English and SI units.
//
// Data file, in brief (every line ends with CR LF):
//   1  title (the whole line)
//   2  unit system, 1 English or 2 SI
//   3  computation mode, loading type, uplift factor, output increment,
//      end-bearing option for sands, design method
//   4  min. diameter, max. diameter, bell ratio, bell angle, upper and lower
//      exclusion zones, shaft modulus
//   5  layer count, water table depth, design value (load for mode 1, length
//      for mode 2), factors of safety for side and base
//   then per layer: soil type and bottom depth; a record line for the top and
//   one for the bottom of the layer; the extra lines of sand (Ko or Beta) and
//   of clay and shale (alpha).
// Files of the earlier release ("older layout") hold only 4 or 5 values on
// line 3 and no design method; the layout cannot be told from the file, the
// caller states it.
//
// Typical use:
//   TSoilTables tables;                       // the main window's tables
//   TProjectLoad load = TProgramData::CreateFromFile(tables, path, true);
//   if (!load.ErrorMessage.empty()) show(load.ErrorMessage);  // partly read
//   TProgramData& project = *load.Project;
//   tables.ApplyDesignMethod(project.DesignMethod);
//   project.SetUnits(kUnitsSI);
//   project.Write();                          // EInOutError on failure
//
// Messages use a carriage return ("\r") between their head and their detail
// ("Error on Line 3 Item 2" "\r" "An integer was expected but not found.").
#pragma once

#include "shell/soil_tables.h"

#include <cstdint>
#include <memory>
#include <string>

namespace dravik {

// The file name of a project that was never saved.
inline constexpr const char* kNewProjectFileName = "NewShaft.dkd";

inline constexpr std::int32_t kModeDesignLoad = 1;   // the design load is specified
inline constexpr std::int32_t kModeShaftLength = 2;  // the shaft length is specified
inline constexpr std::int32_t kLoadingCompression = 1;
inline constexpr std::int32_t kLoadingUplift = 2;

class TProgramData;

// A project built from a file: the project (always present, partly read when
// the reading failed) and the reader's message (empty when all was read).
struct TProjectLoad {
    std::unique_ptr<TProgramData> Project;
    std::string ErrorMessage;
};

// The values of a project that the user edits besides the soil layers: what
// the dialogs, the units and design-method commands change and the undo
// history keeps (reals are extended precision).
struct TProjectValues {
    std::int32_t UnitSystem = 1;  // 1 English, 2 SI
    std::string Title = "New Pile";
    std::int32_t ComputationMode = kModeShaftLength;
    std::int32_t LoadingType = kLoadingCompression;
    long double UpliftFactor = 1.0L;     // 1 whenever the loading is compression
    long double OutputIncrement = 1.0L;  // length; its number is kept when units switch
    long double MinDiameter = 0.0L;      // ft or m
    long double MaxDiameter = 0.0L;      // ft or m; 0 = same as minimum
    long double BellRatio = 0.0L;        // base to shaft diameter; 0 = straight shaft
    long double BellAngle = 0.0L;        // degrees from vertical; 0 = straight shaft
    long double UpperExclusion = 0.0L;   // ft or m, without side friction (Lue)
    long double LowerExclusion = 0.0L;   // ft or m, without side friction (Lle)
    long double ShaftModulus = 0.0L;     // Ec, lbs/in^2 or kN/m^2
    long double WaterTableDepth = 0.0L;  // ft or m
    long double ShaftLength = 0.0L;      // ft or m (mode 2)
    long double DesignLoad = 0.0L;       // tons or kN (mode 1)
    long double SafetyFactorSide = 2.5L;
    long double SafetyFactorBase = 3.0L;
    std::int32_t SandEndBearing = 1;     // 1 interpolate to 10 diameters, 0 maximum at any depth
    std::int32_t DesignMethod = kDesignAsd;
};

// Every value equal (two NaNs count as the same value).
bool SameProjectValues(const TProjectValues& a, const TProjectValues& b);

// The fields in which two sets of values differ, one bit per field; and the
// copy of the marked fields only (what a dialog's Cancel puts back).
std::uint32_t ChangedProjectValues(const TProjectValues& a, const TProjectValues& b);
void CopyProjectValues(const TProjectValues& from, TProjectValues& to, std::uint32_t fields);

// Converts the dimensional values into unit system `units` (above 2 counts as
// 2, below 1 as 1) when it differs from theirs, and sets UnitSystem. The bell
// ratio and angle, the output increment, the factors of safety and the uplift
// factor keep their numbers.
void ConvertProjectValues(TProjectValues& values, std::int32_t units);

class TProgramData : public TProjectValues {
public:
    // A new project: the defaults below, every table switched to English
    // units and emptied, then given its minimum rows (the soil table one
    // sand layer with a fresh two-row sand sub-table), not modified.
    explicit TProgramData(TSoilTables& tables);
    TProgramData(const TProgramData&) = delete;
    TProgramData& operator=(const TProgramData&) = delete;

    // A new project read from a data file (`currentLayout` false for a file of
    // the earlier release). Never throws for a damaged or missing file: the
    // project keeps what was read (every table raised to its minimum rows),
    // takes the file name, is not modified, and the message says what failed,
    // naming the line and item of a bad value.
    static TProjectLoad CreateFromFile(TSoilTables& tables, const std::string& fileName, bool currentLayout);

    // Writes the data file under FileName. The file is written beside the old
    // one and renamed over it only when complete, so a failed save leaves the
    // old file as it was; the failure raises EInOutError with the message and
    // leaves the project unchanged. On success the computation mode follows
    // the data (2 when ShaftLength > 0, else 1; the other design value becomes
    // 0), SettlementBounds becomes 0 when a layer is rock or intermediate
    // geomaterial (codes 4 to 7), CurrentLayout becomes true and the modified
    // flag is cleared. A value that is not a finite number fails the save.
    void Write();

    // The whole file text as Write would write it (CR LF line ends); raises
    // EInOutError as Write does for a value without a finite number.
    std::string FileText() const;

    // Switches the project to unit system `units` (above 2 counts as 2, below
    // 1 as 1): the dimensional fields are converted only when the system
    // changes, then every table is switched (tables convert only when their own
    // system changes). Open dialogs are refreshed by the window layer.
    void SetUnits(std::int32_t units);

    // Modified: the project's own flag or any table's changed state.
    bool IsModified() const;
    // Setting false also clears the changed state of every table.
    void SetModified(bool modified);

    TSoilTables& Tables() const { return *tables_; }

    // ---- the project values besides those of TProjectValues
    std::string FileName = kNewProjectFileName;
    std::int32_t SettlementBounds = 1;   // 0 disables the bound settlement graphs
    bool CurrentLayout = true;

private:
    // Empties every table and gives it its minimum rows.
    void resetTables();
    void raiseTablesToMinimumRows();
    void read(const std::string& fileName, bool currentLayout);

    TSoilTables* tables_;
    bool modified_ = false;
};

}  // namespace dravik
