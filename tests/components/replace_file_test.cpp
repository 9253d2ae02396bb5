// Replacing a file all or nothing, and what a link in its place means.
#include "components/replace_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "tests/test_files.h"

namespace dravik {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::writeFile;

// Files of the folder besides those a case made: no temporary is left.
std::vector<std::string> namesIn(const fs::path& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(ReplaceFile, NewAndExistingFilesAndLinksInTheirPlace)
{
    const fs::path dir = test::scratchFolder("components");
    const fs::path target = dir / "graph.png";

    // A new file, then the same name again with shorter content.
    ASSERT_FALSE(ReplaceFileContent(target.string(), "first content", TLinkAtTarget::ReplaceLink));
    ASSERT_FALSE(ReplaceFileContent(target.string(), "second", TLinkAtTarget::ReplaceLink));
    EXPECT_EQ(readFile(target), "second");
    EXPECT_EQ(namesIn(dir), std::vector<std::string>{"graph.png"});

    // A run's file: a planted link is replaced, its target keeps its bytes.
    if (!test::symlinksAvailable())
        GTEST_SKIP() << test::kNoSymlinksReason;
    writeFile(dir / "elsewhere.txt", "not yours\n");
    const fs::path planted = dir / "names.dat";
    fs::create_symlink(dir / "elsewhere.txt", planted);
    ASSERT_FALSE(ReplaceFileContent(planted.string(), "list\n", TLinkAtTarget::ReplaceLink));
    EXPECT_FALSE(fs::is_symlink(planted));
    EXPECT_EQ(readFile(planted), "list\n");
    EXPECT_EQ(readFile(dir / "elsewhere.txt"), "not yours\n");

    // The user's own link: the file it names is replaced, the link stays.
    const fs::path own = dir / "project link.dkd";
    fs::create_symlink(dir / "elsewhere.txt", own);
    ASSERT_FALSE(ReplaceFileContent(own.string(), "saved\n", TLinkAtTarget::ReplaceLinkedFile));
    EXPECT_TRUE(fs::is_symlink(own));
    EXPECT_EQ(readFile(dir / "elsewhere.txt"), "saved\n");
}

TEST(ReplaceFile, AFailureLeavesThePreviousFileAndNoTemporary)
{
    const fs::path dir = test::scratchFolder("components");
    writeFile(dir / "read-only.png", "old picture");
    fs::permissions(dir / "read-only.png", fs::perms::owner_read, fs::perm_options::replace);
    fs::create_directories(dir / "folder.png");

    const struct {
        const char* what;
        fs::path path;
        const char* action;
        int error;
        bool rootMayWrite;  // the system lets the superuser write it in place (see readOnlyFilesRefuseWrites)
    } cases[] = {
        {"read-only file", dir / "read-only.png", "Cannot create file", EACCES, true},
        {"a folder in the way", dir / "folder.png", "Cannot create file", EISDIR, false},
        {"missing folder", dir / "missing" / "a.png", "Cannot create file", ENOENT, false},
    };
    for (const auto& c : cases) {
        if (c.rootMayWrite && !test::readOnlyFilesRefuseWrites())
            continue;
        const auto failed = ReplaceFileContent(c.path.string(), "new", TLinkAtTarget::ReplaceLink);
        ASSERT_TRUE(failed) << c.what;
        EXPECT_EQ(failed->Action, c.action) << c.what;
        EXPECT_EQ(failed->ErrorNumber, c.error) << c.what;
        EXPECT_EQ(failed->Message(c.path.string()),
                  std::string(c.action) + " \"" + c.path.string() + "\": " + std::strerror(c.error)) << c.what;
    }
    if (test::readOnlyFilesRefuseWrites()) {
        EXPECT_EQ(readFile(dir / "read-only.png"), "old picture");
    }
    EXPECT_TRUE(fs::is_directory(dir / "folder.png"));
    EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"folder.png", "read-only.png"}));
}

TEST(ReplaceFile, ACopyReplacesAnExistingFileOrLeavesItWhenTheSourceCannotBeRead)
{
    const fs::path dir = test::scratchFolder("components");
    const std::string report("REPORT\r\nline with a \0 byte\n", 27);
    writeFile(dir / "run.dko", report);

    // A new file, then over an existing longer one: the bytes exactly.
    ASSERT_FALSE(ReplaceFileWithCopy((dir / "run.dko").string(), (dir / "copy.txt").string()));
    EXPECT_EQ(readFile(dir / "copy.txt"), report);
    writeFile(dir / "kept.txt", std::string(100, 'x'));
    ASSERT_FALSE(ReplaceFileWithCopy((dir / "run.dko").string(), (dir / "kept.txt").string()));
    EXPECT_EQ(readFile(dir / "kept.txt"), report);

    // A source that cannot be read: the target keeps its bytes.
    fs::create_directories(dir / "folder.dko");
    writeFile(dir / "target.txt", "previous");
    for (const fs::path& source : {dir / "missing.dko", dir / "folder.dko"}) {
        const auto failed = ReplaceFileWithCopy(source.string(), (dir / "target.txt").string());
        ASSERT_TRUE(failed) << source;
        EXPECT_EQ(failed->Action, "Cannot read file") << source;
        EXPECT_NE(failed->ErrorNumber, 0) << source;
        EXPECT_EQ(readFile(dir / "target.txt"), "previous") << source;
    }
    EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"copy.txt", "folder.dko", "kept.txt", "run.dko", "target.txt"}));
}

} // namespace
} // namespace dravik
