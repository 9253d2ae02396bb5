// The verdict of a check on one typed value, shared by the numeric edit
// field, the table cells and the project's range table: the value is
// accepted, accepted with a warning (shown once, the value is kept), or
// refused (the message is shown, nothing is stored and the text stays as
// typed so the user can correct it).
#pragma once

#include <functional>
#include <string>

namespace dravik {

struct TEntryVerdict {
    enum Kind { Accept, Warn, Refuse };
    Kind kind = Accept;
    std::string message;  // empty for Accept; lines separated by "\r"

    static TEntryVerdict Accepted() { return {}; }
    bool Refused() const { return kind == Refuse; }
    bool Warned() const { return kind == Warn; }
};

// A check of one value in the unit system it is shown in.
using TEntryCheck = std::function<TEntryVerdict(long double value)>;

} // namespace dravik
