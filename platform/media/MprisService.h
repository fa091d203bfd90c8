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

    // ---- Used by the bus callbacks ----
    struct Loop;
    void emitPlayerPropertiesChanged();

private:
    MprisService() = default;
    void run(std::string address, std::string busName);

    mutable std::mutex m_mutex;
    std::condition_variable m_ready;
    std::string m_status = "Stopped";
    std::thread m_thread;
    std::shared_ptr<Loop> m_loop;
    bool m_started = false;
    bool m_startResult = false;
    uint64_t m_nowPlayingToken = 0;
};

} // namespace media
