#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/media/KeyObservers.h"
#include "platform/base/Object.h"
#include "platform/media/PlayerItem.h"
#include "platform/media/Time.h"

namespace base {
class Timer;
}

namespace media {

struct VideoFrame;

// Plays a queue of items one after the other. The current item plays; the next
// one is opened ahead so that the change from one to the other has no gap.
// Changes of rate, current item, mute and volume are reported to the observers
// of their keys on the main thread. Meant to be subclassed by the app.
class QueuePlayer : public base::Object {
public:
    enum class ActionAtItemEnd { Advance = 0, Pause = 1, None = 2 };
    enum class Status { Unknown = 0, ReadyToPlay = 1, Failed = 2 };
    using Observer = std::function<void(QueuePlayer&)>;

    QueuePlayer();
    ~QueuePlayer() override;

    template <class T = QueuePlayer>
    static std::shared_ptr<T> make(const std::vector<std::shared_ptr<PlayerItem>>& items = {})
    {
        auto player = std::make_shared<T>();
        for (const auto& item : items)
            player->insertItem(item, nullptr);
        return player;
    }

    const std::vector<std::shared_ptr<PlayerItem>>& items() const { return m_items; }
    std::shared_ptr<PlayerItem> currentItem() const { return m_items.empty() ? nullptr : m_items.front(); }
    // An item can be in one player only, and once in a queue.
    bool canInsertItem(const std::shared_ptr<PlayerItem>& item, const std::shared_ptr<PlayerItem>& after) const;
    // Inserts after `after`, or at the end when `after` is null.
    void insertItem(const std::shared_ptr<PlayerItem>& item, const std::shared_ptr<PlayerItem>& after);
    void removeItem(const std::shared_ptr<PlayerItem>& item);
    void removeAllItems();
    void advanceToNextItem();
    // Puts `item` in place of the current item (null removes the current item).
    void replaceCurrentItemWithPlayerItem(const std::shared_ptr<PlayerItem>& item);

    ActionAtItemEnd actionAtItemEnd() const { return m_actionAtItemEnd; }
    // Read when an item ends, so a change made while handling the end notice
    // applies to the following item.
    void setActionAtItemEnd(ActionAtItemEnd action) { m_actionAtItemEnd = action; }

    Status status() const { return Status::ReadyToPlay; }
    void play() { setRate(1.0f); }
    void pause() { setRate(0.0f); }
    // 0 paused, 1 playing (any positive rate plays at normal speed). A stall
    // drops it to 0 and nothing raises it again but play().
    float rate() const { return m_rate; }
    void setRate(float rate);
    bool isMuted() const { return m_muted; }
    void setMuted(bool muted);
    float volume() const { return m_volume; }
    void setVolume(float volume);

    // The current item's position; invalid without an item (its seconds are NaN).
    Time currentTime() const;
    void seekToTime(Time time, std::function<void(bool finished)> completion = {});

    // Called every `interval` seconds of play on the main thread, and once after
    // each seek and each change of the current item.
    uint64_t addPeriodicTimeObserver(double intervalSeconds, std::function<void(Time)> block);
    // Never throws; unknown or removed tokens are ignored.
    void removeTimeObserver(uint64_t token);

    uint64_t addObserver(const std::string& key, Observer observer);
    void removeObserver(uint64_t token);

    // Accepted and ignored: there is no external screen.
    void setAllowsExternalPlayback(bool allows) { m_allowsExternalPlayback = allows; }
    bool allowsExternalPlayback() const { return m_allowsExternalPlayback; }
    void setUsesExternalPlaybackWhileExternalScreenIsActive(bool uses) { m_usesExternalWhileScreenActive = uses; }
    bool usesExternalPlaybackWhileExternalScreenIsActive() const { return m_usesExternalWhileScreenActive; }

    // Picture output for layers: the pixel size pictures are scaled to, the
    // current item's latest picture, and a call whenever it or the item changes.
    void setVideoOutputSize(int width, int height);
    std::shared_ptr<const VideoFrame> currentFrame() const;
    uint64_t addFrameListener(std::function<void()> listener);
    void removeFrameListener(uint64_t token);

private:
    friend class PlayerItem;

    void itemDidChange(PlayerItem& item, const char* key);
    void itemDidReachEnd(const std::shared_ptr<PlayerItem>& item);
    void itemDidFailToReachEnd(PlayerItem& item);
    void itemDidPresentFrame(PlayerItem& item);
    void itemDidFinishSeek(PlayerItem& item);

    void detach(const std::shared_ptr<PlayerItem>& item);
    void updateLoading();
    void applyGain();
    void changeRate(float rate);
    void currentItemChanged();
    void notify(const char* key);
    void fireTimeObserver(uint64_t token, bool always);
    void kickTimeObservers();
    void notifyFrameListeners();

    struct TimeObserver {
        double interval;
        std::shared_ptr<std::function<void(Time)>> block;
        std::shared_ptr<base::Timer> timer;
    };

    std::vector<std::shared_ptr<PlayerItem>> m_items;
    ActionAtItemEnd m_actionAtItemEnd = ActionAtItemEnd::Advance;
    float m_rate = 0;
    bool m_muted = false;
    float m_volume = 1.0f;
    bool m_allowsExternalPlayback = true;
    bool m_usesExternalWhileScreenActive = false;
    int m_outputWidth = 0;
    int m_outputHeight = 0;

    KeyObservers<QueuePlayer> m_observers;
    std::map<uint64_t, TimeObserver> m_timeObservers;
    std::map<uint64_t, std::shared_ptr<std::function<void()>>> m_frameListeners;
    uint64_t m_nextToken = 1;
    bool m_kickPending = false;
};

} // namespace media
