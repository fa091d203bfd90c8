/*
 * Exercises OVSccVideoInfo, one entity that stores watch history, favourites and download-cache
 * rows, each row marked by its sccType. Helpers build video details through
 * OVVideoInfo::saveVideoInfo and audio resources with their FMFileInfo files in the model context.
 * guids reduces a row list to its identifiers so that order can be compared. Tests step the manual
 * clock with advance before each save so that creation dates differ and every sort has a definite
 * result, and they call reopen to check that what they read comes from stored data. Cache rows are
 * deleted through a RecordingManager installed as the current download manager.
 */
#include <gtest/gtest.h>

#include "app/model/FMFileInfo.h"
#include "platform/base/Json.h"
#include "app/model/FMResourceInfo.h"
#include "app/model/OVHomeInfo.h"
#include "app/model/OVHomeWeMediaBodyInfo.h"
#include "app/model/OVSccVideoInfo.h"
#include "app/model/OVVideoInfo.h"
#include "app/offline/QDDownloadManager.h"
#include "platform/base/AppHome.h"
#include "platform/base/Files.h"
#include "platform/base/Strings.h"
#include "tests/model/ModelTest.h"

namespace {

// Fixture on ModelTest that adds builders for the models the OVSccVideoInfo calls take.
class HistoryAndCacheTest : public ModelTest {
protected:
    // A video detail; files as "useType=mediaUrl=filesize" texts (filesize may be left out).
    std::shared_ptr<OVVideoInfo> video(const std::string& guid, const std::vector<std::string>& files = {})
    {
        base::Value dict = {{"guid", guid},   {"title", "视频" + guid}, {"name", "名字"}, {"image", "img"},
                            {"duration", 61}, {"memberType", "video"},  {"we_id", "w"},   {"we_name", "号"}};
        base::Value list = base::Value::array();
        for (const auto& entry : files) {
            auto parts = base::split(entry, "=");
            // Every entry must hold at least useType and mediaUrl, since parts[0] and parts[1] are
            // both read.
            base::Value file = {{"useType", parts[0]}, {"mediaUrl", parts[1]}};
            if (parts.size() > 2)
                file["filesize"] = std::stod(parts[2]);
            list.push_back(file);
        }
        dict["videoFiles"] = list;
        // Saved as a video detail; the model returned is what the history, favourite and cache
        // calls take.
        return OVVideoInfo::saveVideoInfo(dict, false);
    }

    // Builds an audio resource in the model context; each file is a path and a size text, and an
    // empty size leaves that file without a size.
    std::shared_ptr<FMResourceInfo> audio(const std::string& id,
                                          const std::vector<std::pair<std::string, std::string>>& files)
    {
        auto resource = ctx().create<FMResourceInfo>(FMResourceInfo::kEntityName);
        resource->setSource_id(id);
        resource->setTitle("第" + id + "期");
        resource->setProgramName("节目");
        resource->setProgramId("p1");
        resource->setImg370_370("sq");
        resource->setDuration("300");
        std::vector<std::shared_ptr<FMFileInfo>> list;
        for (const auto& [path, size] : files) {
            auto file = ctx().create<FMFileInfo>(FMFileInfo::kEntityName);
            file->setFilePath(path);
            if (!size.empty())
                file->setSize(size);
            list.push_back(file);
        }
        // The first file's path is what a favourite row copies as audioUrl and what a cache row
        // takes as its mediaUrl.
        resource->setAudiolistArray(list);
        return resource;
    }

    // Keeps the rows' order, so a whole list order can be compared in one EXPECT.
    static std::vector<std::string> guids(const OVSccVideoInfoList& rows)
    {
        std::vector<std::string> out;
        for (const auto& r : rows)
            out.push_back(r->guid());
        return out;
    }
};

// Records the download manager's calls.
class RecordingManager : public QDDownloadManager {
public:
    // Guid of currentDownload() at each cancelDownloadTask call, in call order.
    std::vector<std::string> cancelled;

protected:
    void cancelDownloadTask() override { cancelled.push_back(currentDownload()->guid()); }
};

} // namespace

TEST_F(HistoryAndCacheTest, HistoryNeedsOneWholeSecondAndMovesToTheFront)
{
    auto a = video("a");
    auto b = video("b");
    struct Case {
        const char* seenTime;
        bool recorded;
    };
    // Only texts that read as at least one second are recorded: 0.6, empty, zero, negative and
    // non-numeric texts give null, while 1.000000 and 75.5 return a row.
    const Case cases[] = {{"0.600000", false}, {"", false},        {"0", false},  {"-3", false},
                          {"abc", false},      {"1.000000", true}, {"75.5", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seenTime);
        advance(10);
        EXPECT_EQ(OVSccVideoInfo::saveSeenVideoInfo(a, c.seenTime) != nullptr, c.recorded);
    }
    // The stored seen time is the last accepted text exactly as given.
    EXPECT_EQ(OVSccVideoInfo::hadSeenTimeForVideoInfo("a").value_or("-"), "75.5");

    advance(10);
    OVSccVideoInfo::saveSeenVideoInfo(b, "5");
    // b was saved last, so the history lists it first.
    EXPECT_EQ(guids(OVSccVideoInfo::getAllSeenVideoInfos(false)), (std::vector<std::string>{"b", "a"}));
    advance(10);
    // Saving a again moves it to the front and updates its time instead of adding a row, as the
    // count of two after reopen shows.
    auto row = OVSccVideoInfo::saveSeenVideoInfo(a, "90");
    reopen();
    EXPECT_EQ(guids(OVSccVideoInfo::getAllSeenVideoInfos(false)), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(ctx().count(OVSccVideoInfo::kEntityName), 2u);
    // The overload that takes the model as a base::Object finds the same row.
    EXPECT_EQ(OVSccVideoInfo::hadSeenTimeForVideoInfo(std::shared_ptr<base::Object>(a)).value_or("-"), "90");
    EXPECT_TRUE(OVSccVideoInfo::isSeenVideo(a));
    // A history row does not make the video a favourite.
    EXPECT_FALSE(OVSccVideoInfo::isCollectVideo(a));
}

TEST_F(HistoryAndCacheTest, HistoryListShowsTheNewestHundredOfEachKind)
{
    // 150 history rows one second apart, made directly in the context rather than through
    // saveSeenVideoInfo.
    for (int i = 0; i < 150; ++i) {
        advance(1);
        auto row = ctx().create<OVSccVideoInfo>(OVSccVideoInfo::kEntityName);
        row->setGuid("v" + std::to_string(i));
        row->setSccType(OVSccVideoInfo::kHistory);
        row->setCreateDate(clock->now());
    }
    OrvelDB::save();
    auto list = OVSccVideoInfo::getAllSeenVideoInfos(false);
    // The list holds only the newest 100, v149 down to v50, while all 150 rows stay stored.
    ASSERT_EQ(list.size(), 100u);
    EXPECT_EQ(list.front()->guid(), "v149");
    EXPECT_EQ(list.back()->guid(), "v50");
    EXPECT_EQ(ctx().count(OVSccVideoInfo::kEntityName), 150u);

    // Audio rows come after the videos; a list of nothing is empty.
    OVSccVideoInfo::saveSeenVideoInfo(audio("s1", {}), "10");
    // Both kinds together: the 100 video rows, then the one audio row, 101 in all.
    auto all = OVSccVideoInfo::getAllSeenSccInfos();
    ASSERT_EQ(all.size(), 101u);
    EXPECT_EQ(all.back()->guid(), "s1");
    EXPECT_TRUE(all.back()->isFM());
    // false selects video rows, so only the audio row s1 is left.
    OVSccVideoInfo::deleteAllSeenVideoInfos(false);
    EXPECT_EQ(guids(OVSccVideoInfo::getAllSeenSccInfos()), (std::vector<std::string>{"s1"}));
    // true lists the audio rows, and deleting that list empties the history.
    OVSccVideoInfo::deleteSeenVideoInfos(OVSccVideoInfo::getAllSeenVideoInfos(true));
    EXPECT_TRUE(OVSccVideoInfo::getAllSeenSccInfos().empty());
}

TEST_F(HistoryAndCacheTest, RowsMadeFromEachKindOfModel)
{
    base::Value feed = json(R"({"infoId": "f", "itemId": "i1", "title": "标题", "memberType": "video",
        "imageList": ["first", "second"], "we_id": "w1", "we_name": "号",
        "memberItem": {"guid": "g1", "duration": "30", "name": "名", "searchPath": "1/5", "cpName": "cp"}})");
    // at(0) takes the one model built from the one-element array.
    auto home = OVHomeInfo::saveOtherInfo(base::Value::array({feed}), 0, "20", "standard", false).at(0);
    auto body = ctx().create<OVHomeWeMediaBodyInfo>(OVHomeWeMediaBodyInfo::kEntityName);
    body->setMeb_guid("g2");
    body->setTitle("自媒体");
    body->setWeMediaName("账号");
    // The row's cpName stays empty even though this model has one set, as the self-media case
    // below expects.
    body->setMeb_cpName("not copied");
    auto detail = OVVideoInfo::saveVideoInfo(json(R"({"guid": "g3", "name": "名字", "thumbImageUrl": "thumb",
                                                      "duration": 12.5, "cpName": "cp3", "we_id": "w3"})"),
                                             false);
    auto resource = audio("s4", {{"http://a/1.mp3", "100"}});

    struct Case {
        const char* name;
        std::shared_ptr<base::Object> model;
        std::vector<std::pair<const char*, std::string>> texts;
        bool isFM;
    };
    // Each case lists the texts expected in the row: a feed item takes videoImg from its first
    // imageList entry, the video detail takes title from name, videoImg from thumbImageUrl and
    // duration 12.5 as text, and the audio resource takes videoImg from its square image, name
    // from the programme and audioUrl from its first file.
    const Case cases[] = {
        {"feed item",
         home,
         {{"guid", "g1"},
          {"duration", "30"},
          {"videoImg", "first"},
          {"title", "标题"},
          {"name", "名"},
          {"searchPath", "1/5"},
          {"itemId", "i1"},
          {"cpName", "cp"},
          {"weMediaName", "号"},
          {"weMediaId", "w1"},
          {"memberType", "video"}},
         false},
        {"self-media item",
         body,
         {{"guid", "g2"}, {"title", "自媒体"}, {"weMediaName", "账号"}, {"cpName", ""}, {"videoImg", ""}},
         false},
        {"video detail",
         detail,
         {{"guid", "g3"},
          {"duration", "12.5"},
          {"videoImg", "thumb"},
          {"title", "名字"},
          {"cpName", "cp3"},
          {"weMediaId", "w3"}},
         false},
        {"audio resource",
         resource,
         {{"guid", "s4"},
          {"duration", "300"},
          {"videoImg", "sq"},
          {"title", "第s4期"},
          {"name", "节目"},
          {"searchPath", ""},
          {"memberType", ""},
          {"audioUrl", "http://a/1.mp3"},
          {"fmProgramId", "p1"}},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every kind yields a favourite row; only the audio resource yields an FM row.
        auto row = OVSccVideoInfo::collectVideoInfo(c.model);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->sccType(), OVSccVideoInfo::kCollect);
        for (const auto& [key, text] : c.texts) {
            EXPECT_EQ(row->getString(key), text) << key;
        }
        EXPECT_EQ(row->isFM(), c.isFM);
        // A row of this entity makes a copy of itself.
        auto copy = OVSccVideoInfo::saveVideoBaseInfo(row);
        ASSERT_TRUE(copy);
        for (const auto& [key, text] : c.texts) {
            // The copy is compared on every text except audioUrl and fmProgramId.
            if (std::string(key) != "audioUrl" && std::string(key) != "fmProgramId") {
                EXPECT_EQ(copy->getString(key), text) << key;
            }
        }
        // Removes the copy so each case leaves only its favourite row behind.
        ctx().deleteObject(copy);
    }
    // A plain base::Object is none of the known models, so nothing is copied; a null model gives
    // no row either.
    EXPECT_FALSE(OVSccVideoInfo::saveVideoBaseInfo(std::make_shared<base::Object>()));
    EXPECT_FALSE(OVSccVideoInfo::collectVideoInfo(nullptr));
}

TEST_F(HistoryAndCacheTest, FavouritesKeepOneRowPerItem)
{
    auto a = video("a");
    auto first = OVSccVideoInfo::collectVideoInfo(a);
    advance(30);
    auto second = OVSccVideoInfo::collectVideoInfo(a);
    // Collecting the same video twice returns the same row, with its date moved to the time of the
    // second call.
    EXPECT_EQ(first, second);
    EXPECT_EQ(second->createDate(), clock->now());
    EXPECT_EQ(OVSccVideoInfo::getAllCollectSccInfos().size(), 1u);
    // A history row for the same video leaves the favourite in place.
    OVSccVideoInfo::saveSeenVideoInfo(a, "3");
    EXPECT_TRUE(OVSccVideoInfo::isCollectVideo(a));

    // Cancelling removes only the favourite row.
    OVSccVideoInfo::cancleCollectVideo(a);
    EXPECT_FALSE(OVSccVideoInfo::isCollectVideo(a));
    EXPECT_TRUE(OVSccVideoInfo::isSeenVideo(a)); // the other lists keep their rows
    // A model without a valid identifier stores nothing.
    EXPECT_FALSE(OVSccVideoInfo::collectVideoInfo(video("")));
    EXPECT_FALSE(OVSccVideoInfo::isCollectVideo(video("")));
}

TEST_F(HistoryAndCacheTest, CacheRowsTakeTheFileToDownload)
{
    struct Case {
        const char* name;
        std::shared_ptr<base::Object> model;
        int64_t totalLength; // 0: no row
        const char* mediaUrl;
    };
    // filesize counts kilobytes and totalLength is that count times 1024, e.g. 200 × 1024 =
    // 204800, and 16777217 × 1024 = 17179870208 must come out exact. A 500k file is taken before a
    // 350k one and 1M files are not taken. A chosen file without a size gives no row, even when
    // another file has a size. Audio files must end in lower-case .mp3.
    const Case cases[] = {
        {"only a 350k file", video("a", {"mp4350k=u350=20480", "mp41M=u1M=90000"}), 20971520, "u350"},
        {"500k before 350k", video("b", {"mp4350k=u350=100", "mp4500k=u500=200"}), 204800, "u500"},
        {"large file, whole bytes", video("c", {"mp4500k=u=16777217"}), 17179870208, "u"},
        {"the chosen file has no size", video("d", {"mp4500k=u500", "mp4350k=u350=100"}), 0, ""},
        {"no file to keep", video("e", {"mp41M=u=100"}), 0, ""},
        {"audio with its mp3 file", audio("s1", {{"http://a/1.mp3", "50"}}), 51200, "http://a/1.mp3"},
        {"audio named MP3 cannot be kept", audio("s2", {{"http://a/1.MP3", "50"}}), 0, ""},
        {"no identifier", video("", {"mp4500k=u=1"}), 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        advance(1);
        // A refused model must leave the row count unchanged.
        size_t before = ctx().count(OVSccVideoInfo::kEntityName);
        auto row = OVSccVideoInfo::cacheVideoInfo(c.model, OVSccVideoInfo::kWaiting);
        if (c.totalLength == 0) {
            EXPECT_FALSE(row);
            EXPECT_EQ(ctx().count(OVSccVideoInfo::kEntityName), before);
            continue;
        }
        ASSERT_TRUE(row);
        EXPECT_EQ(row->totalLength(), c.totalLength);
        EXPECT_EQ(row->mediaUrl(), c.mediaUrl);
        EXPECT_EQ(row->sccType(), OVSccVideoInfo::kCache);
        EXPECT_EQ(row->downloadState(), OVSccVideoInfo::kWaiting);
        // The model itself now reports that it is downloaded.
        EXPECT_TRUE(OVSccVideoInfo::isDownLoadVideoInfo(c.model));
    }
}

TEST_F(HistoryAndCacheTest, DownloadQueueOrder)
{
    // Each row is made ten seconds after the previous one, so creation order decides every sort
    // below.
    auto make = [&](const std::string& guid, int64_t state, bool isFM = false) {
        advance(10);
        auto row = isFM ? OVSccVideoInfo::cacheVideoInfo(audio(guid, {{"http://a/x.mp3", "1"}}), state)
                        : OVSccVideoInfo::cacheVideoInfo(video(guid, {"mp4500k=u=1"}), state);
        EXPECT_TRUE(row) << guid;
        return row;
    };
    make("w1", OVSccVideoInfo::kWaiting);
    make("d1", OVSccVideoInfo::kDownloading);
    make("w2", OVSccVideoInfo::kWaiting);
    make("f1", OVSccVideoInfo::kFinished);
    make("p1", OVSccVideoInfo::kPaused);
    make("a1", OVSccVideoInfo::kWaiting, true);
    make("f2", OVSccVideoInfo::kFinished);
    reopen();
    // The ready row is the oldest waiting one.
    EXPECT_EQ(OVSccVideoInfo::getReadyDownloadVideoInfo()->guid(), "w1");
    // With 0 the three waiting rows come back newest first; the ascending call reverses that, and
    // the FM call keeps only the audio row.
    EXPECT_EQ(guids(OVSccVideoInfo::getDownLoadVideoInfo(0)), (std::vector<std::string>{"a1", "w2", "w1"}));
    EXPECT_EQ(guids(OVSccVideoInfo::getDownLoadVideoInfoAscending(0, true)),
              (std::vector<std::string>{"w1", "w2", "a1"}));
    EXPECT_EQ(guids(OVSccVideoInfo::getDownLoadVideoInfoIsFM(0, true)), (std::vector<std::string>{"a1"}));
    // Rows in every state but finished, oldest first.
    EXPECT_EQ(guids(OVSccVideoInfo::getAllCacheUnFinishVideoInfos(false)),
              (std::vector<std::string>{"w1", "d1", "w2", "p1"}));
    // the downloading list in queue order, the finished list newest first
    EXPECT_EQ(guids(OVSccVideoInfo::getAllCacheFinishVideoInfos(false)), (std::vector<std::string>{"f2", "f1"}));
    EXPECT_EQ(OVSccVideoInfo::getAllCacheSccInfos().size(), 7u);
    // With 1 only the downloading row comes back.
    EXPECT_EQ(guids(OVSccVideoInfo::getDownLoadVideoInfo(1)), (std::vector<std::string>{"d1"}));
}

TEST_F(HistoryAndCacheTest, DeletingCacheRowsRemovesOnlyFilesInTheVideoFolder)
{
    auto manager = std::make_shared<RecordingManager>();
    // Installed as current so deleteCacheVideoInfo reaches this manager.
    DownloadManagerContext::setCurrent(manager);
    const std::string folder = manager->cachesDirectory();
    EXPECT_EQ(folder, base::AppHome::caches() + "/Video");
    const std::string outside = base::AppHome::documents() + "/keep.mp4";
    ASSERT_TRUE(base::fs::writeFileAtomic(outside, "precious"));

    struct Case {
        const char* name;
        int64_t state;
        bool running;
        std::string localPath;
        std::string file; // made before the delete; must be gone afterwards unless outside
        bool cancelled;
    };
    // A running download is cancelled and its resume data removed. A path stored under an earlier
    // caches folder is deleted by its name in the current folder. Paths outside the folder,
    // including ones that climb out with .., are left alone, and a file that is already missing
    // causes no failure.
    const Case cases[] = {
        {"downloading row", OVSccVideoInfo::kDownloading, true, folder + "/r1.mp4", folder + "/r1.mp4", true},
        {"finished row", OVSccVideoInfo::kFinished, false, folder + "/r2.mp4", folder + "/r2.mp4", false},
        {"waiting row, not running", OVSccVideoInfo::kWaiting, false, "", "", false},
        {"stored under an earlier folder", OVSccVideoInfo::kFinished, false, "/old/Caches/Video/r4.mp4",
         folder + "/r4.mp4", false},
        {"path outside the video folder", OVSccVideoInfo::kFinished, false, outside, "", false},
        {"path climbing out of the folder", OVSccVideoInfo::kFinished, false, folder + "/../../Documents/keep.mp4", "",
         false},
        {"file already gone", OVSccVideoInfo::kFinished, false, folder + "/gone.mp4", "", false},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        advance(1);
        std::string guid = "r" + std::to_string(++n);
        auto row = OVSccVideoInfo::cacheVideoInfo(video(guid, {"mp4500k=u=1"}), c.state);
        ASSERT_TRUE(row);
        row->setLocalPath(c.localPath);
        if (!c.file.empty()) {
            ASSERT_TRUE(base::fs::writeFileAtomic(c.file, "data"));
        }
        if (c.running) {
            // Marks the row as running for the manager and gives it a resume data file to be
            // cleaned up.
            manager->downloadArray = {row};
            ASSERT_TRUE(base::fs::createDirectories(manager->resumeDataDirectory()));
            ASSERT_TRUE(base::fs::writeFileAtomic(*manager->resumeDataPath(guid), "resume"));
        }
        // Clears calls from earlier cases so each case sees only its own.
        manager->cancelled.clear();

        OVSccVideoInfo::deleteCacheVideoInfo(row);
        EXPECT_FALSE(OVSccVideoInfo::getsccVideoByGuid(guid, OVSccVideoInfo::kCache));
        if (!c.file.empty()) {
            EXPECT_FALSE(base::fs::exists(c.file));
        }
        EXPECT_EQ(manager->cancelled, c.cancelled ? std::vector<std::string>{guid} : std::vector<std::string>{});
        if (c.running) {
            EXPECT_TRUE(manager->downloadArray.empty());
            EXPECT_FALSE(base::fs::exists(*manager->resumeDataPath(guid)));
        }
    }
    // The file outside the folder survived, and the deletes never removed the folder itself.
    EXPECT_EQ(base::fs::readFile(outside).value_or(""), "precious");
    EXPECT_TRUE(base::fs::isDirectory(folder));
}

TEST_F(HistoryAndCacheTest, DeletingGroupsAndKinds)
{
    auto make = [&](const std::string& guid, bool isFM) {
        advance(1);
        return isFM ? OVSccVideoInfo::cacheVideoInfo(audio(guid, {{"http://a/x.mp3", "1"}}), 3)
                    : OVSccVideoInfo::cacheVideoInfo(video(guid, {"mp4500k=u=1"}), 3);
    };
    auto v1 = make("v1", false);
    auto v2 = make("v2", false);
    auto v3 = make("v3", false);
    make("a1", true);
    make("a2", true);
    OVSccVideoInfo::saveSeenVideoInfo(video("v1"), "9");

    // A nested list, a single row and a null pointer are accepted together, and all three video
    // rows go.
    OVSccVideoInfo::deleteCacheVideoInfos({OVSccVideoInfoList{v1, v2}, v3, std::shared_ptr<OVSccVideoInfo>()});
    EXPECT_TRUE(OVSccVideoInfo::getAllCacheVideoInfos(false).empty());
    // The flag keeps the kinds apart: false lists video rows, true the two audio rows.
    EXPECT_EQ(OVSccVideoInfo::getAllCacheVideoInfos(true).size(), 2u);
    OVSccVideoInfo::deleteAllCacheVideoInfos(true);
    EXPECT_TRUE(OVSccVideoInfo::getAllCacheSccInfos().empty());
    // The history row of the same video stays.
    EXPECT_TRUE(OVSccVideoInfo::getsccVideoByGuid("v1", OVSccVideoInfo::kHistory));
}

TEST_F(HistoryAndCacheTest, UpgradeMakesEveryRowAVideoRow)
{
    OVSccVideoInfo::collectVideoInfo(audio("s1", {}));
    OVSccVideoInfo::collectVideoInfo(video("v1"));
    struct Case {
        const char* latestVersion;
        bool needed;
    };
    // Only a latest version below 7.2 needs the upgrade. Versions are compared part by part, so
    // 7.10.0 counts as above 7.2, and an empty version needs nothing.
    const Case cases[] = {{"7.1.9", true},   {"7.2", false}, {"7.2.0", false}, {"10.0.0", false},
                          {"7.10.0", false}, {"6.9", true},  {"", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(OVSccVideoInfo::needsForceUpdateFromVersion(c.latestVersion), c.needed) << c.latestVersion;
    }

    // Turns the audio favourite into a video row, so after reopen both favourites are video rows
    // and none is audio.
    OVSccVideoInfo::forceUpdateSccInfo();
    reopen();
    EXPECT_EQ(OVSccVideoInfo::getAllCollectVideoInfos(false).size(), 2u);
    EXPECT_TRUE(OVSccVideoInfo::getAllCollectVideoInfos(true).empty());
}
