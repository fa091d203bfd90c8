#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/model/DownloadManagerContext.h"
#include "app/model/OVSccVideoInfo.h"
#include "app/model/OrvelDB.h"
#include "app/offline/QDDownloadManager.h"
#include "app/shell/AppDelegate.h"
#include "platform/base/AppHome.h"
#include "platform/base/Clock.h"
#include "platform/base/Dispatch.h"
#include "platform/base/Files.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Settings.h"
#include "platform/net/Reachability.h"
#include "platform/net/ResumeData.h"
#include "sandbox/LargeMedia.h"
#include "sandbox/Server.h"
#include "tests/support/AppServices.h"
#include "tests/support/TestEnv.h"

// The download manager with the machine's edges made visible: the free space is a number
// the test sets, banners are recorded, and sound exports can be made to come out empty.
class TestDownloadManager : public QDDownloadManager {
public:
    int64_t space = int64_t(1) << 40;
    std::vector<std::string> banners;
    // Each export asked for: source and output.
    std::vector<std::pair<std::string, std::string>> exports;
    // That many exports report completion without writing anything.
    int emptyExports = 0;
    // Runs at each save of a finish, before it, with the finished row.
    std::function<void(const OVSccVideoInfo&)> beforeFinishedSave;

protected:
    void saveFinished(const std::shared_ptr<OVSccVideoInfo>& row) override
    {
        if (beforeFinishedSave)
            beforeFinishedSave(*row);
        QDDownloadManager::saveFinished(row);
    }
    int64_t availableSpace() const override { return space; }
    void showBanner(const std::string& text) override { banners.push_back(text); }
    void exportAudioTrack(const std::string& source, const std::string& output, std::function<void(bool)> done) override
    {
        exports.emplace_back(source, output);
        if (emptyExports > 0) {
            --emptyExports;
            base::dispatch::main([done] {
                if (done)
                    done(true);
            });
            return;
        }
        QDDownloadManager::exportAudioTrack(source, output, std::move(done));
    }
};

// The manager's one listener, as the offline cache screen would be.
class RecordingDownloadDelegate : public QDDownloadManagerDelegate {
public:
    std::vector<std::string> events;
    int progressReports = 0;
    double lastProgress = 0;

    void downloadManager(QDDownloadManager&, double, double progress) override
    {
        ++progressReports;
        lastProgress = progress;
    }
    void downloadManagerDidComplete(QDDownloadManager&, const std::shared_ptr<OVSccVideoInfo>& row) override
    {
        events.push_back("complete " + row->guid());
    }
    void downloadManagerPauseTask(QDDownloadManager&) override { events.push_back("pause"); }
    void downloadManager(QDDownloadManager&, int status) override { events.push_back("net " + std::to_string(status)); }
};

// A home with the store, the sandbox serving a media folder inside the home (with a 2 MiB
// file "big/b.bin"), the application on Wi-Fi and a fresh download manager with a listener.
class OfflineTest : public testsupport::AppTest {
protected:
    static constexpr uint64_t kBigSize = 2u << 20;

    void SetUp() override
    {
        AppTest::SetUp();
        app = std::make_shared<AppDelegate>();
        AppState::setCurrent(app);
        app->networkStatus = net::Reachability::ReachableViaWiFi;
        ASSERT_TRUE(store = testsupport::openStore());
        mediaDir = home->path() + "/media";
        ASSERT_TRUE(sandbox::ensureLargeMedia(mediaDir + "/big/b.bin", kBigSize));
        sandbox::Server::Options options;
        options.mediaDir = mediaDir;
        ASSERT_TRUE(server = testsupport::startSandbox(options));
        makeManager();
    }

    // What a process ended at a finish's save would leave: every row that save writes as
    // finished must already have its whole file under its final name.
    void watchFinishedSaves()
    {
        manager->beforeFinishedSave = [this](const OVSccVideoInfo& r) {
            if (r.downloadState() != OVSccVideoInfo::kFinished || !base::fs::isFile(r.localPath())
                || static_cast<int64_t>(base::fs::size(r.localPath()).value_or(0)) != r.totalLength())
                savedFinishedWithoutFile.push_back(r.guid());
        };
    }

    void TearDown() override
    {
        EXPECT_EQ(savedFinishedWithoutFile, std::vector<std::string>{})
            << "saved finished before the file had its name";
        if (manager && manager->currentDownload())
            QDDownloadManager::removeDownload(manager->currentDownload());
        // Lets the transfers' last words arrive before the home goes.
        waitFor([] { return false; }, 0.05);
        manager.reset();
        DownloadManagerContext::setCurrent(nullptr);
        testsupport::stopSandbox(server);
        testsupport::closeStore(store);
        AppState::setCurrent(nullptr);
        base::Settings::standard().reset();
        AppTest::TearDown();
    }

    // A new manager, as after a start of the process: nothing in memory.
    void makeManager()
    {
        if (manager)
            base::NotificationCenter::defaultCenter().removeObserver(manager.get());
        manager = std::make_shared<TestDownloadManager>();
        DownloadManagerContext::setCurrent(manager);
        QDDownloadManager::sharedQDDownloadManager();
        listener = std::make_shared<RecordingDownloadDelegate>();
        manager->setDelegate(listener);
        watchFinishedSaves();
    }

    std::string mediaUrl(const std::string& path) const { return server->baseUrl() + "/media/" + path; }

    // A stored offline-cache row of a sandbox file; each new row is a second younger.
    std::shared_ptr<OVSccVideoInfo> row(const std::string& guid, const std::string& path,
                                        int64_t state = OVSccVideoInfo::kWaiting, int64_t totalLength = 0)
    {
        auto r = OrvelDB::context().create<OVSccVideoInfo>(OVSccVideoInfo::kEntityName);
        r->setSccType(OVSccVideoInfo::kCache);
        r->setGuid(guid);
        r->setName("名" + guid);
        r->setMediaUrl(mediaUrl(path));
        r->setTotalLength(totalLength);
        r->setDownloadState(state);
        r->setCreateDate(base::Clock::current().now() + (++rows));
        OrvelDB::save();
        return r;
    }

    // The sandbox's fault on one media path ("big/b.bin", or "big/*").
    void fault(const std::string& path, const sandbox::Fault& f) { server->setFault("/media/" + path, f); }
    static sandbox::Fault throttled(int64_t bytesPerSecond, int times = -1)
    {
        sandbox::Fault f;
        f.bytesPerSecond = bytesPerSecond;
        f.times = times;
        return f;
    }

    // The download requests that reached a media path, in order (address probes left out).
    std::vector<sandbox::RequestRecord> fetches(const std::string& path) const
    {
        std::vector<sandbox::RequestRecord> out;
        for (const auto& r : server->requests())
            if (r.target == "/media/" + path && r.header("Range") != "Bytes=0-100")
                out.push_back(r);
        return out;
    }

    // Until nothing runs; the waits before new attempts after a failure pass on the clock.
    bool waitIdle(double seconds = 30)
    {
        for (int attempt = 0; attempt <= QDDownloadManager::kMaxRetries; ++attempt) {
            if (!waitFor([&] { return !QDDownloadManager::isDownloading() || manager->isWaitingToRetry(); }, seconds))
                return false;
            if (!manager->isWaitingToRetry())
                // a pause's resume data may still be on its way: a start waits for it
                return waitFor([&] { return !manager->isPausing(); }, seconds);
            advance(60);
        }
        return !QDDownloadManager::isDownloading();
    }
    // Until the running row has some bytes and its resume data is on disk.
    bool waitForBytes(const std::shared_ptr<OVSccVideoInfo>& r)
    {
        return waitFor([&] {
            auto path = manager->resumeDataPath(r->guid());
            return r->downLoadLength() > 0 && path && base::fs::exists(*path);
        });
    }
    // Pauses the running row and waits for its resume data; the partial file's size.
    int64_t pause(const std::shared_ptr<OVSccVideoInfo>& r)
    {
        QDDownloadManager::cancelCurrentDownload();
        EXPECT_TRUE(waitFor([&] { return manager->dataDictionary.count(r->guid()) > 0; }));
        return partialSize(r->guid());
    }
    int64_t partialSize(const std::string& guid)
    {
        auto it = manager->dataDictionary.find(guid);
        if (it == manager->dataDictionary.end())
            return -1;
        auto data = net::ResumeData::decode(it->second);
        return data ? static_cast<int64_t>(base::fs::size(data->tempFilePath()).value_or(0)) : -1;
    }
    // The partial download files in tmp/.
    static std::vector<std::string> partials()
    {
        std::vector<std::string> out;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(base::AppHome::tmp(), ec))
            if (entry.path().filename().string().rfind("Download_", 0) == 0)
                out.push_back(entry.path().string());
        return out;
    }
    static bool sameBytes(const std::string& a, const std::string& b)
    {
        auto x = base::fs::readFile(a, 1ull << 30);
        auto y = base::fs::readFile(b, 1ull << 30);
        return x && y && *x == *y;
    }
    // Posts the network's change as the reachability watch does.
    void network(int status)
    {
        app->networkStatus = status;
        base::Value info = base::Value::object();
        info["status"] = status;
        base::NotificationCenter::defaultCenter().post(net::Reachability::ChangedNotification, nullptr, info);
    }
    // The duration of a media file in seconds (ffprobe), -1 when unknown.
    static double duration(const std::string& path)
    {
        std::string command = "ffprobe -v error -show_entries format=duration -of csv=p=0 '" + path + "'";
        FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe)
            return -1;
        char buffer[64] = {};
        const bool read = std::fgets(buffer, sizeof buffer, pipe) != nullptr;
        ::pclose(pipe);
        return read ? std::atof(buffer) : -1;
    }

    std::shared_ptr<AppDelegate> app;
    std::shared_ptr<store::Store> store;
    std::unique_ptr<sandbox::Server> server;
    std::shared_ptr<TestDownloadManager> manager;
    std::shared_ptr<RecordingDownloadDelegate> listener;
    std::vector<std::string> savedFinishedWithoutFile;
    std::string mediaDir;
    int rows = 0;
};
