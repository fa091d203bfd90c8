// Self-media. Categories come from wemedia_categories.json (the reply as it stands), the
// accounts of each category from wemedia_accounts.json ({"<cid>": [account, ...]}), the
// editors' picks from wemedia_recommend.json (as it stands) and each account's videos,
// newest first, from wemedia_videos.json ({"<weMediaID>": [video, ...]}).
//
// Follows are kept per user in the server state: api/subscribe switches them, and
// api/subscribeInfo, api/weMediaList, api/searchWeMedia and api/subscribeWeMedia
// report them.
#include "sandbox/Endpoints.h"
#include "sandbox/WeMediaContent.h"
#include "platform/base/Json.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <sstream>

namespace sandbox {

namespace {

// Each user's follow of one account has its own counter in the shared server state, named by user
// and account id.
std::string followKey(const std::string& user, const std::string& id)
{
    return "wemedia-follow/" + user + "/" + id;
}

bool isFollowed(const Call& call, const std::string& user, const std::string& id)
{
    // An anonymous caller (empty userID) never follows anything, and any non-zero counter counts
    // as followed.
    return !user.empty() && call.state.add(followKey(user, id), 0, 0) != 0;
}

void setFollowed(const Call& call, const std::string& user, const std::string& id, bool followed)
{
    // The counter is first read by adding nothing; then the difference to the target is added, so
    // it ends at exactly 1 or 0. For example, a stored 1 with followed=false adds −1.
    int64_t now = call.state.add(followKey(user, id), 0, 0);
    call.state.add(followKey(user, id), 0, (followed ? 1 : 0) - now);
}

// Every account once, in category order.
std::vector<base::Value> allAccounts(const Call& call)
{
    std::vector<base::Value> out;
    std::set<std::string> seen;
    // the categories' accounts, then those only a search finds
    for (const char* file : {"wemedia_accounts", "search_wemedia_accounts"}) {
        const base::Value& byCategory = call.content.get(file);
        if (!byCategory.is_object())
            continue;
        // Order within the list follows the iteration order of the object's categories and then of
        // each category's array.
        for (const auto& [cid, list] : byCategory.items()) {
            if (!list.is_array())
                continue;
            for (const auto& account : list) {
                // Only the first account seen with a given weMediaID is kept; later duplicates in
                // other categories are dropped.
                if (seen.insert(base::getString(account, "weMediaID")).second)
                    out.push_back(account);
            }
        }
    }
    return out;
}

std::optional<base::Value> accountById(const Call& call, const std::string& id)
{
    // The whole account list is rebuilt on every lookup, so each call scans both files.
    for (auto& account : allAccounts(call)) {
        if (base::getString(account, "weMediaID") == id)
            return account;
    }
    return std::nullopt;
}

// The accounts with the asking user's follow state, a page of them after positionId.
base::Value weMediaEndpointsAccountPage(const Call& call, const std::vector<base::Value>& accounts, int64_t defaultSize)
{
    int64_t pageSize = base::intValue(call.param("pageSize"));
    if (pageSize <= 0)
        pageSize = defaultSize;
    std::string position = call.param("positionId");
    std::string user = call.param("userID");
    size_t start = 0;
    // An unknown positionId leaves start at the end, which yields an empty page rather than the
    // first one. For example, with accounts A, B, C, D, positionId B and pageSize 2, the page is
    // C, D.
    if (!position.empty()) {
        start = accounts.size();
        for (size_t i = 0; i < accounts.size(); ++i) {
            if (base::getString(accounts[i], "weMediaID") == position)
                start = i + 1;
        }
    }
    base::Value page = base::Value::array();
    for (size_t i = start; i < accounts.size() && static_cast<int64_t>(page.size()) < pageSize; ++i) {
        base::Value account = accounts[i];
        // Each copy gets a 0/1 "followed" for the calling userID; the accounts passed in are not
        // changed.
        account["followed"] = isFollowed(call, user, base::getString(account, "weMediaID")) ? 1 : 0;
        page.push_back(std::move(account));
    }
    base::Value reply = base::Value::object();
    reply["weMediaList"] = std::move(page);
    return reply;
}

std::string weMediaEndpointsLowerAscii(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

std::vector<std::string> splitIds(const std::string& text)
{
    std::vector<std::string> ids;
    std::stringstream in(text);
    std::string id;
    // Empty pieces are dropped, so "a,,b," gives ["a", "b"].
    while (std::getline(in, id, ','))
        if (!id.empty())
            ids.push_back(id);
    return ids;
}

// Declared ahead because videoPage counts an account's videos before videosOf is defined.
std::vector<base::Value> videosOf(const Call& call, const std::string& id);

// One account's page of videos: its account as "weMedia" (with its video count) and the
// videos as "bodyList".
base::Value videoPage(const Call& call, const base::Value& account, const std::vector<base::Value>& videos)
{
    base::Value weMedia = account;
    weMedia["followed"] = isFollowed(call, call.param("userID"), base::getString(account, "weMediaID")) ? 1 : 0;
    weMedia["desc"] = base::getString(account, "abstract");
    // totalNum is the account's full video count as a string, not the size of this page.
    weMedia["totalNum"] = std::to_string(videosOf(call, base::getString(account, "weMediaID")).size());
    base::Value body = base::Value::array();
    for (const auto& v : videos)
        body.push_back(v);
    base::Value page = base::Value::object();
    page["weMedia"] = std::move(weMedia);
    page["bodyList"] = std::move(body);
    return page;
}

std::vector<base::Value> videosOf(const Call& call, const std::string& id)
{
    std::vector<base::Value> out;
    // An id with no array in wemedia_videos.json, or a missing file, gives an empty list.
    if (const base::Value* list = base::getArray(call.content.get("wemedia_videos"), id))
        out.assign(list->begin(), list->end());
    return out;
}

Reply subscribeInfo(const Call& call)
{
    base::Value list = base::Value::array();
    std::string id = call.param("weMediaID");
    // An unknown weMediaID gives an empty weMediaList rather than an error.
    if (auto account = accountById(call, id)) {
        base::Value entry = base::Value::object();
        entry["weMediaID"] = id;
        entry["followed"] = isFollowed(call, call.param("userID"), id) ? 1 : 0;
        list.push_back(std::move(entry));
    }
    base::Value reply = base::Value::object();
    reply["weMediaList"] = std::move(list);
    return Reply::json(reply);
}

// "new" and "hot": pages of one account's videos (hot: most played first). "subscribe":
// one page per followed account named in weMediaID, with its three newest videos.
Reply weMediaEndpointsVideoList(const Call& call)
{
    // The subscribe tab's own cases ("subscribe" without weMediaID, and "recommend") are answered
    // there first; everything it declines falls through to here.
    if (auto reply = subscribeTabVideoList(call))
        return *reply;
    const std::string type = call.param("type");
    // pageNo below 1 is treated as 1, and pageSize defaults to 20 when missing or non-positive.
    int64_t pageNo = std::max<int64_t>(1, base::intValue(call.param("pageNo")));
    int64_t pageSize = base::intValue(call.param("pageSize"));
    if (pageSize <= 0)
        pageSize = 20;
    base::Value infoList = base::Value::array();
    if (type == "subscribe") {
        // The subscribe list has only a first page. Ids that name no account, or an account
        // without videos, are skipped, unlike the tab's followed list, which keeps empty accounts.
        if (pageNo == 1) {
            for (const auto& id : splitIds(call.param("weMediaID"))) {
                auto account = accountById(call, id);
                auto videos = videosOf(call, id);
                if (!account || videos.empty())
                    continue;
                videos.resize(std::min<size_t>(videos.size(), 3));
                infoList.push_back(videoPage(call, *account, videos));
            }
        }
    } else if (type == "new" || type == "hot") {
        std::string id = call.param("weMediaID");
        if (auto account = accountById(call, id)) {
            auto videos = videosOf(call, id);
            if (type == "hot") {
                // The stable sort puts the most played first by memberItem.playTime (0 when
                // memberItem is absent), and ties keep the file's newest-first order.
                std::stable_sort(videos.begin(), videos.end(), [](const base::Value& a, const base::Value& b) {
                    auto plays = [](const base::Value& v) {
                        const base::Value* member = base::getObject(v, "memberItem");
                        return member ? base::getInt(*member, "playTime") : 0;
                    };
                    return plays(a) > plays(b);
                });
            }
            // Videos are paged by position. For example, with 45 videos and pageSize 20, pageNo 3
            // starts at 40 and holds 5.
            size_t start = static_cast<size_t>((pageNo - 1) * pageSize);
            std::vector<base::Value> page;
            for (size_t i = start; i < videos.size() && static_cast<int64_t>(page.size()) < pageSize; ++i)
                page.push_back(videos[i]);
            // Page 1 always carries the account, even with no videos. A later page past the end
            // gives an empty infoList, which tells the client the list is finished.
            if (!page.empty() || pageNo == 1)
                infoList.push_back(videoPage(call, *account, page));
        }
    }
    base::Value reply = base::Value::object();
    reply["infoList"] = std::move(infoList);
    return Reply::json(reply);
}

Reply subscribe(const Call& call)
{
    std::string user = call.param("userID");
    std::string id = call.param("weMediaID");
    std::string operate = call.param("operate");
    base::Value reply = base::Value::object();
    // The request fails with result "0" for an anonymous user, an unknown account, or operate
    // other than "0" (unfollow) or "1" (follow).
    if (user.empty() || !accountById(call, id) || (operate != "0" && operate != "1")) {
        reply["result"] = "0";
        reply["msg"] = "操作失败";
        return Reply::json(reply);
    }
    // Setting the state is idempotent: following twice leaves the counter at 1.
    setFollowed(call, user, id, operate == "1");
    reply["result"] = "1";
    reply["msg"] = operate == "1" ? "订阅成功" : "已取消订阅";
    return Reply::json(reply);
}

Reply categoryAccounts(const Call& call)
{
    std::vector<base::Value> accounts;
    // Only wemedia_accounts is consulted, keyed by the category id, so accounts known only to
    // search never appear in a category. The page size defaults to 18.
    if (const base::Value* list = base::getArray(call.content.get("wemedia_accounts"), call.param("weMediaCid")))
        accounts.assign(list->begin(), list->end());
    return Reply::json(weMediaEndpointsAccountPage(call, accounts, 18));
}

Reply weMediaEndpointsSearch(const Call& call)
{
    std::string keyword = weMediaEndpointsLowerAscii(call.param("keyword"));
    std::vector<base::Value> found;
    if (!keyword.empty()) {
        for (auto& account : allAccounts(call)) {
            // Matches are case-insensitive ASCII substrings of the account's name or its abstract,
            // over every account including search-only ones, with a default page of 20.
            if (weMediaEndpointsLowerAscii(base::getString(account, "name")).find(keyword) != std::string::npos
                || weMediaEndpointsLowerAscii(base::getString(account, "abstract")).find(keyword) != std::string::npos)
                found.push_back(account);
        }
    }
    return Reply::json(weMediaEndpointsAccountPage(call, found, 20));
}

Reply followedAccounts(const Call& call)
{
    std::vector<base::Value> followed;
    std::string user = call.param("userID");
    // Every known account is tested against the state, so the list keeps category order rather
    // than the order of following; an empty userID yields none.
    for (auto& account : allAccounts(call)) {
        if (isFollowed(call, user, base::getString(account, "weMediaID")))
            followed.push_back(account);
    }
    return Reply::json(weMediaEndpointsAccountPage(call, followed, 18));
}

Reply weMediaEndpointsDocument(const Call& call, const char* name)
{
    // The file is sent as it stands, or the request is answered 404 when it is absent.
    return call.content.has(name) ? Reply::json(call.content.get(name)) : Reply::notFound();
}

} // namespace

// These wrappers let the subscribe tab's code share the same account list, video lists, follow
// state and page shape as the endpoints here.
std::vector<base::Value> weMediaAllAccounts(const Call& call)
{
    return allAccounts(call);
}

std::vector<base::Value> weMediaVideosOf(const Call& call, const std::string& id)
{
    return videosOf(call, id);
}

bool weMediaIsFollowed(const Call& call, const std::string& user, const std::string& id)
{
    return isFollowed(call, user, id);
}

base::Value weMediaVideoPage(const Call& call, const base::Value& account, const std::vector<base::Value>& videos)
{
    return videoPage(call, account, videos);
}

void addWeMediaEndpoints(Endpoints& e)
{
    e.add(Role::Api, "api/subscribeInfo", subscribeInfo);
    e.add(Role::Api, "api/weMediaVideoList", weMediaEndpointsVideoList);
    e.add(Role::Api, "api/weMediaRecommendList", [](const Call& call) {
        // A recommendId named in wemedia_picks.json gets its editors' picks with follow state; any
        // other request receives wemedia_recommend.json unchanged.
        if (auto picks = subscribeTabPicks(call))
            return *picks;
        return weMediaEndpointsDocument(call, "wemedia_recommend");
    });
    e.add(Role::Api, "api/subscribe", subscribe);
    e.add(Role::Api, "api/weMediaCate",
          [](const Call& call) { return weMediaEndpointsDocument(call, "wemedia_categories"); });
    e.add(Role::Api, "api/weMediaList", categoryAccounts);
    e.add(Role::Api, "api/searchWeMedia", weMediaEndpointsSearch);
    e.add(Role::Api, "api/subscribeWeMedia", followedAccounts);
}

} // namespace sandbox
