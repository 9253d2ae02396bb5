#include "shell/run_files_reader.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace dravik {

namespace {

// ---- text helpers -------------------------------------------------------------------

std::vector<std::string_view> linesOf(std::string_view text)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

std::vector<std::string_view> tokensOf(std::string_view line)
{
    std::vector<std::string_view> tokens;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && isBlank(line[i]))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && !isBlank(line[i]))
            ++i;
        if (i > start)
            tokens.push_back(line.substr(start, i - start));
    }
    return tokens;
}

// A whole token as a number (fixed or exponent form; NaN and Inf as the
// writer spells them).
std::optional<double> numberOf(std::string_view token)
{
    if (token.empty())
        return std::nullopt;
    const char* first = token.data();
    const char* last = token.data() + token.size();
    if (*first == '+')
        ++first;
    double value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || end != last)
        return std::nullopt;
    return value;
}

// Digits after the decimal point of a number token in fixed notation.
int decimalsOf(std::string_view token)
{
    const std::size_t point = token.find('.');
    return point == std::string_view::npos ? 0 : static_cast<int>(token.size() - point - 1);
}

bool contains(std::string_view line, std::string_view text) { return line.find(text) != std::string_view::npos; }

// The first number after the first "=" of a labelled line.
std::optional<double> valueAfterEquals(std::string_view line)
{
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos)
        return std::nullopt;
    const auto tokens = tokensOf(line.substr(eq + 1));
    if (tokens.empty())
        return std::nullopt;
    return numberOf(tokens.front());
}

// All tokens of the line as numbers, or nothing when one is not a number.
std::optional<std::vector<double>> numbersOf(std::string_view line)
{
    std::vector<double> values;
    for (std::string_view token : tokensOf(line)) {
        const auto v = numberOf(token);
        if (!v)
            return std::nullopt;
        values.push_back(*v);
    }
    return values;
}

// ---- report labels ----------------------------------------------------------------------

constexpr std::string_view kDesignLoadLabel = "TOTAL LOAD =";
constexpr std::string_view kProposedDepthLabel = "PROPOSED DEPTH =";
constexpr std::string_view kShaftSectionTitle = "DRILLED SHAFT INFORMATION";
constexpr std::string_view kStemLabel = "DIAMETER OF STEM";
constexpr std::string_view kBaseLabel = "DIAMETER OF BASE";
constexpr std::string_view kBellHeightLabel = "END OF STEM TO BASE";
constexpr std::string_view kSteelAreaLabel = "AREA OF ONE PERCENT STEEL";
constexpr std::string_view kDateLabel = "Date:";
constexpr std::string_view kTimeLabel = "Time:";
// The soil echo: one block per layer, its top and its bottom boundary.
constexpr std::string_view kEchoLayerLabel = "LAYER NO";
constexpr std::string_view kEchoTopLabel = "AT THE TOP";
constexpr std::string_view kEchoBottomLabel = "AT THE BOTTOM";
constexpr std::string_view kEchoKLabel = "LATERAL EARTH-PRESSURE COEFFICIENT-K";
constexpr std::string_view kEchoBetaLabel = "SKIN FRICTION COEFFICIENT- BETA";
constexpr std::string_view kEchoAlphaLabel = "STRENGTH REDUCTION FACTOR-ALPHA";
constexpr std::string_view kEchoNcLabel = "END BEARING COEFFICIENT-Nc";
constexpr std::string_view kTzCurvesTitle = "RESULT FROM TREND (AVERAGED) LINE";
constexpr std::string_view kNeedAnotherLayer = "NEED ANOTHER SOIL LAYER";
constexpr std::string_view kMostEfficientTitle = "THE MOST EFFICIENT SHAFT FOR THIS SOIL PROFILE";
constexpr std::string_view kEstimatedLengthLabel = "ESTIMATED SHAFT LENGTH";
constexpr std::string_view kVolumeLabel = "VOLUME OF CONCRETE";
constexpr std::string_view kUltimateLabel = "ULTIMATE LOAD CAPACITY";
constexpr std::string_view kEfficiencyLabel = "QU/VOLUME OF CONCRETE";

// The label line of a capacity table heading: "LENGTH VOLUME QS QB QU ...".
bool isTableLabelLine(std::string_view line)
{
    const auto tokens = tokensOf(line);
    return tokens.size() >= 8 && tokens[0] == "LENGTH" && tokens[1] == "VOLUME";
}

// The style of the run from the two heading lines: the column labels tell the
// method (QBD for ASD, LRFD QS for LRFD) and the loading (WT in the base
// column), the unit line the unit system.
RunStyle styleOfHeading(std::string_view labels, std::string_view units)
{
    const auto tokens = tokensOf(labels);
    RunStyle style;
    style.lrfd = contains(labels, "LRFD");
    style.uplift = tokens.size() > 3 && tokens[3] == "WT";
    style.si = !contains(units, "FEET");
    return style;
}

enum class ReportPart { Heading, Section, MostEfficient };

void readMostEfficientLine(std::string_view line, MostEfficientShaft& best)
{
    const auto value = valueAfterEquals(line);
    if (!value)
        return;
    // "QU/VOLUME OF CONCRETE" holds the volume's label: it is looked for first.
    if (contains(line, kEfficiencyLabel))
        best.efficiency = *value;
    else if (contains(line, kStemLabel))
        best.stemDiameter = *value;
    else if (contains(line, kBaseLabel))
        best.baseDiameter = *value;
    else if (contains(line, kEstimatedLengthLabel))
        best.length = *value;
    else if (contains(line, kVolumeLabel))
        best.volume = *value;
    else if (contains(line, kUltimateLabel))
        best.ultimate = *value;
}

void readShaftLine(std::string_view line, ShaftSection& shaft)
{
    const auto value = valueAfterEquals(line);
    if (!value)
        return;
    if (contains(line, kStemLabel))
        shaft.stemDiameter = *value;
    else if (contains(line, kBaseLabel))
        shaft.baseDiameter = *value;
    else if (contains(line, kBellHeightLabel))
        shaft.bellHeight = *value;
    else if (contains(line, kSteelAreaLabel))
        shaft.steelArea = *value;
}

std::string trimmedText(std::string_view s)
{
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return std::string(s);
}

// "Date:  December 12, 2026     Time:  17:57:15"
void readDateLine(std::string_view line, ParsedReport& report)
{
    const std::size_t date = line.find(kDateLabel);
    const std::size_t time = line.find(kTimeLabel);
    if (date == std::string_view::npos)
        return;
    const std::size_t dateStart = date + kDateLabel.size();
    const std::size_t dateEnd = time == std::string_view::npos || time < dateStart ? line.size() : time;
    report.analysisDate = trimmedText(line.substr(dateStart, dateEnd - dateStart));
    if (time != std::string_view::npos)
        report.analysisTime = trimmedText(line.substr(time + kTimeLabel.size()));
}

// One line of the soil echo: a new layer, a boundary, or a coefficient of the
// current boundary.
class SoilEchoReader {
public:
    explicit SoilEchoReader(std::vector<EchoedLayer>& layers) : layers_(layers) {}

    void read(std::string_view line)
    {
        if (contains(line, kEchoLayerLabel)) {
            layers_.emplace_back();
            boundary_ = nullptr;
            return;
        }
        if (layers_.empty())
            return;
        if (contains(line, kEchoTopLabel)) {
            boundary_ = &layers_.back().top;
            return;
        }
        if (contains(line, kEchoBottomLabel)) {
            boundary_ = &layers_.back().bottom;
            return;
        }
        if (boundary_ == nullptr)
            return;
        const auto value = valueAfterEquals(line);
        if (!value)
            return;
        if (contains(line, kEchoKLabel))
            boundary_->k = *value;
        else if (contains(line, kEchoBetaLabel))
            boundary_->beta = *value;
        else if (contains(line, kEchoAlphaLabel))
            boundary_->alpha = *value;
        else if (contains(line, kEchoNcLabel))
            boundary_->nc = *value;
    }

private:
    std::vector<EchoedLayer>& layers_;
    LayerCoefficients* boundary_ = nullptr;
};

// ---- run notes ------------------------------------------------------------------

bool hasLetter(std::string_view line)
{
    return std::any_of(line.begin(), line.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; });
}

// A note of the rock and settlement routines begins with the name of its
// routine in capitals and a colon ("STRONG ROCK: ...", "T-Z SOLVER: ..."), a
// note on a quantity with its name and an equals sign ("CU/PA =   3.31 AT
// ..."), one line per note: such a line starts a warning of its own.
bool startsTaggedNote(std::string_view words)
{
    const std::size_t tagEnd = words.find_first_of(":=");
    if (tagEnd == std::string_view::npos || tagEnd == 0)
        return false;
    return std::all_of(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(tagEnd), [](char c) {
        return (c >= 'A' && c <= 'Z') || c == ' ' || c == '-' || c == '/';
    });
}

std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && (isBlank(s.front()) || s.front() == '*'))
        s.remove_prefix(1);
    while (!s.empty() && (isBlank(s.back()) || s.back() == '*'))
        s.remove_suffix(1);
    return s;
}

}  // namespace

// ---- report -------------------------------------------------------------------------

ParsedReport ParseReport(std::string_view text)
{
    ParsedReport report;
    ReportPart part = ReportPart::Heading;
    ReportSection* section = nullptr;
    // Rows are read after the unit line of a table heading (past the notes
    // the walk down the profile prints before them) until the first line
    // that is not a row.
    enum class Rows { Before, Reading, Done } rows = Rows::Done;
    bool decimalsKnown = false;
    SoilEchoReader soilEcho(report.layers);

    const auto lines = linesOf(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        if (contains(line, kMostEfficientTitle)) {
            part = ReportPart::MostEfficient;
            report.mostEfficient = MostEfficientShaft{};
            section = nullptr;
            continue;
        }
        if (contains(line, kShaftSectionTitle)) {
            part = ReportPart::Section;
            report.sections.emplace_back();
            section = &report.sections.back();
            rows = Rows::Done;
            continue;
        }
        switch (part) {
        case ReportPart::Heading:
            if (report.analysisDate.empty() && contains(line, kDateLabel))
                readDateLine(line, report);
            soilEcho.read(line);
            if (!report.mode && contains(line, kDesignLoadLabel)) {
                report.mode = RunMode::DesignLoad;
                report.designValue = valueAfterEquals(line).value_or(0.0);
            } else if (!report.mode && contains(line, kProposedDepthLabel)) {
                report.mode = RunMode::ShaftLength;
                report.designValue = valueAfterEquals(line).value_or(0.0);
            }
            break;
        case ReportPart::MostEfficient:
            readMostEfficientLine(line, *report.mostEfficient);
            break;
        case ReportPart::Section:
            if (isTableLabelLine(line) && i + 1 < lines.size()) {
                if (!report.style)
                    report.style = styleOfHeading(line, lines[i + 1]);
                ++i;  // the unit line
                rows = Rows::Before;
                continue;
            }
            if (rows != Rows::Done) {
                const auto values = numbersOf(line);
                if (values && values->size() == kCapacityColumnCount) {
                    CapacityRow row;
                    std::copy(values->begin(), values->end(), row.values.begin());
                    if (!section->rows.empty() && !(row.length() > section->rows.back().length())) {
                        rows = Rows::Done;  // the table printed a second time
                        continue;
                    }
                    if (!decimalsKnown) {
                        const auto tokens = tokensOf(line);
                        for (int c = 0; c < kCapacityColumnCount; ++c)
                            report.decimals[static_cast<std::size_t>(c)] = decimalsOf(tokens[static_cast<std::size_t>(c)]);
                        decimalsKnown = true;
                    }
                    section->rows.push_back(row);
                    rows = Rows::Reading;
                    continue;
                }
                if (rows == Rows::Reading)
                    rows = Rows::Done;
            }
            if (contains(line, kTzCurvesTitle))
                section->tzCurves = true;
            else if (contains(line, kNeedAnotherLayer))
                section->needAnotherLayer = true;
            else
                readShaftLine(line, section->shaft);
            break;
        }
    }
    return report;
}

// ---- plot data ------------------------------------------------------------------

namespace {

// A stream of the file's numbers; a token that is not a number ends it.
class NumberStream {
public:
    explicit NumberStream(std::string_view text) : text_(text) {}

    std::optional<double> next()
    {
        while (pos_ < text_.size() && isBlank(text_[pos_]))
            ++pos_;
        const std::size_t start = pos_;
        while (pos_ < text_.size() && !isBlank(text_[pos_]))
            ++pos_;
        if (pos_ == start)
            return std::nullopt;
        return numberOf(text_.substr(start, pos_ - start));
    }

    std::optional<int> nextCount(int highest)
    {
        const auto v = next();
        if (!v || !(*v >= 0) || *v > highest || *v != std::floor(*v))
            return std::nullopt;
        return static_cast<int>(*v);
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

// Counts beyond these mean a damaged file: the engine writes at most a few
// hundred rows per block (profiles of at most 500 ft).
constexpr int kMaxBlockPoints = 100000;
constexpr int kMaxBlocks = 100000;
constexpr int kPlotRowValues = 7;
constexpr int kSettlementRows = 15;
constexpr int kLeadingZeroPoints = 2;  // the origin and the first length with zeros
constexpr int kBoundsCurvesAbove = 1;  // a flag above this value: three t-z groups

std::optional<PlotDataBlock> readBlock(NumberStream& in)
{
    PlotDataBlock block;
    if (!in.nextCount(kMaxBlocks))
        return std::nullopt;
    const auto points = in.nextCount(kMaxBlockPoints);
    const auto flag = in.next();
    if (!points || !flag || *points < kLeadingZeroPoints)
        return std::nullopt;
    block.curveFlag = static_cast<int>(*flag);
    for (int j = 0; j < *points; ++j) {
        std::array<double, kPlotRowValues> row{};
        for (double& v : row) {
            const auto x = in.next();
            if (!x)
                return std::nullopt;
            v = *x;
        }
        if (j >= kLeadingZeroPoints)
            block.rows.push_back(row);
    }
    const int groups = block.curveFlag > kBoundsCurvesAbove ? 3 : 1;
    for (int g = 0; g < groups; ++g) {
        std::vector<LoadSettlementPoint> curve;
        for (int k = 0; k < kSettlementRows; ++k) {
            LoadSettlementPoint p;
            for (double* v : {&p.topLoad, &p.topMovement, &p.tipLoad, &p.tipMovement}) {
                const auto x = in.next();
                if (!x)
                    return std::nullopt;
                *v = *x;
            }
            curve.push_back(p);
        }
        block.groups.push_back(std::move(curve));
    }
    return block;
}

}  // namespace

std::vector<PlotDataBlock> ParsePlotData(std::string_view text)
{
    std::vector<PlotDataBlock> blocks;
    NumberStream in(text);
    while (auto block = readBlock(in))
        blocks.push_back(std::move(*block));
    return blocks;
}

// ---- run notes ------------------------------------------------------------------

std::vector<std::string> ParseRunNotes(std::string_view text)
{
    std::vector<std::string> warnings;
    std::string paragraph;
    bool error = false;
    const auto close = [&] {
        if (!paragraph.empty())
            warnings.push_back((error ? "ERROR: " : "") + paragraph);
        paragraph.clear();
        error = false;
    };
    for (std::string_view line : linesOf(text)) {
        if (!hasLetter(line)) {
            close();
            continue;
        }
        const std::string_view words = trimmed(line);
        if (words == "WARNING") {
            close();
            continue;
        }
        if (words == "ERROR") {
            close();
            error = true;
            continue;
        }
        if (startsTaggedNote(words))
            close();
        if (!paragraph.empty())
            paragraph += ' ';
        paragraph += words;
    }
    close();
    return warnings;
}

}  // namespace dravik
