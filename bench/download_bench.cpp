// Offline download speed: a 256 MiB file from the sandbox (in this process, on the loopback
// network), by the download engine (queue row to finished file) and by `curl -o` on the same
// file in the same run. Printed, not asserted; the aim is at least 0.9 of curl's speed.
// Usage: download_bench [megabytes] [runs]
#include "app/model/ModelInstall.h"
#include "app/model/OVSccVideoInfo.h"
#include "app/model/OrvelDB.h"
#include "app/offline/QDDownloadManager.h"
#include "app/shell/AppDelegate.h"
#include "platform/base/AppHome.h"
#include "platform/base/Clock.h"
#include "platform/base/Files.h"
#include "platform/base/RunLoop.h"
#include "platform/net/Reachability.h"
#include "platform/store/Store.h"
#include "sandbox/LargeMedia.h"
#include "sandbox/Server.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Takes a copy and sorts it; an even count gives the upper middle (four values give index 2), and
// an empty list gives 0.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// curl -s -o <file> <url>, without a shell; its wall time, or -1 when it failed.
double timeCurl(const std::string& url, const std::string& file)
{
    // The clock starts before the fork, so curl's own process start-up is inside the measured
    // time.
    auto t0 = Clock::now();
    pid_t pid = ::fork();
    // If exec fails, the child exits with 127, which the parent counts as a failed run.
    if (pid == 0) {
        ::execlp("curl", "curl", "-s", "-o", file.c_str(), url.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    // A failed fork, a wait for the wrong child, a death by signal or any nonzero exit all give
    // -1.
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

// One download by the engine, from queueing to the finished file; -1 when it did not finish.
double timeEngine(const std::string& url, int run, uint64_t bytes)
{
    // The row is made and saved before the clock starts, so the store's save is not timed; the
    // guid differs per run.
    auto row = OrvelDB::context().create<OVSccVideoInfo>(OVSccVideoInfo::kEntityName);
    row->setSccType(OVSccVideoInfo::kCache);
    row->setGuid("bench" + std::to_string(run));
    row->setMediaUrl(url);
    row->setTotalLength(static_cast<int64_t>(bytes));
    row->setCreateDate(base::Clock::current().now());
    OrvelDB::save();
    auto t0 = Clock::now();
    QDDownloadManager::downloadVideo(row);
    // Runs the main loop until the row leaves the downloading state, with a limit of 600.
    base::RunLoop::main().runUntil([&] { return row->downloadState() != OVSccVideoInfo::kDownloading; }, 600);
    const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    // A missing file reads as size 0, so it never counts as finished.
    const bool finished =
        row->downloadState() == OVSccVideoInfo::kFinished && base::fs::size(row->localPath()).value_or(0) == bytes;
    // The row goes after each run, so the next run queues a fresh download.
    OVSccVideoInfo::deleteCacheVideoInfo(row);
    return finished ? seconds : -1;
}

} // namespace

int main(int argc, char** argv)
{
    const uint64_t megabytes = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 256;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 3;
    // A non-numeric argument parses as 0 and lands here.
    if (megabytes < 1 || runs < 1) {
        std::fprintf(stderr, "usage: download_bench [megabytes] [runs]\n");
        return 2;
    }
    // Mebibytes to bytes: 256 becomes 268,435,456.
    const uint64_t bytes = megabytes << 20;
    const auto work = std::filesystem::temp_directory_path() / ("lanyu-download-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(work / "home");
    base::AppHome::setRoot((work / "home").string());
    const std::string media = (work / "media").string();
    const std::string name = "large/" + std::to_string(megabytes) + "m.bin";
    if (!sandbox::ensureLargeMedia(media + "/" + name, bytes)) {
        std::fprintf(stderr, "download_bench: cannot make the file\n");
        return 1;
    }
    sandbox::Server::Options options;
    options.mediaDir = media;
    sandbox::Server server(options);
    // A result of 0 or less means the sandbox did not start.
    if (server.start(0) <= 0) {
        std::fprintf(stderr, "download_bench: the sandbox did not start: %s\n", server.error().c_str());
        return 1;
    }
    const std::string url = server.baseUrl() + "/media/" + name;

    base::RunLoop::main().bindToCurrentThread();
    installModel();
    std::string error;
    auto store = OrvelDB::open(&error);
    if (!store) {
        std::fprintf(stderr, "download_bench: no store: %s\n", error.c_str());
        return 1;
    }
    // Wi-Fi is set before the manager is made, so the engine starts out seeing a reachable
    // network.
    AppDelegate::shared()->networkStatus = net::Reachability::ReachableViaWiFi;
    QDDownloadManager::sharedQDDownloadManager();

    std::vector<double> engine;
    std::vector<double> curl;
    for (int i = 0; i < runs; ++i) {
        // Alternating, so that neither gets the warmer page cache every time.
        const double c = timeCurl(url, (work / "curl.bin").string());
        // The curl copy goes at once, so the engine's run does not share the disk with it.
        std::filesystem::remove(work / "curl.bin");
        const double e = timeEngine(url, i, bytes);
        // Failed runs print as -1.000 but stay out of the medians.
        if (c > 0)
            curl.push_back(c);
        if (e > 0)
            engine.push_back(e);
        std::printf("run %d: engine %.3f s, curl %.3f s\n", i + 1, e, c);
    }
    const double mib = static_cast<double>(megabytes);
    const double e = median(engine);
    const double c = median(curl);
    std::printf("download of %llu MiB (median of %d): engine %.3f s (%.0f MiB/s), curl -o %.3f s (%.0f MiB/s)\n",
                static_cast<unsigned long long>(megabytes), runs, e, e > 0 ? mib / e : 0, c, c > 0 ? mib / c : 0);
    // Speed is the inverse of time, so the ratio is curl's time over the engine's: curl 2 s and
    // engine 2.5 s give 0.80.
    std::printf("engine speed / curl speed: %.2f (aim: at least 0.90)\n", e > 0 && c > 0 ? c / e : 0);

    // The store handle is dropped before the default store closes.
    store.reset();
    store::Store::closeDefault();
    server.stop();
    std::error_code ec;
    std::filesystem::remove_all(work, ec);
    // Only the engine's runs decide the exit status; a failed curl run does not.
    return engine.size() == static_cast<size_t>(runs) ? 0 : 1;
}
