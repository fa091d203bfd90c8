// Transfers against the sandbox: faults on the way, restarts of the process, and what a
// finish leaves (the file, the "end" record, the listener's event and the sound track).

#include <algorithm>
#include <chrono>

#include "app/model/PlayRecord.h"
#include "app/model/Statistics.h"
#include "tests/offline/OfflineTest.h"
#include "tests/support/Ffmpeg.h"

namespace {

using DownloadTransferTest = OfflineTest;

// What one request of a transfer looked like: "" for a whole-file request, "resume" for a
// Range from the partial file's bytes with the first reply's validator as If-Range.
struct Fetch {
    std::string range;
    int status;
};

} // namespace

// Each fault ends in the server's file, byte for byte, or in the resource error, with the
// requests a careful client makes.
TEST_F(DownloadTransferTest, FaultsEndInTheWholeFileOrTheResourceError)
{
    const std::string file = mediaDir + "/big/b.bin";
    const auto cut = [](int64_t after) {
        sandbox::Fault f;
        f.cutAfter = after;
        f.times = 1;
        return f;
    };
    const auto status = [](int code, int times = -1) {
        sandbox::Fault f;
        f.status = code;
        f.times = times;
        return f;
    };
    sandbox::Fault ignoring;
    ignoring.ignoreRange = true;
    sandbox::Fault empty;
    empty.emptyBody = true;

    enum class Pause { No, Plain, NewContent, Answer416 };
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, sandbox::Fault>> faults;
        Pause pause;
        std::vector<Fetch> fetches;
        bool finished;
    };
    const Case cases[] = {
        {"dropped after N bytes", {{"big/b.bin", cut(300000)}}, Pause::No, {{"", 200}, {"resume", 206}}, true},
        {"Range ignored",
         {{"big/b.bin", cut(300000)}, {"big/*", ignoring}},
         Pause::No,
         {{"", 200}, {"resume", 200}},
         true},
        {"validator changed", {}, Pause::NewContent, {{"", 200}, {"resume", 200}}, true},
        {"416 on resume", {}, Pause::Answer416, {{"", 200}, {"resume", 416}, {"", 200}}, true},
        {"paused and continued", {}, Pause::Plain, {{"", 200}, {"resume", 206}}, true},
        {"404", {{"big/b.bin", status(404)}}, Pause::No, {{"", 404}}, false},
        {"500 twice", {{"big/b.bin", status(500, 2)}}, Pause::No, {{"", 500}, {"", 500}, {"", 200}}, true},
        {"500 thrice", {{"big/b.bin", status(500, 3)}}, Pause::No, {{"", 500}, {"", 500}, {"", 500}}, false},
        {"empty body", {{"big/b.bin", empty}}, Pause::No, {{"", 200}}, false},
    };
    const std::string original = *base::fs::readFile(file, 1ull << 30);
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(base::fs::writeFileAtomic(file, original));
        server->clearFaults();
        server->clearRequests();
        manager->banners.clear();
        for (const auto& [path, f] : c.faults)
            fault(path, f);
        if (c.pause != Pause::No)
            fault("big/*", throttled(256 * 1024, 1));
        auto r = row("f" + std::to_string(n++), "big/b.bin");
        QDDownloadManager::downloadReadyVideo();
        ASSERT_TRUE(QDDownloadManager::isDownloadingVideo(r));
        int64_t offset = 300000;
        std::string expectedBytes = original;
        if (c.pause != Pause::No) {
            ASSERT_TRUE(waitForBytes(r));
            offset = pause(r);
            ASSERT_GT(offset, 0);
            if (c.pause == Pause::NewContent) {
                // another file of the same length under the same name, a minute younger, so
                // another validator
                expectedBytes = original;
                std::reverse(expectedBytes.begin(), expectedBytes.end());
                ASSERT_TRUE(base::fs::writeFileAtomic(file, expectedBytes));
                std::filesystem::last_write_time(file,
                                                 std::filesystem::last_write_time(file) + std::chrono::minutes(1));
            } else if (c.pause == Pause::Answer416) {
                fault("big/b.bin", status(416, 1));
            }
            QDDownloadManager::downloadReadyVideo();
        }
        ASSERT_TRUE(waitIdle());

        auto got = fetches("big/b.bin");
        ASSERT_EQ(got.size(), c.fetches.size());
        const std::string validator = got[0].header("If-Range");
        EXPECT_EQ(validator, "");
        for (size_t i = 0; i < got.size(); ++i) {
            SCOPED_TRACE("request " + std::to_string(i));
            EXPECT_EQ(got[i].status, c.fetches[i].status);
            if (c.fetches[i].range == "resume") {
                EXPECT_EQ(got[i].header("Range"), "bytes=" + std::to_string(offset) + "-");
                EXPECT_FALSE(got[i].header("If-Range").empty());
            } else {
                EXPECT_EQ(got[i].header("Range"), "");
            }
        }
        if (c.finished) {
            EXPECT_EQ(r->downloadState(), OVSccVideoInfo::kFinished);
            EXPECT_EQ(base::fs::readFile(r->localPath(), 1ull << 30).value_or(""), expectedBytes);
            EXPECT_EQ(r->totalLength(), static_cast<int64_t>(expectedBytes.size()));
            EXPECT_TRUE(manager->banners.empty());
            EXPECT_FALSE(base::fs::exists(*manager->resumeDataPath(r->guid())));
        } else {
            EXPECT_EQ(r->downloadState(), OVSccVideoInfo::kPaused);
            EXPECT_EQ(manager->banners, std::vector<std::string>{QDDownloadManager::kResourceErrorMessage});
            EXPECT_FALSE(base::fs::exists(r->localPath()));
        }
        EXPECT_EQ(manager->retryCount(), 0);
        OVSccVideoInfo::deleteCacheVideoInfo(r);
        EXPECT_TRUE(waitFor([] { return partials().empty(); }, 5));
    }
    // the empty file was reported with the media host's address
    EXPECT_TRUE(waitFor([] { return !PlayRecord::getAllPlayRecordWithType("download").empty(); }, 10));
}

// After a restart the row left downloading continues from its partial file's bytes, or,
// when the partial file is gone, from byte 0.
TEST_F(DownloadTransferTest, RestartContinuesFromThePartialOrFromZero)
{
    for (bool keepPartial : {true, false}) {
        SCOPED_TRACE(keepPartial ? "partial kept" : "partial gone");
        server->clearRequests();
        fault("big/*", throttled(256 * 1024, 1));
        auto r = row(keepPartial ? "kept" : "gone", "big/b.bin");
        QDDownloadManager::downloadReadyVideo();
        ASSERT_TRUE(waitForBytes(r));
        // the end of the process pauses the running download
        const int64_t offset = pause(r);
        ASSERT_GT(offset, 0);
        if (!keepPartial)
            for (const auto& partial : partials())
                base::fs::remove(partial);
        // the start-up sweep: a partial that no resume data names goes, the kept one stays
        const auto kept = partials();
        const std::string orphan = base::AppHome::tmp() + "/Download_00000000deadbeef.tmp";
        ASSERT_TRUE(base::fs::writeFileAtomic(orphan, "killed before its resume data was kept"));
        EXPECT_EQ(base::AppHome::removeLeftovers(QDDownloadManager::abandonedPartials()), 1u);
        EXPECT_FALSE(base::fs::exists(orphan));
        EXPECT_EQ(partials(), kept);
        makeManager();
        EXPECT_TRUE(manager->dataDictionary.empty());

        QDDownloadManager::downloadReadyVideo();
        ASSERT_TRUE(QDDownloadManager::isDownloadingVideo(r));
        ASSERT_TRUE(waitIdle());
        auto got = fetches("big/b.bin");
        ASSERT_EQ(got.size(), 2u);
        EXPECT_EQ(got[1].header("Range"), keepPartial ? "bytes=" + std::to_string(offset) + "-" : "");
        EXPECT_EQ(r->downloadState(), OVSccVideoInfo::kFinished);
        EXPECT_TRUE(sameBytes(r->localPath(), mediaDir + "/big/b.bin"));
        EXPECT_FALSE(base::fs::exists(*manager->resumeDataPath(r->guid())));
        EXPECT_TRUE(partials().empty());
    }
}

// A finish: the file in place, the row finished, the "end" record, the listener's event,
// progress on the way, and the sound track beside a video (none for an audio programme;
// an export that comes out empty is made once more from the ".mp4" of the guid).
TEST_F(DownloadTransferTest, AFinishRecordsTellsAndWritesTheSoundTrack)
{
    const std::string clip = mediaDir + "/vod/clip.mp4";
    std::filesystem::create_directories(mediaDir + "/vod");
    ASSERT_TRUE(testsupport::makeTwoColourClip(clip));
    const double clipSeconds = duration(clip);
    ASSERT_GT(clipSeconds, 1.5);

    struct Case {
        const char* guid;
        bool isFM;
        int emptyExports;
        size_t exports;
        bool soundTrack;
    };
    const Case cases[] = {
        {"video", false, 0, 1, true},
        {"audio", true, 0, 0, false},
        {"emptyonce", false, 1, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.guid);
        manager->exports.clear();
        manager->emptyExports = c.emptyExports;
        listener->events.clear();
        listener->progressReports = 0;
        auto r = row(c.guid, "vod/clip.mp4", OVSccVideoInfo::kWaiting,
                     static_cast<int64_t>(base::fs::size(clip).value_or(0)));
        r->setIsFM(c.isFM);
        QDDownloadManager::downloadReadyVideo();
        ASSERT_TRUE(waitIdle());
        ASSERT_EQ(r->downloadState(), OVSccVideoInfo::kFinished);
        const std::string video = manager->cachesDirectory() + "/" + c.guid + ".mp4";
        EXPECT_EQ(r->localPath(), video);
        EXPECT_TRUE(sameBytes(video, clip));
        EXPECT_EQ(r->totalLength(), static_cast<int64_t>(base::fs::size(clip).value_or(0)));
        EXPECT_DOUBLE_EQ(r->progress(), 1.0);
        EXPECT_GT(listener->progressReports, 0);
        EXPECT_DOUBLE_EQ(listener->lastProgress, 1.0);
        EXPECT_EQ(listener->events, std::vector<std::string>{std::string("complete ") + c.guid});

        const std::string audio = manager->cachesDirectory() + "/" + c.guid + ".m4a";
        if (c.soundTrack) {
            ASSERT_TRUE(waitFor([&] { return base::fs::size(audio).value_or(0) > 0; }, 20));
            EXPECT_NEAR(duration(audio), clipSeconds, 0.1);
        } else {
            waitFor([] { return false; }, 0.2);
            EXPECT_FALSE(base::fs::exists(audio));
        }
        ASSERT_EQ(manager->exports.size(), c.exports);
        for (const auto& [source, output] : manager->exports) {
            EXPECT_EQ(source, video);
            EXPECT_EQ(output, audio);
        }
    }

    // one "end" record for each finished row, kept or already sent
    std::vector<std::string> sessions;
    for (const auto& record : Statistics::findAll())
        sessions.push_back(record->session());
    for (const auto& request : server->requests(sandbox::Role::Stat, "appsta.js"))
        sessions.push_back(request.param("session"));
    for (const char* guid : {"video", "audio", "emptyonce"}) {
        size_t ends = 0;
        for (const auto& session : sessions)
            for (size_t at = session.find("#od#"); at != std::string::npos; at = session.find("#od#", at + 1)) {
                const std::string one = session.substr(at, session.find('#', at + 4) - at);
                if (one.find(std::string("id=") + guid + "$") != std::string::npos
                    && one.find("done=end") != std::string::npos)
                    ++ends;
            }
        EXPECT_EQ(ends, 1u) << guid;
    }
}
