#pragma once

#include <memory>

#include "platform/ui/ScrollView.h"

namespace ui {
class Button;
class Label;
class Constraint;
} // namespace ui

class OVImgTextView;
class OVLoginView;
class RegisterTextFieldView;

class OVLoginViewDelegate {
public:
    virtual ~OVLoginViewDelegate() = default;
    // A tile or button was tapped: its tag.
    virtual void orvelLoginView(OVLoginView&, long /*tag*/) { }
};

// The login form: three social-network tiles, the own-account heading, the account and
// password rows, a captcha row hidden until the server asks for one, the login button and
// the forgotten-password button. It reports every tap by tag and holds no login logic;
// the keyboard closes when a control is tapped, the form touched or dragged.
class OVLoginView : public ui::ScrollView, public ui::ScrollViewDelegate {
public:
    enum Tag : long {
        kWeChatTag = 10,
        kQQTag = 11,
        kSinaTag = 12,
        kCaptchaPictureTag = 13,
        kCaptchaRefreshTag = 14,
        kLoginTag = 15,
        kForgetPasswordTag = 16,
    };

    // Makes the form (its own scroll delegate, no bounce).
    static std::shared_ptr<OVLoginView> initWithFrame(const ui::Rect& frame);
    explicit OVLoginView(const ui::Rect& frame);

    bool isShowAuthor() const { return m_isShowAuthor; }
    // Shows the captcha row (from then on for good); an unchanged value does nothing.
    void setIsShowAuthor(bool show);
    // Asks the form for a new constraint pass; counted, so a test can tell a pass was asked.
    unsigned constraintPassesAsked() const { return m_passesAsked; }

    void resignTextFieldFirstResponser();
    void colseKeybord();

    using ui::View::updateConstraints;
    void updateConstraints() override;
    void layoutSubviews() override;
    void touchesEnded(const ui::TouchSet& touches, const ui::Event& event) override;
    void scrollViewWillBeginDragging(ui::ScrollView&) override;

    std::shared_ptr<ui::View> contentView;
    std::shared_ptr<OVImgTextView> wxLoginButton;
    std::shared_ptr<OVImgTextView> qqLoginButton;
    std::shared_ptr<OVImgTextView> sinaLoginButton;
    std::shared_ptr<ui::Label> orvelLoginLabel;
    std::shared_ptr<ui::View> separLine;
    std::shared_ptr<RegisterTextFieldView> accountTextField;
    std::shared_ptr<RegisterTextFieldView> secretTextField;
    std::shared_ptr<RegisterTextFieldView> autorTextField;
    std::shared_ptr<ui::Button> authorButton;
    std::shared_ptr<ui::Button> refreshButton;
    std::shared_ptr<ui::View> authLineView;
    std::shared_ptr<ui::Button> loginButton;
    std::shared_ptr<ui::Button> forgetPWButton;
    std::weak_ptr<OVLoginViewDelegate> orvelLoginDelegate;

    // The forgotten-password title's size: 12 points on a 1242×2208 mode, else 11.
    static double forgetFontSize();

private:
    void initOtherPlatformView();
    void initMiddleViews();
    void initOrvelLoginViews();
    void otherPlatformViewConstraints();
    void middleViewsConstraints();
    void orvelLoginViewsConstraints();
    std::shared_ptr<OVImgTextView> makeTile(const std::string& title, const std::string& picture, long tag);
    std::shared_ptr<RegisterTextFieldView> makeRow(const std::string& title, const std::string& placeholder);
    void report(long tag);
    void askForConstraintPass();

    bool m_isShowAuthor = false;
    unsigned m_passesAsked = 0;
};
