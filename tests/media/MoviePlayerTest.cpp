// The audio-only movie player: load and playback states, notices, start time,
// errors; with the scripted backend, and once on a real sound file.
#include "tests/media/MediaTestSupport.h"

#include "platform/base/NotificationCenter.h"
#include "platform/media/MediaNames.h"
#include "platform/media/MoviePlayer.h"
#include "platform/media/PlayerBackend.h"
#include "platform/media/ScriptedBackend.h"

#include <cmath>
#include <fstream>

using namespace media;

namespace {

using Script = ScriptedBackend::Script;

// Subscribes to the three movie-player notices before each test and records them in the order
// posted: load states, playback states, and finish reasons (-1 when a finish notice has no reason
// key). Tests compare these lists against the full expected sequence.
class MoviePlayerTest : public mediatest::ScriptedTest {
protected:
    void SetUp() override
    {
        ScriptedTest::SetUp();
        for (const char* name : {MoviePlayerLoadStateDidChangeNotification, MoviePlayerPlaybackDidFinishNotification,
                                 MoviePlayerPlaybackStateDidChangeNotification}) {
            base::NotificationCenter::defaultCenter().addObserver(name, [this](const base::Notification& n) {
                auto player = base::cast<MoviePlayer>(n.object);
                // A failed ASSERT here only returns from the observer lambda, not from the test,
                // but it still marks the test failed.
                ASSERT_TRUE(player);
                std::string name = n.name;
                if (name == MoviePlayerLoadStateDidChangeNotification)
                    loadStates.push_back(player->loadState());
                else if (name == MoviePlayerPlaybackStateDidChangeNotification)
                    playbackStates.push_back(player->playbackState());
                else
                    finishes.push_back(base::getInt(n.userInfo, MoviePlayerPlaybackDidFinishReasonUserInfoKey, -1));
            });
        }
    }
    // A file in the video folder for scripted local items (its bytes are never read).
    std::string placeholder(const std::string& name)
    {
        std::string path = videoDir() + "/" + name;
        std::ofstream(path) << "x";
        return path;
    }
    std::vector<unsigned> loadStates;
    std::vector<int> playbackStates;
    std::vector<int64_t> finishes;
};

// A streaming script that is ready at 0.2 s, lasts 120 s, loads at speed 2 starting 1 s ahead, and
// has loading stopped from 2 s to 8 s.
TEST_F(MoviePlayerTest, LoadStatesFollowTheBuffer)
{
    Script s;
    s.readyAfter = 0.2;
    s.duration = 120;
    s.loadSpeed = 2;
    s.initialBuffer = 1;
    s.stalls = {{2.0, 8.0}};
    backend->setScript("http://fm.test/a.mp3", s);
    auto player = MoviePlayer::make();
    player->setMovieSourceType(MoviePlayer::SourceType::Streaming);
    player->setContentURL("http://fm.test/a.mp3");
    EXPECT_EQ(player->loadState(), 0u);
    EXPECT_EQ(player->duration(), 0);
    // By 0.3 s the script is ready (readyAfter 0.2), which gives the first load notice and makes
    // the script's duration visible.
    advance(0.3);
    EXPECT_EQ(loadStates, (std::vector<unsigned>{1}));
    EXPECT_DOUBLE_EQ(player->duration(), 120);
    advance(1.0);
    EXPECT_EQ(loadStates, (std::vector<unsigned>{1, 3}));
    player->play();
    advance(5.0); // loading stops at 2 s; less than 2 s ahead, then play runs dry
    EXPECT_EQ(loadStates, (std::vector<unsigned>{1, 3, 1, 5}));
    // the app plays again on 5; play goes on once loading resumes at 8 s
    player->play();
    // Loading resumes at 8 s on the script's clock, so 4 more seconds lets the buffer refill and
    // play continue.
    advance(4.0);
    EXPECT_EQ(loadStates, (std::vector<unsigned>{1, 3, 1, 5, 1, 3}));
    // More than 6 s of play shows that playback got past the 2 s where loading had stopped.
    EXPECT_GT(player->currentPlaybackTime(), 6.0);
    // Only one playback notice: running dry and resuming show up as load-state changes, not
    // playback-state changes.
    EXPECT_EQ(playbackStates, (std::vector<int>{1}));
    EXPECT_TRUE(finishes.empty());
}

// A 100 s local script started at 95 s, so a few seconds of play reach the end.
TEST_F(MoviePlayerTest, StartTimePlayPauseStopAndFinish)
{
    Script s;
    s.local = true;
    s.duration = 100;
    std::string url = "file://" + placeholder("a.m4a");
    backend->setScript(url, s);
    auto player = MoviePlayer::make();
    // the order the audio player uses
    player->pause();
    player->setContentURL("");
    player->setContentURL(url);
    player->setInitialPlaybackTime(95);
    player->play();
    advance(0.5);
    // Half a second of play from 95 s is about 95.5 s; the window of 95.4 ± 0.11 accepts 95.29 to
    // 95.51.
    EXPECT_NEAR(player->currentPlaybackTime(), 95.4, 0.11);
    EXPECT_EQ(player->playbackState(), MoviePlayer::PlaybackStatePlaying);
    player->pause();
    EXPECT_EQ(player->playbackState(), MoviePlayer::PlaybackStatePaused);
    player->play();
    // About 4.5 s remain, so 5 s of clock time is enough to reach the end and post exactly one
    // finish notice.
    advance(5.0);
    EXPECT_EQ(finishes, (std::vector<int64_t>{MoviePlayer::FinishReasonPlaybackEnded}));
    EXPECT_EQ(player->playbackState(), MoviePlayer::PlaybackStateStopped);
    // at the end position and duration agree
    EXPECT_EQ(std::lround(player->currentPlaybackTime()), std::lround(player->duration()));
    // One playback notice for each change, in call order: play, pause, play again, and the stop at
    // the end.
    EXPECT_EQ(playbackStates, (std::vector<int>{1, 2, 1, 0}));

    // After the end, seeking to 10 s and playing again resumes from there, so one second later the
    // position is about 11 s.
    player->setCurrentPlaybackTime(10);
    player->play();
    advance(1.0);
    EXPECT_NEAR(player->currentPlaybackTime(), 11.0, 0.11);
    player->stop();
    advance(0.2);
    EXPECT_EQ(player->playbackState(), MoviePlayer::PlaybackStateStopped);
}

// The script fails 0.5 s after the load starts, with its message copied into the player's error
// log.
TEST_F(MoviePlayerTest, FailureLogsAnErrorEventAndEndsWithAnError)
{
    Script s;
    s.failAfter = 0.5;
    s.failMessage = "connection refused";
    backend->setScript("http://fm.test/down.mp3", s);
    auto player = MoviePlayer::make();
    player->setContentURL("http://fm.test/down.mp3");
    player->play();
    advance(1.0);
    ASSERT_EQ(player->errorLog().size(), 1u);
    EXPECT_EQ(player->errorLog()[0].uri, "http://fm.test/down.mp3");
    EXPECT_EQ(player->errorLog()[0].errorComment, "connection refused");
    EXPECT_TRUE(player->loadState() & MoviePlayer::LoadStateStalled);
    EXPECT_EQ(finishes, (std::vector<int64_t>{MoviePlayer::FinishReasonPlaybackError}));
    EXPECT_EQ(player->playbackState(), MoviePlayer::PlaybackStateStopped);

    // a refused address fails the same way, without loading
    auto refused = MoviePlayer::make();
    // No script is set for this address; the ftp scheme is refused as soon as the URL is set, and
    // it still produces one error-log entry.
    refused->setContentURL("ftp://fm.test/a.mp3");
    advance(0.1);
    EXPECT_EQ(refused->errorLog().size(), 1u);
}

// A player released while still loading must post nothing afterwards, even though its script would
// have become ready at 0.5 s and finished at 1 s.
TEST_F(MoviePlayerTest, NoNoticesAfterRelease)
{
    Script s;
    s.readyAfter = 0.5;
    s.duration = 1;
    s.local = true;
    std::string url = "file://" + placeholder("b.m4a");
    backend->setScript(url, s);
    auto player = MoviePlayer::make();
    player->setContentURL(url);
    player->play();
    // Cleared because play() may post a playback notice before the release; only notices after the
    // release count.
    playbackStates.clear();
    player.reset();
    advance(3.0);
    EXPECT_TRUE(loadStates.empty());
    EXPECT_TRUE(finishes.empty());
    EXPECT_TRUE(playbackStates.empty());
}

// A 1 s AAC tone through the real player, with decoding in real time and the manual clock moved by
// playUntil.
TEST_F(MoviePlayerTest, PlaysARealSoundFileToItsEnd)
{
    PlayerBackend::setCurrent(nullptr); // FFmpeg
    std::string file =
        makeClip(videoDir() + "/tone.m4a", {"-f", "lavfi", "-i", "sine=frequency=440:duration=1", "-c:a", "aac"});
    ASSERT_FALSE(file.empty());
    auto player = MoviePlayer::make();
    player->setContentURL("file://" + file);
    // Waits up to 20 s of real time for the same load state the scripted stream reached once it
    // was ready and well ahead.
    ASSERT_TRUE(waitFor([&] { return player->loadState() == 3u; }, 20));
    EXPECT_NEAR(player->duration(), 1.0, 0.05);
    player->play();
    // Up to 2 s of clock time, twice the clip's length, moved in 0.1 s steps while the decoder
    // works.
    ASSERT_TRUE(playUntil([&] { return !finishes.empty(); }, 2.0));
    EXPECT_EQ(finishes[0], MoviePlayer::FinishReasonPlaybackEnded);
    EXPECT_NEAR(player->currentPlaybackTime(), player->duration(), 0.05);
}

} // namespace
