#pragma once

#include "platform/base/Value.h"
#include "sandbox/Content.h"
#include "sandbox/RequestRecord.h"
#include "sandbox/Roles.h"

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace sandbox {

// Server state that endpoints may change (play counts, ...). Thread-safe.
class State {
public:
    // Adds `step` to the counter under `key` (starting at `start`) and returns the new value.
    int64_t add(const std::string& key, int64_t start, int64_t step = 1);

private:
    std::mutex m_mutex;
    std::map<std::string, int64_t> m_counters;
};

// One request as an endpoint sees it.
struct Call {
    const RequestRecord& request;
    const Content& content;
    State& state;
    std::map<std::string, std::string> vars; // the {name} segments of the matched pattern
    std::string remoteAddr;
    // The sandbox address the client used, as {{base}} expands to: for a text that is
    // encoded before it is sent, where the placeholder would no longer be found.
    std::string base = {};

    std::string param(const std::string& key) const { return request.param(key); }
    bool hasParam(const std::string& key) const { return request.hasParam(key); }
};

// What an endpoint answers. Text bodies get their placeholders filled in afterwards.
struct Reply {
    int status = 200;
    std::string contentType = "application/json; charset=utf-8";
    std::string body;
    // Further header fields (a redirect's Location).
    std::vector<std::pair<std::string, std::string>> headers = {};

    static Reply json(const base::Value& value, const std::string& contentType = "application/json; charset=utf-8");
    static Reply text(const std::string& body, const std::string& contentType = "text/plain; charset=utf-8");
    static Reply notFound();
};

using Handler = std::function<Reply(const Call&)>;

// The endpoints by role and path. A path pattern may hold "{name}" segments
// ("fm/read/{pid}/details.html"); a segment pattern "{name}" matches one segment.
class Endpoints {
public:
    void add(Role role, const std::string& pattern, Handler handler);
    // The handler for a path below a role prefix, with its variables; nullptr when none.
    const Handler* find(Role role, const std::string& path, std::map<std::string, std::string>& vars) const;

private:
    struct Entry {
        Role role;
        std::vector<std::string> segments;
        Handler handler;
    };
    std::vector<Entry> m_entries;
};

// Every API family adds its endpoints here.
void addLaunchEndpoints(Endpoints& endpoints); // launch, update, configuration, ad configuration, skin, news channels
void addHomeEndpoints(Endpoints& endpoints); // home lists and channels
void addVideoEndpoints(Endpoints& endpoints); // video details, related videos, search, play count, DNS, feedback
void addLiveEndpoints(Endpoints& endpoints); // live channels
void addSinkEndpoints(Endpoints& endpoints); // statistics, push, uploads: accepted and logged
void addWeMediaEndpoints(Endpoints& endpoints); // self-media

void addAdEndpoints(Endpoints& endpoints); // ad lists, video ads, topic and launch ads, ad counters, exposure

void addAudioTopicEndpoints(Endpoints& endpoints); // audio programmes and topics

void addCommentEndpoints(Endpoints& endpoints); // comments and the video XML record

void addAccountEndpoints(Endpoints& endpoints); // user centre: accounts, SMS codes, captcha

void addAllEndpoints(Endpoints& endpoints);

// Web pages under /web/: the page files of content/web (NAME.html for "NAME"), a redirect
// ("redirect?to=/web/NAME"), a page that sets a cookie ("cookie/set?name=N&value=V") and
// one that shows the cookies it was sent ("cookie/show"); any other path gets a plain page.
// Pages may use {{base}} and {{otherBase}} (the same server under its other loopback name).
Reply webPage(const RequestRecord& request, const std::string& base, const std::string& contentDir);
// The news client's pages under /web/news/: "list.html?cid=C" a channel's list, whose script
// reports through the application's news bridge, "article.html?id=I" an article, "pv" and
// "click" the addresses its ad reports to; nothing for other paths.
std::optional<Reply> newsPage(const RequestRecord& request, const std::string& base);

} // namespace sandbox
