// The record objects' fill rules: share and continuous-play records by the class of
// the item they are filled from.
#include "tests/stats/StatsTest.h"
#include "platform/base/Json.h"

#include "app/model/OVHomeInfo.h"
#include "app/model/OVHomeWeMediaBodyInfo.h"
#include "app/model/OVLiveChannelInfo.h"
#include "app/model/OVLiveRecommendInfo.h"
#include "app/model/OVSccVideoInfo.h"
#include "app/model/OVVideoInfo.h"
#include "app/stats/OVPlayContinueLog.h"
#include "app/stats/ShareLogInfo.h"

using namespace statstest;

namespace {

class RecordObjectsTest : public StatsTest {
protected:
    // Each call creates a separate new entity of T in the store's context.
    template <class T> std::shared_ptr<T> make() { return OrvelDB::context().create<T>(T::kEntityName); }

    std::shared_ptr<OVHomeInfo> feed(const std::string& memberType, const std::string& path)
    {
        auto h = make<OVHomeInfo>();
        h->setMeb_guid("g-feed");
        h->setInfoId("i-feed");
        h->setMemberType(memberType);
        h->setMeb_searchPath(path);
        // we_id is set so that feed items show a wmid; no other item class here fills it.
        h->setWe_id("w5");
        return h;
    }

    std::shared_ptr<OVVideoInfo> details(bool channelVideo, bool topic)
    {
        auto v = make<OVVideoInfo>();
        v->setGuid("g-details");
        v->setSearchPath("1-2");
        v->setMemberType("lianbo");
        v->setIsChannelVideo(channelVideo);
        v->setIsTopic(topic);
        return v;
    }
};

// "id chid echid wmid" of a share record.
std::string shared(const ShareLogInfo& s)
{
    // The order matches the expected strings: id, chid, echid, wmid, joined by single spaces.
    return s.ID + " " + s.statisticId + " " + s.editorChannelId + " " + s.weMediaId;
}

} // namespace

TEST_F(RecordObjectsTest, ShareRecordByItemClass)
{
    state->echannelId = "E1";
    auto live = make<OVLiveChannelInfo>();
    live->setTitle("CCTV-1");
    auto recommend = make<OVLiveRecommendInfo>();
    recommend->setChannelId("lc7");
    struct Case {
        const char* name;
        LogItem item;
        const char* expected;
    };
    // Only the exact spellings "vrLive" and "liveRoom" use the info id; "vrlive" falls back to
    // meb_guid. chid is the path copied unchanged ("1-2"). Details take E1 only when marked
    // channel video or topic. A numeric dictionary id prints as "42". A class not handled here
    // fills nothing.
    const Case cases[] = {
        {"feed item", feed("video", "1-2"), "g-feed 1-2 E1 w5"},
        {"feed item, vrLive", feed("vrLive", "1"), "i-feed 1 E1 w5"},
        {"feed item, liveRoom", feed("liveRoom", "1"), "i-feed 1 E1 w5"},
        {"feed item, vrlive (other spelling)", feed("vrlive", "1"), "g-feed 1 E1 w5"},
        {"video details, channel video", details(true, false), "g-details 1-2 E1 "},
        {"video details, topic", details(false, true), "g-details 1-2 E1 "},
        {"video details, neither", details(false, false), "g-details 1-2  "},
        {"live channel", live, "CCTV-1   "},
        {"live recommendation", recommend, "lc7   "},
        {"dictionary", base::Value{{"id", 42}}, "42  E1 "},
        {"dictionary without id", base::Value{{"guid", "x"}}, "  E1 "},
        {"anything else", std::shared_ptr<base::Object>(make<OVSccVideoInfo>()), "   "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShareLogInfo share;
        share.initData();
        share.setShareLogInfoWithPlatformType("qq", false, c.item, "p1");
        EXPECT_EQ(shared(share), c.expected);
        // The platform, the success flag ("no" for false) and the page are copied for every item
        // class.
        EXPECT_EQ(share.platformType + share.isSuccess + share.pageID, "qqnop1");
    }
}

TEST_F(RecordObjectsTest, ContinuousPlayChannelByItemClass)
{
    auto body = make<OVHomeWeMediaBodyInfo>();
    body->setMemberType("lianbo");
    body->setMeb_searchPath("3-4");
    auto row = make<OVSccVideoInfo>();
    row->setMemberType("focus");
    row->setSearchPath("5");
    struct Case {
        const char* name;
        LogItem item;
        const char* chid;
    };
    // A lianbo details item gets the prefix 12766_ with its dashes kept ("12766_1-2"). focus and
    // cmpptopic feed items get their own prefixes. A lianbo item with no path gives empty. Plain
    // and unmarked items keep their path, and a dictionary gives empty even when it has a
    // searchPath.
    const Case cases[] = {
        {"video details, lianbo", details(false, false), "12766_1-2"},
        {"feed item, focus", feed("focus", "9"), "12767_9"},
        {"feed item, cmpptopic", feed("cmpptopic", "9"), "12768_9"},
        {"feed item, lianbo, no path", feed("lianbo", ""), ""},
        {"feed item, plain", feed("video", "9"), "9"},
        {"self-media video, unmarked", body, "3-4"},
        {"history row, unmarked", row, "5"},
        {"dictionary", base::Value{{"searchPath", "1"}}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both an empty and a set state value are tried, to show that editorChannelId is copied
        // from state whatever the item is.
        for (const char* echid : {"", "E2"}) {
            state->echannelId = echid;
            OVPlayContinueLog log;
            log.initData();
            log.setContinueInfoWithWithVideo(c.item, "picPlayer", "30", "3");
            EXPECT_EQ(log.chid, c.chid);
            EXPECT_EQ(log.editorChannelId, echid);
            EXPECT_EQ(log.type + "/" + log.dur + "/" + log.num, "picPlayer/30/3");
        }
    }
}
