#pragma once

#include <memory>
#include <vector>

#include "app/mine/OVMineNormalCell.h"

class OVImgTextView;
class OVMineSubscribeCell;
class OVWeMediaInfo;
namespace ui {
class Button;
class Control;
} // namespace ui

class OVMineSubscribeCellDelegate {
public:
    virtual ~OVMineSubscribeCellDelegate() = default;
    // A tile of the strip was tapped.
    virtual void subscribeCell(OVMineSubscribeCell&, const std::shared_ptr<OVWeMediaInfo>&) { }
};

// The "我的订阅" row of the user centre: a menu row over either the signed-out prompt
// ("点击登录" over "查看已订阅内容") or a strip of the followed accounts' tiles.
class OVMineSubscribeCell : public OVMineNormalCell {
public:
    // Shorter names show whole; longer ones their first six characters (UTF-16 units).
    static constexpr size_t kNameLength = 6;

    explicit OVMineSubscribeCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                                 const std::string& reuseIdentifier = "mine_subscribecell");

    const std::vector<std::shared_ptr<OVWeMediaInfo>>& subscribeInfos() const { return m_subscribeInfos; }
    // nil (signed out) keeps the prompt; a list replaces the prompt or the tiles shown by
    // one tile per account.
    void setSubscribeInfos(const std::vector<std::shared_ptr<OVWeMediaInfo>>* infos);
    void setSubscribeInfos(const std::vector<std::shared_ptr<OVWeMediaInfo>>& infos) { setSubscribeInfos(&infos); }

    std::weak_ptr<OVMineSubscribeCellDelegate> subcriebeCellDelegate;

    std::shared_ptr<ui::View> separterLineView;
    std::shared_ptr<ui::Label> topLabel;
    std::shared_ptr<ui::Label> bottomLabel;
    std::vector<std::shared_ptr<OVImgTextView>> subscribeViews;
    std::vector<std::shared_ptr<ui::Button>> tileButtons;

    void showMySubscribeInfos();
    void tapButtonAction(ui::Control& button);

    // The tile's title for an account name.
    static std::string shortName(const std::string& name);

private:
    std::vector<std::shared_ptr<OVWeMediaInfo>> m_subscribeInfos;
};
