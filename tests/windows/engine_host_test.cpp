// The engine library run the way a Windows program runs it, with nothing of
// ours in between: names.dat written into the data file's folder with Windows
// paths, the DLL bound with LoadLibrary, the entry called with 13. The files
// of each run must agree line by line with the golden copies the Linux runs
// are checked against (only the folder and the date and time masked), and the
// unmasked folder line must name the data file's drive and folder.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "tests/cli/golden_runs.h"
#include "tests/test_files.h"

namespace fs = std::filesystem;

namespace {

using dravik::test::readFile;
using dravik::test::scratchFolder;
using dravik::test::splitLines;
using dravik::test::writeFile;

using Entry = std::int32_t (*)(std::int32_t);

// The DLL bound for one test and unbound at its end.
class EngineDll {
public:
    EngineDll()
    {
        const fs::path path = fs::absolute(fs::path(DRAVIK_BIN_DIR) / "Dravik2012_DLL.dll").make_preferred();
        module_ = ::LoadLibraryW(path.c_str());
    }
    ~EngineDll()
    {
        if (module_ != nullptr)
            ::FreeLibrary(module_);
    }
    EngineDll(const EngineDll&) = delete;
    EngineDll& operator=(const EngineDll&) = delete;

    bool loaded() const { return module_ != nullptr; }
    Entry entry(const char* name) const
    {
        return reinterpret_cast<Entry>(reinterpret_cast<void*>(::GetProcAddress(module_, name)));
    }

private:
    HMODULE module_ = nullptr;
};

using dravik::test::WorkingDirectory;

// A scratch folder as a full Windows path ("Z:\...\"), as a desktop program
// would write it.
fs::path windowsFolder(const std::string& suffix = "")
{
    return fs::absolute(scratchFolder("windows-host", suffix)).make_preferred();
}

std::string namesFileFor(const fs::path& data)
{
    auto with = [&](const char* extension) { return fs::path(data).replace_extension(extension).string(); };
    return "2012.7.13\n0\n" + data.string() + "\n" + with(".dko") + "\n" + with(".dkp") + "\n" + with(".dkr") + "\n";
}

TEST(WindowsEngineHost, BothEntryNamesAreOneEntryAndOtherCallCodesCreateNothing)
{
    const fs::path dir = windowsFolder();
    const fs::path data = dir / "example.dkd";
    fs::copy_file(fs::path(DRAVIK_EXAMPLES_DIR) / "example.dkd", data);
    writeFile(dir / "names.dat", namesFileFor(data));

    EngineDll dll;
    ASSERT_TRUE(dll.loaded()) << "LoadLibrary failed with error " << ::GetLastError();
    const Entry underscored = dll.entry("_IDRAVIK");
    ASSERT_NE(underscored, nullptr);
    EXPECT_EQ(dll.entry("IDRAVIK"), underscored);

    WorkingDirectory inRunFolder(dir);
    for (std::int32_t code : {0, 12, 14})
        EXPECT_EQ(underscored(code), 1) << "call code " << code;
    for (const char* extension : {".dko", ".dkp", ".dkr"})
        EXPECT_FALSE(fs::exists(fs::path(data).replace_extension(extension))) << extension;
    EXPECT_FALSE(fs::exists(dir / "TZDATA.DAT"));
}

class WindowsEngineRuns : public ::testing::TestWithParam<std::string> {};

TEST_P(WindowsEngineRuns, FilesOfTheRunMatchTheGoldenCopies)
{
    const std::string stem = GetParam();
    const fs::path dir = windowsFolder();
    const fs::path data = dir / (stem + ".dkd");
    fs::copy_file(fs::path(DRAVIK_EXAMPLES_DIR) / (stem + ".dkd"), data);
    writeFile(dir / "names.dat", namesFileFor(data));

    EngineDll dll;
    ASSERT_TRUE(dll.loaded()) << "LoadLibrary failed with error " << ::GetLastError();
    const Entry entry = dll.entry("_IDRAVIK");
    ASSERT_NE(entry, nullptr);
    std::int32_t result = -1;
    {
        WorkingDirectory inRunFolder(dir);
        result = entry(13);
    }
    const fs::path goldenDir = dravik::test::goldenRunsRoot() / stem;
    EXPECT_EQ(std::to_string(result) + "\n", readFile(goldenDir / "exit-code.txt")) << "result of the run";
    dravik::test::expectRunMatchesGolden(dir, stem);

    // What the masks hide: the folder is split off the path at its drive and
    // its last backslash.
    const auto report = splitLines(readFile(fs::path(data).replace_extension(".dko")));
    ASSERT_GE(report.size(), 9u);
    EXPECT_EQ(report[8], "     Path to file locations      : " + dir.string() + "\\");
    // Every output file has the line ends of Linux: LF alone.
    for (const std::string& name : dravik::test::goldenRunFileNames(stem)) {
        if (fs::exists(dir / name)) {
            EXPECT_EQ(readFile(dir / name).find('\r'), std::string::npos) << name << " holds a CR";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Examples, WindowsEngineRuns, ::testing::ValuesIn(dravik::test::exampleStems()),
                         [](const ::testing::TestParamInfo<std::string>& example) { return example.param; });

} // namespace
