#include "app/api/CommonNetwork.h"
#include "platform/base/Json.h"
#include "platform/base/UnderWay.h"

#include <mutex>

#include "app/api/CommonNetworkDelegate.h"
#include "app/foundation/AppBundle.h"

namespace {

std::mutex g_commonNetworkMutex;
double g_timeoutScale = 1;
std::shared_ptr<CommonNetworkDelegate> g_delegate;
constinit base::UnderWay g_reportsUnderWay;

} // namespace

std::shared_ptr<CommonNetwork> CommonNetwork::shareInstance()
{
    static std::once_flag once;
    static std::shared_ptr<CommonNetwork> instance;
    std::call_once(once, [] { instance = std::shared_ptr<CommonNetwork>(new CommonNetwork()); });
    return instance;
}

std::shared_ptr<HTTPSessionManager> CommonNetwork::networkSession(const std::optional<std::string>&)
{
    static std::once_flag once;
    static std::shared_ptr<HTTPSessionManager> manager;
    std::call_once(once, [] {
        // No base URL: every request passes an absolute URL.
        manager = std::make_shared<HTTPSessionManager>("");
        manager->reloadIgnoringCache = true;
    });
    // Fresh serializers on every call, so nothing one request changed outlives it.
    manager->requestSerializer = HTTPSessionManager::RequestSerializer::http();
    manager->responseSerializer = HTTPSessionManager::ResponseSerializer::json();
    manager->requestSerializer.headers.set("Accept-Language", "en-us");
    manager->requestSerializer.headers.set("Accept", "application/json");
    manager->requestSerializer.timeoutInterval = scaledTimeout(kTimeout);
    return manager;
}

void CommonNetwork::setTimeoutScale(double factor)
{
    std::lock_guard lock(g_commonNetworkMutex);
    g_timeoutScale = factor > 0 ? factor : 1;
}

double CommonNetwork::timeoutScale()
{
    std::lock_guard lock(g_commonNetworkMutex);
    return g_timeoutScale;
}

double CommonNetwork::scaledTimeout(double seconds)
{
    return seconds * timeoutScale();
}

void CommonNetwork::setDelegate(std::shared_ptr<CommonNetworkDelegate> delegate)
{
    std::lock_guard lock(g_commonNetworkMutex);
    g_delegate = std::move(delegate);
}

std::shared_ptr<CommonNetworkDelegate> CommonNetwork::delegate()
{
    std::lock_guard lock(g_commonNetworkMutex);
    if (!g_delegate)
        return std::make_shared<CommonNetworkDelegate>();
    return g_delegate;
}

std::string CommonNetwork::adapterNo()
{
    return AppBundle::shortVersion();
}

std::shared_ptr<net::Task> CommonNetwork::sendShared(net::Method method, const std::string& url, net::Params parameters,
                                                     ReplyHandler success, FailureHandler failure,
                                                     const std::function<void(HTTPSessionManager&)>& adjust)
{
    // Re-arm, adjust and send in one go, so the adjustments reach this request only.
    auto manager = shareInstance()->networkSession(url);
    if (adjust)
        adjust(*manager);
    // A task completes on the main queue, so the handlers run there as they are; the reply is
    // handed on by reference.
    HTTPSessionManager::Success onSuccess;
    if (success)
        onSuccess = [success = std::move(success)](const net::Response& response) { success(response.json); };
    HTTPSessionManager::Failure onFailure = std::move(failure);
    if (method == net::Method::Post)
        return manager->POST(url, parameters, std::move(onSuccess), std::move(onFailure));
    return manager->GET(url, parameters, std::move(onSuccess), std::move(onFailure));
}

std::shared_ptr<net::Task> CommonNetwork::GET(HostRole role, const std::string& path, net::Params parameters,
                                              ReplyHandler success, FailureHandler failure,
                                              const std::function<void(HTTPSessionManager&)>& adjust)
{
    return sendShared(net::Method::Get, ApiHosts::url(role, path), std::move(parameters), std::move(success),
                      std::move(failure), adjust);
}

void CommonNetwork::sendDelivered(net::Method method, const std::string& url, net::Params parameters,
                                  std::function<void(bool)> block)
{
    // Delivery is the status alone: raw bytes, so an odd body is no failure. Every sender
    // of this kind is a report (a stored line, a play count).
    auto ended = reportBegun();
    sendShared(
        method, url, std::move(parameters),
        [block, ended](const std::optional<base::Value>&) {
            if (block)
                block(true);
            ended();
        },
        [block, ended](const net::Error&) {
            if (block)
                block(false);
            ended();
        },
        [](HTTPSessionManager& manager) {
            manager.responseSerializer = HTTPSessionManager::ResponseSerializer::raw();
        });
}

size_t CommonNetwork::reportsUnderWay()
{
    return g_reportsUnderWay.count();
}

std::function<void()> CommonNetwork::reportBegun()
{
    // Shared by the two handlers, of which at most one runs, once. A request that ends
    // without calling either (its completion dropped unrun) ends the count when the
    // handlers go.
    return [report = g_reportsUnderWay.hold()] { report.end(); };
}

bool CommonNetwork::isUsableDictionary(const std::optional<base::Value>& reply)
{
    return reply && reply->is_object() && !reply->empty();
}

bool CommonNetwork::isUsableArray(const std::optional<base::Value>& reply)
{
    return reply && reply->is_array() && !reply->empty();
}
