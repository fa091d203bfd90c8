#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/ScrollView.h"

namespace ui {
class Button;
} // namespace ui

class OVBindPhoneView;
class RegisterTextFieldView;

class OVBindPhoneViewDelegate {
public:
    virtual ~OVBindPhoneViewDelegate() = default;
    // A button of the form was tapped: its tag.
    virtual void actionEventInOVBindPhoneView(OVBindPhoneView&, long tag) = 0;
};

// The phone binding form: phone number, captcha (with its picture and refresh button)
// and SMS code rows, the SMS button that also shows the resend countdown, and the bind
// button. It reports every tap by tag and decides nothing; the keyboard closes on a tap
// on the form, on dragging it, and before the bind button is reported.
class OVBindPhoneView : public ui::ScrollView, public ui::ScrollViewDelegate {
public:
    enum Tag : long {
        kCaptchaPictureTag = 21,
        kRefreshTag = 22,
        kSmsTag = 23,
        kBindTag = 24,
    };

    // Makes the form (its own scroll delegate, no bounce).
    static std::shared_ptr<OVBindPhoneView> initWithFrame(const ui::Rect& frame);
    explicit OVBindPhoneView(const ui::Rect& frame);

    void resignTextFieldFirstResponser();
    void colseKeybord();

    // A title: the SMS button counts (grey, no touches); none: "重新获取", red, tappable.
    const std::optional<std::string>& timetitle() const { return m_timetitle; }
    void setTimetitle(const std::optional<std::string>& title);

    void layoutSubviews() override;
    void touchesEnded(const ui::TouchSet& touches, const ui::Event& event) override;
    void scrollViewWillBeginDragging(ui::ScrollView&) override;

    std::shared_ptr<ui::View> contentView;
    std::shared_ptr<RegisterTextFieldView> phoneTextFieldView;
    std::shared_ptr<RegisterTextFieldView> authorImgTextFieldView;
    std::shared_ptr<ui::Button> authorImgButton;
    std::shared_ptr<ui::Button> refreshImgButton;
    std::shared_ptr<RegisterTextFieldView> authorNumTextFieldView;
    std::shared_ptr<ui::Button> timeButton;
    std::shared_ptr<ui::Button> bindingButton;
    std::shared_ptr<ui::View> oneLineView;
    std::shared_ptr<ui::View> twoLineView;
    std::weak_ptr<OVBindPhoneViewDelegate> bindDelegate;

    using ui::View::updateConstraints;
    void updateConstraints() override;

private:
    void initSubViews();
    void addContraintsForSubViews();
    std::shared_ptr<ui::Button> makeButton(long tag);
    void orvelBindAction(long tag);

    std::optional<std::string> m_timetitle;
    bool m_constrained = false;
};
