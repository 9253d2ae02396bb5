#include "shell/engine_run.h"

#include <filesystem>
#include <fstream>

namespace dravik {

namespace fs = std::filesystem;

namespace {
std::string withExtension(const std::string& path, const char* extension)
{
    return fs::path(path).replace_extension(extension).string();
}
} // namespace

TRunFiles RunFilesFor(const std::string& dataPath)
{
    return {dataPath, withExtension(dataPath, ".dko"), withExtension(dataPath, ".dkp"),
            withExtension(dataPath, ".dkr")};
}

bool WriteNamesFile(const std::string& namesPath, const TRunFiles& files)
{
    std::ofstream names(namesPath, std::ios::binary | std::ios::trunc);
    if (!names.is_open())
        return false;
    names << kProgramVersionText << '\n'
          << kNamesFileUnusedInteger << '\n'
          << files.Data << '\n'
          << files.Report << '\n'
          << files.Plot << '\n'
          << files.Notes << '\n';
    names.close();
    return !names.fail();
}

std::string EngineLibraryPath(const std::string& programDirectory)
{
    return (fs::path(programDirectory) / kEngineLibraryFileName).string();
}

} // namespace dravik
