// TProjectHistory: Undo and Redo over every change of the project.
//
// The history keeps whole states of the project (its edited values and the
// soil layers with every sub-table), one per step, and the position of the
// current state among them. The window reports each finished user action with
// a name ("Minimum Shaft Diameter", "Delete Row", "Switch to SI Units");
// Record compares the project with the current state and, when something
// changed, keeps the new state as a step of that name. Actions that change
// nothing leave no step, so a report too many is harmless; several changes
// reported once (a pasted block of cells) are one step.
//
// Undo and Redo put a kept state back into the project exactly (every value
// as it was, not recomputed), so a project saved after an Undo is byte for
// byte the file it would have been before the edit.
//
// The saved state: MarkSaved notes the current state as the one on disk
// (taking the project as Write left it); the project counts as modified
// exactly when its state differs from that one (so undoing every edit, or
// cancelling a dialog back to what was saved, leaves it unmodified). Every
// Record, Undo and Redo sets the project's modified flag by that rule.
//
//   TProjectHistory history;
//   history.Reset(project);                  // new or opened project
//   project.MinDiameter = 3;                 // the dialog stores a value
//   history.Record(project, "Minimum Shaft Diameter");
//   history.UndoName();                      // "Minimum Shaft Diameter"
//   history.Undo(project);                   // MinDiameter back to 0, not modified
#pragma once

#include "components/table_snapshot.h"
#include "shell/program_data.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace dravik {

// What the history keeps of a project.
struct TProjectState {
    TProjectValues Values;
    TTableSnapshot Layers;  // the soil table and its sub-tables
};

TProjectState CaptureProjectState(const TProgramData& project);
bool SameProjectState(const TProjectState& a, const TProjectState& b);
// Puts the state back: the values, every table in the state's unit system,
// the soil layers with their sub-tables.
void RestoreProjectState(TProgramData& project, const TProjectState& state);

class TProjectHistory {
public:
    // Steps kept; the oldest goes first when one more is recorded.
    static constexpr std::size_t kMaxSteps = 200;

    // Forgets every step; the project's current state is the saved one when
    // the project is not modified.
    void Reset(TProgramData& project);

    // Keeps the project's state as a new step named `stepName` when it differs
    // from the current state (Redo steps are dropped then). Returns true when
    // a step was kept. Sets the modified flag.
    bool Record(TProgramData& project, const std::string& stepName);

    bool CanUndo() const { return current_ > 0; }
    bool CanRedo() const { return current_ + 1 < states_.size(); }
    // The name of the step Undo (Redo) takes back (does again); empty when none.
    std::string UndoName() const;
    std::string RedoName() const;

    // A change not yet reported is kept as a step of its own first, so
    // Undo always takes back the latest change.
    void Undo(TProgramData& project);
    void Redo(TProgramData& project);

    // The project was written: its state now (as Write left it) is the saved one.
    void MarkSaved(TProgramData& project);
    // The current state is the one on disk.
    bool IsSaved() const;

    std::size_t StepCount() const { return states_.empty() ? 0 : states_.size() - 1; }

private:
    struct Entry {
        std::string name;  // the step that led to this state (empty for the first)
        TProjectState state;
    };
    void restore(TProgramData& project);
    void applyModifiedFlag(TProgramData& project) const;

    std::vector<Entry> states_;
    std::size_t current_ = 0;
    std::optional<TProjectState> saved_;  // none: the project was never saved as it is kept here
};

}  // namespace dravik
