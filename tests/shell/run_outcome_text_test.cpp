// The words of a run's outcome: the result code decides the head, the run
// notes give the reasons.
#include "shell/run_outcome.h"

#include "shell/run_files_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dravik {
namespace {

// Run notes as the engine writes them (CR LF line ends): blocks under
// banners, single-line notes, the settlement solver's rows of numbers, a
// note repeated for a second diameter and a search without result.
const std::string kStoppedNotes =
    "\r\n\r\n     *********************WARNING**********************\r\n"
    "     PLEASE PROVIDE THE SOIL DEPTH THAT IS TWO-DIAMETER DEEPER\r\n"
    "     THAN THE TIP OF DRILLED SHAFTS\r\n\r\n\r\n"
    "          15          30           0          30\r\n"
    "     STRONG ROCK: NO ROCK MODULUS; THE SOCKET CARRIES NO LOAD IN THE SETTLEMENT CURVE\r\n"
    "\r\n\r\n     *********************WARNING**********************\r\n"
    "     PLEASE PROVIDE THE SOIL DEPTH THAT IS TWO-DIAMETER DEEPER\r\n"
    "     THAN THE TIP OF DRILLED SHAFTS\r\n\r\n\r\n"
    "\r\n   *********** NEED ANOTHER SOIL LAYER ************\r\n";

// A value the engine refuses: an error block after a warning.
const std::string kNotRunNotes =
    "     STRONG ROCK: NO ROCK MODULUS; THE SOCKET CARRIES NO LOAD IN THE SETTLEMENT CURVE\r\n"
    "\r\n\r\n     *********************ERROR**********************\r\n"
    "     THE BELL ANGLE (95.000 DEG) IS OUTSIDE THE RANGE THE ANALYSIS CAN USE: 0 TO BELOW 90 DEG.\r\n"
    "     THE ANALYSIS WAS NOT RUN.\r\n\r\n\r\n";

// Each case pairs a result code with run notes read through ParseRunNotes; the expected text joins
// its lines with a lone CR, whatever the line ends of the notes were, and ends with a line that
// names the notes file passed in.
TEST(RunOutcomeText, FollowsTheResultCodeWithTheReasonsFromTheRunNotes)
{
    // One row of the table; why is streamed into a failing expectation, so it names the case that
    // broke.
    struct Case {
        const char* why;
        // The shown codes: 0 completed, 2 solver failed, 3 design load not reached, 6 not run; 42
        // stands for any code without its own head, which is then printed as a number.
        std::int32_t result;
        std::string notes;
        std::string expected;
    };
    // The two stopped cases show the note handling: banners and rows of numbers are dropped,
    // wrapped lines are joined into one, a note repeated for a second diameter is listed once, and
    // the error block comes before the warning that precedes it in the notes.
    const Case cases[] = {
        {"completed: rows of numbers are no warnings", 0, "          15          30           0          30\r\n",
         "Computations are completed.\rPlease, check output file for results or error messages."},
        {"completed with warnings", 0,
         "     STRONG ROCK: NO ROCK MODULUS; THE SOCKET CARRIES NO LOAD IN THE SETTLEMENT CURVE\r\n",
         "Computations are completed, with warnings:\r"
         "- STRONG ROCK: NO ROCK MODULUS; THE SOCKET CARRIES NO LOAD IN THE SETTLEMENT CURVE\r"
         "The run notes (job.dkr) hold every warning; the report holds the results."},
        {"not run: the error before the warnings", 6, kNotRunNotes,
         "The analysis was not run: the data file has a value the analysis cannot use.\r"
         "- ERROR: THE BELL ANGLE (95.000 DEG) IS OUTSIDE THE RANGE THE ANALYSIS CAN USE: 0 TO BELOW 90 DEG. "
         "THE ANALYSIS WAS NOT RUN.\r"
         "- STRONG ROCK: NO ROCK MODULUS; THE SOCKET CARRIES NO LOAD IN THE SETTLEMENT CURVE\r"
         "The run notes (job.dkr) and the report say more."},
        {"design load not reached: each note once", 3, kStoppedNotes,
         "The analysis stopped: the design load is not reached in the soil profile.\r"
         "- PLEASE PROVIDE THE SOIL DEPTH THAT IS TWO-DIAMETER DEEPER THAN THE TIP OF DRILLED SHAFTS\r"
         "- STRONG ROCK: NO ROCK MODULUS; THE SOCKET CARRIES NO LOAD IN THE SETTLEMENT CURVE\r"
         "- NEED ANOTHER SOIL LAYER\r"
         "The run notes (job.dkr) and the report say more."},
        {"a failed solver without notes", 2, "",
         "The analysis stopped: the t-z settlement solver failed.\r"
         "The run notes (job.dkr) and the report say more."},
        {"a code the program does not know", 42, "",
         "The analysis ended with the result code 42.\r"
         "The run notes (job.dkr) and the report say more."},
    };
    // Expected is compared first, so a failure prints the wanted text before the produced one.
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, RunOutcomeText(c.result, ParseRunNotes(c.notes), "job.dkr")) << c.why;
}

TEST(RunOutcomeText, ListsSixNotesAndCountsTheRest)
{
    // The notes go straight to RunOutcomeText without ParseRunNotes, so the limit is tested on its
    // own.
    std::vector<std::string> notes;
    for (int i = 1; i <= 8; ++i)
        notes.push_back("STRONG ROCK: NOTE " + std::to_string(i));
    const std::string text = RunOutcomeText(0, notes, "job.dkr");
    // Searching for this whole run of text proves note 6 is followed directly by the count: 8
    // notes minus the 6 listed gives 2 more.
    EXPECT_NE(std::string::npos, text.find("\r- STRONG ROCK: NOTE 6\r- ... and 2 more.\r")) << text;
    // Neither note 7 nor note 8 is listed; the search for NOTE 7 checks that the list stops after
    // note 6.
    EXPECT_EQ(std::string::npos, text.find("NOTE 7")) << text;
}

} // namespace
} // namespace dravik
