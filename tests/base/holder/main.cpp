// A second process for the home lock tests: takes the lock on the home given as its
// argument, says "held" (or "refused <message>" and ends with status 3), then holds it
// until its input closes or it is killed.
#include "platform/base/HomeLock.h"

#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    std::string message;
    auto lock = base::HomeLock::acquire(argv[1], &message);
    if (!lock) {
        std::printf("refused %s\n", message.c_str());
        return 3;
    }
    std::printf("held\n");
    std::fflush(stdout);
    char c;
    while (::read(STDIN_FILENO, &c, 1) > 0) { }
    return 0;
}
