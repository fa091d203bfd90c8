#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/base/AliveToken.h"
#include "platform/ui/TableViewCell.h"

namespace ui {
class Label;
}

class ADNormalInfo;

// What the feed's ad rows share: the bound ad, an owner the row keeps but never calls,
// and the lights-off mask over the whole row. While a video plays inside the list with
// the setting "closelight" on, the list posts "showMaskView" and "hiddenMaskView"; the
// mask fades in to 0.9 and out again with them, and a tap on it shows or hides the
// playing video's controls.
class FeedAdCell : public ui::TableViewCell {
public:
    static constexpr const char* kShowMaskNotification = "showMaskView";
    static constexpr const char* kHideMaskNotification = "hiddenMaskView";

    ~FeedAdCell() override;

    // With "closelight" on and the mask not shown: unhide it and fade it in over 0.5 s.
    void showMaskView();
    // With "closelight" on and the mask shown: fade it out over 0.2 s, then hide it
    // unless a show came meanwhile.
    void hiddenMaskView();
    // The mask as the application's lights-off state has it now, without a fade.
    void updateMaskViewHiddenState();
    void addMaskViewNotification();
    void removeMaskViewNotification();
    // The mask's tap: the list's playing video shows or hides its controls.
    void showPlayerControlView();

    std::shared_ptr<ADNormalInfo> adInfo;
    std::weak_ptr<base::Object> delegate;
    std::shared_ptr<ui::View> maskView;
    bool isShowMaskView = false;

protected:
    FeedAdCell(ui::TableViewCellStyle style, std::string reuseIdentifier);

    // Adds the mask above everything in the row, observes the two notifications and
    // takes the lights-off state now.
    void installMask();
    // Replaces the mask's constraints: `over`'s edges, 10 points further up and down.
    void layMask(const ui::View& over);

    // The fields of the ad the rows show; all empty without an ad.
    struct AdFields {
        std::string text, kkrand, iconText, imageURL, vdescription, showType, loadingUrl;
        std::optional<std::string> photos;
        bool showIcon = false;
    };
    static AdFields fieldsOf(const std::shared_ptr<ADNormalInfo>& ad);

    // The ad's tag: shown with `iconText` when `showIcon` is true and the text is not
    // empty; hidden and emptied when `showIcon` is true and the text is empty; hidden
    // with its text kept when `showIcon` is false.
    static void bindTag(ui::Label& tag, const AdFields& ad);
    // Shown with the text, or hidden and emptied without one.
    static void bindDescription(ui::Label& label, const std::string& text);
    // The blue of the ad tags and the download label (89, 140, 203).
    static ui::Color adBlue();

private:
    base::AliveToken m_alive;
};
