#pragma once
// What the kill soaks share: a child process with its output on a pipe, its lines read
// with a time limit, and its end.
#include <sys/types.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace soak {

struct Child {
    pid_t pid = -1;
    int out = -1;
};

// Starts args[0] with args, the environment of this process with env laid over it, input
// from /dev/null, output on Child::out and errors to errorFile ("/dev/null" by default).
Child spawn(const std::vector<std::string>& args, const std::map<std::string, std::string>& env,
            const std::string& errorFile = "/dev/null");

// Reads lines from the child until until says stop or the time is up; false on end of output.
bool readLines(Child& child, double seconds, const std::function<bool(const std::string&)>& until);

// Ends the child with the signal (none when 0) and waits for it, at most graceSeconds
// before a SIGKILL; its wait status.
int end(Child& child, int signal, double graceSeconds = 60);

// The first line of a sandbox's output that gives its port, as its base address ("" when none came).
std::string sandboxAddress(Child& sandbox, double seconds);

} // namespace soak
