// Which file the player plays for an item: by kind, by the stored definition, and the
// cyclic step-down of an automatic retry.
#include "app/model/OVVideoFile.h"
#include "app/model/PlayingVideoObject.h"
#include "tests/player/PlayerTest.h"

namespace {

using playertest::PlayerTest;

// One row of the table: the fields above the expectation marker set up the item, the stored
// definition and the controls, and the rest are compared after the single call to
// getVieoFileWithVideo.
struct FileCase {
    const char* name;
    // Passed to context->setModelType; the loop treats only 2 as live, so kind 4 still reads and
    // writes the on-demand key.
    uint64_t kind;
    std::vector<std::pair<std::string, std::string>> files; // useType, mediaUrl
    std::string setting; // "defaultUsetype" or "defaultLiveUseType" for live kinds
    // Written into the controls' liveUseType for live kinds or currentUseType otherwise before the
    // choice, and read back from the same field afterwards.
    std::string chooserKey;
    bool retry = false;
    bool changeByUser = false;
    // expected
    std::optional<std::string> url; // the file's address, nothing for no file
    bool success = true;
    // Equals the item's duration string "30" when a file is chosen; the failing cases expect 0.
    float duration = 30;
    // Read back from the same settings key, so a fallback that rewrites the stored definition
    // shows up here.
    std::string settingAfter;
    std::string chooserAfter;
    // Expected controls.dataRateList, which is compared with the sort's best-first order rather
    // than the order the files were given in.
    std::optional<std::vector<std::string>> list;
    // Whether the controls recorded exactly one reloadDataRate call during this case's choice.
    bool reloaded = false;
};

class FileChoiceTest : public PlayerTest {
protected:
    // Builds a playable item with duration "30" and an audio address, adding one stored
    // OVVideoFile per pair in the given order; repeated use types are kept as separate files.
    std::shared_ptr<PlayingVideoObject> item(const std::vector<std::pair<std::string, std::string>>& files)
    {
        auto object = std::make_shared<PlayingVideoObject>();
        object->duration = "30";
        object->audioUrl = "http://a/a.mp3";
        for (const auto& [type, url] : files) {
            auto file = OrvelDB::context().create<OVVideoFile>(OVVideoFile::kEntityName);
            file->setUseType(type);
            file->setMediaUrl(url);
            object->videoFiles.push_back(file);
        }
        return object;
    }

    // Starts as calls 0, success false and duration -1, so an answer whose callback never ran
    // cannot match any expected row.
    struct Answer {
        int calls = 0;
        std::shared_ptr<OVVideoFile> file;
        bool success = false;
        float duration = -1;
    };

    // The callback captures the local answer by reference, so these tests rely on the completion
    // running before getVieoFileWithVideo returns; that is why every case checks calls == 1.
    Answer choose(OVPlayerView& player, const std::shared_ptr<base::Object>& object, bool retry)
    {
        Answer answer;
        player.getVieoFileWithVideo(object, retry, [&](std::shared_ptr<OVVideoFile> f, bool s, float d) {
            ++answer.calls;
            answer.file = f;
            answer.success = s;
            answer.duration = d;
        });
        return answer;
    }
};

} // namespace

TEST_F(FileChoiceTest, DefinitionFromTheSettingsAndItsStepDown)
{
    using L = std::vector<std::string>;
    // Given out of order on purpose: the expected list is mp41M, mp4500k, mp4350k, so a step down
    // from mp4500k gives mp4350k and one from mp4350k wraps to mp41M.
    const std::vector<std::pair<std::string, std::string>> vod = {
        {"mp4350k", "http://v/350"}, {"mp41M", "http://v/1M"}, {"mp4500k", "http://v/500"}};
    const std::vector<std::pair<std::string, std::string>> live = {
        {"videoL", "http://l/L"}, {"video", "http://l/auto"}, {"videoH", "http://l/H"}, {"videoM", "http://l/M"}};
    std::vector<FileCase> cases = {
        {"missing definition falls back and becomes the default",
         0,
         {{"mp4500k", "http://v/500"}, {"mp4350k", "http://v/350"}},
         "mp41M",
         "",
         false,
         false,
         "http://v/500",
         true,
         30,
         "mp4500k",
         "",
         L{"mp4500k", "mp4350k"},
         true},
        {"the stored definition plays", 0, vod, "mp4350k", "", false, false, "http://v/350", true, 30, "mp4350k", "",
         L{"mp41M", "mp4500k", "mp4350k"}, false},
        {"automatic retry steps down", 0, vod, "mp4500k", "mp4500k", true, false, "http://v/350", true, 30, "mp4500k",
         "mp4350k", L{"mp41M", "mp4500k", "mp4350k"}, true},
        {"automatic retry wraps to the best", 0, vod, "mp4500k", "mp4350k", true, false, "http://v/1M", true, 30,
         "mp4500k", "mp41M", L{"mp41M", "mp4500k", "mp4350k"}, true},
        {"automatic retry with no chooser key uses the setting", 0, vod, "mp4500k", "", true, false, "http://v/500",
         true, 30, "mp4500k", "mp4500k", L{"mp41M", "mp4500k", "mp4350k"}, true},
        {"retry keeps a key of the chooser it falls back from",
         0,
         {{"mp4500k", "http://v/500"}},
         "mp4500k",
         "mp4500k",
         true,
         false,
         "http://v/500",
         true,
         30,
         "mp4500k",
         "mp4350k",
         L{"mp4500k"},
         true},
        {"a user's pick is not stepped down", 0, vod, "mp41M", "mp4350k", true, true, "http://v/1M", true, 30, "mp41M",
         "mp4350k", L{"mp41M", "mp4500k", "mp4350k"}, false},
        {"a 360-degree key is not an on-demand definition",
         4,
         {{"VRmp41M", "http://v/vr"}, {"mp4500k", "http://v/500"}},
         "mp4500k",
         "",
         false,
         false,
         "http://v/500",
         true,
         30,
         "mp4500k",
         "",
         L{"mp4500k"},
         false},
        {"live retry wraps from the lowest to automatic", 2, live, "videoH", "videoL", true, false, "http://l/auto",
         true, 30, "videoH", "video", L{"video", "videoH", "videoM", "videoL"}, true},
        {"live list is ordered and without repeats",
         2,
         {{"videoL", "http://l/L"}, {"video", "http://l/auto"}, {"videoL", "http://l/L2"}},
         "video",
         "",
         false,
         false,
         "http://l/auto",
         true,
         30,
         "video",
         "",
         L{"video", "videoL"},
         false},
        {"live fallback order starts at the high definition",
         2,
         {{"videoM", "http://l/M"}, {"videoH", "http://l/H"}},
         "video",
         "",
         false,
         false,
         "http://l/H",
         true,
         30,
         "videoH",
         "",
         L{"videoH", "videoM"},
         true},
        {"no file with an address",
         0,
         {{"mp4500k", ""}},
         "mp4500k",
         "",
         false,
         false,
         std::nullopt,
         false,
         0,
         "mp4500k",
         "",
         L{"mp4500k"},
         false},
        {"no definition stored", 0, vod, "", "", false, false, std::nullopt, false, 0, "", "",
         L{"mp41M", "mp4500k", "mp4350k"}, false},
    };
    // Each case sets the model type and the stored definition before a new player is made, so the
    // player reads this case's values.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        context->setModelType(c.kind);
        // Selects which settings key and which chooser field the case uses; kind 4 (360-degree)
        // goes through the on-demand path.
        const bool isLive = c.kind == 2;
        const char* key = isLive ? "defaultLiveUseType" : "defaultUsetype";
        settings().setString(key, c.setting);
        auto player = makePlayer();
        auto& controls = this->controls(player);
        (isLive ? controls.liveUseType : controls.currentUseType) = c.chooserKey;
        // With this set, a retry keeps the chooser's key: in the user's-pick case mp4350k stays in
        // the chooser while the stored mp41M plays and nothing is reloaded.
        player->isChangeRateByUser = c.changeByUser;
        auto answer = choose(*player, item(c.files), c.retry);
        EXPECT_EQ(answer.calls, 1);
        EXPECT_EQ(answer.success, c.success);
        // Compares the chosen file's address, or nothing when the completion got no file, as in
        // the no-address and no-definition cases.
        EXPECT_EQ(answer.file ? std::optional(answer.file->mediaUrl()) : std::nullopt, c.url);
        EXPECT_FLOAT_EQ(answer.duration, c.duration);
        EXPECT_EQ(settings().getString(key), c.settingAfter);
        EXPECT_EQ(isLive ? controls.liveUseType : controls.currentUseType, c.chooserAfter);
        EXPECT_EQ(controls.dataRateList, c.list);
        // A reload is expected when the chooser or the stored definition changes, for example the
        // fallback from the missing mp41M to mp4500k.
        EXPECT_EQ(controls.count("reloadDataRate"), c.reloaded ? 1u : 0u);
    }
}

// Covers items whose record holds the address itself: an offline copy, a live room and a VR live.
// The files in the item are not consulted.
TEST_F(FileChoiceTest, ItemsWithOneAddress)
{
    struct Case {
        const char* name;
        uint64_t kind;
        bool offline;
        std::string memberType;
        std::string mediaUrl;
        bool success;
        float duration;
        bool listCleared;
    };
    const Case cases[] = {
        {"offline copy", 0, true, "video", "/cache/Video/a.mp4", true, 30, true},
        {"offline copy in list play", 5, true, "video", "/cache/Video/a.mp4", true, 30, true},
        {"offline copy without a file", 6, true, "video", "", false, 0, true},
        {"live room", 2, false, "liveroom", "http://room/live.m3u8", true, 0, true},
        {"live room without an address", 2, false, "liveroom", "", false, 0, true},
        {"VR live", 3, false, "vrlive", "http://vr/live.m3u8", true, 0, false},
        {"VR live without an address", 3, false, "vrlive", "", false, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        context->setModelType(c.kind);
        auto player = makePlayer();
        // Both files have addresses, yet the expected answer is the object's own mediaUrl, which
        // shows the file list is bypassed for these items.
        auto object = item({{"mp4500k", "http://v/500"}, {"video", "http://l/auto"}});
        object->isDownLoad = c.offline;
        object->memberType = c.memberType;
        object->mediaUrl = c.mediaUrl;
        auto answer = choose(*player, object, false);
        EXPECT_EQ(answer.calls, 1);
        EXPECT_EQ(answer.success, c.success);
        // A failing case must hand back no address, even though the record was given an empty one.
        EXPECT_EQ(answer.file ? answer.file->mediaUrl() : "", c.success ? c.mediaUrl : "");
        EXPECT_FLOAT_EQ(answer.duration, c.duration);
        // The rate list is reset once for offline copies and live rooms but not for VR live; in
        // every case dataRateList ends up empty.
        EXPECT_EQ(controls(player).count("setDataRateList"), c.listCleared ? 1u : 0u);
        EXPECT_FALSE(controls(player).dataRateList.has_value());
        // the record only carries the address: nothing new is kept in the store
        EXPECT_FALSE(answer.file && answer.file->isInserted());
    }
}

// The audio switch button follows whether audioUrl is empty, and it is set before the choice, so
// an empty stored definition that makes the choice fail still updates it.
TEST_F(FileChoiceTest, AudioSwitchAndObjectsThatAreNoItem)
{
    auto player = makePlayer();
    auto object = item({{"mp4500k", "http://v/500"}});
    object->audioUrl = "";
    controls(player).changeButtonEnabled = true;
    // decided first, even when the choice fails
    settings().setString("defaultUsetype", "");
    EXPECT_FALSE(choose(*player, object, false).success);
    EXPECT_FALSE(controls(player).changeButtonEnabled);
    object->audioUrl = "http://a/a.mp3";
    choose(*player, object, false);
    EXPECT_TRUE(controls(player).changeButtonEnabled);

    // An OVVideoFile is not a playable item: the completion still runs once, reports failure and
    // passes no file.
    auto answer = choose(*player, OrvelDB::context().create<OVVideoFile>(OVVideoFile::kEntityName), false);
    EXPECT_EQ(answer.calls, 1);
    EXPECT_FALSE(answer.success);
    EXPECT_EQ(answer.file, nullptr);
    // A null object still gets exactly one completion call.
    EXPECT_EQ(choose(*player, nullptr, false).calls, 1);
    // without a completion nothing is called
    player->getVieoFileWithVideo(object, false, nullptr);
}

// dataRateListSort takes the keys of the requested kind out of the list, removes repeats and
// returns them best first. An empty input returns nothing, an input with no matching keys returns
// an empty list, and the keys that don't match stay behind.
TEST(DataRateListSort, KeysOfTheKindBestFirst)
{
    struct Case {
        std::vector<std::string> list;
        bool live;
        std::optional<std::vector<std::string>> sorted;
        std::vector<std::string> left;
    };
    const Case cases[] = {
        {{}, false, std::nullopt, {}},
        {{"mp4350k", "mp41M", "mp4350k"}, false, std::vector<std::string>{"mp41M", "mp4350k"}, {}},
        {{"videoL", "video", "mp41M"}, true, std::vector<std::string>{"video", "videoL"}, {"mp41M"}},
        {{"audio", "VRmp41M"}, false, std::vector<std::string>{}, {"audio", "VRmp41M"}},
    };
    for (const auto& c : cases) {
        auto list = c.list;
        // The list is passed by reference, so the copy checked below shows which keys were moved
        // out, for example mp41M left behind by a live sort.
        EXPECT_EQ(OVPlayerView::dataRateListSort(list, c.live), c.sorted);
        EXPECT_EQ(list, c.left);
    }
}
