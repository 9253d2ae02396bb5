// Fuzz target of the data-file reader and writer (libFuzzer).
//
// Every input is read as a data file in both layouts, as the desktop program
// opens it. Whatever was read, damaged file or not, the project is then
// written and read back: the second reading must succeed and give the same
// text. So beyond crashes, hangs and sanitizer reports the target finds any
// file that the program writes but cannot read again.
#include "shell/program_data.h"
#include "shell/soil_tables.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

void writeBytes(const fs::path& path, const char* data, std::size_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data, static_cast<std::streamsize>(size));
}

[[noreturn]] void brokenProperty(const char* what, const std::string& detail)
{
    std::fprintf(stderr, "data_file_fuzz: %s\n%s\n", what, detail.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace dravik;
    static TSoilTables tables;  // one set per process, as in the program
    static const fs::path dir = [] {
        const fs::path d = fs::temp_directory_path() / ("dravik-data-file-fuzz-" + std::to_string(::getpid()));
        fs::create_directories(d);
        return d;
    }();
    const fs::path input = dir / "input.dkd";
    const fs::path saved = dir / "saved.dkd";
    writeBytes(input, reinterpret_cast<const char*>(data), size);

    for (bool currentLayout : {true, false}) {
        TProjectLoad load = TProgramData::CreateFromFile(tables, input.string(), currentLayout);
        // The text Write would save (Write itself adds an fsync per input,
        // which would slow the fuzzer down a hundredfold).
        const std::string written = load.Project->FileText();
        writeBytes(saved, written.data(), written.size());

        TProjectLoad again = TProgramData::CreateFromFile(tables, saved.string(), true);
        if (!again.ErrorMessage.empty())
            brokenProperty("a written file does not read back", again.ErrorMessage + "\n--- file:\n" + written);
        if (again.Project->FileText() != written)
            brokenProperty("a written file reads back differently",
                           "--- written:\n" + written + "\n--- rewritten:\n" + again.Project->FileText());
    }
    return 0;
}
