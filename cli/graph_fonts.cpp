#include "cli/graph_fonts.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <system_error>

#if !defined(_WIN32) && DRAVIK_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace dravik::cli {

namespace fs = std::filesystem;

namespace {

// Code points the serif family holds for certain: the printable ASCII
// characters and the printable half of Latin-1.
constexpr char32_t kFirstPrintable = 0x20;
constexpr char32_t kLastPrintableAscii = 0x7E;
constexpr char32_t kFirstPrintableLatin1 = 0xA0;
constexpr char32_t kLastLatin1 = 0xFF;

bool inSerifRange(char32_t c)
{
    return (c >= kFirstPrintable && c <= kLastPrintableAscii) || (c >= kFirstPrintableLatin1 && c <= kLastLatin1);
}

// The faces of the serif family the graphs draw in: plain text and bold.
constexpr std::array<const char*, 2> kSerifFaceFiles{"LiberationSerif-Regular.ttf", "LiberationSerif-Bold.ttf"};

// Where distributions install them: Debian and Ubuntu; Fedora; Arch and others.
constexpr std::array<const char*, 3> kSerifFolderCandidates{
    "/usr/share/fonts/truetype/liberation", "/usr/share/fonts/liberation-serif", "/usr/share/fonts/liberation"};

// The machine's configuration and its folder of rule files.
constexpr const char* kMachineConfigurationFile = "/etc/fonts/fonts.conf";
constexpr const char* kMachineRuleFolder = "/etc/fonts/conf.d";
// The machine's font caches (system-wide, and the user's under XDG_CACHE_HOME).
constexpr const char* kMachineCacheFolder = "/var/cache/fontconfig";

// Rule files whose number says they set how glyphs are rendered: 10 to 19 the
// machine's defaults (antialiasing, hinting, subpixel order, LCD filter), 20
// to 29 rendering options of single fonts, 90 to 99 synthetic bold and
// oblique faces. The others choose and substitute families, which the own
// configuration does itself for the one family it holds.
bool isRenderingRuleFile(const std::string& name)
{
    if (name.size() < 8 || name[2] != '-' || !name.ends_with(".conf"))
        return false;
    const char tens = name[0];
    return (tens == '1' || tens == '2' || tens == '9') && name[1] >= '0' && name[1] <= '9';
}

std::string xmlEscaped(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c;
        }
    }
    return out;
}

bool pathExists(const fs::path& path)
{
    std::error_code ec;
    return fs::exists(path, ec);
}

}  // namespace

bool InGraphSerifRange(std::string_view utf8)
{
    const auto byte = [&utf8](std::size_t i) { return static_cast<std::uint8_t>(utf8[i]); };
    for (std::size_t i = 0; i < utf8.size();) {
        const std::uint8_t lead = byte(i);
        if (lead < 0x80) {
            if (!inSerifRange(lead))
                return false;
            ++i;
            continue;
        }
        // Within U+00A0 to U+00FF every character is two bytes, C2 or C3 and a
        // continuation byte; any other sequence is a character out of range
        // (or no UTF-8 at all).
        if ((lead != 0xC2 && lead != 0xC3) || i + 1 >= utf8.size() || (byte(i + 1) & 0xC0) != 0x80)
            return false;
        const char32_t c = (static_cast<char32_t>(lead & 0x1F) << 6) | (byte(i + 1) & 0x3F);
        if (!inSerifRange(c))
            return false;
        i += 2;
    }
    return true;
}

std::vector<fs::path> GraphSerifFolders()
{
    std::vector<fs::path> folders;
#if !defined(_WIN32)
    for (const char* candidate : kSerifFolderCandidates) {
        const fs::path folder(candidate);
        if (std::all_of(kSerifFaceFiles.begin(), kSerifFaceFiles.end(),
                        [&folder](const char* face) { return pathExists(folder / face); }))
            folders.push_back(folder);
    }
#endif
    return folders;
}

std::string GraphFontConfiguration(const std::vector<fs::path>& serifFolders, const fs::path& machineRuleFolder)
{
    std::string xml = "<?xml version=\"1.0\"?>\n<fontconfig>\n";
    for (const fs::path& folder : serifFolders)
        xml += "  <dir>" + xmlEscaped(folder.string()) + "</dir>\n";
    xml += std::string("  <cachedir>") + kMachineCacheFolder + "</cachedir>\n"
           "  <cachedir prefix=\"xdg\">fontconfig</cachedir>\n"
           // The graphs ask for Times New Roman; as on the machine, its metric
           // twin answers where it is not installed, and is the serif default.
           "  <alias binding=\"same\"><family>Times New Roman</family>"
           "<accept><family>Liberation Serif</family></accept></alias>\n"
           "  <alias binding=\"same\"><family>serif</family>"
           "<prefer><family>Liberation Serif</family></prefer></alias>\n";
    std::vector<std::string> ruleFiles;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(machineRuleFolder, ec)) {
        const std::string name = entry.path().filename().string();
        if (isRenderingRuleFile(name))
            ruleFiles.push_back(name);
    }
    // In the machine's order: by name, as fontconfig reads a folder.
    std::sort(ruleFiles.begin(), ruleFiles.end());
    for (const std::string& name : ruleFiles)
        xml += "  <include ignore_missing=\"yes\">" + xmlEscaped((machineRuleFolder / name).string()) + "</include>\n";
    xml += "</fontconfig>\n";
    return xml;
}

bool UseGraphFontConfiguration()
{
#if defined(_WIN32) || !DRAVIK_HAVE_FONTCONFIG
    return false;
#else
    for (const char* chosen : {"FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT"}) {
        if (std::getenv(chosen) != nullptr)
            return false;
    }
    if (!pathExists(kMachineConfigurationFile) || pathExists("/etc/fonts/local.conf"))
        return false;
    // A personal configuration, where fontconfig looks for one.
    const char* home = std::getenv("HOME");
    const char* xdgConfig = std::getenv("XDG_CONFIG_HOME");
    const fs::path configHome =
        xdgConfig != nullptr && *xdgConfig != '\0' ? fs::path(xdgConfig) : fs::path(home != nullptr ? home : "") / ".config";
    if (pathExists(configHome / "fontconfig"))
        return false;
    if (home != nullptr && (pathExists(fs::path(home) / ".fonts.conf") || pathExists(fs::path(home) / ".fonts.conf.d")))
        return false;

    const std::vector<fs::path> folders = GraphSerifFolders();
    if (folders.empty())
        return false;
    const std::string xml = GraphFontConfiguration(folders, kMachineRuleFolder);
    FcConfig* config = FcConfigCreate();
    if (config == nullptr)
        return false;
    bool ready = FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(xml.c_str()), FcFalse) &&
                 FcConfigBuildFonts(config);
    // Both faces must be in the font set: a face the configuration could not
    // read would be drawn in whatever fontconfig finds instead.
    if (ready) {
        for (const int weight : {FC_WEIGHT_REGULAR, FC_WEIGHT_BOLD}) {
            FcPattern* pattern = FcPatternBuild(nullptr, FC_FAMILY, FcTypeString, "Liberation Serif", FC_WEIGHT,
                                                FcTypeInteger, weight, FC_SLANT, FcTypeInteger, FC_SLANT_ROMAN,
                                                static_cast<char*>(nullptr));
            FcObjectSet* objects = FcObjectSetBuild(FC_FILE, static_cast<char*>(nullptr));
            FcFontSet* found = pattern != nullptr && objects != nullptr ? FcFontList(config, pattern, objects) : nullptr;
            ready = ready && found != nullptr && found->nfont > 0;
            if (found != nullptr)
                FcFontSetDestroy(found);
            if (objects != nullptr)
                FcObjectSetDestroy(objects);
            if (pattern != nullptr)
                FcPatternDestroy(pattern);
        }
    }
    // The current configuration keeps a reference of its own.
    ready = ready && FcConfigSetCurrent(config);
    FcConfigDestroy(config);
    return ready;
#endif
}

}  // namespace dravik::cli
