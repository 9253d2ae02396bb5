/*
 * Builds spreadsheet text: CsvField quotes a field only when it must, and AppendSeparatedRow joins
 * ready-made fields with a separator and ends the row with CRLF.
 */
#include "components/csv_text.h"

namespace dravik {

std::string CsvField(std::string_view text)
{
    if (text.find_first_of(",\"\r\n") == std::string_view::npos)
        return std::string(text);
    std::string quoted = "\"";
    for (char c : text) {
        // Each quote is doubled, so a"b comes out as "a""b".
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

void AppendSeparatedRow(std::string& out, const std::vector<std::string>& fields, std::string_view separator)
{
    for (std::size_t k = 0; k < fields.size(); ++k) {
        if (k > 0)
            out += separator;
        out += fields[k];
    }
    out += "\r\n";
}

}  // namespace dravik
