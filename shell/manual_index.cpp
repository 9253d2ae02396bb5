/*
 * Builds a full-text search over the manual's HTML pages. ParseManualContents turns the contents
 * file into entries, and AddFolder reads each distinct page named there once. AddPage keeps each
 * page's title and its plain text (via PlainTextOfHtml), along with lower-case copies of both.
 * Find then matches query words against those copies, scores and snippets the matching pages, and
 * returns them best first. Pages must be added before Find sees them, since pages_ is the only
 * state the calls share.
 */
#include "shell/manual_index.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace dravik {

namespace {

namespace fs = std::filesystem;

// A snippet starts up to 60 bytes before the match and runs 180 bytes: a match at byte 100 gives
// bytes 40 to 220.
constexpr std::size_t kSnippetBefore = 60;
constexpr std::size_t kSnippetLength = 180;
// A word found twice in the text and once in the title scores 2 + 10 = 12.
constexpr int kTitleWeight = 10;  // a word in a page's title outweighs several in its text

// Byte by byte; the cast to unsigned char keeps bytes above 127 from reaching tolower as negative
// values. The length never changes, so offsets found in the copy hold in the original.
std::string lower(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// A file that cannot be opened gives an empty string, so a missing contents file yields no
// entries.
std::string readWhole(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Letters, digits, '.', '-' and any byte with its high bit set (parts of UTF-8 characters) make up
// a word; everything else separates words. "Log-scale, axis" gives "log-scale" and "axis".
std::vector<std::string> wordsOf(std::string_view query)
{
    std::vector<std::string> words;
    std::string word;
    for (char c : query) {
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || (c & 0x80)) {
            word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        } else if (!word.empty()) {
            words.push_back(word);
            word.clear();
        }
    }
    if (!word.empty())
        words.push_back(word);
    return words;
}

// Counts occurrences that do not overlap, so "aa" occurs once in "aaa". The word must not be
// empty, or the search never advances; wordsOf never yields an empty word.
std::size_t countOf(const std::string& text, const std::string& word)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + word.size()))
        ++count;
    return count;
}

struct Entity {
    std::string_view name;
    std::string_view text;
};
// Only these entities are decoded, each to the bytes shown; any other entity stays as literal
// text.
constexpr Entity kEntities[] = {{"&amp;", "&"},   {"&lt;", "<"},          {"&gt;", ">"},
                                {"&quot;", "\""}, {"&#39;", "'"},         {"&nbsp;", " "},
                                {"&deg;", "\xC2\xB0"}, {"&times;", "\xC3\x97"}, {"&le;", "\xE2\x89\xA4"},
                                {"&ge;", "\xE2\x89\xA5"}};

}  // namespace

// "2\tplots.html#axes\tAxes" gives Level 2, Target "plots.html#axes" and Title "Axes"; a line with
// fewer than two tabs, a level that is not all digits, or an empty target is skipped.
std::vector<TManualEntry> ParseManualContents(std::string_view text)
{
    std::vector<TManualEntry> entries;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        // A last line without a newline ends at text.size(), so start passes the end and the loop
        // stops.
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const std::size_t first = line.find('\t');
        const std::size_t second = first == std::string_view::npos ? first : line.find('\t', first + 1);
        if (second == std::string_view::npos)
            continue;
        const std::string_view level = line.substr(0, first);
        // Checking for digits first means stoi never sees text it cannot read.
        if (level.empty() || !std::all_of(level.begin(), level.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        TManualEntry entry;
        entry.Level = std::stoi(std::string(level));
        entry.Target = std::string(line.substr(first + 1, second - first - 1));
        entry.Title = std::string(line.substr(second + 1));
        if (!entry.Target.empty())
            entries.push_back(std::move(entry));
    }
    return entries;
}

std::string PlainTextOfHtml(std::string_view html)
{
    std::string text;
    bool blank = false;
    // White space is only noted as pending and is written as one blank before the next visible
    // character, so the text never starts or ends with a blank.
    auto put = [&](std::string_view piece) {
        for (char c : piece) {
            const bool space = c == ' ' || c == '\n' || c == '\r' || c == '\t';
            if (space) {
                blank = !text.empty();
                continue;
            }
            if (blank)
                text += ' ';
            blank = false;
            text += c;
        }
    };
    std::size_t i = 0;
    while (i < html.size()) {
        const char c = html[i];
        if (c == '<') {
            // Scripts, styles and the head are not read.
            for (std::string_view skipped : {"<style", "<script", "<head"}) {
                if (lower(html.substr(i, skipped.size())) == skipped) {
                    const std::string closing = "</" + std::string(skipped.substr(1)) + ">";
                    const std::size_t end = lower(html.substr(i)).find(closing);
                    i = end == std::string::npos ? html.size() : i + end + closing.size();
                    blank = !text.empty();
                    break;
                }
            }
            // After a skip, i already points past the closing tag, so the loop starts over there;
            // otherwise the ordinary tag at i is dropped.
            if (i >= html.size() || html[i] != '<')
                continue;
            const std::size_t end = html.find('>', i);
            i = end == std::string_view::npos ? html.size() : end + 1;
            blank = !text.empty();  // a tag separates words
            continue;
        }
        // An '&' that starts none of the listed entities falls through and is kept as it is.
        if (c == '&') {
            bool decoded = false;
            for (const Entity& entity : kEntities) {
                if (html.substr(i, entity.name.size()) == entity.name) {
                    put(entity.text);
                    i += entity.name.size();
                    decoded = true;
                    break;
                }
            }
            if (decoded)
                continue;
        }
        put(std::string_view(&html[i], 1));
        ++i;
    }
    return text;
}

// Searching a lower-case copy finds <title> in any case; the offsets apply to html because lower
// keeps the length, and 7 is the length of "<title>".
std::string TitleOfHtml(std::string_view html)
{
    const std::string low = lower(html);
    const std::size_t open = low.find("<title>");
    if (open == std::string::npos)
        return {};
    const std::size_t close = low.find("</title>", open);
    if (close == std::string::npos)
        return {};
    return PlainTextOfHtml(html.substr(open + 7, close - open - 7));
}

void TManualSearch::AddPage(const std::string& page, std::string_view html)
{
    Page entry;
    entry.name = page;
    entry.title = TitleOfHtml(html);
    entry.text = PlainTextOfHtml(html);
    entry.lowerText = lower(entry.text);
    entry.lowerTitle = lower(entry.title);
    pages_.push_back(std::move(entry));
}

// The anchor is cut off, so "plots.html" and "plots.html#axes" are read as one page; names without
// a regular file are skipped, and error_code keeps is_regular_file from throwing.
void TManualSearch::AddFolder(const std::string& directory)
{
    const fs::path folder(directory);
    std::set<std::string> seen;
    for (const TManualEntry& entry : ParseManualContents(readWhole(folder / kManualContentsFile))) {
        const std::string page = entry.Target.substr(0, entry.Target.find('#'));
        if (!seen.insert(page).second)
            continue;
        std::error_code error;
        if (fs::is_regular_file(folder / page, error))
            AddPage(page, readWhole(folder / page));
    }
}

std::vector<TManualSearch::Hit> TManualSearch::Find(std::string_view query) const
{
    const std::vector<std::string> words = wordsOf(query);
    std::vector<Hit> hits;
    if (words.empty())
        return hits;
    for (const Page& page : pages_) {
        int score = 0;
        bool all = true;
        // A page is dropped as soon as one word is found neither in its text nor in its title.
        for (const std::string& word : words) {
            const std::size_t inText = countOf(page.lowerText, word);
            const std::size_t inTitle = countOf(page.lowerTitle, word);
            if (inText == 0 && inTitle == 0) {
                all = false;
                break;
            }
            score += static_cast<int>(inText) + kTitleWeight * static_cast<int>(inTitle);
        }
        if (!all)
            continue;
        Hit hit;
        hit.Page = page.name;
        hit.Title = page.title.empty() ? page.name : page.title;
        hit.Score = score;
        // The snippet is taken around the first query word only; when that word appears only in
        // the title, the hit has no snippet.
        const std::size_t at = page.lowerText.find(words.front());
        if (at != std::string::npos) {
            // Cut between characters, never inside one of several bytes.
            const auto inside = [&page](std::size_t k) {
                return k < page.text.size() && (static_cast<unsigned char>(page.text[k]) & 0xC0) == 0x80;
            };
            std::size_t from = at > kSnippetBefore ? at - kSnippetBefore : 0;
            while (inside(from))
                --from;
            std::size_t to = std::min(page.text.size(), from + kSnippetLength);
            while (inside(to))
                ++to;
            hit.Snippet = (from > 0 ? "..." : "") + page.text.substr(from, to - from)
                        + (to < page.text.size() ? "..." : "");
        }
        hits.push_back(std::move(hit));
    }
    // Because the sort is stable, pages with equal scores keep the order they were added in, which
    // for AddFolder is the contents order.
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.Score > b.Score; });
    return hits;
}

}  // namespace dravik
