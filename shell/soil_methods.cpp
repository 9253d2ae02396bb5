/*
 * Holds the method descriptions as fixed text: one entry per group of soil-type codes, a few
 * topics on the analysis as a whole, and the bibliography both cite. Each table is built by a
 * builder in the anonymous namespace on the first call of its accessor and kept in a
 * function-local static, so the references and pointers the accessors return stay valid until the
 * program ends. Method and topic entries name their sources through the same short constants that
 * open each bibliography entry. SoilMethodOf and MethodSourceOf search these tables linearly: the
 * first throws for a code no entry covers, the second returns null for an unknown key.
 */
#include "shell/soil_methods.h"

#include <algorithm>
#include <stdexcept>

namespace dravik {

namespace {

// Short citation strings. Each is the first member of one bibliography entry and is also what the
// method and topic entries list as their sources, so a change here reaches both sides at once.
constexpr const char* kOneillReese1999 = "O'Neill and Reese 1999";
constexpr const char* kReeseOneill1988 = "Reese and O'Neill 1988";
constexpr const char* kOneill1996 = "O'Neill et al. 1996";
constexpr const char* kRollins2005 = "Rollins et al. 2005";
constexpr const char* kPeck1974 = "Peck, Hanson and Thornburn 1974";
constexpr const char* kHorvathKenney1979 = "Horvath and Kenney 1979";
constexpr const char* kCfem1985 = "Canadian Geotechnical Society 1985";
constexpr const char* kCarterKulhawy1988 = "Carter and Kulhawy 1988";
constexpr const char* kPellsTurner1979 = "Pells and Turner 1979";
constexpr const char* kRoweArmitage1987 = "Rowe and Armitage 1987";
constexpr const char* kMayne1995 = "Mayne 1995";
constexpr const char* kKulhawyMayne1990 = "Kulhawy and Mayne 1990";
constexpr const char* kMayneKulhawy1982 = "Mayne and Kulhawy 1982";
constexpr const char* kRandolphWroth1978 = "Randolph and Wroth 1978";
constexpr const char* kCoyleReese1966 = "Coyle and Reese 1966";

// Builds the bibliography. Each entry holds the short citation, a lowercase hyphenated slug and
// the full reference text, written in any order and then sorted.
std::vector<TMethodSource> buildSources()
{
    // Listed in the order the method entries first cite them; the sort below decides the order
    // callers see.
    std::vector<TMethodSource> sources{
        {kOneillReese1999, "oneill-reese-1999",
         "O'Neill, M. W., and Reese, L. C. (1999). Drilled Shafts: Construction Procedures and Design Methods. "
         "Publication FHWA-IF-99-025, Federal Highway Administration, Washington, D.C."},
        {kReeseOneill1988, "reese-oneill-1988",
         "Reese, L. C., and O'Neill, M. W. (1988). Drilled Shafts: Construction Procedures and Design Methods. "
         "Publication FHWA-HI-88-042, Federal Highway Administration, Washington, D.C."},
        {kOneill1996, "oneill-1996",
         "O'Neill, M. W., Townsend, F. C., Hassan, K. M., Buller, A., and Chan, P. S. (1996). Load Transfer for "
         "Drilled Shafts in Intermediate Geomaterials. Publication FHWA-RD-95-172, Federal Highway "
         "Administration, McLean, Virginia."},
        {kRollins2005, "rollins-2005",
         "Rollins, K. M., Clayton, R. J., Mikesell, R. C., and Blaise, B. C. (2005). Drilled shaft side friction "
         "in gravelly soils. Journal of Geotechnical and Geoenvironmental Engineering, ASCE, 131(8), 987-1003."},
        {kPeck1974, "peck-1974",
         "Peck, R. B., Hanson, W. E., and Thornburn, T. H. (1974). Foundation Engineering, 2nd edition. "
         "John Wiley and Sons, New York."},
        {kHorvathKenney1979, "horvath-kenney-1979",
         "Horvath, R. G., and Kenney, T. C. (1979). Shaft resistance of rock-socketed drilled piers. "
         "Proceedings, Symposium on Deep Foundations, ASCE, Atlanta, 182-214."},
        {kCfem1985, "cfem-1985",
         "Canadian Geotechnical Society (1985). Canadian Foundation Engineering Manual, 2nd edition. "
         "BiTech Publishers, Vancouver."},
        {kCarterKulhawy1988, "carter-kulhawy-1988",
         "Carter, J. P., and Kulhawy, F. H. (1988). Analysis and Design of Drilled Shaft Foundations Socketed "
         "into Rock. Report EL-5918, Electric Power Research Institute, Palo Alto, California."},
        {kPellsTurner1979, "pells-turner-1979",
         "Pells, P. J. N., and Turner, R. M. (1979). Elastic solutions for the design and analysis of "
         "rock-socketed piles. Canadian Geotechnical Journal, 16(3), 481-487."},
        {kRoweArmitage1987, "rowe-armitage-1987",
         "Rowe, R. K., and Armitage, H. H. (1987). A design method for drilled piers in soft rock. Canadian "
         "Geotechnical Journal, 24(1), 126-142."},
        {kMayne1995, "mayne-1995",
         "Mayne, P. W. (1995): the preconsolidation stress of cohesionless geomaterials from the SPT blow "
         "count, as given by O'Neill and Reese (1999) for cohesionless intermediate geomaterials."},
        {kKulhawyMayne1990, "kulhawy-mayne-1990",
         "Kulhawy, F. H., and Mayne, P. W. (1990). Manual on Estimating Soil Properties for Foundation Design. "
         "Report EL-6800, Electric Power Research Institute, Palo Alto, California."},
        {kMayneKulhawy1982, "mayne-kulhawy-1982",
         "Mayne, P. W., and Kulhawy, F. H. (1982). K0-OCR relationships in soil. Journal of the Geotechnical "
         "Engineering Division, ASCE, 108(GT6), 851-872."},
        {kRandolphWroth1978, "randolph-wroth-1978",
         "Randolph, M. F., and Wroth, C. P. (1978). Analysis of deformation of vertically loaded piles. "
         "Journal of the Geotechnical Engineering Division, ASCE, 104(GT12), 1465-1488."},
        {kCoyleReese1966, "coyle-reese-1966",
         "Coyle, H. M., and Reese, L. C. (1966). Load transfer for axially loaded piles in clay. Journal of the "
         "Soil Mechanics and Foundations Division, ASCE, 92(SM2), 1-26."},
    };
    // Sorted by Key, so MethodSources lists the entries in that order. MethodSourceOf searches
    // linearly and does not rely on the order. std::sort is not stable, so entries with equal keys
    // could come out in either order.
    std::sort(sources.begin(), sources.end(),
              [](const TMethodSource& a, const TMethodSource& b) { return a.Key < b.Key; });
    // Returned by value and stored once in the static inside MethodSources.
    return sources;
}

// Said of every granular soil whose tip lies in it (sand, gravelly sand, gravel).
const std::vector<std::string>& granularBaseRule()
{
    // Built on the first call and returned by reference. Sand, gravelly sand and gravel all take
    // this one list as their base-resistance text, so a change here changes what all three show.
    static const std::vector<std::string> rule{
        "Without a friction angle (the layer's bottom friction angle left at 0) the unit base resistance comes "
        "from the blow count N at the base: q = 0.6·N tsf, at most 30 tsf (about 2.9 MPa), and 30 tsf when "
        "N ≥ 50; above N = 50 the report says that a load test is recommended before a higher value is used.",
        "With a friction angle φ at the base: q = 0 for φ ≤ 30°, q = 2.667·(φ − 30) tsf for 30° < φ ≤ 36°, "
        "q = 16 + 4.8·(φ − 36) tsf for 36° < φ ≤ 41° and q = 40 tsf above 41°.",
        "With the end-bearing option \"interpolate from zero at the ground to the maximum at 10 diameters\" "
        "(Control Options): a base wider than 50 in (4.17 ft) is reduced by 50/Db(in), and a base shallower than "
        "10 base diameters by z/(10·Db).",
        "The base force is q times the base area πDb²/4, limited by the layer's Max. End Bearing; none in uplift.",
    };
    // The reference stays valid because the vector is a function-local static.
    return rule;
}

// The t-z method for a tip in soil, shared by the soil types.
const std::vector<std::string>& soilTipSettlement()
{
    // Shared only by sand and clay. Shale, gravelly sand and gravel write their own tip text, and
    // the rock types describe their own curves. The quoted title must match the t-z topic title in
    // buildTopics for the cross-reference to hold.
    static const std::vector<std::string> settlement{
        "The load-settlement curves of a shaft whose tip stands in soil come from the load-transfer (t-z) "
        "analysis described under \"Load-settlement curves of a tip in soil\": three curves, the trend (averaged), "
        "the upper bound and the lower bound.",
    };
    return settlement;
}

// Builds the entries per soil type. Each aggregate gives, by position: the soil-type codes it
// covers, a title, a slug, a one-line summary, then lists of sentences on side resistance, base
// resistance, inputs left at 0 and other special cases, and load-settlement, and last its source
// citations. Positional initialisation binds these in member order, so every entry must keep the
// same sequence.
std::vector<TSoilMethod> buildMethods()
{
    // The codes covered are 1, 2, 3, 4 with 7, 5, 6, 8 and 9, each in exactly one entry, so
    // SoilMethodOf resolves each of them to one entry and no code is claimed twice.
    std::vector<TSoilMethod> m;
    // Code 1. Its side text describes two ways of computing side resistance, chosen by which layer
    // inputs are given. Its base text is the shared granular rule, and its settlement text is the
    // shared soil-tip text.
    m.push_back(TSoilMethod{
        {1},
        "Sand",
        "sand",
        "Cohesionless soil: side resistance by the K method or the β method, base resistance from the blow "
        "count or the friction angle.",
        {
            "K method (Ko given): f = K·σv'·tan φ at each one-foot step, with σv' the effective vertical stress "
            "(the submerged unit weight below the water table) and φ the friction angle interpolated in the layer.",
            "β method (Beta given, or both Ko and Beta left at 0): f = β·σv' with σv' taken at the middle of the "
            "step; f is at most 2.1 tsf (about 200 kPa).",
            "When the layer gives no friction angle, φ is read from the chart of φ against N for overburden "
            "pressures of 0, 20 and 40 psi (after Peck, Hanson and Thornburn 1974, corrected for overburden).",
            "f is limited by the layer's Max. Side Friction when that is above 0. In uplift f is multiplied by "
            "the reduction factor for uplift loading.",
        },
        granularBaseRule(),
        {
            "Ko and Beta both 0: β = 1.5 − 0.135·√z (z in ft), multiplied by N/15 when 0 < N < 15, kept within "
            "0.25 ≤ β ≤ 1.2 (O'Neill and Reese 1999).",
            "Friction angle 0: φ from the blow count (chart above). Blow count and friction angle both 0: the "
            "run notes ask for one of them.",
        },
        soilTipSettlement(),
        {kOneillReese1999, kPeck1974},
    });
    // Code 2. It has its own base text with the reduction for wide bases, and it shares the
    // soil-tip settlement text with sand.
    m.push_back(TSoilMethod{
        {2},
        "Clay",
        "clay",
        "Cohesive soil: side resistance by the α method, base resistance from Nc·cu with the reduction for "
        "large bases.",
        {
            "α method: f = α·cu, with cu the undrained shear strength interpolated in the layer.",
            "Without cu the strength is taken from the blow count, cu ≈ N/10 tsf, and the report warns that a "
            "design should not rest on it.",
            "f is limited by the layer's Max. Side Friction when that is above 0; in uplift the shear strength is "
            "multiplied by the reduction factor for uplift loading.",
            "The upper exclusion zone Lue and the bottom portion Lle (Drilled-Shaft Properties) carry no side "
            "resistance: O'Neill and Reese (1999) recommend excluding the top 5 ft (1.5 m) against desiccation "
            "cracking and one diameter above the base (or the bell) in compression.",
        },
        {
            "q = Nc·cu, at most 40 tsf (about 3.8 MPa).",
            "A base wider than 75 in (6.25 ft) is reduced by Fr = 2.5/(ψ1·Db + 2.5·ψ2) ≤ 1 with Db in inches, "
            "ψ1 = 0.0071 + 0.0021·z/Db ≤ 0.015 (z the depth of the base) and ψ2 = 0.45·√cu with cu in ksf, "
            "within 0.5 ≤ ψ2 ≤ 1.5 (O'Neill and Reese 1999).",
            "The base force is q·Fr times the base area, limited by the layer's Max. End Bearing; none in uplift.",
        },
        {
            "Alpha 0: α = 0.55 for cu/pa ≤ 1.5, α = 0.55 − 0.1·(cu/pa − 1.5) for 1.5 < cu/pa < 2.5 (O'Neill and "
            "Reese 1999); at and beyond cu/pa = 2.5, where the rule ends, α = 0.55 and the run notes say that the "
            "material may behave as a cohesive intermediate geomaterial.",
            "Nc 0: Nc = 6·(1 + 0.2·z/D), at most 9, with D the first stem diameter.",
        },
        soilTipSettlement(),
        {kOneillReese1999},
    });
    // Code 3. Most of its sentences are worded relative to clay ("as for clay", "the α rule of
    // clay"), so a change to the clay entry's wording may need a matching change here.
    m.push_back(TSoilMethod{
        {3},
        "Shale",
        "shale",
        "Treated as a cohesive material like clay, with its own bearing-capacity limit and strength from the "
        "blow count.",
        {
            "f = α·cu as for clay.",
            "Without cu the shear strength is taken as N/53 tsf.",
        },
        {
            "q = Nc·cu with the reduction Fr of large bases as for clay, without the 40 tsf limit of clay.",
        },
        {
            "Alpha 0: the α rule of clay. Nc 0: Nc = 6·(1 + 0.2·z/D), at most 7.",
        },
        {
            "A tip in shale takes the clay t-z and q-w curves of the load-transfer analysis.",
        },
        {kOneillReese1999},
    });
    // One entry for two codes: SoilMethodOf(4) and SoilMethodOf(7) both return it. Its own side
    // text states how type 4 differs from type 7. The source list is the longest, because it mixes
    // the citations for side, base and settlement.
    m.push_back(TSoilMethod{
        {4, 7},
        "Strong rock",
        "strong-rock",
        "Rock sockets: side resistance from the unconfined compressive strength, base resistance from the "
        "strength and the spacing of the discontinuities, load-settlement by an elastic socket.",
        {
            "qu is the smaller of the rock and the concrete compressive strengths at the step.",
            "f = 2.5·√qu (f and qu in psi) when qu > 280 psi (1.93 MPa) (Horvath and Kenney 1979); "
            "f = 0.15·qu for weaker rock (O'Neill and Reese 1999).",
            "The side resistance acts on the perimeter of the socket diameter, scaled with the stem diameter of "
            "the trial shaft.",
            "Type 4, strong rock with side friction or end bearing: in compression a rock stronger than "
            "1000 psi (6.9 MPa) carries end bearing only, a weaker one side resistance only. Type 7 carries both.",
        },
        {
            "q = 3·qu·Ksp with Ksp = (3 + s/B)/(10·√(1 + 300·t/s)), s the spacing and t the thickness of the "
            "discontinuities, B the socket diameter (Canadian Foundation Engineering Manual 1985).",
            "The base force is q times the socket area, limited by the layer's Max. End Bearing; none in uplift.",
        },
        {
            "A socket diameter of 0 bears on the shaft's own base diameter. Closed joints (thickness 0) leave "
            "Ksp at (3 + s/B)/10.",
        },
        {
            "The socket's load grows with its settlement through the settlement influence factor of an elastic "
            "socket (Pells and Turner 1979; Rowe and Armitage 1987) until the socket's ultimate resistance is "
            "reached; the rock-mass modulus is the mean rock modulus of the socket reduced by its mean RQD "
            "(Carter and Kulhawy 1988).",
            "Soil layers above the rock mobilise their side resistance by the lower-bound and upper-bound trend "
            "curves of side resistance against relative movement (Reese and O'Neill 1988); the elastic shortening "
            "of the shaft adds to the movement at the top.",
        },
        {kHorvathKenney1979, kOneillReese1999, kCfem1985, kPellsTurner1979, kRoweArmitage1987, kCarterKulhawy1988,
         kReeseOneill1988},
    });
    // Code 5. Its side text is a chain of four sentences, each using a quantity defined by the one
    // before, so they must stay in this order.
    m.push_back(TSoilMethod{
        {5},
        "Decomposed rock and cohesionless intermediate geomaterial",
        "decomposed-rock",
        "Strength from the SPT blow count through the preconsolidation stress, the friction angle and the earth "
        "pressure at rest; load-settlement by an elastic compressible pile.",
        {
            "Preconsolidation stress σ'p = 0.2·N·pa (Mayne 1995), OCR = σ'p/σ'v with σ'v at the middle of the "
            "layer (or at the step near the shaft's base).",
            "Friction angle φ' = arctan{[N/(12.2 + 20.3·σ'v/pa)]^0.34} (Kulhawy and Mayne 1990).",
            "Earth pressure at rest K0 = (1 − sin φ')·OCR^(sin φ') (Mayne and Kulhawy 1982).",
            "f = σ'v·K0·tan(0.75·φ'), limited by the layer's Max. Side Friction (O'Neill and Reese 1999).",
        },
        {
            "q = 2.1459·σ'v·OCR^0.8 over the area of the socket diameter (the first stem diameter when the socket "
            "diameter is 0).",
        },
        {
            "Young's modulus 0: E = 22·pa·N^0.82. Poisson's ratio is taken as 0.4 whatever is entered.",
        },
        {
            "Up to full side resistance the head settlement follows the elastic solution for a compressible pile "
            "in an elastic layer (Randolph and Wroth 1978); beyond it a straight line leads to the ultimate load, "
            "and the last point repeats that load at 1.2 times its movement.",
        },
        {kMayne1995, kKulhawyMayne1990, kMayneKulhawy1982, kOneillReese1999, kRandolphWroth1978},
    });
    // Code 6. Its settlement text also records the range of socket geometry and stiffness outside
    // which the run notes warn.
    m.push_back(TSoilMethod{
        {6},
        "Weak rock",
        "weak-rock",
        "The weak-rock socket model: the fresh concrete's pressure on the socket wall, the wall's roughness, "
        "the jointing of the rock mass and the stiffness of rock and shaft.",
        {
            "Normal stress on the wall σn = 150 pcf·M·zc, with zc the depth below the top of the concrete "
            "(at most 40 ft) and M the fluid-pressure factor of the concrete slump.",
            "Rough wall: fa = 0.5·qu. Smooth wall: fa = α·qu·tan φrc/tan 30°, α read from the chart of α against "
            "qu for σn/pa from 1 to 7.",
            "fmax = fa times the reduction for jointing, read against Em/Ei; Em/Ei comes from the RQD, for closed "
            "or open joints, and Em = (Em/Ei) times the mean rock-core modulus.",
            "Side resistance is mobilised along a hyperbola between the elastic line and fmax; the capacity "
            "analysis takes it at a movement of 5 % of the socket diameter (O'Neill et al. 1996; O'Neill and "
            "Reese 1999).",
        },
        {
            "Base pressure from the elastic solution for a socket in a half-space at the same movement, at most "
            "2.5·qu.",
        },
        {
            "The interface condition of the layer's top row is used for the whole layer.",
        },
        {
            "The same chain of formulas evaluated at fifteen prescribed movements, with the side resistance above "
            "the rock and the elastic shortening of the shaft above the rock added.",
            "The run notes warn when the socket's L/D lies outside 2 to 20, Ec/Em outside 10 to 500, or the "
            "socket diameter below 1.64 ft (0.5 m): the model was derived for that range.",
        },
        {kOneill1996, kOneillReese1999},
    });
    // Code 8. It reuses the shared granular base rule with sand and gravel but writes its own
    // settlement text, naming a sand curve at the tip and clay curves along the shaft.
    m.push_back(TSoilMethod{
        {8},
        "Gravelly sand",
        "gravelly-sand",
        "Granular soil with gravel: side resistance by the β method for gravelly soils, base resistance as for "
        "sand.",
        {
            "f = β·σv' with σv' at the middle of the step, at most 2.1 tsf (Rollins et al. 2005).",
            "f is limited by the layer's Max. Side Friction when that is above 0; in uplift it is multiplied by "
            "the reduction factor for uplift loading.",
        },
        granularBaseRule(),
        {
            "Beta 0: β = 2.0 − 0.15·z^0.75 with z in m, within 0.25 ≤ β ≤ 1.8 (Rollins et al. 2005). The rule is "
            "meant for blow counts above 25: where N ≤ 25 the report and the run notes say not to use the output.",
        },
        {
            "A tip in gravelly sand takes the sand q-w curve of the load-transfer analysis, after the range check "
            "of the clay-tip curve; the stations along the shaft in it take the clay t-z curves.",
        },
        {kRollins2005, kOneillReese1999},
    });
    // Code 9. It has the same structure as gravelly sand; its side text differs in having no upper
    // limit on f, and its settlement text refers back to the gravelly-sand wording.
    m.push_back(TSoilMethod{
        {9},
        "Gravel",
        "gravel",
        "Gravel: side resistance by the β method for gravels, base resistance as for sand.",
        {
            "f = β·σv' with σv' at the middle of the step, without the 2.1 tsf limit of sands (Rollins et al. "
            "2005).",
            "f is limited by the layer's Max. Side Friction when that is above 0; in uplift it is multiplied by "
            "the reduction factor for uplift loading.",
        },
        granularBaseRule(),
        {
            "Beta 0: β = 3.4·e^(−0.085·z) with z in m, within 0.25 ≤ β ≤ 3.0 (Rollins et al. 2005). The rule is "
            "meant for blow counts above 25: where N ≤ 25 the report and the run notes say not to use the output.",
        },
        {
            "As for gravelly sand: the sand q-w curve at the tip, the clay t-z curves along the shaft.",
        },
        {kRollins2005, kOneillReese1999},
    });
    // The entries are in code order, except that 4 and 7 share the fourth entry. SoilMethods
    // returns them in this order.
    return m;
}

// Builds the topics not tied to one soil type. Each holds a title, a slug, its paragraphs and its
// sources. The design-search topic cites none, so its source list is empty. The t-z topic's title
// is quoted inside soilTipSettlement.
std::vector<TMethodTopic> buildTopics()
{
    // The braced list builds the returned vector directly; AnalysisTopics keeps it in a static.
    return {
        {"The walk down the profile",
         "walk",
         {
             "For every stem diameter from the minimum to the maximum in steps of 0.5 ft (0.1524 m), the analysis "
             "walks down the profile in steps of one foot (0.3048 m), below the upper exclusion zone.",
             "Layer bottoms are rounded to the nearest whole foot; every property of a layer at a step is "
             "interpolated linearly between its top and bottom values.",
             "At each step it adds one foot of soil to the effective vertical stress (the submerged unit weight "
             "below the water table), finds the unit side resistance of the step and adds its force to the side "
             "resistance QS, and finds the base resistance QB of a base standing at that depth.",
             "The base resistance listed for a shaft length is a weighted mean of QB over two base diameters below "
             "the base, so two base diameters of soil must lie below every length listed.",
             "Belled shafts: the base diameter is the bell ratio times the stem diameter, the bell height follows "
             "from the bell angle, and the bottom portion Lle is measured from the top of the bell.",
         },
         {kOneillReese1999}},
        {"Design search",
         "design-search",
         {
             "Specify the design load: for each diameter the rows stop at the first length whose allowable (ASD) "
             "or factored (LRFD) capacity carries the design load; that length is the design shaft. When no length "
             "within the profile carries it, the run ends with \"NEED ANOTHER SOIL LAYER\".",
             "Specify the shaft length: for each diameter the rows stop at the proposed length, whose capacity is "
             "reported; the design shaft is the shaft of that length.",
             "The efficiency of a shaft is its ultimate capacity per cubic yard (or m³) of concrete; the report "
             "names the most efficient shaft of all diameters.",
         },
         {}},
        {"ASD and LRFD",
         "asd-lrfd",
         {
             "ASD: the allowable capacity is QS/FSside + QB/FSbase, with the two factors of safety of the Factor of "
             "Safety dialog; the report also lists QS + QB/FSbase.",
             "LRFD: the factored capacity is the side resistance of each layer times the layer's side resistance "
             "factor plus the base resistance times the base factor of the layer that holds the base.",
             "Resistance factors and factors of safety are the engineer's choice; the AASHTO LRFD Bridge Design "
             "Specifications and O'Neill and Reese (1999) give values for each method.",
             "Uplift: the base column holds the effective weight of the shaft (concrete at 150 pcf, buoyant below "
             "the water table) instead of base resistance, and the side resistance is multiplied by the reduction "
             "factor for uplift loading; for a belled shaft, the shear strength of the K, α and rock methods is "
             "also multiplied by the bell ratio.",
         },
         {kOneillReese1999}},
        {"Load-settlement curves of a tip in soil",
         "t-z",
         {
             "The shaft is cut into segments. For each of fifteen tip movements the tip load is read from the q-w "
             "curve of the tip; then, segment by segment upward, the movement at the segment's middle is iterated "
             "until the side load transfer read from the t-z curves and the elastic shortening of the segment "
             "agree (Coyle and Reese 1966). The load and movement at the top give one point of the curve.",
             "The t-z curves are the normalized curves of O'Neill and Reese (1999) for drilled shafts, scaled by "
             "the maximum unit side resistance the capacity analysis found at each depth: side load transfer "
             "against movement over the stem diameter, for sand and for clay (every type other than sand takes "
             "the clay curve).",
             "The q-w curve is the normalized tip curve of sand (sand, gravelly sand, gravel) or clay (clay, "
             "shale), scaled by the ultimate base resistance at the tip: tip load against tip movement over the "
             "larger of the stem and base diameters.",
             "Three curves are computed: the trend (averaged) curve, the upper bound and the lower bound. The t-z "
             "and q-w curves of the last analysis are written to TZDATA.DAT.",
             "Segments within the upper exclusion zone carry no load transfer, but their shortening adds to the "
             "movement at the top.",
         },
         {kCoyleReese1966, kOneillReese1999}},
    };
}

}  // namespace

// Built on the first call. C++ initialises a function-local static once, even when first callers
// run at the same time, and the returned reference stays valid until the program ends.
const std::vector<TSoilMethod>& SoilMethods()
{
    static const std::vector<TSoilMethod> methods = buildMethods();
    return methods;
}

// Returns the first entry whose code list holds soilType. For example, SoilMethodOf(7) passes the
// entries for codes 1, 2 and 3 and returns the entry for 4 and 7.
const TSoilMethod& SoilMethodOf(std::int32_t soilType)
{
    for (const TSoilMethod& method : SoilMethods())
        if (std::find(method.SoilTypes.begin(), method.SoilTypes.end(), soilType) != method.SoilTypes.end())
            return method;
    // Any code outside 1 to 9, such as 0 or 10, ends here. A code of 10 gives the message "no
    // method for soil type 10".
    throw std::out_of_range("no method for soil type " + std::to_string(soilType));
}

// Built once on the first call and shared by reference with every caller.
const std::vector<TMethodTopic>& AnalysisTopics()
{
    static const std::vector<TMethodTopic> topics = buildTopics();
    return topics;
}

// The sources come out sorted by Key, as buildSources left them.
const std::vector<TMethodSource>& MethodSources()
{
    static const std::vector<TMethodSource> sources = buildSources();
    return sources;
}

// The comparison is exact and case-sensitive. The returned pointer points into the static table,
// so it stays valid; an unknown or empty key that matches no entry gives nullptr, which callers
// must check.
const TMethodSource* MethodSourceOf(const std::string& key)
{
    for (const TMethodSource& source : MethodSources())
        if (source.Key == key)
            return &source;
    return nullptr;
}

}  // namespace dravik
