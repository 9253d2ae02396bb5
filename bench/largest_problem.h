// The largest problem the engine takes, written as a data file: 29 layers of
// sand, clay, clay shale, gravelly sand and gravel down to 490 ft, stem
// diameters 1 to 30 ft (59 diameters), computation mode 2. The benchmarks of
// the engine and of the calculation package run it; smaller problems of the
// same kind scale it down.
#pragma once

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace dravik::bench {

inline constexpr int kLayers = 29;
inline constexpr double kLargestProfileFt = 490.0;
inline constexpr int kLargestDiameterCount = 59;   // 1, 1.5, … 30 ft
inline constexpr double kTipClearanceFt = 70.0;    // two base diameters of the 30 ft shaft, and some

// A profile of `depthFt` in 29 equal layers cycling through sand, clay,
// clay shale, gravelly sand and gravel, water table at 10 ft; stems from
// 1 ft up in 0.5 ft steps; the proposed length `kTipClearanceFt` above the
// bottom. CR LF lines in the data-file layout.
inline void writeProblem(const std::filesystem::path& path, int diameterCount, double depthFt)
{
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    const char* eol = "\r\n";
    const double lastDiameterFt = 1.0 + 0.5 * (diameterCount - 1);
    f << "Capacity benchmark: " << kLayers << " layers to " << depthFt << " ft" << eol;
    f << "1 " << eol;
    f << "2 1 1 10 1 2" << eol;
    f << "1 " << lastDiameterFt << " 0 0 0 0 4000000" << eol;
    f << kLayers << " 10 " << depthFt - kTipClearanceFt << " 2.5 3" << eol;
    for (int k = 1; k <= kLayers; ++k) {
        const double bottom = depthFt * k / kLayers;
        const int n = 12 + k;
        switch (k % 5) {
        case 1:  // sand, friction angle given, β by depth
            f << "1 " << bottom << " " << eol;
            f << "0.0 120 " << 32 + k % 4 << " 0.0 " << n << " 0 0 1 1 " << eol;
            f << "0.0 122 " << 33 + k % 4 << " 0.0 " << n + 2 << " 0 0 1 1 " << eol;
            f << "2 " << eol << "0 0 " << eol;
            break;
        case 2:  // clay, α and Nc by default
            f << "2 " << bottom << " " << eol;
            f << "0 118 0.0 " << 1500 + 100 * k << " 0 0 0 1 1 " << eol;
            f << "0 120 0.0 " << 1600 + 100 * k << " 0 0 0 1 1 " << eol;
            f << "0 0" << eol;
            break;
        case 3:  // clay shale
            f << "3 " << bottom << " " << eol;
            f << "0 125 0.0 " << 6000 + 100 * k << " 0 0 0 1 1 " << eol;
            f << "0 126 0.0 " << 6200 + 100 * k << " 0 0 0 1 1 " << eol;
            f << "0.5 0.5" << eol;
            break;
        case 4:  // gravelly sand, β by depth
            f << "8 " << bottom << " " << eol;
            f << "125 " << n + 20 << " 0 0 0 1 1 " << eol;
            f << "126 " << n + 22 << " 0 0 0 1 1 " << eol;
            break;
        default:  // gravel, β by depth
            f << "9 " << bottom << " " << eol;
            f << "130 " << n + 25 << " 0 0 0 1 1 " << eol;
            f << "131 " << n + 27 << " 0 0 0 1 1 " << eol;
            break;
        }
    }
    if (!f)
        throw std::runtime_error("cannot write the benchmark's data file");
}

}  // namespace dravik::bench
