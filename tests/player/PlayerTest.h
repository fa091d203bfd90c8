/*
 * Test fixtures for the player. A helper fills in media scripts, and RecordingControlLayer logs
 * each request the player makes of its control layer as text. PlayerTest resets the app-wide state
 * around each test and installs a maker, so every player it builds gets a RecordingControlLayer
 * that controls() can reach. Tests build database rows, hand one to play(), then check what the
 * scripted backend opened and what the layer logged. PlayerSandboxTest adds a sandbox server, ad
 * units and a way to read the query values that requests carried.
 */
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/foundation/AppState.h"
#include "app/foundation/OrvelLayoutSize.h"
#include "app/model/DownloadManagerContext.h"
#include "app/model/OVADConfigVideo.h"
#include "app/model/OVLiveChannelInfo.h"
#include "app/player/OVQueuePlayer.h"
#include "app/model/OVSccVideoInfo.h"
#include "app/model/OVVideoInfo.h"
#include "app/model/OrvelDB.h"
#include "app/player/OVAudioPlayerManager.h"
#include "app/player/OVPlayerView.h"
#include "app/player/PlayItemInfo.h"
#include "app/player/PlayerControlLayer.h"
#include "platform/base/DeviceProfile.h"
#include "platform/base/Settings.h"
#include "platform/media/AudioSession.h"
#include "platform/media/NowPlayingInfoCenter.h"
#include "platform/media/RemoteCommandCenter.h"
#include "platform/media/PlayerBackend.h"
#include "platform/media/ScriptedBackend.h"
#include "platform/net/Reachability.h"
#include "platform/store/Store.h"
#include "platform/ui/Orientation.h"
#include "platform/ui/gfx/TextMeasurer.h"
#include "app/api/ApiHosts.h"
#include "sandbox/Server.h"
#include "tests/support/AppServices.h"
#include "tests/support/TestEnv.h"

namespace playertest {

// A media script with some of its fields set: script([](auto& s) { s.duration = 60; }).
template <class Edit> media::ScriptedBackend::Script script(Edit edit)
{
    media::ScriptedBackend::Script s;
    // The script starts default-constructed and only the fields the lambda touches differ. The
    // result is returned by value, so each call gives an independent script.
    edit(s);
    return s;
}

// A control layer that writes down what the player asks of it.
class RecordingControlLayer : public PlayerControlLayer {
public:
    // Every logged request, in order. Entries carry their argument in the text (e.g. "time 12",
    // "style 2"), so count() and lookups must match the whole string.
    std::vector<std::string> calls;
    // Holds the last list the player set. It stays nullopt until setDataRateList is called, and
    // also after the player passes nullopt.
    std::optional<std::vector<std::string>> dataRateList;
    // Every error style shown, in order. The last one drives getCurrentFailStyle.
    std::vector<int> errorStyles;
    bool changeButtonEnabled = false;

    void showErrorViewStyle(int style) override
    {
        errorStyles.push_back(style);
        calls.push_back("showErrorViewStyle " + std::to_string(style));
    }
    void removeErrorView() override { calls.push_back("removeErrorView"); }
    void showBadNetAlertView() override { calls.push_back("showBadNetAlertView"); }
    // Only the latest value is kept; this call adds nothing to calls.
    void updateChanegeButtonIsEnable(bool enable) override { changeButtonEnabled = enable; }
    void setDataRateList(const std::optional<std::vector<std::string>>& list) override
    {
        dataRateList = list;
        calls.push_back("setDataRateList");
    }
    void dataRateReloadDataRate() override { calls.push_back("reloadDataRate"); }
    void activityStartAnimating() override { calls.push_back("startAnimating"); }
    void activityStartAnimatingInMidway(bool) override { calls.push_back("startAnimatingInMidway"); }
    void activitySetBigPicImageViewWithUrl(const std::string& url) override { calls.push_back("bigPic " + url); }
    void updateVRShareButtonHidden(bool hidden) override
    {
        calls.push_back(std::string("updateVRShareButtonHidden ") + (hidden ? "YES" : "NO"));
    }
    void activityStopAnimating() override { calls.push_back("stopAnimating"); }
    void showADView() override { calls.push_back("showADView"); }
    void hiddenADView() override { calls.push_back("hiddenADView"); }
    void beforeViewSetInterfaceStyle(unsigned style) override { calls.push_back("style " + std::to_string(style)); }
    void beforeViewSetTimeValue(int seconds) override { calls.push_back("time " + std::to_string(seconds)); }
    // These three answers come from the test-set fields below, so a test steers the player's
    // branches by setting changingRate, vrMotion or vrGlass before it plays.
    bool isChangingDataRate() override { return changingRate; }
    bool bottomVRMotionSelected() const override { return vrMotion; }
    bool bottomVRGlassSelected() const override { return vrGlass; }
    void cancelDelayFunction() override { calls.push_back("cancelDelayFunction"); }
    void hideControlView() override { calls.push_back("hideControlView"); }
    void hideBadNetAlertView() override { calls.push_back("hideBadNetAlertView"); }
    void removeRotationAnimation() override { calls.push_back("removeRotationAnimation"); }
    void setStopRotationAnimation(bool stop) override { calls.push_back(stop ? "stopRotation" : "turnCover"); }
    void updateAudioImageView(const std::shared_ptr<base::Object>&) override { calls.push_back("audioImage"); }
    void setAudioBackgroundHidden(bool hidden) override
    {
        calls.push_back(hidden ? "audioBackground hidden" : "audioBackground shown");
    }
    void updatePlayButtonState(bool playing) override { calls.push_back(playing ? "button playing" : "button paused"); }
    unsigned getCurrentFailStyle() const override
    {
        // Gives 2 before any error view has been shown. After showErrorViewStyle(5) it gives 5,
        // whatever was shown earlier.
        return errorStyles.empty() ? 2u : static_cast<unsigned>(errorStyles.back());
    }
    double getCurrentProgressSliderValue() const override { return sliderValue; }
    void updatePlayTime(float time, float duration) override
    {
        // The base class is called first so its own handling still runs; the values shown are then
        // kept. A value of -1 in shownTime means updatePlayTime never ran.
        PlayerControlLayer::updatePlayTime(time, duration);
        shownTime = time;
        shownDuration = duration;
    }

    bool changingRate = false;
    bool vrMotion = false;
    bool vrGlass = false;
    double sliderValue = 0;
    float shownTime = -1;
    float shownDuration = -1;

    size_t count(const std::string& call) const
    {
        // Counts exact matches only: "time 3" does not count toward "time".
        size_t n = 0;
        for (const auto& c : calls)
            n += c == call;
        return n;
    }
};

// A fresh home and store, the manual clock, a 750x1334 phone, Wi-Fi, the scripted media
// backend, a fresh play context and the recording control layer.
class PlayerTest : public testsupport::AppTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first. The device profile is set before OrvelLayoutSize is built,
        // because that object is built from DeviceProfile::current().
        AppTest::SetUp();
        measurer = std::make_unique<ui::ScopedTextMeasurer>(std::make_shared<ui::FixedTextMeasurer>());
        base::DeviceProfile::setCurrent(*base::DeviceProfile::named("750x1334"));
        state = std::make_shared<AppState>();
        state->autoLayoutSize = std::make_shared<OrvelLayoutSize>(base::DeviceProfile::current());
        state->reachability = net::Reachability::forInternet();
        AppState::setCurrent(state);
        setNetwork(net::Reachability::ReachableViaWiFi);
        DownloadManagerContext::setCurrent(nullptr);
        // On failure the ASSERT returns from SetUp, so the backend, the play context and the maker
        // below are never installed.
        ASSERT_TRUE(store = testsupport::openStore());
        backend = std::make_shared<media::ScriptedBackend>();
        media::PlayerBackend::setCurrent(backend);
        PlayContext::setCurrent(nullptr);
        context = PlayItemInfo::shareObject();
        // The shared ad configuration outlives each test, so its items, list, current info,
        // interface and head ad are cleared here. Without this, one test's ads could leak into the
        // next.
        OVADConfigVideo::shareInstance()->items.clear();
        OVADConfigVideo::shareInstance()->setAdInfoList({});
        OVADConfigVideo::shareInstance()->currentInfo.reset();
        OVADConfigVideo::shareInstance()->interface.reset();
        OVADConfigVideo::shareInstance()->headAD.reset();
        // The stored default definition matches the "mp4500k" useType that videoRow gives its
        // single file.
        settings().setString("defaultUsetype", "mp4500k");
        settings().setString("defaultLiveUseType", "video");
        // Each layer the player asks for is also kept in layers, so it stays alive for the whole
        // test and can be inspected afterwards.
        PlayerControlLayer::setMaker([this] {
            auto layer = std::make_shared<RecordingControlLayer>();
            layers.push_back(layer);
            return layer;
        });
    }

    void TearDown() override
    {
        // Players are released first, while the backend, the context and the globals they may
        // touch are still installed.
        for (auto& player : players)
            player->deallocObject();
        players.clear();
        layers.clear();
        OVAudioPlayerManager::shareObject()->stop();
        OVAudioPlayerManager::shareObject()->playerView.reset();
        media::RemoteCommandCenter::shared().reset();
        media::NowPlayingInfoCenter::defaultCenter().reset();
        ui::Orientation::shared().reset();
        PlayerControlLayer::setMaker(nullptr);
        media::PlayerBackend::setCurrent(nullptr);
        backend.reset();
        PlayContext::setCurrent(nullptr);
        context.reset();
        // Clears the network status that setNetwork forced, so reachability is no longer
        // overridden.
        net::Reachability::setOverride(std::nullopt);
        testsupport::closeStore(store);
        AppState::setCurrent(nullptr);
        media::AudioSession::sharedInstance()->reset();
        settings().reset();
        measurer.reset();
        AppTest::TearDown();
    }

    void setNetwork(net::Reachability::Status status) { net::Reachability::setOverride(status); }

    // A new embedded player kept until the end of the test.
    std::shared_ptr<OVPlayerView> makePlayer(int64_t type = 0)
    {
        // A 375x211 frame; type is passed through unchanged. Keeping the player in players lets
        // TearDown release it.
        auto player = OVPlayerView::initWithFrame(ui::Rect(0, 0, 375, 211), type, true);
        players.push_back(player);
        return player;
    }
    RecordingControlLayer& controls(const std::shared_ptr<OVPlayerView>& player)
    {
        // This cast is sound only because the maker installed in SetUp makes every control layer a
        // RecordingControlLayer.
        return static_cast<RecordingControlLayer&>(*player->controlView());
    }

    base::Settings& settings() { return base::Settings::standard(); }

    // An on-demand video with one file of the stored definition.
    std::shared_ptr<OVVideoInfo> videoRow(const std::string& guid, const std::string& url,
                                          const std::string& duration = "30")
    {
        base::Value dict = base::Value::object();
        dict["guid"] = guid;
        dict["name"] = "视频" + guid;
        dict["image"] = "http://127.0.0.1:9/pic/" + guid + ".jpg|||http://127.0.0.1:9/pic/second.jpg";
        dict["duration"] = duration;
        dict["memberType"] = "video";
        base::Value file = base::Value::object();
        file["useType"] = "mp4500k";
        file["mediaUrl"] = url;
        dict["videoFiles"] = base::Value::array({file});
        return OVVideoInfo::saveTopicVideoInfo(dict, "", "");
    }

    // A live channel with its automatic stream.
    std::shared_ptr<OVLiveChannelInfo> liveRow(const std::string& url)
    {
        base::Value dict = base::Value::object();
        dict["channelId"] = "news";
        dict["title"] = "资讯台";
        dict["video"] = url;
        // The imported object is cast to OVLiveChannelInfo, which gives null if the import
        // returned any other type.
        return std::dynamic_pointer_cast<OVLiveChannelInfo>(
            OrvelDB::context().importObject(OVLiveChannelInfo::kEntityName, dict));
    }

    // An offline cache row of a downloaded file.
    std::shared_ptr<OVSccVideoInfo> offlineRow(const std::string& guid, const std::string& localPath)
    {
        auto row = OrvelDB::context().create<OVSccVideoInfo>(OVSccVideoInfo::kEntityName);
        row->setGuid(guid);
        row->setTitle("离线" + guid);
        row->setDuration("30");
        row->setLocalPath(localPath);
        row->setSccType(3);
        return row;
    }

    // What a host does: fill the play context, then ask for play.
    void play(const std::shared_ptr<OVPlayerView>& player, const std::shared_ptr<base::Object>& item)
    {
        // The play context is filled before the play call, as a host does, so the player can read
        // context->playVideo while it starts.
        context->playVideo = item;
        player->playVideoWithObject(item, false);
    }

    // Addresses the media backend opened, in order.
    std::vector<std::string> opened() const
    {
        std::vector<std::string> urls;
        for (const auto& line : backend->journal())
            if (line.starts_with("open "))
                urls.push_back(line.substr(5));
        return urls;
    }
    bool journalHas(const std::string& line) const
    {
        // The journal is held in one local so that begin() and end() come from the same sequence.
        auto journal = backend->journal();
        return std::find(journal.begin(), journal.end(), line) != journal.end();
    }

    std::shared_ptr<AppState> state;
    std::shared_ptr<store::Store> store;
    std::unique_ptr<ui::ScopedTextMeasurer> measurer;
    std::shared_ptr<media::ScriptedBackend> backend;
    std::shared_ptr<PlayItemInfo> context;
    std::vector<std::shared_ptr<OVPlayerView>> players;
    std::vector<std::shared_ptr<RecordingControlLayer>> layers;
};

// PlayerTest with an in-process sandbox serving every host role: the pre-roll ads of
// the given units, their pings and the statistics lines.
class PlayerSandboxTest : public PlayerTest {
protected:
    void SetUp() override
    {
        PlayerTest::SetUp();
        ASSERT_TRUE(server = testsupport::startSandbox());
    }
    void TearDown() override
    {
        // Players are released before the sandbox stops. The predicate is never true, so the wait
        // always lasts the full 0.2 s and lets pending work run against the live server first.
        for (auto& player : players)
            player->deallocObject();
        waitFor([] { return false; }, 0.2);
        testsupport::stopSandbox(server);
        PlayerTest::TearDown();
    }

    // The video-ad request asks these units (for every ad type) of the sandbox.
    void setAdUnits(const std::vector<std::string>& units)
    {
        // One list of units is shared by all four ad kinds below, so whatever the video's kind,
        // the request asks for the same units.
        base::Value list = base::Value::array();
        for (const auto& unit : units)
            list.push_back(unit);
        base::Value head = base::Value::object();
        for (const char* kind : {"wemedia", "focus", "lianbo", "special"})
            head[kind] = list;
        base::Value config = base::Value::object();
        config["head"] = head;
        auto ads = OVADConfigVideo::shareInstance();
        ads->saveOVADConfigVideo(config);
        // Points the ad request at the sandbox, so setAdUnits must run after SetUp has started the
        // server.
        ads->interface = server->baseUrl() + "/ad/mvad?appid=lanyu&os=ios";
    }

    // The query values of `key` in the requests of a path, in arrival order.
    std::vector<std::string> seenParams(sandbox::Role role, const std::string& path, const std::string& key) const
    {
        std::vector<std::string> values;
        // One value per request to the path, in the order the requests arrived. A request without
        // the key still adds whatever r.param returns for it.
        for (const auto& r : server->requests(role, path))
            values.push_back(r.param(key));
        return values;
    }

    // Started in SetUp and stopped in TearDown, after the players are released.
    std::unique_ptr<sandbox::Server> server;
};

} // namespace playertest
