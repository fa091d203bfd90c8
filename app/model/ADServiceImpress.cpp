/*
 * Counts ad exposures per ad id and pid in the OrvelDB store and uploads them in numbered batches.
 * saveAdServiceImpress adds to a row that is not yet sending. Once the entity holds kBatchSize
 * rows, it asks the installed client to post. The client takes the body from getPostParamDic,
 * which flags rows with a new batch number and records that number in g_uploading. The finished
 * block then deletes that batch or only clears g_uploading, so at most one upload is under way.
 */
#include "app/model/ADServiceImpress.h"
#include "platform/base/Json.h"

#include "app/foundation/DeviceInfo.h"
#include "app/foundation/Printf.h"
#include "app/model/ADRequestContext.h"
#include "app/model/OrvelDB.h"
#include "platform/base/Clock.h"
#include "platform/store/Predicate.h"

using store::AttributeType;
using store::Predicate;

namespace {

// The batch of the upload under way.
std::optional<int64_t> g_uploading;

std::string nowText()
{
    return printfString("%d", static_cast<int>(base::Clock::current().now()));
}

// On wifi the network text is the wifi name, or empty when none is known; any other state is sent
// as it is named.
std::string networkText()
{
    std::string state = DeviceInfo::GetNetWorkState();
    if (state == "wifi")
        return DeviceInfo::GetWifiName().value_or("");
    return state;
}

// One more than the sendBatch of the single row that the sorted fetch returns; an empty table
// gives 1.
int64_t nextBatch()
{
    store::FetchRequest request;
    request.entity = ADServiceImpress::kEntityName;
    request.sort = {{"sendBatch", false}};
    request.limit = 1;
    auto last = OrvelDB::context().fetch(request);
    int64_t batch = last.empty() ? 0 : last.front()->getInt("sendBatch");
    return batch + 1;
}

void startUpload()
{
    auto client = ADRequestContext::current();
    // With no client, or with an upload under way, no request is made; the next save at or over
    // the threshold tries again.
    if (!client || g_uploading)
        return;
    client->requestADServiceWithFinishedBlock([](bool ok) {
        if (ok)
            ADServiceImpress::deleteAllSending();
        else
            ADServiceImpress::updateAllSending();
    });
}

} // namespace

store::EntityDescription ADServiceImpress::entityDescription()
{
    store::EntityDescription e(kEntityName);
#define OV_ATTRIBUTE(type, name, setter, ...) OV_DESCRIBE_ATTRIBUTE(e, type, name, __VA_ARGS__)
#define OV_COLUMN(type, name, ...) OV_DESCRIBE_ATTRIBUTE(e, type, name, __VA_ARGS__)
#include "app/model/ADServiceImpress.def"
    e.objectClass<ADServiceImpress>();
    return e;
}

bool ADServiceImpress::isUploading()
{
    return g_uploading.has_value();
}

std::shared_ptr<ADServiceImpress> ADServiceImpress::getADServiceImpressLogWithADId(const std::string& adId,
                                                                                   const std::string& pid)
{
    return std::dynamic_pointer_cast<ADServiceImpress>(OrvelDB::context().findFirstMatching(
        kEntityName, Predicate::format("adId == %@ && pid == %@ && isSending == 0", adId, pid)));
}

void ADServiceImpress::saveAdServiceImpress(const std::string& adId, const std::string& pid)
{
    if (adId.empty())
        return;
    auto& ctx = OrvelDB::context();
    const std::string now = nowText();
    // Only a row that is not yet sending is reused, so exposures that come during an upload start
    // a new row.
    if (auto row = getADServiceImpressLogWithADId(adId, pid)) {
        row->setAdId(adId);
        row->setPid(pid);
        row->setValue(row->value() + 1);
        // Both times hold the latest exposure.
        row->setStartTime(now);
        row->setEndTime(now);
        row->setIsSending(0);
    } else if (auto made = ctx.create<ADServiceImpress>(kEntityName)) {
        made->setAdId(adId);
        made->setPid(pid);
        made->setValue(1);
        made->setStartTime(now);
        made->setEndTime(now);
        made->setIsSending(0);
    }
    ctx.saveWithCompletion([](bool, const std::string&) {
        // Counts every row, sending ones included, so rows left from a failed upload also count
        // toward kBatchSize.
        if (OrvelDB::context().count(kEntityName) >= kBatchSize)
            startUpload();
    });
}

std::optional<base::Value> ADServiceImpress::getPostParamDic()
{
    if (g_uploading)
        return std::nullopt;
    auto& ctx = OrvelDB::context();
    const int64_t batch = nextBatch();
    const std::string network = networkText();
    base::Value rows = base::Value::array();
    for (const auto& row : store::castAll<ADServiceImpress>(ctx.findAll(kEntityName))) {
        // Stops once kBatchSize rows are taken; rows past that keep their old flags.
        if (rows.size() >= kBatchSize)
            break;
        // Rows without an ad or an exposure go with the batch and are deleted with it.
        row->setIsSending(1);
        row->setSendBatch(batch);
        // A row with no ad id or a value of 0 is flagged but skipped, so it does not count toward
        // kBatchSize.
        if (row->adId().empty() || row->value() == 0)
            continue;
        rows.push_back({
            {"startTime", row->startTime()},
            {"endTime", row->endTime()},
            {"value", printfString("%d", static_cast<int>(row->value()))},
            {"adId", row->adId()},
            {"pid", row->pid()},
            {"wifiInfo", network},
        });
    }
    // Saves the flags even when nothing is sent; in that case no upload is marked as under way.
    OrvelDB::save();
    if (rows.empty())
        return std::nullopt;
    g_uploading = batch;
    base::Value body = base::Value::object();
    body["adExposure"] = std::move(rows);
    return body;
}

void ADServiceImpress::deleteAllSending()
{
    if (!g_uploading)
        return;
    // Deletes only the posted batch, so rows saved during the upload stay.
    OrvelDB::context().deleteMatching(kEntityName,
                                      Predicate::format("isSending == 1 && sendBatch == %@", *g_uploading));
    g_uploading.reset();
    OrvelDB::save();
}

void ADServiceImpress::updateAllSending()
{
    // Rows keep their flag and old batch; the next getPostParamDic takes them again through
    // findAll and stamps the new batch on them.
    g_uploading.reset();
    OrvelDB::save();
}
