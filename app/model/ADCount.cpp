/*
 * Keeps one show and click counter row per ad id and kind in the OrvelDB store. saveAdCount finds
 * the row through getAdCountWithId, then adds to it or creates it, and saves. getAllADCount and
 * getSessionString turn the rows into log lines, and deleteAllADCount empties the entity
 * afterwards. Every write goes through the shared OrvelDB context and ends with OrvelDB::save.
 */
#include "app/model/ADCount.h"

#include "app/foundation/Printf.h"
#include "app/model/OrvelDB.h"
#include "platform/store/Predicate.h"

using store::AttributeType;
using store::Predicate;

store::EntityDescription ADCount::entityDescription()
{
    store::EntityDescription e(kEntityName);
// Both macros describe each entry of ADCount.def as an attribute of the entity, so the stored
// fields are the entries of that file.
#define OV_ATTRIBUTE(type, name, setter, ...) OV_DESCRIBE_ATTRIBUTE(e, type, name, __VA_ARGS__)
#define OV_COLUMN(type, name, ...) OV_DESCRIBE_ATTRIBUTE(e, type, name, __VA_ARGS__)
#include "app/model/ADCount.def"
    e.objectClass<ADCount>();
    return e;
}

std::shared_ptr<ADCount> ADCount::getAdCountWithId(const std::string& adId, const std::string& info)
{
    return std::dynamic_pointer_cast<ADCount>(
        OrvelDB::context().findFirstMatching(kEntityName, Predicate::format("adid == %@ && info == %@", adId, info)));
}

void ADCount::saveAdCount(const std::string& adId, const std::string& info, const std::string& time, double totalTime,
                          bool isClick)
{
    if (adId.empty())
        return;
    const bool isInfo = info == kInfo;
    // There is one row for each pair of ad id and kind, so a second call for the same pair counts
    // on that row instead of adding another.
    if (auto row = getAdCountWithId(adId, info)) {
        if (isClick)
            row->setClickNum(row->clickNum() + 1);
        else
            row->setShowNum(row->showNum() + 1);
        if (isInfo) {
            row->setVideoTotalTime(0);
            row->setVideoTime("");
        } else {
            // Video seconds add up: a row at 12 with a totalTime of 3.5 becomes 15.5. An empty
            // time keeps the previous last play.
            row->setVideoTotalTime(static_cast<float>(row->videoTotalTime()) + static_cast<float>(totalTime));
            if (!time.empty())
                row->setVideoTime(time);
        }
    } else {
        auto made = OrvelDB::context().create<ADCount>(kEntityName);
        if (!made)
            return;
        made->setAdid(adId);
        made->setInfo(info);
        made->setClickNum(isClick ? 1 : 0);
        made->setShowNum(isClick ? 0 : 1);
        made->setVideoTotalTime(isInfo ? 0 : static_cast<float>(totalTime));
        // A new video row with no time stores "0", so its session string ends in "0" rather than
        // in an empty field.
        made->setVideoTime(isInfo ? "" : (time.empty() ? "0" : time));
    }
    OrvelDB::save();
}

ADCountList ADCount::getAllADCount()
{
    return store::castAll<ADCount>(OrvelDB::context().findAll(kEntityName));
}

void ADCount::deleteAllADCount()
{
    OrvelDB::context().truncate(kEntityName);
    OrvelDB::save();
}

std::string ADCount::getSessionString() const
{
    if (info() == kInfo)
        return printfString("%s,%s,%d,%d", info().c_str(), adid().c_str(), static_cast<int>(showNum()),
                            static_cast<int>(clickNum()));
    // Other kinds add the seconds, cut to an int, and the last play: 3 shows, 1 click and 15.5
    // seconds print as "video,<id>,3,1,15,<time>".
    return printfString("%s,%s,%d,%d,%d,%s", info().c_str(), adid().c_str(), static_cast<int>(showNum()),
                        static_cast<int>(clickNum()), static_cast<int>(videoTotalTime()), videoTime().c_str());
}
