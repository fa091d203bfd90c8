// Video details, related videos and the user's feedback.
#include "app/api/CommonNetwork.h"
#include "app/foundation/DeviceInfo.h"
#include "app/model/OVSccVideoInfo.h"
#include "app/model/OVVideoInfo.h"
#include "app/model/PlayRecord.h"
#include "platform/net/Session.h"

namespace {

// The guid when there is one, else the short id.
std::pair<std::string, std::string> videoKey(const std::string& guid, const std::string& shortId)
{
    // A non-empty guid always wins. When both are empty, "shortId" is sent with an empty value.
    if (!guid.empty())
        return {"guid", guid};
    return {"shortId", shortId};
}

// "netstatus" of a diagnosis row, with the delivering server when it is known.
std::string netStatusOf(const PlayRecord& row)
{
    // The status and the last item IP are joined by "_". For example, "ok" and "X" become "ok_X";
    // with no IP the status goes out unchanged.
    std::string status = row.netstatus();
    if (!row.lastItemIp().empty())
        status += "_" + row.lastItemIp();
    return status;
}

base::Value feedbackRecord(const std::string& content, const std::string& contact, int type, const base::Value& dns)
{
    base::Value addresses = base::Value::array();
    // Every "video" play row goes into "vOrvelAddress", whatever the feedback type is.
    auto playRows = PlayRecord::getAllPlayRecordWithType("video");
    for (const auto& row : playRows) {
        base::Value entry = base::Value::object();
        entry["item"] = row->item();
        entry["startTime"] = row->startTime();
        entry["netstatus"] = netStatusOf(*row);
        addresses.push_back(std::move(entry));
    }

    std::string clientType;
    std::string text;
    std::string lastItemIp;
    // Type 1 replaces the user's text with a report on the first download row. Any other type
    // sends the content as given and takes "lastItemIp" from the first video row.
    if (type == 1) {
        clientType = "errvideoClient";
        auto downloads = PlayRecord::getAllPlayRecordWithType("download");
        // With no download rows, every field of the report text stays empty.
        auto row = downloads.empty() ? nullptr : downloads.front();
        std::string path;
        if (row) {
            // The path stays empty when no cached entry is found for the row's guid.
            if (auto cached = OVSccVideoInfo::getsccVideoByGuid(row->guid(), 3))
                path = cached->localPath();
            lastItemIp = row->lastItemIp();
        }
        // For example, realSize "5", fileSize "9", guid "g" and item "u" with path "p" give
        // "realSize:fileSize=5:9,guid=g,type=video,url=u,path=p".
        text = "realSize:fileSize=" + (row ? row->realSize() : "") + ":" + (row ? row->fileSize() : "")
            + ",guid=" + (row ? row->guid() : "") + ",type=video,url=" + (row ? row->item() : "") + ",path=" + path;
    } else {
        clientType = "videoClient";
        text = content;
        if (!playRows.empty())
            lastItemIp = playRows.front()->lastItemIp();
    }

    base::Value record = base::Value::object();
    record["clientType"] = clientType;
    // This is the diagnosis value, or a default base::Value when the diagnosis brought none.
    record["DNS"] = dns;
    record["clientPlatform"] = "iPhone";
    record["content"] = text;
    record["clientVersion"] = CommonNetwork::adapterNo();
    record["phoneType"] = DeviceInfo::GetDeviceModel();
    record["phoneSystem"] = "iOS";
    record["phoneVersion"] = DeviceInfo::GetSystemVersion();
    record["network"] = DeviceInfo::GetNetWorkState();
    record["netname"] = DeviceInfo::getCellularProviderName();
    // The contact and the user key are joined by "_*_". An empty contact still sends "_*_"
    // followed by the key.
    record["contact"] = contact + "_*_" + DeviceInfo::GetUserKey();
    record["vOrvelAddress"] = std::move(addresses);
    record["lastItemIp"] = lastItemIp;
    return record;
}

} // namespace

std::shared_ptr<net::Task> CommonNetwork::requestVideoInfoWithGUID(
    const std::string& guid, const std::string& shortId, bool isVrVideo,
    std::function<void(std::shared_ptr<OVVideoInfo>)> block)
{
    net::Params params{{"protocol", "1.0.0"}, {"adapterNo", adapterNo()}};
    // The guid or short id is appended after the protocol and adapter parameters.
    params.push_back(videoKey(guid, shortId));
    return GET(
        HostRole::Api, "api/videoGuid", std::move(params),
        [isVrVideo, block](const std::optional<base::Value>& reply) {
            std::shared_ptr<OVVideoInfo> video;
            // An unusable reply leaves the video null, so the block receives nullptr just as it
            // does on a network failure.
            if (isUsableDictionary(reply))
                video = OVVideoInfo::saveVideoInfo(*reply, isVrVideo);
            if (block)
                block(video);
        },
        [block](const net::Error&) {
            if (block)
                block(nullptr);
        });
}

std::shared_ptr<net::Task> CommonNetwork::requestRelativeVideoWithGUID(
    const std::string& guid, const std::string& shortId, const std::string& pageSize,
    std::function<void(std::vector<std::shared_ptr<OVVideoInfo>>, bool)> block)
{
    net::Params params;
    params.push_back(videoKey(guid, shortId));
    // An empty page size falls back to "10".
    params.emplace_back("pageSize", pageSize.empty() ? "10" : pageSize);
    params.emplace_back("adapterNo", adapterNo());
    params.emplace_back("protocol", "1.0.0");
    return GET(
        HostRole::Api, "api/getGuidRelativeVideoList", std::move(params),
        [block](const std::optional<base::Value>& reply) {
            if (!block)
                return;
            // The success flag is true for any usable dictionary, even when the saved list comes
            // back empty.
            if (isUsableDictionary(reply))
                block(OVVideoInfo::saveRelateVideosInfo(*reply), true);
            else
                block({}, false);
        },
        [block](const net::Error&) {
            if (block)
                block({}, false);
        });
}

void CommonNetwork::sendFeedbackWithContent(const std::string& content, const std::string& contact, int type,
                                            std::function<void(std::optional<std::string>, bool)> block)
{
    // Feedback runs two requests in sequence: the diagnosis first, then the POST from inside its
    // completion.
    requestDNSWithBlock([content, contact, type, block](std::optional<base::Value> dns, bool ok) {
        if (!ok) {
            // without a diagnosis nothing is sent
            if (block)
                block(std::nullopt, false);
            return;
        }
        // value_or is only a guard here, since ok is true only when the DNS value is present.
        base::Value record = feedbackRecord(content, contact, type, dns.value_or(base::Value()));

        // A session of its own: JSON body, any reply taken as bytes, the default time-out.
        auto manager = std::make_shared<HTTPSessionManager>(ApiHosts::baseUrl(HostRole::Feedback));
        manager->requestSerializer = HTTPSessionManager::RequestSerializer::json();
        manager->requestSerializer.timeoutInterval = scaledTimeout(HTTPSessionManager::kDefaultTimeout);
        manager->responseSerializer = HTTPSessionManager::ResponseSerializer::raw();
        // Success hands the raw body to the block with true; failure hands the error message with
        // false.
        manager->POST(
            "feedback/VClientFeedBack", record,
            [block](const net::Response& response) {
                if (block)
                    block(response.body, true);
            },
            [block](const net::Error& error) {
                if (block)
                    block(error.message, false);
            });
    });
}
