// Replacing a file's content all or nothing: the bytes go to a new file in
// the target's folder, reach the disk, and only then is that file renamed over
// the target. A write that fails (full disk, no permission, a directory in the
// way) leaves the previous file as it was and no temporary file behind.
//
// One platform file: POSIX and Windows code behind one function.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace dravik {

// What a symbolic link in place of the target means.
enum class TLinkAtTarget {
    // The user's own link (a project kept under another name): the file it
    // names is replaced and the link stays.
    ReplaceLinkedFile,
    // A file of a run in a shared folder: the link itself is replaced by the
    // new file; nothing is ever written through it.
    ReplaceLink,
};

// Why a replacement failed: the step ("Cannot create file", "Cannot write
// file" or "Cannot replace file") and the system's error number.
struct TReplaceFailure {
    std::string Action;
    int ErrorNumber = 0;

    // "<Action> \"<path>\": <system message>".
    std::string Message(const std::string& path) const;
};

// Writes `content` as the new content of `path`. Nothing when it succeeded.
std::optional<TReplaceFailure> ReplaceFileContent(const std::string& path, std::string_view content,
                                                  TLinkAtTarget link);

// Copies the file `from` over `to` the same way, all or nothing (a link of
// the user's at `to` stays and the file it names is replaced). Unlike
// std::filesystem::copy_file with overwrite_existing, which some standard
// libraries (MinGW's) refuse with "File exists" whenever `to` exists, an
// existing file is replaced on every system. A source that cannot be read
// fails with "Cannot read file" (about `from`) and leaves `to` untouched.
std::optional<TReplaceFailure> ReplaceFileWithCopy(const std::string& from, const std::string& to);

} // namespace dravik
