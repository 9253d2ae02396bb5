// One run at a time per folder: an exclusive advisory lock on a lock file in
// the data file's folder. Every program that runs the engine (the desktop
// program and `dravik run`) holds it from writing names.dat until its run is
// over, because the runs of one folder share names.dat and TZDATA.DAT. Runs in
// different folders do not meet.
//
// The lock belongs to the open lock file, not to the process or the thread:
// two TFolderLock objects exclude each other wherever they live, and the
// system drops the lock when its holder ends, however it ends.
//
// One platform file: flock on POSIX (the lock file is removed on release
// while it is still held, and a waiter checks that it locked the file that
// has the name now); LockFileEx on Windows (the lock file stays).
#pragma once

#include "shell/interrupt_cleanup.h"

#include <memory>
#include <string>

namespace dravik {

// The lock file's name in the run's folder.
inline constexpr const char* kRunLockFileName = ".dravik-run.lock";
// Whether the lock file stays in the folder, unlocked, after a run: so on
// Windows, where the file LockFileEx locks cannot go while a waiting run has
// it open; elsewhere it is removed on release.
#if defined(_WIN32)
inline constexpr bool kRunLockFileStays = true;
#else
inline constexpr bool kRunLockFileStays = false;
#endif

class TFolderLock {
public:
    enum class TAttempt {
        Acquired,  // this object holds the folder
        Busy,      // another run holds it (only from TryAcquire)
        Failed,    // the lock file could not be made or locked (see Error)
    };

    TFolderLock() = default;
    ~TFolderLock();
    TFolderLock(const TFolderLock&) = delete;
    TFolderLock& operator=(const TFolderLock&) = delete;

    // One attempt that never waits.
    TAttempt TryAcquire(const std::string& folder);
    // Waits until the folder is free.
    TAttempt Acquire(const std::string& folder);

    bool Held() const { return handle_ != kNoHandle; }
    void Release();

    // The lock file of the last attempt, and why that attempt failed.
    const std::string& LockPath() const { return lockPath_; }
    const std::string& Error() const { return error_; }

private:
    TAttempt attempt(const std::string& folder, bool wait);

    static constexpr long long kNoHandle = -1;
    long long handle_ = kNoHandle;  // a file descriptor or a HANDLE
    std::string lockPath_;
    std::string error_;
    // On POSIX the lock file is removed also when an interrupt ends the run.
    std::unique_ptr<TRemoveOnInterrupt> removeOnInterrupt_;
};

} // namespace dravik
