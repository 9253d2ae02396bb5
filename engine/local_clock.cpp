// The machine's local calendar date and clock time, for the report's
// date-and-time section. The thread-safe conversion of the C library has a
// different name and argument order on each platform; both live here.
#include "engine/run.h"

#include <ctime>

namespace dravik::engine {

LocalDateTime systemLocalTime()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#if defined(_WIN32)
    const bool converted = localtime_s(&local, &now) == 0;
#else
    const bool converted = localtime_r(&now, &local) != nullptr;
#endif
    if (!converted)
        return LocalDateTime{};
    return LocalDateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                         local.tm_hour,        local.tm_min,     local.tm_sec};
}

} // namespace dravik::engine
