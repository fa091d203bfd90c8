// The subscribe tab's lists. "subscribe" without ids: one page per account userID follows,
// in category order, with its three newest videos (an account without videos comes with an
// empty list). "recommend": the accounts with videos, three a page with their three newest
// videos; a page past the end repeats the last one, as the publisher's server does. The
// editors' picks: the accounts wemedia_picks.json names for a recommendId
// ({"<recommendId>": ["<weMediaID>", ...]}).
#include "sandbox/WeMediaContent.h"

#include <algorithm>

namespace sandbox {

namespace {

constexpr size_t kSubscribeTabVideos = 3;
constexpr int64_t kSubscribeTabRecommendPage = 3;

std::vector<base::Value> subscribeTabNewest(const Call& call, const std::string& id)
{
    auto videos = weMediaVideosOf(call, id);
    videos.resize(std::min(videos.size(), kSubscribeTabVideos));
    return videos;
}

Reply subscribeTabPages(base::Value infoList)
{
    base::Value reply = base::Value::object();
    reply["infoList"] = std::move(infoList);
    return Reply::json(reply);
}

} // namespace

std::optional<Reply> subscribeTabVideoList(const Call& call)
{
    const std::string type = call.param("type");
    const std::string user = call.param("userID");
    base::Value infoList = base::Value::array();
    if (type == "subscribe" && call.param("weMediaID").empty()) {
        if (base::intValue(call.param("pageNo")) <= 1 && !user.empty())
            for (const auto& account : weMediaAllAccounts(call)) {
                const std::string id = base::getString(account, "weMediaID");
                if (weMediaIsFollowed(call, user, id))
                    infoList.push_back(weMediaVideoPage(call, account, subscribeTabNewest(call, id)));
            }
        return subscribeTabPages(std::move(infoList));
    }
    if (type != "recommend")
        return std::nullopt;
    std::vector<base::Value> withVideos;
    for (const auto& account : weMediaAllAccounts(call))
        if (!weMediaVideosOf(call, base::getString(account, "weMediaID")).empty())
            withVideos.push_back(account);
    if (withVideos.empty())
        return subscribeTabPages(std::move(infoList));
    const int64_t pages = (int64_t(withVideos.size()) + kSubscribeTabRecommendPage - 1) / kSubscribeTabRecommendPage;
    const int64_t pageNo = std::clamp<int64_t>(base::intValue(call.param("pageNo")), 1, pages);
    const size_t start = size_t((pageNo - 1) * kSubscribeTabRecommendPage);
    for (size_t i = start; i < withVideos.size() && i < start + size_t(kSubscribeTabRecommendPage); ++i) {
        const std::string id = base::getString(withVideos[i], "weMediaID");
        infoList.push_back(weMediaVideoPage(call, withVideos[i], subscribeTabNewest(call, id)));
    }
    return subscribeTabPages(std::move(infoList));
}

std::optional<Reply> subscribeTabPicks(const Call& call)
{
    if (!call.content.has("wemedia_picks"))
        return std::nullopt;
    const base::Value* ids = base::getArray(call.content.get("wemedia_picks"), call.param("recommendId"));
    if (!ids)
        return std::nullopt;
    const auto accounts = weMediaAllAccounts(call);
    const std::string user = call.param("userID");
    base::Value list = base::Value::array();
    for (const auto& id : *ids) {
        const std::string wanted = base::asString(id);
        for (const auto& account : accounts) {
            if (base::getString(account, "weMediaID") != wanted)
                continue;
            base::Value pick = account;
            pick["followed"] = weMediaIsFollowed(call, user, wanted) ? 1 : 0;
            list.push_back(std::move(pick));
            break;
        }
    }
    base::Value reply = base::Value::object();
    reply["weMediaList"] = std::move(list);
    return Reply::json(reply);
}

} // namespace sandbox
