#pragma once

#include <memory>
#include <string>

#include "platform/ui/IndexPath.h"
#include "platform/ui/TableViewCell.h"

namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

class OVChannelInfo;
class OVHomeInfo;
class OVHomeTopicInfo;
class OVHomeWeMediaBodyInfo;
class OVVideoInfo;
class TZLabel;

// Told of taps on the standard row's full-row button (the self-media screens).
class OrvelNormalCellDelegate {
public:
    virtual ~OrvelNormalCellDelegate() = default;
    // Opens the player screen for the row's item; does nothing unless overridden.
    virtual void showVodPlayerViewController(const std::shared_ptr<base::Object>& model);
};

// The standard row of the video lists: the picture on the right with the duration on
// its lower right corner, a title of up to three lines left of it, and under the title
// one strip of the self-media icon (or a live tag), the self-media name, the play or
// online count, a relative time and a small tag; a grey line closes the row.
// Binders: feed items, topic items, videos and self-media videos; topic-list videos;
// search results.
class OrvelNormalCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "OrvelNormalCellIdentifier";

    OrvelNormalCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    ~OrvelNormalCell() override;

    // An OVHomeInfo, OVHomeTopicInfo, OVVideoInfo or OVHomeWeMediaBodyInfo; the menu gives
    // the channel of the grey title and the tag; the flag hides the separator.
    void setCellObjectModel(const std::shared_ptr<base::Object>& model, const std::shared_ptr<OVChannelInfo>& menuInfo,
                            bool isHiddenLine);
    // A video of a topic list (OVVideoInfo).
    void setTopicObjectModel(const std::shared_ptr<base::Object>& model);
    // A video search result (OVSearchVideo).
    void setSearchVideoModel(const std::shared_ptr<base::Object>& model);

    bool isFocus() const { return m_isFocus; }
    // The row of the item now playing: red title; false gives the normal colour back.
    void setIsFocus(bool isFocus);
    void showLineIsOrNot(bool hidden);
    void setGifStop();
    // The full-row button's action: the delegate opens the bound item.
    void weMediaClickAction();

    void configureLayoutConstraints();
    void updateLayoutConstraints();
    static std::shared_ptr<ui::Label> createLabel();

    std::shared_ptr<ui::ImageView> picImgView;
    std::shared_ptr<ui::ImageView> iconImageView;
    std::shared_ptr<ui::Label> tagLabel;
    std::shared_ptr<TZLabel> titleLabel;
    std::shared_ptr<ui::Label> subTitleLabel;
    std::shared_ptr<ui::Label> playNumberLabel;
    std::shared_ptr<ui::Label> timeLabel;
    std::shared_ptr<ui::View> lineView;
    std::shared_ptr<ui::View> timeBgView;
    std::shared_ptr<ui::Label> updateLabel;
    std::shared_ptr<ui::Label> liveTagLabel;

    std::shared_ptr<ui::Button> cellButton;
    ui::IndexPath indexPath;
    std::weak_ptr<OrvelNormalCellDelegate> delegate;
    std::weak_ptr<base::Object> objectModel;

private:
    void bindHomeInfo(const OVHomeInfo& info, const std::shared_ptr<OVChannelInfo>& menuInfo);
    void bindTopicInfo(const OVHomeTopicInfo& info, const std::shared_ptr<OVChannelInfo>& menuInfo);
    // Title, self-media, count, duration and no tag: what both video binders show.
    void bindVideoInfo(const OVVideoInfo& info);
    void bindWeMediaVideo(const OVHomeWeMediaBodyInfo& info, const std::shared_ptr<OVChannelInfo>& menuInfo);
    // Shared steps of the binders.
    void showSelfMedia(const std::string& name);
    void showCount(const std::string& raw, const char* suffix);
    void showTime(bool shown);
    void applyTagRule(const std::string& tag, const std::string& memberType,
                      const std::shared_ptr<OVChannelInfo>& menuInfo);
    void loadPicture(const std::string& url);
    void loadIcon(const std::string& url);

    bool m_isFocus = false;
};
