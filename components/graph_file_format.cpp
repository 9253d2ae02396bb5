/*
 * Maps file names and save-dialog choices to graph formats through the single kFormats table,
 * which both lookups scan in order. lowerExtension isolates the extension of the last path
 * component. GraphFileFormatOfName matches that extension against the table. GraphFileTargetFor
 * keeps a typed name whose extension names a graph format, and otherwise appends the chosen type's
 * extension.
 */
#include "components/graph_file_format.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace dravik {

namespace {

struct FormatName {
    GraphFileFormat format;
    std::string_view extension;
};

constexpr std::array<FormatName, 4> kFormats{{
    {GraphFileFormat::Bmp, "bmp"},
    {GraphFileFormat::Png, "png"},
    {GraphFileFormat::Svg, "svg"},
    {GraphFileFormat::Pdf, "pdf"},
}};

// The extension of the file name (after the last "." of its last component).
std::string lowerExtension(std::string_view path)
{
    const std::size_t slash = path.find_last_of("/\\");
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    // A name that starts with its only dot, such as ".png", counts as having no extension.
    if (dot == std::string_view::npos || dot == 0)
        return {};
    std::string ext(name.substr(dot + 1));
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext;
}

}  // namespace

std::optional<GraphFileFormat> GraphFileFormatOfName(std::string_view path)
{
    const std::string ext = lowerExtension(path);
    for (const FormatName& f : kFormats)
        if (ext == f.extension)
            return f.format;
    return std::nullopt;
}

std::string_view GraphFileExtension(GraphFileFormat format)
{
    for (const FormatName& f : kFormats)
        if (f.format == format)
            return f.extension;
    return {};
}

GraphFileTarget GraphFileTargetFor(const std::string& typedPath, GraphFileFormat chosenType)
{
    if (const auto own = GraphFileFormatOfName(typedPath))
        return {typedPath, *own};
    // Any other extension is kept: "data.txt" with Png chosen becomes "data.txt.png".
    return {typedPath + "." + std::string(GraphFileExtension(chosenType)), chosenType};
}

}  // namespace dravik
