// Self-media: categories, accounts of a category, recommendations, search, the user's
// follows, video pages, the follow state and the follow switch.
#include "app/api/CommonNetwork.h"

#include <set>

#include "app/api/NetFailure.h"
#include "app/model/OVHomeWeMediaInfo.h"
#include "app/model/OVLoginUserInfo.h"
#include "app/model/OVWeMediaInfo.h"
#include "app/model/OVWeMeidaChannelInfo.h"
#include "app/model/OrvelDB.h"
#include "platform/base/Clock.h"

namespace {

constexpr const char* kEditRecommend = "editRecommend";
constexpr const char* kSubscribeAll = "subscribeAll";

// Whole seconds since 1970, as "t".
std::string nowText()
{
    // The clock value is truncated to whole seconds, and every request in this file sends it as
    // "t".
    return std::to_string(static_cast<int64_t>(base::Clock::current().now()));
}

const base::Value* usableArray(const std::optional<base::Value>& reply, const char* key)
{
    // A null result covers three cases: an unusable reply, a missing key or a non-array value, and
    // an empty array. Callers therefore treat an empty list like a missing one.
    if (!CommonNetwork::isUsableDictionary(reply))
        return nullptr;
    const base::Value* list = base::getArray(*reply, key);
    return list && !list->empty() ? list : nullptr;
}

std::optional<std::string> positionOf(const std::string& positionId)
{
    // An empty position becomes nullopt, so the save calls receive no position for a first page.
    if (positionId.empty())
        return std::nullopt;
    return positionId;
}

// The ids of a reply's pages that hold videos, each once, in reply order.
std::vector<std::string> accountsWithVideos(const base::Value& pages)
{
    std::vector<std::string> ids;
    std::set<std::string> seen;
    // For example, pages A with videos, B with an empty body list, then A again yield ["A"]. B is
    // skipped and A's repeat is dropped.
    for (const auto& element : pages) {
        const base::Value* account = base::getObject(element, "weMedia");
        const base::Value* body = base::getArray(element, "bodyList");
        if (!account || !body || body->empty())
            continue;
        std::string id = base::getString(*account, "weMediaID");
        // insert().second is false for an id already seen, which keeps the first occurrence in
        // reply order.
        if (!id.empty() && seen.insert(id).second)
            ids.push_back(std::move(id));
    }
    return ids;
}

} // namespace

std::shared_ptr<net::Task> CommonNetwork::requestGetSubInfoWithWeMediaId(
    const std::string& weMediaId, const std::string& userId, std::function<void(std::optional<base::Value>)> block)
{
    net::Params params{
        {"platformType", "iPhone"}, {"userID", userId},         {"weMediaID", weMediaId},
        {"protocol", "1.0.0"},      {"adapterNo", adapterNo()}, {"t", nowText()},
    };
    return GET(
        HostRole::Api, "api/subscribeInfo", std::move(params),
        [block](const std::optional<base::Value>& reply) {
            // an unusable reply leaves the follow button as it is
            if (block && isUsableDictionary(reply))
                block(*reply);
        },
        [block](const net::Error&) {
            if (block)
                block(std::nullopt);
        });
}

std::shared_ptr<net::Task> CommonNetwork::requestGetWeMediaInfoWithWeMediaId(
    const std::string& weMediaId, int pageNo, const std::string& userId, const std::string& requestType,
    const std::string& lastId, unsigned refreshType, WeMediaPagesBlock block,
    std::function<void(std::vector<std::string>)> replyAccounts)
{
    // The "subscribeAll" request type goes to the server as "subscribe". The original type is
    // still used to store the pages.
    const bool all = requestType == kSubscribeAll;
    net::Params params{
        {"platformType", "iPhone"}, {"userID", userId},
        {"weMediaID", weMediaId},   {"protocol", "1.0.1"},
        {"adapterNo", adapterNo()}, {"type", all ? std::string("subscribe") : requestType},
        {"positionId", lastId},     {"pageNo", std::to_string(pageNo)},
        {"pageSize", "20"},         {"t", nowText()},
    };
    // A first load or refresh of every followed account never shows stale pages, even
    // when it fails.
    if (all && refreshType != 2) {
        // The stored pages are deleted and saved before the request is sent, so this happens
        // whatever the reply turns out to be. A refreshType of 2 keeps them.
        OVHomeWeMediaInfo::deleteInfoWithRequestType(kSubscribeAll);
        OrvelDB::save();
    }
    return GET(
        HostRole::Api, "api/weMediaVideoList", std::move(params),
        [block, requestType, refreshType, replyAccounts](const std::optional<base::Value>& reply) {
            // An unusable reply is reported as RequestError. A usable reply without a non-empty
            // "infoList" is reported as NullError.
            if (!isUsableDictionary(reply)) {
                if (block)
                    block(std::nullopt, NetFailure::RequestError);
                return;
            }
            const base::Value* list = usableArray(reply, "infoList");
            if (!list) {
                if (block)
                    block(std::nullopt, NetFailure::NullError);
                return;
            }
            // The account ids come from the raw list before saving, and they are delivered even
            // when no block is set.
            if (replyAccounts)
                replyAccounts(accountsWithVideos(*list));
            auto pages = OVHomeWeMediaInfo::saveHomeWeMediaInfo(*list, requestType, refreshType);
            if (!block)
                return;
            // When saving yields no pages, the empty list is still delivered, together with
            // NullError.
            if (pages.empty())
                block(std::move(pages), NetFailure::NullError);
            else
                block(std::move(pages), std::nullopt);
        },
        [block](const net::Error& error) {
            // A cancelled request calls nothing.
            if (block && !error.isCancelled())
                block(std::nullopt, NetFailure::RequestError);
        });
}

std::shared_ptr<net::Task> CommonNetwork::requestGetEditRecomWeMediaInfo(const std::string& recommendId,
                                                                         const std::string& userId,
                                                                         WeMediaAccountsBlock block)
{
    net::Params params{
        {"platformType", "iPhone"}, {"userID", userId},    {"recommendId", recommendId},
        {"adapterNo", adapterNo()}, {"protocol", "1.0.0"}, {"t", nowText()},
    };
    return GET(
        HostRole::Api, "api/weMediaRecommendList", std::move(params),
        [block](const std::optional<base::Value>& reply) {
            OVWeMediaInfoList accounts;
            // Without a usable "weMediaList", the accounts already stored under "editRecommend"
            // are delivered instead. NullError is reported only when both sources are empty.
            if (const base::Value* list = usableArray(reply, "weMediaList"))
                accounts = OVWeMediaInfo::saveWeMediaInfo(*list, kEditRecommend, 0, 0);
            else
                accounts = OVWeMediaInfo::getWeMediaListWithChannelId(kEditRecommend);
            if (!block)
                return;
            if (accounts.empty())
                block(std::nullopt, NetFailure::NullError);
            else
                block(std::move(accounts), std::nullopt);
        },
        [block](const net::Error& error) {
            if (block && !error.isCancelled())
                block(std::nullopt, NetFailure::RequestError);
        });
}

std::shared_ptr<net::Task> CommonNetwork::requestSubWeMediaWithWeMediaID(const std::string& weMediaID,
                                                                         const std::string& userID, bool action,
                                                                         std::function<void(bool)> block)
{
    // Without both ids, the block is told false at once, no request is made and nullptr is
    // returned.
    if (weMediaID.empty() || userID.empty()) {
        if (block)
            block(false);
        return nullptr;
    }
    // An action of true sends "operate" as "1", and false sends "0".
    net::Params params{
        {"platformType", "iPhone"},      {"userID", userID},    {"weMediaID", weMediaID}, {"adapterNo", adapterNo()},
        {"operate", action ? "1" : "0"}, {"protocol", "1.0.0"}, {"t", nowText()},
    };
    return GET(
        HostRole::Api, "api/subscribe", std::move(params),
        [block](const std::optional<base::Value>& reply) {
            if (!block)
                return;
            if (!isUsableDictionary(reply)) {
                block(false);
                return;
            }
            // 0 and "0" both mean the server refused; no "result" counts as done.
            const base::Value* result = base::find(*reply, "result");
            // For example, a result of 0 or "0" gives false, a result of "1" gives true, and no
            // "result" key gives true.
            block(!(result && base::asString(*result) == "0"));
        },
        [block](const net::Error&) {
            if (block)
                block(false);
        },
        [](HTTPSessionManager& manager) {
            // This extra callable adjusts the session's serializer, so the follow switch uses
            // kSubscribeTimeout, scaled, instead of the usual time-out.
            manager.requestSerializer.timeoutInterval = scaledTimeout(kSubscribeTimeout);
        });
}

std::shared_ptr<net::Task> CommonNetwork::requestWeMediaTypeListWithBlock(
    std::function<void(std::vector<std::shared_ptr<OVWeMeidaChannelInfo>>)> block)
{
    net::Params params{{"platformType", "iPhone"}, {"protocol", "1.0.0"}, {"adapterNo", adapterNo()}, {"t", nowText()}};
    return GET(
        HostRole::Api, "api/weMediaCate", std::move(params),
        [block](const std::optional<base::Value>& reply) {
            OVWeMeidaChannelInfoList categories;
            // the stored categories stay unless the reply brings new ones
            if (const base::Value* list = usableArray(reply, "weMediaInfo"))
                categories = OVWeMeidaChannelInfo::saveWeMeidaChannelInfo(*list);
            // Both a failure and a reply with no usable list hand the block an empty vector.
            if (block)
                block(std::move(categories));
        },
        [block](const net::Error&) {
            if (block)
                block({});
        });
}

std::shared_ptr<net::Task> CommonNetwork::requestWeMediaListWithWeMediaCId(
    const std::string& weMediaCId, int pageNo, const std::string& userId, const std::string& pageSize,
    const std::string& positionId, unsigned refreshType, bool isFromAll, WeMediaAccountsBlock block)
{
    net::Params params{
        {"pageSize", pageSize},     {"platformType", "iPhone"},         {"userID", userId},
        {"weMediaCid", weMediaCId}, {"adapterNo", adapterNo()},         {"positionId", positionId},
        {"protocol", "1.0.0"},      {"pageNo", std::to_string(pageNo)}, {"t", nowText()},
    };
    return GET(
        HostRole::Api, "api/weMediaList", std::move(params),
        [block, weMediaCId, refreshType, isFromAll](const std::optional<base::Value>& reply) {
            // Unlike the page request, an unusable reply here is reported as NullError.
            if (!isUsableDictionary(reply)) {
                if (block)
                    block(std::nullopt, NetFailure::NullError);
                return;
            }
            OVWeMediaInfoList accounts;
            // Without a usable "weMediaList", the stored full list for the category is delivered.
            // NullError comes with every reply, even a full one.
            if (const base::Value* list = usableArray(reply, "weMediaList"))
                accounts = OVWeMediaInfo::saveWeMediaInfo(*list, weMediaCId, isFromAll ? 1 : 0, refreshType);
            else
                accounts = OVWeMediaInfo::getWeMediaAllListWithChannelId(weMediaCId);
            // Callers take only "NetRequestError" as a failure.
            if (block)
                block(std::move(accounts), NetFailure::NullError);
        },
        [block](const net::Error& error) {
            if (block && !error.isCancelled())
                block(std::nullopt, NetFailure::RequestError);
        });
}

std::shared_ptr<net::Task> CommonNetwork::requestSearchWeMediaWithKeyWord(
    const std::string& keyword, const std::string& userId, const std::string& pageSize, const std::string& positionId,
    std::function<void(std::optional<std::vector<std::shared_ptr<OVWeMediaInfo>>>, bool)> block)
{
    net::Params params{
        {"platformType", "iPhone"}, {"userID", userId},    {"keyword", keyword},       {"pageSize", pageSize},
        {"positionId", positionId}, {"protocol", "1.0.0"}, {"adapterNo", adapterNo()}, {"t", nowText()},
    };
    return GET(
        HostRole::Api, "api/searchWeMedia", std::move(params),
        [block, positionId](const std::optional<base::Value>& reply) {
            // No usable list still counts as a completed search, so the block gets nullopt with
            // true. Only a network failure passes false.
            const base::Value* list = usableArray(reply, "weMediaList");
            if (!list) {
                // the search ran; it found nothing usable
                if (block)
                    block(std::nullopt, true);
                return;
            }
            // An empty position is passed to the save call as nullopt.
            auto rows = OVWeMediaInfo::saveSearchWeMediaInfo(*list, positionOf(positionId));
            if (block)
                block(std::move(rows), true);
        },
        [block](const net::Error&) {
            if (block)
                block(std::nullopt, false);
        });
}

std::shared_ptr<net::Task> CommonNetwork::requestOrvelUserSubscribeWeMediaListWithPositionId(
    const std::string& positionId, bool checkMore, std::function<void(WeMediaSubscribeResult, bool)> block)
{
    // Without a current login, "userID" is sent as empty text.
    auto user = OVLoginUserInfo::getCurrentLoginUserInfo();
    net::Params params{
        {"pageSize", "18"},         {"platformType", "iPhone"}, {"userID", user ? user->userId() : std::string()},
        {"positionId", positionId}, {"adapterNo", adapterNo()}, {"protocol", "1.0.0"},
        {"t", nowText()},
    };
    return GET(
        HostRole::Api, "api/subscribeWeMedia", std::move(params),
        [block, positionId, checkMore](const std::optional<base::Value>& reply) {
            // an empty dictionary is a valid answer: no follows
            if (!reply || !reply->is_object()) {
                if (block)
                    block(std::monostate{}, false);
                return;
            }
            // A missing or empty "weMediaList" means no follows: monostate together with true.
            const base::Value* list = base::getArray(*reply, "weMediaList");
            if (!list || list->empty()) {
                if (block)
                    block(std::monostate{}, true);
                return;
            }
            // With checkMore set, the raw list is handed back without being saved.
            if (checkMore) {
                if (block)
                    block(*list, true);
                return;
            }
            // The rows are saved under kMineSubscribe at the given position, and the saved rows
            // are what the block receives.
            auto rows = OVWeMediaInfo::saveMyWeMediaInfo(*list, OVWeMediaInfo::kMineSubscribe, positionOf(positionId));
            if (block)
                block(std::move(rows), true);
        },
        [block](const net::Error&) {
            if (block)
                block(std::monostate{}, false);
        });
}
