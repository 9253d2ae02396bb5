// An output file of a run (report, plot data, run notes, TZDATA.DAT).
//
// The file is opened without following a symbolic link at its name: a link
// planted there (a shared project folder) is replaced by a new file, never
// written through. Opening does not truncate, so a run can make sure that it
// can write every output before it changes any of them; Truncate then empties
// the file. Write errors (a full disk) are kept with the system's message and
// reported by Close.
//
// One platform file: POSIX and Windows code behind one class.
#pragma once

#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

namespace dravik::engine {

class OutputFile {
public:
    OutputFile();
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Opens (creates when missing) the file for writing, keeping its content.
    // False when it cannot be opened or is not a plain file; see Error.
    bool Open(const std::string& path);
    // Empties the open file; false on failure.
    bool Truncate();
    // The stream that writes the file.
    std::ostream& Stream() { return stream_; }
    // Writes what is buffered and closes. False when any write failed.
    bool Close();
    // Removes a file that Open created (nothing was there before).
    void RemoveIfCreated();

    bool IsOpen() const;
    const std::string& Path() const { return path_; }
    // The system's message for the last failure.
    const std::string& Error() const { return error_; }

private:
    class Buffer;
    std::string path_;
    std::string error_;
    bool created_ = false;
    std::unique_ptr<Buffer> buffer_;
    std::ostream stream_;
};

} // namespace dravik::engine
