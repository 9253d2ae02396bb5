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

StrongRockTrendResult strongRockTrend(const StrongRockTrendInput& in)
{
    StrongRockTrendResult r;
    if (in.layers.empty())
        return r;
    const std::size_t tipIndex = in.layers.size() - 1;
    const bool si = in.si;

    // Rock socket: every rock layer (codes 4 to 7) down to the tip. Gravelly
    // sand and gravel (codes 8 and 9) are soils: they carry no RQD or rock
    // modulus and belong to the soil above the rock.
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
    const int aboveRock = static_cast<int>(tipIndex) - n;  // index of layer T − n (−1: surface)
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
    const auto qsAt = [&](int index) {
        return index >= 0 ? in.layers[static_cast<std::size_t>(index)].sideResistanceTons : 0.0f;
    };
    r.sideAboveRockTons = qsAt(aboveRock);
    r.socketResistanceTons = in.baseResistanceTons + in.sideResistanceAtTipTons - r.sideAboveRockTons;

    r.socketDiameterFt = in.socketDiameterFt * in.diameterRatio;
    if (r.socketDiameterFt < kSmallestSocketDiameterFt) {
        r.socketDiameterFt = in.stemDiameterFt;
        r.notes.push_back("     STRONG ROCK: NO SOCKET DIAMETER; THE STEM DIAMETER" +
                          fixedField(si ? in.stemDiameterFt / kFtPerM : in.stemDiameterFt, 10, 3) +
                          " IS USED");
    }
    const float ds = r.socketDiameterFt;
    const float d = in.stemDiameterFt;
    r.slenderness = ds > 0.0f ? r.socketLengthFt / ds : 0.0f;
    if (r.meanRqdPercent < 0.0f || r.meanRqdPercent > 100.0f)
        r.notes.push_back("     STRONG ROCK: MEAN RQD" + fixedField(r.meanRqdPercent, 8, 2) +
                          " IS OUTSIDE 0 TO 100; THE NEAREST END OF THE TABLE IS USED");
    r.rockMassModulusTsf = rockMassModulusRatio(r.meanRqdPercent) * r.meanModulusTsf;
    const float ec = in.shaftModulusTsf;
    const bool socketCarries = r.rockMassModulusTsf > 0.0f && ds > 0.0f;
    r.modulusRatio = socketCarries ? ec / r.rockMassModulusTsf : kModulusRatioColumns.back();
    r.influenceFactor = socketInfluenceFactor(r.slenderness, r.modulusRatio);
    const float lastStep = trendRowRelativeMovement(kTrendRowCount);
    r.ultimateRelativeMovement =
        socketCarries ? r.influenceFactor * r.socketResistanceTons / (ds * ds * r.rockMassModulusTsf)
                      : lastStep;
    if (!socketCarries)
        r.notes.push_back("     STRONG ROCK: NO ROCK MODULUS; THE SOCKET CARRIES NO LOAD IN THE SETTLEMENT CURVE");

    // Axial compliance of the shaft (ft per ton per ft of length); zero when
    // no shaft modulus is given (rigid shaft).
    const bool rigid = !(ec > 0.0f);
    if (rigid)
        r.notes.push_back("     STRONG ROCK: NO ELASTIC MODULUS OF THE SHAFT; THE SHAFT IS TAKEN AS RIGID");
    const float socketCompliance = rigid || !(ds > 0.0f) ? 0.0f : 1.0f / (ec * kQuarterPi * ds * ds);
    const float stemCompliance = rigid || !(d > 0.0f) ? 0.0f : 1.0f / (kQuarterPi * d * d * ec * d);

    const int rounds = std::max(1, in.maxUpwardRounds);
    std::array<float, kTrendRowCount> topMove{}, topLoad{}, tipMove{}, tipLoad{};
    for (int pass = 1; pass <= 2; ++pass) {
        const bool upper = pass == 2;
        for (int k = 1; k <= kTrendRowCount; ++k) {
            const auto row = static_cast<std::size_t>(k - 1);
            const float wd = std::min(trendRowRelativeMovement(k), r.ultimateRelativeMovement);
            const float qr = socketCarries ? ds * ds * r.rockMassModulusTsf * wd / r.influenceFactor : 0.0f;
            const float wr = ds * wd + r.socketLengthFt * qr * socketCompliance;
            const float m = topMove[row];
            const float qSoil = m <= kSoilFullMobilizationFt
                                    ? r.sideAboveRockTons * m / kSoilFullMobilizationFt
                                    : r.sideAboveRockTons;
            const float ws = r.rockTopFt * qr * socketCompliance;
            topMove[row] = ws + wr;
            topLoad[row] = qSoil + qr;
            if (upper) {
                tipMove[row] = topMove[row];
                tipLoad[row] = topLoad[row];
            }
            if (aboveRock < 0 || !(d > 0.0f))
                continue;

            // Upward pass through the soil layers above the rock.
            float& moveOut = upper ? tipMove[row] : topMove[row];
            float& loadOut = upper ? tipLoad[row] : topLoad[row];
            const float w0 = moveOut / d;
            float wb = w0;
            float wt = w0;
            float q = qr;
            for (int j = aboveRock; j >= 0; --j) {
                const TrendLayer& layer = in.layers[static_cast<std::size_t>(j)];
                float qj = qsAt(j) - qsAt(j - 1);
                if (qj < kNegligibleLoadTons)
                    qj = 0.0f;
                const float hj = layer.bottomDepthFt - (j > 0 ? in.layers[static_cast<std::size_t>(j - 1)].bottomDepthFt : 0.0f);
                const float fb = sideTrendFactor(layer.soilType, upper, wb);
                const float q0 = q;
                q = q0 + fb * qj;
                bool converged = false;
                for (int round = 0; round < rounds; ++round) {
                    wt = wb + hj * q * stemCompliance;
                    const float ft = sideTrendFactor(layer.soilType, upper, wt);
                    const float qOld = q;
                    q = q0 + 0.5f * (ft + fb) * qj;
                    if (qj <= kNegligibleLoadTons || std::fabs(q - qOld) <= kUpwardTolerance * fb * qj) {
                        converged = true;
                        break;
                    }
                }
                if (!converged)
                    r.notes.push_back("     STRONG ROCK: UPWARD PASS NOT CONVERGED IN" + integerField(rounds, 4) +
                                      " ROUNDS AT W/D =" + exponentField(wd, 11, 4) + ", LAYER BOTTOM" +
                                      fixedField(si ? layer.bottomDepthFt / kFtPerM : layer.bottomDepthFt, 10, 3) +
                                      " - LAST VALUE KEPT");
                wb = wt;
                moveOut = ds * w0 + (wt - w0) * d;
                loadOut = q;
            }
        }
    }

    // Into the output units; a row that did not move keeps its values.
    for (std::size_t row = 0; row < r.table.size(); ++row) {
        LoadSettlementPoint& p = r.table[row];
        if (topMove[row] > 0.0f)
            p = {rowLoadOut(topLoad[row], si), rowMovementOut(topMove[row], si), rowLoadOut(tipLoad[row], si),
                 rowMovementOut(tipMove[row], si)};
        else
            p = {topLoad[row], topMove[row], tipLoad[row], tipMove[row]};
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
