/*
 * Fills a continuous-play record: the channel path comes from whichever of four item classes the
 * played item is, tried in order, and the run's type, seconds and count are copied in unchanged.
 */
#include "app/stats/OVPlayContinueLog.h"

#include "app/model/OVHomeInfo.h"
#include "app/model/OVHomeWeMediaBodyInfo.h"
#include "app/model/OVSccVideoInfo.h"
#include "app/model/OVVideoInfo.h"

using namespace LogItemFields;

void OVPlayContinueLog::setContinueInfoWithWithVideo(const LogItem& video, const std::string& playType,
                                                     const std::string& seconds, const std::string& count)
{
    std::string path;
    // Only the OVVideoInfo and OVHomeInfo paths pass through markedPath with the member type; the
    // other two are used bare, and an item of no listed class leaves chid empty.
    if (auto details = as<OVVideoInfo>(video))
        path = markedPath(details->searchPath(), details->memberType());
    else if (auto home = as<OVHomeInfo>(video))
        path = markedPath(home->meb_searchPath(), home->memberType());
    else if (auto body = as<OVHomeWeMediaBodyInfo>(video))
        path = body->meb_searchPath();
    else if (auto row = as<OVSccVideoInfo>(video))
        path = row->searchPath();
    chid = path;
    editorChannelId = LogItemFields::editorChannelId();
    dur = seconds;
    type = playType;
    num = count;
}
