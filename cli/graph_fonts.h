// The fonts of the graph images the command draws. Every text of a graph is
// drawn in one serif family (components/plot_painter.h: Times New Roman, or
// the metric-compatible Liberation Serif where that is not installed).
//
// Reading the machine's whole font configuration costs more than drawing both
// graphs of a run: the XML of every rule file and of every file the
// configuration offers, and hundreds of rules tried on every font request. When
// the graphs' text can only be drawn in that serif family, a configuration of
// the command's own serves instead: only the folder of the serif family, the
// machine's font caches (nothing is scanned) and the machine's own rendering
// rules (hinting, antialiasing, subpixel order, LCD filter), so the pixels are
// the ones the machine's configuration gives.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace dravik::cli {

// True when every character of the UTF-8 text is one the serif family holds
// for certain: printable ASCII and the printable Latin-1 letters and signs
// (U+00A0 to U+00FF: "°", "²", "³", accented letters). Anything else (Greek,
// CJK, symbols, control characters, text that is not UTF-8) may need a font of
// another family, which only the machine's configuration finds.
bool InGraphSerifRange(std::string_view utf8);

// The folders holding both faces the graphs draw in (Liberation Serif regular
// and bold), among the places the common Linux distributions install them;
// empty when there is none (and always on Windows, which has no fontconfig).
std::vector<std::filesystem::path> GraphSerifFolders();

// The font folders and font cache folders of a fontconfig configuration
// (its <dir> and <cachedir> elements outside comments, as written).
struct MachineFontPlaces {
    std::string folders;
    std::string caches;
};
MachineFontPlaces MachineFontPlacesIn(std::string_view configuration);

// The <cachedir> elements of `cacheElements` (one per line, as
// MachineFontPlacesIn gives them) less those naming a folder that does not
// exist. Fontconfig tries every cache folder for every font folder it reads,
// with four system calls each time, and finds nothing in a folder that is not
// there. A plain path, a path from the home folder ("~/...") and the XDG
// cache folder (prefix="xdg": XDG_CACHE_HOME, else HOME/.cache) are resolved;
// any other element is kept as it is. `home` and `xdgCacheHome` are the
// environment's values (null when unset).
std::string ExistingCacheElements(std::string_view cacheElements, const char* home, const char* xdgCacheHome);

// The XML of the command's own font configuration: the serif folders, the
// machine's cache folders (`cacheElements`, so that nothing is scanned), the
// metric alias of Times New Roman, and the machine's rendering rule files of
// `machineRuleFolder` (its conf.d) included by path.
std::string GraphFontConfiguration(const std::vector<std::filesystem::path>& serifFolders,
                                   const std::string& cacheElements, const std::filesystem::path& machineRuleFolder);

// Installs the command's own font configuration as the one the painting
// session will use, before the session starts. Leaves the machine's
// configuration to load as usual (returns false) when the user chose a
// configuration (FONTCONFIG_FILE, FONTCONFIG_PATH, FONTCONFIG_SYSROOT), when
// the user or the machine's administrator keeps a configuration of their own
// beside the distribution's (a personal fonts.conf, /etc/fonts/local.conf),
// when the machine's rules hold no metric aliases (30-metric-aliases.conf:
// without them Times New Roman is drawn in the machine's serif default),
// when the serif faces are not found, when the machine's font folders hold
// Times New Roman itself or another copy of the serif family (the machine
// would draw in those), and on Windows.
bool UseGraphFontConfiguration();

}  // namespace dravik::cli
