#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/base/Json.h"
#include "platform/base/Object.h"
#include "platform/base/Value.h"

// What the browser is asked to show: a model object (a live recommendation, a feed ad,
// the launch ad, a pre-roll ad, a feed item, a news article) or a plain collection (a push
// message's dictionary, a [title, address] pair). At most one of the two is set.
struct WebContentModel {
    std::shared_ptr<base::Object> object;
    std::optional<base::Value> value;

    bool empty() const { return !object && !value; }
};

// The address, share picture and id a model yields, and the address a download ad pings
// silently.
struct WebContentAddress {
    std::string requestUrl;
    std::optional<std::string> webImage;
    std::optional<std::string> adId;
    std::optional<std::string> silentPing;
};

// The titles a model yields: the one shown in the bar, the one of the H5 record and of
// sharing, and the one of the ad-page record.
struct WebContentTitles {
    std::string barTitle;
    std::string webTitle;
    std::string pageTitle;
};

namespace WebContentSource {

WebContentAddress resolve(const WebContentModel& model);
WebContentTitles titles(const WebContentModel& model);
// The text of a push message's alert: "aps" → "alert" as a string, or a dictionary's
// non-empty "body"; "" otherwise.
std::string pushAlertText(const base::Value& payload);
// A news article page (its bar shows no title and no forward button).
bool isNews(const WebContentModel& model);

} // namespace WebContentSource
