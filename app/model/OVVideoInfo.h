#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/model/EntityAccessors.h"
#include "app/model/OVVideoFile.h"
#include "platform/base/Value.h"
#include "platform/store/EntityDescription.h"
#include "platform/store/ManagedObject.h"

// A stored video detail: the reply of the video-detail request, an entry of the
// related videos, or a video of a topic. Its saves leave the rows for the next save
// of the store.
class OVVideoInfo : public store::ManagedObject {
public:
    static constexpr const char* kEntityName = "OVVideoInfo";
    static store::EntityDescription entityDescription();

#define OV_ATTRIBUTE OV_ATTRIBUTE_ACCESSORS
#include "app/model/OVVideoInfo.def"
    // Duration in seconds; nothing when the reply gave none.
    std::optional<double> duration() const
    {
        return getOptDouble("duration");
    }
    void setDuration(double seconds)
    {
        setDouble("duration", seconds);
    }
    // The media files in reply order.
    OVVideoFileList infoFiles() const
    {
        return getObjects<OVVideoFile>("infoFiles");
    }
    void setInfoFiles(const OVVideoFileList& files)
    {
        setObjects("infoFiles", files);
    }

    // The title line count; kept with the row object, not stored.
    std::optional<int64_t> lines() const
    {
        return m_lines;
    }
    void setLines(std::optional<int64_t> lines)
    {
        m_lines = lines;
    }

    // The stored detail, or nullptr for an empty dictionary. Not saved.
    static std::shared_ptr<OVVideoInfo> saveVideoInfo(const base::Value& dict, bool isVRVideo);
    // Rows of the reply's "guidRelativeVideoInfo" list, in order; empty when none. Not saved.
    static std::vector<std::shared_ptr<OVVideoInfo>> saveRelateVideosInfo(const base::Value& dict);
    // A topic's video with its topic; nullptr when the dictionary is missing. Not saved.
    static std::shared_ptr<OVVideoInfo> saveTopicVideoInfo(const base::Value& dict, const std::string& topicId,
                                                           const std::string& topicType);
    static std::shared_ptr<OVVideoInfo> getVideoInfoByVideoId(const std::string& guid);

private:
    // Import, media files and the title line count; the topic fields go in between.
    static std::shared_ptr<OVVideoInfo> importVideo(const base::Value& dict, bool isVRVideo);
    void computeLines();

    std::optional<int64_t> m_lines;
};
