// Comments of on-demand videos: the newest comments, praise and sending, and the sign
// the comment service checks on a sent comment.
#include "app/api/CommonNetwork.h"

#include <cstdlib>

#include "app/model/OVCommentInfo.h"
#include "platform/base/Digest.h"
#include "platform/base/Settings.h"
#include "platform/base/UrlCoding.h"
#include "platform/net/UrlEncoding.h"

std::shared_ptr<net::Task> CommonNetwork::requestNewstComment(
    const base::Value& parameters,
    std::function<void(std::optional<std::vector<std::shared_ptr<OVCommentInfo>>>, bool)> block)
{
    return GET(
        HostRole::Comment, "geti", net::flattenParams(parameters),
        [block](const std::optional<base::Value>& reply) {
            if (!block)
                return;
            if (isUsableDictionary(reply))
                block(OVCommentInfo::saveCommentInfo(*reply), true);
            else
                block(std::nullopt, false);
        },
        [block](const net::Error&) {
            if (block)
                block(std::nullopt, false);
        });
}

void CommonNetwork::requestCommentPraise(const base::Value& parameters, std::function<void(bool)> block)
{
    // A session of its own, so the shared manager's settings stay as they are. The reply
    // is the bare text "1", not JSON.
    auto manager = std::make_shared<HTTPSessionManager>(ApiHosts::baseUrl(HostRole::Comment));
    manager->requestSerializer = HTTPSessionManager::RequestSerializer::json();
    manager->requestSerializer.timeoutInterval = scaledTimeout(HTTPSessionManager::kDefaultTimeout);
    manager->responseSerializer = HTTPSessionManager::ResponseSerializer::raw();
    manager->GET(
        ApiHosts::url(HostRole::Comment, "vote"), net::flattenParams(parameters),
        [block](const net::Response& response) {
            if (block)
                block(response.body == "1");
        },
        [block](const net::Error&) {
            if (block)
                block(false);
        });
}

void CommonNetwork::requestSendComment(const base::Value& parameters,
                                       std::function<void(bool, std::optional<std::string>)> block)
{
    GET(
        HostRole::Comment, "wappost", net::flattenParams(parameters),
        [block](const std::optional<base::Value>& reply) {
            if (!block)
                return;
            if (!isUsableDictionary(reply)) {
                block(false, std::string());
                return;
            }
            // The code comes as text or as a number.
            std::string code = base::getString(*reply, "code");
            if (code == "1")
                block(true, std::string());
            else
                block(false, base::getOptString(*reply, "message"));
        },
        [block](const net::Error&) {
            if (block)
                block(false, std::nullopt);
        });
}

std::optional<std::string> CommonNetwork::commentSign(const std::string& videoName, const std::string& guid)
{
    std::string key = base::Settings::standard().getString(kCommentSignKeySetting);
    if (key.empty())
        if (const char* shared = std::getenv(kCommentSignKeyVariable); shared && *shared)
            key = shared;
    if (key.empty())
        return std::nullopt;
    // Everything but A-Z a-z 0-9 - _ . ~ escaped, as the service escapes it.
    std::string digest = base::md5Hex(base::urlEncode(key + videoName + guid));
    return digest.substr(2, 6);
}
