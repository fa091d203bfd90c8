/*
 * Turns the "bodyList" videos of one self-media page into stored rows and keeps those that pass
 * the checks. Each item is imported and normalised: its member type is lower-cased and the
 * account's name and picture are copied when an account is given. Then invalid rows are removed,
 * and the image list is joined, the video files rebuilt, and the request type and title lines set.
 * Nothing here saves; the page save in OVHomeWeMediaInfo commits the rows.
 */
#include "app/model/OVHomeWeMediaBodyInfo.h"
#include "platform/base/Json.h"

#include "app/foundation/GeneralUtils.h"
#include "app/model/OVHomeWeMediaInfo.h"
#include "app/model/OrvelDB.h"
#include "app/model/TitleLineCount.h"
#include "platform/base/Strings.h"
#include "platform/store/Predicate.h"

using store::Predicate;

namespace {

// Picture addresses as text entries or as dictionaries with an "image".
std::optional<std::string> ovHomeWeMediaBodyInfoStoreJoinedImages(const base::Value& item)
{
    // No "imageList", or an empty one, gives no value. For example, ["a", {"image": "b"}, 7]
    // yields "a" and "b"; entries that are neither text nor carry an "image" are dropped.
    const base::Value* images = base::getArray(item, "imageList");
    if (!images || images->empty())
        return std::nullopt;
    std::vector<std::string> urls;
    for (const auto& entry : *images) {
        if (entry.is_string())
            urls.push_back(entry.get<std::string>());
        else if (auto image = base::getOptString(entry, "image"))
            urls.push_back(*image);
    }
    if (urls.empty())
        return std::nullopt;
    return GeneralUtils::arrayChanegToString(urls);
}

} // namespace

OVHomeWeMediaBodyInfoList OVHomeWeMediaBodyInfo::saveHomeWeMediaBodyInfo(
    const base::Value& videos, const std::string& requestType, const std::shared_ptr<OVHomeWeMediaInfo>& account,
    unsigned /*refreshType*/)
{
    OVHomeWeMediaBodyInfoList kept;
    // An empty or non-array list imports nothing.
    if (!videos.is_array() || videos.empty())
        return kept;
    auto& ctx = OrvelDB::context();
    for (const auto& item : videos) {
        auto row = std::dynamic_pointer_cast<OVHomeWeMediaBodyInfo>(ctx.importObject(kEntityName, item));
        if (!row)
            continue;
        // Lower-casing comes first so the "vrvideo" test below also matches a value such as
        // "VRVideo".
        row->setMemberType(base::toLower(row->memberType()));
        // saveHomeWeMediaInfo passes an account only for "subscribe" and "subscribeAll" pages.
        if (account) {
            row->setWeMediaName(account->name());
            row->setWeMediaHeadPic(account->headPic());
        }
        // Failing rows leave the context, so the page never links to them.
        if (row->textView("title").empty() || row->meb_guid().empty() || row->itemId().empty()) {
            ctx.deleteObject(row);
            continue;
        }
        row->setOptString("imageList", ovHomeWeMediaBodyInfoStoreJoinedImages(item));
        // The media files, with the 360-degree names turned into the on-demand ones.
        const base::Value* member = base::getObject(item, "memberItem");
        const base::Value* files = member ? base::getArray(*member, "videoFiles") : nullptr;
        // Files the import may have attached from a top-level list are replaced.
        auto imported = row->videoFiles();
        ctx.deleteObjects(store::ObjectList(imported.begin(), imported.end()));
        // Without a "videoFiles" list in "memberItem", the row ends up with no files.
        row->setVideoFiles(files ? OVVideoFile::saveWeMediaVideofileInfo(*files, row->memberType() == "vrvideo")
                                 : OVVideoFileList());
        // The tag that deleteInfoWithRequestType matches.
        row->setRequestType(requestType);
        row->setLines(TitleLineCount::count(row->textView("title"), TitleLineCount::Layout::PictureBeside));
        kept.push_back(std::move(row));
    }
    return kept;
}

// The delete stays unsaved until the next save of the context.
void OVHomeWeMediaBodyInfo::deleteInfoWithRequestType(const std::string& requestType)
{
    OrvelDB::context().deleteMatching(kEntityName, Predicate::format("requestType == %@", requestType));
}
