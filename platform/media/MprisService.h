#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace media {

// The now-playing information and the remote commands on the session bus: an MPRIS
// player (org.mpris.MediaPlayer2 and its Player interface at /org/mpris/MediaPlayer2),
// so that desktop media keys and panels see the title and pause, play and skip. It
// runs its own GLib loop on a thread; commands become remote-control events of the
// RemoteCommandCenter (delivered on the main queue while the app receives them), and
// the properties are read from the NowPlayingInfoCenter, with a change signal on each
// change of either.
class MprisService {
public:
    static MprisService& shared();
    static constexpr const char* kDefaultBusName = "org.mpris.MediaPlayer2.lanyu";

    // Connects to the session bus (DBUS_SESSION_BUS_ADDRESS) and owns the name; false
    // when there is no session bus or the name is taken. Nothing happens when running.
    bool start(const std::string& busName = kDefaultBusName);
    void stop();
    bool isRunning() const;

    // "Playing", "Paused" or "Stopped"; the audio player sets it as its play changes.
    void setPlaybackStatus(const std::string& status);
    std::string playbackStatus() const;

    // What panels show beyond the now-playing information: the picture's address
    // ("mpris:artUrl"; an http or https address, anything else counts as none) and whether
    // Next and Previous lead anywhere ("CanGoNext", "CanGoPrevious"; a Next or Previous that
    // does not is ignored). Back to no picture and both true when the now-playing
    // information is cleared.
    void setTrackPlace(const std::string& artUrl, bool canGoNext, bool canGoPrevious);
    std::string artUrl() const;
    bool canGoNext() const;
    bool canGoPrevious() const;

    // ---- Used by the bus callbacks ----
    struct Loop;
    void emitPlayerPropertiesChanged();

private:
    MprisService() = default;
    void run(std::string address, std::string busName);

    mutable std::mutex m_mutex;
    std::condition_variable m_ready;
    std::string m_status = "Stopped";
    std::string m_artUrl;
    bool m_canGoNext = true;
    bool m_canGoPrevious = true;
    std::thread m_thread;
    std::shared_ptr<Loop> m_loop;
    bool m_started = false;
    bool m_startResult = false;
    uint64_t m_nowPlayingToken = 0;
};

} // namespace media
