/*
 * Answers whether a host or any network can be reached by weighing three things in turn: a
 * process-wide override, whether the host lies on the loopback network, and the machine's link
 * state. A detached watcher thread keeps the link state in a shared atomic, and when it changes it
 * asks the main queue to refresh every started watch. A background name lookup does the same once
 * a host's loopback answer is known. Started watches sit in a list of weak pointers touched only
 * on the main thread, and report() posts and calls the handler only when a watch's status differs
 * from the last one it reported.
 */
#include "platform/net/Reachability.h"
#include "platform/base/Json.h"

#include "platform/base/Dispatch.h"
#include "platform/base/NotificationCenter.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace net {

namespace {

struct Shared {
    // -1 means no override. Otherwise it holds a Status value that currentStatus returns as it is.
    std::atomic<int> override{-1};
    // The machine's links as the watcher last saw them (-1 before the first look).
    std::atomic<int> links{-1};
    std::once_flag watcherStarted;
    // Main thread only.
    std::vector<std::weak_ptr<Reachability>> started;
};

Shared& shared()
{
    static Shared* s = new Shared(); // the watcher thread uses it until the process exits
    return *s;
}

bool loopbackAddress(const sockaddr* addr)
{
    if (addr->sa_family == AF_INET) {
        auto* in = reinterpret_cast<const sockaddr_in*>(addr);
        // For IPv4 only the top octet counts, so any 127.x.y.z is loopback.
        return (ntohl(in->sin_addr.s_addr) >> 24) == 127;
    }
    if (addr->sa_family == AF_INET6) {
        auto* in6 = reinterpret_cast<const sockaddr_in6*>(addr);
        if (IN6_IS_ADDR_LOOPBACK(&in6->sin6_addr))
            return true;
        if (IN6_IS_ADDR_V4MAPPED(&in6->sin6_addr))
            return in6->sin6_addr.s6_addr[12] == 127;
    }
    return false;
}

// Wi-Fi when some interface other than loopback is up, running and has a routable address.
int linkStatusNow()
{
    ifaddrs* list = nullptr;
    // A failed enumeration reads as no network rather than as an error.
    if (getifaddrs(&list) != 0)
        return Reachability::NotReachable;
    int status = Reachability::NotReachable;
    for (ifaddrs* i = list; i; i = i->ifa_next) {
        if (!i->ifa_addr || (i->ifa_flags & IFF_LOOPBACK) || !(i->ifa_flags & IFF_UP) || !(i->ifa_flags & IFF_RUNNING))
            continue;
        if (i->ifa_addr->sa_family == AF_INET) {
            status = Reachability::ReachableViaWiFi;
            break;
        }
        // An IPv6 address counts only when it is not link-local. Other families, such as packet
        // addresses, are skipped.
        if (i->ifa_addr->sa_family == AF_INET6) {
            auto* in6 = reinterpret_cast<const sockaddr_in6*>(i->ifa_addr);
            if (!IN6_IS_ADDR_LINKLOCAL(&in6->sin6_addr)) {
                status = Reachability::ReachableViaWiFi;
                break;
            }
        }
    }
    freeifaddrs(list);
    return status;
}

int currentLinks()
{
    int links = shared().links.load();
    // Before the watcher has looked, the first caller reads the links itself. compare_exchange
    // stores that reading only while the value is still -1, so a value the watcher wrote meanwhile
    // is kept. The caller still returns its own reading.
    if (links < 0) {
        links = linkStatusNow();
        int unknown = -1;
        shared().links.compare_exchange_strong(unknown, links);
    }
    return links;
}

// Watches route events for changes of links and addresses; looks again every few seconds
// in any case (and only so where netlink is not available).
void watchLinks()
{
    int fd = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE);
    // If the socket cannot be made or bound, fd stays -1 and poll is given no descriptor. The loop
    // then only wakes every 5 seconds.
    if (fd >= 0) {
        sockaddr_nl addr{};
        addr.nl_family = AF_NETLINK;
        addr.nl_groups = RTMGRP_LINK | RTMGRP_IPV4_IFADDR | RTMGRP_IPV6_IFADDR;
        if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
            ::close(fd);
            fd = -1;
        }
    }
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        int ready = ::poll(&p, fd >= 0 ? 1 : 0, 5000);
        if (ready > 0 && fd >= 0) {
            char buffer[8192];
            // Every queued route message is drained without being parsed. The messages only wake
            // the loop, and the status is read afresh from the interface list below.
            while (::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT) > 0) { }
        }
        int now = linkStatusNow();
        // exchange stores the new reading and returns the previous one. Only a difference,
        // including the first store over -1, queues a refresh.
        if (shared().links.exchange(now) != now)
            base::dispatch::main([] { Reachability::refreshAll(); });
    }
}

std::string hostOf(const std::string& text)
{
    std::string host = text;
    if (auto scheme = host.find("://"); scheme != std::string::npos)
        host.erase(0, scheme + 3);
    if (auto slash = host.find_first_of("/?#"); slash != std::string::npos)
        host.erase(slash);
    if (auto at = host.rfind('@'); at != std::string::npos)
        host.erase(0, at + 1);
    if (!host.empty() && host[0] == '[') {
        auto close = host.find(']');
        return host.substr(1, close == std::string::npos ? std::string::npos : close - 1);
    }
    // Exactly one colon means host:port. An unbracketed IPv6 address has two or more colons and is
    // left whole.
    if (std::count(host.begin(), host.end(), ':') == 1)
        host.erase(host.find(':'));
    return host;
}

// 1 loopback, 0 not, -1 a name that needs a lookup.
int literalLoopback(const std::string& host)
{
    std::string lower;
    for (char c : host)
        lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    // ".localhost" is 10 characters, so at least one character must precede it, as in
    // "a.localhost".
    if (lower == "localhost" || (lower.size() > 10 && lower.ends_with(".localhost")))
        return 1;
    in_addr a4{};
    if (inet_pton(AF_INET, lower.c_str(), &a4) == 1)
        return (ntohl(a4.s_addr) >> 24) == 127 ? 1 : 0;
    in6_addr a6{};
    if (inet_pton(AF_INET6, lower.c_str(), &a6) == 1) {
        sockaddr_in6 sa{};
        sa.sin6_family = AF_INET6;
        sa.sin6_addr = a6;
        return loopbackAddress(reinterpret_cast<sockaddr*>(&sa)) ? 1 : 0;
    }
    // An empty host counts as not loopback, so no lookup is started for it.
    return lower.empty() ? 0 : -1;
}

bool resolvesToLoopback(const std::string& host)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* result = nullptr;
    // A failed lookup, or one with no result, counts as not loopback.
    if (getaddrinfo(host.c_str(), nullptr, &hints, &result) != 0 || !result)
        return false;
    // The host is loopback only when every resolved address is loopback. One other address makes
    // the answer false.
    bool loopback = true;
    for (addrinfo* r = result; r; r = r->ai_next)
        loopback = loopback && loopbackAddress(r->ai_addr);
    freeaddrinfo(result);
    return loopback;
}

} // namespace

Reachability::Reachability(std::string host)
    : m_host(std::move(host))
{
}

Reachability::~Reachability() = default;

std::shared_ptr<Reachability> Reachability::forHost(const std::string& host)
{
    std::shared_ptr<Reachability> r(new Reachability(hostOf(host)));
    int loopback = literalLoopback(r->m_host);
    r->m_loopback = loopback;
    if (loopback < 0) {
        // Looked up off the main thread; until then the links decide.
        std::weak_ptr<Reachability> weak = r;
        std::string name = r->m_host;
        base::dispatch::global([weak, name] {
            bool result = resolvesToLoopback(name);
            // The weak pointer lets the watch be destroyed while the lookup runs. In that case the
            // result is dropped and nothing is refreshed.
            if (auto self = weak.lock()) {
                self->m_loopback = result ? 1 : 0;
                base::dispatch::main([] { Reachability::refreshAll(); });
            }
        });
    }
    return r;
}

std::shared_ptr<Reachability> Reachability::forInternet()
{
    std::shared_ptr<Reachability> r(new Reachability(""));
    // m_anyHost makes currentStatus skip the loopback check, so only the override and the links
    // decide. No lookup is started for the empty host.
    r->m_anyHost = true;
    return r;
}

Reachability::Status Reachability::currentStatus() const
{
    // An override wins first, then a host on loopback, then the links. For example, an override of
    // NotReachable (0) makes even localhost unreachable.
    int forced = shared().override.load();
    if (forced >= 0)
        return static_cast<Status>(forced);
    if (!m_anyHost && m_loopback.load() == 1)
        return ReachableViaWiFi;
    return static_cast<Status>(currentLinks());
}

void Reachability::startWatchingLinks()
{
    // call_once starts a single detached watcher per process, however many threads call this.
    std::call_once(shared().watcherStarted, [] { std::thread(watchLinks).detach(); });
}

bool Reachability::startNotifier()
{
    // A second start does nothing but still returns true.
    if (m_running)
        return true;
    m_running = true;
    // m_reported is set to -1, which no Status equals, so the first report after a start always
    // posts.
    m_reported = -1;
    // shared_from_this needs the watch to be owned by a shared_ptr, which forHost and forInternet
    // ensure.
    auto self = std::static_pointer_cast<Reachability>(shared_from_this());
    shared().started.push_back(self);
    startWatchingLinks();
    std::weak_ptr<Reachability> weak = self;
    // The first report is deferred to the main queue. It is skipped if the watch was stopped or
    // destroyed before it runs.
    base::dispatch::main([weak] {
        if (auto r = weak.lock(); r && r->m_running)
            r->report();
    });
    return true;
}

void Reachability::stopNotifier()
{
    // Clearing m_running also cancels a first report that startNotifier has queued but not yet
    // run. The erase below also prunes expired entries.
    m_running = false;
    auto& list = shared().started;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [this](const std::weak_ptr<Reachability>& w) {
                                  auto r = w.lock();
                                  return !r || r.get() == this;
                              }),
               list.end());
}

void Reachability::setOverride(std::optional<Status> status)
{
    // nullopt is stored as -1. The refresh is queued even when the value is unchanged, but
    // report() posts only for watches whose status changed.
    shared().override = status ? static_cast<int>(*status) : -1;
    base::dispatch::main([] { Reachability::refreshAll(); });
}

std::optional<Reachability::Status> Reachability::overrideStatus()
{
    int forced = shared().override.load();
    if (forced < 0)
        return std::nullopt;
    return static_cast<Status>(forced);
}

void Reachability::refreshAll()
{
    // Live watches are collected while the list is pruned and reported only after the erase ends.
    // A handler that starts or stops a watch therefore never changes the list in the middle of the
    // erase.
    std::vector<std::shared_ptr<Reachability>> live;
    auto& list = shared().started;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const std::weak_ptr<Reachability>& w) {
                                  auto r = w.lock();
                                  if (r)
                                      live.push_back(r);
                                  return !r;
                              }),
               list.end());
    for (auto& r : live)
        if (r->m_running)
            r->report();
}

void Reachability::report()
{
    Status status = currentStatus();
    if (static_cast<int>(status) == m_reported)
        return;
    m_reported = status;
    base::Value info = base::Value::object();
    info["status"] = static_cast<int>(status);
    base::NotificationCenter::defaultCenter().post(ChangedNotification, shared_from_this(), info);
    if (m_handler) {
        // The handler is copied before the call so it stays alive even if it replaces itself
        // through setChangeHandler.
        auto handler = m_handler;
        handler(status);
    }
}

} // namespace net
