#include "shell/folder_lock.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#if defined(_WIN32)
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace dravik {

namespace fs = std::filesystem;

TFolderLock::~TFolderLock()
{
    Release();
}

TFolderLock::TAttempt TFolderLock::TryAcquire(const std::string& folder)
{
    return attempt(folder, false);
}

TFolderLock::TAttempt TFolderLock::Acquire(const std::string& folder)
{
    return attempt(folder, true);
}

#if defined(_WIN32)

namespace {
// The system's error as the same text the POSIX code gives ("No such file or
// directory"), where the standard library maps it to one.
std::string windowsErrorText(DWORD error)
{
    return std::system_category().default_error_condition(static_cast<int>(error)).message();
}
} // namespace

TFolderLock::TAttempt TFolderLock::attempt(const std::string& folder, bool wait)
{
    Release();
    error_.clear();
    const fs::path path = fs::path(folder) / kRunLockFileName;
    lockPath_ = path.string();
    // FILE_FLAG_OPEN_REPARSE_POINT: a link planted under the lock file's name
    // is opened as itself, never followed.
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error_ = windowsErrorText(::GetLastError());
        return TAttempt::Failed;
    }
    OVERLAPPED whole{};
    const DWORD flags = LOCKFILE_EXCLUSIVE_LOCK | (wait ? 0 : LOCKFILE_FAIL_IMMEDIATELY);
    if (!::LockFileEx(file, flags, 0, 1, 0, &whole)) {
        const DWORD error = ::GetLastError();
        ::CloseHandle(file);
        if (error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING)
            return TAttempt::Busy;
        error_ = windowsErrorText(error);
        return TAttempt::Failed;
    }
    handle_ = reinterpret_cast<long long>(file);
    return TAttempt::Acquired;
}

void TFolderLock::Release()
{
    if (handle_ == kNoHandle)
        return;
    HANDLE file = reinterpret_cast<HANDLE>(handle_);
    OVERLAPPED whole{};
    ::UnlockFileEx(file, 0, 1, 0, &whole);
    ::CloseHandle(file);
    handle_ = kNoHandle;
}

#else

namespace {
bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}
} // namespace

TFolderLock::TAttempt TFolderLock::attempt(const std::string& folder, bool wait)
{
    Release();
    error_.clear();
    lockPath_ = (fs::path(folder) / kRunLockFileName).string();
    for (;;) {
        // O_NOFOLLOW: a link planted under the lock file's name is refused.
        const int fd = ::open(lockPath_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) {
            error_ = std::strerror(errno);
            return TAttempt::Failed;
        }
        int locked = 0;
        do {
            locked = ::flock(fd, LOCK_EX | (wait ? 0 : LOCK_NB));
        } while (locked != 0 && errno == EINTR);
        if (locked != 0) {
            const int error = errno;
            ::close(fd);
            if (error == EWOULDBLOCK)
                return TAttempt::Busy;
            error_ = std::strerror(error);
            return TAttempt::Failed;
        }
        // The run before may have removed the file while this one waited on
        // it: hold the lock only on the file that has the name now.
        struct stat held {};
        struct stat named {};
        if (::fstat(fd, &held) == 0 && ::lstat(lockPath_.c_str(), &named) == 0 && sameFile(held, named)) {
            handle_ = fd;
            removeOnInterrupt_ = std::make_unique<TRemoveOnInterrupt>(lockPath_);
            return TAttempt::Acquired;
        }
        ::close(fd);
    }
}

void TFolderLock::Release()
{
    if (handle_ == kNoHandle)
        return;
    // Removed while still held, so that no one can lock this file and find it
    // gone afterwards without noticing (see the check above).
    ::unlink(lockPath_.c_str());
    ::close(static_cast<int>(handle_));
    handle_ = kNoHandle;
    removeOnInterrupt_.reset();
}

#endif

} // namespace dravik
