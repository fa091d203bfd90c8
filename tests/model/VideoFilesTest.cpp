/*
 * Checks how OVVideoFile picks play and audio addresses from media-file rows and renames
 * 360-degree stream names when rows are saved. It also checks how OVVideoInfo saves video details,
 * related videos and topic videos together with their files and title line counts. The files
 * helper turns "useType=mediaUrl" texts into rows through saveHomePageVideofileInfo, and describe
 * turns rows back into that text. The last test covers the start-up clean-up of file rows that
 * have no owner, and the removal of a feed page's files when the page is replaced.
 */
#include <gtest/gtest.h>

#include "app/model/OVHomeInfo.h"
#include "platform/base/Json.h"
#include "app/model/OVVideoFile.h"
#include "app/model/OVVideoInfo.h"
#include "tests/model/ModelTest.h"

namespace {

using VideoFilesTest = ModelTest;

// Media-file rows from "useType=mediaUrl" texts (an empty address after "=").
OVVideoFileList files(const std::vector<std::string>& entries)
{
    // Entries keep their given order, which the fallback cases rely on. The false flag means
    // VRmp44M maps to mp41M with its own address, as the VR test shows.
    base::Value list = base::Value::array();
    for (const auto& entry : entries) {
        auto eq = entry.find('=');
        list.push_back({{"useType", entry.substr(0, eq)}, {"mediaUrl", entry.substr(eq + 1)}});
    }
    return OVVideoFile::saveHomePageVideofileInfo(list, false);
}

std::string describe(const OVVideoFileList& rows)
{
    std::string out;
    for (const auto& f : rows)
        out += (out.empty() ? "" : " ") + f->useType() + "=" + f->mediaUrl();
    return out;
}

} // namespace

TEST_F(VideoFilesTest, PlayAddressFallsBackInTheFixedOrder)
{
    struct Case {
        const char* name;
        std::vector<std::string> files;
        std::string preferred;
        bool live;
        const char* chosen; // "useType=mediaUrl", or "" for nothing
    };
    // A preferred type whose address is empty counts as not preferred, so "mp41M=" loses to
    // "mp4500k=b". On demand, definitions are tried from highest down, and the whole list is
    // searched for each before the next is tried. Live order tries videoH first and videoL ahead
    // of video. Live names never match on demand, mp3 matches only when asked for, and an
    // unconverted VR name matches nothing here.
    const Case cases[] = {
        {"preferred with an address", {"mp4500k=b", "mp41M=c"}, "mp4500k", false, "mp4500k=b"},
        {"preferred without an address", {"mp4500k=b", "mp41M="}, "mp41M", false, "mp4500k=b"},
        {"on demand, highest first", {"mp4350k=a", "mp4500k=b", "mp41M=c"}, "mp3", false, "mp41M=c"},
        {"each definition searched through the list", {"mp4350k=a", "mp4500k=", "mp4500k=b"}, "x", false, "mp4500k=b"},
        {"live order puts videoL before video", {"video=v", "videoL=l"}, "videoM", true, "videoL=l"},
        {"live high first", {"video=v", "videoL=l", "videoH=h", "videoM=m"}, "", true, "videoH=h"},
        {"live streams are not on demand", {"video=v", "videoH=h"}, "mp41M", false, ""},
        {"audio only on demand", {"mp3=a"}, "mp4500k", false, ""},
        {"audio asked for", {"mp3=a"}, "mp3", false, "mp3=a"},
        {"unconverted 360-degree name only when asked", {"VRmp48M=x"}, "mp41M", false, ""},
        {"empty list", {}, "mp41M", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A null result prints as an empty string, which the cases write as "".
        auto chosen = OVVideoFile::getPlayAddress(files(c.files), c.preferred, c.live);
        EXPECT_EQ(chosen ? chosen->useType() + "=" + chosen->mediaUrl() : std::string(), c.chosen);
    }
}

TEST_F(VideoFilesTest, AudioAddressDependsOnLiveOrNot)
{
    // On demand, the empty mp3 row is skipped for "a". Live reads only the "audio" row, so mp3
    // rows give an empty optional.
    OVVideoFileList onDemand = files({"mp4500k=v", "mp3=", "mp3=a"});
    EXPECT_EQ(OVVideoFile::getAuidoUrl(onDemand, false).value_or("-"), "a");
    EXPECT_EQ(OVVideoFile::getAuidoUrl(onDemand, true).value_or("-"), "-");
    EXPECT_EQ(OVVideoFile::getAuidoUrl(files({"video=v", "audio=l"}), true).value_or("-"), "l");
    // getVideoFile returns the first row of the type even when its address is empty, and null when
    // no row has that type.
    EXPECT_EQ(OVVideoFile::getVideoFile(onDemand, "mp3")->mediaUrl(), "");
    EXPECT_FALSE(OVVideoFile::getVideoFile(onDemand, "mp41M"));
}

TEST_F(VideoFilesTest, VRNamesAreConvertedAndTheVRFlagCopiesThe2MStream)
{
    base::Value reply = json(R"([{"useType": "VRmp41M", "mediaUrl": "u1"}, {"useType": "VRmp42M", "mediaUrl": "u2"},
                                 {"useType": "VRmp44M", "mediaUrl": "u4"}])");
    // VRmp41M becomes mp4350k, VRmp42M becomes mp4500k, and VRmp44M becomes mp41M. With the flag
    // true, the mp41M row takes the 2M address u2 instead of u4.
    EXPECT_EQ(describe(OVVideoFile::saveHomePageVideofileInfo(reply, true)), "mp4350k=u1 mp4500k=u2 mp41M=u2");
    EXPECT_EQ(describe(OVVideoFile::saveHomePageVideofileInfo(reply, false)), "mp4350k=u1 mp4500k=u2 mp41M=u4");
    // An empty array and a non-array value both save no rows.
    EXPECT_TRUE(OVVideoFile::saveHomePageVideofileInfo(base::Value::array(), true).empty());
    EXPECT_TRUE(OVVideoFile::saveHomePageVideofileInfo(json(R"({"useType": "mp3"})"), true).empty());
}

TEST_F(VideoFilesTest, VideoDetailsWithTheirFilesAndLines)
{
    base::Value reply = json(R"({"guid": "g1", "title": "", "name": "NAME", "memberType": "VRVideo",
        "duration": 125, "videoFiles": [{"useType": "VRmp42M", "mediaUrl": "u2"}, {"useType": "VRmp44M", "mediaUrl": "u4"}]})");
    // The title is empty, so the 40-wide name is what gets counted. The member type is lowered to
    // "vrvideo" and the VR names are converted with the flag off.
    reply["name"] = titlelines::wideTitle(40);
    auto video = OVVideoInfo::saveVideoInfo(reply, false);
    ASSERT_TRUE(video);
    EXPECT_EQ(video->memberType(), "vrvideo");
    EXPECT_EQ(describe(video->infoFiles()), "mp4500k=u2 mp41M=u2");
    // the name stands in for the missing title, beside the picture
    EXPECT_EQ(video->lines(), titlelines::count(40, titlelines::besidePicture()));
    EXPECT_EQ(video->duration(), 125);

    // Without a file list the kind stays as the reply gave it; without any title no count.
    auto plain = OVVideoInfo::saveVideoInfo(json(R"({"guid": "g2", "memberType": "Video", "videoFiles": {}})"), true);
    ASSERT_TRUE(plain);
    // videoFiles is an object, not an array, so no files are saved and "Video" keeps its case.
    // Without a title or name, lines stays unset. An empty object or an array saves nothing.
    EXPECT_EQ(plain->memberType(), "Video");
    EXPECT_TRUE(plain->infoFiles().empty());
    EXPECT_FALSE(plain->lines());
    EXPECT_FALSE(OVVideoInfo::saveVideoInfo(base::Value::object(), false));
    EXPECT_FALSE(OVVideoInfo::saveVideoInfo(base::Value::array(), false));

    // The saves leave the rows for the next save of the store.
    EXPECT_TRUE(ctx().hasChanges());
    OrvelDB::save();
    // Reopening proves that the file rows were stored linked to their video, not just kept in
    // memory.
    reopen();
    auto stored = OVVideoInfo::getVideoInfoByVideoId("g1");
    ASSERT_TRUE(stored);
    EXPECT_EQ(describe(stored->infoFiles()), "mp4500k=u2 mp41M=u2");
}

TEST_F(VideoFilesTest, RelatedAndTopicVideos)
{
    // Entries that are not dictionaries are skipped, so three entries give two videos. A missing
    // or empty key gives none.
    auto related = OVVideoInfo::saveRelateVideosInfo(json(R"({"guidRelativeVideoInfo": [
        {"guid": "r1", "title": "甲", "memberType": "vrvideo",
         "videoFiles": [{"useType": "VRmp42M", "mediaUrl": "u2"}, {"useType": "VRmp44M", "mediaUrl": "u4"}]},
        "not a video", {"guid": "r2", "title": "乙"}]})"));
    ASSERT_EQ(related.size(), 2u);
    EXPECT_EQ(describe(related[0]->infoFiles()), "mp4500k=u2 mp41M=u2");
    EXPECT_TRUE(OVVideoInfo::saveRelateVideosInfo(json(R"({"guidRelativeVideoInfo": []})")).empty());
    EXPECT_TRUE(OVVideoInfo::saveRelateVideosInfo(json(R"({"other": 1})")).empty());

    auto topic = OVVideoInfo::saveTopicVideoInfo(json(R"({"guid": "t1", "title": "专题视频"})"), "88", "lianbo");
    ASSERT_TRUE(topic);
    EXPECT_EQ(topic->topicId(), "88");
    EXPECT_EQ(topic->topicType(), "lianbo");
    EXPECT_TRUE(topic->isTopic());
    EXPECT_TRUE(topic->lines());
    // A null value saves no topic video.
    EXPECT_FALSE(OVVideoInfo::saveTopicVideoInfo(base::Value(), "88", "lianbo"));
}

TEST_F(VideoFilesTest, StartUpCleanUpRemovesOnlyFilesWithoutAnOwner)
{
    // Four rows in all: one under the feed entry, one under the video, and the two orphans from
    // the helper.
    base::Value entry = json(R"({"infoId": "a", "itemId": "1", "title": "t", "memberType": "video",
        "memberItem": {"guid": "g", "videoFiles": [{"useType": "mp4500k", "mediaUrl": "u"}]}})");
    OVHomeInfo::saveOtherInfo(base::Value::array({entry}), 0, "21", "picture", false);
    OVVideoInfo::saveVideoInfo(json(R"({"guid": "v", "videoFiles": [{"useType": "mp3", "mediaUrl": "m"}]})"), false);
    files({"video=orphan", "videoL=orphan"});
    OrvelDB::save();
    EXPECT_EQ(ctx().count(OVVideoFile::kEntityName), 4u);

    // The clean-up takes effect once the store is reopened, leaving the two owned rows; the feed
    // entry still holds its single file.
    OVVideoFile::deleteAllVideoFiles();
    reopen();
    EXPECT_EQ(ctx().count(OVVideoFile::kEntityName), 2u);
    EXPECT_EQ(OVHomeInfo::findOVHomeInfoWithInfoId("a")->videoFiles().size(), 1u);

    // A replaced page takes its files with it.
    OVHomeInfo::saveOtherInfo(base::Value::array(), 0, "21", "picture", false);
    // Saving the same page with no entries removes the feed entry's file, leaving only the
    // video's.
    EXPECT_EQ(ctx().count(OVVideoFile::kEntityName), 1u);
}
