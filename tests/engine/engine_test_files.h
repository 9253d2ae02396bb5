// Small helpers of the engine tests: a private scratch folder per test and
// whole-file reads (shared with the other test programs).
#pragma once

#include "tests/test_files.h"

namespace dravik::engine::test {

using dravik::test::joinLines;
using dravik::test::readFile;
using dravik::test::splitLines;
using dravik::test::writeFile;

inline std::filesystem::path scratchFolder(const std::string& suffix = "")
{
    return dravik::test::scratchFolder("engine", suffix);
}

} // namespace dravik::engine::test
