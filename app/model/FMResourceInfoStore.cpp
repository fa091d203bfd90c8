/*
 * Imports resource rows from reply dictionaries into the OrvelDB store, attaches each row's
 * "audiolist" files, and gives the rows a shared first name. The plain import names a batch after
 * its first row, taken from the row's title on update or otherwise from an earlier stored row of
 * the same program. The header and body imports tag each row with the card title as its show type
 * instead. Every public entry point saves the context before returning.
 */
#include "app/model/FMResourceInfo.h"
#include "platform/base/Json.h"

#include "app/model/OrvelDB.h"
#include "platform/store/Predicate.h"

using store::Predicate;

namespace {

// A new resource row with the files of its "audiolist"; nothing for anything but a dictionary.
std::shared_ptr<FMResourceInfo> importResource(const base::Value& dict)
{
    auto row =
        std::dynamic_pointer_cast<FMResourceInfo>(OrvelDB::context().importObject(FMResourceInfo::kEntityName, dict));
    // Import fails for non-dictionaries, so callers can skip such items without checking first.
    if (!row)
        return nullptr;
    const base::Value* files = base::getArray(dict, "audiolist");
    // A missing or non-array "audiolist" gives the row an empty file list rather than keeping old
    // files.
    row->setAudiolistArray(files ? FMFileInfo::saveFMFileInfo(*files) : FMFileInfoList());
    return row;
}

std::shared_ptr<FMResourceInfo> storeWithCard(const base::Value& dict, const std::string& cardTitle)
{
    auto row = importResource(dict);
    if (row)
        row->setShowType(cardTitle);
    return row;
}

} // namespace

FMResourceInfoList FMResourceInfo::saveFMResourceInfo(const base::Value& resources, bool isUpdate)
{
    FMResourceInfoList rows;
    if (!resources.is_array())
        return rows;
    for (const auto& dict : resources) {
        auto row = importResource(dict);
        if (!row)
            continue;
        // Only the batch's first row has its name computed; every later row copies it, so a first
        // name of "" spreads to the whole batch.
        if (!rows.empty())
            row->setFirstName(rows.front()->firstName());
        else if (isUpdate)
            row->setFirstName(row->title());
        else
            row->setFirstName(getNewsetNameWithGroupID(row->programId(), row->source_id()));
        rows.push_back(std::move(row));
    }
    OrvelDB::save();
    return rows;
}

std::shared_ptr<FMResourceInfo> FMResourceInfo::saveHeaderResourceInfo(const base::Value& dict,
                                                                       const std::string& cardTitle)
{
    auto row = storeWithCard(dict, cardTitle);
    if (row)
        OrvelDB::save();
    return row;
}

FMResourceInfoList FMResourceInfo::saveBodyResourceInfo(const base::Value& resources, const std::string& cardTitle)
{
    FMResourceInfoList rows;
    if (!resources.is_array())
        return rows;
    for (const auto& dict : resources)
        if (auto row = storeWithCard(dict, cardTitle))
            rows.push_back(std::move(row));
    OrvelDB::save();
    return rows;
}

std::string FMResourceInfo::getNewsetNameWithGroupID(const std::string& programId, const std::string& sourceId)
{
    // The first stored row of this program that has a first name; "" when there is none or it is
    // empty, and no rows are then changed.
    auto first = std::dynamic_pointer_cast<FMResourceInfo>(OrvelDB::context().findFirstMatching(
        kEntityName, Predicate::format("programId == %@ && firstName <> NULL", programId)));
    if (!first || first->firstName().empty())
        return "";
    std::string name = first->firstName();
    setNewsetNameWith(sourceId, name);
    return name;
}

void FMResourceInfo::setNewsetNameWith(const std::string& sourceId, const std::string& firstName)
{
    // The rows of this source that hang under body or header info; only those with an empty first
    // name are filled in, so existing names are kept.
    auto rows = store::castAll<FMResourceInfo>(OrvelDB::context().findAllMatching(
        kEntityName, Predicate::format("source_id == %@ && (bodyFMInfo <> NULL || headerFMInfo <> NULL)", sourceId)));
    for (const auto& row : rows)
        if (row->firstName().empty())
            row->setFirstName(firstName);
    OrvelDB::save();
}

void FMResourceInfo::deleteFMResourceInfo()
{
    // Removes every resource row, not only those of one program or source.
    OrvelDB::context().truncate(kEntityName);
    OrvelDB::save();
}
