/*
 * Holds the shared request machinery. `State` keeps named counters behind a mutex, the `Reply`
 * factories build JSON, text and 404 answers, and `Endpoints` is the route table. `find` splits a
 * path into segments and, among entries with the same role and segment count, picks the one with
 * the most literal matches, binding the `{name}` segments into `vars`. Ties keep the entry added
 * first, so the registration order in `addAllEndpoints` matters.
 */
#include "sandbox/Endpoints.h"
#include "platform/base/Json.h"

#include <sstream>

namespace sandbox {

// On first use a counter is created at `start` and the step is then added: add("x", 100) returns
// 101 the first time and 102 the next.
int64_t State::add(const std::string& key, int64_t start, int64_t step)
{
    std::lock_guard lock(m_mutex);
    auto it = m_counters.find(key);
    if (it == m_counters.end())
        it = m_counters.emplace(key, start).first;
    it->second += step;
    return it->second;
}

Reply Reply::json(const base::Value& value, const std::string& contentType)
{
    Reply r;
    r.contentType = contentType;
    r.body = base::toJson(value);
    return r;
}

Reply Reply::text(const std::string& body, const std::string& contentType)
{
    Reply r;
    r.contentType = contentType;
    r.body = body;
    return r;
}

Reply Reply::notFound()
{
    Reply r;
    r.status = 404;
    // The content type stays at its JSON default, which matches this body.
    r.body = R"({"error":"not found"})";
    return r;
}

namespace {

// Empty segments are dropped, so "/a//b/" and "a/b" split the same way.
std::vector<std::string> splitPath(const std::string& path)
{
    std::vector<std::string> segs;
    std::stringstream ss(path);
    std::string seg;
    while (std::getline(ss, seg, '/')) {
        if (!seg.empty())
            segs.push_back(seg);
    }
    return segs;
}

bool isVar(const std::string& seg)
{
    // "{}" counts as a literal, because a variable needs at least one character of name.
    return seg.size() > 2 && seg.front() == '{' && seg.back() == '}';
}

} // namespace

void Endpoints::add(Role role, const std::string& pattern, Handler handler)
{
    m_entries.push_back({role, splitPath(pattern), std::move(handler)});
}

const Handler* Endpoints::find(Role role, const std::string& path, std::map<std::string, std::string>& vars) const
{
    auto segs = splitPath(path);
    // Literal patterns win over patterns with variables.
    const Entry* best = nullptr;
    std::map<std::string, std::string> bestVars;
    // Starting at -1 lets a pattern made only of variables, with 0 literals, still match.
    int bestLiterals = -1;
    for (const auto& e : m_entries) {
        if (e.role != role || e.segments.size() != segs.size())
            continue;
        std::map<std::string, std::string> v;
        int literals = 0;
        bool ok = true;
        for (size_t i = 0; i < segs.size() && ok; ++i) {
            if (isVar(e.segments[i]))
                v[e.segments[i].substr(1, e.segments[i].size() - 2)] = segs[i];
            else if (e.segments[i] == segs[i])
                ++literals;
            else
                ok = false;
        }
        // Strictly greater: for "fm/x/details.html", "fm/x/{f}" loses to "fm/x/details.html" (3
        // literals against 2), and of two equal patterns the earlier one stays.
        if (ok && literals > bestLiterals) {
            best = &e;
            bestVars = std::move(v);
            bestLiterals = literals;
        }
    }
    if (!best)
        return nullptr;
    // `vars` is written only when a handler is found.
    vars = std::move(bestVars);
    return &best->handler;
}

void addAllEndpoints(Endpoints& endpoints)
{
    addLaunchEndpoints(endpoints);
    addHomeEndpoints(endpoints);
    addVideoEndpoints(endpoints);
    addLiveEndpoints(endpoints);
    addSinkEndpoints(endpoints);

    addWeMediaEndpoints(endpoints);

    addAdEndpoints(endpoints);

    addAudioTopicEndpoints(endpoints);

    addCommentEndpoints(endpoints);

    addAccountEndpoints(endpoints);
}

} // namespace sandbox
