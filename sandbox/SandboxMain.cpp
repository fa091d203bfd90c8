// lanyu-sandbox: the publisher sandbox as a program.
//   --port N       port to listen on; 0 picks a free one (default 0)
//   --port-file F  with --port 0: the port kept in F when it is free (addresses an app
//                  stored against it stay valid), else a free one, noted in the log;
//                  the port listened on is written back to F
//   --content DIR  sample content (default: the source tree's sandbox/content)
//   --media DIR    media made by scripts/make-media
//   --log FILE     request log as JSON lines
//   --fault JSON   a fault switch, {"path": "/api/api/homePageList", "status": 500}; repeatable
//   --large-media MB  makes <media>/large/<MB>m.bin (MB megabytes of a fixed pattern) when missing
// Prints "port N" on a line of its own once it listens, and runs until SIGINT or SIGTERM.
#include "sandbox/Server.h"
#include "platform/base/Json.h"
#include "sandbox/LargeMedia.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/base/Files.h"

namespace {

void usage()
{
    std::cerr << "usage: lanyu-sandbox [--port N] [--port-file FILE] [--content DIR] [--media DIR] [--log FILE]\n"
                 "                     [--fault JSON]... [--large-media MB]\n";
}

// The port kept in the file, or 0.
int keptPort(const std::string& file)
{
    auto text = file.empty() ? std::nullopt : base::fs::readFile(file, 64);
    if (!text)
        return 0;
    char* end = nullptr;
    long p = std::strtol(text->c_str(), &end, 10);
    while (end && (*end == '\n' || *end == ' '))
        ++end;
    return end && !*end && p > 0 && p <= 65535 ? static_cast<int>(p) : 0;
}

// Whether nothing listens on the port. The server binds with SO_REUSEPORT, so a trial bind
// would succeed beside another sandbox of this user: a connection tells instead.
bool portFree(const std::string& host, int port)
{
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    bool refused = inet_pton(AF_INET, host.c_str(), &addr.sin_addr) == 1
        && connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 && errno == ECONNREFUSED;
    close(fd);
    return refused;
}

} // namespace

int main(int argc, char** argv)
{
    sandbox::Server::Options options;
    int port = 0;
    std::string portFile;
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
        } else if (arg == "--port-file") {
            portFile = value();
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
    const int kept = port == 0 ? keptPort(portFile) : 0;
    if (kept && portFree(options.host, kept))
        port = kept;
    int bound = server.start(port);
    // (the port may still be taken by a connection of another program)
    if (bound < 0 && port == kept && kept)
        bound = server.start(0);
    if (bound < 0) {
        std::cerr << "lanyu-sandbox: " << server.error() << "\n";
        return 1;
    }
    if (kept && bound != kept) {
        std::string note = "port " + std::to_string(kept) + " kept in " + portFile + " is in use; now on port "
            + std::to_string(bound) + " (addresses stored against the old port no longer reach the sandbox)";
        server.logNote(note);
        std::cerr << "lanyu-sandbox: " << note << "\n";
    }
    if (!portFile.empty() && bound != kept && !base::fs::writeFileAtomic(portFile, std::to_string(bound) + "\n"))
        std::cerr << "lanyu-sandbox: could not keep the port in " << portFile << "\n";
    std::cout << "port " << bound << std::endl;
    std::cerr << "lanyu-sandbox: serving " << server.baseUrl() << "\n";

    int sig = 0;
    sigwait(&signals, &sig);
    server.stop();
    return 0;
}
