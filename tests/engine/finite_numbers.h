// Whether a text the engine wrote holds a number that is not finite: the
// writers spell such a number NaN, Inf or -Inf in a field of blanks. So only
// a word standing between blanks (or line ends) counts: neither a word that
// merely contains the letters ("INFORMATION") nor a token of the data file
// the run notes quote ("inf" CANNOT BE USED), even one whose own bytes put
// other white space (vertical tabs, form feeds) around the letters. Shared by
// the engine tests and the engine fuzz target.
#pragma once

#include <string_view>

namespace dravik::engine::test {

inline bool hasNonFiniteNumber(std::string_view text)
{
    // What the writers put around a field: blanks and line ends only.
    const auto blank = [&](std::size_t at) {
        return at >= text.size() || text[at] == ' ' || text[at] == '\n' || text[at] == '\r';
    };
    for (std::string_view word : {"NaN", "nan", "Inf", "inf"}) {
        for (auto at = text.find(word); at != std::string_view::npos; at = text.find(word, at + 1)) {
            std::size_t start = at;
            if (start > 0 && text[start - 1] == '-')
                --start;
            if ((start == 0 || blank(start - 1)) && blank(at + word.size()))
                return true;
        }
    }
    return false;
}

} // namespace dravik::engine::test
