// lanyu-download-soak: ends the offline download engine's process with SIGKILL at random
// moments (some right as a file finishes), starts it again each time, and checks that
// nothing is ever lost or half-written: every finished file must equal the server's, byte
// for byte, and no file under its final name may be shorter than the server's.
//
//   lanyu-download-soak [--kills N] [--seed S] [--rate BYTES_PER_SECOND] [--sandbox PATH] [--keep]
//
// It runs a lanyu-sandbox (next to this program in the build folder, or --sandbox) with a
// few large media files made on demand, throttled so that kills land inside transfers.
// Kills at a finish land on a file's last bytes, or between its rename to the final name and
// its row's save (the engine child holds that moment 300 ms). The engine runs in a child
// process of this same program (--engine) and starts as the app does, sweeping the partial
// files an earlier kill left without resume data. The summary
// sorts the kills (before the engine's first request, at a finish) and the requests (a
// file's first, continued from a partial file's bytes with a Range from N > 0, started over
// from byte 0), counts the rows the engine gave up on that the soak queued again, and
// checks the end: every file equal to the server's, no corrupt or half file, nothing left in
// tmp/ after the final run.

#include <signal.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/model/DownloadManagerContext.h"
#include "app/model/ModelInstall.h"
#include "app/model/OVSccVideoInfo.h"
#include "app/model/OrvelDB.h"
#include "app/offline/QDDownloadManager.h"
#include "app/shell/AppDelegate.h"
#include "platform/base/AppHome.h"
#include "platform/base/Clock.h"
#include "platform/base/HomeLock.h"
#include "platform/base/Json.h"
#include "platform/base/RunLoop.h"
#include "platform/net/Reachability.h"
#include "platform/store/Store.h"
#include "tools/soak/SoakProcess.h"

namespace fs = std::filesystem;

namespace {

// The media files of the soak: sizes in MiB, served as large/<MB>m.bin.
const std::vector<int> kSizes = {3, 2, 4, 1, 5, 6};

std::string guidOf(size_t index)
{
    return "soak" + std::to_string(index);
}

// ---- the engine's process ----------------------------------------------------------------------

// The engine, telling when a finished file stands under its final name and its row is about
// to be saved finished, and holding that moment a little so that a kill can land in it.
class SoakDownloadManager : public QDDownloadManager {
protected:
    void saveFinished(const std::shared_ptr<OVSccVideoInfo>& row) override
    {
        std::printf("saving %s\n", row->guid().c_str());
        std::fflush(stdout);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        QDDownloadManager::saveFinished(row);
    }
};

class PrintingListener : public QDDownloadManagerDelegate {
public:
    void downloadManager(QDDownloadManager& manager, double, double progress) override
    {
        // The last report of a file: its finish follows at once.
        if (progress >= 1.0 && !m_told) {
            m_told = true;
            auto row = manager.currentDownload();
            std::printf("finishing %s\n", row ? row->guid().c_str() : "");
            std::fflush(stdout);
        } else if (progress < 1.0) {
            m_told = false;
        }
    }
    void downloadManagerDidComplete(QDDownloadManager&, const std::shared_ptr<OVSccVideoInfo>& row) override
    {
        std::printf("finished %s\n", row->guid().c_str());
        std::fflush(stdout);
    }

private:
    bool m_told = false;
};

int runEngine(const std::string& base)
{
    base::RunLoop::main().bindToCurrentThread();
    // As the app starts: the home's lock, then what an earlier (killed) run left behind.
    std::string lockMessage;
    const auto lock = base::HomeLock::acquire(base::AppHome::root(), &lockMessage);
    if (!lock) {
        std::fprintf(stderr, "engine: %s\n", lockMessage.c_str());
        return 1;
    }
    std::printf("swept %zu\n", base::AppHome::removeLeftovers(QDDownloadManager::abandonedPartials()));
    std::fflush(stdout);
    installModel();
    std::string error;
    auto store = OrvelDB::open(&error);
    if (!store) {
        std::fprintf(stderr, "engine: no store: %s\n", error.c_str());
        return 1;
    }
    auto app = AppDelegate::shared();
    app->networkStatus = net::Reachability::ReachableViaWiFi;
    DownloadManagerContext::setCurrent(std::make_shared<SoakDownloadManager>());
    auto manager = QDDownloadManager::sharedQDDownloadManager();
    auto listener = std::make_shared<PrintingListener>();
    manager->setDelegate(listener);
    for (size_t i = 0; i < kSizes.size(); ++i) {
        if (OVSccVideoInfo::getsccVideoByGuid(guidOf(i), OVSccVideoInfo::kCache))
            continue;
        auto row = OrvelDB::context().create<OVSccVideoInfo>(OVSccVideoInfo::kEntityName);
        row->setSccType(OVSccVideoInfo::kCache);
        row->setGuid(guidOf(i));
        row->setName(guidOf(i));
        row->setMediaUrl(base + "/media/large/" + std::to_string(kSizes[i]) + "m.bin");
        row->setTotalLength(static_cast<int64_t>(kSizes[i]) << 20);
        row->setDownloadState(OVSccVideoInfo::kWaiting);
        row->setCreateDate(base::Clock::current().now() + static_cast<double>(i));
        OrvelDB::save();
    }
    std::printf("started\n");
    std::fflush(stdout);
    auto allFinished = [] {
        auto rows = OVSccVideoInfo::getAllCacheUnFinishVideoInfos(false);
        return rows.empty();
    };
    QDDownloadManager::downloadReadyVideo();
    while (!allFinished()) {
        base::RunLoop::main().runUntil([&] { return allFinished(); }, 1.0);
        // A row the engine gave up on would wait for the user: the soak counts it and goes on.
        if (!QDDownloadManager::isDownloading()) {
            for (const auto& row : OVSccVideoInfo::getDownLoadVideoInfo(OVSccVideoInfo::kPaused)) {
                std::printf("paused %s\n", row->guid().c_str());
                std::fflush(stdout);
                row->setDownloadState(OVSccVideoInfo::kWaiting);
            }
            OrvelDB::save();
            QDDownloadManager::downloadReadyVideo();
        }
    }
    std::printf("all finished\n");
    std::fflush(stdout);
    store.reset();
    store::Store::closeDefault();
    return 0;
}

// ---- the soak ----------------------------------------------------------------------------------

using soak::Child;
using soak::spawn;

double wallNow()
{
    struct timeval tv { };
    ::gettimeofday(&tv, nullptr);
    return static_cast<double>(tv.tv_sec) + static_cast<double>(tv.tv_usec) / 1e6;
}

// What the engine children said that the summary counts, whatever the soak waited for.
struct EngineLines {
    int requeued = 0;
    size_t swept = 0;
    std::string finishing; // the guid of the last "finishing" line of the run
};

bool readLines(Child& child, double seconds, EngineLines& said, const std::function<bool(const std::string&)>& until)
{
    return soak::readLines(child, seconds, [&](const std::string& line) {
        if (line.rfind("paused ", 0) == 0)
            ++said.requeued;
        else if (line.rfind("swept ", 0) == 0)
            said.swept += std::strtoul(line.c_str() + 6, nullptr, 10);
        else if (line.rfind("finishing ", 0) == 0)
            said.finishing = line.substr(10);
        else if (line.rfind("saving ", 0) == 0)
            said.finishing = line.substr(7);
        return until(line);
    });
}

std::string mediaTarget(size_t index)
{
    return "/media/large/" + std::to_string(kSizes[index]) + "m.bin";
}

bool sameFile(const std::string& a, const std::string& b)
{
    std::ifstream x(a, std::ios::binary);
    std::ifstream y(b, std::ios::binary);
    if (!x || !y)
        return false;
    std::vector<char> p(1 << 20), q(1 << 20);
    for (;;) {
        x.read(p.data(), static_cast<std::streamsize>(p.size()));
        y.read(q.data(), static_cast<std::streamsize>(q.size()));
        if (x.gcount() != y.gcount() || std::memcmp(p.data(), q.data(), static_cast<size_t>(x.gcount())) != 0)
            return false;
        if (x.gcount() == 0 || !x)
            return !y || y.peek() == EOF;
    }
}

// Offline files under their final names that are not the server's file: half or corrupt.
std::vector<std::string> badFiles(const std::string& home, const std::string& media)
{
    std::vector<std::string> bad;
    for (size_t i = 0; i < kSizes.size(); ++i) {
        const std::string file = home + "/Library/Caches/Video/" + guidOf(i) + ".bin";
        if (fs::exists(file) && !sameFile(file, media + "/large/" + std::to_string(kSizes[i]) + "m.bin"))
            bad.push_back(file);
    }
    return bad;
}

int runSoak(const std::string& self, const std::string& sandboxPath, int kills, unsigned seed, long rate, bool keep)
{
    const fs::path work = fs::temp_directory_path() / ("lanyu-soak-" + std::to_string(::getpid()));
    const std::string home = (work / "home").string();
    const std::string media = (work / "media").string();
    const std::string log = (work / "requests.jsonl").string();
    fs::create_directories(home);
    fs::create_directories(media);

    std::vector<std::string> sandboxArgs = {sandboxPath, "--media", media, "--log", log};
    for (int mb : kSizes) {
        sandboxArgs.push_back("--large-media");
        sandboxArgs.push_back(std::to_string(mb));
    }
    sandboxArgs.push_back("--fault");
    sandboxArgs.push_back(R"({"path": "/media/large/*", "bytesPerSecond": )" + std::to_string(rate) + "}");
    Child server = spawn(sandboxArgs, {});
    if (server.pid < 0) {
        std::fprintf(stderr, "soak: cannot start %s\n", sandboxPath.c_str());
        return 1;
    }
    const std::string base = soak::sandboxAddress(server, 60);
    if (base.empty()) {
        std::fprintf(stderr, "soak: the sandbox did not start\n");
        ::kill(server.pid, SIGTERM);
        return 1;
    }
    std::printf("soak: sandbox %s, home %s, %d kills, seed %u, %ld bytes/s\n", base.c_str(), home.c_str(), kills, seed,
                rate);

    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> moment(0.05, 2.5);
    const std::map<std::string, std::string> env = {{"LANYU_HOME", home}, {"LANYU_LOG", "warning"}};
    int lastBytesKills = 0;
    int savingKills = 0;
    int completedRuns = 0;
    std::vector<std::string> bad;
    EngineLines said;
    // When each run started (the last one is the final run), and the file a kill at a
    // finish caught (by run; "" for the other kills).
    std::vector<double> runStarts;
    std::vector<std::string> caughtFinishing;
    for (int k = 0; k < kills; ++k) {
        runStarts.push_back(wallNow());
        said.finishing.clear();
        Child engine = spawn({self, "--engine", base}, env);
        // Every fifth kill lands in a finish: the next one on a file's last bytes, the one
        // after between its rename to the final name and its row's save. The others come at a
        // random moment after the engine has its queue.
        const bool atFinish = k % 5 == 4;
        const char* finishMark = k % 10 == 4 ? "finishing " : "saving ";
        bool ended = false;
        bool sawFinishing = false;
        bool started = false;
        ended = !readLines(engine, 60, said, [&](const std::string& line) {
            started = line == "started";
            return started;
        });
        if (ended || !started) {
            // an engine that cannot start is a failure of its own
            bad.push_back("kill " + std::to_string(k + 1) + ": the engine did not start");
        } else if (atFinish) {
            ended = !readLines(engine, 30, said, [&](const std::string& line) {
                sawFinishing = line.rfind(finishMark, 0) == 0;
                return sawFinishing || line == "all finished";
            });
        } else {
            ended =
                !readLines(engine, moment(rng), said, [](const std::string& line) { return line == "all finished"; });
        }
        ::kill(engine.pid, SIGKILL);
        int status = 0;
        ::waitpid(engine.pid, &status, 0);
        ::close(engine.out);
        if (sawFinishing)
            ++(k % 10 == 4 ? lastBytesKills : savingKills);
        caughtFinishing.push_back(sawFinishing ? said.finishing : std::string());
        if (ended || (WIFEXITED(status) && WEXITSTATUS(status) == 0))
            ++completedRuns;
        for (const auto& file : badFiles(home, media))
            bad.push_back("after kill " + std::to_string(k + 1) + ": " + file);
        std::printf("kill %2d/%d%s\n", k + 1, kills,
                    !sawFinishing     ? ""
                        : k % 10 == 4 ? " (on a file's last bytes)"
                                      : " (between a file's rename and its row's save)");
        std::fflush(stdout);
    }

    // The last run goes to the end.
    runStarts.push_back(wallNow());
    Child engine = spawn({self, "--engine", base}, env);
    bool done = false;
    readLines(engine, 600, said, [&](const std::string& line) {
        done = line == "all finished";
        return done;
    });
    int status = 0;
    if (!done)
        ::kill(engine.pid, SIGKILL);
    ::waitpid(engine.pid, &status, 0);
    ::close(engine.out);
    ::kill(server.pid, SIGTERM);
    ::waitpid(server.pid, &status, 0);

    int finishedEqual = 0;
    for (size_t i = 0; i < kSizes.size(); ++i) {
        const std::string file = home + "/Library/Caches/Video/" + guidOf(i) + ".bin";
        if (sameFile(file, media + "/large/" + std::to_string(kSizes[i]) + "m.bin"))
            ++finishedEqual;
        else
            bad.push_back("at the end: " + file);
    }

    // Whatever the final run left in tmp/ (partial files, half-written files).
    std::vector<std::string> leftInTmp;
    std::error_code tmpError;
    for (fs::directory_iterator it(home + "/tmp", tmpError), end; !tmpError && it != end; it.increment(tmpError))
        leftInTmp.push_back(it->path().filename().string());

    // The requests, each in the run it arrived in: which continued from a partial file and
    // which started a file over, and the kills that came before a run's first request.
    int resumes = 0;
    int restarts = 0;
    int restartsAfterFinishKill = 0;
    int firsts = 0;
    std::vector<int> requestsInRun(runStarts.size(), 0);
    std::set<std::string> seen;
    std::ifstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        auto record = base::parseJson(line);
        if (!record || !record->is_object())
            continue;
        const std::string target = base::getString(*record, "target");
        if (target.rfind("/media/large/", 0) != 0)
            continue;
        const double time = base::getDouble(*record, "time");
        size_t run = 0;
        while (run + 1 < runStarts.size() && time >= runStarts[run + 1])
            ++run;
        ++requestsInRun[run];
        std::string range;
        if (const base::Value* headers = base::getObject(*record, "headers"))
            for (auto it = headers->begin(); it != headers->end(); ++it)
                if (it.key() == "Range" || it.key() == "range")
                    range = it.value().is_string() ? it.value().get<std::string>() : "";
        if (!range.empty() && range != "bytes=0-") {
            ++resumes;
        } else if (seen.count(target)) {
            ++restarts;
            // the file a kill at a finish caught, asked for from byte 0 in the next run
            if (run > 0 && !caughtFinishing[run - 1].empty())
                for (size_t i = 0; i < kSizes.size(); ++i)
                    if (guidOf(i) == caughtFinishing[run - 1] && mediaTarget(i) == target)
                        ++restartsAfterFinishKill;
        } else {
            ++firsts;
        }
        seen.insert(target);
    }
    int killsBeforeRequest = 0;
    for (int k = 0; k < kills; ++k)
        if (requestsInRun[static_cast<size_t>(k)] == 0)
            ++killsBeforeRequest;

    std::printf("\nsoak: %d kills (%d at a finish: %d on a file's last bytes, %d between its rename and its row's "
                "save; %d before the run's first request), %d runs ended on their own before the kill\n",
                kills, lastBytesKills + savingKills, lastBytesKills, savingKills, killsBeforeRequest, completedRuns);
    std::printf("soak: requests: %d first, %d resumed from the partial, %d restarted from zero (%d after a kill at "
                "a finish)\n",
                firsts, resumes, restarts, restartsAfterFinishKill);
    std::printf("soak: rows re-queued after the engine gave up on them: %d\n", said.requeued);
    std::printf("soak: partial files swept at starts: %zu; files left in tmp/ after the final run: %zu\n", said.swept,
                leftInTmp.size());
    for (const auto& name : leftInTmp)
        std::printf("  tmp/%s\n", name.c_str());
    std::printf("soak: files equal to the server's: %d/%zu\n", finishedEqual, kSizes.size());
    std::printf("soak: corrupt or half files: %zu\n", bad.size());
    for (const auto& b : bad)
        std::printf("  %s\n", b.c_str());
    if (!keep) {
        std::error_code ec;
        fs::remove_all(work, ec);
    } else {
        std::printf("soak: kept %s\n", work.string().c_str());
    }
    return bad.empty() && finishedEqual == static_cast<int>(kSizes.size()) && leftInTmp.empty()
            && restartsAfterFinishKill == 0
        ? 0
        : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "--engine")
        return runEngine(argv[2]);
    int kills = 50;
    unsigned seed = static_cast<unsigned>(std::random_device{}());
    long rate = 256l * 1024;
    bool keep = false;
    std::error_code ec;
    const std::string self = fs::read_symlink("/proc/self/exe", ec).string();
    std::string sandboxPath =
        (fs::path(self).parent_path().parent_path().parent_path() / "sandbox/lanyu-sandbox").string();
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (arg == "--kills")
            kills = std::atoi(next().c_str());
        else if (arg == "--seed")
            seed = static_cast<unsigned>(std::strtoul(next().c_str(), nullptr, 10));
        else if (arg == "--rate")
            rate = std::atol(next().c_str());
        else if (arg == "--sandbox")
            sandboxPath = next();
        else if (arg == "--keep")
            keep = true;
        else {
            std::fprintf(stderr,
                         "usage: lanyu-download-soak [--kills N] [--seed S] [--rate BYTES_PER_SECOND] "
                         "[--sandbox PATH] [--keep]\n");
            return 2;
        }
    }
    if (kills < 1 || rate < 1024) {
        std::fprintf(stderr, "soak: --kills at least 1, --rate at least 1024\n");
        return 2;
    }
    return runSoak(self, sandboxPath, kills, seed, rate, keep);
}
