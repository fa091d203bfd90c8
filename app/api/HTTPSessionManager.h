#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Object.h"
#include "platform/base/Value.h"
#include "platform/net/Error.h"
#include "platform/net/Headers.h"
#include "platform/net/Request.h"
#include "platform/net/Response.h"
#include "platform/net/Task.h"

namespace net {
class Session;
}

// A session manager in the shape the request families use: a request serializer (how the
// parameters travel, header fields, time-out) and a response serializer (JSON with a set of
// acceptable content types, or raw bytes), both replaceable before each request, over
// net::Session. Success and failure handlers run on the main queue, exactly one of them
// once per request. The task is returned for cancelling (failure with -999).
class HTTPSessionManager : public base::Object {
public:
    // The platform's default request time-out.
    static constexpr double kDefaultTimeout = 60;

    struct RequestSerializer {
        enum class Kind {
            Http, // GET parameters in the query, POST parameters as a form body
            Json, // POST parameters as a JSON body
        };
        Kind kind = Kind::Http;
        net::Headers headers;
        double timeoutInterval = kDefaultTimeout;

        static RequestSerializer http() { return {}; }
        static RequestSerializer json() { return {Kind::Json, {}, kDefaultTimeout}; }
    };

    struct ResponseSerializer {
        // Replies are read as JSON when this holds content types; raw bytes when empty.
        std::vector<std::string> acceptableContentTypes;
        // Largest reply accepted; 0 takes the session's limit for JSON or raw replies.
        int64_t maxReplyBytes = 0;

        // JSON accepted with the eight content types of the publisher's servers.
        static ResponseSerializer json();
        static ResponseSerializer raw() { return {}; }
        bool readsJson() const { return !acceptableContentTypes.empty(); }
    };

    // The reply (its decoded JSON in response.json when the serializer reads JSON and the
    // body was not empty), or the error.
    using Success = std::function<void(const net::Response& response)>;
    using Failure = std::function<void(const net::Error& error)>;

    // A relative URL given to a request is taken below baseUrl; "" takes absolute URLs only.
    explicit HTTPSessionManager(std::string baseUrl = "");
    ~HTTPSessionManager() override;

    const std::string& baseUrl() const { return m_baseUrl; }

    RequestSerializer requestSerializer;
    ResponseSerializer responseSerializer = ResponseSerializer::json();
    // Cache policy "reload ignoring local cache data".
    bool reloadIgnoringCache = false;

    std::shared_ptr<net::Task> GET(const std::string& url, const net::Params& parameters, Success success,
                                   Failure failure);
    std::shared_ptr<net::Task> POST(const std::string& url, const net::Params& parameters, Success success,
                                    Failure failure);
    // Parameters as a dictionary: a JSON body under the JSON serializer, else a form body.
    std::shared_ptr<net::Task> POST(const std::string& url, const base::Value& parameters, Success success,
                                    Failure failure);
    // A prepared request, with the serializer's header fields added where it has none.
    std::shared_ptr<net::Task> send(net::Request request, Success success, Failure failure);
    // GET with the reply handed over to the handler, for a reply worked on after the handler
    // returns (a long list turned into rows a part at a time) without a copy.
    using TakingSuccess = std::function<void(net::Response&& response)>;
    std::shared_ptr<net::Task> GETTakingReply(const std::string& url, const net::Params& parameters,
                                              TakingSuccess success, Failure failure);

    // The URL a request path resolves to.
    std::string resolve(const std::string& url) const;

private:
    net::Request prepare(net::Method method, const std::string& url) const;
    void addSerializerHeaders(net::Request& request) const;
    std::shared_ptr<net::Session> sessionForReplies();

    std::string m_baseUrl;
    // One session per set of acceptable content types (the JSON check runs on the worker).
    std::map<std::vector<std::string>, std::shared_ptr<net::Session>> m_sessions;
};
