// The audio session, system volume, now-playing information and remote commands.
#include "tests/media/MediaTestSupport.h"
#include "platform/base/Json.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/media/AudioOutput.h"
#include "platform/media/AudioSession.h"
#include "platform/media/MediaNames.h"
#include "platform/media/NowPlayingInfoCenter.h"
#include "platform/media/RemoteCommandCenter.h"
#include "platform/media/SystemVolume.h"
#include "platform/ui/gfx/Image.h"

#include <thread>

using namespace media;

namespace {

class DeviceStandInsTest : public mediatest::MediaTest { };

// The session keeps what each setter applied. Once calls are made to fail, setActive(false)
// returns false, fills the error message and leaves the session active. The journal still records
// the failed call as "setActive 0". The buffer duration 0.1 is journalled with three decimals as
// "0.100".
TEST_F(DeviceStandInsTest, AudioSessionKeepsItsSetUpAndIgnoresNothingSilently)
{
    auto session = AudioSession::sharedInstance();
    Error error;
    EXPECT_TRUE(session->setCategory(AudioSessionCategoryPlayback, &error));
    EXPECT_TRUE(session->setActive(true, &error));
    EXPECT_TRUE(session->setPreferredIOBufferDuration(0.1, &error));
    EXPECT_EQ(session->category(), AudioSessionCategoryPlayback);
    EXPECT_TRUE(session->isActive());
    EXPECT_DOUBLE_EQ(session->preferredIOBufferDuration(), 0.1);

    // From here on, the test expects setters to return false and leave the session state
    // unchanged.
    session->setCallsFail(true);
    EXPECT_FALSE(session->setActive(false, &error));
    EXPECT_FALSE(error.message.empty());
    EXPECT_TRUE(session->isActive());
    EXPECT_EQ(session->journal(),
              (std::vector<std::string>{"setCategory AVAudioSessionCategoryPlayback", "setActive 1",
                                        "setPreferredIOBufferDuration 0.100", "setActive 0"}));

    // a player a minute for days: the journal keeps its latest calls, not every one
    session->setCallsFail(false);
    // Even i activates and odd i deactivates, so the last call (i = 4999) is setActive(false). The
    // journal must end with "setActive 0" and hold between 256 and 512 entries, not all 5000 of
    // them.
    for (int i = 0; i < 5000; ++i)
        session->setActive(i % 2 == 0);
    const auto journal = session->journal();
    EXPECT_LE(journal.size(), 512u);
    EXPECT_GE(journal.size(), 256u);
    EXPECT_EQ(journal.back(), "setActive 0");
}

// Notifications posted from another thread or from this one wait in the main run loop and are
// delivered in posting order only when it is drained.
TEST_F(DeviceStandInsTest, SimulatedSessionEventsArriveOnTheMainQueue)
{
    std::vector<std::string> seen;
    for (const char* name :
         {AudioSessionRouteChangeNotification, AudioSessionInterruptionNotification,
          AudioSessionMediaServicesWereLostNotification, AudioSessionMediaServicesWereResetNotification}) {
        // One observer per notification name, limited to the shared session as sender. Each entry
        // is the name plus, for route changes and interruptions, the integer reason or type read
        // from userInfo.
        base::NotificationCenter::defaultCenter().addObserver(
            nullptr, name, AudioSession::sharedInstance(), [&](const base::Notification& n) {
                std::string entry = n.name;
                if (n.name == AudioSessionRouteChangeNotification)
                    entry += " " + std::to_string(base::getInt(n.userInfo, AudioSessionRouteChangeReasonKey));
                if (n.name == AudioSessionInterruptionNotification)
                    entry += " " + std::to_string(base::getInt(n.userInfo, AudioSessionInterruptionTypeKey));
                seen.push_back(entry);
            });
    }
    // the audio system's own thread
    std::thread([] {
        // This thread is joined before the main-thread posts, so its route change is queued first:
        // the expected list shows this reason as " 2", ahead of the " 1" for NewDeviceAvailable.
        AudioSession::sharedInstance()->simulateRouteChange(AudioSession::RouteChangeReasonOldDeviceUnavailable);
    }).join();
    auto session = AudioSession::sharedInstance();
    session->simulateRouteChange(AudioSession::RouteChangeReasonNewDeviceAvailable);
    session->simulateInterruption(AudioSession::InterruptionTypeBegan);
    session->simulateMediaServicesLost();
    session->simulateMediaServicesReset();
    // Nothing is delivered inside the simulate calls.
    EXPECT_TRUE(seen.empty());
    // Draining runs the five queued deliveries on this thread, in the order they were posted.
    base::RunLoop::main().drain();
    EXPECT_EQ(seen,
              (std::vector<std::string>{
                  std::string(AudioSessionRouteChangeNotification) + " 2",
                  std::string(AudioSessionRouteChangeNotification) + " 1",
                  std::string(AudioSessionInterruptionNotification) + " 1",
                  AudioSessionMediaServicesWereLostNotification,
                  AudioSessionMediaServicesWereResetNotification,
              }));
}

// Setting the same volume twice posts once, 1.7 is reported as 1.0, and a simulated button press
// also posts. That makes three reports, and the output gain follows the last value, 0.0.
TEST_F(DeviceStandInsTest, SystemVolumeReportsRealChangesAndScalesTheOutput)
{
    std::vector<double> reported;
    base::NotificationCenter::defaultCenter().addObserver(
        SystemVolumeDidChangeNotification, [&](const base::Notification& n) {
            // The -1 default marks a notification without the volume parameter; it would fail
            // every EXPECT_NEAR below.
            reported.push_back(base::getDouble(n.userInfo, AudioVolumeNotificationParameter, -1));
        });
    auto& volume = SystemVolume::shared();
    // The shared volume is expected to start at 0.5 for each test.
    EXPECT_FLOAT_EQ(volume.volume(), 0.5f);
    volume.setVolume(0.55f);
    // An unchanged value posts nothing, which is why only three reports arrive for four calls.
    volume.setVolume(0.55f);
    // Above range: reported as 1.0, so the value is clamped before it is stored and posted.
    volume.setVolume(1.7f);
    volume.simulateButtonChange(0.0f);
    base::RunLoop::main().drain();
    ASSERT_EQ(reported.size(), 3u);
    EXPECT_NEAR(reported[0], 0.55, 1e-6);
    EXPECT_NEAR(reported[1], 1.0, 1e-6);
    EXPECT_NEAR(reported[2], 0.0, 1e-6);
    // The output's master gain tracks the system volume set by the button change.
    EXPECT_FLOAT_EQ(AudioOutput::shared().masterGain(), 0.0f);
}

// Info published from a worker thread can be read back as soon as that thread is joined, without
// draining the main loop. Clearing removes info and artwork together. Each set call, including the
// clearing ones, adds one journal entry.
TEST_F(DeviceStandInsTest, NowPlayingInformationIsKeptAndJournalled)
{
    auto& center = NowPlayingInfoCenter::defaultCenter();
    EXPECT_TRUE(NowPlayingInfoCenter::isAvailable());
    base::Value info = base::Value::object();
    info[MediaItemPropertyTitle] = "正在收听：澜屿视频";
    info[MediaItemPropertyAlbumTitle] = "澜屿视频";
    info[MediaItemPropertyPlaybackDuration] = 300;
    info[NowPlayingInfoPropertyElapsedPlaybackTime] = 12.5;
    auto artwork = ui::Image::create(4, 4);
    // published from a worker thread, as the audio player does
    std::thread([&] { center.setNowPlayingInfo(info, artwork); }).join();
    ASSERT_TRUE(center.nowPlayingInfo());
    EXPECT_EQ(base::getString(*center.nowPlayingInfo(), MediaItemPropertyTitle), "正在收听：澜屿视频");
    EXPECT_EQ(base::getInt(*center.nowPlayingInfo(), MediaItemPropertyPlaybackDuration), 300);
    EXPECT_EQ(center.artwork(), artwork);

    // nullopt clears both the info and the artwork given with it.
    center.setNowPlayingInfo(std::nullopt);
    EXPECT_FALSE(center.nowPlayingInfo());
    EXPECT_FALSE(center.artwork());
    // A value that is not an object is treated like nullopt.
    center.setNowPlayingInfo(base::Value::array()); // not a dictionary: cleared
    EXPECT_FALSE(center.nowPlayingInfo());
    auto journal = center.journal();
    // Three set calls give three entries: the first holds info and artwork, the second holds
    // neither.
    ASSERT_EQ(journal.size(), 3u);
    EXPECT_TRUE(journal[0].info && journal[0].artwork);
    EXPECT_FALSE(journal[1].info);
}

// Events sent before receiving begins are journalled as "dropped". Accepted events are journalled
// as "event" when sent but reach the responder only when the main loop is drained. An event still
// queued when receiving ends is never delivered.
TEST_F(DeviceStandInsTest, RemoteEventsReachTheResponderOnlyWhileReceiving)
{
    auto& center = RemoteCommandCenter::shared();
    std::vector<int> delivered;
    // Only the address of owner matters: it is the token that identifies the responder, and
    // resigning needs the same token.
    int owner = 0;
    // Before beginReceivingRemoteControlEvents: journalled as "dropped 2/100" and never queued.
    center.send(RemoteControlSubtype::Play); // nobody listens yet
    center.beginReceivingRemoteControlEvents();
    center.becomeFirstResponder(&owner, [&](const RemoteControlEvent& e) {
        EXPECT_EQ(e.type, RemoteControlEvent::TypeRemoteControl);
        delivered.push_back(e.subtype);
    });
    // Sent from another thread and joined first, so NextTrack (104) is delivered before
    // TogglePlayPause (103).
    std::thread([&] { center.send(RemoteControlSubtype::NextTrack); }).join();
    center.send(RemoteControlSubtype::TogglePlayPause);
    EXPECT_TRUE(delivered.empty());
    base::RunLoop::main().drain();
    EXPECT_EQ(delivered, (std::vector<int>{104, 103}));

    int stranger = 0;
    // A different token does not remove the responder.
    center.resignFirstResponder(&stranger);
    EXPECT_TRUE(center.hasFirstResponder());
    center.send(RemoteControlSubtype::Pause);
    // Pause was accepted ("event 2/101") but had not yet run on the main thread. Once receiving
    // has ended, draining delivers nothing, so delivery checks the receiving state again when it
    // runs.
    center.endReceivingRemoteControlEvents(); // before the event reaches the main thread
    // After endReceivingRemoteControlEvents: "dropped 2/105", never queued.
    center.send(RemoteControlSubtype::PreviousTrack);
    base::RunLoop::main().drain();
    EXPECT_EQ(delivered, (std::vector<int>{104, 103}));
    EXPECT_EQ(center.journal(),
              (std::vector<std::string>{"dropped 2/100", "begin", "become", "event 2/104", "event 2/103", "event 2/101",
                                        "end", "dropped 2/105"}));
}

} // namespace
