/*
 * Builds an article record from the request dictionary a news page hands over. A non-object
 * request still gives a record, with every field empty.
 */
#include "app/model/OVNewsObject.h"
#include "platform/base/Json.h"

#include "app/foundation/AppState.h"

std::shared_ptr<OVNewsObject> OVNewsObject::newsObjectWithArticle(const base::Value& request)
{
    auto news = std::make_shared<OVNewsObject>();
    if (request.is_object()) {
        news->newsTitle = base::getString(request, "title");
        news->newsUrl = base::getOptString(request, "link");
        news->newsId = base::getOptString(request, "id");
        news->newsPageType = base::getOptString(request, "type");
        news->newsPageTag = base::getOptString(request, "tag");
        news->newsPageBlt = base::getOptString(request, "blt");
        news->newsPageSW = base::getOptString(request, "sw");
        news->newsPageSIMID = base::getOptString(request, "simid");
        news->newsPageRefType = base::getOptString(request, "reftype");
        news->newsrToken = base::getOptString(request, "rToken");
    }
    // The channel is set only when an application state exists and its editor channel is
    // non-empty; otherwise it stays nothing.
    if (auto state = AppState::current(); state && !state->echannelId.empty())
        news->channelId = state->echannelId;
    return news;
}
