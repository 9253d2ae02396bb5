// The files of a run and the file list the engine reads.
#include "shell/engine_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace dravik {
namespace {

TEST(EngineRunFiles, ResultFilesAreNamedAfterTheDataFile)
{
    struct Case {
        const char* data;
        const char* report;
        const char* plot;
        const char* notes;
    };
    const Case cases[] = {
        {"/jobs/pier 7.dkd", "/jobs/pier 7.dko", "/jobs/pier 7.dkp", "/jobs/pier 7.dkr"},
        // Only the file name's extension is replaced, never a directory's.
        {"/jobs/v1.5/pier", "/jobs/v1.5/pier.dko", "/jobs/v1.5/pier.dkp", "/jobs/v1.5/pier.dkr"},
        {"/jobs/pier.v2.DKD", "/jobs/pier.v2.dko", "/jobs/pier.v2.dkp", "/jobs/pier.v2.dkr"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        const TRunFiles files = RunFilesFor(c.data);
        EXPECT_EQ(files.Data, c.data);
        EXPECT_EQ(files.Report, c.report);
        EXPECT_EQ(files.Plot, c.plot);
        EXPECT_EQ(files.Notes, c.notes);
    }
    EXPECT_EQ(EngineLibraryPath("/opt/dravik/bin"), std::string("/opt/dravik/bin/") + kEngineLibraryFileName);
}

TEST(EngineRunFiles, NamesFileHoldsSixLines)
{
    const std::filesystem::path dir = std::filesystem::path(DRAVIK_TEST_TMP_DIR) / "engine-run-names";
    std::filesystem::create_directories(dir);
    const std::string names = (dir / "names.dat").string();
    {
        std::ofstream old(names);
        old << "an older, longer list\nthat must be replaced\n\n\n\n\n\n\n";
    }
    ASSERT_TRUE(WriteNamesFile(names, RunFilesFor("/jobs/pier 7.dkd")));
    std::ifstream in(names, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "2012.7.13\n0\n/jobs/pier 7.dkd\n/jobs/pier 7.dko\n/jobs/pier 7.dkp\n/jobs/pier 7.dkr\n");

    EXPECT_FALSE(WriteNamesFile((dir / "missing-directory" / "names.dat").string(), RunFilesFor("/jobs/a.dkd")));
}

} // namespace
} // namespace dravik
