#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/base/Object.h"

// What the carousel's bottom bar reads of the item it shows to style its badge. The
// items are model objects; the model describes them through the installed FocusBadge
// (installModel() at start-up), so the shared views need not know the model's classes.
struct FocusBadgeItem {
    enum class Kind { FeedItem, Ad, Topic, AudioBanner };
    Kind kind = Kind::FeedItem;
    // Feed items and topics: the server's badge text and the content kind.
    std::string tag;
    std::string memberType;
    // Ads: whether the badge shows, and its text ("" for the default).
    bool showIcon = false;
    std::string iconText;
};

class FocusBadge : public base::Object {
public:
    ~FocusBadge() override;

    // The item's badge facts, or nullopt for an item of no kind the badge knows.
    virtual std::optional<FocusBadgeItem> describe(const std::shared_ptr<base::Object>& item) const = 0;

    // The installed describer, or nullptr before the model installs one.
    static std::shared_ptr<FocusBadge> current();
    static void setCurrent(std::shared_ptr<FocusBadge> badge);
};
