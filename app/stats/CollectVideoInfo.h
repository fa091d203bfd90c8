/*
 * Holds the fields of one favourite record; setCollectInfoWithvideoId fills them all in one call,
 * and initData resets every field to the empty text.
 */
#pragma once

#include <string>

#include "platform/base/Object.h"

// Values of a favourite record ("store").
class CollectVideoInfo : public base::Object {
public:
    std::string videoId;
    std::string editorChannelId;
    std::string statisticId; // channel path
    std::string weMediaId;
    std::string pageId;
    std::string action; // "yes" add, "no" remove

    void initData() { videoId = editorChannelId = statisticId = weMediaId = pageId = action = ""; }
    void setCollectInfoWithvideoId(const std::string& video, const std::string& echId, const std::string& chId,
                                   const std::string& wmId, bool add, const std::string& page)
    {
        videoId = video;
        editorChannelId = echId;
        statisticId = chId;
        weMediaId = wmId;
        // The bool is turned into text here, and the store sender copies this word unchanged into
        // the record's "yn" key.
        action = add ? "yes" : "no";
        pageId = page;
    }
};
