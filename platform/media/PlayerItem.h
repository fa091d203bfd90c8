#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/media/KeyObservers.h"
#include "platform/base/Object.h"
#include "platform/media/Asset.h"
#include "platform/media/Error.h"
#include "platform/media/PlayerBackend.h"
#include "platform/media/Time.h"
#include "platform/ui/gfx/Geometry.h"

namespace media {

class QueuePlayer;
struct VideoFrame;

enum class PlayerItemStatus { Unknown = 0, ReadyToPlay = 1, Failed = 2 };

// One playable piece of media in a queue player. It loads while it is the
// current or the next item of a player; every change (status, duration, loaded
// time ranges, buffer flags, presentation size) is reported on the main thread
// to the observers of its key (MediaNames.h), once per change.
class PlayerItem : public base::Object {
public:
    using Observer = std::function<void(PlayerItem&)>;

    static std::shared_ptr<PlayerItem> make(std::shared_ptr<Asset> asset);
    static std::shared_ptr<PlayerItem> make(const std::string& url);
    // Made with the current backend unless one is given.
    PlayerItem(std::shared_ptr<Asset> asset, std::shared_ptr<PlayerBackend> backend);
    ~PlayerItem() override;

    const std::shared_ptr<Asset>& asset() const { return m_asset; }
    PlayerItemStatus status() const { return m_status; }
    const std::optional<Error>& error() const { return m_error; }
    // Indefinite until ready, and for live streams.
    Time duration() const;
    Time currentTime() const;
    // One range from the read position to the buffered end (a file: its whole length).
    std::vector<TimeRange> loadedTimeRanges() const;
    bool isPlaybackBufferEmpty() const { return m_bufferEmpty; }
    bool isPlaybackLikelyToKeepUp() const { return m_likelyToKeepUp; }
    ui::Size presentationSize() const { return m_presentationSize; }
    bool hasVideo() const { return m_info.hasVideo; }
    bool hasAudio() const { return m_info.hasAudio; }

    // Honoured also before the item is loaded or current. A later seek finishes
    // an earlier one with false. The completion runs on the main thread.
    void seekToTime(Time time, std::function<void(bool finished)> completion = {});
    void cancelPendingSeeks();

    uint64_t addObserver(const std::string& key, Observer observer);
    // Unknown or already removed tokens are ignored.
    void removeObserver(uint64_t token);

    // The picture now showing, scaled to the player's output size.
    std::shared_ptr<const VideoFrame> currentFrame() const;
    // Pictures of this item go through the processor before they are shown (nullptr: as they
    // come); kept across loading and handed to each source of the item.
    void setFrameProcessor(std::shared_ptr<FrameProcessor> processor);
    std::shared_ptr<FrameProcessor> frameProcessor() const { return m_processor; }
    // The picture on show goes through the processor again (its view was turned while paused).
    void refreshFrame();

    // The audio-only player skips the picture; set before the item loads.
    void setAudioOnly(bool audioOnly) { m_options.audioOnly = audioOnly; }
    bool isLoading() const { return m_source != nullptr; }

private:
    friend class QueuePlayer;
    class Link;

    void failAtOnce();
    std::shared_ptr<QueuePlayer> owner() const { return m_owner.lock(); }
    void setOwner(const std::shared_ptr<QueuePlayer>& player);
    void startLoading();
    void stopLoading();
    void setPlaying(bool playing);
    void setGain(float gain);
    void setOutputSize(int width, int height);
    void notify(const char* key);
    void fail(const Error& error);

    void onReady(const SourceInfo& info);
    void onFail(const Error& error);
    void onLoad(const TimeRange& range);
    void onBuffer(bool empty, bool likely);
    void onEnd();
    void onFailToEnd(const Error& error);
    void onFrame();
    void onSeekDone(uint64_t seekId, bool finished);

    struct PendingSeek {
        uint64_t id = 0;
        double seconds = 0;
        std::function<void(bool)> completion;
    };

    std::shared_ptr<Asset> m_asset;
    std::shared_ptr<PlayerBackend> m_backend;
    std::weak_ptr<QueuePlayer> m_owner;
    std::unique_ptr<ItemSource> m_source;
    std::shared_ptr<Link> m_link;
    SourceOptions m_options;

    PlayerItemStatus m_status = PlayerItemStatus::Unknown;
    std::optional<Error> m_error;
    SourceInfo m_info;
    bool m_ready = false;
    std::optional<TimeRange> m_loaded;
    bool m_bufferEmpty = false;
    bool m_likelyToKeepUp = false;
    ui::Size m_presentationSize;
    double m_parkedPosition = 0; // position while not loading
    std::optional<PendingSeek> m_pendingSeek;
    uint64_t m_seekCounter = 0;
    bool m_playing = false;
    float m_gain = 1.0f;
    int m_outputWidth = 0;
    int m_outputHeight = 0;
    std::shared_ptr<FrameProcessor> m_processor;

    KeyObservers<PlayerItem> m_observers;
    uint64_t m_nextToken = 1;
};

} // namespace media
