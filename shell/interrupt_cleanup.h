// Files that must not outlive a run that is stopped from outside: Ctrl+C,
// SIGINT, SIGTERM, SIGHUP or a closed output pipe (SIGPIPE) on Linux; Ctrl+C, Ctrl+Break or closing the console on
// Windows. While a TRemoveOnInterrupt is alive, its file is removed when such
// an interrupt ends the program; the program then ends as the interrupt asks.
//
// One platform file: POSIX and Windows code behind the same two names. The
// handler may only do what a signal handler can, so the paths are kept in a
// small fixed table of the process (the one piece of process-wide state a
// signal handler needs).
#pragma once

#include <string>

namespace dravik {

// Installs the interrupt handlers of the process (once; later calls do
// nothing). Programs that hold run files call it before their first run.
void InstallInterruptCleanup();

class TRemoveOnInterrupt {
public:
    // Registers `path` for removal; a path that does not fit the table (too
    // long, or every slot taken) is not registered.
    explicit TRemoveOnInterrupt(const std::string& path);
    ~TRemoveOnInterrupt();
    TRemoveOnInterrupt(const TRemoveOnInterrupt&) = delete;
    TRemoveOnInterrupt& operator=(const TRemoveOnInterrupt&) = delete;

    bool Registered() const { return slot_ >= 0; }

private:
    int slot_ = -1;
};

} // namespace dravik
