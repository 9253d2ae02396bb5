// One run at a time per folder: the advisory lock on the folder's lock file.
#include "shell/folder_lock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "tests/test_files.h"

namespace dravik {
namespace {

namespace fs = std::filesystem;
using Attempt = TFolderLock::TAttempt;
using test::scratchFolder;

TEST(FolderLock, OneHolderPerFolderAndFoldersDoNotMeet)
{
    const fs::path dir = scratchFolder("shell");
    fs::create_directories(dir / "a");
    fs::create_directories(dir / "b");
    TFolderLock first;
    TFolderLock second;
    TFolderLock elsewhere;
    ASSERT_EQ(first.TryAcquire((dir / "a").string()), Attempt::Acquired);
    EXPECT_TRUE(fs::exists(dir / "a" / kRunLockFileName));
    EXPECT_EQ(second.TryAcquire((dir / "a").string()), Attempt::Busy);
    EXPECT_FALSE(second.Held());
    EXPECT_EQ(elsewhere.TryAcquire((dir / "b").string()), Attempt::Acquired);

    first.Release();
    // The lock file goes with the run that held it.
    EXPECT_EQ(fs::exists(dir / "a" / kRunLockFileName), kRunLockFileStays);
    EXPECT_EQ(second.TryAcquire((dir / "a").string()), Attempt::Acquired);
    EXPECT_EQ(first.TryAcquire((dir / "a").string()), Attempt::Busy);
}

TEST(FolderLock, AWaitingRunGoesOnWhenTheHolderIsDone)
{
    const fs::path dir = scratchFolder("shell");
    auto holder = std::make_unique<TFolderLock>();
    ASSERT_EQ(holder->TryAcquire(dir.string()), Attempt::Acquired);

    TFolderLock waiter;
    Attempt waited = Attempt::Failed;
    std::thread waiting([&] { waited = waiter.Acquire(dir.string()); });
    holder.reset();  // the holder's run ends (it was or was not waited on yet)
    waiting.join();
    EXPECT_EQ(waited, Attempt::Acquired);
    EXPECT_TRUE(waiter.Held());
    // The waiter holds the file that has the name now, so the folder is busy.
    TFolderLock third;
    EXPECT_EQ(third.TryAcquire(dir.string()), Attempt::Busy);
}

TEST(FolderLock, AFolderWithoutWriteAccessOrALinkAsLockFileFailsWithTheReason)
{
    const fs::path dir = scratchFolder("shell");
    TFolderLock lock;
    EXPECT_EQ(lock.TryAcquire((dir / "missing").string()), Attempt::Failed);
    EXPECT_EQ(lock.LockPath(), (dir / "missing" / kRunLockFileName).string());
    EXPECT_EQ(lock.Error(), "No such file or directory");

    if (!test::symlinksAvailable())
        GTEST_SKIP() << test::kNoSymlinksReason;
    test::writeFile(dir / "target", "keep\n");
    fs::create_symlink(dir / "target", dir / kRunLockFileName);
    EXPECT_EQ(lock.TryAcquire(dir.string()), Attempt::Failed);
    EXPECT_FALSE(lock.Error().empty());
    EXPECT_EQ(test::readFile(dir / "target"), "keep\n");
}

} // namespace
} // namespace dravik
