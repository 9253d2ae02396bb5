// Builds the user's manual: reads the pages listed in a contents list
// (one page name per line, the first page first), writes the HTML pages and
// contents.tsv into the output folder, and fails with the problems found
// (a broken link, a page a window opens that is missing, an input of the
// range table on no page) so that a build never ships an unsound manual.
//
//   dravik_manual_builder PAGES_FOLDER OUTPUT_FOLDER
#include "manual/manual_site.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

constexpr const char* kPageList = "pages.txt";

std::string readWhole(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::cerr << "usage: dravik_manual_builder PAGES_FOLDER OUTPUT_FOLDER\n";
        return 64;
    }
    const fs::path pagesFolder(argv[1]);
    const fs::path outputFolder(argv[2]);
    try {
        std::vector<dravik::manual::TPageSource> pages;
        std::istringstream list(readWhole(pagesFolder / kPageList));
        for (std::string name; std::getline(list, name);) {
            if (!name.empty() && name.back() == '\r')
                name.pop_back();
            if (name.empty() || name.front() == '#')
                continue;
            pages.push_back({name, readWhole(pagesFolder / (name + ".md"))});
        }
        const dravik::manual::TBuiltManual manual = dravik::manual::BuildManual(pages);
        if (!manual.Problems.empty()) {
            for (const std::string& problem : manual.Problems)
                std::cerr << "manual: " << problem << '\n';
            return 1;
        }
        fs::create_directories(outputFolder);
        for (const auto& [file, content] : manual.Files) {
            std::ofstream out(outputFolder / file, std::ios::binary | std::ios::trunc);
            out << content;
            if (!out)
                throw std::runtime_error("cannot write " + (outputFolder / file).string());
        }
    } catch (const std::exception& error) {
        std::cerr << "manual: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
