#pragma once

#include <memory>

#include "platform/ui/View.h"

namespace ui {
class Button;
class Label;
} // namespace ui

class OVRegisterView;
class RegisterTextFieldView;

class OVRegisterViewDelegate {
public:
    virtual ~OVRegisterViewDelegate() = default;
    // A button of the form was tapped: its tag.
    virtual void doActionWithTag(long /*tag*/, OVRegisterView&) { }
};

// The registration form: phone number, password and captcha rows, the captcha picture
// with its refresh button, the agreement line (tick box, words, agreement title) and the
// wide red "获取短信验证码" button. It moves the keyboard between its rows and reports
// every tap by tag; it checks nothing and sends nothing.
class OVRegisterView : public ui::View {
public:
    enum Tag : long {
        kCaptchaPictureTag = 10,
        kRefreshTag = 11,
        kAgreeTag = 12,
        kProtocolTag = 13,
        kNextTag = 14,
    };

    explicit OVRegisterView(const ui::Rect& frame = ui::Rect());

    // Takes the keyboard from all three rows.
    void textFieldResignFirstResponse();
    // The captcha row takes the keyboard.
    void nextInput();
    void colseKeybord();

    void touchesEnded(const ui::TouchSet& touches, const ui::Event& event) override;

    std::shared_ptr<RegisterTextFieldView> numTextField;
    std::shared_ptr<RegisterTextFieldView> pwdTwxtField;
    std::shared_ptr<RegisterTextFieldView> autorTextField;
    std::shared_ptr<ui::Button> authorButton;
    std::shared_ptr<ui::Button> refreshButton;
    std::shared_ptr<ui::Button> agreeButton;
    std::shared_ptr<ui::Label> orvelAgreement;
    std::shared_ptr<ui::Button> protocolButton;
    std::shared_ptr<ui::Button> nextButton;
    std::shared_ptr<ui::View> lineView;
    std::weak_ptr<OVRegisterViewDelegate> delegate;

    // The agreement line's size: 14 points on a 1242×2208 mode, else 12.
    static double smallFontSize();

    using ui::View::updateConstraints;
    void updateConstraints() override;

private:
    void initSubViews();
    void addContraintsForSubViews();
    std::shared_ptr<ui::Button> makeButton(long tag);
    void orvelButtonAction(long tag);
    bool m_constrained = false;
};
