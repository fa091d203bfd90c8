#pragma once

#include "platform/base/Object.h"

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace net {

// Whether a host can be reached, and how. On this machine a working network counts as Wi-Fi;
// a host on the loopback network (127.0.0.1, ::1, localhost) is always reachable via Wi-Fi.
// The machine's links are watched for real (netlink route events, with a periodic check as
// fallback). A process-wide override (none, mobile, Wi-Fi) stands in for the network in
// tests and behind the window's debug keys. Watches are started, stopped and reported on
// the main thread; currentStatus() may be asked from any thread.
class Reachability : public base::Object {
public:
    enum Status : int { NotReachable = 0, ReachableViaWWAN = 1, ReachableViaWiFi = 2 };

    // Posted on the main queue with the watch as object and {"status": n} as user info: once
    // when its notifier starts, then on every change of its status.
    static constexpr const char* ChangedNotification = "kReachabilityChangedNotification";

    // A host name or address (a URL is reduced to its host).
    static std::shared_ptr<Reachability> forHost(const std::string& host);
    // Any working network.
    static std::shared_ptr<Reachability> forInternet();
    ~Reachability() override;

    const std::string& host() const { return m_host; }
    Status currentStatus() const;
    bool isReachable() const { return currentStatus() != NotReachable; }

    bool startNotifier();
    void stopNotifier();
    // Called on the main queue with each report, after the notification.
    void setChangeHandler(std::function<void(Status)> handler) { m_handler = std::move(handler); }

    // A fixed status for every watch of the process; nullopt goes back to the real links.
    // Watches report the change on the main queue.
    static void setOverride(std::optional<Status> status);
    static std::optional<Status> overrideStatus();

    // Main queue: reports every started watch whose status changed.
    static void refreshAll();
    // Starts the process's one watcher of links and addresses (as the first notifier does);
    // any thread. Nothing is reported until a notifier starts.
    static void startWatchingLinks();

private:
    explicit Reachability(std::string host);
    // Posts the status when it differs from the last one reported.
    void report();

    std::string m_host;
    // -1 while a host name is being resolved, else whether it lies on the loopback network.
    std::atomic<int> m_loopback{0};
    bool m_anyHost = false;
    bool m_running = false;
    int m_reported = -1;
    std::function<void(Status)> m_handler;
};

} // namespace net
