#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/foundation/VideoAdContext.h"
#include "platform/base/Json.h"
#include "app/model/ADHeadInfo.h"
#include "app/model/ADPauseInfo.h"
#include "platform/base/Value.h"

class ADVideoInfo;

// The process-wide context of the pre-roll ad request: the ad units per ad kind from
// the ad configuration, the current ad type, the custom parameters that describe the
// feature and the viewer, the parameters the request sends, and the queue of pre-roll
// ads with the one now playing. Main thread only.
class OVADConfigVideo : public VideoAdContext {
    struct Token { };

public:
    // Made once, on first use, and installed as the video-ad context.
    static std::shared_ptr<OVADConfigVideo> shareInstance();
    explicit OVADConfigVideo(Token);

    // Ad types as the player sets them, and the ad kind each selects.
    static constexpr uint64_t kTypeVideo = 0;
    static constexpr uint64_t kTypeFocus = 1;
    static constexpr uint64_t kTypeLianbo = 2;
    static constexpr uint64_t kTypeWeMedia = 3;
    static constexpr uint64_t kTypeSpecial = 4;

    // Takes the "ADUNITID" dictionary of the ad configuration.
    void saveOVADConfigVideo(const base::Value& unitConfig);

    uint64_t adType() const { return m_adType; }
    void setAdType(uint64_t type);
    double duration() const { return m_duration; }
    void setDuration(double seconds);
    bool openFirst() const { return m_openFirst; }
    void setOpenFirst(bool first);
    uint64_t videoCount() const { return m_videoCount; }
    void setVideoCount(uint64_t count);
    uint64_t topicCount() const { return m_topicCount; }
    void setTopicCount(uint64_t count);
    const std::optional<std::string>& videoID() const { return m_videoID; }
    void setVideoID(const std::optional<std::string>& guid);
    const std::optional<std::string>& channel() const { return m_channel; }
    void setChannel(const std::optional<std::string>& channelId);
    const std::optional<std::string>& wemeida() const { return m_wemeida; }
    void setWemeida(const std::optional<std::string>& account);
    const std::optional<std::string>& subject() const { return m_subject; }
    void setSubject(const std::optional<std::string>& topicId);
    const std::optional<std::string>& title() const { return m_title; }
    void setTitle(const std::optional<std::string>& title);
    const std::optional<std::string>& mProv() const { return m_mProv; }
    void setMProv(const std::optional<std::string>& province);
    const std::optional<std::string>& mCity() const { return m_mCity; }
    void setMCity(const std::optional<std::string>& city);

    // The custom parameters, "&"-joined key=value pairs (values already URL-encoded).
    std::string customString() const;
    // The request parameters for every head unit of the current ad type; nothing when
    // the kind has no head unit.
    std::optional<base::Value> paramsWithAllUnitID();
    // The same for one unit; nothing without a unit.
    std::optional<base::Value> paramsWithUnitID(const std::optional<std::string>& unitId);
    std::optional<base::Value> headParams() { return paramsWithUnitID(headUnitID); }
    std::optional<base::Value> pauseParams() { return paramsWithUnitID(pauseUnitID); }
    // The head units of the current ad type; nothing when there are none.
    std::optional<std::vector<std::string>> getAllUnitID() const;

    // Head-unit rotation: the kind's first unit, then the next one at each update.
    void resetUnitIDForHead();
    // True when the position had run past the end of the list.
    bool updateUnitIDForHead();

    // Queues the pre-roll ads; the first becomes the current one.
    void setAdInfoList(std::vector<std::shared_ptr<ADVideoInfo>> ads);
    const std::vector<std::shared_ptr<ADVideoInfo>>& adInfoList() const { return m_adInfoList; }
    // Steps to the next queued ad; nothing (and the queue rewound) past the end.
    static std::shared_ptr<ADVideoInfo> nextADInfo();

    // The address of the video-ad request ("multinterface"); its query travels with every request.
    std::optional<std::string> interface;
    std::shared_ptr<ADHeadInfo> headAD;
    std::shared_ptr<ADPauseInfo> pauseAD;
    // Ad type → ad kind.
    std::map<uint64_t, std::string> channelDict;
    std::optional<std::string> headUnitID;
    std::optional<std::string> pauseUnitID;
    int64_t headIndex = 0;
    // The custom parameters by key, URL-encoded, in the order they were first set.
    base::Value customDict = base::Value::object();
    // The player's items for the queued ads.
    std::vector<std::shared_ptr<base::Object>> items;
    std::shared_ptr<ADVideoInfo> currentInfo;
    int64_t infoIndex = 0;

private:
    // The ad kind of the current type ("" when the type selects none).
    std::string currentKind() const;
    void setCustom(const char* key, const std::optional<std::string>& value);
    std::optional<base::Value> params(const std::string& unitText);

    uint64_t m_adType = 0;
    double m_duration = 0;
    bool m_openFirst = false;
    uint64_t m_videoCount = 0;
    uint64_t m_topicCount = 0;
    std::optional<std::string> m_videoID, m_channel, m_wemeida, m_subject, m_title, m_mProv, m_mCity;
    std::vector<std::shared_ptr<ADVideoInfo>> m_adInfoList;
};
