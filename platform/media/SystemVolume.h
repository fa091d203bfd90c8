#pragma once

#include <mutex>

namespace media {

// The device's output volume, 0...1. It scales every sound the media layer plays,
// and a change posts SystemVolumeDidChangeNotification on the main queue with the
// new value under AudioVolumeNotificationParameter.
class SystemVolume {
public:
    static SystemVolume& shared();

    float volume() const;
    // Clamped to 0...1; reports only a real change.
    void setVolume(float volume);
    // The hardware buttons of the demo and tests: the same, with its own reason.
    void simulateButtonChange(float volume);
    // Sets the value without a notice (between tests).
    void reset(float volume = 0.5f);

private:
    SystemVolume() = default;
    void change(float volume, const char* reason);

    mutable std::mutex m_mutex;
    float m_volume = 0.5f;
};

} // namespace media
