/*
 * Simulates notification permission, remote registration and the badge in one shared instance,
 * whose fields and journal are all guarded by m_mutex. Calls that reach the delegate copy the weak
 * delegate and the values they need under the lock, then post the call to the main run loop.
 * Delegate methods thus run without the lock and after the calling method has returned. record
 * itself does not lock and relies on its callers holding m_mutex.
 */
#include "platform/services/UserNotifications.h"

#include "platform/base/Dispatch.h"
#include "platform/base/Json.h"

namespace services {

namespace {

// 32 bytes that stand for the token a push service would hand out.
std::string syntheticToken()
{
    std::string bytes;
    for (int i = 0; i < 32; ++i)
        bytes.push_back(static_cast<char>((i * 37 + 11) & 0xff));
    return bytes;
}

} // namespace

UserNotifications::UserNotifications()
    : m_token(syntheticToken())
{
}

UserNotifications& UserNotifications::shared()
{
    // never destroyed: the app's objects may still reach it while the process ends
    static UserNotifications* notifications = new UserNotifications();
    return *notifications;
}

void UserNotifications::record(const std::string& entry)
{
    // Callers hold m_mutex; this does not lock.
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
            // m_answer is read only at the first request. setAnswer after that changes nothing
            // until reset clears m_asked.
            m_granted = m_answer;
        }
        granted = m_granted;
    }
    if (completion)
        base::dispatch::main([completion = std::move(completion), granted] { completion(granted); });
}

void UserNotifications::registerForRemoteNotifications()
{
    std::string token;
    std::weak_ptr<RemoteNotificationDelegate> delegate;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        record("registerForRemoteNotifications");
        // Marked registered even when the token is empty and the delegate will be told of failure.
        m_registered = true;
        token = m_token;
        delegate = m_delegate;
    }
    // The weak delegate is resolved when the task runs. A delegate released in between gets
    // nothing, and the journal entry stays.
    base::dispatch::main([delegate, token] {
        auto d = delegate.lock();
        if (!d)
            return;
        if (token.empty())
            d->didFailToRegisterForRemoteNotifications("no device token");
        else
            d->didRegisterForRemoteNotificationsWithDeviceToken(token);
    });
}

void UserNotifications::setDelegate(std::weak_ptr<RemoteNotificationDelegate> delegate)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_delegate = std::move(delegate);
}

void UserNotifications::setDeviceToken(std::string bytes)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_token = std::move(bytes);
}

std::string UserNotifications::deviceToken() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_token;
}

void UserNotifications::deliverRemoteNotification(const base::Value& payload, Delivery how)
{
    std::weak_ptr<RemoteNotificationDelegate> delegate;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        record(how == Delivery::Foreground ? "deliver foreground" : "deliver response");
        delegate = m_delegate;
    }
    // Captures this, which is safe because the only instance comes from shared() and is never
    // deleted. The payload is copied into the task, so the caller's value may go away.
    base::dispatch::main([this, delegate, payload = base::Value(payload), how] {
        auto d = delegate.lock();
        if (!d)
            return;
        if (how == Delivery::Response) {
            d->didReceiveNotificationResponse(payload, true);
            return;
        }
        // The lock is taken only after the delegate returns, so the delegate may call back into
        // this object without blocking on the mutex.
        const unsigned options = d->willPresentNotification(payload, true);
        std::lock_guard<std::mutex> lock(m_mutex);
        record("presented " + std::to_string(options));
    });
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
    // The journal keeps the number asked for, but a negative one is stored as 0.
    m_badge = number < 0 ? 0 : number;
}

void UserNotifications::presentLocalNotificationNow(long badgeNumber)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    record("localNotification badge " + std::to_string(badgeNumber));
    // -1 clears the badge; 0 and other negatives leave it as it was; a positive number replaces
    // it.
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
    m_token = syntheticToken();
    m_delegate.reset();
    m_journal.clear();
}

} // namespace services
