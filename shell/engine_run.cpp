/*
 * Prepares and makes one engine run. RunFilesFor derives the output paths from the data path, and
 * RunRefusal rejects paths the line-per-path file list cannot hold or names that collide with
 * files the run writes. NamesFileText and WriteNamesFile produce that list. TEngineRun fixes the
 * absolute data path and its folder when built. CallEngine enters the folder, writes names.dat,
 * binds the library and calls its entry; on return, destructors unbind the library and remove
 * names.dat.
 */
#include "shell/engine_run.h"

#include "dravik_version.h"
#include "shell/dynamic_library.h"
#include "shell/interrupt_cleanup.h"
#include "components/replace_file.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>
#include <utility>

namespace dravik {

namespace fs = std::filesystem;

namespace {

std::string withExtension(const std::string& path, const char* extension)
{
    // E.g. "/p/a.b/run" with ".dko" gives "/p/a.b/run.dko", and "/p/run.dkd" gives "/p/run.dko".
    return fs::path(path).replace_extension(extension).string();
}

// File names compare without regard to case: on Windows they name one file.
bool sameName(const std::string& a, const std::string& b)
{
    // Passing both ends compares lengths too, so a prefix never matches; tolower takes the byte as
    // unsigned char, as it requires.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

bool hasControlCharacter(const std::string& path)
{
    // Tab, newline and DEL count; bytes above 0x7f, as in UTF-8 names, pass.
    return std::any_of(path.begin(), path.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

bool endsInBlank(const std::string& path)
{
    // Only a trailing space or tab counts; a leading blank passes.
    return !path.empty() && (path.back() == ' ' || path.back() == '\t');
}

std::string fileNameOf(const std::string& path) { return fs::path(path).filename().string(); }

} // namespace

TRunFiles RunFilesFor(const std::string& dataPath)
{
    return {dataPath, withExtension(dataPath, ".dko"), withExtension(dataPath, ".dkp"),
            withExtension(dataPath, ".dkr")};
}

std::string RunRefusal(const TRunFiles& files)
{
    for (const std::string* path : {&files.Data, &files.Report, &files.Plot, &files.Notes}) {
        if (hasControlCharacter(*path))
            return "The path of the data file holds a line break or another control character, which the file "
                   "list of a run (names.dat) cannot carry. Rename the file or its folder.";
        if (endsInBlank(*path))
            return "The name of the data file ends in a blank, which the file list of a run (names.dat) cannot "
                   "carry. Rename the file.";
    }
    // Only file names are compared, because the outputs, names.dat and TZDATA.DAT all go into the
    // data file's folder.
    const std::string name = fileNameOf(files.Data);
    const struct {
        std::string ownName;
        const char* what;
    } ownFiles[] = {
        {kNamesFileName, "its file list"},       {kTzDataFileName, "its t-z curves"},
        {fileNameOf(files.Report), "its report"}, {fileNameOf(files.Plot), "its plot data"},
        {fileNameOf(files.Notes), "its run notes"},
    };
    // Case is ignored: a data file "RUN.DKO", whose report is "RUN.dko", is refused.
    for (const auto& own : ownFiles)
        if (sameName(name, own.ownName))
            return "The data file cannot be named " + name + ": the run writes " + own.what
                 + " under that name. Save the project under another name.";
    return {};
}

std::string NamesFileText(const TRunFiles& files)
{
    // Every line ends in '\n', the last included, so a path holding a line break would split into
    // two entries.
    return std::string(kProgramVersion) + '\n' + std::to_string(kNamesFileUnusedInteger) + '\n' + files.Data + '\n'
         + files.Report + '\n' + files.Plot + '\n' + files.Notes + '\n';
}

bool WriteNamesFile(const std::string& namesPath, const TRunFiles& files, std::string* why)
{
    // A result that tests true is a failure; its Message for the path fills why only when the
    // caller passed one.
    const auto failed = ReplaceFileContent(namesPath, NamesFileText(files), TLinkAtTarget::ReplaceLink);
    if (failed && why != nullptr)
        *why = failed->Message(namesPath);
    return !failed;
}

std::string EngineLibraryPath(const std::string& programDirectory)
{
    return (fs::path(programDirectory) / kEngineLibraryFileName).string();
}

TEngineRun::TEngineRun(const std::string& dataPath, const std::string& programDirectory)
    : libraryPath_(EngineLibraryPath(programDirectory))
{
    std::error_code ec;
    // If absolute fails, the path is kept as given, so a relative data path then yields a relative
    // folder.
    fs::path absolute = fs::absolute(dataPath, ec);
    if (ec)
        absolute = dataPath;
    // lexically_normal drops "." and ".." steps without touching the disk: "/p/x/../run.dkd" gives
    // "/p/run.dkd".
    files_ = RunFilesFor(absolute.lexically_normal().string());
    folder_ = fs::path(files_.Data).parent_path().string();
}

TEngineRun::~TEngineRun() = default;

namespace {

// Binds the engine and returns its entry, or null with the reason in `why`.
TEngineEntry bindEngine(TDynamicLibrary& library, const std::string& libraryPath, std::string& why)
{
    try {
        library.SetPath(libraryPath);
        library.Open();
        if (!library.IsOpen()) {
            why = library.LastError();
            return nullptr;
        }
        auto entry = reinterpret_cast<TEngineEntry>(library.GetProc(kEngineEntryName));
        if (entry == nullptr)
            why = std::string("the library has no entry ") + kEngineEntryName;
        return entry;
    } catch (const EDLLError& error) {
        why = error.what();
        if (!library.LastError().empty())
            why += " (" + library.LastError() + ")";
        return nullptr;
    }
}

// Deletes names.dat however the call ends, an interrupt included.
class TNamesFileGuard {
public:
    // onInterrupt_ is built from path_, which is declared before it and so is already set.
    explicit TNamesFileGuard(std::string path) : path_(std::move(path)), onInterrupt_(path_) {}
    ~TNamesFileGuard()
    {
        // Errors go into ec, so the destructor never throws, even when the file is already gone.
        std::error_code ec;
        fs::remove(path_, ec);
    }
    TNamesFileGuard(const TNamesFileGuard&) = delete;
    TNamesFileGuard& operator=(const TNamesFileGuard&) = delete;

private:
    std::string path_;
    TRemoveOnInterrupt onInterrupt_;
};

} // namespace

TRunOutcome TEngineRun::CallEngine()
{
    TRunOutcome outcome;
    std::error_code ec;
    // The engine reads names.dat from the working directory: the data file's.
    fs::current_path(folder_, ec);
    // Entering the folder comes first, so a folder that cannot be entered stops the run before
    // anything is written.
    if (ec) {
        outcome.Status = TRunStatus::NamesNotWritten;
        outcome.Detail = "Cannot enter the folder " + folder_ + ": " + ec.message();
        return outcome;
    }
    const std::string namesPath = (fs::path(folder_) / kNamesFileName).string();
    if (!WriteNamesFile(namesPath, files_, &outcome.Detail)) {
        outcome.Status = TRunStatus::NamesNotWritten;
        return outcome;
    }
    // The guard is made only after a successful write, so a failed write leaves no deletion
    // pending.
    const TNamesFileGuard namesGuard(namesPath);
    TDynamicLibrary library;
    std::string why;
    const TEngineEntry entry = bindEngine(library, libraryPath_, why);
    if (entry == nullptr) {
        outcome.Status = TRunStatus::EngineUnavailable;
        outcome.Detail = libraryPath_ + ": " + why;
        return outcome;
    }
    // Status stays Ran whatever code the engine returns; the code is stored as it comes.
    outcome.EngineResult = entry(kEngineCallCode);
    return outcome;  // the library is unbound, then names.dat deleted
}

} // namespace dravik
