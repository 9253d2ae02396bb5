/*
 * Writes a run's output file through a buffered stream while controlling how the file is opened: a
 * link at the path is removed rather than followed, and a directory is refused, with POSIX also
 * requiring a plain file. Platform helpers open, truncate, write, close and remove the file.
 * OutputFile::Buffer collects bytes in a 64 KiB buffer and hands them to writeBytes when the
 * buffer fills or on sync. Open must come before any writing. Close flushes and closes, then
 * reports the first error. RemoveIfCreated closes the file and deletes it only when this object
 * created it.
 */
#include "engine/output_file.h"

#include <cerrno>
#include <cstring>

#if defined(_WIN32)
#include <filesystem>
#include <system_error>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace dravik::engine {

namespace {

#if defined(_WIN32)
using Handle = HANDLE;
const Handle kNoHandle = INVALID_HANDLE_VALUE;

// The system's error in the words the POSIX code uses ("No such file or
// directory"), where the standard library maps it to one.
std::string lastError()
{
    return std::system_category().default_error_condition(static_cast<int>(::GetLastError())).message();
}

bool isLink(Handle file)
{
    BY_HANDLE_FILE_INFORMATION info{};
    return ::GetFileInformationByHandle(file, &info) && (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

bool isDirectory(Handle file)
{
    BY_HANDLE_FILE_INFORMATION info{};
    return ::GetFileInformationByHandle(file, &info) && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// FILE_FLAG_OPEN_REPARSE_POINT opens a link as itself instead of its target.
Handle openFile(const std::wstring& path, DWORD disposition)
{
    return ::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, disposition,
                         FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

// Makes up to two tries. Each opens or creates the file and records whether it already existed,
// refuses a directory, and if the object opened is a link, deletes the link and tries again.
Handle openForWriting(const std::string& pathText, bool& created, std::string& error)
{
    const std::wstring path = std::filesystem::path(pathText).wstring();
    for (int attempt = 0; attempt < 2; ++attempt) {
        Handle file = openFile(path, OPEN_ALWAYS);
        if (file == kNoHandle) {
            error = lastError();
            return kNoHandle;
        }
        // Right after CreateFileW with OPEN_ALWAYS, GetLastError returns ERROR_ALREADY_EXISTS when
        // the file already existed, even though the call succeeded; that is how created is
        // decided.
        created = ::GetLastError() != ERROR_ALREADY_EXISTS;
        if (isDirectory(file)) {
            ::CloseHandle(file);
            error = "Is a directory";
            return kNoHandle;
        }
        if (!isLink(file))
            return file;
        ::CloseHandle(file);
        if (!::DeleteFileW(path.c_str())) {
            error = lastError();
            return kNoHandle;
        }
    }
    error = "the name keeps pointing elsewhere";
    return kNoHandle;
}

bool truncateFile(Handle file, std::string& error)
{
    LARGE_INTEGER start{};
    if (::SetFilePointerEx(file, start, nullptr, FILE_BEGIN) && ::SetEndOfFile(file))
        return true;
    error = lastError();
    return false;
}

bool writeBytes(Handle file, const char* bytes, std::size_t count, std::string& error)
{
    while (count > 0) {
        // WriteFile takes a DWORD count, so large writes go in chunks of at most 0x40000000 bytes.
        // A partial write advances by the number of bytes actually written.
        const DWORD chunk = count > 0x40000000u ? 0x40000000u : static_cast<DWORD>(count);
        DWORD written = 0;
        if (!::WriteFile(file, bytes, chunk, &written, nullptr) || written == 0) {
            error = lastError();
            return false;
        }
        bytes += written;
        count -= written;
    }
    return true;
}

bool closeFile(Handle file, std::string& error)
{
    if (::CloseHandle(file))
        return true;
    error = lastError();
    return false;
}

void removeFile(const std::string& path) { ::DeleteFileW(std::filesystem::path(path).wstring().c_str()); }

#else

using Handle = int;
constexpr Handle kNoHandle = -1;

std::string lastError() { return std::strerror(errno); }

// Creates the file, or opens the one that is there; a link in its place is
// removed and the file created anew (O_NOFOLLOW never follows it). Opening
// does not wait for a reader of a pipe, and only a plain file is accepted.
Handle openForWriting(const std::string& path, bool& created, std::string& error)
{
    // Makes up to four tries because the name can change between calls: a link is unlinked and the
    // open retried, and a file removed in the meantime is created anew.
    for (int attempt = 0; attempt < 4; ++attempt) {
        created = true;
        // O_EXCL separates a new file from an existing one: the create succeeds only when nothing
        // is at the path.
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST) {
            created = false;
            // An existing entry is opened without creating it. O_NOFOLLOW makes a link fail with
            // ELOOP, which is handled next.
            fd = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
            if (fd < 0 && errno == ELOOP) {
                if (::unlink(path.c_str()) != 0) {
                    error = lastError();
                    return kNoHandle;
                }
                continue;
            }
            if (fd < 0 && errno == ENOENT)
                continue;  // removed meanwhile: create it
        }
        if (fd < 0) {
            error = lastError();
            return kNoHandle;
        }
        struct stat info {};
        // fstat on the open descriptor checks the object actually opened, not whatever the name
        // points to now.
        if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
            error = "not a plain file";
            ::close(fd);
            return kNoHandle;
        }
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        return fd;
    }
    error = "the name keeps changing";
    return kNoHandle;
}

bool truncateFile(Handle fd, std::string& error)
{
    if (::ftruncate(fd, 0) == 0 && ::lseek(fd, 0, SEEK_SET) == 0)
        return true;
    error = lastError();
    return false;
}

bool writeBytes(Handle fd, const char* bytes, std::size_t count, std::string& error)
{
    while (count > 0) {
        const ssize_t written = ::write(fd, bytes, count);
        // A write interrupted by a signal is retried.
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            // A write that takes no bytes is reported as out of space.
            error = written == 0 ? std::strerror(ENOSPC) : lastError();
            return false;
        }
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
    return true;
}

bool closeFile(Handle fd, std::string& error)
{
    if (::close(fd) == 0)
        return true;
    error = lastError();
    return false;
}

void removeFile(const std::string& path) { ::unlink(path.c_str()); }

#endif

constexpr std::size_t kBufferBytes = 64 * 1024;

} // namespace

// The stream buffer of an output file: collects the run's lines and writes
// them in large pieces; the first failure is kept and fails the stream.
class OutputFile::Buffer : public std::streambuf {
public:
    // The put area spans the whole vector, so overflow is called only when it is full.
    Buffer() : bytes_(kBufferBytes) { setp(bytes_.data(), bytes_.data() + bytes_.size()); }

    Handle handle = kNoHandle;
    std::string failure;

    bool flushBytes()
    {
        // The put area is reset before writing, so the buffer is emptied even when the write
        // fails, and those bytes are dropped.
        const std::size_t count = static_cast<std::size_t>(pptr() - pbase());
        setp(bytes_.data(), bytes_.data() + bytes_.size());
        // Once a failure is stored, no further bytes are written and every flush returns false.
        if (count == 0 || !failure.empty())
            return failure.empty();
        if (handle == kNoHandle) {
            failure = "the file is not open";
            return false;
        }
        return writeBytes(handle, bytes_.data(), count, failure);
    }

protected:
    // Flushes the full buffer, then stores the byte that did not fit; called with eof, it only
    // flushes.
    int_type overflow(int_type c) override
    {
        if (!flushBytes())
            return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    int sync() override { return flushBytes() ? 0 : -1; }

private:
    std::vector<char> bytes_;
};

// stream_ is built from buffer_, so buffer_ must be declared before stream_ in the class.
OutputFile::OutputFile() : buffer_(std::make_unique<Buffer>()), stream_(buffer_.get()) {}

// The destructor closes a file that is still open; any error from closing is discarded.
OutputFile::~OutputFile()
{
    if (IsOpen())
        Close();
}

bool OutputFile::IsOpen() const
{
    return buffer_->handle != kNoHandle;
}

bool OutputFile::Open(const std::string& path)
{
    path_ = path;
    error_.clear();
    buffer_->handle = openForWriting(path, created_, error_);
    return IsOpen();
}

bool OutputFile::Truncate()
{
    // Acts on the file only; bytes still in the buffer are written later, after the cut.
    return IsOpen() && truncateFile(buffer_->handle, error_);
}

bool OutputFile::Close()
{
    if (!IsOpen())
        return false;
    // A flush error takes priority. The close is still attempted, but its message replaces error_
    // only when the flush succeeded.
    bool ok = buffer_->flushBytes();
    if (!ok)
        error_ = buffer_->failure;
    std::string closeError;
    if (!closeFile(buffer_->handle, closeError) && ok) {
        ok = false;
        error_ = closeError;
    }
    // The handle is cleared even when closing failed, so IsOpen returns false afterwards.
    buffer_->handle = kNoHandle;
    return ok;
}

void OutputFile::RemoveIfCreated()
{
    // Closes without flushing, so buffered bytes are not written.
    if (IsOpen()) {
        std::string ignored;
        closeFile(buffer_->handle, ignored);
        buffer_->handle = kNoHandle;
    }
    if (created_)
        removeFile(path_);
    // created_ is cleared, so a second call does not remove the file again.
    created_ = false;
}

} // namespace dravik::engine
