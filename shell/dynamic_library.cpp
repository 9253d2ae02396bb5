// Run-time binding through the system's loader: dlopen on Linux, LoadLibrary
// on Windows. The three loader calls of each platform sit together below; the
// class above them is the same on both.
#include "shell/dynamic_library.h"

#include <filesystem>
#include <system_error>

#if defined(_WIN32)
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace {

// How the loader refused a library.
enum class LoadFailure {
    None,
    NotFound,      // the library or a library it needs is missing
    InitFailed,    // found, but binding its imports or its own start-up failed
    Other,         // not a library of this machine, no permission, ...
};

struct LoadResult {
    void* handle = nullptr;
    LoadFailure failure = LoadFailure::None;
    std::string message;  // the loader's description of a failure
};

#if defined(_WIN32)

LoadResult loadLibrary(const std::string& path)
{
    // The libraries the engine needs are looked for in its own folder first;
    // a missing one fails the call instead of showing the system's message box.
    const std::wstring widePath = std::filesystem::path(path).wstring();
    DWORD previousMode = 0;
    ::SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &previousMode);
    HMODULE module = ::LoadLibraryExW(widePath.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    const DWORD error = module == nullptr ? ::GetLastError() : ERROR_SUCCESS;
    ::SetThreadErrorMode(previousMode, nullptr);
    LoadResult result;
    result.handle = reinterpret_cast<void*>(module);
    if (module != nullptr)
        return result;
    result.message = std::system_category().message(static_cast<int>(error));
    if (error == ERROR_MOD_NOT_FOUND || error == ERROR_DLL_NOT_FOUND)
        result.failure = LoadFailure::NotFound;
    else if (error == ERROR_PROC_NOT_FOUND || error == ERROR_DLL_INIT_FAILED)
        result.failure = LoadFailure::InitFailed;
    else
        result.failure = LoadFailure::Other;
    return result;
}

void* librarySymbol(void* handle, const std::string& name)
{
    return reinterpret_cast<void*>(::GetProcAddress(static_cast<HMODULE>(handle), name.c_str()));
}

void unloadLibrary(void* handle)
{
    ::FreeLibrary(static_cast<HMODULE>(handle));
}

#else

bool mentions(const std::string& text, const char* phrase)
{
    return text.find(phrase) != std::string::npos;
}

LoadResult loadLibrary(const std::string& path)
{
    // Every symbol is bound now, so that a library whose dependencies cannot
    // be satisfied fails here rather than in the middle of a run.
    LoadResult result;
    result.handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (result.handle != nullptr)
        return result;
    const char* message = ::dlerror();
    result.message = message != nullptr ? message : "unknown loader error";
    if (mentions(result.message, "No such file"))
        result.failure = LoadFailure::NotFound;
    else if (mentions(result.message, "undefined symbol"))
        result.failure = LoadFailure::InitFailed;
    else
        result.failure = LoadFailure::Other;
    return result;
}

void* librarySymbol(void* handle, const std::string& name)
{
    ::dlerror();
    return ::dlsym(handle, name.c_str());
}

void unloadLibrary(void* handle)
{
    ::dlclose(handle);
}

#endif

bool fileExists(const std::string& path)
{
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::path(path), ec);
}

} // namespace

TDynamicLibrary::~TDynamicLibrary()
{
    Close();
}

void TDynamicLibrary::SetPath(const std::string& path)
{
    Close();
    path_ = path;
}

void TDynamicLibrary::Open()
{
    if (IsOpen())
        return;
    lastError_.clear();
    if (path_.empty() || !fileExists(path_)) {
        lastError_ = path_ + ": no such file";
        throw EFileNotFoundError();
    }
    LoadResult loaded = loadLibrary(path_);
    handle_ = loaded.handle;
    lastError_ = std::move(loaded.message);
    if (loaded.failure == LoadFailure::NotFound)
        throw EFileNotFoundError();           // a library it needs is missing
    if (loaded.failure == LoadFailure::InitFailed)
        throw EInitError();                   // found, but its binding failed
}

void* TDynamicLibrary::GetProc(const std::string& name) const
{
    if (!IsOpen())
        throw EDLLNotOpenError();
    return librarySymbol(handle_, name);
}

void TDynamicLibrary::Close()
{
    if (handle_ != nullptr) {
        unloadLibrary(handle_);
        handle_ = nullptr;
    }
}
