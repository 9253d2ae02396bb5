// The file formats a graph is saved in, and which one a file name and a
// chosen file type give. A typed name decides by its extension when it has
// one of the graph formats (in any letter case); otherwise the type chosen in
// the save dialog decides and its extension is appended, so that "pier"
// saved as PNG becomes "pier.png", a PNG image.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace dravik {

enum class GraphFileFormat { Bmp, Png, Svg, Pdf };

// The format of a file name's extension ("x.PNG" is Png); nothing for another
// or no extension.
std::optional<GraphFileFormat> GraphFileFormatOfName(std::string_view path);

// "bmp", "png", "svg", "pdf".
std::string_view GraphFileExtension(GraphFileFormat format);

struct GraphFileTarget {
    std::string path;
    GraphFileFormat format = GraphFileFormat::Bmp;
};

// Where and how to save: the typed name and its own format, or the name with
// the chosen type's extension appended and that type.
GraphFileTarget GraphFileTargetFor(const std::string& typedPath, GraphFileFormat chosenType);

}  // namespace dravik
