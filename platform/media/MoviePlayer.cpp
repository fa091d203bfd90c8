/*
 * Plays a content address as audio through a QueuePlayer that holds one PlayerItem. Changes in the
 * item's status and buffering are turned into load-state bits, and playback ends in a finish
 * notice with a reason, all posted through the default notification center. setContentURL builds
 * the item and player, and unload tears them down. play, pause and stop do nothing without a
 * player, and failed or finished state decides what play does next.
 */
#include "platform/media/MoviePlayer.h"
#include "platform/base/Json.h"

#include "platform/base/Clock.h"
#include "platform/base/NotificationCenter.h"
#include "platform/media/MediaNames.h"
#include "platform/media/PlayerItem.h"
#include "platform/media/QueuePlayer.h"

#include <cmath>

namespace media {

std::shared_ptr<MoviePlayer> MoviePlayer::make()
{
    return std::make_shared<MoviePlayer>();
}

MoviePlayer::MoviePlayer() = default;

MoviePlayer::~MoviePlayer()
{
    // The end-notice observer and the item observers are removed so that no callback reaches a
    // destroyed player.
    if (m_endToken)
        base::NotificationCenter::defaultCenter().removeObserver(m_endToken);
    if (m_item)
        for (uint64_t token : m_itemTokens)
            m_item->removeObserver(token);
}

void MoviePlayer::unload()
{
    if (m_endToken) {
        base::NotificationCenter::defaultCenter().removeObserver(m_endToken);
        m_endToken = 0;
    }
    if (m_item)
        for (uint64_t token : m_itemTokens)
            m_item->removeObserver(token);
    m_itemTokens.clear();
    if (m_player)
        m_player->removeAllItems();
    m_player.reset();
    m_item.reset();
    m_started = false;
    m_finished = false;
    m_failed = false;
}

void MoviePlayer::setContentURL(const std::string& url)
{
    // Setting the same address again keeps the current item, and an empty address that is already
    // empty does nothing.
    if (url == m_url && (m_item || url.empty()))
        return;
    // A strong reference keeps this player alive during teardown and serves as the source of the
    // weak reference the callbacks hold.
    auto keep = self<MoviePlayer>();
    unload();
    m_url = url;
    setPlaybackState(PlaybackStateStopped);
    m_loadState = LoadStateUnknown;
    if (url.empty())
        return;

    m_item = PlayerItem::make(url);
    m_item->setAudioOnly(true);
    std::weak_ptr<MoviePlayer> weak = keep;
    auto onChange = [weak](PlayerItem& item) {
        auto player = weak.lock();
        // Notices from an item that has since been replaced are ignored.
        if (!player || player->m_item.get() != &item)
            return;
        if (item.status() == PlayerItemStatus::Failed)
            player->itemFailed();
        else
            player->updateLoadState();
    };
    for (const char* key : {StatusKey, PlaybackBufferEmptyKey, PlaybackLikelyToKeepUpKey})
        m_itemTokens.push_back(m_item->addObserver(key, onChange));
    m_endToken = base::NotificationCenter::defaultCenter().addObserver(this, PlayerItemDidPlayToEndTimeNotification,
                                                                       m_item, [weak](const base::Notification&) {
                                                                           if (auto player = weak.lock())
                                                                               player->itemEnded();
                                                                       });
    // A start time set before the address is applied to the new item.
    if (m_initialTime > 0)
        m_item->seekToTime(Time::withSeconds(m_initialTime));
    m_player = QueuePlayer::make();
    // The player pauses at the item's end instead of advancing, so the position stays at the end.
    m_player->setActionAtItemEnd(QueuePlayer::ActionAtItemEnd::Pause);
    m_player->insertItem(m_item, nullptr);
}

void MoviePlayer::setInitialPlaybackTime(double seconds)
{
    if (!std::isfinite(seconds) || seconds < 0)
        seconds = 0;
    m_initialTime = seconds;
    // The initial time moves the item only before playback has started.
    if (m_item && !m_started)
        m_item->seekToTime(Time::withSeconds(seconds));
}

void MoviePlayer::play()
{
    if (!m_player || m_failed)
        return;
    if (m_finished) {
        // Playing after the end rewinds to 0, not to the initial time.
        m_item->seekToTime(Time::zero());
        m_finished = false;
    }
    m_started = true;
    m_player->play();
    setPlaybackState(PlaybackStatePlaying);
}

void MoviePlayer::pause()
{
    if (!m_player)
        return;
    m_player->pause();
    // Only a playing player becomes paused; a stopped one stays stopped.
    if (m_playbackState == PlaybackStatePlaying)
        setPlaybackState(PlaybackStatePaused);
}

void MoviePlayer::stop()
{
    if (m_player) {
        m_player->pause();
        // Stopping returns to the initial time only if playback had started.
        if (m_item && m_started)
            m_item->seekToTime(Time::withSeconds(m_initialTime));
    }
    m_started = false;
    setPlaybackState(PlaybackStateStopped);
}

double MoviePlayer::currentPlaybackTime() const
{
    if (!m_item)
        return 0;
    double t = m_item->currentTime().seconds();
    return std::isfinite(t) ? t : 0;
}

void MoviePlayer::setCurrentPlaybackTime(double seconds)
{
    if (!m_item || !std::isfinite(seconds))
        return;
    m_finished = false;
    m_item->seekToTime(Time::withSeconds(std::max(0.0, seconds)));
}

double MoviePlayer::duration() const
{
    if (!m_item)
        return 0;
    double d = m_item->duration().seconds();
    return std::isfinite(d) ? d : 0;
}

void MoviePlayer::setPlaybackState(PlaybackState state)
{
    // A notice is posted only when the state actually changes.
    if (state == m_playbackState)
        return;
    m_playbackState = state;
    base::NotificationCenter::defaultCenter().post(MoviePlayerPlaybackStateDidChangeNotification, self<MoviePlayer>());
}

void MoviePlayer::postLoadState()
{
    base::NotificationCenter::defaultCenter().post(MoviePlayerLoadStateDidChangeNotification, self<MoviePlayer>());
}

void MoviePlayer::updateLoadState()
{
    if (!m_item || m_failed)
        return;
    unsigned state = LoadStateUnknown;
    // For example, a ready item whose buffer is not empty but is likely to keep up gets Playable |
    // PlaythroughOK; a ready item with an empty buffer gets Playable | Stalled.
    if (m_item->status() == PlayerItemStatus::ReadyToPlay) {
        state = LoadStatePlayable;
        if (m_item->isPlaybackBufferEmpty())
            state |= LoadStateStalled;
        else if (m_item->isPlaybackLikelyToKeepUp())
            state |= LoadStatePlaythroughOK;
    }
    if (state == m_loadState)
        return;
    m_loadState = state;
    postLoadState();
}

void MoviePlayer::itemFailed()
{
    // A failure is handled once; later load-state updates are ignored while it stands.
    if (m_failed)
        return;
    auto keep = self<MoviePlayer>();
    m_failed = true;
    ErrorLogEvent event;
    event.date = base::Clock::current().now();
    event.uri = m_url;
    // The error code is logged negated, so ReadFailed (6) is logged as -6; with no item error it
    // is -1.
    event.errorStatusCode = m_item && m_item->error() ? -m_item->error()->codeValue() : -1;
    event.errorDomain = Error::domain;
    event.errorComment = m_item && m_item->error() ? m_item->error()->message : "playback failed";
    m_errorLog.push_back(event);
    // The failure shows as a stall on top of what had loaded, then play ends with an error.
    m_loadState |= LoadStateStalled;
    postLoadState();
    if (m_player)
        m_player->pause();
    setPlaybackState(PlaybackStateStopped);
    base::Value info = base::Value::object();
    info[MoviePlayerPlaybackDidFinishReasonUserInfoKey] = static_cast<int>(FinishReasonPlaybackError);
    base::NotificationCenter::defaultCenter().post(MoviePlayerPlaybackDidFinishNotification, keep, info);
}

void MoviePlayer::itemEnded()
{
    auto keep = self<MoviePlayer>();
    // `m_finished` makes the next play rewind to the start.
    m_finished = true;
    m_started = false;
    // the position stays at the end, so position and duration agree
    setPlaybackState(PlaybackStateStopped);
    base::Value info = base::Value::object();
    info[MoviePlayerPlaybackDidFinishReasonUserInfoKey] = static_cast<int>(FinishReasonPlaybackEnded);
    base::NotificationCenter::defaultCenter().post(MoviePlayerPlaybackDidFinishNotification, keep, info);
}

} // namespace media
