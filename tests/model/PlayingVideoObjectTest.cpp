/*
 * Checks PlayingVideoObject::changeToPlayingObject, which turns a stored model or a push
 * dictionary into a play item. Each case builds its model through the test store context. Models
 * are home feed entries saved by OVHomeInfo::saveOtherInfo, topic videos, imported live channels,
 * audio resources and offline cache rows. fieldsOf flattens the resulting item into a map of texts
 * that is compared whole. Further tests check that playing a live channel adds nothing to the
 * store and that a cache row finds its audio file in the current offline folder. They also check
 * that unsupported objects and non-dictionary JSON give no item.
 */
#include <functional>
#include <map>

#include <gtest/gtest.h>

#include "app/model/FMFileInfo.h"
#include "platform/base/Json.h"
#include "app/model/FMResourceInfo.h"
#include "app/model/OVGrayList.h"
#include "app/model/OVHomeInfo.h"
#include "app/model/OVLiveChannelInfo.h"
#include "app/model/OVSccVideoInfo.h"
#include "app/model/OVVideoInfo.h"
#include "app/model/PlayingVideoObject.h"
#include "platform/base/AppHome.h"
#include "platform/base/Files.h"
#include "tests/model/ModelTest.h"

namespace {

using Fields = std::map<std::string, std::string>;

// The item's non-empty fields, flags and files as texts.
Fields fieldsOf(const PlayingVideoObject& item)
{
    // The map is compared with operator==, so an expected map must name exactly the non-empty
    // fields; a field filled by surprise shows up as an extra key.
    Fields all = {{"meb_id", item.meb_id},     {"memberType", item.memberType},
                  {"guid", item.guid},         {"image", item.image},
                  {"title", item.title},       {"playTime", item.playTime},
                  {"topicId", item.topicId},   {"topicType", item.topicType},
                  {"mediaUrl", item.mediaUrl}, {"audioUrl", item.audioUrl},
                  {"mUrl", item.mUrl},         {"videoInReview", item.videoInReview},
                  {"weMedia", item.weMedia},   {"duration", item.duration}};
    std::string flags;
    // Flags are joined in this fixed order with single spaces: a live item made from a push gives
    // "push live", never "live push".
    for (auto [name, on] : {std::pair{"download", item.isDownLoad}, std::pair{"push", item.isFromPush},
                            std::pair{"wemedia", item.isWeMedia}, std::pair{"live", item.isLiveMedia}})
        if (on)
            flags += (flags.empty() ? "" : " ") + std::string(name);
    all["flags"] = flags;
    std::string files;
    // Rows from videoFileRows print as useType=mediaUrl, and entries of videoFiles that cast to
    // FMFileInfo print as their path. One string therefore covers both feed models and audio
    // resources.
    for (const auto& f : item.videoFileRows())
        files += (files.empty() ? "" : " ") + f->useType() + "=" + f->mediaUrl();
    for (const auto& f : store::castAll<FMFileInfo>(item.videoFiles))
        files += (files.empty() ? "" : " ") + f->filePath();
    all["files"] = files;
    // Dropping empty values lets each case list only the fields its model actually sets.
    std::erase_if(all, [](const auto& kv) { return kv.second.empty(); });
    return all;
}

class PlayingVideoObjectTest : public ModelTest {
protected:
    // Saves one feed entry and returns the first row saveOtherInfo gives back, or null if it saved
    // none. The member type also shapes the infoId: "focus" gives "ffocus", so each kind gets its
    // own entry.
    std::shared_ptr<OVHomeInfo> feedItem(const std::string& memberType)
    {
        base::Value entry = json(R"({"infoId": "f1", "itemId": "i1", "title": "新闻", "playTime": "99",
            "imageList": ["p1", "p2"], "we_id": "w1",
            "memberItem": {"guid": "g1", "id": "m1", "liveUrl": "rtmp://live", "topicId": "t1", "mUrl": "http://m",
                           "duration": "30",
                           "videoFiles": [{"useType": "mp4500k", "mediaUrl": "v500"}, {"useType": "mp3", "mediaUrl": "a.mp3"},
                                          {"useType": "audio", "mediaUrl": "a.live"}]}})");
        entry["memberType"] = memberType;
        entry["infoId"] = "f" + memberType;
        auto rows = OVHomeInfo::saveOtherInfo(base::Value::array({entry}), 0, "20", "standard", false);
        return rows.empty() ? nullptr : rows[0];
    }

    std::shared_ptr<OVLiveChannelInfo> liveChannel(const char* dict)
    {
        // Imports a live channel by entity name from a JSON dictionary; the dynamic cast gives
        // null if the import yields any other type.
        return std::dynamic_pointer_cast<OVLiveChannelInfo>(
            ctx().importObject(OVLiveChannelInfo::kEntityName, json(dict)));
    }
};

} // namespace

TEST_F(PlayingVideoObjectTest, MadeFromEachKindOfModel)
{
    struct Case {
        const char* name;
        // The model is built lazily inside the loop, only after isRealInReview has been set for
        // that case.
        std::function<std::shared_ptr<base::Object>()> model;
        bool inReview;
        Fields expected;
    };
    // All three feed cases share these three file rows, printed in the order the entry lists them.
    const std::string mp3Files = "mp4500k=v500 mp3=a.mp3 audio=a.live";
    // Feed items differ by member type. A live room takes liveUrl as its media address, the
    // "audio" row as audio, and the live flag. Focus and video items get no mediaUrl here and take
    // the mp3 row as audio, and only focus sets topicType to its member type.
    const Case cases[] = {
        {"live room feed item",
         [&] { return feedItem("liveroom"); },
         false,
         {{"memberType", "liveroom"},
          {"guid", "g1"},
          {"title", "新闻"},
          {"meb_id", "m1"},
          {"image", "p1|||p2"},
          {"playTime", "99"},
          {"topicId", "t1"},
          {"mediaUrl", "rtmp://live"},
          {"audioUrl", "a.live"},
          {"mUrl", "http://m"},
          {"weMedia", "w1"},
          {"duration", "30"},
          {"flags", "live"},
          {"files", mp3Files}}},
        {"focus feed item",
         [&] { return feedItem("focus"); },
         false,
         {{"memberType", "focus"},
          {"guid", "g1"},
          {"title", "新闻"},
          {"meb_id", "m1"},
          {"image", "p1|||p2"},
          {"playTime", "99"},
          {"topicId", "t1"},
          {"topicType", "focus"},
          {"audioUrl", "a.mp3"},
          {"mUrl", "http://m"},
          {"weMedia", "w1"},
          {"duration", "30"},
          {"files", mp3Files}}},
        {"video feed item",
         [&] { return feedItem("video"); },
         false,
         {{"memberType", "video"},
          {"guid", "g1"},
          {"title", "新闻"},
          {"meb_id", "m1"},
          {"image", "p1|||p2"},
          {"playTime", "99"},
          {"topicId", "t1"},
          {"audioUrl", "a.mp3"},
          {"mUrl", "http://m"},
          {"weMedia", "w1"},
          {"duration", "30"},
          {"files", mp3Files}}},
        {"video detail of a topic",
         [&] {
             // A topic video takes the topic type "lianbo" as its member type instead of the
             // reply's "video". The numeric duration 12.5 comes out as the text "12.5".
             return OVVideoInfo::saveTopicVideoInfo(
                 json(R"({"guid": "v1", "name": "名字", "image": "img", "playTime": "5", "mUrl": "m", "we_id": "w",
                          "duration": 12.5, "memberType": "video", "videoFiles": [{"useType": "mp3", "mediaUrl": "x.mp3"}]})"),
                 "t9", "lianbo");
         },
         false,
         {{"memberType", "lianbo"},
          {"guid", "v1"},
          {"title", "名字"},
          {"image", "img"},
          {"playTime", "5"},
          {"topicId", "t9"},
          {"topicType", "lianbo"},
          {"audioUrl", "x.mp3"},
          {"mUrl", "m"},
          {"weMedia", "w"},
          {"duration", "12.5"},
          {"files", "mp3=x.mp3"}}},
        {"live channel in review",
         [&] {
             // The title is cName unless that is empty. Here cName is empty, so "title" is used;
             // in the next case "娱乐台" wins over "t". With the review flag on, the video row
             // carries videoInReview's "r" while mediaUrl stays "v". A channel with only videoH
             // gets no media or audio address. guid and meb_id both come from channelId.
             return liveChannel(R"({"channelId": "news", "cName": "", "title": "资讯台", "video": "v", "videoM": "m",
                                    "audio": "a", "videoInReview": "r", "img490_490": "img", "mUrl": "mu"})");
         },
         true,
         {{"guid", "news"},
          {"meb_id", "news"},
          {"title", "资讯台"},
          {"image", "img"},
          {"mediaUrl", "v"},
          {"audioUrl", "a"},
          {"mUrl", "mu"},
          {"videoInReview", "r"},
          {"duration", "0"},
          {"flags", "live"},
          {"files", "video=r videoM=m audio=a"}}},
        {"live channel without a main stream",
         [&] { return liveChannel(R"({"channelId": "ent", "cName": "娱乐台", "title": "t", "videoH": "h"})"); },
         false,
         {{"guid", "ent"},
          {"meb_id", "ent"},
          {"title", "娱乐台"},
          {"duration", "0"},
          {"flags", "live"},
          {"files", "videoH=h"}}},
        {"audio resource",
         [&] {
             auto resource = ctx().create<FMResourceInfo>(FMResourceInfo::kEntityName);
             resource->setSource_id("s1");
             resource->setTitle("第一期");
             resource->setImg370_370("sq");
             resource->setDuration("600");
             std::vector<std::shared_ptr<FMFileInfo>> list;
             for (const char* path : {"http://a/1.m4a", "http://a/2.MP3", "http://a/3.mp3"}) {
                 auto file = ctx().create<FMFileInfo>(FMFileInfo::kEntityName);
                 file->setFilePath(path);
                 list.push_back(file);
             }
             resource->setAudiolistArray(list);
             return resource;
         },
         false,
         {{"guid", "s1"},
          {"title", "第一期"},
          {"image", "sq"},
          {"playTime", "600"},
          {"audioUrl", "http://a/2.MP3"},
          {"duration", "600"},
          {"files", "http://a/1.m4a http://a/2.MP3 http://a/3.mp3"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // isRealInReview is shared test state, so it is set for every case to keep one case's
        // value from carrying into the next.
        state->isRealInReview = c.inReview;
        auto model = c.model();
        ASSERT_TRUE(model);
        auto item = PlayingVideoObject::changeToPlayingObject(model);
        ASSERT_TRUE(item);
        EXPECT_EQ(fieldsOf(*item), c.expected);
    }
}

TEST_F(PlayingVideoObjectTest, APlayedLiveChannelLeavesNoRowsInTheStore)
{
    // All five stream kinds are given, so each play yields five file rows, the second being
    // videoH's address.
    auto channel = liveChannel(R"({"channelId": "news", "cName": "资讯台", "video": "v", "videoH": "h", "videoM": "m",
                                   "videoL": "l", "audio": "a"})");
    // Saving first makes the file-row count a baseline of stored rows only.
    ASSERT_TRUE(ctx().save());
    const size_t files = ctx().count(OVVideoFile::kEntityName);
    // Three plays in a row show that the rows are built afresh each time without being added to
    // the context. There are no pending changes, and the stored count is unchanged after another
    // save.
    for (int play = 0; play < 3; ++play) {
        auto item = PlayingVideoObject::changeToPlayingObject(channel);
        ASSERT_TRUE(item);
        ASSERT_EQ(item->videoFileRows().size(), 5u);
        EXPECT_EQ(item->videoFileRows()[1]->mediaUrl(), "h");
    }
    EXPECT_FALSE(ctx().hasChanges());
    ASSERT_TRUE(ctx().save());
    EXPECT_EQ(ctx().count(OVVideoFile::kEntityName), files);
}

TEST_F(PlayingVideoObjectTest, CacheRowFindsItsAudioTrackInTheCurrentFolder)
{
    // The audio files live in the current offline folder, which may differ from the folder
    // recorded in a row's localPath.
    const std::string folder = DownloadManagerContext::offlineVideoDirectory();
    ASSERT_TRUE(base::fs::writeFileAtomic(folder + "/g1.m4a", "audio"));
    ASSERT_TRUE(base::fs::writeFileAtomic(folder + "/g2.mp4", "video"));
    ASSERT_TRUE(base::fs::writeFileAtomic(folder + "/g2.m4a", "audio"));
    struct Case {
        const char* name;
        std::string localPath;
        std::string audioUrl;
    };
    // Only the file name of localPath matters: g1.mp4 under an old folder still finds g1.m4a here.
    // A missing .m4a, a name of "..", or an empty path gives no audio.
    const Case cases[] = {
        {"stored under an earlier folder", "/old/container/Library/Caches/Video/g1.mp4", folder + "/g1.m4a"},
        {"stored where it is", folder + "/g2.mp4", folder + "/g2.m4a"},
        {"no audio track", folder + "/g3.mp4", ""},
        {"a name that leaves the folder", "/old/Video/..", ""},
        {"no path", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cache row is created in the context but never saved; the conversion works from its
        // fields alone.
        auto row = ctx().create<OVSccVideoInfo>(OVSccVideoInfo::kEntityName);
        row->setGuid("g");
        row->setTitle("离线");
        row->setVideoImg("img");
        row->setDuration("8");
        row->setWeMediaId("w");
        row->setLocalPath(c.localPath);
        auto item = PlayingVideoObject::changeToPlayingObject(row);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->audioUrl, c.audioUrl);
        // mediaUrl keeps localPath as stored, even when it points into an earlier folder.
        EXPECT_EQ(item->mediaUrl, c.localPath);
        EXPECT_TRUE(item->isDownLoad);
        EXPECT_EQ(item->guid, "g");
        EXPECT_EQ(item->image, "img");
        EXPECT_EQ(item->weMedia, "w");
        EXPECT_EQ(item->duration, "8");
    }
}

TEST_F(PlayingVideoObjectTest, MadeFromAPushDictionary)
{
    struct Case {
        const char* push;
        Fields expected;
    };
    // "url" becomes the media address, and the type "vrlive" adds the live flag. A numeric videoId
    // of 42 becomes the guid "42". An empty dictionary still gives an item with the push flag and
    // duration "0".
    const Case cases[] = {
        {R"({"type": "vrlive", "videoId": "c1", "title": "直播", "url": "http://live"})",
         {{"memberType", "vrlive"},
          {"guid", "c1"},
          {"title", "直播"},
          {"mediaUrl", "http://live"},
          {"duration", "0"},
          {"flags", "push live"}}},
        {R"({"type": "video", "videoId": 42})",
         {{"memberType", "video"}, {"guid", "42"}, {"duration", "0"}, {"flags", "push"}}},
        {R"({})", {{"duration", "0"}, {"flags", "push"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.push);
        auto item = PlayingVideoObject::changeToPlayingObject(json(c.push));
        ASSERT_TRUE(item);
        EXPECT_EQ(fieldsOf(*item), c.expected);
    }
}

TEST_F(PlayingVideoObjectTest, NothingFromAnyOtherObject)
{
    auto grey = ctx().create<OVGrayList>(OVGrayList::kEntityName);
    // Neither null, nor an existing play item, nor a gray-list row, nor a plain base::Object
    // converts.
    std::shared_ptr<base::Object> others[] = {nullptr, std::make_shared<PlayingVideoObject>(), grey,
                                              std::make_shared<base::Object>()};
    for (const auto& other : others)
        EXPECT_FALSE(PlayingVideoObject::changeToPlayingObject(other));
    // Arrays, strings, null and numbers give no item; only a JSON dictionary is read as a push.
    for (const char* value : {"[]", "\"video\"", "null", "3"})
        EXPECT_FALSE(PlayingVideoObject::changeToPlayingObject(json(value))) << value;
}
