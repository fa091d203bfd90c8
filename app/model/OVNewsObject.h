#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/base/Object.h"
#include "platform/base/Value.h"

// The record of one article page of the news tab: the browser loads its address,
// shows its title and sends the article's page and duration logs from its fields.
// Never stored. A field the article request lacks stays nothing; the title is then "".
class OVNewsObject : public base::Object {
public:
    // The record of an article request as the news page's script hands it over; the
    // referring channel is the current editor channel of the application state.
    static std::shared_ptr<OVNewsObject> newsObjectWithArticle(const base::Value& request);

    std::string newsTitle; // "title"
    std::optional<std::string> newsUrl; // "link"
    std::optional<std::string> newsId; // "id": the page id of the logs
    std::optional<std::string> newsPageType; // "type"; "advert" marks an ad page
    std::optional<std::string> newsPageTag; // "tag"
    std::optional<std::string> newsPageBlt; // "blt"
    std::optional<std::string> newsPageSW; // "sw"
    std::optional<std::string> newsPageSIMID; // "simid"
    std::optional<std::string> newsPageRefType; // "reftype"
    std::optional<std::string> newsrToken; // "rToken"
    std::optional<std::string> channelId; // the editor channel the user came from
};
