#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace media {

// Remote-control events (headset buttons, lock screen): type 2 with the subtypes below.
enum class RemoteControlSubtype {
    Play = 100,
    Pause = 101,
    Stop = 102,
    TogglePlayPause = 103,
    NextTrack = 104,
    PreviousTrack = 105,
};

struct RemoteControlEvent {
    static constexpr int TypeRemoteControl = 2;
    int type = TypeRemoteControl;
    int subtype = 0;
};

// Where remote-control events come from. The app begins receiving them and
// names its first responder; events reach that responder on the main queue only
// while receiving is on. Events come from tests and the demo's keys (send).
class RemoteCommandCenter {
public:
    using Handler = std::function<void(const RemoteControlEvent&)>;

    static RemoteCommandCenter& shared();

    void beginReceivingRemoteControlEvents();
    void endReceivingRemoteControlEvents();
    bool isReceiving() const;

    // `owner` identifies the responder, so only it can resign.
    void becomeFirstResponder(const void* owner, Handler handler);
    void resignFirstResponder(const void* owner);
    bool hasFirstResponder() const;

    // Delivers on the main queue; dropped (and journalled so) when nobody receives.
    void send(const RemoteControlEvent& event);
    void send(RemoteControlSubtype subtype)
    {
        send(RemoteControlEvent{RemoteControlEvent::TypeRemoteControl, static_cast<int>(subtype)});
    }

    // "begin", "end", "become", "resign", "event 2/104", "dropped 2/104".
    std::vector<std::string> journal() const;
    void reset();

private:
    RemoteCommandCenter() = default;
    mutable std::mutex m_mutex;
    bool m_receiving = false;
    const void* m_owner = nullptr;
    std::shared_ptr<Handler> m_handler;
    std::vector<std::string> m_journal;
};

} // namespace media
