// The files of a run, the checks of their paths and the file list the engine
// reads.
#include "shell/engine_run.h"

#include "dravik_version.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/test_files.h"

namespace dravik {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::scratchFolder;
using test::writeFile;

// The report, plot and notes paths come from the data path by replacing or appending the file
// name's extension.
TEST(EngineRunFiles, ResultFilesAreNamedAfterTheDataFile)
{
    struct Case {
        const char* data;
        const char* report;
        const char* plot;
        const char* notes;
    };
    // For "/jobs/pier.v2.DKD", only the last extension is replaced, whatever its case, giving
    // "/jobs/pier.v2.dko". For "/jobs/v1.5/pier", the name has no extension, so ".dko" is appended
    // and the directory's dot is left alone.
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
#if defined(_WIN32)
    // The engine library path is the folder, the platform separator and kEngineLibraryFileName.
    EXPECT_EQ(EngineLibraryPath("C:\\Dravik\\bin"), std::string("C:\\Dravik\\bin\\") + kEngineLibraryFileName);
#else
    EXPECT_EQ(EngineLibraryPath("/opt/dravik/bin"), std::string("/opt/dravik/bin/") + kEngineLibraryFileName);
#endif
}

// RunRefusal returns an empty string when a run may go ahead, or else the message to show.
TEST(EngineRunFiles, PathsTheFileListCannotCarryOrThatTheRunWouldOverwriteAreRefused)
{
    const struct {
        const char* data;
        const char* refusal;  // empty: the run may go ahead
    } cases[] = {
        {"/jobs/pier 7.dkd", ""},
        {"/jobs/names.dat.dkd", ""},
        {"/jobs/ pier.dkd", ""},  // a leading blank survives the list
        {"/jobs/pier\n7.dkd", "The path of the data file holds a line break or another control character, which "
                              "the file list of a run (names.dat) cannot carry. Rename the file or its folder."},
        {"/jobs/a\rb/pier.dkd", "The path of the data file holds a line break or another control character, which "
                                "the file list of a run (names.dat) cannot carry. Rename the file or its folder."},
        {"/jobs/pier\t.dkd", "The path of the data file holds a line break or another control character, which "
                             "the file list of a run (names.dat) cannot carry. Rename the file or its folder."},
        {"/jobs/pier.dkd ", "The name of the data file ends in a blank, which the file list of a run (names.dat) "
                            "cannot carry. Rename the file."},
        {"/jobs/names.dat", "The data file cannot be named names.dat: the run writes its file list under that "
                            "name. Save the project under another name."},
        {"/jobs/Names.DAT", "The data file cannot be named Names.DAT: the run writes its file list under that "
                            "name. Save the project under another name."},
        {"/jobs/TZDATA.DAT", "The data file cannot be named TZDATA.DAT: the run writes its t-z curves under that "
                             "name. Save the project under another name."},
        {"/jobs/p.dko", "The data file cannot be named p.dko: the run writes its report under that name. Save "
                        "the project under another name."},
        {"/jobs/p.DKP", "The data file cannot be named p.DKP: the run writes its plot data under that name. Save "
                        "the project under another name."},
        {"/jobs/p.dkr", "The data file cannot be named p.dkr: the run writes its run notes under that name. Save "
                        "the project under another name."},
    };
    // The file list holds one path per line. Control characters and a trailing blank are therefore
    // refused, while a leading blank is allowed. Data names that equal a file the run writes are
    // refused regardless of case. For example, "/jobs/p.dko" would have the report path
    // "/jobs/p.dko" itself. "names.dat.dkd" passes because the whole name differs.
    for (const auto& c : cases)
        EXPECT_EQ(RunRefusal(RunFilesFor(c.data)), c.refusal) << c.data;
}

TEST(EngineRunFiles, NamesFileHoldsSixLinesAndReplacesAnOlderListOrALinkInItsPlace)
{
    const fs::path dir = scratchFolder("shell");
    const fs::path names = dir / "names.dat";
    // The six lines are the program version, a 0, and the data, report, plot and notes paths.
    const std::string expected = std::string(kProgramVersion)
                               + "\n0\n/jobs/pier 7.dkd\n/jobs/pier 7.dko\n/jobs/pier 7.dkp\n/jobs/pier 7.dkr\n";

    // An older, longer list is written first, so the test shows that the new list is truncated and
    // not overlaid.
    writeFile(names, "an older, longer list\nthat must be replaced\n\n\n\n\n\n\n");
    ASSERT_TRUE(WriteNamesFile(names.string(), RunFilesFor("/jobs/pier 7.dkd")));
    EXPECT_EQ(readFile(names), expected);

    std::string why;
    // On failure WriteNamesFile returns false and fills the optional reason string.
    EXPECT_FALSE(WriteNamesFile((dir / "missing-directory" / "names.dat").string(), RunFilesFor("/jobs/a.dkd"), &why));
    // An rfind at position 0 that returns 0 is a starts-with test on the reason.
    EXPECT_EQ(why.rfind("Cannot create file \"" + (dir / "missing-directory" / "names.dat").string() + "\": ", 0), 0u)
        << why;

    // A link planted under the list's name is replaced, its target untouched.
    if (!test::symlinksAvailable())
        GTEST_SKIP() << test::kNoSymlinksReason;
    fs::remove(names);
    writeFile(dir / "precious.txt", "keep me\n");
    fs::create_symlink(dir / "precious.txt", names);
    // The link is replaced by a regular file, and the file it pointed to keeps its contents.
    ASSERT_TRUE(WriteNamesFile(names.string(), RunFilesFor("/jobs/pier 7.dkd")));
    EXPECT_FALSE(fs::is_symlink(names));
    EXPECT_EQ(readFile(names), expected);
    EXPECT_EQ(readFile(dir / "precious.txt"), "keep me\n");
}

TEST(EngineRun, WithoutTheEngineLibraryNothingRunsAndTheFileListIsGone)
{
    const fs::path dir = scratchFolder("shell");
    writeFile(dir / "pier.dkd", "a project\n");
    const fs::path saved = fs::current_path();
    {
        TEngineRun run((dir / "pier.dkd").string(), (dir / "no-engine-here").string());
        // The test takes the folder lock before calling the engine, as a run does.
        ASSERT_EQ(run.TryLockFolder(), TFolderLock::TAttempt::Acquired);
        const TRunOutcome outcome = run.CallEngine();
        EXPECT_EQ(outcome.Status, TRunStatus::EngineUnavailable);
        EXPECT_EQ(outcome.Detail.rfind(EngineLibraryPath((dir / "no-engine-here").string()) + ": ", 0), 0u)
            << outcome.Detail;
        EXPECT_TRUE(fs::equivalent(fs::current_path(), dir)) << fs::current_path();
        // Even when the engine cannot be loaded, the file list is not left behind.
        EXPECT_FALSE(fs::exists(dir / kNamesFileName));
    }
    fs::current_path(saved);
    EXPECT_FALSE(fs::exists(dir / "pier.dko"));
    // Whether the lock file remains after the run ends depends on the platform constant
    // kRunLockFileStays.
    EXPECT_EQ(fs::exists(dir / kRunLockFileName), kRunLockFileStays);
}

} // namespace
} // namespace dravik
