#include "cli/graph_fonts.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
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
// Its rule file that lets the metric twin answer for Times New Roman.
constexpr const char* kMachineMetricAliases = "30-metric-aliases.conf";

// The family the graphs ask for, and its metric twin that answers for it.
constexpr const char* kGraphFamily = "Times New Roman";
constexpr const char* kSerifFamily = "Liberation Serif";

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

// Every element named `tag` of the XML text outside comments, as written.
std::string elementsNamed(std::string_view xml, std::string_view tag)
{
    std::string elements;
    const std::string open = "<" + std::string(tag);
    const std::string close = "</" + std::string(tag) + ">";
    for (std::size_t at = 0; at < xml.size();) {
        const std::size_t comment = xml.find("<!--", at);
        const std::size_t element = xml.find(open, at);
        if (element == std::string_view::npos)
            break;
        if (comment < element) {
            const std::size_t commentEnd = xml.find("-->", comment + 4);
            if (commentEnd == std::string_view::npos)
                break;
            at = commentEnd + 3;
            continue;
        }
        const std::size_t next = element + open.size();
        // "<dir>" or "<dir prefix=...>", not "<dirs>"
        if (next >= xml.size() || (xml[next] != '>' && xml[next] != ' ' && xml[next] != '\t')) {
            at = next;
            continue;
        }
        const std::size_t end = xml.find(close, next);
        if (end == std::string_view::npos)
            break;
        elements += std::string(xml.substr(element, end + close.size() - element)) + "\n";
        at = end + close.size();
    }
    return elements;
}

std::string fileText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

#if !defined(_WIN32) && DRAVIK_HAVE_FONTCONFIG

// A configuration read from its XML text, its fonts listed from the caches.
struct OwnedConfig {
    FcConfig* config = nullptr;
    explicit OwnedConfig(const std::string& xml) : config(FcConfigCreate())
    {
        if (config != nullptr &&
            (!FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(xml.c_str()), FcFalse) ||
             !FcConfigBuildFonts(config))) {
            FcConfigDestroy(config);
            config = nullptr;
        }
    }
    ~OwnedConfig()
    {
        if (config != nullptr)
            FcConfigDestroy(config);
    }
    OwnedConfig(const OwnedConfig&) = delete;
    OwnedConfig& operator=(const OwnedConfig&) = delete;
};

// The files of the plain and bold upright faces of a family in a configuration.
std::vector<std::string> faceFiles(FcConfig* config, const char* family)
{
    std::vector<std::string> files;
    for (const int weight : {FC_WEIGHT_REGULAR, FC_WEIGHT_BOLD}) {
        FcPattern* pattern = FcPatternBuild(nullptr, FC_FAMILY, FcTypeString, family, FC_WEIGHT, FcTypeInteger, weight,
                                            FC_SLANT, FcTypeInteger, FC_SLANT_ROMAN, static_cast<char*>(nullptr));
        FcObjectSet* objects = FcObjectSetBuild(FC_FILE, static_cast<char*>(nullptr));
        FcFontSet* found = pattern != nullptr && objects != nullptr ? FcFontList(config, pattern, objects) : nullptr;
        for (int i = 0; found != nullptr && i < found->nfont; ++i) {
            FcChar8* file = nullptr;
            if (FcPatternGetString(found->fonts[i], FC_FILE, 0, &file) == FcResultMatch && file != nullptr)
                files.emplace_back(reinterpret_cast<const char*>(file));
        }
        if (found != nullptr)
            FcFontSetDestroy(found);
        if (objects != nullptr)
            FcObjectSetDestroy(objects);
        if (pattern != nullptr)
            FcPatternDestroy(pattern);
    }
    return files;
}

// Whether the machine's configuration would draw the graphs in the faces of
// the serif folders: no Times New Roman installed anywhere in its font
// folders (that would be drawn instead), and no other copy of the serif
// family (another version of it could be chosen). Only the machine's font
// caches are read for this, none of its rules.
bool graphFontsAreTheMachines(const MachineFontPlaces& machine, const std::vector<fs::path>& serifFolders)
{
    const OwnedConfig all("<?xml version=\"1.0\"?>\n<fontconfig>\n" + machine.folders + machine.caches + "</fontconfig>\n");
    if (all.config == nullptr || !faceFiles(all.config, kGraphFamily).empty())
        return false;
    const std::vector<std::string> serifFaces = faceFiles(all.config, kSerifFamily);
    return serifFaces.size() == kSerifFaceFiles.size() &&
           std::all_of(serifFaces.begin(), serifFaces.end(), [&serifFolders](const std::string& file) {
               return std::any_of(serifFolders.begin(), serifFolders.end(), [&file](const fs::path& folder) {
                   return fs::path(file).parent_path() == folder;
               });
           });
}

// Makes the configuration of the XML text the current one when it holds both
// serif faces (a face it could not read would be drawn in whatever fontconfig
// finds instead).
bool useConfiguration(const std::string& xml)
{
    const OwnedConfig own(xml);
    if (own.config == nullptr || faceFiles(own.config, kSerifFamily).size() < kSerifFaceFiles.size())
        return false;
    // The current configuration keeps a reference of its own.
    return FcConfigSetCurrent(own.config) != FcFalse;
}

#endif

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

MachineFontPlaces MachineFontPlacesIn(std::string_view configuration)
{
    return {elementsNamed(configuration, "dir"), elementsNamed(configuration, "cachedir")};
}

std::string ExistingCacheElements(std::string_view cacheElements, const char* home, const char* xdgCacheHome)
{
    constexpr std::string_view kOpen = "<cachedir";
    constexpr std::string_view kClose = "</cachedir>";
    const auto isSet = [](const char* value) { return value != nullptr && *value != '\0'; };
    std::string kept;
    std::size_t at = 0;
    while (at < cacheElements.size()) {
        const std::size_t lineEnd = std::min(cacheElements.find('\n', at), cacheElements.size());
        const std::string_view element = cacheElements.substr(at, lineEnd - at);
        at = lineEnd + 1;
        if (element.empty())
            continue;
        // The folder the element names, where it can be told for certain.
        std::optional<fs::path> folder;
        const std::size_t tagEnd = element.find('>');
        if (element.starts_with(kOpen) && element.ends_with(kClose) && tagEnd != std::string_view::npos &&
            tagEnd + 1 + kClose.size() <= element.size()) {
            std::string_view attributes = element.substr(kOpen.size(), tagEnd - kOpen.size());
            while (!attributes.empty() && (attributes.back() == ' ' || attributes.back() == '\t'))
                attributes.remove_suffix(1);
            const std::string_view text = element.substr(tagEnd + 1, element.size() - kClose.size() - tagEnd - 1);
            const bool plainText = !text.empty() && text.find_first_of("&<\r\t ") == std::string_view::npos;
            if (plainText && attributes.empty() && text.front() == '/')
                folder = fs::path(text);
            else if (plainText && attributes.empty() && text.starts_with("~/") && isSet(home))
                folder = fs::path(home) / text.substr(2);
            else if (plainText && (attributes == " prefix=\"xdg\"" || attributes == "\tprefix=\"xdg\"") &&
                     text.front() != '/') {
                if (isSet(xdgCacheHome))
                    folder = fs::path(xdgCacheHome) / text;
                else if (isSet(home))
                    folder = fs::path(home) / ".cache" / text;
            }
        }
        if (!folder || pathExists(*folder))
            kept += std::string(element) + "\n";
    }
    return kept;
}

std::string GraphFontConfiguration(const std::vector<fs::path>& serifFolders, const std::string& cacheElements,
                                   const fs::path& machineRuleFolder)
{
    std::string xml = "<?xml version=\"1.0\"?>\n<fontconfig>\n";
    for (const fs::path& folder : serifFolders)
        xml += "<dir>" + xmlEscaped(folder.string()) + "</dir>\n";
    xml += cacheElements;
    // The graphs ask for Times New Roman; as on the machine, its metric twin
    // answers where it is not installed, and is the serif default.
    xml += std::string("<alias binding=\"same\"><family>") + kGraphFamily + "</family><accept><family>" +
           kSerifFamily + "</family></accept></alias>\n" +
           "<alias binding=\"same\"><family>serif</family><prefer><family>" + kSerifFamily +
           "</family></prefer></alias>\n";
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
        xml += "<include ignore_missing=\"yes\">" + xmlEscaped((machineRuleFolder / name).string()) + "</include>\n";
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
    // Without the metric aliases the machine draws Times New Roman in its
    // serif default, which need not be Liberation Serif.
    if (!pathExists(fs::path(kMachineRuleFolder) / kMachineMetricAliases))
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
    MachineFontPlaces machine = MachineFontPlacesIn(fileText(kMachineConfigurationFile));
    machine.caches = ExistingCacheElements(machine.caches, home, std::getenv("XDG_CACHE_HOME"));
    return graphFontsAreTheMachines(machine, folders) &&
           useConfiguration(GraphFontConfiguration(folders, machine.caches, kMachineRuleFolder));
#endif
}

}  // namespace dravik::cli
