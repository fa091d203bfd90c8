/*
 * Keeps the audio session's settings under one mutex and journals every setter call, whether it
 * succeeds or not. Each setter goes through record, which appends the line and, while calls are
 * set to fail, fills the error and leaves the setting unchanged. The simulate methods post named
 * notices to the default notification center from the main queue, with the reason or type under
 * its key.
 */
#include "platform/media/AudioSession.h"
#include "platform/base/Json.h"

#include "platform/base/Dispatch.h"
#include "platform/base/Journal.h"
#include "platform/base/NotificationCenter.h"
#include "platform/media/MediaNames.h"

#include <cstdio>

namespace media {

std::shared_ptr<AudioSession> AudioSession::sharedInstance()
{
    // Created on the first call and kept for the process; every posted notice names it as its
    // object.
    static std::shared_ptr<AudioSession> session = std::make_shared<AudioSession>();
    return session;
}

bool AudioSession::record(const std::string& line, Error* error)
{
    // Called with m_mutex held; the line is appended before the fail check, so refused calls are
    // journaled too.
    base::appendToJournal(m_journal, line);
    if (m_fail && error)
        *error = Error{ErrorCode::OpenFailed, "audio session refused: " + line};
    return !m_fail;
}

bool AudioSession::setCategory(const std::string& category, Error* error)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!record("setCategory " + category, error))
        return false;
    m_category = category;
    return true;
}

std::string AudioSession::category() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_category;
}

bool AudioSession::setActive(bool active, Error* error)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!record(std::string("setActive ") + (active ? "1" : "0"), error))
        return false;
    m_active = active;
    return true;
}

bool AudioSession::isActive() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_active;
}

bool AudioSession::setPreferredIOBufferDuration(double seconds, Error* error)
{
    char buf[64];
    // The journal line rounds to three decimals while the stored value keeps full precision; e.g.
    // 0.0234 is journaled as 0.023.
    std::snprintf(buf, sizeof buf, "setPreferredIOBufferDuration %.3f", seconds);
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!record(buf, error))
        return false;
    m_bufferDuration = seconds;
    return true;
}

double AudioSession::preferredIOBufferDuration() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_bufferDuration;
}

std::vector<std::string> AudioSession::journal() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_journal;
}

void AudioSession::postLater(const char* name, int value, const char* keyName)
{
    std::string notice = name;
    std::string key = keyName ? keyName : "";
    // The name and key are copied into strings for the block; an empty key leaves the info an
    // empty object.
    base::dispatch::main([notice, key, value] {
        base::Value info = base::Value::object();
        if (!key.empty())
            info[key] = value;
        base::NotificationCenter::defaultCenter().post(notice, sharedInstance(), info);
    });
}

void AudioSession::simulateRouteChange(int reason)
{
    postLater(AudioSessionRouteChangeNotification, reason, AudioSessionRouteChangeReasonKey);
}

void AudioSession::simulateInterruption(int type)
{
    postLater(AudioSessionInterruptionNotification, type, AudioSessionInterruptionTypeKey);
}

void AudioSession::simulateMediaServicesLost()
{
    // Media-services notices pass no key, so their info stays empty.
    postLater(AudioSessionMediaServicesWereLostNotification, 0, nullptr);
}

void AudioSession::simulateMediaServicesReset()
{
    postLater(AudioSessionMediaServicesWereResetNotification, 0, nullptr);
}

void AudioSession::setCallsFail(bool fail)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_fail = fail;
}

void AudioSession::reset()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // These are the same start values as the member initializers.
    m_category = "AVAudioSessionCategorySoloAmbient";
    m_active = false;
    m_bufferDuration = 0.023;
    m_fail = false;
    m_journal.clear();
}

} // namespace media
