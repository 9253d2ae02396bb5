// The files installed with the programs and where a program finds them: the
// user's manual and the bundled example projects. In the build tree and in a
// Windows installation they sit in folders beside the programs ("manual",
// "examples"); in an installation under a prefix, in share/dravik.
#pragma once

#include <string>
#include <vector>

namespace dravik {

// The folders where a program in `programDirectory` looks for the installed
// folder `name`, in order: <program>/<name>, <program>/../share/dravik/<name>.
std::vector<std::string> InstalledFolderCandidates(const std::string& programDirectory, const std::string& name);

// The user's manual: the first candidate folder that holds its first page;
// empty when none does.
std::vector<std::string> ManualCandidateDirectories(const std::string& programDirectory);
std::string ManualDirectory(const std::string& programDirectory);

// One bundled example project.
struct TExampleProject {
    std::string Path;   // the installed file
    std::string Name;   // its file name without ".dkd"
    std::string Title;  // the first line of the file: the project's title
};

// The bundled examples, by name; empty when no candidate folder holds any.
std::vector<TExampleProject> BundledExamples(const std::string& programDirectory);

// The copy of an example in `copiesFolder` (the folder is made when
// missing): an earlier copy is kept as the user left it, otherwise the
// example is copied. Returns the copy's path; throws std::runtime_error with
// the reason when the copy cannot be made.
std::string CopyOfExample(const TExampleProject& example, const std::string& copiesFolder);

} // namespace dravik
