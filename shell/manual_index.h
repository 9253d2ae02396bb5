// The user's manual as the help window reads it: its table of contents and a
// full-text search over its pages.
//
// The manual is a folder of HTML pages written at build time (see manual/),
// with "contents.tsv", one line per entry of the table of contents:
//   level <TAB> page[#anchor] <TAB> title
// Level 1 is a chapter, level 2 a section of it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace dravik {

// The name of the contents file and of the first page in the manual's folder
// (where the folder is: shell/installed_files.h).
inline constexpr const char* kManualContentsFile = "contents.tsv";
inline constexpr const char* kManualFirstPage = "index.html";

struct TManualEntry {
    int Level = 1;
    std::string Target;  // "page.html" or "page.html#anchor"
    std::string Title;
};

// The entries of a contents file; lines that do not hold three fields are skipped.
std::vector<TManualEntry> ParseManualContents(std::string_view text);

// The text a reader sees of an HTML page: tags dropped, the common entities
// decoded, runs of white space made one blank.
std::string PlainTextOfHtml(std::string_view html);
// The text of the page's <title>, empty when it has none.
std::string TitleOfHtml(std::string_view html);

class TManualSearch {
public:
    struct Hit {
        std::string Page;
        std::string Title;
        int Score = 0;         // occurrences of the words, a word in the title counting more
        std::string Snippet;   // the text around the first occurrence
    };

    void AddPage(const std::string& page, std::string_view html);
    // Reads every page named in the folder's contents file.
    void AddFolder(const std::string& directory);

    // The pages that hold every word of `query` (letters compared without
    // regard to case), best first; nothing for a query without words.
    std::vector<Hit> Find(std::string_view query) const;

    std::size_t PageCount() const { return pages_.size(); }

private:
    struct Page {
        std::string name;
        std::string title;
        std::string text;       // plain text
        std::string lowerText;  // the same, lower case, for matching
        std::string lowerTitle;
    };
    std::vector<Page> pages_;
};

}  // namespace dravik
