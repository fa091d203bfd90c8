/*
 * Holds one item's state and, while it loads, a source made by its backend whose events come back
 * through a Link that the item owns and the source sees only weakly. Settings given while not
 * loading (gain, output size, frame processor, playing, a pending seek or parked position) are
 * stored and replayed onto each new source by startLoading. stopLoading parks the position and
 * drops the link and the source. Event handlers update the stored state and announce each change
 * through notify, which tells the owning player before the key observers.
 */
#include "platform/media/PlayerItem.h"
#include "platform/base/Json.h"

#include "platform/base/Dispatch.h"
#include "platform/base/Log.h"
#include "platform/base/NotificationCenter.h"
#include "platform/media/MediaNames.h"
#include "platform/media/QueuePlayer.h"

#include <algorithm>
#include <cmath>

namespace media {

// Carries a source's events to its item; dropped with the source, so events a
// stopped source had already posted reach nobody.
class PlayerItem::Link : public ItemSourceDelegate {
public:
    explicit Link(std::weak_ptr<PlayerItem> item)
        : m_item(std::move(item))
    {
    }
    void sourceDidBecomeReady(const SourceInfo& info) override
    {
        if (auto i = m_item.lock())
            i->onReady(info);
    }
    void sourceDidFail(const Error& error) override
    {
        if (auto i = m_item.lock())
            i->onFail(error);
    }
    void sourceDidLoad(const TimeRange& loaded) override
    {
        if (auto i = m_item.lock())
            i->onLoad(loaded);
    }
    void sourceBufferDidChange(bool empty, bool likely) override
    {
        if (auto i = m_item.lock())
            i->onBuffer(empty, likely);
    }
    void sourceDidReachEnd() override
    {
        if (auto i = m_item.lock())
            i->onEnd();
    }
    void sourceDidFailToReachEnd(const Error& error) override
    {
        if (auto i = m_item.lock())
            i->onFailToEnd(error);
    }
    void sourceDidPresentFrame() override
    {
        if (auto i = m_item.lock())
            i->onFrame();
    }
    void sourceDidFinishSeek(uint64_t seekId, bool finished) override
    {
        if (auto i = m_item.lock())
            i->onSeekDone(seekId, finished);
    }

private:
    std::weak_ptr<PlayerItem> m_item;
};

// failAtOnce runs here rather than in the constructor because it takes a weak pointer from
// self<PlayerItem>(); a null backend means the current one.
std::shared_ptr<PlayerItem> PlayerItem::make(std::shared_ptr<Asset> asset)
{
    auto item = std::make_shared<PlayerItem>(std::move(asset), nullptr);
    item->failAtOnce();
    return item;
}

std::shared_ptr<PlayerItem> PlayerItem::make(const std::string& url)
{
    auto asset = Asset::make(url);
    // When Asset::make gives nothing, an asset is still built from the resolved location, so the
    // caller always gets an item, and a refused location fails through failAtOnce.
    if (!asset)
        asset = std::make_shared<Asset>(MediaLocation::resolve(url));
    return make(std::move(asset));
}

PlayerItem::PlayerItem(std::shared_ptr<Asset> asset, std::shared_ptr<PlayerBackend> backend)
    : m_asset(std::move(asset))
    , m_backend(backend ? std::move(backend) : PlayerBackend::current())
{
    // m_asset is never null afterwards; the other methods dereference it without a check.
    if (!m_asset)
        m_asset = std::make_shared<Asset>(MediaLocation::resolve(""));
}

PlayerItem::~PlayerItem()
{
    // The link goes first, so the source's weak delegate has already expired while the source is
    // torn down.
    m_link.reset();
    m_source.reset();
}

void PlayerItem::failAtOnce()
{
    if (!m_asset->location().isRefused())
        return;
    // Reported on the next turn of the main loop, so observers added right after
    // making the item still see the change.
    Error error = *m_asset->location().error;
    base::dispatch::main([weak = std::weak_ptr<PlayerItem>(self<PlayerItem>()), error] {
        if (auto item = weak.lock())
            item->fail(error);
    });
}

Time PlayerItem::duration() const
{
    // Only a ready item with a known length has a duration; a failed item reports indefinite even
    // if it had been ready before.
    if (m_status != PlayerItemStatus::ReadyToPlay || m_info.duration < 0)
        return Time::indefinite();
    return Time::withSeconds(m_info.duration, 1000000000);
}

Time PlayerItem::currentTime() const
{
    // A pending seek's target wins over the source position, which wins over the parked one; e.g.
    // seeking to 12.5 while the source still reads 3.0 reports 12.5 until the seek finishes.
    double pos = m_parkedPosition;
    if (m_source && !m_pendingSeek)
        pos = m_source->position();
    else if (m_pendingSeek)
        pos = m_pendingSeek->seconds;
    if (!std::isfinite(pos) || pos < 0)
        pos = 0;
    if (m_ready && m_info.duration >= 0)
        pos = std::min(pos, m_info.duration);
    return Time::withSeconds(pos, 1000000000);
}

std::vector<TimeRange> PlayerItem::loadedTimeRanges() const
{
    if (!m_loaded)
        return {};
    return {*m_loaded};
}

void PlayerItem::seekToTime(Time time, std::function<void(bool)> completion)
{
    // Completions here are always posted to the main loop, never run inside the call.
    auto finishLater = [](std::function<void(bool)> fn, bool finished) {
        if (fn)
            base::dispatch::main([fn = std::move(fn), finished] { fn(finished); });
    };
    if (!time.isNumeric() || m_status == PlayerItemStatus::Failed) {
        finishLater(std::move(completion), false);
        return;
    }
    // E.g. with a duration of 60, a request for 75 becomes 60 and one for -3 becomes 0.
    double target = std::max(0.0, time.seconds());
    if (m_ready && m_info.duration >= 0)
        target = std::min(target, m_info.duration);
    if (m_pendingSeek)
        finishLater(std::move(m_pendingSeek->completion), false);
    // Ids start at 1, so the id 0 that startLoading uses for a parked position never matches a
    // pending seek; the target is parked too, for stopLoading and currentTime.
    m_pendingSeek = PendingSeek{++m_seekCounter, target, std::move(completion)};
    m_parkedPosition = target;
    if (m_source)
        m_source->seek(target, m_pendingSeek->id);
}

void PlayerItem::cancelPendingSeeks()
{
    if (!m_pendingSeek)
        return;
    // The pending seek itself is kept, so currentTime still reports its target and the source's
    // finish still clears it.
    if (auto fn = std::move(m_pendingSeek->completion))
        base::dispatch::main([fn] { fn(false); });
    // A moved-from std::function is not guaranteed to be empty; clearing it keeps onSeekDone from
    // calling it again.
    m_pendingSeek->completion = nullptr;
}

uint64_t PlayerItem::addObserver(const std::string& key, Observer observer)
{
    uint64_t token = m_nextToken++;
    m_observers.add(token, key, std::move(observer));
    return token;
}

void PlayerItem::removeObserver(uint64_t token)
{
    m_observers.remove(token);
}

std::shared_ptr<const VideoFrame> PlayerItem::currentFrame() const
{
    return m_source ? m_source->currentFrame() : nullptr;
}

void PlayerItem::setOwner(const std::shared_ptr<QueuePlayer>& player)
{
    m_owner = player;
}

void PlayerItem::startLoading()
{
    // Already loading, refused and failed items are left alone, so a failed item never loads
    // again.
    if (m_source || m_asset->location().isRefused() || m_status == PlayerItemStatus::Failed)
        return;
    // The link must exist before the source, which receives only a weak reference to it.
    m_link = std::make_shared<Link>(self<PlayerItem>());
    m_source = m_backend->makeSource(m_asset, m_options, m_link);
    if (!m_source) {
        m_link.reset();
        return;
    }
    // The new source gets the stored settings before it starts, then the remembered position and
    // play state.
    m_source->setGain(m_gain);
    m_source->setOutputSize(m_outputWidth, m_outputHeight);
    if (m_processor)
        m_source->setFrameProcessor(m_processor);
    m_source->start();
    if (m_pendingSeek)
        m_source->seek(m_pendingSeek->seconds, m_pendingSeek->id);
    else if (m_parkedPosition > 0)
        m_source->seek(m_parkedPosition, 0);
    m_source->setPlaying(m_playing);
}

void PlayerItem::stopLoading()
{
    if (!m_source)
        return;
    if (!m_pendingSeek)
        m_parkedPosition = m_source->position();
    m_link.reset();
    m_source.reset();
    // The next source starts paused until the player calls setPlaying again.
    m_playing = false;
}

void PlayerItem::setPlaying(bool playing)
{
    m_playing = playing;
    if (m_source)
        m_source->setPlaying(playing);
}

void PlayerItem::setGain(float gain)
{
    m_gain = gain;
    if (m_source)
        m_source->setGain(gain);
}

void PlayerItem::setOutputSize(int width, int height)
{
    m_outputWidth = width;
    m_outputHeight = height;
    if (m_source)
        m_source->setOutputSize(width, height);
}

void PlayerItem::setFrameProcessor(std::shared_ptr<FrameProcessor> processor)
{
    if (processor == m_processor)
        return;
    m_processor = std::move(processor);
    if (m_source)
        m_source->setFrameProcessor(m_processor);
}

void PlayerItem::refreshFrame()
{
    if (m_source)
        m_source->refreshFrame();
}

void PlayerItem::notify(const char* key)
{
    // keep holds the item in case the player or an observer drops the last other reference during
    // the callbacks.
    auto keep = self<PlayerItem>();
    if (auto player = owner())
        player->itemDidChange(*this, key);
    m_observers.notify(key, *this);
}

void PlayerItem::fail(const Error& error)
{
    // Only the first failure is recorded and announced; the source is not stopped here.
    if (m_status == PlayerItemStatus::Failed)
        return;
    base::logWarning("media: item failed: " + error.message);
    m_error = error;
    m_status = PlayerItemStatus::Failed;
    // A seek waiting on a failed item finishes with false and is forgotten.
    if (m_pendingSeek) {
        if (auto fn = std::move(m_pendingSeek->completion))
            base::dispatch::main([fn] { fn(false); });
        m_pendingSeek.reset();
    }
    notify(StatusKey);
}

void PlayerItem::onReady(const SourceInfo& info)
{
    // Only the first ready from Unknown counts; a ready after a failure is ignored.
    if (m_status != PlayerItemStatus::Unknown)
        return;
    m_info = info;
    m_ready = true;
    m_status = PlayerItemStatus::ReadyToPlay;
    ui::Size size{static_cast<double>(info.width), static_cast<double>(info.height)};
    bool sizeChanged = !(size == m_presentationSize);
    m_presentationSize = size;
    if (sizeChanged)
        notify(PresentationSizeKey);
    if (info.duration >= 0)
        notify(DurationKey);
    // Status comes last, so its observers already see the new size and duration.
    notify(StatusKey);
}

void PlayerItem::onFail(const Error& error)
{
    fail(error);
}

void PlayerItem::onLoad(const TimeRange& range)
{
    if (m_loaded && *m_loaded == range)
        return;
    m_loaded = range;
    notify(LoadedTimeRangesKey);
}

void PlayerItem::onBuffer(bool empty, bool likely)
{
    if (empty != m_bufferEmpty) {
        m_bufferEmpty = empty;
        notify(PlaybackBufferEmptyKey);
    }
    if (likely != m_likelyToKeepUp) {
        m_likelyToKeepUp = likely;
        notify(PlaybackLikelyToKeepUpKey);
    }
}

void PlayerItem::onEnd()
{
    // The end of playback goes only to the owning player, not to key observers.
    if (auto player = owner())
        player->itemDidReachEnd(self<PlayerItem>());
}

void PlayerItem::onFailToEnd(const Error& error)
{
    // The owner hears first, then the status change through fail, and last the global notification
    // with the error message; keep holds the item through all three.
    auto keep = self<PlayerItem>();
    base::Value info = base::Value::object();
    info[PlayerItemFailedToPlayToEndTimeErrorKey] = error.message;
    if (auto player = owner())
        player->itemDidFailToReachEnd(*this);
    fail(error);
    base::NotificationCenter::defaultCenter().post(PlayerItemFailedToPlayToEndTimeNotification, keep, info);
}

void PlayerItem::onFrame()
{
    if (auto player = owner())
        player->itemDidPresentFrame(*this);
}

void PlayerItem::onSeekDone(uint64_t seekId, bool finished)
{
    // Finishes of superseded seeks and of the id-0 parked seek end here.
    if (!m_pendingSeek || m_pendingSeek->id != seekId)
        return;
    auto fn = std::move(m_pendingSeek->completion);
    // Cleared before the completion runs, so the completion may start a new seek; the parked
    // position takes where the source actually landed.
    m_pendingSeek.reset();
    if (m_source)
        m_parkedPosition = m_source->position();
    auto keep = self<PlayerItem>();
    // Unlike the other paths, this completion runs inline, on the main thread where delegate
    // events arrive.
    if (fn)
        fn(finished);
    if (auto player = owner())
        player->itemDidFinishSeek(*this);
}

} // namespace media
