#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/IndexPath.h"
#include "platform/ui/TableViewCell.h"

namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

class OVHomeWeMediaInfo;
class OVSubWeMediaCell;

// What the subscribe tab hears from an account row; each report is optional.
class OVSubWeMediaCellDelegate {
public:
    virtual ~OVSubWeMediaCellDelegate() = default;
    // The row area was tapped: open the account.
    virtual void showWeMediaDetialWithObject(const std::shared_ptr<OVHomeWeMediaInfo>& /*object*/) { }
    // The subscribe button was tapped; its selected state says which way.
    virtual void userSubscribeWeMediaAction(OVSubWeMediaCell& /*cell*/) { }
};

// The row introducing one recommended account: round avatar, name, follower line and
// subscribe button. It only shows and reports; the tab changes the account and refills it.
class OVSubWeMediaCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "OVSubWeMediaCellIdentifier";

    OVSubWeMediaCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    ~OVSubWeMediaCell() override;

    void setContentObject(const std::shared_ptr<OVHomeWeMediaInfo>& object);
    void updateSubButtonStatus(bool followed);

    const std::shared_ptr<OVHomeWeMediaInfo>& object() const { return m_object; }

    std::shared_ptr<ui::ImageView> iconImageView;
    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::Label> subTitleLabel;
    std::shared_ptr<ui::Button> subButton;
    std::shared_ptr<ui::Button> cellButton;
    std::weak_ptr<OVSubWeMediaCellDelegate> delegate;
    // Set by the tab; the row does not read it.
    std::optional<ui::IndexPath> indexPath;

private:
    void configureLayoutConstraints();
    void cellButtonAction();
    void subButtonAction();

    std::shared_ptr<OVHomeWeMediaInfo> m_object;
};
