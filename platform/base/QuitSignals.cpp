#include "platform/base/QuitSignals.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

#include "platform/base/RunLoop.h"

namespace base {

namespace {

std::atomic<int> g_quitSignals{0};
int g_quitPipe[2] = {-1, -1};

std::mutex& handlerMutex()
{
    static std::mutex* mutex = new std::mutex(); // the watcher thread may use it at exit
    return *mutex;
}

std::function<void(int)>& quitHandler()
{
    static auto* handler = new std::function<void(int)>(); // lives for the process
    return *handler;
}

// Only async-signal-safe calls here.
void onQuitSignal(int signal)
{
    const int saved = errno;
    if (g_quitSignals.fetch_add(1) > 0) {
        // a second signal: the quit did not finish in time, or the user insists
        struct sigaction fallback { };
        fallback.sa_handler = SIG_DFL;
        sigemptyset(&fallback.sa_mask);
        sigaction(signal, &fallback, nullptr);
        raise(signal);
        errno = saved;
        return;
    }
    const unsigned char byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] ssize_t written = write(g_quitPipe[1], &byte, 1);
    errno = saved;
}

void watchPipe()
{
    for (;;) {
        unsigned char byte = 0;
        ssize_t got = read(g_quitPipe[0], &byte, 1);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return;
        const int signal = byte;
        RunLoop::main().post([signal] {
            std::function<void(int)> handler;
            {
                std::lock_guard<std::mutex> lock(handlerMutex());
                handler = quitHandler();
            }
            if (handler)
                handler(signal);
        });
    }
}

} // namespace

void watchQuitSignals(std::function<void(int signal)> onQuit)
{
    {
        std::lock_guard<std::mutex> lock(handlerMutex());
        quitHandler() = std::move(onQuit);
    }
    static std::once_flag once;
    std::call_once(once, [] {
        if (pipe2(g_quitPipe, O_CLOEXEC) != 0)
            return;
        // the watcher blocks in read for the rest of the process; it holds nothing
        std::thread(watchPipe).detach();
        struct sigaction action { };
        action.sa_handler = &onQuitSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(SIGINT, &action, nullptr);
        sigaction(SIGTERM, &action, nullptr);
    });
}

int quitSignalsReceived()
{
    return g_quitSignals.load();
}

} // namespace base
