// Downloads that meet trouble on the machine or at the publisher: a disk that fills during a
// transfer, a page in place of the video, a process ended at a finish, a publisher away for
// a while.

#include <signal.h>
#include <sys/resource.h>

#include <optional>

#include "tests/offline/OfflineTest.h"

namespace {

using DownloadTroubleTest = OfflineTest;

// Files of this process may grow to `bytes` and no further while it stands: a disk that fills
// up, as the file layer tells it (writes beyond fail).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        m_set = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        ::signal(SIGXFSZ, m_oldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool isSet() const { return m_set; }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = SIG_DFL;
    bool m_set = false;
};

} // namespace

// Each trouble ends with the row finished from the publisher's whole file, or paused with
// the banner that tells why, its known length kept and nothing under its final name; and a
// row paused by a full disk resumes from its partial file once the missing bytes fit.
TEST_F(DownloadTroubleTest, FullDiskPageKillAtTheFinishAndOutageEndWellOrTellWhy)
{
    const std::string file = mediaDir + "/big/b.bin";
    const int64_t size = kBigSize;
    // where the disk is full
    constexpr int64_t kFull = 1 << 20;

    enum class Trouble {
        DiskFills,
        Page,
        OtherLength,
        WholeFileInPlace,
        ShortFileInPlace,
        NameTaken,
        PublisherDown,
        PublisherBusy
    };
    struct Case {
        const char* name;
        Trouble trouble;
        int64_t state;
        const char* banner; // "" for none
        std::vector<int> statuses; // of the requests that reached the publisher
    };
    const char* space = QDDownloadManager::kNoSpaceMessage;
    const char* resource = QDDownloadManager::kResourceErrorMessage;
    const Case cases[] = {
        {"the disk fills mid-transfer", Trouble::DiskFills, OVSccVideoInfo::kPaused, space, {200}},
        {"a 54-byte page for a 2 MiB video", Trouble::Page, OVSccVideoInfo::kPaused, resource, {200}},
        {"a reply of another length", Trouble::OtherLength, OVSccVideoInfo::kPaused, resource, {200}},
        {"ended between the file's rename and the row's save",
         Trouble::WholeFileInPlace,
         OVSccVideoInfo::kFinished,
         "",
         {}},
        {"a short file under the final name", Trouble::ShortFileInPlace, OVSccVideoInfo::kFinished, "", {200}},
        {"the final name cannot be taken", Trouble::NameTaken, OVSccVideoInfo::kPaused, space, {200}},
        {"the publisher down for a while", Trouble::PublisherDown, OVSccVideoInfo::kFinished, "", {200}},
        {"the publisher busy for a while", Trouble::PublisherBusy, OVSccVideoInfo::kFinished, "", {503, 503, 200}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server->clearFaults();
        server->clearRequests();
        const std::string guid = "t" + std::to_string(n++);
        auto r = row(guid, "big/b.bin", OVSccVideoInfo::kWaiting, size);
        const std::string final = manager->cachesDirectory() + "/" + guid + ".bin";
        r->setLocalPath(final);
        std::optional<FileSizeLimit> limit;
        int port = 0;
        sandbox::Fault f;
        switch (c.trouble) {
        case Trouble::DiskFills:
            limit.emplace(kFull);
            ASSERT_TRUE(limit->isSet());
            break;
        case Trouble::Page:
            f.body = "<html><body><h1>Service Unavailable</h1></body></html>";
            f.contentType = "text/html";
            fault("big/b.bin", f);
            break;
        case Trouble::OtherLength:
            f.body = std::string(1000, 'x');
            fault("big/b.bin", f);
            break;
        case Trouble::WholeFileInPlace:
        case Trouble::ShortFileInPlace: {
            // what a process ended right after the rename leaves: the row downloading and
            // resume data naming the partial file that took the final name
            if (c.trouble == Trouble::WholeFileInPlace)
                ASSERT_TRUE(base::fs::copy(file, final));
            else
                ASSERT_TRUE(base::fs::writeFileAtomic(final, std::string(1000, 'x')));
            net::ResumeData data;
            data.url = r->mediaUrl();
            data.tempFileName = "Download_" + guid + ".tmp";
            data.bytesReceived = size;
            ASSERT_TRUE(base::fs::createDirectories(manager->resumeDataDirectory()));
            ASSERT_TRUE(base::fs::writeFileAtomic(*manager->resumeDataPath(guid), data.encode()));
            r->setDownloadState(OVSccVideoInfo::kDownloading);
            OrvelDB::save();
            makeManager();
            break;
        }
        case Trouble::NameTaken: ASSERT_TRUE(base::fs::createDirectories(final + "/in-the-way")); break;
        case Trouble::PublisherDown:
            port = server->port();
            server->stop();
            break;
        case Trouble::PublisherBusy:
            f.status = 503;
            f.times = 2;
            fault("big/b.bin", f);
            break;
        }
        manager->banners.clear();
        listener->events.clear();
        QDDownloadManager::downloadReadyVideo();

        if (c.trouble == Trouble::PublisherDown || c.trouble == Trouble::PublisherBusy) {
            // The clock moves a second at a time, with no tap; each new attempt is noted. The
            // publisher that was down is back 15 s after the first attempt.
            const auto settled = [&] { return manager->isWaitingToRetry() || !QDDownloadManager::isDownloading(); };
            ASSERT_TRUE(waitFor(settled));
            std::vector<int> attempts;
            for (int t = 1; t <= 120 && QDDownloadManager::isDownloading(); ++t) {
                if (port && t == 15) {
                    sandbox::Server::Options options;
                    options.mediaDir = mediaDir;
                    server = std::make_unique<sandbox::Server>(options);
                    ASSERT_EQ(server->start(port), port);
                }
                // a refused attempt may have come and gone while the clock moved
                const int retries = manager->retryCount();
                advance(1);
                if (!manager->isWaitingToRetry() || manager->retryCount() != retries) {
                    attempts.push_back(t);
                    ASSERT_TRUE(waitFor(settled, 30));
                }
            }
            // not back to back, each wait longer than the one before, tens of seconds in all
            ASSERT_EQ(attempts.size(), 2u);
            EXPECT_GE(attempts[0], 5);
            EXPECT_GT(attempts[1] - attempts[0], attempts[0]);
            EXPECT_GE(attempts[1], 20);
            EXPECT_LE(attempts[1], 60);
        } else {
            ASSERT_TRUE(waitIdle());
        }

        EXPECT_EQ(r->downloadState(), c.state);
        EXPECT_EQ(manager->banners, *c.banner ? std::vector<std::string>{c.banner} : std::vector<std::string>{});
        std::vector<int> statuses;
        for (const auto& fetch : fetches("big/b.bin"))
            statuses.push_back(fetch.status);
        EXPECT_EQ(statuses, c.statuses);
        if (c.state == OVSccVideoInfo::kFinished) {
            EXPECT_TRUE(sameBytes(final, file));
            EXPECT_EQ(listener->events, std::vector<std::string>{"complete " + guid});
            EXPECT_FALSE(base::fs::exists(*manager->resumeDataPath(guid)));
        } else {
            EXPECT_FALSE(base::fs::isFile(final));
            EXPECT_EQ(r->totalLength(), size);
        }

        if (c.trouble == Trouble::DiskFills) {
            limit.reset();
            // what arrived is kept for a resume
            ASSERT_EQ(partialSize(guid), kFull);
            // the user resumes it: room for the missing bytes and the reserve is enough
            manager->banners.clear();
            manager->space = size - kFull + QDDownloadManager::kReservedBytes - 1;
            r->setDownloadState(OVSccVideoInfo::kWaiting);
            QDDownloadManager::downloadVideo(r);
            EXPECT_FALSE(QDDownloadManager::isDownloading());
            EXPECT_EQ(manager->banners, std::vector<std::string>{space});
            manager->space += 1;
            QDDownloadManager::downloadVideo(r);
            EXPECT_TRUE(QDDownloadManager::isDownloadingVideo(r));
            ASSERT_TRUE(waitIdle());
            auto got = fetches("big/b.bin");
            ASSERT_EQ(got.size(), 2u);
            EXPECT_EQ(got[1].header("Range"), "bytes=" + std::to_string(kFull) + "-");
            EXPECT_EQ(got[1].status, 206);
            EXPECT_EQ(r->downloadState(), OVSccVideoInfo::kFinished);
            EXPECT_TRUE(sameBytes(final, file));
            manager->space = int64_t(1) << 40;
        }
        if (c.trouble == Trouble::NameTaken)
            std::filesystem::remove_all(final);
        OVSccVideoInfo::deleteCacheVideoInfo(r);
        EXPECT_TRUE(waitFor([] { return partials().empty(); }, 5));
    }
}
