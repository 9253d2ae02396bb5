// Run-time binding of a shared library (the analysis engine is bound this way
// for each run and unbound afterwards).
#pragma once

#include <stdexcept>
#include <string>

// A failure to bind a library.
class EDLLError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The library was found but could not be initialised (its own start-up or the
// binding of the symbols it needs failed).
class EInitError : public EDLLError {
public:
    EInitError() : EDLLError("Library failed to properly initialize") {}
};

// The library, or a library it needs, could not be found.
class EFileNotFoundError : public EDLLError {
public:
    EFileNotFoundError() : EDLLError("Library could not be located") {}
};

// A procedure was asked of a library that is not open.
class EDLLNotOpenError : public EDLLError {
public:
    EDLLNotOpenError() : EDLLError("Library is not open") {}
};

class TDynamicLibrary {
public:
    TDynamicLibrary() = default;
    ~TDynamicLibrary();
    TDynamicLibrary(const TDynamicLibrary&) = delete;
    TDynamicLibrary& operator=(const TDynamicLibrary&) = delete;

    // Closes the library if it is open, then stores the path.
    void SetPath(const std::string& path);
    const std::string& Path() const { return path_; }

    // Loads the library from the stored path; does nothing when it is open.
    // Raises EFileNotFoundError or EInitError for those two failures; for any
    // other failure the library stays closed and nothing is raised (see
    // LastError).
    void Open();
    bool IsOpen() const { return handle_ != nullptr; }

    // Address of the named export, or null when the library has none.
    // Raises EDLLNotOpenError when the library is not open.
    void* GetProc(const std::string& name) const;

    // Unloads the library when open and forgets the handle.
    void Close();

    // The loader's description of the last failed Open (empty after a success).
    const std::string& LastError() const { return lastError_; }

private:
    std::string path_;
    void* handle_ = nullptr;
    std::string lastError_;
};
