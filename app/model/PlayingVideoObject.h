#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/model/OVVideoFile.h"
#include "platform/base/Object.h"
#include "platform/base/Value.h"
#include "platform/store/ManagedObject.h"

// The player's item: whatever the user plays, normalised to one kind of object.
// Made for one play request and never stored.
class PlayingVideoObject : public base::Object {
public:
    std::string meb_id;
    // "video", "vrvideo", "live", "liveroom", "vrlive", "lianbo", "cmpptopic", "focus" ...
    std::string memberType;
    // Video guid, live channel id or audio resource id.
    std::string guid;
    std::string image;
    std::string title;
    // Play count text, or the duration of an audio resource.
    std::string playTime;
    std::string topicId;
    // "lianbo", "cmpptopic" or "focus".
    std::string topicType;
    // The address (or local file) fixed for the item, when there is one.
    std::string mediaUrl;
    std::string audioUrl;
    std::string mUrl;
    // The stream a live channel gives for store review.
    std::string videoInReview;
    std::string weMedia;
    // Media files by definition: OVVideoFile rows, or the audio files of an audio resource.
    store::ObjectList videoFiles;
    // Seconds, as text.
    std::string duration;
    bool isDownLoad = false;
    bool isFromPush = false;
    bool isWeMedia = false;
    bool isLiveMedia = false;

    // The media-file rows among videoFiles.
    OVVideoFileList videoFileRows() const;

    // A new item from a feed item, a video detail, a live channel, a history or cache
    // row or an audio resource; nullptr for anything else.
    static std::shared_ptr<PlayingVideoObject> changeToPlayingObject(const std::shared_ptr<base::Object>& object);
    // A new item from a push message's dictionary; nullptr for any other value.
    static std::shared_ptr<PlayingVideoObject> changeToPlayingObject(const base::Value& push);

    static bool isLiveKind(const std::string& memberType);
    static bool isTopicKind(const std::string& memberType);
};
