/*
 * Imports video-detail rows into the store. importVideo creates the row from the dictionary and
 * attaches its file rows. The public savers then add the title line count, plus the topic fields
 * for topic videos. getVideoInfoByVideoId reads a stored row back by guid.
 */
#include "app/model/OVVideoInfo.h"
#include "platform/base/Json.h"

#include "app/model/OrvelDB.h"
#include "app/model/TitleLineCount.h"
#include "platform/base/Strings.h"
#include "platform/store/Predicate.h"

using store::AttributeType;

store::EntityDescription OVVideoInfo::entityDescription()
{
    store::EntityDescription e(kEntityName);
#define OV_ATTRIBUTE(type, name, setter, ...) OV_DESCRIBE_ATTRIBUTE(e, type, name, __VA_ARGS__)
#define OV_COLUMN(type, name, ...) OV_DESCRIBE_ATTRIBUTE(e, type, name, __VA_ARGS__)
#include "app/model/OVVideoInfo.def"
    // This is the inverse of OVVideoFile's "videoInfo" link.
    e.toMany("infoFiles", "OVVideoFile", "videoInfo");
    e.identifier("oVVideoInfoID");
    e.objectClass<OVVideoInfo>();
    return e;
}

std::shared_ptr<OVVideoInfo> OVVideoInfo::importVideo(const base::Value& dict, bool isVRVideo)
{
    // An empty dictionary is refused, as is a non-dictionary.
    if (!dict.is_object() || dict.empty())
        return nullptr;
    auto row = std::dynamic_pointer_cast<OVVideoInfo>(OrvelDB::context().importObject(kEntityName, dict));
    if (!row)
        return nullptr;
    if (const base::Value* files = base::getArray(dict, "videoFiles")) {
        // memberType is lowercased first, so "VRVideo" also matches the "vrvideo" check, and the
        // stored value stays lowercase.
        row->setMemberType(base::toLower(row->memberType()));
        bool vr = isVRVideo || row->memberType() == "vrvideo";
        OVVideoFileList rows = OVVideoFile::saveHomePageVideofileInfo(*files, vr);
        // An empty result does not overwrite infoFiles.
        if (!rows.empty())
            row->setInfoFiles(rows);
    }
    return row;
}

void OVVideoInfo::computeLines()
{
    // The text falls back to "name" when "title" is empty; when both are empty, lines is left as
    // it was.
    std::string_view text = textView("title").empty() ? textView("name") : textView("title");
    if (text.empty())
        return;
    setLines(TitleLineCount::count(text, TitleLineCount::Layout::PictureBeside));
}

std::shared_ptr<OVVideoInfo> OVVideoInfo::saveVideoInfo(const base::Value& dict, bool isVRVideo)
{
    auto row = importVideo(dict, isVRVideo);
    if (row)
        row->computeLines();
    return row;
}

std::vector<std::shared_ptr<OVVideoInfo>> OVVideoInfo::saveRelateVideosInfo(const base::Value& dict)
{
    std::vector<std::shared_ptr<OVVideoInfo>> rows;
    const base::Value* list = base::getArray(dict, "guidRelativeVideoInfo");
    if (!list)
        return rows;
    for (const auto& item : *list)
        if (auto row = saveVideoInfo(item, false))
            rows.push_back(std::move(row));
    return rows;
}

std::shared_ptr<OVVideoInfo> OVVideoInfo::saveTopicVideoInfo(const base::Value& dict, const std::string& topicId,
                                                             const std::string& topicType)
{
    // Topic videos never get the 360-degree flag from the caller; only their own memberType can
    // set it.
    auto row = importVideo(dict, false);
    if (!row)
        return nullptr;
    row->setTopicId(topicId);
    row->setTopicType(topicType);
    row->setIsTopic(true);
    // The line count is computed after the topic fields are set, as in saveVideoInfo.
    row->computeLines();
    return row;
}

std::shared_ptr<OVVideoInfo> OVVideoInfo::getVideoInfoByVideoId(const std::string& guid)
{
    // An empty guid returns nullptr without querying the store.
    if (guid.empty())
        return nullptr;
    // Returns the first stored row whose guid matches, or nullptr; no new row is made.
    return std::dynamic_pointer_cast<OVVideoInfo>(
        OrvelDB::context().findFirstMatching(kEntityName, store::Predicate::format("guid == %@", guid)));
}
