// Where a program finds the files installed with it (the manual, the
// examples), and the copy of an example that a user opens.
#include "shell/installed_files.h"

#include "shell/manual_index.h"

#include "tests/test_files.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace dravik {
namespace {

namespace fs = std::filesystem;

// ManualDirectory tries two candidates and returns the first that holds kManualFirstPage, or an
// empty string when neither does. One candidate is the manual folder inside the program directory;
// the other is share/dravik/manual beside that directory's parent.
TEST(InstalledFiles, ManualIsFoundBesideTheProgramOrUnderShare)
{
    const fs::path root = test::scratchFolder("installed_files");
    const fs::path program = root / "bin";
    fs::create_directories(program);
    EXPECT_EQ(ManualDirectory(program.string()), "");  // not installed
    const std::vector<std::string> looked = ManualCandidateDirectories(program.string());
    // ManualCandidateDirectories returns exactly these two candidates, in the order they are
    // tried.
    ASSERT_EQ(looked.size(), 2u);
    // In normal form (on Windows with "\" throughout).
    EXPECT_EQ(looked[0], (program / "manual").lexically_normal().string());
    // The share candidate sits beside the program's bin folder: root/bin gives
    // root/share/dravik/manual.
    EXPECT_EQ(looked[1], (root / "share" / "dravik" / "manual").lexically_normal().string());

    fs::create_directories(root / "share" / "dravik" / "manual");
    // A folder counts as found only once it holds kManualFirstPage. Here only the share candidate
    // has it, so that candidate is returned.
    test::writeFile(root / "share" / "dravik" / "manual" / kManualFirstPage, "<html></html>");
    EXPECT_EQ(ManualDirectory(program.string()), looked[1]);
    // Beside the program wins.
    fs::create_directories(program / "manual");
    // With the page in both folders, the folder beside the program is returned ahead of the share
    // one.
    test::writeFile(program / "manual" / kManualFirstPage, "<html></html>");
    EXPECT_EQ(ManualDirectory(program.string()), looked[0]);
}

TEST(InstalledFiles, ExamplesAreListedByNameWithTheirTitles)
{
    const fs::path root = test::scratchFolder("installed_files");
    fs::create_directories(root / "bin");
    // A missing examples folder yields an empty list, not an error.
    EXPECT_TRUE(BundledExamples((root / "bin").string()).empty());
    const fs::path examples = root / "share" / "dravik" / "examples";
    fs::create_directories(examples);
    // Only .dkd files are listed, so notes.txt is skipped and two examples are found. A title is
    // the file's first line without its trailing spaces and CRLF: "Sand: K method  \r\n" gives
    // "Sand: K method".
    test::writeFile(examples / "sand.dkd", "Sand: K method  \r\n1 \r\n");
    test::writeFile(examples / "clay.dkd", "Clay\r\n1 \r\n");
    test::writeFile(examples / "notes.txt", "not a project");
    const std::vector<TExampleProject> found = BundledExamples((root / "bin").string());
    ASSERT_EQ(found.size(), 2u);
    // The examples are expected in name order, clay before sand, and the name drops the .dkd
    // extension.
    EXPECT_EQ(found[0].Name, "clay");
    EXPECT_EQ(found[1].Name, "sand");
    EXPECT_EQ(found[1].Title, "Sand: K method");
    EXPECT_EQ(found[1].Path, (examples / "sand.dkd").lexically_normal().string());
}

TEST(InstalledFiles, AnExampleIsCopiedOnceAndTheUsersCopyIsKept)
{
    const fs::path root = test::scratchFolder("installed_files");
    fs::create_directories(root / "installed");
    test::writeFile(root / "installed" / "sand.dkd", "Sand\r\n");
    // The installed file is left readable only by its owner, so the test can show that the copy is
    // writable whatever the source's permissions.
    fs::permissions(root / "installed" / "sand.dkd", fs::perms::owner_read, fs::perm_options::replace);
    const TExampleProject example{(root / "installed" / "sand.dkd").string(), "sand", "Sand"};

    // The copies folder does not exist yet. The call creates it and returns the path of a copy
    // named like the source file.
    const std::string copy = CopyOfExample(example, (root / "copies" / "DRAVIK Examples").string());
    EXPECT_EQ(copy, (root / "copies" / "DRAVIK Examples" / "sand.dkd").string());
    EXPECT_EQ(test::readFile(copy), "Sand\r\n");
    // The copy has owner write permission although its source had only owner read.
    EXPECT_NE(fs::status(copy).permissions() & fs::perms::owner_write, fs::perms::none);

    test::writeFile(copy, "Sand, my changes\r\n");
    // When a copy already exists, a second call returns the same path and leaves the user's edited
    // content in place.
    EXPECT_EQ(CopyOfExample(example, (root / "copies" / "DRAVIK Examples").string()), copy);
    EXPECT_EQ(test::readFile(copy), "Sand, my changes\r\n");

    const TExampleProject missing{(root / "installed" / "gone.dkd").string(), "gone", ""};
    // A source file that does not exist makes CopyOfExample throw std::runtime_error.
    EXPECT_THROW(CopyOfExample(missing, (root / "copies").string()), std::runtime_error);
}

} // namespace
} // namespace dravik
