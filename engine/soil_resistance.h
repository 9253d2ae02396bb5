// Unit side resistance and base resistance of a drilled shaft at one depth
// step of the walk down the profile, for sand (1), clay (2), shale (3),
// strong rock (4 and 7), gravelly sand (8) and gravel (9). Decomposed rock (5)
// and weak rock (6) take their shear term and base resistance from their own
// point routines; this file turns that shear term into a unit side resistance
// the same way as for the other types.
//
// Units: depths ft, stresses psf, unit side and unit base resistance tsf
// (1 tsf = 2000 psf), forces tons, angles degrees.
//
// The evaluation of one step comes in two halves, because the rock point
// routines sit between them:
//   soilAtStep()          properties at the depth, coefficient, rock strength,
//                         shear term S (with the SPT chart and the clay
//                         strength from N where the layer gives none);
//   sideAtStep()          unit side resistance f and the step's side force;
//   baseAtStep()          base resistance QB of a base standing at the step.
#pragma once

#include "engine/problem_model.h"
#include "engine/units.h"

namespace dravik::engine {

struct OutputStreams;
class FixedFormatWriter;


// ---- small formulas --------------------------------------------------------

// Layer property at dz below the layer top: p_top + (p_bottom − p_top)·dz/H.
float interpolateInLayer(BoundaryPair value, float dzFt, float thicknessFt);

// Friction angle of sand from the SPT blow count and the effective vertical
// stress (chart of φ against N for 0, 20 and 40 psi overburden; after Peck,
// Hanson and Thornburn 1974 as corrected for overburden). N and σv' in psf.
float sptFrictionAngleDeg(float blowCount, float effectiveStressPsf);

// ---- one step --------------------------------------------------------------

// Where the step lies and the shaft whose resistance is sought.
struct StepPoint {
    float depthFt = 0.0f;               // z, depth of the step
    float dzFt = 0.0f;                  // distance below the layer top
    float thicknessFt = 0.0f;           // H, layer thickness (rounded bottom − top)
    float effectiveStressPsf = 0.0f;    // σv' at z
    float waterTableDepthFt = 0.0f;
    float stemPerimeterFt = 0.0f;       // P = π D
    float baseDiameterFt = 0.0f;        // Db
    float baseAreaFt2 = 0.0f;           // Ab = π Db²/4
    float diameterRatio = 1.0f;         // D / DSTART, scales rock socket diameters
};

// Loading and options of the run that change the resistances.
struct StepLoading {
    bool uplift = false;
    float upliftReductionFactor = 1.0f;
    float bellRatio = 0.0f;             // RATIO, base / stem diameter (0 straight)
    int sandEndBearingOption = 0;       // 1: reduce shallow and wide sand/gravel bases
};

// Strength of rock (types 4 to 7) at the step.
struct RockAtStep {
    float rockQuPsf = 0.0f;
    float concreteQuPsf = 0.0f;
    float quPsf = 0.0f;                 // the smaller of rock and concrete qu
    float socketDiameterFt = 0.0f;      // scaled by D / DSTART
    float socketPerimeterFt = 0.0f;
    float cohesionTermPsf = 0.0f;       // cm: 144·√(qu/144) or qu
    float sideFactor = 0.0f;            // 2.5 (qu > 280 psi) or 0.15
    bool endBearingOnly = false;        // type 4 above 1000 psi in compression
};

// Properties of the step and the shear term S (steps that come before the
// rock point routines).
struct SoilAtStep {
    int soilType = 0;
    float coefficient = 0.0f;           // k: K, β, α, or the rock side factor
    float blowCount = 0.0f;             // N
    float frictionAngleDeg = 0.0f;      // φ (from the SPT chart for sand without φ)
    float cohesionTermPsf = 0.0f;       // cm
    float ncFactor = 0.0f;              // Nc (0 for sand)
    float unitWeightPcf = 0.0f;         // γ
    float maxSideFrictionTsf = 0.0f;
    float maxEndBearingTsf = 0.0f;
    float shearTermPsf = 0.0f;          // S = tan φ·σv' + cm
    bool betaMethod = false;            // f from β (sand with β, gravelly sand, gravel)
    RockAtStep rock;

    // Conditions for the messages of the step.
    bool missingUnitWeight = false;          // types 1, 2, 3, 5 with γ < 50 pcf
    bool missingSptAndFrictionAngle = false; // sand with N and φ both missing
    bool lowGravelBlowCount = false;         // defaulted gravel β with N ≤ 25
    bool clayStrengthFromSpt = false;        // clay without cu: S from N
};

SoilAtStep soilAtStep(const Layer& layer, const StepPoint& point, const StepLoading& loading);

// Unit side resistance of the step and the side force it adds over one foot.
struct SideAtStep {
    float unitSideTsf = 0.0f;           // f
    float midEffectiveStressPsf = 0.0f; // σv' − γ'/2 (β methods only)
    float perimeterFt = 0.0f;           // perimeter that carries f
    float sideForceTons = 0.0f;         // perimeter × f × 1 ft
};

SideAtStep sideAtStep(const SoilAtStep& soil, const StepPoint& point, const StepLoading& loading);

// Base resistance of clay and shale with the O'Neill and Reese (1999)
// reduction Fr for base diameters over 6.25 ft (75 in).
struct ClayBase {
    float ncFactor = 0.0f;
    float cuTsf = 0.0f;
    float psi1 = 0.0f;
    float psi2 = 0.0f;
    float fr = 1.0f;
    float qTsf = 0.0f;                  // cu·Nc, at most 40 tsf in clay
    float qbTons = 0.0f;                // Ab·q·Fr
};
ClayBase clayBaseResistance(const Layer& layer, const SoilAtStep& soil, const StepPoint& point);

// Base resistance of strong rock: q = 3·qu·Ksp with
// Ksp = (3 + s/B)/(10·√(1 + 300 t/s)) (Canadian Foundation Engineering
// Manual 1985, as used by O'Neill and Reese 1999), over the socket area.
struct StrongRockBase {
    float spacingFt = 0.0f;             // s
    float thicknessFt = 0.0f;           // t
    float quPsf = 0.0f;
    float socketDiameterFt = 0.0f;      // B, scaled by D / DSTART
    float ksp = 0.0f;
    float baseAreaFt2 = 0.0f;           // 0.7854·B²: the step's base area from here on
    float qbTons = 0.0f;
};
StrongRockBase strongRockBaseResistance(const Layer& layer, const SoilAtStep& soil, const StepPoint& point);

// Base resistance of sand, gravelly sand and gravel: from N (0.6 N tsf, at
// most 30 tsf) when the layer gives no friction angle, else from φ; with the
// reductions for wide (Db > 50 in) and shallow (z < 10 Db) bases when asked.
struct SandBase {
    bool fromBlowCount = false;
    float qTsf = 0.0f;
    float wideBaseFactor = 1.0f;        // 50/(12 Db) for Db > 4.17 ft
    float shallowBaseFactor = 1.0f;     // z/(10 Db) for z < 10 Db
    float qbTons = 0.0f;
    bool sptOver50 = false;             // N > 50: tip limited, warning
};
SandBase sandBaseResistance(const Layer& layer, const SoilAtStep& soil, const StepPoint& point,
                            const StepLoading& loading);

// Applies the layer's maximum end bearing m (tsf) to QB over the area Ab: a
// negative m fixes the unit base resistance at |m|; otherwise q is at most m.
float limitByMaxEndBearing(float qbTons, float maxEndBearingTsf, float baseAreaFt2);

// Base resistance of the step, with the maximum end bearing and uplift
// applied. Types 5 and 6 take QB from their point routine (`pointRoutineQbTons`).
struct BaseAtStep {
    float qbTons = 0.0f;
    float baseAreaFt2 = 0.0f;           // Ab, or the rock socket area
    bool sptOver50 = false;
    float blowCount = 0.0f;
};
BaseAtStep baseAtStep(const Layer& layer, const SoilAtStep& soil, const StepPoint& point,
                      const StepLoading& loading, float pointRoutineQbTons = 0.0f);

// ---- messages of a step ------------------------------------------------------

// Messages found while the properties and the shear term were worked out.
void writeSoilMessages(const SoilAtStep& soil, OutputStreams& out);
// The SPT-N over 50 warning of a sand or gravel tip.
void writeBaseMessages(const BaseAtStep& base, OutputStreams& out);

} // namespace dravik::engine
