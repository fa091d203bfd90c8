#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/model/JsonMapper.h"
#include "platform/base/Object.h"
#include "platform/base/Value.h"

class OVSearchResult;
class OVSearchVideo;
using OVSearchVideoList = std::vector<std::shared_ptr<OVSearchVideo>>;

// One video found by a search. Search results live only as long as the screen that
// shows them, so they are kept in memory and never stored.
class OVSearchVideo : public base::Object {
public:
    static const JsonMapper<OVSearchVideo>& jsonMapper();

    // One video per dictionary of the reply's items, in order; empty for none.
    static OVSearchVideoList saveSearchVideo(const base::Value& items);

    // "v_" followed by the video's guid.
    std::string documentid;
    std::string title;
    std::string posterurl;
    std::string stills;
    std::string videurl;
    std::string duration;
    std::string playTime;
    std::string date;
    // "vrvideo" for a VR video.
    std::string memberType;
    std::optional<int64_t> mediaid;
    std::string medianame;
    std::string mediaHeadPic;
    // Title line count; nothing for a video without a title.
    std::optional<int64_t> lines;
    std::weak_ptr<OVSearchResult> searchVideoResult;
};
