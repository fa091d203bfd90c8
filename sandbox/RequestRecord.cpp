#include "sandbox/RequestRecord.h"
#include "platform/base/Json.h"

#include <strings.h>

namespace sandbox {

namespace {

base::Value pairsToValue(const RequestRecord::Pairs& pairs)
{
    // An object in the order sent; a key sent more than once holds an array of its values.
    base::Value obj = base::Value::object();
    for (const auto& [k, val] : pairs) {
        auto it = obj.find(k);
        if (it == obj.end()) {
            obj[k] = val;
        } else if (it->is_array()) {
            it->push_back(val);
        } else {
            base::Value arr = base::Value::array();
            arr.push_back(*it);
            arr.push_back(val);
            *it = std::move(arr);
        }
    }
    return obj;
}

RequestRecord::Pairs pairsFromValue(const base::Value* v)
{
    RequestRecord::Pairs pairs;
    if (!v || !v->is_object())
        return pairs;
    for (auto it = v->begin(); it != v->end(); ++it) {
        if (it->is_array()) {
            for (const auto& e : *it)
                pairs.emplace_back(it.key(), base::asString(e));
        } else {
            pairs.emplace_back(it.key(), base::asString(*it));
        }
    }
    return pairs;
}

const std::string* findPair(const RequestRecord::Pairs& pairs, const std::string& key)
{
    for (const auto& [k, v] : pairs) {
        if (k == key)
            return &v;
    }
    return nullptr;
}

const char* const kMask = "***";

// Masks secret keys at any depth of a JSON value; true when something was masked.
bool maskJson(base::Value& v)
{
    bool masked = false;
    if (v.is_object()) {
        for (auto it = v.begin(); it != v.end(); ++it) {
            if (RequestRecord::isSecretKey(it.key())) {
                it.value() = kMask;
                masked = true;
            } else {
                masked = maskJson(it.value()) || masked;
            }
        }
    } else if (v.is_array()) {
        for (auto& e : v)
            masked = maskJson(e) || masked;
    }
    return masked;
}

// Masks the secrets of a text that holds JSON (a record sent as one form field).
bool maskJsonText(std::string& text)
{
    if (text.empty() || (text.front() != '{' && text.front() != '['))
        return false;
    auto v = base::parseJson(text);
    if (!v || !maskJson(*v))
        return false;
    text = base::toJson(*v);
    return true;
}

// True when a secret was masked.
bool maskPairs(RequestRecord::Pairs& pairs, const std::string& path)
{
    bool masked = false;
    for (auto& [k, v] : pairs) {
        if (RequestRecord::isSecretKey(k, path)) {
            v = kMask;
            masked = true;
        } else {
            masked = maskJsonText(v) || masked;
        }
    }
    return masked;
}

} // namespace

bool RequestRecord::isSecretKey(const std::string& key, const std::string& path)
{
    // The social-network check sends the network's access token under "uid".
    if (path == "api/checktrdptybind" && strcasecmp(key.c_str(), "uid") == 0)
        return true;
    // A sent comment carries its text, its author and its sign in the query: none of it is logged.
    if (path == "wappost")
        return true;
    // The user centre sends the password as "k", the SMS code as "cert" and the session
    // as "sid"; comments carry their signature as "skey".
    static const char* const names[] = {"k",   "cert",   "sid",  "skey",     "sign",    "token",   "password",
                                        "pwd", "passwd", "auth", "authcode", "smscode", "code_sms"};
    for (const char* n : names) {
        if (strcasecmp(key.c_str(), n) == 0)
            return true;
    }
    return false;
}

RequestRecord RequestRecord::redacted() const
{
    RequestRecord r = *this;
    maskPairs(r.query, path);
    if (maskPairs(r.form, path))
        r.body = "(form body with secrets, " + std::to_string(body.size()) + " bytes)";
    else
        maskJsonText(r.body);
    for (auto& [k, v] : r.headers) {
        if (strcasecmp(k.c_str(), "Cookie") == 0 || strcasecmp(k.c_str(), "Authorization") == 0)
            v = kMask;
    }
    return r;
}

std::string RequestRecord::param(const std::string& key) const
{
    if (const auto* v = findPair(query, key))
        return *v;
    if (const auto* v = findPair(form, key))
        return *v;
    return {};
}

bool RequestRecord::hasParam(const std::string& key) const
{
    return findPair(query, key) || findPair(form, key);
}

std::string RequestRecord::header(const std::string& key) const
{
    for (const auto& [k, v] : headers) {
        if (strcasecmp(k.c_str(), key.c_str()) == 0)
            return v;
    }
    return {};
}

base::Value RequestRecord::toValue() const
{
    base::Value v = base::Value::object();
    v["time"] = time;
    v["method"] = method;
    v["role"] = role;
    v["path"] = path;
    v["target"] = target;
    v["query"] = pairsToValue(query);
    if (!form.empty())
        v["form"] = pairsToValue(form);
    v["headers"] = pairsToValue(headers);
    v["body"] = body;
    v["status"] = status;
    return v;
}

RequestRecord RequestRecord::fromValue(const base::Value& v)
{
    RequestRecord r;
    r.time = base::getDouble(v, "time");
    r.method = base::getString(v, "method");
    r.role = base::getString(v, "role");
    r.path = base::getString(v, "path");
    r.target = base::getString(v, "target");
    r.query = pairsFromValue(base::getObject(v, "query"));
    r.form = pairsFromValue(base::getObject(v, "form"));
    r.headers = pairsFromValue(base::getObject(v, "headers"));
    r.body = base::getString(v, "body");
    r.status = static_cast<int>(base::getInt(v, "status"));
    return r;
}

} // namespace sandbox
