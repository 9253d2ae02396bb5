#include "shell/project_history.h"

namespace dravik {

TProjectState CaptureProjectState(const TProgramData& project)
{
    return TProjectState{static_cast<const TProjectValues&>(project), CaptureTable(project.Tables().D())};
}

bool SameProjectState(const TProjectState& a, const TProjectState& b)
{
    return SameProjectValues(a.Values, b.Values) && SameValues(a.Layers, b.Layers);
}

void RestoreProjectState(TProgramData& project, const TProjectState& state)
{
    // The layers first: kept values that do not fit the table are refused
    // before anything has changed.
    RestoreTable(project.Tables().D(), state.Layers);
    static_cast<TProjectValues&>(project) = state.Values;
    for (TGridTable* table : project.Tables().AllTables())
        table->SetUnits(state.Values.UnitSystem);
}

void TProjectHistory::Reset(TProgramData& project)
{
    states_.clear();
    states_.push_back({std::string(), CaptureProjectState(project)});
    current_ = 0;
    saved_.reset();
    if (!project.IsModified())
        saved_ = states_.front().state;
}

bool TProjectHistory::Record(TProgramData& project, const std::string& stepName)
{
    if (states_.empty())
        Reset(project);
    TProjectState now = CaptureProjectState(project);
    if (SameProjectState(now, states_[current_].state)) {
        applyModifiedFlag(project);
        return false;
    }
    // A new step drops the steps that could have been done again.
    states_.resize(current_ + 1);
    states_.push_back({stepName, std::move(now)});
    if (states_.size() > kMaxSteps + 1)
        states_.erase(states_.begin());
    current_ = states_.size() - 1;
    applyModifiedFlag(project);
    return true;
}

std::string TProjectHistory::UndoName() const { return CanUndo() ? states_[current_].name : std::string(); }

std::string TProjectHistory::RedoName() const { return CanRedo() ? states_[current_ + 1].name : std::string(); }

void TProjectHistory::Undo(TProgramData& project)
{
    Record(project, "Edit");
    if (!CanUndo())
        return;
    --current_;
    restore(project);
}

void TProjectHistory::Redo(TProgramData& project)
{
    // A change not reported would otherwise be lost: it becomes the latest
    // step, and there is nothing to do again after it.
    if (Record(project, "Edit") || !CanRedo())
        return;
    ++current_;
    restore(project);
}

void TProjectHistory::MarkSaved(TProgramData& project)
{
    if (states_.empty())
        Reset(project);
    states_[current_].state = CaptureProjectState(project);
    saved_ = states_[current_].state;
    applyModifiedFlag(project);
}

bool TProjectHistory::IsSaved() const
{
    return saved_ && !states_.empty() && SameProjectState(states_[current_].state, *saved_);
}

void TProjectHistory::restore(TProgramData& project)
{
    RestoreProjectState(project, states_[current_].state);
    applyModifiedFlag(project);
}

void TProjectHistory::applyModifiedFlag(TProgramData& project) const { project.SetModified(!IsSaved()); }

}  // namespace dravik
