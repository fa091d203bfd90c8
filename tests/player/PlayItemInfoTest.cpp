// The play context: content kinds, the audio-mode rule, list stepping and the log start.
#include "app/model/ADNormalInfo.h"
#include "app/model/OVHomeTopicInfo.h"
#include "app/model/OVLiveChannelInfo.h"
#include "app/model/OVVideoInfo.h"
#include "tests/player/PlayerTest.h"

namespace {

using playertest::PlayerTest;

class PlayItemInfoTest : public PlayerTest {
protected:
    // Creates a row of entity T in the shared OrvelDB context. The tests use only its identity and
    // entity kind.
    template <class T> std::shared_ptr<base::Object> row() { return OrvelDB::context().create<T>(T::kEntityName); }
};

} // namespace

TEST_F(PlayItemInfoTest, FreshContextIsOnDemandVideo)
{
    // The fixture's context is the shared object. A fresh one has kind 0, which answers as
    // on-demand video, with an empty channel id and title and audio mode off.
    EXPECT_EQ(PlayItemInfo::shareObject(), context);
    EXPECT_EQ(context->modelType(), 0u);
    EXPECT_TRUE(PlayItemInfo::isPlayVideoType());
    EXPECT_EQ(context->logChannelId, "");
    EXPECT_FALSE(context->isAudioMode);
    EXPECT_EQ(context->playtTitle(), "");
}

TEST_F(PlayItemInfoTest, KindTestsAndAudioMode)
{
    // kind -> the tests that answer true (video, topic, live, VR live, VR video, list, FM,
    // FM offline, any offline) and the audio flag without and with the audio entry.
    struct Case {
        // yes lists the names of the tests that answer true, in the order of the add calls,
        // separated by spaces. Kind 8 answers both fmdownload and download, and kind 9 answers
        // none.
        uint64_t kind;
        const char* yes;
        bool audio;
    };
    const Case cases[] = {
        {0, "video", false},    {1, "topic", false},   {2, "live", false},
        {3, "vr", false},       {4, "vrvideo", false}, {5, "list", false},
        {6, "download", false}, {7, "fm", true},       {8, "fmdownload download", true},
        {9, "", false},
    };
    for (const auto& c : cases) {
        for (bool fromAudioEnter : {false, true}) {
            // The audio-entry flag is set before setModelType because the audio-mode rule is
            // applied when the kind is set. Audio mode is on for kinds 7 and 8, or for any kind
            // while the flag is set.
            state->isFromAudioEnter = fromAudioEnter;
            context->setModelType(c.kind);
            std::string yes;
            auto add = [&](bool on, const char* name) {
                if (on)
                    yes += (yes.empty() ? "" : " ") + std::string(name);
            };
            add(PlayItemInfo::isPlayVideoType(), "video");
            add(PlayItemInfo::isPlayTopicType(), "topic");
            add(PlayItemInfo::isPlayLiveType(), "live");
            add(PlayItemInfo::isPlayVRType(), "vr");
            add(PlayItemInfo::isPlayVRVideoType(), "vrvideo");
            add(PlayItemInfo::isPlayListType(), "list");
            add(PlayItemInfo::isPlayFMType(), "fm");
            add(PlayItemInfo::isPlayFMDownLoadType(), "fmdownload");
            add(PlayItemInfo::isPlayDownLoadType(), "download");
            EXPECT_EQ(yes, c.yes) << "kind " << c.kind;
            EXPECT_EQ(context->isAudioMode, c.audio || fromAudioEnter) << "kind " << c.kind;
        }
    }
    // setting the flag itself changes nothing else
    context->setModelType(PlayModelType::FM);
    // Writing isAudioMode directly leaves the kind at 7.
    context->isAudioMode = false;
    EXPECT_EQ(context->modelType(), 7u);
}

TEST_F(PlayItemInfoTest, SteppingThroughTheList)
{
    auto video = [&] { return row<OVVideoInfo>(); };
    auto ad = [&] { return row<ADNormalInfo>(); };
    struct Case {
        const char* name;
        std::vector<std::shared_ptr<base::Object>> list;
        int64_t index;
        bool forward;
        int expectedRow; // index of the row returned, -1 for nothing
        int64_t expectedIndex;
    };
    auto topic = row<OVHomeTopicInfo>();
    auto channel = row<OVLiveChannelInfo>();
    // Worked steps: forward from 0 over an ad at 1 lands on 2. Backward from 2 reaches the ad at
    // 1, returns nothing and leaves the index at 1. A live channel row ends the step the same way.
    // With only ad rows, each is looked at once and the index comes back to 0. An empty list keeps
    // its index of 4. Backward from 7 on a two-row list gives row 1. Forward from -5 gives row 0.
    std::vector<Case> cases = {
        {"forward wraps to the first row", {video(), video(), video()}, 2, true, 0, 0},
        {"backward wraps to the last row", {video(), video(), video()}, 0, false, 2, 2},
        {"forward skips an ad row", {video(), ad(), video()}, 0, true, 2, 2},
        {"backward stops on an ad row", {video(), ad(), video()}, 2, false, -1, 1},
        {"a topic row is playable forward", {video(), topic}, 0, true, 1, 1},
        {"a topic row is playable backward", {topic, video()}, 1, false, 0, 0},
        {"another kind ends the step", {video(), channel}, 0, true, -1, 1},
        {"only ad rows: each looked at once", {ad(), ad(), ad()}, 0, true, -1, 0},
        {"empty list", {}, 4, true, -1, 4},
        {"empty list backward", {}, 4, false, -1, 4},
        {"index beyond a shrunk list", {video(), video()}, 7, false, 1, 1},
        {"negative index", {video(), video()}, -5, true, 0, 0},
    };
    for (const auto& c : cases) {
        context->videoList = c.list;
        context->playIndex = c.index;
        auto got = c.forward ? PlayItemInfo::nextPlayVideo() : PlayItemInfo::prevPlayVideo();
        if (c.expectedRow < 0)
            EXPECT_EQ(got, nullptr) << c.name;
        else
            EXPECT_EQ(got, c.list[static_cast<size_t>(c.expectedRow)]) << c.name;
        EXPECT_EQ(context->playIndex, c.expectedIndex) << c.name;
    }
}

TEST_F(PlayItemInfoTest, LocatingTheItemAndClearing)
{
    auto a = row<OVVideoInfo>();
    auto b = row<OVVideoInfo>();
    context->videoList = {a, b, b};
    context->playIndex = 0;
    context->playVideo = b;
    // b sits at both 1 and 2, and the first match, 1, is taken. An item not in the list leaves the
    // index as it was.
    PlayItemInfo::updatePlayIndex();
    EXPECT_EQ(context->playIndex, 1);
    context->playVideo = row<OVVideoInfo>();
    PlayItemInfo::updatePlayIndex();
    EXPECT_EQ(context->playIndex, 1);

    context->start = 12;
    context->finishMedia = a;
    // clearPlayInfo resets start, index, list, current item and finished item together.
    PlayItemInfo::clearPlayInfo();
    EXPECT_EQ(context->start, 0);
    EXPECT_EQ(context->playIndex, 0);
    EXPECT_TRUE(context->videoList.empty());
    EXPECT_EQ(context->playVideo, nullptr);
    EXPECT_EQ(context->finishMedia, nullptr);
}

TEST_F(PlayItemInfoTest, LogStartKeepsThePreviousValue)
{
    // Each new start moves the previous value into videoLogPreStartTime, so 12.5 is kept when 30
    // is set.
    context->setVideoLogStartTime(12.5);
    context->setVideoLogStartTime(30);
    EXPECT_EQ(context->videoLogStartTime, 30);
    EXPECT_EQ(context->videoLogPreStartTime, 12.5);
}
