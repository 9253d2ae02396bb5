/*
 * Formats a capacity run for people and for plotting, writing to the console, report and plot-data
 * writers from the ProblemModel and the capacity rows the analysis produced. Values stay in ft,
 * tons and cu yd until printing, and the four converters switch them to m, kN and cu m only in SI
 * runs. reportStyleOf takes the SI, LRFD and uplift switches once, and printedRow turns a stored
 * row into the eight printed columns. rowsAtOutputIncrement resamples those columns at multiples
 * of the output increment before writeRow prints them. writePlotBlock writes the same rows and the
 * load-settlement tables to the plot data through a local character buffer that must be flushed at
 * the end.
 */
#include "engine/report.h"

#include "engine/fixed_format.h"
#include "engine/problem_model.h"
#include "engine/units.h"

#include <array>
#include <cmath>
#include <string_view>

namespace dravik::engine {

namespace {

// Efficiency is stored in tons per cu yd; dividing by this one factor converts tons to kN and cu
// yd to cu m in a single step, giving kN per cu m.
constexpr float kTonsPerCuYdPerKnPerCuM = kTonsPerKn / kCuYdPerCuM;
// An interpolated side resistance below this counts as none, which switches on the fill-in rule
// for rows above the first stored length.
constexpr float kNoSideResistanceTons = 1e-5f;
constexpr float kLengthTolerance = 1e-5f;           // relative, for lengths converted back and forth

// A label and the blanks written before it.
struct HeadingField {
    int blanks;
    std::string_view text;
};

// Each field appends its blanks and then its label, so {{5, "LENGTH"}, {2, "VOLUME"}} gives 5
// blanks, LENGTH, 2 blanks and VOLUME: 19 characters.
std::string joinHeading(std::initializer_list<HeadingField> fields)
{
    std::string line;
    for (const HeadingField& f : fields)
        line.append(static_cast<std::size_t>(f.blanks), ' ').append(f.text);
    return line;
}

// In English runs every converter returns its argument unchanged; in SI each divides by the factor
// of its unit.
float lengthOut(float ft, bool si) { return si ? ft / kFtPerM : ft; }
float forceOut(float tons, bool si) { return si ? tons / kTonsPerKn : tons; }
float volumeOut(float cuYd, bool si) { return si ? cuYd / kCuYdPerCuM : cuYd; }
float efficiencyOut(float tonsPerCuYd, bool si) { return si ? tonsPerCuYd / kTonsPerCuYdPerKnPerCuM : tonsPerCuYd; }

}  // namespace

// The braced list fills ReportStyle in field order, so the order si, lrfd, uplift must match its
// declaration.
ReportStyle reportStyleOf(const ProblemModel& model)
{
    return ReportStyle{model.isSI(), model.isLrfd(), model.isUplift()};
}

// Columns 6 to 8 depend on the design method. In LRFD they are the factored side, the factored
// base and their sum, added in tons before conversion. In ASD they are the allowable base load,
// the total allowable load and QU per volume.
PrintedRow printedRow(const CapacityRow& row, const ReportStyle& style)
{
    const bool si = style.si;
    PrintedRow p;
    p.length = lengthOut(row.lengthFt, si);
    p.volume = volumeOut(row.volumeCuYd, si);
    p.side = forceOut(row.sideTons, si);
    p.base = forceOut(row.baseTons, si);
    p.ultimate = forceOut(row.ultimateTons, si);
    if (style.lrfd) {
        p.column6 = forceOut(row.lrfdSideTons, si);
        p.column7 = forceOut(row.lrfdBaseTons, si);
        p.column8 = forceOut(row.lrfdSideTons + row.lrfdBaseTons, si);
    } else {
        p.column6 = forceOut(row.allowableBaseTons, si);
        p.column7 = forceOut(row.allowableTons, si);
        p.column8 = efficiencyOut(row.efficiency, si);
    }
    return p;
}

// ---- shaft section ------------------------------------------------------------

void writeShaftSection(FixedFormatWriter& w, const ProblemModel& model, const ShaftGeometry& shaft)
{
    const bool si = model.isSI();
    const char* lengthUnit = si ? "M" : "FT.";
    // Each line is 6 blanks, the label, the value in a 9-character field with 3 decimals, 2 blanks
    // and the unit.
    const auto valueLine = [&](std::string_view label, float value, std::string_view unit) {
        w.blanks(6).text(label).f(value, 9, 3).blanks(2).line(unit);
    };
    w.blankLines(2).line("     DRILLED SHAFT INFORMATION").line("     -------------------------").endl();
    valueLine("DIAMETER OF STEM          =", lengthOut(shaft.stemDiameterFt, si), lengthUnit);
    valueLine("DIAMETER OF BASE          =", lengthOut(shaft.baseDiameterFt, si), lengthUnit);
    valueLine("END OF STEM TO BASE       =", lengthOut(shaft.bellHeightFt, si), lengthUnit);
    valueLine("ANGLE OF BELL             =", model.bellAngleDeg, "DEG.");
    valueLine("IGNORED TOP PORTION       =", lengthOut(model.topLenFt, si), lengthUnit);
    valueLine("IGNORED BOTTOM PORTION    =", lengthOut(model.bsFt, si), lengthUnit);
    // The steel area is kept in sq in and multiplied by kSqMPerSqIn for SI output.
    valueLine("AREA OF ONE PERCENT STEEL =", si ? shaft.steelAreaIn2 * kSqMPerSqIn : shaft.steelAreaIn2,
              si ? "SQ. M" : "SQ.IN.");
    // Ec is printed in exponent form exactly as read (psi or kPa), so it needs no conversion here.
    w.blanks(6).text("ELASTIC MODULUS, Ec       =").e(model.ecAsRead, 10, 3).blanks(1)
        .line(si ? "KN/SQ M" : "LB/SQ IN");
    valueLine("VOLUME OF UNDERREAM       =", volumeOut(shaft.bellVolumeCuYd, si), si ? "CU. M" : "CU.YDS.");
    w.blankLines(2);
}

// ---- legend and table heading ---------------------------------------------------

void writeResultsLegend(FixedFormatWriter& w, const ReportStyle& style)
{
    static constexpr std::string_view kAsdLegend[] = {
        "QS     = ULTIMATE SIDE RESISTANCE;",
        "QB     = ULTIMATE BASE RESISTANCE;",
        "WT     = WEIGHT OF DRILLED SHAFT (FOR UPLIFT CAPACITY ONLY);",
        "QU     = TOTAL ULTIMATE RESISTANCE;",
        "QBD    = TOTAL ALLOWABLE LOAD USING A FACTOR OF SAFETY",
        "         APPLIED TO THE ULTIMATE BASE RESISTANCE;",
        "QDN    = TOTAL ALLOWABLE LOAD USING FACTORS OF SAFETY",
        "         APPLIED TO THE ULTIMATE SIDE RESISTANCE AND",
        "         THE ULTIMATE BASE RESISTANCE.",
    };
    static constexpr std::string_view kLrfdLegend[] = {
        "QS      = ULTIMATE SIDE RESISTANCE;",
        "QB      = ULTIMATE BASE RESISTANCE;",
        "WT      = WEIGHT OF DRILLED SHAFT (UPLIFT CAPACITY ONLY);",
        "QU      = TOTAL ULTIMATE RESISTANCE;",
        "LRFD QS = TOTAL SIDE FRICTION USING LRFD RESISTANCE FACTOR",
        "          TO THE ULTIMATE SIDE RESISTANCE;",
        "LRFD QB = TOTAL BASE BEARING USING LRFD RESISTANCE FACTOR",
        "          TO THE ULTIMATE BASE RESISTANCE",
        "LRFD QU = TOTAL CAPACITY WITH LRFD RESISTANCE FACTOR.",
    };
    w.blankLines(2).line("     PREDICTED RESULTS").line("     -----------------").endl();
    // The legend is chosen by the design method alone, and each of its lines is indented 5 blanks.
    for (std::string_view text : style.lrfd ? kLrfdLegend : kAsdLegend)
        w.blanks(5).line(text);
}

// Returns the label line and the unit line. The base column is labelled WT in uplift runs and QB
// otherwise; in English LRFD uplift runs the seventh label also becomes WT, with 6 leading blanks
// instead of 2.
std::pair<std::string, std::string> tableHeadingLines(const ReportStyle& style)
{
    const std::string_view base = style.uplift ? "WT" : "QB";
    if (!style.si) {
        const std::string units = joinHeading({{5, "(FEET)"}, {2, "(CU.YDS)"}, {1, "(TONS)"}, {3, "(TONS)"},
                                               {2, "(TONS)"}, {3, "(TONS)"}, {3, "(TONS)"}});
        if (!style.lrfd)
            return {joinHeading({{5, "LENGTH"}, {2, "VOLUME"}, {5, "QS"}, {6, base}, {6, "QU"}, {7, "QBD"},
                                 {6, "QDN"}, {6, "QU/VOLUME"}}),
                    units + joinHeading({{2, "(TONS/CU.YDS)"}})};
        return {joinHeading({{5, "LENGTH"}, {2, "VOLUME"}, {5, "QS"}, {6, base}, {6, "QU"}, {5, "LRFD QS"},
                             {style.uplift ? 6 : 2, style.uplift ? "WT" : "LRFD QB"}, {3, "LRFD QU"}}),
                units + joinHeading({{4, "(TONS)"}})};
    }
    // SI unit lines are the same for ASD and LRFD; only the eighth field changes, to "( KN ) " in
    // uplift runs and "( KN /CU.M) " otherwise.
    const std::string units = joinHeading({{6, "( M ) "}, {1, "(CU.M ) "}, {1, "( KN )"}, {3, "( KN )"},
                                           {2, "( KN )"}, {3, "( KN )"}, {3, "( KN )"}}) +
                              joinHeading({{2, style.uplift ? "( KN ) " : "( KN /CU.M) "}});
    if (!style.lrfd)
        return {joinHeading({{5, "LENGTH"}, {2, "VOLUME"}, {4, "QS"}, {5, base}, {8, "QU"}, {7, "QBD"},
                             {5, "QDN"}, {5, "QU/VOLUME"}}),
                units};
    return {joinHeading({{5, "LENGTH"}, {2, "VOLUME"}, {4, "QS"}, {5, base}, {8, "QU"}, {6, "LRFD QS"},
                         {2, "LRFD QB"}, {3, "LRFD QU"}}),
            units};
}

void writeTableHeading(FixedFormatWriter& w, const ReportStyle& style)
{
    const auto [labels, units] = tableHeadingLines(style);
    w.endl().line(labels).line(units);
}

void writeRow(FixedFormatWriter& w, const PrintedRow& row, const ReportStyle& style)
{
    if (!w.active())
        return;  // the console, when nobody asked for it, takes every row of every diameter
    // Volume and the forces get 1 decimal in SI and 2 in English; length always gets 1 and column
    // 8 always gets 2.
    const int d = style.si ? 1 : 2;
    w.blanks(1).f(row.length, 8, 1).blanks(1).f(row.volume, 8, d).f(row.side, 9, d).f(row.base, 9, d)
        .f(row.ultimate, 9, d).f(row.column6, 9, d).f(row.column7, 9, d).blanks(1).f(row.column8, 9, 2).endl();
}

// ---- rows at the output increment ---------------------------------------------

namespace {

// Linear interpolation on length. For example, lo at 10 and hi at 20 with a length of 15 give t =
// 0.5, so every column is the midpoint. Equal lengths give t = 0 and lo's values, and a length
// below lo.length gives a negative t, which extrapolates.
PrintedRow interpolateRows(const PrintedRow& lo, const PrintedRow& hi, float length)
{
    const float span = hi.length - lo.length;
    const float t = span != 0.0f ? (length - lo.length) / span : 0.0f;
    const auto at = [t](float a, float b) { return a + (b - a) * t; };
    PrintedRow r;
    r.length = length;
    r.volume = at(lo.volume, hi.volume);
    r.side = at(lo.side, hi.side);
    r.base = at(lo.base, hi.base);
    r.ultimate = at(lo.ultimate, hi.ultimate);
    r.column6 = at(lo.column6, hi.column6);
    r.column7 = at(lo.column7, hi.column7);
    r.column8 = at(lo.column8, hi.column8);
    return r;
}

}  // namespace

// Rows must be in ascending length, because upper only moves forward. The output holds rows at
// increment, 2 × increment and so on up to the last stored length, each interpolated between the
// stored rows around it and then filtered by keep.
std::vector<PrintedRow> rowsAtOutputIncrement(const std::vector<PrintedRow>& rows, float increment,
                                              float shortestPrintedLength, bool limitToProposedDepth,
                                              float proposedDepth)
{
    std::vector<PrintedRow> out;
    const auto keep = [&](const PrintedRow& r) {
        // Only rows strictly longer than shortestPrintedLength are kept.
        if (r.length <= shortestPrintedLength)
            return;
        // The proposed depth came back from ft to m: a row at that depth may
        // carry a last-digit difference and must not be lost for it.
        if (limitToProposedDepth && r.length > proposedDepth * (1.0f + kLengthTolerance))
            return;
        out.push_back(r);
    };
    if (rows.empty())
        return out;
    // Without a usable increment, or with a single row, there is nothing to
    // interpolate between: the stored rows are the rows.
    if (!(increment > 0.0f) || rows.size() < 2) {
        for (const PrintedRow& r : rows)
            keep(r);
        return out;
    }
    const float lastLength = rows.back().length;
    // For example, a last length of 47 with an increment of 5 gives 10.4, so 10 trials at 5 to 50,
    // and 50 breaks the loop. The + 1 makes sure a multiple equal to lastLength is still tried
    // when the division comes out just short of a whole number.
    const int count = static_cast<int>(lastLength / increment + 1.0f);
    // upper indexes the hi row; starting at 1 makes lo rows[0], so at least two rows are needed,
    // which the check above ensures.
    std::size_t upper = 1;
    for (int m = 1; m <= count; ++m) {
        const float length = static_cast<float>(m) * increment;
        if (length > lastLength)
            break;
        // Stops at the first row at least as long as the target, or at the last row. A target
        // shorter than rows[0] leaves upper at 1 and is extrapolated below the first row.
        while (upper + 1 < rows.size() && rows[upper].length < length)
            ++upper;
        const PrintedRow& lo = rows[upper - 1];
        const PrintedRow& hi = rows[upper];
        PrintedRow r = interpolateRows(lo, hi, length);
        // Applies only while the first two rows bracket the length. QU is rebuilt from hi's base
        // rather than the interpolated one, and column 8 keeps its interpolated value. Volume
        // scales with length from the first row: a first row of 10 ft with 2 cu yd gives 1 cu yd
        // at 5 ft.
        if (upper == 1 && r.side < kNoSideResistanceTons) {
            // Above the first stored length the side resistance is taken as
            // half of the second row's and the base as the second row's.
            r.side = hi.side / 2.0f;
            r.ultimate = hi.base + r.side;
            r.column6 = hi.column6 / 2.0f;
            r.column7 = hi.column7 / 2.0f;
            r.base = hi.base;
            r.volume = rows.front().length != 0.0f ? length * rows.front().volume / rows.front().length : 0.0f;
        }
        keep(r);
    }
    return out;
}

void writeRowsAtOutputIncrement(FixedFormatWriter& w, const ProblemModel& model, const ShaftGeometry& shaft,
                                const std::vector<CapacityRow>& rows)
{
    const ReportStyle style = reportStyleOf(model);
    std::vector<PrintedRow> printed;
    printed.reserve(rows.size());
    for (const CapacityRow& r : rows)
        printed.push_back(printedRow(r, style));
    // The shortest printed length is the ignored bottom, the ignored top and the bell height
    // together, in the printed length unit.
    const float shortest = lengthOut(shaft.ignoredBottomFt + model.topLenFt + shaft.bellHeightFt, style.si);
    // In SI runs of a given shaft length the rows end at it; a design-load run
    // has no proposed length to end at.
    const bool limitToProposedDepth = style.si && model.shaftLengthGiven();
    // The proposed depth is converted to the same unit as the printed lengths so the two can be
    // compared.
    for (const PrintedRow& r : rowsAtOutputIncrement(printed, model.outputIncrement, shortest, limitToProposedDepth,
                                                     lengthOut(model.proposedDepthFt, style.si)))
        writeRow(w, r, style);
}

// ---- plot data ------------------------------------------------------------------

namespace {

// Plot-data lines: values of a blank and 10 characters in exponent form,
// put together in place and handed to the file some thousands of characters
// at a time (a block holds a line or two for every row). What is held goes
// to the file when the room runs short and at write(), which comes before
// anything else is written to the plot data.
class PlotLines {
public:
    // Keeps a reference, so the plot writer must outlive this object. There is no destructor that
    // flushes: text not passed through write() is never written.
    explicit PlotLines(FixedFormatWriter& plot) : plot_(plot) {}
    PlotLines(const PlotLines&) = delete;
    PlotLines& operator=(const PlotLines&) = delete;

    // Writes in place with no bounds check. It relies on endLine leaving room for one full line,
    // so a line may hold at most kMostValues values.
    PlotLines& value(float v)
    {
        *end_++ = ' ';
        end_ = writeExponentField(end_, v, kWidth, kDecimals);
        return *this;
    }
    void endLine()
    {
        *end_++ = '\n';
        // Flushes when less than one full line of room is left, so the next line always fits in
        // the buffer.
        if (static_cast<std::size_t>(text_.data() + text_.size() - end_) < kLineRoom)
            write();
    }
    void write()
    {
        // Hands the held text to the plot writer as one piece and rewinds the buffer for the next
        // lines.
        plot_.text(std::string_view(text_.data(), static_cast<std::size_t>(end_ - text_.data())));
        end_ = text_.data();
    }

private:
    static constexpr int kWidth = 10;
    static constexpr int kDecimals = 3;
    static constexpr std::size_t kMostValues = 5;
    // Five values, each a blank plus its exponent field, and then the newline.
    static constexpr std::size_t kLineRoom = kMostValues * (1 + exponentFieldRoom(kWidth, kDecimals)) + 1;
    FixedFormatWriter& plot_;
    std::array<char, 64 * kLineRoom> text_;
    char* end_ = text_.data();
};

// Each of the table's 15 points becomes one line of four values: top load, top movement, tip load
// and tip movement.
void writeLoadSettlementLines(PlotLines& lines, const LoadSettlementTable& table)
{
    for (const LoadSettlementPoint& p : table) {
        lines.value(p.topLoad).value(p.topMovement).value(p.tipLoad).value(p.tipMovement);
        lines.endLine();
    }
}

}  // namespace

// The block is a header line, two fixed lines, two lines for each row (five values, then two) and
// the load-settlement lines, flushed once at the end.
void writePlotBlock(FixedFormatWriter& plot, const ProblemModel& model, int blockCount,
                    const std::vector<CapacityRow>& rows)
{
    const ReportStyle style = reportStyleOf(model);
    const bool si = style.si;
    const int curveCount = model.curveCount;
    // The header gives the block number, the row count plus the two fixed lines that follow, and
    // the curve count.
    plot.i(blockCount, 12).i(static_cast<long long>(rows.size()) + 2, 12).i(curveCount, 12).endl();
    plot.line("   0.0  0.0  0.0  0.0  0.0 0.0  0.0  ");
    // The second fixed line starts with the first stored length, or 0 when there are no rows.
    plot.blanks(1).e(rows.empty() ? 0.0f : lengthOut(rows.front().lengthFt, si), 10, 3)
        .line("   0.0   0.0  0.0 0.0  0.0  0.0 ");
    PlotLines lines(plot);
    for (const CapacityRow& r : rows) {
        float values[7] = {lengthOut(r.lengthFt, si), forceOut(r.sideTons, si), forceOut(r.baseTons, si),
                           forceOut(r.ultimateTons, si), 0.0f, 0.0f, 0.0f};
        if (style.lrfd) {
            values[4] = forceOut(r.lrfdSideTons, si);
            values[5] = forceOut(r.lrfdBaseTons, si);
            values[6] = values[4] + values[5];
        } else {
            // ASD plot columns differ from the report's: side over its factor of safety, base over
            // its factor and the total allowable load.
            values[4] = forceOut(r.sideOverFsTons, si);
            values[5] = forceOut(r.baseOverFsTons, si);
            values[6] = forceOut(r.allowableTons, si);
        }
        for (int k = 0; k < 5; ++k)
            lines.value(values[k]);
        lines.endLine();
        for (int k = 5; k < 7; ++k)
            lines.value(values[k]);
        lines.endLine();
    }
    // curveCount is 0 or 3. With 3 curves all three tables are written (45 lines); otherwise only
    // table 1 is written, which the rock routines fill.
    if (curveCount > 1) {
        for (const LoadSettlementTable& table : model.loadSettlement)
            writeLoadSettlementLines(lines, table);
    } else {
        writeLoadSettlementLines(lines, model.rockLoadSettlement());
    }
    lines.write();
}

// Writes, after two blank lines, a three-line request to extend the profile to the writer it is
// given.
void writeProposedDepthNotReachedNote(FixedFormatWriter& console)
{
    console.blankLines(2)
        .line(" NOTE: Please add at least 2-diameter depth to the ")
        .line("       soil profile for program to compute the tip")
        .line("       resistance at the proposed shaft length.");
}

// Prints table 1's top load and top movement as they stand, in the output units the model says it
// already holds, each in a 17-character exponent field.
void writeRockLoadSettlementTable(FixedFormatWriter& report, const ProblemModel& model)
{
    const bool si = model.isSI();
    report.endl();
    report.blanks(22).line(si ? "TOP  LOAD     TOP MOVEMENT        " : "TOP  LOAD     TOP MOVEMENT     ");
    report.blanks(22).line(si ? "   kN              M             " : "   TONS             IN.       ");
    for (const LoadSettlementPoint& p : model.rockLoadSettlement())
        report.blanks(13).e(p.topLoad, 17, 4).e(p.topMovement, 17, 4).endl();
}

// ---- end of the run ---------------------------------------------------------------

void writeMostEfficientShaft(FixedFormatWriter& w, const MostEfficientShaft& best, bool si)
{
    // English values print as stored; in SI each value is converted first and its label ends with
    // an extra blank. The shaft length always prints with no decimals.
    w.blankLines(3);
    if (!si) {
        w.text(" THE MOST EFFICIENT SHAFT FOR THIS SOIL PROFILE").line(" APPEARS TO BE THE FOLLOWING ONE:").endl();
        w.blanks(1).text(" DIAMETER OF STEM       =").f(best.stemDiameterFt, 5, 2).line(" FT.").endl();
        w.blanks(1).text(" DIAMETER OF BASE       =").f(best.baseDiameterFt, 5, 2).line(" FT.").endl();
        w.blanks(1).text(" ESTIMATED SHAFT LENGTH =").f(best.lengthFt, 5, 0).line(" FT.").endl();
        w.blanks(1).text(" VOLUME OF CONCRETE     =").f(best.volumeCuYd, 7, 2).line(" CU.YDS.").endl();
        w.blanks(1).text(" ULTIMATE LOAD CAPACITY =").f(best.ultimateTons, 10, 2).line(" TONS").endl();
        w.blanks(1).text(" QU/VOLUME OF CONCRETE  =").f(best.efficiency, 7, 2).line(" TONS/CU.YD.").endl();
        return;
    }
    w.line(" THE MOST EFFICIENT SHAFT FOR THIS SOIL PROFILE ").line(" APPEARS TO BE THE FOLLOWING ONE:").endl();
    w.blanks(1).text(" DIAMETER OF STEM       = ").f(lengthOut(best.stemDiameterFt, true), 5, 1).line(" M").endl();
    w.blanks(1).text(" DIAMETER OF BASE       = ").f(lengthOut(best.baseDiameterFt, true), 5, 1).line(" M").endl();
    w.blanks(1).text(" ESTIMATED SHAFT LENGTH = ").f(lengthOut(best.lengthFt, true), 5, 0).line(" M").endl();
    w.blanks(1).text(" VOLUME OF CONCRETE     = ").f(volumeOut(best.volumeCuYd, true), 7, 2).line(" CU.M").endl();
    w.blanks(1).text(" ULTIMATE LOAD CAPACITY = ").f(forceOut(best.ultimateTons, true), 10, 2).line(" KN  ").endl();
    w.blanks(1).text(" QU/VOLUME OF CONCRETE  = ").f(efficiencyOut(best.efficiency, true), 7, 2).line(" KN /CU.M")
        .endl();
}

// Writes a fixed note, with a 60-dash rule under its title, after two blank lines.
void writeRockNote(FixedFormatWriter& report)
{
    report.blankLines(2)
        .line("ROCK WITH COMPRESSIVE STRENGTH LESS THAN 1000 PSI (6894 kPA)")
        .line(std::string(60, '-'))
        .line("IF THE SETTLEMENT IS LESS THAN 0.4 IN. (10 mm), THE LOAD IS")
        .line("CARRIED ENTIRELY IN SIDE RESISTANCE.  IF THE SETTLEMENT IS")
        .line("GREATER THAN 0.4 IN. (10 MM), THE LOAD IS CARRIED ENTIRELY")
        .line("IN END BEARING.");
}

}  // namespace dravik::engine
