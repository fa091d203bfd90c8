// The background audio player on the scripted backend: start and stop, the resume
// position, the end of an item and the steps through the list, remote commands, the
// headphones, the now-playing information, the switch from video, and the same seen and
// driven over a private session bus.
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "app/model/OVVideoFile.h"
#include "platform/base/Json.h"
#include "platform/media/MediaNames.h"
#include "platform/media/MoviePlayer.h"
#include "platform/media/MprisService.h"
#include "platform/services/CallCenter.h"
#include "platform/ui/Button.h"
#include "tests/player/PlayerTest.h"

namespace {

using playertest::PlayerTest;
using playertest::script;

class AudioPlayerTest : public PlayerTest {
protected:
    void SetUp() override
    {
        PlayerTest::SetUp();
        context->setModelType(PlayModelType::FM);
        manager = OVAudioPlayerManager::shareObject();
    }

    // An on-demand row with an audio file of `seconds` at `url`.
    std::shared_ptr<OVVideoInfo> audioRow(const std::string& guid, const std::string& url, double seconds = 20)
    {
        backend->setScript(url, script([&](auto& s) {
                               s.duration = seconds;
                               s.hasVideo = false;
                           }));
        auto row = videoRow(guid, "http://127.0.0.1:9/v/" + guid + ".mp4", std::to_string(static_cast<int>(seconds)));
        auto file = OrvelDB::context().create<OVVideoFile>(OVVideoFile::kEntityName);
        file->setUseType("mp3");
        file->setMediaUrl(url);
        auto files = row->infoFiles();
        files.push_back(file);
        row->setInfoFiles(files);
        return row;
    }

    std::string nowPlaying(const char* key) const
    {
        auto info = media::NowPlayingInfoCenter::defaultCenter().nowPlayingInfo();
        if (!info || !info->contains(key))
            return "<none>";
        const auto& v = (*info)[key];
        return v.is_string() ? v.get<std::string>() : v.dump();
    }

    std::shared_ptr<OVAudioPlayerManager> manager;
};

} // namespace

TEST_F(AudioPlayerTest, NothingLoadedAnswersZeroAndStopOnlyStopsTheCover)
{
    EXPECT_EQ(manager->progress(), 0);
    EXPECT_EQ(manager->duration(), 0);
    EXPECT_FALSE(manager->isAudioPlaying());
    EXPECT_FALSE(manager->isAudioPause());
    auto player = makePlayer();
    manager->playerView = player;
    manager->stop();
    EXPECT_EQ(controls(player).calls, std::vector<std::string>{"removeRotationAnimation"});
    EXPECT_TRUE(manager->isSamePlayerView(player));
}

TEST_F(AudioPlayerTest, PlaysFromTheResumePositionOnceAndStopsTheEarlierAudio)
{
    auto player = makePlayer();
    auto row = audioRow("a1", "http://127.0.0.1:9/a/a1.mp3", 300);
    context->playVideo = row;
    context->start = 95;
    ASSERT_TRUE(manager->playAudio(row, player));
    advance(1);
    ASSERT_TRUE(manager->isAudioPlaying());
    EXPECT_GE(manager->progress(), 95);
    EXPECT_LT(manager->progress(), 97);
    EXPECT_EQ(context->start, 0);
    EXPECT_GE(controls(player).count("button playing"), 1u);
    EXPECT_EQ(nowPlaying(media::MediaItemPropertyTitle), "视频a1");
    EXPECT_EQ(nowPlaying(media::MediaItemPropertyAlbumTitle), "澜屿视频");
    EXPECT_EQ(nowPlaying(media::MediaItemPropertyPlaybackDuration), "300");
    EXPECT_TRUE(media::RemoteCommandCenter::shared().isReceiving());
    // A pause and a play go on from where it was, not from 95 again.
    manager->pause();
    advance(2);
    manager->play();
    advance(2);
    EXPECT_GE(manager->progress(), 97);
    // The progress tick keeps the view's position for a retry.
    EXPECT_NEAR(player->currentTime, manager->progress(), 0.6);

    // Nothing to play: the earlier audio stops with its position saved, the view fails.
    EXPECT_FALSE(manager->playAudio(nullptr, player));
    EXPECT_FALSE(manager->audioPlayer());
    EXPECT_EQ(player->playState(), PlayerPlayStateFailed);
    auto seen = OVSccVideoInfo::getsccVideoByGuid("a1", 1);
    ASSERT_TRUE(seen);
    EXPECT_GE(std::atof(seen->seenTime().c_str()), 97);
    EXPECT_TRUE(media::NowPlayingInfoCenter::defaultCenter().journal().back().info == std::nullopt);
}

TEST_F(AudioPlayerTest, ItemEndStepsThroughTheListSkippingRowsWithoutSound)
{
    auto player = makePlayer();
    std::vector<std::shared_ptr<base::Object>> heard;
    player->playNextBlock = [&](const std::shared_ptr<base::Object>& item) { heard.push_back(item); };
    auto first = audioRow("s1", "http://127.0.0.1:9/a/s1.mp3", 4);
    auto silent = offlineRow("s2", DownloadManagerContext::offlineVideoDirectory() + "/s2.mp4");
    auto last = audioRow("s3", "http://127.0.0.1:9/a/s3.mp3", 4);
    context->videoList = {first, silent, last};
    context->playIndex = 0;
    context->playVideo = first;
    ASSERT_TRUE(manager->playAudio(first, player));
    advance(5);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], last);
    EXPECT_EQ(context->playIndex, 2);
    EXPECT_EQ(manager->audioVideo, last);
    advance(0.5);
    EXPECT_TRUE(manager->isAudioPlaying());
    // The end of the last row wraps round to the first.
    advance(5);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[1], first);

    // An empty list: the previous step still calls back; the next step stops.
    context->videoList.clear();
    manager->playPrev(false);
    EXPECT_EQ(heard.size(), 3u);
    manager->playNext(false);
    EXPECT_FALSE(manager->audioPlayer());
}

TEST_F(AudioPlayerTest, RemoteCommandsAndHeadphones)
{
    auto player = makePlayer();
    auto first = audioRow("r1", "http://127.0.0.1:9/a/r1.mp3", 60);
    auto second = audioRow("r2", "http://127.0.0.1:9/a/r2.mp3", 60);
    context->videoList = {first, second};
    context->playVideo = first;
    ASSERT_TRUE(manager->playAudio(first, player));
    advance(3);
    auto& remote = media::RemoteCommandCenter::shared();
    remote.send(media::RemoteControlSubtype::Pause);
    advance(0.1);
    EXPECT_TRUE(manager->isAudioPause());
    EXPECT_TRUE(manager->isBgPause);
    // A remote pause saves no position.
    EXPECT_FALSE(OVSccVideoInfo::getsccVideoByGuid("r1", 1));
    remote.send(media::RemoteControlSubtype::Play);
    advance(0.1);
    EXPECT_TRUE(manager->isAudioPlaying());
    EXPECT_FALSE(manager->isBgPause);
    remote.send(media::RemoteControlSubtype::TogglePlayPause);
    advance(0.1);
    EXPECT_TRUE(manager->isAudioPause());
    remote.send(media::RemoteControlSubtype::NextTrack);
    advance(0.5);
    EXPECT_EQ(manager->audioVideo, second);
    EXPECT_TRUE(manager->isSamePlayerView(player));
    EXPECT_TRUE(OVSccVideoInfo::getsccVideoByGuid("r1", 1));

    // Live audio takes no next or previous.
    context->setModelType(PlayModelType::Live);
    remote.send(media::RemoteControlSubtype::PreviousTrack);
    advance(0.5);
    EXPECT_EQ(manager->audioVideo, second);
    context->setModelType(PlayModelType::FM);

    // Headphones out: a bound view pauses; without a view the audio stops and the list goes.
    advance(1);
    ASSERT_TRUE(manager->isAudioPlaying());
    auto session = media::AudioSession::sharedInstance();
    session->simulateRouteChange(media::AudioSession::RouteChangeReasonOldDeviceUnavailable);
    advance(0.1);
    EXPECT_TRUE(manager->isAudioPause());
    manager->play();
    manager->playerView.reset();
    session->simulateRouteChange(media::AudioSession::RouteChangeReasonOldDeviceUnavailable);
    advance(0.1);
    EXPECT_FALSE(manager->audioPlayer());
    EXPECT_TRUE(context->videoList.empty());
    EXPECT_FALSE(media::NowPlayingInfoCenter::defaultCenter().nowPlayingInfo());
    EXPECT_FALSE(remote.isReceiving());
}

TEST_F(AudioPlayerTest, NowPlayingOfAnItemWithoutATitle)
{
    OVAudioPlayerManager::setIPodInfo(nullptr);
    EXPECT_EQ(nowPlaying(media::MediaItemPropertyTitle), "正在收听：澜屿视频");
    EXPECT_EQ(nowPlaying(media::MediaItemPropertyAlbumTitle), "澜屿视频");
    EXPECT_EQ(nowPlaying(media::MediaItemPropertyPlaybackDuration), "0");
}

// The switch button turns audio mode on and plays the sound from the picture's position;
// pressed again it restarts the video from the sound's position.
TEST_F(AudioPlayerTest, SwitchBetweenVideoAndAudio)
{
    context->setModelType(PlayModelType::Video);
    auto row = audioRow("v1", "http://127.0.0.1:9/a/v1.mp3", 60);
    backend->setScript("http://127.0.0.1:9/v/v1.mp4", script([](auto& s) { s.duration = 60; }));
    auto player = makePlayer();
    play(player, row);
    advance(4);
    ASSERT_TRUE(player->isPlayingInfo());
    auto button = std::make_shared<ui::Button>();
    button->setSelected(true);
    auto& layer = controls(player);
    player->playerViewDealActionEventButton(layer, button.get(), PlayerControlEventSwitchAudioVideo);
    EXPECT_TRUE(context->isAudioMode);
    EXPECT_EQ(layer.count("audioBackground shown"), 1u);
    EXPECT_FALSE(player->isPlayingInfo());
    advance(1);
    ASSERT_TRUE(manager->isAudioPlaying());
    EXPECT_GE(manager->progress(), 3);
    EXPECT_TRUE(manager->isSamePlayerView(player));
    advance(3);
    const double heard = manager->progress();

    button->setSelected(false);
    player->playerViewDealActionEventButton(layer, button.get(), PlayerControlEventSwitchAudioVideo);
    EXPECT_FALSE(context->isAudioMode);
    EXPECT_FALSE(manager->audioPlayer());
    // Hidden by the switch, and again by the video entry it restarts.
    EXPECT_EQ(layer.count("audioBackground hidden"), 3u);
    advance(1);
    EXPECT_TRUE(player->isPlayingInfo());
    EXPECT_GE(player->videoPlayer->currentItem()->currentTime().seconds(), heard - 0.5);
}

// The same audio on a private session bus, as a desktop panel sees and drives it.
class MprisTest : public AudioPlayerTest {
protected:
    void SetUp() override
    {
        AudioPlayerTest::SetUp();
        FILE* out = popen("dbus-daemon --session --fork --print-address=1 --print-pid=1", "r");
        ASSERT_TRUE(out);
        char line[512] = {0};
        if (fgets(line, sizeof line, out))
            address = std::string(line, strcspn(line, "\n"));
        if (fgets(line, sizeof line, out))
            daemonPid = std::atoi(line);
        pclose(out);
        ASSERT_FALSE(address.empty());
        ASSERT_GT(daemonPid, 0);
        setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
        media::MprisService::shared().stop();
        ASSERT_TRUE(media::MprisService::shared().start());
    }
    void TearDown() override
    {
        media::MprisService::shared().stop();
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
        if (daemonPid > 0)
            kill(daemonPid, SIGTERM);
        AudioPlayerTest::TearDown();
    }

    // Runs gdbus against the private bus and gives its output.
    std::string gdbus(const std::string& arguments)
    {
        std::string command = "gdbus " + arguments + " 2>&1";
        FILE* out = popen(command.c_str(), "r");
        std::string text;
        char buffer[512];
        while (out && fgets(buffer, sizeof buffer, out))
            text += buffer;
        if (out)
            pclose(out);
        return text;
    }
    std::string property(const std::string& name)
    {
        return gdbus("call --session --dest org.mpris.MediaPlayer2.lanyu --object-path /org/mpris/MediaPlayer2 "
                     "--method org.freedesktop.DBus.Properties.Get org.mpris.MediaPlayer2.Player "
                     + name);
    }
    std::string call(const std::string& method)
    {
        return gdbus("call --session --dest org.mpris.MediaPlayer2.lanyu --object-path /org/mpris/MediaPlayer2 "
                     "--method org.mpris.MediaPlayer2.Player."
                     + method);
    }

    std::string address;
    int daemonPid = 0;
};

TEST_F(MprisTest, PanelsSeeTheTitleAndDriveThePlay)
{
    auto player = makePlayer();
    auto first = audioRow("m1", "http://127.0.0.1:9/a/m1.mp3", 60);
    auto second = audioRow("m2", "http://127.0.0.1:9/a/m2.mp3", 60);
    context->videoList = {first, second};
    context->playVideo = first;
    ASSERT_TRUE(manager->playAudio(first, player));
    advance(1);
    ASSERT_TRUE(manager->isAudioPlaying());
    EXPECT_NE(property("Metadata").find("'xesam:title': <'视频m1'>"), std::string::npos) << property("Metadata");
    EXPECT_NE(property("Metadata").find("'mpris:length': <int64 60000000>"), std::string::npos);
    EXPECT_EQ(property("PlaybackStatus"), "(<'Playing'>,)\n");
    EXPECT_EQ(property("CanGoNext"), "(<true>,)\n");

    EXPECT_EQ(call("Pause"), "()\n");
    advance(0.1);
    EXPECT_TRUE(manager->isAudioPause());
    EXPECT_TRUE(manager->isBgPause);
    EXPECT_EQ(property("PlaybackStatus"), "(<'Paused'>,)\n");
    call("Play");
    advance(0.1);
    EXPECT_TRUE(manager->isAudioPlaying());
    call("Next");
    advance(0.5);
    EXPECT_EQ(manager->audioVideo, second);
    EXPECT_NE(property("Metadata").find("'xesam:title': <'视频m2'>"), std::string::npos);

    // Once the audio stops the panel shows nothing and the commands go nowhere.
    manager->stop();
    EXPECT_EQ(property("PlaybackStatus"), "(<'Stopped'>,)\n");
    EXPECT_EQ(property("Metadata"), "(<@a{sv} {}>,)\n");
    call("Play");
    advance(0.1);
    EXPECT_FALSE(manager->audioPlayer());
}

// An incoming call pauses the audio; it plays on when the last call ends, unless the user
// moved it meanwhile. Calls while nothing plays change nothing.
TEST_F(AudioPlayerTest, CallsPauseAudioAndItPlaysOnAfterwards)
{
    using State = services::CallCenter::CallState;
    services::CallCenter::reset();
    auto call = [this](const std::string& id, State state) {
        // delivered on the telephony's queue, then handled on the main thread
        services::CallCenter::simulateCall(id, state);
        services::CallCenter::flush();
        advance(0.1);
    };
    auto player = makePlayer();
    auto& audio = manager;
    auto row = audioRow("a1", "http://127.0.0.1:9/a/a1.mp3", 300);
    context->playVideo = row;
    ASSERT_TRUE(audio->playAudio(row, player));
    advance(1);
    ASSERT_TRUE(audio->isAudioPlaying());

    call("c1", State::Incoming);
    EXPECT_TRUE(audio->isAudioPause());
    call("c2", State::Incoming);
    call("c1", State::Connected);
    call("c1", State::Disconnected);
    EXPECT_TRUE(audio->isAudioPause()) << "a second call is still on the line";
    call("c2", State::Disconnected);
    EXPECT_TRUE(audio->isAudioPlaying());

    // the user played and paused again during the call: it stays paused
    call("c3", State::Incoming);
    audio->resumeOrPause();
    audio->resumeOrPause();
    call("c3", State::Disconnected);
    EXPECT_TRUE(audio->isAudioPause());

    // paused before the call: the call's end does not start it
    call("c4", State::Incoming);
    call("c4", State::Disconnected);
    EXPECT_TRUE(audio->isAudioPause());
    EXPECT_EQ(
        services::CallCenter::journal(),
        (std::vector<std::string>{"Incoming c1", "Incoming c2", "Connected c1", "Disconnected c1", "Disconnected c2",
                                  "Incoming c3", "Disconnected c3", "Incoming c4", "Disconnected c4"}));
}
