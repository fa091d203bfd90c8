// Audio programmes: the audio home, a column's programme pages, a programme's audio
// pages and a column's details, all under "fm/read/fmd/video/" without a protocol version.
#include "app/api/CommonNetwork.h"
#include "app/api/NetFailure.h"
#include "app/model/FMColumnInfo.h"
#include "app/model/FMColumnList.h"
#include "app/model/FMRecommendBody.h"
#include "app/model/FMRecommendHeader.h"
#include "app/model/FMResourceInfo.h"
#include "platform/base/UrlCoding.h"

namespace {

// The caller's dictionary as query pairs; numbers and booleans go as their text, other
// values (null, lists, dictionaries) cannot be a query value and are left out.
net::Params queryOf(const base::Value& parameters)
{
    net::Params params;
    if (!parameters.is_object())
        return params;
    for (const auto& [key, value] : parameters.items()) {
        if (value.is_string() || value.is_number() || value.is_boolean())
            params.emplace_back(key, base::asString(value));
    }
    return params;
}

bool isFirstPage(const base::Value& parameters)
{
    const base::Value* page = parameters.is_object() ? base::find(parameters, "pagenum") : nullptr;
    return page && (page->is_string() || page->is_number()) && base::asString(*page) == "1";
}

// The list of a programme or audio page: "data" must be a dictionary that holds the
// list. A list key of another type counts as missing, so that a bad reply never
// empties the stored columns.
const base::Value* pageList(const std::optional<base::Value>& reply, const char* listKey)
{
    if (!CommonNetwork::isUsableDictionary(reply))
        return nullptr;
    const base::Value* data = base::getObject(*reply, "data");
    return data ? base::getArray(*data, listKey) : nullptr;
}

template <class Rows> using PageBlock = std::function<void(std::variant<Rows, std::string>, int64_t)>;

template <class Rows, class Save>
std::shared_ptr<net::Task> requestPage(const char* path, const base::Value& parameters, const char* listKey,
                                       const char* countKey, Save save, PageBlock<Rows> block)
{
    const bool firstPage = isFirstPage(parameters);
    return CommonNetwork::GET(
        HostRole::Api, path, queryOf(parameters),
        [block, firstPage, listKey, countKey, save](const std::optional<base::Value>& reply) {
            const base::Value* list = pageList(reply, listKey);
            if (!list) {
                if (block)
                    block(std::string(NetFailure::NullError), 0);
                return;
            }
            int64_t count = base::getInt(*base::getObject(*reply, "data"), countKey);
            Rows rows = save(*list, firstPage);
            if (block)
                block(std::move(rows), count);
        },
        [block](const net::Error&) {
            if (block)
                block(std::string(NetFailure::RequestError), 0);
        });
}

// A column id as one path segment: percent-encoded, so that "/", "?" or "#" cannot
// reshape the address; nothing for ids that would name another folder.
std::optional<std::string> pathSegment(const std::string& id)
{
    if (id.empty() || id == "." || id == "..")
        return std::nullopt;
    return base::urlEncode(id);
}

} // namespace

std::shared_ptr<net::Task> CommonNetwork::requestRecommendFM(const std::shared_ptr<base::Object>& /*object*/,
                                                             unsigned /*refreshType*/, RecommendFMBlock block)
{
    return GET(
        HostRole::Api, "fm/read/fmd/video/index.html", {},
        [block](const std::optional<base::Value>& reply) {
            if (!isUsableDictionary(reply)) {
                if (block)
                    block({}, {}, NetFailure::NullError);
                return;
            }
            static const base::Value none;
            const base::Value* headerList = base::find(*reply, "header");
            const base::Value* bodyList = base::find(*reply, "body");
            auto header = FMRecommendHeader::saveFMRecommendHeader(headerList ? *headerList : none);
            auto body = FMRecommendBody::saveFMRecommendBody(bodyList ? *bodyList : none);
            if (!block)
                return;
            if (!header.empty() || !body.empty())
                block(std::move(body), std::move(header), std::nullopt);
            else
                block({}, {}, NetFailure::NullError);
        },
        [block](const net::Error& error) {
            if (block)
                block({}, {}, error.isCancelled() ? NetFailure::RequestCancel : NetFailure::RequestError);
        });
}

std::shared_ptr<net::Task> CommonNetwork::requestFMColumnList(const base::Value& parameters,
                                                              std::function<void(FMColumnListResult, int64_t)> block)
{
    return requestPage<FMColumnListRows>(
        "fm/read/fmd/video/ios/getProgramList_v1.html", parameters, "reList", "reListCount",
        [](const base::Value& list, bool firstPage) { return FMColumnList::saveFMColumnList(list, firstPage); },
        std::move(block));
}

std::shared_ptr<net::Task> CommonNetwork::requestFMDetailList(const base::Value& parameters,
                                                              std::function<void(FMDetailListResult, int64_t)> block)
{
    // A copy of the caller's dictionary: the query is built from it before sending.
    return requestPage<FMResourceInfoList>(
        "fm/read/fmd/video/ios/getProgramAudioList_v1.html", parameters, "list", "count",
        [](const base::Value& list, bool firstPage) { return FMResourceInfo::saveFMResourceInfo(list, firstPage); },
        std::move(block));
}

std::shared_ptr<net::Task> CommonNetwork::requestFMColumnInfo(const base::Value& parameters,
                                                              std::function<void(std::shared_ptr<FMColumnInfo>)> block)
{
    const base::Value* pid = parameters.is_object() ? base::find(parameters, "pid") : nullptr;
    auto segment = pid && (pid->is_string() || pid->is_number()) ? pathSegment(base::asString(*pid)) : std::nullopt;
    if (!segment) {
        if (block)
            block(nullptr);
        return nullptr;
    }
    return GET(
        HostRole::Api, "fm/read/fmd/video/ios/" + *segment + "/getProgramDetails_v1.html", {},
        [block](const std::optional<base::Value>& reply) {
            std::shared_ptr<FMColumnInfo> info;
            if (isUsableDictionary(reply)) {
                if (const base::Value* data = base::getObject(*reply, "data"))
                    info = FMColumnInfo::saveFMColumnInfo(*data);
            }
            if (block)
                block(std::move(info));
        },
        [block](const net::Error&) {
            if (block)
                block(nullptr);
        });
}
