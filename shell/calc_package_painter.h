// The calculation package laid out on portrait pages and written as a PDF
// file of vectors: the title block on every page, the text and tables
// flowing from page to page (tables split between rows, their header
// repeated), the graphs drawn by the graph painter and the elevation by the
// elevation painter. The command `dravik report` and the desktop program's
// File › Export Report both write through ExportCalcPackage.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "shell/calc_package.h"

namespace dravik {

enum class PageFormat { A4, Letter };

// US Letter where the user's locale measures in the US system, else A4.
PageFormat DefaultPageFormat();
// "a4" or "letter" (any letter case); nothing for another name.
std::optional<PageFormat> PageFormatNamed(std::string_view name);

// Writes `package` as a PDF file at `path`, drawing its pictures from
// `source`. The document is made whole first and replaces the file all or
// nothing (components/replace_file.h): a failure leaves an earlier file as it
// was. A link at `path` is the user's own: the file it names is replaced.
PackageOutcome WriteCalcPackagePdf(const CalcPackage& package, CalcPackageSource& source, PageFormat page,
                                       const std::string& path);

// The package of the last run of `project` (read from the files beside its
// data file) written to `path`.
PackageOutcome ExportCalcPackage(const TProgramData& project, const CalcPackageOptions& options, PageFormat page,
                                     const std::string& path);

}  // namespace dravik
