/*
 * Builds GET and POST requests against a base URL and runs them on a net::Session picked by the
 * response serializer's content types. prepare resolves the URL and applies the serializers'
 * headers, time-out, reply limit and cache flag to the request. send and GETTakingReply then add
 * any serializer header the request still lacks and wrap the handlers: an error goes to failure,
 * anything else to success, and either handler may be empty. Sessions are made on first use and
 * kept in m_sessions, so changing responseSerializer between requests picks or makes another
 * session.
 */
#include "app/api/HTTPSessionManager.h"

#include "platform/net/Session.h"

HTTPSessionManager::ResponseSerializer HTTPSessionManager::ResponseSerializer::json()
{
    return {net::SessionConfig::standardJsonContentTypes()};
}

HTTPSessionManager::HTTPSessionManager(std::string baseUrl)
    : m_baseUrl(std::move(baseUrl))
{
    while (!m_baseUrl.empty() && m_baseUrl.back() == '/')
        m_baseUrl.pop_back();
}

HTTPSessionManager::~HTTPSessionManager() = default;

std::string HTTPSessionManager::resolve(const std::string& url) const
{
    // A URL containing "://" is taken as absolute and returned unchanged; with no base, every URL
    // passes through as given.
    if (m_baseUrl.empty() || url.find("://") != std::string::npos)
        return url;
    if (url.empty())
        return m_baseUrl;
    return m_baseUrl + (url.front() == '/' ? "" : "/") + url;
}

net::Request HTTPSessionManager::prepare(net::Method method, const std::string& url) const
{
    net::Request request;
    request.method = method;
    request.url = resolve(url);
    // Serializer settings are applied here; addSerializerHeaders later adds only the fields a
    // request does not already have.
    request.headers = requestSerializer.headers;
    request.timeout = requestSerializer.timeoutInterval;
    request.maxReplyBytes = responseSerializer.maxReplyBytes;
    request.reloadIgnoringCache = reloadIgnoringCache;
    return request;
}

std::shared_ptr<net::Session> HTTPSessionManager::sessionForReplies()
{
    // operator[] inserts an empty pointer for a new content-type list, which the check below
    // fills. The key is the whole vector, so the same types in another order get a separate
    // session.
    auto& session = m_sessions[responseSerializer.acceptableContentTypes];
    if (!session) {
        net::SessionConfig config;
        // The session's own time-out stays at the default; the serializer's time-out reaches the
        // server through request.timeout.
        config.timeout = kDefaultTimeout;
        config.jsonContentTypes = responseSerializer.acceptableContentTypes;
        session = std::make_shared<net::Session>(std::move(config));
    }
    return session;
}

void HTTPSessionManager::addSerializerHeaders(net::Request& request) const
{
    for (const auto& [name, value] : requestSerializer.headers.fields()) {
        // A field the caller already set on the request wins over the serializer's field of the
        // same name.
        if (!request.headers.has(name))
            request.headers.add(name, value);
    }
}

std::shared_ptr<net::Task> HTTPSessionManager::GETTakingReply(const std::string& url, const net::Params& parameters,
                                                              TakingSuccess success, Failure failure)
{
    net::Request request = prepare(net::Method::Get, url);
    request.query = parameters;
    addSerializerHeaders(request);
    auto task =
        sessionForReplies()->dataTaskTakingReply(std::move(request),
                                                 [success = std::move(success), failure = std::move(failure)](
                                                     net::Response&& response, const std::optional<net::Error>& error) {
                                                     // Only the handler matching the outcome is called,
                                                     // and nothing is called when that handler is empty.
                                                     if (error) {
                                                         if (failure)
                                                             failure(*error);
                                                     } else if (success) {
                                                         // The response is moved in, so the handler can keep
                                                         // the reply past its return without a copy.
                                                         success(std::move(response));
                                                     }
                                                 });
    // The task is started before it is returned, so the caller gets a running task it can cancel.
    task->resume();
    return task;
}

std::shared_ptr<net::Task> HTTPSessionManager::send(net::Request request, Success success, Failure failure)
{
    addSerializerHeaders(request);
    // The session is chosen by the response serializer as it stands when send is called.
    auto session = sessionForReplies();
    return session->send(std::move(request),
                         [success = std::move(success), failure = std::move(failure)](
                             const net::Response& response, const std::optional<net::Error>& error) {
                             if (error) {
                                 if (failure)
                                     failure(*error);
                             } else if (success) {
                                 success(response);
                             }
                         });
}

std::shared_ptr<net::Task> HTTPSessionManager::GET(const std::string& url, const net::Params& parameters,
                                                   Success success, Failure failure)
{
    net::Request request = prepare(net::Method::Get, url);
    request.query = parameters;
    return send(std::move(request), std::move(success), std::move(failure));
}

std::shared_ptr<net::Task> HTTPSessionManager::POST(const std::string& url, const net::Params& parameters,
                                                    Success success, Failure failure)
{
    // Under the JSON serializer, the flat parameters are copied into an object and sent through
    // the Value overload. A key met twice keeps its last value.
    if (requestSerializer.kind == RequestSerializer::Kind::Json) {
        base::Value body = base::Value::object();
        for (const auto& [key, value] : parameters)
            body[key] = value;
        return POST(url, body, std::move(success), std::move(failure));
    }
    net::Request request = prepare(net::Method::Post, url);
    request.setFormBody(parameters);
    return send(std::move(request), std::move(success), std::move(failure));
}

std::shared_ptr<net::Task> HTTPSessionManager::POST(const std::string& url, const base::Value& parameters,
                                                    Success success, Failure failure)
{
    net::Request request = prepare(net::Method::Post, url);
    // The dictionary is flattened for a form body when the serializer is not JSON.
    if (requestSerializer.kind == RequestSerializer::Kind::Json)
        request.setJsonBody(parameters);
    else
        request.setFormBody(net::flattenParams(parameters));
    return send(std::move(request), std::move(success), std::move(failure));
}
