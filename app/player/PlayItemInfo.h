#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/foundation/PlayContext.h"
#include "platform/base/Json.h"
#include "platform/base/Value.h"

class FMColumnInfo;
class OVTopicDetailInfo;

// A push message's payload dictionary held as the item to play.
class PlayPushPayload : public base::Object {
public:
    explicit PlayPushPayload(base::Value payload)
        : payload(std::move(payload))
    {
    }
    base::Value payload;
};

// A list of rows held by reference: a screen can hand over its own list, so that what it
// later changes in place is what next and previous walk. Assigning or clearing starts a
// list of the holder's own and leaves the one it held as it was.
class SharedObjectList {
public:
    using Items = std::vector<std::shared_ptr<base::Object>>;

    SharedObjectList()
        : m_items(std::make_shared<Items>())
    {
    }
    SharedObjectList& operator=(Items items)
    {
        m_items = std::make_shared<Items>(std::move(items));
        return *this;
    }
    template <class It> void assign(It first, It last) { m_items = std::make_shared<Items>(first, last); }
    void clear() { m_items = std::make_shared<Items>(); }
    // Holds the given list itself (a null list as an empty one of its own).
    void share(std::shared_ptr<Items> items) { m_items = items ? std::move(items) : std::make_shared<Items>(); }
    const std::shared_ptr<Items>& shared() const { return m_items; }

    size_t size() const { return m_items->size(); }
    bool empty() const { return m_items->empty(); }
    const std::shared_ptr<base::Object>& operator[](size_t i) const { return (*m_items)[i]; }
    Items::const_iterator begin() const { return m_items->begin(); }
    Items::const_iterator end() const { return m_items->end(); }

private:
    std::shared_ptr<Items> m_items;
};

// Content kinds of the play context (modelType).
enum class PlayModelType : uint64_t {
    Video = 0,
    Topic = 1,
    Live = 2,
    VRLive = 3,
    VRVideo = 4,
    List = 5,
    DownLoad = 6,
    FM = 7,
    FMDownLoad = 8,
};

// The process-wide play context: what is being played, in which list, of which
// content kind, from which position, and the play-log bookkeeping. The hosting
// screens fill it before they ask a player to play; the player and its controls
// read it. Main thread only.
class PlayItemInfo : public PlayContext {
public:
    // Made on first use and installed as the play context; never empty.
    static std::shared_ptr<PlayItemInfo> shareObject();

    // ---- Kind tests on the shared context, made at the moment of use ----
    static bool isPlayVideoType();
    static bool isPlayTopicType();
    static bool isPlayLiveType();
    // VR live only.
    static bool isPlayVRType();
    static bool isPlayVRVideoType();
    static bool isPlayListType();
    static bool isPlayFMType();
    static bool isPlayFMDownLoadType();
    // Any offline file, video (6) or audio (8).
    static bool isPlayDownLoadType();

    // ---- List stepping on the shared context ----
    // The next playable row, wrapping from the last to the first; ad rows are skipped.
    // Nothing when the list is empty, or when the row reached is of another kind.
    static std::shared_ptr<base::Object> nextPlayVideo();
    // The previous row, wrapping from the first to the last; nothing (with playIndex
    // left there) when that row is not a playable kind, ad rows included.
    static std::shared_ptr<base::Object> prevPlayVideo();
    // playIndex = the position of playVideo in videoList; unchanged when it is not there.
    static void updatePlayIndex();
    static void clearPlayInfo();

    uint64_t modelType() const { return m_modelType; }
    // Stores the kind and applies the audio-mode rule: audio for kinds 7 and 8, and
    // always while a page opened from the floating audio entry has not appeared yet.
    void setModelType(uint64_t type);
    void setModelType(PlayModelType type) { setModelType(static_cast<uint64_t>(type)); }
    // Keeps the value it replaces in videoLogPreStartTime.
    void setVideoLogStartTime(double seconds);
    std::string playtTitle() const { return ""; }
    bool playsLive() const override;

    // The item now playing or about to play: a feed, video, live channel, cache or
    // audio row, or a PlayPushPayload.
    std::shared_ptr<base::Object> playVideo;
    // isAudioMode, liveTitle, logChannelId, IntelTag and the stall counts are fields of PlayContext.
    std::string topTitle;
    int64_t playIndex = 0;
    // Resume position in seconds; the player seeks there when it is above 0.
    double start = 0;
    int64_t mediaType = 0;
    // What next and previous walk; a playing page hands over its own list (see share()).
    SharedObjectList videoList;
    int64_t finishProgress = 0;
    std::string currentGuid;
    std::shared_ptr<base::Object> finishMedia;
    double videoLogPreStartTime = 0;
    double videoLogFinishTime = 0;
    std::string tag;
    std::string homeImageUrl;
    std::string homeTitle;
    bool streamNoFoundOfSeekSate = false;
    bool streamNoFoundOfNoneSeekState = false;
    std::string cacheAudioPath;
    std::vector<std::shared_ptr<base::Object>> tableInfos;
    std::shared_ptr<FMColumnInfo> fmColumnInfo;
    int64_t fmPageIndex = 0;
    std::shared_ptr<OVTopicDetailInfo> topicDetailInfo;
    std::string topicDesc;
    std::string topicType;
    std::string topicId;
    bool islastPageForFM = false;
    int32_t curretnPageFM = 0;

private:
    uint64_t m_modelType = 0;
};
