/*
 * Starts a child process with its standard output on a pipe, reads that output line by line under
 * a time limit, and ends the child with a signal followed by a SIGKILL deadline. A caller spawns a
 * child, reads from it with readLines or sandboxAddress, and then calls end, which reaps the child
 * and closes the pipe. readLines keeps partial lines in a static map keyed by pipe descriptor, so
 * text read in one call stays available to the next.
 */
#include "tools/soak/SoakProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

extern char** environ;

namespace soak {

Child spawn(const std::vector<std::string>& args, const std::map<std::string, std::string>& env,
            const std::string& errorFile)
{
    // Inherited entries whose key appears in env are dropped and env's pairs are appended. For
    // example, env {HOME: /x} replaces the inherited HOME with HOME=/x.
    std::vector<std::string> envText;
    for (char** e = environ; *e; ++e) {
        std::string item = *e;
        std::string key = item.substr(0, item.find('='));
        if (!env.count(key))
            envText.push_back(item);
    }
    for (const auto& [k, v] : env)
        envText.push_back(k + "=" + v);
    std::vector<char*> envp;
    for (auto& e : envText)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    // posix_spawn needs non-const char pointers, so the arguments are copied into mutable strings.
    std::vector<std::string> argsCopy = args;
    std::vector<char*> argv;
    for (auto& a : argsCopy)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    int pipeFds[2];
    // O_CLOEXEC keeps the parent's read end out of the child. The write end reaches the child only
    // as fd 1 through dup2, and that copy is not close-on-exec.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // their own logs would drown the soak's lines
    posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    Child child;
    // If the spawn fails, pid is set to -1 but out still holds the read end, so end still closes
    // it.
    if (posix_spawn(&child.pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
        child.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    child.out = pipeFds[0];
    return child;
}

bool readLines(Child& child, double seconds, const std::function<bool(const std::string&)>& until)
{
    // Text after the last newline is kept here between calls, so a line split across reads is
    // joined before it is handed to until.
    static std::map<int, std::string> pending;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        std::string& buffer = pending[child.out];
        for (size_t nl; (nl = buffer.find('\n')) != std::string::npos;) {
            std::string line = buffer.substr(0, nl);
            buffer.erase(0, nl + 1);
            if (until(line))
                return true;
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        // Running out of time returns true, the same as until stopping. Only end of output or a
        // read error returns false.
        if (left.count() <= 0)
            return true;
        pollfd p{child.out, POLLIN, 0};
        // A poll timeout or interruption goes back to the deadline check.
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0)
            continue;
        char chunk[4096];
        ssize_t n = ::read(child.out, chunk, sizeof chunk);
        if (n <= 0) {
            pending.erase(child.out);
            return false;
        }
        buffer.append(chunk, static_cast<size_t>(n));
    }
}

int end(Child& child, int signal, double graceSeconds)
{
    int status = 0;
    if (child.pid > 0) {
        if (signal)
            ::kill(child.pid, signal);
        // a child that does not end in time (hung on its way out) is killed
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(graceSeconds);
        // Checks for the child's exit every 20 ms until the grace period runs out.
        while (::waitpid(child.pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() >= deadline) {
                ::kill(child.pid, SIGKILL);
                ::waitpid(child.pid, &status, 0);
                break;
            }
            ::usleep(20000);
        }
        child.pid = -1;
    }
    if (child.out >= 0) {
        ::close(child.out);
        child.out = -1;
    }
    return status;
}

std::string sandboxAddress(Child& sandbox, double seconds)
{
    std::string base;
    readLines(sandbox, seconds, [&](const std::string& line) {
        if (line.rfind("port ", 0) == 0)
            base = "http://127.0.0.1:" + line.substr(5);
        return !base.empty();
    });
    return base;
}

} // namespace soak
