// A program run as a child process with both of its outputs captured, for a
// command that hands work to copies of itself (`dravik run` of many data
// files: each file is one run in a process of its own, because a run's file
// list is read from the process's one working directory).
//
// Children do not outlive an interrupt of the parent: Ctrl+C, SIGINT,
// SIGTERM or SIGHUP of the parent asks every running child to end (SIGTERM,
// which lets a run remove its file list and lock) before the parent ends; on
// Windows the children belong to a job that ends with the parent.
//
// One platform file: POSIX and Windows code behind the same function.
#pragma once

#include <string>
#include <vector>

namespace dravik {

struct TChildResult {
    // The child's exit status; meaningless unless Started and not Signal.
    int ExitCode = -1;
    // POSIX: the signal that ended the child, 0 when it exited.
    int Signal = 0;
    bool Started = false;
    // Why the child could not be started (the system's message).
    std::string StartError;
    std::string Out;  // everything the child wrote to standard output
    std::string Err;  // and to standard error
};

// Runs `program` with `arguments` (passed as they are, no shell), standard
// input closed, and waits for it. Safe to call from several threads at once.
TChildResult RunChildProcess(const std::string& program, const std::vector<std::string>& arguments);

// The path of the running program's own executable (for a child that is a
// copy of it), or `fallback` made absolute when the system cannot say.
std::string OwnExecutablePath(const std::string& fallback);

} // namespace dravik
