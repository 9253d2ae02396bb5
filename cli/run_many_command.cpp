// `dravik run A.dkd B.dkd ... [--jobs N]`: many data files (borings) analysed
// side by side. Each file is one ordinary `dravik run` in a process of its
// own (a run reads its file list from the process's working directory), with
// its own folder lock; at most N run at once, and never two of one folder at
// once, which would only wait for each other's lock. One line per file as it
// finishes: its result and the files of its run.
#include "cli/commands.h"

#include "shell/child_process.h"

#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <set>
#include <string_view>
#include <system_error>
#include <thread>

namespace dravik::cli {

namespace {

namespace fs = std::filesystem;

// The runs to make and the folders taken by those running now.
class RunQueue {
public:
    explicit RunQueue(const std::vector<std::string>& files)
    {
        for (const std::string& file : files)
            pending_.push_back({file, folderOf(file)});
    }

    // The next file whose folder is free, waiting while every pending file's
    // folder is taken; false when nothing is left.
    bool Take(std::string& file, std::string& folder)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            if (pending_.empty())
                return false;
            const auto free = std::find_if(pending_.begin(), pending_.end(),
                                           [this](const Pending& p) { return busy_.count(p.folder) == 0; });
            if (free != pending_.end()) {
                file = free->file;
                folder = free->folder;
                busy_.insert(folder);
                pending_.erase(free);
                return true;
            }
            released_.wait(lock);
        }
    }

    void Release(const std::string& folder)
    {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            busy_.erase(folder);
        }
        released_.notify_all();
    }

private:
    struct Pending {
        std::string file;
        std::string folder;
    };

    // Two spellings of one folder (a relative path, a link) are one folder.
    static std::string folderOf(const std::string& file)
    {
        std::error_code ec;
        fs::path absolute = fs::absolute(file, ec);
        fs::path canonical = fs::weakly_canonical(absolute, ec);
        return (ec ? absolute.lexically_normal() : canonical).parent_path().string();
    }

    std::mutex mutex_;
    std::condition_variable released_;
    std::vector<Pending> pending_;
    std::set<std::string> busy_;
};

std::vector<std::string_view> linesOf(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    return lines;
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// "Report:    /x/a.dko" as "Report: /x/a.dko"; empty for another line.
std::string runFileEntry(std::string_view line)
{
    for (std::string_view label : kRunFileLabels) {
        const std::string_view name = trimmed(label);
        if (line.substr(0, name.size()) == name)
            return std::string(name) + " " + std::string(trimmed(line.substr(name.size())));
    }
    return {};
}

constexpr std::string_view kRunPrefix = "dravik run: ";
constexpr int kFirstSignalExit = 128;  // a child ended by signal S: 128 + S, as a shell says it

// The line of one finished run: the data file as given, the exit status, the
// run's first message and the files it names. What the run said on standard
// error follows on standard error, each line under the data file's name (the
// line that became the message of a run that printed none is not repeated).
struct RunLines {
    int exitCode = 0;
    std::string line;
    std::string errors;
};

RunLines describeRun(const std::string& file, const TChildResult& child)
{
    RunLines run;
    std::string message;
    std::vector<std::string> entries;
    for (std::string_view line : linesOf(child.Out)) {
        if (std::string entry = runFileEntry(line); !entry.empty())
            entries.push_back(std::move(entry));
        else if (message.empty() && !trimmed(line).empty())
            message = std::string(trimmed(line));
    }
    std::vector<std::string_view> errors = linesOf(child.Err);
    while (!errors.empty() && trimmed(errors.back()).empty())
        errors.pop_back();
    if (!child.Started) {
        run.exitCode = kExitCannotStart;
        message = "cannot start the run: " + child.StartError;
    } else if (child.Signal != 0) {
        run.exitCode = kFirstSignalExit + child.Signal;
        message = "the run was ended by signal " + std::to_string(child.Signal);
    } else {
        run.exitCode = child.ExitCode;
        if (message.empty() && !errors.empty()) {
            // The run's own message ("dravik run: ..."), or its last line.
            auto said = std::find_if(errors.begin(), errors.end(), [](std::string_view line) {
                return line.substr(0, kRunPrefix.size()) == kRunPrefix;
            });
            if (said == errors.end())
                said = errors.end() - 1;
            std::string_view text = trimmed(*said);
            if (text.substr(0, kRunPrefix.size()) == kRunPrefix)
                text.remove_prefix(kRunPrefix.size());
            if (!text.empty() && text.back() == ':')  // the lines after it follow on standard error
                text.remove_suffix(1);
            message = std::string(text);
            errors.erase(said);
        }
    }
    run.line = file + ": exit " + std::to_string(run.exitCode);
    if (!message.empty())
        run.line += ", " + message;
    for (const std::string& entry : entries)
        run.line += " | " + entry;
    run.line += '\n';
    for (std::string_view line : errors)
        run.errors += file + ": " + std::string(line) + '\n';
    return run;
}

} // namespace

int runManyFiles(const std::string& programPath, const std::vector<std::string>& files,
                 const std::vector<std::string>& runOptions, int jobs)
{
    const std::string program = OwnExecutablePath(programPath);
    RunQueue queue(files);
    std::mutex outputMutex;
    int worst = 0;
    const auto work = [&] {
        std::string file;
        std::string folder;
        while (queue.Take(file, folder)) {
            std::vector<std::string> arguments{"run", file};
            arguments.insert(arguments.end(), runOptions.begin(), runOptions.end());
            const RunLines run = describeRun(file, RunChildProcess(program, arguments));
            queue.Release(folder);
            const std::lock_guard<std::mutex> lock(outputMutex);
            std::cerr << run.errors << std::flush;
            std::cout << run.line << std::flush;
            worst = std::max(worst, run.exitCode);
        }
    };
    const int workers = std::clamp(jobs, 1, static_cast<int>(files.size()));
    std::vector<std::thread> threads;
    for (int k = 1; k < workers; ++k)
        threads.emplace_back(work);
    work();
    for (std::thread& t : threads)
        t.join();
    return worst;
}

} // namespace dravik::cli
