// lanyu-app-soak: ends the app with SIGKILL at random moments while it loads the home feed
// and while it opens detail pages, starts it again each time on the same home, and checks
// after every kill that nothing was damaged: the store passes SQLite's integrity check, the
// settings and the keychain read as whole JSON files, and the next start is not refused
// (no stale lock) and reaches the feed. It counts the files the kills left mid-write and
// those the next start removed. A last run, left to end on its own, must reach the feed
// and leave nothing behind.
//
//   lanyu-app-soak [--kills N] [--seed S] [--app PATH] [--sandbox PATH] [--content DIR]
//                  [--media DIR] [--keep]
//
// It runs a lanyu-sandbox with the sample content; the app runs headless on a home of its
// own under /tmp, its errors gathered in app-errors.log there.

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/base/Files.h"
#include "platform/base/Json.h"
#include "tools/soak/SoakProcess.h"

namespace fs = std::filesystem;

namespace {

// A video the sample content knows: the detail page a push or a link opens.
constexpr const char* kVideoLink = "ruradUdadiPlayer://video/7f66d316-abc7-580c-a39d-b362085284b6/sf";

struct Options {
    int kills = 120;
    unsigned seed = 0;
    std::string app, sandbox, content, media, suppressions;
    bool keep = false;
};

struct Figures {
    int kills = 0;
    int feedKills = 0;
    int detailKills = 0;
    int integrityFailures = 0;
    int settingsFailures = 0;
    int refusedStarts = 0;
    int feedsReached = 0;
    int feedsMissed = 0;
    int leftoversFound = 0;
    int leftoversRemoved = 0;
    double feedSeconds = 0;
    std::vector<std::string> problems;
};

// SQLite's verdict on the store file, and its row counts of the tables that grow.
std::string checkStore(const std::string& file, std::string* counts)
{
    if (!fs::exists(file))
        return "ok";
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        std::string why = db ? sqlite3_errmsg(db) : "cannot open";
        sqlite3_close_v2(db);
        return why;
    }
    auto first = [&](const std::string& sql) {
        sqlite3_stmt* s = nullptr;
        std::string out;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK)
            return std::string("error: ") + sqlite3_errmsg(db);
        if (sqlite3_step(s) == SQLITE_ROW && sqlite3_column_text(s, 0))
            out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        else
            out = std::string("error: ") + sqlite3_errmsg(db);
        sqlite3_finalize(s);
        return out;
    };
    std::string verdict = first("PRAGMA integrity_check");
    if (counts) {
        counts->clear();
        for (const char* table : {"OVHomeInfo", "OVVideoInfo", "ADNormalList", "ADNormalInfo"})
            *counts += std::string(counts->empty() ? "" : ", ") + table + " "
                + first(std::string("SELECT count(*) FROM \"") + table + "\"");
    }
    sqlite3_close_v2(db);
    return verdict;
}

// A JSON file that must read as one whole object when it exists.
bool wholeJson(const std::string& file)
{
    if (!fs::exists(file))
        return true;
    auto text = base::fs::readFile(file, 64 << 20);
    auto value = text ? base::parseJson(*text) : std::nullopt;
    return value && value->is_object();
}

// Files left mid-write: the atomic writer's temporaries anywhere in the home and partial
// downloads in tmp/.
int leftovers(const std::string& home)
{
    int n = 0;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(home, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (it->is_regular_file(ec) && !it->is_symlink(ec)
            && (base::fs::isWriteLeftover(name) || (name.rfind("Download_", 0) == 0 && name.size() > 13)))
            ++n;
    }
    return n;
}

// Hands the app a link as scripts/deliver does.
void deliverLink(const std::string& home)
{
    const std::string inbox = home + "/tmp/inbox";
    fs::create_directories(inbox);
    const std::string json = std::string("{\"url\": \"") + kVideoLink + "\"}";
    base::fs::writeFileAtomic(inbox + "/.soak.json", json);
    std::error_code ec;
    fs::rename(inbox + "/.soak.json",
               inbox + "/" + std::to_string(::getpid()) + "-" + std::to_string(std::rand()) + ".json", ec);
}

int runSoak(const Options& o)
{
    const fs::path work = fs::temp_directory_path() / ("lanyu-app-soak-" + std::to_string(::getpid()));
    const std::string home = (work / "home").string();
    const std::string shots = (work / "shots").string();
    const std::string errors = (work / "app-errors.log").string();
    fs::create_directories(home);

    std::vector<std::string> sandboxArgs = {o.sandbox, "--content", o.content, "--log",
                                            (work / "requests.jsonl").string()};
    if (!o.media.empty() && fs::is_directory(o.media)) {
        sandboxArgs.push_back("--media");
        sandboxArgs.push_back(o.media);
    }
    soak::Child server = soak::spawn(sandboxArgs, {});
    const std::string base = server.pid > 0 ? soak::sandboxAddress(server, 60) : std::string();
    if (base.empty()) {
        std::fprintf(stderr, "soak: the sandbox %s did not start\n", o.sandbox.c_str());
        soak::end(server, SIGTERM);
        return 1;
    }
    std::printf("soak: sandbox %s, home %s, %d kills, seed %u\n", base.c_str(), home.c_str(), o.kills, o.seed);
    std::fflush(stdout);
    std::map<std::string, std::string> env = {
        {"LANYU_HOME", home}, {"LANYU_SANDBOX", base}, {"LANYU_LOG", "warning"}, {"LANYU_PROFILE", "750x1334"}};
    // a sanitized app (the test build's) reports the system libraries' known leaks at its end
    if (!std::getenv("LSAN_OPTIONS"))
        env["LSAN_OPTIONS"] = "suppressions=" + o.suppressions;
    const std::vector<std::string> keepRunning = {o.app,     "--headless", "--keep-running", "--seconds", "120",
                                                  "--shots", shots};
    const std::vector<std::string> tour = {o.app, "--headless", "--shots", shots};

    Figures f;
    std::mt19937 rng(o.seed);
    // One run: start, wait for the start line (and the feed), kill; the checks follow.
    // The first run is a newcomer's tour through the welcome pages; it is not killed.
    auto startRun = [&](const std::vector<std::string>& args, soak::Child& app, int* removed) {
        app = soak::spawn(args, env, errors);
        bool started = false;
        bool refused = !soak::readLines(app, 60, [&](const std::string& line) {
            unsigned n = 0;
            if (std::sscanf(line.c_str(), "lanyu: removed %u unfinished files", &n) == 1)
                *removed += static_cast<int>(n);
            started = line.rfind("lanyu: app home", 0) == 0;
            return started;
        });
        return started && !refused;
    };
    auto waitFeed = [&](soak::Child& app, double seconds) {
        const auto t0 = std::chrono::steady_clock::now();
        bool settled = false;
        soak::readLines(app, seconds, [&](const std::string& line) {
            settled = line == "lanyu: the home feed has settled";
            return settled;
        });
        if (settled)
            f.feedSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        return settled;
    };

    {
        soak::Child first;
        int removed = 0;
        if (!startRun(tour, first, &removed) || !waitFeed(first, 120)) {
            f.problems.push_back("the first start did not reach the feed");
            soak::end(first, SIGKILL);
        } else {
            ++f.feedsReached;
            soak::end(first, 0);
        }
    }

    for (int k = 0; k < o.kills; ++k) {
        const bool detail = k % 2 == 1;
        soak::Child app;
        int removed = 0;
        if (!startRun(keepRunning, app, &removed)) {
            ++f.refusedStarts;
            f.problems.push_back("start " + std::to_string(k + 1) + " refused or silent");
            soak::end(app, SIGKILL);
            continue;
        }
        f.leftoversRemoved += removed;
        if (detail) {
            // the feed first, then a detail page; the kill falls while it loads and stores
            if (waitFeed(app, 90))
                ++f.feedsReached;
            else {
                ++f.feedsMissed;
                f.problems.push_back("start " + std::to_string(k + 1) + " did not reach the feed");
            }
            deliverLink(home);
            soak::readLines(app, std::uniform_real_distribution<double>(0.5, 6.0)(rng),
                            [](const std::string&) { return false; });
            ++f.detailKills;
        } else {
            // during start-up and the feed's loading
            soak::readLines(app, std::uniform_real_distribution<double>(0.1, 6.0)(rng),
                            [](const std::string&) { return false; });
            ++f.feedKills;
        }
        soak::end(app, SIGKILL);
        ++f.kills;

        std::string counts;
        const std::string verdict = checkStore(home + "/Documents/orvelDB.sqlite", &counts);
        if (verdict != "ok") {
            ++f.integrityFailures;
            f.problems.push_back("after kill " + std::to_string(k + 1) + ": store: " + verdict);
        }
        for (const char* file : {"/Library/Preferences/settings.json", "/Library/keychain.json"})
            if (!wholeJson(home + file)) {
                ++f.settingsFailures;
                f.problems.push_back("after kill " + std::to_string(k + 1) + ": " + file + " is not whole");
            }
        const int left = leftovers(home);
        f.leftoversFound += left;
        std::error_code ec;
        fs::remove_all(shots, ec);
        std::printf("kill %3d/%d %-6s %s; left mid-write %d, removed at this start %d\n", k + 1, o.kills,
                    detail ? "detail" : "feed", counts.c_str(), left, removed);
        std::fflush(stdout);
    }

    // the last run ends on its own, on the feed, and leaves nothing half-written
    soak::Child last;
    int removed = 0;
    bool lastOk = startRun(tour, last, &removed) && waitFeed(last, 120);
    const int status = soak::end(last, lastOk ? 0 : SIGKILL);
    lastOk = lastOk && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    f.leftoversRemoved += removed;
    std::string counts;
    const std::string verdict = checkStore(home + "/Documents/orvelDB.sqlite", &counts);
    const int leftAtEnd = leftovers(home);
    if (!lastOk)
        f.problems.push_back("the last run did not end on the feed (status " + std::to_string(status) + ")");
    if (verdict != "ok")
        f.problems.push_back("at the end: store: " + verdict);
    if (leftAtEnd)
        f.problems.push_back("at the end: " + std::to_string(leftAtEnd) + " files left mid-write");
    soak::end(server, SIGTERM);

    std::printf("\nsoak: %d kills (%d during start-up and feed loading, %d on detail pages), seed %u\n", f.kills,
                f.feedKills, f.detailKills, o.seed);
    std::printf("soak: store integrity failures %d, settings or keychain not whole %d\n", f.integrityFailures,
                f.settingsFailures);
    std::printf("soak: starts refused (a stale lock) %d; feeds reached %d, missed %d; mean time to the feed %.1f s\n",
                f.refusedStarts, f.feedsReached, f.feedsMissed, f.feedsReached ? f.feedSeconds / f.feedsReached : 0.0);
    std::printf("soak: files left mid-write, summed over the kills %d; removed by the next starts %d; at the end %d\n",
                f.leftoversFound, f.leftoversRemoved, leftAtEnd);
    std::printf("soak: the store at the end: %s\n", counts.c_str());
    std::printf("soak: problems: %zu\n", f.problems.size());
    for (const auto& p : f.problems)
        std::printf("  %s\n", p.c_str());
    if (!o.keep) {
        std::error_code ec;
        fs::remove_all(work, ec);
    } else {
        std::printf("soak: kept %s\n", work.string().c_str());
    }
    return f.problems.empty() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    Options o;
    o.seed = static_cast<unsigned>(std::random_device{}());
    o.app = LANYU_SOAK_APP;
    o.sandbox = LANYU_SOAK_SANDBOX;
    o.content = LANYU_SOAK_CONTENT;
    o.suppressions = LANYU_SOAK_SUPPRESSIONS;
    if (const char* cache = std::getenv("LANYU_MEDIA_CACHE"); cache && *cache)
        o.media = cache;
    else if (const char* h = std::getenv("HOME"); h && *h)
        o.media = std::string(h) + "/.cache/lanyu-media";
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (arg == "--kills")
            o.kills = std::atoi(next().c_str());
        else if (arg == "--seed")
            o.seed = static_cast<unsigned>(std::strtoul(next().c_str(), nullptr, 10));
        else if (arg == "--app")
            o.app = next();
        else if (arg == "--sandbox")
            o.sandbox = next();
        else if (arg == "--content")
            o.content = next();
        else if (arg == "--media")
            o.media = next();
        else if (arg == "--keep")
            o.keep = true;
        else {
            std::fprintf(stderr,
                         "usage: lanyu-app-soak [--kills N] [--seed S] [--app PATH] [--sandbox PATH] "
                         "[--content DIR] [--media DIR] [--keep]\n");
            return 2;
        }
    }
    if (o.kills < 1) {
        std::fprintf(stderr, "soak: --kills at least 1\n");
        return 2;
    }
    return runSoak(o);
}
