// The whole-run golden files of the example projects (tests/cli/golden/runs/
// <example>/): the line-by-line comparison of a run's files, masked as
// tests/cli/run_files.h masks them, with their golden copies.
// Used by the golden-run test of `dravik run` and by the test that runs the
// engine library the way a Windows program does.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/cli/run_files.h"
#include "tests/test_files.h"

namespace dravik::test {

inline std::filesystem::path goldenRunsRoot()
{
    return std::filesystem::path(DRAVIK_SOURCE_DIR) / "tests" / "cli" / "golden" / "runs";
}

// The example projects, by file stem, in order.
inline std::vector<std::string> exampleStems()
{
    std::vector<std::string> stems;
    for (const auto& entry : std::filesystem::directory_iterator(DRAVIK_EXAMPLES_DIR))
        if (entry.path().extension() == ".dkd")
            stems.push_back(entry.path().stem().string());
    std::sort(stems.begin(), stems.end());
    return stems;
}

// The files of one run that have golden copies, by their name in the run folder.
inline std::vector<std::string> goldenRunFileNames(const std::string& stem)
{
    return {stem + ".dko", stem + ".dkr", stem + ".dkp", "TZDATA.DAT"};
}

// Compares every file of the run in `runDir` with its golden copy (a file
// written without a copy, or a copy without its file, is a failure too);
// reports at most ten differing lines per file.
inline void expectRunMatchesGolden(const std::filesystem::path& runDir, const std::string& stem)
{
    namespace fs = std::filesystem;
    const fs::path goldenDir = goldenRunsRoot() / stem;
    for (const std::string& name : goldenRunFileNames(stem)) {
        const bool written = fs::exists(runDir / name);
        const bool kept = fs::exists(goldenDir / name);
        ASSERT_EQ(written, kept) << name << (written ? " was written but has no golden copy"
                                                     : " has a golden copy but was not written");
        if (!written)
            continue;
        const auto actual = splitLines(maskedRunFile(readFile(runDir / name)));
        const auto expected = splitLines(readFile(goldenDir / name));
        const std::size_t common = std::min(actual.size(), expected.size());
        std::size_t differing = 0;
        for (std::size_t k = 0; k < common && differing < 10; ++k)
            if (actual[k] != expected[k]) {
                ++differing;
                ADD_FAILURE() << name << " line " << k + 1 << "\n  golden: [" << expected[k] << "]\n  run:    ["
                              << actual[k] << "]";
            }
        EXPECT_EQ(actual.size(), expected.size()) << name << ": number of lines";
    }
}

} // namespace dravik::test
