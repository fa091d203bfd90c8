/*
 * Builds requests. The factories set the method and URL, plus the query for GET, and the body
 * setters fill the body and the Content-Type field. setFormBody always replaces Content-Type,
 * setJsonBody keeps one the caller set, and setRawBody sets one unless given an empty type.
 */
#include "platform/net/Request.h"
#include "platform/base/Json.h"

namespace net {

Request Request::get(std::string url, Params query)
{
    Request r;
    r.method = Method::Get;
    r.url = std::move(url);
    r.query = std::move(query);
    return r;
}

Request Request::post(std::string url)
{
    Request r;
    r.method = Method::Post;
    r.url = std::move(url);
    return r;
}

Request Request::head(std::string url)
{
    Request r;
    r.method = Method::Head;
    r.url = std::move(url);
    return r;
}

void Request::setFormBody(const Params& fields)
{
    body = queryString(fields);
    headers.set("Content-Type", "application/x-www-form-urlencoded");
}

void Request::setJsonBody(const base::Value& value)
{
    body = base::toJson(value);
    if (!headers.has("Content-Type"))
        headers.set("Content-Type", "application/json");
}

void Request::setRawBody(std::string data, const std::string& contentType)
{
    body = std::move(data);
    if (!contentType.empty())
        headers.set("Content-Type", contentType);
}

void Request::setRange(int64_t first, int64_t last)
{
    // For example, setRange(100) gives "bytes=100-", and setRange(0, 99) gives "bytes=0-99", the
    // first 100 bytes.
    std::string value = "bytes=" + std::to_string(first) + "-";
    if (last >= 0)
        value += std::to_string(last);
    headers.set("Range", value);
}

std::string Request::fullUrl() const
{
    return appendQuery(url, query);
}

const char* Request::methodName(Method method)
{
    switch (method) {
    case Method::Get: return "GET";
    case Method::Post: return "POST";
    case Method::Head: return "HEAD";
    }
    // Reached only for a value outside the enum, and falls back to GET.
    return "GET";
}

} // namespace net
