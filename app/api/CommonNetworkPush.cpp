// Push registration, statistics lines and the recommendation-engine log: what the
// application reports about itself. Nothing here is stored.
#include "app/api/CommonNetwork.h"

#include "app/foundation/AppBundle.h"
#include "app/foundation/DeviceInfo.h"

// An empty token returns at once, with no request and no callback.
void CommonNetwork::registerPush(const std::string& token, const std::string& method, const std::string& tag,
                                 std::function<void(std::string)> block)
{
    if (token.empty())
        return;
    net::Params params{
        {"bundleId", AppBundle::bundleIdentifier()},
        {"token", token},
        {"os", "ios_" + DeviceInfo::GetSystemVersion()},
        {"gv", adapterNo()},
        {"df", DeviceInfo::GetMachine()},
        {"screen", DeviceInfo::GetDeviceScreen()},
        {"tags", tag},
        {"deviceNumber", DeviceInfo::GetOpenUDID()},
        {"deviceMac", DeviceInfo::GetMacAddress().value_or("")},
        {"method", method},
    };
    // Only success or failure matters; the body is not read.
    GET(
        HostRole::Push, "register", std::move(params),
        [block](const std::optional<base::Value>&) {
            // Any successful reply, including an empty or unparsable body, reports "success".
            if (block)
                block("success");
        },
        [block](const net::Error&) {
            if (block)
                block("failed");
        });
}

// The completion parameter is never called. Completion is tracked only through the value from
// reportBegun, which runs once on either outcome.
void CommonNetwork::requestSendLog(const net::Params& params, const std::string& requestPath, std::function<void()>)
{
    auto ended = reportBegun();
    GET(
        HostRole::Stat, requestPath, params, [ended](const std::optional<base::Value>&) { ended(); },
        [ended](const net::Error&) { ended(); });
}

void CommonNetwork::requestSendPOSTLog(const net::Params& params, const std::string& requestPath, std::function<void()>)
{
    auto ended = reportBegun();
    // POST logs go to the second statistics host through sendShared, while the GET form above uses
    // the first host.
    sendShared(
        net::Method::Post, ApiHosts::url(HostRole::Stat2, requestPath), params,
        [ended](const std::optional<base::Value>&) { ended(); }, [ended](const net::Error&) { ended(); });
}

void CommonNetwork::requestDeliverLog(const net::Params& params, const std::string& requestPath,
                                      std::function<void(bool)> block)
{
    // The delivered variants pass the caller's bool callback to sendDelivered, unlike the two
    // senders above, which discard theirs.
    sendDelivered(net::Method::Get, ApiHosts::url(HostRole::Stat, requestPath), params, std::move(block));
}

void CommonNetwork::requestDeliverPOSTLog(const net::Params& params, const std::string& requestPath,
                                          std::function<void(bool)> block)
{
    sendDelivered(net::Method::Post, ApiHosts::url(HostRole::Stat2, requestPath), params, std::move(block));
}

std::shared_ptr<net::Task> CommonNetwork::sendIntelligentLog(int type, const base::Value& params)
{
    static constexpr const char* kProtocol = "1.0.0";
    std::string path;
    // Types 0 to 3 pick the action and append the protocol. For example, type 2 gives
    // "api/submitAction?type=change&protocol=1.0.0", and any other number posts to the bare path
    // with neither.
    switch (type) {
    case 0: path = std::string("api/submitAction?type=launch&protocol=") + kProtocol; break;
    case 1: path = std::string("api/submitAction?type=operation&protocol=") + kProtocol; break;
    case 2: path = std::string("api/submitAction?type=change&protocol=") + kProtocol; break;
    case 3: path = std::string("api/submitAction?type=search&protocol=") + kProtocol; break;
    default: path = "api/submitAction"; break;
    }
    // The returned session's serializers are replaced below, so this request does not use the
    // shared request settings.
    auto manager = shareInstance()->networkSession(std::nullopt);
    // The server reads a JSON body declared as a form; the fresh serializer has none of
    // the shared header fields and the platform's default time-out. The next request's
    // networkSession() puts the shared serializer back.
    manager->requestSerializer = HTTPSessionManager::RequestSerializer::json();
    // Only the time-out is scaled here; the serializer's other defaults stay as json() builds
    // them.
    manager->requestSerializer.timeoutInterval = scaledTimeout(HTTPSessionManager::kDefaultTimeout);
    manager->requestSerializer.headers.set("Content-Type", "application/x-www-form-urlencoded;charset=utf8");
    // The end of the report is marked on either outcome, matching the other log senders.
    auto ended = reportBegun();
    return manager->POST(
        ApiHosts::url(HostRole::Api, path), params, [ended](const net::Response&) { ended(); },
        [ended](const net::Error&) { ended(); });
}
