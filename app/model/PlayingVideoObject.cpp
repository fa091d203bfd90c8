/*
 * Turns whatever the user chose to play into a PlayingVideoObject: a feed row, a video detail, a
 * live channel, an offline download row, an audio resource or a push dictionary.
 * changeToPlayingObject picks the builder by trying a dynamic_pointer_cast for each source class
 * in turn. Each builder copies the fields the player reads and works out the audio address from
 * the item's media files. The live-channel builder makes media-file objects that are never stored,
 * and the offline builder looks for the audio track beside the downloaded file.
 */
#include "app/model/PlayingVideoObject.h"
#include "platform/base/Json.h"

#include "app/foundation/AppState.h"
#include "app/model/DownloadManagerContext.h"
#include "app/model/FMResourceInfo.h"
#include "app/model/ModelValues.h"
#include "app/model/OVHomeInfo.h"
#include "app/model/OVLiveChannelInfo.h"
#include "app/model/OVSccVideoInfo.h"
#include "app/model/OVVideoInfo.h"
#include "app/model/OrvelDB.h"
#include "platform/base/Files.h"
#include "platform/base/Strings.h"

namespace {

using Item = std::shared_ptr<PlayingVideoObject>;

Item fromHomeInfo(const OVHomeInfo& row)
{
    auto item = std::make_shared<PlayingVideoObject>();
    item->memberType = row.memberType();
    OVVideoFileList files = row.videoFiles();
    item->videoFiles.assign(files.begin(), files.end());
    item->guid = row.meb_guid();
    item->title = row.title();
    item->meb_id = row.meb_id();
    item->image = row.imageList();
    item->playTime = row.playTime();
    item->topicId = row.meb_topicId();
    // Feed rows carry the topic kind in memberType, so topicType is set only for "lianbo",
    // "cmpptopic" or "focus" and stays empty otherwise.
    if (PlayingVideoObject::isTopicKind(row.memberType()))
        item->topicType = row.memberType();
    item->isLiveMedia = PlayingVideoObject::isLiveKind(row.memberType());
    // Only live kinds get a fixed address; other feed items keep mediaUrl empty and have only
    // their files.
    if (item->isLiveMedia)
        item->mediaUrl = row.meb_liveUrl();
    // The live flag goes to getAuidoUrl along with the files; when it gives nothing, the audio
    // address is an empty string.
    item->audioUrl = OVVideoFile::getAuidoUrl(files, item->isLiveMedia).value_or("");
    item->mUrl = row.meb_mUrl();
    item->weMedia = row.we_id();
    item->duration = row.meb_duration();
    return item;
}

Item fromVideoInfo(const OVVideoInfo& row)
{
    auto item = std::make_shared<PlayingVideoObject>();
    // A video of a topic reports the topic kind as its memberType, for example "focus" rather than
    // "video"; a plain detail keeps its own memberType.
    item->memberType = row.topicType().empty() ? row.memberType() : row.topicType();
    OVVideoFileList files = row.infoFiles();
    item->videoFiles.assign(files.begin(), files.end());
    item->guid = row.guid();
    // Falls back to name when the reply gave no title.
    item->title = row.title().empty() ? row.name() : row.title();
    item->image = row.image();
    item->playTime = row.playTime();
    item->topicId = row.topicId();
    item->topicType = row.topicType();
    item->audioUrl = OVVideoFile::getAuidoUrl(files, false).value_or("");
    item->mUrl = row.mUrl();
    item->weMedia = row.we_id();
    item->duration = ModelValues::numberText(row.duration());
    return item;
}

Item fromLiveChannel(const OVLiveChannelInfo& channel)
{
    auto item = std::make_shared<PlayingVideoObject>();
    item->guid = channel.channelId();
    item->meb_id = channel.channelId();
    // cName is preferred; title is used only when cName is empty.
    item->title = channel.cName().empty() ? channel.title() : channel.cName();
    item->image = channel.img490_490();
    item->mediaUrl = channel.video();
    item->mUrl = channel.mUrl();
    item->videoInReview = channel.videoInReview();
    item->duration = "0";
    item->isLiveMedia = true;

    // The channel's streams as media-file rows that only the item holds: nothing reads them
    // from the store, and each play of a channel would otherwise add its rows to the file.
    auto state = AppState::current();
    // With no current AppState, the review stream is not used.
    bool inReview = state && state->isRealInReview;
    OVVideoFileList files;
    auto add = [&](const std::string& channelAddress, const char* useType, const std::string& address) {
        // Presence is judged by the channel's own field, not by the address passed in: in review,
        // with video "a" and videoInReview "b", one "video" file is made with address "b", but
        // with an empty video none is made.
        if (channelAddress.empty())
            return;
        auto file = OrvelDB::context().makeUnstored<OVVideoFile>(OVVideoFile::kEntityName);
        // A file that cannot be made drops that stream without notice.
        if (!file)
            return;
        file->setUseType(useType);
        file->setMediaUrl(address);
        files.push_back(std::move(file));
    };
    add(channel.video(), "video", inReview ? channel.videoInReview() : channel.video());
    add(channel.videoH(), "videoH", channel.videoH());
    add(channel.videoM(), "videoM", channel.videoM());
    add(channel.videoL(), "videoL", channel.videoL());
    add(channel.audio(), "audio", channel.audio());
    item->videoFiles.assign(files.begin(), files.end());
    // When getAuidoUrl gives nothing, for example with no "audio" stream, audioUrl is empty.
    item->audioUrl = OVVideoFile::getAuidoUrl(files, true).value_or("");
    return item;
}

// The audio track of an offline video beside its file, also after the application's
// folder moved (the file is then looked up by name in the current offline folder).
std::string offlineAudioFile(const std::string& localPath)
{
    if (localPath.empty())
        return "";
    std::string path = localPath;
    if (!base::fs::exists(path)) {
        // Without a '/', rfind gives npos and npos + 1 wraps to 0, so the whole path is taken as
        // the name.
        std::string name = localPath.substr(localPath.rfind('/') + 1);
        auto moved = base::fs::confinedPath(DownloadManagerContext::offlineVideoDirectory(), name);
        // When confinedPath gives no path for the name in the offline folder, the item has no
        // audio track.
        if (!moved)
            return "";
        path = *moved;
    }
    // Every ".mp4" in the path becomes ".m4a", so ".../abc.mp4" turns into ".../abc.m4a"; that
    // path is returned only if such a file exists.
    path = base::replaceAll(path, ".mp4", ".m4a");
    return base::fs::isFile(path) ? path : "";
}

Item fromSccRow(const OVSccVideoInfo& row)
{
    auto item = std::make_shared<PlayingVideoObject>();
    item->guid = row.guid();
    item->title = row.title();
    item->image = row.videoImg();
    // The video address is the stored path as it is; only the audio lookup follows a moved folder.
    item->mediaUrl = row.localPath();
    item->audioUrl = offlineAudioFile(row.localPath());
    item->weMedia = row.weMediaId();
    item->duration = row.duration();
    item->isDownLoad = true;
    return item;
}

Item fromAudioResource(const FMResourceInfo& resource)
{
    auto item = std::make_shared<PlayingVideoObject>();
    auto files = resource.audiolistArray();
    item->videoFiles.assign(files.begin(), files.end());
    item->guid = resource.source_id();
    item->title = resource.title();
    item->image = resource.img370_370();
    // Both playTime and duration carry the resource's duration.
    item->playTime = resource.duration();
    item->audioUrl = resource.getAudioPlayUrl().value_or("");
    item->duration = resource.duration();
    return item;
}

} // namespace

OVVideoFileList PlayingVideoObject::videoFileRows() const
{
    return store::castAll<OVVideoFile>(videoFiles);
}

bool PlayingVideoObject::isLiveKind(const std::string& memberType)
{
    // These are exact, case-sensitive matches; any other kind, "vrvideo" included, is not live.
    return memberType == "live" || memberType == "liveroom" || memberType == "vrlive";
}

bool PlayingVideoObject::isTopicKind(const std::string& memberType)
{
    return memberType == "lianbo" || memberType == "cmpptopic" || memberType == "focus";
}

std::shared_ptr<PlayingVideoObject> PlayingVideoObject::changeToPlayingObject(
    const std::shared_ptr<base::Object>& object)
{
    // The casts are tried in this order and the first match wins; a null object fails every cast
    // and yields nullptr.
    if (auto row = std::dynamic_pointer_cast<OVHomeInfo>(object))
        return fromHomeInfo(*row);
    if (auto row = std::dynamic_pointer_cast<OVVideoInfo>(object))
        return fromVideoInfo(*row);
    if (auto channel = std::dynamic_pointer_cast<OVLiveChannelInfo>(object))
        return fromLiveChannel(*channel);
    if (auto row = std::dynamic_pointer_cast<OVSccVideoInfo>(object))
        return fromSccRow(*row);
    if (auto resource = std::dynamic_pointer_cast<FMResourceInfo>(object))
        return fromAudioResource(*resource);
    return nullptr;
}

std::shared_ptr<PlayingVideoObject> PlayingVideoObject::changeToPlayingObject(const base::Value& push)
{
    // Anything but a JSON object gives nullptr.
    if (!push.is_object())
        return nullptr;
    auto item = std::make_shared<PlayingVideoObject>();
    item->memberType = base::getString(push, "type");
    item->guid = base::getString(push, "videoId");
    item->title = base::getString(push, "title");
    item->mediaUrl = base::getString(push, "url");
    item->duration = "0";
    // A push item gets no media files: it plays from the "url" value, and isLiveMedia follows the
    // "type" value through isLiveKind.
    item->isFromPush = true;
    item->isLiveMedia = isLiveKind(item->memberType);
    return item;
}
