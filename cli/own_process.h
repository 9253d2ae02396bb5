// What the command knows of its own process from the system: the folder of
// its program file (ProgramDirectory in cli/commands.h: the engine library
// sits beside it) and the environment it hands to the engine, which runs
// inside the same process.
//
// One platform file: Linux and Windows code behind each function (the
// program's file itself is asked of the system by shell/child_process).
#pragma once

#include <string>

namespace dravik::cli {

// Sets an environment variable of this process, seen by the libraries it
// loads afterwards. False when the system refused it.
bool SetProcessEnvironment(const std::string& name, const std::string& value);

} // namespace dravik::cli
