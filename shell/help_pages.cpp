/*
 * Maps soil codes and windows to pages of the user's manual. One table of layer pages serves two
 * purposes: the lookup by code, and the full page list that the manual's checks walk.
 */
#include "shell/help_pages.h"

namespace dravik::help_page {

namespace {

// Indexed by soil code minus one. Entries 4 and 7 both name the strong-rock page.
constexpr std::array<const char*, 9> kLayerDataPages{
    "layer-sand.html",        "layer-clay.html",       "layer-shale.html",
    "layer-strong-rock.html", "layer-decomposed.html", "layer-weak-rock.html",
    "layer-strong-rock.html", "layer-gravelly-sand.html", "layer-gravel.html",
};

}  // namespace

const char* LayerDataPage(std::int32_t soilType)
{
    // Codes outside 1 to 9, such as 0 or 10, fall back to the soil-layer page instead of indexing
    // past the table.
    if (soilType < 1 || soilType > static_cast<std::int32_t>(kLayerDataPages.size()))
        return kSoilLayers;
    return kLayerDataPages[static_cast<std::size_t>(soilType - 1)];
}

const std::array<const char*, 25>& WindowPages()
{
    // Built on first use. The layer pages come last, in code order, so the strong-rock page
    // appears twice.
    static const std::array<const char*, 25> pages{
        kContents,      kGettingStarted, kMainWindow,    kMethods,      kResults,
        kGraphs,        kElevation,      kCommandLine,   kTitle,        kShaftProperties,
        kWaterTable,    kShaftLength,    kDesignLoad,    kSafetyFactor, kOptions,
        kSoilLayers,    kLayerDataPages[0], kLayerDataPages[1], kLayerDataPages[2], kLayerDataPages[3],
        kLayerDataPages[4], kLayerDataPages[5], kLayerDataPages[6], kLayerDataPages[7], kLayerDataPages[8],
    };
    return pages;
}

}  // namespace dravik::help_page
