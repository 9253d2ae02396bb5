#include "shell/interrupt_cleanup.h"

#include <atomic>
#include <csignal>
#include <cstring>

#if defined(_WIN32)
#include <windows.h>
#include <filesystem>
#else
#include <unistd.h>
#endif

namespace dravik {

namespace {

#if defined(_WIN32)
using PathChar = wchar_t;
#else
using PathChar = char;
#endif

constexpr int kSlotCount = 16;
constexpr std::size_t kPathCapacity = 4096;

// A slot is free, being filled, or holds a path the handler may remove.
enum SlotState : int { kFree = 0, kFilling = 1, kArmed = 2 };

struct Slot {
    std::atomic<int> state{kFree};
    PathChar path[kPathCapacity] = {};
};

Slot g_slots[kSlotCount];
std::atomic<bool> g_installed{false};

void removeArmedFiles()
{
    for (Slot& slot : g_slots) {
        if (slot.state.load() != kArmed)
            continue;
#if defined(_WIN32)
        ::DeleteFileW(slot.path);
#else
        ::unlink(slot.path);
#endif
    }
}

#if defined(_WIN32)

// Runs on a thread of its own; returning FALSE lets the default handler end
// the process.
BOOL WINAPI onConsoleEvent(DWORD)
{
    removeArmedFiles();
    return FALSE;
}

void installHandlers() { ::SetConsoleCtrlHandler(onConsoleEvent, TRUE); }

bool copyPath(const std::string& path, PathChar* into)
{
    const std::wstring wide = std::filesystem::path(path).wstring();
    if (wide.size() + 1 > kPathCapacity)
        return false;
    std::memcpy(into, wide.c_str(), (wide.size() + 1) * sizeof(wchar_t));
    return true;
}

#else

// Removes the files, then lets the signal do what it does by default (the
// program ends with the signal's status).
extern "C" void onTerminatingSignal(int signalNumber)
{
    removeArmedFiles();
    std::signal(signalNumber, SIG_DFL);
    std::raise(signalNumber);
}

void installHandlers()
{
    // SIGPIPE: the reader of the output went away (`dravik run | head`).
    for (int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
        struct sigaction action {};
        action.sa_handler = onTerminatingSignal;
        sigemptyset(&action.sa_mask);
        ::sigaction(signalNumber, &action, nullptr);
    }
}

bool copyPath(const std::string& path, PathChar* into)
{
    if (path.size() + 1 > kPathCapacity)
        return false;
    std::memcpy(into, path.c_str(), path.size() + 1);
    return true;
}

#endif

} // namespace

void InstallInterruptCleanup()
{
    if (!g_installed.exchange(true))
        installHandlers();
}

TRemoveOnInterrupt::TRemoveOnInterrupt(const std::string& path)
{
    for (int k = 0; k < kSlotCount; ++k) {
        int expected = kFree;
        if (!g_slots[k].state.compare_exchange_strong(expected, kFilling))
            continue;
        if (copyPath(path, g_slots[k].path)) {
            g_slots[k].state.store(kArmed);
            slot_ = k;
        } else {
            g_slots[k].state.store(kFree);
        }
        return;
    }
}

TRemoveOnInterrupt::~TRemoveOnInterrupt()
{
    if (slot_ >= 0)
        g_slots[slot_].state.store(kFree);
}

} // namespace dravik
