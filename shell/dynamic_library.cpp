#include "shell/dynamic_library.h"

#include <dlfcn.h>
#include <sys/stat.h>

namespace {

bool fileExists(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

bool mentions(const std::string& text, const char* phrase)
{
    return text.find(phrase) != std::string::npos;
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
    // Every symbol is bound now, so that a library whose dependencies cannot
    // be satisfied fails here rather than in the middle of a run.
    handle_ = ::dlopen(path_.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ != nullptr)
        return;
    const char* message = ::dlerror();
    lastError_ = message != nullptr ? message : "unknown loader error";
    if (mentions(lastError_, "No such file"))
        throw EFileNotFoundError();           // a library it needs is missing
    if (mentions(lastError_, "undefined symbol"))
        throw EInitError();                   // found, but its binding failed
}

void* TDynamicLibrary::GetProc(const std::string& name) const
{
    if (!IsOpen())
        throw EDLLNotOpenError();
    ::dlerror();
    return ::dlsym(handle_, name.c_str());
}

void TDynamicLibrary::Close()
{
    if (handle_ != nullptr) {
        ::dlclose(handle_);
        handle_ = nullptr;
    }
}
