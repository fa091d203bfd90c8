/*
 * Gives the carousel badge a way to describe model objects by registering a FocusBadge subclass as
 * the current one. The subclass maps feed items, ads, topics and audio-banner headers to a badge
 * kind and its fields.
 */
#include "app/model/ModelInstall.h"

#include "app/foundation/FocusBadge.h"
#include "app/model/ADNormalInfo.h"
#include "app/model/FMRecommendHeader.h"
#include "app/model/OVHomeInfo.h"
#include "app/model/OVHomeTopicInfo.h"

namespace {

class ModelFocusBadge : public FocusBadge {
public:
    std::optional<FocusBadgeItem> describe(const std::shared_ptr<base::Object>& item) const override
    {
        FocusBadgeItem badge;
        // Casts are tried in order and the first match wins; for an audio banner, only the kind is
        // filled.
        if (auto feed = base::cast<OVHomeInfo>(item)) {
            badge.kind = FocusBadgeItem::Kind::FeedItem;
            badge.tag = feed->tag();
            badge.memberType = feed->memberType();
        } else if (auto ad = base::cast<ADNormalInfo>(item)) {
            badge.kind = FocusBadgeItem::Kind::Ad;
            badge.showIcon = ad->showIcon();
            badge.iconText = ad->iconText();
        } else if (auto topic = base::cast<OVHomeTopicInfo>(item)) {
            badge.kind = FocusBadgeItem::Kind::Topic;
            badge.tag = topic->tag();
            badge.memberType = topic->memberType();
        } else if (base::cast<FMRecommendHeader>(item)) {
            badge.kind = FocusBadgeItem::Kind::AudioBanner;
        } else {
            // Any other object gets no badge.
            return std::nullopt;
        }
        return badge;
    }
};

} // namespace

void installModel()
{
    // Each call installs a fresh instance in place of the current one.
    FocusBadge::setCurrent(std::make_shared<ModelFocusBadge>());
}
