// File helpers shared by the test programs: a private scratch folder per
// test, whole-file reads and writes in binary mode, line splitting, and what
// the file system lets a test do (symbolic links, read-only files).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace dravik::test {

// Removes a folder and everything in it, also the read-only files a test left
// there (Windows deletes no read-only file).
inline void removeFolder(const std::filesystem::path& dir)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::remove_all(dir, ec);
    if (!ec)
        return;
    for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        fs::permissions(it->path(), fs::perms::owner_write, fs::perm_options::add, ec);
    fs::remove_all(dir);  // throws with the reason if the folder still resists
}

// A fresh, empty folder under the test scratch area, named after the running
// test: <scratch>/<area>/<suite>.<test><suffix>.
inline std::filesystem::path scratchFolder(const std::string& area, const std::string& suffix = "")
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::filesystem::path dir = std::filesystem::path(DRAVIK_TEST_TMP_DIR) / area
        / (std::string(info->test_suite_name()) + "." + info->name() + suffix);
    removeFolder(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// The whole file, byte for byte; empty when it cannot be read.
inline std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void writeFile(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// Copies a file over whatever file is at `to` (std::filesystem::copy_file
// with overwrite_existing is refused with "File exists" by MinGW's library
// whenever `to` exists).
inline void copyFileOver(const std::filesystem::path& from, const std::filesystem::path& to)
{
    std::filesystem::remove(to);
    std::filesystem::copy_file(from, to);
}

// Lines without their LF (a CR before it is kept).
inline std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Lines joined with LF, each line ended.
inline std::string joinLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const auto& line : lines)
        text += line + "\n";
    return text;
}

// A private folder for a probe of the file system, removed afterwards.
class ProbeFolder {
public:
    ProbeFolder()
        : path_(std::filesystem::path(DRAVIK_TEST_TMP_DIR) / ("probe-" + std::to_string(std::random_device{}())))
    {
        std::filesystem::create_directories(path_);
    }
    ~ProbeFolder()
    {
        std::error_code ec;
        std::filesystem::permissions(path_ / "read-only", std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    ProbeFolder(const ProbeFolder&) = delete;
    ProbeFolder& operator=(const ProbeFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Whether the platform's file system library makes symbolic links (MinGW's
// makes none on Windows). Tests of links skip their link steps without them,
// giving this reason.
inline constexpr const char* kNoSymlinksReason = "this platform's std::filesystem makes no symbolic links";
inline bool symlinksAvailable()
{
    static const bool available = [] {
        const ProbeFolder probe;
        std::error_code ec;
        std::filesystem::create_symlink(probe.path() / "target", probe.path() / "link", ec);
        return !ec;
    }();
    return available;
}

// Whether a read-only file refuses to be opened for writing. It does not for
// the superuser, nor for a Windows program under Wine run by the superuser.
inline bool readOnlyFilesRefuseWrites()
{
    static const bool refused = [] {
        const ProbeFolder probe;
        const std::filesystem::path file = probe.path() / "read-only";
        writeFile(file, "x");
        std::filesystem::permissions(file, std::filesystem::perms::owner_read, std::filesystem::perm_options::replace);
        std::FILE* opened = std::fopen(file.string().c_str(), "r+b");
        if (opened != nullptr)
            std::fclose(opened);
        return opened == nullptr;
    }();
    return refused;
}

// The working directory of the test process set to `dir`, and restored when
// the test (or its scope) ends.
class WorkingDirectory {
public:
    explicit WorkingDirectory(const std::filesystem::path& dir) : saved_(std::filesystem::current_path())
    {
        std::filesystem::current_path(dir);
    }
    ~WorkingDirectory() { std::filesystem::current_path(saved_); }
    WorkingDirectory(const WorkingDirectory&) = delete;
    WorkingDirectory& operator=(const WorkingDirectory&) = delete;

private:
    std::filesystem::path saved_;
};

} // namespace dravik::test
