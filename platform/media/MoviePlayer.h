#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Object.h"

namespace media {

class PlayerItem;
class QueuePlayer;

// The older audio-only movie player, on the same engine as the queue player.
// Its notices (MoviePlayerLoadStateDidChangeNotification, …PlaybackDidFinish…,
// …PlaybackStateDidChange…) carry the player as their object, arrive on the main
// thread and stop when the player is released.
class MoviePlayer : public base::Object {
public:
    enum class SourceType { Unknown = 0, File = 1, Streaming = 2 };
    enum PlaybackState { PlaybackStateStopped = 0, PlaybackStatePlaying = 1, PlaybackStatePaused = 2 };
    enum LoadState : unsigned {
        LoadStateUnknown = 0,
        LoadStatePlayable = 1,
        LoadStatePlaythroughOK = 2,
        LoadStateStalled = 4,
    };
    enum FinishReason { FinishReasonPlaybackEnded = 0, FinishReasonPlaybackError = 1, FinishReasonUserExited = 2 };

    struct ErrorLogEvent {
        double date = 0; // wall-clock seconds
        std::string uri;
        int errorStatusCode = 0;
        std::string errorDomain;
        std::string errorComment;
    };

    static std::shared_ptr<MoviePlayer> make();
    MoviePlayer();
    ~MoviePlayer() override;

    void setMovieSourceType(SourceType type) { m_sourceType = type; }
    SourceType movieSourceType() const { return m_sourceType; }
    // An empty address unloads; any other starts loading it (a refused one fails).
    void setContentURL(const std::string& url);
    const std::string& contentURL() const { return m_url; }
    // Where play starts; applies until play has begun.
    void setInitialPlaybackTime(double seconds);
    double initialPlaybackTime() const { return m_initialTime; }

    void prepareToPlay() { }
    void play();
    void pause();
    // Ends play; a later play starts from the beginning.
    void stop();

    PlaybackState playbackState() const { return m_playbackState; }
    unsigned loadState() const { return m_loadState; }
    // 0 without content.
    double currentPlaybackTime() const;
    void setCurrentPlaybackTime(double seconds);
    // 0 while unknown.
    double duration() const;
    const std::vector<ErrorLogEvent>& errorLog() const { return m_errorLog; }

private:
    void unload();
    void updateLoadState();
    void itemFailed();
    void itemEnded();
    void setPlaybackState(PlaybackState state);
    void postLoadState();

    SourceType m_sourceType = SourceType::Unknown;
    std::string m_url;
    double m_initialTime = 0;
    bool m_started = false;
    bool m_finished = false;
    bool m_failed = false;
    PlaybackState m_playbackState = PlaybackStateStopped;
    unsigned m_loadState = LoadStateUnknown;
    std::vector<ErrorLogEvent> m_errorLog;
    std::shared_ptr<QueuePlayer> m_player;
    std::shared_ptr<PlayerItem> m_item;
    std::vector<uint64_t> m_itemTokens;
    uint64_t m_endToken = 0;
};

} // namespace media
