/*
 * Keeps the queue as a vector whose front is the current item. The first two items are kept
 * loading, and only the front one plays while the rate is positive. Each change to the queue
 * re-runs updateLoading, and when the front changes, currentItemChanged runs: it notifies
 * CurrentItemKey observers, schedules one extra call of every time observer and calls the frame
 * listeners. Items report back through the itemDid calls, which ignore any item that is not
 * current.
 */
#include "platform/media/QueuePlayer.h"

#include "platform/base/Dispatch.h"
#include "platform/base/Log.h"
#include "platform/base/NotificationCenter.h"
#include "platform/media/MediaNames.h"

#include <algorithm>

namespace media {

QueuePlayer::QueuePlayer() = default;

// Timers are invalidated so none fires after the player is gone, and each item stops loading and
// has its owner cleared.
QueuePlayer::~QueuePlayer()
{
    for (auto& [token, observer] : m_timeObservers)
        if (observer.timer)
            observer.timer->invalidate();
    for (auto& item : m_items) {
        item->stopLoading();
        item->m_owner.reset();
    }
}

// Null items, items with any owner (this player included), items already queued and an `after`
// that is not queued are refused. A null `after` is accepted.
bool QueuePlayer::canInsertItem(const std::shared_ptr<PlayerItem>& item, const std::shared_ptr<PlayerItem>& after) const
{
    if (!item || item->owner())
        return false;
    if (std::find(m_items.begin(), m_items.end(), item) != m_items.end())
        return false;
    return !after || std::find(m_items.begin(), m_items.end(), after) != m_items.end();
}

void QueuePlayer::insertItem(const std::shared_ptr<PlayerItem>& item, const std::shared_ptr<PlayerItem>& after)
{
    if (!canInsertItem(item, after)) {
        base::logWarning("media: item not inserted (already in a player, or `after` not queued)");
        return;
    }
    // Only an insert into an empty queue makes the new item current, so only then is a
    // current-item change reported.
    bool wasEmpty = m_items.empty();
    // With the queue [A, B] and `after` A, the item lands at index 1, giving [A, X, B]; with a
    // null `after`, [A, B, X].
    auto pos = after ? std::find(m_items.begin(), m_items.end(), after) + 1 : m_items.end();
    m_items.insert(pos, item);
    item->setOwner(self<QueuePlayer>());
    // Gain (0 when muted) and output size are set before updateLoading can start the item.
    item->setGain(m_muted ? 0.0f : m_volume);
    item->setOutputSize(m_outputWidth, m_outputHeight);
    updateLoading();
    if (wasEmpty)
        currentItemChanged();
}

// Clearing the owner lets canInsertItem accept the item again in any player.
void QueuePlayer::detach(const std::shared_ptr<PlayerItem>& item)
{
    item->stopLoading();
    item->m_owner.reset();
}

void QueuePlayer::removeItem(const std::shared_ptr<PlayerItem>& item)
{
    auto it = std::find(m_items.begin(), m_items.end(), item);
    if (it == m_items.end())
        return;
    // Detaching or notifying may drop the last outside reference to the player; `keep` holds it
    // until the method returns.
    auto keep = self<QueuePlayer>();
    bool wasCurrent = it == m_items.begin();
    m_items.erase(it);
    detach(item);
    updateLoading();
    if (wasCurrent)
        currentItemChanged();
}

void QueuePlayer::removeAllItems()
{
    if (m_items.empty())
        return;
    auto keep = self<QueuePlayer>();
    // The queue is moved out and cleared first, so m_items is already empty while items are
    // detached.
    auto items = std::move(m_items);
    m_items.clear();
    for (auto& item : items)
        detach(item);
    currentItemChanged();
}

void QueuePlayer::advanceToNextItem()
{
    if (m_items.empty())
        return;
    auto keep = self<QueuePlayer>();
    // `ended` holds the front item so it can still be detached after it is erased.
    auto ended = m_items.front();
    m_items.erase(m_items.begin());
    detach(ended);
    updateLoading();
    currentItemChanged();
}

void QueuePlayer::replaceCurrentItemWithPlayerItem(const std::shared_ptr<PlayerItem>& item)
{
    auto current = currentItem();
    // An item that is already current is left alone; an item owned by another player is refused,
    // while one owned by this player is moved.
    if (item && item == current)
        return;
    if (item && item->owner() && item->owner().get() != this) {
        base::logWarning("media: item already belongs to another player");
        return;
    }
    auto keep = self<QueuePlayer>();
    if (item) {
        // An item queued further back is taken out first. For [A, B, C] replaced with C, this
        // gives [A, B], then [B] once A is detached, then [C, B].
        auto it = std::find(m_items.begin(), m_items.end(), item);
        if (it != m_items.end())
            m_items.erase(it);
    }
    if (current) {
        m_items.erase(m_items.begin());
        detach(current);
    }
    if (item) {
        m_items.insert(m_items.begin(), item);
        item->setOwner(keep);
        item->setGain(m_muted ? 0.0f : m_volume);
        item->setOutputSize(m_outputWidth, m_outputHeight);
    }
    updateLoading();
    currentItemChanged();
}

void QueuePlayer::updateLoading()
{
    // For [A, B, C] at rate 1, A loads and plays, B loads paused and C stops loading.
    for (size_t i = 0; i < m_items.size(); ++i) {
        auto& item = m_items[i];
        if (i < 2) {
            item->startLoading();
            item->setPlaying(i == 0 && m_rate > 0);
        } else {
            item->stopLoading();
        }
    }
}

void QueuePlayer::applyGain()
{
    float gain = m_muted ? 0.0f : m_volume;
    for (auto& item : m_items)
        item->setGain(gain);
}

void QueuePlayer::setRate(float rate)
{
    // Any positive rate plays at normal speed: 0.5 becomes 1, while 0, -1 or NaN become 0.
    changeRate(rate > 0 ? 1.0f : 0.0f);
}

void QueuePlayer::changeRate(float rate)
{
    // Equal rates produce no notice. Stalls and item ends call this directly to stop play.
    if (rate == m_rate)
        return;
    auto keep = self<QueuePlayer>();
    m_rate = rate;
    if (auto item = currentItem())
        item->setPlaying(rate > 0);
    notify(RateKey);
}

void QueuePlayer::setMuted(bool muted)
{
    if (muted == m_muted)
        return;
    m_muted = muted;
    applyGain();
    notify(MutedKey);
}

void QueuePlayer::setVolume(float volume)
{
    // For example, 1.5 becomes 1, and nothing is reported if the volume was already 1.
    volume = std::clamp(volume, 0.0f, 1.0f);
    if (volume == m_volume)
        return;
    m_volume = volume;
    applyGain();
    notify(VolumeKey);
}

Time QueuePlayer::currentTime() const
{
    auto item = currentItem();
    return item ? item->currentTime() : Time::invalid();
}

void QueuePlayer::seekToTime(Time time, std::function<void(bool)> completion)
{
    if (auto item = currentItem()) {
        item->seekToTime(time, std::move(completion));
        return;
    }
    // Without a current item, the completion still runs, later on the main queue, with false.
    if (completion)
        base::dispatch::main([completion = std::move(completion)] { completion(false); });
}

uint64_t QueuePlayer::addPeriodicTimeObserver(double intervalSeconds, std::function<void(Time)> block)
{
    // A token is used up even for a null block, which registers nothing, so removing that token
    // does nothing.
    uint64_t token = m_nextToken++;
    if (!block)
        return token;
    // Zero, negative and NaN intervals become 1 second.
    if (!(intervalSeconds > 0))
        intervalSeconds = 1.0;
    TimeObserver observer;
    observer.interval = intervalSeconds;
    observer.block = std::make_shared<std::function<void(Time)>>(std::move(block));
    std::weak_ptr<QueuePlayer> weak = self<QueuePlayer>();
    // The timer holds the player weakly, and its calls pass always = false, so they do nothing
    // while paused.
    observer.timer = base::Timer::scheduled(intervalSeconds, true, [weak, token](base::Timer&) {
        if (auto player = weak.lock())
            player->fireTimeObserver(token, false);
    });
    m_timeObservers.emplace(token, std::move(observer));
    return token;
}

void QueuePlayer::removeTimeObserver(uint64_t token)
{
    auto it = m_timeObservers.find(token);
    if (it == m_timeObservers.end())
        return;
    if (it->second.timer)
        it->second.timer->invalidate();
    m_timeObservers.erase(it);
}

// Kicks pass always = true and fire while paused; every call does nothing without a current item.
void QueuePlayer::fireTimeObserver(uint64_t token, bool always)
{
    auto it = m_timeObservers.find(token);
    if (it == m_timeObservers.end() || !currentItem())
        return;
    if (!always && m_rate <= 0)
        return;
    // The block is copied first because it may remove its own observer, which erases the map
    // entry.
    auto block = it->second.block;
    (*block)(currentTime());
}

void QueuePlayer::kickTimeObservers()
{
    // Kicks requested before the main queue runs collapse into one round. The flag is cleared
    // before the round so that a kick made during a block schedules another round.
    if (m_kickPending || m_timeObservers.empty())
        return;
    m_kickPending = true;
    base::dispatch::main([weak = std::weak_ptr<QueuePlayer>(self<QueuePlayer>())] {
        auto player = weak.lock();
        if (!player)
            return;
        player->m_kickPending = false;
        // Tokens are copied first because blocks may add or remove observers; fireTimeObserver
        // looks up each token again and skips removed ones.
        std::vector<uint64_t> tokens;
        for (auto& [token, observer] : player->m_timeObservers)
            tokens.push_back(token);
        for (uint64_t token : tokens)
            player->fireTimeObserver(token, true);
    });
}

uint64_t QueuePlayer::addObserver(const std::string& key, Observer observer)
{
    // The counter is shared with time observers and frame listeners, so tokens do not repeat
    // across the three registries.
    uint64_t token = m_nextToken++;
    m_observers.add(token, key, std::move(observer));
    return token;
}

void QueuePlayer::removeObserver(uint64_t token)
{
    m_observers.remove(token);
}

void QueuePlayer::notify(const char* key)
{
    auto keep = self<QueuePlayer>();
    m_observers.notify(key, *this);
}

void QueuePlayer::currentItemChanged()
{
    notify(CurrentItemKey);
    kickTimeObservers();
    notifyFrameListeners();
}

void QueuePlayer::setVideoOutputSize(int width, int height)
{
    if (width == m_outputWidth && height == m_outputHeight)
        return;
    // The size is kept so that items inserted later get it too.
    m_outputWidth = width;
    m_outputHeight = height;
    for (auto& item : m_items)
        item->setOutputSize(width, height);
}

std::shared_ptr<const VideoFrame> QueuePlayer::currentFrame() const
{
    auto item = currentItem();
    return item ? item->currentFrame() : nullptr;
}

uint64_t QueuePlayer::addFrameListener(std::function<void()> listener)
{
    uint64_t token = m_nextToken++;
    if (listener)
        m_frameListeners.emplace(token, std::make_shared<std::function<void()>>(std::move(listener)));
    return token;
}

void QueuePlayer::removeFrameListener(uint64_t token)
{
    m_frameListeners.erase(token);
}

void QueuePlayer::notifyFrameListeners()
{
    // The snapshot lets listeners add or remove listeners. The count check skips one removed
    // earlier in the same round, and the shared_ptr keeps the function alive while it runs.
    std::vector<std::pair<uint64_t, std::shared_ptr<std::function<void()>>>> listeners(m_frameListeners.begin(),
                                                                                       m_frameListeners.end());
    for (auto& [token, fn] : listeners)
        if (m_frameListeners.count(token))
            (*fn)();
}

void QueuePlayer::itemDidChange(PlayerItem& item, const char* key)
{
    // Only the current item's changes matter. An empty buffer while playing sets the rate to 0 at
    // once, and the stalled notice is posted later on the main queue, but not if the item is gone
    // by then.
    if (currentItem().get() != &item)
        return;
    std::string k = key;
    if (k == PlaybackBufferEmptyKey && item.isPlaybackBufferEmpty() && m_rate > 0) {
        // The older platform's behaviour the app is written for: a stall stops
        // play, and only the app starts it again.
        changeRate(0);
        base::dispatch::main([weak = std::weak_ptr<PlayerItem>(item.self<PlayerItem>())] {
            if (auto it = weak.lock())
                base::NotificationCenter::defaultCenter().post(PlayerItemPlaybackStalledNotification, it);
        });
    } else if (k == StatusKey && item.status() == PlayerItemStatus::Failed && m_rate > 0) {
        // A failure while playing also stops play, but posts no notice.
        changeRate(0);
    }
}

void QueuePlayer::itemDidReachEnd(const std::shared_ptr<PlayerItem>& item)
{
    if (currentItem() != item)
        return;
    auto keep = self<QueuePlayer>();
    // The action in force when the item ended; the end notice's handler may set
    // another one for the item that follows.
    ActionAtItemEnd action = m_actionAtItemEnd;
    // The end notice is posted synchronously. If its handler replaced the current item, nothing
    // more is done.
    base::NotificationCenter::defaultCenter().post(PlayerItemDidPlayToEndTimeNotification, item);
    if (currentItem() != item)
        return;
    switch (action) {
    case ActionAtItemEnd::Advance:
        // The rate is kept, so updateLoading has already started the next item; if the queue ran
        // out, play stops instead.
        advanceToNextItem();
        if (m_items.empty())
            changeRate(0);
        break;
    case ActionAtItemEnd::Pause: changeRate(0); break;
    case ActionAtItemEnd::None: break;
    }
}

void QueuePlayer::itemDidFailToReachEnd(PlayerItem& item)
{
    if (currentItem().get() == &item && m_rate > 0)
        changeRate(0);
}

void QueuePlayer::itemDidPresentFrame(PlayerItem& item)
{
    if (currentItem().get() == &item)
        notifyFrameListeners();
}

void QueuePlayer::itemDidFinishSeek(PlayerItem& item)
{
    if (currentItem().get() == &item)
        kickTimeObservers();
}

} // namespace media
