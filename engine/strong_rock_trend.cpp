#include "engine/strong_rock_trend.h"

#include "engine/fixed_format.h"
#include "engine/output_streams.h"
#include "engine/units.h"
#include "engine/weak_rock.h"  // the load-settlement heading shared by the rock routines

#include <algorithm>
#include <array>
#include <cmath>

namespace dravik::engine {

namespace {

constexpr float kNegligibleLoadTons = 1e-20f;
constexpr float kUpwardTolerance = 0.1f;        // of the layer's mobilized resistance
constexpr float kSoilFullMobilizationFt = 0.017f;  // top movement for full side resistance above rock
constexpr float kSmallestSocketDiameterFt = 0.001f;

// Em/Ei against RQD (Carter and Kulhawy 1988, as tabulated by O'Neill and Reese 1999).
constexpr std::array<float, 12> kRqdPoints{0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 95, 100};
constexpr std::array<float, 12> kModulusRatios{0.1f,  0.105f, 0.11f, 0.12f, 0.13f, 0.14f,
                                               0.17f, 0.2f,   0.47f, 0.73f, 0.85f, 1.0f};

// Influence factor I: rows of Ls/Ds, columns of Ec/Em = 10, 50, 100, 5000.
constexpr std::array<float, 10> kSlendernessPoints{0, 1, 2, 4, 5, 6, 8, 10, 12, 20};
constexpr std::array<float, 4> kModulusRatioColumns{10.0f, 50.0f, 100.0f, 5000.0f};
constexpr std::array<std::array<float, 4>, 10> kInfluence{{
    {1.1f, 1.1f, 1.1f, 1.1f},
    {0.5f, 0.45f, 0.43f, 0.4f},
    {0.44f, 0.35f, 0.34f, 0.33f},
    {0.395f, 0.28f, 0.255f, 0.23f},
    {0.385f, 0.26f, 0.235f, 0.21f},
    {0.375f, 0.24f, 0.21f, 0.19f},
    {0.373f, 0.23f, 0.19f, 0.16f},
    {0.37f, 0.215f, 0.18f, 0.13f},
    {0.367f, 0.205f, 0.16f, 0.11f},
    {0.365f, 0.2f, 0.155f, 0.085f},
}};

// Side trend curves at w/D = 0, 0.001 … 0.020.
constexpr float kTrendStep = 0.001f;
using TrendCurve = std::array<float, 21>;
constexpr TrendCurve kSandLower{0,    0.22f, 0.4f,  0.54f, 0.67f, 0.74f, 0.82f,
                                0.87f, 0.9f, 0.92f, 0.93f, 0.93f, 0.93f, 0.93f,
                                0.92f, 0.92f, 0.92f, 0.91f, 0.91f, 0.9f,  0.9f};
constexpr TrendCurve kSandUpper{0, 0.45f, 0.76f, 0.9f, 0.95f, 0.98f, 1, 1, 1, 1, 1,
                                1, 1,     1,     1,    1,     1,     1, 1, 1, 1};
constexpr TrendCurve kClayLower{0,    0.29f, 0.52f, 0.7f,  0.78f, 0.84f, 0.87f,
                                0.89f, 0.89f, 0.88f, 0.87f, 0.86f, 0.85f, 0.84f,
                                0.83f, 0.82f, 0.8f,  0.78f, 0.77f, 0.76f, 0.75f};
constexpr TrendCurve kClayUpper{0,     0.74f, 0.92f, 0.97f, 1,     1.01f, 1.02f,
                                1.02f, 1.02f, 1.01f, 1.01f, 1,     1,     0.99f,
                                0.98f, 0.97f, 0.96f, 0.95f, 0.94f, 0.93f, 0.92f};

constexpr float kFirstRowMovement = 0.00018f;
constexpr float kRowGrowth = 1.5f;
constexpr std::array<float, 3> kLastRowMovements{0.025f, 0.05f, 0.1f};

// One-argument table, linear between points, ends held.
template <std::size_t N>
float interpolate(const std::array<float, N>& xs, const std::array<float, N>& ys, float x)
{
    if (!(x > xs.front()))
        return ys.front();
    for (std::size_t k = 1; k < N; ++k)
        if (x <= xs[k])
            return ys[k - 1] + (ys[k] - ys[k - 1]) * (x - xs[k - 1]) / (xs[k] - xs[k - 1]);
    return ys.back();
}

float influenceColumn(std::size_t column, float slenderness)
{
    std::array<float, 10> ys{};
    for (std::size_t k = 0; k < ys.size(); ++k)
        ys[k] = kInfluence[k][column];
    return interpolate(kSlendernessPoints, ys, slenderness);
}

float rowMovementOut(float ft, bool si) { return si ? ft / kFtPerM : ft * kInPerFt; }
float rowLoadOut(float tons, bool si) { return si ? tons * kKnPerTon : tons; }

}  // namespace

float rockMassModulusRatio(float rqdPercent)
{
    return interpolate(kRqdPoints, kModulusRatios, std::clamp(rqdPercent, 0.0f, 100.0f));
}

float socketInfluenceFactor(float slenderness, float modulusRatio)
{
    // Between columns the factor is linear in Ec/Em; a ratio exactly at a
    // column value starts the range above it.
    const auto& c = kModulusRatioColumns;
    if (modulusRatio < c[0])
        return influenceColumn(0, slenderness);
    for (std::size_t k = 1; k < c.size(); ++k) {
        if (modulusRatio < c[k]) {
            const float lo = influenceColumn(k - 1, slenderness);
            const float hi = influenceColumn(k, slenderness);
            return lo + (hi - lo) * (modulusRatio - c[k - 1]) / (c[k] - c[k - 1]);
        }
    }
    return influenceColumn(c.size() - 1, slenderness);
}

float sideTrendFactor(int soilType, bool upperBound, float relativeMovement)
{
    // Granular soils mobilize their side resistance like sand, without the
    // softening of clay after the peak.
    const TrendCurve& curve = isGranular(soilType) ? (upperBound ? kSandUpper : kSandLower)
                                                   : (upperBound ? kClayUpper : kClayLower);
    if (!(relativeMovement > 0.0f))
        return curve.front();
    const float last = kTrendStep * static_cast<float>(curve.size() - 1);
    if (relativeMovement >= last)
        return curve.back();
    const float position = relativeMovement / kTrendStep;
    const auto k = std::min(static_cast<std::size_t>(position), curve.size() - 2);
    const float fraction = position - static_cast<float>(k);
    return curve[k] + (curve[k + 1] - curve[k]) * fraction;
}

float trendRowRelativeMovement(int row)
{
    if (row > 12)
        return kLastRowMovements[static_cast<std::size_t>(std::min(row, 15) - 13)];
    return kFirstRowMovement * std::pow(kRowGrowth, static_cast<float>(row - 1));
}

namespace {

// Cumulative side resistance from the ground surface to the bottom of layer
// `index`; the level above the first layer (index −1) has none.
float cumulativeSideTons(const StrongRockTrendInput& in, int index)
{
    return index >= 0 ? in.layers[static_cast<std::size_t>(index)].sideResistanceTons : 0.0f;
}

// The rock socket: every rock layer (codes 4 to 7) down to the tip, its top,
// length and mean RQD and modulus. Gravelly sand and gravel (codes 8 and 9)
// are soils: they carry no RQD or rock modulus and belong to the soil above
// the rock. Returns the index of the layer just above the rock (T − n), −1
// when the rock reaches the surface.
int rockSocket(const StrongRockTrendInput& in, StrongRockTrendResult& r)
{
    const std::size_t tipIndex = in.layers.size() - 1;
    float rqdSum = 0.0f;
    float modulusSum = 0.0f;
    int n = 0;
    for (std::size_t i = 0; i <= tipIndex; ++i) {
        const TrendLayer& layer = in.layers[i];
        if (!isRockType(layer.soilType))
            continue;
        const float top = i == 0 ? 0.0f : in.layers[i - 1].bottomDepthFt;
        const float h = i == tipIndex ? in.tipDepthFt - top : layer.bottomDepthFt - top;
        ++n;
        rqdSum += h * 0.5f * (layer.rqdTopPercent + layer.rqdBottomPercent);
        modulusSum += h * 0.5f * (layer.modulusTopTsf + layer.modulusBottomTsf);
    }
    n = std::max(n, 1);
    r.rockLayerCount = n;
    const int aboveRock = static_cast<int>(tipIndex) - n;
    r.rockTopFt = aboveRock >= 0 ? in.layers[static_cast<std::size_t>(aboveRock)].bottomDepthFt : 0.0f;
    r.socketLengthFt = in.tipDepthFt - r.rockTopFt;
    if (r.socketLengthFt > 0.0f) {
        r.meanRqdPercent = rqdSum / r.socketLengthFt;
        r.meanModulusTsf = modulusSum / r.socketLengthFt;
    } else {
        // A tip at the very top of the rock: no socket to average over.
        const TrendLayer& tip = in.layers[tipIndex];
        r.socketLengthFt = 0.0f;
        r.meanRqdPercent = tip.rqdTopPercent;
        r.meanModulusTsf = tip.modulusTopTsf;
        r.notes.push_back("     STRONG ROCK: NO SOCKET LENGTH; THE TOP-LINE RQD AND MODULUS OF THE TIP LAYER ARE USED");
    }
    return aboveRock;
}

// Ultimate socket resistance Qu = Qb + Qs(T) − Qs(T − n) and the side
// resistance above the rock Qa = Qs(T − n).
void socketResistance(const StrongRockTrendInput& in, int aboveRock, StrongRockTrendResult& r)
{
    r.sideAboveRockTons = cumulativeSideTons(in, aboveRock);
    r.socketResistanceTons = in.baseResistanceTons + in.sideResistanceAtTipTons - r.sideAboveRockTons;
}

// The socket carries load when it has a rock-mass modulus and a diameter.
bool socketCarriesLoad(const StrongRockTrendResult& r)
{
    return r.rockMassModulusTsf > 0.0f && r.socketDiameterFt > 0.0f;
}

// Socket diameter Ds, slenderness Ls/Ds, rock-mass modulus Em, Ec/Em, the
// influence factor I and the relative movement at the ultimate socket
// resistance, (w/D)u = I·Qu/(Ds²·Em).
void socketStiffness(const StrongRockTrendInput& in, StrongRockTrendResult& r)
{
    r.socketDiameterFt = in.socketDiameterFt * in.diameterRatio;
    if (r.socketDiameterFt < kSmallestSocketDiameterFt) {
        r.socketDiameterFt = in.stemDiameterFt;
        r.notes.push_back("     STRONG ROCK: NO SOCKET DIAMETER; THE STEM DIAMETER" +
                          fixedField(in.si ? in.stemDiameterFt / kFtPerM : in.stemDiameterFt, 10, 3) + " IS USED");
    }
    const float ds = r.socketDiameterFt;
    r.slenderness = ds > 0.0f ? r.socketLengthFt / ds : 0.0f;
    if (r.meanRqdPercent < 0.0f || r.meanRqdPercent > 100.0f)
        r.notes.push_back("     STRONG ROCK: MEAN RQD" + fixedField(r.meanRqdPercent, 8, 2) +
                          " IS OUTSIDE 0 TO 100; THE NEAREST END OF THE TABLE IS USED");
    r.rockMassModulusTsf = rockMassModulusRatio(r.meanRqdPercent) * r.meanModulusTsf;
    const bool carries = socketCarriesLoad(r);
    r.modulusRatio = carries ? in.shaftModulusTsf / r.rockMassModulusTsf : kModulusRatioColumns.back();
    r.influenceFactor = socketInfluenceFactor(r.slenderness, r.modulusRatio);
    r.ultimateRelativeMovement = carries
                                     ? r.influenceFactor * r.socketResistanceTons / (ds * ds * r.rockMassModulusTsf)
                                     : trendRowRelativeMovement(kTrendRowCount);
    if (!carries)
        r.notes.push_back("     STRONG ROCK: NO ROCK MODULUS; THE SOCKET CARRIES NO LOAD IN THE SETTLEMENT CURVE");
}

// Axial compliance of the shaft: the socket's movement per ton of load and
// foot of socket (ft), and the stem's relative movement w/D per ton and foot
// of layer; zero when no shaft modulus is given (rigid shaft).
struct ShaftCompliance {
    float socketFtPerTonFt = 0.0f;
    float stemRelativePerTonFt = 0.0f;
};

ShaftCompliance shaftCompliance(const StrongRockTrendInput& in, float socketDiameterFt,
                                std::vector<std::string>& notes)
{
    const float ec = in.shaftModulusTsf;
    const float ds = socketDiameterFt;
    const float d = in.stemDiameterFt;
    const bool rigid = !(ec > 0.0f);
    if (rigid)
        notes.push_back("     STRONG ROCK: NO ELASTIC MODULUS OF THE SHAFT; THE SHAFT IS TAKEN AS RIGID");
    ShaftCompliance c;
    c.socketFtPerTonFt = rigid || !(ds > 0.0f) ? 0.0f : 1.0f / (ec * kQuarterPi * ds * ds);
    c.stemRelativePerTonFt = rigid || !(d > 0.0f) ? 0.0f : 1.0f / (kQuarterPi * d * d * ec * d);
    return c;
}

// Movement (ft) and load (tons) of one row at the top of a column of layers.
struct RowPoint {
    float movementFt = 0.0f;
    float loadTons = 0.0f;
};

// Carries one row from the top of the rock up through the soil layers above
// it (index `aboveRock` up to the first layer), each mobilizing its side
// resistance by its trend curve at the relative movement reached: the
// layer's movement and load are iterated until the load settles.
RowPoint upwardPass(const StrongRockTrendInput& in, int aboveRock, bool upper, const StrongRockTrendResult& r,
                    const ShaftCompliance& compliance, RowPoint atRockTop, float rowRelativeMovement,
                    std::vector<std::string>& notes)
{
    const float d = in.stemDiameterFt;
    const float ds = r.socketDiameterFt;
    const int rounds = std::max(1, in.maxUpwardRounds);
    const float w0 = atRockTop.movementFt / d;
    float wb = w0;
    float wt = w0;
    float q = atRockTop.loadTons;
    RowPoint top = atRockTop;
    for (int j = aboveRock; j >= 0; --j) {
        const TrendLayer& layer = in.layers[static_cast<std::size_t>(j)];
        float qj = cumulativeSideTons(in, j) - cumulativeSideTons(in, j - 1);
        if (qj < kNegligibleLoadTons)
            qj = 0.0f;
        const float hj =
            layer.bottomDepthFt - (j > 0 ? in.layers[static_cast<std::size_t>(j - 1)].bottomDepthFt : 0.0f);
        const float fb = sideTrendFactor(layer.soilType, upper, wb);
        const float q0 = q;
        q = q0 + fb * qj;
        bool converged = false;
        for (int round = 0; round < rounds; ++round) {
            wt = wb + hj * q * compliance.stemRelativePerTonFt;
            const float ft = sideTrendFactor(layer.soilType, upper, wt);
            const float qOld = q;
            q = q0 + 0.5f * (ft + fb) * qj;
            if (qj <= kNegligibleLoadTons || std::fabs(q - qOld) <= kUpwardTolerance * fb * qj) {
                converged = true;
                break;
            }
        }
        if (!converged)
            notes.push_back("     STRONG ROCK: UPWARD PASS NOT CONVERGED IN" + integerField(rounds, 4) +
                            " ROUNDS AT W/D =" + exponentField(rowRelativeMovement, 11, 4) + ", LAYER BOTTOM" +
                            fixedField(in.si ? layer.bottomDepthFt / kFtPerM : layer.bottomDepthFt, 10, 3) +
                            " - LAST VALUE KEPT");
        wb = wt;
        top = {ds * w0 + (wt - w0) * d, q};
    }
    return top;
}

// The 15 rows of both passes, in ft and tons: pass 1 (lower-bound curves)
// fills the top columns; pass 2 (upper-bound curves) the top columns again,
// with the soil above the rock mobilized by pass 1's movement, and the tip
// columns with its upward pass.
struct TrendRows {
    std::array<float, kTrendRowCount> topMove{}, topLoad{}, tipMove{}, tipLoad{};
};

TrendRows trendPasses(const StrongRockTrendInput& in, int aboveRock, StrongRockTrendResult& r)
{
    const float ds = r.socketDiameterFt;
    const bool carries = socketCarriesLoad(r);
    const ShaftCompliance compliance = shaftCompliance(in, ds, r.notes);
    TrendRows rows;
    for (int pass = 1; pass <= 2; ++pass) {
        const bool upper = pass == 2;
        for (int k = 1; k <= kTrendRowCount; ++k) {
            const auto row = static_cast<std::size_t>(k - 1);
            // The socket: linear to its ultimate resistance, a plateau beyond.
            const float wd = std::min(trendRowRelativeMovement(k), r.ultimateRelativeMovement);
            const float qr = carries ? ds * ds * r.rockMassModulusTsf * wd / r.influenceFactor : 0.0f;
            const float wr = ds * wd + r.socketLengthFt * qr * compliance.socketFtPerTonFt;
            // The soil above the rock, mobilized by the movement of the row so far.
            const float m = rows.topMove[row];
            const float qSoil = m <= kSoilFullMobilizationFt ? r.sideAboveRockTons * m / kSoilFullMobilizationFt
                                                             : r.sideAboveRockTons;
            const float ws = r.rockTopFt * qr * compliance.socketFtPerTonFt;
            rows.topMove[row] = ws + wr;
            rows.topLoad[row] = qSoil + qr;
            if (upper) {
                rows.tipMove[row] = rows.topMove[row];
                rows.tipLoad[row] = rows.topLoad[row];
            }
            if (aboveRock < 0 || !(in.stemDiameterFt > 0.0f))
                continue;
            float& moveOut = upper ? rows.tipMove[row] : rows.topMove[row];
            float& loadOut = upper ? rows.tipLoad[row] : rows.topLoad[row];
            const RowPoint top = upwardPass(in, aboveRock, upper, r, compliance, {moveOut, qr}, wd, r.notes);
            moveOut = top.movementFt;
            loadOut = top.loadTons;
        }
    }
    return rows;
}

}  // namespace

StrongRockTrendResult strongRockTrend(const StrongRockTrendInput& in)
{
    StrongRockTrendResult r;
    if (in.layers.empty())
        return r;
    const int aboveRock = rockSocket(in, r);
    socketResistance(in, aboveRock, r);
    socketStiffness(in, r);
    const TrendRows rows = trendPasses(in, aboveRock, r);

    // Into the output units; a row that did not move keeps its values.
    for (std::size_t row = 0; row < r.table.size(); ++row) {
        LoadSettlementPoint& p = r.table[row];
        if (rows.topMove[row] > 0.0f)
            p = {rowLoadOut(rows.topLoad[row], in.si), rowMovementOut(rows.topMove[row], in.si),
                 rowLoadOut(rows.tipLoad[row], in.si), rowMovementOut(rows.tipMove[row], in.si)};
        else
            p = {rows.topLoad[row], rows.topMove[row], rows.tipLoad[row], rows.tipMove[row]};
    }
    return r;
}

StrongRockTrendInput strongRockTrendInput(const ProblemModel& model, const TrendDesignShaft& shaft)
{
    StrongRockTrendInput in;
    const int tipEntry = std::clamp(shaft.tipLayerEntry, 2, kLayerEntries);
    for (int e = 2; e <= tipEntry; ++e) {
        const Layer& layer = model.layers[e];
        in.layers.push_back({layer.soilType, layer.bottomDepthFt, layer.rqdPercent.top,
                             layer.rqdPercent.bottom, layer.elasticModulusTsf.top,
                             layer.elasticModulusTsf.bottom,
                             model.tzLayerRecords[e].lastStepSideResistanceTons});
    }
    in.tipDepthFt = shaft.tipDepthFt;
    in.sideResistanceAtTipTons = shaft.sideResistanceAtTipTons;
    in.baseResistanceTons = shaft.baseResistanceTons;
    in.stemDiameterFt = shaft.stemDiameterFt;
    in.diameterRatio = shaft.diameterRatio;
    in.socketDiameterFt = model.layers[tipEntry].socketDiameterFt.top;
    in.shaftModulusTsf = model.ecTsf;
    in.si = model.isSI();
    return in;
}

float runStrongRockTrend(ProblemModel& model, OutputStreams& out, const TrendDesignShaft& shaft)
{
    const StrongRockTrendResult r = strongRockTrend(strongRockTrendInput(model, shaft));
    writeLoadSettlementHeading(out.report);  // in SI runs too, as the other rock routines
    for (const std::string& note : r.notes)
        out.notes.line(note);
    model.rockLoadSettlement() = r.table;
    return r.socketDiameterFt;
}

}  // namespace dravik::engine
