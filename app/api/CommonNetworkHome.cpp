// Home lists and channels: one page of a home channel, and the video channel lists.
#include "app/api/CommonNetwork.h"
#include "app/api/CommonNetworkDelegate.h"
#include "app/api/NetFailure.h"
#include "app/foundation/DeviceInfo.h"
#include "app/foundation/GeneralUtils.h"
#include "app/model/OVChannelInfo.h"
#include "app/model/OVHomeInfo.h"
#include "platform/base/Dispatch.h"
#include "platform/base/Strings.h"

namespace {

struct RefreshKind {
    const char* operation;
    const char* pageSize;
};

// 0 first load, 1 pull-down (6 items on a mixed channel), 2 more items.
std::optional<RefreshKind> refreshKind(unsigned refreshType, bool mix)
{
    switch (refreshType) {
    case 0: return RefreshKind{"default", "20"};
    case 1: return RefreshKind{"down", mix ? "6" : "20"};
    case 2: return RefreshKind{"up", "20"};
    default: return std::nullopt;
    }
}

OVHomeList entriesOf(const OVHomeInfoList& rows)
{
    OVHomeList list;
    list.reserve(rows.size());
    for (const auto& row : rows)
        list.push_back(OVHomeListEntry{row});
    return list;
}

bool isNonEmptyArray(const base::Value* value)
{
    return value && value->is_array() && !value->empty();
}

// A page asks for at most 20 items; a body longer than that is imported 20 items a turn
// of the main loop, so a server that sends thousands never holds the screen still.
constexpr size_t kSliceItems = 20;

void deliverHome(OVHomeList body, OVHomeInfoList header, const std::string& channelId, unsigned refreshType,
                 const CommonNetwork::HomeDataBlock& block)
{
    if (block) {
        if (!header.empty() || !body.empty())
            block(std::move(body), std::move(header), std::nullopt);
        else
            block({}, {}, NetFailure::NullError);
    }

    if (refreshType != 2 && channelId == "20" && base::compareVersions(DeviceInfo::GetSystemVersion(), "9.0") >= 0)
        CommonNetwork::delegate()->addSearchItemsArray();
}

// The rest of the page after its body: the header list (not on a mixed channel) and delivery.
void finishHome(OVHomeList body, const std::shared_ptr<const base::Value>& headerList, bool usable,
                const std::string& channelId, unsigned refreshType, const std::string& showType,
                const CommonNetwork::HomeDataBlock& block)
{
    OVHomeInfoList header;
    if (showType != "mix") {
        if (!usable)
            header = OVHomeInfo::getHeaderListWithChannelId(channelId, showType);
        else if (refreshType == 2)
            header = OVHomeInfo::getHeaderListWithChannelId(channelId, showType);
        else if (headerList && isNonEmptyArray(headerList.get()))
            header = OVHomeInfo::saveOtherInfo(*headerList, static_cast<int>(refreshType), channelId, showType, true);
    }
    deliverHome(std::move(body), std::move(header), channelId, refreshType, block);
}

void importSlices(std::shared_ptr<const base::Value> items, std::shared_ptr<OVHomeInfo::PageImport> page, size_t from,
                  std::function<void(std::shared_ptr<OVHomeInfo::PageImport>)> done)
{
    page->importItems(*items, from, from + kSliceItems);
    if (from + kSliceItems >= items->size()) {
        done(page);
        return;
    }
    base::dispatch::main([items = std::move(items), page = std::move(page), from, done = std::move(done)]() mutable {
        importSlices(std::move(items), std::move(page), from + kSliceItems, std::move(done));
    });
}

void handleHomeReply(const std::optional<base::Value>& reply, const std::string& channelId, unsigned refreshType,
                     const std::string& showType, const CommonNetwork::HomeDataBlock& block)
{
    const bool usable = CommonNetwork::isUsableDictionary(reply);
    // The server time of a first load or pull-down comes back as the next pull-down's
    // "requireTime"; a pull-up leaves it alone.
    if (usable && refreshType != 2) {
        if (const base::Value* time = base::find(*reply, "systemTime");
            time && (time->is_string() || time->is_number()))
            GeneralUtils::saveMixSystime(base::asString(*time), channelId);
    }

    const base::Value* bodyList = usable ? base::getArray(*reply, "bodyList") : nullptr;
    const base::Value* headerList = usable ? base::getArray(*reply, "header") : nullptr;
    const bool mix = showType == "mix";
    const bool importBody = isNonEmptyArray(bodyList) && (mix || usable);
    auto headers = headerList && !mix ? std::make_shared<const base::Value>(*headerList) : nullptr;

    if (importBody && bodyList->size() > kSliceItems) {
        auto page =
            std::make_shared<OVHomeInfo::PageImport>(mix, static_cast<int>(refreshType), channelId, showType, false);
        importSlices(std::make_shared<const base::Value>(*bodyList), page, 0,
                     [headers, usable, mix, channelId, refreshType, showType,
                      block](std::shared_ptr<OVHomeInfo::PageImport> done) {
                         OVHomeList body = mix ? done->finishMix() : entriesOf(done->finishOther());
                         finishHome(std::move(body), headers, usable, channelId, refreshType, showType, block);
                     });
        return;
    }

    OVHomeList body;
    if (mix)
        body = importBody
            ? OVHomeInfo::saveMixInfo(*bodyList, static_cast<int>(refreshType), channelId, showType, false)
            : entriesOf(OVHomeInfo::getBodyListWithChannelId(channelId, showType));
    else if (importBody)
        body =
            entriesOf(OVHomeInfo::saveOtherInfo(*bodyList, static_cast<int>(refreshType), channelId, showType, false));
    else
        body = entriesOf(OVHomeInfo::getBodyListWithChannelId(channelId, showType));
    finishHome(std::move(body), headers, usable, channelId, refreshType, showType, block);
}

} // namespace

std::shared_ptr<net::Task> CommonNetwork::requestHomeDataWithId(const std::string& channelId, unsigned refreshType,
                                                                const std::string& showType, const std::string& lastId,
                                                                bool /*isRetry*/, HomeDataBlock block)
{
    auto kind = refreshKind(refreshType, showType == "mix");
    if (channelId.empty() || !kind) {
        if (block)
            block({}, {}, NetFailure::NullError);
        return nullptr;
    }

    net::Params params{
        {"channelId", channelId},
        {"adapterNo", adapterNo()},
        {"platformType", "iPhone"},
        {"isNotModified", "1"},
        {"protocol", "1.0.1"},
        {"deviceId", DeviceInfo::GetUserKey()},
        {"userId", DeviceInfo::GetLoginUserId()},
        {"pageSize", kind->pageSize},
        {"operation", kind->operation},
    };
    if (refreshType == 0)
        params.emplace_back("requireTime", "");
    else if (refreshType == 1)
        params.emplace_back("requireTime", GeneralUtils::getMixSystimeWithChannelId(channelId));
    else
        params.emplace_back("positionId", lastId);

    return GET(
        HostRole::Api, "api/homePageList", std::move(params),
        [channelId, refreshType, showType, block](const std::optional<base::Value>& reply) {
            handleHomeReply(reply, channelId, refreshType, showType, block);
        },
        [block](const net::Error& error) {
            // the stored rows are not handed back on a failure
            if (block)
                block({}, {}, error.isCancelled() ? NetFailure::RequestCancel : NetFailure::RequestError);
        },
        [](HTTPSessionManager& manager) {
            manager.requestSerializer.timeoutInterval = scaledTimeout(kHomeListTimeout);
        });
}

std::shared_ptr<net::Task> CommonNetwork::requestOVChannelInfoIsRecommend(
    bool isRecommend, const std::optional<std::string>& positionId, const std::optional<std::string>& pid,
    std::function<void(std::vector<std::shared_ptr<OVChannelInfo>>)> block)
{
    net::Params params{
        {"adapterNo", adapterNo()},
        {"recommendNo", isRecommend ? "3,2" : "1"},
        {"platformType", "iPhone"},
        {"protocol", "1.0.1"},
    };
    if (!isRecommend)
        params.emplace_back("pageSize", "20");
    if (pid)
        params.emplace_back("pid", *pid);
    if (positionId)
        params.emplace_back("positionId", *positionId);

    return GET(
        HostRole::Api, "api/channelInfo", std::move(params),
        [isRecommend, block](const std::optional<base::Value>& reply) {
            OVChannelInfoList channels;
            if (reply && reply->is_object()) {
                if (const base::Value* list = base::find(*reply, "channelInfo"))
                    channels = OVChannelInfo::saveOvChannelInfo(*list, isRecommend);
            }
            if (block)
                block(std::move(channels));
        },
        [block](const net::Error&) {
            if (block)
                block({});
        });
}
