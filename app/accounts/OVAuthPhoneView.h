#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/View.h"
#include "platform/ui/gfx/AttributedString.h"

namespace ui {
class Button;
class Label;
class TextField;
} // namespace ui

// The SMS verification form: a centred line naming the number the code went to, a
// rounded frame with the code field and the countdown button at its right end, and the
// wide red "完成注册" button. The screen wires the buttons and the field and drives the
// form through the number and the countdown title.
class OVAuthPhoneView : public ui::View {
public:
    explicit OVAuthPhoneView(const ui::Rect& frame = ui::Rect());

    const std::string& phoneNumber() const { return m_phoneNumber; }
    // Rewrites the notice line.
    void setPhoneNumber(const std::string& number);
    // A title: the time button counts (grey, no touches); none: "重新获取", red, tappable.
    const std::optional<std::string>& tbtTitle() const { return m_tbtTitle; }
    void setTbtTitle(const std::optional<std::string>& title);

    // "验证码已发送到: " and the number, centred; the blank and the number in red.
    static ui::AttributedString createAttributedStringByString(const std::string& number);

    void touchesEnded(const ui::TouchSet& touches, const ui::Event& event) override;

    std::shared_ptr<ui::Label> phoneLabel;
    std::shared_ptr<ui::View> bgView;
    std::shared_ptr<ui::TextField> authField;
    std::shared_ptr<ui::Button> timeButton;
    std::shared_ptr<ui::Button> finishButton;

    // The time button's title size: 12 points on a 1242×2208 mode, else 11.
    static double timeFontSize();

    using ui::View::updateConstraints;
    void updateConstraints() override;

private:
    void initSubViews();
    void addConstraintsForSubViews();

    std::string m_phoneNumber;
    std::optional<std::string> m_tbtTitle;
    bool m_constrained = false;
};
