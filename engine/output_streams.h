// The four output writers of one run. The analysis stages receive them by
// reference and write only through them.
//
//   console  diagnostic console (dropped unless the caller asked for it)
//   report   report file (.dko)
//   plot     plot-data file (.dkp)
//   notes    run-notes file (.dkr): warnings and errors of the run
#pragma once

#include "engine/fixed_format.h"

#include <utility>

namespace dravik::engine {

struct OutputStreams {
    FixedFormatWriter console;
    FixedFormatWriter report;
    FixedFormatWriter plot;
    FixedFormatWriter notes;

    // Most report blocks are written twice: first to the console, then to the
    // report. `write` receives the writer and fills one block.
    template <typename BlockWriter>
    void toConsoleThenReport(BlockWriter&& write)
    {
        write(console);
        write(report);
    }

    // Warnings that go to the run-notes file and then to the report.
    template <typename BlockWriter>
    void toNotesThenReport(BlockWriter&& write)
    {
        write(notes);
        write(report);
    }

    // True when a write to any of the three files has failed.
    bool anyFileFailed() const { return report.failed() || plot.failed() || notes.failed(); }
};

} // namespace dravik::engine
