#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Control.h"
#include "platform/ui/View.h"

class OVLoginUserInfo;
namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

// One counter of the head's strip: a number above its name, a hairline at the bottom.
class OVClassifyItemView : public ui::View {
public:
    explicit OVClassifyItemView(const ui::Rect& frame = ui::Rect());

    const std::string& titleString() const { return m_titleString; }
    void setTitleString(const std::string& title);
    const std::string& countString() const { return m_countString; }
    void setCountString(const std::string& count);

    std::shared_ptr<ui::Label> countLabel;
    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::View> lineView;

private:
    void addContraintsForSubViews();

    std::string m_titleString;
    std::string m_countString;
};

// The strip of counters under the head ("记录", "缓存", "收藏"): a tap on a counter sets
// selectIndex, then sends the strip's touch-up-inside actions.
class OVMineClassifyView : public ui::Control {
public:
    OVMineClassifyView();
    OVMineClassifyView(const ui::Rect& frame, std::vector<std::string> classifyNames);

    const std::vector<std::string>& classifyNames() const { return m_classifyNames; }
    // Builds the counters anew unless the names are the ones held.
    void setClassifyNames(const std::vector<std::string>& names);
    // The counter of that name shows the count; a name not in the list changes nothing.
    void setClassifycount(long count, const std::string& classifyName);

    std::vector<std::shared_ptr<OVClassifyItemView>> itemsArray;
    long selectIndex = 0;

    void itemTapAction(long index);
    // A touch that ends on the strip itself does nothing: only the counters' taps count.
    void touchesBegan(const ui::TouchSet&, const ui::Event&) override { }
    void touchesMoved(const ui::TouchSet&, const ui::Event&) override { }
    void touchesEnded(const ui::TouchSet&, const ui::Event&) override { }
    void touchesCancelled(const ui::TouchSet&, const ui::Event&) override { }

private:
    void initViews();

    std::vector<std::string> m_classifyNames;
    std::vector<std::shared_ptr<ui::View>> m_separators;
};

// The head of the user's tab: the red block that stretches when the table is pulled, the
// round avatar (or the login picture), the nickname (or "登录"), the invitation while
// signed out, and the counters strip.
class OVMineHeadView : public ui::View {
public:
    explicit OVMineHeadView(const ui::Rect& frame = ui::Rect());

    std::shared_ptr<OVLoginUserInfo> loginUseInfo() const { return m_loginUseInfo; }
    // Refills for another user, or for the same stored user whose nickname or picture
    // changed; nil shows the signed-out look.
    void setLoginUseInfo(const std::shared_ptr<OVLoginUserInfo>& user);

    double imgWH() const { return m_imgWH; }
    void setImgWH(double value);
    double bgImgHeight = 0;
    double bmViewHeight = 0;

    std::shared_ptr<ui::ImageView> bgImgView;
    std::shared_ptr<ui::Button> userImgbutton;
    std::shared_ptr<ui::Button> userNamebutton;
    std::shared_ptr<ui::Label> loginAlertLabel;
    std::shared_ptr<OVMineClassifyView> classifyView;

    void updateConstraints() override;

private:
    void addConstraints();
    void showSignedOut();

    std::shared_ptr<OVLoginUserInfo> m_loginUseInfo;
    std::string m_shownNickname;
    std::string m_shownAvatar;
    double m_imgWH = 0;
};
