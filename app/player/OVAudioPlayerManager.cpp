/*
 * Plays one audio stream at a time for the whole app through a single shared manager, binding it
 * to an optional player view held weakly. It mirrors the player's state into the system
 * now-playing info, the remote commands and the session-bus media service. playAudio checks the
 * item and the network, then playAudioWithMedia makes a fresh movie player and observes its
 * notices. loadStateDidChange and playbackDidFinish then update the view, run the progress timer
 * and advance through stepTo over PlayItemInfo's shared list. State is shared with the
 * PlayItemInfo context, AppState timestamps and the logs object, and a generation counter drops
 * stale cover loads. setUp, run once by shareObject, wires call, route and session notices, and
 * every callback holds only weak references.
 */
#include "app/player/OVAudioPlayerManager.h"
#include "platform/base/Json.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/api/CommonNetwork.h"
#include "app/foundation/AppState.h"
#include "app/foundation/DeviceInfo.h"
#include "app/foundation/GeneralUtils.h"
#include "app/model/FMColumnInfo.h"
#include "app/model/OVSccVideoInfo.h"
#include "app/model/PlayRecord.h"
#include "app/model/PlayingVideoObject.h"
#include "app/player/OVPlayerView.h"
#include "app/player/PlayItemInfo.h"
#include "app/player/PlayerControlLayer.h"
#include "app/stats/OVLogsObject.h"
#include "platform/base/Clock.h"
#include "platform/base/Dispatch.h"
#include "platform/base/NotificationCenter.h"
#include "platform/media/AudioSession.h"
#include "platform/media/MediaNames.h"
#include "platform/media/MoviePlayer.h"
#include "platform/media/MprisService.h"
#include "platform/media/NowPlayingInfoCenter.h"
#include "platform/media/RemoteCommandCenter.h"
#include "platform/services/CallCenter.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/TopMessage.h"
#include "platform/ui/gfx/Image.h"

namespace {

// Period of the repeating timer that calls progressTick.
constexpr double kProgressInterval = 0.5;
constexpr const char* kArtist = "澜屿视频";
// Used as the now-playing title when the item has no non-empty title; kArtist then fills the album
// field.
constexpr const char* kNoTitle = "正在收听：澜屿视频";

// Function-local static, shared by all callers; an expired or never-set entry makes hideEntry do
// nothing.
std::weak_ptr<OVAudioPlayerManager::AudioEntry>& audioEntry()
{
    static std::weak_ptr<OVAudioPlayerManager::AudioEntry> entry;
    return entry;
}

// true plays the entry's hide animation and false calls hiddenAudioEnter; removeAudioPlayer calls
// both in turn.
void hideEntry(bool always)
{
    if (auto entry = audioEntry().lock()) {
        if (always)
            entry->hiddenAnimation();
        else
            entry->hiddenAudioEnter();
    }
}

double now()
{
    return base::Clock::current().now();
}

// A push payload is unwrapped first, so plain items and pushed ones both go through
// changeToPlayingObject.
std::shared_ptr<PlayingVideoObject> normalised(const std::shared_ptr<base::Object>& item)
{
    if (auto push = std::dynamic_pointer_cast<PlayPushPayload>(item))
        return PlayingVideoObject::changeToPlayingObject(push->payload);
    return PlayingVideoObject::changeToPlayingObject(item);
}

bool isWebAddress(const std::string& url)
{
    return url.starts_with("http://") || url.starts_with("https://");
}

// Also re-run whenever the session reports that its media services were reset.
void setUpSession()
{
    auto session = media::AudioSession::sharedInstance();
    session->setCategory(media::AudioSessionCategoryPlayback);
    session->setActive(true);
    session->setPreferredIOBufferDuration(0.1);
    session->setActive(true);
    session->setCategory(media::AudioSessionCategoryPlayback);
}

// The application's own registration of the remote commands (first responder).
const void* appResponder()
{
    // The address of a function-local static byte gives a stable token unique to this
    // registration; its value is never read.
    static const char responder = 0;
    return &responder;
}

// Raised on every publish or clear; a cover callback compares the value it captured, so an image
// arriving after a newer publish is dropped.
uint64_t& nowPlayingGeneration()
{
    static uint64_t generation = 0;
    return generation;
}

} // namespace

std::shared_ptr<OVAudioPlayerManager> OVAudioPlayerManager::shareObject()
{
    // A function-local static is initialised only once, so setUp runs a single time, after the
    // manager is already owned by the shared pointer.
    static std::shared_ptr<OVAudioPlayerManager> manager = [] {
        auto made = std::make_shared<OVAudioPlayerManager>();
        made->setUp();
        return made;
    }();
    return manager;
}

OVAudioPlayerManager::OVAudioPlayerManager() = default;

// Removes every observer token this manager added, for both the player and the session.
OVAudioPlayerManager::~OVAudioPlayerManager()
{
    auto& center = base::NotificationCenter::defaultCenter();
    for (uint64_t token : m_playerTokens)
        center.removeObserver(token);
    for (uint64_t token : m_sessionTokens)
        center.removeObserver(token);
}

void OVAudioPlayerManager::setAudioEntry(std::weak_ptr<AudioEntry> entry)
{
    // Stored process-wide rather than per manager.
    audioEntry() = std::move(entry);
}

void OVAudioPlayerManager::setUp()
{
    setUpSession();
    // Desktop panels and media keys reach the player through the session bus, when there is one.
    media::MprisService::shared().start();
    observeSession();
    std::weak_ptr<OVAudioPlayerManager> weak = self<OVAudioPlayerManager>();
    // Only incoming and disconnected calls pass through, and whether the line is free is read at
    // the moment of the event before hopping to the main thread.
    callCenter = services::CallCenter::make();
    // the events come on the telephony's queue; the player is the main thread's
    callCenter->setCallEventHandler([weak](const services::CallCenter::Call& call) {
        using State = services::CallCenter::CallState;
        if (call.state != State::Incoming && call.state != State::Disconnected)
            return;
        bool incoming = call.state == State::Incoming;
        bool lineFree = services::CallCenter::currentCalls().empty();
        base::dispatch::main([weak, incoming, lineFree] {
            if (auto manager = weak.lock())
                manager->handleCallEvent(incoming, lineFree);
        });
    });
    // The logs object reads the current item and duration on demand; once the manager is gone
    // these give null and 0.
    OVLogsObject::setAudioPlayerSource({[weak]() -> std::shared_ptr<base::Object> {
                                            auto manager = weak.lock();
                                            return manager ? manager->audioVideo : nullptr;
                                        },
                                        [weak] {
                                            auto manager = weak.lock();
                                            return manager ? manager->duration() : 0.0;
                                        }});
}

void OVAudioPlayerManager::observeSession()
{
    auto& center = base::NotificationCenter::defaultCenter();
    // Old tokens are removed first, so calling this again on each playAudio never stacks duplicate
    // observers.
    for (uint64_t token : m_sessionTokens)
        center.removeObserver(token);
    m_sessionTokens.clear();
    std::weak_ptr<OVAudioPlayerManager> weak = self<OVAudioPlayerManager>();
    m_sessionTokens.push_back(
        center.addObserver(media::PlayerItemFailedToPlayToEndTimeNotification, [weak](const base::Notification&) {
            // Not limited to one sender: any item failing to play to its end makes the current
            // player try play again.
            if (auto manager = weak.lock(); manager && manager->m_audioPlayer)
                manager->m_audioPlayer->play();
        }));
    auto session = media::AudioSession::sharedInstance();
    m_sessionTokens.push_back(center.addObserver(
        this, media::AudioSessionRouteChangeNotification, session, [weak](const base::Notification& note) {
            auto manager = weak.lock();
            if (!manager)
                return;
            const base::Value& info = note.userInfo;
            int reason = 0;
            // The reason stays 0 unless userInfo holds an integer under the reason key;
            // handleRouteChange acts on only one reason.
            if (info.is_object() && info.contains(media::AudioSessionRouteChangeReasonKey)
                && info[media::AudioSessionRouteChangeReasonKey].is_number_integer())
                reason = info[media::AudioSessionRouteChangeReasonKey].get<int>();
            manager->handleRouteChange(reason);
        }));
    m_sessionTokens.push_back(center.addObserver(this, media::AudioSessionMediaServicesWereResetNotification, session,
                                                 [](const base::Notification&) { setUpSession(); }));
}

// ---- Remote commands and now-playing information ----

void OVAudioPlayerManager::registeiPod(const void* responder)
{
    // Events go to the shared manager through shareObject instead of a captured pointer.
    auto& center = media::RemoteCommandCenter::shared();
    center.beginReceivingRemoteControlEvents();
    center.becomeFirstResponder(responder, [](const media::RemoteControlEvent& event) {
        shareObject()->remoteControlReceivedWithEvent(event);
    });
}

void OVAudioPlayerManager::unRegisteiPod(const void* responder)
{
    auto& center = media::RemoteCommandCenter::shared();
    center.endReceivingRemoteControlEvents();
    center.resignFirstResponder(responder);
}

void OVAudioPlayerManager::dealWithiPodCenter()
{
    // The generation is raised before clearing, so a pending cover load for the cleared info is
    // discarded.
    ++nowPlayingGeneration();
    media::NowPlayingInfoCenter::defaultCenter().setNowPlayingInfo(std::nullopt);
}

void OVAudioPlayerManager::setIPodInfo(const std::shared_ptr<base::Object>& item)
{
    auto media = std::dynamic_pointer_cast<PlayingVideoObject>(item);
    std::optional<std::string> title;
    int64_t seconds = 0;
    std::string cover;
    if (media) {
        title = media->title;
        // Base-10 integer parse: "123.5" gives 123, and text with no leading digits gives 0.
        seconds = std::strtoll(media->duration.c_str(), nullptr, 10);
        // The first entry of the item's image list is used as the cover.
        if (auto pictures = GeneralUtils::stringChangeToArray(media->image); pictures && !pictures->empty())
            cover = pictures->front();
    }
    // Info is published at once without a picture, then again with it if no newer publish or clear
    // came meanwhile: generation 5 captured, then dealWithiPodCenter raises it to 6, and the late
    // image is dropped.
    uint64_t generation = ++nowPlayingGeneration();
    setiPodAudioInfo(nullptr, title, std::string(kArtist), seconds);
    if (cover.empty())
        return;
    // The cover comes through the picture loader (off the main thread, with its
    // time-out) and is published with the same values once it is there.
    ui::ImageLoader::shared().load(
        cover, [generation, title, seconds](std::shared_ptr<ui::Image> image, const std::optional<net::Error>&, bool) {
            if (image && generation == nowPlayingGeneration())
                setiPodAudioInfo(image, title, std::string(kArtist), seconds);
        });
}

void OVAudioPlayerManager::setiPodAudioInfo(const std::shared_ptr<const ui::Image>& image,
                                            const std::optional<std::string>& title,
                                            const std::optional<std::string>& artist, int64_t seconds)
{
    // Nothing is published when the centre is unavailable, including the later cover pass.
    if (!media::NowPlayingInfoCenter::isAvailable())
        return;
    const bool hasTitle = title && !title->empty();
    base::Value info = base::Value::object();
    info[media::MediaItemPropertyTitle] = hasTitle ? *title : std::string(kNoTitle);
    info[media::MediaItemPropertyAlbumTitle] = hasTitle ? artist.value_or("") : std::string(kArtist);
    info[media::MediaItemPropertyPlaybackDuration] = seconds;
    double elapsed = shareObject()->progress();
    // A NaN or infinite progress is reported as 0.
    info[media::NowPlayingInfoPropertyElapsedPlaybackTime] = std::isfinite(elapsed) ? static_cast<float>(elapsed) : 0.f;
    auto session = media::AudioSession::sharedInstance();
    session->setCategory(media::AudioSessionCategoryPlayback);
    session->setActive(true);
    publishTrackPlace();
    media::NowPlayingInfoCenter::defaultCenter().setNowPlayingInfo(std::move(info), image);
}

void OVAudioPlayerManager::publishTrackPlace()
{
    auto context = PlayItemInfo::shareObject();
    std::string logo;
    bool next = true;
    bool previous = true;
    // Only FM mode computes a logo and list ends; every other mode reports an empty logo with both
    // next and previous available.
    if (context->modelType() == static_cast<uint64_t>(PlayModelType::FM)) {
        if (const auto& column = context->fmColumnInfo)
            logo = !column->programLogo().empty() ? column->programLogo() : column->img370_370();
        // The ends of the programmes loaded so far; a programme not in the list has neither.
        const auto& list = context->videoList;
        // Matches by pointer: with list [A,B,C], playing A gives previous false and next true,
        // playing C gives previous true and next false, and an unlisted item gives both false.
        auto found = std::find(list.begin(), list.end(), context->playVideo);
        const bool listed = context->playVideo && found != list.end();
        previous = listed && found != list.begin();
        next = listed && std::next(found) != list.end();
    }
    media::MprisService::shared().setTrackPlace(logo, next, previous);
}

// ---- Reads ----

bool OVAudioPlayerManager::isAudioPlaying() const
{
    return m_audioPlayer && m_audioPlayer->playbackState() == media::MoviePlayer::PlaybackStatePlaying;
}

bool OVAudioPlayerManager::isAudioPause() const
{
    return m_audioPlayer && m_audioPlayer->playbackState() == media::MoviePlayer::PlaybackStatePaused;
}

double OVAudioPlayerManager::progress() const
{
    return m_audioPlayer ? m_audioPlayer->currentPlaybackTime() : 0;
}

double OVAudioPlayerManager::duration() const
{
    return m_audioPlayer ? m_audioPlayer->duration() : 0;
}

bool OVAudioPlayerManager::isSamePlayerView(const std::shared_ptr<OVPlayerView>& view) const
{
    // A null view never matches, even when no view is bound.
    return view && playerView.lock() == view;
}

// ---- Start and load ----

void OVAudioPlayerManager::failView()
{
    if (auto view = playerView.lock())
        view->setPlayState(PlayerPlayStateFailed);
}

bool OVAudioPlayerManager::playAudio(const std::shared_ptr<base::Object>& item,
                                     const std::shared_ptr<OVPlayerView>& view)
{
    // The previous stream is stopped first (saving its position, logging and releasing the
    // player), the session is re-observed, then the new view is bound before any check. True means
    // only that playAudioWithMedia was reached, which may still fail on its own.
    stop();
    // The session's notices are observed afresh at each start (an observer list that
    // was emptied meanwhile loses nothing).
    observeSession();
    playerView = view;
    if (!item) {
        failView();
        return false;
    }
    audioVideo = item;
    auto state = AppState::current();
    if (state)
        state->onlinePlayDate = now();
    // Remote commands are registered before the checks, so the failure paths below still publish
    // now-playing info.
    registeiPod(appResponder());
    // Offline and not playing a download: the view fails but the item's info is still published.
    if (!DeviceInfo::isNetWorkAvaliable() && !PlayItemInfo::isPlayDownLoadType()) {
        failView();
        setIPodInfo(item);
        return false;
    }
    auto media = normalised(item);
    // With isNeedShow3GView set and checkNetworkStatus returning 1, only downloaded items go on;
    // others fail after their info is published.
    if (state && state->isNeedShow3GView && DeviceInfo::checkNetworkStatus() == 1) {
        setIPodInfo(media);
        if (!(media && media->isDownLoad)) {
            failView();
            return false;
        }
    }
    if (auto v = playerView.lock())
        v->controlView()->updateAudioImageView(media);
    playAudioWithMedia(media);
    return true;
}

// Rebinds a view to the audio already playing and shows it as playing, without touching the
// player.
void OVAudioPlayerManager::playingAudioWithVideoPlayer(const std::shared_ptr<OVPlayerView>& view)
{
    playerView = view;
    if (!view)
        return;
    view->controlView()->activityStopAnimating();
    view->controlView()->updatePlayButtonState(true);
}

std::shared_ptr<media::MoviePlayer> OVAudioPlayerManager::makeStreamPlayer()
{
    auto player = media::MoviePlayer::make();
    player->setMovieSourceType(media::MoviePlayer::SourceType::Streaming);
    auto& center = base::NotificationCenter::defaultCenter();
    std::weak_ptr<OVAudioPlayerManager> weak = self<OVAudioPlayerManager>();
    std::weak_ptr<media::MoviePlayer> weakPlayer = player;
    // Each observer is tied to this player as sender and hands on a weak pointer to it, so
    // handlers can tell a replaced player by comparing with m_audioPlayer.
    m_playerTokens.push_back(center.addObserver(this, media::MoviePlayerLoadStateDidChangeNotification, player,
                                                [weak, weakPlayer](const base::Notification&) {
                                                    auto manager = weak.lock();
                                                    if (manager)
                                                        manager->loadStateDidChange(weakPlayer.lock());
                                                }));
    m_playerTokens.push_back(center.addObserver(
        this, media::MoviePlayerPlaybackStateDidChangeNotification, player, [weakPlayer](const base::Notification&) {
            auto sender = weakPlayer.lock();
            if (!sender)
                return;
            auto state = sender->playbackState();
            // Every state other than playing or paused is reported as "Stopped".
            media::MprisService::shared().setPlaybackStatus(
                state == media::MoviePlayer::PlaybackStatePlaying      ? "Playing"
                    : state == media::MoviePlayer::PlaybackStatePaused ? "Paused"
                                                                       : "Stopped");
        }));
    m_playerTokens.push_back(center.addObserver(this, media::MoviePlayerPlaybackDidFinishNotification, player,
                                                [weak, weakPlayer](const base::Notification&) {
                                                    auto manager = weak.lock();
                                                    if (manager)
                                                        manager->playbackDidFinish(weakPlayer.lock());
                                                }));
    return player;
}

void OVAudioPlayerManager::playAudioWithMedia(const std::shared_ptr<base::Object>& item)
{
    auto media = std::dynamic_pointer_cast<PlayingVideoObject>(item);
    auto view = playerView.lock();
    if (!media) {
        failView();
        setIPodInfo(item);
        return;
    }
    saveMedia = media;
    std::string address = media->audioUrl;
    // For live media the transformed address is used when encryptWithLiveUrl gives one, else the
    // raw address.
    if (media->isLiveMedia)
        address = GeneralUtils::encryptWithLiveUrl(address).value_or(address);
    std::string url = address;
    if (media->isDownLoad && !url.empty() && !url.starts_with("file://"))
        url = "file://" + url;
    // Server addresses play over the web only; local files are for offline items.
    if (address.empty() || (!media->isDownLoad && !isWebAddress(address))) {
        failView();
        setIPodInfo(media);
        return;
    }
    if (view) {
        view->controlView()->removeErrorView();
        // The time-out timer runs until loadStateDidChange calls removeAllTimer once the stream is
        // playable or playing.
        view->startTimeOutTimer();
    }
    GeneralUtils::resetDiffPlayTime(true);

    // A new movie player for every address; the old one is released with its notices.
    auto& center = base::NotificationCenter::defaultCenter();
    // Tokens are removed before the old player is stopped, so notices it posts while stopping no
    // longer reach this manager.
    for (uint64_t token : m_playerTokens)
        center.removeObserver(token);
    m_playerTokens.clear();
    if (m_audioPlayer)
        m_audioPlayer->stop();
    m_audioPlayer = makeStreamPlayer();
    auto context = PlayItemInfo::shareObject();
    m_audioPlayer->pause();
    m_audioPlayer->setContentURL("");
    m_audioPlayer->setContentURL(url);
    // The resume position from the shared context; loadStateDidChange seeks to it again once
    // playing and then sets it to 0.
    m_audioPlayer->setInitialPlaybackTime(context->start);
    // Playback starts on its own unless the bound view records a user pause.
    if (!(view && view->isPauseByUser))
        m_audioPlayer->play();

    auto state = AppState::current();
    if (PlayItemInfo::isPlayLiveType()) {
        if (state)
            state->livePlayDate = now();
    } else {
        if (state)
            state->onlinePlayDate = now();
        // Start position kept for the play log; sendAudioLogIfPlayed subtracts it from
        // audioProgress.
        OVLogsObject::shareObject()->audioStart = static_cast<float>(context->start);
    }
    // Only addresses on the web are probed; an offline file has no server.
    if (!media->isDownLoad) {
        // Only web addresses are resolved; the address is saved with an empty string when no IP
        // comes back.
        CommonNetwork::requestIPAddressWithUrl(address, [address](std::optional<std::string> ip) {
            PlayRecord::saveInfoWithItem(address, ip.value_or(""));
        });
    }
    // Published last, so the elapsed time is read from the new player.
    setIPodInfo(media);
}

// ---- The movie player's notices ----

void OVAudioPlayerManager::loadStateDidChange(const std::shared_ptr<media::MoviePlayer>& sender)
{
    // Notices from a player that has been replaced are ignored.
    if (!sender || sender != m_audioPlayer)
        return;
    auto state = AppState::current();
    auto context = PlayItemInfo::shareObject();
    if (state && state->diffPlayTime == 0 && context->isAudioMode)
        GeneralUtils::resetDiffPlayTime(false);
    auto view = playerView.lock();
    const bool reachable = DeviceInfo::isNetWorkAvaliable() || PlayItemInfo::isPlayDownLoadType();
    const unsigned loadState = sender->loadState();
    // The switch matches exact values: 0 and playthrough-OK do nothing, and combinations such as
    // playable plus stalled fall to default.
    switch (loadState) {
    case 0:
    case media::MoviePlayer::LoadStatePlaythroughOK: break;
    case media::MoviePlayer::LoadStatePlayable:
        if (reachable) {
            if (view) {
                view->removeAllTimer();
                view->controlView()->removeErrorView();
            }
        } else {
            failView();
        }
        break;
    case media::MoviePlayer::LoadStateStalled:
        if (!reachable)
            failView();
        break;
    default:
        if (!sender->errorLog().empty()) {
            failView();
            // stop() releases m_audioPlayer, so the check below returns right after this path.
            stop();
        } else if (!reachable) {
            failView();
        }
        break;
    }
    if (sender != m_audioPlayer)
        return;
    view = playerView.lock();
    // No automatic resume while the view shows its failure state.
    if (view && view->isShowFailedView)
        return;
    const bool pausedByUser = view && view->isPauseByUser;
    // Only the exact playable-plus-stalled value restarts playback, and never after a user pause.
    if (loadState == (media::MoviePlayer::LoadStatePlayable | media::MoviePlayer::LoadStateStalled) && !pausedByUser)
        sender->play();
    if (sender->playbackState() == media::MoviePlayer::PlaybackStatePlaying) {
        if (view) {
            view->controlView()->activityStopAnimating();
            view->controlView()->updatePlayButtonState(true);
            view->removeAllTimer();
        }
        // Restarted on every playing notice; startProgressTimer stops the old timer, so only one
        // runs.
        startProgressTimer();
        // The resume position is applied once.
        if (context->start != 0 && !std::isnan(context->start)) {
            sender->setCurrentPlaybackTime(context->start);
            if (!pausedByUser)
                sender->play();
            context->start = 0;
        }
    }
}

void OVAudioPlayerManager::playbackDidFinish(const std::shared_ptr<media::MoviePlayer>& sender)
{
    // A player with no content address, or one already replaced, is ignored.
    if (!sender || sender != m_audioPlayer || sender->contentURL().empty())
        return;
    auto view = playerView.lock();
    if (view)
        view->controlView()->setStopRotationAnimation(true);
    // Rounded seconds are compared: progress 179.6 and duration 180.2 both give 180 and count as
    // the end, so the next item plays.
    double p = std::round(progress());
    double d = std::round(duration());
    auto state = AppState::current();
    // An early end with networkStatus 0 on a non-downloaded item only fails the view and keeps the
    // player; otherwise it fails and stops.
    if (state && state->networkStatus == 0 && p != d && !PlayItemInfo::isPlayDownLoadType()) {
        failView();
        return;
    }
    if (p == d) {
        playNext(false);
        return;
    }
    failView();
    stop();
}

void OVAudioPlayerManager::startProgressTimer()
{
    stopProgressTimer();
    std::weak_ptr<OVAudioPlayerManager> weak = self<OVAudioPlayerManager>();
    // The timer holds the manager weakly, so it never keeps the manager alive.
    m_progressTimer = base::Timer::scheduled(kProgressInterval, true, [weak](base::Timer&) {
        if (auto manager = weak.lock())
            manager->progressTick();
    });
}

void OVAudioPlayerManager::stopProgressTimer()
{
    if (m_progressTimer)
        m_progressTimer->invalidate();
    m_progressTimer.reset();
}

void OVAudioPlayerManager::progressTick()
{
    double d = duration();
    // Ticks are skipped while the duration is not finite.
    if (!std::isfinite(d))
        return;
    double p = progress();
    OVLogsObject::shareObject()->audioProgress = static_cast<float>(p);
    if (auto view = playerView.lock()) {
        auto control = view->controlView();
        control->updatePlayTime(static_cast<float>(p), static_cast<float>(d));
        // The view's time is copied from the control view after updatePlayTime has set it.
        view->currentTime = control->currentItemTime;
    }
}

// ---- Play, pause, stop ----

void OVAudioPlayerManager::play()
{
    // Any direct play or pause clears m_pausedByCall, so a later end of a call will not resume.
    m_pausedByCall = false;
    if (!m_audioPlayer || isAudioPlaying())
        return;
    if (auto view = playerView.lock())
        view->controlView()->updatePlayButtonState(true);
    m_audioPlayer->play();
}

void OVAudioPlayerManager::pause()
{
    m_pausedByCall = false;
    if (m_audioPlayer)
        m_audioPlayer->pause();
    if (auto view = playerView.lock())
        view->controlView()->updatePlayButtonState(false);
    // Pausing also stores the seen position.
    saveSeenPosition();
}

void OVAudioPlayerManager::resume()
{
    m_pausedByCall = false;
    if (m_audioPlayer)
        m_audioPlayer->play();
}

void OVAudioPlayerManager::resumeOrPause()
{
    m_pausedByCall = false;
    if (!m_audioPlayer)
        return;
    if (isAudioPlaying()) {
        pause();
        return;
    }
    if (auto view = playerView.lock())
        view->controlView()->updatePlayButtonState(true);
    m_audioPlayer->play();
}

void OVAudioPlayerManager::saveSeenPosition()
{
    if (!audioVideo)
        return;
    char text[64];
    // "%lf" writes six decimals, e.g. 42.5 becomes "42.500000".
    std::snprintf(text, sizeof text, "%lf", progress());
    OVSccVideoInfo::saveSeenVideoInfo(audioVideo, text);
}

void OVAudioPlayerManager::stop()
{
    // The rotation animation is removed even when there is no player.
    auto view = playerView.lock();
    if (view)
        view->controlView()->removeRotationAnimation();
    if (!m_audioPlayer)
        return;
    saveSeenPosition();
    // Without a view the log is always sent; with one, only when sendAudioLogIfPlayed finds time
    // was played.
    if (!view) {
        OVLogsObject::sendLogForOrvelAudioPlayInfo();
    } else {
        sendAudioLogIfPlayed();
    }
    removeAudioPlayer(true);
}

void OVAudioPlayerManager::sendAudioLogIfPlayed()
{
    auto state = AppState::current();
    auto logs = OVLogsObject::shareObject();
    double elapsed = 0;
    if (PlayItemInfo::isPlayLiveType()) {
        // Live: seconds since livePlayDate, or 0 when it was never set.
        double since = state && state->livePlayDate ? *state->livePlayDate : now();
        elapsed = std::fabs(since - now());
    } else {
        // Called for what it clears: the pre-roll ad time and the carried-over play time.
        GeneralUtils::computePlayTime(logs->audioProgress, state && state->onlinePlayDate ? *state->onlinePlayDate : 0,
                                      duration());
        // Start 30 and progress 95 give 65 and a log; a negative or NaN value returns at once, and
        // 0 sends nothing.
        elapsed = static_cast<double>(logs->audioProgress - logs->audioStart);
        if (elapsed < 0 || std::isnan(elapsed))
            return;
    }
    if (elapsed != 0)
        OVLogsObject::sendLogForOrvelAudioPlayInfo();
}

void OVAudioPlayerManager::removeAudioPlayer(bool unbind)
{
    m_pausedByCall = false;
    stopProgressTimer();
    // Moved out first, so m_audioPlayer is already empty while the old player stops and its
    // notices fail the sender check.
    auto player = std::move(m_audioPlayer);
    m_audioPlayer.reset();
    if (player && player->playbackState() != media::MoviePlayer::PlaybackStateStopped)
        player->stop();
    auto& center = base::NotificationCenter::defaultCenter();
    for (uint64_t token : m_playerTokens)
        center.removeObserver(token);
    m_playerTokens.clear();
    media::MprisService::shared().setPlaybackStatus("Stopped");
    // Order: hide animation, clear now-playing info, drop remote commands, then hiddenAudioEnter.
    hideEntry(true);
    dealWithiPodCenter();
    unRegisteiPod(appResponder());
    hideEntry(false);
    // Remote next and previous pass false, keeping the view bound for the next item.
    if (unbind)
        playerView.reset();
}

// ---- Remote commands, network, route ----

void OVAudioPlayerManager::remoteControlReceivedWithEvent(const media::RemoteControlEvent& event)
{
    // isBgPause is cleared on every event and set only by a remote pause.
    isBgPause = false;
    // the user's own command: the end of a call no longer resumes
    m_pausedByCall = false;
    // Events other than remote-control ones are dropped after both flags are cleared.
    if (event.type != media::RemoteControlEvent::TypeRemoteControl)
        return;
    auto view = playerView.lock();
    switch (static_cast<media::RemoteControlSubtype>(event.subtype)) {
    case media::RemoteControlSubtype::Play:
        resume();
        isBgPause = false;
        if (view)
            view->controlView()->updatePlayButtonState(true);
        break;
    case media::RemoteControlSubtype::Pause:
        if (m_audioPlayer)
            m_audioPlayer->pause();
        isBgPause = true;
        if (view)
            view->controlView()->updatePlayButtonState(false);
        hideEntry(false);
        break;
    case media::RemoteControlSubtype::TogglePlayPause: resumeOrPause(); break;
    case media::RemoteControlSubtype::NextTrack:
    case media::RemoteControlSubtype::PreviousTrack:
        // Track skipping is ignored for live play and outside audio mode.
        if (PlayItemInfo::isPlayLiveType() || !PlayItemInfo::shareObject()->isAudioMode)
            break;
        saveSeenPosition();
        // The player is released but the view stays bound, and the log is sent before stepping.
        removeAudioPlayer(false);
        OVLogsObject::sendLogForOrvelAudioPlayInfo();
        if (event.subtype == static_cast<int>(media::RemoteControlSubtype::NextTrack))
            playNext(true);
        else
            playPrev(true);
        break;
    default: break;
    }
}

void OVAudioPlayerManager::auidoNetWorkChangedNeedToFail()
{
    failView();
}

void OVAudioPlayerManager::handleCallEvent(bool incoming, bool lineFree)
{
    // The flag is set after pause(), because pause() clears it.
    if (incoming) {
        if (isAudioPlaying()) {
            pause();
            m_pausedByCall = true;
        }
        return;
    }
    // a call ended: audio the call paused plays on once the line is free
    if (lineFree && m_pausedByCall && isAudioPause())
        resume();
}

void OVAudioPlayerManager::handleRouteChange(int reason)
{
    // Only the old-device-unavailable reason acts, and only while playing.
    if (reason != media::AudioSession::RouteChangeReasonOldDeviceUnavailable || !isAudioPlaying())
        return;
    // With a bound view only a pause; with none the playback is torn down and the shared list is
    // emptied.
    if (playerView.lock()) {
        pause();
        return;
    }
    hideEntry(true);
    stop();
    dealWithiPodCenter();
    unRegisteiPod(appResponder());
    PlayItemInfo::shareObject()->videoList.clear();
}

// ---- Next and previous ----

void OVAudioPlayerManager::playNext(bool fromRemote)
{
    stepTo(true, fromRemote);
}

void OVAudioPlayerManager::playPrev(bool fromRemote)
{
    stepTo(false, fromRemote);
}

void OVAudioPlayerManager::stepTo(bool next, bool /*fromRemote*/)
{
    auto context = PlayItemInfo::shareObject();
    // Rows that cannot be heard are skipped, at most once round the list.
    const size_t bound = context->videoList.size() + 1;
    for (size_t attempt = 0; attempt < bound; ++attempt) {
        // Before each advance the item being left is recorded as finishMedia, its position saved
        // and the log timing reset.
        context->finishMedia = context->playVideo;
        saveSeenPosition();
        auto item = next ? PlayItemInfo::nextPlayVideo() : PlayItemInfo::prevPlayVideo();
        audioVideo = item;
        context->setVideoLogStartTime(0);
        context->videoLogFinishTime = 0;
        context->stuckCount = 0;
        context->liveStuckCount = 0;
        // Running off the end going forward stops; a null previous item goes on to
        // playWithPlayingObject, which then only calls playNextBlock.
        if (next && !item) {
            stop();
            return;
        }
        // A downloaded OVSccVideoInfo with no audio address becomes the current item, so the next
        // attempt advances past it.
        if (std::dynamic_pointer_cast<OVSccVideoInfo>(item)) {
            auto media = PlayingVideoObject::changeToPlayingObject(item);
            if (media && media->isDownLoad && media->audioUrl.empty()) {
                context->playVideo = item;
                continue;
            }
        }
        playWithPlayingObject(item);
        return;
    }
    stop();
}

void OVAudioPlayerManager::playWithPlayingObject(const std::shared_ptr<base::Object>& item)
{
    auto view = playerView.lock();
    auto context = PlayItemInfo::shareObject();
    if (item) {
        if (view)
            view->removeAllTimer();
        context->playVideo = item;
        auto state = AppState::current();
        bool refused = false;
        // With networkStatus 1: if isNeedShow3GView is unset a notice shows and play goes on; if
        // set, items that are not OVSccVideoInfo are refused.
        if (state && state->networkStatus == 1) {
            if (!state->isNeedShow3GView) {
                ui::TopMessage::show("您正在使用运营商网络");
            } else if (!std::dynamic_pointer_cast<OVSccVideoInfo>(item)) {
                failView();
                refused = true;
            }
        }
        if (!refused)
            playAudio(context->playVideo, view);
    }
    // playNextBlock is called even for a null or refused item, with the context's current item.
    if (view && view->playNextBlock)
        view->playNextBlock(context->playVideo);
}
