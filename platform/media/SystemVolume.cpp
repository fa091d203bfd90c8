/*
 * Keeps one process-wide output volume behind a mutex and clamps every new value to 0...1. A
 * change is pushed to AudioOutput's master gain and, if the value really changed, posted as a
 * notice on the main queue with the value and a reason. reset sets the value and gain without any
 * notice.
 */
#include "platform/media/SystemVolume.h"
#include "platform/base/Json.h"

#include "platform/base/Dispatch.h"
#include "platform/base/NotificationCenter.h"
#include "platform/media/AudioOutput.h"
#include "platform/media/MediaNames.h"

#include <algorithm>
#include <cmath>

namespace media {

SystemVolume& SystemVolume::shared()
{
    // Allocated on first call and never deleted.
    static SystemVolume* volume = new SystemVolume();
    return *volume;
}

float SystemVolume::volume() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_volume;
}

void SystemVolume::setVolume(float volume)
{
    change(volume, "ExplicitVolumeChange");
}

void SystemVolume::simulateButtonChange(float volume)
{
    change(volume, "ExplicitVolumeChange");
}

void SystemVolume::change(float volume, const char* reason)
{
    // NaN is dropped here because clamp would pass it through and it never compares equal, so
    // every call would report a change.
    if (std::isnan(volume))
        return;
    volume = std::clamp(volume, 0.0f, 1.0f);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Compares after clamping: 1.4 and then 1.2 both become 1.0, so the second call changes
        // nothing and posts nothing.
        if (volume == m_volume)
            return;
        m_volume = volume;
    }
    AudioOutput::shared().setMasterGain(volume);
    // The reason is copied because the lambda runs later on the main queue.
    std::string why = reason;
    base::dispatch::main([volume, why] {
        base::Value info = base::Value::object();
        info[AudioVolumeNotificationParameter] = volume;
        info[AudioVolumeChangeReasonNotificationParameter] = why;
        base::NotificationCenter::defaultCenter().post(SystemVolumeDidChangeNotification, nullptr, info);
    });
}

void SystemVolume::reset(float volume)
{
    volume = std::clamp(volume, 0.0f, 1.0f);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_volume = volume;
    AudioOutput::shared().setMasterGain(volume);
}

} // namespace media
