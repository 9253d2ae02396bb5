// The pages of the user's manual that the windows open: F1 and the Help
// buttons of the dialogs and table editors, and the Help menu. The manual's
// build checks that every page named here exists, so a window never points
// at a missing page.
#pragma once

#include <array>
#include <cstdint>

namespace dravik::help_page {

inline constexpr const char* kContents = "index.html";
inline constexpr const char* kGettingStarted = "getting-started.html";
inline constexpr const char* kMainWindow = "main-window.html";
inline constexpr const char* kMethods = "methods.html";
inline constexpr const char* kResults = "results.html";
inline constexpr const char* kGraphs = "graphs.html";
inline constexpr const char* kElevation = "elevation.html";
inline constexpr const char* kCommandLine = "command-line.html";

inline constexpr const char* kTitle = "dialog-title.html";
inline constexpr const char* kShaftProperties = "dialog-shaft.html";
inline constexpr const char* kWaterTable = "dialog-water-table.html";
inline constexpr const char* kShaftLength = "dialog-shaft-length.html";
inline constexpr const char* kDesignLoad = "dialog-design-load.html";
inline constexpr const char* kSafetyFactor = "dialog-safety-factor.html";
inline constexpr const char* kOptions = "dialog-options.html";
inline constexpr const char* kSoilLayers = "soil-layers.html";

// The page of a soil type's layer data (codes 1 to 9); the soil-layer page
// for any other code.
const char* LayerDataPage(std::int32_t soilType);

// Every page a window opens, for the checks of the manual.
const std::array<const char*, 25>& WindowPages();

}  // namespace dravik::help_page
