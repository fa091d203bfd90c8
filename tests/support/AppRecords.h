#pragma once

// What the application left for a test to read: the banner it shows, its statistics
// records and the recommendation logs the sandbox received.

#include <string>
#include <vector>

#include "app/api/CommonNetwork.h"
#include "app/model/Statistics.h"
#include "platform/base/Json.h"
#include "platform/ui/TopMessage.h"
#include "sandbox/Server.h"

namespace testsupport {

// The banner shown now, taken away so the next one shows; "" when none.
inline std::string takeNotice()
{
    auto banner = ui::TopMessage::current();
    const std::string text = banner ? banner->text() : std::string();
    ui::TopMessage::reset();
    return text;
}

// Whether every report the application sent has had its reply handled: a line sent is in the
// sandbox's log, a stored line delivered is gone from the store. Counting records before this
// holds can miss a line on its way, or count a delivered stored line twice (in the store and
// in the log). Wait for it with the fixture's waitFor or runUntil.
inline bool reportsAnswered()
{
    return CommonNetwork::reportsUnderWay() == 0;
}

// Statistics records of a kind holding the field, kept in the store or already sent to the
// sandbox (when there is one). Wait for reportsAnswered() first.
inline size_t statRecords(const sandbox::Server* server, const std::string& kind, const std::string& field)
{
    const std::string tag = "#" + kind + "#";
    auto holds = [&](const std::string& session) {
        size_t n = 0;
        for (size_t at = session.find(tag); at != std::string::npos; at = session.find(tag, at + 1)) {
            const size_t end = session.find('#', at + tag.size());
            if (session.substr(at, end == std::string::npos ? end : end - at).find(field) != std::string::npos)
                ++n;
        }
        return n;
    };
    size_t n = 0;
    for (const auto& row : Statistics::findAll())
        n += holds(row->session());
    if (server)
        for (const auto& r : server->requests(sandbox::Role::Stat, "appsta.js"))
            n += holds(r.param("session"));
    return n;
}

// The recommendation logs of an operation that the sandbox received, with their act.
inline std::vector<std::string> operationActs(const sandbox::Server* server, const std::string& operation)
{
    std::vector<std::string> acts;
    if (!server)
        return acts;
    for (const auto& r : server->requests()) {
        if (r.path != "api/submitAction" || r.param("type") != "operation")
            continue;
        auto body = base::parseJson(r.body);
        if (body && body->is_object() && base::getString(*body, "operation") == operation)
            acts.push_back(base::getString(*body, "act"));
    }
    return acts;
}

} // namespace testsupport
