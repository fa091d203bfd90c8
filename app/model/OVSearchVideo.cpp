/*
 * Turns the items array of a search reply into in-memory video objects. The mapper copies the text
 * fields, and saveSearchVideo adds the two things the mapper does not cover: the numeric media id
 * and the title's line count. Items the model helper rejects are skipped, so the list can be
 * shorter than the array.
 */
#include "app/model/OVSearchVideo.h"
#include "platform/base/Json.h"

#include "app/model/TitleLineCount.h"

const JsonMapper<OVSearchVideo>& OVSearchVideo::jsonMapper()
{
    // The mapper is built on the first call and shared after that; only the title carries a length
    // limit.
    static const auto mapper = JsonMapper<OVSearchVideo>()
                                   .text("documentid", &OVSearchVideo::documentid)
                                   .text("title", &OVSearchVideo::title, base::limits::kMaxShortTextBytes)
                                   .text("posterurl", &OVSearchVideo::posterurl)
                                   .text("stills", &OVSearchVideo::stills)
                                   .text("videurl", &OVSearchVideo::videurl)
                                   .text("duration", &OVSearchVideo::duration)
                                   .text("playTime", &OVSearchVideo::playTime)
                                   .text("date", &OVSearchVideo::date)
                                   .text("memberType", &OVSearchVideo::memberType)
                                   .text("medianame", &OVSearchVideo::medianame)
                                   .text("mediaHeadPic", &OVSearchVideo::mediaHeadPic);
    return mapper;
}

OVSearchVideoList OVSearchVideo::saveSearchVideo(const base::Value& items)
{
    OVSearchVideoList videos;
    // Anything but an array yields an empty list, which OVSearchResult::saveSearchVideoResult
    // turns into nullptr.
    if (!items.is_array())
        return videos;
    for (const auto& item : items) {
        auto video = JsonModel::modelWithDictionary<OVSearchVideo>(item);
        if (!video)
            continue;
        // The media id is read by hand because the mapper is given only text fields here; a number
        // or text is accepted, and anything else leaves mediaid unset.
        if (const base::Value* id = base::find(item, "mediaid"); id && (id->is_number() || id->is_string()))
            video->mediaid = base::asInt(*id);
        // For an empty title, lines stays unset instead of counting zero lines.
        if (!video->title.empty())
            video->lines = TitleLineCount::count(video->title, TitleLineCount::Layout::PictureBeside);
        videos.push_back(std::move(video));
    }
    return videos;
}
