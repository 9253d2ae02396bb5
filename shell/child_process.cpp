/*
 * Runs a program as a child with standard input from the null device, waits for it, and returns
 * everything it wrote to both outputs. On Windows the arguments are quoted into one command line
 * and the pipes are made under a lock. The child starts suspended, joins a kill-on-close job and
 * is then resumed; standard error is read on a second thread while standard output is read on the
 * caller's. On POSIX the pipes are close-on-exec and the child is started with posix_spawn. Its id
 * goes into a fixed atomic table read by handlers for SIGINT, SIGTERM and SIGHUP, installed on
 * first use; these send SIGTERM to each listed child before the parent's own signal action.
 */
#include "shell/child_process.h"

#include <filesystem>
#include <system_error>

#if defined(_WIN32)
#include <windows.h>

#include <mutex>
#include <thread>
#else
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <mutex>

// Passed to posix_spawn so the child gets the parent's environment.
extern char** environ;
#endif

namespace dravik {

namespace fs = std::filesystem;

#if defined(_WIN32)

namespace {

// The quoting that CommandLineToArgvW and the C runtime undo.
std::wstring quotedArgument(const std::wstring& arg)
{
    // An argument without space, tab, newline, vertical tab or quote passes unchanged; an empty
    // one is quoted so that it still counts as an argument.
    if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos)
        return arg;
    std::wstring quoted = L"\"";
    // Backslashes are only counted until the next character, because they matter only before a
    // quote. For a\"b the 1 pending backslash becomes 3 plus the quote, giving "a\\\"b", which
    // parses back to a\"b.
    std::size_t backslashes = 0;
    for (wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        if (c == L'"')
            quoted.append(backslashes * 2 + 1, L'\\');
        else
            quoted.append(backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(backslashes * 2, L'\\');
    return quoted + L"\"";
}

std::string systemMessage(DWORD code) { return std::system_category().message(static_cast<int>(code)); }

// The job every child joins: closing its last handle, which the system does
// when the parent ends however it ends, ends the children too.
HANDLE childrenJob()
{
    // Created once per process, thread-safely, as a static local. If creation fails it is null and
    // children are simply not assigned to a job.
    static const HANDLE job = [] {
        HANDLE created = ::CreateJobObjectW(nullptr, nullptr);
        if (created != nullptr) {
            JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
            limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
            ::SetInformationJobObject(created, JobObjectExtendedLimitInformation, &limits, sizeof limits);
        }
        return created;
    }();
    return job;
}

// Pipes are made inheritable only while one child is created, so that a child
// started by another thread at the same time inherits none of them.
std::mutex g_creation;

// Stops at the first failed or empty read, which is how the end of the output shows once every
// write end is closed.
std::string readAll(HANDLE pipe)
{
    std::string text;
    char buffer[4096];
    DWORD got = 0;
    while (::ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) && got > 0)
        text.append(buffer, got);
    return text;
}

} // namespace

TChildResult RunChildProcess(const std::string& program, const std::vector<std::string>& arguments)
{
    TChildResult result;
    std::wstring commandLine = quotedArgument(fs::path(program).wstring());
    for (const std::string& arg : arguments)
        commandLine += L" " + quotedArgument(fs::path(arg).wstring());

    HANDLE outRead = nullptr, errRead = nullptr;
    PROCESS_INFORMATION process{};
    {
        // Held from pipe creation until the child is resumed, the only window in which these
        // handles are inheritable.
        const std::lock_guard<std::mutex> creating(g_creation);
        // Both ends start inheritable; the read ends are cleared just after, so the child inherits
        // only the write ends.
        SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        HANDLE outWrite = nullptr, errWrite = nullptr;
        if (!::CreatePipe(&outRead, &outWrite, &inherit, 0) || !::CreatePipe(&errRead, &errWrite, &inherit, 0)) {
            result.StartError = systemMessage(::GetLastError());
            for (HANDLE h : {outRead, outWrite})
                if (h != nullptr)
                    ::CloseHandle(h);
            return result;
        }
        ::SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);
        ::SetHandleInformation(errRead, HANDLE_FLAG_INHERIT, 0);
        HANDLE nul = ::CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING,
                                   0, nullptr);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = nul;
        startup.hStdOutput = outWrite;
        startup.hStdError = errWrite;
        // CREATE_SUSPENDED keeps the child from running any code before it joins the job; handle
        // inheritance is on so it receives the pipes.
        const BOOL created = ::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE,
                                              CREATE_NO_WINDOW | CREATE_SUSPENDED, nullptr, nullptr, &startup,
                                              &process);
        // Taken at once, before the CloseHandle calls below can overwrite it.
        const DWORD createError = ::GetLastError();
        // The parent's copies of the write ends must close, or readAll would never see the end of
        // the output.
        for (HANDLE h : {outWrite, errWrite, nul})
            if (h != nullptr && h != INVALID_HANDLE_VALUE)
                ::CloseHandle(h);
        if (!created) {
            ::CloseHandle(outRead);
            ::CloseHandle(errRead);
            result.StartError = systemMessage(createError);
            return result;
        }
        // If the job is missing or assignment fails, the child still runs, just not tied to the
        // parent's end.
        if (HANDLE job = childrenJob(); job != nullptr)
            ::AssignProcessToJobObject(job, process.hProcess);
        ::ResumeThread(process.hThread);
    }
    result.Started = true;
    // Both pipes are drained at once: a child blocked writing to a full stderr pipe would never
    // close stdout while the parent waited on it.
    std::thread errReader([&] { result.Err = readAll(errRead); });
    result.Out = readAll(outRead);
    errReader.join();
    ::WaitForSingleObject(process.hProcess, INFINITE);
    DWORD exitCode = 0;
    ::GetExitCodeProcess(process.hProcess, &exitCode);
    result.ExitCode = static_cast<int>(exitCode);
    for (HANDLE h : {outRead, errRead, process.hThread, process.hProcess})
        ::CloseHandle(h);
    return result;
}

std::string OwnExecutablePath(const std::string& fallback)
{
    // 32768 wide characters is the longest path the system allows. A result equal to the buffer
    // size means truncation, so the fallback is used.
    std::wstring path(32768, L'\0');
    const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length > 0 && length < path.size()) {
        path.resize(length);
        return fs::path(path).string();
    }
    std::error_code ec;
    return fs::absolute(fallback, ec).string();
}

#else

namespace {

// The children now running, for the signal handler: a fixed table of process
// ids (0: free), the one piece of process-wide state a handler can read.
constexpr int kChildSlots = 64;
// Zero at start because of static storage; a slot is claimed by compare-and-swap from 0.
std::atomic<pid_t> g_children[kChildSlots];

// Indexed by signal number: the action each signal had before installHandlersOnce replaced it.
struct sigaction g_previous[NSIG];

// Signals every listed child with SIGTERM, then chains to an earlier plain handler. In every other
// case it restores the default action and re-raises, so the parent ends as the signal would have
// ended it.
extern "C" void endChildrenAndSelf(int signalNumber)
{
    for (std::atomic<pid_t>& child : g_children)
        if (const pid_t pid = child.load(); pid > 0)
            ::kill(pid, SIGTERM);
    const struct sigaction& previous = g_previous[signalNumber];
    if (!(previous.sa_flags & SA_SIGINFO) && previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN &&
        previous.sa_handler != endChildrenAndSelf) {
        // When the earlier handler returns, so does this one, and the process goes on if that
        // handler allows it.
        previous.sa_handler(signalNumber);
        return;
    }
    std::signal(signalNumber, SIG_DFL);
    std::raise(signalNumber);
}

void installHandlersOnce()
{
    static std::once_flag once;
    std::call_once(once, [] {
        for (int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
            // sa_flags stays 0, without SA_RESTART, so interrupted poll and waitpid return EINTR;
            // readBoth and RunChildProcess retry on it.
            struct sigaction action {};
            action.sa_handler = endChildrenAndSelf;
            sigemptyset(&action.sa_mask);
            ::sigaction(signalNumber, &action, &g_previous[signalNumber]);
        }
    });
}

// Lists a child in g_children for its lifetime. With all 64 slots taken, slot_ stays null and the
// handler cannot reach that child.
class TChildSlot {
public:
    explicit TChildSlot(pid_t pid)
    {
        for (std::atomic<pid_t>& child : g_children) {
            pid_t expected = 0;
            if (child.compare_exchange_strong(expected, pid)) {
                slot_ = &child;
                return;
            }
        }
    }
    ~TChildSlot()
    {
        if (slot_ != nullptr)
            slot_->store(0);
    }
    TChildSlot(const TChildSlot&) = delete;
    TChildSlot& operator=(const TChildSlot&) = delete;

private:
    std::atomic<pid_t>* slot_ = nullptr;
};

// Reads both pipes to their ends, whichever has something.
void readBoth(int outFd, int errFd, std::string& out, std::string& err)
{
    pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
    std::string* into[2] = {&out, &err};
    int open = 2;
    char buffer[65536];
    while (open > 0) {
        // EINTR is retried; any other poll failure ends reading with what was already gathered.
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        for (int k = 0; k < 2; ++k) {
            // poll skips entries whose fd is negative, so a finished side stays out of later
            // rounds.
            if (fds[k].fd < 0 || fds[k].revents == 0)
                continue;
            const ssize_t got = ::read(fds[k].fd, buffer, sizeof buffer);
            if (got > 0) {
                into[k]->append(buffer, static_cast<std::size_t>(got));
            } else if (got == 0 || errno != EINTR) {
                fds[k].fd = -1;
                --open;
            }
        }
    }
}

} // namespace

TChildResult RunChildProcess(const std::string& program, const std::vector<std::string>& arguments)
{
    installHandlersOnce();
    TChildResult result;
    int outPipe[2];
    int errPipe[2];
    // Close-on-exec: a child started by another thread keeps none of them.
    if (::pipe2(outPipe, O_CLOEXEC) != 0) {
        result.StartError = std::strerror(errno);
        return result;
    }
    if (::pipe2(errPipe, O_CLOEXEC) != 0) {
        result.StartError = std::strerror(errno);
        ::close(outPipe[0]);
        ::close(outPipe[1]);
        return result;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // dup2 clears close-on-exec on the copy, so the child keeps only descriptors 0, 1 and 2 of
    // these pipes.
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);

    // argv needs writable char pointers, and its first entry is the program itself. The copies
    // outlive the spawn call.
    std::vector<std::string> argumentCopies;
    argumentCopies.reserve(arguments.size() + 1);
    argumentCopies.push_back(program);
    argumentCopies.insert(argumentCopies.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& arg : argumentCopies)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    pid_t pid = 0;
    // posix_spawn, not posix_spawnp: the program is not searched for on PATH.
    const int spawnError = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    // The parent's write ends close here, whether or not the spawn worked, so readBoth sees the
    // end once the child's own copies close.
    posix_spawn_file_actions_destroy(&actions);
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    if (spawnError != 0) {
        ::close(outPipe[0]);
        ::close(errPipe[0]);
        result.StartError = std::strerror(spawnError);
        return result;
    }
    // Claimed before reading, so an interrupt while waiting reaches this child. It is released at
    // return, after waitpid has reaped it.
    const TChildSlot slot(pid);
    result.Started = true;
    readBoth(outPipe[0], errPipe[0], result.Out, result.Err);
    ::close(outPipe[0]);
    ::close(errPipe[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A child ended by a signal leaves ExitCode at -1 and sets Signal.
    if (WIFSIGNALED(status))
        result.Signal = WTERMSIG(status);
    else
        result.ExitCode = WEXITSTATUS(status);
    return result;
}

std::string OwnExecutablePath(const std::string& fallback)
{
    std::error_code ec;
    // On Linux, /proc/self/exe links to the running executable; where it cannot be read, the
    // fallback is made absolute against the current directory.
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec)
        return self.string();
    return fs::absolute(fallback, ec).string();
}

#endif

} // namespace dravik
