#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/wemedia/OVSubAccountParts.h"
#include "platform/ui/TableViewCell.h"

namespace ui {
class Button;
} // namespace ui

class OVWeMediaInfo;
class OVSubOrvelCellSubView;

// What the subscribe tab hears from an editors' picks row; each report is optional.
class OVSubOrvelCellDelegate {
public:
    virtual ~OVSubOrvelCellDelegate() = default;
    // An item was tapped above its subscribe strip: open the account.
    virtual void showWeMediaDetialWithObject(const std::shared_ptr<OVWeMediaInfo>& /*object*/) { }
    // An item's subscribe button was tapped; its selected state says which way.
    virtual void userSubscribeWeMediaWithSubViewAction(OVSubOrvelCellSubView& /*item*/) { }
};

// One account of an editors' picks row: round avatar, name, follower line and subscribe
// button.
class OVSubOrvelCellSubView : public ui::View, public OVSubAccountParts {
public:
    explicit OVSubOrvelCellSubView(const ui::Rect& frame = ui::Rect());
    ~OVSubOrvelCellSubView() override;

    void setContentObject(const std::shared_ptr<OVWeMediaInfo>& object);
    void updateSubButtonStatus(bool followed);
    const std::shared_ptr<OVWeMediaInfo>& object() const { return m_object; }

    // The item's place in the tab's whole picks list; -1 for an empty slot.
    int32_t index = -1;

private:
    std::shared_ptr<OVWeMediaInfo> m_object;
};

// A row of up to three editors' picks; the section's last row ends in a grey footer band
// under a hairline (the tab shows them before filling the row).
class OVSubOrvelCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "OVSubOrvelCellIdentifier";

    OVSubOrvelCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    ~OVSubOrvelCell() override;

    // The accounts of the three slots (any may be missing) and the row's number.
    void setFirstContent(const std::shared_ptr<OVWeMediaInfo>& first, const std::shared_ptr<OVWeMediaInfo>& second,
                         const std::shared_ptr<OVWeMediaInfo>& three, int32_t index);
    // Places every part again, the items against the footer when it shows.
    void configSubViewLayout();

    std::shared_ptr<OVSubOrvelCellSubView> firstView, secondView, threeView;
    std::shared_ptr<ui::Button> firstBtn, secondBtn, threeBtn;
    std::shared_ptr<OVWeMediaInfo> firstModel, secondModel, threeModel;
    std::weak_ptr<OVSubOrvelCellDelegate> delegate;
    std::shared_ptr<ui::View> footerView;
    std::shared_ptr<ui::View> lineView;

private:
    void tapAreaAction(long tag);
    void subscribeAction(long tag);
};
