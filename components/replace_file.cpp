/*
 * Replaces a file's content by writing it to an exclusively created, randomly named hidden file in
 * the target's folder, flushing that file to disk, giving it the old file's permission bits and
 * renaming it over the target. ReplaceFileContent runs these steps in that order. The per-platform
 * helpers give each step one contract on POSIX and on Windows: a descriptor or -1 with errno, and
 * zero or an error number. Every failure comes back as a TReplaceFailure naming its step, and any
 * temporary file already created is removed first. ReplaceFileWithCopy reads the whole source into
 * memory and then takes the same path.
 */
#include "components/replace_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace dravik {

namespace fs = std::filesystem;

namespace {

constexpr const char* kCannotCreate = "Cannot create file";
constexpr const char* kCannotWrite = "Cannot write file";
constexpr const char* kCannotReplace = "Cannot replace file";
constexpr const char* kCannotRead = "Cannot read file";
constexpr int kTemporaryNameAttempts = 16;
constexpr std::size_t kCopyChunkBytes = 64 * 1024;

// A failure that set no error number is reported as EIO, so Message never prints the system text
// for "no error".
TReplaceFailure failure(const char* action, int error)
{
    return TReplaceFailure{action, error != 0 ? error : EIO};
}

// The name sits in the target's own folder, hidden by a leading dot, with eight hex digits of
// entropy: for "report.csv" it looks like ".report.csv.saving-1a2b3c4d".
fs::path temporaryNameBeside(const fs::path& target)
{
    std::random_device entropy;
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "%08x", static_cast<unsigned>(entropy()));
    return target.parent_path() / ("." + target.filename().string() + ".saving-" + suffix);
}

#if defined(_WIN32)

int createExclusive(const fs::path& path)
{
    // _O_EXCL makes creation fail with EEXIST when the name is taken, which is the only case the
    // retry loop in ReplaceFileContent tries again.
    return ::_wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
}

int writeSome(int fd, const char* bytes, std::size_t count)
{
    // _write takes an unsigned count and returns int, so each call writes at most 1 GiB and
    // writeAll loops over the rest.
    const unsigned chunk = count > 0x40000000u ? 0x40000000u : static_cast<unsigned>(count);
    return ::_write(fd, bytes, chunk);
}

bool flushToDisk(int fd) { return ::_commit(fd) == 0; }
int closeFile(int fd) { return ::_close(fd); }

bool isLink(const fs::path& path)
{
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

// MoveFileEx replaces a link at the target by the file, never its target.
int renameOver(const fs::path& from, const fs::path& to)
{
    if (::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return 0;
    return ::GetLastError() == ERROR_ACCESS_DENIED ? EACCES : EIO;
}

#else

int createExclusive(const fs::path& path)
{
    // O_EXCL fails with EEXIST on an existing name, and O_NOFOLLOW refuses a link at the temporary
    // name instead of writing through it.
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
}

int writeSome(int fd, const char* bytes, std::size_t count)
{
    return static_cast<int>(::write(fd, bytes, count));
}

bool flushToDisk(int fd) { return ::fsync(fd) == 0; }
int closeFile(int fd) { return ::close(fd); }

bool isLink(const fs::path& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

// rename() replaces the directory entry: a link at the target is replaced,
// not written through.
int renameOver(const fs::path& from, const fs::path& to)
{
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

#endif

bool writeAll(int fd, std::string_view content)
{
    const char* next = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        const int written = writeSome(fd, next, left);
        // An interrupted write is retried with the same bytes. A write of zero bytes sets errno to
        // ENOSPC, so the caller reports a full disk rather than a stale error number.
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (written == 0)
                errno = ENOSPC;
            return false;
        }
        next += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

// An existing file that could not be written in place is not replaced either
// (read-only files, directories): the rename would otherwise succeed where
// the user has not allowed a change.
std::optional<TReplaceFailure> refuseUnwritableTarget(const fs::path& target)
{
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(target, ec);
    // A missing target, an unreadable status or a link is not refused here: a missing target is
    // simply created, and a link is dealt with by the rename.
    if (ec || !fs::exists(status) || fs::is_symlink(status))
        return std::nullopt;
    if (fs::is_directory(status))
        return failure(kCannotCreate, EISDIR);
    // errno is cleared so that an fopen failure that sets none falls back to EACCES. Opening with
    // "r+b" tests write permission without truncating the old content.
    errno = 0;
    std::FILE* probe = std::fopen(target.string().c_str(), "r+b");
    if (probe == nullptr)
        return failure(kCannotCreate, errno != 0 ? errno : EACCES);
    std::fclose(probe);
    return std::nullopt;
}

} // namespace

std::string TReplaceFailure::Message(const std::string& path) const
{
    // For example, Action "Cannot write file", path a.txt and ENOSPC give Cannot write file
    // "a.txt": followed by the system's text for ENOSPC.
    return Action + " \"" + path + "\": " + std::strerror(ErrorNumber);
}

std::optional<TReplaceFailure> ReplaceFileContent(const std::string& path, std::string_view content,
                                                  TLinkAtTarget link)
{
    fs::path target(path);
    std::error_code ec;
    // With ReplaceLinkedFile a link is resolved to the file it names, so the rename replaces that
    // file and the link stays. If canonical fails, for example on a dangling link, the link path
    // is kept and the link itself is replaced.
    if (link == TLinkAtTarget::ReplaceLinkedFile && isLink(target)) {
        const fs::path resolved = fs::canonical(target, ec);
        if (!ec)
            target = resolved;
    }
    // A bare name such as a.txt becomes ./a.txt, so the target always has a folder part.
    if (target.parent_path().empty())
        target = fs::path(".") / target;
    if (auto refused = refuseUnwritableTarget(target))
        return refused;

    fs::path temporary;
    int fd = -1;
    // Up to 16 random names are tried. Only EEXIST leads to another try; any other error ends the
    // loop at once and is reported as "Cannot create file".
    for (int attempt = 0; attempt < kTemporaryNameAttempts && fd < 0; ++attempt) {
        temporary = temporaryNameBeside(target);
        errno = 0;
        fd = createExclusive(temporary);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        return failure(kCannotCreate, errno);

    // errno is cleared before writing and saved before close, so the reported error is the one
    // from write or flush. A close failure counts only when everything before it succeeded.
    errno = 0;
    bool ok = writeAll(fd, content) && flushToDisk(fd);
    int error = errno;
    if (closeFile(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        fs::remove(temporary, ec);
        return failure(kCannotWrite, error);
    }

    // The new file takes the old file's permission bits instead of the creation mode. A missing
    // target or a link leaves the defaults, and a failure to set the bits is ignored.
    const fs::file_status previous = fs::symlink_status(target, ec);
    if (!ec && fs::is_regular_file(previous))
        fs::permissions(temporary, previous.permissions(), ec);
    // A failed rename removes the temporary file and leaves the target as it was.
    if (const int renameError = renameOver(temporary, target); renameError != 0) {
        fs::remove(temporary, ec);
        return failure(kCannotReplace, renameError);
    }
    return std::nullopt;
}

std::optional<TReplaceFailure> ReplaceFileWithCopy(const std::string& from, const std::string& to)
{
    errno = 0;
    std::ifstream in(fs::path(from), std::ios::binary);
    if (!in)
        return failure(kCannotRead, errno != 0 ? errno : ENOENT);
    std::string content;
    char buffer[kCopyChunkBytes];
    // The last, short chunk ends the read with end-of-file, but gcount is still above zero, so its
    // bytes are appended too.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
        content.append(buffer, static_cast<std::size_t>(in.gcount()));
    if (in.bad())  // a read error, or a folder in the place of the file
        return failure(kCannotRead, errno);
    // A user's link at `to` is resolved, so it keeps naming the replaced file.
    return ReplaceFileContent(to, content, TLinkAtTarget::ReplaceLinkedFile);
}

} // namespace dravik
