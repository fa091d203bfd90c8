#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace services {

// The phone's notification permission, remote-notification registration and application
// badge. No notification service runs on this machine: the user's answer to the
// permission question is a knob (granted unless a test says otherwise), registering is
// recorded, and the badge is a number. Every call is kept in a journal that tests read.
class UserNotifications {
public:
    static UserNotifications& shared();

    enum Option : unsigned { Badge = 1, Sound = 2, Alert = 4 };

    // Asks once; the completion runs on the main run loop with the user's answer.
    void requestAuthorization(unsigned options, std::function<void(bool granted)> completion);
    void registerForRemoteNotifications();
    bool isRegisteredForRemoteNotifications() const;
    // The badge on the application's icon.
    long applicationIconBadgeNumber() const;
    void setApplicationIconBadgeNumber(long number);
    // A local notification shown now; a badge number of -1 clears the badge.
    void presentLocalNotificationNow(long badgeNumber);

    void setAnswer(bool granted);
    std::vector<std::string> journal() const;
    // Not asked, not registered, no badge, the answer "granted", an empty journal.
    void reset();

private:
    UserNotifications() = default;
    void record(const std::string& entry);

    mutable std::mutex m_mutex;
    bool m_answer = true;
    bool m_asked = false;
    bool m_granted = false;
    bool m_registered = false;
    long m_badge = 0;
    std::vector<std::string> m_journal;
};

} // namespace services
