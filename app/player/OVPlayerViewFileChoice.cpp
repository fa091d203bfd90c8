// Which file of an item the player plays, and the definition fallback.
#include "app/player/OVPlayerView.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "app/model/OVVideoFile.h"
#include "app/model/OrvelDB.h"
#include "app/model/PlayingVideoObject.h"
#include "app/player/PlayItemInfo.h"
#include "app/player/PlayerControlLayer.h"
#include "platform/base/Settings.h"
#include "platform/store/Context.h"

namespace {

// Settings keys holding the preferred definition for on-demand and live play.
constexpr const char* kDefaultUseTypeKey = "defaultUsetype";
constexpr const char* kDefaultLiveUseTypeKey = "defaultLiveUseType";

// Best first; an automatic retry steps to the next one, cyclically.
constexpr std::array<std::string_view, 3> kOnDemandKeys = {"mp41M", "mp4500k", "mp4350k"};
// The live definitions in preference order; an automatic retry also steps through these
// cyclically.
constexpr std::array<std::string_view, 4> kLiveKeys = {"video", "videoH", "videoM", "videoL"};

template <size_t N> bool isKeyOf(const std::array<std::string_view, N>& keys, const std::string& key)
{
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// The key must be present: callers check isKeyOf first, because a missing key would step past
// end(). For example "mp4350k" gives "mp41M" and "videoH" gives "videoM".
template <size_t N> std::string successor(const std::array<std::string_view, N>& keys, const std::string& key)
{
    auto it = std::find(keys.begin(), keys.end(), key);
    return std::string(++it == keys.end() ? keys.front() : *it);
}

// Parses the item's duration text. Text that is not a number, infinite, zero or negative gives 0,
// and strtod stops at the first bad character, so "12.5s" gives 12.5.
float itemDuration(const PlayingVideoObject& item)
{
    char* end = nullptr;
    double value = std::strtod(item.duration.c_str(), &end);
    if (end == item.duration.c_str() || !std::isfinite(value) || value <= 0)
        return 0;
    return static_cast<float>(value);
}

// A file record carrying an item's single address to the caller; not stored.
std::shared_ptr<OVVideoFile> addressRecord(const std::string& url)
{
    auto& context = OrvelDB::context();
    auto file = context.create<OVVideoFile>(OVVideoFile::kEntityName);
    if (!file)
        return nullptr;
    file->setMediaUrl(url);
    context.deleteObject(file);
    return file;
}

} // namespace

// Moves each known key out of list in preference order, so sorted is best first and a repeated key
// appears once. Unknown entries stay in list. For example {"mp4350k", "mp41M", "mp4350k"} gives
// {"mp41M", "mp4350k"} and leaves list empty. An empty input gives nullopt; input with no known
// keys gives an empty vector.
std::optional<std::vector<std::string>> OVPlayerView::dataRateListSort(std::vector<std::string>& list, bool isLive)
{
    if (list.empty())
        return std::nullopt;
    std::vector<std::string> sorted;
    auto take = [&](std::string_view key) {
        auto before = list.size();
        std::erase(list, std::string(key));
        if (list.size() != before)
            sorted.emplace_back(key);
    };
    if (isLive)
        std::for_each(kLiveKeys.begin(), kLiveKeys.end(), take);
    else
        std::for_each(kOnDemandKeys.begin(), kOnDemandKeys.end(), take);
    return sorted;
}

// Resolves the file to play and reports it through completion. A non-item fails. A downloaded item
// uses its single address with its parsed duration. A live room or a VR item uses its single
// address with 0 seconds. Everything else picks a definition key, fills the definition menu and
// looks up the address. The VR path leaves the menu as it was.
void OVPlayerView::getVieoFileWithVideo(const std::shared_ptr<base::Object>& video, bool isRetry,
                                        const FileCompletion& completion)
{
    // Captures by reference, which holds because every call here is synchronous.
    auto complete = [&](std::shared_ptr<OVVideoFile> file, bool success, float seconds) {
        if (completion)
            completion(std::move(file), success, seconds);
    };
    auto item = std::dynamic_pointer_cast<PlayingVideoObject>(video);
    if (!item) {
        complete(nullptr, false, 0);
        return;
    }
    auto control = controlView();
    // The audio switch is enabled only when the item has an audio address.
    control->updateChanegeButtonIsEnable(!item->audioUrl.empty());
    // An item with one fixed address; without it the play cannot start.
    auto singleAddress = [&](float seconds) {
        if (!item->mediaUrl.empty())
            complete(addressRecord(item->mediaUrl), true, seconds);
        else
            complete(nullptr, false, 0);
    };
    if (item->isDownLoad) {
        singleAddress(itemDuration(*item));
        control->setDataRateList(std::nullopt);
        return;
    }

    auto& settings = base::Settings::standard();
    // Only a retry the user did not ask for steps to the next definition.
    const bool automaticRetry = isRetry && !isChangeRateByUser;
    const bool live = PlayItemInfo::isPlayLiveType();
    std::string key;
    std::vector<std::string> found;
    if (live) {
        if (item->memberType == "liveroom") {
            singleAddress(0);
            control->setDataRateList(std::nullopt);
            return;
        }
        key = settings.getString(kDefaultLiveUseTypeKey);
        // For example, an automatic retry while liveUseType is "videoL" wraps to "video".
        if (automaticRetry && isKeyOf(kLiveKeys, control->liveUseType))
            key = successor(kLiveKeys, control->liveUseType);
        for (const auto& file : item->videoFileRows())
            if (file && isKeyOf(kLiveKeys, file->useType()))
                found.push_back(file->useType());
    } else if (PlayItemInfo::isPlayVRType()) {
        singleAddress(0);
        return;
    } else {
        key = settings.getString(kDefaultUseTypeKey);
        if (automaticRetry && isKeyOf(kOnDemandKeys, control->currentUseType))
            key = successor(kOnDemandKeys, control->currentUseType);
        for (const auto& file : item->videoFileRows())
            if (file && isKeyOf(kOnDemandKeys, file->useType()))
                found.push_back(file->useType());
    }
    auto sorted = dataRateListSort(found, live);
    // The menu is hidden when the item offers no known definition.
    control->setDataRateList(sorted && !sorted->empty() ? sorted : std::nullopt);

    if (key.empty()) {
        complete(nullptr, false, 0);
        return;
    }
    auto file = OVVideoFile::getPlayAddress(item->videoFileRows(), key, live);
    if (!file) {
        complete(nullptr, false, 0);
        return;
    }
    // An automatic retry records the stepped key as the control's current one and leaves the
    // setting alone. Otherwise, when getPlayAddress returned a different definition, that one
    // becomes the stored default.
    if (automaticRetry) {
        (live ? control->liveUseType : control->currentUseType) = key;
        control->dataRateReloadDataRate();
    } else if (!file->useType().empty() && file->useType() != key) {
        settings.setString(live ? kDefaultLiveUseTypeKey : kDefaultUseTypeKey, file->useType());
        control->dataRateReloadDataRate();
    }
    complete(file, true, itemDuration(*item));
}
