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

} // namespace dravik::cli
