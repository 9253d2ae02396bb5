// Text for spreadsheets: CSV fields (RFC 4180) and rows of separated fields.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace dravik {

// A CSV field: quoted (with doubled quotes) when it holds a comma, a quote or
// a line break; as it is otherwise.
std::string CsvField(std::string_view text);

// Appends the fields joined by `separator` and ended by CRLF, the line end of
// CSV files and of tables on the clipboard.
void AppendSeparatedRow(std::string& out, const std::vector<std::string>& fields, std::string_view separator);

}  // namespace dravik
