// lanyu-sandbox: the publisher sandbox as a program.
//   --port N       port to listen on; 0 picks a free one (default 0)
//   --content DIR  sample content (default: the source tree's sandbox/content)
//   --media DIR    media made by scripts/make-media
//   --log FILE     request log as JSON lines
//   --fault JSON   a fault switch, {"path": "/api/api/homePageList", "status": 500}; repeatable
//   --large-media MB  makes <media>/large/<MB>m.bin (MB megabytes of a fixed pattern) when missing
// Prints "port N" on a line of its own once it listens, and runs until SIGINT or SIGTERM.
#include "sandbox/Server.h"
#include "platform/base/Json.h"
#include "sandbox/LargeMedia.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include <pthread.h>

namespace {

void usage()
{
    std::cerr << "usage: lanyu-sandbox [--port N] [--content DIR] [--media DIR] [--log FILE] [--fault JSON]...\n"
                 "                     [--large-media MB]\n";
}

} // namespace

int main(int argc, char** argv)
{
    sandbox::Server::Options options;
    int port = 0;
    std::vector<std::string> faults;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                usage();
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "--port") {
            std::string v = value();
            char* end = nullptr;
            long p = std::strtol(v.c_str(), &end, 10);
            if (!end || *end || p < 0 || p > 65535) {
                std::cerr << "lanyu-sandbox: bad port " << v << "\n";
                return 2;
            }
            port = static_cast<int>(p);
        } else if (arg == "--content") {
            options.contentDir = value();
        } else if (arg == "--media") {
            options.mediaDir = value();
        } else if (arg == "--log") {
            options.logFile = value();
        } else if (arg == "--fault") {
            faults.push_back(value());
        } else if (arg == "--large-media") {
            std::string v = value();
            char* end = nullptr;
            long mb = std::strtol(v.c_str(), &end, 10);
            if (!end || *end || mb <= 0 || mb > 4096 || options.mediaDir.empty()) {
                std::cerr << "lanyu-sandbox: --large-media takes 1 to 4096 (megabytes), after --media\n";
                return 2;
            }
            std::string path = options.mediaDir + "/large/" + std::to_string(mb) + "m.bin";
            if (!sandbox::ensureLargeMedia(path, static_cast<uint64_t>(mb) << 20)) {
                std::cerr << "lanyu-sandbox: cannot make " << path << "\n";
                return 1;
            }
        } else if (arg == "--help" || arg == "-h") {
            usage();
            return 0;
        } else {
            std::cerr << "lanyu-sandbox: unknown argument " << arg << "\n";
            usage();
            return 2;
        }
    }

    // Signals are taken by sigwait below; the server's threads must not get them.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    sandbox::Server server(options);
    for (const auto& text : faults) {
        auto v = base::parseJson(text);
        auto fault = v ? sandbox::Fault::fromValue(*v) : std::nullopt;
        std::string path = v ? base::getString(*v, "path") : "";
        if (!fault || path.empty()) {
            std::cerr << "lanyu-sandbox: bad fault " << text << "\n";
            return 2;
        }
        server.setFault(path, *fault);
    }
    int bound = server.start(port);
    if (bound < 0) {
        std::cerr << "lanyu-sandbox: " << server.error() << "\n";
        return 1;
    }
    std::cout << "port " << bound << std::endl;
    std::cerr << "lanyu-sandbox: serving " << server.baseUrl() << "\n";

    int sig = 0;
    sigwait(&signals, &sig);
    server.stop();
    return 0;
}
