#pragma once

// Names of the observable keys, notices and dictionary keys of the media layer,
// spelled as the phone platform spells them so the player code reads the same.
namespace media {

// Keys a PlayerItem reports changes of.
inline constexpr const char* StatusKey = "status";
inline constexpr const char* DurationKey = "duration";
inline constexpr const char* LoadedTimeRangesKey = "loadedTimeRanges";
inline constexpr const char* PlaybackBufferEmptyKey = "playbackBufferEmpty";
inline constexpr const char* PlaybackLikelyToKeepUpKey = "playbackLikelyToKeepUp";
inline constexpr const char* PresentationSizeKey = "presentationSize";
// Keys a QueuePlayer reports changes of.
inline constexpr const char* RateKey = "rate";
inline constexpr const char* CurrentItemKey = "currentItem";
inline constexpr const char* MutedKey = "muted";
inline constexpr const char* VolumeKey = "volume";
// Key a PlayerLayer reports changes of.
inline constexpr const char* ReadyForDisplayKey = "readyForDisplay";

// Item notices; the notification's object is the item.
inline constexpr const char* PlayerItemDidPlayToEndTimeNotification = "AVPlayerItemDidPlayToEndTimeNotification";
inline constexpr const char* PlayerItemFailedToPlayToEndTimeNotification =
    "AVPlayerItemFailedToPlayToEndTimeNotification";
inline constexpr const char* PlayerItemFailedToPlayToEndTimeErrorKey = "AVPlayerItemFailedToPlayToEndTimeErrorKey";
inline constexpr const char* PlayerItemPlaybackStalledNotification = "AVPlayerItemPlaybackStalledNotification";
inline constexpr const char* PlayerItemTimeJumpedNotification = "AVPlayerItemTimeJumpedNotification";

// Audio session notices; the object is the shared session.
inline constexpr const char* AudioSessionRouteChangeNotification = "AVAudioSessionRouteChangeNotification";
inline constexpr const char* AudioSessionRouteChangeReasonKey = "AVAudioSessionRouteChangeReasonKey";
inline constexpr const char* AudioSessionInterruptionNotification = "AVAudioSessionInterruptionNotification";
inline constexpr const char* AudioSessionInterruptionTypeKey = "AVAudioSessionInterruptionTypeKey";
inline constexpr const char* AudioSessionMediaServicesWereLostNotification =
    "AVAudioSessionMediaServicesWereLostNotification";
inline constexpr const char* AudioSessionMediaServicesWereResetNotification =
    "AVAudioSessionMediaServicesWereResetNotification";
inline constexpr const char* AudioSessionCategoryPlayback = "AVAudioSessionCategoryPlayback";
inline constexpr const char* AudioSessionCategoryAmbient = "AVAudioSessionCategoryAmbient";
inline constexpr const char* AudioSessionCategorySoloAmbient = "AVAudioSessionCategorySoloAmbient";

// System volume notice and its user-info keys.
inline constexpr const char* SystemVolumeDidChangeNotification = "AVSystemController_SystemVolumeDidChangeNotification";
inline constexpr const char* AudioVolumeNotificationParameter = "AVSystemController_AudioVolumeNotificationParameter";
inline constexpr const char* AudioVolumeChangeReasonNotificationParameter =
    "AVSystemController_AudioVolumeChangeReasonNotificationParameter";

// Now-playing dictionary keys.
inline constexpr const char* MediaItemPropertyTitle = "title";
inline constexpr const char* MediaItemPropertyAlbumTitle = "albumTitle";
inline constexpr const char* MediaItemPropertyArtist = "artist";
inline constexpr const char* MediaItemPropertyPlaybackDuration = "playbackDuration";
inline constexpr const char* MediaItemPropertyArtwork = "artwork";
inline constexpr const char* NowPlayingInfoPropertyElapsedPlaybackTime = "MPNowPlayingInfoPropertyElapsedPlaybackTime";
inline constexpr const char* NowPlayingInfoPropertyPlaybackRate = "MPNowPlayingInfoPropertyPlaybackRate";

// Movie player notices; the object is the movie player.
inline constexpr const char* MoviePlayerLoadStateDidChangeNotification = "MPMoviePlayerLoadStateDidChangeNotification";
inline constexpr const char* MoviePlayerPlaybackDidFinishNotification = "MPMoviePlayerPlaybackDidFinishNotification";
inline constexpr const char* MoviePlayerPlaybackStateDidChangeNotification =
    "MPMoviePlayerPlaybackStateDidChangeNotification";
inline constexpr const char* MoviePlayerPlaybackDidFinishReasonUserInfoKey =
    "MPMoviePlayerPlaybackDidFinishReasonUserInfoKey";

} // namespace media
