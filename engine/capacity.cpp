#include "capacity.h"

namespace dravik::engine {

int analyseCapacity(ProblemModel& /*model*/, OutputStreams& /*out*/) {
    return 8;
}

}  // namespace dravik::engine
