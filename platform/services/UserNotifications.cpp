#include "platform/services/UserNotifications.h"

#include "platform/base/Dispatch.h"

namespace services {

UserNotifications& UserNotifications::shared()
{
    static UserNotifications notifications;
    return notifications;
}

void UserNotifications::record(const std::string& entry)
{
    m_journal.push_back(entry);
}

void UserNotifications::requestAuthorization(unsigned options, std::function<void(bool)> completion)
{
    bool granted = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        record("requestAuthorization " + std::to_string(options));
        // The user is asked once; later requests get the first answer.
        if (!m_asked) {
            m_asked = true;
            m_granted = m_answer;
        }
        granted = m_granted;
    }
    if (completion)
        base::dispatch::main([completion = std::move(completion), granted] { completion(granted); });
}

void UserNotifications::registerForRemoteNotifications()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    record("registerForRemoteNotifications");
    m_registered = true;
}

bool UserNotifications::isRegisteredForRemoteNotifications() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_registered;
}

long UserNotifications::applicationIconBadgeNumber() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_badge;
}

void UserNotifications::setApplicationIconBadgeNumber(long number)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    record("badge " + std::to_string(number));
    m_badge = number < 0 ? 0 : number;
}

void UserNotifications::presentLocalNotificationNow(long badgeNumber)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    record("localNotification badge " + std::to_string(badgeNumber));
    if (badgeNumber == -1)
        m_badge = 0;
    else if (badgeNumber > 0)
        m_badge = badgeNumber;
}

void UserNotifications::setAnswer(bool granted)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_answer = granted;
}

std::vector<std::string> UserNotifications::journal() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_journal;
}

void UserNotifications::reset()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_answer = true;
    m_asked = m_granted = m_registered = false;
    m_badge = 0;
    m_journal.clear();
}

} // namespace services
