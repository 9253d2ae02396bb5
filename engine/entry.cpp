// Exported entry of the engine library (filled in with the run control).
#include <cstdint>

extern "C" __attribute__((visibility("default"))) std::int32_t IDRAVIK(std::int32_t callCode)
{
    return callCode == 13 ? 5 : 1;
}
