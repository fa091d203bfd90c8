/*
 * Builds one sub-topic from a "subTopicList" element. It reads the three texts, then makes one
 * topic video per "detailList" element through OVVideoInfo::saveTopicVideoInfo. Each video gets
 * the element's thumbnail and the topic's share prefix. The result has at least one video, or it
 * is nullptr.
 */
#include "app/model/OVSubTopicDetailInfo.h"
#include "platform/base/Json.h"

std::shared_ptr<OVSubTopicDetailInfo> OVSubTopicDetailInfo::saveSubTopicDetailInfo(const base::Value& dict,
                                                                                   const std::string& shareUrlPrefix,
                                                                                   const std::string& topicType,
                                                                                   const std::string& topicId)
{
    if (!dict.is_object())
        return nullptr;
    auto sub = std::make_shared<OVSubTopicDetailInfo>();
    sub->subId = base::getString(dict, "subId");
    sub->subTitle = base::getString(dict, "subTitle");
    sub->orderCount = base::getString(dict, "orderCount");
    const base::Value* details = base::getArray(dict, "detailList");
    // A missing or empty list gives nullptr before any video is imported.
    if (!details || details->empty())
        return nullptr;
    for (const auto& element : *details) {
        const base::Value* member = base::getObject(element, "memberItem");
        // An element without a non-empty "memberItem" dictionary is skipped; it does not end the
        // loop.
        if (!member || member->empty())
            continue;
        auto video = OVVideoInfo::saveTopicVideoInfo(*member, topicId, topicType);
        if (!video)
            continue;
        std::string thumb = base::getString(element, "thumbImageUrl");
        // The same thumbnail address goes to both thumbImageUrl and image.
        video->setThumbImageUrl(thumb);
        video->setImage(thumb);
        video->setTopicShareURL(shareUrlPrefix);
        sub->detailList.push_back(std::move(video));
    }
    // Every element may have been skipped. OVTopicDetailInfo::saveTopicDetailInfo calls front() on
    // a kept sub-topic's detailList, so an empty one is not returned.
    if (sub->detailList.empty())
        return nullptr;
    return sub;
}
