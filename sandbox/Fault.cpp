/*
 * Converts a `Fault` to and from JSON. `fromValue` fills missing fields with their defaults and
 * turns a negative delay or rate into 0, while `cutAfter` and `times` are taken as given.
 * `toValue` always writes the first six fields and writes the optional ones only when they differ
 * from their defaults.
 */
#include "sandbox/Fault.h"
#include "platform/base/Json.h"

namespace sandbox {

std::optional<Fault> Fault::fromValue(const base::Value& v)
{
    if (!v.is_object())
        return std::nullopt;
    Fault f;
    f.delay = base::getDouble(v, "delay", 0);
    f.status = static_cast<int>(base::getInt(v, "status", 0));
    // -1 means no cut and is the default; no range check is made here.
    f.cutAfter = base::getInt(v, "cutAfter", -1);
    f.malformedJson = base::getBool(v, "malformedJson", false);
    f.emptyBody = base::getBool(v, "emptyBody", false);
    f.times = static_cast<int>(base::getInt(v, "times", -1));
    f.body = base::getOptString(v, "body");
    f.contentType = base::getString(v, "contentType");
    f.bytesPerSecond = base::getInt(v, "bytesPerSecond", 0);
    f.ignoreRange = base::getBool(v, "ignoreRange", false);
    f.held = base::getBool(v, "held", false);
    // A negative rate reads as 0, full speed, the same as an absent one.
    if (f.bytesPerSecond < 0)
        f.bytesPerSecond = 0;
    if (f.delay < 0)
        f.delay = 0;
    return f;
}

base::Value Fault::toValue() const
{
    base::Value v = base::Value::object();
    v["delay"] = delay;
    v["status"] = status;
    v["cutAfter"] = cutAfter;
    v["malformedJson"] = malformedJson;
    v["emptyBody"] = emptyBody;
    v["times"] = times;
    // An empty string is written when set: a replaced but empty body is still distinct from no
    // replacement.
    if (body)
        v["body"] = *body;
    if (!contentType.empty())
        v["contentType"] = contentType;
    if (bytesPerSecond > 0)
        v["bytesPerSecond"] = bytesPerSecond;
    if (ignoreRange)
        v["ignoreRange"] = true;
    if (held)
        v["held"] = true;
    return v;
}

} // namespace sandbox
