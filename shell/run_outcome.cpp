#include "shell/run_outcome.h"

#include "shell/run_files_reader.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace dravik {

namespace {

// The most notes one outcome lists; the run notes hold them all.
constexpr std::size_t kListedNotes = 6;

constexpr const char* kCompleted = "Computations are completed.";
constexpr const char* kCheckOutput = "Please, check output file for results or error messages.";
constexpr const char* kErrorPrefix = "ERROR: ";

void listNotes(std::string& text, const std::vector<std::string>& notes)
{
    const std::size_t shown = std::min(notes.size(), kListedNotes);
    for (std::size_t i = 0; i < shown; ++i)
        text += "\r- " + notes[i];
    if (notes.size() > shown)
        text += "\r- ... and " + std::to_string(notes.size() - shown) + " more.";
}

// What ended a run without its results, by the engine's result code.
std::string outcomeHead(std::int32_t result)
{
    switch (result) {
    case 1: return "The analysis was not run: the engine was called with a wrong code.";
    case 2:
    case 4: return "The analysis stopped: the t-z settlement solver failed.";
    case 3: return "The analysis stopped: the design load is not reached in the soil profile.";
    case 5: return "The analysis was not run: the engine could not read its file list (names.dat).";
    case 6: return "The analysis was not run: the data file has a value the analysis cannot use.";
    case 7: return "The analysis was not run: the profile is larger than the analysis takes (29 layers, 500 ft).";
    case 9: return "The analysis stopped: an output file could not be written.";
    case 10: return "The analysis stopped on an internal error.";
    default: return "The analysis ended with the result code " + std::to_string(result) + ".";
    }
}

// Each note once (a routine repeats its note for every diameter), in the
// order first written.
std::vector<std::string> eachOnce(const std::vector<std::string>& notes)
{
    std::vector<std::string> once;
    for (const std::string& note : notes)
        if (std::find(once.begin(), once.end(), note) == once.end())
            once.push_back(note);
    return once;
}

// The notes of a run that did not complete: what the engine wrote as an
// error (why it stopped) before the warnings.
std::vector<std::string> errorsFirst(std::vector<std::string> notes)
{
    std::stable_partition(notes.begin(), notes.end(),
                          [](const std::string& note) { return note.rfind(kErrorPrefix, 0) == 0; });
    return notes;
}

} // namespace

std::vector<std::string> ReadRunNotesFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return ParseRunNotes(text.str());
}

std::string RunOutcomeText(std::int32_t engineResult, const std::vector<std::string>& notes,
                           const std::string& notesFileName)
{
    if (RunCompleted(engineResult)) {
        if (notes.empty())
            return std::string(kCompleted) + "\r" + kCheckOutput;
        std::string text = "Computations are completed, with warnings:";
        listNotes(text, eachOnce(notes));
        return text + "\rThe run notes (" + notesFileName + ") hold every warning; the report holds the results.";
    }
    std::string text = outcomeHead(engineResult);
    listNotes(text, errorsFirst(eachOnce(notes)));
    return text + "\rThe run notes (" + notesFileName + ") and the report say more.";
}

} // namespace dravik
