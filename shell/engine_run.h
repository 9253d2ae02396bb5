// One analysis run, for every program that runs the engine (the desktop
// program's Run Analysis and `dravik run`): the files of the run, the checks
// of their paths, the folder lock, the file list `names.dat`, the binding of
// the engine library and its one call.
//
// A run: the data file is saved; the run's folder is locked; `names.dat` is
// written into the data file's folder, which becomes the working directory
// (the engine reads the list from there); the engine library beside the
// program is bound, its entry called once with the call code 13 and unbound;
// `names.dat` is deleted. The caller then reads the results (plot data,
// graphs) and releases the folder. The report, plot-data and run-notes files
// are named after the data file (its extension replaced on the full path).
//
// The engine reads `names.dat` from the working directory, which a process
// has only one of: one process makes one run at a time. Runs of many files at
// once go to processes of their own, each holding its own folder's lock.
#pragma once

#include "shell/folder_lock.h"

#include <cstdint>
#include <memory>
#include <string>

namespace dravik {

// The engine library's file name beside the program, its entry and call code.
#if defined(_WIN32)
inline constexpr const char* kEngineLibraryFileName = "Dravik2012_DLL.DLL";
#else
inline constexpr const char* kEngineLibraryFileName = "Dravik2012_DLL.so";
#endif
inline constexpr const char* kEngineEntryName = "_IDRAVIK";
inline constexpr std::int32_t kEngineCallCode = 13;
using TEngineEntry = std::int32_t (*)(std::int32_t);

inline constexpr const char* kNamesFileName = "names.dat";
// The t-z curves of a run, written by the engine beside the data file.
inline constexpr const char* kTzDataFileName = "TZDATA.DAT";
// Line 2 of the file list: read by the engine and not otherwise used.
inline constexpr int kNamesFileUnusedInteger = 0;

struct TRunFiles {
    std::string Data;    // the project's data file (.dkd)
    std::string Report;  // .dko
    std::string Plot;    // .dkp
    std::string Notes;   // .dkr
};

// The run's files for a data file path: the extension of the file name (not
// of a directory) replaced, or appended when the name has none.
TRunFiles RunFilesFor(const std::string& dataPath);

// Why the files of a run cannot be run, or an empty text when they can. A
// refused run writes nothing. Refused: a path that the one-line-per-path file
// list cannot carry (a line break or another control character, a blank at
// the end, which the engine would trim onto another file's name); a data file
// named like a file the run writes (names.dat, TZDATA.DAT, or the .dko, .dkp or
// .dkr of the run itself), which the run would destroy before reading it.
std::string RunRefusal(const TRunFiles& files);

// The six lines of the file list: the version text, the unused integer, the
// data, report, plot-data and run-notes paths.
std::string NamesFileText(const TRunFiles& files);

// Writes the file list to `namesPath`, replacing the file (a link in its place
// is replaced, never written through). False when it could not be written
// completely; `why` then tells the reason.
bool WriteNamesFile(const std::string& namesPath, const TRunFiles& files, std::string* why = nullptr);

// The engine library's path in `programDirectory`.
std::string EngineLibraryPath(const std::string& programDirectory);

// How a call of the engine ended.
enum class TRunStatus {
    Ran,                // the engine ran; its result code is in EngineResult
    NamesNotWritten,    // names.dat could not be written; the engine did not run
    EngineUnavailable,  // the library could not be bound or lacks its entry
};

struct TRunOutcome {
    TRunStatus Status = TRunStatus::Ran;
    std::int32_t EngineResult = 0;
    // For the user when the engine did not run: the file or library and why.
    std::string Detail;
};

// One run of one data file.
class TEngineRun {
public:
    // `dataPath` names the saved data file (made absolute here);
    // `programDirectory` is where the engine library sits.
    TEngineRun(const std::string& dataPath, const std::string& programDirectory);
    ~TEngineRun();
    TEngineRun(const TEngineRun&) = delete;
    TEngineRun& operator=(const TEngineRun&) = delete;

    const TRunFiles& Files() const { return files_; }
    // The data file's folder, the working directory of the run.
    const std::string& Folder() const { return folder_; }
    // RunRefusal of the run's files: run nothing when it is not empty.
    std::string Refusal() const { return RunRefusal(files_); }

    // The folder lock: one attempt that never waits (a program that must stay
    // responsive polls it), or a wait until the folder is free.
    TFolderLock::TAttempt TryLockFolder() { return lock_.TryAcquire(folder_); }
    TFolderLock::TAttempt LockFolder() { return lock_.Acquire(folder_); }
    const TFolderLock& Lock() const { return lock_; }

    // Writes names.dat, binds the engine, calls it and unbinds it, and deletes
    // names.dat (also when an interrupt ends the program meanwhile). The folder
    // must be locked. Makes the data file's folder the working directory.
    TRunOutcome CallEngine();

    // Releases the folder (also done on destruction): the caller has read the
    // run's results.
    void ReleaseFolder() { lock_.Release(); }

private:
    TRunFiles files_;
    std::string folder_;
    std::string libraryPath_;
    TFolderLock lock_;
};

} // namespace dravik
