/*
 * Stores launch-ad rows (level "1") and cover-story rows, fetches their pictures into the
 * "noDelete" image cache, removes expired or offline rows, and picks one picture for the launch
 * screen. Saving a launch-ad reply replaces only level-1 rows, and saving a cover-story reply
 * replaces only rows flagged as cover stories. Deleting a row also drops its picture from the
 * cache off the main thread. A process-wide fetcher hook and one random generator are shared by
 * all calls.
 */
#include "app/model/LaunchADInfo.h"
#include "app/model/ModelValues.h"
#include "platform/base/Json.h"

#include <random>

#include "app/foundation/GeneralUtils.h"
#include "app/model/OrvelDB.h"
#include "platform/base/Clock.h"
#include "platform/base/Dispatch.h"
#include "platform/base/Strings.h"
#include "platform/store/Predicate.h"
#include "platform/ui/ImageCache.h"
#include "platform/ui/ImageLoader.h"

using store::AttributeType;
using store::Predicate;

namespace {

constexpr const char* kCacheFolder = "noDelete";

std::function<void(const std::string&)>& pictureFetcher()
{
    // A function-local static, so the hook exists before its first use; it stays empty until
    // setPictureFetcher installs one.
    static std::function<void(const std::string&)> fetcher;
    return fetcher;
}

void fetchPicture(const std::string& url)
{
    if (url.empty())
        return;
    // An installed fetcher replaces the image loader entirely; the loader runs only when no
    // fetcher is set.
    if (auto& fetcher = pictureFetcher()) {
        fetcher(url);
        return;
    }
    if (auto cache = LaunchADInfo::launchImageCache())
        ui::ImageLoader::shared().load(url, {}, cache);
}

// Removes a picture from the cache off the main thread.
void removePicture(const std::string& url, bool memoryToo)
{
    auto cache = LaunchADInfo::launchImageCache();
    if (url.empty() || !cache)
        return;
    // The task captures the cache pointer and the URL by value, so both stay alive after this
    // function returns. With memoryToo, the picture is removed from memory and disk when either
    // holds it; otherwise only the disk copy is removed.
    base::dispatch::global([cache, url, memoryToo] {
        if (memoryToo && (cache->memoryContains(url) || cache->diskContains(url)))
            cache->remove(url, true);
        else if (!memoryToo && cache->diskContains(url))
            cache->removeFromDisk(url);
    });
}

LaunchADInfoList rowsMatching(const Predicate& predicate)
{
    return store::castAll<LaunchADInfo>(OrvelDB::context().findAllMatching(LaunchADInfo::kEntityName, predicate));
}

std::shared_ptr<LaunchADInfo> pickAtRandom(const LaunchADInfoList& rows)
{
    if (rows.empty())
        return nullptr;
    // One generator for the whole process, seeded once on first use.
    static std::mt19937 generator{std::random_device{}()};
    // Inclusive bounds: with 3 rows, the index is 0, 1 or 2.
    std::uniform_int_distribution<size_t> pick(0, rows.size() - 1);
    return rows[pick(generator)];
}

std::optional<std::string> launchADInfoJoinedAddresses(const base::Value* list)
{
    // Nothing for a missing or empty list, so the caller keeps whatever impressions the import
    // set.
    if (!list || list->empty())
        return std::nullopt;
    std::vector<std::string> urls;
    for (const auto& url : *list)
        urls.push_back(base::asString(url));
    // ["a", "b"] becomes "a|||b".
    return base::join(urls, "|||");
}

} // namespace

store::EntityDescription LaunchADInfo::entityDescription()
{
    store::EntityDescription e(kEntityName);
// The same attribute list as the accessors, expanded as entity attributes on e.
#define OV_ATTRIBUTE(type, name, setter, ...) OV_DESCRIBE_ATTRIBUTE(e, type, name, __VA_ARGS__)
#define OV_COLUMN(type, name, ...) OV_DESCRIBE_ATTRIBUTE(e, type, name, __VA_ARGS__)
#include "app/model/LaunchADInfo.def"
    e.objectClass<LaunchADInfo>();
    return e;
}

double LaunchADInfo::currentTimeStamp()
{
    return base::Clock::current().now();
}

std::shared_ptr<ui::ImageCache> LaunchADInfo::launchImageCache()
{
    return ui::ImageCache::inCaches(kCacheFolder);
}

void LaunchADInfo::setPictureFetcher(std::function<void(const std::string& url)> fetcher)
{
    pictureFetcher() = std::move(fetcher);
}

double LaunchADInfo::startSeconds() const
{
    return GeneralUtils::computeTimeWithDateString(startTime());
}

double LaunchADInfo::endSeconds() const
{
    std::string end = endTime();
    double seconds = GeneralUtils::computeTimeWithDateString(end);
    // When the date text cannot be read (0), the text is taken as a plain number of seconds: an
    // endTime of "3600" gives 3600.
    return seconds != 0 ? seconds : base::doubleValue(end);
}

bool LaunchADInfo::saveLaunchADInfo(const base::Value& reply, int type)
{
    return type == 1 ? saveLaunchCoverStoryADInfo(reply) : saveLaunchADInfo(reply);
}

bool LaunchADInfo::saveLaunchADInfo(const base::Value& reply)
{
    const base::Value* items = base::getArray(reply, "launchAD");
    if (!items || items->empty())
        return false;
    // The old launch ads are deleted only after the reply is known to have items, so an empty
    // reply keeps them.
    deleteLaunchADInfoOneLevel();
    auto& ctx = OrvelDB::context();
    for (const auto& item : *items) {
        const base::Value* action = base::getObject(item, "adAction");
        std::string picture = base::getString(item, "detailImage");
        std::string adId = action ? base::getString(*action, "adId") : "";
        // An item needs a string "detailImage" and an "adAction" with an "adId". The adId check
        // also ensures action is non-null before it is dereferenced below.
        if (picture.empty() || adId.empty() || !base::find(item, "detailImage")->is_string())
            continue;
        auto row = std::dynamic_pointer_cast<LaunchADInfo>(ctx.importObject(kEntityName, item));
        if (!row)
            continue;
        const base::Value* link = base::getObject(item, "link");
        row->setLevel("1");
        row->setIsCoverStory(0);
        if (auto impressions = launchADInfoJoinedAddresses(base::getArray(*action, "pvurl")))
            row->setImpressions(*impressions);
        // The times come from the adAction dictionary, not from the item's top level.
        row->setOptString("endTime", base::getOptString(*action, "adEndTime"));
        row->setOptString("startTime", base::getOptString(*action, "adStartTime"));
        row->setAdId(adId);
        row->setImage(picture);
        row->setOptString("clickUrl", link ? base::getOptString(*link, "url") : std::nullopt);
        row->setOptString("clickType", link ? base::getOptString(*link, "type") : std::nullopt);
        // Fetched now so that the next start-up finds the picture in the cache.
        fetchPicture(picture);
    }
    OrvelDB::save();
    return true;
}

bool LaunchADInfo::saveLaunchCoverStoryADInfo(const base::Value& reply)
{
    // Runs before the reply is checked, so a malformed reply still clears the old cover stories.
    deleteCoverStoryADInfo();
    if (!reply.is_object())
        return false;
    auto& ctx = OrvelDB::context();
    if (const base::Value* items = base::getArray(reply, "ADInfo")) {
        for (const auto& item : *items) {
            if (!item.is_object() || !base::has(item, "image"))
                continue;
            auto row = std::dynamic_pointer_cast<LaunchADInfo>(ctx.importObject(kEntityName, item));
            if (!row)
                continue;
            // Falls back to the "ADId" key when the import left adId empty.
            if (row->adId().empty())
                row->setAdId(ModelValues::replyText(item, "ADId"));
            row->setIsCoverStory(1);
            fetchPicture(row->image());
        }
    }
    OrvelDB::save();
    return true;
}

void LaunchADInfo::deleteLaunchADInfoOneLevel()
{
    OrvelDB::context().deleteMatching(kEntityName, Predicate::format("level == %@", "1"));
    OrvelDB::save();
}

void LaunchADInfo::deleteCoverStoryADInfo()
{
    auto& ctx = OrvelDB::context();
    for (const auto& row : rowsMatching(Predicate::format("isCoverStory == 1"))) {
        // The picture URL is read before the row is deleted.
        std::string picture = row->image();
        ctx.deleteObject(row);
        removePicture(picture, true);
    }
    OrvelDB::save();
}

bool LaunchADInfo::deleteOverdueLanunchADInfo()
{
    auto& ctx = OrvelDB::context();
    // Offline rows go whatever their level, launch ads included.
    ctx.deleteMatching(kEntityName, Predicate::format("statue == %@", "offline"));
    const double now = currentTimeStamp();
    for (const auto& row : store::castAll<LaunchADInfo>(ctx.findAll(kEntityName))) {
        // Launch ads stay until the next launch-ad reply replaces them.
        if (now > row->endSeconds() && base::intValue(row->level()) != 1) {
            // Only the disk copy is removed here.
            removePicture(row->image(), false);
            ctx.deleteObject(row);
        }
    }
    OrvelDB::save();
    return false;
}

std::shared_ptr<LaunchADInfo> LaunchADInfo::selectSameLevel()
{
    const double now = currentTimeStamp();
    // Cover stories wait for their start; launch ads are shown whatever their times. End
    // times are not looked at: the clean-up at start-up has removed what expired.
    auto started = [now](const LaunchADInfoList& rows) {
        LaunchADInfoList kept;
        for (const auto& row : rows)
            if (row->startSeconds() <= now)
                kept.push_back(row);
        return kept;
    };
    // Level 0 wins whenever any of its rows has started; level 2 is tried only when levels 0 and 1
    // give nothing.
    if (auto row = pickAtRandom(started(rowsMatching(Predicate::format("level == %@", "0")))))
        return row;
    if (auto row = pickAtRandom(rowsMatching(Predicate::format("level == %@", "1"))))
        return row;
    return pickAtRandom(started(rowsMatching(Predicate::format("level == %@", "2"))));
}
