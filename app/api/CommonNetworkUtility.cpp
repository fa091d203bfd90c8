// Play counting, the ranged media probe and the DNS diagnosis.
#include "app/api/CommonNetwork.h"

#include "app/foundation/DeviceInfo.h"
#include "platform/base/Dispatch.h"
#include "platform/net/Session.h"

namespace {

// The host of an absolute URL ("" when it has none).
std::string hostOf(const std::string& url)
{
    size_t scheme = url.find("://");
    if (scheme == std::string::npos)
        return "";
    size_t start = scheme + 3;
    size_t end = url.find_first_of("/?#", start);
    std::string authority = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // rfind takes the last "@", so everything before it counts as user information, even if that
    // part holds an "@" itself.
    if (size_t at = authority.rfind('@'); at != std::string::npos)
        authority = authority.substr(at + 1);
    // A bracketed literal is returned without its brackets before the colon search, which would
    // otherwise cut inside the address. A "[" with no "]" yields "".
    if (!authority.empty() && authority.front() == '[') {
        size_t close = authority.find(']');
        return close == std::string::npos ? "" : authority.substr(1, close - 1);
    }
    if (size_t colon = authority.find(':'); colon != std::string::npos)
        authority = authority.substr(0, colon);
    return authority;
}

} // namespace

void CommonNetwork::requestUploadPlayNumOfVideoWithGUID(const std::string& guid,
                                                        std::function<void(std::optional<std::string>)> block)
{
    net::Params params{{"key", guid}, {"format", "json"}};
    // The returned callable is called on both the reply path and the failure path, in each case
    // after the block.
    auto ended = reportBegun();
    GET(
        HostRole::PlayCount, "accumulator_ext.php", std::move(params),
        [block, ended](const std::optional<base::Value>& reply) {
            if (block) {
                // A "browse" value may be a string or a number, and asString hands either one back
                // as text. A missing key or any other type gives nullopt.
                const base::Value* browse = isUsableDictionary(reply) ? base::find(*reply, "browse") : nullptr;
                if (browse && (browse->is_string() || browse->is_number()))
                    block(base::asString(*browse));
                else
                    block(std::nullopt);
            }
            ended();
        },
        [block, ended](const net::Error&) {
            if (block)
                block(std::nullopt);
            ended();
        });
}

void CommonNetwork::requestDeliverPlayNumOfVideoWithGUID(const std::string& guid, std::function<void(bool)> block)
{
    sendDelivered(net::Method::Get, ApiHosts::url(HostRole::PlayCount, "accumulator_ext.php"),
                  {{"key", guid}, {"format", "json"}}, std::move(block));
}

void CommonNetwork::requestIPAddressWithUrl(const std::string& url,
                                            std::function<void(std::optional<std::string>)> block)
{
    // A session of its own for the one request; the bytes are not kept.
    auto manager = std::make_shared<HTTPSessionManager>("");
    // A raw serializer hands the body back unparsed, so a media reply is not treated as JSON.
    manager->responseSerializer = HTTPSessionManager::ResponseSerializer::raw();
    net::Request request = net::Request::get(url);
    request.reloadIgnoringCache = true;
    request.timeout = scaledTimeout(10);
    // The range 0 to 100 covers 101 bytes, the same count that keepAtMost allows.
    request.headers.set("Range", "Bytes=0-100");
    // Only the answering server matters: a server that ignores the range is cut off after
    // the bytes asked for instead of sending a whole film into memory.
    request.keepAtMost = 101;
    manager->send(
        std::move(request),
        [block](const net::Response& response) {
            // The host is read from the response's URL, not from the URL that was passed in. When
            // no host can be read, the block is not called.
            std::string host = hostOf(response.url);
            if (host.empty())
                return;
            // the lookup blocks: off the main thread, the answer back on it
            base::dispatch::global([block, host] {
                // realmToIP runs on a global queue, and its text result is sent to the block on
                // the main queue.
                std::string ip = DeviceInfo::realmToIP(host);
                base::dispatch::main([block, ip] {
                    if (block)
                        block(ip);
                });
            });
        },
        [block](const net::Error&) {
            if (block)
                block(std::nullopt);
        });
}

void CommonNetwork::requestDNSWithBlock(std::function<void(std::optional<base::Value>, bool)> block)
{
    sendShared(
        net::Method::Get, ApiHosts::baseUrl(HostRole::DnsTool), {},
        [block](const std::optional<base::Value>& reply) {
            if (!block)
                return;
            // Only an object reply that has a "DNS_RESOLVE" key counts. Its value goes out with
            // true; a null reply, a non-object reply or a missing key gives nullopt with false.
            const base::Value* value = reply && reply->is_object() ? base::find(*reply, "DNS_RESOLVE") : nullptr;
            if (value)
                block(*value, true);
            else
                block(std::nullopt, false);
        },
        [block](const net::Error&) {
            if (block)
                block(std::nullopt, false);
        });
}
