// The user's manual as a set of HTML pages: the pages written in the small
// Markdown of markdown.h, with the parts the program knows better than any
// writer made from its own tables, so that the manual cannot drift from
// the program:
//
//   {{contents}}            the chapters and their sections
//   {{inputs A B ...}}      the project values A, B ... (names of TInputId): name, unit in English
//                           and SI units, meaning, the values accepted and the usual range with
//                           their reasons, from the range table
//   {{soil-table-inputs}}   the columns of the soil-layer table, from the range table
//   {{layer-inputs N}}      the columns of the layer data of soil type N, from the range table
//   {{soil-types}}          the nine soil types with the page of each
//   {{method N}}            how the analysis treats soil type N, with its sources
//   {{analysis-topics}}     the walk, the design search, ASD and LRFD, the t-z curves
//   {{sources}}             every published source the analysis follows
//
// Every page gets its title, a line of links (contents, previous, next) and
// the manual's style. BuildManual also checks the result: every link and
// anchor resolves, every page a window opens exists, every input of the
// range table is documented on some page.
#pragma once

#include "manual/markdown.h"

#include <map>
#include <string>
#include <vector>

namespace dravik::manual {

struct TPageSource {
    std::string Name;      // "dialog-shaft" (the .md file without extension)
    std::string Markdown;
};

struct TBuiltManual {
    std::map<std::string, std::string> Files;  // file name ("dialog-shaft.html", "contents.tsv") → content
    std::vector<std::string> Problems;         // what the checks found; empty when the manual is sound
};

// Builds the pages in the order given (the order of the contents).
TBuiltManual BuildManual(const std::vector<TPageSource>& pages);

// The links of a set of HTML files that point at no file or no anchor:
// "page.html: target.html#anchor". Links with a scheme (https:, mailto:) are not followed.
std::vector<std::string> BrokenLinks(const std::map<std::string, std::string>& htmlFiles);

// The href targets and the anchors (id and name attributes) of an HTML page.
std::vector<std::string> LinksOf(const std::string& html);
std::vector<std::string> AnchorsOf(const std::string& html);

}  // namespace dravik::manual
