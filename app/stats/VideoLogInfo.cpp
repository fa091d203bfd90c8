/*
 * Derives the fields of a play record from the played item by testing its class in a fixed order,
 * together with the shared play context and the application state. Each branch writes its own
 * subset of fields. Fields that a branch leaves alone keep what initData or the previous
 * setLogInfo left, so initData between records matters. After the branch, firstPage and
 * editorChannelID are set for every item. editorChannelID comes from the play context for related
 * videos and live channels, and from the global editor channel id otherwise.
 */
#include "app/stats/VideoLogInfo.h"
#include "platform/base/Json.h"

#include <cmath>
#include <cstdint>

#include "app/foundation/AppState.h"
#include "app/foundation/GeneralUtils.h"
#include "app/foundation/PlayContext.h"
#include "app/model/FMResourceInfo.h"
#include "app/model/OVHomeInfo.h"
#include "app/model/OVHomeWeMediaBodyInfo.h"
#include "app/model/OVLiveChannelInfo.h"
#include "app/model/OVSccVideoInfo.h"
#include "app/model/OVVideoInfo.h"

using namespace LogItemFields;

namespace {

// "s" up to 300 seconds, "l" above (the duration's integer value).
std::string lengthClass(const std::string& duration)
{
    // For example, "301" gives "l" and "300" gives "s".
    return base::intValue(duration) > 300 ? "l" : "s";
}

// The progress, cut to the item's duration. A duration of 0 (none, or none readable)
// cuts nothing: the time played is still reported.
float cappedPlayTime(float progress, double duration)
{
    // For example, progress 130 with duration 120 gives 120, while duration 0 or 150 gives 130.
    if (duration > 0 && duration < progress)
        return static_cast<float>(duration);
    return progress;
}

std::string stalls(int64_t count)
{
    // For example, 3 gives "3", and 0 gives "" so that no stalls shows as an empty field.
    return count != 0 ? std::to_string(count) : std::string();
}

// A number as text, as a number's description reads ("600", "12.5").
std::string numberText(std::optional<double> value)
{
    // An absent value gives "".
    return value ? base::asString(base::Value(*value)) : std::string();
}

} // namespace

void VideoLogInfo::initData()
{
    ID = channel = name = lengthType = playType = SP = BN = tag = VID = VGUID = "";
    weMediaId = weMediaName = intelName = editorChannelID = vlength = "";
    // These two return to "no" rather than to empty, matching their declared defaults.
    downloadPlay = "no";
    firstPage = "no";
    playTime = 0;
    ynwait = 0;
}

void VideoLogInfo::setLogInfo(const LogItem& item, float progress, bool firstFrame, bool isDownload,
                              const std::string& tagTab)
{
    downloadPlay = isDownload ? "yes" : "no";
    setLogInfo(item, progress, firstFrame, tagTab);
}

void VideoLogInfo::setLogInfo(const LogItem& item, float progress, bool firstFrame, const std::string& tagTab)
{
    // Cleared first, so branches that never set tag (live channel, dictionary) end with an empty
    // tag.
    tag = "";
    auto state = AppState::current();
    // A stored wait of 0 makes resetDiffPlayTime(false) run first, so the value read below is
    // whatever that call leaves.
    if (state && state->diffPlayTime == 0)
        GeneralUtils::resetDiffPlayTime(false);
    // The stored wait is divided by 1000 and its sign is dropped: -2500 gives 2.5. Without an
    // application state it is 0.
    ynwait = state ? std::fabs(state->diffPlayTime) / 1000 : 0;

    auto context = PlayContext::current();
    const bool audioMode = context && context->isAudioMode;
    // Without a play context both stall counts are 0, so BN ends up empty.
    const int64_t stuck = context ? context->stuckCount : 0;
    const int64_t liveStuck = context ? context->liveStuckCount : 0;
    // Kept for the editor-channel choice after the branches.
    const bool isLiveChannel = static_cast<bool>(as<OVLiveChannelInfo>(item));

    if (auto live = as<OVLiveChannelInfo>(item)) {
        // downloadPlay is not touched here, so it stays as the five-argument overload or initData
        // left it.
        playType = audioMode ? "la" : "lv";
        vlength = "";
        BN = stalls(liveStuck);
        channel = "";
        playTime = progress;
        ID = !live->title().empty() ? live->title() : live->cName();
        name = context ? context->liveTitle : std::string();
        intelName = name;
    } else if (auto video = as<OVVideoInfo>(item)) {
        // The video branches force "no", overriding any flag passed to the five-argument overload.
        downloadPlay = "no";
        ID = !video->guid().empty() ? video->guid() : video->itemId();
        channel = markedPath(video->searchPath(), video->memberType());
        VID = video->itemId();
        VGUID = video->guid();
        SP = video->cpName();
        playType = audioMode ? "ra" : "rv";
        const std::optional<double> duration = video->duration();
        // The duration is truncated before the comparison: 300.9 becomes 300 and gives "s". An
        // absent duration also gives "s".
        lengthType = duration && static_cast<int64_t>(*duration) > 300 ? "l" : "s";
        vlength = numberText(duration);
        weMediaId = video->we_id();
        weMediaName = video->we_name();
        BN = stalls(stuck);
        // An absent duration counts as 0, so nothing is cut.
        playTime = cappedPlayTime(progress, duration.value_or(0));
        // This choice also decides where editorChannelID comes from at the end: "relate" takes the
        // play context's id.
        if (video->memberType() == "vrvideo")
            tag = "";
        else
            tag = !video->topicId().empty() ? "topic" : "relate";
        intelName = !video->title().empty() ? video->title() : video->name();
    } else if (auto home = as<OVHomeInfo>(item)) {
        downloadPlay = "no";
        ID = !home->meb_guid().empty() ? home->meb_guid() : home->itemId();
        channel = markedPath(home->meb_searchPath(), home->memberType());
        const std::string kind = home->memberType();
        // These kinds are lower case here, while the share record compares "vrLive" and
        // "liveRoom". The live ID replaces the guid set just above.
        if (kind == "vrlive" || kind == "liveroom") {
            ID = home->infoId();
            playType = "lv";
            lengthType = "";
        } else {
            // A feed item plays as video even in audio mode.
            playType = "rv";
            lengthType = lengthClass(home->meb_duration());
        }
        VID = home->itemId();
        VGUID = home->meb_guid();
        SP = home->meb_cpName();
        vlength = home->meb_duration();
        weMediaId = home->we_id();
        weMediaName = home->we_name();
        BN = stalls(stuck);
        // A live room's progress is still cut to meb_duration here. Only "vrlive" undoes the cut
        // below.
        playTime = cappedPlayTime(progress, base::doubleValue(home->meb_duration()));
        if (kind == "video" || kind == "vrvideo") {
            tag = "";
        } else if (kind == "vrlive") {
            tag = "";
            playTime = progress;
        } else {
            // Every other kind gets "topic", including "liveroom".
            tag = "topic";
        }
        intelName = home->title();
    } else if (auto body = as<OVHomeWeMediaBodyInfo>(item)) {
        downloadPlay = "no";
        ID = !body->meb_guid().empty() ? body->meb_guid() : body->itemId();
        channel = body->meb_searchPath();
        VID = body->itemId();
        VGUID = body->meb_guid();
        SP = body->meb_cpName();
        playType = audioMode ? "ra" : "rv";
        lengthType = lengthClass(body->meb_duration());
        vlength = body->meb_duration();
        // A self-media body never reports self-media ids.
        weMediaId = weMediaName = "";
        BN = stalls(stuck);
        playTime = cappedPlayTime(progress, base::doubleValue(body->meb_duration()));
        tag = body->memberType() == "vrvideo" ? "" : "relate";
        intelName = body->title();
    } else if (auto row = as<OVSccVideoInfo>(item)) {
        // This row kind is always reported as downloaded.
        downloadPlay = "yes";
        ID = row->guid();
        channel = row->searchPath();
        VID = row->itemId();
        VGUID = row->guid();
        SP = row->cpName();
        playType = audioMode ? "ra" : "rv";
        lengthType = lengthClass(row->duration());
        vlength = row->duration();
        weMediaId = row->weMediaId();
        weMediaName = row->weMediaName();
        BN = stalls(stuck);
        playTime = cappedPlayTime(progress, base::doubleValue(row->duration()));
        tag = "";
        intelName = row->title();
    } else if (const base::Value* dic = dictionary(item)) {
        ID = base::getString(*dic, "videoId");
        VGUID = ID;
        channel = VID = SP = lengthType = "";
        name = base::getString(*dic, "title");
        playType = audioMode ? "la" : "lv";
        vlength = "";
        BN = stalls(liveStuck);
        playTime = progress;
        weMediaId = weMediaName = "";
        intelName = name;
    } else if (auto audio = as<FMResourceInfo>(item)) {
        downloadPlay = "no";
        ID = VID = VGUID = audio->source_id();
        playType = "fm";
        tag = tagTab;
        vlength = audio->duration();
        BN = stalls(stuck);
        playTime = cappedPlayTime(progress, base::doubleValue(audio->duration()));
        intelName = audio->title();
    }

    firstPage = firstFrame ? "yes" : "no";
    // Without a play context these cases get an empty editor channel id.
    if (tag == "relate" || isLiveChannel)
        editorChannelID = context ? context->logChannelId : std::string();
    else
        editorChannelID = editorChannelId();
}
