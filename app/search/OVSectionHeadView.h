#pragma once

#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace ui {
class Button;
class Label;
} // namespace ui

// The section head of the search screens: a short red bar with the section's title beside
// it, on the right nothing, an image button or a grey text with a tap area over it, and a
// hairline along the bottom when asked. The host sizes it, places the bar and title
// (top, centre or bottom) and adds its own action to the right button.
class OVSectionHeadView : public ui::View {
public:
    // A text the head keeps by object: setting the object it holds again changes nothing,
    // an equal text in another object is applied again.
    using Text = std::shared_ptr<const std::string>;

    explicit OVSectionHeadView(const ui::Rect& frame = ui::Rect());
    ~OVSectionHeadView() override;

    enum SectionType : unsigned { Nothing = 0, ImageButton = 1, TextButton = 2 };
    enum HeadVertical : unsigned { Top = 0, Centre = 1, Bottom = 2 };

    const Text& sectionTitle() const { return m_sectionTitle; }
    void setSectionTitle(const Text& title);
    void setSectionTitle(const std::string& title) { setSectionTitle(std::make_shared<const std::string>(title)); }
    const Text& rightText() const { return m_rightText; }
    void setRightText(const Text& text);
    void setRightText(const std::string& text) { setRightText(std::make_shared<const std::string>(text)); }
    const Text& rightImgName() const { return m_rightImgName; }
    void setRightImgName(const Text& name);
    void setRightImgName(const std::string& name) { setRightImgName(std::make_shared<const std::string>(name)); }

    unsigned sectionType() const { return m_sectionType; }
    void setSectionType(unsigned type);
    unsigned headVertical() const { return m_headVertical; }
    void setHeadVertical(unsigned vertical);
    bool showSeparterLine() const { return m_showSeparterLine; }
    void setShowSeparterLine(bool show);

    std::shared_ptr<ui::View> leftLineView();
    std::shared_ptr<ui::Label> titleLable();
    std::shared_ptr<ui::Label> rightLabel();
    std::shared_ptr<ui::Button> rightButton();
    std::shared_ptr<ui::View> lineView();

    void updateConstraints() override;

private:
    void layParts(bool first);

    Text m_sectionTitle;
    Text m_rightText;
    Text m_rightImgName;
    unsigned m_sectionType = 0;
    unsigned m_headVertical = 0;
    bool m_showSeparterLine = false;
    std::shared_ptr<ui::View> m_leftLineView;
    std::shared_ptr<ui::Label> m_titleLable;
    std::shared_ptr<ui::Label> m_rightLabel;
    std::shared_ptr<ui::Button> m_rightButton;
    std::shared_ptr<ui::View> m_lineView;
};
