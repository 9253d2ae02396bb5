// The outcome of a run put in words by its result code, with the reasons
// from the run notes and where to read more. The desktop program shows it
// after Run Analysis; `dravik run` prints it (the reasons on standard error
// when the analysis did not complete).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace dravik {

// Whether a result code means the analysis ran to its end (its results stand).
inline bool RunCompleted(std::int32_t engineResult) { return engineResult == 0; }

// Whether a run that did not complete wrote a report of its own (saying
// why): every result but those that end a run before its outputs are
// opened or while they are written (1 wrong call code, 5 no file list, 9 an
// output not written). Beside such a report no graph of an earlier run may
// stand; otherwise the earlier run's files are left as they are.
inline bool RunReportedItsEnd(std::int32_t engineResult)
{
    return !RunCompleted(engineResult) && engineResult != 1 && engineResult != 5 && engineResult != 9;
}

// The notes of a run-notes file as ParseRunNotes reads them; none when the
// file cannot be read.
std::vector<std::string> ReadRunNotesFile(const std::string& path);

// The outcome of a run, in lines separated by "\r"; the first line says
// what happened:
//  - completed without notes: "Computations are completed." and the line
//    pointing to the output file;
//  - completed with notes: completed with warnings, the notes listed;
//  - any other result: what ended the run (not run, or stopped), the reasons
//    from the run notes (its errors first), and the files that say more.
// At most six notes are listed, then how many more there are.
// `notesFileName` names the run-notes file in the last line (no directory).
std::string RunOutcomeText(std::int32_t engineResult, const std::vector<std::string>& notes,
                           const std::string& notesFileName);

} // namespace dravik
