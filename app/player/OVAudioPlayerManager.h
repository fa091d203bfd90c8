#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Object.h"

namespace base {
class Timer;
}
namespace media {
class MoviePlayer;
struct RemoteControlEvent;
} // namespace media
namespace ui {
class Image;
}
namespace services {
class CallCenter;
}

class OVPlayerView;
class PlayingVideoObject;

// Plays the sound of one item at a time with no picture (an audio programme, a
// downloaded audio file, a live channel's audio stream, or a video heard in audio
// mode), also while the application is in the background. It answers the remote
// commands (headset, desktop media keys), publishes the now-playing information,
// pauses when the headphones go, steps through the play context's list, and saves the
// seen position and the audio play record when it stops. It shows its state through
// the player view bound to it for the length of a play. One per process; main thread.
class OVAudioPlayerManager : public base::Object {
public:
    static std::shared_ptr<OVAudioPlayerManager> shareObject();

    // The floating audio entry, which the audio programmes install; without one
    // nothing is hidden.
    class AudioEntry {
    public:
        virtual ~AudioEntry() = default;
        // Hides the entry, whatever its state.
        virtual void hiddenAnimation() = 0;
        // Hides it unless the selected tab shows only its root screen while audio plays.
        virtual void hiddenAudioEnter() = 0;
    };
    static void setAudioEntry(std::weak_ptr<AudioEntry> entry);

    // ---- Remote commands and now-playing information ----
    // The responder receives the remote commands (forwarded to this manager).
    static void registeiPod(const void* responder);
    static void unRegisteiPod(const void* responder);
    static void dealWithiPodCenter();
    // Publishes the item's title and duration at once, and again with its cover once
    // that has loaded.
    static void setIPodInfo(const std::shared_ptr<base::Object>& item);
    static void setiPodAudioInfo(const std::shared_ptr<const ui::Image>& image, const std::optional<std::string>& title,
                                 const std::optional<std::string>& artist, int64_t seconds);
    // Tells the desktop panels where the audio programme stands in its list (whether Next
    // and Previous lead anywhere) and its column's logo; for other audio, no picture and
    // both steps open. Published with every item; the audio page calls it again when its
    // list or column changes.
    static void publishTrackPlace();

    // ---- Reads ----
    // The movie player while an item is loaded.
    std::shared_ptr<media::MoviePlayer> audioPlayer() const { return m_audioPlayer; }
    bool isAudioPlaying() const;
    bool isAudioPause() const;
    // Seconds; 0 when nothing is loaded.
    double progress() const;
    double duration() const;
    bool isSamePlayerView(const std::shared_ptr<OVPlayerView>& view) const;

    // ---- Play ----
    // Stops any audio, binds the view and starts audio play of the item; true when
    // loading began.
    bool playAudio(const std::shared_ptr<base::Object>& item, const std::shared_ptr<OVPlayerView>& view);
    // Binds the view to the audio already playing.
    void playingAudioWithVideoPlayer(const std::shared_ptr<OVPlayerView>& view);
    void play();
    void pause();
    void resume();
    void resumeOrPause();
    // Ends the audio play: seen position saved, the audio play record sent, player removed.
    void stop();
    void startProgressTimer();
    void stopProgressTimer();
    void remoteControlReceivedWithEvent(const media::RemoteControlEvent& event);
    void auidoNetWorkChangedNeedToFail();
    void playNext(bool fromRemote);
    void playPrev(bool fromRemote);

    std::weak_ptr<OVPlayerView> playerView;
    // The item being played, as the screen handed it over.
    std::shared_ptr<base::Object> audioVideo;
    // The normalised item whose address is loaded.
    std::shared_ptr<PlayingVideoObject> saveMedia;
    // A remote pause; cleared at the start of every remote command.
    bool isBgPause = false;
    // The telephone's call events: an incoming call pauses the audio, which plays on when
    // the last call has ended unless something else moved it meanwhile.
    std::shared_ptr<services::CallCenter> callCenter;

    OVAudioPlayerManager();
    ~OVAudioPlayerManager() override;

private:
    void setUp();
    void observeSession();
    void playAudioWithMedia(const std::shared_ptr<base::Object>& item);
    std::shared_ptr<media::MoviePlayer> makeStreamPlayer();
    void loadStateDidChange(const std::shared_ptr<media::MoviePlayer>& sender);
    void playbackDidFinish(const std::shared_ptr<media::MoviePlayer>& sender);
    void progressTick();
    void saveSeenPosition();
    void sendAudioLogIfPlayed();
    void removeAudioPlayer(bool unbind);
    void handleRouteChange(int reason);
    void handleCallEvent(bool incoming, bool lineFree);
    void stepTo(bool next, bool fromRemote);
    void playWithPlayingObject(const std::shared_ptr<base::Object>& item);
    void failView();

    std::shared_ptr<media::MoviePlayer> m_audioPlayer;
    std::vector<uint64_t> m_playerTokens;
    std::vector<uint64_t> m_sessionTokens;
    std::shared_ptr<base::Timer> m_progressTimer;
    // The audio was paused by an incoming call and nothing has moved it since.
    bool m_pausedByCall = false;
};
