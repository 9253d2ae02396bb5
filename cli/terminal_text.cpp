// Text of the model layer shown on a terminal.
#include "cli/commands.h"

#include <algorithm>

namespace dravik::cli {

// Messages separate their lines with a carriage return, which a terminal
// would use to overwrite the line before.
std::string forTerminal(std::string message)
{
    std::replace(message.begin(), message.end(), '\r', '\n');
    return message;
}

// A message printed after a file name on one line of a terminal: its line
// breaks become blanks.
std::string onOneTerminalLine(std::string message)
{
    std::replace(message.begin(), message.end(), '\r', ' ');
    return message;
}

} // namespace dravik::cli
