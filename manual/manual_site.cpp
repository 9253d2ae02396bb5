/*
 * Turns the manual's page sources into finished HTML pages and a contents file, and gathers every
 * problem it finds without stopping. SiteBuilder converts each page's Markdown twice. The first
 * pass uses a directive handler that returns nothing and only collects headings. This lets the
 * contents list and the previous/next links name pages that come later. The second pass expands
 * the {{...}} directives into generated tables and lists and wraps each page in navigation.
 * Afterwards the builder checks links, the window pages, the first page, and that every input
 * field appeared in some field table.
 */
#include "manual/manual_site.h"

#include "shell/help_pages.h"
#include "shell/manual_index.h"
#include "shell/range_table.h"
#include "shell/soil_methods.h"
#include "units/unit_strings.h"

#include <algorithm>
#include <set>
#include <sstream>
#include <stdexcept>

namespace dravik::manual {

namespace {

// The project values a page may list, by the names used in {{inputs ...}}.
struct NamedInput {
    const char* name;
    TInputId id;
};
// Maps the words allowed in {{inputs ...}} to field ids; a word not listed here throws, and the
// throw becomes a problem of the page using it.
constexpr NamedInput kProjectInputs[] = {
    {"UnitSystem", TInputId::UnitSystem},           {"LoadingType", TInputId::LoadingType},
    {"UpliftFactor", TInputId::UpliftFactor},       {"OutputIncrement", TInputId::OutputIncrement},
    {"SandEndBearing", TInputId::SandEndBearing},   {"DesignMethod", TInputId::DesignMethod},
    {"MinDiameter", TInputId::MinDiameter},         {"MaxDiameter", TInputId::MaxDiameter},
    {"BellRatio", TInputId::BellRatio},             {"BellAngle", TInputId::BellAngle},
    {"UpperExclusion", TInputId::UpperExclusion},   {"LowerExclusion", TInputId::LowerExclusion},
    {"ShaftModulus", TInputId::ShaftModulus},       {"LayerCount", TInputId::LayerCount},
    {"WaterTableDepth", TInputId::WaterTableDepth}, {"ShaftLength", TInputId::ShaftLength},
    {"DesignLoad", TInputId::DesignLoad},           {"SafetyFactorSide", TInputId::SafetyFactorSide},
    {"SafetyFactorBase", TInputId::SafetyFactorBase},
};

// Embedded in the head of every page, so each HTML file stands alone without a separate
// stylesheet.
const char* kStyle =
    "body { font-family: sans-serif; margin: 12px; }\n"
    "h1 { font-size: 160%; color: #1f3b5a; }\n"
    "h2 { font-size: 130%; color: #1f3b5a; margin-top: 18px; }\n"
    "h3 { font-size: 112%; color: #1f3b5a; }\n"
    "table.grid { border-collapse: collapse; margin: 6px 0; }\n"
    "table.grid th { background-color: #dde6f0; text-align: left; }\n"
    "table.note td { background-color: #fff6d8; padding: 6px; }\n"
    "p.nav { font-size: 90%; color: #555555; }\n"
    "code, pre { font-family: monospace; }\n"
    "pre { background-color: #f2f2f2; padding: 6px; }\n"
    "span.small { font-size: 90%; color: #444444; }\n";

// Splits on any whitespace; empty arguments give an empty list, so {{inputs}} with no names yields
// a table with only its header row.
std::vector<std::string> words(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string word; in >> word;)
        out.push_back(word);
    return out;
}

// An empty English label means the field has no unit; a label shared by both systems is shown
// once, e.g. "deg", otherwise both are shown, e.g. "ft / m".
std::string unitCell(const TInputField& field)
{
    const std::string english = field.UnitLabel(kUnitsEnglish);
    const std::string si = field.UnitLabel(kUnitsSI);
    if (english.empty())
        return "none";
    return english == si ? english : english + " / " + si;
}

// The band of one severity in both systems ("0 < x <= 30 ft; 0 < x <= 30 m").
std::string bandCell(const TInputField& field, TSeverity severity)
{
    // No rule of this severity: the Accepted column says "any value" (nothing is refused), while
    // the Usual range column stays empty.
    const bool any = std::any_of(field.Rules.begin(), field.Rules.end(),
                                 [severity](const TRangeRule& r) { return r.Severity == severity; });
    if (!any)
        return severity == TSeverity::Error ? "any value" : "";
    const std::string english = field.RangeText(kUnitsEnglish, severity);
    const std::string si = field.RangeText(kUnitsSI, severity);
    return english == si ? english : english + "; " + si;
}

// Joins the non-empty reasons of all rules with "; "; rules without a reason add nothing.
std::string reasonsCell(const TInputField& field)
{
    std::string text;
    for (const TRangeRule& rule : field.Rules)
        if (!rule.Reason.empty())
            text += (text.empty() ? "" : "; ") + rule.Reason;
    return text;
}

// Keeps a reference to the page sources, so the vector passed in must outlive the builder;
// headings_ is indexed in step with sources_.
class SiteBuilder {
public:
    explicit SiteBuilder(const std::vector<TPageSource>& sources) : sources_(sources) {}

    // Order matters: headings_ must be complete for all pages before any page is expanded, because
    // titleOf(i + 1) and contents() read pages not yet converted.
    TBuiltManual run()
    {
        // Headings first: {{contents}} lists them on the first page.
        for (const TPageSource& source : sources_)
            headings_.push_back(MarkdownToHtml(source.Markdown, [](const std::string&, const std::string&) {
                                    return std::string();
                                }).Headings);
        TBuiltManual built;
        for (std::size_t i = 0; i < sources_.size(); ++i) {
            current_ = sources_[i].Name;
            TMarkdownPage page;
            // A throwing directive (unknown name, bad soil type, unknown source key) drops only
            // this page: it is reported with its file name and no HTML file is made for it, so
            // links to it will later show up as broken.
            try {
                page = MarkdownToHtml(sources_[i].Markdown, [this](const std::string& name, const std::string& args) {
                    return directive(name, args);
                });
            } catch (const std::exception& error) {
                problems_.push_back(sources_[i].Name + ".md: " + error.what());
                continue;
            }
            // A missing title is only reported; the page is still written, and titleOf falls back
            // to the page name.
            if (page.Title.empty())
                problems_.push_back(sources_[i].Name + ".md: no title (a line \"# Title\")");
            built.Files[fileOf(i)] = wrap(i, page);
        }
        // Added after all pages; check() filters on the ".html" suffix, so this file is never
        // scanned for links.
        built.Files[kManualContentsFile] = contentsFile();
        check(built);
        built.Problems = problems_;
        return built;
    }

private:
    std::string fileOf(std::size_t i) const { return sources_[i].Name + ".html"; }

    // Uses the first level-1 heading from the first pass, not the second-pass page title, so
    // navigation can name any page before it is converted.
    std::string titleOf(std::size_t i) const
    {
        for (const THeading& h : headings_[i])
            if (h.Level == 1)
                return h.Text;
        return sources_[i].Name;
    }

    // The same navigation line goes above and below the body; the first page gets no Previous link
    // and the last page no Next link.
    std::string wrap(std::size_t i, const TMarkdownPage& page) const
    {
        std::string nav = "<p class=\"nav\"><a href=\"" + std::string(kManualFirstPage) + "\">Contents</a>";
        if (i > 0)
            nav += " &nbsp;|&nbsp; Previous: <a href=\"" + fileOf(i - 1) + "\">" + EscapeHtml(titleOf(i - 1)) + "</a>";
        if (i + 1 < sources_.size())
            nav += " &nbsp;|&nbsp; Next: <a href=\"" + fileOf(i + 1) + "\">" + EscapeHtml(titleOf(i + 1)) + "</a>";
        nav += "</p>\n";
        return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + EscapeHtml(page.Title)
             + "</title>\n<style>\n" + kStyle + "</style></head>\n<body>\n" + nav + page.Html + "<hr>\n" + nav
             + "</body></html>\n";
    }

    // One tab-separated line per page, "1\tname.html\tTitle", followed by one line per level-2
    // heading, "2\tname.html#anchor\tHeading"; the text is not HTML-escaped.
    std::string contentsFile() const
    {
        std::string text;
        for (std::size_t i = 0; i < sources_.size(); ++i) {
            text += "1\t" + fileOf(i) + "\t" + titleOf(i) + "\n";
            for (const THeading& h : headings_[i])
                if (h.Level == 2)
                    text += "2\t" + fileOf(i) + "#" + h.Anchor + "\t" + h.Text + "\n";
        }
        return text;
    }

    // ---- directives

    std::string directive(const std::string& name, const std::string& args)
    {
        if (name == "contents")
            return contents();
        if (name == "inputs")
            return inputs(args);
        if (name == "soil-table-inputs")
            return fieldTable(fieldsWhere([](const TInputField& f) { return f.Scope == TInputScope::Layer; }));
        if (name == "layer-inputs")
            return layerInputs(soilType(args));
        if (name == "soil-types")
            return soilTypes();
        if (name == "method")
            return method(SoilMethodOf(soilType(args)), 3);
        if (name == "methods")
            return allMethods();
        if (name == "analysis-topics")
            return analysisTopics();
        if (name == "sources")
            return sources();
        throw std::runtime_error("unknown directive {{" + name + "}}");
    }

    // std::stoi throws on arguments that do not start with a number; codes outside 1 to 9 are
    // refused here so that SoilMethodOf only ever sees valid codes.
    static std::int32_t soilType(const std::string& args)
    {
        const int code = std::stoi(args);
        if (code < 1 || code > 9)
            throw std::runtime_error("soil type " + args + " is not 1 to 9");
        return code;
    }

    // Starts at index 1, leaving out the first page, which holds the list; each page lists its
    // level-2 sections as a nested list, and the heading text goes through InlineToHtml so inline
    // markup renders.
    std::string contents() const
    {
        std::string html = "<ul>\n";
        for (std::size_t i = 1; i < sources_.size(); ++i) {
            html += "<li><a href=\"" + fileOf(i) + "\">" + EscapeHtml(titleOf(i)) + "</a>";
            std::string sections;
            for (const THeading& h : headings_[i])
                if (h.Level == 2)
                    sections += "<li><a href=\"" + fileOf(i) + "#" + h.Anchor + "\">" + InlineToHtml(h.Text) + "</a></li>\n";
            if (!sections.empty())
                html += "\n<ul>\n" + sections + "</ul>\n";
            html += "</li>\n";
        }
        return html + "</ul>\n";
    }

    // Returns pointers to the entries of InputFields() in that list's order, for every field the
    // predicate accepts.
    template <class Predicate>
    std::vector<const TInputField*> fieldsWhere(Predicate predicate) const
    {
        std::vector<const TInputField*> fields;
        for (const TInputField& field : InputFields())
            if (predicate(field))
                fields.push_back(&field);
        return fields;
    }

    // Keeps the order in which the names are written, so the table rows follow the page's own
    // order.
    std::string inputs(const std::string& args)
    {
        std::vector<const TInputField*> fields;
        for (const std::string& word : words(args)) {
            const auto* named = std::find_if(std::begin(kProjectInputs), std::end(kProjectInputs),
                                             [&word](const NamedInput& n) { return word == n.name; });
            if (named == std::end(kProjectInputs))
                throw std::runtime_error("no project value named " + word);
            fields.push_back(&InputField(named->id));
        }
        return fieldTable(fields);
    }

    // Selects the layer-boundary fields that apply to this soil type and orders them by their
    // Column value.
    std::string layerInputs(std::int32_t soilType)
    {
        std::vector<const TInputField*> fields = fieldsWhere([soilType](const TInputField& f) {
            return f.Scope == TInputScope::LayerBoundary
                && std::find(f.SoilTypes.begin(), f.SoilTypes.end(), soilType) != f.SoilTypes.end();
        });
        std::sort(fields.begin(), fields.end(),
                  [](const TInputField* a, const TInputField* b) { return a->Column < b->Column; });
        return fieldTable(fields);
    }

    // Every field shown here is marked as documented; check() reports any input that no table on
    // any page listed.
    std::string fieldTable(const std::vector<const TInputField*>& fields)
    {
        std::string html = "<table class=\"grid\" cellspacing=\"0\" cellpadding=\"4\" border=\"1\">\n"
                           "<tr><th>Field</th><th>Unit (English / SI)</th><th>Meaning</th><th>Accepted</th>"
                           "<th>Usual range</th><th>Why</th></tr>\n";
        for (const TInputField* field : fields) {
            documented_.insert(field->Id);
            std::string meaning = EscapeHtml(field->Meaning);
            if (field->ZeroMeansNotGiven)
                meaning += " <i>(0: not given, the program's default applies)</i>";
            if (field->Integer)
                meaning += " <i>(a whole number)</i>";
            html += "<tr><td><b>" + EscapeHtml(PlainName(field->Name)) + "</b></td><td>" + EscapeHtml(unitCell(*field))
                  + "</td><td>" + meaning + "</td><td>" + EscapeHtml(bandCell(*field, TSeverity::Error)) + "</td><td>"
                  + EscapeHtml(bandCell(*field, TSeverity::Warning)) + "</td><td><span class=\"small\">"
                  + EscapeHtml(reasonsCell(*field)) + "</span></td></tr>\n";
        }
        return html + "</table>\n"
                      "<p><span class=\"small\">A value outside <i>Accepted</i> is refused when it is typed; one "
                      "outside <i>Usual range</i> is accepted with a warning, and Check Data lists it before a run. "
                      "Limits are given in the unit of each system.</span></p>\n";
    }

    // Drops every '&' character, e.g. "&Depth" becomes "Depth".
    static std::string PlainName(const std::string& name)
    {
        std::string plain;
        for (char c : name)
            if (c != '&')
                plain += c;
        return plain;
    }

    // One row for each code from 1 to 9; codes 4 and 7 get extra wording, and the row links to the
    // code's layer-data page and to its method anchor on the methods page.
    std::string soilTypes() const
    {
        std::string html = "<table class=\"grid\" cellspacing=\"0\" cellpadding=\"4\" border=\"1\">\n"
                           "<tr><th>Code</th><th>Soil or rock type</th><th>Layer data</th><th>Method</th></tr>\n";
        for (std::int32_t code = 1; code <= 9; ++code) {
            const TSoilMethod& method = SoilMethodOf(code);
            std::string name = method.Name;
            if (code == 4)
                name += " (side friction or end bearing)";
            if (code == 7)
                name += " (side friction and end bearing)";
            html += "<tr><td>" + std::to_string(code) + "</td><td>" + EscapeHtml(name) + "</td><td><a href=\""
                  + help_page::LayerDataPage(code) + "\">" + EscapeHtml(name) + " layer data</a></td><td><a href=\""
                  + std::string(help_page::kMethods) + "#" + method.Anchor + "\">" + EscapeHtml(method.Summary)
                  + "</a></td></tr>\n";
        }
        return html + "</table>\n";
    }

    static std::string statementList(const std::vector<std::string>& statements)
    {
        std::string html = "<ul>\n";
        for (const std::string& s : statements)
            html += "<li>" + EscapeHtml(s) + "</li>\n";
        return html + "</ul>\n";
    }

    // Keys are joined with "; "; an unknown key throws, which turns into a problem for the page.
    static std::string sourceLinks(const std::vector<std::string>& keys)
    {
        std::string html;
        for (const std::string& key : keys) {
            const TMethodSource* source = MethodSourceOf(key);
            if (!source)
                throw std::runtime_error("no source " + key);
            html += std::string(html.empty() ? "" : "; ") + "<a href=\"" + help_page::kMethods + "#" + source->Anchor
                  + "\">" + EscapeHtml(source->Key) + "</a>";
        }
        return html;
    }

    // The level is that of the enclosing heading, so with level 3 the part titles become h4; parts
    // with no statements are left out entirely.
    std::string method(const TSoilMethod& m, int level) const
    {
        const std::string h = "h" + std::to_string(level + 1);
        std::string html = "<p>" + EscapeHtml(m.Summary) + "</p>\n";
        const std::pair<const char*, const std::vector<std::string>*> parts[] = {
            {"Side resistance", &m.Side},
            {"Base resistance", &m.Base},
            {"Values the program supplies", &m.Defaults},
            {"Load-settlement curve of a tip in it", &m.Settlement},
        };
        for (const auto& [title, statements] : parts)
            if (!statements->empty())
                html += "<" + h + ">" + title + "</" + h + ">\n" + statementList(*statements);
        return html + "<p><b>Sources:</b> " + sourceLinks(m.Sources) + "</p>\n";
    }

    // Each heading carries both an id and a name with the method's anchor, so AnchorsOf finds the
    // target of links from soilTypes(); the set removes repeated layer-data pages and sorts them.
    std::string allMethods() const
    {
        std::string html;
        for (const TSoilMethod& m : SoilMethods()) {
            std::string codes;
            for (std::int32_t code : m.SoilTypes)
                codes += (codes.empty() ? "" : " and ") + std::to_string(code);
            html += "<h3 id=\"" + m.Anchor + "\"><a name=\"" + m.Anchor + "\"></a>" + EscapeHtml(m.Name)
                  + " (soil type " + codes + ")</h3>\n" + method(m, 3);
            html += "<p>Layer data: ";
            std::set<std::string> pages;
            for (std::int32_t code : m.SoilTypes)
                pages.insert(help_page::LayerDataPage(code));
            for (const std::string& page : pages)
                html += "<a href=\"" + page + "\">" + page + "</a> ";
            html += "</p>\n";
        }
        return html;
    }

    std::string analysisTopics() const
    {
        std::string html;
        for (const TMethodTopic& topic : AnalysisTopics()) {
            html += "<h3 id=\"" + topic.Anchor + "\"><a name=\"" + topic.Anchor + "\"></a>" + EscapeHtml(topic.Title)
                  + "</h3>\n" + statementList(topic.Statements);
            if (!topic.Sources.empty())
                html += "<p><b>Sources:</b> " + sourceLinks(topic.Sources) + "</p>\n";
        }
        return html;
    }

    // Emits the anchors that sourceLinks() points to, so a key present in MethodSources() always
    // has a target on the page holding {{sources}}.
    static std::string sources()
    {
        std::string html = "<ul>\n";
        for (const TMethodSource& source : MethodSources())
            html += "<li><a name=\"" + source.Anchor + "\" id=\"" + source.Anchor + "\"></a>" + EscapeHtml(source.Citation)
                  + "</li>\n";
        return html + "</ul>\n";
    }

    // ---- checks

    void check(const TBuiltManual& built)
    {
        std::map<std::string, std::string> html;
        for (const auto& [file, content] : built.Files)
            if (file.size() > 5 && file.substr(file.size() - 5) == ".html")
                html[file] = content;
        for (const std::string& broken : BrokenLinks(html))
            problems_.push_back("broken link: " + broken);
        for (const char* page : help_page::WindowPages())
            if (!html.count(page))
                problems_.push_back(std::string("a window opens ") + page + ", which is not in the manual");
        if (!html.count(kManualFirstPage))
            problems_.push_back(std::string("no first page ") + kManualFirstPage);
        for (const TInputField& field : InputFields())
            if (!documented_.count(field.Id))
                problems_.push_back("the input \"" + field.Name + "\" is on no page of the manual");
    }

    const std::vector<TPageSource>& sources_;
    std::vector<std::vector<THeading>> headings_;
    std::string current_;
    // Filled by fieldTable() during the second pass and read by check().
    std::set<TInputId> documented_;
    std::vector<std::string> problems_;
};

// Collects the quoted values of attribute="..." in order; the match must follow a space or a
// newline, so "data-id=" or a tab before href is skipped. For example, <a href="b.html#x"> gives
// b.html#x. An unclosed quote ends the scan.
std::vector<std::string> attributeValues(const std::string& html, const std::string& attribute)
{
    std::vector<std::string> values;
    const std::string needle = attribute + "=\"";
    for (std::size_t at = html.find(needle); at != std::string::npos; at = html.find(needle, at + 1)) {
        // Only whole attribute names: "href", not a word ending in it.
        if (at > 0 && html[at - 1] != ' ' && html[at - 1] != '\n')
            continue;
        const std::size_t start = at + needle.size();
        const std::size_t end = html.find('"', start);
        if (end == std::string::npos)
            break;
        values.push_back(html.substr(start, end - start));
    }
    return values;
}

// Turns each "&amp;" back into "&" so that links compare against raw file names and anchors.
std::string unescapeAmpersands(std::string text)
{
    for (std::size_t at = text.find("&amp;"); at != std::string::npos; at = text.find("&amp;", at + 1))
        text.replace(at, 5, "&");
    return text;
}

}  // namespace

std::vector<std::string> LinksOf(const std::string& html)
{
    std::vector<std::string> links;
    for (const std::string& link : attributeValues(html, "href"))
        links.push_back(unescapeAmpersands(link));
    return links;
}

// Both id and name values count as link targets, because the generated headings use both.
std::vector<std::string> AnchorsOf(const std::string& html)
{
    std::vector<std::string> anchors = attributeValues(html, "id");
    for (const std::string& name : attributeValues(html, "name"))
        anchors.push_back(name);
    return anchors;
}

// A link with ':' anywhere is taken as leading outside the manual; "#sec" alone points into the
// same file. For example, in a.html the link b.html#x is broken when b.html is missing or has no
// id or name equal to "x".
std::vector<std::string> BrokenLinks(const std::map<std::string, std::string>& htmlFiles)
{
    std::vector<std::string> broken;
    for (const auto& [file, html] : htmlFiles) {
        for (const std::string& link : LinksOf(html)) {
            if (link.find(':') != std::string::npos)
                continue;  // https:, mailto: ...: outside the manual
            const std::size_t hash = link.find('#');
            const std::string target = hash == std::string::npos ? link : link.substr(0, hash);
            const std::string anchor = hash == std::string::npos ? std::string() : link.substr(hash + 1);
            const std::string page = target.empty() ? file : target;
            const auto found = htmlFiles.find(page);
            if (found == htmlFiles.end()) {
                broken.push_back(file + ": " + link);
                continue;
            }
            if (!anchor.empty()) {
                const std::vector<std::string> anchors = AnchorsOf(found->second);
                if (std::find(anchors.begin(), anchors.end(), anchor) == anchors.end())
                    broken.push_back(file + ": " + link);
            }
        }
    }
    return broken;
}

// Each call builds a fresh SiteBuilder, so the headings, problems and documented inputs of one
// build never carry over into the next.
TBuiltManual BuildManual(const std::vector<TPageSource>& pages) { return SiteBuilder(pages).run(); }

}  // namespace dravik::manual
