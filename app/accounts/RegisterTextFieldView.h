#pragma once

#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace ui {
class Label;
class TextField;
} // namespace ui

// One input row of the account forms: a text field between the two side margins with a
// 60-point title inside its left edge, a placeholder and a hairline along the bottom.
// It has a look and nothing else: owners set the field up and read it.
class RegisterTextFieldView : public ui::View {
public:
    RegisterTextFieldView();
    explicit RegisterTextFieldView(const ui::Rect& frame);

    // The title (as the field's left view, always shown) and the placeholder.
    void getRegisterLeftTitle(const std::string& title, const std::string& placeholder);
    // 0.1 s later: empties the field and gives it the keyboard.
    void clearContentOfTextField();

    using ui::View::updateConstraints;
    void updateConstraints() override;

    std::shared_ptr<ui::Label> titlelabel;
    std::shared_ptr<ui::TextField> textField;
    std::shared_ptr<ui::View> lineView;

    static constexpr double kTitleWidth = 60;

private:
    void initSubViews();
};
