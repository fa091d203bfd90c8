#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/base/Value.h"

namespace services {

// What the application is told about remote notifications (all on the main run loop).
class RemoteNotificationDelegate {
public:
    virtual ~RemoteNotificationDelegate() = default;
    // The token's bytes, after registerForRemoteNotifications.
    virtual void didRegisterForRemoteNotificationsWithDeviceToken(const std::string& /*token*/) { }
    virtual void didFailToRegisterForRemoteNotifications(const std::string& /*error*/) { }
    // A notification arrives while the application is in front; the answer is the
    // presentation options (Badge | Sound | Alert).
    virtual unsigned willPresentNotification(const base::Value& /*payload*/, bool /*isRemote*/) { return 0; }
    // The user opened a notification (the application was in the background or not running).
    virtual void didReceiveNotificationResponse(const base::Value& /*payload*/, bool /*isRemote*/) { }
};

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
    // Registering hands the delegate the device token (a synthetic one unless a test set
    // another); an empty token makes registration fail.
    void setDelegate(std::weak_ptr<RemoteNotificationDelegate> delegate);
    void setDeviceToken(std::string bytes);
    std::string deviceToken() const;

    // A push message as the system hands it over: to the application in front, or as the
    // user's tap on it. Delivered on the main run loop; nothing without a delegate.
    enum class Delivery { Foreground, Response };
    void deliverRemoteNotification(const base::Value& payload, Delivery how);

    // The badge on the application's icon.
    long applicationIconBadgeNumber() const;
    void setApplicationIconBadgeNumber(long number);
    // A local notification shown now; a badge number of -1 clears the badge.
    void presentLocalNotificationNow(long badgeNumber);

    void setAnswer(bool granted);
    std::vector<std::string> journal() const;
    // Not asked, not registered, no badge, the answer "granted", the synthetic token, no
    // delegate, an empty journal.
    void reset();

private:
    UserNotifications();
    void record(const std::string& entry);

    mutable std::mutex m_mutex;
    bool m_answer = true;
    bool m_asked = false;
    bool m_granted = false;
    bool m_registered = false;
    long m_badge = 0;
    std::string m_token;
    std::weak_ptr<RemoteNotificationDelegate> m_delegate;
    std::vector<std::string> m_journal;
};

} // namespace services
