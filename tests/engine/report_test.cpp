// Report tables and plot-data blocks of the capacity analysis, compared line
// for line with the fixed layouts.
#include "engine/fixed_format.h"
#include "engine/problem_model.h"
#include "engine/report.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace dravik::engine {
namespace {

// Splits text at each newline with std::getline; a final newline adds no empty element, but an
// empty line inside the text stays as "", which is why the first element of a block that opens
// with "\n" is "".
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

TEST(Report, TableHeadingOfEveryCase)
{
    // One expected heading per combination of the three ReportStyle flags. Going by the labels,
    // the second flag of each initializer brings in the LRFD columns, and the third puts WT in
    // place of QB.
    struct Case {
        ReportStyle style;
        const char* labels;
        const char* units;
    };
    // The blanks before each label, as laid down for the eight cases.
    const Case cases[] = {
        {{false, false, false},
         "     LENGTH  VOLUME     QS      QB      QU       QBD      QDN      QU/VOLUME",
         "     (FEET)  (CU.YDS) (TONS)   (TONS)  (TONS)   (TONS)   (TONS)  (TONS/CU.YDS)"},
        {{false, true, false},
         "     LENGTH  VOLUME     QS      QB      QU     LRFD QS  LRFD QB   LRFD QU",
         "     (FEET)  (CU.YDS) (TONS)   (TONS)  (TONS)   (TONS)   (TONS)    (TONS)"},
        {{false, false, true},
         "     LENGTH  VOLUME     QS      WT      QU       QBD      QDN      QU/VOLUME",
         "     (FEET)  (CU.YDS) (TONS)   (TONS)  (TONS)   (TONS)   (TONS)  (TONS/CU.YDS)"},
        {{false, true, true},
         "     LENGTH  VOLUME     QS      WT      QU     LRFD QS      WT   LRFD QU",
         "     (FEET)  (CU.YDS) (TONS)   (TONS)  (TONS)   (TONS)   (TONS)    (TONS)"},
        {{true, false, false},
         "     LENGTH  VOLUME    QS     QB        QU       QBD     QDN     QU/VOLUME",
         "      ( M )  (CU.M )  ( KN )   ( KN )  ( KN )   ( KN )   ( KN )  ( KN /CU.M) "},
        {{true, true, false},
         "     LENGTH  VOLUME    QS     QB        QU      LRFD QS  LRFD QB   LRFD QU",
         "      ( M )  (CU.M )  ( KN )   ( KN )  ( KN )   ( KN )   ( KN )  ( KN /CU.M) "},
        {{true, false, true},
         "     LENGTH  VOLUME    QS     WT        QU       QBD     QDN     QU/VOLUME",
         "      ( M )  (CU.M )  ( KN )   ( KN )  ( KN )   ( KN )   ( KN )  ( KN ) "},
        {{true, true, true},
         "     LENGTH  VOLUME    QS     WT        QU      LRFD QS  LRFD QB   LRFD QU",
         "      ( M )  (CU.M )  ( KN )   ( KN )  ( KN )   ( KN )   ( KN )  ( KN ) "},
    };
    // Each case gets a fresh stream and writer, so no output carries over between cases. The
    // heading is expected as a blank line, then the labels line, then the units line, and a
    // failure message names the combination.
    for (const Case& c : cases) {
        std::ostringstream text;
        FixedFormatWriter w(&text);
        writeTableHeading(w, c.style);
        EXPECT_EQ(std::string("\n") + c.labels + "\n" + c.units + "\n", text.str())
            << (c.style.si ? "SI" : "EN") << (c.style.uplift ? " uplift" : " compression")
            << (c.style.lrfd ? " LRFD" : " ASD");
    }
}

TEST(Report, ShaftSectionOfABelledShaft)
{
    // A bell with ratio 2 on a 3 ft stem gives the 6.000 ft base in the expected text; bsFt and
    // topLenFt appear as the ignored bottom and top portions.
    ProblemModel m;
    m.dStartFt = 3.0f;
    m.ratio = 2.0f;
    m.bellAngleDeg = 30.0f;
    m.topLenFt = 2.0f;
    m.bsFt = 1.4f;
    // Ec is printed in exponent form with three mantissa digits (4000000 → 0.400E+07), unlike the
    // fixed three-decimal fields above it.
    m.ecAsRead = 4000000.0f;
    std::ostringstream text;
    FixedFormatWriter w(&text);
    // shaftGeometry takes the stem diameter in feet; its result supplies the derived lines such as
    // the bell height, the steel area and the underream volume.
    writeShaftSection(w, m, shaftGeometry(m, 3.0f));
    // h_bell = 2.848 ft, steel 3.142·9·0.01/4·144 = 10.180 in², V_bell = 1.849 cu yd;
    // BS printed as read.
    EXPECT_EQ("\n\n     DRILLED SHAFT INFORMATION\n     -------------------------\n\n"
              "      DIAMETER OF STEM          =    3.000  FT.\n"
              "      DIAMETER OF BASE          =    6.000  FT.\n"
              "      END OF STEM TO BASE       =    2.848  FT.\n"
              "      ANGLE OF BELL             =   30.000  DEG.\n"
              "      IGNORED TOP PORTION       =    2.000  FT.\n"
              "      IGNORED BOTTOM PORTION    =    1.400  FT.\n"
              "      AREA OF ONE PERCENT STEEL =   10.180  SQ.IN.\n"
              "      ELASTIC MODULUS, Ec       = 0.400E+07 LB/SQ IN\n"
              "      VOLUME OF UNDERREAM       =    1.849  CU.YDS.\n\n\n",
              text.str());

    // SI: a stem of 3.2808 ft is 1 m; steel 3.142·10.764·0.01/4·144 = 12.177 in² = 0.0079 m².
    m.unitSystem = "SI";
    // Ratio and angle zero make a straight shaft, so the underream volume prints as 0.000.
    m.ratio = 0.0f;
    m.bellAngleDeg = 0.0f;
    m.topLenFt = 0.0f;
    m.bsFt = 0.0f;
    m.ecAsRead = 30000000.0f;
    // Clearing the buffer lets the same writer be reused for the second section.
    text.str("");
    writeShaftSection(w, m, shaftGeometry(m, 3.2808f));
    const auto l = lines(text.str());
    // The SI section keeps the English layout of 16 lines: two blanks, the title, its underline, a
    // blank, nine value lines and two blanks. So l[5] is the stem diameter and l[11] to l[13] are
    // the steel area, Ec and the underream volume.
    ASSERT_EQ(16u, l.size());
    EXPECT_EQ("      DIAMETER OF STEM          =    1.000  M", l[5]);
    EXPECT_EQ("      AREA OF ONE PERCENT STEEL =    0.008  SQ. M", l[11]);
    EXPECT_EQ("      ELASTIC MODULUS, Ec       = 0.300E+08 KN/SQ M", l[12]);
    EXPECT_EQ("      VOLUME OF UNDERREAM       =    0.000  CU. M", l[13]);
}

TEST(Report, RowsInEnglishAndSiUnits)
{
    CapacityRow r;
    r.lengthFt = 32.808f;        // 10 m
    r.volumeCuYd = 13.078f;      // 10 m³
    r.sideTons = 11.24f;         // 100 kN
    r.baseTons = 22.48f;         // 200 kN
    r.ultimateTons = 33.72f;     // 300 kN
    r.allowableBaseTons = 5.62f; // 50 kN
    r.allowableTons = 3.372f;    // 30 kN
    r.efficiency = 2.5784f;      // 33.72/13.078 tons per cu yd = 30 kN/m³
    std::ostringstream text;
    FixedFormatWriter w(&text);
    // printedRow converts the row for the style and writeRow formats it. In English units the
    // length has one decimal and the rest two (3.372 → 3.37). In SI units the forces drop to one
    // decimal while the last column keeps two.
    writeRow(w, printedRow(r, {false, false, false}), {false, false, false});
    writeRow(w, printedRow(r, {true, false, false}), {true, false, false});
    EXPECT_EQ("     32.8    13.08    11.24    22.48    33.72     5.62     3.37      2.58\n"
              "     10.0     10.0    100.0    200.0    300.0     50.0     30.0     30.00\n",
              text.str());
}

TEST(Report, RowsAtTheOutputIncrement)
{
    // length, volume, QS, QB, QU, column 6, 7, 8
    const std::vector<PrintedRow> rows = {
        {2, 0.4f, 1, 10, 11, 4, 5, 27.5f},
        {3, 0.6f, 3, 12, 15, 7, 8, 25},
        {5, 1.0f, 7, 14, 21, 11, 12, 21},
    };
    // The arguments after the rows are the increment, the length that printed rows must exceed,
    // the SI flag and the proposed depth. An increment of 1 with no minimum gives lengths 1 to 5,
    // so five rows.
    const auto at = rowsAtOutputIncrement(rows, 1.0f, 0.0f, false, 0.0f);
    ASSERT_EQ(5u, at.size());
    // L = 1: between the first two rows QS would be 1 − (3 − 1) = −1, so the row
    // takes half the second row's QS (1.5) and its QB (12); QU = 13.5; columns
    // 6 and 7 halved (3.5, 4); volume 1·0.4/2 = 0.2; column 8 interpolated (30).
    EXPECT_FLOAT_EQ(1.0f, at[0].length);
    EXPECT_FLOAT_EQ(1.5f, at[0].side);
    EXPECT_FLOAT_EQ(12.0f, at[0].base);
    EXPECT_FLOAT_EQ(13.5f, at[0].ultimate);
    EXPECT_FLOAT_EQ(3.5f, at[0].column6);
    EXPECT_FLOAT_EQ(4.0f, at[0].column7);
    EXPECT_FLOAT_EQ(0.2f, at[0].volume);
    EXPECT_FLOAT_EQ(30.0f, at[0].column8);
    // L = 2 and 3 are the stored rows; L = 4 is halfway between 3 and 5.
    EXPECT_FLOAT_EQ(1.0f, at[1].side);
    EXPECT_FLOAT_EQ(3.0f, at[2].side);
    // Halfway between the rows at 3 and 5: volume (0.6 + 1.0)/2 = 0.8, QS (3 + 7)/2 = 5, QB (12 +
    // 14)/2 = 13, QU (15 + 21)/2 = 18, column 8 (25 + 21)/2 = 23.
    EXPECT_FLOAT_EQ(4.0f, at[3].length);
    EXPECT_FLOAT_EQ(0.8f, at[3].volume);
    EXPECT_FLOAT_EQ(5.0f, at[3].side);
    EXPECT_FLOAT_EQ(13.0f, at[3].base);
    EXPECT_FLOAT_EQ(18.0f, at[3].ultimate);
    EXPECT_FLOAT_EQ(23.0f, at[3].column8);
    EXPECT_FLOAT_EQ(5.0f, at[4].length);
    EXPECT_FLOAT_EQ(7.0f, at[4].side);

    // Only lengths beyond BS + TOPLEN + h_bell (here 2.5) are printed.
    const auto deep = rowsAtOutputIncrement(rows, 1.0f, 2.5f, false, 0.0f);
    // Of lengths 1 to 5, only 3, 4 and 5 exceed 2.5.
    ASSERT_EQ(3u, deep.size());
    EXPECT_FLOAT_EQ(3.0f, deep.front().length);
    // SI runs stop at the proposed depth.
    const auto si = rowsAtOutputIncrement(rows, 1.0f, 0.0f, true, 4.0f);
    // Lengths 1 to 4; the row at 5 lies past the proposed depth of 4.
    ASSERT_EQ(4u, si.size());
    EXPECT_FLOAT_EQ(4.0f, si.back().length);
    // An increment of 2.5: rows at 2.5 and 5.
    const auto wide = rowsAtOutputIncrement(rows, 2.5f, 0.0f, false, 0.0f);
    // At 2.5, halfway between the rows at 2 and 3, QS is (1 + 3)/2 = 2.
    ASSERT_EQ(2u, wide.size());
    EXPECT_FLOAT_EQ(2.0f, wide[0].side);
    // Without a usable increment the stored rows are printed as they are.
    EXPECT_EQ(3u, rowsAtOutputIncrement(rows, 0.0f, 0.0f, false, 0.0f).size());
}

TEST(Report, PlotBlockOfTenRows)
{
    // With curveCount 0 the 15 rock load-settlement points are printed as the curve lines, one
    // point per line. l[23] is the first of them, right after the ten row pairs in l[3] to l[22].
    ProblemModel m;
    m.designMethod = 2;
    m.curveCount = 0;
    for (int k = 0; k < 15; ++k)
        m.rockLoadSettlement()[static_cast<std::size_t>(k)] = {100.0f, 0.05f, 0.0f, 0.0f};
    std::vector<CapacityRow> rows(10);
    for (int k = 0; k < 10; ++k) {
        CapacityRow& r = rows[static_cast<std::size_t>(k)];
        r.lengthFt = static_cast<float>(11 + k);
        r.sideTons = 20.0f;
        r.baseTons = 30.0f;
        r.ultimateTons = 50.0f;
        r.sideOverFsTons = 10.0f;
        r.baseOverFsTons = 10.0f;
        r.allowableTons = 20.0f;
    }
    std::ostringstream text;
    FixedFormatWriter w(&text);
    // The count line holds the given number (1), the row count plus the two leading points (10 + 2
    // = 12) and curveCount. The second leading point carries the first row's length of 11.
    writePlotBlock(w, m, 1, rows);
    const auto l = lines(text.str());
    // 1 count line, 2 leading points, 10 rows of two lines, 15 curve lines.
    ASSERT_EQ(3u + 20u + 15u, l.size());
    EXPECT_EQ("           1          12           0", l[0]);
    EXPECT_EQ("   0.0  0.0  0.0  0.0  0.0 0.0  0.0  ", l[1]);
    EXPECT_EQ("  0.110E+02   0.0   0.0  0.0 0.0  0.0  0.0 ", l[2]);
    // Each row takes two lines: length, QS, QB, QU and side over FS on the first; base over FS and
    // the allowable load on the second.
    EXPECT_EQ("  0.110E+02  0.200E+02  0.300E+02  0.500E+02  0.100E+02", l[3]);
    EXPECT_EQ("  0.100E+02  0.200E+02", l[4]);
    EXPECT_EQ("  0.200E+02  0.200E+02  0.300E+02  0.500E+02  0.100E+02", l[21]);
    EXPECT_EQ("  0.100E+03  0.500E-01  0.000E+00  0.000E+00", l[23]);

    // Once the settlement solver has run, three groups of 15 follow the rows;
    // LRFD rows carry LRFD QS, LRFD QB and their sum; SI lengths in m, forces in kN.
    m.curveCount = 3;
    m.designMethod = 1;
    m.unitSystem = "SI";
    std::vector<CapacityRow> one(1);
    one[0].lengthFt = 32.808f;
    one[0].sideTons = 11.24f;
    one[0].lrfdSideTons = 5.62f;
    one[0].lrfdBaseTons = 2.248f;
    text.str("");
    // In SI with LRFD, the second line of the single row holds LRFD QB (2.248 tons = 20 kN) and
    // LRFD QS + LRFD QB = 50 + 20 = 70 kN. The unset ultimate load prints as 0.000E+00, and the
    // count line reads 2, 1 + 2 = 3 and curveCount 3.
    writePlotBlock(w, m, 2, one);
    const auto s = lines(text.str());
    ASSERT_EQ(3u + 2u + 45u, s.size());
    EXPECT_EQ("           2           3           3", s[0]);
    EXPECT_EQ("  0.100E+02   0.0   0.0  0.0 0.0  0.0  0.0 ", s[2]);
    EXPECT_EQ("  0.100E+02  0.100E+03  0.000E+00  0.000E+00  0.500E+02", s[3]);
    EXPECT_EQ("  0.200E+02  0.700E+02", s[4]);
}

TEST(Report, RockLoadSettlementTable)
{
    ProblemModel m;
    for (auto& p : m.rockLoadSettlement())
        p = {100.0f, 0.05f, 0.0f, 0.0f};
    std::ostringstream text;
    FixedFormatWriter w(&text);
    writeRockLoadSettlementTable(w, m);
    const auto l = lines(text.str());
    // A blank line, two heading lines, then one line per point for all 15 points: 1 + 2 + 15 = 18.
    ASSERT_EQ(18u, l.size());
    EXPECT_EQ("", l[0]);
    EXPECT_EQ(std::string(22, ' ') + "TOP  LOAD     TOP MOVEMENT     ", l[1]);
    EXPECT_EQ(std::string(22, ' ') + "   TONS             IN.       ", l[2]);
    EXPECT_EQ(std::string(13, ' ') + "       0.1000E+03       0.5000E-01", l[3]);
}

TEST(Report, MostEfficientShaft)
{
    // The values after the leading flag are stem, base, length, volume, QU and QU per volume, in
    // the order they are printed. The length of 40.0 prints as a whole number.
    MostEfficientShaft best{true, 3.0f, 6.0f, 40.0f, 10.5f, 520.25f, 49.55f};
    std::ostringstream text;
    FixedFormatWriter w(&text);
    writeMostEfficientShaft(w, best, false);
    EXPECT_EQ("\n\n\n THE MOST EFFICIENT SHAFT FOR THIS SOIL PROFILE APPEARS TO BE THE FOLLOWING ONE:\n\n"
              "  DIAMETER OF STEM       = 3.00 FT.\n\n"
              "  DIAMETER OF BASE       = 6.00 FT.\n\n"
              "  ESTIMATED SHAFT LENGTH =   40 FT.\n\n"
              "  VOLUME OF CONCRETE     =  10.50 CU.YDS.\n\n"
              "  ULTIMATE LOAD CAPACITY =    520.25 TONS\n\n"
              "  QU/VOLUME OF CONCRETE  =  49.55 TONS/CU.YD.\n\n",
              text.str());
    // SI: 3.2808 ft = 1.0 m, 13.078 cu yd = 10 m³, 11.24 tons = 100 kN,
    // 0.8595 tons/cu yd = 10 kN/m³.
    MostEfficientShaft si{true, 3.2808f, 3.2808f, 32.808f, 13.078f, 11.24f, 0.85946f};
    text.str("");
    // In SI the opening sentence is split over two lines, the 10 m length is again a whole number,
    // and 0.85946 tons per cu yd prints as 10.00 kN per cubic metre.
    writeMostEfficientShaft(w, si, true);
    EXPECT_EQ("\n\n\n THE MOST EFFICIENT SHAFT FOR THIS SOIL PROFILE \n APPEARS TO BE THE FOLLOWING ONE:\n\n"
              "  DIAMETER OF STEM       =   1.0 M\n\n"
              "  DIAMETER OF BASE       =   1.0 M\n\n"
              "  ESTIMATED SHAFT LENGTH =    10 M\n\n"
              "  VOLUME OF CONCRETE     =   10.00 CU.M\n\n"
              "  ULTIMATE LOAD CAPACITY =     100.00 KN  \n\n"
              "  QU/VOLUME OF CONCRETE  =   10.00 KN /CU.M\n\n",
              text.str());
}

}  // namespace
}  // namespace dravik::engine
