// Exported entry of the engine library, under two names, IDRAVIK and
// _IDRAVIK, with C linkage: one 32-bit integer in (the call code, 13), one
// 32-bit integer out (the run's result code, engine/run.h).
//
// The entry reads the file list `names.dat` from the working directory and
// runs one analysis. The diagnostic console output goes to standard error
// when the environment variable DRAVIK_CONSOLE is 1; otherwise it is dropped.
#include "engine/names_file.h"
#include "engine/run.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>
#include <iostream>

// The export table holds the entry under its two names and nothing else: the
// export lists beside this file say so to the linker (entry_exports.def on
// Windows, where the second name is an alias given in that list;
// entry_exports.map for ELF, where the alias is defined below).
#if defined(_WIN32)
#define DRAVIK_EXPORT
#else
#define DRAVIK_EXPORT __attribute__((visibility("default")))
#endif

namespace {

constexpr std::int32_t kRunCallCode = 13;

bool consoleRequested()
{
    const char* value = std::getenv("DRAVIK_CONSOLE");
    return value != nullptr && std::strcmp(value, "1") == 0;
}

std::int32_t runFromNamesFile()
{
    using namespace dravik::engine;
    std::ifstream names("names.dat", std::ios::binary);
    if (!names.is_open()) {
        std::cerr << "Dravik2012_DLL: cannot open names.dat in the working directory\n";
        return kRunNamesFileUnreadable;
    }
    std::string error;
    const auto files = readNamesFile(names, error);
    if (!files) {
        std::cerr << "Dravik2012_DLL: names.dat: " << error << '\n';
        return kRunNamesFileUnreadable;
    }
    names.close();
    return runAnalysis(*files, consoleRequested() ? &std::cerr : nullptr);
}

} // namespace

extern "C" DRAVIK_EXPORT std::int32_t IDRAVIK(std::int32_t callCode)
{
    if (callCode != kRunCallCode)
        return dravik::engine::kRunWrongCallCode;
    try {
        return runFromNamesFile();
    } catch (const std::exception& error) {
        std::cerr << "Dravik2012_DLL: " << error.what() << '\n';
    } catch (...) {
        std::cerr << "Dravik2012_DLL: unexpected failure\n";
    }
    return dravik::engine::kRunInternalError;
}

#if !defined(_WIN32)
// The second name of the same entry (a leading underscore, as some callers
// look it up): an alias of the same code, given through the symbol name to
// keep the C++ identifier clean.
extern "C" DRAVIK_EXPORT std::int32_t underscoreEntry(std::int32_t callCode)
    __asm__("_IDRAVIK") __attribute__((alias("IDRAVIK")));
#endif
