#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/base/Object.h"
#include "platform/media/Error.h"

namespace media {

// The process's audio session: category, active flag, preferred I/O buffer
// duration, and the route, interruption and media-services notices. There is no
// system audio policy here, so the notices come from whoever simulates them (a
// test, the demo keys); they are posted on the main queue with the shared session
// as their object. The latest calls are kept in a journal.
class AudioSession : public base::Object {
public:
    enum RouteChangeReason {
        RouteChangeReasonUnknown = 0,
        RouteChangeReasonNewDeviceAvailable = 1,
        RouteChangeReasonOldDeviceUnavailable = 2,
        RouteChangeReasonCategoryChange = 3,
        RouteChangeReasonOverride = 4,
        RouteChangeReasonWakeFromSleep = 6,
        RouteChangeReasonNoSuitableRouteForCategory = 7,
        RouteChangeReasonRouteConfigurationChange = 8,
    };
    enum InterruptionType { InterruptionTypeEnded = 0, InterruptionTypeBegan = 1 };

    static std::shared_ptr<AudioSession> sharedInstance();

    // Each answers false and fills `error` while calls are set to fail.
    bool setCategory(const std::string& category, Error* error = nullptr);
    std::string category() const;
    bool setActive(bool active, Error* error = nullptr);
    bool isActive() const;
    bool setPreferredIOBufferDuration(double seconds, Error* error = nullptr);
    double preferredIOBufferDuration() const;

    // "setCategory <name>", "setActive 1", "setPreferredIOBufferDuration 0.100".
    std::vector<std::string> journal() const;

    // Simulated system events, posted on the main queue (from any thread).
    void simulateRouteChange(int reason);
    void simulateInterruption(int type);
    void simulateMediaServicesLost();
    void simulateMediaServicesReset();

    // Makes the setters fail (the app is expected to ignore that).
    void setCallsFail(bool fail);
    // Back to the start state with an empty journal (between tests).
    void reset();

    AudioSession() = default;

private:
    bool record(const std::string& line, Error* error);
    void postLater(const char* name, int key, const char* keyName);

    mutable std::mutex m_mutex;
    std::string m_category = "AVAudioSessionCategorySoloAmbient";
    bool m_active = false;
    double m_bufferDuration = 0.023;
    bool m_fail = false;
    std::vector<std::string> m_journal;
};

} // namespace media
